#include "tools/analog_clock_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSize>

namespace tools {

namespace {

const QColor kShadowGrey(128, 128, 128);
// The face under a dark desktop theme: the classic light button face, so
// that the fixed black and teal hands and the black digits stay readable.
const QColor kLightFace(212, 208, 200);

// A square tick of half size `half` around `centre`, filled and given a
// raised frame `frameWidth` pixels wide (light top and left, dark bottom
// and right).
void drawTick(QPainter& p, QPoint centre, int half, const QColor& fill, int frameWidth, const QColor& light,
              const QColor& dark)
{
    QRect r(centre.x() - half, centre.y() - half, 2 * half, 2 * half);
    if (r.isEmpty())
        return;
    p.fillRect(r, fill);
    for (int i = 0; i < frameWidth && !r.isEmpty(); ++i) {
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), light);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), light);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), dark);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), dark);
        r.adjust(1, 1, -1, -1);
    }
}

// The picture with every pixel of its top-left pixel's colour made
// transparent.
QImage withTransparentCorner(const QImage& image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = out.pixel(0, 0);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (line[x] == key)
                line[x] = 0;
    }
    return out;
}

void drawHand(QPainter& p, const QPolygon& hand, const QColor& fill, const QColor& outline)
{
    p.setPen(QPen(outline, 1));
    if (hand.size() == 2) {
        p.drawLine(hand.at(0), hand.at(1));
        return;
    }
    p.setBrush(fill);
    p.drawPolygon(hand);
}

} // namespace

ClockFaceStyle StandardClockFaceStyle(const QPalette& palette, const QFont& font)
{
    ClockFaceStyle s;
    const QColor desktopFace = palette.color(QPalette::Button);
    const QColor buttonFace = desktopFace.lightness() >= 128 ? desktopFace : kLightFace;
    s.colorFace = s.colorFaceOutline = s.colorBack = buttonFace;
    s.colorSmallTick = s.colorLargeTick = s.colorSecondsTick = buttonFace;
    s.textFont = font;
    s.textFont.setPointSize(8);
    return s;
}

ClockGeometry ClockFaceGeometry(int width, int height, const ClockFaceStyle& style)
{
    const QFontMetrics fm(style.textFont);
    return ComputeClockGeometry(width, height, fm.averageCharWidth(), fm.height(), style.showDigitsOnClock,
                                style.largeTick);
}

void PaintClockFace(QPainter& p, QSize size, const ClockGeometry& g, const ClockFaceStyle& s, const QPalette& palette)
{
    p.fillRect(QRect(QPoint(), size), s.colorBack);

    if (!s.image.isNull()) {
        const int x = s.imageX == -1 ? size.width() / 2 - s.image.width() / 2 : s.imageX;
        const int y = s.imageY == -1 ? size.height() / 2 - s.image.height() / 2 : s.imageY;
        p.drawImage(x, y, withTransparentCorner(s.image));
    } else {
        p.setPen(QPen(s.colorFaceOutline, 1));
        p.setBrush(s.colorFace);
        p.drawEllipse(QPoint(g.cx, g.cy), g.r0 - 10, g.r0 - 10);
    }

    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    if (s.showSecondsTick) {
        for (int m = 0; m < 60; ++m)
            if (m % 5 != 0)
                drawTick(p, TickCentre(g, m), s.secondsTick, s.colorSecondsTick, 1, light, dark);
    }
    p.setFont(s.textFont);
    p.setPen(s.textFontColor);
    for (int n = 0; n < 12; ++n) {
        const bool quarter = n % 3 == 0;
        if (quarter ? !s.showLargeTick : !s.showSmallTick)
            continue;
        const QPoint c = TickCentre(g, 5 * n);
        if (s.showDigitsOnClock)
            p.drawText(QRect(c.x() - g.dw, c.y() - g.dh, 2 * g.dw, 2 * g.dh), Qt::AlignCenter, DialNumber(n, s.mode));
        else if (quarter)
            drawTick(p, c, s.largeTick, s.colorLargeTick, 2, light, dark);
        else
            drawTick(p, c, s.smallTick, s.colorSmallTick, 1, light, dark);
    }
}

void PaintClockHands(QPainter& p, const ClockGeometry& g, const ClockFaceStyle& s, const QPalette& palette,
                     const ClockHands& hands)
{
    const double r = g.r;
    const ShownTime& shown = hands.time;

    const bool hourShadow = hands.shadowHour != kNoClockShadow;
    const double hourAngle = HourAngle(hourShadow ? hands.shadowHour : shown.hour, shown.minute, s.mode);
    drawHand(p, HandPolygon(g, hourAngle, s.scaleHour * r, s.hourHandWidth * r),
             hourShadow ? palette.color(QPalette::Button) : s.colorHour,
             hourShadow ? kShadowGrey : s.colorHourOutline);

    const bool minuteShadow = hands.shadowMinute != kNoClockShadow;
    const double minuteAngle = MinuteAngle(minuteShadow ? hands.shadowMinute : shown.minute);
    drawHand(p, HandPolygon(g, minuteAngle, s.scaleMinute * r, s.minuteHandWidth * r),
             minuteShadow ? kShadowGrey : s.colorMinute, minuteShadow ? kShadowGrey : s.colorMinuteOutline);

    if (s.showSeconds)
        drawHand(p, HandPolygon(g, SecondAngle(shown.second), s.scaleSecond * r, s.secondHandWidth * r),
                 s.colorSecond, s.colorSecondOutline);
}

QImage PaintClockPicture(int width, int height, const ClockFaceStyle& style, const QPalette& palette,
                         const ClockHands& hands)
{
    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    const ClockGeometry g = ClockFaceGeometry(width, height, style);
    QPainter facePainter(&picture);
    PaintClockFace(facePainter, picture.size(), g, style, palette);
    facePainter.end();
    // The hands start from a fresh painter, as they do over the control's
    // cached face.
    QPainter handsPainter(&picture);
    PaintClockHands(handsPainter, g, style, palette, hands);
    return picture;
}

} // namespace tools
