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

} // namespace

AppContext::AppContext(QString programFolder, QString programPath, double systemUtcOffsetHours)
    : m_programFolder(std::move(programFolder)),
      m_programPath(std::move(programPath)),
      m_systemUtcOffsetHours(systemUtcOffsetHours),
      // No home yet: a sky without the module answers nothing.
      m_sky(nullptr, worldtime::HomeLocation{}, worldtime::DaylightMode::Automatic),
      m_diary(m_programFolder),
      m_contacts(personal::ContactsFilePath(m_programFolder))
{
}

AppContext::~AppContext() = default;

HomeState AppContext::homeState() const
{
    if (!m_home)
        return HomeState::NoHomePlace;
    if (!m_library.loaded())
        return HomeState::ModuleNotLoaded;
    return HomeState::Ready;
}

void AppContext::setHome(std::optional<worldtime::HomeLocation> home)
{
    m_home = std::move(home);
    m_sky = m_home ? worldtime::HomeSky(&m_library, *m_home, m_settings.worldtime.daylight)
                   : worldtime::HomeSky(nullptr, worldtime::HomeLocation{}, m_settings.worldtime.daylight);
    if (m_subscribed)
        m_subscribed->setHomeTime(HomeTimeOf(m_home, m_settings.worldtime.daylight, m_systemUtcOffsetHours));
}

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
    if (!m_subscribed)
        m_subscribed = std::make_unique<events::SubscribedCalendars>(
            m_programFolder, HomeTimeOf(m_home, m_settings.worldtime.daylight, m_systemUtcOffsetHours),
            m_subscribedReadNow);
    return *m_subscribed;
}

} // namespace app
