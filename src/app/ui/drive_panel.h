#pragma once
// The drive space panel: one line per mounted local file system with its
// free and total space and the used and free shares.
//
// The window's part: place it on the Calendar page (567 x 51, left edge,
// 355 pixels from the top), hidden, and call toggle() on a right-button
// press of the location toolbar button.

#include <QListWidget>

namespace platform {
class SystemProbes;
}

namespace app {

class DrivePanel final : public QListWidget {
    Q_OBJECT
public:
    explicit DrivePanel(QWidget* parent = nullptr);
    // Visible: hides it (without refilling). Hidden: refills and shows it.
    void toggle();
    void refill();

    // Lists the volumes; none: the panel stays empty.
    platform::SystemProbes* probes = nullptr;
};

} // namespace app
