#pragma once
// The month grid as text: its title, its column headers and the six rows of
// day numbers with their week numbers, as orvane-cli prints a month. Plain
// C++ without Qt, shared by the window's grid, the Qt programs and
// orvane-cli's front program, which prints a month without loading Qt.

#include <array>
#include <string>

namespace calendar {

// "Mo" ... "Su" (or "Su" ... "Sa") above the grid's columns.
[[nodiscard]] const std::array<const char*, 7>& GridHeaderTexts(bool sundayFirst) noexcept;
// The side panel's small grid: "M", "Tu", "W", "Th", "Fr", "Sa", "Su" (or starting "Su").
[[nodiscard]] const std::array<const char*, 7>& MiniGridHeaderTexts(bool sundayFirst) noexcept;

// The month's full name, a blank and the year: "November 2003".
[[nodiscard]] std::string MonthTitleText(int month, int year);

// The eight lines of a month (1-12) of a year of the calendar's range: the
// title, the headers joined by blanks, and six rows of seven day numbers,
// each right-aligned in two places and joined by blanks, ending in the
// row's week number in brackets: " 3  4  5  6  7  8  9 (45)".
inline constexpr int kMonthTextLines = 8;
[[nodiscard]] std::array<std::string, kMonthTextLines> MonthTextLines(int month, int year, bool sundayFirst);

} // namespace calendar
