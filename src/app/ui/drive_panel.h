#pragma once
// The drive space panel: one line per mounted local file system with its
// free and total space and the used and free shares.
//
// The Calendar page places it (567 x 51, left edge, 355 pixels from the
// top), hidden, and calls toggle() on a right-button press of its location
// toolbar button; the window gives it the desktop's probes.

#include <QListWidget>

namespace platform {
class SystemProbes;
}

namespace app {

class DrivePanel final : public QListWidget {
    Q_OBJECT
public:
    explicit DrivePanel(QWidget* parent = nullptr);
    // Shown: hides it (without refilling). Hidden: refills and shows it.
    void toggle();
    void refill();

    // Lists the volumes; none: the panel stays empty.
    platform::SystemProbes* probes = nullptr;
};

} // namespace app
