#pragma once
// The desktop utilities as menu items, for the tray menu and the window's
// own menu (both copies run the same DesktopUtilities).
//
// The window's part:
//  - call addTo(menu) on the tray menu before the program's own items
//    ("Orvane 2003", "About Orvane ...", "Exit");
//  - the items' visibility, availability, captions and ticks are brought up
//    to date each time the menu is about to show (the screen's height);
//  - connect desktopIconsChanged(hidden) to the Preferences "Hide Desk
//    Icons" box, and call DesktopUtilities::applyDesktopIcons() when that
//    box is clicked.

#include "tools/desktop_utilities.h"

#include <QDialog>
#include <QObject>

#include <map>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;

namespace app {

// "Run Program ...": one line, started without a shell.
class RunProgramDialog final : public QDialog {
    Q_OBJECT
public:
    explicit RunProgramDialog(tools::DesktopUtilities& utilities, QWidget* parent = nullptr);
    [[nodiscard]] QLineEdit* line() const { return m_line; }
    // Runs the line; the dialog closes when it started and says so when not.
    void run();

private:
    tools::DesktopUtilities& m_utilities;
    QLineEdit* m_line = nullptr;
    QLabel* m_status = nullptr;
};

class UtilitiesMenu final : public QObject {
    Q_OBJECT
public:
    explicit UtilitiesMenu(tools::DesktopUtilities& utilities, QObject* parent = nullptr);

    // Appends the items (with their separators) to `menu`; may be called
    // for more than one menu.
    void addTo(QMenu* menu);
    // Brings every copy's visibility, availability, caption and tick up to
    // date for a screen `screenHeight` pixels high.
    void update(int screenHeight);
    // The actions of one menu copy by item.
    [[nodiscard]] QAction* action(QMenu* menu, tools::Utility item) const;
    [[nodiscard]] RunProgramDialog* runDialog();

    // The modifier keys at the moment of a command (tests replace it).
    std::function<tools::Modifiers()> modifiers;

signals:
    void desktopIconsChanged(bool hidden);

private:
    void trigger(tools::Utility item);

    tools::DesktopUtilities& m_utilities;
    std::map<QMenu*, std::map<tools::Utility, QAction*>> m_actions;
    RunProgramDialog* m_runDialog = nullptr;
};

} // namespace app
