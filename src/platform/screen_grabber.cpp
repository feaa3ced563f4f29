#include "platform/screen_grabber.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace platform {

namespace {

QScreen* screenAtPoint(QPoint p)
{
    QScreen* s = QGuiApplication::screenAt(p);
    return s ? s : QGuiApplication::primaryScreen();
}

} // namespace

bool ScreenCanBeGrabbed()
{
    // A Wayland compositor gives no program the picture of the others'
    // windows: natively the copy fails, and through the X11 layer it comes
    // back black. Either way there is nothing to enlarge.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"), Qt::CaseInsensitive))
        return false;
    if (QGuiApplication::platformName() == QLatin1String("xcb")
        && (qEnvironmentVariable("XDG_SESSION_TYPE").compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0
            || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")))
        return false;
    return true;
}

QPoint QtScreenGrabber::cursorPos() const
{
    return QCursor::pos();
}

QRect QtScreenGrabber::screenRect(QPoint point) const
{
    const QScreen* screen = screenAtPoint(point);
    return screen ? screen->geometry() : QRect();
}

QRect QtScreenGrabber::availableRect(QPoint point) const
{
    const QScreen* screen = screenAtPoint(point);
    return screen ? screen->availableGeometry() : QRect();
}

QImage QtScreenGrabber::grab(const QRect& rect)
{
    if (!ScreenCanBeGrabbed())
        return {};
    QScreen* screen = screenAtPoint(rect.center());
    if (!screen)
        return {};
    const QRect g = screen->geometry();
    return screen->grabWindow(0, rect.x() - g.x(), rect.y() - g.y(), rect.width(), rect.height()).toImage();
}

} // namespace platform
