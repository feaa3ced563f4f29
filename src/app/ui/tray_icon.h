#pragma once
// The program's icon in the tray and its menu: the desktop utilities (when
// there are any), "Orvane 2003", "About Orvane ..." and "Exit". The icon's
// picture follows the day state, its tip the window's caption; balloons
// carry the news and the event-day reminder. Where the desktop has no tray
// the menu is still made (for the window's tests and menus) but no icon.

#include <QObject>
#include <QString>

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
    // `utilities` may be null (no message boxes: no utilities menu).
    TrayIcon(tools::DesktopUtilities* utilities, bool trayAvailable, QWidget* parent);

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
    // A balloon with the event-day reminder.
    void notify(const QString& title, const QString& text);
    // A balloon with the news; a click on it asks for the newsletter.
    void showNews(const QString& title, const QString& text);
    void hide();

signals:
    void clicked(bool doubleClick);
    void showRequested();  // "Orvane 2003"
    void aboutRequested(); // "About Orvane ..."
    void exitRequested();  // "Exit"
    void newsClicked();    // the news balloon was clicked

private:
    QMenu* m_menu = nullptr;
    QAction* m_exit = nullptr;
    UtilitiesMenu* m_utilitiesMenu = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QString m_iconName = QStringLiteral("NADICON");
    QString m_tip = QStringLiteral("2003");
    bool m_newsBalloonShown = false;
};

} // namespace app
