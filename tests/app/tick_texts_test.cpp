/*
 * Checks the pure helpers behind a tick's texts, with no clock, context or probe involved.
 * PlanTick decides from the previous and current moment which steps a tick runs. The other
 * functions turn a moment, an uptime in milliseconds or a free-memory byte count into the strings
 * and states the window shows. Each expectation is a fixed value, so any change of format shows up
 * as a plain string mismatch.
 */
#include "app/tick_texts.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

QDateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

} // namespace

TEST(TickPlan, GatesTheStepsOfATick)
{
    // The fields after requested are the expected clockJump, dateChanged, secondZero, fullRefresh
    // and chime.
    struct Case { const char* what; std::optional<QDateTime> previous; QDateTime now; bool requested;
                  bool jump, newDate, secondZero, full, chime; };
    // A missing previous moment, a settings request or a five-minute jump each force a full
    // refresh. Midnight counts as a jump and a date change although only one second passed. A
    // chime falls only on second 0 of a whole hour.
    const Case kCases[] = {
        {"first tick", std::nullopt, at(2026, 12, 12, 10, 58, 30), false, false, false, false, true, false},
        {"plain second", at(2026, 12, 12, 10, 58, 29), at(2026, 12, 12, 10, 58, 30), false, false, false, false, false, false},
        {"whole minute", at(2026, 12, 12, 10, 58, 59), at(2026, 12, 12, 10, 59, 0), false, false, false, true, false, false},
        {"clock put forward 5 minutes", at(2026, 12, 12, 10, 58, 30), at(2026, 12, 12, 11, 3, 30), false, true, false, false, true, false},
        {"midnight", at(2026, 12, 12, 23, 59, 59), at(2026, 12, 13, 0, 0, 0), false, true, true, true, true, true},
        {"chime at 14:00:00", at(2026, 12, 12, 13, 59, 59), at(2026, 12, 12, 14, 0, 0), false, false, false, true, false, true},
        {"no chime at 14:00:01", at(2026, 12, 12, 14, 0, 0), at(2026, 12, 12, 14, 0, 1), false, false, false, false, false, false},
        {"settings saved", at(2026, 12, 12, 10, 58, 29), at(2026, 12, 12, 10, 58, 30), true, false, false, false, true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const TickPlan p = PlanTick(c.previous, c.now, c.requested);
        EXPECT_EQ(p.clockJump, c.jump);
        EXPECT_EQ(p.dateChanged, c.newDate);
        EXPECT_EQ(p.secondZero, c.secondZero);
        EXPECT_EQ(p.fullRefresh, c.full);
        EXPECT_EQ(p.chime, c.chime);
    }
    // Cuckoo ignores the user path, UserSound returns it unchanged, and None gives an empty
    // string.
    EXPECT_EQ(ChimeSound(app::Chime::Cuckoo, "x"), "Sounds\\CUCKOO.WAV");
    EXPECT_EQ(ChimeSound(app::Chime::UserSound, "/home/me/bell.wav"), "/home/me/bell.wav");
    EXPECT_TRUE(ChimeSound(app::Chime::None, "x").isEmpty());
}

TEST(TickTexts, DateTimeAndStatusLines)
{
    // 24-hour form with leading zeros; 12 December 2026 is day 346 with 19 days left.
    const DateTimeTexts t24 = DateTimeTextsAt(at(2026, 12, 12, 9, 5, 7), true);
    EXPECT_EQ(t24.longText, "Saturday, 12 December 2026 at 09:05:07");
    EXPECT_EQ(t24.shortText, "Saturday, 12 December 2026 at 09:05");
    EXPECT_EQ(t24.calendarDate, "Saturday, 12 December 2026 ");
    EXPECT_EQ(t24.statusLine, "Sat, 12 Dec, 2026 at 09:05:07, Day: 346-19");
    // 2004 is a leap year, so 31 December is day 366 with 0 left; the 12-hour form drops the
    // hour's leading zero.
    const DateTimeTexts t12 = DateTimeTextsAt(at(2004, 12, 31, 21, 5, 7), false);
    EXPECT_EQ(t12.longText, "Friday, 31 December 2004 at 9:05:07 pm");
    EXPECT_EQ(t12.statusLine, "Fri, 31 Dec, 2004 at 9:05:07 pm, Day: 366-0");
    EXPECT_EQ(HeaderClockAfterRealTimeOff(at(2026, 12, 12, 21, 5, 7)), "Saturday, 12 December 2026 at 9:05 pm");
}

TEST(TickTexts, UptimeSummaryAndCaptions)
{
    struct Up { std::uint64_t ms; const char* text; };
    // Minutes are always shown and hours are left out when zero. Units take the plural except at
    // exactly 1.
    const Up kUp[] = {{0, "Uptime: 0 Mins"},
                      {60000, "Uptime: 1 Min"},
                      {86400000 + 5 * 60000, "Uptime: 1 Day 5 Mins"},
                      {2 * 86400000ULL + 3600000 + 59 * 60000, "Uptime: 2 Days 1 Hour 59 Mins"},
                      {5 * 3600000ULL, "Uptime: 5 Hours 0 Mins"}};
    for (const Up& u : kUp)
        EXPECT_EQ(UptimeText(u.ms), u.text);
    EXPECT_EQ(SystemLine("Debian GNU/Linux 12 (bookworm)", 60000), "Debian GNU/Linux 12 (bookworm) Uptime: 1 Min");

    EXPECT_EQ(CalendarSummary({2026, 12, 12}), "Week: 50, Days Gone: 346, Days Left: 19; Star Sign: Sagittarius");
    // Week numbers follow ISO weeks: Friday 1 January 2010 falls in week 53 of 2009.
    EXPECT_EQ(CalendarSummary({2010, 1, 1}), "Week: 53, Days Gone: 1, Days Left: 364; Star Sign: Capricorn");
    EXPECT_EQ(MonthCaption({2026, 12, 12}), "December, 2026 AD");

    // Classifies a fraction of the day against four ascending bounds. Below the first is Night,
    // between the first and second Twilight, and between the second and third Day. 0.75, equal to
    // the fourth bound, is still Twilight.
    EXPECT_EQ(DayStateAt(0.2, 0.25, 0.3, 0.7, 0.75), TickDayState::Night);
    EXPECT_EQ(DayStateAt(0.27, 0.25, 0.3, 0.7, 0.75), TickDayState::Twilight);
    EXPECT_EQ(DayStateAt(0.5, 0.25, 0.3, 0.7, 0.75), TickDayState::Day);
    EXPECT_EQ(DayStateAt(0.75, 0.25, 0.3, 0.7, 0.75), TickDayState::Twilight);
    EXPECT_EQ(TrayIconName(TickDayState::Day, true, true), "PADDAY");
    EXPECT_EQ(TrayIconName(TickDayState::Twilight, false, true), "ZTWI");
    EXPECT_EQ(TrayIconName(TickDayState::Day, false, false), "NADICON");

    // 1294467072 bytes is 1234.5 × 1048576, shown with two decimals; 1048576 bytes shows as 1.00
    // after an extra pad space.
    EXPECT_EQ(CompactCaption(at(2026, 12, 12, 10, 58, 30), 1294467072ULL),
              "OV 2003 - Sat, 12 Dec 2026 at 10:58:30 am - 1234.50 MB");
    EXPECT_EQ(CompactCaption(at(2026, 12, 12, 22, 8, 3), 1048576ULL), "OV 2003 - Sat, 12 Dec 2026 at 10:08:03 pm -  1.00 MB");
}
