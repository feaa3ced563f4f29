#pragma once
// The layout of one month in a grid of six rows of seven days.

#include <array>

namespace calendar {

struct MonthLayout {
    int JanFirst = 0;        // calendar weekday (Monday 0) of 1 January
    int FirstWeekday = 0;    // calendar weekday of the 1st of the month
    int MonthLength = 0;     // days in the month
    int PrevMonthLength = 0; // days in the previous month (December of year - 1 for January)
    // Day of the previous month in the first cell; PrevMonthLength + 1 means
    // the first cell holds the 1st of the month itself.
    int FirstShownDay = 0;
    // ISO 8601 week numbers of the six rows of a Monday-to-Sunday grid whose
    // first row holds the 1st of the month (independent of the week start).
    std::array<int, 6> WeekNumbers{};
    auto operator<=>(const MonthLayout&) const = default;
};

// Layout of month 1-12 of `year`. `sundayFirst` only moves FirstShownDay.
[[nodiscard]] MonthLayout MonthLayoutOf(int month, int year, bool sundayFirst) noexcept;

// Cells of the previous month before the 1st in the 42-cell grid: 0-6 with
// Monday first, 1-7 with Sunday first (a 1st on Sunday leaves a whole row).
[[nodiscard]] constexpr int LeadingCells(const MonthLayout& layout, bool sundayFirst) noexcept
{
    return layout.FirstWeekday + (sundayFirst ? 1 : 0);
}

// The day a cell (0-41) of the grid shows, and whose month it is: -1 the
// previous month, 0 the month itself, 1 the next month.
struct GridDay {
    int day = 0;
    int monthOffset = 0;
};
[[nodiscard]] GridDay GridDayOf(const MonthLayout& layout, bool sundayFirst, int cell) noexcept;

// ISO 8601 week number of the Monday-to-Sunday row that holds the given date.
[[nodiscard]] int IsoWeekNumber(int year, int month, int day) noexcept;

} // namespace calendar
