#pragma once
// When each active event falls in the display year, the occurrence table of
// fifty entries, its date order, the next-event search and the texts the
// event lists show.
//
// User events are fixed dates (Weekday 7 or above), moved off a weekend by
// their WeekendRule, or the nth / last weekday of a month (Weekday 0-6).
// A substitute rule (6-10) makes a fixed date the day off that stands in for
// it when it lands on a weekend: the record falls only on that moved day,
// which may lie in the year before or after (a Saturday 1 January's Friday
// is 31 December), and in a year without one it has no date (kind Undated).
// Calculated events take their date from CalculatedDates.
//
// Choices for records no editor would write:
//  - a fixed day that the month lacks (29 February in a common year, 31
//    April) and day 0 fall on the month's last day;
//  - a weekday record with day 5-31 takes the last such weekday, as "Last";
//  - a record whose numbers cannot be read (a day above 31, a month outside
//    0-11, a weekday below 0, text where a number belongs), a calculated code
//    outside 33-54, a season without its moment, Matariki outside its years,
//    and a record that is neither calculated nor a user event, is listed
//    nowhere but still takes its entry (kind Undated) so that the counts
//    stay true;
//  - active records past the fiftieth are counted but get no entry.

#include "events/calculated_events.h"
#include "events/event_record.h"

#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace events {

inline constexpr int kOtherYearDay = 32; // OccDay of an entry with no date in the year

enum class OccurrenceKind {
    Cleared,   // beyond the last active record: empty texts, 31 December
    Dated,     // falls on OccDay.OccMonth of the year
    OtherYear, // a one-off event of another year: "N/A", ">>", its year
    Undated,   // no date can be made from the record: "N/A", ">>", ""
};

struct TEventOccurrence {
    QString Name;
    QString WeekdayText; // "Mon" ... or "N/A"
    QString DayText;     // "05" or ">>"
    QString MonthText;   // "Mar" ..., or the one-off year
    int OccDay = 31;     // 1-31; 32 when the entry has no date in the year
    int OccMonth = 12;   // 1-12
    int OccCategory = -1; // the record's Category; -1 when it is not a number
    OccurrenceKind kind = OccurrenceKind::Cleared;
    int record = -1;      // 0-based store position of the record; -1 when cleared

    [[nodiscard]] bool dated() const { return kind == OccurrenceKind::Dated; }
};

// One line of the event list with its category picture.
struct EventListLine {
    QString text;     // "Birthday: Wed 05 Mar, 2003"
    int category = 0; // 0-19
    int record = -1;  // 0-based store position
    QString name;     // the event's name
    QDate date;       // its date in the list's year; invalid when it falls in another year
};

struct OccurrenceTable {
    int year = 0;
    std::array<TEventOccurrence, kMaxActiveEvents> entries{};
    int ActiveCount = 0;   // records whose Active is "True" (may exceed 50)
    int InactiveCount = 0; // the others
    // The name-ordered event list: the lines of active records in store
    // order, for entries of kind Dated with a category 0-19.
    std::vector<EventListLine> nameOrderLines;

    // Entries in use: ActiveCount, at most 50.
    [[nodiscard]] int entryCount() const { return ActiveCount < kMaxActiveEvents ? ActiveCount : kMaxActiveEvents; }
};

// The occurrence pass of `ReadEvents`: one entry per active record in store
// order (entry i for the (i+1)th active record), the counts and the
// name-ordered list. The loaded names of active season records (codes 47-50)
// are rewritten in `store` with the hemisphere's season and the local time
// ("Autumn Begins (21:33)"); without a moment, with the plain season name.
[[nodiscard]] OccurrenceTable OccurrencePass(EventStore& store, const CalculatedDates& dates,
                                             bool southernHemisphere);

// Orders the entries by month, then day; equal dates keep their load order,
// entries of other years (day 32) follow every dated entry, and cleared
// entries come last.
void SortOccurrences(OccurrenceTable& table);

// The date-ordered event list of a sorted table: one line per entry in use
// that is Dated or OtherYear, with a category 0-19.
[[nodiscard]] std::vector<EventListLine> DateOrderLines(const OccurrenceTable& sorted);

// Name ": " WeekdayText " " DayText " " MonthText ", " year.
[[nodiscard]] QString ListLine(const TEventOccurrence& entry, int year);

struct NextEventLines {
    QString eventLine;     // "Event - Birthday: Wed, 05 Mar, 2003" or "Event - N/A" (+ "; Saint: ...")
    QString nextEventLine; // "Next event in 7 days >> ..."
    QString saintLine;     // "Saint: ..."
    int eventEntry = -1;   // table index of the event shown on the selected date; -1 none
    int nextEntry = -1;    // table index of the next event; -1: New Year's Day of the next year
    int daysToNext = 0;
};

// The next-event search on a sorted table for the selected date of the
// table's year. Only entries of kind Dated take part. With events on the
// selected date the event line shows the first of them and the next event
// is the first entry after them; otherwise the next event is the first on
// or after the selected date. When the year holds no later event (always so
// on 31 December after its events) the next event is New Year's Day of the
// following year. `showSaints` adds "; Saint: " and the day's saint to the
// event line.
[[nodiscard]] NextEventLines NextEventSearch(const OccurrenceTable& sorted, int month, int day, bool showSaints);

// One row of the Events tab: Name + ": ", WeekdayText + ",", DayText + " " +
// MonthText; without the added punctuation for an entry with an empty name.
struct EventsTabRow {
    QString name;
    QString weekday;
    QString date;
    bool operator==(const EventsTabRow&) const = default;
};
[[nodiscard]] std::array<EventsTabRow, kMaxActiveEvents> EventsTabRows(const OccurrenceTable& sorted);

// "Events: " total " of 200, Active: " active ", No: " position " (On)" / " (Off)".
// `position` is 1-based; `active` is the selected record's Active flag.
[[nodiscard]] QString EditorStatusLine(const OccurrenceTable& table, int position, bool active);

struct MonthDay {
    int month = 0;
    int day = 0;
    auto operator<=>(const MonthDay&) const = default;
};
// Month and day of a day of the year by Meeus (Astronomical Algorithms,
// chapter 7). `dayOfYear` 1-365 (366 in a leap year).
[[nodiscard]] MonthDay MeeusDateOfDayOfYear(int dayOfYear, bool leapYear) noexcept;

} // namespace events
