#pragma once
// `TAnalogClock`: the analog clock control of the world clocks and the
// Compare Locations window. A face with tick marks or digits and three
// hands, redrawn every second, showing the local time moved by whole hours
// and minutes on a 12-hour or a 24-hour dial.
//
// The face (background, disc or picture, ticks, digits) is drawn once into a
// cached image and rebuilt only when a face property or the size changes;
// every second the hands are drawn on a copy of it and the copy is put on
// the screen in one step, so the hands move without flicker.

#include "platform/date_time.h"
#include "tools/analog_clock_geometry.h"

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
    static constexpr int kDefaultSize = 150;
    static constexpr int kNoShadow = -1;

    explicit TAnalogClock(QWidget* parent = nullptr);
    ~TAnalogClock() override;

    // The clock `UseCurrentTime` reads; null (the default) reads the
    // computer's clock. The clock must outlive the control.
    void setClock(const platform::Clock* clock);

    [[nodiscard]] bool UpdateDisplay() const { return m_updateDisplay; }
    void setUpdateDisplay(bool on) { m_updateDisplay = on; }

    // The digits' font and colour (the colour travels with the font in the
    // dial's original form; here it is a property of its own).
    [[nodiscard]] QFont TextFont() const { return m_textFont; }
    void setTextFont(const QFont& font);
    [[nodiscard]] QColor TextFontColor() const { return m_textFontColor; }
    void setTextFontColor(const QColor& colour);

    [[nodiscard]] QColor ColorHour() const { return m_colorHour; }
    void setColorHour(const QColor& c) { setHandProperty(m_colorHour, c); }
    [[nodiscard]] QColor ColorMinute() const { return m_colorMinute; }
    void setColorMinute(const QColor& c) { setHandProperty(m_colorMinute, c); }
    [[nodiscard]] QColor ColorSecond() const { return m_colorSecond; }
    void setColorSecond(const QColor& c) { setHandProperty(m_colorSecond, c); }
    [[nodiscard]] QColor ColorHourOutline() const { return m_colorHourOutline; }
    void setColorHourOutline(const QColor& c) { setHandProperty(m_colorHourOutline, c); }
    [[nodiscard]] QColor ColorMinuteOutline() const { return m_colorMinuteOutline; }
    void setColorMinuteOutline(const QColor& c) { setHandProperty(m_colorMinuteOutline, c); }
    [[nodiscard]] QColor ColorSecondOutline() const { return m_colorSecondOutline; }
    void setColorSecondOutline(const QColor& c) { setHandProperty(m_colorSecondOutline, c); }

    [[nodiscard]] QColor ColorFace() const { return m_colorFace; }
    void setColorFace(const QColor& c) { setFaceProperty(m_colorFace, c); }
    [[nodiscard]] QColor ColorFaceOutline() const { return m_colorFaceOutline; }
    void setColorFaceOutline(const QColor& c) { setFaceProperty(m_colorFaceOutline, c); }
    [[nodiscard]] QColor ColorBack() const { return m_colorBack; }
    void setColorBack(const QColor& c) { setFaceProperty(m_colorBack, c); }
    [[nodiscard]] QColor ColorSmallTick() const { return m_colorSmallTick; }
    void setColorSmallTick(const QColor& c) { setFaceProperty(m_colorSmallTick, c); }
    [[nodiscard]] QColor ColorLargeTick() const { return m_colorLargeTick; }
    void setColorLargeTick(const QColor& c) { setFaceProperty(m_colorLargeTick, c); }
    [[nodiscard]] QColor ColorSecondsTick() const { return m_colorSecondsTick; }
    void setColorSecondsTick(const QColor& c) { setFaceProperty(m_colorSecondsTick, c); }

    [[nodiscard]] int SecondsTick() const { return m_secondsTick; }
    void setSecondsTick(int halfSize) { setFaceProperty(m_secondsTick, halfSize); }
    [[nodiscard]] int SmallTick() const { return m_smallTick; }
    void setSmallTick(int halfSize) { setFaceProperty(m_smallTick, halfSize); }
    [[nodiscard]] int LargeTick() const { return m_largeTick; }
    void setLargeTick(int halfSize) { setFaceProperty(m_largeTick, halfSize); }

    [[nodiscard]] double ScaleSecond() const { return m_scaleSecond; }
    void setScaleSecond(double scale) { setFaceProperty(m_scaleSecond, scale); }
    [[nodiscard]] double ScaleMinute() const { return m_scaleMinute; }
    void setScaleMinute(double scale) { setFaceProperty(m_scaleMinute, scale); }
    [[nodiscard]] double ScaleHour() const { return m_scaleHour; }
    void setScaleHour(double scale) { setFaceProperty(m_scaleHour, scale); }

    // Stored modulo the dial (12 or 24 hours) and 60 minutes, sign kept.
    [[nodiscard]] int DifHour() const { return m_difHour; }
    void setDifHour(int hours);
    [[nodiscard]] int DifMinute() const { return m_difMinute; }
    void setDifMinute(int minutes);

    [[nodiscard]] bool ShowSecondsTick() const { return m_showSecondsTick; }
    void setShowSecondsTick(bool on) { setFaceProperty(m_showSecondsTick, on); }
    [[nodiscard]] bool ShowSmallTick() const { return m_showSmallTick; }
    void setShowSmallTick(bool on) { setFaceProperty(m_showSmallTick, on); }
    [[nodiscard]] bool ShowLargeTick() const { return m_showLargeTick; }
    void setShowLargeTick(bool on);

    [[nodiscard]] double HourHandWidth() const { return m_hourHandWidth; }
    void setHourHandWidth(double w) { setHandProperty(m_hourHandWidth, w); }
    [[nodiscard]] double MinuteHandWidth() const { return m_minuteHandWidth; }
    void setMinuteHandWidth(double w) { setHandProperty(m_minuteHandWidth, w); }
    [[nodiscard]] double SecondHandWidth() const { return m_secondHandWidth; }
    void setSecondHandWidth(double w) { setHandProperty(m_secondHandWidth, w); }

    [[nodiscard]] bool ShowSeconds() const { return m_showSeconds; }
    void setShowSeconds(bool on) { setFaceProperty(m_showSeconds, on); }
    [[nodiscard]] bool ShowDigitsOnClock() const { return m_showDigitsOnClock; }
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
    [[nodiscard]] QImage Image() const { return m_image; }
    void setImage(const QImage& image);
    [[nodiscard]] int ImageX() const { return m_imageX; }
    void setImageX(int x) { setFaceProperty(m_imageX, x); }
    [[nodiscard]] int ImageY() const { return m_imageY; }
    void setImageY(int y) { setFaceProperty(m_imageY, y); }

    [[nodiscard]] TAnalogClockMode Mode() const { return m_mode; }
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
    QFont m_textFont;
    QColor m_textFontColor{Qt::black};
    QColor m_colorHour{0, 128, 128};
    QColor m_colorMinute{0, 128, 128};
    QColor m_colorSecond{Qt::black};
    QColor m_colorFace;
    QColor m_colorFaceOutline;
    QColor m_colorBack;
    QColor m_colorHourOutline{Qt::black};
    QColor m_colorMinuteOutline{Qt::black};
    QColor m_colorSecondOutline{Qt::black};
    QColor m_colorSmallTick;
    QColor m_colorLargeTick;
    QColor m_colorSecondsTick;
    int m_secondsTick = 1;
    int m_smallTick = 2;
    int m_largeTick = 4;
    double m_scaleSecond = 0.95;
    double m_scaleMinute = 0.95;
    double m_scaleHour = 0.73;
    int m_difHour = 0;
    int m_difMinute = 0;
    bool m_showSecondsTick = true;
    bool m_showSmallTick = true;
    bool m_showLargeTick = true;
    double m_hourHandWidth = 0.09;
    double m_minuteHandWidth = 0.07;
    double m_secondHandWidth = 0.0;
    bool m_showSeconds = true;
    bool m_showDigitsOnClock = false;
    int m_shadowHour = kNoShadow;
    int m_shadowMinute = kNoShadow;
    int m_shadowSecond = kNoShadow;
    bool m_useCurrentTime = true;
    platform::TDateTime m_time = 0;
    QImage m_image;
    int m_imageX = -1;
    int m_imageY = -1;
    TAnalogClockMode m_mode = TAnalogClockMode::acmHours12;

    ClockGeometry m_geometry;
    QImage m_face;        // the cached face
    QImage m_frame;       // the face with the hands, as last shown
    bool m_faceValid = false;
    bool m_handsValid = false;
    ShownTime m_shown;
    std::optional<ShownTime> m_previous; // for the minute and hour notifications
};

} // namespace tools
