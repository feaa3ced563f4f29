#pragma once
// The live Sun texts of the home location, built from the astronomy
// module's results (rise, transit and set of the day; the Sun's position)
// and from the program's own series: the rise/transit/set lines, the
// countdown to the next sun event, the altitude at transit with the
// equation of time, the azimuths at rise and set, the twilight line, the
// current position with its trend, the distance and the orbital-event lines
// (perihelion, aphelion; the Moon's perigee and apogee use the same form).
//
// Every function here is pure: the caller asks the module and passes the
// numbers in. An event the module reports with hour 88 (the day a polar day
// or night begins or ends) reads "N/A" wherever its time would stand.

#include "astro/sun.h"
#include "astro/sun_texts.h"
#include "platform/date_time.h"

#include <QString>

#include <optional>

namespace astro {

// The rise, transit and set line in its full form (Astronomy and Calendar
// pages: "Sunrise: 07:58, Transit: 12:03 (Day length 8h 11m), Sunset:
// 16:09") and its compact form (Mini-View page: "Rise: 07:58, Transit:
// 12:03, Set: 16:09"). A constant day or night gives "The Sun is constantly
// above the horizon!" and "Sun constantly above the horizon!" (or "below").
struct SunRiseSetLines {
    QString full;
    QString compact;
};
[[nodiscard]] SunRiseSetLines SunRiseSetText(const SunDayTimes& day, bool use24h);

// The countdown to the next sun event of today: "The sun will rise in 1 hr 0
// mins time (07:58)", "The sun is at Transit in ...", "The sun will set in
// ...", after sunset "The sun set 2 hrs 5 mins ago (16:09)". `nowDayFraction`
// is the time of day as a fraction of a day. Whole hours are cut, the
// minutes rounded; 60 minutes carry into the hours. A constant day or night
// gives "Sun constantly above the horizon!" (or "below"); an event missing
// today is passed over, and without a sunset to count from the compact line
// stands instead. The events are taken in time order; on a day whose set
// comes before its rise (near the polar circles, the Sun sets just after
// midnight and rises again), once every event is past the Sun is up and
// the count goes to `nextDay`'s first event when it is given.
[[nodiscard]] QString SunCountdownText(const SunDayTimes& day, double nowDayFraction, bool use24h,
                                       const SunDayTimes* nextDay = nullptr);

// "Sun's Altitude at Transit: 61.2° (180.0°), Time Eq: 13 mins 42 secs".
// The minutes are cut toward zero and keep their sign, the seconds are cut
// and shown without sign; an equation of time between -1 and 0 minutes
// shows "-0 mins".
[[nodiscard]] QString SunTransitText(double altitudeAtTransitDeg, double equationOfTimeHours);

// "Azimuth at rise: 128.4° SE, Azimuth at set: 231.6° SW"; "Azimuth at rise:
// N/A, Azimuth at set: N/A" for a constant day or night.
[[nodiscard]] QString SunAzimuthsText(const SunDayTimes& day);

// The twilight line and the day's bounds it fixes.
struct TwilightLine {
    QString text;
    // Twilight start and end as fractions of the day: 0 when the start falls
    // before midnight or there is no twilight, 1.0 when the end falls after
    // midnight or there is none.
    double start = 0;
    double end = 1.0;
};
// The day's twilight bounds: start = rise - L, end = set + L (L in hours,
// from SunExtras), each as whole hours and rounded minutes (24-hour "07:20",
// 12-hour "7:20 am") and as a fraction of the day. A start before midnight,
// an end at or after midnight, or L = 0 give "N/A" and no fraction. A
// missing rise counts as midnight, a missing set as the end of the day; a
// constant night has its rise at 0 and its set at 24 hours.
struct TwilightBounds {
    QString startText = QStringLiteral("N/A");
    QString endText = QStringLiteral("N/A");
    std::optional<double> start;
    std::optional<double> end;
};
[[nodiscard]] TwilightBounds TwilightBoundsOf(const SunDayTimes& day, double twilightHours, bool use24h);

// "Twilight Start: 07:20, Civil Twilight: (0h 38m), Twilight End: 16:47".
// The length L (hours) and its text come from SunExtras. Start = rise - L,
// end = set + L; each shows whole hours and rounded minutes (24-hour:
// "07:20"; 12-hour: "7:20 am"). A start before midnight reads "N/A" and an
// end at or after midnight "N/A". L = 0: "Twilight Start: N/A, Twilight End:
// N/A". A missing rise counts as midnight, a missing set as the end of the
// day; a constant night has its rise at 0 and its set at 24 hours.
[[nodiscard]] TwilightLine SunTwilightText(const SunDayTimes& day, double twilightHours, const QString& lengthText,
                                           TwilightType type, bool use24h);

// "Civil Twilight: ", "Nautical Twilight: ", "Astronomical Twilight: ".
[[nodiscard]] QString TwilightTypeText(TwilightType type);

// "Up" when the altitude a moment later is greater, else "Down".
[[nodiscard]] QString TrendWord(double altitudeNowDeg, double altitudeLaterDeg);

// The position of a body now: the long line of the Astronomy page ("Sun's
// Azimuth: 201.3° SSW, Sun's Altitude: 12.0° (Down)"; the Moon's with
// "Moon's") and the two short labels of the Calendar page ("201.3° SSW",
// "12.0° Down").
struct PositionTexts {
    QString line;
    QString azimuthLabel;
    QString altitudeLabel;
};
[[nodiscard]] PositionTexts PositionText(const QString& bodyName, double azimuthDeg, double altitudeDeg,
                                         double altitudeLaterDeg);

// "Sun's Distance to Earth: " + SunDistanceText(SunDistanceAU(now)).
[[nodiscard]] QString SunDistanceLine(platform::TDateTime now, DistanceUnit unit);

// A line of an orbital event: label + "ddd, d mmmm yyyy" + " at " +
// "hh:mm:ss" (or "h:mm:ss am/pm") + ", Distance: " + distance text. The
// instant is rounded to the millisecond and its whole seconds shown.
[[nodiscard]] QString OrbitEventText(const QString& label, platform::TDateTime instant, const QString& distanceText,
                                     bool use24h);
// "Next Perihelion: ..." and "Next Aphelion: ..." with the Sun's distance
// at the event.
[[nodiscard]] QString PerihelionText(platform::TDateTime instant, DistanceUnit unit, bool use24h);
[[nodiscard]] QString AphelionText(platform::TDateTime instant, DistanceUnit unit, bool use24h);

// "Julian Date: 2452832.145833" (six decimals).
[[nodiscard]] QString JulianDateText(double julianDate);

// The time of a module clock time as a fraction of the day.
[[nodiscard]] constexpr double DayFraction(int hour, int minute) noexcept { return (hour + minute / 60.0) / 24.0; }

} // namespace astro
