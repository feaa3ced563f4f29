/*
 * Maps calendar zone names to system time zones and records each zone's offset changes over a
 * year, so wall-clock readings can be turned into UTC. ZoneWindowsForYear builds one window per
 * zone; utcOf resolves a reading against it.
 */
#include "events/subscription_zones.h"

#include <QDateTime>
#include <QStringList>

namespace events {

// A candidate is kept only when the offset found there equals the one used to make it; where
// neither candidate holds, the first is returned.
qint64 ZoneWindow::utcOf(qint64 wallMs) const
{
    // No offset is more than 14 hours from UTC.
    const qint64 before = qint64(offsetAt(wallMs - 14 * 3600 * 1000LL)) * 1000;
    const qint64 first = wallMs - before;
    if (qint64(offsetAt(first)) * 1000 == before)
        return first;
    const qint64 after = qint64(offsetAt(first)) * 1000;
    const qint64 second = wallMs - after;
    return qint64(offsetAt(second)) * 1000 == after ? second : first;
}

ZoneWindow ZoneWindowBetween(const QTimeZone& zone, const QDateTime& fromUtc, const QDateTime& toUtc)
{
    ZoneWindow w;
    w.offsetBefore = zone.offsetFromUtc(fromUtc);
    for (const QTimeZone::OffsetData& t : zone.transitions(fromUtc, toUtc))
        w.changes.emplace_back(t.atUtc.toMSecsSinceEpoch(), t.offsetFromUtc);
    // Wall readings a day inside the range: every offset is within it.
    w.fromMs = fromUtc.toMSecsSinceEpoch() + 86400000LL;
    w.toMs = toUtc.toMSecsSinceEpoch() - 86400000LL;
    return w;
}

std::vector<ZoneWindow> ZoneWindowsForYear(const std::vector<SubscriptionZone>& zones, int year, int marginDays)
{
    std::vector<ZoneWindow> out(zones.size());
    const QDateTime from(QDate(year, 1, 1).addDays(-marginDays - 3), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(year, 12, 31).addDays(marginDays + 4), QTime(0, 0), Qt::UTC);
    // Invalid zones keep a default window, so the result stays index-aligned with the zones.
    for (size_t i = 0; i < zones.size(); ++i)
        if (zones[i].qt.isValid())
            out[i] = ZoneWindowBetween(zones[i].qt, from, to);
    return out;
}

QTimeZone SystemZoneFor(const QString& tzid)
{
    QTimeZone found;
    auto tryId = [&found](const QString& id) {
        if (found.isValid() || id.isEmpty())
            return;
        const QByteArray bytes = id.toUtf8();
        if (QTimeZone::isTimeZoneIdAvailable(bytes))
            found = QTimeZone(bytes);
    };
    // Tries the trimmed id, then its Windows default IANA id, then its last two slash parts; the
    // first available one wins, otherwise an invalid zone is returned.
    const QString id = tzid.trimmed();
    tryId(id);
    tryId(QString::fromUtf8(QTimeZone::windowsIdToDefaultIanaId(id.toUtf8())));
    const QStringList parts = id.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() >= 2)
        tryId(parts.at(parts.size() - 2) + QLatin1Char('/') + parts.last());
    return found;
}

} // namespace events
