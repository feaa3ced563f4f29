#include "astro/sun_lines.h"

#include "ziziv_oz.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace astro {

namespace {

const QChar kDegree(0xB0);

bool known(int hour) { return hour != OZ_NO_EVENT_HOUR; }

QString eventClock(int hour, int minute, bool use24h)
{
    return known(hour) ? ClockText(hour, minute, use24h) : QStringLiteral("N/A");
}

QString oneDecimal(double value) { return QString::number(value, 'f', 1); }

QString azimuthText(double azimuthDeg)
{
    return oneDecimal(azimuthDeg) + kDegree + QLatin1Char(' ') + CompassPoint(azimuthDeg);
}

// Whole hours (cut) and minutes (rounded, halves to even) of a span or a
// time of day in hours; 60 minutes carry into the hours.
struct HoursMinutes {
    int hours = 0;
    int minutes = 0;
};
HoursMinutes splitHours(double hours)
{
    HoursMinutes r;
    r.hours = static_cast<int>(hours);
    r.minutes = static_cast<int>(std::fabs(std::nearbyint((hours - r.hours) * 60)));
    if (r.minutes >= 60) {
        r.minutes -= 60;
        ++r.hours;
    }
    return r;
}

// "07:20" (24-hour) or "7:20 am": a twilight bound built by hand.
QString handClock(int hour, int minute, bool use24h)
{
    const AmPm h = AmPmHour(hour, use24h);
    const QString hourText =
        use24h ? QString::number(h.hour).rightJustified(2, QLatin1Char('0')) : QString::number(h.hour);
    return hourText + QLatin1Char(':') + QString::number(minute).rightJustified(2, QLatin1Char('0')) + h.suffix;
}

QString countdown(const QString& label, double spanDays, bool ago, int hour, int minute, bool use24h)
{
    const HoursMinutes s = splitHours(spanDays * 24);
    return label + QLatin1Char(' ') + QString::number(s.hours)
           + (s.hours == 1 ? QStringLiteral(" hr ") : QStringLiteral(" hrs "))
           + QString::number(s.minutes) + (s.minutes == 1 ? QStringLiteral(" min ") : QStringLiteral(" mins "))
           + (ago ? QStringLiteral("ago ") : QStringLiteral("time ")) + QLatin1Char('(')
           + ClockText(hour, minute, use24h) + QLatin1Char(')');
}

} // namespace

SunRiseSetLines SunRiseSetText(const SunDayTimes& day, bool use24h)
{
    if (IsConstant(day)) {
        return day.above ? SunRiseSetLines{QStringLiteral("The Sun is constantly above the horizon!"),
                                           QStringLiteral("Sun constantly above the horizon!")}
                         : SunRiseSetLines{QStringLiteral("The Sun is constantly below the horizon!"),
                                           QStringLiteral("Sun constantly below the horizon!")};
    }
    const QString rise = eventClock(day.riseHour, day.riseMinute, use24h);
    const QString transit = eventClock(day.transitHour, day.transitMinute, use24h);
    const QString set = eventClock(day.setHour, day.setMinute, use24h);
    SunRiseSetLines out;
    // The module's note follows the transit after a blank (none without a note).
    out.full = QStringLiteral("Sunrise: ") + rise + QStringLiteral(", Transit: ") + transit
               + (day.note.isEmpty() ? QString() : QLatin1Char(' ') + day.note) + QStringLiteral(", Sunset: ") + set;
    out.compact =
        QStringLiteral("Rise: ") + rise + QStringLiteral(", Transit: ") + transit + QStringLiteral(", Set: ") + set;
    return out;
}

QString SunCountdownText(const SunDayTimes& day, double now, bool use24h, const SunDayTimes* nextDay)
{
    if (IsConstant(day))
        return SunRiseSetText(day, use24h).compact;
    struct Event {
        double at = 0;
        int hour = 0, minute = 0;
        const char* label = nullptr;
    };
    auto eventsOf = [](const SunDayTimes& d, double dayOffset) {
        std::vector<Event> events;
        auto add = [&](int hour, int minute, const char* label) {
            if (known(hour))
                events.push_back({DayFraction(hour, minute) + dayOffset, hour, minute, label});
        };
        add(d.riseHour, d.riseMinute, "The sun will rise in");
        add(d.transitHour, d.transitMinute, "The sun is at Transit in");
        add(d.setHour, d.setMinute, "The sun will set in");
        // In time order: near the polar circles the day's set can come before
        // its rise (the previous evening's daylight ending after midnight).
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
        return events;
    };
    auto countTo = [&](const Event& e) {
        return countdown(QString::fromLatin1(e.label), e.at - now, false, e.hour, e.minute, use24h);
    };
    for (const Event& e : eventsOf(day, 0.0)) {
        if (e.at >= now)
            return countTo(e);
    }
    if (!known(day.setHour))
        return SunRiseSetText(day, use24h).compact;
    const double set = DayFraction(day.setHour, day.setMinute);
    // The Sun rose again after today's set: it is up, and the next event is
    // tomorrow's (its set just after midnight).
    const bool upAgain = known(day.riseHour) && DayFraction(day.riseHour, day.riseMinute) > set;
    if (upAgain && nextDay && !IsConstant(*nextDay)) {
        const std::vector<Event> tomorrow = eventsOf(*nextDay, 1.0);
        if (!tomorrow.empty())
            return countTo(tomorrow.front());
    }
    return countdown(QStringLiteral("The sun set"), now - set, true, day.setHour, day.setMinute, use24h);
}

QString SunTransitText(double altitudeAtTransitDeg, double equationOfTimeHours)
{
    const double minutesExact = equationOfTimeHours * 60;
    const int minutes = static_cast<int>(minutesExact);
    const int seconds = static_cast<int>((std::fabs(minutesExact) - std::abs(minutes)) * 60);
    // Within a minute before zero the cut minutes lose the sign: keep it.
    const QString minuteText = minutes == 0 && minutesExact < 0 ? QStringLiteral("-0") : QString::number(minutes);
    return QStringLiteral("Sun's Altitude at Transit: ") + oneDecimal(altitudeAtTransitDeg) + kDegree
           + QStringLiteral(" (") + oneDecimal(180.0) + kDegree + QStringLiteral("), Time Eq: ") + minuteText
           + (std::abs(minutes) == 1 ? QStringLiteral(" min ") : QStringLiteral(" mins ")) + QString::number(seconds)
           + (seconds == 1 ? QStringLiteral(" sec") : QStringLiteral(" secs"));
}

QString SunAzimuthsText(const SunDayTimes& day)
{
    if (IsConstant(day))
        return QStringLiteral("Azimuth at rise: N/A, Azimuth at set: N/A");
    const QString rise = known(day.riseHour) ? azimuthText(day.riseAzimuth) : QStringLiteral("N/A");
    const QString set = known(day.setHour) ? azimuthText(day.setAzimuth) : QStringLiteral("N/A");
    return QStringLiteral("Azimuth at rise: ") + rise + QStringLiteral(", Azimuth at set: ") + set;
}

QString TwilightTypeText(TwilightType type)
{
    switch (type) {
    case TwilightType::Civil: return QStringLiteral("Civil Twilight: ");
    case TwilightType::Nautical: return QStringLiteral("Nautical Twilight: ");
    case TwilightType::Astronomical: return QStringLiteral("Astronomical Twilight: ");
    }
    return QStringLiteral("Civil Twilight: ");
}

TwilightBounds TwilightBoundsOf(const SunDayTimes& day, double length, bool use24h)
{
    TwilightBounds out;
    if (!std::isfinite(length) || length == 0)
        return out;
    const bool constant = IsConstant(day);
    const double rise = !constant && known(day.riseHour) ? day.riseHour + day.riseMinute / 60.0 : 0.0;
    const double set = !constant && known(day.setHour) ? day.setHour + day.setMinute / 60.0 : 24.0;

    // A start before midnight is not today's: the cut hour alone would read
    // 0 for the last hour of yesterday.
    const double startHours = rise - length;
    if (startHours >= 0) {
        const HoursMinutes s = splitHours(startHours);
        if (s.hours < 24) {
            out.startText = handClock(s.hours, s.minutes, use24h);
            out.start = startHours / 24;
        }
    }
    const double endHours = set + length;
    const HoursMinutes e = splitHours(endHours);
    if (e.hours < 24 && endHours >= 0) {
        out.endText = handClock(e.hours, e.minutes, use24h);
        out.end = endHours / 24;
    }
    return out;
}

TwilightLine SunTwilightText(const SunDayTimes& day, double length, const QString& lengthText, TwilightType type,
                             bool use24h)
{
    TwilightLine out;
    if (!std::isfinite(length) || length == 0) {
        out.text = QStringLiteral("Twilight Start: N/A, Twilight End: N/A");
        return out;
    }
    const TwilightBounds b = TwilightBoundsOf(day, length, use24h);
    out.start = b.start.value_or(0.0);
    out.end = b.end.value_or(1.0);
    out.text = QStringLiteral("Twilight Start: ") + b.startText + QStringLiteral(", ") + TwilightTypeText(type)
               + lengthText + QStringLiteral(", Twilight End: ") + b.endText;
    return out;
}

QString TrendWord(double altitudeNowDeg, double altitudeLaterDeg)
{
    return altitudeLaterDeg > altitudeNowDeg ? QStringLiteral("Up") : QStringLiteral("Down");
}

PositionTexts PositionText(const QString& bodyName, double azimuthDeg, double altitudeDeg, double altitudeLaterDeg)
{
    const QString trend = TrendWord(altitudeDeg, altitudeLaterDeg);
    PositionTexts out;
    out.azimuthLabel = azimuthText(azimuthDeg);
    out.altitudeLabel = oneDecimal(altitudeDeg) + kDegree + QLatin1Char(' ') + trend;
    out.line = bodyName + QStringLiteral("'s Azimuth: ") + out.azimuthLabel + QStringLiteral(", ") + bodyName
               + QStringLiteral("'s Altitude: ") + oneDecimal(altitudeDeg) + kDegree + QStringLiteral(" (") + trend
               + QLatin1Char(')');
    return out;
}

QString SunDistanceLine(platform::TDateTime now, DistanceUnit unit)
{
    return QStringLiteral("Sun's Distance to Earth: ") + SunDistanceText(SunDistanceAU(now), unit);
}

QString OrbitEventText(const QString& label, platform::TDateTime instant, const QString& distanceText, bool use24h)
{
    platform::DateTimeParts p = platform::decodeDateTime(instant);
    p.msec = 0;
    return label + platform::formatDateTime(QStringLiteral("ddd, d mmmm yyyy"), p) + QStringLiteral(" at ")
           + platform::formatDateTime(use24h ? QStringLiteral("hh:mm:ss") : QStringLiteral("h:mm:ss am/pm"), p)
           + QStringLiteral(", Distance: ") + distanceText;
}

QString PerihelionText(platform::TDateTime instant, DistanceUnit unit, bool use24h)
{
    return OrbitEventText(QStringLiteral("Next Perihelion: "), instant, SunDistanceText(SunDistanceAU(instant), unit),
                          use24h);
}

QString AphelionText(platform::TDateTime instant, DistanceUnit unit, bool use24h)
{
    return OrbitEventText(QStringLiteral("Next Aphelion: "), instant, SunDistanceText(SunDistanceAU(instant), unit),
                          use24h);
}

QString JulianDateText(double julianDate)
{
    return QStringLiteral("Julian Date: ") + QString::number(julianDate, 'f', 6).rightJustified(7);
}

} // namespace astro
