#pragma once
// The program's preferences in memory and their settings files in the
// program folder: OV600.INI, OV2002.INI, OV2003.INI, Data\SCHEMES.INI,
// OV2003UP.INI, OVCLOCK.INI and the "Web" addresses of news.ini. Each
// subsystem owns its part of the settings; this is the one place that maps
// them to the files' keys.
//
// Every key is read with the value already in effect as its default, so a
// missing file, section or key, or a value that is not of the key's type,
// leaves the member unchanged. A fresh Settings holds the start-up defaults
// (0, false, empty text, no date).

#include "astro/astro_settings.h"
#include "calendar/calendar_settings.h"
#include "events/event_schemes.h"
#include "events/event_settings.h"
#include "personal/personal_settings.h"
#include "print/print_settings.h"
#include "tools/tool_settings.h"
#include "worldtime/worldtime_settings.h"
#include "platform/file_lock.h"

#include <QString>

#include <array>
#include <vector>

namespace app {

inline constexpr int kAppearanceSlotCount = 12; // 1-10 saved schemes, 11 current, 12 ring position

// One font-and-colour scheme ("Fonts" and "Colours" of OV600.INI).
struct AppearanceSlot {
    QString fontName;
    int fontSize = 0;   // 0: empty slot
    int topText = 0;    // colours as RGB colour values
    int topBack = 0;
    int bottomText = 0;
    int bottomBack = 0;
    bool operator==(const AppearanceSlot&) const = default;
};

// The hourly chime. A stored number outside 0-3 is kept as it is and, like
// None, plays nothing.
enum class Chime { Chime = 0, Cuckoo = 1, None = 2, UserSound = 3 };

// The main window and the tray icon.
struct WindowSettings {
    int pageIndex = 0;          // page shown when the window opens, 0-16
    bool alwaysOnTop = false;
    bool hideTitleBar = false;
    bool showAtStartup = false;
    bool oneClick = false;      // one click on the tray icon opens the window
    bool autoCentre = false;    // the window is centred each time a page is shown
    bool nightDayIcon = false;  // the tray icon follows day, twilight and night
    bool operator==(const WindowSettings&) const = default;
};

// The program as a whole: start, news, chime, desktop and upgrade state.
struct ShellSettings {
    int systemClock = 0;        // kept and written back unchanged
    bool runAtStartup = false;
    int timesOvUsed = 0;        // use count
    bool win95Compatibility = false;
    bool autoDetectNews = false;
    QString newsFile;           // OV2003.INI "News": the news file's address; empty: no news check
    QString newsletter;         // and the newsletter's
    QString msInfoPath;         // the system information tool
    Chime chime = Chime::Chime;
    QString chimePath;          // the sound file of Chime::UserSound
    bool upgradeStage = false;  // "Upgrade" "Stage:": an upgrade waits to be finished
    bool copyData = false;      // OV2003UP.INI: a previous version's data waits to be copied
    bool operator==(const ShellSettings&) const = default;
};

// Every preference of the program, grouped by the subsystem it steers. A
// fresh Settings holds the start-up defaults (0, false, empty text, no date).
struct Settings {
    WindowSettings window;
    ShellSettings shell;
    // OV600.INI "Fonts" and "Colours"; appearanceSlots[0] is slot 1.
    std::array<AppearanceSlot, kAppearanceSlotCount> appearanceSlots{};
    calendar::CalendarSettings calendar;
    astro::AstroSettings astro;
    worldtime::WorldTimeSettings worldtime;
    events::EventSettings events;
    events::AlarmSettings alarm;
    personal::PersonalSettings personal;
    print::PrintSettings print;
    tools::ToolSettings tools;

    bool operator==(const Settings&) const = default;
};

// A settings file that could not be read or written, and why.
struct FileProblem {
    QString path;
    QString reason;
};

struct SettingsReadResult {
    // "Font Size: 12" of "Fonts" read 0: no appearance scheme is stored, the
    // "Fonts" and "Colours" keys were not read, and scheme 1 has to be made.
    bool appearanceSchemesMissing = false;
    // Files that exist but could not be read; they counted as empty.
    std::vector<FileProblem> unreadableFiles;
};

// Reads every settings file of `programFolder` into `settings`, in start-up
// order: "Fonts" and "Colours" (only when "Font Size: 12" is non-zero),
// OV600.INI "Settings", OV2002.INI, Data\SCHEMES.INI "Location" (which
// overrides the same keys of OV600.INI), the scheme names (OV600.INI, then
// Data\SCHEMES.INI), "Pictures", "MSINFO", "Print Preview", "Statistics",
// "Chimes", "Prefs 2003", "Alarm Clock", OV2003UP.INI, OVCLOCK.INI, and the
// web link addresses of news.ini "Web" (a news.ini that cannot be read is
// not listed among the unreadable files).
// A chosen date outside 1 January 1753 to 31 December 2150 is not taken.
[[nodiscard]] SettingsReadResult readSettings(const QString& programFolder, Settings& settings);

struct SettingsSaveResult {
    std::vector<FileProblem> failures; // the file that could not be written, then the others: all unchanged
    [[nodiscard]] bool ok() const { return failures.empty(); }
};

// "&Save Settings": writes OV600.INI "Settings", "Pictures", "Statistics",
// "Chimes"; OV2002.INI "Horoscope" and "Saints"; OV2003.INI "Prefs 2003" and
// "Alarm Clock"; Data\SCHEMES.INI "Location" - each file once, whole and
// atomically, keeping its other lines. "Fonts", "Colours", "Events",
// "MSINFO" and "Print Preview" are not written. The four files change
// together: when one cannot be written none is changed, and the result
// names that one first, then the others.
//
// With `loaded` (the values as the window last read them from the files or
// saved them), only the keys whose value in `settings` differs from it are
// written: every other key stays as the files hold it, also when another
// program (orvane-cli) changed it while the window was open.
[[nodiscard]] SettingsSaveResult saveSettings(const QString& programFolder, const Settings& settings,
                                              const Settings* loaded = nullptr);

// What identifies the settings files' versions on disk: another program's
// save changes it.
using SettingsStamp = std::vector<platform::FileStamp>;
[[nodiscard]] SettingsStamp settingsStamp(const QString& programFolder);

// Takes up what another program saved in the settings files: they are read
// again, every value the user has not changed since (equal in `current` and
// `loaded`) becomes the value the files hold, and `loaded` becomes the
// files' values. The values the user changed and has not saved stay. True
// when a value of `current` changed.
bool refreshSettings(const QString& programFolder, Settings& current, Settings& loaded);

// "Save Margins": report slot `slot` (1-14) of `print` and its resolution
// go into OV2003.INI "Print Preview" with every other slot as the file holds
// it, all fourteen slots and "DPI: " written, read and saved under the
// file's lock; the file's other sections stay as they are. On success
// `print`'s slots become the stored ones. Returns an empty string on
// success, else the reason (the file is then unchanged).
[[nodiscard]] QString savePrintLayout(const QString& programFolder, print::PrintSettings& print, int slot);

// news.ini "Web" again (the addresses of the web link buttons), after the
// news check has fetched a new news.ini.
void readWebAddresses(const QString& programFolder, Settings& settings);

// Writes only "Times OV Used: " of OV600.INI "Settings". Returns an empty
// string on success, else the reason (the file is then unchanged).
[[nodiscard]] QString writeUseCount(const QString& programFolder, int count);

// Writes the web addresses of the Preferences page's "Internet" group:
// OV2003.INI "News" "News File: " and "Newsletter: ", OV2002.INI "Horoscope"
// "Address: ". Written when an address is entered, not by "&Save Settings".
// Returns an empty string on success, else the reason.
[[nodiscard]] QString writeWebAddresses(const QString& programFolder, const Settings& settings);

// The event schemes as stored in the settings files of `programFolder`,
// read as at start-up.
[[nodiscard]] events::SchemeList ReadSchemeList(const QString& programFolder);

} // namespace app
