#pragma once
// The user's background picture of the Moon Phases and Astronomy pages:
// the "Change ..." choice (JPEG files only) and the stretched drawing
// behind a page's texts.

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>

#include <optional>

class QObject;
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
// A picture given by its file is decoded only while the page is shown:
// `release` (the page hidden) lets go of the picture and its stretched copy,
// and the next drawing reads the file again.
class PagePicture {
public:
    PagePicture() = default;
    PagePicture(const PagePicture&) = delete;
    PagePicture& operator=(const PagePicture&) = delete;
    ~PagePicture();
    // The page the picture is drawn on: from now on the page's hiding
    // releases a picture read from a file, and a new picture repaints it.
    void attach(QWidget* page);
    // The picture of `path` read now (returned, for the page's thumbnail; a
    // null image when it could not be read), held only while the page is shown.
    QImage showFile(const QString& path);
    // A picture already read (the user's choice) shown as `showFile` does.
    void showFile(const QString& path, const QImage& picture);
    // A picture held as given, for as long as the page lives.
    void set(const QImage& picture);
    // The picture of `path`, already decoded as `picture` (a null image when
    // it could not be read); released with the page's hiding.
    void setFile(const QString& path, const QImage& picture);
    [[nodiscard]] const QImage& image() const { return m_image; }
    void draw(QPainter& painter, QSize page);
    // The page is hidden: a picture read from a file is dropped until shown.
    void release();

private:
    QWidget* m_page = nullptr;
    QPointer<QObject> m_hideWatch; // releases the picture on the page's hiding
    QString m_path;
    QImage m_image;
    QPixmap m_stretched;
    bool m_unreadable = false;
};

} // namespace astro
