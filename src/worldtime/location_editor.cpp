/*
 * Carries out the Location page's commands on copies of the location records and returns what
 * changed with the text to show. Editor input is checked, turned into a record and read back.
 * User-defined records rotate through ages kept in their Slot field. Memorised records mark the
 * home with Slot "8" and are re-sorted by city after each change, so the home's index is looked up
 * again afterwards. ChangeMemorised locks the memorised list and both ini files, reads them again,
 * hands them to the caller's edit and writes all of them together only when nothing was refused.
 */
#include "worldtime/location_editor.h"

#include "platform/file_lock.h"
#include "platform/ini_file.h"
#include "platform/numbers.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"

#include <QFileInfo>

#include <algorithm>

namespace worldtime {

namespace {

const QString kSchemesFile = QStringLiteral("Data\\SCHEMES.INI");
const QString kSettingsFile = QStringLiteral("OV600.INI");
// Shared by OfferStore and OriginalStore, which both match on city alone.
const QString kAlreadyFavourite = QStringLiteral("City chosen already in favourites! Please choose another city.");

// City only: a memorised city of the same name in another country still counts as a match.
bool sameCity(const LocationRecord& a, const LocationRecord& b)
{
    return a.City == b.City;
}

// City and country together, used to find the shown record among the memorised ones.
bool samePlace(const LocationRecord& a, const LocationRecord& b)
{
    return a.City == b.City && a.Country == b.Country;
}

// Index of the first record matching by city and country, or -1 when none does.
int indexOfPlace(const std::vector<LocationRecord>& records, const LocationRecord& r)
{
    for (std::size_t i = 0; i < records.size(); ++i)
        if (samePlace(records[i], r))
            return static_cast<int>(i);
    return -1;
}

} // namespace

// The checks run in a fixed order and the first failure is returned; passing every check gives the
// default Ok result with no message.
EditorCheck CheckEditor(const EditorInput& in)
{
    auto refuse = [](const char* text) {
        return EditorCheck{EditorCheck::Outcome::Refused, QString::fromLatin1(text), {}};
    };
    if (in.city.trimmed().isEmpty())
        return refuse("You must enter a city name!");
    if (in.country.trimmed().isEmpty())
        return refuse("You must enter a country name!");
    // Exact and untrimmed comparison, so "Paris" against "paris" passes.
    if (in.city == in.country)
        return refuse("Please ensure the name of your city and country differ!");
    const std::optional<double> lat = platform::parseDecimal(in.latitude);
    const std::optional<double> lon = platform::parseDecimal(in.longitude);
    // Text that does not parse gets the same range message as a value out of range.
    if (!lat)
        return refuse("Latitude must be between 0 and 90");
    if (!lon)
        return refuse("Longitude must be between 0 and 180");
    // Degrees without sign; the hemisphere comes from the two pickers checked next.
    if (*lat < 0 || *lat > 90)
        return refuse("Latitude must be between 0 and 90");
    if (*lon < 0 || *lon > 180)
        return refuse("Longitude must be between 0 and 180");
    if (in.northSouth != 0 && in.northSouth != 1)
        return refuse("Latitude must be North or South!");
    if (in.westEast != 0 && in.westEast != 1)
        return refuse("Longitude must be West or East!");
    if (in.ruleSelected) {
        // An empty picker, or "N/A" in a day or month picker (a weekday of
        // "N/A" is a fixed date and valid), cannot make a rule date.
        for (int i = 0; i < 6; ++i) {
            const int v = in.rule[static_cast<std::size_t>(i)];
            // Index i%3 selects day, weekday or month for the start (0-2) and the end (3-5). Day
            // and month must stay below their N/A entry, while a weekday may equal 7, the
            // fixed-date N/A. For example, day 32 is refused and weekday 7 is accepted.
            const int limit = i % 3 == 0 ? kDayPickerNA - 1 : (i % 3 == 1 ? kWeekdayPickerNA : kMonthPickerNA - 1);
            if (v < 0 || v > limit)
                return refuse("You have not selected valid dates for Daylight Saving Time!");
        }
        return {};
    }
    // Without a rule the input is valid, but the caller must confirm it; \r separates the message
    // lines.
    return {EditorCheck::Outcome::AskNoRule,
            QStringLiteral("You have not selected a Daylight Saving Time Rule!\rAll times for this location will "
                           "ignore Daylight Savings.\rAre you sure that this is correct?"),
            QStringLiteral("Windows Time Zone Difference")};
}

LocationRecord BuildRecord(const EditorInput& in)
{
    LocationRecord r;
    // Names are cut to 15 characters; coordinates are stored exactly as typed.
    r.City = in.city.left(kEditorFieldLength);
    r.Country = in.country.left(kEditorFieldLength);
    r.Latitude = in.latitude;
    // Anything but 1 is stored as "N" (or "W"), including -1 for no choice.
    r.NS = in.northSouth == 1 ? QStringLiteral("S") : QStringLiteral("N");
    r.Longitude = in.longitude;
    r.WE = in.westEast == 1 ? QStringLiteral("E") : QStringLiteral("W");
    r.TimeZone = QString::number(in.zoneIndex + 1);
    if (in.ruleSelected) {
        r.DST = QStringLiteral("Yes");
        // Day and weekday positions are stored unchanged, while months become 1-based, so month
        // picker 2 is stored as "3".
        r.DSTStartDay = QString::number(in.rule[0]);
        r.DSTStartWeekday = QString::number(in.rule[1]);
        r.DSTStartMonth = QString::number(in.rule[2] + 1);
        r.DSTEndDay = QString::number(in.rule[3]);
        r.DSTEndWeekday = QString::number(in.rule[4]);
        r.DSTEndMonth = QString::number(in.rule[5] + 1);
    } else {
        r.DST = QStringLiteral("No");
        // Without a rule, all six rule fields are stored as "0".
        r.DSTStartDay = r.DSTStartWeekday = r.DSTStartMonth = QStringLiteral("0");
        r.DSTEndDay = r.DSTEndWeekday = r.DSTEndMonth = QStringLiteral("0");
    }
    return r;
}

EditorInput EditorInputFor(const LocationRecord& record)
{
    EditorInput in;
    in.city = record.City;
    in.country = record.Country;
    in.latitude = record.Latitude;
    in.longitude = record.Longitude;
    // Anything other than S/N (or E/W) gives -1, an unchosen picker, which CheckEditor refuses.
    in.northSouth = record.NS == QLatin1String("S") ? 1 : (record.NS == QLatin1String("N") ? 0 : -1);
    in.westEast = record.WE == QLatin1String("E") ? 1 : (record.WE == QLatin1String("W") ? 0 : -1);
    in.zoneIndex = std::max(0, FieldInteger(record.TimeZone) - 1);
    const DSTRule rule = RuleOf(record);
    in.ruleSelected = rule.present;
    if (rule.present)
        in.rule = {rule.startDay, rule.startWeekday, rule.startMonth - 1, rule.endDay, rule.endWeekday, rule.endMonth - 1};
    return in;
}

void SortByCity(std::vector<LocationRecord>& records)
{
    // Adjacent exchanges until a pass changes nothing: equal names keep
    // their order.
    for (std::size_t n = records.size(); n > 1; --n) {
        bool swapped = false;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            // Compares character codes, so names beginning in uppercase sort before those
            // beginning in lowercase.
            if (QString::compare(records[i].City, records[i + 1].City, Qt::CaseSensitive) > 0) {
                std::swap(records[i], records[i + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

std::vector<LocationRecord> AddUserDefined(std::vector<LocationRecord> records, LocationRecord added)
{
    // The added record always becomes the youngest, age 8.
    added.Slot = QStringLiteral("8");
    constexpr std::size_t kSlots = 8;
    // Below eight records nothing is dropped, but every existing age still moves down by one.
    if (records.size() < kSlots) {
        for (LocationRecord& r : records)
            r.Slot = QString::number((FieldInteger(r.Slot) + 7) % 8);
        records.push_back(std::move(added));
        SortByCity(records);
        return records;
    }
    // The oldest: age 1, or else the lowest age present.
    std::size_t oldest = 0;
    // An age of 1 ends the search at once; otherwise the lowest age seen so far wins, with the
    // earliest record winning ties.
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (FieldInteger(records[i].Slot) == 1) {
            oldest = i;
            break;
        }
        if (FieldInteger(records[i].Slot) < FieldInteger(records[oldest].Slot))
            oldest = i;
    }
    // Every survivor ages by one; the oldest is overwritten next and so needs no new age.
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i != oldest)
            records[i].Slot = QString::number((FieldInteger(records[i].Slot) + 7) % 8);
    }
    records[oldest] = std::move(added);
    SortByCity(records);
    return records;
}

std::optional<std::vector<LocationRecord>> EditUserDefined(std::vector<LocationRecord> records, LocationRecord edited)
{
    // Only the first record with that city is replaced, and its Slot is carried over to the edited
    // record.
    for (LocationRecord& r : records) {
        if (r.City == edited.City) {
            edited.Slot = r.Slot;
            r = std::move(edited);
            return records;
        }
    }
    return std::nullopt;
}

QString EditRefusal(Region region, const LocationRecord& shown, const std::vector<LocationRecord>& memorised)
{
    if (region != Region::UserDefined)
        return QStringLiteral("You can only edit your user defined locations! Please choose another city.");
    // A user-defined record whose city and country are memorised cannot be edited.
    if (indexOfPlace(memorised, shown) >= 0)
        return QStringLiteral("You cannot edit a location which resides in your 8 favoured locations!");
    return {};
}

int HomeIndex(const std::vector<LocationRecord>& memorised)
{
    // The Slot is trimmed before comparing, so " 8" also marks the home.
    for (std::size_t i = 0; i < memorised.size(); ++i)
        if (memorised[i].Slot.trimmed() == QLatin1String("8"))
            return static_cast<int>(i);
    return -1;
}

StoreOffer OfferStore(const LocationRecord& shown, const std::vector<LocationRecord>& memorised,
                      const QStringList& zones)
{
    StoreOffer offer;
    for (const LocationRecord& r : memorised) {
        // Any memorised record with the same city refuses the store, whatever its country.
        if (sameCity(r, shown)) {
            offer.refusal = kAlreadyFavourite;
            return offer;
        }
    }
    for (const LocationRecord& r : memorised) {
        const int zone = FieldInteger(r.TimeZone);
        // TimeZone is 1-based into zones; an out-of-range value passes an empty zone line to
        // ZoneOffsetText.
        const QString zoneLine = zone >= 1 && zone <= zones.size() ? zones.at(zone - 1) : QString();
        offer.rows << r.City + QLatin1String(", ") + r.Country + QLatin1Char('\n') + CoordinatesText(r)
                          + QLatin1String("; TZ: ") + ZoneOffsetText(zoneLine);
    }
    offer.homeRow = HomeIndex(memorised);
    // The home row cannot be replaced, so the first choice moves to row 1 only when the home is
    // row 0.
    offer.firstChoice = offer.homeRow == 0 ? 1 : 0;
    return offer;
}

MemorisedChange OriginalStore(const LocationRecord& shown, std::vector<LocationRecord> memorised, int chosenRow,
                              LocationKeys keys)
{
    MemorisedChange change;
    for (const LocationRecord& r : memorised) {
        if (sameCity(r, shown)) {
            change.refused = true;
            change.message = kAlreadyFavourite;
            return change;
        }
    }
    // A row out of range, or the home's row, is refused with no message.
    if (chosenRow < 0 || chosenRow >= static_cast<int>(memorised.size()) || chosenRow == HomeIndex(memorised)) {
        change.refused = true;
        return change;
    }
    LocationRecord stored = shown;
    // The replaced record's Slot passes to the new one, so every age stays as it was; the home is
    // never replaced because its row is refused above.
    stored.Slot = memorised[static_cast<std::size_t>(chosenRow)].Slot;
    memorised[static_cast<std::size_t>(chosenRow)] = stored;
    // Sorting can move the home, so its index is looked up again.
    SortByCity(memorised);
    change.homeIndex = HomeIndex(memorised);
    if (change.homeIndex >= 0) {
        // memLocation is 1-based, and locationCode follows the home only when the memorised
        // continent is the one shown.
        keys.memLocation = change.homeIndex + 1;
        if (keys.memContinent == keys.continent)
            keys.locationCode = change.homeIndex;
    }
    change.memorised = std::move(memorised);
    change.keys = keys;
    return change;
}

MemorisedChange UseLocation(const LocationRecord& shown, std::vector<LocationRecord> memorised, LocationKeys keys)
{
    MemorisedChange change;
    const int home = HomeIndex(memorised);
    const int chosen = indexOfPlace(memorised, shown);
    // Picking the current home is refused before membership is checked.
    if (home >= 0 && samePlace(memorised[static_cast<std::size_t>(home)], shown)) {
        change.refused = true;
        change.message =
            QStringLiteral("Your chosen city is already the default home location!\rPlease choose another city.");
        return change;
    }
    if (chosen < 0) {
        change.refused = true;
        change.message = QStringLiteral("Your chosen city is not in your favourites!\rPlease either click the "
                                        "Memorise And Use button or choose another city.");
        return change;
    }
    const QString chosenSlot = memorised[static_cast<std::size_t>(chosen)].Slot;
    // The old home takes the chosen record's slot and the chosen record becomes "8": the two
    // records swap slots.
    if (home >= 0)
        memorised[static_cast<std::size_t>(home)].Slot = chosenSlot;
    memorised[static_cast<std::size_t>(chosen)].Slot = QStringLiteral("8");
    SortByCity(memorised);
    // This is never -1 here, because the chosen record now holds slot "8".
    change.homeIndex = HomeIndex(memorised);
    keys.memLocation = change.homeIndex + 1;
    keys.locationCode = change.homeIndex;
    // The region shown becomes the memorised continent.
    keys.memContinent = keys.continent;
    const LocationRecord& r = memorised[static_cast<std::size_t>(change.homeIndex)];
    change.message = QStringLiteral("New home location for Orvane chosen!\r") + PlaceText(r);
    change.memorised = std::move(memorised);
    change.keys = keys;
    return change;
}

QString SaveMemorised(const QString& programFolder, const std::vector<LocationRecord>& memorised,
                      const LocationKeys& keys)
{
    // The four ini keys are written only after the list was saved successfully.
    const QString err = WriteLocationFile(platform::resolvePath(programFolder, RegionFileName(Region::Memorised)), memorised);
    if (!err.isEmpty())
        return err;
    platform::IniFile ini = platform::IniFile::load(platform::resolvePath(programFolder, kSchemesFile));
    const QString section = QStringLiteral("Location");
    ini.writeInteger(section, QStringLiteral("Location Code: "), keys.locationCode);
    ini.writeInteger(section, QStringLiteral("Continent: "), keys.continent);
    ini.writeInteger(section, QStringLiteral("Mem Location: "), keys.memLocation);
    ini.writeInteger(section, QStringLiteral("Mem Continent: "), keys.memContinent);
    return ini.save();
}

MemorisedChange ChangeMemorised(const QString& programFolder, int continent, const MemorisedEdit& edit, QString* error)
{
    const QString memorisedPath = platform::resolvePath(programFolder, RegionFileName(Region::Memorised));
    const QString schemesPath = platform::resolvePath(programFolder, kSchemesFile);
    const QString settingsPath = platform::resolvePath(programFolder, kSettingsFile);
    MemorisedChange change;
    // Starts as refused, so every early return below reports a refusal.
    change.refused = true;
    const platform::FileLock lock(QStringList{memorisedPath, schemesPath, settingsPath});
    if (!lock.locked()) {
        *error = lock.error();
        return change;
    }
    const LocationFile file = ReadLocationFile(memorisedPath, RecordLines(Region::Memorised));
    if (!file.error.isEmpty()) {
        // An unreadable list is never written over.
        *error = file.error;
        return change;
    }
    platform::IniFile ini = platform::IniFile::load(schemesPath);
    const QString section = QStringLiteral("Location");
    LocationKeys keys;
    // When a key is absent: location code 0, memLocation 1, memContinent 0; the continent comes
    // from the caller, not the file.
    keys.locationCode = ini.readInteger(section, QStringLiteral("Location Code: "), 0);
    keys.continent = continent;
    keys.memLocation = ini.readInteger(section, QStringLiteral("Mem Location: "), 1);
    keys.memContinent = ini.readInteger(section, QStringLiteral("Mem Continent: "), 0);
    // The edit receives the records and keys as they were just read under the lock.
    change = edit(file.records, keys);
    if (change.refused)
        return change;
    ini.writeInteger(section, QStringLiteral("Location Code: "), change.keys.locationCode);
    ini.writeInteger(section, QStringLiteral("Continent: "), change.keys.continent);
    ini.writeInteger(section, QStringLiteral("Mem Location: "), change.keys.memLocation);
    ini.writeInteger(section, QStringLiteral("Mem Continent: "), change.keys.memContinent);
    // OV600.INI holds the same four keys: they change with SCHEMES.INI, so
    // the two files never name different homes.
    std::vector<platform::IniFile*> inis{&ini};
    // Declared outside the if, so the pointer pushed into inis stays valid through saveTogether.
    platform::IniFile settings;
    if (QFileInfo(settingsPath).isFile()) {
        settings = platform::IniFile::load(settingsPath);
        const QString keysSection = QStringLiteral("Settings");
        settings.writeInteger(keysSection, QStringLiteral("Location Code: "), change.keys.locationCode);
        settings.writeInteger(keysSection, QStringLiteral("Continent: "), change.keys.continent);
        settings.writeInteger(keysSection, QStringLiteral("Mem Location: "), change.keys.memLocation);
        settings.writeInteger(keysSection, QStringLiteral("Mem Continent: "), change.keys.memContinent);
        inis.push_back(&settings);
    }
    // Records that did not read as places are left out; the file as it was
    // is kept first.
    *error = file.damaged > 0 ? platform::keepCopy(memorisedPath) : QString();
    if (error->isEmpty())
        *error = platform::IniFile::saveTogether(inis, {{memorisedPath, LocationFileBytes(change.memorised)}});
    // A failed write turns the change into a refusal, so callers apply nothing.
    if (!error->isEmpty())
        change.refused = true;
    return change;
}

QString HomePlaceText(const LocationRecord& home, const QString& zoneLine, bool dstActive)
{
    return PlaceText(home) + QLatin1String(", TZ: ") + ZoneOffsetText(zoneLine)
           + (dstActive ? QLatin1String(", DST: Active") : QLatin1String(", DST: Inactive"));
}

} // namespace worldtime
