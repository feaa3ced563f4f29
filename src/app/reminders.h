#pragma once
// Event-day reminders: at the first tick of a day, and at start-up, a
// desktop notification lists the active events of that day.

#include "events/occurrences.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// The names of the events of `table` that fall on `month`/`day` of its year,
// in the table's order.
[[nodiscard]] QStringList EventsOfDay(const events::OccurrenceTable& table, int month, int day);

struct Reminder {
    QString title; // "Today's Events - Saturday, 15 November 2003"
    QString text;  // one event per line
};

// The notification for a day's events; nothing when there are none.
[[nodiscard]] std::optional<Reminder> ReminderFor(const QDate& day, const QStringList& events);

// Whether the reminder of `today` is still due: once a day, the first time
// a tick (or the start) sees the day.
[[nodiscard]] inline bool ReminderDue(const std::optional<QDate>& lastShown, const QDate& today)
{
    return !lastShown || *lastShown != today;
}

} // namespace app
