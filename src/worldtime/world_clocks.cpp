/*
 * Pure arithmetic for the world clocks, keeping no state between calls. Differences are measured
 * as a signed interval of days that includes the dates. Clock differences and hour splits truncate
 * whole hours, round the minutes and carry 60 minutes into the hour. HighlightLocation classifies
 * a day fraction against the Sun's bounds, including the polar case where sunset comes before
 * sunrise. The two strip builders fill 24 "HH:MM" cells for the Compare Locations window.
 */
#include "worldtime/world_clocks.h"

#include <cmath>

namespace worldtime {

namespace {

// Zero-pads to two digits: 7 gives "07"; wider numbers are left unchanged.
QString two(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

} // namespace

QString TimeDifferenceText(const PlaceTime& a, const PlaceTime& b, DifferenceStyle style)
{
    const long long da = platform::daysFromCivil(a.date.year, static_cast<unsigned>(a.date.month),
                                                 static_cast<unsigned>(a.date.day));
    const long long db = platform::daysFromCivil(b.date.year, static_cast<unsigned>(b.date.month),
                                                 static_cast<unsigned>(b.date.day));
    // The whole interval in days, dates included, so New Year needs no rule
    // of its own.
    const double interval = static_cast<double>(da - db) + a.dayFraction - b.dayFraction;
    QString sign;
    if (interval > 0)
        sign = QStringLiteral("+");
    else if (interval < 0)
        sign = QStringLiteral("-");
    // Example: a at 02:00 on the 2nd, b at 20:30 on the 1st gives 1 + 0.0833 − 0.8542 = 0.2292
    // days, which is 5.5 hours, so "+5 hrs 30 mins".
    const double hours = std::fabs(interval) * 24.0;
    int whole = static_cast<int>(hours);
    int minutes = static_cast<int>(std::nearbyint((hours - whole) * 60.0));
    // Rounding can reach 60: 2.9999 hours leaves 59.994 minutes, which rounds to 60 and carries to
    // 3 hours 0 mins.
    if (minutes >= 60) {
        minutes -= 60;
        ++whole;
    }
    // An interval that rounds to zero drops its sign, so a tiny negative one reads as 0 and 0
    // mins.
    if (whole == 0 && minutes == 0)
        sign.clear();
    const QString unit = style == DifferenceStyle::Short ? QStringLiteral(" hrs ") : QStringLiteral(" hours, ");
    return sign + QString::number(whole) + unit + QString::number(minutes) + QStringLiteral(" mins");
}

ClockDifference ClockDifferenceOf(double placeHours, double computerHours)
{
    // fmod keeps the sign of the difference, so a negative result is lifted into [0, 24) below. A
    // non-finite input yields 0:00. Example: place 3.5 and computer 22.0 give −18.5, then 5.5,
    // which is 5 hours 30 minutes.
    double d = std::fmod(placeHours - computerHours, 24.0);
    if (!std::isfinite(d))
        return {};
    if (d < 0)
        d += 24.0;
    int hour = static_cast<int>(d);
    int minute = static_cast<int>(std::nearbyint((d - hour) * 60.0));
    if (minute >= 60) {
        minute -= 60;
        ++hour;
    }
    // A carry from just under 24 hours (23 h 60 min) folds back to hour 0.
    return {hour % 24, minute};
}

DayState HighlightLocation(double t, const SunBounds& b)
{
    // Without both a sunrise and a sunset the whole day is one state, and twilight bounds are not
    // consulted.
    if (!b.sunrise || !b.sunset)
        return b.constantDay ? DayState::Day : DayState::Night;
    if (*b.sunset < *b.sunrise) {
        // Near the polar circles: the day's set ends the previous evening's
        // daylight after midnight and the Sun is up again from the rise to
        // the end of the day. Twilight bounds count only between the two.
        if (t <= *b.sunset || t >= *b.sunrise)
            return DayState::Day;
        const bool endsBetween = b.twilightEnd && *b.twilightEnd > *b.sunset && *b.twilightEnd < *b.sunrise;
        const double end = endsBetween ? *b.twilightEnd : *b.sunrise;
        const bool startsBetween = b.twilightStart && *b.twilightStart >= end && *b.twilightStart < *b.sunrise;
        const double start = startsBetween ? *b.twilightStart : end;
        if (t <= end && end < *b.sunrise)
            return DayState::EveningTwilight;
        if (t >= start && start < *b.sunrise)
            return DayState::MorningTwilight;
        // With no twilight end between set and rise, end equals sunrise and the whole gap counts
        // as evening twilight; otherwise what remains is night.
        return end >= *b.sunrise ? DayState::EveningTwilight : DayState::Night;
    }
    // Missing twilight bounds collapse onto sunrise or sunset, leaving that twilight with no
    // length. Example: start 0.25, rise 0.28, set 0.75, end 0.78 makes 0.27 morning twilight, 0.76
    // evening twilight and 0.80 night.
    const double start = b.twilightStart.value_or(*b.sunrise);
    const double end = b.twilightEnd.value_or(*b.sunset);
    if (t < start || t > end)
        return DayState::Night;
    if (t < *b.sunrise)
        return DayState::MorningTwilight;
    if (t <= *b.sunset)
        return DayState::Day;
    return DayState::EveningTwilight;
}

HourMinute SplitHours(double hours)
{
    // The sign is dropped first, so −5.5 gives 5 h 30 min; non-finite hours give 0:00.
    const double h = std::fabs(hours);
    if (!std::isfinite(h))
        return {};
    int whole = static_cast<int>(h);
    int minute = static_cast<int>(std::nearbyint((h - whole) * 60.0));
    if (minute >= 60) {
        minute -= 60;
        ++whole;
    }
    return {whole, minute};
}

HourStrip ComputerStrip(int hour, int minute)
{
    HourStrip s;
    for (int k = 0; k < 24; ++k)
        s.cells[static_cast<std::size_t>(k)] = two(k) + QLatin1Char(':') + (k == hour ? two(minute) : QStringLiteral("00"));
    s.currentCell = hour;
    return s;
}

HourStrip PlaceStrip(int computerHour, const ClockDifference& d, int placeMinute)
{
    HourStrip s;
    for (int k = 0; k < 24; ++k) {
        // Example: with difHour 4, difMinute 45 and computer hour 12, cell 12 starts as 16.
        int h = (d.difHour + k) % 24;
        if (k == computerHour && placeMinute < d.difMinute) {
            // The computer's minutes and the place's part-hour offset passed
            // a whole hour: 12:20 plus 4:45 is 17:05, not 16:05.
            h = (h + 1) % 24;
        }
        s.cells[static_cast<std::size_t>(k)] =
            two(h) + QLatin1Char(':') + two(k == computerHour ? placeMinute : d.difMinute);
    }
    s.currentCell = computerHour;
    return s;
}

} // namespace worldtime
