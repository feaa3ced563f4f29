#include "platform/now_text.h"

namespace platform {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads `min` to `max` decimal digits at `pos` into `value`.
bool digits(std::string_view text, std::size_t& pos, int min, int max, int& value)
{
    value = 0;
    int count = 0;
    while (pos < text.size() && count < max && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    return count >= min;
}

bool take(std::string_view text, std::size_t& pos, char c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

int daysInMonth(int year, int month)
{
    constexpr int kLengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
    return month == 2 && leap ? 29 : kLengths[month];
}

} // namespace

std::optional<NowFields> ParseNowText(std::string_view text) noexcept
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    NowFields f;
    std::size_t pos = 0;
    if (!digits(text, pos, 4, 4, f.year) || !take(text, pos, '-') || !digits(text, pos, 1, 2, f.month)
        || !take(text, pos, '-') || !digits(text, pos, 1, 2, f.day))
        return std::nullopt;
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T')
            return std::nullopt;
        ++pos;
        if (!digits(text, pos, 1, 2, f.hour) || !take(text, pos, ':') || !digits(text, pos, 2, 2, f.minute))
            return std::nullopt;
        if (pos < text.size() && (!take(text, pos, ':') || !digits(text, pos, 2, 2, f.second)))
            return std::nullopt;
        if (pos != text.size())
            return std::nullopt;
    }
    // Year 0 does not exist in the Gregorian count of years.
    if (f.year < 1 || f.month < 1 || f.month > 12 || f.day < 1 || f.day > daysInMonth(f.year, f.month))
        return std::nullopt;
    if (f.hour > 23 || f.minute > 59 || f.second > 59)
        return std::nullopt;
    return f;
}

} // namespace platform
