#pragma once
// Daylight saving: a rule's start and end days, the shift of a standard-time
// hour onto the clock under a DaylightMode, and the clock time of any place.

#include "platform/date_time.h"
#include "worldtime/location_files.h"
#include "worldtime/worldtime_settings.h"

namespace worldtime {

inline constexpr int kFixedDateWeekday = 7; // weekday index of a rule given as a fixed date

// Day of year of a rule date: the nth (1-3, every index 4-31 as the 4th) or
// last (0) occurrence of the weekday (0 Monday) in the month; with weekday 7
// the day index is the day of the month. Returns 0 for a month outside 1-12,
// a weekday outside 0-7 or a fixed day that does not exist in the month.
[[nodiscard]] int DSTDayOfYear(int dayIndex, int weekdayIndex, int month, int year) noexcept;

struct DSTDays {
    int start = 0; // S: day of year daylight saving starts; 0 = none
    int end = 0;   // E: day of year it ends; 0 = none
    auto operator<=>(const DSTDays&) const = default;
};

[[nodiscard]] DSTDays DSTDaysOf(const DSTRule& rule, int year) noexcept;

struct ShiftedHour {
    int hour = 0;
    platform::CivilDate date;
    bool moved = false; // the hour passed 23 and the date moved on a day
    bool shifted = false; // an hour was added
};

// Puts a standard-time hour (0-23) of a date onto the clock. On the start day
// the hour is added from 02:00, on the end day only before 02:00.
[[nodiscard]] ShiftedHour ApplyDST(const DSTDays& days, DaylightMode mode, const platform::CivilDate& date, int hour) noexcept;

// Whether noon of the date is daylight-saving time.
[[nodiscard]] bool IsDSTDate(const DSTDays& days, DaylightMode mode, const platform::CivilDate& date) noexcept;

// Whether the current hour of today is shifted (never where the mode adds no hour).
[[nodiscard]] bool HomeDSTNow(const DSTDays& days, DaylightMode mode, const platform::CivilDate& today, int hour) noexcept;

// The daylight-saving inputs the astronomy library takes for a date.
struct LibraryDSTFlags {
    bool inDst = false;
    bool startDay = false;
    bool endDay = false;
    // Start day of a zone at offset 0 between 49 and 62 degrees north, where
    // the clocks change at 01:00.
    bool ukChange = false;
};
[[nodiscard]] LibraryDSTFlags LibraryFlags(const DSTDays& days, DaylightMode mode, const platform::CivilDate& date,
                                           double homeOffsetHours, double homeLatitudeDeg) noexcept;

struct PlaceClock {
    double hours = 0;  // [0, 24)
    int dayOffset = 0; // -1 yesterday, 0 today, +1 tomorrow (+-2 across the date line's far ends)
    platform::CivilDate date;
};

// The clock time of a place from the home clock: the home's standard time,
// moved to the place's offset, plus an hour while the place is in
// daylight-saving time.
[[nodiscard]] PlaceClock PlaceClockHours(const platform::CivilDate& today, int hour, int minute, bool homeDstNow,
                                         double homeOffsetHours, double placeOffsetHours, bool placeInDst) noexcept;

} // namespace worldtime
