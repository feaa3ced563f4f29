#pragma once
// Zone identifiers of the known places and the local time they give.
//
// Data\Zones.TXT names the zone (from the system's zone database) of each
// shipped place, one line a place: region file, city, country and zone
// identifier, separated by tabs. The location lists themselves keep their
// fixed record layout; a place is matched to its zone by city and country.
// A missing or damaged file leaves every place on its stored rule.

#include "platform/file_lock.h"
#include "worldtime/dst_rules.h"
#include "worldtime/location_files.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace worldtime {

inline const QString kZonesFile = QStringLiteral("Data\\Zones.TXT");
// The zones the user chose for user-defined places, in the same layout. A
// line there stands before any line of Zones.TXT for the same city and
// country; an empty identifier says the place keeps its own rule.
inline const QString kUserZonesFile = QStringLiteral("Data\\User Zones.TXT");

class ZoneIndex {
public:
    // Reads Zones.TXT and then User Zones.TXT leniently: lines without four
    // fields are passed over, a missing or unreadable file adds nothing.
    [[nodiscard]] static ZoneIndex Read(const QString& programFolder);
    // The same holding only the lines of `place`'s city: all that
    // zoneIdOf(place) needs, without building the index of every place.
    [[nodiscard]] static ZoneIndex Read(const QString& programFolder, const LocationRecord& place);
    [[nodiscard]] static ZoneIndex fromText(const QString& text);
    // The user's choices of `text` over this index: each line replaces the
    // index's zone of its city and country (an empty identifier: none).
    void addUserChoices(const QString& text);

    // The identifier of the record's place, or "" when it has none (or when
    // the same city and country are given two different zones).
    [[nodiscard]] QString zoneIdOf(const LocationRecord& record) const;
    [[nodiscard]] qsizetype size() const { return m_zones.size(); }

private:
    // Only the lines whose city is `onlyCity` (case folded) when it is given.
    [[nodiscard]] static ZoneIndex fromText(const QString& text, const QString* onlyCity);
    void addUserChoices(const QString& text, const QString* onlyCity);
    [[nodiscard]] static ZoneIndex read(const QString& programFolder, const QString* onlyCity);

    QHash<QString, QString> m_zones;
};

// The zone identifiers the system knows, sorted.
[[nodiscard]] QStringList SystemZoneIds();

// The identifier under which the system loads the zone `id` names: `id`
// itself when the system lists it; else, through the zone database's links,
// the zone it is another name for (Europe/Kiev: Europe/Kyiv), or another
// name of that zone which the system does list (an older system's name for
// a zone renamed since). "" when none of them loads.
[[nodiscard]] QString LoadableZoneId(const QString& id);

// The zone of the shipped place nearest to a point (latitude north, longitude
// west positive, degrees) among the nine region lists of the program
// folder whose places the index gives a zone; "" when none has one.
[[nodiscard]] QString NearestShippedZone(const QString& programFolder, const ZoneIndex& index,
                                         double latitudeNorthDeg, double longitudeWestDeg);

// Records the user's choice of zone for a place (`zoneId` empty: none, the
// place keeps its rule) in User Zones.TXT: the file is locked, read again,
// the place's line replaced or added and the file written whole and
// atomically, so a choice another program stored meanwhile stays. A file
// that exists but cannot be read is not written over. Returns an empty
// string on success, else the reason.
[[nodiscard]] QString StoreUserZone(const QString& programFolder, const LocationRecord& place, const QString& zoneId);

// The versions of Zones.TXT and User Zones.TXT on disk: any save of either
// changes it, so a reader can tell when the index must be read again.
using ZoneFilesStamp = std::pair<platform::FileStamp, platform::FileStamp>;
[[nodiscard]] ZoneFilesStamp ZoneFilesStampOf(const QString& programFolder);

// A place's zone as the system knows it.
class PlaceZone {
public:
    PlaceZone() = default;
    // An identifier the system knows neither by itself nor through the
    // zone database's links (see LoadableZoneId) gives an invalid zone.
    explicit PlaceZone(const QString& id);

    [[nodiscard]] bool valid() const { return m_zone.isValid(); }
    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] const QTimeZone& zone() const { return m_zone; }
    // Whether both are copies of one zone, sharing the readings worked out.
    [[nodiscard]] bool sharesReadingsWith(const PlaceZone& other) const
    {
        return m_cache && m_cache == other.m_cache;
    }

    // Whether the zone's standard offset (the smaller of its mid-January and
    // mid-July 2026 offsets, as the shipped records were made) is the
    // record's. A record whose offset was edited keeps its own fields.
    [[nodiscard]] bool agreesWith(double standardOffsetHours) const;

    struct Reading {
        int offsetSeconds = 0; // east of UTC, daylight saving included
        bool inDst = false;
    };
    // The zone's offset at a moment (milliseconds since 1970 UTC). Before
    // the zone's first recorded change the database holds only local mean
    // time, which the program does not show: then there is no reading and
    // the place's stored standard offset applies.
    [[nodiscard]] std::optional<Reading> at(qint64 utcMSecs) const;

    // The moment (milliseconds since 1970 UTC) a local clock reading stands
    // for. A reading the zone skips is taken with the offset before the
    // skip; a repeated one as its first occurrence. No value before the
    // zone's first change.
    [[nodiscard]] std::optional<qint64> utcOfLocal(const QDate& date, const QTime& time) const;

    // The readings at the start of a UTC year and at each change within it.
    struct Change {
        qint64 atUtc = 0;
        Reading reading;
    };
    [[nodiscard]] std::optional<Reading> yearStart(int utcYear) const;
    [[nodiscard]] std::vector<Change> changesIn(int utcYear) const;

private:
    // The zone's changes of one UTC year, asked of the zone database once:
    // its look-ups are slow, and a clock asks every few seconds.
    struct Year {
        int year = 0;
        Reading start;
        std::vector<Change> changes;
    };
    struct Cache {
        std::mutex mutex;
        std::vector<Year> years; // the few most recently asked
    };
    [[nodiscard]] Year yearOf(int year) const;
    [[nodiscard]] Year cachedYear(int year) const;

    QString m_id;
    QTimeZone m_zone;
    qint64 m_firstChange = 0;
    std::shared_ptr<Cache> m_cache; // shared by the copies of one zone
};

// The zone a record's time comes from: the index's zone for it, where the
// system has that zone and it agrees with the record's standard offset;
// otherwise an invalid zone (the stored rule applies).
[[nodiscard]] PlaceZone ZoneOfRecord(const ZoneIndex& index, const LocationRecord& record,
                                     double standardOffsetHours);

// The zone's daylight-saving days of a year as the home's rule days: the day
// (of the year, in local standard time) its clocks go ahead of the record's
// standard offset and the day they come back. A year spent ahead all along
// (as in Britain in 1969) gives start 1 and end 1, which the rule reckoning
// reads as the whole year; a year that ends or begins ahead gives a start
// or end of 367. Both 0: no daylight saving that year, or a year before the
// zone's first change.
[[nodiscard]] DSTDays ZoneDSTDays(const PlaceZone& zone, double standardOffsetHours, int year);

} // namespace worldtime
