// The "Zoom" magnifier offscreen, with the pointer, the screen and its
// picture replaced: the source rectangle at each zoom stop and at the
// screen's edges, the crosshair on the pointer, the options while the
// pointer is over the window, the size limits and a desktop that refuses
// its picture.

#include "tools/ui/zoom_window.h"

#include "platform/fake_screen_grabber.h"
#include "platform/screen_grabber.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QPainter>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

using tools::ZoomSourceRect;
using tools::ZoomWindow;

namespace {

const QRect kScreen{0, 0, 1024, 768};

TEST(ZoomSource, EachStopAndTheScreenEdges)
{
    struct Case {
        QPoint cursor;
        QSize picture;
        int position;
        QRect expected;
    };
    const Case cases[] = {
        // 150 x 150 picture: dx = round(150 / 4P), halves to even.
        {{500, 400}, {150, 150}, 1, {462, 362, 76, 76}}, // 37.5 -> 38
        {{500, 400}, {150, 150}, 2, {481, 381, 38, 38}}, // 18.75 -> 19
        {{500, 400}, {150, 150}, 3, {488, 388, 24, 24}}, // 12.5 -> 12
        {{500, 400}, {150, 150}, 4, {491, 391, 18, 18}}, // 9.375 -> 9
        {{500, 400}, {150, 100}, 4, {491, 394, 18, 12}},
        // Kept on the screen with its size.
        {{0, 0}, {150, 150}, 1, {0, 0, 76, 76}},
        {{10, 5}, {150, 150}, 1, {0, 0, 76, 76}},
        {{1023, 767}, {150, 150}, 1, {948, 692, 76, 76}},
        {{1030, -20}, {150, 150}, 4, {1006, 0, 18, 18}},
        // A second screen to the right of the first.
        {{1030, 5}, {150, 150}, 2, {1024, 0, 38, 38}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor.x() << "," << c.cursor.y() << " P" << c.position);
        const QRect screen = c.cursor.x() >= 1024 && c.cursor.y() >= 0 ? QRect(1024, 0, 800, 600) : kScreen;
        EXPECT_EQ(ZoomSourceRect(c.cursor, c.picture, c.position, screen), c.expected);
    }
}

class ZoomTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_screen.cursor = {500, 400};
        m_screen.screen = kScreen;
        // The window lies well away from the pointer's usual places, at
        // (2000, 2000) before it is shown and in the middle of that screen
        // area once shown.
        m_screen.available = QRect(1925, 1923, 300, 308);
        m_zoom.screen = &m_screen;
        m_zoom.move(2000, 2000);
        m_zoom.resize(150, 154); // the smallest
    }
    [[nodiscard]] int grabs() const { return static_cast<int>(m_screen.grabs.size()); }
    [[nodiscard]] QRect grabbed() const { return m_screen.grabs.empty() ? QRect() : m_screen.grabs.back(); }

    platform::FakeScreenGrabber m_screen;
    ZoomWindow m_zoom;
    QPoint& m_cursor = m_screen.cursor;
    bool& m_refuse = m_screen.refuse;
};

TEST_F(ZoomTest, FourStopsFromTwoToEightTimes)
{
    auto* slider = m_zoom.findChild<QSlider*>("zoomSlider");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 4);
    EXPECT_EQ(slider->value(), 1);
    EXPECT_EQ(m_zoom.magnification(), 2);
    EXPECT_FALSE(m_zoom.crosshair());
    const int widths[] = {76, 38, 24, 18};
    for (int p = 1; p <= 4; ++p) {
        slider->setValue(p);
        EXPECT_EQ(m_zoom.magnification(), 2 * p);
        m_zoom.tick();
        EXPECT_EQ(grabbed().width(), widths[p - 1]) << p;
    }
    m_zoom.setZoomPosition(9);
    EXPECT_EQ(m_zoom.zoomPosition(), 4);
}

TEST_F(ZoomTest, CrosshairStaysOnThePointerNearTheCorner)
{
    m_zoom.setCrosshair(true);
    m_cursor = {3, 5};
    m_zoom.tick();
    EXPECT_EQ(grabbed(), QRect(0, 0, 76, 76));
    const QImage& pic = m_zoom.picture();
    ASSERT_EQ(pic.size(), QSize(150, 154));
    // The pointer's pixels 3 and 5 of the 76 x 76 source, 1.97 x 2.03
    // times enlarged: cx = 6, cy = 11; the lines reach W/4 and H/4 from it.
    EXPECT_EQ(pic.pixel(6 + 37, 11) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(pic.pixel(6, 11 + 38) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(pic.pixel(6 + 38, 11) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pic.pixel(75, 75) & 0xFFFFFF, 0xFFFFFFu); // not at the centre

    // At 6 x a 150-pixel picture shows 24 screen pixels, 6.25 picture
    // pixels each: the pointer's pixel 12 covers 75-81, and the crosshair
    // stands in it (not at 2P x 12 = 72, in the block of pixel 11).
    m_zoom.setZoomPosition(3);
    m_cursor = {500, 400};
    m_zoom.tick();
    EXPECT_EQ(grabbed(), QRect(488, 387, 24, 26));
    EXPECT_EQ(m_zoom.picture().pixel(78, 79 - 30) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(m_zoom.picture().pixel(78 - 30, 79) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(m_zoom.picture().pixel(72, 79 - 30) & 0xFFFFFF, 0xFFFFFFu);

    m_zoom.setCrosshair(false);
    m_zoom.tick();
    EXPECT_EQ(m_zoom.picture().pixel(6 + 10, 11) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(ZoomTest, OverTheWindowTheOptionsShowAndNothingIsCaptured)
{
    m_screen.fill = Qt::red; // a picture unlike the window's background
    m_zoom.show();
    m_zoom.timer()->stop(); // the test drives the ticks
    m_zoom.tick();
    EXPECT_FALSE(m_zoom.optionsShown());
    EXPECT_EQ(grabs(), 1);

    m_cursor = {2050, 2050};
    m_zoom.tick();
    EXPECT_TRUE(m_zoom.optionsShown());
    EXPECT_EQ(grabs(), 1);
    // The panel sits in the middle of the window.
    const QRect panel = m_zoom.optionsPanel()->geometry();
    EXPECT_NEAR(panel.center().x(), m_zoom.width() / 2, 1);
    EXPECT_NEAR(panel.center().y(), m_zoom.height() / 2, 1);
    EXPECT_TRUE(m_zoom.rect().contains(panel));
    // The last picture is hidden behind the options: around the panel the
    // window shows its plain background.
    const QImage shown = m_zoom.grab().toImage();
    const QColor background = m_zoom.palette().window().color();
    EXPECT_EQ(shown.pixelColor(1, 1), background);
    EXPECT_EQ(shown.pixelColor(m_zoom.width() - 2, m_zoom.height() - 2), background);

    m_zoom.setZoomPosition(4);
    m_cursor = {500, 400};
    m_zoom.tick();
    EXPECT_FALSE(m_zoom.optionsShown());
    EXPECT_EQ(grabbed().width(), 2 * qRound(m_zoom.width() / 16.0));
}

TEST_F(ZoomTest, SizeLimitsAndTheTimer)
{
    EXPECT_EQ(m_zoom.windowTitle(), "Zoom");
    EXPECT_TRUE(m_zoom.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(m_zoom.timer()->interval(), 25);
    m_zoom.resize(20, 20);
    EXPECT_EQ(m_zoom.size(), m_zoom.minimumSize());
    m_zoom.resize(1000, 1000);
    EXPECT_EQ(m_zoom.size(), m_zoom.maximumSize());
    // Outer 158 x 177 to 350 x 350 with a tool window's frame.
    EXPECT_EQ(m_zoom.minimumSize(), QSize(150, 154));
    EXPECT_EQ(m_zoom.maximumSize(), QSize(342, 327));

    // The picture follows the new size at the next capture.
    m_zoom.tick();
    EXPECT_EQ(m_zoom.picture().size(), QSize(342, 327));

    m_zoom.show();
    EXPECT_TRUE(m_zoom.timer()->isActive());
    m_zoom.hide();
    EXPECT_FALSE(m_zoom.timer()->isActive());
}

TEST_F(ZoomTest, ADesktopThatRefusesItsPictureIsSaidSo)
{
    m_refuse = true;
    m_zoom.tick();
    EXPECT_FALSE(m_zoom.refusal().isEmpty());
    const QImage shown = m_zoom.grab().toImage();
    // Not a black picture: the window's own background with the words.
    EXPECT_NE(shown.pixel(2, 2) & 0xFFFFFF, 0x000000u);

    m_refuse = false;
    m_zoom.tick();
    EXPECT_TRUE(m_zoom.refusal().isEmpty());
}

} // namespace

namespace {

// The desktop's screens with the pointer put where the test says.
class ScreenWithPointer final : public platform::ScreenGrabber {
public:
    QPoint cursor;
    [[nodiscard]] QPoint cursorPos() const override { return cursor; }
    [[nodiscard]] QRect screenRect(QPoint point) const override { return m_real.screenRect(point); }
    [[nodiscard]] QRect availableRect(QPoint point) const override { return m_real.availableRect(point); }
    [[nodiscard]] QImage grab(const QRect& rect) override { return m_real.grab(rect); }

private:
    platform::QtScreenGrabber m_real;
};

// The real screen copy, where there is an X display (run the test binary
// under xvfb-run with QT_QPA_PLATFORM=xcb): a window of two colours at a
// known place is read back through the window's own grab.
TEST(ZoomScreen, CopiesTheScreenAroundThePointOnX11)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display";
    QWidget target(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    target.setAutoFillBackground(true);
    QPalette pal = target.palette();
    pal.setColor(QPalette::Window, Qt::red);
    target.setPalette(pal);
    target.setGeometry(100, 120, 200, 200);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    QTest::qWait(200);

    ScreenWithPointer screen;
    ZoomWindow zoom;
    zoom.screen = &screen;
    const QImage image = screen.grab(QRect(150, 170, 20, 20));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(10, 10) & 0xFFFFFF, 0xFF0000u);
    const QImage outside = screen.grab(QRect(10, 10, 20, 20));
    EXPECT_NE(outside.pixel(10, 10) & 0xFFFFFF, 0xFF0000u);

    // The same program in a Wayland session (through its X11 layer) would
    // read black: it says so instead.
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    EXPECT_FALSE(platform::ScreenCanBeGrabbed());
    screen.cursor = QPoint(150, 170);
    zoom.setGeometry(600, 400, 150, 154);
    zoom.tick();
    qunsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(zoom.refusal().isEmpty());
    EXPECT_TRUE(platform::ScreenCanBeGrabbed());
    zoom.tick();
    EXPECT_TRUE(zoom.refusal().isEmpty());
    EXPECT_EQ(zoom.picture().pixel(75, 75) & 0xFFFFFF, 0xFF0000u);
}

} // namespace

namespace {

// Pictures of the window for the documentation, under an X display:
//   ORVANE_SCREENS_DIR=docs/screens QT_QPA_PLATFORM=xcb xvfb-run -a zoom_window_tests
//     --gtest_also_run_disabled_tests --gtest_filter='*Screens*'
TEST(ZoomScreen, DISABLED_Screens)
{
    const QString out = qEnvironmentVariable("ORVANE_SCREENS_DIR");
    if (out.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs ORVANE_SCREENS_DIR and an X display";
    QLabel text(QStringLiteral("Orvane 2003: the screen around the pointer, enlarged"), nullptr,
                Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    text.setStyleSheet(QStringLiteral("background: white; color: navy; font-size: 14px; padding: 8px;"));
    text.move(40, 40);
    text.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&text));
    QTest::qWait(200);

    ScreenWithPointer screen;
    screen.cursor = QPoint(90, 58);
    ZoomWindow zoom;
    zoom.screen = &screen;
    zoom.resize(220, 160);
    zoom.setZoomPosition(2);
    zoom.setCrosshair(true);
    zoom.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&zoom));
    zoom.timer()->stop();
    zoom.move(600, 400);
    zoom.tick();
    EXPECT_TRUE(zoom.grab().save(out + "/zoom.png"));
    screen.cursor = QPoint(650, 450);
    zoom.tick();
    EXPECT_TRUE(zoom.grab().save(out + "/zoom-options.png"));
}

} // namespace
