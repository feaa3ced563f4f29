/*
 * Small helpers for the window system: an environment switch set before Qt starts, a Wayland check
 * by platform name, clamping a frame to an area, and raising and activating a window.
 */
#include "platform/window_system.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

namespace platform {

void ScaleWithTextSize()
{
    bool set = false;
    // Only a variable set to the number 0 is changed; an unset variable or any other value is left
    // as it is.
    if (qEnvironmentVariableIntValue("QT_ENABLE_HIGHDPI_SCALING", &set) == 0 && set)
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "1");
}

bool CanPlaceWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

const char* PlacementUnavailableText()
{
    return "Not available here: the window system (Wayland) places and stacks the windows itself.";
}

QPoint KeptInside(const QRect& frame, const QRect& area)
{
    if (area.isEmpty())
        return frame.topLeft();
    // Example: in an area 1920 wide from 0, a 400-wide frame at x 1800 gets min(1800, 1520) =
    // 1520; a 2000-wide frame gets max(0, -80) = 0, which keeps its left edge in view.
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    return {x, y};
}

bool StartWindowMove(QWindow* window)
{
    return window && window->startSystemMove();
}

void BringToFront(QWindow* window, const std::string& activationToken)
{
    if (!window)
        return;
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    // On Wayland Qt asks the compositor through xdg-activation, with the
    // token it finds in XDG_ACTIVATION_TOKEN (and then takes away).
    if (!CanPlaceWindows() && !activationToken.empty())
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(activationToken));
    window->requestActivate();
}

} // namespace platform
