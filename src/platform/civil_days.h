#pragma once
// Civil dates and day counts of the proleptic Gregorian calendar, for any
// year. Plain C++ without Qt, so that the astronomy module shares them.

#ifndef Q_MOC_RUN // moc need not read the standard library's concepts
#include <compare>
#endif

namespace platform {

// Days from 1 January 1970 of a proleptic Gregorian date (any year).
[[nodiscard]] constexpr long long daysFromCivil(long long y, unsigned m, unsigned d) noexcept
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);                      // [0, 399]
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;       // [0, 365]
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;                 // [0, 146096]
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

struct CivilDate {
    int year = 0;
    int month = 0; // 1-12
    int day = 0;   // 1-31
    auto operator<=>(const CivilDate&) const = default;
};

// The date `days` after 1 January 1970 (negative: before).
[[nodiscard]] constexpr CivilDate civilFromDays(long long z) noexcept
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);                    // [0, 146096]
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365; // [0, 399]
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
    const unsigned mp = (5 * doy + 2) / 153;                                     // [0, 11]
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;                             // [1, 31]
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;                                // [1, 12]
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Weekdays. Three numberings meet here and are converted only by these:
//  - the calendar weekday, 0 = Monday ... 6 = Sunday, used by every calendar
//    routine, the event record and the daylight-saving rules;
//  - the name index, 0 = Sunday ... 6 = Saturday, used only to look up names;
//  - outside numberings: a platform day of week 1 = Sunday ... 7 = Saturday
//    (also iCalendar's), and Qt's QDate::dayOfWeek(), 1 = Monday ... 7 = Sunday.

// Calendar weekday of the day `days` after 1 January 1970 (a Thursday, 3).
[[nodiscard]] constexpr int WeekdayFromDays(long long days) noexcept
{
    return static_cast<int>(((days % 7) + 7 + 3) % 7);
}

// Calendar weekday (Monday 0) -> name index (Sunday 0).
[[nodiscard]] constexpr int NameIndexOfWeekday(int weekday) noexcept { return (weekday + 1) % 7; }
// Name index (Sunday 0) -> calendar weekday (Monday 0).
[[nodiscard]] constexpr int WeekdayOfNameIndex(int nameIndex) noexcept { return (nameIndex + 6) % 7; }
// A platform day of week counting 1 = Sunday ... 7 = Saturday -> calendar weekday.
[[nodiscard]] constexpr int WeekdayOfPlatformDay(int platformDay) noexcept { return (platformDay + 5) % 7; }
// Qt's day of week, 1 = Monday ... 7 = Sunday -> calendar weekday.
[[nodiscard]] constexpr int WeekdayOfQtDay(int qtDay) noexcept { return qtDay - 1; }
// Qt's day of week, 1 = Monday ... 7 = Sunday -> name index.
[[nodiscard]] constexpr int NameIndexOfQtDay(int qtDay) noexcept { return qtDay % 7; }

} // namespace platform
