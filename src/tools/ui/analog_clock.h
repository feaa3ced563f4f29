#pragma once
// `TAnalogClock`: the analog clock control of the world clocks and the
// Compare Locations window. A face with tick marks or digits and three
// hands, redrawn every second, showing the local time moved by whole hours
// and minutes on a 12-hour or a 24-hour dial.
//
// The face (background, disc or picture, ticks, digits) is painted by the
// clock-face painter once into a cached image and rebuilt only when a face
// property or the size changes;
// every second the hands are drawn on a copy of it and the copy is put on
// the screen in one step, so the hands move without flicker.

#include "platform/date_time.h"
#include "tools/analog_clock_geometry.h"
#include "tools/analog_clock_painter.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <optional>

class QTimer;

namespace platform {
class Clock;
}

namespace tools {

class TAnalogClock final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool UpdateDisplay READ UpdateDisplay WRITE setUpdateDisplay)
    Q_PROPERTY(QFont TextFont READ TextFont WRITE setTextFont)
    Q_PROPERTY(QColor ColorHour READ ColorHour WRITE setColorHour)
    Q_PROPERTY(QColor ColorMinute READ ColorMinute WRITE setColorMinute)
    Q_PROPERTY(QColor ColorSecond READ ColorSecond WRITE setColorSecond)
    Q_PROPERTY(QColor ColorFace READ ColorFace WRITE setColorFace)
    Q_PROPERTY(QColor ColorFaceOutline READ ColorFaceOutline WRITE setColorFaceOutline)
    Q_PROPERTY(QColor ColorBack READ ColorBack WRITE setColorBack)
    Q_PROPERTY(QColor ColorHourOutline READ ColorHourOutline WRITE setColorHourOutline)
    Q_PROPERTY(QColor ColorMinuteOutline READ ColorMinuteOutline WRITE setColorMinuteOutline)
    Q_PROPERTY(QColor ColorSecondOutline READ ColorSecondOutline WRITE setColorSecondOutline)
    Q_PROPERTY(QColor ColorSmallTick READ ColorSmallTick WRITE setColorSmallTick)
    Q_PROPERTY(QColor ColorLargeTick READ ColorLargeTick WRITE setColorLargeTick)
    Q_PROPERTY(QColor ColorSecondsTick READ ColorSecondsTick WRITE setColorSecondsTick)
    Q_PROPERTY(int SecondsTick READ SecondsTick WRITE setSecondsTick)
    Q_PROPERTY(int SmallTick READ SmallTick WRITE setSmallTick)
    Q_PROPERTY(int LargeTick READ LargeTick WRITE setLargeTick)
    Q_PROPERTY(double ScaleSecond READ ScaleSecond WRITE setScaleSecond)
    Q_PROPERTY(double ScaleMinute READ ScaleMinute WRITE setScaleMinute)
    Q_PROPERTY(double ScaleHour READ ScaleHour WRITE setScaleHour)
    Q_PROPERTY(int DifHour READ DifHour WRITE setDifHour)
    Q_PROPERTY(int DifMinute READ DifMinute WRITE setDifMinute)
    Q_PROPERTY(bool ShowSecondsTick READ ShowSecondsTick WRITE setShowSecondsTick)
    Q_PROPERTY(bool ShowSmallTick READ ShowSmallTick WRITE setShowSmallTick)
    Q_PROPERTY(bool ShowLargeTick READ ShowLargeTick WRITE setShowLargeTick)
    Q_PROPERTY(double HourHandWidth READ HourHandWidth WRITE setHourHandWidth)
    Q_PROPERTY(double MinuteHandWidth READ MinuteHandWidth WRITE setMinuteHandWidth)
    Q_PROPERTY(double SecondHandWidth READ SecondHandWidth WRITE setSecondHandWidth)
    Q_PROPERTY(bool ShowSeconds READ ShowSeconds WRITE setShowSeconds)
    Q_PROPERTY(bool ShowDigitsOnClock READ ShowDigitsOnClock WRITE setShowDigitsOnClock)
    Q_PROPERTY(QString Version READ Version CONSTANT)
    Q_PROPERTY(int ShadowHour READ ShadowHour WRITE setShadowHour)
    Q_PROPERTY(int ShadowMinute READ ShadowMinute WRITE setShadowMinute)
    Q_PROPERTY(int ShadowSecond READ ShadowSecond WRITE setShadowSecond)
    Q_PROPERTY(bool UseCurrentTime READ UseCurrentTime WRITE setUseCurrentTime)
    Q_PROPERTY(double Time READ Time WRITE setTime)
    Q_PROPERTY(QImage Image READ Image WRITE setImage)
    Q_PROPERTY(int ImageX READ ImageX WRITE setImageX)
    Q_PROPERTY(int ImageY READ ImageY WRITE setImageY)

public:
    static constexpr int kDefaultSize = kClockFaceDefaultSize;
    static constexpr int kNoShadow = kNoClockShadow;

    explicit TAnalogClock(QWidget* parent = nullptr);
    ~TAnalogClock() override;

    // The clock `UseCurrentTime` reads; null (the default) reads the
    // computer's clock. The clock must outlive the control.
    void setClock(const platform::Clock* clock);

    [[nodiscard]] bool UpdateDisplay() const { return m_updateDisplay; }
    void setUpdateDisplay(bool on) { m_updateDisplay = on; }

    // The digits' font and colour (the colour travels with the font in the
    // dial's original form; here it is a property of its own).
    [[nodiscard]] QFont TextFont() const { return m_style.textFont; }
    void setTextFont(const QFont& font);
    [[nodiscard]] QColor TextFontColor() const { return m_style.textFontColor; }
    void setTextFontColor(const QColor& colour);

    [[nodiscard]] QColor ColorHour() const { return m_style.colorHour; }
    void setColorHour(const QColor& c) { setHandProperty(m_style.colorHour, c); }
    [[nodiscard]] QColor ColorMinute() const { return m_style.colorMinute; }
    void setColorMinute(const QColor& c) { setHandProperty(m_style.colorMinute, c); }
    [[nodiscard]] QColor ColorSecond() const { return m_style.colorSecond; }
    void setColorSecond(const QColor& c) { setHandProperty(m_style.colorSecond, c); }
    [[nodiscard]] QColor ColorHourOutline() const { return m_style.colorHourOutline; }
    void setColorHourOutline(const QColor& c) { setHandProperty(m_style.colorHourOutline, c); }
    [[nodiscard]] QColor ColorMinuteOutline() const { return m_style.colorMinuteOutline; }
    void setColorMinuteOutline(const QColor& c) { setHandProperty(m_style.colorMinuteOutline, c); }
    [[nodiscard]] QColor ColorSecondOutline() const { return m_style.colorSecondOutline; }
    void setColorSecondOutline(const QColor& c) { setHandProperty(m_style.colorSecondOutline, c); }

    [[nodiscard]] QColor ColorFace() const { return m_style.colorFace; }
    void setColorFace(const QColor& c) { setFaceProperty(m_style.colorFace, c); }
    [[nodiscard]] QColor ColorFaceOutline() const { return m_style.colorFaceOutline; }
    void setColorFaceOutline(const QColor& c) { setFaceProperty(m_style.colorFaceOutline, c); }
    [[nodiscard]] QColor ColorBack() const { return m_style.colorBack; }
    void setColorBack(const QColor& c) { setFaceProperty(m_style.colorBack, c); }
    [[nodiscard]] QColor ColorSmallTick() const { return m_style.colorSmallTick; }
    void setColorSmallTick(const QColor& c) { setFaceProperty(m_style.colorSmallTick, c); }
    [[nodiscard]] QColor ColorLargeTick() const { return m_style.colorLargeTick; }
    void setColorLargeTick(const QColor& c) { setFaceProperty(m_style.colorLargeTick, c); }
    [[nodiscard]] QColor ColorSecondsTick() const { return m_style.colorSecondsTick; }
    void setColorSecondsTick(const QColor& c) { setFaceProperty(m_style.colorSecondsTick, c); }

    [[nodiscard]] int SecondsTick() const { return m_style.secondsTick; }
    void setSecondsTick(int halfSize) { setFaceProperty(m_style.secondsTick, halfSize); }
    [[nodiscard]] int SmallTick() const { return m_style.smallTick; }
    void setSmallTick(int halfSize) { setFaceProperty(m_style.smallTick, halfSize); }
    [[nodiscard]] int LargeTick() const { return m_style.largeTick; }
    void setLargeTick(int halfSize) { setFaceProperty(m_style.largeTick, halfSize); }

    [[nodiscard]] double ScaleSecond() const { return m_style.scaleSecond; }
    void setScaleSecond(double scale) { setFaceProperty(m_style.scaleSecond, scale); }
    [[nodiscard]] double ScaleMinute() const { return m_style.scaleMinute; }
    void setScaleMinute(double scale) { setFaceProperty(m_style.scaleMinute, scale); }
    [[nodiscard]] double ScaleHour() const { return m_style.scaleHour; }
    void setScaleHour(double scale) { setFaceProperty(m_style.scaleHour, scale); }

    // Stored modulo the dial (12 or 24 hours) and 60 minutes, sign kept.
    [[nodiscard]] int DifHour() const { return m_difHour; }
    void setDifHour(int hours);
    [[nodiscard]] int DifMinute() const { return m_difMinute; }
    void setDifMinute(int minutes);

    [[nodiscard]] bool ShowSecondsTick() const { return m_style.showSecondsTick; }
    void setShowSecondsTick(bool on) { setFaceProperty(m_style.showSecondsTick, on); }
    [[nodiscard]] bool ShowSmallTick() const { return m_style.showSmallTick; }
    void setShowSmallTick(bool on) { setFaceProperty(m_style.showSmallTick, on); }
    [[nodiscard]] bool ShowLargeTick() const { return m_style.showLargeTick; }
    void setShowLargeTick(bool on);

    [[nodiscard]] double HourHandWidth() const { return m_style.hourHandWidth; }
    void setHourHandWidth(double w) { setHandProperty(m_style.hourHandWidth, w); }
    [[nodiscard]] double MinuteHandWidth() const { return m_style.minuteHandWidth; }
    void setMinuteHandWidth(double w) { setHandProperty(m_style.minuteHandWidth, w); }
    [[nodiscard]] double SecondHandWidth() const { return m_style.secondHandWidth; }
    void setSecondHandWidth(double w) { setHandProperty(m_style.secondHandWidth, w); }

    [[nodiscard]] bool ShowSeconds() const { return m_style.showSeconds; }
    void setShowSeconds(bool on) { setFaceProperty(m_style.showSeconds, on); }
    [[nodiscard]] bool ShowDigitsOnClock() const { return m_style.showDigitsOnClock; }
    void setShowDigitsOnClock(bool on);

    [[nodiscard]] QString Version() const { return QStringLiteral("1.42"); }

    // -1: no shadow. A shadow hour or minute hand stands at this value in
    // grey instead of the real hand.
    [[nodiscard]] int ShadowHour() const { return m_shadowHour; }
    void setShadowHour(int hour) { setRepaintProperty(m_shadowHour, hour); }
    [[nodiscard]] int ShadowMinute() const { return m_shadowMinute; }
    void setShadowMinute(int minute) { setRepaintProperty(m_shadowMinute, minute); }
    [[nodiscard]] int ShadowSecond() const { return m_shadowSecond; }
    void setShadowSecond(int second) { setRepaintProperty(m_shadowSecond, second); }

    [[nodiscard]] bool UseCurrentTime() const { return m_useCurrentTime; }
    void setUseCurrentTime(bool on) { m_useCurrentTime = on; }
    // The time shown; follows the clock at every redraw while
    // `UseCurrentTime` is true.
    [[nodiscard]] platform::TDateTime Time() const { return m_time; }
    void setTime(platform::TDateTime time) { setRepaintProperty(m_time, time); }

    // A picture drawn instead of the dial disc, its top-left pixel's colour
    // transparent; a null image draws the disc. -1 centres it on that axis.
    [[nodiscard]] QImage Image() const { return m_style.image; }
    void setImage(const QImage& image);
    [[nodiscard]] int ImageX() const { return m_style.imageX; }
    void setImageX(int x) { setFaceProperty(m_style.imageX, x); }
    [[nodiscard]] int ImageY() const { return m_style.imageY; }
    void setImageY(int y) { setFaceProperty(m_style.imageY, y); }

    [[nodiscard]] TAnalogClockMode Mode() const { return m_style.mode; }
    void setMode(TAnalogClockMode mode);

    // The face's layout as of the last full paint (or geometry change).
    [[nodiscard]] const ClockGeometry& faceGeometry() const { return m_geometry; }
    // The time the hands were last drawn at.
    [[nodiscard]] ShownTime shownTime() const { return m_shown; }

    // The one-second timer's handler: raises the notifications and redraws
    // the hands; does nothing while `UpdateDisplay` is off or the control is
    // hidden, or when it is already running.
    void TimerTimer();

    [[nodiscard]] QSize sizeHint() const override { return {kDefaultSize, kDefaultSize}; }

signals:
    // Every redraw of the timer; at the first second of a new minute; at
    // the first minute of a new hour (of the shown time).
    void OnSecond();
    void OnMinute();
    void OnHour();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A hidden clock lets go of its drawn face; the next paint draws it again.
    void hideEvent(QHideEvent* event) override;

private:
    template <typename T>
    void setFaceProperty(T& field, const T& value)
    {
        field = value;
        invalidateFace();
    }
    template <typename T>
    void setHandProperty(T& field, const T& value)
    {
        field = value;
        m_handsValid = false;
        TimerTimer();
    }
    template <typename T>
    void setRepaintProperty(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        invalidateFace();
    }

    void invalidateFace();
    void recomputeGeometry();
    void fullPaint();
    // The cached face has the widget's size in device pixels.
    [[nodiscard]] bool faceFits() const;
    // Draws the hands on a copy of the face; `readClock` first takes the
    // time from the clock when `UseCurrentTime` is on.
    void drawHands(bool readClock);
    [[nodiscard]] platform::TDateTime clockNow() const;

    const platform::Clock* m_clock = nullptr;
    QTimer* m_timer = nullptr;
    bool m_inTimer = false;

    bool m_updateDisplay = true;
    ClockFaceStyle m_style;
    int m_difHour = 0;
    int m_difMinute = 0;
    int m_shadowHour = kNoShadow;
    int m_shadowMinute = kNoShadow;
    int m_shadowSecond = kNoShadow;
    bool m_useCurrentTime = true;
    platform::TDateTime m_time = 0;

    ClockGeometry m_geometry;
    QImage m_face;        // the cached face
    QImage m_frame;       // the face with the hands, as last shown
    bool m_faceValid = false;
    bool m_handsValid = false;
    ShownTime m_shown;
    std::optional<ShownTime> m_previous; // for the minute and hour notifications
};

} // namespace tools
