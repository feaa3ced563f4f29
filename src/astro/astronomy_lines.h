#pragma once
// The lines of the Astronomy page, top to bottom, and where each sits; what
// the page's view reads of the page model.

#include <QString>

namespace astro {

enum class AstronomyLine {
    DateTime,     // "Monday, 7 July 2003 at 14:30"
    Calendar,     // "Week: 28, Days Gone: 188, Days Left: 177; Star Sign: Cancer"
    HomePlace,    // "London, UK [51.51° N, 0.13° W], TZ: +00.00, DST: Active"
    SunTimes,     // "Sunrise: 04:52, Transit: 13:03 (Day length 16h 29m), Sunset: 21:21"
    SunAzimuths,  // "Azimuth at rise: 50.1° NE, Azimuth at set: 309.8° NW"
    Twilight,     // "Twilight Start: 04:04, Civil Twilight: (0h 48m), Twilight End: 22:09"
    SunTransit,   // "Sun's Altitude at Transit: 61.1° (180.0°), Time Eq: -4 mins 57 secs"
    Perihelion,   // "Next Perihelion: ..."
    Aphelion,     // "Next Aphelion: ..."
    JulianDate,   // "Julian Date: 2452828.062500"
    SunDistance,  // "Sun's Distance to Earth: ..."
    SunPosition,  // "Sun's Azimuth: ..., Sun's Altitude: ... (Up)"
    MoonFraction, // "Moon's Illuminated Fraction: ..., Moon's Angle Of Tilt: ..."
    MoonPosition, // "Moon's Azimuth: ..., Moon's Altitude: ... (Down)"
    MoonAge,      // "Age of Moon: ..."
    MoonDistance, // "Moon's Distance to Earth: ..."
    MoonTimes,    // "Moonrise: ..., Transit: ..., Moonset: ..."
    MoonAzimuths, // "Azimuth at rise: ..., Azimuth at set: ..."
    CurrentPhase, // "Current Phase: First Quarter"
    MoonTransit,  // "Moon's Altitude at Transit: ..."
    Perigee,      // "Next Perigee: ..."
    Apogee,       // "Next Apogee: ..."
    NextPhase,    // "Next Phase - Full Moon:  Sun,  13  Jul  at  20:21"
};
inline constexpr int kAstronomyLineCount = 23;

// The line's position on the page: pixels from the page's top.
[[nodiscard]] int AstronomyLineTop(AstronomyLine line);

// The texts of the lines, as the page model holds them.
class AstronomyLineSource {
public:
    virtual ~AstronomyLineSource() = default;
    [[nodiscard]] virtual const QString& text(AstronomyLine line) const = 0;
};

} // namespace astro
