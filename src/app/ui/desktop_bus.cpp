/*
 * Fills two DesktopUtilities callbacks with D-Bus calls. The screen-saver callback uses the
 * session bus's org.freedesktop.ScreenSaver service, and the power callback uses logind on the
 * system bus. Each call opens a new interface and returns false when the service cannot be
 * reached.
 */
#include "app/ui/desktop_bus.h"

#include "app/desktop_utilities.h"
#include "version.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

#include <memory>

namespace app {

void ConnectDesktopBus(DesktopUtilities& utilities)
{
    // The inhibition lasts while the cookie is held (and ends with the
    // program's connection in any case).
    auto cookie = std::make_shared<uint>(0);
    // Every copy of this callback shares one cookie; 0 means no inhibition is held.
    utilities.inhibitScreenSaver = [cookie](bool inhibit) {
        QDBusInterface saver(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                             QStringLiteral("org.freedesktop.ScreenSaver"), QDBusConnection::sessionBus());
        if (!saver.isValid())
            return false;
        if (inhibit) {
            // A later Inhibit call replaces the stored cookie with the new reply's value.
            const QDBusReply<uint> reply =
                saver.call(QStringLiteral("Inhibit"), QString::fromLatin1(orvane::kProgramName), QStringLiteral("Prevent Screen Saver"));
            if (!reply.isValid())
                return false;
            *cookie = reply.value();
            return true;
        }
        // Releasing when nothing is held reports success without calling the service.
        if (*cookie == 0)
            return true;
        // The cookie is cleared even when UnInhibit fails.
        const QDBusMessage reply = saver.call(QStringLiteral("UnInhibit"), *cookie);
        *cookie = 0;
        return reply.type() != QDBusMessage::ErrorMessage;
    };
    utilities.power = [](PowerAction action) {
        QDBusInterface login(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                             QStringLiteral("org.freedesktop.login1.Manager"), QDBusConnection::systemBus());
        if (!login.isValid())
            return false;
        // Any action other than Reboot powers the machine off.
        const QString method = action == PowerAction::Reboot ? QStringLiteral("Reboot") : QStringLiteral("PowerOff");
        const QDBusMessage reply = login.call(method, true); // interactive: logind may ask for authorisation
        return reply.type() != QDBusMessage::ErrorMessage;
    };
}

} // namespace app
