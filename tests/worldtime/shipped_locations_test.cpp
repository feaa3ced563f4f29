// The location files the program ships with load and make sense.

#include "worldtime/dst_rules.h"
#include "worldtime/location_editor.h"
#include "worldtime/location_files.h"
#include "worldtime/place_zones.h"

#include "platform/ini_file.h"
#include "platform/program_folder.h"

#include <QDateTime>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <QFile>

using namespace worldtime;

namespace {

// Every test here reads the program's shipped data from the factory home folder, set when the
// tests are built.
const QString kHome = QStringLiteral(ORVANE_FACTORY_HOME);

} // namespace

// TimeZones.TXT lines must rise by offset within -12..+14. Each region file must load with its
// stated count, and every record must have sensible coordinates, a valid zone line and, where it
// has a rule, two distinct daylight-saving days in 2026.
TEST(ShippedLocations, ZonesRegionsAndRulesAreSound)
{
    QString error;
    const QStringList zones = ReadTimeZones(kHome, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_GE(zones.size(), 38);
    // This starts below any allowed offset, so the first line always passes the ordering check.
    double previous = -100;
    for (const QString& z : zones) {
        const double offset = ZoneOffset(z);
        // Strictly greater, so no two lines may share an offset.
        EXPECT_GT(offset, previous) << z.toStdString(); // ascending, one line per offset
        EXPECT_GE(offset, -12);
        EXPECT_LE(offset, 14);
        previous = offset;
    }

    for (int i = 0; i < kRegionCount; ++i) {
        const Region region = *RegionFromIndex(i);
        SCOPED_TRACE(RegionCaption(region).toStdString());
        const LocationFile file = ReadRegion(kHome, region);
        ASSERT_TRUE(file.error.isEmpty());
        EXPECT_EQ(file.count, static_cast<int>(file.records.size()));
        // The UK file needs 30 records, regions from index 9 on need 8, and the rest need 20.
        const std::size_t minimum = region == Region::UnitedKingdom ? 30 : (i >= 9 ? 8 : 20);
        EXPECT_GE(file.records.size(), minimum);
        for (const LocationRecord& r : file.records) {
            SCOPED_TRACE(r.City.toStdString());
            EXPECT_FALSE(r.City.isEmpty());
            EXPECT_LE(r.Country.size(), 15);
            const double lat = FieldNumber(r.Latitude);
            const double lon = FieldNumber(r.Longitude);
            // Coordinates are stored unsigned, and the hemisphere comes from the NS and WE fields
            // checked below.
            EXPECT_TRUE(lat >= 0 && lat <= 90);
            EXPECT_TRUE(lon >= 0 && lon <= 180);
            EXPECT_TRUE(r.NS == "N" || r.NS == "S");
            EXPECT_TRUE(r.WE == "W" || r.WE == "E");
            const int zone = FieldInteger(r.TimeZone);
            // TimeZone is a 1-based line number into the zone list just read.
            EXPECT_TRUE(zone >= 1 && zone <= zones.size());
            const DSTRule rule = RuleOf(r);
            if (rule.present) {
                const DSTDays days = DSTDaysOf(rule, 2026);
                EXPECT_GT(days.start, 0);
                EXPECT_GT(days.end, 0);
                EXPECT_NE(days.start, days.end);
            }
        }
    }
}

TEST(ShippedLocations, HomeIsLondonAndTheSettingsPointAtIt)
{
    // The memorised file holds eight places, one of them marked as home.
    const LocationFile memorised = ReadRegion(kHome, Region::Memorised);
    ASSERT_EQ(memorised.records.size(), 8u);
    const int home = HomeIndex(memorised.records);
    ASSERT_GE(home, 0);
    EXPECT_EQ(memorised.records[static_cast<std::size_t>(home)].City, "London");
    const platform::IniFile schemes =
        platform::IniFile::load(platform::resolvePath(kHome, QStringLiteral("Data\\SCHEMES.INI")));
    // The settings give the home's place in two ways, one counted from 1 and one from 0: a home at
    // index 2 reads 3 here and 2 under Location Code.
    EXPECT_EQ(schemes.readInteger("Location", "Mem Location:", 0), home + 1);
    EXPECT_EQ(schemes.readInteger("Location", "Continent:", 0), static_cast<int>(Region::Memorised));
    EXPECT_EQ(schemes.readInteger("Location", "Location Code:", 0), home);

    // London's rule: last Sunday in March to last Sunday in October.
    const DSTRule rule = RuleOf(memorised.records[static_cast<std::size_t>(home)]);
    EXPECT_EQ(rule, (DSTRule{true, 0, 6, 3, 0, 6, 10}));
    const QStringList zones = ReadTimeZones(kHome);
    EXPECT_EQ(ToNumeric(memorised.records[static_cast<std::size_t>(home)], zones).utcOffsetHours, 0);
}

// Every place the program ships with, and every zone name its files use,
// against the system's zone database as Python's zoneinfo reads it: the
// zone loads here (through the database's links where this system's
// time-zone reader does not list the name), agrees with the place's record
// so that the clock follows it, and gives the database's offset at moments
// around changes and in the 1980s. A place named after a zone of the
// database that lies within 100 km of it must be in that zone.
TEST(ShippedLocations, EveryPlaceZoneLoadsAndAgreesWithTheZoneDatabase)
{
    // The moments of the check are one in the 1985 rules, winter and summer 2027, and 2027
    // readings on either side of the European changes (01:00 UTC on 28 March and 31 October) and
    // after the North American autumn change.
    const qint64 instants[] = {
        QDateTime(QDate(1985, 7, 1), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch(),
        QDateTime(QDate(2027, 1, 15), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch(),
        QDateTime(QDate(2027, 3, 28), QTime(0, 30), Qt::UTC).toMSecsSinceEpoch(),
        QDateTime(QDate(2027, 3, 28), QTime(1, 30), Qt::UTC).toMSecsSinceEpoch(),
        QDateTime(QDate(2027, 7, 15), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch(),
        QDateTime(QDate(2027, 10, 31), QTime(0, 30), Qt::UTC).toMSecsSinceEpoch(),
        QDateTime(QDate(2027, 11, 7), QTime(8, 30), Qt::UTC).toMSecsSinceEpoch(),
    };
    const QStringList zoneLines = ReadTimeZones(kHome);
    const ZoneIndex index = ZoneIndex::Read(kHome);
    ASSERT_GT(index.size(), 400);

    // The places, and the zone names of the zone files themselves.
    struct Place {
        QString city;
        double latitude = 0;
        // The records store longitude as degrees west, so it is negated below.
        double longitude = 0; // east positive, as the database has them
        QString zone;
    };
    std::vector<Place> places;
    for (int i = 0; i < kRegionCount; ++i) {
        for (const LocationRecord& r : ReadRegion(kHome, *RegionFromIndex(i)).records) {
            SCOPED_TRACE(r.City.toStdString() + ", " + r.Country.toStdString());
            const QString id = index.zoneIdOf(r);
            EXPECT_FALSE(id.isEmpty()) << "no zone";
            const int line = FieldInteger(r.TimeZone);
            ASSERT_TRUE(line >= 1 && line <= zoneLines.size());
            // Loads, and agrees with the record's standard offset.
            EXPECT_TRUE(ZoneOfRecord(index, r, ZoneOffset(zoneLines.at(line - 1))).valid()) << id.toStdString();
            const NumericLocation n = ToNumeric(r, zoneLines);
            places.push_back({r.City, n.latitudeNorthDeg, -n.longitudeWestDeg, id});
        }
    }
    QSet<QString> ids;
    // Both the shipped and the user zone lists are scanned. A file that is missing is skipped, and
    // the trimming drops any carriage return.
    for (const QString& name : {kZonesFile, kUserZonesFile}) {
        QFile f(platform::resolvePath(kHome, name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> fields = line.trimmed().split('\t');
            if (fields.size() >= 4 && !fields.at(3).trimmed().isEmpty())
                ids.insert(QString::fromUtf8(fields.at(3).trimmed()));
        }
    }
    ASSERT_GT(ids.size(), 100);

    // The oracle: one Python run. Input: "zone" lines, then "place" lines;
    // output: the zone's offsets at the instants, and for a place the
    // database zone it is named after, if any.
    QString input;
    // The order of zone lines does not matter, because each answer repeats its id. Place lines are
    // answered in input order.
    for (const QString& id : ids)
        input += QStringLiteral("zone\t%1\n").arg(id);
    for (const Place& p : places)
        input += QStringLiteral("place\t%1\t%2\t%3\n").arg(p.city).arg(p.latitude, 0, 'f', 4).arg(p.longitude, 0, 'f', 4);
    QStringList instantArgs;
    for (const qint64 t : instants)
        instantArgs << QString::number(t / 1000);
    // zone.tab coordinates are split at the last sign into latitude and longitude, with degrees of
    // two or three digits and optional seconds. fold strips accents, lowercases and turns spaces
    // into underscores, so a city is compared with the last part of a zone name. Distance is by
    // the haversine formula on a 6371 km Earth, and the last zone within 100 km wins.
    const char* script = R"(
import sys, math, unicodedata, datetime, zoneinfo
instants = [datetime.datetime.fromtimestamp(int(t), datetime.timezone.utc) for t in sys.argv[1:]]
def fold(name):
    return unicodedata.normalize('NFKD', name).encode('ascii', 'ignore').decode().lower().replace(' ', '_')
tab = []
for line in open('/usr/share/zoneinfo/zone.tab', encoding='utf-8'):
    if line.startswith('#'): continue
    code, coords, zone = line.rstrip('\n').split('\t')[:3]
    def angle(text):
        sign = -1 if text[0] == '-' else 1
        d = text[1:]
        deg_digits = 2 if len(d) in (4, 6) else 3
        deg, rest = int(d[:deg_digits]), d[deg_digits:]
        return sign * (deg + int(rest[:2]) / 60 + (int(rest[2:4]) / 3600 if len(rest) > 2 else 0))
    split = max(coords.rfind('+'), coords.rfind('-'))
    tab.append((zone, angle(coords[:split]), angle(coords[split:])))
for line in sys.stdin.read().splitlines():
    kind, *rest = line.split('\t')
    if kind == 'zone':
        tz = zoneinfo.ZoneInfo(rest[0])
        print('zone\t' + rest[0] + '\t' + '\t'.join(str(int(t.astimezone(tz).utcoffset().total_seconds())) for t in instants))
    else:
        city, lat, lon = rest[0], float(rest[1]), float(rest[2])
        named = ''
        for zone, zlat, zlon in tab:
            if fold(zone.rsplit('/', 1)[-1]) != fold(city): continue
            a = math.sin(math.radians(zlat - lat) / 2) ** 2 + math.cos(math.radians(lat)) * math.cos(math.radians(zlat)) * math.sin(math.radians(zlon - lon) / 2) ** 2
            if 2 * 6371 * math.asin(math.sqrt(a)) < 100: named = zone
        print('place\t' + city + '\t' + named)
)";
    // The system's Python reads the system's zone database.
    QProcess python;
    // The system interpreter is preferred, otherwise python3 is looked up on the PATH.
    const QString program = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                              : QStringLiteral("python3");
    python.start(program, QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + instantArgs);
    if (!python.waitForStarted(20000))
        GTEST_SKIP() << "python3 is not installed";
    python.write(input.toUtf8());
    // Closing stdin gives the script its end of input, without which sys.stdin.read would not
    // return.
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();

    int zonesSeen = 0;
    std::size_t placeAt = 0;
    for (const QString& line : QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.at(0) == QLatin1String("zone")) {
            ++zonesSeen;
            const QString& id = f.at(1);
            SCOPED_TRACE(id.toStdString());
            const PlaceZone zone(id);
            ASSERT_TRUE(zone.valid()) << "does not load";
            // Each zone line holds the kind, the id and one offset per instant.
            ASSERT_EQ(f.size(), 2 + static_cast<qsizetype>(std::size(instants)));
            for (std::size_t i = 0; i < std::size(instants); ++i) {
                const std::optional<PlaceZone::Reading> r = zone.at(instants[i]);
                // Only the 1985 moment may be before the zone's recorded changes; every later one
                // must give a reading.
                if (!r && i == 0)
                    continue; // a zone whose recorded changes start later
                ASSERT_TRUE(r.has_value()) << "instant " << i;
                EXPECT_EQ(r->offsetSeconds, f.at(2 + static_cast<qsizetype>(i)).toInt())
                    << QDateTime::fromMSecsSinceEpoch(instants[i], Qt::UTC).toString(Qt::ISODate).toStdString();
            }
        } else {
            // Place answers come back in the order the places were written, so a running count
            // pairs each one with its place.
            ASSERT_LT(placeAt, places.size());
            const Place& p = places[placeAt++];
            const QString named = f.value(2);
            if (!named.isEmpty()) {
                // Both names go through LoadableZoneId, so a link and the zone it points to count
                // as the same zone.
                EXPECT_EQ(LoadableZoneId(p.zone), LoadableZoneId(named)) << p.city.toStdString() << " is in " << p.zone.toStdString();
            }
        }
    }
    // Each distinct zone id and each place must have been answered exactly once.
    EXPECT_EQ(zonesSeen, ids.size());
    EXPECT_EQ(placeAt, places.size());
}
