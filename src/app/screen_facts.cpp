#include "app/diagnostics.h"

#include <QGuiApplication>
#include <QScreen>

namespace app {

void AddScreenFacts(DiagnosticFacts& facts)
{
    facts.noDisplay = true;
    facts.video = {};
    facts.modes.clear();
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // These platforms show nothing anywhere: their one screen is made up.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    facts.noDisplay = false;
    const QSize size = primary->size() * primary->devicePixelRatio();
    facts.video = {size.width(), size.height(), primary->depth()};
    for (QScreen* s : QGuiApplication::screens()) {
        const QSize modeSize = s->size() * s->devicePixelRatio();
        facts.modes.push_back({modeSize.width(), modeSize.height(), s->depth()});
    }
}

} // namespace app
