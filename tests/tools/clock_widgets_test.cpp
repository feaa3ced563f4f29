// The analog clock control and the desk clock window offscreen, at a fixed
// clock: where the hands stand in a grab, the timer's notifications, and
// the desk clock's texts, compact placement, "On Top?" and "Save"; the
// control's picture is the one the clock-face painter makes alone.

#include "platform/fake_dialogs.h"
#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/message_box.h"
#include "tools/analog_clock_painter.h"
#include "tools/desk_clock_settings.h"
#include "tools/ui/analog_clock.h"
#include "tools/ui/desk_clock.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tools;

namespace {

QDateTime at(int hour, int minute, int second)
{
    return QDateTime(QDate(2003, 7, 7), QTime(hour, minute, second));
}

} // namespace

TEST(AnalogClockWidget, GrabShowsTheHandsAtTheClocksTime)
{
    const platform::FixedClock clock(at(3, 0, 45));
    TAnalogClock face;
    face.setClock(&clock);
    const QColor hour(200, 0, 0), minute(0, 0, 200), second(0, 160, 0);
    face.setColorHour(hour);
    face.setColorHourOutline(hour);
    face.setColorMinute(minute);
    face.setColorMinuteOutline(minute);
    face.setColorSecondOutline(second); // a second hand without width is drawn in its outline colour
    const QColor face_(250, 250, 220);
    face.setColorFace(face_);
    ASSERT_EQ(face.size(), QSize(150, 150));

    const QImage img = face.grab().toImage();
    ASSERT_EQ(img.size(), QSize(150, 150));
    EXPECT_EQ(face.shownTime(), (ShownTime{3, 0, 45}));
    // 3 o'clock: the hour hand points right, the minute hand up, the second
    // hand (45 s) left; nothing below the centre but the minute hand's tail.
    EXPECT_EQ(img.pixelColor(75 + 20, 75), hour);
    EXPECT_EQ(img.pixelColor(75 + 35, 75), hour);
    EXPECT_EQ(img.pixelColor(75, 75 - 20), minute);
    EXPECT_EQ(img.pixelColor(75, 75 - 45), minute);
    EXPECT_EQ(img.pixelColor(75 - 30, 75), second);
    EXPECT_EQ(img.pixelColor(75, 75 + 30), face_);
    EXPECT_EQ(img.pixelColor(75 + 45, 75), face_); // beyond the hour hand's tip (37)

    // Two hours ahead: the hour hand moves to 5 o'clock (150 degrees).
    face.setDifHour(2);
    const QImage later = face.grab().toImage();
    EXPECT_EQ(face.shownTime(), (ShownTime{5, 0, 45}));
    EXPECT_EQ(later.pixelColor(75 + 20, 75), face_);
    EXPECT_EQ(later.pixelColor(75 + 10, 75 + 17), hour); // 20 px along 150 degrees

    // A hidden clock lets go of its drawn face and draws the same again when shown.
    face.show();
    const QImage shown = face.grab().toImage();
    face.hide();
    face.show();
    EXPECT_EQ(face.grab().toImage(), shown);
}

TEST(AnalogClockWidget, ShadowHandsStandInGrey)
{
    const platform::FixedClock clock(at(3, 0, 0));
    TAnalogClock face;
    face.setClock(&clock);
    face.setShowSeconds(false);
    const QColor face_(250, 250, 220);
    face.setColorFace(face_);
    face.setShadowHour(9);
    face.setShadowMinute(30);
    const QImage img = face.grab().toImage();
    EXPECT_EQ(img.pixelColor(75 + 20, 75), face_);                                 // no hour hand at 3
    EXPECT_EQ(img.pixelColor(75 - 20, 75), face.palette().color(QPalette::Button)); // its shadow at 9
    EXPECT_EQ(img.pixelColor(75, 75 + 30), QColor(128, 128, 128));                  // the minute's shadow at 30
    EXPECT_EQ(img.pixelColor(75, 75 - 30), face_);
}

TEST(AnalogClockWidget, TwentyFourHourDialWithDigits)
{
    const platform::FixedClock clock(at(18, 0, 0));
    TAnalogClock face;
    face.setClock(&clock);
    face.setMode(TAnalogClockMode::acmHours24);
    face.setShowSeconds(false);
    face.setShowDigitsOnClock(true);
    const QColor hour(200, 0, 0);
    face.setColorHour(hour);
    face.setColorHourOutline(hour);
    face.setColorMinute(QColor(0, 0, 200));
    face.setColorMinuteOutline(QColor(0, 0, 200));
    const QImage img = face.grab().toImage();
    // 18:00 on a 24-hour dial points left, where 6 points on a 12-hour dial.
    EXPECT_EQ(img.pixelColor(75 - 20, 75), hour);
    EXPECT_GT(face.faceGeometry().dw, 0);
    EXPECT_EQ(face.faceGeometry().r, face.faceGeometry().r0 - face.faceGeometry().band - face.faceGeometry().dw - 10);
    // The stored offset follows the dial.
    face.setDifHour(30);
    EXPECT_EQ(face.DifHour(), 6);
}

TEST(AnalogClockWidget, GrabIsThePaintersPicture)
{
    // The command line paints the clock without the control; both must
    // give the same pixels for the same look and time.
    struct Case {
        int size;
        bool hours24, digits, seconds;
        QTime time;
        int shadowHour, shadowMinute;
    };
    const Case kCases[] = {
        {150, false, false, true, QTime(3, 0, 45), kNoClockShadow, kNoClockShadow},
        {200, true, false, true, QTime(18, 59, 59), kNoClockShadow, kNoClockShadow},
        {150, false, true, false, QTime(12, 34, 56), kNoClockShadow, kNoClockShadow},
        {97, true, true, true, QTime(0, 0, 0), kNoClockShadow, kNoClockShadow},
        {16, false, false, true, QTime(23, 59, 30), kNoClockShadow, kNoClockShadow},
        {150, false, false, false, QTime(3, 0, 0), 9, 30},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE((c.time.toString() + QStringLiteral(" size %1").arg(c.size)).toStdString());
        const platform::FixedClock clock(QDateTime(QDate(2003, 7, 7), c.time));
        TAnalogClock face;
        face.setClock(&clock);
        face.resize(c.size, c.size);
        face.setMode(c.hours24 ? TAnalogClockMode::acmHours24 : TAnalogClockMode::acmHours12);
        face.setShowDigitsOnClock(c.digits);
        face.setShowSeconds(c.seconds);
        face.setShadowHour(c.shadowHour);
        face.setShadowMinute(c.shadowMinute);
        const QImage grabbed = face.grab().toImage().convertToFormat(QImage::Format_RGB32);

        ClockFaceStyle style = StandardClockFaceStyle(face.palette(), face.font());
        style.mode = face.Mode();
        style.showDigitsOnClock = c.digits;
        style.showSeconds = c.seconds;
        const ClockHands hands{ShownTime{c.time.hour(), c.time.minute(), c.time.second()}, c.shadowHour,
                               c.shadowMinute};
        const QImage painted = PaintClockPicture(c.size, c.size, style, face.palette(), hands);
        ASSERT_EQ(painted.size(), grabbed.size());
        EXPECT_EQ(painted, grabbed);
    }
}

TEST(AnalogClockWidget, TimerRaisesSecondMinuteAndHour)
{
    platform::FixedClock clock(at(12, 59, 58));
    TAnalogClock face;
    face.setClock(&clock);
    face.show();
    int seconds = 0, minutes = 0, hours = 0;
    QObject::connect(&face, &TAnalogClock::OnSecond, [&] { ++seconds; });
    QObject::connect(&face, &TAnalogClock::OnMinute, [&] { ++minutes; });
    QObject::connect(&face, &TAnalogClock::OnHour, [&] { ++hours; });

    const QDateTime steps[] = {at(12, 59, 58), at(12, 59, 59), at(13, 0, 0), at(13, 0, 1)};
    std::vector<std::tuple<int, int, int>> seen;
    for (const QDateTime& t : steps) {
        clock.set(t);
        face.TimerTimer();
        seen.emplace_back(seconds, minutes, hours);
    }
    const std::vector<std::tuple<int, int, int>> expected = {{1, 0, 0}, {2, 0, 0}, {3, 1, 1}, {4, 1, 1}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(face.Time(), platform::fromQDateTime(at(13, 0, 1)));

    // Switched off, the timer does nothing.
    face.setUpdateDisplay(false);
    clock.set(at(13, 1, 0));
    face.TimerTimer();
    EXPECT_EQ(seconds, 4);
    EXPECT_EQ(face.shownTime(), (ShownTime{13, 0, 1}));
}

namespace {

class DeskClockTest : public testing::Test {
protected:
    DeskClockServices services()
    {
        DeskClockServices s;
        s.programFolder = m_dir.path() + "/";
        s.clock = &m_clock;
        s.use24Hour = [this] { return m_use24; };
        s.colours = &m_text;
        return s;
    }
    QTemporaryDir m_dir;
    platform::FixedClock m_clock{at(14, 30, 5)};
    bool m_use24 = false;
    platform::FakeTextDialogs m_text;
    std::optional<QColor>& m_nextColour = m_text.colour;
};

} // namespace

TEST_F(DeskClockTest, ShowsTheTimeMonthAndDay)
{
    TForm6 form(services());
    EXPECT_EQ(form.windowTitle(), "Desktop Clock");
    EXPECT_EQ(form.size(), QSize(238, 186));
    EXPECT_EQ(form.settings().clockSize, DeskClockSize::Small);
    EXPECT_EQ(form.timeText(), "2:30:05 pm");
    EXPECT_EQ(form.monthText(), "JUL");
    EXPECT_EQ(form.dayText(), "7");
    EXPECT_EQ(form.toolTip(), "Monday, 7 July 2003");
    // Without a settings file: white digits on the dark panel.
    EXPECT_EQ(form.textColour(), QColor(255, 255, 255));
    EXPECT_EQ(form.panelColour(), QColor(0x20, 0x20, 0x20));

    // The 24-hour preference is asked every second.
    m_use24 = true;
    m_clock.set(at(14, 30, 6));
    form.Timer1Timer();
    EXPECT_EQ(form.timeText(), "14:30:06");

    // Tiny: the full date above the time, the large line empty.
    form.chooseSize(DeskClockSize::Tiny);
    EXPECT_EQ(form.monthText(), "Monday, 7 July 2003");
    EXPECT_EQ(form.dayText(), "14:30:06");
    EXPECT_EQ(form.timeText(), "");
}

TEST_F(DeskClockTest, CompactClockGoesToItsPlaceAndOnTop)
{
    TForm6 form(services());
    form.chooseSize(DeskClockSize::Large);
    form.choosePosition(DeskClockPosition::BottomRight);
    form.setOnTopChecked(true);
    form.OpenExpanded();
    form.Timer1Timer();
    EXPECT_FALSE(form.isCompact());
    EXPECT_FALSE(form.keptOnTop()); // the expanded window is never forced on top

    form.MinimizeClick();
    EXPECT_TRUE(form.isCompact());
    EXPECT_EQ(form.size(), QSize(238, 52));
    const QRect screen = form.screen()->geometry();
    EXPECT_EQ(form.pos(), screen.topLeft() + QPoint(screen.width() - 238 + 1, screen.height() - 52));
    EXPECT_TRUE(form.keptOnTop());
    EXPECT_TRUE(form.isVisible());

    form.ExpandClick();
    EXPECT_FALSE(form.isCompact());
    EXPECT_EQ(form.size(), QSize(238, 186));
    EXPECT_FALSE(form.keptOnTop());

    // Small at the custom position.
    form.chooseSize(DeskClockSize::Small);
    form.choosePosition(DeskClockPosition::TopLeft);
    form.MinimizeClick();
    EXPECT_EQ(form.size(), QSize(170, 26));
    EXPECT_EQ(form.pos(), screen.topLeft() + QPoint(-1, 0));
}

TEST_F(DeskClockTest, SaveWritesTheChosenSettings)
{
    TForm6 form(services());
    form.chooseSize(DeskClockSize::Medium);
    form.choosePosition(DeskClockPosition::TopCentre);
    form.setOnTopChecked(true);
    form.setOpenedChecked(true);
    form.chooseFontSize(20);
    m_nextColour = QColor(255, 0, 0);
    form.ForegroundClick();
    m_nextColour = QColor(0, 0, 128);
    form.BackgroundClick();
    EXPECT_EQ(form.textColour(), QColor(255, 0, 0));
    EXPECT_EQ(form.timeFont().pointSize(), 20);
    EXPECT_FALSE(QFile::exists(m_dir.path() + "/OVCLOCK.INI")); // only "Save" writes

    form.SaveClick();
    const DeskClockSettings saved = ReadDeskClockSettings(m_dir.path() + "/");
    EXPECT_EQ(saved, form.settings());
    EXPECT_EQ(saved.clockSize, DeskClockSize::Medium);
    EXPECT_EQ(saved.position, DeskClockPosition::TopCentre);
    EXPECT_TRUE(saved.onTop);
    EXPECT_TRUE(saved.opened);
    EXPECT_EQ(saved.fontSize, 20);
    EXPECT_EQ(saved.foreground, 0x0000FF);
    EXPECT_EQ(saved.background, 0x800000);

    // A new window reads them back; cancelling a colour dialog changes nothing.
    TForm6 again(services());
    EXPECT_EQ(again.settings(), saved);
    EXPECT_EQ(again.textColour(), QColor(255, 0, 0));
    m_nextColour.reset();
    again.BackgroundClick();
    EXPECT_EQ(again.settings().background, 0x800000);

    bool closed = false;
    QObject::connect(&again, &TForm6::closed, [&] { closed = true; });
    again.OpenExpanded();
    again.CloseClick();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(again.isVisible());
}

TEST_F(DeskClockTest, DraggingByTheTimeRecordsTheCustomPosition)
{
    TForm6 form(services());
    form.OpenExpanded();
    auto* time = form.findChild<QLabel*>("TimeLabel");
    ASSERT_NE(time, nullptr);
    const QPoint start = form.pos();
    const QPoint grip = time->mapToGlobal(QPoint(10, 10));
    auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, time->mapFromGlobal(global), global, button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(time, &e);
    };
    send(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, grip + QPoint(30, 40), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(form.pos(), start + QPoint(30, 40));
    EXPECT_EQ(form.settings().x, start.x() + 30);
    EXPECT_EQ(form.settings().y, start.y() + 40);
    EXPECT_EQ(form.positionText(), QStringLiteral("X:%1, Y:%2").arg(start.x() + 30).arg(start.y() + 40));
    send(QEvent::MouseButtonRelease, grip + QPoint(30, 40), Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseMove, grip + QPoint(90, 90), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(form.pos(), start + QPoint(30, 40)); // released: no more dragging or recording
    EXPECT_EQ(form.settings().x, start.x() + 30);

    // The right button on the time picks the text colour for now only.
    m_nextColour = QColor(0, 255, 0);
    send(QEvent::MouseButtonPress, grip, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(form.textColour(), QColor(0, 255, 0));
    EXPECT_EQ(form.settings().foreground, 0xFFFFFF);
}

TEST_F(DeskClockTest, ASaveThatFailsIsReported)
{
    platform::FakeMessageBoxes boxes;
    DeskClockServices s = services();
    s.messages = &boxes;
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("OVCLOCK.INI")); // a folder where the file should be
    TForm6 form(s);
    form.SaveClick();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, platform::MessageKind::Warning);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("The clock's settings could not be saved.\r"));
}
