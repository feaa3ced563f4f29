#pragma once
// The module's computations in plain C++: rise, transit and set of the Sun
// and the Moon on a local civil day, moon phases, equinoxes and solstices,
// positions now, the Moon's illumination and distances on the Earth.
// Events that do not happen are empty optionals; the C interface turns them
// into its sentinels.

#include "time_scales.h"

#include <array>
#include <optional>

namespace oz {

enum class Body { Sun, Moon };

// How a standard-time hour of one date goes on the clock.
struct DstInputs {
    int mode = 2;          // 0 follow the flags, 1 always, anything else never
    bool inDst = false;    // noon of the date is daylight-saving time
    bool startDay = false; // daylight saving starts on the date (at 02:00)
    bool endDay = false;   // daylight saving ends on the date (at 02:00)
    bool ukChange = false; // on the start day the change is at 01:00
};

// One civil date at one place's clock.
struct LocalDay {
    CivilDate date;
    double utcOffsetHours = 0.0; // east positive
    DstInputs dst;
};

// 0 or 1: the daylight-saving hour added to a standard-time hour of the date
// (hours before 0 belong to the previous evening and follow the same flags).
[[nodiscard]] int dstShiftHours(const DstInputs& dst, double standardHour) noexcept;

// Clock hours of a UT instant counted from the start of the day's date: in
// [0, 24) when the instant falls on that date's clock.
[[nodiscard]] double clockHourOnDate(double jdUT, const LocalDay& day) noexcept;

struct ClockMinute {
    int hour = 0;   // 0-23
    int minute = 0; // 0-59
    auto operator<=>(const ClockMinute&) const = default;
};
// Rounded to the nearest minute, kept inside the day (23:59:40 gives 23:59).
[[nodiscard]] ClockMinute roundToClockMinute(double clockHour) noexcept;

struct SkyEvent {
    double jdUT = 0.0;
    double azimuthDeg = 0.0;     // from north through east
    double declinationDeg = 0.0;
    double hourAngleDeg = 0.0;   // signed, (-180, 180]
    double altitudeDeg = 0.0;    // true altitude of the centre (topocentric for the Moon)
};

struct DayEvents {
    std::optional<SkyEvent> rise;
    std::optional<SkyEvent> transit; // upper culmination, above or below the horizon
    std::optional<SkyEvent> set;
    bool aboveAtNoon = false;        // centre above the standard altitude at the day's middle
    double declinationAtNoonDeg = 0.0;
};

// The rise, transit and set whose clock time falls on the local date: the
// first of each, except that on a day with two sunsets (or two sunrises) the
// Sun's set is the one after the transit and its rise the one before it.
// Rise and set use the standard altitudes of Meeus ch. 15: -0°50' for the
// Sun; 0.7275 × horizontal parallax - 0°34' for the Moon. Latitude in
// [-90, 90], longitude west positive.
[[nodiscard]] DayEvents findDayEvents(Body body, const LocalDay& day, double latitudeDeg,
                                      double longitudeWestDeg) noexcept;

// Principal phases (Meeus ch. 49). Kind: 0 new, 1 first quarter, 2 full,
// 3 last quarter.
struct PhaseEvent {
    int kind = 0;
    double jdUT = 0.0;
};
// The phase of lunation k (k = 0 is the new moon of 6 January 2000; a
// fraction .25, .5, .75 chooses the quarter), instant in dynamical time.
[[nodiscard]] double moonPhaseJDE(double k) noexcept;
// The first principal phase at or after a UT instant.
[[nodiscard]] PhaseEvent firstPhaseAtOrAfter(double jdUT) noexcept;
// The last new moon at or before a UT instant.
[[nodiscard]] double lastNewMoonAtOrBefore(double jdUT) noexcept;

// Equinox or solstice (0 March, 1 June, 2 September, 3 December) of a year:
// Meeus ch. 27 with Table 27.C, then the instant where the complete VSOP87D
// series puts the apparent Sun at the season's longitude, to a millisecond;
// instant in UT.
[[nodiscard]] double seasonJDUT(int year, int selector) noexcept;

struct BodyNow {
    double rightAscensionDeg = 0.0;
    double declinationDeg = 0.0;
    double altitudeDeg = 0.0;
    double azimuthDeg = 0.0;
};
struct SkyNow {
    BodyNow sun;  // apparent, geocentric right ascension and declination
    BodyNow moon; // topocentric
    double moonFraction = 0.0;
    double moonTiltDeg = 0.0; // bright limb from the zenith, counter-clockwise
};
[[nodiscard]] SkyNow skyNow(double jdUT, double latitudeDeg, double longitudeWestDeg) noexcept;
// The Sun alone, as skyNow gives it.
[[nodiscard]] BodyNow sunNow(double jdUT, double latitudeDeg, double longitudeWestDeg) noexcept;

struct Illumination {
    double elongationDeg = 0.0;   // geocentric angle Sun-Moon
    double phaseAngleDeg = 0.0;   // Sun-Moon-Earth
    double fraction = 0.0;        // (1 + cos i) / 2
    double brightLimbDeg = 0.0;   // position angle of the bright limb from north, through east
};
// Meeus ch. 48, from the apparent geocentric positions at a UT instant.
[[nodiscard]] Illumination moonIllumination(double jdUT) noexcept;

// Geodesic distance on the Earth's ellipsoid (Meeus ch. 11, a = 6378.14 km,
// f = 1/298.257), kilometres. Longitudes west positive.
[[nodiscard]] double geodesicDistanceKm(double lat1Deg, double lon1WestDeg, double lat2Deg,
                                        double lon2WestDeg) noexcept;

} // namespace oz
