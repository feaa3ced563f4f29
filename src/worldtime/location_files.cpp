/*
 * Maps the eleven regions to captions and Data file paths, reads location lists into text records
 * and writes them back, and turns records into numbers and display captions. ReadRegion resolves a
 * region's file and its lines per record and passes them to ReadLocationFile, which splits the
 * text into lines, passes over the count line and the unused second line, and slices records of
 * that many lines, dropping any record that holds control characters. ToNumeric turns a record
 * into signed degrees, a zone line taken from the list ReadTimeZones returns, and a DST rule.
 * LocationFileBytes strips the same control characters when writing, so written records read back.
 */
#include "worldtime/location_files.h"

#include "platform/numbers.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"

namespace worldtime {

namespace {

// One region's caption and relative path, held as Latin-1 literals that the accessors convert on
// each call.
struct RegionInfo {
    const char* caption;
    const char* file;
};

// Indexed by the integer value of Region, so the entries must stay in the enum's order.
constexpr RegionInfo kRegions[kRegionCount] = {
    {"United Kingdom", "Data\\UK.TXT"},
    {"Europe", "Data\\Europe.TXT"},
    {"North America", "Data\\North America.TXT"},
    {"South America", "Data\\South America.TXT"},
    {"Africa", "Data\\Africa.TXT"},
    {"Middle East", "Data\\Middle East.TXT"},
    {"Asia", "Data\\Asia.TXT"},
    {"Australasia", "Data\\Australasia.TXT"},
    {"Caribbean", "Data\\Caribbean.TXT"},
    {"User Defined Location", "Data\\User Defined.TXT"},
    {"Memorised Locations", "Data\\Memorised Locations.TXT"},
};

// Upper bound on the records read from one list: far above any real list,
// it keeps a hostile file from exhausting memory.
constexpr qsizetype kMaxRecords = 100000;

} // namespace

std::optional<Region> RegionFromIndex(int index)
{
    // Anything outside 0 to kRegionCount-1 (a stored 11 or -1, say) gives nullopt, which keeps the
    // array lookups in RegionCaption and RegionFileName in range.
    if (index < 0 || index >= kRegionCount)
        return std::nullopt;
    return static_cast<Region>(index);
}

QString RegionCaption(Region region)
{
    // No bounds check: region must be one of the enumerators.
    return QString::fromLatin1(kRegions[static_cast<int>(region)].caption);
}

QString RegionFileName(Region region)
{
    return QString::fromLatin1(kRegions[static_cast<int>(region)].file);
}

int RecordLines(Region region)
{
    // The two user-kept lists put a blank separator line after each record's 15 fields, hence the
    // extra line.
    return region == Region::UserDefined || region == Region::Memorised ? 16 : 15;
}

QStringList LocationRecord::lines() const
{
    // This order is the on-disk order, and fromLines relies on the same order, so the two must
    // change together.
    return {City,        Country,         Latitude,      NS,        Longitude,
            WE,          TimeZone,        DST,           DSTStartDay, DSTStartWeekday,
            DSTStartMonth, DSTEndDay,     DSTEndWeekday, DSTEndMonth, Slot};
}

LocationRecord LocationRecord::fromLines(const QStringList& lines, qsizetype first)
{
    // Lines past the end read as empty, so a short final record still comes back; each present
    // line is capped by limitField.
    auto at = [&](qsizetype i) {
        const qsizetype k = first + i;
        return k < lines.size() ? platform::limitField(lines.at(k)) : QString();
    };
    LocationRecord r;
    QString* fields[15] = {&r.City,        &r.Country,         &r.Latitude,      &r.NS,        &r.Longitude,
                           &r.WE,          &r.TimeZone,        &r.DST,           &r.DSTStartDay, &r.DSTStartWeekday,
                           &r.DSTStartMonth, &r.DSTEndDay,     &r.DSTEndWeekday, &r.DSTEndMonth, &r.Slot};
    // Only 15 fields are read even for 16-line records; the blank 16th is passed over by the
    // caller's stride.
    for (int i = 0; i < 15; ++i)
        *fields[i] = at(i);
    return r;
}

double FieldNumber(const QString& field)
{
    // Unparseable text reads as 0.0, so a bad latitude puts the place on the equator instead of
    // failing.
    return platform::parseDecimal(field).value_or(0.0);
}

int FieldInteger(const QString& field)
{
    bool ok = false;
    // Trimmed before parsing, so " 3 " gives 3, while "3a" or empty gives 0.
    const int v = field.trimmed().toInt(&ok);
    return ok ? v : 0;
}

QString ZoneOffsetText(const QString& zoneLine)
{
    // A line shorter than seven characters yields a shorter or empty text, which ZoneOffset reads
    // as 0.
    return zoneLine.mid(1, 6);
}

double ZoneOffset(const QString& zoneLine)
{
    return FieldNumber(ZoneOffsetText(zoneLine));
}

DSTRule RuleOf(const LocationRecord& record)
{
    DSTRule rule;
    // Only the exact text "Yes" counts; otherwise all six rule numbers stay 0.
    rule.present = record.DST == QLatin1String("Yes");
    if (!rule.present)
        return rule;
    rule.startDay = FieldInteger(record.DSTStartDay);
    rule.startWeekday = FieldInteger(record.DSTStartWeekday);
    rule.startMonth = FieldInteger(record.DSTStartMonth);
    rule.endDay = FieldInteger(record.DSTEndDay);
    rule.endWeekday = FieldInteger(record.DSTEndWeekday);
    rule.endMonth = FieldInteger(record.DSTEndMonth);
    return rule;
}

NumericLocation ToNumeric(const LocationRecord& record, const QStringList& zones)
{
    NumericLocation n;
    n.latitudeNorthDeg = FieldNumber(record.Latitude);
    // Any value but "S", empty included, leaves the latitude north-positive; likewise only "E"
    // flips the longitude.
    if (record.NS == QLatin1String("S"))
        n.latitudeNorthDeg = -n.latitudeNorthDeg;
    n.longitudeWestDeg = FieldNumber(record.Longitude);
    if (record.WE == QLatin1String("E"))
        n.longitudeWestDeg = -n.longitudeWestDeg;
    // The field is 1-based: zone 1 picks zones[0]. Zero, an unparseable field or a number past the
    // list leaves zoneLine empty and the offset at 0.
    const int zone = FieldInteger(record.TimeZone);
    if (zone >= 1 && zone <= zones.size()) {
        n.zoneLine = zones.at(zone - 1);
        n.utcOffsetHours = ZoneOffset(n.zoneLine);
    }
    n.rule = RuleOf(record);
    return n;
}

QString CoordinatesText(const LocationRecord& record)
{
    return record.Latitude + QChar(0xB0) + QLatin1Char(' ') + record.NS + QLatin1String(", ") + record.Longitude
           + QChar(0xB0) + QLatin1Char(' ') + record.WE;
}

QString PlaceText(const LocationRecord& record)
{
    return record.City + QLatin1String(", ") + record.Country + QLatin1String(" [") + CoordinatesText(record)
           + QLatin1Char(']');
}

QString WorldClockCaption(const LocationRecord& record)
{
    // Example: "Rio de Janeiro, Brazil" is 22 characters, so it is shortened; the single word
    // "Brazil" gives "Rio de Janeiro, Bra".
    const QString full = record.City + QLatin1String(", ") + record.Country;
    if (full.size() < 21)
        return full;
    // Initials come only from words within the country's first 20 characters, e.g. "United Arab
    // Emirates" gives "UAE".
    const QString scanned = record.Country.left(20);
    const QStringList words = scanned.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString shortCountry;
    if (words.size() <= 1) {
        shortCountry = record.Country.left(3);
    } else {
        for (const QString& w : words)
            shortCountry += w.at(0);
    }
    return record.City + QLatin1String(", ") + shortCountry;
}

LocationFile ReadLocationFile(const QString& path, int recordLines)
{
    LocationFile file;
    // exists is kept even when reading fails, so a missing file stays distinguishable from an
    // unreadable one.
    const platform::ReadResult r = platform::readTextFile(path);
    file.exists = r.exists;
    if (!r.ok) {
        file.error = r.error;
        return file;
    }
    const QStringList lines = platform::splitLines(r.text);
    // The count only rejects lists whose count is below 1 or unparseable; otherwise records are
    // taken from the lines actually present.
    file.count = lines.isEmpty() ? 0 : FieldInteger(lines.first());
    if (file.count < 1)
        return file;
    // Blank lines after the last record are not a record.
    qsizetype end = lines.size();
    // Stopping at 2 means the count and the second line are never trimmed away.
    while (end > 2 && lines.at(end - 1).trimmed().isEmpty())
        --end;
    // Records start at index 2 (the third line) and step by recordLines; with 16-line records the
    // second record begins at index 18. kMaxRecords caps the kept records.
    for (qsizetype first = 2; first < end && qsizetype(file.records.size()) < kMaxRecords; first += recordLines) {
        LocationRecord record = LocationRecord::fromLines(lines, first);
        bool damaged = false;
        // A character below 0x20 other than tab, or one in 0x7F-0x9F, marks the whole record
        // damaged.
        for (const QString& field : record.lines())
            for (const QChar c : field)
                damaged = damaged || (c.unicode() < 0x20 && c != QLatin1Char('\t'))
                          || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
        if (damaged)
            ++file.damaged;
        else
            file.records.push_back(std::move(record));
    }
    return file;
}

LocationFile ReadRegion(const QString& programFolder, Region region)
{
    return ReadLocationFile(platform::resolvePath(programFolder, RegionFileName(region)), RecordLines(region));
}

QStringList ListCities(const QString& programFolder, Region region)
{
    QStringList cities;
    for (const LocationRecord& r : ReadRegion(programFolder, region).records)
        cities << r.City;
    return cities;
}

std::optional<LocationRecord> ReadLocation(const QString& programFolder, Region region, int index)
{
    LocationFile file = ReadRegion(programFolder, region);
    // The index counts kept records only, so after damaged records are dropped it no longer
    // matches the position in the file.
    if (index < 0 || index >= qsizetype(file.records.size()))
        return std::nullopt;
    return file.records[static_cast<std::size_t>(index)];
}

QStringList ReadTimeZones(const QString& programFolder, QString* error)
{
    const platform::ReadResult r = platform::readTextFile(platform::resolvePath(programFolder, kTimeZonesFile));
    // error is filled only when a pointer is given; an empty list is returned either way.
    if (!r.ok) {
        if (error)
            *error = r.error;
        return {};
    }
    QStringList zones = platform::splitLines(r.text);
    // Each zone line is capped by limitField, as record fields are when read.
    for (QString& z : zones)
        z = platform::limitField(z);
    return zones;
}

QByteArray LocationFileBytes(const std::vector<LocationRecord>& records)
{
    QStringList lines;
    lines << QString::number(records.size()) << QString();
    for (const LocationRecord& r : records) {
        for (const QString& field : r.lines()) {
            QString clean = platform::limitField(field);
            // No control character is written: the record would not read back.
            clean.removeIf([](QChar c) {
                return (c.unicode() < 0x20 && c != QLatin1Char('\t')) || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
            });
            lines << clean;
        }
        // The blank line after each record gives 16 lines per record, matching RecordLines for the
        // user lists.
        lines << QString();
    }
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

QString WriteLocationFile(const QString& path, const std::vector<LocationRecord>& records)
{
    // Returns writeFileAtomic's message, empty on success.
    return platform::writeFileAtomic(path, LocationFileBytes(records));
}

} // namespace worldtime
