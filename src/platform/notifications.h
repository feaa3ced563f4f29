#pragma once
// Desktop notifications (reminders, the alarm's notice, the news): the
// session's notification service, org.freedesktop.Notifications, which
// every Linux desktop runs whether or not it has a tray. Tests use the fake
// of fake_desktop.h or a real notification daemon on a private bus.

#include <QString>

#include <functional>
#include <vector>

namespace platform {

// A button on a notice: `key` comes back through onAction, `label` is shown.
struct NoticeAction {
    QString key;
    QString label;
};

struct Notice {
    QString title;
    QString text;
    int timeoutMs = -1;     // -1: the service's own default
    bool clickable = false; // offers the default action (a click on the notice)
    // Buttons on the notice, where the service shows them (its capabilities
    // name "actions"); elsewhere the notice is shown without them.
    std::vector<NoticeAction> actions;
};

class Notifications {
public:
    virtual ~Notifications() = default;
    // Shows `notice`. Returns the service's id for it, or 0 when no service
    // answered (the caller may then use the tray's balloon instead).
    virtual unsigned show(const Notice& notice) = 0;
    // Takes the notice `id` off the screen (nothing when it is gone already).
    virtual void close(unsigned id) = 0;
    // Called with a notice's id when the user clicked a clickable notice.
    std::function<void(unsigned id)> onClicked;
    // Called with a notice's id and the key of the button the user chose.
    std::function<void(unsigned id, const QString& key)> onAction;
};

} // namespace platform
