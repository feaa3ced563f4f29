#pragma once
// The program's preferences in memory and their settings files in the
// program folder: OV600.INI, OV2002.INI, OV2003.INI, Data\SCHEMES.INI,
// OV2003UP.INI and OVCLOCK.INI.
//
// Every key is read with the value already in effect as its default, so a
// missing file, section or key, or a value that is not of the key's type,
// leaves the member unchanged. A fresh Settings holds the start-up defaults
// (0, false, empty text, no date).

#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace app {

inline constexpr int kAppearanceSlotCount = 12; // 1-10 saved schemes, 11 current, 12 ring position
inline constexpr int kMaxEventSchemes = 10;
inline constexpr int kReportSlotCount = 14;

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

// One report's print layout ("Print Preview" of OV2003.INI).
struct ReportSlot {
    QString xOffset;    // left offset in centimetres as typed ("1.00")
    QString yOffset;    // top offset in centimetres
    QString fontName;
    int fontBit = 0;    // kept with the slot; no effect on any page
    bool operator==(const ReportSlot&) const = default;
};

struct Settings {
    // OV600.INI "Settings"
    int distanceType = 0;       // 0 miles, 1 kilometres, 2 Earth radii, 3 astronomical units
    int twilightType = 0;       // 0 civil, 1 nautical, 2 astronomical
    bool clock24Hour = false;
    int wallpapersBy = 0;       // month-picture set 1-3; see effectiveWallpaperSet()
    int locationCode = 0;       // home location: index within its region list
    int continent = 0;          // home location's region list
    int daylightType = 0;       // 0 automatic, 1 manual, 2 none
    int memLocation = 0;        // memorised location index
    int memContinent = 0;       // memorised location's region list
    bool sundayMonday = false;  // weeks start on Sunday when true, Monday when false
    int pageIndex = 0;          // page shown when the window opens, 0-16
    int schemeCount = 0;        // event schemes in use; see effectiveSchemeCount()
    int schemeChosen = 0;       // chosen event scheme 1-10; see effectiveSchemeChosen()
    int systemClock = 0;        // kept and written back unchanged
    bool alwaysOnTop = false;
    bool hideIcons = false;
    bool hideTitleBar = false;
    bool runAtStartup = false;
    int timesOvUsed = 0;        // use count
    bool showAtStartup = false;
    bool disableSundial = false;
    bool oneClick = false;
    bool autoCentre = false;

    // OV600.INI "Fonts" and "Colours"; appearanceSlots[0] is slot 1.
    std::array<AppearanceSlot, kAppearanceSlotCount> appearanceSlots{};

    // OV600.INI "Pictures"
    QString picturesWallpapersBy;  // month-picture folder name
    QString eventsImage;           // full paths of the three user pictures
    QString astronomyImage;
    QString moonPhaseImage;

    // OV600.INI "MSINFO"
    QString msInfoPath;

    // OV600.INI "Statistics"
    bool currentDate = false;      // statistics counted from today (true) or from chosenDate
    QDate chosenDate;              // null: none stored

    // OV600.INI "Chimes"
    int chime = 0;                 // 0 Chime, 1 Cuckoo, 2 None, 3 User Sound
    QString chimePath;

    // "Events" of OV600.INI, then of Data\SCHEMES.INI; schemeNames[0] is scheme 1.
    std::array<QString, kMaxEventSchemes> schemeNames{};

    // OV2002.INI
    int starsign = 0;              // "Horoscope": 0 Capricorn ... 11 Sagittarius
    bool showSaints = false;       // "Saints"
    bool stage = false;            // "Upgrade": an upgrade waits to be finished

    // OV2003.INI "Prefs 2003"
    bool bigSundial = false;
    bool solarEvent = false;
    bool win95Compatibility = false;
    bool autoDetectNews = false;
    bool nightDayIcon = false;
    int miniCalendar = 0;          // 0 moon phases, 1 previous month, 2 next two months, 3 daily diary, 4 weekly diary
    int clockFace = 0;
    int clockHands = 0;
    bool clockDigits = false;
    bool clockText = false;
    bool restartPrompt = false;
    bool showQuotes = false;
    bool hideQuoteEditor = false;
    bool realTimeAstronomy = false;
    int favouriteContact = 0;      // see favouriteContactFilter()
    int favouriteReport = 0;       // 0: none
    bool remindEvents = false;     // "Remind Me Of Today's Events": a notification of the day's events

    // OV2003.INI "Alarm Clock"
    int alarmDay = 0;
    int alarmMonth = 0;
    int alarmYear = 0;
    int alarmHours = 0;
    int alarmMinutes = 0;
    int alarmSeconds = 0;
    int alarmSound = 0;            // 0 Notify, 1 Drum Roll, 2 User Sound, 3 None
    QString alarmPath;
    QString alarmNote;
    bool alarmOn = false;
    bool alarmDate = false;        // the date part counts
    bool alarmTime = false;        // the time part counts

    // OV2003.INI "Print Preview"; reportSlots[0] is report 1.
    std::array<ReportSlot, kReportSlotCount> reportSlots{};
    int dpi = 0;                   // report resolution, 300 or 360

    // OV2003UP.INI "Upgrade"
    bool copyData = false;

    // OVCLOCK.INI "Settings" "Opened: "
    bool deskClockOpened = false;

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
// "Chimes", "Prefs 2003", "Alarm Clock", OV2003UP.INI, OVCLOCK.INI.
// A chosen date outside 1 January 1753 to 31 December 2150 is not taken.
[[nodiscard]] SettingsReadResult readSettings(const QString& programFolder, Settings& settings);

struct SettingsSaveResult {
    std::vector<FileProblem> failures; // files that could not be written; those files are unchanged
    [[nodiscard]] bool ok() const { return failures.empty(); }
};

// "&Save Settings": writes OV600.INI "Settings", "Pictures", "Statistics",
// "Chimes"; OV2002.INI "Horoscope" and "Saints"; OV2003.INI "Prefs 2003" and
// "Alarm Clock"; Data\SCHEMES.INI "Location" - each file once, whole and
// atomically, keeping its other lines. "Fonts", "Colours", "Events",
// "MSINFO" and "Print Preview" are not written. Every file is attempted;
// the result lists those that failed.
[[nodiscard]] SettingsSaveResult saveSettings(const QString& programFolder, const Settings& settings);

// Writes only "Times OV Used: " of OV600.INI "Settings". Returns an empty
// string on success, else the reason (the file is then unchanged).
[[nodiscard]] QString writeUseCount(const QString& programFolder, int count);

// The month-picture set in use: wallpapersBy when it is 1, 2 or 3 and its
// folder holds Template.jpg (`templateExists`), else 1.
[[nodiscard]] int effectiveWallpaperSet(const Settings& settings, bool templateExists);
// "Seasons_Nature_01" to "Seasons_Nature_03"; a set outside 1-3 gives set 1's folder.
[[nodiscard]] QString wallpaperFolderName(int set);

// The chosen event scheme, 1-10; any other value counts as 1.
[[nodiscard]] int effectiveSchemeChosen(int schemeChosen);
// Event schemes in use, 1-10; lower values count as 1, higher as 10.
[[nodiscard]] int effectiveSchemeCount(int schemeCount);
// The chosen scheme's event file in the Data folder: "Scheme301.TXT" to
// "Scheme310.TXT"; any value outside 1-10 gives "Scheme301.TXT".
[[nodiscard]] QString schemeFileName(int schemeChosen);

enum class ContactFilter { Personal = 0, Business = 1, All = 2 };
// 0 Personal, 1 Business, 2 All; any other value is Personal.
[[nodiscard]] ContactFilter favouriteContactFilter(int favouriteContact);

} // namespace app
