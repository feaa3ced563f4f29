#pragma once
// Desktop notifications (reminders, the alarm's notice, the news): the
// session's notification service, org.freedesktop.Notifications, which
// every Linux desktop runs whether or not it has a tray. Tests use the fake
// of fake_desktop.h or a real notification daemon on a private bus.

#include <QString>

#include <functional>

namespace platform {

struct Notice {
    QString title;
    QString text;
    int timeoutMs = -1;     // -1: the service's own default
    bool clickable = false; // offers the default action (a click on the notice)
};

class Notifications {
public:
    virtual ~Notifications() = default;
    // Shows `notice`. Returns the service's id for it, or 0 when no service
    // answered (the caller may then use the tray's balloon instead).
    virtual unsigned show(const Notice& notice) = 0;
    // Called with a notice's id when the user clicked a clickable notice.
    std::function<void(unsigned id)> onClicked;
};

} // namespace platform
