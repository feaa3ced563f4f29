#include "app/ui/info_pages.h"

#include "app/settings.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>

namespace app {

namespace {
const QStringList kCatalogFolders = {QStringLiteral("Backgrounds"), QStringLiteral("Seasons_Nature_01"),
                                     QStringLiteral("Seasons_Nature_02"), QStringLiteral("Seasons_Nature_03"),
                                     QStringLiteral("Moons")};
constexpr int kThumbnail = 64;
} // namespace

QString VersionText()
{
    return QStringLiteral("v1.15 (Build 1), 1st December 2003");
}

QString SystemVersionText(const QString& systemName)
{
    return QStringLiteral("v1.15 (Build 1), ") + systemName + QStringLiteral(", ") +
           QStringLiteral("1st December 2003");
}

QString LastBackupText(const QString& dataIniPath)
{
    if (!QFileInfo(dataIniPath).isFile())
        return QStringLiteral("Last Backup: Not Known");
    const platform::IniFile ini = platform::IniFile::load(dataIniPath);
    return QStringLiteral("Last Backup: ") + ini.readString(QStringLiteral("Data Backup"), QStringLiteral("Date: "), {}) +
           QStringLiteral(" - ") + ini.readString(QStringLiteral("Data Backup"), QStringLiteral("Time: "), {});
}

ImageCatalogPage::ImageCatalogPage(Settings& settings, QString programFolder, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_folder(std::move(programFolder))
{
    setObjectName(QStringLiteral("ImageCatalogPage"));
    warn = [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("Orvane 2003"), text); };
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* left = new QVBoxLayout;
    m_folders = new QComboBox(this);
    m_folders->setObjectName(QStringLiteral("catalogFolder"));
    m_folders->addItems(kCatalogFolders);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("catalogList"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(kThumbnail, kThumbnail));
    m_list->setGridSize(QSize(kThumbnail + 40, kThumbnail + 30));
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
        const QString path = item->data(Qt::UserRole).toString();
        QImageReader reader(path);
        const QSize size = reader.size();
        reader.setScaledSize(size.scaled(m_preview->size() - QSize(4, 4), Qt::KeepAspectRatio));
        m_preview->setPixmap(QPixmap::fromImage(reader.read()));
        m_caption->setText(QStringLiteral("%1\n%2 × %3").arg(item->text()).arg(size.width()).arg(size.height()));
    });
}

void ImageCatalogPage::showFolder(const QString& folder)
{
    if (m_folders->currentText() != folder) {
        m_folders->setCurrentText(folder);
        return; // the change signal comes back here
    }
    m_shownFolder = folder;
    m_list->clear();
    const QDir dir(platform::resolvePath(m_folder, folder));
    const QStringList files = dir.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.JPG"),
                                             QStringLiteral("*.bmp"), QStringLiteral("*.BMP")},
                                            QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : files) {
        const QString path = dir.filePath(name);
        QImageReader reader(path);
        reader.setScaledSize(reader.size().scaled(kThumbnail, kThumbnail, Qt::KeepAspectRatio));
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(reader.read())), QFileInfo(name).completeBaseName(),
                                         m_list);
        item->setData(Qt::UserRole, path);
        item->setToolTip(name);
    }
}

void ImageCatalogPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shownFolder.isEmpty()) {
        showFolder(m_folders->currentText());
        m_list->setCurrentRow(0);
    }
}

QStringList ImageCatalogPage::shownFiles() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << QFileInfo(m_list->item(i)->data(Qt::UserRole).toString()).fileName();
    return out;
}

void ImageCatalogPage::selectFile(const QString& fileName)
{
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
    if (QFileInfo(path).suffix().compare(QLatin1String("jpg"), Qt::CaseInsensitive) != 0) {
        warn(QStringLiteral("Not a recognized file type!"));
        return false;
    }
    QString& target = which == UserPicture::Astronomy    ? m_settings.astronomyImage
                      : which == UserPicture::MoonPhases ? m_settings.moonPhaseImage
                                                         : m_settings.eventsImage;
    target = path.left(255);
    emit pictureChosen(which, path);
    return true;
}

HelpPage::HelpPage(QString programFolder, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HelpPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_manual = new QTextBrowser(this);
    m_manual->setObjectName(QStringLiteral("manual"));
    m_manual->setOpenExternalLinks(true);
    const QString manual = platform::resolvePath(programFolder, QStringLiteral("Help\\OVMANUAL.html"));
    m_manualPath = manual;
    if (QFileInfo(manual).isFile())
        m_manual->setSource(QUrl::fromLocalFile(manual));
    else
        m_manual->setPlainText(QStringLiteral("The manual is not installed."));
    layout->addWidget(m_manual, 1);
    auto* row = new QHBoxLayout;
    m_backup = new QLabel(QStringLiteral("Last Backup: Not Known"), this);
    m_backup->setObjectName(QStringLiteral("backupLabel"));
    row->addWidget(m_backup);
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
    // The newsletter comes from the network: shown as text, nothing fetched.
    m_manual->setHtml(html);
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
    auto* picture = new QLabel(this);
    picture->setAlignment(Qt::AlignCenter);
    const QPixmap about(platform::resolvePath(programFolder, QStringLiteral("Backgrounds\\OV 2001 About.JPG")));
    if (!about.isNull())
        picture->setPixmap(about.scaled(540, 250, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    layout->addWidget(picture, 1);
    auto* title = new QLabel(QStringLiteral("Orvane 2003"), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    m_version = new QLabel(VersionText(), this);
    m_version->setObjectName(QStringLiteral("versionText"));
    m_systemVersion = new QLabel(SystemVersionText(systemName), this);
    m_systemVersion->setObjectName(QStringLiteral("systemVersionText"));
    auto* cpu = new QLabel(processor.isEmpty() ? QString() : QStringLiteral("Processor: ") + processor, this);
    cpu->setObjectName(QStringLiteral("processorLabel"));
    m_systemLine = new QLabel(this);
    m_systemLine->setObjectName(QStringLiteral("systemLine"));
    auto* licence = new QLabel(QStringLiteral("Free software under the GNU General Public License, version 3 or later."),
                               this);
    for (QLabel* l : {m_version, m_systemVersion, cpu, m_systemLine, licence}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        layout->addWidget(l);
    }
}

void AboutPage::setSystemLine(const QString& text)
{
    m_systemLine->setText(text);
}

QString AboutPage::systemLine() const
{
    return m_systemLine->text();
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
