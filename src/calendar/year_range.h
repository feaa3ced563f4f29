#pragma once
// The years every date picker, year chooser and stored date accepts:
// 1 January 1753 to 31 December 2150.

namespace calendar {

inline constexpr int kFirstYear = 1753;
inline constexpr int kLastYear = 2150;

[[nodiscard]] constexpr bool InYearRange(int year) noexcept { return year >= kFirstYear && year <= kLastYear; }

// The year moved to the nearest year of the range.
[[nodiscard]] constexpr int ClampYear(int year) noexcept
{
    return year < kFirstYear ? kFirstYear : (year > kLastYear ? kLastYear : year);
}

} // namespace calendar
