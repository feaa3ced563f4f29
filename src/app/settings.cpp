#include "app/settings.h"

#include "calendar/year_range.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"

#include <variant>

namespace app {

namespace {

enum class File { Ov600, Ov2002, Ov2003, Schemes, Ov2003Up, OvClock };
constexpr int kFileCount = 6;

QString fileName(File file)
{
    switch (file) {
    case File::Ov600: return QStringLiteral("OV600.INI");
    case File::Ov2002: return QStringLiteral("OV2002.INI");
    case File::Ov2003: return QStringLiteral("OV2003.INI");
    case File::Schemes: return QStringLiteral("Data\\SCHEMES.INI");
    case File::Ov2003Up: return QStringLiteral("OV2003UP.INI");
    case File::OvClock: return QStringLiteral("OVCLOCK.INI");
    }
    return {};
}

QString filePath(const QString& programFolder, File file)
{
    return platform::resolvePath(programFolder, fileName(file));
}

const QString kTimesOvUsedKey = QStringLiteral("Times OV Used: ");

using FieldRef = std::variant<int*, bool*, QString*, QDate*>;
using Accessor = FieldRef (*)(Settings&, int slot);

template <auto Member>
FieldRef field(Settings& s, int)
{
    return &(s.*Member);
}

template <auto Member>
FieldRef appearanceField(Settings& s, int slot)
{
    return &(s.appearanceSlots[size_t(slot)].*Member);
}

template <auto Member>
FieldRef reportField(Settings& s, int slot)
{
    return &(s.reportSlots[size_t(slot)].*Member);
}

FieldRef schemeName(Settings& s, int slot)
{
    return &s.schemeNames[size_t(slot)];
}

enum class Use {
    ReadOnly,   // read at start-up; written by other commands
    Saved,      // read at start-up and written by "&Save Settings"
    Appearance, // "Fonts"/"Colours": read only when "Font Size: 12" is non-zero
};

struct KeyDescriptor {
    File file;
    QString section;
    QString key;        // exactly as the program writes it, trailing blank included
    Accessor field;
    int slot;           // index into the slot array for repeated keys
    Use use;
    bool shortField;    // a name held in a 255-character field
};

// Every key in start-up read order. "&Save Settings" writes the Saved keys
// file by file in this same order.
std::vector<KeyDescriptor> buildKeyTable()
{
    std::vector<KeyDescriptor> t;
    auto add = [&t](File file, const char* section, const QString& key, Accessor accessor, Use use,
                    int slot = 0, bool shortField = false) {
        t.push_back(KeyDescriptor{file, QString::fromLatin1(section), key, accessor, slot, use, shortField});
    };
    auto numbered = [](const char* key, int n) { return QString::fromLatin1(key) + QString::number(n); };

    for (int n = 1; n <= kAppearanceSlotCount; ++n) {
        add(File::Ov600, "Fonts", numbered("Font Name: ", n), appearanceField<&AppearanceSlot::fontName>,
            Use::Appearance, n - 1, true);
        add(File::Ov600, "Fonts", numbered("Font Size: ", n), appearanceField<&AppearanceSlot::fontSize>,
            Use::Appearance, n - 1);
    }
    for (int n = 1; n <= kAppearanceSlotCount; ++n) {
        add(File::Ov600, "Colours", numbered("Top Text: ", n), appearanceField<&AppearanceSlot::topText>,
            Use::Appearance, n - 1);
        add(File::Ov600, "Colours", numbered("Top Back: ", n), appearanceField<&AppearanceSlot::topBack>,
            Use::Appearance, n - 1);
        add(File::Ov600, "Colours", numbered("Bottom Text: ", n), appearanceField<&AppearanceSlot::bottomText>,
            Use::Appearance, n - 1);
        add(File::Ov600, "Colours", numbered("Bottom Back: ", n), appearanceField<&AppearanceSlot::bottomBack>,
            Use::Appearance, n - 1);
    }

    const auto settings = [&add](const char* key, Accessor accessor) {
        add(File::Ov600, "Settings", QString::fromLatin1(key), accessor, Use::Saved);
    };
    settings("Distance Type: ", field<&Settings::distanceType>);
    settings("Twilight Type: ", field<&Settings::twilightType>);
    settings("24 Hour Clock: ", field<&Settings::clock24Hour>);
    settings("Wallpapers By: ", field<&Settings::wallpapersBy>);
    settings("Location Code: ", field<&Settings::locationCode>);
    settings("Continent: ", field<&Settings::continent>);
    settings("Daylight Type: ", field<&Settings::daylightType>);
    settings("Mem Location: ", field<&Settings::memLocation>);
    settings("Mem Continent: ", field<&Settings::memContinent>);
    settings("Sunday Monday: ", field<&Settings::sundayMonday>);
    settings("Page Index: ", field<&Settings::pageIndex>);
    settings("Scheme Count: ", field<&Settings::schemeCount>);
    settings("Scheme Chosen: ", field<&Settings::schemeChosen>);
    settings("System Clock: ", field<&Settings::systemClock>);
    settings("Always On Top: ", field<&Settings::alwaysOnTop>);
    settings("Hide Icons: ", field<&Settings::hideIcons>);
    settings("Hide Title Bar: ", field<&Settings::hideTitleBar>);
    settings("Run At Startup: ", field<&Settings::runAtStartup>);
    add(File::Ov600, "Settings", kTimesOvUsedKey, field<&Settings::timesOvUsed>, Use::Saved);
    settings("Show At Startup: ", field<&Settings::showAtStartup>);
    settings("Disable Sundial: ", field<&Settings::disableSundial>);
    settings("One Click: ", field<&Settings::oneClick>);
    settings("Auto Centre: ", field<&Settings::autoCentre>);

    add(File::Ov2002, "Horoscope", QStringLiteral("Starsign: "), field<&Settings::starsign>, Use::Saved);
    add(File::Ov2002, "Saints", QStringLiteral("Show Saints: "), field<&Settings::showSaints>, Use::Saved);
    add(File::Ov2002, "Upgrade", QStringLiteral("Stage: "), field<&Settings::stage>, Use::ReadOnly);

    // Read after OV600.INI, so these win.
    const auto location = [&add](const char* key, Accessor accessor) {
        add(File::Schemes, "Location", QString::fromLatin1(key), accessor, Use::Saved);
    };
    location("Location Code: ", field<&Settings::locationCode>);
    location("Continent: ", field<&Settings::continent>);
    location("Mem Location: ", field<&Settings::memLocation>);
    location("Mem Continent: ", field<&Settings::memContinent>);
    location("Scheme Count: ", field<&Settings::schemeCount>);
    location("Scheme Chosen: ", field<&Settings::schemeChosen>);

    for (File file : {File::Ov600, File::Schemes}) {
        for (int n = 1; n <= kMaxEventSchemes; ++n)
            add(file, "Events", numbered("Scheme Name: ", n), schemeName, Use::ReadOnly, n - 1, true);
    }

    add(File::Ov600, "Pictures", QStringLiteral("Wallpapers By: "), field<&Settings::picturesWallpapersBy>, Use::Saved);
    add(File::Ov600, "Pictures", QStringLiteral("Events Image "), field<&Settings::eventsImage>, Use::Saved);
    add(File::Ov600, "Pictures", QStringLiteral("Astronomy Image "), field<&Settings::astronomyImage>, Use::Saved);
    add(File::Ov600, "Pictures", QStringLiteral("Moon Phase Image "), field<&Settings::moonPhaseImage>, Use::Saved);

    add(File::Ov600, "MSINFO", QStringLiteral("MSInfo Path "), field<&Settings::msInfoPath>, Use::ReadOnly);

    for (int n = 1; n <= kReportSlotCount; ++n) {
        const QString number = QString::number(n);
        add(File::Ov2003, "Print Preview", QLatin1String("X Offset ") + number + QLatin1String(": "),
            reportField<&ReportSlot::xOffset>, Use::ReadOnly, n - 1);
        add(File::Ov2003, "Print Preview", QLatin1String("Y Offset ") + number + QLatin1String(": "),
            reportField<&ReportSlot::yOffset>, Use::ReadOnly, n - 1);
        add(File::Ov2003, "Print Preview", QLatin1String("FontName ") + number + QLatin1String(": "),
            reportField<&ReportSlot::fontName>, Use::ReadOnly, n - 1, true);
        add(File::Ov2003, "Print Preview", QLatin1String("Font Bit ") + number + QLatin1String(": "),
            reportField<&ReportSlot::fontBit>, Use::ReadOnly, n - 1);
    }
    add(File::Ov2003, "Print Preview", QStringLiteral("DPI: "), field<&Settings::dpi>, Use::ReadOnly);

    add(File::Ov600, "Statistics", QStringLiteral("Current Date "), field<&Settings::currentDate>, Use::Saved);
    add(File::Ov600, "Statistics", QStringLiteral("Chosen Date "), field<&Settings::chosenDate>, Use::Saved);
    add(File::Ov600, "Chimes", QStringLiteral("Chime "), field<&Settings::chime>, Use::Saved);
    add(File::Ov600, "Chimes", QStringLiteral("Chime Path "), field<&Settings::chimePath>, Use::Saved);

    const auto prefs = [&add](const char* key, Accessor accessor) {
        add(File::Ov2003, "Prefs 2003", QString::fromLatin1(key), accessor, Use::Saved);
    };
    prefs("Big Sundial: ", field<&Settings::bigSundial>);
    prefs("Solar Event: ", field<&Settings::solarEvent>);
    prefs("Win 95 Compatibility: ", field<&Settings::win95Compatibility>);
    prefs("Auto-Detect News: ", field<&Settings::autoDetectNews>);
    prefs("Night-Day Icon: ", field<&Settings::nightDayIcon>);
    prefs("Mini Calendar: ", field<&Settings::miniCalendar>);
    prefs("Clock Face: ", field<&Settings::clockFace>);
    prefs("Clock Hands: ", field<&Settings::clockHands>);
    prefs("Clock Digits: ", field<&Settings::clockDigits>);
    prefs("Clock Text: ", field<&Settings::clockText>);
    prefs("Restart Prompt: ", field<&Settings::restartPrompt>);
    prefs("Show Quotes: ", field<&Settings::showQuotes>);
    prefs("Hide Quote Editor: ", field<&Settings::hideQuoteEditor>);
    prefs("Real Time Astronomy: ", field<&Settings::realTimeAstronomy>);
    prefs("Favourite Contact: ", field<&Settings::favouriteContact>);
    prefs("Favourite Report: ", field<&Settings::favouriteReport>);
    prefs("Remind Events: ", field<&Settings::remindEvents>);

    const auto alarm = [&add](const char* key, Accessor accessor) {
        add(File::Ov2003, "Alarm Clock", QString::fromLatin1(key), accessor, Use::Saved);
    };
    alarm("Day: ", field<&Settings::alarmDay>);
    alarm("Month: ", field<&Settings::alarmMonth>);
    alarm("Year: ", field<&Settings::alarmYear>);
    alarm("Hours: ", field<&Settings::alarmHours>);
    alarm("Minutes: ", field<&Settings::alarmMinutes>);
    alarm("Seconds: ", field<&Settings::alarmSeconds>);
    alarm("Sound: ", field<&Settings::alarmSound>);
    alarm("Path: ", field<&Settings::alarmPath>);
    alarm("Note: ", field<&Settings::alarmNote>);
    alarm("Alarm On: ", field<&Settings::alarmOn>);
    alarm("Alarm Date: ", field<&Settings::alarmDate>);
    alarm("Alarm Time: ", field<&Settings::alarmTime>);

    add(File::Ov2003Up, "Upgrade", QStringLiteral("Copy Data: "), field<&Settings::copyData>, Use::ReadOnly);
    add(File::OvClock, "Settings", QStringLiteral("Opened: "), field<&Settings::deskClockOpened>, Use::ReadOnly);
    return t;
}

const std::vector<KeyDescriptor>& keyTable()
{
    static const std::vector<KeyDescriptor> table = buildKeyTable();
    return table;
}

// The date pickers that show the chosen date accept this range only.
const QDate kFirstDate(calendar::kFirstYear, 1, 1);
const QDate kLastDate(calendar::kLastYear, 12, 31);

template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

void readKey(const platform::IniFile& ini, const KeyDescriptor& d, Settings& settings)
{
    std::visit(Overloaded{
                   [&](int* v) { *v = ini.readInteger(d.section, d.key, *v); },
                   [&](bool* v) { *v = ini.readBool(d.section, d.key, *v); },
                   [&](QString* v) {
                       *v = ini.readString(d.section, d.key, *v);
                       if (d.shortField)
                           *v = platform::limitField(*v);
                   },
                   [&](QDate* v) {
                       const QDate date = ini.readDate(d.section, d.key, *v);
                       if (date >= kFirstDate && date <= kLastDate)
                           *v = date;
                   },
               },
               d.field(settings, d.slot));
}

void writeKey(platform::IniFile& ini, const KeyDescriptor& d, Settings& settings)
{
    std::visit(Overloaded{
                   [&](int* v) { ini.writeInteger(d.section, d.key, *v); },
                   [&](bool* v) { ini.writeBool(d.section, d.key, *v); },
                   [&](QString* v) { ini.writeString(d.section, d.key, *v); },
                   [&](QDate* v) { ini.writeDate(d.section, d.key, *v); },
               },
               d.field(settings, d.slot));
}

} // namespace

SettingsReadResult readSettings(const QString& programFolder, Settings& settings)
{
    SettingsReadResult result;
    std::array<platform::IniFile, kFileCount> files;
    for (int i = 0; i < kFileCount; ++i) {
        const QString path = filePath(programFolder, File(i));
        files[size_t(i)] = platform::IniFile::load(path);
        if (!files[size_t(i)].loadError().isEmpty())
            result.unreadableFiles.push_back(FileProblem{path, files[size_t(i)].loadError()});
    }

    // "Font Size: 12" (the ring position) tells whether the schemes were ever stored.
    AppearanceSlot& last = settings.appearanceSlots[kAppearanceSlotCount - 1];
    result.appearanceSchemesMissing =
        files[size_t(File::Ov600)].readInteger(QStringLiteral("Fonts"), QStringLiteral("Font Size: 12"), last.fontSize) == 0;

    for (const KeyDescriptor& d : keyTable()) {
        if (d.use == Use::Appearance && result.appearanceSchemesMissing)
            continue;
        readKey(files[size_t(d.file)], d, settings);
    }
    return result;
}

SettingsSaveResult saveSettings(const QString& programFolder, const Settings& settings)
{
    SettingsSaveResult result;
    Settings values = settings; // the accessors hand out pointers to non-const members
    for (File file : {File::Ov600, File::Ov2002, File::Ov2003, File::Schemes}) {
        const QString path = filePath(programFolder, file);
        platform::IniFile ini = platform::IniFile::load(path);
        for (const KeyDescriptor& d : keyTable()) {
            if (d.file == file && d.use == Use::Saved)
                writeKey(ini, d, values);
        }
        if (QString error = ini.save(); !error.isEmpty())
            result.failures.push_back(FileProblem{path, error});
    }
    return result;
}

QString writeUseCount(const QString& programFolder, int count)
{
    platform::IniFile ini = platform::IniFile::load(filePath(programFolder, File::Ov600));
    ini.writeInteger(QStringLiteral("Settings"), kTimesOvUsedKey, count);
    return ini.save();
}

int effectiveWallpaperSet(const Settings& settings, bool templateExists)
{
    if (settings.wallpapersBy < 1 || settings.wallpapersBy > 3 || !templateExists)
        return 1;
    return settings.wallpapersBy;
}

QString wallpaperFolderName(int set)
{
    if (set < 1 || set > 3)
        set = 1;
    return QLatin1String("Seasons_Nature_0") + QString::number(set);
}

int effectiveSchemeChosen(int schemeChosen)
{
    return schemeChosen >= 1 && schemeChosen <= kMaxEventSchemes ? schemeChosen : 1;
}

int effectiveSchemeCount(int schemeCount)
{
    return qBound(1, schemeCount, kMaxEventSchemes);
}

QString schemeFileName(int schemeChosen)
{
    return QStringLiteral("Scheme3%1.TXT").arg(effectiveSchemeChosen(schemeChosen), 2, 10, QLatin1Char('0'));
}

ContactFilter favouriteContactFilter(int favouriteContact)
{
    switch (favouriteContact) {
    case 1: return ContactFilter::Business;
    case 2: return ContactFilter::All;
    default: return ContactFilter::Personal;
    }
}

} // namespace app
