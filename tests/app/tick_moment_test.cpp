// The tick's texts of one moment: the uptime and free memory through a
// probe, the Julian date and the day state of the home.

#include "app/tick_moment.h"

#include "worldtime/home_sky.h"
#include "day_fixture.h"
#include "platform/fake_desktop.h"

#include <gtest/gtest.h>

namespace {

// Builds probes answering the given uptime in milliseconds and free memory in bytes; std::nullopt
// leaves a value unknown.
platform::FakeSystemProbes fixedProbe(std::optional<std::uint64_t> uptimeMs, std::optional<std::uint64_t> freeBytes)
{
    platform::FakeSystemProbes probe;
    probe.uptime = uptimeMs;
    probe.freeMemory = freeBytes;
    return probe;
}

// A system whose uptime and free memory are unknown.
const platform::FakeSystemProbes kUnknownSystem;

} // namespace

TEST(TickTexts, ComposeTheMomentsTexts)
{
    // London with automatic daylight saving; 14 February is winter, so local 15:00 is 15:00 UTC.
    const worldtime::HomeSky sky(&daytest::module(), daytest::kLondon, worldtime::DaylightMode::Automatic);
    app::TickSettings s;
    s.use24h = true;
    s.systemName = "Linux";
    // One day plus five minutes, in milliseconds: the uptime text leaves out the zero hours and
    // reads 1 Day 5 Mins.
    const std::uint64_t oneDayFiveMinutes = 86400000ULL + 5 * 60000ULL;
    const app::TickMomentTexts t =
        app::TickTextsAt(QDateTime(QDate(2002, 2, 14), QTime(15, 0, 0)), s, &sky,
                         fixedProbe(oneDayFiveMinutes, 1536ULL * 1024 * 1024));
    EXPECT_EQ(t.dateTime.longText, "Thursday, 14 February 2002 at 15:00:00");
    EXPECT_EQ(t.headerClock, "Thursday, 14 February 2002 at 15:00");
    // Day 45 of 2002 leaves 365 − 45 = 320 days.
    EXPECT_EQ(t.dateTime.statusLine, "Thu, 14 Feb, 2002 at 15:00:00, Day: 45-320");
    // 15:00 UTC is three hours after the Julian day's noon start, hence the fraction .125.
    EXPECT_EQ(t.julianDate, "Julian Date: 2452320.125000");
    EXPECT_EQ(t.calendarSummary, "Week: 7, Days Gone: 45, Days Left: 320; Star Sign: Aquarius");
    EXPECT_EQ(t.monthCaption, "February, 2002 AD");
    EXPECT_EQ(t.uptime, "Uptime: 1 Day 5 Mins");
    EXPECT_EQ(t.systemLine, "Linux Uptime: 1 Day 5 Mins");
    // 1536 MiB free gives 1536.00 MB. The compact caption uses the 12-hour form even though use24h
    // is set.
    EXPECT_EQ(t.compactCaption, "OV 2003 - Thu, 14 Feb 2002 at 3:00:00 pm - 1536.00 MB");
    EXPECT_TRUE(t.sunLine.startsWith("Sunrise: 07:")) << t.sunLine.toStdString();
    EXPECT_EQ(t.dayState, app::TickDayState::Day);
    EXPECT_EQ(t.iconName, "NADICON");

    // With real-time astronomy the header clock carries seconds like the long text, and the icon
    // becomes ZDAY. With neither probe value known, the uptime and the compact caption are both
    // empty.
    s.realTimeAstronomy = true;
    s.nightDayIcon = true;
    s.screenSaverAllowed = false;
    const app::TickMomentTexts r =
        app::TickTextsAt(QDateTime(QDate(2002, 2, 14), QTime(15, 0, 0)), s, &sky, fixedProbe(std::nullopt, std::nullopt));
    EXPECT_EQ(r.headerClock, r.dateTime.longText);
    EXPECT_EQ(r.iconName, "ZDAY");
    EXPECT_TRUE(r.uptime.isEmpty());
    EXPECT_TRUE(r.compactCaption.isEmpty());
}

TEST(TickTexts, DayStateRunsNightTwilightDayTwilightNight)
{
    const worldtime::HomeSky sky(&daytest::module(), daytest::kLondon, worldtime::DaylightMode::Automatic);
    app::TickSettings s;
    s.nightDayIcon = true;
    const app::TickDayState order[] = {app::TickDayState::Night, app::TickDayState::Twilight, app::TickDayState::Day,
                                       app::TickDayState::Twilight, app::TickDayState::Night};
    for (const QDate date : {QDate(2003, 3, 21), QDate(2003, 12, 21)}) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        // stage indexes into order; each change of state must be the next entry, so a skipped or
        // repeated state fails at once.
        std::size_t stage = 0;
        for (int minute = 0; minute < 24 * 60; ++minute) {
            const app::TickMomentTexts t =
                app::TickTextsAt(QDateTime(date, QTime(minute / 60, minute % 60)), s, &sky, kUnknownSystem);
            if (t.dayState != order[stage]) {
                ++stage;
                ASSERT_LT(stage, std::size(order));
                ASSERT_EQ(t.dayState, order[stage]) << minute;
            }
        }
        // Exactly four changes in the day, on the equinox and on the winter solstice alike.
        EXPECT_EQ(stage, 4U);
    }
    // With the night/day icon flag set, the icon name follows the state: PADDAY at noon, NADICON
    // at 01:00.
    const app::TickMomentTexts noon = app::TickTextsAt(QDateTime(QDate(2003, 3, 21), QTime(12, 0)), s, &sky, kUnknownSystem);
    EXPECT_EQ(noon.iconName, "PADDAY");
    const app::TickMomentTexts night = app::TickTextsAt(QDateTime(QDate(2003, 3, 21), QTime(1, 0)), s, &sky, kUnknownSystem);
    EXPECT_EQ(night.iconName, "NADICON");
}

TEST(TickTexts, PolarDayAndNightKeepOneStateAllDay)
{
    // Tromso: the test expects one state for every half hour of midsummer (Day) and of midwinter
    // (Night), even with default settings.
    const worldtime::HomeSky sky(&daytest::module(), daytest::kTromso, worldtime::DaylightMode::Automatic);
    struct Case {
        QDate date;
        app::TickDayState state;
    };
    for (const Case& c : {Case{QDate(2003, 6, 21), app::TickDayState::Day},
                          Case{QDate(2003, 12, 21), app::TickDayState::Night}}) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        for (int hour = 0; hour < 24; ++hour)
            ASSERT_EQ(app::TickTextsAt(QDateTime(c.date, QTime(hour, 30)), {}, &sky, kUnknownSystem).dayState, c.state) << hour;
    }
}

TEST(TickTexts, WithoutTheModuleThereIsNoJulianDateAndNoNight)
{
    // An AstroLibrary that never loaded a file.
    astro::AstroLibrary unloaded;
    const worldtime::HomeSky sky(&unloaded, daytest::kLondon, worldtime::DaylightMode::Automatic);
    const app::TickMomentTexts t = app::TickTextsAt(QDateTime(QDate(2003, 1, 1), QTime(0, 30)), {}, &sky, kUnknownSystem);
    EXPECT_TRUE(t.julianDate.isEmpty());
    EXPECT_TRUE(t.sunLine.isEmpty());
    EXPECT_FALSE(t.sunBounds);
    // Without sun times the state falls back to Day, even at 00:30.
    EXPECT_EQ(t.dayState, app::TickDayState::Day);
    // A null sky still yields the date texts. Default settings give the 12-hour clock, and 31
    // December 2003 is day 365 with 0 left.
    EXPECT_EQ(app::TickTextsAt(QDateTime(QDate(2003, 12, 31), QTime(0, 0)), {}, nullptr, kUnknownSystem).dateTime.statusLine,
              "Wed, 31 Dec, 2003 at 12:00:00 am, Day: 365-0");
}
