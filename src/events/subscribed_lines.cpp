#include "events/subscribed_lines.h"

#include "astro/sun_texts.h"
#include "calendar/calendar_arith.h"

namespace events {

bool SubscribedOccurrence::covers(const QDate& day) const
{
    if (!date.isValid() || !day.isValid() || day < date)
        return false;
    if (day == date)
        return true;
    if (!end.isValid())
        return false;
    const QDate endDate = end.date();
    if (allDay())
        return day < endDate;
    // A timed event ending at midnight does not cover the day it ends on.
    return day < endDate || (day == endDate && end.time() > QTime(0, 0));
}

namespace {

// "Wed, 05 Mar, 2003", as the scheme's event lines write a date.
QString lineDate(const QDate& d)
{
    return calendar::ShortDayName(calendar::NameIndexOfQtDay(d.dayOfWeek())) + QStringLiteral(", ")
           + calendar::TwoDigits(d.day()) + QLatin1Char(' ') + calendar::ShortMonthName(d.month())
           + QStringLiteral(", ") + QString::number(d.year());
}

const QString kNoEvent = QStringLiteral("Event - N/A");

} // namespace

QString OccurrenceTimeText(const SubscribedOccurrence& o, bool use24h)
{
    if (!o.time || !o.time->isValid())
        return {};
    return astro::ClockText(o.time->hour(), o.time->minute(), use24h);
}

QString OccurrenceLabel(const SubscribedOccurrence& o, bool use24h)
{
    const QString time = OccurrenceTimeText(o, use24h);
    return o.name + QStringLiteral(" (") + o.calendar + (time.isEmpty() ? QString() : QStringLiteral(", ") + time)
           + QLatin1Char(')');
}

NextEventLines WithSubscribed(const NextEventLines& scheme, int year, int month, int day,
                              const std::vector<SubscribedOccurrence>& yearItems, bool use24h)
{
    NextEventLines out = scheme;
    const QDate selected(year, month, day);
    if (!selected.isValid())
        return out;

    if (scheme.eventEntry < 0 && scheme.eventLine.startsWith(kNoEvent)) {
        for (const SubscribedOccurrence& o : yearItems) {
            if (o.date > selected)
                break;
            if (o.covers(selected)) {
                // The saint's suffix, when shown, follows the event.
                out.eventLine = QStringLiteral("Event - ") + OccurrenceLabel(o, use24h) + QStringLiteral(": ")
                                + lineDate(selected) + scheme.eventLine.mid(kNoEvent.size());
                break;
            }
        }
    }

    const SubscribedOccurrence* next = nullptr;
    for (const SubscribedOccurrence& o : yearItems) {
        if (o.date > selected && o.date.year() == year) {
            next = &o;
            break;
        }
    }
    if (!next)
        return out;
    const int days = static_cast<int>(selected.daysTo(next->date));
    // Without a scheme event later in the year the scheme's next event is
    // New Year's Day, which every occurrence of this year comes before.
    if (scheme.nextEntry >= 0 && scheme.daysToNext <= days)
        return out;
    out.nextEntry = -1;
    out.daysToNext = days;
    out.nextEventLine = QStringLiteral("Next event in ") + QString::number(days)
                        + (days == 1 ? QStringLiteral(" day >> ") : QStringLiteral(" days >> "))
                        + OccurrenceLabel(*next, use24h) + QStringLiteral(": ") + lineDate(next->date);
    return out;
}

std::array<QColor, calendar::kGridCells> DayMarks(const calendar::MonthGrid& grid,
                                                  const std::vector<SubscribedOccurrence>& occurrences)
{
    std::array<QColor, calendar::kGridCells> marks{};
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const calendar::GridCell& cell = grid.cells[i];
        const QDate day(cell.year, cell.month, cell.day);
        if (!day.isValid())
            continue;
        for (const SubscribedOccurrence& o : occurrences) {
            if (o.date > day)
                break;
            if (o.covers(day)) {
                // Dark green (Qt::darkGreen) by its values: no colour lookup in QtGui.
                marks[i] = o.colour.isValid() ? o.colour : QColor(0, 128, 0);
                break;
            }
        }
    }
    return marks;
}

} // namespace events
