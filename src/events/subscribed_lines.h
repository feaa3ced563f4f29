#pragma once
// The texts the window and the reports make of subscribed occurrences: one
// line per occurrence, the Calendar page's event and next-event lines with
// them counted as events of the day (the scheme's own events first), and the
// colour marks of a month grid's days.

#include "calendar/month_grid.h"
#include "events/occurrences.h"
#include "events/subscriptions.h"

#include <QColor>
#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace events {

// "09:30" or "9:30 am"; "" for an all-day occurrence.
[[nodiscard]] QString OccurrenceTimeText(const SubscribedOccurrence& o, bool use24h);

// "Team meeting (Work, 09:30)", or "Holiday (Family)" for an all-day one.
[[nodiscard]] QString OccurrenceLabel(const SubscribedOccurrence& o, bool use24h);

// The event and next-event lines of the selected day `month`/`day` of
// `year` with the subscribed occurrences of that year (`yearItems`, in
// date/time order) counted as events:
//  - with a scheme event on the day the event line stays the scheme's; else
//    the first subscribed occurrence covering the day takes its place
//    ("Event - Team meeting (Work, 09:30): Wed, 05 Mar, 2003"), the saint's
//    suffix kept;
//  - the next event is the earlier of the scheme's next event and the first
//    occurrence starting after the selected day; on the same day the
//    scheme's wins. A subscribed next event leaves `nextEntry` at -1.
[[nodiscard]] NextEventLines WithSubscribed(const NextEventLines& scheme, int year, int month, int day,
                                            const std::vector<SubscribedOccurrence>& yearItems, bool use24h);

// For each of the grid's 42 cells the colour of the first occurrence
// covering its day; an invalid colour where there is none. `occurrences`
// are those of the grid's days in date/time order (a grid spans three months
// and may reach into another year).
[[nodiscard]] std::array<QColor, calendar::kGridCells> DayMarks(const calendar::MonthGrid& grid,
                                                               const std::vector<SubscribedOccurrence>& occurrences);

} // namespace events
