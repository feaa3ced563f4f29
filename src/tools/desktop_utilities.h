#pragma once
// The tray menu's desktop utilities: everyday desktop programs and settings
// pages started from a table of well-known Linux programs found on the PATH,
// the screen-saver and desktop-icon toggles, ejecting an optical disc, the
// program's shortcuts and web links, restart and power-off.
//
// The window's part:
//  - build the menu with UtilitiesMenu (src/app/ui/utilities_menu.h), which
//    reads UtilityItems(), available() and visible() and calls run();
//  - connect `beforeScreenSaver` to what hides the desk clock;
//  - at start-up call applyDesktopIcons(settings.tools.hideIcons) and, on quit,
//    endSession() so that a screen saver switched off here is switched on
//    again;
//  - keep the Preferences "Hide Desk Icons" box in step through
//    UtilitiesMenu::desktopIconsChanged (or iconsHidden()).
//
// Every outside effect goes through the platform's desktop services
// (programs, addresses, screen saver, power, desktop icons, drives), so
// tests hand in the fakes of platform/fake_desktop.h.

#include "tools/tool_settings.h"
#include "platform/desktop.h"
#include "platform/desktop_session.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Autostart;
class MessageBoxService;
class ProcessLauncher;
class Shortcuts;
} // namespace platform

namespace tools {

enum class Utility {
    Calculator, Explorer, FreeCell, InternetExplorer, MediaPlayer, MicrosoftConfig32, MsDosPrompt, Notepad,
    Paintbrush, PhoneDialer, Scandisk, Solitaire, Wordpad,
    ActivateScreenSaver, EjectCd, HideDesktopIcons, PreventScreenSaver,
    AddRemovePrograms, ControlPanel, DiskCleanup, DisplaySettings, InternetProperties, RunProgram, SetDateTime,
    SystemProperties, VolumeControl,
    CreateShortcuts,
    RestartWindows, TurnOffComputer,
};

struct UtilityItem {
    Utility id;
    QString caption;
    bool separatorBefore = false;
};
// The items in menu order with their captions.
[[nodiscard]] const std::vector<UtilityItem>& UtilityItems();

// One program start: the program's name (looked up on the PATH) and its arguments.
struct ProgramCommand {
    QString program;
    QStringList arguments;
    bool operator==(const ProgramCommand&) const = default;
};
// The programs that can stand for a program-start item, best first; empty
// for items that start no program of a table.
[[nodiscard]] std::vector<ProgramCommand> CandidatesFor(Utility item);
// The first candidate `processes` finds on the PATH (its path put in
// `program`); nothing when none is installed.
[[nodiscard]] std::optional<ProgramCommand> ChooseCommand(Utility item, const platform::ProcessLauncher& processes);

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
};

using platform::PowerAction;

[[nodiscard]] QString RestartQuestionText();
[[nodiscard]] QString TurnOffQuestionText();
[[nodiscard]] QString LinksCopiedText(const QString& favorites);
[[nodiscard]] QString LinksNotCopiedText();
[[nodiscard]] QString NotAvailableText(const QString& caption);

// The optical drive an "Eject CD" acts on: the second with Shift, the third
// with Ctrl (and not Shift), else the first; the last one when fewer exist;
// empty when there is none.
[[nodiscard]] QString ChooseOpticalDrive(const QStringList& drives, Modifiers modifiers);

class DesktopUtilities {
public:
    // `desktop` must outlive the utilities. Without `session` services
    // (a desktop without a tray) the screen saver and power calls answer
    // that the desktop offers no way.
    DesktopUtilities(ToolSettings& settings, platform::MessageBoxService& boxes, const platform::Desktop& desktop,
                     QString programFolder, QString programPath, bool sessionServices = true);

    // False for an item whose program is not installed (shown disabled).
    [[nodiscard]] bool available(Utility item) const;
    // The visibility rules for a screen `screenHeight` pixels high.
    [[nodiscard]] static bool visible(Utility item, int screenHeight);
    // The item's caption now ("Hide Desktop Icons" / "Show Desktop Icons").
    [[nodiscard]] QString caption(Utility item) const;
    // The check mark of "Prevent Screen Saver".
    [[nodiscard]] bool checked(Utility item) const;

    // Runs one item. "Run Program ..." is the menu's own dialog: here it
    // does nothing (see runCommandLine()).
    void run(Utility item, Modifiers modifiers = {});
    // The run dialog's line, split into program and arguments (quotes
    // honoured, never through a shell); false when it did not start.
    bool runCommandLine(const QString& line);

    [[nodiscard]] bool screenSaverAllowed() const { return m_screenSaverAllowed; }
    [[nodiscard]] bool iconsHidden() const { return m_settings.hideIcons; }
    // Sets the desktop icons' state (the Preferences box and start-up).
    void applyDesktopIcons(bool hidden);
    // The program ends: a screen saver switched off here is allowed again.
    void endSession();

    // Called before the screen saver is started (the window hides the desk clock).
    std::function<void()> beforeScreenSaver;
    // True on the program's first run with Run At Startup on: a restart then
    // registers the log-on start first, as Exit does.
    std::function<bool()> firstRunWithLogOnStart;
    platform::Shortcuts* shortcuts = nullptr;
    platform::Autostart* autostart = nullptr;
    QString favoritesFolder;  // where "OV 2003 URLs" goes; empty or missing: not found
    QString desktopFolder;    // where Shift + "System Properties ..." puts its launchers
    QUrl productSite{QStringLiteral("https://orvane.invalid/")};

private:
    void startFirst(Utility item);
    void togglePreventScreenSaver();
    void activateScreenSaver();
    void ejectCd(Modifiers modifiers);
    void createShortcuts();
    void systemProperties(Modifiers modifiers);
    void restart();
    void turnOff();

    ToolSettings& m_settings;
    platform::MessageBoxService& m_boxes;
    platform::Desktop m_desktop;
    bool m_session = true;
    QString m_folder;
    QString m_programPath;
    bool m_screenSaverAllowed = true;
};

} // namespace tools
