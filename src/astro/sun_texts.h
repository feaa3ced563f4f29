#pragma once
// Small texts shared by the sun and moon lines: clock times, the 12-hour
// suffix, the sixteen-point compass, and the sunrise line of a date from the
// astronomy module's rise/set result.

#include "ziziv_oz.h"

#include <QString>

namespace astro {

// "N", "NNE", ... "NNW" for an azimuth in degrees (north 0, east 90).
[[nodiscard]] QString CompassPoint(double azimuthDeg);

struct AmPm {
    int hour = 0;
    QString suffix; // "", " am" or " pm"
    bool operator==(const AmPm&) const = default;
};
// 24-hour: the hour unchanged, no suffix. 12-hour: " am" for 0-11 and " pm"
// for 12-23; 0 becomes 12 and 13-23 become 1-11.
[[nodiscard]] AmPm AmPmHour(int hour, bool use24h);

// "09:05" (24-hour) or "9:05 am".
[[nodiscard]] QString ClockText(int hour, int minute, bool use24h);

// One day's rise, transit and set of the Sun as the module reports them.
struct SunDayTimes {
    int status = 0;      // 0 a normal day; 1 or 2: no rise and set
    bool above = false;  // with status 1 or 2: the Sun stays up
    int riseHour = 0, riseMinute = 0;
    int transitHour = 0, transitMinute = 0;
    int setHour = 0, setMinute = 0;
    double riseAzimuth = 0, setAzimuth = 0;
    double declination = 0;      // at rise, degrees
    double hourAngleAtRise = 0;  // degrees
    QString note;                // the module's transit note
};
[[nodiscard]] SunDayTimes SunDayTimesFrom(const OzRiseSetResult& r);
[[nodiscard]] inline bool IsConstant(const SunDayTimes& t) { return t.status == 1 || t.status == 2; }

// The sunrise line of a date in style 1 ("Sunrise: ..., Transit: ..., Sunset: ..."),
// 2 (the column style "rise  transit  set", or "Above"/"Below"), 3 ("Sunrise:
// ..., Sunset: ...") or 4 (the full line with the transit note), with the
// azimuths at rise and set rounded to whole degrees.
struct SunTimesTexts {
    QString line;
    QString riseAzimuth; // "" when the Sun does not rise and set
    QString setAzimuth;
};
[[nodiscard]] SunTimesTexts SunTimesText(const SunDayTimes& t, int style, bool use24h);

} // namespace astro
