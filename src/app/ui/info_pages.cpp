/*
 * Builds three pages. The image catalog browses picture folders under the program folder and
 * assigns a chosen JPEG to one of three picture settings. The Help page's browser shows either the
 * manual or a newsletter, and the About page shows the program's version and credits. The manual
 * is kept to its folder: ManualDocument refuses any resource outside the manual's canonical folder
 * and every resource while sealed, and ManualBrowser never follows a link itself. followLink sends
 * each click to an anchor scroll, a manual page or the external opener. Each page lets go of its
 * heavy content when hidden and rebuilds it when shown again.
 */
#include "app/ui/info_pages.h"

#include "platform/image_file.h"

#include "app/settings.h"
#include "platform/external_address.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/url_opener.h"
#include "platform/ui/page_font.h"
#include "version.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QAbstractTextDocumentLayout>
#include <QHideEvent>
#include <QShowEvent>
#include <QTextDocument>
#include <QUrl>

namespace app {

namespace {

void warnThrough(platform::MessageBoxService* boxes, const QString& text)
{
    // Without a message box service the warning is dropped without any notice.
    if (boxes)
        boxes->show({platform::MessageKind::Warning, QString::fromLatin1(orvane::kProgramName), text});
}

} // namespace

void ImageCatalogPage::warn(const QString& text)
{
    warnThrough(boxes, text);
}

void HelpPage::warn(const QString& text)
{
    warnThrough(boxes, text);
}

namespace {
// The folder names are relative to the program folder; showFolder resolves them.
const QStringList kCatalogFolders = {QStringLiteral("Backgrounds"), QStringLiteral("Seasons_Nature_01"),
                                     QStringLiteral("Seasons_Nature_02"), QStringLiteral("Seasons_Nature_03"),
                                     QStringLiteral("Moons")};
constexpr int kThumbnail = 64;
} // namespace

QString VersionText()
{
    // Reads as "version (build), date"; SystemVersionText puts the system's name just before the
    // date.
    return QString::fromLatin1(orvane::kVersionText) + QStringLiteral(" (") + QLatin1StringView(orvane::kBuildText) +
           QStringLiteral("), ") + QLatin1StringView(orvane::kBuildDate);
}

QString SystemVersionText(const QString& systemName)
{
    return QString::fromLatin1(orvane::kVersionText) + QStringLiteral(" (") + QLatin1StringView(orvane::kBuildText) +
           QStringLiteral("), ") + systemName + QStringLiteral(", ") + QLatin1StringView(orvane::kBuildDate);
}

ImageCatalogPage::ImageCatalogPage(Settings& settings, QString programFolder, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_folder(std::move(programFolder))
{
    setObjectName(QStringLiteral("ImageCatalogPage"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* left = new QVBoxLayout;
    m_folders = new QComboBox(this);
    m_folders->setObjectName(QStringLiteral("catalogFolder"));
    m_folders->setAccessibleName(QStringLiteral("Picture folder"));
    m_folders->addItems(kCatalogFolders);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("catalogList"));
    m_list->setAccessibleName(QStringLiteral("Pictures"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(kThumbnail, kThumbnail));
    // Room for two lines of a picture's name under it ("00 - Anniversary").
    m_list->setGridSize(QSize(kThumbnail + 40, kThumbnail + 2 * m_list->fontMetrics().lineSpacing() + 10));
    // Adjust lays the items out again when the list is resized. Static stops items from being
    // dragged.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setWordWrap(true);
    left->addWidget(m_folders);
    left->addWidget(m_list, 1);
    layout->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("catalogPreview"));
    m_preview->setFixedSize(180, 130);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_caption = new QLabel(this);
    m_caption->setWordWrap(true);
    right->addWidget(m_preview);
    right->addWidget(m_caption);
    const std::pair<const char*, UserPicture> uses[] = {
        {"Use For Astronomy", UserPicture::Astronomy},
        {"Use For Moon Phases", UserPicture::MoonPhases},
        {"Use For Events", UserPicture::Events},
    };
    for (const auto& [caption, which] : uses) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(caption));
        // Each button captures its own UserPicture by value.
        connect(b, &QPushButton::clicked, this, [this, which = which] { useSelectedFor(which); });
        right->addWidget(b);
    }
    right->addStretch();
    layout->addLayout(right, 2);

    connect(m_folders, &QComboBox::currentTextChanged, this, &ImageCatalogPage::showFolder);
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (!item) {
            m_preview->clear();
            m_caption->clear();
            return;
        }
        // Each item holds its file's full path under Qt::UserRole. The picture is read to fit the
        // preview less a 4-pixel margin, and `size` receives the dimensions shown in the caption.
        const QString path = item->data(Qt::UserRole).toString();
        QSize size;
        m_preview->setPixmap(QPixmap::fromImage(platform::readImageFile(path, m_preview->size() - QSize(4, 4), &size)));
        m_caption->setText(QStringLiteral("%1\n%2 × %3").arg(item->text()).arg(size.width()).arg(size.height()));
        // The preview is read out by its caption.
        m_preview->setAccessibleName(item->text());
    });
}

void ImageCatalogPage::showFolder(const QString& folder)
{
    // A folder other than the combo's current text is only selected in the combo. The combo's
    // change signal then calls showFolder again, and that call fills the list. A name the combo
    // does not hold changes nothing.
    if (m_folders->currentText() != folder) {
        m_folders->setCurrentText(folder);
        return; // the change signal comes back here
    }
    m_shownFolder = folder;
    m_list->clear();
    const QDir dir(platform::resolvePath(m_folder, folder));
    // Both spellings of each extension are listed so that files are found where name matching is
    // case-sensitive. The entries are sorted by name, ignoring case.
    const QStringList files = dir.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.JPG"),
                                             QStringLiteral("*.bmp"), QStringLiteral("*.BMP")},
                                            QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : files) {
        const QString path = dir.filePath(name);
        // Every thumbnail is read when the folder is shown. The item's text drops only the last
        // suffix, so "a.b.jpg" shows as "a.b".
        const QImage thumbnail = platform::readImageFile(path, QSize(kThumbnail, kThumbnail));
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(thumbnail)), QFileInfo(name).completeBaseName(),
                                         m_list);
        item->setData(Qt::UserRole, path);
        item->setToolTip(name);
    }
}

void ImageCatalogPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // An empty m_shownFolder means the list was never filled or was released on hide. The current
    // folder is filled, its first row is selected, and then the remembered file is selected again
    // if the folder still holds it.
    if (m_shownFolder.isEmpty()) {
        showFolder(m_folders->currentText());
        m_list->setCurrentRow(0);
        if (!m_selectedFile.isEmpty())
            selectFile(m_selectedFile);
    }
}

void ImageCatalogPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A list that was never filled has nothing to remember.
    if (m_shownFolder.isEmpty())
        return;
    const QListWidgetItem* item = m_list->currentItem();
    // Only the file name is kept, and on the next show it is looked up in the combo's current
    // folder.
    m_selectedFile = item ? QFileInfo(item->data(Qt::UserRole).toString()).fileName() : QString();
    m_shownFolder.clear();
    m_list->clear();
}

// Returns file names without their folders, in the list's order.
QStringList ImageCatalogPage::shownFiles() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << QFileInfo(m_list->item(i)->data(Qt::UserRole).toString()).fileName();
    return out;
}

void ImageCatalogPage::selectFile(const QString& fileName)
{
    // Without a match the current row stays as it was.
    for (int i = 0; i < m_list->count(); ++i) {
        if (QFileInfo(m_list->item(i)->data(Qt::UserRole).toString()).fileName() == fileName)
            m_list->setCurrentRow(i);
    }
}

bool ImageCatalogPage::useSelectedFor(UserPicture which)
{
    const QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return false;
    const QString path = item->data(Qt::UserRole).toString();
    // BMP files are listed but cannot be used: any file not ending in "jpg" (in any case) is
    // refused with a warning.
    if (QFileInfo(path).suffix().compare(QLatin1String("jpg"), Qt::CaseInsensitive) != 0) {
        warn(QStringLiteral("Not a recognized file type!"));
        return false;
    }
    QString& target = which == UserPicture::Astronomy    ? m_settings.astro.astronomyImage
                      : which == UserPicture::MoonPhases ? m_settings.astro.moonPhaseImage
                                                         : m_settings.events.eventsImage;
    // The setting keeps at most the path's first 255 characters, while the signal carries the
    // whole path.
    target = path.left(255);
    emit pictureChosen(which, path);
    return true;
}

// The manual's document. The manual's own pictures come from the manual's
// folder and nowhere else; a sealed document (the newsletter) gets no
// resource at all. The document is the last place resources are looked up
// (after the browser it also tries local files itself), so the rule is kept
// here.
class ManualDocument final : public QTextDocument {
public:
    using QTextDocument::QTextDocument;
    // Cleaning the path lets isManualFile compare it as a plain prefix.
    void setManualFolder(const QString& folder) { m_folder = QDir::cleanPath(folder); }
    void setSealed(bool sealed) { m_sealed = sealed; }
    [[nodiscard]] bool sealed() const { return m_sealed; }
    // A local file inside the manual's folder.
    [[nodiscard]] bool isManualFile(const QUrl& url) const
    {
        // An empty folder, as when the manual is missing, refuses every URL.
        if (m_folder.isEmpty() || !url.isLocalFile())
            return false;
        const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
        // Canonical paths resolve symbolic links and "..", and a missing file gives an empty path.
        // The added '/' keeps a sibling folder such as "Help2" from matching "Help".
        return !path.isEmpty() && path.startsWith(m_folder + QLatin1Char('/'));
    }

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        // While sealed, every resource comes back empty, so the newsletter's HTML loads no
        // pictures.
        if (m_sealed)
            return {};
        // A name is resolved against the base URL first, so the folder check is made on the file
        // that would actually be read.
        const QUrl url = baseUrl().resolved(name);
        if (!isManualFile(url))
            return {};
        return QTextDocument::loadResource(type, url);
    }

private:
    QString m_folder;
    bool m_sealed = false;
};

// The manual's browser. Links are never followed by the browser itself:
// HelpPage::followLink decides.
class ManualBrowser final : public QTextBrowser {
public:
    // The document is parented to the browser and lives as long as the browser does.
    explicit ManualBrowser(QWidget* parent) : QTextBrowser(parent), m_document(new ManualDocument(this))
    {
        setDocument(m_document);
        // The manual is a page of paper: its style sheet fixes navy headings,
        // so the page is white with black text and blue links whatever the
        // desktop's theme.
        QPalette paper = palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            paper.setColor(group, QPalette::Base, Qt::white);
            paper.setColor(group, QPalette::Text, Qt::black);
            paper.setColor(group, QPalette::Link, QColor(0, 0, 238));
            paper.setColor(group, QPalette::LinkVisited, QColor(85, 26, 139));
        }
        setPalette(paper);
        // Links take the application's link colour when a page is read,
        // unless a style sheet gives theirs.
        m_document->setDefaultStyleSheet(QStringLiteral("a { color: #0000ee; }"));
        // With both options off, a click only emits anchorClicked, which HelpPage connects to
        // followLink.
        setOpenLinks(false);
        setOpenExternalLinks(false);
    }
    [[nodiscard]] ManualDocument& manual() const { return *m_document; }

private:
    ManualDocument* m_document;
};

HelpPage::HelpPage(QString programFolder, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HelpPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_manual = new ManualBrowser(this);
    m_manual->setObjectName(QStringLiteral("manual"));
    m_manual->setAccessibleName(QStringLiteral("Manual"));
    m_manual->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll the manual"));
    m_manual->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll the manual sideways"));
    const QString manual = platform::resolvePath(programFolder, QStringLiteral("Help\\OVMANUAL.html"));
    m_manualPath = manual;
    // If the manual is not installed its canonical path is empty, so no file counts as a manual
    // page.
    m_manual->manual().setManualFolder(QFileInfo(manual).canonicalPath());
    connect(m_manual, &QTextBrowser::anchorClicked, this, &HelpPage::followLink);
    layout->addWidget(m_manual, 1);
    // The date of the last backup has a line of its own: with the longest
    // weekday and month names it needs half the page's width.
    m_backup = new QLabel(QStringLiteral("Last Backup: Not Known"), this);
    m_backup->setObjectName(QStringLiteral("backupLabel"));
    layout->addWidget(m_backup);
    auto* row = new QHBoxLayout;
    m_backToManual = new QPushButton(QStringLiteral("Manual"), this);
    m_backToManual->setObjectName(QStringLiteral("backToManual"));
    m_backToManual->setToolTip(QStringLiteral("Show the manual again"));
    connect(m_backToManual, &QPushButton::clicked, this, &HelpPage::showManual);
    row->addWidget(m_backToManual);
    // showManual goes through seal(), which shows or hides m_backToManual, so the button must
    // exist before this call.
    showManual();
    row->addStretch();
    m_buttons = new QHBoxLayout;
    row->addLayout(m_buttons);
    layout->addLayout(row);
    m_tools = new QHBoxLayout;
    m_tools->addStretch();
    layout->addLayout(m_tools);
}

void HelpPage::setBackupLabel(const QString& text)
{
    m_backup->setText(text);
}

void HelpPage::showNewsletter(const QString& html)
{
    // Sealing comes first so the newsletter's HTML is read with no resources at all. Sealing also
    // brings up the "Manual" button.
    seal(true);
    m_manual->clear();
    m_manual->setHtml(html);
}

void HelpPage::showTopic(const QString& topic)
{
    // Without the manual file, showManual shows the "not installed" text and the topic is dropped.
    if (!QFileInfo(m_manualPath).isFile()) {
        showManual();
        return;
    }
    QUrl page = QUrl::fromLocalFile(m_manualPath);
    if (!topic.isEmpty())
        page.setFragment(topic);
    showManualPage(page);
}

void HelpPage::showManual()
{
    m_topic.clear();
    // When the manual is present, showManualPage unseals the document and sets m_topic to the
    // page's fragment, which is empty here.
    if (QFileInfo(m_manualPath).isFile()) {
        showManualPage(QUrl::fromLocalFile(m_manualPath));
    } else {
        seal(false);
        // The plain-text notice has no local source, so hideEvent keeps it instead of releasing
        // it.
        m_manual->setPlainText(QStringLiteral("The manual is not installed."));
    }
}

void HelpPage::seal(bool sealed)
{
    m_manual->manual().setSealed(sealed);
    m_backToManual->setVisible(sealed);
}

void HelpPage::showManualPage(const QUrl& page)
{
    // Unsealing before the page loads lets the manual's own pictures load. m_topic records the
    // fragment shown.
    seal(false);
    m_topic = page.fragment();
    // The browser keeps its source while it shows the newsletter, and would
    // only scroll when asked for the same page: it is read again instead.
    const QUrl file = page.adjusted(QUrl::RemoveFragment);
    if (m_manual->source().adjusted(QUrl::RemoveFragment) == file) {
        // reload() reads the file again, replacing a newsletter or a released document, and then
        // the view scrolls to the fragment.
        m_manual->reload();
        if (page.hasFragment())
            m_manual->scrollToAnchor(page.fragment());
    } else {
        m_manual->setSource(page);
    }
}

void HelpPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Only a manual page, which is read again from its file; the newsletter
    // came from the network once and stays.
    if (event->spontaneous() || showsNewsletter() || !m_manual->source().isLocalFile())
        return;
    // The scroll position is kept so the next show can return to it.
    m_releasedScroll = m_manual->verticalScrollBar()->value();
    m_manualReleased = true;
    // After clear() the document is empty, and showEvent uses that to tell whether anything else
    // was shown in the meantime.
    m_manual->document()->clear();
}

void HelpPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only a document released by hideEvent is read again.
    if (!m_manualReleased)
        return;
    m_manualReleased = false;
    // Something shown while hidden (a topic, the newsletter) stays as it is.
    if (showsNewsletter() || !m_manual->document()->isEmpty())
        return;
    m_manual->reload();
    // The whole page is laid out first, so that the scroll bar can reach the
    // place it was at.
    (void)m_manual->document()->documentLayout()->documentSize();
    m_manual->verticalScrollBar()->setValue(m_releasedScroll);
}

bool HelpPage::showsNewsletter() const
{
    return m_manual->manual().sealed();
}

void HelpPage::followLink(const QUrl& url)
{
    // A link that is only "#anchor" scrolls within the current document, whether that is the
    // manual or the newsletter.
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
        m_manual->scrollToAnchor(url.fragment());
        return;
    }
    // Relative links and files are pages of the manual, whichever document
    // holds them; a file outside the manual's folder is refused.
    if (url.isRelative() || url.isLocalFile()) {
        // Links from the newsletter, and local file links, are resolved against the manual's file,
        // because the newsletter's source is not a manual page. Example: "chapter2.html" in the
        // newsletter names the file beside OVMANUAL.html. Any other link is resolved against the
        // page shown.
        const QUrl page = m_manual->manual().sealed() || url.isLocalFile() ? QUrl::fromLocalFile(m_manualPath).resolved(url)
                                                                  : m_manual->source().resolved(url);
        if (m_manual->manual().isManualFile(page)) {
            showManualPage(page);
            return;
        }
    }
    // Anything not taken as a manual page goes to the external opener through SafeExternalUrl, and
    // any problem it reports is shown as a warning.
    if (const QString problem = platform::OpenChecked(platform::SafeExternalUrl(url), urls); !problem.isEmpty())
        warn(problem);
}

void HelpPage::addSupportButton(QWidget* button)
{
    m_buttons->addWidget(button);
}

void HelpPage::addPersonalTool(QWidget* tool)
{
    m_tools->addWidget(tool);
}

QString HelpPage::backupLabel() const
{
    return m_backup->text();
}

AboutPage::AboutPage(const QString& programFolder, const QString& systemName, const QString& processor,
                     QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AboutPage"));
    auto* layout = new QVBoxLayout(this);
    m_picturePath = platform::resolvePath(programFolder, QStringLiteral("Backgrounds\\OV 2001 About.JPG"));
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("aboutPicture"));
    m_picture->setProperty("decorative", true);
    m_picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_picture, 1);
    auto* title = new QLabel(QString::fromLatin1(orvane::kProgramName), this);
    QFont big = platform::scaledFont(title->font(), 1.6);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    m_version = new QLabel(VersionText(), this);
    m_version->setObjectName(QStringLiteral("versionText"));
    m_systemVersion = new QLabel(SystemVersionText(systemName), this);
    m_systemVersion->setObjectName(QStringLiteral("systemVersionText"));
    m_newVersion = new QLabel(this);
    m_newVersion->setObjectName(QStringLiteral("newVersionLine"));
    QFont bold = m_newVersion->font();
    bold.setBold(true);
    m_newVersion->setFont(bold);
    m_newVersion->hide();
    // Without a processor name the label is empty but keeps its place in the layout.
    auto* cpu = new QLabel(processor.isEmpty() ? QString() : QStringLiteral("Processor: ") + processor, this);
    cpu->setObjectName(QStringLiteral("processorLabel"));
    m_systemLine = new QLabel(this);
    m_systemLine->setObjectName(QStringLiteral("systemLine"));
    auto* licence = new QLabel(QStringLiteral("Free software under the GNU General Public License, version 3 or later."),
                               this);
    // The lists taken from other projects are credited as their licences ask;
    // the manual and /usr/share/doc/orvane/copyright give the full notices.
    auto* credits = new QLabel(QStringLiteral("Places: GeoNames (CC BY 4.0) and the tz database. On This Day: BSD "
                                              "calendar and GNU gcal. Quotations: BSD fortune. Saints: romcal (MIT). "
                                              "Coastlines: GSHHG (LGPL)."),
                               this);
    credits->setObjectName(QStringLiteral("creditsLabel"));
    // The credits are shown as plain text, so none of their characters is read as markup.
    credits->setTextFormat(Qt::PlainText);
    for (QLabel* l : {m_version, m_systemVersion, m_newVersion, cpu, m_systemLine, licence, credits}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        layout->addWidget(l);
    }
}

void AboutPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The picture is read each time the page is shown, and let go when it is hidden.
    if (m_picture->pixmap().isNull()) {
        const QImage about = platform::readImageFile(m_picturePath);
        if (!about.isNull())
            m_picture->setPixmap(QPixmap::fromImage(
                about.scaled(kAboutPictureWidth, kAboutPictureHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
}

void AboutPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Clearing the label lets go of the pixmap, so pictureHeld() is false while the page is
    // hidden.
    m_picture->clear();
}

bool AboutPage::pictureHeld() const
{
    return !m_picture->pixmap().isNull();
}

void AboutPage::setSystemLine(const QString& text)
{
    m_systemLine->setText(text);
}

QString AboutPage::systemLine() const
{
    return m_systemLine->text();
}

void AboutPage::setNewVersionLine(const QString& text)
{
    m_newVersion->setText(text);
    // An empty text hides the line, so no blank bold row is left in the layout.
    m_newVersion->setHidden(text.isEmpty());
}

QString AboutPage::newVersionLine() const
{
    return m_newVersion->text();
}

QString AboutPage::versionText() const
{
    return m_version->text();
}

QString AboutPage::systemVersionText() const
{
    return m_systemVersion->text();
}

} // namespace app
