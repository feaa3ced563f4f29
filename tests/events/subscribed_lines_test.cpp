// The subscribed calendars' occurrences in the Calendar page's lines and
// the month grid's marks: which days an occurrence covers, the event and
// next-event lines with the scheme's own events first, and the marks'
// colours.

#include "events/subscribed_lines.h"

#include "calendar/month_grid.h"

#include <gtest/gtest.h>

namespace {

using events::SubscribedOccurrence;

SubscribedOccurrence timed(QDate date, QTime time, QString name, QDateTime end = {})
{
    return {date, time, std::move(end), std::move(name), QStringLiteral("Work"), QColor(Qt::red), QString(), date};
}

SubscribedOccurrence allDay(QDate date, QString name, QDate endExclusive = {}, QColor colour = QColor(Qt::blue))
{
    return {date, std::nullopt, endExclusive.isValid() ? QDateTime(endExclusive, QTime(0, 0)) : QDateTime(),
            std::move(name), QStringLiteral("Family"), colour, QString(), date};
}

TEST(SubscribedLines, DaysAnOccurrenceCovers)
{
    const QDate d(2003, 3, 5);
    struct Case {
        const char* what;
        SubscribedOccurrence occurrence;
        QDate day;
        bool covers;
    };
    const Case cases[] = {
        {"its own day", timed(d, QTime(9, 30), "Standup"), d, true},
        {"the day before", timed(d, QTime(9, 30), "Standup"), d.addDays(-1), false},
        {"the day after, no end", timed(d, QTime(9, 30), "Standup"), d.addDays(1), false},
        {"an all-day day, last day", allDay(d, "Trip", d.addDays(3)), d.addDays(2), true},
        {"an all-day end is exclusive", allDay(d, "Trip", d.addDays(3)), d.addDays(3), false},
        {"a night ending at midnight", timed(d, QTime(22, 0), "Shift", QDateTime(d.addDays(1), QTime(0, 0))),
         d.addDays(1), false},
        {"a night ending after midnight", timed(d, QTime(22, 0), "Shift", QDateTime(d.addDays(1), QTime(1, 0))),
         d.addDays(1), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.occurrence.covers(c.day), c.covers) << c.what;
}

TEST(SubscribedLines, LabelsFollowTheClockSetting)
{
    const SubscribedOccurrence o = timed(QDate(2003, 3, 5), QTime(14, 5), "Review");
    EXPECT_EQ(events::OccurrenceLabel(o, true), "Review (Work, 14:05)");
    EXPECT_EQ(events::OccurrenceLabel(o, false), "Review (Work, 2:05 pm)");
    EXPECT_EQ(events::OccurrenceLabel(allDay(QDate(2003, 3, 5), "Holiday"), true), "Holiday (Family)");
}

// The selected day is Wednesday 5 March 2003 throughout.
TEST(SubscribedLines, SchemeEventsComeFirstAndTheEarlierNextEventWins)
{
    const QDate sel(2003, 3, 5);
    events::NextEventLines none;
    none.eventLine = QStringLiteral("Event - N/A; Saint: St Piran");
    none.nextEventLine = QStringLiteral("Next event in 10 days >> Pi Day: Sat, 15 Mar, 2003");
    none.nextEntry = 4;
    none.daysToNext = 10;
    events::NextEventLines own = none;
    own.eventLine = QStringLiteral("Event - Ash Wednesday: Wed, 05 Mar, 2003");
    own.eventEntry = 3;
    events::NextEventLines newYear = none;
    newYear.nextEntry = -1;
    newYear.daysToNext = 302;
    newYear.nextEventLine = QStringLiteral("Next event in 302 days >> New Year's Day: Thu, 1 Jan, 2004");

    struct Case {
        const char* what;
        events::NextEventLines scheme;
        std::vector<SubscribedOccurrence> items;
        const char* eventLine;
        const char* nextLine;
    };
    const Case cases[] = {
        {"the scheme's own event stays on the line", own, {timed(sel, QTime(9, 30), "Standup")},
         "Event - Ash Wednesday: Wed, 05 Mar, 2003", "Next event in 10 days >> Pi Day: Sat, 15 Mar, 2003"},
        {"an occurrence takes an empty day, the saint kept", none, {timed(sel, QTime(9, 30), "Standup")},
         "Event - Standup (Work, 09:30): Wed, 05 Mar, 2003; Saint: St Piran",
         "Next event in 10 days >> Pi Day: Sat, 15 Mar, 2003"},
        {"a multi-day occurrence covers the day", none, {allDay(sel.addDays(-2), "Trip", sel.addDays(1))},
         "Event - Trip (Family): Wed, 05 Mar, 2003; Saint: St Piran",
         "Next event in 10 days >> Pi Day: Sat, 15 Mar, 2003"},
        {"an earlier occurrence is the next event", none, {timed(sel.addDays(3), QTime(8, 0), "Dentist")},
         "Event - N/A; Saint: St Piran", "Next event in 3 days >> Dentist (Work, 08:00): Sat, 08 Mar, 2003"},
        {"tomorrow is one day", none, {allDay(sel.addDays(1), "Picnic")}, "Event - N/A; Saint: St Piran",
         "Next event in 1 day >> Picnic (Family): Thu, 06 Mar, 2003"},
        {"on the same day the scheme's wins", none, {timed(sel.addDays(10), QTime(8, 0), "Dentist")},
         "Event - N/A; Saint: St Piran", "Next event in 10 days >> Pi Day: Sat, 15 Mar, 2003"},
        {"any occurrence of the year comes before New Year's Day", newYear,
         {timed(QDate(2003, 12, 30), QTime(8, 0), "Party")}, "Event - N/A; Saint: St Piran",
         "Next event in 300 days >> Party (Work, 08:00): Tue, 30 Dec, 2003"},
        {"an earlier occurrence is neither", none, {timed(sel.addDays(-1), QTime(8, 0), "Dentist")},
         "Event - N/A; Saint: St Piran", "Next event in 10 days >> Pi Day: Sat, 15 Mar, 2003"},
    };
    for (const Case& c : cases) {
        const events::NextEventLines out = events::WithSubscribed(c.scheme, 2003, 3, 5, c.items, true);
        EXPECT_EQ(out.eventLine, c.eventLine) << c.what;
        EXPECT_EQ(out.nextEventLine, c.nextLine) << c.what;
    }
}

TEST(SubscribedLines, MarksTakeTheFirstOccurrencesColourAcrossTheGridsMonths)
{
    // March 2003 from Monday: the 1st is a Saturday in cell 5, so cell 0 is
    // 24 February and cell 41 is 6 April.
    const calendar::MonthGrid grid = calendar::FillMonthGrid({2003, 3, 12}, {2003, 3, 12}, false);
    ASSERT_EQ(grid.cells[5].day, 1);
    const std::vector<SubscribedOccurrence> items = {
        allDay(QDate(2003, 2, 24), "Carnival", {}, QColor(Qt::green)),
        timed(QDate(2003, 3, 5), QTime(9, 0), "Standup"),
        allDay(QDate(2003, 3, 5), "Ash", {}, QColor(Qt::blue)),
        allDay(QDate(2003, 3, 31), "Trip", QDate(2003, 4, 2), QColor(Qt::magenta)),
    };
    const auto marks = events::DayMarks(grid, items);
    EXPECT_EQ(marks[0], QColor(Qt::green));    // 24 Feb, a day of the month before
    EXPECT_EQ(marks[5 + 4], QColor(Qt::red));  // 5 Mar: its first occurrence's colour
    EXPECT_EQ(marks[5 + 30], QColor(Qt::magenta)); // 31 Mar
    EXPECT_EQ(marks[5 + 31], QColor(Qt::magenta)); // 1 Apr, the trip's last day
    EXPECT_FALSE(marks[5 + 32].isValid());     // 2 Apr: the trip is over
    EXPECT_FALSE(marks[5 + 5].isValid());      // 6 Mar: nothing
}

} // namespace
