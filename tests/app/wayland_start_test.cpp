// The window on a Wayland compositor (run by run_under_weston.sh on a
// headless weston): it comes up, opens the desk clock, and the settings
// that would place or stack windows say that they cannot.

#include "platform/window_system.h"
#include "tools/ui/desk_clock.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class WaylandStartTest : public WindowFixture {};

TEST_F(WaylandStartTest, WindowAndDeskClockComeUp)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        GTEST_SKIP() << "not on a Wayland compositor";
    EXPECT_FALSE(platform::CanPlaceWindows());
    ASSERT_EQ(startUp(), std::nullopt);
    const std::unique_ptr<app::TForm1> window = newWindow();
    window->Details1Click();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), 10000));

    for (const char* name : {"Always On Top", "Auto-Centre View"}) {
        SCOPED_TRACE(name);
        auto* box = window->findChild<QCheckBox*>(QLatin1String(name));
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(box->toolTip(), QString::fromLatin1(platform::PlacementUnavailableText()));
    }

    tools::TForm6* clock = window->deskClock();
    clock->OpenExpanded();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(clock, 10000));
    auto* onTop = clock->findChild<QCheckBox*>(QStringLiteral("OnTopCheck"));
    ASSERT_NE(onTop, nullptr);
    EXPECT_FALSE(onTop->isEnabled());
    auto* corner = clock->findChild<QAbstractButton*>(QStringLiteral("Position0"));
    ASSERT_NE(corner, nullptr);
    EXPECT_FALSE(corner->isEnabled());
    // The compact clock comes up too.
    clock->MinimizeClick();
    QTest::qWait(100);
    EXPECT_TRUE(clock->isVisible());
    clock->CloseClick();
}

} // namespace
