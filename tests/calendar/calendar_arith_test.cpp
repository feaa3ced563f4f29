#include "calendar/calendar_arith.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace calendar;
namespace chr = std::chrono;

// Dates go in year first. A month and a year swapped read a month length past
// the table's end, which a constant expression refuses: these fail to compile.
static_assert(DaysInMonth(2004, 2) == 29);
static_assert(DayOfYear(2004, 3, 1) == 61);
static_assert(FirstWeekdayOfMonth(2003, 3, 2) == 5); // 1 January 2003 a Wednesday, 1 March a Saturday
static_assert(DaysLeftInYear(2004, 366) == 0);

TEST(CalendarArith, LeapYearsAndMonthLengths)
{
    struct Case { int year; bool leap; int february; };
    constexpr Case kCases[] = {{1900, false, 28}, {2000, true, 29}, {2004, true, 29},
                               {2003, false, 28}, {2100, false, 28}, {1600, true, 29}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(LeapYear(c.year), c.leap);
        EXPECT_EQ(DaysInMonth(c.year, 2), c.february);
    }
    EXPECT_EQ(DaysInMonth(2003, 4), 30);
    EXPECT_EQ(DaysInMonth(2003, 12), 31);
}

// Every day from 1583 to 2150 against the standard library's calendar:
// weekday, day of year, the date of a day of year and the days left.
TEST(CalendarArith, AgreesWithChronoOnEveryDay)
{
    for (int year = 1583; year <= 2150; ++year) {
        const int janFirst = FirstWeekdayOfYear(year);
        const chr::sys_days jan1{chr::year{year} / 1 / 1};
        ASSERT_EQ(janFirst, static_cast<int>(chr::weekday{jan1}.iso_encoding()) - 1) << year;
        const int length = DaysInYear(year);
        for (int doy = 1; doy <= length; ++doy) {
            const chr::year_month_day ymd{jan1 + chr::days{doy - 1}};
            const int month = static_cast<int>(static_cast<unsigned>(ymd.month()));
            const int day = static_cast<int>(static_cast<unsigned>(ymd.day()));
            const int weekday = static_cast<int>(chr::weekday{chr::sys_days{ymd}}.iso_encoding()) - 1;
            const DayOfYearDate got = DateOfDayOfYear(year, doy, janFirst);
            ASSERT_EQ(got, (DayOfYearDate{month, day, weekday})) << year << " day " << doy;
            ASSERT_EQ(DayOfYear(year, month, day), doy);
            ASSERT_EQ(WeekdayOf(year, month, day), weekday);
            if (day == 1) {
                ASSERT_EQ(FirstWeekdayOfMonth(year, month, janFirst), weekday);
            }
            ASSERT_EQ(DaysLeftInYear(year, doy), length - doy);
        }
    }
}

TEST(CalendarArith, AnchorYearsAndDayOfYearSixty)
{
    EXPECT_EQ(FirstWeekdayOfYear(1583), 5); // Saturday
    EXPECT_EQ(FirstWeekdayOfYear(1753), 0); // Monday
    EXPECT_EQ(FirstWeekdayOfYear(1990), 0);
    EXPECT_EQ(FirstWeekdayOfYear(2003), 2); // Wednesday
    // Before 1583 the proleptic Gregorian weekday: 1 January 1500 was a Monday.
    EXPECT_EQ(FirstWeekdayOfYear(1500), 0);

    EXPECT_EQ(DateOfDayOfYear(2004, 60, FirstWeekdayOfYear(2004)), (DayOfYearDate{2, 29, 6}));
    EXPECT_EQ(DateOfDayOfYear(2003, 60, FirstWeekdayOfYear(2003)), (DayOfYearDate{3, 1, 5}));
    EXPECT_EQ(DaysLeftInYear(2004, 366), 0);
}

TEST(CalendarArith, WeekdayOccurrencesMatchAWalkThroughTheMonth)
{
    // Monday in May 2003 (1 May is a Thursday).
    const WeekdayOccurrenceDays may = WeekdayOccurrences(2003, 5, 0);
    EXPECT_EQ(may.day, (std::array<int, 5>{5, 12, 19, 26, 26}));
    EXPECT_EQ(may.dayOfYear[0], 125);

    for (int year : {1753, 2003, 2004, 2150}) {
        for (int month = 1; month <= 12; ++month) {
            for (int weekday = 0; weekday < 7; ++weekday) {
                std::vector<int> days;
                for (int d = 1; d <= DaysInMonth(year, month); ++d)
                    if (WeekdayOf(year, month, d) == weekday)
                        days.push_back(d);
                const WeekdayOccurrenceDays got = WeekdayOccurrences(year, month, weekday);
                for (int i = 0; i < 4; ++i)
                    ASSERT_EQ(got.day[i], days[i]) << year << "-" << month << " w" << weekday;
                ASSERT_EQ(got.day[kLastOccurrence], days.back());
                ASSERT_EQ(got.dayOfYear[kLastOccurrence], DayOfYear(year, month, days.back()));
            }
        }
    }
}

TEST(CalendarArith, NameTablesAndTwoDigits)
{
    EXPECT_EQ(DayName(0), "Sunday");
    EXPECT_EQ(DayName(NameIndexOfWeekday(0)), "Monday");
    EXPECT_EQ(ShortDayName(6), "Sat");
    EXPECT_EQ(ShortDayNameMon(6), "Sun");
    EXPECT_EQ(ShortMonthName(9), "Sep");
    EXPECT_EQ(MonthName(12), "December");
    // Out of range: the destination keeps what it held.
    EXPECT_EQ(DayName(7, "kept"), "kept");
    EXPECT_EQ(MonthName(0, "kept"), "kept");
    EXPECT_EQ(ShortMonthName(13), "");
    EXPECT_EQ(WeekdayOfPlatformDay(1), 6); // platform Sunday
    EXPECT_EQ(WeekdayOfPlatformDay(2), 0); // platform Monday
    EXPECT_EQ(TwoDigits(7), "07");
    EXPECT_EQ(TwoDigits(0), "00");
    EXPECT_EQ(TwoDigits(12), "12");
}

// Every day of the pickers' range: each numbering of its weekday, and every
// conversion between them, against the standard library's weekday.
TEST(CalendarArith, WeekdayNumberingsAgreeOnEveryDay)
{
    const chr::sys_days first{chr::year{kFirstYear} / 1 / 1};
    const chr::sys_days last{chr::year{kLastYear} / 12 / 31};
    for (chr::sys_days d = first; d <= last; d += chr::days{1}) {
        const chr::weekday w{d};
        const int weekday = static_cast<int>(w.iso_encoding()) - 1; // Monday 0
        const int nameIndex = static_cast<int>(w.c_encoding());     // Sunday 0
        const int qtDay = static_cast<int>(w.iso_encoding());       // Monday 1 ... Sunday 7
        ASSERT_EQ(WeekdayFromDays(d.time_since_epoch().count()), weekday) << d.time_since_epoch().count();
        ASSERT_EQ(NameIndexOfWeekday(weekday), nameIndex);
        ASSERT_EQ(WeekdayOfNameIndex(nameIndex), weekday);
        ASSERT_EQ(WeekdayOfPlatformDay(nameIndex + 1), weekday);
        ASSERT_EQ(WeekdayOfQtDay(qtDay), weekday);
        ASSERT_EQ(NameIndexOfQtDay(qtDay), nameIndex);
    }
}

TEST(CalendarArith, WeekdayOfMonthDayAlsoBeforeTheFirstAndAfterTheLast)
{
    // March 2003 began on a Saturday (5).
    struct Case { int day; int weekday; };
    constexpr Case kCases[] = {{1, 5}, {2, 6}, {3, 0}, {31, 0}, {32, 1}, {0, 4}, {-1, 3}, {-6, 5}, {-7, 4}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(WeekdayOfMonthDay(5, c.day), c.weekday);
    }
}

TEST(CalendarArith, YearRangeIs1753To2150)
{
    static_assert(!InYearRange(1752) && InYearRange(1753) && InYearRange(2150) && !InYearRange(2151));
    static_assert(ClampYear(1) == 1753 && ClampYear(1753) == 1753 && ClampYear(2003) == 2003);
    static_assert(ClampYear(2150) == 2150 && ClampYear(9999) == 2150);
}
