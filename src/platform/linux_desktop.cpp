#include "platform/linux_desktop.h"

#include "version.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDesktopServices>

namespace platform {

bool SessionScreenSaver::setInhibited(bool inhibited)
{
    QDBusInterface saver(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                         QStringLiteral("org.freedesktop.ScreenSaver"), QDBusConnection::sessionBus());
    if (!saver.isValid())
        return false;
    if (inhibited) {
        const QDBusReply<uint> reply =
            saver.call(QStringLiteral("Inhibit"), QString::fromLatin1(orvane::kProgramName), QStringLiteral("Prevent Screen Saver"));
        if (!reply.isValid())
            return false;
        m_cookie = reply.value();
        return true;
    }
    if (m_cookie == 0)
        return true;
    const QDBusMessage reply = saver.call(QStringLiteral("UnInhibit"), m_cookie);
    m_cookie = 0;
    return reply.type() != QDBusMessage::ErrorMessage;
}

bool SessionScreenSaver::activate()
{
    const QString tool = m_processes.findProgram(QStringLiteral("xdg-screensaver"));
    return !tool.isEmpty() && m_processes.startDetached(tool, {QStringLiteral("activate")});
}

bool LogindPower::request(PowerAction action)
{
    QDBusInterface login(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                         QStringLiteral("org.freedesktop.login1.Manager"), QDBusConnection::systemBus());
    if (!login.isValid())
        return false;
    const QString method = action == PowerAction::Reboot ? QStringLiteral("Reboot") : QStringLiteral("PowerOff");
    const QDBusMessage reply = login.call(method, true); // interactive: logind may ask for authorisation
    return reply.type() != QDBusMessage::ErrorMessage;
}

void SessionDesktopIcons::setHidden(bool hidden)
{
    const QString gsettings = m_processes.findProgram(QStringLiteral("gsettings"));
    if (!gsettings.isEmpty())
        m_processes.startDetached(gsettings, {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.background"),
                                              QStringLiteral("show-desktop-icons"),
                                              hidden ? QStringLiteral("false") : QStringLiteral("true")});
    const QString xfconf = m_processes.findProgram(QStringLiteral("xfconf-query"));
    if (!xfconf.isEmpty())
        m_processes.startDetached(xfconf, {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"),
                                           QStringLiteral("/desktop-icons/style"), QStringLiteral("-s"),
                                           hidden ? QStringLiteral("0") : QStringLiteral("2")});
}

bool DesktopUrlOpener::openFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DesktopUrlOpener::openAddress(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace platform
