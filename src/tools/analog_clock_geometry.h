#pragma once
// The arithmetic of the analog clock face: where the dial, the ticks and the
// digits go for a control size, which time the hands show after the hour and
// minute offsets, the hands' angles and their polygons. QtGui value types
// only, so that it is tested without widgets.
//
// Angles are radians measured clockwise from 12 o'clock. A point at angle a
// and distance r from the centre is (cx + sin a * r, cy - cos a * r) in
// screen pixels (y downwards), each offset cut toward zero before it is
// added.

#include <QPoint>
#include <QPolygon>
#include <QString>

namespace tools {

enum class TAnalogClockMode { acmHours12, acmHours24 };

// Whole-pixel layout of a face, recomputed at every full paint.
struct ClockGeometry {
    int cx = 0, cy = 0; // centre
    int r0 = 0;         // min(cx, cy)
    int band = 0;       // width of the tick band: max(6, r0 div 8)
    int dw = 0, dh = 0; // half width and half height of a digit box
    int r = 0;          // hand radius
    auto operator<=>(const ClockGeometry&) const = default;
};

// The face of a width x height control. `averageCharWidth` and `charHeight`
// are the digit font's metrics in pixels; the digit box is 1.6 average
// widths by two thirds of the height, each rounded (halves to even). The
// hand radius leaves room for the band, the digits (when shown) or the
// large ticks, and a margin of 10 pixels.
[[nodiscard]] ClockGeometry ComputeClockGeometry(int width, int height, int averageCharWidth, int charHeight,
                                                 bool digitsShown, int largeTick);

// The point at `angle` and `distance` from the face's centre.
[[nodiscard]] QPoint PointAt(const ClockGeometry& g, double angle, double distance);

// Centre of the tick or digit at minute position 0-59, on the middle of the
// band (distance R + band div 2).
[[nodiscard]] QPoint TickCentre(const ClockGeometry& g, int minutePosition);

// The time the hands show: the time of day moved by the offsets. The hour
// may pass 23 (23:30 plus 2 hours shows hour 25); a total below midnight
// wraps once to the previous day's end.
struct ShownTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
    auto operator<=>(const ShownTime&) const = default;
};
[[nodiscard]] ShownTime ShownTimeOf(int difHour, int difMinute, int hour, int minute, int second);

// `DifHour` as stored: modulo the dial's hours (12 or 24), keeping its sign
// (-13 on a 12-hour dial is -1). `DifMinute`: modulo 60, keeping the sign.
[[nodiscard]] int StoredDifHour(int hours, TAnalogClockMode mode);
[[nodiscard]] int StoredDifMinute(int minutes);

// Angles of the hands. The hour hand moves on with the minutes.
[[nodiscard]] double MinuteAngle(int minute);
[[nodiscard]] double SecondAngle(int second);
[[nodiscard]] double HourAngle(int hour, int minute, TAnalogClockMode mode);

// A hand at `angle`, `length` pixels long, `halfWidth` pixels wide on each
// side: five points (side, tip, other side, tail 2.5 half widths behind the
// centre, first side again). A half width of 0 gives the two points of a
// straight line from the centre to the tip.
[[nodiscard]] QPolygon HandPolygon(const ClockGeometry& g, double angle, double length, double halfWidth);

// The number written at hour position 0-11 (position n stands at minute
// 5n): the 12-hour dial shows 12, 1, ..., 11; the 24-hour dial 0, 2, ..., 22.
[[nodiscard]] QString DialNumber(int hourPosition, TAnalogClockMode mode);

} // namespace tools
