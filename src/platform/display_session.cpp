#include "platform/display_session.h"

#include <QByteArray>
#include <QLoggingCategory>

namespace platform {

void PrepareOptionalDisplay()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    QByteArray platforms;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        platforms += "wayland;";
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        platforms += "xcb;";
    // Qt tries the platforms in turn and takes the first that starts.
    qputenv("QT_QPA_PLATFORM", platforms + "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.*=false"));
}

} // namespace platform
