/*
 * A hidden list widget that is cleared and refilled with one line per volume the probes report
 * each time it is toggled into view.
 */
#include "app/ui/drive_panel.h"

#include "app/diagnostics.h"
#include "platform/system_probes.h"
#include "platform/ui/page_font.h"

namespace app {

DrivePanel::DrivePanel(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("DrivePanel"));
    QFont f(QStringLiteral("Monospace"));
    f.setStyleHint(QFont::TypeWriter);
    setFont(platform::fontWithPoints(f, 8));
    hide();
}

void DrivePanel::refill()
{
    clear();
    // Without probes the list stays cleared, so toggling shows an empty panel.
    if (!probes)
        return;
    for (const platform::Volume& v : probes->localVolumes())
        addItem(DriveSpaceLine(v.root, v.free, v.total));
}

void DrivePanel::toggle()
{
    if (!isHidden()) {
        hide();
        return;
    }
    refill();
    show();
}

} // namespace app
