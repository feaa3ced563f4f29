#include "platform/ui/layout_scale.h"

#include <QtGlobal>

// Qt Gui's private part: the global factor has no public setter once the
// application exists.
#include <QtGui/private/qhighdpiscaling_p.h>

namespace platform {

double EnvironmentScale()
{
    bool ok = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && factor > 0 ? factor : 1.0;
}

void SetLayoutScale(double factor)
{
    if (!(factor > 0))
        factor = 1.0;
    QHighDpiScaling::setGlobalFactor(EnvironmentScale() * factor);
}

} // namespace platform
