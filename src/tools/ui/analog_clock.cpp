#include "tools/ui/analog_clock.h"

#include "platform/clock.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

namespace tools {

namespace {

const QColor kShadowGrey(128, 128, 128);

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

TAnalogClock::TAnalogClock(QWidget* parent) : QWidget(parent)
{
    const QColor buttonFace = palette().color(QPalette::Button);
    m_colorFace = m_colorFaceOutline = m_colorBack = buttonFace;
    m_colorSmallTick = m_colorLargeTick = m_colorSecondsTick = buttonFace;
    m_textFont = font();
    m_textFont.setPointSize(8);
    m_time = clockNow();
    resize(kDefaultSize, kDefaultSize);
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel comes from the cached picture
    recomputeGeometry();

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TAnalogClock::TimerTimer);
    m_timer->start();
}

TAnalogClock::~TAnalogClock() = default;

void TAnalogClock::setClock(const platform::Clock* clock)
{
    m_clock = clock;
}

platform::TDateTime TAnalogClock::clockNow() const
{
    return platform::fromQDateTime(m_clock ? m_clock->now() : platform::SystemClock().now());
}

void TAnalogClock::setTextFont(const QFont& font)
{
    m_textFont = font;
    recomputeGeometry();
    invalidateFace();
}

void TAnalogClock::setTextFontColor(const QColor& colour)
{
    setFaceProperty(m_textFontColor, colour);
}

void TAnalogClock::setDifHour(int hours)
{
    m_difHour = StoredDifHour(hours, m_mode);
    drawHands(true);
    update();
}

void TAnalogClock::setDifMinute(int minutes)
{
    m_difMinute = StoredDifMinute(minutes);
    drawHands(true);
    update();
}

void TAnalogClock::setShowLargeTick(bool on)
{
    m_showLargeTick = on;
    recomputeGeometry();
    invalidateFace();
}

void TAnalogClock::setShowDigitsOnClock(bool on)
{
    m_showDigitsOnClock = on;
    recomputeGeometry();
    invalidateFace();
}

void TAnalogClock::setImage(const QImage& image)
{
    m_image = image;
    invalidateFace();
}

void TAnalogClock::setMode(TAnalogClockMode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    invalidateFace();
}

void TAnalogClock::invalidateFace()
{
    m_faceValid = false;
    update();
}

void TAnalogClock::recomputeGeometry()
{
    const QFontMetrics fm(m_textFont);
    m_geometry = ComputeClockGeometry(width(), height(), fm.averageCharWidth(), fm.height(), m_showDigitsOnClock,
                                      m_largeTick);
}

bool TAnalogClock::faceFits() const
{
    return m_face.size() == size() * devicePixelRatioF() && m_face.devicePixelRatio() == devicePixelRatioF();
}

void TAnalogClock::fullPaint()
{
    recomputeGeometry();
    // Drawn in the screen's device pixels, so that the face stays sharp on
    // high-density screens; the geometry stays in the widget's units.
    const qreal ratio = devicePixelRatioF();
    m_face = QImage(size() * ratio, QImage::Format_RGB32);
    m_face.setDevicePixelRatio(ratio);
    m_faceValid = true;
    if (m_face.isNull())
        return;
    const ClockGeometry& g = m_geometry;
    QPainter p(&m_face);
    p.fillRect(QRect(QPoint(), size()), m_colorBack);

    if (!m_image.isNull()) {
        const int x = m_imageX == -1 ? width() / 2 - m_image.width() / 2 : m_imageX;
        const int y = m_imageY == -1 ? height() / 2 - m_image.height() / 2 : m_imageY;
        p.drawImage(x, y, withTransparentCorner(m_image));
    } else {
        p.setPen(QPen(m_colorFaceOutline, 1));
        p.setBrush(m_colorFace);
        p.drawEllipse(QPoint(g.cx, g.cy), g.r0 - 10, g.r0 - 10);
    }

    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    if (m_showSecondsTick) {
        for (int m = 0; m < 60; ++m)
            if (m % 5 != 0)
                drawTick(p, TickCentre(g, m), m_secondsTick, m_colorSecondsTick, 1, light, dark);
    }
    p.setFont(m_textFont);
    p.setPen(m_textFontColor);
    for (int n = 0; n < 12; ++n) {
        const bool quarter = n % 3 == 0;
        if (quarter ? !m_showLargeTick : !m_showSmallTick)
            continue;
        const QPoint c = TickCentre(g, 5 * n);
        if (m_showDigitsOnClock)
            p.drawText(QRect(c.x() - g.dw, c.y() - g.dh, 2 * g.dw, 2 * g.dh), Qt::AlignCenter,
                       DialNumber(n, m_mode));
        else if (quarter)
            drawTick(p, c, m_largeTick, m_colorLargeTick, 2, light, dark);
        else
            drawTick(p, c, m_smallTick, m_colorSmallTick, 1, light, dark);
    }
    p.end();

    m_previous.reset();
    drawHands(true);
}

void TAnalogClock::drawHands(bool readClock)
{
    if (!m_faceValid || m_face.isNull() || !faceFits())
        return; // the next paint rebuilds the face and draws the hands
    if (readClock && m_useCurrentTime)
        m_time = clockNow();
    const platform::DateTimeParts t = platform::decodeDateTime(m_time);
    m_shown = ShownTimeOf(m_difHour, m_difMinute, t.hour, t.minute, t.second);

    m_frame = m_face.copy();
    QPainter p(&m_frame);
    const ClockGeometry& g = m_geometry;
    const double r = g.r;

    const bool hourShadow = m_shadowHour != kNoShadow;
    const double hourAngle = HourAngle(hourShadow ? m_shadowHour : m_shown.hour, m_shown.minute, m_mode);
    drawHand(p, HandPolygon(g, hourAngle, m_scaleHour * r, m_hourHandWidth * r),
             hourShadow ? palette().color(QPalette::Button) : m_colorHour,
             hourShadow ? kShadowGrey : m_colorHourOutline);

    const bool minuteShadow = m_shadowMinute != kNoShadow;
    const double minuteAngle = MinuteAngle(minuteShadow ? m_shadowMinute : m_shown.minute);
    drawHand(p, HandPolygon(g, minuteAngle, m_scaleMinute * r, m_minuteHandWidth * r),
             minuteShadow ? kShadowGrey : m_colorMinute, minuteShadow ? kShadowGrey : m_colorMinuteOutline);

    if (m_showSeconds)
        drawHand(p, HandPolygon(g, SecondAngle(m_shown.second), m_scaleSecond * r, m_secondHandWidth * r),
                 m_colorSecond, m_colorSecondOutline);
    m_handsValid = true;
}

void TAnalogClock::TimerTimer()
{
    if (m_inTimer)
        return;
    if (!m_updateDisplay || !isVisible())
        return;
    m_inTimer = true;
    // The time is taken first, so that the notifications and the hands
    // agree on the second they belong to.
    if (m_useCurrentTime)
        m_time = clockNow();
    const platform::DateTimeParts t = platform::decodeDateTime(m_time);
    const ShownTime now = ShownTimeOf(m_difHour, m_difMinute, t.hour, t.minute, t.second);
    const std::optional<ShownTime> previous = m_previous;
    m_previous = now;
    m_shown = now;
    emit OnSecond();
    if (previous && now.second < previous->second)
        emit OnMinute();
    if (previous && now.minute < previous->minute)
        emit OnHour();
    drawHands(false);
    update();
    m_inTimer = false;
}

void TAnalogClock::paintEvent(QPaintEvent* event)
{
    if (!m_faceValid || !faceFits())
        fullPaint();
    else if (!m_handsValid)
        drawHands(true);
    QPainter p(this);
    if (m_frame.isNull() || m_frame.size() != m_face.size()) {
        p.fillRect(event->rect(), m_colorBack);
        return;
    }
    p.drawImage(QPoint(0, 0), m_frame);
}

void TAnalogClock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    recomputeGeometry();
    m_faceValid = false;
}

} // namespace tools
