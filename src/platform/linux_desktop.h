#pragma once
// The Linux desktop services: the session's screen saver over D-Bus
// (org.freedesktop.ScreenSaver Inhibit/UnInhibit) and xdg-screensaver,
// systemd-logind's Reboot/PowerOff (logind asks for authorisation itself
// where the system's policy wants it), GNOME's and Xfce's desktop icons, and
// the desktop's handler for addresses and files.

#include "platform/desktop.h"
#include "platform/desktop_session.h"
#include "platform/network_state.h"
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

class DesktopUrlOpener final : public UrlOpener {
public:
    bool openFile(const QString& path) override;

protected:
    bool openAddress(const QUrl& url) override;
};

// All of them, made once at start-up.
struct LinuxDesktop {
    SystemProcessLauncher processes;
    DesktopUrlOpener urls;
    SessionScreenSaver screenSaver{processes};
    LogindPower power;
    SessionDesktopIcons icons{processes};
    LinuxSystemProbes probes;
    SystemNetworkState network;

    [[nodiscard]] Desktop desktop() { return {processes, urls, screenSaver, power, icons, probes, network}; }
};

} // namespace platform
