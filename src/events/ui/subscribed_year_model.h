#pragma once
// The subscribed calendars' occurrences of one year as a read-only table:
// date, time, name and calendar, the calendar's colour beside its name.

#include "events/subscriptions.h"

#include <QAbstractTableModel>

#include <vector>

namespace events {

class SubscribedYearModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { DateColumn, TimeColumn, NameColumn, CalendarColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // Shows a copy of `items`: the year cache it comes from is forgotten
    // on a reload.
    void setItems(std::vector<SubscribedOccurrence> items, bool use24h);
    [[nodiscard]] const SubscribedOccurrence* at(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

private:
    std::vector<SubscribedOccurrence> m_items;
    bool m_use24h = true;
};

} // namespace events
