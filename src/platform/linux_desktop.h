#pragma once
// The Linux desktop services: the session's screen saver over D-Bus
// (org.freedesktop.ScreenSaver Inhibit/UnInhibit) and xdg-screensaver,
// systemd-logind's Reboot/PowerOff (logind asks for authorisation itself
// where the system's policy wants it), GNOME's and Xfce's desktop icons, and
// the desktop's handler for addresses and files.

#include "platform/desktop.h"
#include "platform/desktop_session.h"
#include "platform/network_state.h"
#include "platform/notifications.h"
#include "platform/process_launcher.h"
#include "platform/system_probes.h"
#include "platform/url_opener.h"

namespace platform {

class SessionScreenSaver final : public ScreenSaver {
public:
    explicit SessionScreenSaver(ProcessLauncher& processes) : m_processes(processes) {}
    bool setInhibited(bool inhibited) override;
    bool activate() override;

private:
    ProcessLauncher& m_processes;
    unsigned m_cookie = 0; // the inhibition lasts while it is held (and ends with the connection in any case)
};

class LogindPower final : public Power {
public:
    bool request(PowerAction action) override;
};

class SessionDesktopIcons final : public DesktopIcons {
public:
    explicit SessionDesktopIcons(ProcessLauncher& processes) : m_processes(processes) {}
    void setHidden(bool hidden) override;

private:
    ProcessLauncher& m_processes;
};

// Opens addresses with the desktop's handler (xdg-open). Where xdg-mime
// can tell that no program handles the address's kind (no browser, no mail
// program, no dialler), the address is not handed on and the opening fails,
// so that the user is told which program is missing.
class DesktopUrlOpener final : public UrlOpener {
public:
    explicit DesktopUrlOpener(ProcessLauncher& processes) : m_processes(processes) {}
    bool openFile(const QString& path) override;

protected:
    bool openAddress(const QUrl& url) override;

private:
    // False only when the desktop is known to have no handler for `url`.
    [[nodiscard]] bool handlerExists(const QUrl& url);
    ProcessLauncher& m_processes;
};

class NotificationsListener;

// org.freedesktop.Notifications on the session bus. A click on a clickable
// notice (its "default" action) reaches `onClicked`, a chosen button
// `onAction`.
class SessionNotifications final : public Notifications {
public:
    SessionNotifications();
    ~SessionNotifications() override;
    SessionNotifications(const SessionNotifications&) = delete;
    SessionNotifications& operator=(const SessionNotifications&) = delete;
    unsigned show(const Notice& notice) override;
    void close(unsigned id) override;

private:
    NotificationsListener* m_listener = nullptr;
};

// All of them, made once at start-up.
struct LinuxDesktop {
    SystemProcessLauncher processes;
    DesktopUrlOpener urls{processes};
    SessionScreenSaver screenSaver{processes};
    LogindPower power;
    SessionDesktopIcons icons{processes};
    LinuxSystemProbes probes;
    SystemNetworkState network;
    SessionNotifications notifications;

    [[nodiscard]] Desktop desktop()
    {
        return {processes, urls, screenSaver, power, icons, probes, network, notifications};
    }
};

} // namespace platform
