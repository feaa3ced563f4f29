// The tick controller: one clock read per tick, and everything in that
// tick's update agrees on the moment read, across second 0 and midnight.

#include "app/app_context.h"
#include "app/tick_controller.h"
#include "platform/fake_desktop.h"

#include "day_fixture.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// A clock that moves on by itself: each read takes the next moment, so a
// second read inside one tick would see a later time.
class SteppingClock final : public platform::Clock {
public:
    // Returns the front moment and counts the read. The last moment is never popped, so once the
    // queue holds one entry every later read repeats it.
    [[nodiscard]] QDateTime now() const override
    {
        ++reads;
        const QDateTime t = moments.front();
        if (moments.size() > 1)
            moments.pop_front();
        return t;
    }
    // Mutable so the const now() can consume them; each test replaces the whole queue before the
    // ticks that should read it.
    mutable std::deque<QDateTime> moments;
    mutable int reads = 0;
};

QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

class TickControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Loads the astronomy module and fails the test unless it reports Loaded; without it the
        // Julian date and sun texts come out empty.
        ASSERT_TRUE(m_ctx.library().loadFile(QStringLiteral(ORVANE_ASTRO_MODULE_PATH)).status ==
                    astro::AstroLoadStatus::Loaded);
        m_ctx.settings().worldtime.clock24Hour = true;
        // London as home: in winter local time equals UTC, so local midnight on 1 January 2004
        // gives the Julian date 2453005.5 expected below.
        m_ctx.setHome(daytest::kLondon);
    }

    app::AppContext m_ctx{QStringLiteral("/nonexistent/")};
    SteppingClock m_clock;
    // Probe answering one minute of uptime and 512 MiB free (512 shifted left by 20 bits).
    platform::FakeSystemProbes m_probe = [] {
        platform::FakeSystemProbes p;
        p.uptime = 60000;
        p.freeMemory = 512ULL << 20;
        return p;
    }();
};

} // namespace

TEST_F(TickControllerTest, OneMomentForEverythingAcrossMidnight)
{
    app::TickController ticks(m_clock, m_ctx, m_probe, "Linux");
    // The last millisecond of 2003, then midnight: a second read in the
    // tick would mix the old year into the new one.
    m_clock.moments = {at(2003, 12, 31, 23, 59, 59, 999), at(2004, 1, 1, 0, 0, 0), at(2004, 1, 1, 0, 0, 0, 500)};
    // The first tick reads 23:59:59.999 and, having no previous moment, plans a full refresh; it
    // is day 365 of 2003 with 0 days left.
    const app::TickUpdate first = ticks.tick({});
    EXPECT_EQ(m_clock.reads, 1);
    EXPECT_TRUE(first.plan.fullRefresh);
    EXPECT_FALSE(first.leapYear);
    EXPECT_EQ(first.texts.dateTime.statusLine, "Wed, 31 Dec, 2003 at 23:59:59, Day: 365-0");

    // The second tick takes midnight. Reads reaching exactly 2 show that no tick read twice, since
    // an extra read would have consumed the 00:00:00.500 moment.
    const app::TickUpdate u = ticks.tick({});
    EXPECT_EQ(m_clock.reads, 2);
    EXPECT_EQ(u.now, at(2004, 1, 1, 0, 0, 0));
    EXPECT_EQ(u.today, (platform::CivilDate{2004, 1, 1}));
    EXPECT_TRUE(u.plan.dateChanged);
    EXPECT_TRUE(u.returnToToday);
    EXPECT_TRUE(u.updateWorldLocations);
    EXPECT_FALSE(u.updateWorldClocks);
    // 2004 is a leap year, so day 1 leaves 365 days rather than 364.
    EXPECT_TRUE(u.leapYear);
    EXPECT_TRUE(u.writeHeaderClock);
    EXPECT_EQ(u.texts.headerClock, "Thursday, 1 January 2004 at 00:00");
    EXPECT_EQ(u.texts.dateTime.statusLine, "Thu, 1 Jan, 2004 at 00:00:00, Day: 1-365");
    EXPECT_EQ(u.texts.monthCaption, "January, 2004 AD");
    EXPECT_TRUE(u.texts.calendarSummary.startsWith("Week: 1, Days Gone: 1, Days Left: 365"))
        << u.texts.calendarSummary.toStdString();
    // The Julian date of that same moment (midnight: a fraction of .5).
    EXPECT_TRUE(u.texts.julianDate.endsWith("2453005.500000")) << u.texts.julianDate.toStdString();
    EXPECT_EQ(u.texts.dayState, app::TickDayState::Night);
    // lastTick reports the moment that this tick read.
    EXPECT_EQ(*ticks.lastTick(), u.now);
}

TEST_F(TickControllerTest, SecondZeroGatesTheMinutesWork)
{
    m_ctx.settings().shell.chime = app::Chime::Cuckoo;
    app::TickController ticks(m_clock, m_ctx, m_probe, "Linux");
    // A first tick at 14:59:58, so every case below is planned against a previous moment rather
    // than as a first tick.
    m_clock.moments = {at(2003, 12, 1, 14, 59, 58)};
    (void)ticks.tick({});

    struct Case {
        QTime time;
        bool minute;
        QString chime;
        bool news;
    };
    // Each case follows the one before it. Minute work happens only at second 0 and the cuckoo
    // sound only at 15:00:00. News is due only at 15:00:45 among these, and there is never a
    // return to today within the same date.
    const Case cases[] = {
        {QTime(14, 59, 59), false, "", false},
        {QTime(15, 0, 0), true, "Sounds\\CUCKOO.WAV", false},
        {QTime(15, 0, 1), false, "", false},
        {QTime(15, 0, 45), false, "", true},
        {QTime(15, 1, 0), true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.toString().toStdString());
        // A single-entry queue, so the tick's one read gets exactly this moment.
        m_clock.moments = {QDateTime(QDate(2003, 12, 1), c.time)};
        const app::TickUpdate u = ticks.tick({});
        EXPECT_EQ(u.minuteRefresh, c.minute);
        EXPECT_EQ(u.writeHeaderClock, c.minute);
        EXPECT_EQ(u.updateWorldClocks, c.minute);
        EXPECT_EQ(u.chimeSound, c.chime);
        EXPECT_EQ(u.newsDue, c.news);
        EXPECT_FALSE(u.returnToToday);
    }
}

TEST_F(TickControllerTest, AFullRefreshRunsOnceWhenAsked)
{
    app::TickController ticks(m_clock, m_ctx, m_probe, "Linux");
    m_clock.moments = {at(2003, 12, 1, 14, 59, 58)};
    app::TickView visible;
    visible.windowVisible = true;
    // The first tick has no previous moment, so it plans a full refresh and, with the window
    // visible, the day/night map is due.
    EXPECT_TRUE(ticks.tick(visible).dayNightMapDue); // the first tick redraws everything
    m_clock.moments = {at(2003, 12, 1, 14, 59, 59)};
    EXPECT_FALSE(ticks.tick(visible).dayNightMapDue);

    // The request applies to the next tick even at 14:59:59.5, off second 0. That tick also
    // carries the minute refresh, and the request is cleared afterwards.
    ticks.requestFullRefresh();
    m_clock.moments = {at(2003, 12, 1, 14, 59, 59, 500)};
    const app::TickUpdate u = ticks.tick(visible);
    EXPECT_TRUE(u.plan.fullRefresh);
    EXPECT_TRUE(u.dayNightMapDue);
    EXPECT_TRUE(u.minuteRefresh);
    EXPECT_FALSE(ticks.fullRefreshRequested());
    // Hidden, the map waits even on a full refresh.
    ticks.requestFullRefresh();
    // An empty TickView leaves the window not visible, so the map is not due even though a full
    // refresh was requested.
    EXPECT_FALSE(ticks.tick({}).dayNightMapDue);
}

TEST_F(TickControllerTest, TheAlarmRingsInTheTickThatReachesIt)
{
    // The alarm is on with the time used and the date ignored, at hour 15.
    app::Settings& s = m_ctx.settings();
    s.alarm.on = true;
    s.alarm.useTime = true;
    s.alarm.useDate = false;
    s.alarm.hours = 15;
    app::TickController ticks(m_clock, m_ctx, m_probe, "Linux");
    m_clock.moments = {at(2003, 12, 1, 14, 59, 59)};
    // The ticks either side of 15:00:00 stay silent: only the tick whose moment reaches the alarm
    // time rings it, offering a snooze.
    EXPECT_EQ(ticks.tick({}).alarm.ring, events::AlarmRing::None);
    m_clock.moments = {at(2003, 12, 1, 15, 0, 0)};
    EXPECT_EQ(ticks.tick({}).alarm.ring, events::AlarmRing::NoteWithSnooze);
    m_clock.moments = {at(2003, 12, 1, 15, 0, 1)};
    EXPECT_EQ(ticks.tick({}).alarm.ring, events::AlarmRing::None);
}

TEST(TickControllerWithoutHome, AnswersWithoutASky)
{
    // A context with no home set. There is no sky, so the sun line and Julian date are empty and
    // no daylight saving is reported, yet the date texts still compose, with a trailing space on
    // calendarDate.
    app::AppContext ctx{QStringLiteral("/nonexistent/")};
    EXPECT_EQ(ctx.homeState(), app::HomeState::NoHomePlace);
    EXPECT_FALSE(ctx.sky().available());
    platform::FixedClock clock(at(2003, 12, 1, 12, 0, 0));
    platform::FakeSystemProbes noProbes;
    app::TickController ticks(clock, ctx, noProbes, "Linux");
    const app::TickUpdate u = ticks.tick({});
    EXPECT_EQ(u.texts.sunLine, "");
    EXPECT_EQ(u.texts.julianDate, "");
    EXPECT_FALSE(u.homeDaylightSaving);
    EXPECT_EQ(u.texts.dateTime.calendarDate, "Monday, 1 December 2003 ");

    // A home without the module is a state of its own.
    ctx.setHome(daytest::kLondon);
    // A home set without loading the module is reported separately from having no home at all.
    EXPECT_EQ(ctx.homeState(), app::HomeState::ModuleNotLoaded);
}
