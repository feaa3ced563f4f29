#include "calendar/easter.h"

namespace calendar {

DayMonth EasterSunday(int year) noexcept
{
    // Knuth, The Art of Computer Programming, vol. 1, 1.3.2, Algorithm E.
    const int g = year % 19 + 1;                 // golden number
    const int c = year / 100 + 1;                // century
    const int x = (3 * c) / 4 - 12;              // years like 1900 that are not leap
    const int z = (8 * c + 5) / 25 - 5;          // synchronisation with the Moon
    const int d = (5 * year) / 4 - x - 10;       // March (-d mod 7) is a Sunday
    int e = (11 * g + 20 + z - x) % 30;          // epact
    if (e < 0)
        e += 30;
    if ((e == 25 && g > 11) || e == 24)
        ++e;
    int n = 44 - e;                              // full moon: March n
    if (n < 21)
        n += 30;
    n = n + 7 - ((d + n) % 7);                   // the Sunday after
    return n > 31 ? DayMonth{n - 31, 4} : DayMonth{n, 3};
}

std::array<DayOfYearDate, 14> EasterFeasts(int easterDayOfYear, int year, int janFirst) noexcept
{
    std::array<DayOfYearDate, 14> feasts{};
    for (std::size_t i = 0; i < kEasterFeastOffsets.size(); ++i)
        feasts[i] = DateOfDayOfYear(year, easterDayOfYear + kEasterFeastOffsets[i], janFirst);
    return feasts;
}

DayOfYearDate AdventSunday(int janFirst, int year) noexcept
{
    const int w = WeekdayOfMonthDay(FirstWeekdayOfMonth(year, 12, janFirst), 25); // weekday of 25 December
    return DateOfDayOfYear(year, DayOfYear(year, 12, 25) - 28 + (6 - w), janFirst);
}

} // namespace calendar
