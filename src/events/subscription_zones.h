#pragma once
// The time zones of a subscribed calendar, and their offsets over the days
// of one expansion.
//
// A calendar's times name their zone by identifier: the system's zone
// database knows most of them (also under a Windows name or behind a
// writer's prefix); the rest are read from the calendar's own VTIMEZONE
// through libical. Converting every instance through QDateTime costs
// microseconds apiece, so an expansion asks the zone database once for the
// changes over its days (a ZoneWindow) and converts from that table.

#include <QDate>
#include <QString>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace events {

struct SubscriptionZone {
    QTimeZone qt;                 // the system's zone, when it knows the identifier
    icaltimezone* ical = nullptr; // else the calendar's own VTIMEZONE (owned by the parsed tree)
};

// A zone's offsets over a span of days.
struct ZoneWindow {
    qint64 fromMs = 0;                           // covered wall times (read as if UTC), ms
    qint64 toMs = -1;
    int offsetBefore = 0;                        // seconds east of UTC before the first change
    std::vector<std::pair<qint64, int>> changes; // UTC ms of each change, offset after it

    [[nodiscard]] bool covers(qint64 wallMs) const { return wallMs >= fromMs && wallMs <= toMs; }

    [[nodiscard]] int offsetAt(qint64 utcMs) const
    {
        const auto it = std::upper_bound(changes.begin(), changes.end(), utcMs,
                                         [](qint64 v, const std::pair<qint64, int>& c) { return v < c.first; });
        return it == changes.begin() ? offsetBefore : std::prev(it)->second;
    }
    // The UTC moment of a wall time: a repeated reading as its first
    // occurrence, a skipped one with the offset before the skip.
    [[nodiscard]] qint64 utcOf(qint64 wallMs) const;
};

// The changes of `zone` between two UTC moments, wall times covered from a
// day after `from` to a day before `to`.
[[nodiscard]] ZoneWindow ZoneWindowBetween(const QTimeZone& zone, const QDateTime& fromUtc, const QDateTime& toUtc);

// One window per zone (an empty one for a zone the system does not know)
// for the days of `year` and `marginDays` either side.
[[nodiscard]] std::vector<ZoneWindow> ZoneWindowsForYear(const std::vector<SubscriptionZone>& zones, int year,
                                                         int marginDays);

// The system's zone for a calendar's zone identifier: the identifier itself,
// its Windows name's zone, or the last two parts of an identifier written
// with a prefix ("/example.org/20050126_1/Europe/Berlin"). Invalid when none.
[[nodiscard]] QTimeZone SystemZoneFor(const QString& tzid);

} // namespace events
