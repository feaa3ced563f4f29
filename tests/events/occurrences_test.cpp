/*
 * Tests the pass that turns loaded event records into one year's occurrence table, and the readers
 * of that table. Each test builds a store, computes the year's calculated dates from a season
 * source and runs OccurrencePass with a hemisphere flag. The pass leaves entries in load order and
 * builds the name-order lines. SortOccurrences then reorders the table by date, and
 * DateOrderLines, EventsTabRows and NextEventSearch read the sorted result. A last test checks
 * MeeusDateOfDayOfYear against the calendar arithmetic.
 */
#include "events/occurrences.h"

#include "calendar/calendar_arith.h"
#include "events/saints.h"
#include "event_test_support.h"

#include <gtest/gtest.h>

using namespace events;
using namespace events::test;

namespace {

// Builds a fresh store holding only the given records, so no test sees another's events. The
// southern flag and the season source pass straight through to the calculated dates and to
// OccurrencePass.
OccurrenceTable passOver(std::vector<TEventRecord> records, int year, bool southern = false,
                         const SeasonSource& seasons = fakeSeasons())
{
    EventStore store;
    store.Events = std::move(records);
    return OccurrencePass(store, ComputeCalculatedDates(year, seasons), southern);
}

// Sorting is a separate step, because the pass itself keeps load order. NextEventSearch and the
// date-order lines are tested on the sorted table.
OccurrenceTable sortedPass(std::vector<TEventRecord> records, int year)
{
    OccurrenceTable t = passOver(std::move(records), year);
    SortOccurrences(t);
    return t;
}

// "Sat 25 Dec" of the first entry.
QString dateOf(const OccurrenceTable& t, size_t entry = 0)
{
    // The index is not bounds-checked here, so the table must already hold the entry asked for.
    const TEventOccurrence& e = t.entries[entry];
    return e.WeekdayText + " " + e.DayText + " " + e.MonthText;
}

} // namespace

// Checks each weekend rule against 25 December on a Saturday (2004) and on a Sunday (2005). Rule 0
// leaves the date alone; rules 1 to 3 move a weekend date to the Friday, the Monday or the
// Tuesday. Rule 4 picks the nearer weekday: Saturday goes to Friday 24 and Sunday goes to Monday
// 26. A Thursday date never moves.
TEST(Occurrences, FixedDatesMoveOffWeekendsByTheirRule)
{
    // The date string is written the way dateOf builds it, so the expected name-order line can be
    // made from the same text.
    struct Case { int year, day, month, rule; const char* date; };
    const Case cases[] = {
        // 25 December on a Saturday (2004), a Sunday (2005) and a Thursday (2003).
        {2004, 25, 12, 0, "Sat 25 Dec"}, {2004, 25, 12, 1, "Fri 24 Dec"}, {2004, 25, 12, 2, "Mon 27 Dec"},
        {2004, 25, 12, 3, "Tue 28 Dec"}, {2004, 25, 12, 4, "Fri 24 Dec"},
        {2005, 25, 12, 0, "Sun 25 Dec"}, {2005, 25, 12, 1, "Fri 23 Dec"}, {2005, 25, 12, 2, "Mon 26 Dec"},
        {2005, 25, 12, 3, "Tue 27 Dec"}, {2005, 25, 12, 4, "Mon 26 Dec"},
        {2003, 25, 12, 4, "Thu 25 Dec"},
        // Two days later: a Christmas and Boxing Day pair keeps its order.
        {2004, 25, 12, 5, "Mon 27 Dec"}, {2004, 26, 12, 5, "Tue 28 Dec"}, {2005, 25, 12, 5, "Tue 27 Dec"},
        {2005, 26, 12, 5, "Mon 26 Dec"}, {2010, 26, 12, 5, "Tue 28 Dec"},
        // Moves that would leave the year stay on its first or last day.
        {2005, 31, 12, 2, "Sat 31 Dec"}, {2006, 31, 12, 3, "Sun 31 Dec"}, {2006, 1, 1, 1, "Sun 01 Jan"},
        {2005, 1, 1, 4, "Sat 01 Jan"},
        // Moves across a month end, in a common and a leap year.
        {2003, 1, 3, 1, "Fri 28 Feb"}, {2008, 1, 3, 4, "Fri 29 Feb"},
        // Days the month lacks fall on its last day; day 0 is the last day.
        {2000, 29, 2, 0, "Tue 29 Feb"}, {2003, 29, 2, 0, "Fri 28 Feb"}, {2003, 31, 4, 0, "Wed 30 Apr"},
        {2003, 0, 2, 0, "Fri 28 Feb"},
    };
    // Each case runs its own pass on a single record, so the one entry and its line sit at index
    // 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "/" << c.month << "/" << c.year << " rule " << c.rule);
        const OccurrenceTable t = passOver({fixedEvent("Holiday", c.day, c.month, c.rule)}, c.year);
        EXPECT_EQ(dateOf(t), QString::fromLatin1(c.date));
        // The ASSERT stops the case before index 0 is read from an empty list.
        ASSERT_EQ(t.nameOrderLines.size(), 1u);
        EXPECT_EQ(t.nameOrderLines[0].text, "Holiday: " + QString::fromLatin1(c.date) + ", " + QString::number(c.year));
    }
}

// A substitute (rules 6-10, the moves of rules 1-5) falls only on the day
// off that stands in for a weekend date, also when that day lies in the
// year before or after the date's own.
TEST(Occurrences, SubstituteDaysFallOnlyOnTheMovedDay)
{
    // An empty date string marks a year in which the rule yields no day at all.
    struct Case { int year, day, month, rule; const char* date; }; // "": no date that year
    // Rule 9 traced through: 1 January 2028 is a Saturday, so its substitute is Friday 31 December
    // 2027. The 2027 pass therefore lists it and the 2028 pass lists nothing.
    const Case cases[] = {
        // US New Year's Day (closest work day): Saturday 1 January 2028 is
        // observed on Friday 31 December 2027; Sunday 1 January 2023 on the 2nd.
        {2027, 1, 1, 9, "Fri 31 Dec"}, {2028, 1, 1, 9, ""}, {2023, 1, 1, 9, "Mon 02 Jan"}, {2026, 1, 1, 9, ""},
        {2026, 4, 7, 9, "Fri 03 Jul"}, {2027, 4, 7, 9, "Mon 05 Jul"}, {2025, 4, 7, 9, ""},
        // Christmas and Boxing Day two days later; nothing beside a weekday Christmas.
        {2027, 25, 12, 10, "Mon 27 Dec"}, {2027, 26, 12, 10, "Tue 28 Dec"}, {2022, 25, 12, 10, "Tue 27 Dec"},
        {2022, 26, 12, 10, ""}, {2026, 25, 12, 10, ""},
        // Next Monday, out of the year: Saturday 31 December 2011 gives Monday 2 January 2012.
        {2011, 31, 12, 7, ""}, {2012, 31, 12, 7, "Mon 02 Jan"}, {2022, 1, 1, 7, "Mon 03 Jan"},
        {2021, 1, 1, 6, "Fri 31 Dec"}, {2021, 2, 1, 8, "Tue 05 Jan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "/" << c.month << "/" << c.year << " rule " << c.rule);
        const OccurrenceTable t = passOver({fixedEvent("Holiday", c.day, c.month, c.rule)}, c.year);
        // When no day falls in this year, the entry stays in the table as Undated and produces no
        // name-order line.
        if (*c.date == 0) {
            EXPECT_EQ(t.entries[0].kind, OccurrenceKind::Undated);
            EXPECT_TRUE(t.nameOrderLines.empty());
        } else {
            EXPECT_EQ(dateOf(t), QString::fromLatin1(c.date));
            EXPECT_EQ(t.nameOrderLines.size(), 1u);
        }
    }
}

// Weekday 0 is Monday and 6 is Sunday here. Ordinal 0, or any ordinal above the month's count,
// gives the last such weekday. February 2003 has Fridays on 7, 14, 21 and 28, so the "5th" one
// resolves to the 28th.
TEST(Occurrences, WeekdaysOfAMonth)
{
    struct Case { int ordinal, weekday, month; const char* date; };
    const Case cases[] = {
        {0, 0, 5, "Mon 26 May"},  // Last Monday in May 2003
        {5, 4, 2, "Fri 28 Feb"},  // 5th Friday in February: the last one
        {9, 0, 1, "Mon 27 Jan"},  // "9th": as "Last"
        {31, 6, 8, "Sun 31 Aug"}, // "31st": as "Last"
        {1, 0, 9, "Mon 01 Sep"},
        {4, 3, 11, "Thu 27 Nov"}, // 4th Thursday in November
        {2, 6, 3, "Sun 09 Mar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        // The weekend rule never applies to weekday records.
        TEventRecord r = weekdayEvent("Day", c.ordinal, c.weekday, c.month);
        // A weekend rule that would move the day if it applied; the expected dates show that it is
        // ignored for weekday records.
        r.WeekendRule = "2";
        EXPECT_EQ(dateOf(passOver({r}, 2003)), QString::fromLatin1(c.date));
    }
}

// Calculated codes 47 and 49 both pick up the season's name and time from the season source,
// whatever name they were loaded with. The southern flag swaps Spring for Autumn.
TEST(Occurrences, CalculatedRecordsAndSeasonNames)
{
    std::vector<TEventRecord> records = {
        calculatedEvent("Shrove Tuesday", 33), calculatedEvent("Spring Begins", 47, true, 1),
        calculatedEvent("Spring Begins", 49, true, 1), calculatedEvent("Winter Begins", 50, false, 1),
        calculatedEvent("Advent Sunday", 51)};
    EventStore store;
    store.Events = records;
    OccurrenceTable north = OccurrencePass(store, ComputeCalculatedDates(2003, fakeSeasons()), false);
    // Four lines, not five: the inactive Winter record lists nothing.
    EXPECT_EQ(north.nameOrderLines.size(), 4u);
    EXPECT_EQ(north.nameOrderLines[0].text, "Shrove Tuesday: Tue 04 Mar, 2003");
    EXPECT_EQ(north.nameOrderLines[1].text, "Spring Begins (01:00): Fri 21 Mar, 2003");
    EXPECT_EQ(north.nameOrderLines[2].text, "Autumn Begins (10:47): Tue 23 Sep, 2003");
    EXPECT_EQ(north.nameOrderLines[3].text, "Advent Sunday: Sun 30 Nov, 2003");
    // The pass writes the season name back into the store's record. That is why store.Events is
    // reset from records before each later pass.
    EXPECT_EQ(store.Events[1].Name, "Spring Begins (01:00)"); // the loaded name changes
    EXPECT_EQ(store.Events[3].Name, "Winter Begins");         // inactive: untouched

    store.Events = records;
    const OccurrenceTable south = OccurrencePass(store, ComputeCalculatedDates(2003, fakeSeasons()), true);
    EXPECT_EQ(south.nameOrderLines[1].text, "Autumn Begins (01:00): Fri 21 Mar, 2003");
    EXPECT_EQ(south.nameOrderLines[2].text, "Spring Begins (10:47): Tue 23 Sep, 2003");

    // Without the astronomy module the seasons keep a plain name and no date.
    store.Events = records;
    // With an empty season source the season records get a plain name but no date. Only Shrove
    // Tuesday and Advent Sunday are listed, yet all four records still count as active.
    const OccurrenceTable unknown = OccurrencePass(store, ComputeCalculatedDates(2003, {}), true);
    EXPECT_EQ(store.Events[1].Name, "Autumn Begins");
    EXPECT_EQ(unknown.entries[1].kind, OccurrenceKind::Undated);
    EXPECT_EQ(unknown.nameOrderLines.size(), 2u);
    EXPECT_EQ(unknown.ActiveCount, 4);
}

// One-off records of another year are left out of the name-order lines. After sorting they follow
// the dated entries, keep their load order among themselves, and show "N/A >> year".
TEST(Occurrences, OneOffEventsOfOtherYearsSortLastWithoutADate)
{
    const std::vector<TEventRecord> records = {
        oneOff(fixedEvent("Trip", 12, 8), 2005), fixedEvent("Birthday", 5, 3), oneOff(fixedEvent("Exam", 9, 6), 2003),
        oneOff(weekdayEvent("Race", 1, 6, 4), 2004), fixedEvent("Party", 31, 12)};
    const OccurrenceTable loaded = passOver(records, 2003);
    QStringList nameOrder;
    for (const EventListLine& l : loaded.nameOrderLines)
        nameOrder << l.text;
    EXPECT_EQ(nameOrder, QStringList({"Birthday: Wed 05 Mar, 2003", "Exam: Mon 09 Jun, 2003",
                                      "Party: Wed 31 Dec, 2003"}));

    OccurrenceTable sorted = loaded;
    SortOccurrences(sorted);
    QStringList dateOrder;
    for (const EventListLine& l : DateOrderLines(sorted))
        dateOrder << l.text;
    EXPECT_EQ(dateOrder, QStringList({"Birthday: Wed 05 Mar, 2003", "Exam: Mon 09 Jun, 2003",
                                      "Party: Wed 31 Dec, 2003", "Trip: N/A >> 2005, 2003",
                                      "Race: N/A >> 2004, 2003"}));
    const auto rows = EventsTabRows(sorted);
    EXPECT_EQ(rows[3], (EventsTabRow{"Trip: ", "N/A,", ">> 2005"}));
    EXPECT_EQ(rows[0], (EventsTabRow{"Birthday: ", "Wed,", "05 Mar"}));
    // The row after the last real entry is blank, and its entry carries 31 December, as the checks
    // below show.
    EXPECT_EQ(rows[5], (EventsTabRow{"", "", ""})); // cleared
    EXPECT_EQ(sorted.entries[3].OccDay, kOtherYearDay);
    EXPECT_EQ(sorted.entries[5].OccDay, 31); // cleared entries carry 31 December
    EXPECT_EQ(sorted.entries[5].OccMonth, 12);
}

// Sorting is stable. B and A share 10 March and keep their load order, while 9 March (C) comes
// before them.
TEST(Occurrences, SortByDateKeepsLoadOrderForEqualDates)
{
    const OccurrenceTable t = sortedPass({fixedEvent("Late", 1, 12), fixedEvent("B", 10, 3), fixedEvent("Early", 2, 1),
                                          fixedEvent("A", 10, 3), fixedEvent("C", 9, 3), fixedEvent("New Year", 31, 12)},
                                         2003);
    QStringList names;
    for (int i = 0; i < t.entryCount(); ++i)
        names << t.entries[static_cast<size_t>(i)].Name;
    EXPECT_EQ(names, QStringList({"Early", "C", "B", "A", "Late", "New Year"}));
}

// Ten records are each spoiled in one way. Only the Active field decides whether a record is
// counted, so nine count as active even though most of them yield no date.
TEST(Occurrences, RecordsThatMakeNoDateStillCountButListNothing)
{
    std::vector<TEventRecord> records;
    auto odd = [&](const char* name, auto change) {
        TEventRecord r = fixedEvent(name, 5, 5);
        change(r);
        records.push_back(r);
    };
    odd("month 12", [](TEventRecord& r) { r.Month = "12"; });
    odd("month -1", [](TEventRecord& r) { r.Month = "-1"; });
    odd("day text", [](TEventRecord& r) { r.Day = "fifth"; });
    odd("day 40", [](TEventRecord& r) { r.Day = "40"; });
    odd("weekday -2", [](TEventRecord& r) { r.Weekday = "-2"; });
    odd("calculated maybe", [](TEventRecord& r) { r.Calculated = "Yes"; });
    odd("code 60", [](TEventRecord& r) { r = calculatedEvent("code 60", 60); });
    odd("category 99", [](TEventRecord& r) { r.Category = "99"; });
    // Weekday values of 7 or more make the record fall back to its fixed day and month.
    odd("weekday 12", [](TEventRecord& r) { r.Weekday = "12"; }); // 7 and above: a fixed date
    // Only the exact stored value counts as active, so "true" leaves this record inactive.
    odd("active true", [](TEventRecord& r) { r.Active = "true"; }); // compared exactly: inactive

    const OccurrenceTable t = passOver(records, 2003);
    EXPECT_EQ(t.ActiveCount, 9);
    EXPECT_EQ(t.InactiveCount, 1);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(t.entries[static_cast<size_t>(i)].kind, OccurrenceKind::Undated) << i;
    // The active records fill entries 0 to 8 in load order, so entry 7 is the category-99 record.
    EXPECT_TRUE(t.entries[7].dated()); // category 99: a date but no line
    EXPECT_EQ(t.entries[7].OccCategory, 99);
    ASSERT_EQ(t.nameOrderLines.size(), 1u);
    EXPECT_EQ(t.nameOrderLines[0].text, "weekday 12: Mon 05 May, 2003");
    // The line's record field holds the store index of the record it came from (8), not a line
    // count.
    EXPECT_EQ(t.nameOrderLines[0].record, 8);
}

// Sixty records, of which the first 53 are active. The table holds only 50 entries, but the active
// and inactive counts cover every record.
TEST(Occurrences, MoreThanFiftyActiveRecordsFillTheTableAndAreCounted)
{
    std::vector<TEventRecord> records;
    for (int i = 0; i < 60; ++i)
        records.push_back(fixedEvent(QStringLiteral("E%1").arg(i), 1 + i % 28, 1 + i % 12, 0, i < 53));
    const OccurrenceTable t = passOver(records, 2003);
    EXPECT_EQ(t.ActiveCount, 53);
    EXPECT_EQ(t.InactiveCount, 7);
    EXPECT_EQ(t.entryCount(), 50);
    EXPECT_EQ(t.entries[49].Name, "E49");
    EXPECT_EQ(t.nameOrderLines.size(), 50u);
    // The second argument is the selected record number and the flag is shown as On or Off. The
    // total is reported out of 200.
    EXPECT_EQ(EditorStatusLine(t, 2, true), "Events: 60 of 200, Active: 53, No: 2 (On)");
    EXPECT_EQ(EditorStatusLine(t, 60, false), "Events: 60 of 200, Active: 53, No: 60 (Off)");
}

// The table is sorted by date, and A was loaded before B, so A is the event reported for 10 March.
// The next event is 17 - 10 = 7 days later.
TEST(NextEvent, EventsOnTheSelectedDateAndTheNextOne)
{
    const OccurrenceTable t = sortedPass(
        {fixedEvent("C", 17, 3), fixedEvent("A", 10, 3), fixedEvent("Early", 1, 2), fixedEvent("B", 10, 3)}, 2003);

    NextEventLines on = NextEventSearch(t, 3, 10, false);
    EXPECT_EQ(on.eventLine, "Event - A: Mon, 10 Mar, 2003");
    EXPECT_EQ(on.nextEventLine, "Next event in 7 days >> C: Mon, 17 Mar, 2003");
    EXPECT_EQ(on.saintLine, "Saint: " + SaintOfDate(2003, 3, 10));

    // With the saint flag set, the saint is appended to the event line instead of being given its
    // own line. A count of 1 uses the singular "day".
    const NextEventLines before = NextEventSearch(t, 3, 9, true);
    EXPECT_EQ(before.eventLine, "Event - N/A; Saint: " + SaintOfDate(2003, 3, 9));
    EXPECT_EQ(before.nextEventLine, "Next event in 1 day >> A: Mon, 10 Mar, 2003");

    on = NextEventSearch(t, 3, 10, true);
    EXPECT_EQ(on.eventLine, "Event - A: Mon, 10 Mar, 2003; Saint: " + SaintOfDate(2003, 3, 10));
}

// When nothing is left later in the year, the next event is New Year's Day of the following year.
TEST(NextEvent, AfterTheYearsLastEventComesNewYearsDay)
{
    struct Case { int month, day; const char* event; const char* next; };
    const OccurrenceTable t = sortedPass({fixedEvent("Hogmanay", 31, 12), fixedEvent("Trip", 20, 12),
                                          oneOff(fixedEvent("Later", 1, 1), 2005)},
                                         2003);
    const Case cases[] = {
        {12, 31, "Event - Hogmanay: Wed, 31 Dec, 2003", "Next event in 1 day >> New Year's Day: Thu, 1 Jan, 2004"},
        {12, 20, "Event - Trip: Sat, 20 Dec, 2003", "Next event in 11 days >> Hogmanay: Wed, 31 Dec, 2003"},
        {12, 25, "Event - N/A", "Next event in 6 days >> Hogmanay: Wed, 31 Dec, 2003"},
    };
    for (const Case& c : cases) {
        const NextEventLines lines = NextEventSearch(t, c.month, c.day, false);
        EXPECT_EQ(lines.eventLine, QString::fromLatin1(c.event));
        EXPECT_EQ(lines.nextEventLine, QString::fromLatin1(c.next));
    }

    // Nothing later in the year: cleared and other-year entries are never
    // the next event.
    const OccurrenceTable few = sortedPass({fixedEvent("Spring", 5, 3), oneOff(fixedEvent("Later", 1, 6), 2005)}, 2003);
    const NextEventLines afterAll = NextEventSearch(few, 3, 10, false);
    EXPECT_EQ(afterAll.eventLine, "Event - N/A");
    // 10 March 2003 is day 31 + 28 + 10 = 69 of a 365-day year, so 1 January 2004 lies 365 - 69 +
    // 1 = 297 days ahead. A nextEntry of -1 means no table entry was chosen.
    EXPECT_EQ(afterAll.nextEventLine, "Next event in 297 days >> New Year's Day: Thu, 1 Jan, 2004");
    EXPECT_EQ(afterAll.nextEntry, -1);
    EXPECT_EQ(NextEventSearch(few, 3, 5, false).nextEventLine,
              "Next event in 302 days >> New Year's Day: Thu, 1 Jan, 2004");

    // An empty store.
    const NextEventLines empty = NextEventSearch(sortedPass({}, 2000), 12, 31, false);
    EXPECT_EQ(empty.eventLine, "Event - N/A");
    EXPECT_EQ(empty.nextEventLine, "Next event in 1 day >> New Year's Day: Mon, 1 Jan, 2001");
}

// Compares the formula with the calendar arithmetic on every day of a common year (2003) and a
// leap year (2000), the leap year covering 29 February.
TEST(Occurrences, MeeusDayOfYearFormulaAgreesWithTheCalendar)
{
    for (int year : {2003, 2000}) {
        const int janFirst = calendar::FirstWeekdayOfYear(year);
        for (int n = 1; n <= calendar::DaysInYear(year); ++n) {
            const calendar::DayOfYearDate d = calendar::DateOfDayOfYear(year, n, janFirst);
            ASSERT_EQ(MeeusDateOfDayOfYear(n, calendar::LeapYear(year)), (MonthDay{d.month, d.day}))
                << year << " day " << n;
        }
    }
}
