#include "app/ui/drive_panel.h"

#include "platform/system_info.h"
#include "platform/ui/page_font.h"

namespace app {

DrivePanel::DrivePanel(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("DrivePanel"));
    QFont f(QStringLiteral("Monospace"));
    f.setStyleHint(QFont::TypeWriter);
    setFont(platform::fontWithPoints(f, 8));
    volumes = [] {
        std::vector<DiagnosticVolume> out;
        for (const platform::Volume& v : platform::LocalVolumes())
            out.push_back({v.root, v.total, v.free});
        return out;
    };
    hide();
}

void DrivePanel::refill()
{
    clear();
    for (const DiagnosticVolume& v : volumes())
        addItem(DriveSpaceLine(v.root, v.free, v.total));
}

void DrivePanel::toggle()
{
    if (isVisible()) {
        hide();
        return;
    }
    refill();
    show();
}

} // namespace app
