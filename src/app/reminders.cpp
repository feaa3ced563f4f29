/*
 * Builds the event-day notification. EventsOfDay collects the trimmed names of the dated entries
 * that fall on one month and day. ReminderFor turns a non-empty list, together with a valid date,
 * into a title carrying the full date and a body with one name per line.
 */
#include "app/reminders.h"

#include "calendar/calendar_arith.h"

namespace app {

QStringList EventsOfDay(const events::OccurrenceTable& table, int month, int day)
{
    QStringList names;
    for (int i = 0; i < table.entryCount(); ++i) {
        const events::TEventOccurrence& e = table.entries[size_t(i)];
        // Entries without a date, or whose name is blank after trimming, are left out.
        if (e.dated() && e.OccMonth == month && e.OccDay == day && !e.Name.trimmed().isEmpty())
            names << e.Name.trimmed();
    }
    return names;
}

std::optional<Reminder> ReminderFor(const QDate& day, const QStringList& events)
{
    if (events.isEmpty() || !day.isValid())
        return std::nullopt;
    // Day names from the program's own tables, not the system locale.
    const QString date = calendar::DayName(calendar::NameIndexOfQtDay(day.dayOfWeek())) + QStringLiteral(", ") +
                         QString::number(day.day()) + QLatin1Char(' ') + calendar::MonthName(day.month()) +
                         QLatin1Char(' ') + QString::number(day.year());
    // Two events "A" and "B" give the body "A\nB", one per line.
    return Reminder{QStringLiteral("Today's Events - ") + date, events.join(QLatin1Char('\n'))};
}

} // namespace app
