#include "calendar/month_text.h"

#include "calendar/calendar_days.h"
#include "calendar/month_layout.h"

namespace calendar {

namespace {

// A non-negative number in decimal, right-aligned in `width` places.
void appendNumber(std::string& out, int n, int width)
{
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0 && count < 11);
    for (int i = count; i < width; ++i)
        out += ' ';
    while (count > 0)
        out += digits[--count];
}

} // namespace

const std::array<const char*, 7>& GridHeaderTexts(bool sundayFirst) noexcept
{
    static constexpr std::array<const char*, 7> kMonday{"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
    static constexpr std::array<const char*, 7> kSunday{"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    return sundayFirst ? kSunday : kMonday;
}

const std::array<const char*, 7>& MiniGridHeaderTexts(bool sundayFirst) noexcept
{
    static constexpr std::array<const char*, 7> kMonday{"M", "Tu", "W", "Th", "Fr", "Sa", "Su"};
    static constexpr std::array<const char*, 7> kSunday{"Su", "M", "Tu", "W", "Th", "Fr", "Sa"};
    return sundayFirst ? kSunday : kMonday;
}

std::string MonthTitleText(int month, int year)
{
    const char* name = MonthNameText(month);
    std::string title = name ? name : "";
    title += ' ';
    if (year < 0) {
        title += '-';
        year = -year;
    }
    appendNumber(title, year, 1);
    return title;
}

std::array<std::string, kMonthTextLines> MonthTextLines(int month, int year, bool sundayFirst)
{
    std::array<std::string, kMonthTextLines> lines;
    lines[0] = MonthTitleText(month, year);
    for (const char* h : GridHeaderTexts(sundayFirst)) {
        if (!lines[1].empty())
            lines[1] += ' ';
        lines[1] += h;
    }
    const MonthLayout layout = MonthLayoutOf(month, year, sundayFirst);
    for (int row = 0; row < 6; ++row) {
        std::string& line = lines[2 + row];
        line.reserve(26);
        for (int col = 0; col < 7; ++col) {
            if (col > 0)
                line += ' ';
            appendNumber(line, GridDayOf(layout, sundayFirst, row * 7 + col).day, 2);
        }
        line += " (";
        appendNumber(line, layout.WeekNumbers[row], 1);
        line += ')';
    }
    return lines;
}

} // namespace calendar
