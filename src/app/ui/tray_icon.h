#pragma once
// The program's icon in the tray and its menu: the desktop utilities (when
// there are any), "Orvane 2003", "About Orvane ..." and "Exit". The icon's
// picture follows the day state, its tip the window's caption; balloons
// carry the news and the event-day reminder. Where the desktop has no tray
// the menu is still made (for the window's tests and menus) but no icon.
// Notices go to the desktop's notification service whenever it answers,
// tray or not; the tray's balloon is the fallback. On Linux Qt's tray icon
// is a StatusNotifierItem over D-Bus where the desktop runs a
// StatusNotifierWatcher, and an XEmbed icon otherwise.

#include "platform/notifications.h"

#include <QObject>
#include <QString>

#include <vector>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace tools {
class DesktopUtilities;
}

namespace app {

class UtilitiesMenu;

class TrayIcon final : public QObject {
    Q_OBJECT
public:
    // `utilities` may be null (no message boxes: no utilities menu);
    // `notifications` may be null (balloons only) and must outlive the icon.
    TrayIcon(tools::DesktopUtilities* utilities, bool trayAvailable, platform::Notifications* notifications,
             QWidget* parent);

    [[nodiscard]] QMenu* menu() const { return m_menu; }
    [[nodiscard]] UtilitiesMenu* utilitiesMenu() const { return m_utilitiesMenu; }
    // The menu's "Exit" item (the window gives it its shortcut).
    [[nodiscard]] QAction* exitAction() const { return m_exit; }
    [[nodiscard]] const QString& iconName() const { return m_iconName; }
    [[nodiscard]] const QString& toolTip() const { return m_tip; }

    // The icon by its resource name ("NADICON", "PADDAY", ...); nothing
    // changes when it is already shown.
    void setIconName(const QString& name);
    // The tip; nothing changes when it is already shown.
    void setToolTip(const QString& tip);
    // A notice (the event-day reminder, the alarm's note). Returns false
    // when neither the notification service nor a tray could show it.
    bool notify(const QString& title, const QString& text);
    // A notice with buttons (an appointment's reminder), kept on screen
    // until the user answers it. Returns the service's id for it, or 0 when
    // the service did not answer; the tray's balloon (without buttons) then
    // shows it where there is a tray, and `shown` says whether anything did.
    unsigned notifyWithActions(const QString& title, const QString& text,
                               const std::vector<platform::NoticeAction>& actions, bool* shown);
    // Takes a notice shown by notifyWithActions off the screen.
    void closeNotice(unsigned id);
    // A notice with the news; a click on it asks for the newsletter.
    bool showNews(const QString& title, const QString& text);
    void hide();

signals:
    void clicked(bool doubleClick);
    void showRequested();  // "Orvane 2003"
    void aboutRequested(); // "About Orvane ..."
    void exitRequested();  // "Exit"
    void newsClicked();    // the news balloon was clicked
    // The user chose the button `key` of the notice `id` (notifyWithActions).
    void noticeAction(unsigned id, const QString& key);

private:
    QMenu* m_menu = nullptr;
    QAction* m_exit = nullptr;
    UtilitiesMenu* m_utilitiesMenu = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    platform::Notifications* m_notifications = nullptr;
    unsigned m_newsNotice = 0; // the service's id of the shown news notice
    QString m_iconName = QStringLiteral("NADICON");
    QString m_tip = QStringLiteral("2003");
    bool m_newsBalloonShown = false;
};

} // namespace app
