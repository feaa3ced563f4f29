#pragma once
// The desktop session's screen saver, desktop icons and the computer's
// power: small interfaces so that the desktop utilities never talk to the
// session themselves and tests answer with fakes.

namespace platform {

class ScreenSaver {
public:
    virtual ~ScreenSaver() = default;
    // Keeps the screen saver from starting (true) or lets it start again
    // (false). Returns false when the desktop offers no way.
    virtual bool setInhibited(bool inhibited) = 0;
    // Starts the screen saver now; false when the desktop offers no way.
    virtual bool activate() = 0;
};

enum class PowerAction { Reboot, PowerOff };

class Power {
public:
    virtual ~Power() = default;
    // Asks the system to restart or turn off; false when it refused or
    // cannot be asked.
    virtual bool request(PowerAction action) = 0;
};

class DesktopIcons {
public:
    virtual ~DesktopIcons() = default;
    // Hides or shows the icons on the desktop, where the desktop has them.
    virtual void setHidden(bool hidden) = 0;
};

} // namespace platform
