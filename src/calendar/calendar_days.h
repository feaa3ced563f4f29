#pragma once
// Calendar facts for the proleptic Gregorian calendar: leap years, month
// lengths, weekdays, days of the year, weekday occurrences in a month and the
// fixed English name tables. Plain C++ without Qt, so that orvane-cli's front
// program prints a month without loading Qt; calendar_arith.h adds the same
// names as QString.
//
// Two weekday numberings are in use and never mixed:
//  - the calendar weekday, 0 = Monday ... 6 = Sunday, taken and returned by
//    every routine here;
//  - the name index, 0 = Sunday ... 6 = Saturday, used only to look up names.
// Months are 1-12, days of month 1-31, days of the year 1-366.
// Every routine takes a date year first: (year, month, day), (year,
// dayOfYear); a weekday asked about or that of 1 January comes after.
//
// The routines check nothing: a month outside 1-12 or a day of year outside
// its year is a caller error. They allocate nothing.

#include "calendar/year_range.h"
#include "platform/civil_days.h"

#include <array>

namespace calendar {

// The weekday conversions (calendar weekday, name index, platform and Qt days).
using platform::NameIndexOfQtDay;
using platform::NameIndexOfWeekday;
using platform::WeekdayFromDays;
using platform::WeekdayOfNameIndex;
using platform::WeekdayOfPlatformDay;
using platform::WeekdayOfQtDay;

[[nodiscard]] constexpr bool LeapYear(int year) noexcept
{
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

[[nodiscard]] constexpr int DaysInMonth(int year, int month) noexcept
{
    constexpr int kLengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && LeapYear(year) ? 29 : kLengths[month];
}

[[nodiscard]] constexpr int DaysInYear(int year) noexcept { return LeapYear(year) ? 366 : 365; }

// Calendar weekday of 1 January (proleptic Gregorian for every year).
[[nodiscard]] int FirstWeekdayOfYear(int year) noexcept;

// Calendar weekday of day `day` of a month whose 1st falls on `firstWeekday`
// (any day number, also before the 1st or past the month's end).
[[nodiscard]] constexpr int WeekdayOfMonthDay(int firstWeekday, int day) noexcept
{
    return ((firstWeekday + day - 1) % 7 + 7) % 7;
}

// Calendar weekday of the 1st of the month, given that of 1 January.
[[nodiscard]] constexpr int FirstWeekdayOfMonth(int year, int month, int janFirst) noexcept
{
    int w = janFirst;
    for (int m = 1; m < month; ++m)
        w = (w + DaysInMonth(year, m)) % 7;
    return w;
}

[[nodiscard]] constexpr int DayOfYear(int year, int month, int day) noexcept
{
    int doy = day;
    for (int m = 1; m < month; ++m)
        doy += DaysInMonth(year, m);
    return doy;
}

// Days that follow the given day in its year.
[[nodiscard]] constexpr int DaysLeftInYear(int year, int dayOfYear) noexcept
{
    return DaysInYear(year) - dayOfYear;
}

// Calendar weekday of any date.
[[nodiscard]] int WeekdayOf(int year, int month, int day) noexcept;

struct DayOfYearDate {
    int month = 0;
    int day = 0;
    int weekday = 0; // calendar weekday
    auto operator<=>(const DayOfYearDate&) const = default;
};

// Month, day and weekday of a day of the year, given the weekday of 1 January.
[[nodiscard]] DayOfYearDate DateOfDayOfYear(int year, int dayOfYear, int janFirst) noexcept;

struct WeekdayOccurrenceDays {
    // Index 0-3: the 1st to 4th occurrence; index 4: the last occurrence.
    std::array<int, 5> day{};       // day of month
    std::array<int, 5> dayOfYear{}; // day of year of the same dates
    auto operator<=>(const WeekdayOccurrenceDays&) const = default;
};
inline constexpr int kLastOccurrence = 4;

[[nodiscard]] WeekdayOccurrenceDays WeekdayOccurrences(int year, int month, int weekday) noexcept;
// The same with the weekday of 1 January given.
[[nodiscard]] WeekdayOccurrenceDays WeekdayOccurrences(int year, int month, int weekday, int janFirst) noexcept;

// The names in English, nullptr for an index out of range: day names by name
// index (Sunday 0), "Mon".."Sun" by calendar weekday, months 1-12.
[[nodiscard]] const char* DayNameText(int nameIndex) noexcept;
[[nodiscard]] const char* ShortDayNameText(int nameIndex) noexcept;
[[nodiscard]] const char* ShortDayNameMonText(int weekday) noexcept;
[[nodiscard]] const char* ShortMonthNameText(int month) noexcept;
[[nodiscard]] const char* MonthNameText(int month) noexcept;

} // namespace calendar
