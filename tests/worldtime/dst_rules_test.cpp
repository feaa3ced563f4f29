#include "worldtime/dst_rules.h"

#include "calendar/calendar_arith.h"

#include <gtest/gtest.h>

using namespace worldtime;
using platform::CivilDate;

namespace {

int doy(int y, int m, int d) { return calendar::DayOfYear(y, m, d); }

// Last Sunday in March to last Sunday in October, and the southern reverse.
const DSTRule kEurope{true, 0, 6, 3, 0, 6, 10};
const DSTRule kSouth{true, 0, 6, 10, 0, 6, 3};
constexpr DaylightMode kRule = DaylightMode::Automatic;
constexpr DaylightMode kAllYear = DaylightMode::Manual;
constexpr DaylightMode kNever = DaylightMode::None;

} // namespace

TEST(DSTRules, RuleDatesOfAYear)
{
    struct Case { int day, weekday, month, year; int expected; };
    const Case kCases[] = {
        {0, 6, 3, 2003, doy(2003, 3, 30)},   // last Sunday in March
        {0, 6, 10, 2003, doy(2003, 10, 26)}, // last Sunday in October
        {2, 6, 3, 2026, doy(2026, 3, 8)},    // second Sunday in March
        {1, 6, 11, 2026, doy(2026, 11, 1)},  // first Sunday in November
        {5, 6, 3, 2026, doy(2026, 3, 22)},   // "5th" acts as the 4th
        {31, 0, 5, 2003, doy(2003, 5, 26)},  // "31st" acts as the 4th
        {15, 7, 4, 2003, doy(2003, 4, 15)},  // a fixed date
        {29, 7, 2, 2004, 60},                // 29 February in a leap year
        {29, 7, 2, 2003, 0},                 // ... and none otherwise
        {1, 9, 3, 2003, 0},                  // weekday out of range
        {1, 6, 13, 2003, 0},                 // month out of range
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.day << "/" << c.weekday << "/" << c.month << "/" << c.year);
        EXPECT_EQ(DSTDayOfYear(c.day, c.weekday, c.month, c.year), c.expected);
    }
    EXPECT_EQ(DSTDaysOf(DSTRule{}, 2003), (DSTDays{0, 0}));
}

TEST(DSTRules, HoursOnTheChangeDaysAndBetween)
{
    const DSTDays north = DSTDaysOf(kEurope, 2003);
    const DSTDays south = DSTDaysOf(kSouth, 2003);
    struct Case { const char* what; DSTDays days; DaylightMode mode; CivilDate date; int hour; int clock; };
    const Case kCases[] = {
        {"start day before 02:00", north, kRule, {2003, 3, 30}, 1, 1},
        {"start day from 02:00", north, kRule, {2003, 3, 30}, 2, 3},
        {"end day before 02:00", north, kRule, {2003, 10, 26}, 1, 2},
        {"end day from 02:00", north, kRule, {2003, 10, 26}, 2, 2},
        {"summer", north, kRule, {2003, 7, 1}, 12, 13},
        {"winter", north, kRule, {2003, 12, 1}, 12, 12},
        {"south in January", south, kRule, {2003, 1, 15}, 12, 13},
        {"south in June", south, kRule, {2003, 6, 15}, 12, 12},
        {"south start before 02:00", south, kRule, {2003, 10, 26}, 1, 1},
        {"south start from 02:00", south, kRule, {2003, 10, 26}, 2, 3},
        {"south end before 02:00", south, kRule, {2003, 3, 30}, 1, 2},
        {"all year without a rule", {}, kAllYear, {2003, 12, 1}, 12, 13},
        {"all year in winter", north, kAllYear, {2003, 12, 1}, 12, 13},
        {"never in summer", north, kNever, {2003, 7, 1}, 12, 12},
        // A stored number outside 0-2 counts as never.
        {"stored 7 in summer", north, DaylightMode(7), {2003, 7, 1}, 12, 12},
        {"stored -1 without a rule", {}, DaylightMode(-1), {2003, 12, 1}, 12, 12},
        {"no rule", {}, kRule, {2003, 7, 1}, 12, 12},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ApplyDST(c.days, c.mode, c.date, c.hour).hour, c.clock);
    }
    EXPECT_TRUE(IsDSTDate(north, kRule, {2003, 3, 30}));
    EXPECT_FALSE(IsDSTDate(north, kRule, {2003, 10, 26}));
    EXPECT_TRUE(HomeDSTNow(north, kRule, {2003, 7, 1}, 9));
    EXPECT_FALSE(HomeDSTNow(north, kNever, {2003, 7, 1}, 9));
}

TEST(DSTRules, LateHoursRollIntoTheNextDayAndYear)
{
    const ShiftedHour summer = ApplyDST(DSTDaysOf(kEurope, 2003), kRule, {2003, 7, 31}, 23);
    EXPECT_EQ(summer.hour, 0);
    EXPECT_EQ(summer.date, (CivilDate{2003, 8, 1}));
    EXPECT_TRUE(summer.moved);
    const ShiftedHour newYear = ApplyDST({}, kAllYear, {2003, 12, 31}, 23);
    EXPECT_EQ(newYear.date, (CivilDate{2004, 1, 1}));
    EXPECT_EQ(newYear.hour, 0);
    EXPECT_FALSE(ApplyDST({}, kAllYear, {2003, 12, 31}, 22).moved);
}

TEST(DSTRules, LibraryFlagsMarkTheChangeDays)
{
    const DSTDays days = DSTDaysOf(kEurope, 2003);
    const LibraryDSTFlags london = LibraryFlags(days, kRule, {2003, 3, 30}, 0, 51.5);
    EXPECT_TRUE(london.startDay);
    EXPECT_TRUE(london.ukChange);
    EXPECT_TRUE(london.inDst);
    EXPECT_FALSE(LibraryFlags(days, kRule, {2003, 3, 30}, 1, 51.5).ukChange);  // not offset 0
    EXPECT_FALSE(LibraryFlags(days, kRule, {2003, 3, 30}, 0, 40.4).ukChange);  // Lisbon's latitude
    EXPECT_TRUE(LibraryFlags(days, kRule, {2003, 10, 26}, 0, 51.5).endDay);
}

TEST(DSTRules, PlaceClocksFromTheHomeClock)
{
    // A place 10 hours east of home at 20:00 home time: 06:00 tomorrow.
    const PlaceClock east = PlaceClockHours({2003, 12, 31}, 20, 0, false, 0, 10, false);
    EXPECT_DOUBLE_EQ(east.hours, 6);
    EXPECT_EQ(east.dayOffset, 1);
    EXPECT_EQ(east.date, (CivilDate{2004, 1, 1}));

    // Home on summer time (London, +1 on the clock), New York on summer time.
    const PlaceClock ny = PlaceClockHours({2003, 7, 1}, 9, 30, true, 0, -5, true);
    EXPECT_DOUBLE_EQ(ny.hours, 4.5);
    EXPECT_EQ(ny.dayOffset, 0);

    const PlaceClock west = PlaceClockHours({2003, 1, 1}, 2, 0, false, 1, -8, false);
    EXPECT_DOUBLE_EQ(west.hours, 17);
    EXPECT_EQ(west.date, (CivilDate{2002, 12, 31}));

    // The far ends of the offsets are more than a day apart.
    const PlaceClock far = PlaceClockHours({2003, 1, 1}, 23, 0, false, -12, 14, true);
    EXPECT_DOUBLE_EQ(far.hours, 2);
    EXPECT_EQ(far.dayOffset, 2);
}
