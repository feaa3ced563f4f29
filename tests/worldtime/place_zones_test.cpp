#include "worldtime/place_zones.h"
#include "worldtime/world_places.h"

#include "platform/zone_links.h"

#include <QDir>
#include <QLocale>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace worldtime;

namespace {

// A place on a fixed offset with no rule of its own: whatever changes it
// shows comes from its zone.
LocationRecord place(const QString& city, const char* zoneLine, const char* slot)
{
    LocationRecord r;
    r.City = city;
    r.Country = QStringLiteral("Test");
    r.Latitude = "50.00";
    r.NS = "N";
    r.Longitude = "10.00";
    r.WE = "E";
    r.TimeZone = zoneLine;
    r.DST = "No";
    r.DSTStartDay = r.DSTStartWeekday = r.DSTStartMonth = "0";
    r.DSTEndDay = r.DSTEndWeekday = r.DSTEndMonth = "0";
    r.Slot = slot;
    return r;
}

// TimeZones.TXT lines the records below point at: UTC, -05:00 and the
// standard offset of the zone under test.
QStringList zoneLines(const QString& zoneId)
{
    const QTimeZone z(zoneId.toUtf8());
    const int std = std::min(z.offsetFromUtc(QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC)),
                             z.offsetFromUtc(QDateTime(QDate(2026, 7, 15), QTime(12, 0), Qt::UTC)));
    const int hundredths = std::abs(std) / 36;
    const QString offset = QStringLiteral("(%1%2.%3) zone")
                               .arg(std < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                               .arg(hundredths / 100, 2, 10, QLatin1Char('0'))
                               .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    return {QStringLiteral("(+00.00) UTC"), QStringLiteral("(-05.00) UTC-05:00"), offset};
}

// A home on UTC (its clock is the moment itself) and one place named after
// its zone, with the index that gives the place that zone. The place's
// record has the zone's own standard offset unless `zoneLine` says another.
std::vector<WorldPlace> homeAndZonePlace(const QString& zoneId, const char* zoneLine = nullptr)
{
    std::vector<WorldPlace> places =
        WorldPlacesOf({place(QStringLiteral("Greenwich"), "1", "8"), place(zoneId, zoneLine ? zoneLine : "3", "1")},
                      zoneLines(zoneId), 2027);
    AttachZones(places, ZoneIndex::fromText(QStringLiteral("Test.TXT\tGreenwich\tTest\tUTC\r\n") + QStringLiteral("Test.TXT\t")
                                            + zoneId + QStringLiteral("\tTest\t") + zoneId + QStringLiteral("\r\n")));
    return places;
}

QString dateText(const QDate& d)
{
    return QLocale::c().toString(d, QStringLiteral("ddd d MMM yyyy"));
}

struct ZoneChange {
    QString zone;
    QDateTime utc;
    QDateTime local;
    int offsetMinutes = 0;
    bool dst = false;
};

// zone_changes.csv: Python's zoneinfo at the minutes around every change of
// 2026 and 2027 of ten zones (see make_zone_changes.py beside it).
std::vector<ZoneChange> readZoneChanges()
{
    std::vector<ZoneChange> rows;
    QFile f(QStringLiteral(ORVANE_ZONE_CHANGES));
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList c = lines[i].trimmed().split(QLatin1Char(','));
        if (c.size() != 5)
            continue;
        const QString form = QStringLiteral("yyyy-MM-dd HH:mm");
        rows.push_back({c[0], QDateTime::fromString(c[1], form), QDateTime::fromString(c[2], form), c[3].toInt(),
                        c[4] == QLatin1String("1")});
    }
    return rows;
}

} // namespace

TEST(PlaceZones, IndexIsReadLenientlyAndMatchesCityAndCountry)
{
    const ZoneIndex index = ZoneIndex::fromText(QStringLiteral(
        "UK.TXT\tLondon\tEngland\tEurope/London\r\n"
        "a line without fields\n"
        "Asia.TXT\tKathmandu\tNepal\n"                       // no zone
        "Europe.TXT\t  Paris \tFrance\t Europe/Paris \n"      // spaces around fields
        "X.TXT\tSpringfield\tUSA\tAmerica/Chicago\n"
        "Y.TXT\tSpringfield\tUSA\tAmerica/New_York\n"         // one name, two zones
        "Z.TXT\tLondon\tEngland\tEurope/London\n"));          // repeated, same zone
    struct Case {
        const char* city;
        const char* country;
        const char* zone;
    } const cases[] = {
        {"London", "England", "Europe/London"}, {"london", "ENGLAND", "Europe/London"},
        {"Paris", "France", "Europe/Paris"},    {"Kathmandu", "Nepal", ""},
        {"Springfield", "USA", ""},            {"London", "Canada", ""},
    };
    for (const Case& c : cases) {
        LocationRecord r;
        r.City = QString::fromUtf8(c.city);
        r.Country = QString::fromUtf8(c.country);
        EXPECT_EQ(index.zoneIdOf(r), QString::fromUtf8(c.zone)) << c.city << ", " << c.country;
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(ZoneIndex::Read(dir.path()).size(), 0); // no file: every place keeps its rule
}

// The user's zones: stored a line a place under the file's lock, beside the
// choices another writer stored, standing before Zones.TXT (an empty one
// puts the place on its rule); a file that cannot be read is kept as it is.
TEST(PlaceZones, UserChoicesAreStoredAndStandBeforeTheShippedZones)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + "/";
    ASSERT_TRUE(QDir().mkpath(folder + "Data"));
    QFile shipped(folder + "Data/Zones.TXT");
    ASSERT_TRUE(shipped.open(QIODevice::WriteOnly));
    shipped.write("User Defined.TXT\tUluru\tAustralia\tAustralia/Darwin\r\n"
                  "UK.TXT\tLondon\tEngland\tEurope/London\r\n");
    shipped.close();
    QFile other(folder + "Data/User Zones.TXT");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("User Defined.TXT\tKatoomba\tAustralia\tAustralia/Sydney\r\n");
    other.close();

    LocationRecord uluru;
    uluru.City = "Uluru";
    uluru.Country = "Australia";
    LocationRecord bergen;
    bergen.City = "Bergen";
    bergen.Country = "Norway";
    ASSERT_EQ(StoreUserZone(folder, uluru, ""), "");
    ASSERT_EQ(StoreUserZone(folder, bergen, "Europe/Paris"), "");
    ASSERT_EQ(StoreUserZone(folder, bergen, "Europe/Oslo"), ""); // replaces its line
    LocationRecord broken;
    broken.City = "Tab\tCity";
    broken.Country = "Line\nLand";
    ASSERT_EQ(StoreUserZone(folder, broken, "Europe/Rome"), ""); // still one line of four fields
    LocationRecord saoPaulo;
    saoPaulo.City = QString::fromUtf8(" S\u00e3o Paulo ");
    saoPaulo.Country = "Brazil";
    ASSERT_EQ(StoreUserZone(folder, saoPaulo, "America/Sao_Paulo"), "");
    struct Case {
        const char* city;
        const char* country;
        const char* zone;
    } const cases[] = {
        {"Uluru", "Australia", ""},
        {"Bergen", "Norway", "Europe/Oslo"},
        {"Katoomba", "Australia", "Australia/Sydney"},
        {"London", "England", "Europe/London"},
        // Names match in any letter case, beyond ASCII too.
        {"lONDON", "ENGLAND", "Europe/London"},
        {"S\u00c3O PAULO", "brazil", "America/Sao_Paulo"},
    };
    const ZoneIndex index = ZoneIndex::Read(folder);
    for (const Case& c : cases) {
        LocationRecord r;
        r.City = QString::fromUtf8(c.city);
        r.Country = c.country;
        EXPECT_EQ(index.zoneIdOf(r), c.zone) << c.city;
        // The index of the one place, as the home is read, says the same.
        EXPECT_EQ(ZoneIndex::Read(folder, r).zoneIdOf(r), c.zone) << c.city;
    }
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    const QList<QByteArray> stored = other.readAll().split('\n');
    EXPECT_EQ(stored.size(), 6); // five lines and the end
    for (qsizetype i = 0; i + 1 < stored.size(); ++i)
        EXPECT_EQ(stored[i].count('\t'), 3) << stored[i].toStdString();
    other.close();

    ASSERT_TRUE(other.remove());
    ASSERT_TRUE(QDir().mkpath(folder + "Data/User Zones.TXT"));
    EXPECT_NE(StoreUserZone(folder, bergen, "Europe/Oslo"), "");
    EXPECT_TRUE(QFileInfo(folder + "Data/User Zones.TXT").isDir());

    // The nearest shipped place's zone, from the factory folder.
    const QString factory = QStringLiteral(ORVANE_FACTORY_HOME "/");
    const ZoneIndex shippedIndex = ZoneIndex::Read(factory);
    EXPECT_EQ(NearestShippedZone(factory, shippedIndex, 51.4, 0.3), "Europe/London");
    EXPECT_EQ(NearestShippedZone(factory, shippedIndex, -33.7, -150.3), "Australia/Sydney");
    EXPECT_EQ(NearestShippedZone(folder, ZoneIndex(), 0, 0), "");

    // Every shipped place, in its own letters and in capitals (Juárez, León
    // and Kazan' fold outside ASCII), has the same zone in the index of that
    // one place as in the whole index.
    QFile zones(factory + "Data/Zones.TXT");
    ASSERT_TRUE(zones.open(QIODevice::ReadOnly));
    int places = 0;
    for (const QByteArray& line : zones.readAll().split('\n')) {
        const QStringList f = QString::fromUtf8(line).split('\t');
        if (f.size() < 4)
            continue;
        for (const bool upper : {false, true}) {
            LocationRecord r;
            r.City = upper ? f[1].toUpper() : f[1];
            r.Country = upper ? f[2].toUpper() : f[2];
            EXPECT_EQ(ZoneIndex::Read(factory, r).zoneIdOf(r), shippedIndex.zoneIdOf(r)) << r.City.toStdString();
        }
        ++places;
    }
    EXPECT_GT(places, 400);
}

// The quick look in the system's zone table never calls a zone known that
// the time-zone reader does not know, and finds the zones the shipped places
// name.
TEST(PlaceZones, ZoneTableAgreesWithTheTimeZoneReader)
{
    QList<QByteArray> names = QTimeZone::availableTimeZoneIds();
    for (auto it = platform::SystemZoneLinks().cbegin(); it != platform::SystemZoneLinks().cend(); ++it)
        names << it.key().toUtf8() << it.value().toUtf8();
    names << "" << "Europe" << "Europe/London " << " Europe/London" << "europe/london" << "GB" << "#" << "UTC"
          << "UTC+01:00" << "51.5+0.13" << "Europe/London\tx";
    int listed = 0;
    for (const QByteArray& name : names) {
        if (platform::ZoneTableLists(name)) {
            ++listed;
            EXPECT_TRUE(QTimeZone::isTimeZoneIdAvailable(name)) << name.constData();
        }
    }
    if (QFile::exists(QStringLiteral("/usr/share/zoneinfo/zone.tab"))) {
        EXPECT_GT(listed, 300);
        for (const char* zone : {"Europe/London", "America/New_York", "Australia/Sydney", "Asia/Kolkata"})
            EXPECT_TRUE(platform::ZoneTableLists(zone)) << zone;
        EXPECT_EQ(LoadableZoneId(QStringLiteral("Europe/London")), QStringLiteral("Europe/London"));
    }
}

TEST(PlaceZones, UnknownZoneLeavesThePlaceOnItsRule)
{
    std::vector<WorldPlace> places = homeAndZonePlace(QStringLiteral("Nowhere/Atlantis"));
    EXPECT_FALSE(places[1].zone.valid());
    EXPECT_EQ(TimeSourceText(places[1]), "rule");
    // A record whose standard offset is not its zone's was edited: it keeps its own.
    places = homeAndZonePlace(QStringLiteral("Europe/London"), "2");
    EXPECT_FALSE(places[1].zone.valid());
    places = homeAndZonePlace(QStringLiteral("America/New_York"), "2");
    ASSERT_TRUE(places[1].zone.valid()) << "the system's tzdata is needed";
    EXPECT_EQ(TimeSourceText(places[1]), "America/New_York");
}

// Every place's clock against Python's zoneinfo at the minutes around each
// change of 2026 and 2027, in both hemispheres and both directions,
// half-hour and 45-minute offsets and a half-hour summer time included.
TEST(PlaceZones, WorldClocksMatchTheZoneDatabaseAroundEveryChange)
{
    const std::vector<ZoneChange> rows = readZoneChanges();
    ASSERT_GT(rows.size(), 200u);
    WorldClockSettings s;
    s.use24h = true;
    for (const ZoneChange& row : rows) {
        SCOPED_TRACE(testing::Message() << qPrintable(row.zone) << " at " << qPrintable(row.utc.toString(Qt::ISODate)) << " UTC");
        const std::vector<WorldPlace> places = homeAndZonePlace(row.zone);
        ASSERT_TRUE(places[1].zone.valid());
        const auto views = UpdateWorldClocks(places, row.utc, s, nullptr);
        EXPECT_EQ(views[1].time, row.local.toString(QStringLiteral("HH:mm")));
        EXPECT_EQ(views[1].date, dateText(row.local.date()));
        EXPECT_EQ(views[1].inDst, row.dst);
        EXPECT_TRUE(views[1].fromZone);
        const auto reading = places[1].zone.at(QDateTime(row.utc.date(), row.utc.time(), Qt::UTC).toMSecsSinceEpoch());
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->offsetSeconds, row.offsetMinutes * 60);
    }
}

// With a zone's place as home, every clock reading of the days around its
// changes is shown as a time that exists there: a skipped reading moves on
// past the gap, and what is shown maps back onto itself.
TEST(PlaceZones, NoShownTimeIsOneTheZoneSkips)
{
    WorldClockSettings s;
    s.use24h = true;
    const std::vector<ZoneChange> rows = readZoneChanges();
    ASSERT_FALSE(rows.empty());
    QString lastZone;
    QDate lastDay;
    int checked = 0;
    for (const ZoneChange& row : rows) {
        if (row.zone == lastZone && row.local.date() == lastDay)
            continue;
        lastZone = row.zone;
        lastDay = row.local.date();
        std::vector<WorldPlace> places = homeAndZonePlace(row.zone);
        std::swap(places[0].home, places[1].home);
        const QTimeZone& zone = places[1].zone.zone();
        for (QDateTime clock(lastDay, QTime(0, 0)); clock.date() == lastDay; clock = clock.addSecs(60)) {
            const auto views = UpdateWorldClocks(places, clock, s, nullptr);
            const QTime shown = QTime::fromString(views[1].time, QStringLiteral("HH:mm"));
            const QDate shownDate = QLocale::c().toDate(views[1].date, QStringLiteral("ddd d MMM yyyy"));
            const QDateTime there(shownDate, shown, zone);
            ASSERT_EQ(there.toTimeZone(zone).time(), shown) << qPrintable(row.zone) << " home clock "
                                                            << qPrintable(clock.toString(Qt::ISODate));
            if (zone.offsetFromUtc(there) == zone.offsetFromUtc(there.addSecs(-3600))) {
                EXPECT_EQ(shown, QTime(clock.time().hour(), clock.time().minute())); // no gap: shown as read
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 10000);
}

// Years when the rules were others than today's, and the time before a
// zone's first change (local mean time is not shown).
TEST(PlaceZones, HistoricalOffsetsComeFromTheZone)
{
    WorldClockSettings s;
    s.use24h = true;
    struct Case {
        const char* zone;
        const char* zoneLine; // the record's standard offset
        const char* utc;
        const char* local;
        bool dst;
    } const cases[] = {
        // New York changed on the first Sunday of April in 2003.
        {"America/New_York", "2", "2003-04-01 12:00", "2003-04-01 07:00", false},
        {"America/New_York", "2", "2003-04-07 12:00", "2003-04-07 08:00", true},
        // British Standard Time: an hour ahead of GMT all year, 1968-71.
        {"Europe/London", "1", "1970-01-01 12:00", "1970-01-01 13:00", false},
        {"Europe/London", "1", "1975-05-01 12:00", "1975-05-01 13:00", true},
        {"Europe/London", "1", "1975-01-01 12:00", "1975-01-01 12:00", false},
        // Before 1883 New York kept local mean time: the record's -05:00 is shown.
        {"America/New_York", "2", "1850-06-01 12:00", "1850-06-01 07:00", false},
        {"America/New_York", "2", "1753-01-01 12:00", "1753-01-01 07:00", false},
        // Far ahead, from the zone's standing rule.
        {"America/New_York", "2", "2150-07-01 12:00", "2150-07-01 08:00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << " at " << c.utc);
        const std::vector<WorldPlace> places = homeAndZonePlace(QString::fromUtf8(c.zone), c.zoneLine);
        const QString form = QStringLiteral("yyyy-MM-dd HH:mm");
        const auto views = UpdateWorldClocks(places, QDateTime::fromString(QString::fromUtf8(c.utc), form), s, nullptr);
        const QDateTime local = QDateTime::fromString(QString::fromUtf8(c.local), form);
        EXPECT_EQ(views[1].time, local.toString(QStringLiteral("HH:mm")));
        EXPECT_EQ(views[1].date, dateText(local.date()));
        EXPECT_EQ(views[1].inDst, c.dst);
    }
}

// "Always" and "never" keep applying to the record's standard offset.
TEST(PlaceZones, ForcedDaylightSavingModesIgnoreTheZone)
{
    const std::vector<WorldPlace> places = homeAndZonePlace(QStringLiteral("America/New_York"), "2");
    WorldClockSettings s;
    s.dstMode = DaylightMode::Manual; // the home's 12:00 is 11:00 UTC, New York's 06:00 EST plus the forced hour
    EXPECT_EQ(UpdateWorldClocks(places, QDateTime(QDate(2027, 1, 15), QTime(12, 0)), s, nullptr)[1].time, "07:00");
    s.dstMode = DaylightMode::None;
    EXPECT_EQ(UpdateWorldClocks(places, QDateTime(QDate(2027, 7, 15), QTime(12, 0)), s, nullptr)[1].time, "07:00");
}

// The home's daylight-saving days from its zone, as the rule reckoning
// takes them (days of the year; 367 past the year's end).
TEST(PlaceZones, HomeDaylightSavingDaysOfAYear)
{
    struct Case {
        const char* zone;
        double standard;
        int year;
        DSTDays days;
    } const cases[] = {
        {"America/New_York", -5, 2003, {96, 299}},  // 6 April - 26 October
        {"America/New_York", -5, 2027, {73, 311}},  // 14 March - 7 November
        {"Europe/London", 0, 1970, {1, 1}},         // ahead all year
        {"Europe/London", 0, 1968, {49, 367}},      // from 18 February on
        {"Europe/London", 0, 1971, {367, 304}},     // until 31 October
        {"Australia/Sydney", 10, 2027, {276, 94}},  // 3 October - 4 April
        {"Asia/Tokyo", 9, 2027, {0, 0}},
        {"America/New_York", -5, 1850, {0, 0}},     // before the first change
    };
    for (const Case& c : cases) {
        const PlaceZone zone{QString::fromUtf8(c.zone)};
        ASSERT_TRUE(zone.valid()) << c.zone;
        EXPECT_EQ(ZoneDSTDays(zone, c.standard, c.year), c.days) << c.zone << " " << c.year;
    }
    // The whole-year span reads as daylight saving on every day and hour.
    EXPECT_TRUE(ApplyDST({1, 1}, DaylightMode::Automatic, {1970, 1, 1}, 0).shifted);
    EXPECT_TRUE(ApplyDST({1, 1}, DaylightMode::Automatic, {1970, 12, 31}, 23).shifted);
    EXPECT_TRUE(ApplyDST({367, 304}, DaylightMode::Automatic, {1971, 10, 31}, 1).shifted);
    EXPECT_FALSE(ApplyDST({367, 304}, DaylightMode::Automatic, {1971, 11, 1}, 12).shifted);
}
