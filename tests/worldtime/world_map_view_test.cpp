// The Sundial page's map widget: it recomputes only while shown with the
// day/night shading on, and "Disable Sundial" shows the plain map at once
// without asking the astronomy module anything.

#include "worldtime/ui/world_map_view.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace worldtime;

namespace {

QImage seaMap()
{
    QImage map(kMapWidth, kMapHeight, QImage::Format_RGB32);
    map.fill(qRgb(0, 0, 255));
    return map;
}

class WorldMapViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_view.setBaseMap(seaMap());
        m_view.setSamplerSource([this](const QDateTime&) -> SunUpSampler {
            return [this](int, int lon) {
                ++m_calls;
                return lon < 0; // the eastern half in daylight
            };
        });
    }
    WorldMapView m_view;
    int m_calls = 0;
    const QDateTime m_now{QDate(2003, 3, 21), QTime(12, 0, 30)};
};

} // namespace

TEST_F(WorldMapViewTest, RecomputesOnlyWhenShownAndEnabled)
{
    m_view.requestRecompute();
    EXPECT_FALSE(m_view.recompute(m_now)); // hidden
    EXPECT_EQ(m_calls, 0);
    EXPECT_TRUE(m_view.recomputeRequested());

    m_view.show();
    m_view.setDayNightEnabled(false);
    EXPECT_FALSE(m_view.recompute(m_now)); // "Disable Sundial"
    EXPECT_EQ(m_calls, 0);

    m_view.setDayNightEnabled(true);
    ASSERT_TRUE(m_view.recompute(m_now));
    EXPECT_GT(m_calls, 0);
    EXPECT_FALSE(m_view.recomputeRequested());
    EXPECT_EQ(m_view.lastComputation(), m_now);
    EXPECT_EQ(m_view.shownMap().pixel(10, 200) & 0xFFFFFF, 0x000080u); // west: night
    EXPECT_EQ(m_view.shownMap().pixel(556, 200) & 0xFFFFFF, 0x0000FFu); // east: day

    // Ticking "Disable Sundial" puts the plain map back at once.
    m_view.setDayNightEnabled(false);
    EXPECT_EQ(m_view.shownMap().pixel(10, 200) & 0xFFFFFF, 0x0000FFu);

    // Unticking it asks for the shading again, however recent the last one.
    m_view.setDayNightEnabled(true);
    EXPECT_TRUE(m_view.recomputeRequested());
    ASSERT_TRUE(m_view.recompute(m_now.addSecs(1)));
    EXPECT_EQ(m_view.shownMap().pixel(10, 200) & 0xFFFFFF, 0x000080u);
}

TEST_F(WorldMapViewTest, OpeningThePageAsksForAMapOlderThanAboutFourMinutes)
{
    m_view.requestIfStale(m_now); // never computed
    EXPECT_TRUE(m_view.recomputeRequested());
    m_view.show();
    ASSERT_TRUE(m_view.recompute(m_now));
    m_view.requestIfStale(m_now.addSecs(230)); // 0.00266 day
    EXPECT_FALSE(m_view.recomputeRequested());
    m_view.requestIfStale(m_now.addSecs(240)); // 0.00278 day
    EXPECT_TRUE(m_view.recomputeRequested());
}
