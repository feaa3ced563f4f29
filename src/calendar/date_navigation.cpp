/*
 * Steps and sets the picker's dates by day, month and year. Results never leave
 * kFirstYear-kLastYear, and each day is clamped to the target month's length.
 */
#include "calendar/date_navigation.h"

#include "calendar/calendar_arith.h"

#include <algorithm>

namespace calendar {

namespace {

// Fits the day into the given month, so 31 January moved one month on gives 28 or 29 February. The
// month itself is not checked.
CivilDate clampDay(int year, int month, int day) noexcept
{
    return {year, month, std::clamp(day, 1, DaysInMonth(year, month))};
}

} // namespace

bool InPickerRange(const CivilDate& d) noexcept
{
    return d.year >= kFirstYear && d.year <= kLastYear && d.month >= 1 && d.month <= 12 && d.day >= 1
           && d.day <= DaysInMonth(d.year, d.month);
}

CivilDate NextDay(const CivilDate& d) noexcept
{
    if (d.day < DaysInMonth(d.year, d.month))
        return {d.year, d.month, d.day + 1};
    if (d.month < 12)
        return {d.year, d.month + 1, 1};
    // On 31 December of kLastYear the date is returned unchanged rather than leaving the range.
    return d.year >= kLastYear ? d : CivilDate{d.year + 1, 1, 1};
}

CivilDate PrevDay(const CivilDate& d) noexcept
{
    if (d.day > 1)
        return {d.year, d.month, d.day - 1};
    if (d.month > 1)
        return {d.year, d.month - 1, DaysInMonth(d.year, d.month - 1)};
    // Likewise, 1 January of kFirstYear stays put.
    return d.year <= kFirstYear ? d : CivilDate{d.year - 1, 12, 31};
}

CivilDate NextMonth(const CivilDate& d) noexcept
{
    if (d.month < 12)
        return clampDay(d.year, d.month + 1, d.day);
    return d.year >= kLastYear ? d : clampDay(d.year + 1, 1, d.day);
}

CivilDate PrevMonth(const CivilDate& d) noexcept
{
    if (d.month > 1)
        return clampDay(d.year, d.month - 1, d.day);
    return d.year <= kFirstYear ? d : clampDay(d.year - 1, 12, d.day);
}

CivilDate WithMonth(const CivilDate& d, int month) noexcept
{
    return clampDay(d.year, std::clamp(month, 1, 12), d.day);
}

CivilDate WithYear(const CivilDate& d, int year) noexcept
{
    return clampDay(std::clamp(year, kFirstYear, kLastYear), d.month, d.day);
}

// A position past 12 rolls on to January of the next year, and one below 1 rolls back to December
// of the previous year. At the range's ends it stops at December or January of the same year
// instead, so 15 March with position 13 gives 15 January of the next year.
CivilDate MonthChooser(const CivilDate& d, int position) noexcept
{
    if (position > 12)
        return d.year >= kLastYear ? clampDay(d.year, 12, d.day) : clampDay(d.year + 1, 1, d.day);
    if (position < 1)
        return d.year <= kFirstYear ? clampDay(d.year, 1, d.day) : clampDay(d.year - 1, 12, d.day);
    return clampDay(d.year, position, d.day);
}

} // namespace calendar
