#pragma once
// The world clocks' arithmetic: time differences between places, the offset
// an analog clock applies to the computer's time, a place's day state and
// the Compare Locations hour strips.

#include "platform/date_time.h"

#include <QString>

#include <array>
#include <optional>

namespace worldtime {

// A place's clock reading: the time of day as a fraction and its date.
struct PlaceTime {
    double dayFraction = 0; // [0, 1)
    platform::CivilDate date;
};

enum class DifferenceStyle { Long = 0, Short = 1 }; // " hours, " / " hrs "

// Sign, hours and minutes from b to a: "+5 hrs 30 mins", "-1 hours, 0 mins",
// "0 hrs 0 mins" when equal. Dates a day apart count a day; dates further
// apart, or in different years around New Year, are compared by their whole
// distance in days (never an empty text).
[[nodiscard]] QString TimeDifferenceText(const PlaceTime& a, const PlaceTime& b, DifferenceStyle style);

// What an analog clock adds to the computer's time to show a place: the
// place's time minus the computer's, taken between 0 and 24 hours (whole
// hours truncated, minutes rounded, 60 minutes carrying into the hour).
struct ClockDifference {
    int difHour = 0;   // 0-23
    int difMinute = 0; // 0-59
    auto operator<=>(const ClockDifference&) const = default;
};
[[nodiscard]] ClockDifference ClockDifferenceOf(double placeHours, double computerHours);

// The place's day state: 0 night, 1 day, 2 morning twilight, 3 evening
// twilight. Bounds are day fractions; a missing twilight bound (polar
// summer, or a bound outside the day) falls back to sunrise or sunset, and
// a missing sunrise or sunset means a constant day (`constantDay`) or night.
struct SunBounds {
    std::optional<double> twilightStart, sunrise, sunset, twilightEnd;
    bool constantDay = false;
};
enum class DayState { Night = 0, Day = 1, MorningTwilight = 2, EveningTwilight = 3 };
[[nodiscard]] DayState HighlightLocation(double t, const SunBounds& bounds);

// Hours and minutes of a place's clock from its hours (sign dropped,
// minutes rounded, 60 carrying).
struct HourMinute {
    int hour = 0;
    int minute = 0;
    auto operator<=>(const HourMinute&) const = default;
};
[[nodiscard]] HourMinute SplitHours(double hours);

// One strip of the Compare Locations window: 24 cells "HH:MM", the current
// hour's cell (computer time) marked.
struct HourStrip {
    std::array<QString, 24> cells;
    int currentCell = 0;
};
// The computer's strip: cell k is hour k with "00", the current hour's cell
// the current minutes.
[[nodiscard]] HourStrip ComputerStrip(int hour, int minute);
// The compared place's strip: cell k is the place's time at the computer's
// k:00, hour (d + k) mod 24 with the place's minute offset; the current
// hour's cell is the place's current time, its hour carrying the hour its
// minutes passed (a part-hour offset).
[[nodiscard]] HourStrip PlaceStrip(int computerHour, const ClockDifference& d, int placeMinute);

} // namespace worldtime
