/*
 * Maps places to time-zone ids read from the shipped zones file and a user file, and answers
 * offset and daylight-saving questions from Qt's time-zone data. ZoneIndex keys places by trimmed,
 * case-folded city and country; read fills it from the shipped file and then overlays the user
 * file, so user choices replace shipped ones, and it can restrict parsing to a single city.
 * PlaceZone resolves an id through LoadableZoneId and serves readings per UTC year from a small
 * mutex-guarded cache of transition lists. ZoneDSTDays and utcOfLocal are built on at and
 * changesIn, while StoreUserZone rewrites the user file under a file lock.
 */
#include "worldtime/place_zones.h"

#include "platform/civil_days.h"
#include "platform/file_lock.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "platform/zone_links.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace worldtime {

namespace {

// Trimming and case folding make "  Paris" and "PARIS" one key; the tab separates city from
// country.
QString placeKey(const QString& city, const QString& country)
{
    return city.trimmed().toCaseFolded() + QLatin1Char('\t') + country.trimmed().toCaseFolded();
}

// Whether a line's city (its second field) may be `foldedCity` (trimmed and
// case folded, as placeKey keys it), without splitting the line: an ASCII
// field is compared letter by letter, any other folded in full.
bool mayNameCity(QStringView line, const QString& foldedCity)
{
    // Every line of Zones.TXT comes here: the fields are found and trimmed
    // in place, without a call per character.
    const char16_t* text = line.utf16();
    const qsizetype n = line.size();
    qsizetype begin = 0;
    while (begin < n && text[begin] != u'\t')
        ++begin;
    // A line with no tab has no second field and cannot name the city.
    if (begin == n)
        return false;
    ++begin;
    qsizetype end = begin;
    while (end < n && text[end] != u'\t')
        ++end;
    // Trims spaces from both ends in place, matching the trimmed() that placeKey applies.
    while (begin < end && QChar::isSpace(text[begin]))
        ++begin;
    while (end > begin && QChar::isSpace(text[end - 1]))
        --end;
    const qsizetype size = end - begin;
    bool ascii = true;
    for (qsizetype i = begin; i < end; ++i)
        ascii = ascii && text[i] < 0x80;
    // Case folding never makes a text shorter (a letter folds to one or more
    // letters, a surrogate pair to a surrogate pair): a longer name is not
    // the city, and only the few others are folded in full.
    if (!ascii)
        return size <= foldedCity.size() && line.sliced(begin, size).toString().toCaseFolded() == foldedCity;
    // ASCII path: lengths must match exactly, then A-Z are lowered one by one, which equals case
    // folding for ASCII; "Zürich" takes the non-ASCII path above instead.
    if (size != foldedCity.size())
        return false;
    const char16_t* folded = reinterpret_cast<const char16_t*>(foldedCity.constData());
    for (qsizetype i = 0; i < size; ++i) {
        char16_t c = text[begin + i];
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + (u'a' - u'A'));
        if (c != folded[i])
            return false;
    }
    return true;
}

// Zones.TXT is small; a file far larger than any real one is not read.
constexpr qint64 kMaxZonesFileBytes = 4LL * 1024 * 1024;
// One day in milliseconds, used to floor instants to civil days.
constexpr qint64 kDayMSecs = 24LL * 3600 * 1000;
// Years held per PlaceZone cache; the earliest inserted is evicted first.
constexpr std::size_t kCachedYears = 4;

int utcYearOf(qint64 utcMSecs)
{
    // The division is floored, so an instant just before the epoch falls on the previous day
    // rather than day 0.
    qint64 days = utcMSecs / kDayMSecs;
    if (utcMSecs % kDayMSecs < 0)
        --days;
    return platform::civilFromDays(days).year;
}

qint64 yearStartMSecs(int year)
{
    // UTC midnight on January 1, the bounds of each cached year.
    return QDateTime(QDate(year, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace

ZoneIndex ZoneIndex::Read(const QString& programFolder)
{
    return read(programFolder, nullptr);
}

ZoneIndex ZoneIndex::Read(const QString& programFolder, const LocationRecord& place)
{
    const QString city = place.City.trimmed().toCaseFolded();
    return read(programFolder, &city);
}

ZoneIndex ZoneIndex::read(const QString& programFolder, const QString* onlyCity)
{
    // A missing, unreadable or oversized shipped file leaves an empty index; the user file is
    // still applied over it.
    const platform::ReadResult shipped =
        platform::readTextFile(platform::resolvePath(programFolder, kZonesFile), kMaxZonesFileBytes);
    ZoneIndex index = shipped.ok ? fromText(shipped.text, onlyCity) : ZoneIndex();
    const platform::ReadResult user =
        platform::readTextFile(platform::resolvePath(programFolder, kUserZonesFile), kMaxZonesFileBytes);
    // User lines replace any shipped entry for the same key, unlike the conflict rule in fromText.
    if (user.ok)
        index.addUserChoices(user.text, onlyCity);
    return index;
}

void ZoneIndex::addUserChoices(const QString& text)
{
    addUserChoices(text, nullptr);
}

void ZoneIndex::addUserChoices(const QString& text, const QString* onlyCity)
{
    for (const QString& line : platform::splitLines(text)) {
        // The cheap city check runs first, so in a one-city read most lines are rejected before
        // splitting.
        if (onlyCity && !mayNameCity(line, *onlyCity))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Field 1 is the city, 2 the country, 3 the zone id; field 0 is not read. A later line for
        // the same place replaces an earlier one, and an empty id is stored as empty.
        if (fields.size() < 4 || fields.at(1).trimmed().isEmpty())
            continue;
        m_zones.insert(placeKey(fields.at(1), fields.at(2)), fields.at(3).trimmed());
    }
}

QStringList SystemZoneIds()
{
    QStringList ids;
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds())
        ids << QString::fromUtf8(id);
    ids.sort();
    ids.removeDuplicates();
    return ids;
}

QString LoadableZoneId(const QString& id)
{
    // A name counts as loadable when the platform zone table lists it or Qt reports it available.
    const auto loads = [](const QString& name) {
        if (name.isEmpty())
            return false;
        const QByteArray utf8 = name.toUtf8();
        return platform::ZoneTableLists(utf8) || QTimeZone::isTimeZoneIdAvailable(utf8);
    };
    if (id.isEmpty())
        return {};
    if (loads(id))
        return id;
    const QHash<QString, QString>& links = platform::SystemZoneLinks();
    // The zone the name stands for: links lead to a zone, rarely through
    // another link.
    QString zone = id;
    // At most eight link hops are followed, so a cycle of links still ends the loop.
    for (int step = 0; step < 8 && links.contains(zone); ++step) {
        zone = links.value(zone);
        if (loads(zone))
            return zone;
    }
    // The zone under another of its names.
    QStringList others;
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        if (it.value() == zone && it.key() != id)
            others << it.key();
    others.sort(); // the same choice on every run
    for (const QString& other : others)
        if (loads(other))
            return other;
    // Empty when no name for the zone loads; a PlaceZone built from it stays without a zone.
    return {};
}

QString NearestShippedZone(const QString& programFolder, const ZoneIndex& index, double latitudeNorthDeg,
                           double longitudeWestDeg)
{
    // Scans every shipped region (all before UserDefined), reading each region file on every call,
    // for the record nearest by great-circle angle whose place has a zone id.
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    const double lat1 = latitudeNorthDeg * kRad;
    const double lon1 = longitudeWestDeg * kRad;
    QString best;
    double bestAngle = std::numeric_limits<double>::max();
    for (int r = 0; r < static_cast<int>(Region::UserDefined); ++r) {
        for (const LocationRecord& rec : ReadRegion(programFolder, static_cast<Region>(r)).records) {
            const QString id = index.zoneIdOf(rec);
            if (id.isEmpty())
                continue;
            // An empty zone list suffices: only the coordinates are used.
            const NumericLocation n = ToNumeric(rec, {});
            const double lat2 = n.latitudeNorthDeg * kRad;
            const double lon2 = n.longitudeWestDeg * kRad;
            // The central angle by the haversine formula.
            const double a = std::pow(std::sin((lat2 - lat1) / 2), 2)
                             + std::cos(lat1) * std::cos(lat2) * std::pow(std::sin((lon2 - lon1) / 2), 2);
            // Clamping keeps rounding from pushing a above 1, where asin would return NaN.
            const double angle = 2 * std::asin(std::sqrt(std::clamp(a, 0.0, 1.0)));
            // Strict comparison: on equal angles the first record found, in region order, is kept.
            if (angle < bestAngle) {
                bestAngle = angle;
                best = id;
            }
        }
    }
    // Empty when no shipped record has an id in index.
    return best;
}

QString StoreUserZone(const QString& programFolder, const LocationRecord& place, const QString& zoneId)
{
    const QString path = platform::resolvePath(programFolder, kUserZonesFile);
    // The lock spans the read, edit and write, so concurrent stores do not drop each other's
    // lines.
    const platform::FileLock lock(path);
    if (!lock.locked())
        return lock.error();
    QStringList lines;
    const platform::ReadResult r = platform::readTextFile(path, kMaxZonesFileBytes);
    // A missing file starts from an empty list.
    if (r.ok)
        lines = platform::splitLines(r.text);
    else if (platform::fileStamp(path).exists)
        return r.error; // the user's choices are never written over unread
    const QString key = placeKey(place.City, place.Country);
    // Removes every line for the same place, whatever its case or spacing, so the appended line is
    // the only one; lines with fewer than three fields are kept.
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&key](const QString& line) {
                                   const QStringList f = line.split(QLatin1Char('\t'));
                                   return f.size() >= 3 && placeKey(f.at(1), f.at(2)) == key;
                               }),
                lines.end());
    // A tab or line break typed into a name would split the line's fields.
    const auto field = [](QString text) {
        for (const QChar c : {QLatin1Char('\t'), QLatin1Char('\r'), QLatin1Char('\n')})
            text.replace(c, QLatin1Char(' '));
        return text.trimmed();
    };
    // Field 0 is the bare name after the last backslash, "User Defined.TXT"; then city, country
    // and id follow, appended as the last line.
    lines << RegionFileName(Region::UserDefined).section(QLatin1Char('\\'), -1) + QLatin1Char('\t')
                 + field(place.City) + QLatin1Char('\t') + field(place.Country) + QLatin1Char('\t') + field(zoneId);
    return platform::writeTextFileAtomic(path, lines);
}

ZoneFilesStamp ZoneFilesStampOf(const QString& programFolder)
{
    // Stamps of both files, shipped and user, so a change to either can be noticed.
    return {platform::fileStamp(platform::resolvePath(programFolder, kZonesFile)),
            platform::fileStamp(platform::resolvePath(programFolder, kUserZonesFile))};
}

ZoneIndex ZoneIndex::fromText(const QString& text)
{
    return fromText(text, nullptr);
}

ZoneIndex ZoneIndex::fromText(const QString& text, const QString* onlyCity)
{
    ZoneIndex index;
    platform::forEachLine(text, [&](QStringView line) {
        if (onlyCity && !mayNameCity(line, *onlyCity))
            return;
        const QStringList fields = line.toString().split(QLatin1Char('\t'));
        if (fields.size() < 4)
            return;
        const QString id = fields.at(3).trimmed();
        // Lines with an empty id or an empty city are skipped rather than recorded.
        if (id.isEmpty() || fields.at(1).trimmed().isEmpty())
            return;
        const QString key = placeKey(fields.at(1), fields.at(2));
        // A second line for a key with a different id blanks the entry, and since any later
        // non-empty id differs from the blank it stays blank; the same id repeated keeps it.
        const auto it = index.m_zones.constFind(key);
        if (it == index.m_zones.cend())
            index.m_zones.insert(key, id);
        else if (*it != id)
            index.m_zones[key] = QString(); // two zones for one name: neither is trusted
    });
    return index;
}

QString ZoneIndex::zoneIdOf(const LocationRecord& record) const
{
    // Empty both for unknown places and for conflicting ones.
    return m_zones.value(placeKey(record.City, record.Country));
}

PlaceZone::PlaceZone(const QString& id) : m_id(id)
{
    // Qt gets the resolved loadable name while m_id keeps the requested one; an unresolvable id
    // leaves m_zone default-constructed.
    const QByteArray raw = LoadableZoneId(id).toUtf8();
    if (raw.isEmpty())
        return;
    m_zone = QTimeZone(raw);
    if (!m_zone.isValid())
        return;
    const QTimeZone::OffsetData first =
        m_zone.nextTransition(QDateTime(QDate(1600, 1, 1), QTime(0, 0), Qt::UTC));
    // at answers nothing before this first transition; a zone with no transitions gets the
    // minimum, so every instant passes.
    m_firstChange = first.atUtc.isValid() ? first.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    // The cache exists only for a zone that reached this point; at and changesIn check valid()
    // before using it.
    m_cache = std::make_shared<Cache>();
}

bool PlaceZone::agreesWith(double standardOffsetHours) const
{
    if (!valid())
        return false;
    const int january = m_zone.offsetFromUtc(QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC));
    const int july = m_zone.offsetFromUtc(QDateTime(QDate(2026, 7, 15), QTime(12, 0), Qt::UTC));
    // The smaller of the mid-January and mid-July offsets is taken as standard, which holds in
    // either hemisphere; under a minute of difference passes, e.g. 5.5 hours must read within 60
    // seconds of 19800.
    return std::abs(std::min(january, july) - standardOffsetHours * 3600.0) < 60.0;
}

PlaceZone ZoneOfRecord(const ZoneIndex& index, const LocationRecord& record, double standardOffsetHours)
{
    const QString id = index.zoneIdOf(record);
    if (id.isEmpty())
        return {};
    PlaceZone zone(id);
    // A zone whose standard offset disagrees with the record's is discarded for an empty
    // PlaceZone.
    return zone.agreesWith(standardOffsetHours) ? zone : PlaceZone();
}

PlaceZone::Year PlaceZone::yearOf(int year) const
{
    const auto readingOf = [](const QTimeZone::OffsetData& d) {
        // A daylightTimeOffset of 0, or of the int minimum, counts as not daylight.
        return Reading{d.offsetFromUtc, d.daylightTimeOffset != 0 && d.daylightTimeOffset != std::numeric_limits<int>::min()};
    };
    Year y;
    y.year = year;
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(yearStartMSecs(year), Qt::UTC);
    const QDateTime end = QDateTime::fromMSecsSinceEpoch(yearStartMSecs(year + 1), Qt::UTC);
    // The reading at the year's start comes from offsetData; a transition exactly at the start
    // replaces it.
    y.start = readingOf(m_zone.offsetData(start));
    for (const QTimeZone::OffsetData& d : m_zone.transitions(start, end)) {
        // Transitions without a time or with no offset are skipped.
        if (!d.atUtc.isValid() || d.offsetFromUtc == std::numeric_limits<int>::min())
            continue;
        const qint64 at = d.atUtc.toMSecsSinceEpoch();
        if (at <= start.toMSecsSinceEpoch())
            y.start = readingOf(d);
        else if (at < end.toMSecsSinceEpoch())
            y.changes.push_back({at, readingOf(d)});
    }
    return y;
}

PlaceZone::Year PlaceZone::cachedYear(int year) const
{
    // The mutex guards the year list and yearOf runs under it, so a miss blocks other lookups on
    // the same cache.
    std::lock_guard lock(m_cache->mutex);
    auto& years = m_cache->years;
    auto it = std::find_if(years.begin(), years.end(), [year](const Year& y) { return y.year == year; });
    if (it == years.end()) {
        // With four years held the earliest inserted is dropped: eviction follows insertion order,
        // not last use.
        if (years.size() >= kCachedYears)
            years.erase(years.begin());
        years.push_back(yearOf(year));
        it = years.end() - 1;
    }
    // A copy is returned, so later eviction does not affect the caller.
    return *it;
}

std::optional<PlaceZone::Reading> PlaceZone::at(qint64 utcMSecs) const
{
    if (!valid() || utcMSecs < m_firstChange)
        return std::nullopt;
    // The instant's UTC year is looked up; its start reading is then advanced by each change at or
    // before the instant.
    const Year y = cachedYear(utcYearOf(utcMSecs));
    // A start offset of the int minimum means Qt had no data at the year's start.
    if (y.start.offsetSeconds == std::numeric_limits<int>::min())
        return std::nullopt;
    Reading r = y.start;
    for (const Change& c : y.changes) {
        if (c.atUtc > utcMSecs)
            break;
        r = c.reading;
    }
    return r;
}

std::optional<PlaceZone::Reading> PlaceZone::yearStart(int utcYear) const
{
    return at(yearStartMSecs(utcYear));
}

std::vector<PlaceZone::Change> PlaceZone::changesIn(int utcYear) const
{
    if (!valid())
        return {};
    std::vector<Change> out;
    // Changes before m_firstChange are dropped, matching the cutoff in at.
    for (const Change& c : cachedYear(utcYear).changes)
        if (c.atUtc >= m_firstChange)
            out.push_back(c);
    return out;
}

DSTDays ZoneDSTDays(const PlaceZone& zone, double standardOffsetHours, int year)
{
    const std::optional<PlaceZone::Reading> first = zone.yearStart(year);
    // No reading at the year's start, an invalid zone included, gives default DSTDays.
    if (!first)
        return {};
    // A reading counts as daylight when its offset exceeds this standard, not by the zone's own
    // daylight flag.
    const int standard = static_cast<int>(std::lround(standardOffsetHours * 3600.0));
    const auto ahead = [standard](const PlaceZone::Reading& r) { return r.offsetSeconds > standard; };
    bool isAhead = ahead(*first);
    const bool aheadAtStart = isAhead;
    int start = 0, end = 0;
    for (const PlaceZone::Change& c : zone.changesIn(year)) {
        // Only changes crossing the standard line count; one between two daylight offsets is
        // ignored.
        if (ahead(c.reading) == isAhead)
            continue;
        isAhead = !isAhead;
        // The change dated in local standard time.
        qint64 local = c.atUtc + qint64(standard) * 1000;
        qint64 days = local / kDayMSecs;
        if (local % kDayMSecs < 0)
            --days;
        const platform::CivilDate d = platform::civilFromDays(days);
        // A change that falls in the neighbouring year in local standard time is clamped to day 1
        // or 366.
        const int dayOfYear = d.year < year ? 1 : d.year > year ? 366 : QDate(d.year, d.month, d.day).dayOfYear();
        if (isAhead) {
            // The first onset and the last end of the year are kept.
            if (start == 0)
                start = dayOfYear;
        } else {
            end = dayOfYear;
        }
    }
    // With no crossing, a year spent ahead gives {1, 1} and a year at standard gives default
    // DSTDays.
    if (start == 0 && end == 0)
        return aheadAtStart ? DSTDays{1, 1} : DSTDays{};
    // Southern example: ahead on January 1, back to standard on day 95, ahead again on day 278
    // gives {278, 95}; without the restart it gives {367, 95}. Northern: starting day 88 with no
    // end gives {88, 367}.
    if (start == 0)
        start = 367; // ahead from the year's start until `end`
    if (end == 0 || (!aheadAtStart && end < start))
        end = 367;   // ahead from `start` to the year's end
    return {start, end};
}

std::optional<qint64> PlaceZone::utcOfLocal(const QDate& date, const QTime& time) const
{
    if (!valid() || !date.isValid() || !time.isValid())
        return std::nullopt;
    // Date and time are encoded as if UTC, giving a plain millisecond count that each offset
    // shifts.
    const qint64 local = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    // The offsets a day either side cover every reading of the day: a
    // reading that one of them maps back onto itself is a real one.
    const std::optional<Reading> before = at(local - kDayMSecs);
    const std::optional<Reading> after = at(local + kDayMSecs);
    if (!before || !after)
        return std::nullopt;
    // The earlier-day offset is tried first, so in a repeated hour the first occurrence is
    // returned.
    for (const int offset : {before->offsetSeconds, after->offsetSeconds}) {
        const qint64 utc = local - qint64(offset) * 1000;
        const std::optional<Reading> r = at(utc);
        if (r && r->offsetSeconds == offset)
            return utc;
    }
    // Skipped by a change: the clock reading is read with the old offset.
    return local - qint64(before->offsetSeconds) * 1000;
}

} // namespace worldtime
