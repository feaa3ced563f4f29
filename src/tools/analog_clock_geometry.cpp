#include "tools/analog_clock_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kMinutesPerDay = 24 * 60;

int roundHalfEven(double v)
{
    return static_cast<int>(std::nearbyint(v)); // the default rounding mode takes halves to even
}

} // namespace

ClockGeometry ComputeClockGeometry(int width, int height, int averageCharWidth, int charHeight, bool digitsShown,
                                   int largeTick)
{
    ClockGeometry g;
    g.cx = width / 2;
    g.cy = height / 2;
    g.r0 = std::min(g.cx, g.cy);
    g.band = std::max(6, g.r0 / 8);
    g.dw = roundHalfEven(1.6 * averageCharWidth);
    g.dh = roundHalfEven(charHeight * 2.0 / 3.0);
    g.r = g.r0 - g.band - (digitsShown ? g.dw : largeTick) - 10;
    return g;
}

QPoint PointAt(const ClockGeometry& g, double angle, double distance)
{
    const int dx = static_cast<int>(std::trunc(std::sin(angle) * distance));
    const int dy = static_cast<int>(std::trunc(std::cos(angle) * distance));
    return {g.cx + dx, g.cy - dy};
}

QPoint TickCentre(const ClockGeometry& g, int minutePosition)
{
    return PointAt(g, minutePosition * kTwoPi / 60.0, g.r + g.band / 2);
}

ShownTime ShownTimeOf(int difHour, int difMinute, int hour, int minute, int second)
{
    int t = difHour * 60 + difMinute + hour * 60 + minute;
    if (t < 0)
        t += kMinutesPerDay;
    return {t / 60, t % 60, second};
}

int StoredDifHour(int hours, TAnalogClockMode mode)
{
    return hours % (mode == TAnalogClockMode::acmHours24 ? 24 : 12); // C++ keeps the dividend's sign
}

int StoredDifMinute(int minutes)
{
    return minutes % 60;
}

double MinuteAngle(int minute)
{
    return minute * kTwoPi / 60.0;
}

double SecondAngle(int second)
{
    return second * kTwoPi / 60.0;
}

double HourAngle(int hour, int minute, TAnalogClockMode mode)
{
    const int hours = mode == TAnalogClockMode::acmHours24 ? 24 : 12;
    const int h = ((hour % hours) + hours) % hours;
    return MinuteAngle(minute) / hours + h * kTwoPi / hours;
}

QPolygon HandPolygon(const ClockGeometry& g, double angle, double length, double halfWidth)
{
    const QPoint tip = PointAt(g, angle, length);
    if (halfWidth == 0.0)
        return QPolygon({QPoint(g.cx, g.cy), tip});
    const double quarter = std::numbers::pi / 2.0;
    const QPoint side1 = PointAt(g, angle - quarter, halfWidth);
    return QPolygon({side1, tip, PointAt(g, angle + quarter, halfWidth), PointAt(g, angle, -2.5 * halfWidth), side1});
}

QString DialNumber(int hourPosition, TAnalogClockMode mode)
{
    if (mode == TAnalogClockMode::acmHours24)
        return QString::number(2 * hourPosition);
    return QString::number(hourPosition == 0 ? 12 : hourPosition);
}

} // namespace tools
