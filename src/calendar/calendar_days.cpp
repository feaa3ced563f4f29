/*
 * Works out weekdays, dates of a day of the year and weekday occurrences from the weekday of 1
 * January, walking month by month with DaysInMonth. It also holds the English name tables, which
 * the lookups return by pointer.
 */
#include "calendar/calendar_days.h"

namespace calendar {

namespace {

constexpr const char* kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
constexpr const char* kShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kShortDayNamesMon[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr const char* kShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",
                                         "May",     "June",     "July",      "August",
                                         "September", "October", "November", "December"};

// nullptr for any index outside 0 to size-1; other results point at string literals that live for
// the whole program.
const char* lookup(const char* const* table, int size, int index) noexcept
{
    return index < 0 || index >= size ? nullptr : table[index];
}

} // namespace

int FirstWeekdayOfYear(int year) noexcept
{
    return WeekdayFromDays(platform::daysFromCivil(year, 1, 1));
}

int WeekdayOf(int year, int month, int day) noexcept
{
    return WeekdayFromDays(
        platform::daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)));
}

// Whole months are taken off while the rest is still longer than the month, and December takes
// whatever is left. Day 60 stays at 29 February in a leap year (29 - 29 is not > 0) but becomes 1
// March otherwise.
DayOfYearDate DateOfDayOfYear(int year, int dayOfYear, int janFirst) noexcept
{
    DayOfYearDate r;
    int rest = dayOfYear;
    int month = 1;
    int firstWeekday = janFirst;
    while (month < 12 && rest - DaysInMonth(year, month) > 0) {
        rest -= DaysInMonth(year, month);
        // The 1st of the next month falls the month's length later, mod 7: a 31-day month moves it
        // by 3.
        firstWeekday = (firstWeekday + DaysInMonth(year, month)) % 7;
        ++month;
    }
    r.month = month;
    r.day = rest;
    r.weekday = WeekdayOfMonthDay(firstWeekday, rest);
    return r;
}

WeekdayOccurrenceDays WeekdayOccurrences(int year, int month, int weekday, int janFirst) noexcept
{
    WeekdayOccurrenceDays r;
    const int f = FirstWeekdayOfMonth(year, month, janFirst);
    const int l = DaysInMonth(year, month);
    // The first occurrence is wrapped into 1-7. With the 1st on a Wednesday (2), Monday (0) gives
    // -1 + 7 = 6.
    int first = weekday - f + 1;
    if (first <= 0)
        first += 7;
    // Four occurrences always exist, because the 4th is at most day 28.
    for (int i = 0; i < 4; ++i)
        r.day[i] = first + 7 * i;
    // Goes back from the month's last day by (lastWeekday - weekday) mod 7. Writing (weekday + 8)
    // % 7 keeps the dividend positive. A 31-day month starting on a Wednesday gives Monday 31 - 4
    // = 27.
    r.day[kLastOccurrence] = l - ((f + l - ((weekday + 8) % 7)) % 7);
    // Day 0 of the month counts only the earlier months: 59 for March in a common year.
    const int before = DayOfYear(year, month, 0);
    for (int i = 0; i < 5; ++i)
        r.dayOfYear[i] = before + r.day[i];
    return r;
}

WeekdayOccurrenceDays WeekdayOccurrences(int year, int month, int weekday) noexcept
{
    // The other overload lets a caller reuse one January weekday across many months.
    return WeekdayOccurrences(year, month, weekday, FirstWeekdayOfYear(year));
}

const char* DayNameText(int nameIndex) noexcept { return lookup(kDayNames, 7, nameIndex); }
const char* ShortDayNameText(int nameIndex) noexcept { return lookup(kShortDayNames, 7, nameIndex); }
const char* ShortDayNameMonText(int weekday) noexcept { return lookup(kShortDayNamesMon, 7, weekday); }
// Months are shifted by one so that 1 is January; 0 and 13 give nullptr.
const char* ShortMonthNameText(int month) noexcept { return lookup(kShortMonthNames, 12, month - 1); }
const char* MonthNameText(int month) noexcept { return lookup(kMonthNames, 12, month - 1); }

} // namespace calendar
