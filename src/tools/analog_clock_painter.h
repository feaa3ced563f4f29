#pragma once
// Painting of the analog clock face onto a QPainter: the face (background,
// disc or picture, ticks or digits) and the three hands, laid out by
// `ComputeClockGeometry`. The clock control and the command line's clockface
// both paint through it, so they draw the same picture. QtGui only.

#include "tools/analog_clock_geometry.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>

class QPainter;
class QSize;

namespace tools {

// The side of a face when none is asked for, pixels.
inline constexpr int kClockFaceDefaultSize = 150;

// The look of a face. Colours that follow the desktop (face, outline,
// background, ticks) are set from a palette by `StandardClockFaceStyle`;
// under a dark palette they stay light, as the hands and digits are dark.
struct ClockFaceStyle {
    QFont textFont;
    QColor textFontColor{Qt::black};
    QColor colorHour{0, 128, 128};
    QColor colorMinute{0, 128, 128};
    QColor colorSecond{Qt::black};
    QColor colorFace;
    QColor colorFaceOutline;
    QColor colorBack;
    QColor colorHourOutline{Qt::black};
    QColor colorMinuteOutline{Qt::black};
    QColor colorSecondOutline{Qt::black};
    QColor colorSmallTick;
    QColor colorLargeTick;
    QColor colorSecondsTick;
    int secondsTick = 1; // half sizes of the ticks, pixels
    int smallTick = 2;
    int largeTick = 4;
    double scaleSecond = 0.95; // hand lengths, fractions of the hand radius
    double scaleMinute = 0.95;
    double scaleHour = 0.73;
    bool showSecondsTick = true;
    bool showSmallTick = true;
    bool showLargeTick = true;
    double hourHandWidth = 0.09; // half widths, fractions of the hand radius
    double minuteHandWidth = 0.07;
    double secondHandWidth = 0.0;
    bool showSeconds = true;
    bool showDigitsOnClock = false;
    // Drawn instead of the disc, its top-left pixel's colour transparent;
    // -1 centres it on that axis.
    QImage image;
    int imageX = -1;
    int imageY = -1;
    TAnalogClockMode mode = TAnalogClockMode::acmHours12;
};

// The default look: the desktop's button colour for the face, its outline,
// the background and the ticks; `font` at 8 points for the digits.
[[nodiscard]] ClockFaceStyle StandardClockFaceStyle(const QPalette& palette, const QFont& font);

// The layout of a width x height face in the style's digit font.
[[nodiscard]] ClockGeometry ClockFaceGeometry(int width, int height, const ClockFaceStyle& style);

// What the hands show: the time, and a hand that stands in grey at its
// shadow position instead of the real one (`kNoClockShadow`: none).
inline constexpr int kNoClockShadow = -1;
struct ClockHands {
    ShownTime time;
    int shadowHour = kNoClockShadow;
    int shadowMinute = kNoClockShadow;
};

// Paints the face of a `size` control onto `p`. The ticks get raised frames
// in the palette's Light and Dark colours.
void PaintClockFace(QPainter& p, QSize size, const ClockGeometry& g, const ClockFaceStyle& style,
                    const QPalette& palette);

// Paints the hands onto `p` over a face; a shadow hour hand is filled with
// the palette's Button colour.
void PaintClockHands(QPainter& p, const ClockGeometry& g, const ClockFaceStyle& style, const QPalette& palette,
                     const ClockHands& hands);

// The whole clock as a width x height picture (null when the size is
// empty).
[[nodiscard]] QImage PaintClockPicture(int width, int height, const ClockFaceStyle& style, const QPalette& palette,
                                       const ClockHands& hands);

} // namespace tools
