/*
 * Holds its own vector of occurrences, which `setItems` replaces whole inside a model reset, so
 * attached views drop every old row. The model is a flat table: rows exist only under the invalid
 * parent. `data` gives text for the display, tooltip and accessible roles, and the calendar's
 * colour as decoration in the calendar column.
 */
#include "events/ui/subscribed_year_model.h"

#include "calendar/calendar_arith.h"
#include "events/subscribed_lines.h"

#include <QBrush>

namespace events {

void SubscribedYearModel::setItems(std::vector<SubscribedOccurrence> items, bool use24h)
{
    // The reset brackets the swap, so views never read the vector while it changes.
    beginResetModel();
    m_items = std::move(items);
    m_use24h = use24h;
    endResetModel();
}

const SubscribedOccurrence* SubscribedYearModel::at(int row) const
{
    // Rows out of range give null, and `data` then returns an empty value.
    if (row < 0 || row >= static_cast<int>(m_items.size()))
        return nullptr;
    return &m_items[static_cast<std::size_t>(row)];
}

int SubscribedYearModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent has no children, which keeps the model a plain table.
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

int SubscribedYearModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SubscribedYearModel::data(const QModelIndex& index, int role) const
{
    const SubscribedOccurrence* o = at(index.row());
    if (!o)
        return {};
    // Only the calendar column carries a decoration, the occurrence's colour.
    if (role == Qt::DecorationRole && index.column() == CalendarColumn)
        return o->colour;
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case DateColumn:
        // The day name comes from Qt's weekday mapped to the calendar's name index, followed by a
        // two-digit day and the short month name.
        return calendar::ShortDayName(calendar::NameIndexOfQtDay(o->date.dayOfWeek())) + QLatin1Char(' ')
               + calendar::TwoDigits(o->date.day()) + QLatin1Char(' ') + calendar::ShortMonthName(o->date.month());
    case TimeColumn:
        // All-day occurrences show "all day"; others are formatted as 24-hour or not by
        // `m_use24h`.
        return o->allDay() ? QStringLiteral("all day") : OccurrenceTimeText(*o, m_use24h);
    case NameColumn:
        return o->name;
    case CalendarColumn:
        return o->calendar;
    default:
        return {};
    }
}

QVariant SubscribedYearModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers are given, so rows have no header text.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case DateColumn:
        return QStringLiteral("Date");
    case TimeColumn:
        return QStringLiteral("Time");
    case NameColumn:
        return QStringLiteral("Name");
    case CalendarColumn:
        return QStringLiteral("Calendar");
    default:
        return {};
    }
}

} // namespace events
