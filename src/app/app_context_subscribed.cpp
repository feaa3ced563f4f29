// The context's subscribed calendars, apart from the rest of the context so
// that only the programs that show them link their code.

#include "app/app_context.h"

#include "events/subscriptions.h"
#include "worldtime/home_time.h"

#include <cmath>

namespace app {

namespace {

// The home's wall clock; without a home, the computer's standard offset.
events::ToHomeTime HomeTimeOf(const std::optional<worldtime::HomeLocation>& home, worldtime::DaylightMode mode,
                              double systemUtcOffsetHours)
{
    if (home)
        return worldtime::HomeWallClock(*home, mode);
    const int offset = static_cast<int>(std::lround(systemUtcOffsetHours * 3600));
    return [offset](const QDateTime& utc) {
        if (!utc.isValid())
            return QDateTime();
        const QDateTime local = utc.toUTC().addSecs(offset);
        return QDateTime(local.date(), local.time(), Qt::OffsetFromUTC, offset);
    };
}

void deleteSubscribed(events::SubscribedCalendars* subscribed)
{
    delete subscribed;
}

} // namespace

int AppContext::homeOffsetAt(const QDateTime& local) const
{
    const events::ToHomeTime clock = HomeTimeOf(m_home, m_settings.worldtime.daylight, m_systemUtcOffsetHours);
    const QDateTime asUtc(local.date(), local.time(), Qt::UTC);
    // The offset at a guess of the moment, then at the moment that guess gives.
    int offset = clock(asUtc).offsetFromUtc();
    offset = clock(asUtc.addSecs(-offset)).offsetFromUtc();
    return offset;
}

events::SubscribedCalendars& AppContext::subscribed()
{
    if (!m_subscribed) {
        m_subscribed = {new events::SubscribedCalendars(
                            m_programFolder,
                            HomeTimeOf(m_home, m_settings.worldtime.daylight, m_systemUtcOffsetHours),
                            m_subscribedReadNow),
                        deleteSubscribed};
        m_subscribedFollowHome = [](AppContext& context) {
            context.m_subscribed->setHomeTime(HomeTimeOf(context.m_home, context.m_settings.worldtime.daylight,
                                                         context.m_systemUtcOffsetHours));
        };
    }
    return *m_subscribed;
}

} // namespace app
