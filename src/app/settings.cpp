/*
 * Maps every preference member of Settings to a key of one of the program's INI files through one
 * table, then reads, compares, copies and writes the members through that table. buildKeyTable
 * lists each key in start-up read order with its file, section, slot, use and an accessor that
 * yields a typed pointer to the member, and readKey, writeKey, valueText and copyKey dispatch on
 * that pointer's type. readSettings loads all seven files and applies the table in order, so a
 * later key for the same member overrides an earlier one. saveSettings and savePrintLayout take
 * file locks, reload the files and write only selected keys. refreshSettings compares current,
 * last-loaded and freshly read values key by key to take up changes made on disk.
 */
#include "app/settings.h"

#include "calendar/year_range.h"
#include "platform/file_lock.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "print/report_settings.h"

#include <algorithm>
#include <optional>
#include <array>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <vector>
#include <variant>

namespace app {

namespace {

using astro::AstroSettings;
using calendar::CalendarSettings;
using events::AlarmSettings;
using events::EventSettings;
using personal::PersonalSettings;
using print::PrintSettings;
using tools::ToolSettings;
using worldtime::WorldTimeSettings;

// The enumerator order is also the index order: settingsStamp and readSettings walk File(0) to
// File(kFileCount - 1), and readSettings indexes its array of loaded files by File, so the order
// and kFileCount must stay in step.
enum class File { Ov600, Ov2002, Ov2003, Schemes, Ov2003Up, OvClock, News };
// Must equal the number of File enumerators; File(i) for i up to this count is converted back
// without a check.
constexpr int kFileCount = 7;

// Names are relative to the program folder; the SCHEMES.INI name carries its Data subfolder and is
// resolved by filePath like the others.
QString fileName(File file)
{
    switch (file) {
    case File::Ov600: return QStringLiteral("OV600.INI");
    case File::Ov2002: return QStringLiteral("OV2002.INI");
    case File::Ov2003: return QStringLiteral("OV2003.INI");
    case File::Schemes: return QStringLiteral("Data\\SCHEMES.INI");
    case File::Ov2003Up: return QStringLiteral("OV2003UP.INI");
    case File::OvClock: return QStringLiteral("OVCLOCK.INI");
    case File::News: return QStringLiteral("news.ini");
    }
    // Reached only for a value outside the enumerators, such as a cast from an out-of-range int;
    // the empty name then goes to resolvePath.
    return {};
}

QString filePath(const QString& programFolder, File file)
{
    return platform::resolvePath(programFolder, fileName(file));
}

// Shared between the key table and the single-key writers below, so both address the same key
// text, trailing blank included.
const QString kTimesOvUsedKey = QStringLiteral("Times OV Used: ");
const QString kSchemeCountKey = QStringLiteral("Scheme Count: ");
const QString kNewsFileKey = QStringLiteral("News File: ");
const QString kNewsletterKey = QStringLiteral("Newsletter: ");
const QString kHoroscopeAddressKey = QStringLiteral("Address: ");

// An enumeration stored as its number: any number read is kept as it is, so
// a value outside the enumerators is written back unchanged.
struct EnumField {
    // Points at a member of an enum type; get and set convert between it and int without knowing
    // the type.
    void* value;
    int (*get)(const void*);
    void (*set)(void*, int);
};

using FieldRef = std::variant<int*, bool*, QString*, QDate*, EnumField>;
using Accessor = FieldRef (*)(Settings&, int slot);

// Wraps a member pointer as a FieldRef; a non-enum T compiles only if T* is one of the variant's
// pointer alternatives (int, bool, QString, QDate).
template <class T>
FieldRef refTo(T* value)
{
    if constexpr (std::is_enum_v<T>) {
        // EnumField passes values as int, so an enum with another underlying type would be cut;
        // this stops it compiling instead.
        static_assert(std::is_same_v<std::underlying_type_t<T>, int>);
        // Both lambdas capture nothing, so they convert to the plain function pointers EnumField
        // holds; T is fixed at instantiation, which restores the type erased by void*.
        return EnumField{value, [](const void* p) { return int(*static_cast<const T*>(p)); },
                         [](void* p, int v) { *static_cast<T*>(p) = T(v); }};
    } else {
        return value;
    }
}

// A member of one subsystem's settings: field<&Settings::astro, &AstroSettings::twilight>.
template <auto Group, auto Member>
FieldRef field(Settings& s, int)
{
    // Group selects the subsystem struct in Settings and Member the field inside it; the slot
    // argument is ignored because the member is not repeated.
    return refTo(&((s.*Group).*Member));
}

template <auto Member>
FieldRef clockStyleField(Settings& s, int)
{
    // The clock style members are all held as plain FieldRef pointers, so none of them may be an
    // enum type.
    return &(s.tools.clockStyle.*Member);
}

template <auto Member>
FieldRef appearanceField(Settings& s, int slot)
{
    // slot is zero-based, 0 to kAppearanceSlotCount - 1, as set by the numbered loops in
    // buildKeyTable; it is not range-checked here.
    return &(s.appearanceSlots[size_t(slot)].*Member);
}

template <auto Member>
FieldRef reportField(Settings& s, int slot)
{
    // Also unchecked: the table only passes slots 0 to print::kReportSlots - 1.
    return &(s.print.reports[size_t(slot)].*Member);
}

FieldRef schemeName(Settings& s, int slot)
{
    // Slot n - 1 holds "Scheme Name: n"; the same accessor serves the keys of both OV600.INI and
    // Data\SCHEMES.INI.
    return &s.events.schemeNames[size_t(slot)];
}

// Chooses which functions touch a key: readSettings reads all uses, saveSettings writes only
// Saved, refreshSettings takes up Saved and ReadOnly, savePrintLayout handles PrintLayout,
// readWebAddresses handles Web.
enum class Use {
    ReadOnly,   // read at start-up; written by other commands
    Saved,      // read at start-up and written by "&Save Settings"
    Appearance, // "Fonts"/"Colours": read only when "Font Size: 12" is non-zero
    PrintLayout, // "Print Preview": read at start-up; written by "Save Margins"
    Web,         // news.ini "Web": read at start-up and after the news check fetched the file
};

// One row of the table. The accessor and slot together locate the member in any Settings object,
// so the same row serves the current, loaded and fresh copies.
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
    // Slightly over the number of rows the table builds, so the push_back calls do not reallocate.
    std::vector<KeyDescriptor> t;
    t.reserve(512);
    // Keys come section by section: the keys of one section share its name.
    const char* lastSection = nullptr;
    QString sectionName;
    auto add = [&](File file, const char* section, const QString& key, Accessor accessor, Use use,
                   int slot = 0, bool shortField = false) {
        // The pointer test skips strcmp for the common case of the same literal passed again; only
        // a new section name builds a new QString, and the rows copy sectionName, which Qt shares
        // rather than duplicates.
        if (section != lastSection && (!lastSection || std::strcmp(section, lastSection) != 0))
            sectionName = QString::fromLatin1(section);
        lastSection = section;
        t.push_back(KeyDescriptor{file, sectionName, key, accessor, slot, use, shortField});
    };
    // A key and its number, made in one piece: over a hundred keys are numbered.
    auto numbered = [](const char* key, int n) {
        char digits[16];
        // snprintf returns the digit count it wrote, which fits the 16-byte buffer for any int.
        const int count = std::snprintf(digits, sizeof digits, "%d", n);
        const std::size_t length = std::strlen(key);
        // The uninitialised QString is fully overwritten by the two loops, key characters first,
        // then digits.
        QString text(qsizetype(length) + count, Qt::Uninitialized);
        QChar* out = text.data();
        for (std::size_t i = 0; i < length; ++i)
            *out++ = QLatin1Char(key[i]);
        for (int i = 0; i < count; ++i)
            *out++ = QLatin1Char(digits[i]);
        return text;
    };

    // All font keys come before all colour keys, with slots 1 to 12 in each; the table's row order
    // is also the read order.
    for (int n = 1; n <= kAppearanceSlotCount; ++n) {
        add(File::Ov600, "Fonts", numbered("Font Name: ", n), appearanceField<&AppearanceSlot::fontName>,
            Use::Appearance, n - 1, true);
        add(File::Ov600, "Fonts", numbered("Font Size: ", n), appearanceField<&AppearanceSlot::fontSize>,
            Use::Appearance, n - 1);
    }
    // Four colour keys per slot, each stored as an int RGB value.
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

    // Each of these rows goes to OV600.INI "Settings" and is written by "&Save Settings".
    const auto settings = [&add](const char* key, Accessor accessor) {
        add(File::Ov600, "Settings", QString::fromLatin1(key), accessor, Use::Saved);
    };
    settings("Distance Type: ", field<&Settings::astro, &AstroSettings::distanceUnit>);
    settings("Twilight Type: ", field<&Settings::astro, &AstroSettings::twilight>);
    settings("24 Hour Clock: ", field<&Settings::worldtime, &WorldTimeSettings::clock24Hour>);
    settings("Wallpapers By: ", field<&Settings::calendar, &CalendarSettings::wallpapersBy>);
    settings("Location Code: ", field<&Settings::worldtime, &WorldTimeSettings::locationCode>);
    settings("Continent: ", field<&Settings::worldtime, &WorldTimeSettings::continent>);
    settings("Daylight Type: ", field<&Settings::worldtime, &WorldTimeSettings::daylight>);
    settings("Mem Location: ", field<&Settings::worldtime, &WorldTimeSettings::memLocation>);
    settings("Mem Continent: ", field<&Settings::worldtime, &WorldTimeSettings::memContinent>);
    settings("Sunday Monday: ", field<&Settings::calendar, &CalendarSettings::weekStartsSunday>);
    settings("Page Index: ", field<&Settings::window, &WindowSettings::pageIndex>);
    settings("Scheme Count: ", field<&Settings::events, &EventSettings::schemeCount>);
    settings("Scheme Chosen: ", field<&Settings::events, &EventSettings::schemeChosen>);
    settings("System Clock: ", field<&Settings::shell, &ShellSettings::systemClock>);
    settings("Always On Top: ", field<&Settings::window, &WindowSettings::alwaysOnTop>);
    settings("Hide Icons: ", field<&Settings::tools, &tools::ToolSettings::hideIcons>);
    settings("Hide Title Bar: ", field<&Settings::window, &WindowSettings::hideTitleBar>);
    settings("Run At Startup: ", field<&Settings::shell, &ShellSettings::runAtStartup>);
    // Uses the shared constant rather than a literal so writeUseCount writes exactly this key.
    add(File::Ov600, "Settings", kTimesOvUsedKey, field<&Settings::shell, &ShellSettings::timesOvUsed>, Use::Saved);
    settings("Show At Startup: ", field<&Settings::window, &WindowSettings::showAtStartup>);
    settings("Disable Sundial: ", field<&Settings::astro, &AstroSettings::disableSundial>);
    settings("One Click: ", field<&Settings::window, &WindowSettings::oneClick>);
    settings("Auto Centre: ", field<&Settings::window, &WindowSettings::autoCentre>);

    add(File::Ov2002, "Horoscope", QStringLiteral("Starsign: "),
        field<&Settings::personal, &PersonalSettings::starsign>, Use::Saved);
    // ReadOnly: written only by writeWebAddresses, never by saveSettings.
    add(File::Ov2002, "Horoscope", kHoroscopeAddressKey,
        field<&Settings::personal, &PersonalSettings::horoscopeAddress>, Use::ReadOnly);
    add(File::Ov2002, "Saints", QStringLiteral("Show Saints: "),
        field<&Settings::events, &EventSettings::showSaints>, Use::Saved);
    add(File::Ov2002, "Upgrade", QStringLiteral("Stage: "),
        field<&Settings::shell, &ShellSettings::upgradeStage>, Use::ReadOnly);

    // Read after OV600.INI, so these win.
    const auto location = [&add](const char* key, Accessor accessor) {
        add(File::Schemes, "Location", QString::fromLatin1(key), accessor, Use::Saved);
    };
    // These rows follow the OV600.INI "Settings" rows for the same members, so a value present in
    // Data\SCHEMES.INI replaces the one just read; a key missing there keeps the OV600.INI value.
    location("Location Code: ", field<&Settings::worldtime, &WorldTimeSettings::locationCode>);
    location("Continent: ", field<&Settings::worldtime, &WorldTimeSettings::continent>);
    location("Mem Location: ", field<&Settings::worldtime, &WorldTimeSettings::memLocation>);
    location("Mem Continent: ", field<&Settings::worldtime, &WorldTimeSettings::memContinent>);
    location("Scheme Count: ", field<&Settings::events, &EventSettings::schemeCount>);
    location("Scheme Chosen: ", field<&Settings::events, &EventSettings::schemeChosen>);

    // OV600.INI names first, then Data\SCHEMES.INI, so for each slot the second file's name wins
    // when it has one.
    for (File file : {File::Ov600, File::Schemes}) {
        for (int n = 1; n <= events::kMaxSchemes; ++n)
            add(file, "Events", numbered("Scheme Name: ", n), schemeName, Use::ReadOnly, n - 1, true);
    }

    // Same key text as in "Settings" but in another section and bound to a different member, so
    // the two do not clash.
    add(File::Ov600, "Pictures", QStringLiteral("Wallpapers By: "),
        field<&Settings::calendar, &CalendarSettings::picturesFolder>, Use::Saved);
    add(File::Ov600, "Pictures", QStringLiteral("Events Image "),
        field<&Settings::events, &EventSettings::eventsImage>, Use::Saved);
    add(File::Ov600, "Pictures", QStringLiteral("Astronomy Image "),
        field<&Settings::astro, &AstroSettings::astronomyImage>, Use::Saved);
    add(File::Ov600, "Pictures", QStringLiteral("Moon Phase Image "),
        field<&Settings::astro, &AstroSettings::moonPhaseImage>, Use::Saved);

    add(File::Ov600, "MSINFO", QStringLiteral("MSInfo Path "),
        field<&Settings::shell, &ShellSettings::msInfoPath>, Use::ReadOnly);

    // Keys are built as, for example, "X Offset 3: " for slot 3 (index 2); fourteen slots give the
    // fifty-six rows savePrintLayout reads and writes together.
    for (int n = 1; n <= print::kReportSlots; ++n) {
        const QString number = QString::number(n);
        add(File::Ov2003, "Print Preview", QLatin1String("X Offset ") + number + QLatin1String(": "),
            reportField<&print::TPPreview::XOffset>, Use::PrintLayout, n - 1);
        add(File::Ov2003, "Print Preview", QLatin1String("Y Offset ") + number + QLatin1String(": "),
            reportField<&print::TPPreview::YOffset>, Use::PrintLayout, n - 1);
        add(File::Ov2003, "Print Preview", QLatin1String("FontName ") + number + QLatin1String(": "),
            reportField<&print::TPPreview::FontName>, Use::PrintLayout, n - 1, true);
        add(File::Ov2003, "Print Preview", QLatin1String("Font Bit ") + number + QLatin1String(": "),
            reportField<&print::TPPreview::FontBit>, Use::PrintLayout, n - 1);
    }
    // The single resolution key shared by every report slot.
    add(File::Ov2003, "Print Preview", QStringLiteral("DPI: "),
        field<&Settings::print, &PrintSettings::dpi>, Use::PrintLayout);

    add(File::Ov600, "Statistics", QStringLiteral("Current Date "),
        field<&Settings::calendar, &CalendarSettings::statisticsFromToday>, Use::Saved);
    add(File::Ov600, "Statistics", QStringLiteral("Chosen Date "),
        field<&Settings::calendar, &CalendarSettings::statisticsDate>, Use::Saved);
    add(File::Ov600, "Chimes", QStringLiteral("Chime "), field<&Settings::shell, &ShellSettings::chime>, Use::Saved);
    add(File::Ov600, "Chimes", QStringLiteral("Chime Path "),
        field<&Settings::shell, &ShellSettings::chimePath>, Use::Saved);

    const auto prefs = [&add](const char* key, Accessor accessor) {
        add(File::Ov2003, "Prefs 2003", QString::fromLatin1(key), accessor, Use::Saved);
    };
    prefs("Big Sundial: ", field<&Settings::astro, &AstroSettings::bigSundial>);
    prefs("Solar Event: ", field<&Settings::astro, &AstroSettings::solarEvent>);
    prefs("Win 95 Compatibility: ", field<&Settings::shell, &ShellSettings::win95Compatibility>);
    prefs("Auto-Detect News: ", field<&Settings::shell, &ShellSettings::autoDetectNews>);
    prefs("Night-Day Icon: ", field<&Settings::window, &WindowSettings::nightDayIcon>);
    prefs("Mini Calendar: ", field<&Settings::calendar, &CalendarSettings::miniCalendar>);
    prefs("Clock Face: ", clockStyleField<&tools::ClockStyle::face>);
    prefs("Clock Hands: ", clockStyleField<&tools::ClockStyle::hands>);
    prefs("Clock Digits: ", clockStyleField<&tools::ClockStyle::digits>);
    prefs("Clock Text: ", clockStyleField<&tools::ClockStyle::whiteText>);
    prefs("Restart Prompt: ", field<&Settings::tools, &tools::ToolSettings::restartPrompt>);
    prefs("Show Quotes: ", field<&Settings::personal, &PersonalSettings::showQuotes>);
    prefs("Hide Quote Editor: ", field<&Settings::personal, &PersonalSettings::hideQuoteEditor>);
    prefs("Real Time Astronomy: ", field<&Settings::astro, &AstroSettings::realTime>);
    prefs("Favourite Contact: ", field<&Settings::personal, &PersonalSettings::favouriteContact>);
    prefs("Favourite Report: ", field<&Settings::print, &PrintSettings::favouriteReport>);
    prefs("Remind Events: ", field<&Settings::events, &EventSettings::remindEvents>);

    const auto alarm = [&add](const char* key, Accessor accessor) {
        add(File::Ov2003, "Alarm Clock", QString::fromLatin1(key), accessor, Use::Saved);
    };
    alarm("Day: ", field<&Settings::alarm, &AlarmSettings::day>);
    alarm("Month: ", field<&Settings::alarm, &AlarmSettings::month>);
    alarm("Year: ", field<&Settings::alarm, &AlarmSettings::year>);
    alarm("Hours: ", field<&Settings::alarm, &AlarmSettings::hours>);
    alarm("Minutes: ", field<&Settings::alarm, &AlarmSettings::minutes>);
    alarm("Seconds: ", field<&Settings::alarm, &AlarmSettings::seconds>);
    alarm("Sound: ", field<&Settings::alarm, &AlarmSettings::sound>);
    alarm("Path: ", field<&Settings::alarm, &AlarmSettings::soundPath>);
    alarm("Note: ", field<&Settings::alarm, &AlarmSettings::note>);
    alarm("Alarm On: ", field<&Settings::alarm, &AlarmSettings::on>);
    alarm("Alarm Date: ", field<&Settings::alarm, &AlarmSettings::useDate>);
    alarm("Alarm Time: ", field<&Settings::alarm, &AlarmSettings::useTime>);

    // ReadOnly here; writeWebAddresses writes both through the same key constants.
    add(File::Ov2003, "News", kNewsFileKey, field<&Settings::shell, &ShellSettings::newsFile>, Use::ReadOnly);
    add(File::Ov2003, "News", kNewsletterKey, field<&Settings::shell, &ShellSettings::newsletter>, Use::ReadOnly);

    // Each of these two files has one row only, read at start-up and not written by this code.
    add(File::Ov2003Up, "Upgrade", QStringLiteral("Copy Data: "),
        field<&Settings::shell, &ShellSettings::copyData>, Use::ReadOnly);
    add(File::OvClock, "Settings", QStringLiteral("Opened: "),
        field<&Settings::tools, &ToolSettings::deskClockOpened>, Use::ReadOnly);

    // The addresses the web link buttons open.
    const std::pair<const char*, Accessor> web[] = {
        {"Sky", field<&Settings::astro, &AstroSettings::skyAddress>},
        {"Nasa", field<&Settings::astro, &AstroSettings::nasaAddress>},
        {"Chronicle", field<&Settings::personal, &PersonalSettings::chronicleAddress>},
        {"Clothing", field<&Settings::tools, &ToolSettings::clothingAddress>},
        {"Unit", field<&Settings::tools, &ToolSettings::unitAddress>},
        {"Convert", field<&Settings::tools, &ToolSettings::convertAddress>},
        {"Body", field<&Settings::tools, &ToolSettings::bodyAddress>},
        {"Currency", field<&Settings::tools, &ToolSettings::currencyAddress>},
    };
    // Keys carry no trailing blank, unlike most others; Web rows are skipped by saveSettings and
    // refreshSettings and reread by readWebAddresses.
    for (const auto& [key, accessor] : web)
        add(File::News, "Web", QString::fromLatin1(key), accessor, Use::Web);
    return t;
}

const std::vector<KeyDescriptor>& keyTable()
{
    // Built once on first use; each function here walks this same instance.
    static const std::vector<KeyDescriptor> table = buildKeyTable();
    return table;
}

// The date pickers that show the chosen date accept this range only.
const QDate kFirstDate(calendar::kFirstYear, 1, 1);
// readKey keeps a date read from the file only when it falls within this inclusive range.
const QDate kLastDate(calendar::kLastYear, 12, 31);

// Combines the per-type lambdas into one visitor for std::visit; the deduction guide lets the
// brace form deduce the lambda types.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// Each read passes the member's current value as the default, so a missing key or a value of the
// wrong type leaves the member as it was.
void readKey(const platform::IniFile& ini, const KeyDescriptor& d, Settings& settings)
{
    std::visit(Overloaded{
                   [&](int* v) { *v = ini.readInteger(d.section, d.key, *v); },
                   [&](bool* v) { *v = ini.readBool(d.section, d.key, *v); },
                   [&](QString* v) {
                       *v = ini.readString(d.section, d.key, *v);
                       // Only names flagged as held in a 255-character field go through
                       // platform::limitField after reading.
                       if (d.shortField)
                           *v = platform::limitField(*v);
                   },
                   [&](QDate* v) {
                       const QDate date = ini.readDate(d.section, d.key, *v);
                       // A date outside the range, including one the file did not hold, is dropped
                       // and the member keeps its previous value.
                       if (date >= kFirstDate && date <= kLastDate)
                           *v = date;
                   },
                   [&](EnumField v) { v.set(v.value, ini.readInteger(d.section, d.key, v.get(v.value))); },
               },
               d.field(settings, d.slot));
}

// Writes every member type in the form readKey reads back; enums go out as their stored int, even
// outside the enumerators.
void writeKey(platform::IniFile& ini, const KeyDescriptor& d, Settings& settings)
{
    std::visit(Overloaded{
                   [&](int* v) { ini.writeInteger(d.section, d.key, *v); },
                   [&](bool* v) { ini.writeBool(d.section, d.key, *v); },
                   [&](QString* v) { ini.writeString(d.section, d.key, *v); },
                   [&](QDate* v) { ini.writeDate(d.section, d.key, *v); },
                   [&](EnumField v) { ini.writeInteger(d.section, d.key, v.get(v.value)); },
               },
               d.field(settings, d.slot));
}

// The value of a key as the files would hold it, to compare two settings.
QString valueText(const KeyDescriptor& d, Settings& settings)
{
    // Only values of the same key are ever compared, so each type needs just a stable text form;
    // an invalid date and an empty text differ because text carries a leading 's'.
    return std::visit(Overloaded{
                          [](int* v) { return QString::number(*v); },
                          [](bool* v) { return QString::fromLatin1(*v ? "1" : "0"); },
                          [](QString* v) { return QLatin1Char('s') + *v; },
                          [](QDate* v) { return v->isValid() ? v->toString(QStringLiteral("dd/MM/yyyy")) : QString(); },
                          [](EnumField v) { return QString::number(v.get(v.value)); },
                      },
                      d.field(settings, d.slot));
}

// Both accessor calls go through the same row, so source holds the same alternative as the target
// and std::get matches.
void copyKey(const KeyDescriptor& d, Settings& from, Settings& to)
{
    const FieldRef source = d.field(from, d.slot);
    std::visit(Overloaded{
                   [&](int* v) { *v = *std::get<int*>(source); },
                   [&](bool* v) { *v = *std::get<bool*>(source); },
                   [&](QString* v) { *v = *std::get<QString*>(source); },
                   [&](QDate* v) { *v = *std::get<QDate*>(source); },
                   [&](EnumField v) {
                       // Copies through the int value, so an out-of-range enum number carries over
                       // unchanged.
                       const EnumField s = std::get<EnumField>(source);
                       v.set(v.value, s.get(s.value));
                   },
               },
               d.field(to, d.slot));
}

// The keys another program may change while the window is open: those
// "&Save Settings" writes and those other commands write (the scheme names).
bool takenUpFromDisk(const KeyDescriptor& d)
{
    // Appearance, PrintLayout and Web keys are excluded, so refreshSettings never takes them up
    // from disk.
    return d.use == Use::Saved || d.use == Use::ReadOnly;
}

} // namespace

// One stamp per File in enumerator order, news.ini included, so a change to any of the seven files
// alters the stamp.
SettingsStamp settingsStamp(const QString& programFolder)
{
    SettingsStamp stamp;
    for (int i = 0; i < kFileCount; ++i)
        stamp.push_back(platform::fileStamp(filePath(programFolder, File(i))));
    return stamp;
}

// For each Saved or ReadOnly key: when current equals loaded (not edited) and fresh differs, the
// fresh value goes into current. Example: loaded 1, current 1, fresh 2 becomes 2; current 3,
// loaded 1 stays 3.
bool refreshSettings(const QString& programFolder, Settings& current, Settings& loaded)
{
    // Read over the values as last loaded, so that a key missing from the
    // files keeps its value, as at start-up.
    Settings fresh = loaded;
    (void)readSettings(programFolder, fresh);
    bool changed = false;
    for (const KeyDescriptor& d : keyTable()) {
        // A key the user edited since the last load is skipped, so unsaved edits are never
        // overwritten.
        if (!takenUpFromDisk(d) || valueText(d, current) != valueText(d, loaded))
            continue;
        if (valueText(d, current) != valueText(d, fresh)) {
            copyKey(d, fresh, current);
            changed = true;
        }
    }
    // Becomes the baseline for the next refresh and for saveSettings' changed-key test, including
    // keys not copied into current.
    loaded = std::move(fresh);
    return changed;
}

// Reads into the settings passed in, so keys missing from every file keep whatever values the
// caller supplied.
SettingsReadResult readSettings(const QString& programFolder, Settings& settings)
{
    SettingsReadResult result;
    // Every file is loaded up front, then the table is applied in order, so later rows override
    // earlier ones regardless of file.
    std::array<platform::IniFile, kFileCount> files;
    for (int i = 0; i < kFileCount; ++i) {
        const QString path = filePath(programFolder, File(i));
        files[size_t(i)] = platform::IniFile::load(path);
        // news.ini is the product site's file, fetched by the news check: one
        // that cannot be read leaves the links without addresses, as before
        // its first fetch, and is not the user's settings to be told of.
        if (File(i) != File::News && !files[size_t(i)].loadError().isEmpty())
            result.unreadableFiles.push_back(FileProblem{path, files[size_t(i)].loadError()});
    }

    // "Font Size: 12" (the ring position) tells whether the schemes were ever stored.
    AppearanceSlot& last = settings.appearanceSlots[kAppearanceSlotCount - 1];
    // The existing fontSize of slot 12 is the default, so with a fresh Settings (fontSize 0) a
    // missing key also counts as missing; a stored 14 reads non-zero and the schemes are read.
    result.appearanceSchemesMissing =
        files[size_t(File::Ov600)].readInteger(QStringLiteral("Fonts"), QStringLiteral("Font Size: 12"), last.fontSize) == 0;

    for (const KeyDescriptor& d : keyTable()) {
        // When missing, the appearance slots keep the caller's values, and the result tells the
        // caller to create scheme 1.
        if (d.use == Use::Appearance && result.appearanceSchemesMissing)
            continue;
        readKey(files[size_t(d.file)], d, settings);
    }
    return result;
}

// Without loaded every Saved key of the four files is written; with it, only the keys that differ
// from loaded.
SettingsSaveResult saveSettings(const QString& programFolder, const Settings& settings, const Settings* loaded)
{
    SettingsSaveResult result;
    // A copy is also needed because the Mem keys below are replaced from disk before writing.
    Settings values = settings; // the accessors hand out pointers to non-const members
    std::optional<Settings> before;
    if (loaded)
        before = *loaded;
    // Only these files hold Saved keys; OV2003UP.INI, OVCLOCK.INI and news.ini are never written
    // here.
    constexpr std::array kSaved{File::Ov600, File::Ov2002, File::Ov2003, File::Schemes};
    std::array<platform::IniFile, kSaved.size()> files;
    std::vector<platform::IniFile*> all;
    QStringList paths;
    for (File file : kSaved)
        paths << filePath(programFolder, file);
    // The files are read and saved under their locks, so what another
    // program stored in between is seen (and, for the schemes, kept).
    const platform::FileLock lock(paths);
    // When the lock fails no file is read or written and each of the four paths is reported with
    // the lock's error.
    if (!lock.locked()) {
        for (const QString& path : paths)
            result.failures.push_back(FileProblem{path, lock.error()});
        return result;
    }
    // Loaded again under the lock so that lines and keys another program wrote since start-up are
    // kept in what is saved.
    for (size_t i = 0; i < kSaved.size(); ++i)
        files[i] = platform::IniFile::load(paths.at(qsizetype(i)));
    // The home's place among the memorised ones ("Mem Location:", "Mem
    // Continent:") changes only together with the memorised places, which
    // write it to Data\SCHEMES.INI at once: what that file holds is the
    // latest choice, this window's own or another program's made while the
    // window was open, and it is what both files keep.
    const size_t schemesFile = size_t(std::find(kSaved.begin(), kSaved.end(), File::Schemes) - kSaved.begin());
    // After this, values holds the Mem values from Data\SCHEMES.INI; where they differ from loaded
    // they are written to OV600.INI and Data\SCHEMES.INI alike.
    for (const KeyDescriptor& d : keyTable()) {
        if (d.file == File::Schemes && d.use == Use::Saved &&
            (d.key == QLatin1String("Mem Location: ") || d.key == QLatin1String("Mem Continent: ")))
            readKey(files[schemesFile], d, values);
    }
    for (size_t i = 0; i < kSaved.size(); ++i) {
        for (const KeyDescriptor& d : keyTable()) {
            if (d.file != kSaved[i] || d.use != Use::Saved)
                continue;
            // A key the user left as it was read is not written: the files
            // keep what another program stored there meanwhile.
            if (before && valueText(d, values) == valueText(d, *before))
                continue;
            // Matches the key in both OV600.INI "Settings" and Data\SCHEMES.INI "Location"; it is
            // reached only when the window's count differs from loaded, or when there is no
            // loaded.
            if (d.key == kSchemeCountKey) {
                // Schemes are only ever added. A file that lists more than
                // this window knows holds a scheme another program made
                // while the window was open; its count stays.
                const int stored = std::min(files[i].readInteger(d.section, d.key, 0), events::kMaxSchemes);
                // Example: file holds 7, window 5, so 7 is written; file holds 3, window 5, so 5
                // is written.
                files[i].writeInteger(d.section, d.key, std::max(stored, values.events.schemeCount));
                continue;
            }
            writeKey(files[i], d, values);
        }
        // Every file goes into the batch, even one with no key written, so all four are saved
        // together.
        all.push_back(&files[i]);
    }
    // One change: a failure of any file leaves every file as it was.
    int failed = -1;
    // saveTogether reports the index of the failing file through failed, which stays -1 when it
    // gives none.
    const QString error = platform::IniFile::saveTogether(all, {}, &failed);
    if (error.isEmpty())
        return result;
    // The file that failed first, then the others, none of which changed.
    const size_t first = size_t(std::max(failed, 0));
    result.failures.push_back(FileProblem{files[first].path(), error});
    for (size_t i = 0; i < files.size(); ++i) {
        if (i != first)
            result.failures.push_back(FileProblem{
                files[i].path(), QStringLiteral("not changed, as %1 could not be saved").arg(files[first].path())});
    }
    return result;
}

QString savePrintLayout(const QString& programFolder, print::PrintSettings& print, int slot)
{
    // slot is one-based here, 1 to print::kReportSlots; a number outside that range changes
    // nothing.
    if (slot < 1 || slot > print::kReportSlots)
        return QStringLiteral("no report slot %1").arg(slot);
    const QString path = filePath(programFolder, File::Ov2003);
    // Read and written under the file's lock: the preferences saved by the
    // window, or another slot saved by another program in between, stay.
    const platform::FileLock lock(QStringList{path});
    if (!lock.locked())
        return lock.error();
    platform::IniFile ini = platform::IniFile::load(path);
    // A file that is there but cannot be read is not written over.
    if (!ini.loadError().isEmpty())
        return ini.loadError();
    // A default Settings, so a key missing from the file reads as 0 or empty text rather than the
    // window's value.
    Settings stored;
    for (const KeyDescriptor& d : keyTable())
        if (d.use == Use::PrintLayout)
            readKey(ini, d, stored);
    // Only this one slot takes the window's values; each other slot keeps what the file held under
    // the lock.
    stored.print.reports[size_t(slot - 1)] = print.reports[size_t(slot - 1)];
    // DPI goes through print::EffectiveReportDpi before storing rather than being copied as it is.
    stored.print.dpi = print::EffectiveReportDpi(print.dpi);
    for (const KeyDescriptor& d : keyTable())
        if (d.use == Use::PrintLayout)
            writeKey(ini, d, stored);
    // A failed save returns before print is touched, so the caller's slots stay as they were.
    if (QString error = ini.save(); !error.isEmpty())
        return error;
    // All slots are replaced, so slots another program saved show up in the window too.
    print.reports = stored.print.reports;
    return {};
}

// The load error is not checked: a news.ini that cannot be read leaves every address as it was.
void readWebAddresses(const QString& programFolder, Settings& settings)
{
    const platform::IniFile news = platform::IniFile::load(filePath(programFolder, File::News));
    for (const KeyDescriptor& d : keyTable())
        if (d.use == Use::Web)
            readKey(news, d, settings);
}

// Loads, sets one key and saves, so the file's other keys stay as read; no file lock is taken
// here.
QString writeUseCount(const QString& programFolder, int count)
{
    platform::IniFile ini = platform::IniFile::load(filePath(programFolder, File::Ov600));
    ini.writeInteger(QStringLiteral("Settings"), kTimesOvUsedKey, count);
    return ini.save();
}

// OV2003.INI is saved first; when that fails the function returns before OV2002.INI is loaded, so
// the horoscope address is not written.
QString writeWebAddresses(const QString& programFolder, const Settings& settings)
{
    platform::IniFile news = platform::IniFile::load(filePath(programFolder, File::Ov2003));
    news.writeString(QStringLiteral("News"), kNewsFileKey, settings.shell.newsFile);
    news.writeString(QStringLiteral("News"), kNewsletterKey, settings.shell.newsletter);
    if (QString problem = news.save(); !problem.isEmpty())
        return problem;
    platform::IniFile horoscope = platform::IniFile::load(filePath(programFolder, File::Ov2002));
    horoscope.writeString(QStringLiteral("Horoscope"), kHoroscopeAddressKey, settings.personal.horoscopeAddress);
    return horoscope.save();
}

// Reads every file into a fresh Settings, so the list reflects only what is on disk; read problems
// are ignored.
events::SchemeList ReadSchemeList(const QString& programFolder)
{
    Settings settings;
    (void)readSettings(programFolder, settings);
    return events::SchemeListOf(settings.events);
}

} // namespace app
