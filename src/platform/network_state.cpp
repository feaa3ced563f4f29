#include "platform/network_state.h"

#include <QNetworkInformation>

namespace platform {

bool SystemNetworkState::up() const
{
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return true; // no way to tell: let the download decide
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability))
        return true;
    const auto r = info->reachability();
    return r == QNetworkInformation::Reachability::Online || r == QNetworkInformation::Reachability::Site ||
           r == QNetworkInformation::Reachability::Unknown;
}

} // namespace platform
