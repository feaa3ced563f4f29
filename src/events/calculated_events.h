#pragma once
// Calculated events: the calculation codes a calculated record keeps
// in its Day field, their dates in a year, the season names and the editor's
// descriptions.
//
//   33-46  feasts at a fixed distance from Easter Sunday
//   47-50  March equinox, June solstice, September equinox, December solstice
//   51     the first Sunday of Advent
//   52     the Monday before 25 May (a holiday no nth-weekday rule gives)
//   53     1 February when it is a Friday, else the first Monday of February
//   54     Matariki, New Zealand's public holiday since 2022: the Friday the
//          law fixes for each year (2022-2052); no date in other years

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace events {

inline constexpr int kFirstCalculationCode = 33;
inline constexpr int kLastCalculationCode = 54;
inline constexpr int kCalculationCodeCount = kLastCalculationCode - kFirstCalculationCode + 1;
inline constexpr int kFirstSeasonCode = 47;
inline constexpr int kLastSeasonCode = 50;
inline constexpr int kAdventCode = 51;
inline constexpr int kMondayBefore25MayCode = 52;
inline constexpr int kFirstFebruaryHolidayCode = 53;
inline constexpr int kMatarikiCode = 54;
inline constexpr int kFirstMatarikiYear = 2022;
inline constexpr int kLastMatarikiYear = 2052;

[[nodiscard]] constexpr bool IsSeasonCode(int code) noexcept
{
    return code >= kFirstSeasonCode && code <= kLastSeasonCode;
}

// The local moment of an equinox or solstice: the day of its month and the
// clock time at the home location.
struct SeasonMoment {
    int day = 0;    // 1-31 of March, June, September or December
    int hour = 0;   // 0-23
    int minute = 0; // 0-59
    auto operator<=>(const SeasonMoment&) const = default;
};

// Where the seasons come from: for a year, an event selector (0 March
// equinox, 1 June solstice, 2 September equinox, 3 December solstice) and
// the calendar weekday of 1 January, the moment in home local time; nothing
// when it is not known (no astronomy module).
using SeasonSource = std::function<std::optional<SeasonMoment>(int year, int selector, int janFirstWeekday)>;

struct CalculatedDate {
    int month = 0;    // 1-12
    int day = 0;      // 1-31
    int weekday = 0;  // calendar weekday, 0 Monday
    int hour = 0;     // seasons only: the local time of the event
    int minute = 0;
    auto operator<=>(const CalculatedDate&) const = default;
};

// The dates of all codes in one year.
struct CalculatedDates {
    int year = 0;
    std::array<std::optional<CalculatedDate>, kCalculationCodeCount> byCode{};

    // The date of a code; nothing for a code outside 33-54, a season the
    // source did not give, or Matariki outside the years the law fixes.
    [[nodiscard]] const std::optional<CalculatedDate>& of(int code) const;
};

// Computes every code's date in `year`. The season source is asked four
// times; an empty source, or an answer whose day is not in the month or
// whose time is not a clock time, leaves that season undated.
[[nodiscard]] CalculatedDates ComputeCalculatedDates(int year, const SeasonSource& seasons);

// "Spring Begins (" ... as the loaded name of code 47-50 begins at a home in
// the northern (latitude >= 0) or southern hemisphere; empty for other codes.
[[nodiscard]] QString SeasonNamePrefix(int code, bool southernHemisphere);
// The loaded name of a season record: "Spring Begins (06:33)".
[[nodiscard]] QString SeasonName(int code, bool southernHemisphere, int hour, int minute);

// The Event Editor's description of a code ("47 days before Easter
// Sunday", "March Equinox" ...); empty outside 33-54.
[[nodiscard]] QString CalculationDescription(int code);

} // namespace events
