#pragma once
// The astronomy module asked about the home location: rise and set of a
// date with the daylight-saving flags of that date, the Julian date of a
// clock reading, positions at a Julian date, the illuminated fraction, and
// the principal phases of a month moved onto the home clock.
//
// Every query returns nothing when the module is not loaded or refuses the
// input (a year outside 1000-3000, a place out of range).
//
// The home place meets the sky here, among the places: the astronomy code
// takes a place and an offset as plain numbers and knows no places.

#include "astro/moon_lines.h"
#include "astro/moon_phase_display.h"
#include "astro/sun_texts.h"
#include "platform/date_time.h"
#include "worldtime/home_location.h"
#include "worldtime/worldtime_settings.h"

#include <optional>

namespace astro {
class AstroLibrary;
}

namespace worldtime {

// The principal phases of a month as the module gives them (standard local
// time) put on the home clock: the hour shifted by the daylight-saving rule
// and the mode, the date moved on when the hour passes midnight.
[[nodiscard]] astro::MonthPhases PhasesOnClock(const OzMoonPhasesResult& phases, const DSTRule& rule, DaylightMode mode);

class HomeSky {
public:
    // The module must outlive this object.
    HomeSky(const astro::AstroLibrary* library, HomeLocation home, DaylightMode mode);

    [[nodiscard]] bool available() const;
    [[nodiscard]] const HomeLocation& home() const { return m_home; }
    [[nodiscard]] DaylightMode dstMode() const { return m_mode; }

    // Whether the home clock is on daylight-saving time at that hour of the
    // date (`HomeDSTNow`).
    [[nodiscard]] bool dstAt(const platform::CivilDate& date, int hour) const;

    // `RiseAndSet` for a date of the home clock.
    [[nodiscard]] std::optional<OzRiseSetResult> riseAndSet(int body, const platform::CivilDate& date) const;
    [[nodiscard]] std::optional<astro::SunDayTimes> sunDay(const platform::CivilDate& date) const;
    [[nodiscard]] std::optional<astro::MoonDayTimes> moonDay(const platform::CivilDate& date) const;

    // `GregToJul` of a clock reading: the Julian date of the local clock.
    [[nodiscard]] std::optional<double> julianDate(const platform::CivilDate& date, int hour, int minute,
                                                   int second = 0) const;
    // `NowTimes` for both bodies at a Julian date of the local clock.
    [[nodiscard]] std::optional<OzNowResult> nowTimes(double localJulianDate, bool inDstNow) const;
    // `NowTimes` at a clock time of a date.
    [[nodiscard]] std::optional<OzNowResult> nowTimesAt(const platform::CivilDate& date, int hour, int minute,
                                                        bool inDstNow) const;
    // `CalcMoonsFraction` (0-1) at a Julian date of the local clock.
    [[nodiscard]] std::optional<double> moonsFraction(double localJulianDate, bool inDstNow) const;

    // `CalcNextMoonPhases` for a month as the module gives it (standard time).
    [[nodiscard]] std::optional<OzMoonPhasesResult> standardPhases(int month, int year, bool use24h) const;
    // The same on the home clock.
    [[nodiscard]] std::optional<astro::MonthPhases> phases(int month, int year, bool use24h) const;
    // The same as the phase displays take it; valid while this object lives.
    [[nodiscard]] astro::MonthPhaseSource phaseSource(bool use24h) const;

private:
    const astro::AstroLibrary* m_library = nullptr;
    HomeLocation m_home;
    DaylightMode m_mode = DaylightMode::Automatic;
};

// The Moon's azimuth at the transit of a day, asked for only when the
// moonrise text needs it (MoonTransitNeedsAzimuth).
[[nodiscard]] std::optional<double> MoonTransitAzimuth(const HomeSky& sky, const platform::CivilDate& date,
                                                       const astro::MoonDayTimes& day, bool inDstNow);

// `MoonTimesText` for a date: the module's moonrise, transit and moonset,
// with the Moon's azimuth at the transit asked for when the text needs it.
[[nodiscard]] std::optional<astro::MoonTimesTexts> MoonTimesText(const HomeSky& sky, const platform::CivilDate& date,
                                                          bool use24h, bool inDstNow);

// `NextPhaseText` at a clock reading of the home clock.
[[nodiscard]] astro::NextPhaseTexts NextPhaseText(const HomeSky& sky, int style, const platform::CivilDate& today, int hour,
                                           int minute, bool use24h);

// `MoonAge` at a clock reading: from the new moons of its month and the two
// before it, both sides taken in standard time.
[[nodiscard]] std::optional<astro::MoonAgeSpan> MoonAge(const HomeSky& sky, const platform::DateTimeParts& now);

} // namespace worldtime
