#include "calendar/month_layout.h"

#include "calendar/calendar_days.h"

namespace calendar {

namespace {

// Weeks in the ISO year that starts in the week of 1 January of `year`: 53
// when the year begins on a Thursday, or on a Wednesday in a leap year.
int IsoWeeksInYear(int year, int janFirst) noexcept
{
    return janFirst == 3 || (janFirst == 2 && LeapYear(year)) ? 53 : 52;
}

// Week number of the first grid row.
int FirstRowWeek(int month, int year, int janFirst, int firstWeekday) noexcept
{
    if (month == 1) {
        if (janFirst <= 3)
            return 1;
        // 1 January falls on Friday to Sunday: the row is the last week of
        // the previous year, week 52 or 53.
        const int p = FirstWeekdayOfYear(year - 1);
        const int t = 7 - p;
        const int n = DaysInYear(year - 1);
        return (n - t) / 7 + (p >= 4 ? 1 : 2);
    }
    // Day of year of the row's Sunday, shifted so that whole weeks divide.
    const int x = DayOfYear(year, month, 7 - firstWeekday) + janFirst;
    return x / 7 + (x % 7 != 0 ? 1 : 0) - (janFirst >= 4 ? 1 : 0);
}

} // namespace

MonthLayout MonthLayoutOf(int month, int year, bool sundayFirst) noexcept
{
    MonthLayout r;
    r.JanFirst = FirstWeekdayOfYear(year);
    r.FirstWeekday = FirstWeekdayOfMonth(year, month, r.JanFirst);
    r.MonthLength = DaysInMonth(year, month);
    r.PrevMonthLength = month == 1 ? DaysInMonth(year - 1, 12) : DaysInMonth(year, month - 1);
    r.FirstShownDay = r.PrevMonthLength - r.FirstWeekday + (sundayFirst ? 0 : 1);

    // J = JanFirst, F = FirstWeekday, L = MonthLength.
    const int f = r.FirstWeekday;
    const int l = r.MonthLength;
    const int first = FirstRowWeek(month, year, r.JanFirst, f);
    const int tail = (l + f) % 7;                       // days of the month in the last row, 0 = full
    const int rowsInUse = (l + f + 7 - tail) / 7 - (tail == 0 ? 1 : 0); // 4, 5 or 6

    // The last row in use counts on from the first; in January whose first
    // row is week 52 or 53 that overshoots and the first row's number comes
    // off. A week 53 holding fewer than four days of December is week 1.
    int last = (l + f) / 7 + first - (tail == 0 ? 1 : 0);
    if (last > 53)
        last -= first;
    if (last == 53 && tail >= 1 && tail <= 3)
        last = 1;

    r.WeekNumbers[0] = first;
    int week = first + 1 > 52 ? 1 : first + 1;
    for (int row = 2; row <= rowsInUse - 1; ++row)
        r.WeekNumbers[row - 1] = week++;
    r.WeekNumbers[rowsInUse - 1] = last;
    week = last + 1 > 52 ? 1 : last + 1;
    for (int row = rowsInUse + 1; row <= 6; ++row)
        r.WeekNumbers[row - 1] = week++;
    return r;
}

GridDay GridDayOf(const MonthLayout& layout, bool sundayFirst, int cell) noexcept
{
    const int leading = LeadingCells(layout, sundayFirst);
    if (cell < leading)
        return {layout.FirstShownDay + cell, -1};
    const int day = cell - leading + 1;
    if (day <= layout.MonthLength)
        return {day, 0};
    return {day - layout.MonthLength, 1};
}

int IsoWeekNumber(int year, int month, int day) noexcept
{
    const int weekday = WeekdayOf(year, month, day);
    const int doy = DayOfYear(year, month, day);
    // The Thursday of the same Monday-to-Sunday week decides the year.
    const int thursdayDoy = doy - weekday + 3;
    if (thursdayDoy < 1) {
        const int prev = year - 1;
        return IsoWeeksInYear(prev, FirstWeekdayOfYear(prev));
    }
    if (thursdayDoy > DaysInYear(year))
        return 1;
    return (thursdayDoy - 1) / 7 + 1;
}

} // namespace calendar
