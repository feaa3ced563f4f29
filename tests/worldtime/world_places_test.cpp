#include "worldtime/world_places.h"

#include <gtest/gtest.h>

using namespace worldtime;

namespace {

LocationRecord record(const char* city, const char* country, const char* zone, const char* slot,
                      bool europeanRule = false)
{
    LocationRecord r;
    r.City = city;
    r.Country = country;
    r.Latitude = "50.00";
    r.NS = "N";
    r.Longitude = "10.00";
    r.WE = "E";
    r.TimeZone = zone;
    r.DST = europeanRule ? "Yes" : "No";
    r.DSTStartDay = "0"; r.DSTStartWeekday = "6"; r.DSTStartMonth = europeanRule ? "3" : "0";
    r.DSTEndDay = "0";   r.DSTEndWeekday = "6";   r.DSTEndMonth = europeanRule ? "10" : "0";
    r.Slot = slot;
    return r;
}

const QStringList kZones = {"(+00.00) UTC", "(+01.00) UTC+01:00", "(+05.50) UTC+05:30"};

} // namespace

TEST(WorldPlaces, LocalTimesDatesAndDifferencesFromHome)
{
    const std::vector<LocationRecord> memorised = {record("London", "England", "1", "8", true),
                                                   record("Mumbai", "India", "3", "1"),
                                                   record("Paris", "France", "2", "2", true)};
    const std::vector<WorldPlace> places = WorldPlacesOf(memorised, kZones, 2003);
    ASSERT_EQ(places.size(), 3u);
    EXPECT_TRUE(places[0].home);
    EXPECT_EQ(places[1].offsetText, "+05.50");

    WorldClockSettings s;
    s.use24h = true;
    const auto winter = UpdateWorldClocks(places, QDateTime(QDate(2003, 12, 31), QTime(23, 30)), s, nullptr);
    EXPECT_EQ(winter[0].time, "23:30");
    EXPECT_EQ(winter[0].difference, "0 hrs 0 mins");
    // Paris, an hour ahead, is already in the new year.
    EXPECT_EQ(winter[2].time, "00:30");
    EXPECT_EQ(winter[2].date, "Thu 1 Jan 2004");
    EXPECT_EQ(winter[2].difference, "+1 hrs 0 mins");
    EXPECT_EQ(winter[1].time, "05:00");
    EXPECT_EQ(winter[1].clockZoneCaption, "TZ: +05.50; +5 hrs 30 mins");
    EXPECT_EQ(winter[1].dif, (ClockDifference{5, 30}));
    EXPECT_EQ(winter[1].zoneCaption, "TZ: +05.50, 0 miles"); // no module, no distance

    // In summer the home clock is an hour on: India is 4 h 30 min ahead.
    const auto summer = UpdateWorldClocks(places, QDateTime(QDate(2003, 7, 1), QTime(12, 0)), s, nullptr);
    EXPECT_TRUE(summer[0].inDst);
    EXPECT_FALSE(summer[1].inDst);
    EXPECT_EQ(summer[1].time, "16:30");
    EXPECT_EQ(summer[1].difference, "+4 hrs 30 mins");
    EXPECT_EQ(summer[2].time, "13:00");

    s.dstMode = DaylightMode::None;
    const auto never = UpdateWorldClocks(places, QDateTime(QDate(2003, 7, 1), QTime(12, 0)), s, nullptr);
    EXPECT_FALSE(never[0].inDst);
    EXPECT_EQ(never[1].time, "17:30");
}

namespace {

struct Rule {
    const char* startDay; const char* startMonth; const char* endDay; const char* endMonth;
};

LocationRecord ruled(const char* city, const char* zone, const char* slot, Rule rule)
{
    LocationRecord r = record(city, "", zone, slot);
    r.DST = "Yes";
    r.DSTStartDay = rule.startDay; r.DSTStartWeekday = "6"; r.DSTStartMonth = rule.startMonth;
    r.DSTEndDay = rule.endDay;     r.DSTEndWeekday = "6";   r.DSTEndMonth = rule.endMonth;
    return r;
}

} // namespace

TEST(WorldPlaces, EachPlaceChangesAtItsOwnMoment)
{
    // Sundays: last of March and October (London), second of March and
    // first of November (North America), first of October and April (Sydney).
    const Rule europe{"0", "3", "0", "10"}, america{"2", "3", "1", "11"}, sydney{"1", "10", "1", "4"};
    // The zone field counts from 1.
    const QStringList zones = {"(+00.00) UTC", "(-05.00) UTC-05:00", "(-08.00) UTC-08:00", "(+10.00) UTC+10:00"};
    const auto placesWithHome = [&](int homeIndex) {
        std::vector<LocationRecord> r = {ruled("London", "1", "1", europe), ruled("New York", "2", "2", america),
                                         ruled("Los Angeles", "3", "3", america), ruled("Sydney", "4", "4", sydney)};
        r[static_cast<std::size_t>(homeIndex)].Slot = "8";
        return WorldPlacesOf(r, zones, 2027);
    };
    WorldClockSettings s;
    s.use24h = true;
    struct Case {
        int home;           // 0 London, 3 Sydney
        const char* now;    // the home's clock
        int place;
        const char* time;   // the place's clock
        const char* date;
    };
    const Case cases[] = {
        // 02:30 UTC on 14 March: North America changes later in the day.
        {0, "2027-03-14 02:30", 1, "21:30", "Sat 13 Mar 2027"},
        {0, "2027-03-14 02:30", 2, "18:30", "Sat 13 Mar 2027"},
        // New York changes at its own 02:00 (07:00 UTC), Los Angeles at 10:00 UTC.
        {0, "2027-03-14 06:59", 1, "01:59", "Sun 14 Mar 2027"},
        {0, "2027-03-14 07:00", 1, "03:00", "Sun 14 Mar 2027"},
        {0, "2027-03-14 09:59", 2, "01:59", "Sun 14 Mar 2027"},
        {0, "2027-03-14 10:00", 2, "03:00", "Sun 14 Mar 2027"},
        // Sydney's summer time ends at 16:00 UTC on 3 April (London on BST):
        // its 02:00-02:59 comes twice, once with each offset.
        {0, "2027-04-03 16:59", 3, "02:59", "Sun 4 Apr 2027"},
        {0, "2027-04-03 17:00", 3, "02:00", "Sun 4 Apr 2027"},
        // Sydney's summer time begins at 16:00 UTC on 2 October: 02:30 does not exist there.
        {0, "2027-10-02 17:30", 3, "03:30", "Sun 3 Oct 2027"},
        {0, "2027-10-02 16:59", 3, "01:59", "Sun 3 Oct 2027"},
        // With Sydney as home, London goes onto summer time at its own 02:00
        // (the rules' hour) on 28 March, not at Sydney's.
        {3, "2027-03-28 11:00", 0, "00:00", "Sun 28 Mar 2027"},
        {3, "2027-03-28 12:59", 0, "01:59", "Sun 28 Mar 2027"},
        {3, "2027-03-28 13:00", 0, "03:00", "Sun 28 Mar 2027"},
        // The home keeps its own change: London at its 02:00.
        {0, "2027-03-28 03:00", 0, "03:00", "Sun 28 Mar 2027"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.now << " place " << c.place);
        const std::vector<WorldPlace> places = placesWithHome(c.home);
        const QDateTime now = QDateTime::fromString(QString::fromLatin1(c.now), "yyyy-MM-dd HH:mm");
        const auto views = UpdateWorldClocks(places, now, s, nullptr);
        EXPECT_EQ(views[static_cast<std::size_t>(c.place)].time, c.time);
        EXPECT_EQ(views[static_cast<std::size_t>(c.place)].date, c.date);
    }
}
