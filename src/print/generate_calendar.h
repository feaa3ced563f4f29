#pragma once
// The printed month grid: 42 cells of day text and colour, and the six week
// numbers, for the year-based calendar layouts.

#include "print/print_colours.h"
#include "print/recorded_page.h"

#include <QString>

#include <array>

namespace print {

// One printed grid cell.
struct CalendarCell {
    QString text;
    Colour colour = kBlack;
    bool operator==(const CalendarCell&) const = default;
};

inline constexpr int kCalendarCells = 42;
using CalendarCells = std::array<CalendarCell, kCalendarCells>;

// Fills `cells` (six rows of seven) and `weekNumbers` (the ISO 8601 week
// numbers of the month's layout) for `month` (1-12) of `year`:
// leading days of the previous month, right-aligned in two characters and
// silver (a whole row when weeks start on Sunday and the 1st is a Sunday);
// the month's days, red on Saturdays and Sundays and black otherwise;
// then 1, 2, 3 ... of the next month in silver. `janFirst` is the weekday
// (Monday 0) of 1 January of `year`, as FirstWeekdayOfYear gives it.
void GenerateCalendar(int janFirst, int month, std::array<int, 6>& weekNumbers, CalendarCells& cells, int year,
                      bool sundayFirst);

// Weekday headings "Su" ... "Sa" when weeks start on Sunday, else "Mo" ... "Su".
[[nodiscard]] std::array<QString, 7> ReportWeekdayHeadings(bool sundayFirst);

} // namespace print
