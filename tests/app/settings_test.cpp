/*
 * Tests reading, saving, refreshing and single-key writing of the settings against INI files in a
 * temporary program folder. Each test fills a ProgramFolder with CR LF INI text, calls one of
 * readSettings, saveSettings, refreshSettings, writeUseCount, savePrintLayout or readWebAddresses,
 * and then compares either a whole Settings value or the exact lines written, which crLfLines
 * returns. distinctiveSettings supplies values that differ from the defaults, so a key mapped to
 * the wrong member or file breaks an equality check. Several tests edit the files through
 * platform::IniFile between a read and a save, acting as another program, to check that a save
 * keeps that program's changes. The last test reads the shipped factory files.
 */
#include "app/settings.h"
#include "app/tick_texts.h"
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <string>

#include <unistd.h>

using app::Settings;

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// equal to an empty one.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of a file written with CR LF line ends; fails the test on a bare LF.
QStringList crLfLines(const QString& path)
{
    const QByteArray bytes = readBytes(path);
    // A missing or empty file passes; any other file must end in CR LF.
    EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n")) << path.toStdString();
    // Every "\r\n" holds exactly one "\n", so equal counts mean no bare LF appears anywhere in the
    // file.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << path.toStdString();
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    // The split leaves an empty string after the final CR LF, and this drops it; for an empty file
    // the split gives one empty string, so the result is an empty list.
    lines.removeLast();
    return lines;
}

// A temporary program folder.
struct ProgramFolder {
    // Ends in a slash because the functions under test join the folder and a file name directly,
    // as in base + "OV2003.INI" further down.
    QString folder() const { return dir.path() + QLatin1Char('/'); }
    QString path(const QString& name) const { return dir.filePath(name); }

    // An ASSERT failure here returns only from this helper, so the test goes on and fails at a
    // later check.
    void write(const QString& name, const QByteArray& bytes)
    {
        // Creates the parent folders first, so a name such as "DATA/schemes.ini" can be written
        // without a separate mkdir.
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // QTemporaryDir removes the folder and its files when the ProgramFolder goes out of scope, so
    // each test and each loop case starts empty.
    QTemporaryDir dir;
};

// Values unlike the defaults and unlike each other, so a key read or written
// into the wrong member shows.
Settings distinctiveSettings()
{
    Settings s;
    s.astro.distanceUnit = astro::DistanceUnit::Kilometres;
    s.astro.twilight = astro::TwilightType::Astronomical;
    s.worldtime.clock24Hour = true;
    s.calendar.wallpapersBy = 3;
    s.worldtime.locationCode = 17;
    s.worldtime.continent = 4;
    s.worldtime.daylight = worldtime::DaylightMode::Manual;
    s.worldtime.memLocation = 6;
    s.worldtime.memContinent = 8;
    s.calendar.weekStartsSunday = true;
    s.window.pageIndex = 13;
    s.events.schemeCount = 3;
    s.events.schemeChosen = 2;
    s.shell.systemClock = 5;
    s.window.alwaysOnTop = true;
    s.window.hideTitleBar = true;
    s.shell.timesOvUsed = 44;
    s.window.showAtStartup = true;
    s.window.oneClick = true;
    // Slot 11. The four numbers after the font size are the colour fields, in the order the Fonts
    // and Colours test below checks.
    s.appearanceSlots[10] = {QStringLiteral("Sans"), 11, 1, 2, 3, 4};
    s.calendar.picturesFolder = QStringLiteral("Seasons_Nature_03");
    s.events.eventsImage = QStringLiteral("/home/u/Events.jpg");
    s.astro.astronomyImage = QStringLiteral("/home/u/Mars.jpg");
    s.shell.msInfoPath = QStringLiteral("/usr/bin/msinfo");
    // A leap day, which the read accepts only in a leap year, as the chosen-date test shows.
    s.calendar.statisticsDate = QDate(2004, 2, 29);
    s.shell.chime = app::Chime::UserSound;
    s.shell.chimePath = QStringLiteral("/home/u/bell.wav");
    s.events.schemeNames[0] = QStringLiteral("Great Britain");
    s.personal.starsign = 11;
    s.events.showSaints = true;
    s.shell.upgradeStage = true;
    s.astro.bigSundial = true;
    s.shell.autoDetectNews = true;
    s.window.nightDayIcon = true;
    s.calendar.miniCalendar = calendar::MiniCalendar::WeeklyDiary;
    s.tools.clockStyle.face = 2;
    s.tools.clockStyle.hands = 1;
    s.tools.clockStyle.digits = true;
    s.tools.restartPrompt = true;
    s.personal.showQuotes = true;
    s.astro.realTime = true;
    s.personal.favouriteContact = personal::ContactFilter::All;
    s.print.favouriteReport = 7;
    s.alarm.day = 31;
    s.alarm.month = 12;
    s.alarm.year = 2003;
    s.alarm.hours = 23;
    s.alarm.minutes = 55;
    s.alarm.sound = events::AlarmSound::UserSound;
    s.alarm.soundPath = QStringLiteral("/home/u/alarm.wav");
    // The value holds " = ", so reading it back checks that only the first '=' on the line
    // separates the key from the value.
    s.alarm.note = QStringLiteral("Tea = ready");
    s.alarm.on = true;
    s.alarm.useTime = true;
    // The members set from here on, like the appearance slots, the info path, the scheme names and
    // the upgrade stage, are not written by saveSettings; the round trip in the save test resets
    // them in its expected copy.
    s.print.reports[0].XOffset = QStringLiteral("2.00");
    s.print.dpi = 360;
    s.shell.copyData = true;
    s.tools.deskClockOpened = true;
    return s;
}

} // namespace

TEST(Settings, FreshFolderReadsStartUpDefaults)
{
    ProgramFolder t;
    Settings s;
    // With no INI file at all, the settings keep their defaults, the appearance schemes count as
    // missing, and an absent file is not listed as unreadable.
    const app::SettingsReadResult read = app::readSettings(t.folder(), s);
    EXPECT_TRUE(s == Settings{});
    EXPECT_TRUE(read.appearanceSchemesMissing);
    EXPECT_TRUE(read.unreadableFiles.empty());

    // The default wallpapersBy, with the template present, gives set 1 and its folder.
    EXPECT_EQ(calendar::effectiveWallpaperSet(s.calendar, true), 1);
    EXPECT_EQ(calendar::wallpaperFolderName(calendar::effectiveWallpaperSet(s.calendar, true)),
              QStringLiteral("Seasons_Nature_01"));
    EXPECT_EQ(events::schemeFileName(s.events.schemeChosen), QStringLiteral("Scheme301.TXT"));
    EXPECT_EQ(personal::favouriteContactFilter(s.personal.favouriteContact), personal::ContactFilter::Personal);
}

TEST(Settings, DerivedRulesTakeOutOfRangeValuesAsTheFirstChoice)
{
    struct WallpaperCase {
        int wallpapersBy;
        bool templateExists;
        int set;
        const char* folder;
    };
    // Sets 1 to 3 are taken as they are, and set 3 falls back to 1 when the template does not
    // exist. Any other value, such as 0, 4, -2 or INT_MIN, gives set 1.
    const WallpaperCase wallpapers[] = {
        {0, true, 1, "Seasons_Nature_01"}, {1, true, 1, "Seasons_Nature_01"}, {2, true, 2, "Seasons_Nature_02"},
        {3, true, 3, "Seasons_Nature_03"}, {3, false, 1, "Seasons_Nature_01"}, {4, true, 1, "Seasons_Nature_01"},
        {-2, true, 1, "Seasons_Nature_01"}, {INT_MIN, true, 1, "Seasons_Nature_01"},
    };
    for (const WallpaperCase& c : wallpapers) {
        SCOPED_TRACE(c.wallpapersBy);
        Settings s;
        s.calendar.wallpapersBy = c.wallpapersBy;
        const int set = calendar::effectiveWallpaperSet(s.calendar, c.templateExists);
        EXPECT_EQ(set, c.set);
        EXPECT_EQ(calendar::wallpaperFolderName(set), QString::fromLatin1(c.folder));
    }
    // The folder name applies the same fallback to a set number it is given directly.
    EXPECT_EQ(calendar::wallpaperFolderName(7), QStringLiteral("Seasons_Nature_01"));

    struct SchemeCase {
        int schemeChosen;
        const char* file;
    };
    // Numbers 1 to 10 name "Scheme3NN.TXT", with 9 giving "Scheme309.TXT" and 10 giving
    // "Scheme310.TXT". Zero, 11, negatives and INT_MAX give the first scheme's file.
    const SchemeCase schemes[] = {
        {0, "Scheme301.TXT"}, {1, "Scheme301.TXT"}, {2, "Scheme302.TXT"}, {9, "Scheme309.TXT"},
        {10, "Scheme310.TXT"}, {11, "Scheme301.TXT"}, {-3, "Scheme301.TXT"}, {INT_MAX, "Scheme301.TXT"},
    };
    for (const SchemeCase& c : schemes) {
        SCOPED_TRACE(c.schemeChosen);
        EXPECT_EQ(events::schemeFileName(c.schemeChosen), QString::fromLatin1(c.file));
    }
    // The count is clamped to 1..10: 0 becomes 1, 6 stays 6 and 50 becomes 10.
    EXPECT_EQ(events::effectiveSchemeCount(0), 1);
    EXPECT_EQ(events::effectiveSchemeCount(6), 6);
    EXPECT_EQ(events::effectiveSchemeCount(50), 10);

    // Only 1 (Business) and 2 (All) are kept; 3, -1 and, as checked further down, 7 give Personal.
    EXPECT_EQ(personal::favouriteContactFilter(personal::ContactFilter(1)), personal::ContactFilter::Business);
    EXPECT_EQ(personal::favouriteContactFilter(personal::ContactFilter(2)), personal::ContactFilter::All);
    EXPECT_EQ(personal::favouriteContactFilter(personal::ContactFilter(3)), personal::ContactFilter::Personal);
    EXPECT_EQ(personal::favouriteContactFilter(personal::ContactFilter(-1)), personal::ContactFilter::Personal);
}

TEST(Settings, SchemesIniLocationAndSchemeNamesWinOverOv600)
{
    ProgramFolder t;
    // OV600.INI holds location code 5, continent 2, scheme 3 and scheme names 1 and 2.
    t.write(QStringLiteral("OV600.INI"), "[Settings]\r\n"
                                       "Location Code: =5\r\n"
                                       "Continent: =2\r\n"
                                       "Scheme Chosen: =3\r\n"
                                       "[Events]\r\n"
                                       "Scheme Name: 1=Alpha\r\n"
                                       "Scheme Name: 2=Beta\r\n");
    // Another tool's spelling: folder and file in other letter case, keys without the blank.
    t.write(QStringLiteral("DATA/schemes.ini"), "[location]\r\n"
                                              "location code:=7\r\n"
                                              "[EVENTS]\r\n"
                                              "scheme name: 2=Gamma\r\n");
    // The schemes file is found under "DATA/schemes.ini", and its sections and keys match despite
    // letter case and the missing blank before the colon.
    Settings s;
    (void)app::readSettings(t.folder(), s);
    // The schemes file's location code 7 replaces OV600.INI's 5. Continent and scheme chosen are
    // absent there, so OV600.INI's values stand.
    EXPECT_EQ(s.worldtime.locationCode, 7);
    EXPECT_EQ(s.worldtime.continent, 2);
    EXPECT_EQ(s.events.schemeChosen, 3);
    // Name 1 is absent from the schemes file, so Alpha is kept; name 2 comes from the schemes file
    // as Gamma instead of Beta.
    EXPECT_EQ(s.events.schemeNames[0], QStringLiteral("Alpha"));
    EXPECT_EQ(s.events.schemeNames[1], QStringLiteral("Gamma"));
}

TEST(Settings, AbsentOrUnusableValuesKeepTheValuesInEffect)
{
    ProgramFolder t;
    // "abc" and an empty text are not integers, "yes" is not taken as a bool, and the 31st of
    // February is not a date. Each of these leaves the value in effect, and only the page index 9
    // is read.
    t.write(QStringLiteral("OV600.INI"), "[Settings]\r\n"
                                       "Distance Type: =abc\r\n"
                                       "Twilight Type: =\r\n"
                                       "Page Index: =9\r\n"
                                       "Show At Startup: =yes\r\n"
                                       "[Statistics]\r\n"
                                       "Chosen Date =31/02/2004\r\n");
    // An empty Note is a usable string value, unlike the empty Twilight Type above.
    t.write(QStringLiteral("OV2003.INI"), "[Alarm Clock]\r\nNote: =\r\n");

    // Starting from non-default values shows any unusable key that resets a member to its default
    // instead of leaving it.
    Settings before = distinctiveSettings();
    before.astro.twilight = astro::TwilightType::Nautical;
    before.appearanceSlots[11].fontSize = 4; // schemes already in effect
    Settings s = before;
    const app::SettingsReadResult read = app::readSettings(t.folder(), s);

    Settings expected = before;
    expected.window.pageIndex = 9;
    expected.alarm.note.clear(); // an empty value is a value
    EXPECT_TRUE(s == expected);
    // OV600.INI has no Font Size 12 here, yet the flag stays clear because slot 12 (index 11) of
    // the settings passed in already has a font size.
    EXPECT_FALSE(read.appearanceSchemesMissing);
}

TEST(Settings, AppearanceSchemesAreReadOnlyWhenFontSize12IsSet)
{
    ProgramFolder t;
    // Fonts only for slots 1 and 11, so Font Size 12, the key the read checks for, is absent.
    const QByteArray fonts = "Font Name: 1=Arial\r\n"
                             "Font Size: 1=10\r\n"
                             "Font Name: 11=Arial\r\n"
                             "Font Size: 11=10\r\n";
    const QByteArray colours = "[Colours]\r\n"
                               "Top Text: 1=255\r\n"
                               "Bottom Back: 11=-16777201\r\n";
    t.write(QStringLiteral("OV600.INI"), "[Fonts]\r\n" + fonts + colours);
    Settings s;
    // Without Font Size 12 in the first Fonts section, nothing from Fonts or Colours is taken and
    // every slot keeps its default.
    EXPECT_TRUE(app::readSettings(t.folder(), s).appearanceSchemesMissing);
    EXPECT_TRUE(s == Settings{});

    // In a second "[Fonts]" section the key does not count.
    t.write(QStringLiteral("OV600.INI"), "[Fonts]\r\n" + fonts + colours + "[Fonts]\r\nFont Size: 12=3\r\n");
    EXPECT_TRUE(app::readSettings(t.folder(), s).appearanceSchemesMissing);

    // Once Font Size 12 is present, every slot is read. Key number n fills index n-1, and colour
    // keys absent from the file read as 0.
    t.write(QStringLiteral("OV600.INI"),
          "[Fonts]\r\n" + fonts + "Font Name: 12=CurrentPosition\r\nFont Size: 12=3\r\n" + colours);
    EXPECT_FALSE(app::readSettings(t.folder(), s).appearanceSchemesMissing);
    // "Top Text: 1=255" fills the third field of slot 1, and "Bottom Back: 11" fills the sixth
    // field of slot 11.
    EXPECT_TRUE(s.appearanceSlots[0] == (app::AppearanceSlot{QStringLiteral("Arial"), 10, 255, 0, 0, 0}));
    EXPECT_TRUE(s.appearanceSlots[10] == (app::AppearanceSlot{QStringLiteral("Arial"), 10, 0, 0, 0, -16777201}));
    EXPECT_TRUE(s.appearanceSlots[11] == (app::AppearanceSlot{QStringLiteral("CurrentPosition"), 3, 0, 0, 0, 0}));
}

TEST(Settings, ChosenDateOutsideTheCalendarRangeIsNotTaken)
{
    ProgramFolder t;
    const QDate inEffect(2003, 12, 1);
    struct Case {
        const char* text;
        QDate expected;
    };
    // The first three texts lie inside the accepted range and are taken. A day before the range, a
    // day after it, and a leap day in a non-leap year each leave the date in effect.
    const Case cases[] = {
        {"29/02/2004", QDate(2004, 2, 29)}, {"01/01/1753", QDate(1753, 1, 1)}, {"31/12/2150", QDate(2150, 12, 31)},
        {"31/12/1752", inEffect},           {"01/01/2151", inEffect},          {"29/02/2003", inEffect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case overwrites the same file, because write truncates it.
        t.write(QStringLiteral("OV600.INI"), QByteArray("[Statistics]\r\nChosen Date =") + c.text + "\r\n");
        Settings s;
        // The date in effect differs from every accepted case, so a date that is wrongly taken or
        // reset shows.
        s.calendar.statisticsDate = inEffect;
        (void)app::readSettings(t.folder(), s);
        EXPECT_EQ(s.calendar.statisticsDate, c.expected);
    }
}

TEST(Settings, SaveWritesTheSavedKeysToTheirFilesInOrder)
{
    ProgramFolder t;
    // The save does not create the Data folder; without it the save fails, as a later test shows.
    ASSERT_TRUE(QDir(t.folder()).mkdir(QStringLiteral("Data")));
    const Settings values = distinctiveSettings();
    // Every stored member has a non-default value, so each line below shows which member feeds
    // which key.
    ASSERT_TRUE(app::saveSettings(t.folder(), values).ok());

    // Keys appear in a fixed order, sections are separated by one empty line, and no empty line
    // ends the file. Enumerations are written as numbers: Kilometres as 1, Astronomical as 2,
    // Manual daylight as 1 and the user sound chime as 3. Wallpapers By appears twice, once as a
    // number in Settings and once as a folder name in Pictures.
    EXPECT_EQ(crLfLines(t.path(QStringLiteral("OV600.INI"))),
              QStringList({"[Settings]",
                           "Distance Type: =1",
                           "Twilight Type: =2",
                           "24 Hour Clock: =1",
                           "Wallpapers By: =3",
                           "Location Code: =17",
                           "Continent: =4",
                           "Daylight Type: =1",
                           "Mem Location: =6",
                           "Mem Continent: =8",
                           "Sunday Monday: =1",
                           "Page Index: =13",
                           "Scheme Count: =3",
                           "Scheme Chosen: =2",
                           "System Clock: =5",
                           "Always On Top: =1",
                           "Hide Icons: =0",
                           "Hide Title Bar: =1",
                           "Run At Startup: =0",
                           "Times OV Used: =44",
                           "Show At Startup: =1",
                           "Disable Sundial: =0",
                           "One Click: =1",
                           "Auto Centre: =0",
                           "",
                           "[Pictures]",
                           "Wallpapers By: =Seasons_Nature_03",
                           "Events Image =/home/u/Events.jpg",
                           "Astronomy Image =/home/u/Mars.jpg",
                           "Moon Phase Image =",
                           "",
                           "[Statistics]",
                           "Current Date =0",
                           "Chosen Date =29/02/2004",
                           "",
                           "[Chimes]",
                           "Chime =3",
                           "Chime Path =/home/u/bell.wav"}));
    EXPECT_EQ(crLfLines(t.path(QStringLiteral("OV2002.INI"))),
              QStringList({"[Horoscope]", "Starsign: =11", "", "[Saints]", "Show Saints: =1"}));
    // The note is written verbatim after "Note: =", including its own " = ". Mini Calendar
    // WeeklyDiary is written as 4, and Favourite Contact All as 2.
    EXPECT_EQ(crLfLines(t.path(QStringLiteral("OV2003.INI"))),
              QStringList({"[Prefs 2003]",
                           "Big Sundial: =1",
                           "Solar Event: =0",
                           "Win 95 Compatibility: =0",
                           "Auto-Detect News: =1",
                           "Night-Day Icon: =1",
                           "Mini Calendar: =4",
                           "Clock Face: =2",
                           "Clock Hands: =1",
                           "Clock Digits: =1",
                           "Clock Text: =0",
                           "Restart Prompt: =1",
                           "Show Quotes: =1",
                           "Hide Quote Editor: =0",
                           "Real Time Astronomy: =1",
                           "Favourite Contact: =2",
                           "Favourite Report: =7",
                           "Remind Events: =0",
                           "",
                           "[Alarm Clock]",
                           "Day: =31",
                           "Month: =12",
                           "Year: =2003",
                           "Hours: =23",
                           "Minutes: =55",
                           "Seconds: =0",
                           "Sound: =2",
                           "Path: =/home/u/alarm.wav",
                           "Note: =Tea = ready",
                           "Alarm On: =1",
                           "Alarm Date: =0",
                           "Alarm Time: =1"}));
    // SCHEMES.INI goes into the existing Data folder with this letter case. It repeats the
    // location and scheme keys of OV600.INI, in the same order.
    EXPECT_EQ(crLfLines(t.path(QStringLiteral("Data/SCHEMES.INI"))),
              QStringList({"[Location]", "Location Code: =17", "Continent: =4", "Mem Location: =6", "Mem Continent: =8",
                           "Scheme Count: =3", "Scheme Chosen: =2"}));
    // The save creates neither of these two files.
    EXPECT_FALSE(QFileInfo::exists(t.path(QStringLiteral("OV2003UP.INI"))));
    EXPECT_FALSE(QFileInfo::exists(t.path(QStringLiteral("OVCLOCK.INI"))));

    // Read back, every saved value returns; the others were not written.
    Settings expected = values;
    // These members were not saved, so reading into a fresh Settings must give their defaults.
    expected.appearanceSlots = {};
    expected.shell.msInfoPath.clear();
    expected.events.schemeNames = {};
    expected.shell.upgradeStage = false;
    expected.print.reports = {};
    expected.print.dpi = 0;
    expected.shell.copyData = false;
    expected.tools.deskClockOpened = false;
    Settings back;
    (void)app::readSettings(t.folder(), back);
    EXPECT_TRUE(back == expected);
}

// Another program added a scheme while the window was open: saving the
// window's settings keeps the scheme listed in both files, while a count
// the window raised itself is written as before.
TEST(Settings, SaveKeepsASchemeAnotherProgramAddedMeanwhile)
{
    struct Case {
        int stored;  // the count both files hold at the save
        int window;  // the count the window knows
        int saved;
    };
    // In every case the saved count is the larger of the stored and the window counts, capped at
    // ten: 7 and 6 give 7, 6 and 7 give 7, and 99 and 6 give 10.
    for (const Case c : {Case{7, 6, 7}, Case{6, 7, 7}, Case{6, 6, 6}, Case{99, 6, 10}}) {
        SCOPED_TRACE(c.stored);
        ProgramFolder t;
        // Both files hold the same count before the save.
        const QByteArray count = "Scheme Count: =" + QByteArray::number(c.stored) + "\r\n";
        t.write(QStringLiteral("OV600.INI"), "[Settings]\r\n" + count);
        t.write(QStringLiteral("Data/SCHEMES.INI"), "[Location]\r\n" + count);
        Settings s;
        s.events.schemeCount = c.window;
        ASSERT_TRUE(app::saveSettings(t.folder(), s).ok());
        const QString expected = QStringLiteral("Scheme Count: =%1").arg(c.saved);
        EXPECT_TRUE(crLfLines(t.path(QStringLiteral("OV600.INI"))).contains(expected));
        EXPECT_TRUE(crLfLines(t.path(QStringLiteral("Data/SCHEMES.INI"))).contains(expected));
    }
}

TEST(Settings, SaveKeepsTheHomeAnotherProgramChoseMeanwhile)
{
    // Another program made memorised place 5 of region 2 the home while the
    // window, which still knows place 1, was open; the browsed city stays
    // the window's.
    ProgramFolder t;
    // Only SCHEMES.INI exists, holding the home chosen elsewhere; OV600.INI is created by the
    // save.
    t.write(QStringLiteral("Data/SCHEMES.INI"), "[Location]\r\nMem Location: =5\r\nMem Continent: =2\r\n");
    Settings s;
    s.worldtime.memLocation = 1;
    s.worldtime.memContinent = 0;
    s.worldtime.locationCode = 3;
    // The window's memorised place 1 of region 0 differs from the file's 5 of region 2, while its
    // location code 3 is written as given.
    ASSERT_TRUE(app::saveSettings(t.folder(), s).ok());
    for (const QString& file : {QStringLiteral("OV600.INI"), QStringLiteral("Data/SCHEMES.INI")}) {
        SCOPED_TRACE(file.toStdString());
        const QStringList lines = crLfLines(t.path(file));
        EXPECT_TRUE(lines.contains(QStringLiteral("Mem Location: =5")));
        EXPECT_TRUE(lines.contains(QStringLiteral("Mem Continent: =2")));
        EXPECT_TRUE(lines.contains(QStringLiteral("Location Code: =3")));
    }
}

// The window read the settings; another program (scheme-use, home-set) then
// saved some keys; the window's "Save Settings" writes only the keys changed
// in the window, and taking up the files shows the other program's values
// while keeping the window's unsaved changes.
TEST(Settings, SaveWritesOnlyTheKeysChangedInTheWindow)
{
    struct Case {
        const char* name;
        std::function<void(Settings&)> window; // the user's changes in the window
        int scheme, location;                  // in both files afterwards
        bool sundayFirst;                      // OV600.INI "Sunday Monday:"
    };
    // Each case gives the user's change, then the scheme, location and first weekday expected
    // after the save.
    const Case kCases[] = {
        {"nothing changed", [](Settings&) {}, 3, 10, false},
        {"another key changed", [](Settings& s) { s.calendar.weekStartsSunday = true; }, 3, 10, true},
        {"the same key changed: the window's wins", [](Settings& s) { s.events.schemeChosen = 2; }, 2, 10, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ProgramFolder t;
        // Both files start with scheme 1 and location 1.
        const QByteArray keys = "Location Code: =1\r\nContinent: =0\r\nScheme Count: =4\r\nScheme Chosen: =1\r\n";
        t.write(QStringLiteral("OV600.INI"), "[Settings]\r\nSunday Monday: =0\r\n" + keys);
        t.write(QStringLiteral("Data/SCHEMES.INI"), "[Location]\r\n" + keys);
        Settings loaded;
        (void)app::readSettings(t.folder(), loaded);
        Settings window = loaded;
        // The stamp is taken right after the read, so the other program's edit below must change
        // it.
        const app::SettingsStamp stamp = app::settingsStamp(t.folder());

        // The other program: a scheme and a home chosen, in both files.
        for (const QString& file : {QStringLiteral("OV600.INI"), QStringLiteral("Data/SCHEMES.INI")}) {
            platform::IniFile ini = platform::IniFile::load(t.path(file));
            const QString section = file == "OV600.INI" ? "Settings" : "Location";
            ini.writeInteger(section, "Scheme Chosen: ", 3);
            ini.writeInteger(section, "Location Code: ", 10);
            ASSERT_EQ(ini.save(), "");
        }
        EXPECT_NE(app::settingsStamp(t.folder()), stamp);

        // The user's change is applied only after the other program's write, as it would happen
        // while the window is open.
        c.window(window);
        Settings shown = window;
        Settings shownLoaded = loaded;
        // Taken up before the save: the other program's values show, the
        // user's unsaved change stays.
        EXPECT_TRUE(app::refreshSettings(t.folder(), shown, shownLoaded));
        EXPECT_EQ(shown.worldtime.locationCode, 10);
        EXPECT_EQ(shown.events.schemeChosen, c.scheme);
        EXPECT_EQ(shown.calendar.weekStartsSunday, c.sundayFirst);

        // Passing loaded as the baseline limits the save to keys where window differs from it. The
        // location code is never changed in the window, so the other program's 10 survives every
        // case.
        ASSERT_TRUE(app::saveSettings(t.folder(), window, &loaded).ok());
        for (const QString& file : {QStringLiteral("OV600.INI"), QStringLiteral("Data/SCHEMES.INI")}) {
            SCOPED_TRACE(file.toStdString());
            const QStringList lines = crLfLines(t.path(file));
            EXPECT_TRUE(lines.contains(QStringLiteral("Scheme Chosen: =%1").arg(c.scheme)));
            EXPECT_TRUE(lines.contains(QStringLiteral("Location Code: =%1").arg(c.location)));
        }
        // Sunday Monday is 1 only where the window changed it; otherwise the file's 0 remains.
        EXPECT_TRUE(crLfLines(t.path(QStringLiteral("OV600.INI")))
                        .contains(QStringLiteral("Sunday Monday: =%1").arg(c.sundayFirst ? 1 : 0)));
        // After the save the window takes up the files: everything agrees.
        app::refreshSettings(t.folder(), window, loaded);
        EXPECT_EQ(window.events.schemeChosen, c.scheme);
        EXPECT_EQ(window.worldtime.locationCode, 10);
        EXPECT_EQ(window, loaded);
    }
}

TEST(Settings, SaveKeepsTheFilesOtherLinesAndKeySpellings)
{
    ProgramFolder t;
    // The file uses its own letter case for the file name, the section and the "page index:" key,
    // and holds sections and keys that Settings has no member for.
    const QByteArray before = "; kept\r\n"
                              "[Events]\r\n"
                              "Scheme Name: 1=Mine\r\n"
                              "[settings]\r\n"
                              "page index:=1\r\n"
                              "Somebody Else's: =x\r\n"
                              "[MSINFO]\r\n"
                              "MSInfo Path =/opt/info\r\n";
    t.write(QStringLiteral("ov600.ini"), before);
    ASSERT_TRUE(QDir(t.folder()).mkdir(QStringLiteral("Data")));
    ASSERT_TRUE(app::saveSettings(t.folder(), distinctiveSettings()).ok());

    // The save writes to the existing lower-case file and does not create a second one in upper
    // case.
    EXPECT_FALSE(QFileInfo::exists(t.path(QStringLiteral("OV600.INI"))));
    const QStringList lines = crLfLines(t.path(QStringLiteral("ov600.ini")));
    // The first eight lines are compared below, so at least nine are needed.
    ASSERT_GE(lines.size(), 9);
    // The existing key changes in place; the new ones follow the section's last line.
    EXPECT_EQ(lines.mid(0, 8), QStringList({"; kept", "[Events]", "Scheme Name: 1=Mine", "[settings]", "page index:=13",
                                            "Somebody Else's: =x", "Distance Type: =1", "Twilight Type: =2"}));
    // A section the save does not own is kept as it was.
    EXPECT_TRUE(lines.contains(QStringLiteral("MSInfo Path =/opt/info")));
    // The existing key keeps its spelling, so no second Page Index line is added.
    EXPECT_FALSE(lines.contains(QStringLiteral("Page Index: =13")));
}

// The choices held as enumerations keep a stored number that names none of
// their values: read, it stays that number, and saved, it is written back.
TEST(Settings, ChoiceNumbersOutsideTheirRangeSurviveReadAndSave)
{
    struct Case {
        const char* file;
        const char* section;
        const char* key;
    };
    // One key for each setting held as an enumeration, with its file and section.
    const Case cases[] = {
        {"OV600.INI", "Settings", "Distance Type: "}, {"OV600.INI", "Settings", "Twilight Type: "},
        {"OV600.INI", "Settings", "Daylight Type: "}, {"OV600.INI", "Chimes", "Chime "},
        {"OV2003.INI", "Prefs 2003", "Mini Calendar: "}, {"OV2003.INI", "Prefs 2003", "Favourite Contact: "},
        {"OV2003.INI", "Alarm Clock", "Sound: "},
    };
    // 7 and -1 lie outside every listed enumeration's values.
    for (const int number : {7, -1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(number));
            ProgramFolder t;
            ASSERT_TRUE(QDir(t.folder()).mkdir(QStringLiteral("Data")));
            // For example, "Chime =7" in the Chimes section.
            const QByteArray line = QByteArray(c.key) + "=" + QByteArray::number(number);
            t.write(QString::fromLatin1(c.file), "[" + QByteArray(c.section) + "]\r\n" + line + "\r\n");
            Settings s;
            (void)app::readSettings(t.folder(), s);
            // The save must write back the same number, so the enumeration member keeps the raw
            // integer from the file.
            ASSERT_TRUE(app::saveSettings(t.folder(), s).ok());
            EXPECT_TRUE(crLfLines(t.path(QString::fromLatin1(c.file))).contains(QString::fromLatin1(line)));
        }
    }
    // What the program does with such a number: no sound, the first choice.
    Settings s;
    // These checks show how such numbers behave in use: no chime sound, Miles, Civil and Personal,
    // each being the first choice.
    s.shell.chime = app::Chime(7);
    s.astro.distanceUnit = astro::DistanceUnit(7);
    s.astro.twilight = astro::TwilightType(-1);
    EXPECT_EQ(app::ChimeSound(s.shell.chime, QStringLiteral("/home/u/bell.wav")), QString());
    EXPECT_EQ(s.astro.distanceShown(), astro::DistanceUnit::Miles);
    EXPECT_EQ(s.astro.twilightShown(), astro::TwilightType::Civil);
    EXPECT_EQ(personal::favouriteContactFilter(personal::ContactFilter(7)), personal::ContactFilter::Personal);
}

TEST(Settings, SaveChangesEveryFileOrNoneAndSaysWhichFileFailed)
{
    struct Case {
        const char* name;
        const char* failing; // the one file that cannot be written
    };
    // A folder where a file should be, a file too large to take, and a missing Data folder each
    // make one file impossible to write.
    const Case cases[] = {
        {"a folder in place of OV2002.INI", "OV2002.INI"},
        {"an oversized OV2003.INI", "OV2003.INI"},
        {"no Data folder", "Data/SCHEMES.INI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramFolder t;
        const QString base = t.folder();
        // Every case except the missing-Data one needs the Data folder.
        if (QByteArray(c.failing) != "Data/SCHEMES.INI") {
            ASSERT_TRUE(QDir(base).mkdir(QStringLiteral("Data")));
        }
        if (QByteArray(c.failing) == "OV2002.INI") {
            ASSERT_TRUE(QDir(base).mkdir(QStringLiteral("OV2002.INI")));
        }
        if (QByteArray(c.failing) == "OV2003.INI") {
            QFile f(base + QStringLiteral("OV2003.INI"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Sets the file to 65 MiB without writing data; the save must refuse it and leave its
            // size unchanged, as checked at the end.
            ASSERT_TRUE(f.resize(65LL * 1024 * 1024));
        }

        const app::SettingsSaveResult result = app::saveSettings(base, distinctiveSettings());
        // Four entries are reported even though only one file fails. The first names the failing
        // file and gives a non-empty reason.
        ASSERT_EQ(result.failures.size(), 4u);
        EXPECT_EQ(result.failures[0].path, base + QString::fromLatin1(c.failing));
        EXPECT_FALSE(result.failures[0].reason.isEmpty());
        EXPECT_FALSE(result.ok());
        // All or nothing: the files that could have been written were not.
        for (const char* other : {"OV600.INI", "OV2002.INI", "OV2003.INI", "Data/SCHEMES.INI"}) {
            if (QByteArray(other) != c.failing) {
                EXPECT_FALSE(QFileInfo::exists(base + QString::fromLatin1(other))) << other;
            }
        }
        if (QByteArray(c.failing) == "OV2003.INI") {
            EXPECT_EQ(QFileInfo(base + QStringLiteral("OV2003.INI")).size(), 65LL * 1024 * 1024);
        }
    }
}

TEST(Settings, SaveIntoAReadOnlyFolderReportsEveryFile)
{
    ProgramFolder t;
    // Permission bits do not stop root, so the test would not see the failures.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    t.write(QStringLiteral("OV600.INI"), "[Settings]\r\nPage Index: =1\r\n");
    ASSERT_TRUE(QDir(t.folder()).mkdir(QStringLiteral("Data")));
    // Owner read and execute without write, for both the program folder and Data.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    ASSERT_TRUE(QFile::setPermissions(t.dir.path(), readOnly));
    ASSERT_TRUE(QFile::setPermissions(t.path(QStringLiteral("Data")), readOnly));

    const app::SettingsSaveResult result = app::saveSettings(t.folder(), distinctiveSettings());
    const auto writable = readOnly | QFileDevice::WriteOwner;
    // Write permission is restored before the checks, so the temporary folder can still be removed
    // at cleanup.
    QFile::setPermissions(t.path(QStringLiteral("Data")), writable);
    QFile::setPermissions(t.dir.path(), writable);
    EXPECT_EQ(result.failures.size(), 4u);
    // The existing OV600.INI is byte for byte what it was.
    EXPECT_EQ(readBytes(t.path(QStringLiteral("OV600.INI"))), QByteArray("[Settings]\r\nPage Index: =1\r\n"));
}

TEST(Settings, UseCountIsWrittenAloneKeepingTheRestOfTheFile)
{
    ProgramFolder t;
    const QByteArray before = "[Settings]\r\n"
                              "Page Index: =3\r\n"
                              "times ov used:=4\r\n"
                              "Show At Startup: =1\r\n";
    t.write(QStringLiteral("OV600.INI"), before);
    // An empty string means success. Only that key's value changes, in place, keeping its spelling
    // and the lines around it.
    ASSERT_EQ(app::writeUseCount(t.folder(), 5), QString());
    QByteArray expected = before;
    expected.replace("times ov used:=4", "times ov used:=5");
    EXPECT_EQ(readBytes(t.path(QStringLiteral("OV600.INI"))), expected);

    QTemporaryDir fresh;
    // A folder path without a trailing slash works. A new file gets the section and the key in
    // their standard spelling.
    ASSERT_EQ(app::writeUseCount(fresh.path(), 1), QString());
    EXPECT_EQ(readBytes(fresh.filePath(QStringLiteral("OV600.INI"))), QByteArray("[Settings]\r\nTimes OV Used: =1\r\n"));

    QTemporaryDir blocked;
    ASSERT_TRUE(QDir(blocked.path()).mkdir(QStringLiteral("OV600.INI")));
    // A folder where the file should be gives a non-empty error text.
    EXPECT_NE(app::writeUseCount(blocked.path(), 1), QString());
}

TEST(Settings, SaveMarginsWritesItsSlotKeepingWhatAnotherWriterChanged)
{
    ProgramFolder t;
    // The file holds slot 1's X offset and font bit, the DPI and a Favourite Report.
    t.write(QStringLiteral("OV2003.INI"), "[Prefs 2003]\r\nFavourite Report: =3\r\n[Print Preview]\r\n"
                                          "X Offset 1: =1.00\r\nFont Bit 1: =77\r\nDPI: =300\r\n");
    Settings s;
    ASSERT_TRUE(app::readSettings(t.folder(), s).unreadableFiles.empty());
    ASSERT_EQ(s.print.reports[0].XOffset, "1.00");

    // Another program changes another slot and another section meanwhile.
    {
        platform::IniFile other = platform::IniFile::load(t.path(QStringLiteral("OV2003.INI")));
        other.writeString(QStringLiteral("Print Preview"), QStringLiteral("X Offset 3: "), QStringLiteral("3.00"));
        other.writeBool(QStringLiteral("Prefs 2003"), QStringLiteral("Show Quotes: "), true);
        ASSERT_EQ(other.save(), QString());
    }
    // Slot 2 is index 1; slot numbers passed to savePrintLayout start at 1.
    s.print.reports[1] = {QStringLiteral("2.00"), QStringLiteral("1.5"), QStringLiteral("DejaVu Serif"), 0};
    s.print.dpi = 360;
    // The save rereads the file before writing its own slot, so slot 3 from the other writer
    // reaches the file and memory too.
    ASSERT_EQ(app::savePrintLayout(t.folder(), s.print, 2), QString());
    EXPECT_EQ(s.print.reports[2].XOffset, "3.00"); // memory follows the file

    Settings back;
    ASSERT_TRUE(app::readSettings(t.folder(), back).unreadableFiles.empty());
    // Slot 1 keeps the file's values: X offset "1.00" and font bit 77 in the fourth field, with
    // the two strings empty.
    EXPECT_EQ(back.print.reports[0], (print::TPPreview{QStringLiteral("1.00"), {}, {}, 77}));
    EXPECT_EQ(back.print.reports[1], s.print.reports[1]);
    EXPECT_EQ(back.print.reports[2].XOffset, "3.00");
    EXPECT_EQ(back.print.dpi, 360);
    // Favourite Report and Show Quotes belong to other keys, which the save leaves as the file had
    // them.
    EXPECT_EQ(back.print.favouriteReport, 3);
    EXPECT_TRUE(back.personal.showQuotes);
    const platform::IniFile file = platform::IniFile::load(t.path(QStringLiteral("OV2003.INI")));
    // After the save, every slot has a "FontName n:" key, spelled with no blank before the number.
    for (int n = 1; n <= print::kReportSlots; ++n)
        EXPECT_TRUE(file.contains(QStringLiteral("Print Preview"), QStringLiteral("FontName %1:").arg(n))) << n;

    // A file that cannot be read is not written over; a slot outside 1-14 is refused.
    QTemporaryDir blocked;
    ASSERT_TRUE(QDir(blocked.path()).mkdir(QStringLiteral("OV2003.INI")));
    // A folder path ending in a slash, with a folder in place of OV2003.INI.
    EXPECT_NE(app::savePrintLayout(blocked.path() + QLatin1Char('/'), s.print, 2), QString());
    EXPECT_NE(app::savePrintLayout(t.folder(), s.print, 15), QString());
}

TEST(Settings, WebAddressesComeFromNewsIniAndFollowANewCopy)
{
    ProgramFolder t;
    // The [Web] keys of news.ini feed address members in several groups of the settings.
    t.write(QStringLiteral("news.ini"), "[Web]\r\nChronicle=https://a.example/\r\nSky=https://sky.example/\r\n"
                                        "Currency=https://c.example/\r\n");
    Settings s;
    ASSERT_TRUE(app::readSettings(t.folder(), s).unreadableFiles.empty());
    EXPECT_EQ(s.personal.chronicleAddress, "https://a.example/");
    EXPECT_EQ(s.astro.skyAddress, "https://sky.example/");
    EXPECT_EQ(s.tools.currencyAddress, "https://c.example/");
    // A key absent from news.ini leaves its address empty.
    EXPECT_EQ(s.tools.clothingAddress, QString());

    // The news check fetched a new news.ini.
    t.write(QStringLiteral("news.ini"), "[Web]\r\nChronicle=https://b.example/\r\nClothing=https://d.example/\r\n");
    // Rereads only news.ini, so the new copy's addresses replace the earlier ones.
    app::readWebAddresses(t.folder(), s);
    EXPECT_EQ(s.personal.chronicleAddress, "https://b.example/");
    EXPECT_EQ(s.tools.clothingAddress, "https://d.example/");
    // Never written by "&Save Settings".
    t.write(QStringLiteral("Data/SCHEMES.INI"), {});
    ASSERT_TRUE(app::saveSettings(t.folder(), s).ok());
    EXPECT_FALSE(readBytes(t.path(QStringLiteral("OV600.INI"))).contains("example"));
    EXPECT_FALSE(readBytes(t.path(QStringLiteral("OV2003.INI"))).contains("example"));
}

TEST(Settings, FactoryFilesGiveANewUserSensibleSettings)
{
    // The shipped files come from the folder the build defines by this macro.
    const QString factory = QStringLiteral(ORVANE_FACTORY_HOME "/");
    // Each shipped file exists, is non-empty and uses CR LF line ends, including OV2003UP.INI,
    // which a save never creates.
    for (const char* name : {"OV600.INI", "OV2002.INI", "OV2003.INI", "OV2003UP.INI", "Data/SCHEMES.INI"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(QFileInfo(factory + QString::fromLatin1(name)).isFile());
        EXPECT_FALSE(crLfLines(factory + QString::fromLatin1(name)).isEmpty());
    }

    Settings s;
    const app::SettingsReadResult read = app::readSettings(factory, s);
    EXPECT_TRUE(read.unreadableFiles.empty());
    // The shipped files give no Font Size 12, so the schemes count as missing.
    EXPECT_TRUE(read.appearanceSchemesMissing); // the first start makes scheme 1
    EXPECT_TRUE(s.window.showAtStartup);
    EXPECT_EQ(s.window.pageIndex, 0);
    EXPECT_TRUE(s.worldtime.clock24Hour);
    EXPECT_EQ(s.calendar.wallpapersBy, 1);
    EXPECT_EQ(s.shell.timesOvUsed, 0);
    EXPECT_EQ(s.events.schemeCount, 6);
    EXPECT_EQ(s.events.schemeChosen, 1);
    // Six names are shipped, and the last four of the ten slots stay empty.
    const std::array<QString, 10> schemeNames = {"Great Britain", "U.S.A.", "Australasia", "Europe", "Canada", "World"};
    EXPECT_EQ(s.events.schemeNames, schemeNames);
    EXPECT_FALSE(s.shell.autoDetectNews);
    EXPECT_TRUE(s.window.nightDayIcon);
    EXPECT_TRUE(s.personal.showQuotes);
    EXPECT_FALSE(s.astro.realTime);
    EXPECT_EQ(s.print.dpi, 300);
    EXPECT_EQ(s.shell.chime, app::Chime::None);
    EXPECT_EQ(s.alarm.sound, events::AlarmSound::Notify);
    EXPECT_FALSE(s.alarm.on);
    EXPECT_FALSE(s.shell.upgradeStage);
    EXPECT_FALSE(s.shell.copyData);
    // The Location page opens on the memorised places with London, the home.
    EXPECT_EQ(s.worldtime.continent, 10);
    EXPECT_EQ(s.worldtime.locationCode, 1);
    EXPECT_EQ(s.worldtime.memLocation, 2);
    EXPECT_EQ(s.worldtime.memContinent, 10);
    // The web links open the shipped news.ini's addresses.
    EXPECT_EQ(s.personal.chronicleAddress, "https://duckduckgo.com/?q=on+this+day+");
    EXPECT_EQ(s.tools.clothingAddress, "https://en.wikipedia.org/wiki/Clothing_sizes");
    // For the remaining addresses the test only requires an https address.
    for (const QString* address : {&s.astro.skyAddress, &s.astro.nasaAddress, &s.tools.unitAddress,
                                   &s.tools.convertAddress, &s.tools.bodyAddress, &s.tools.currencyAddress})
        EXPECT_TRUE(address->startsWith(QLatin1String("https://"))) << address->toStdString();
}
