#include "calendar/easter.h"

#include <gtest/gtest.h>

using namespace calendar;

namespace {

// The anonymous Gregorian algorithm (Meeus, Astronomical Algorithms, ch. 8),
// an independent form of the computus.
DayMonth meeusEaster(int year)
{
    const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return {day, month};
}

} // namespace

TEST(Easter, MatchesPublishedDates)
{
    struct Case { int year; int month; int day; };
    constexpr Case kCases[] = {{2000, 4, 23}, {2003, 4, 20}, {2024, 3, 31},
                               {1818, 3, 22} /* earliest */, {2285, 3, 22}, {1943, 4, 25} /* latest */};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(EasterSunday(c.year), (DayMonth{c.day, c.month}));
    }
}

TEST(Easter, AgreesWithAnIndependentComputusFrom1583To4099)
{
    for (int year = 1583; year <= 4099; ++year)
        ASSERT_EQ(EasterSunday(year), meeusEaster(year)) << year;
}

TEST(Easter, FeastsFallAtTheirOffsets)
{
    const int year = 2003;
    const int janFirst = FirstWeekdayOfYear(year);
    const int easterDoy = DayOfYear(year, 4, 20);
    const auto feasts = EasterFeasts(easterDoy, year, janFirst);
    // Ash Wednesday (-46), Good Friday (-2), Ascension (+39), Pentecost (+49),
    // Corpus Christi (+60).
    EXPECT_EQ(feasts[1], (DayOfYearDate{3, 5, 2}));
    EXPECT_EQ(feasts[4], (DayOfYearDate{4, 18, 4}));
    EXPECT_EQ(feasts[5], (DayOfYearDate{4, 20, 6}));
    EXPECT_EQ(feasts[7], (DayOfYearDate{5, 29, 3}));
    EXPECT_EQ(feasts[8], (DayOfYearDate{6, 8, 6}));
    EXPECT_EQ(feasts[10], (DayOfYearDate{6, 19, 3}));
    for (std::size_t i = 0; i < feasts.size(); ++i)
        EXPECT_EQ(DayOfYear(year, feasts[i].month, feasts[i].day), easterDoy + kEasterFeastOffsets[i]);
}

TEST(Easter, AdventSundayIsTheFourthSundayBeforeChristmas)
{
    struct Case { int year; int month; int day; };
    constexpr Case kCases[] = {{2003, 11, 30}, {2005, 11, 27}, {2006, 12, 3}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(AdventSunday(FirstWeekdayOfYear(c.year), c.year), (DayOfYearDate{c.month, c.day, 6}));
    }
    for (int year = 1753; year <= 2150; ++year) {
        const DayOfYearDate a = AdventSunday(FirstWeekdayOfYear(year), year);
        ASSERT_EQ(a.weekday, 6) << year;
        const int toChristmas = DayOfYear(year, 12, 25) - DayOfYear(year, a.month, a.day);
        ASSERT_GE(toChristmas, 22) << year;
        ASSERT_LE(toChristmas, 28) << year;
    }
}
