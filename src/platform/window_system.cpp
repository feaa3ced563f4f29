#include "platform/window_system.h"

#include <QGuiApplication>
#include <QWindow>

namespace platform {

void ScaleWithTextSize()
{
    bool set = false;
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
