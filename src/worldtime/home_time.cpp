/*
 * Builds a closure that turns a UTC moment into the home's wall clock. It uses the zone's recorded
 * offset when the mode follows rules and the zone has a reading; otherwise it uses the standard
 * offset, plus an hour when the daylight-saving rule holds at the standard-time date and hour.
 */
#include "worldtime/home_time.h"

#include "worldtime/dst_rules.h"

#include <cmath>

namespace worldtime {

std::function<QDateTime(const QDateTime& utc)> HomeWallClock(const HomeLocation& home, DaylightMode mode)
{
    // Rounded to whole seconds: an offset of 5.75 hours gives 20700.
    const int standardSeconds = int(std::lround(home.utcOffsetHours() * 3600.0));
    return [home, standardSeconds, mode](const QDateTime& utc) -> QDateTime {
        if (!utc.isValid())
            return {};
        const qint64 ms = utc.toMSecsSinceEpoch();
        if (FollowsRules(mode) && home.zone.valid())
            if (const std::optional<PlaceZone::Reading> r = home.zone.at(ms))
                return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, r->offsetSeconds);
        const QDateTime standard = QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, standardSeconds);
        const QDate d = standard.date();
        const DSTDays days = home.dstDaysIn(d.year());
        // The rule is judged at the standard-time hour, before any shift is added.
        const bool shifted =
            ApplyDST(days, mode, platform::CivilDate{d.year(), d.month(), d.day()}, standard.time().hour()).shifted;
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, standardSeconds + (shifted ? 3600 : 0));
    };
}

} // namespace worldtime
