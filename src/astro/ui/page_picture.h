#pragma once
// The user's background picture of the Moon Phases and Astronomy pages:
// the "Change ..." choice (JPEG files only) and the stretched drawing
// behind a page's texts.

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;
class QWidget;

namespace platform {
class FileDialogs;
class MessageBoxService;
} // namespace platform

namespace astro {

// The open-picture question of "Change ...", "JPEG files (*.jpg)" opening
// in `startFolder`: a file name, empty when the user cancelled or there is
// no `files` to ask.
[[nodiscard]] QString ChoosePagePicture(platform::FileDialogs* files, const QString& startFolder);

struct ChosenPicture {
    QString path;
    QImage image;
};

// A file the user confirmed: anything but a readable ".jpg" picture is
// refused with "Not a recognized file type!" (a box with an OK button) and
// nothing changes.
[[nodiscard]] std::optional<ChosenPicture> AcceptPagePicture(const QString& path, platform::MessageBoxService* boxes);

// The picture stretched over the page from its top left corner (a dark sky
// when there is none). The stretched copy is kept until the picture or the
// page's size changes, so a repaint of the texts over it costs a copy only.
class PagePicture {
public:
    void set(const QImage& picture);
    [[nodiscard]] const QImage& image() const { return m_image; }
    void draw(QPainter& painter, QSize page);

private:
    QImage m_image;
    QPixmap m_stretched;
};

} // namespace astro
