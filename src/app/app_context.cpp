#include "app/app_context.h"

namespace app {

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
    if (m_subscribed && m_subscribedFollowHome)
        m_subscribedFollowHome(*this);
}

} // namespace app
