#pragma once
// The desktop services the program reaches the operating system through,
// made once by the program's entry (the Linux implementations) or by a test
// (the fakes of fake_desktop.h) and handed down by reference. Each service
// must outlive everything it is handed to.

namespace platform {

class DesktopIcons;
class NetworkState;
class Notifications;
class Power;
class ProcessLauncher;
class ScreenSaver;
class SystemProbes;
class UrlOpener;

struct Desktop {
    ProcessLauncher& processes;
    UrlOpener& urls;
    ScreenSaver& screenSaver;
    Power& power;
    DesktopIcons& icons;
    SystemProbes& probes;
    NetworkState& network;
    Notifications& notifications;
};

} // namespace platform
