#include "astro/ui/page_picture.h"

#include "platform/image_file.h"

#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "version.h"

#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QWidget>

namespace astro {

namespace {
// Watches the page for its hiding, which lets go of the page's picture.
class HideWatch final : public QObject {
public:
    HideWatch(QWidget* page, PagePicture& picture) : QObject(page), m_picture(picture)
    {
        page->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            m_picture.release();
        return false;
    }

private:
    PagePicture& m_picture;
};
} // namespace

QString ChoosePagePicture(platform::FileDialogs* files, const QString& startFolder)
{
    if (!files)
        return {};
    return files->openFile(QStringLiteral("Open"), startFolder, QStringLiteral("JPEG files (*.jpg *.JPG)"));
}

std::optional<ChosenPicture> AcceptPagePicture(const QString& path, platform::MessageBoxService* boxes)
{
    if (path.isEmpty())
        return std::nullopt; // cancelled
    // The extension decides, as the dialog's default extension does; a file
    // named ".jpg" that is no picture is refused the same way instead of
    // leaving the page without one.
    QImage image;
    if (QFileInfo(path).suffix().compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0)
        image = platform::readImageFile(path);
    if (image.isNull()) {
        if (boxes)
            boxes->show({platform::MessageKind::Warning, QString::fromLatin1(orvane::kProgramName),
                         QStringLiteral("Not a recognized file type!")});
        return std::nullopt;
    }
    return ChosenPicture{path, std::move(image)};
}

PagePicture::~PagePicture()
{
    delete m_hideWatch.data();
}

void PagePicture::attach(QWidget* page)
{
    delete m_hideWatch.data();
    m_page = page;
    m_hideWatch = page ? new HideWatch(page, *this) : nullptr;
}

QImage PagePicture::showFile(const QString& path)
{
    const QImage picture = platform::readImageFile(path);
    showFile(path, picture);
    return picture;
}

void PagePicture::showFile(const QString& path, const QImage& picture)
{
    setFile(path, picture);
    if (!m_page)
        return;
    // A hidden page reads the file again when it is next drawn.
    if (!m_page->isVisible())
        release();
    m_page->update();
}

void PagePicture::set(const QImage& picture)
{
    m_path.clear();
    m_image = picture;
    m_stretched = QPixmap();
    m_unreadable = false;
}

void PagePicture::setFile(const QString& path, const QImage& picture)
{
    m_path = path;
    m_image = picture;
    m_stretched = QPixmap();
    m_unreadable = picture.isNull();
}

void PagePicture::release()
{
    if (m_path.isEmpty())
        return;
    m_image = QImage();
    m_stretched = QPixmap();
    m_unreadable = false; // read again at the next showing
}

void PagePicture::draw(QPainter& painter, QSize page)
{
    // A file that could not be read is not tried again at every repaint.
    if (m_image.isNull() && !m_path.isEmpty() && !m_unreadable) {
        m_image = platform::readImageFile(m_path);
        m_unreadable = m_image.isNull();
    }
    if (m_image.isNull()) {
        painter.fillRect(QRect(QPoint(0, 0), page), QColor(0, 0, 40));
        return;
    }
    if (m_stretched.size() != page)
        m_stretched = QPixmap::fromImage(m_image.scaled(page, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    painter.drawPixmap(0, 0, m_stretched);
}

} // namespace astro
