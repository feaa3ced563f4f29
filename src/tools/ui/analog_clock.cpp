/*
 * Keeps an analog clock widget up to date by caching its face as an image in device pixels and
 * painting the hands onto a copy of it each second, which paintEvent puts on screen with one
 * drawImage call. Face setters clear m_faceValid, so the next paint runs fullPaint, which rebuilds
 * the geometry and the face and then calls drawHands. Hand setters clear only m_handsValid and run
 * TimerTimer at once. A one-second QTimer calls TimerTimer, which reads the time, raises OnSecond,
 * OnMinute and OnHour by comparing with the previous tick, and redraws the hands. Hiding drops the
 * cached images, and resizing marks them stale.
 */
#include "tools/ui/analog_clock.h"

#include "platform/clock.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

namespace tools {

TAnalogClock::TAnalogClock(QWidget* parent) : QWidget(parent)
{
    m_style = StandardClockFaceStyle(palette(), font());
    m_time = clockNow();
    resize(kDefaultSize, kDefaultSize);
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel comes from the cached picture
    // A screen reader takes the face for a picture (the window's accessibility
    // honours this property), named by its owner with the time it shows.
    setProperty("accessibleRole", int(QAccessible::Graphic));
    // The geometry is ready before the first paint, so faceGeometry() already holds a layout right
    // after construction.
    recomputeGeometry();

    // The timer is a child of the widget and is deleted with it; it keeps firing while the clock
    // is hidden, but TimerTimer returns early then.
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
    // With no clock set, a new SystemClock is made for each read.
    return platform::fromQDateTime(m_clock ? m_clock->now() : platform::SystemClock().now());
}

void TAnalogClock::setTextFont(const QFont& font)
{
    m_style.textFont = font;
    recomputeGeometry();
    invalidateFace();
}

void TAnalogClock::setTextFontColor(const QColor& colour)
{
    setFaceProperty(m_style.textFontColor, colour);
}

void TAnalogClock::setDifHour(int hours)
{
    // The mode is passed because the offset is kept modulo the 12- or 24-hour dial;
    // drawHands(true) applies it now instead of at the next tick.
    m_difHour = StoredDifHour(hours, m_style.mode);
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
    m_style.showLargeTick = on;
    // Large ticks and digits change the layout, so the geometry is recomputed before the face is
    // marked stale.
    recomputeGeometry();
    invalidateFace();
}

void TAnalogClock::setShowDigitsOnClock(bool on)
{
    m_style.showDigitsOnClock = on;
    recomputeGeometry();
    invalidateFace();
}

void TAnalogClock::setImage(const QImage& image)
{
    m_style.image = image;
    invalidateFace();
}

void TAnalogClock::setMode(TAnalogClockMode mode)
{
    // Setting the same mode again returns before the face is rebuilt for no change.
    if (m_style.mode == mode)
        return;
    m_style.mode = mode;
    invalidateFace();
}

void TAnalogClock::invalidateFace()
{
    m_faceValid = false;
    update();
}

void TAnalogClock::recomputeGeometry()
{
    m_geometry = ClockFaceGeometry(width(), height(), m_style);
}

bool TAnalogClock::faceFits() const
{
    // Pixel size and ratio are both compared, so a change of devicePixelRatioF alone also forces a
    // rebuild; for example, a 100×100 widget at ratio 2 needs a 200×200 image.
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
    QPainter p(&m_face);
    PaintClockFace(p, size(), m_geometry, m_style, palette());
    p.end();

    // With no previous time, the first tick after a rebuild raises neither OnMinute nor OnHour.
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

    // The hands go on a copy, so each redraw starts from a clean face.
    m_frame = m_face.copy();
    QPainter p(&m_frame);
    PaintClockHands(p, m_geometry, m_style, palette(), {m_shown, m_shadowHour, m_shadowMinute});
    m_handsValid = true;
}

void TAnalogClock::TimerTimer()
{
    // Guards against re-entry, since setHandProperty calls TimerTimer directly and could do so
    // from a slot connected to the signals emitted below.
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
    // A second that wraps marks a new minute: from 12:04:59 to 12:05:00, 0 < 59 holds.
    if (previous && now.second < previous->second)
        emit OnMinute();
    // In the same way, a minute that wraps marks a new hour: 12:59 to 13:00 gives 0 < 59.
    if (previous && now.minute < previous->minute)
        emit OnHour();
    // The time was already read above, so the hands show the same second the signals were raised
    // for.
    drawHands(false);
    update();
    m_inTimer = false;
}

void TAnalogClock::paintEvent(QPaintEvent* event)
{
    // A stale or misfitting face is rebuilt, and the hands are drawn with it; otherwise only stale
    // hands are redrawn.
    if (!m_faceValid || !faceFits())
        fullPaint();
    else if (!m_handsValid)
        drawHands(true);
    QPainter p(this);
    // With no frame, or one whose size differs from the face (for example, when drawHands returned
    // early), only the background colour is painted.
    if (m_frame.isNull() || m_frame.size() != m_face.size()) {
        p.fillRect(event->rect(), m_style.colorBack);
        return;
    }
    p.drawImage(QPoint(0, 0), m_frame);
}

void TAnalogClock::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_face = QImage();
    m_frame = QImage();
    m_faceValid = false;
    m_handsValid = false;
}

void TAnalogClock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    recomputeGeometry();
    // Only the flag is cleared; the next paint rebuilds the face at the new size.
    m_faceValid = false;
}

} // namespace tools
