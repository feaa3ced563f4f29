#pragma once
// The desktop utilities' screen-saver and power calls over the session and
// system D-Bus: org.freedesktop.ScreenSaver Inhibit/UnInhibit, and
// systemd-logind's Reboot/PowerOff (logind asks for authorisation itself
// where the system's policy wants it).
//
// The window calls ConnectDesktopBus(utilities) once after making its
// DesktopUtilities.

namespace app {

class DesktopUtilities;

void ConnectDesktopBus(DesktopUtilities& utilities);

} // namespace app
