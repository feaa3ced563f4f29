#pragma once
// The Location page: the region and city pickers with the shown location's
// fields (read-only), the "New", "Edit", "Store" and "Use" commands with
// their dialogs and messages, and the eight world places as rows with their
// time caption, sunrise line, date and time, and difference from the home.
//
// The window must:
// - pass its WorldState (which the page reads and, through "Store" and
//   "Use", rewrites);
// - connect placeClicked(int) to show the Compare Locations window for that
//   place (after running both refreshes);
// - set the WorldState's keys before building the page (its pickers start
//   at "Continent: " and "Location Code: ");
// - react to WorldState::homeChanged() (see world_state.h), and to
//   placeChosen(int) by reloading the month picture;
// - show placeMenu() under the Sundial page's place button after calling
//   showHomeInPickers();
// - set setSystemUtcOffsetHours() to the computer's zone offset.

#include "platform/message_box.h"
#include "platform/process_launcher.h"
#include "worldtime/location_editor.h"
#include "worldtime/ui/location_editor_dialog.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace worldtime {

class CaptionLabel;
class WorldState;

class LocationPage final : public QWidget {
    Q_OBJECT
public:
    LocationPage(WorldState& state, platform::MessageBoxService& boxes, QWidget* parent = nullptr);

    // Where the computer's date and time settings are started from (the
    // answer Yes to the time-zone question); none: nothing is started.
    platform::ProcessLauncher* processes = nullptr;
    void setSystemUtcOffsetHours(double hours) { m_systemOffset = hours; }

    // Sets the pickers to the keys' "Continent: " and "Location Code: ".
    void showHomeInPickers();
    // Region index 0-10 and the city's position in that region's list.
    void setPickers(int region, int city);
    [[nodiscard]] int region() const;
    [[nodiscard]] int city() const;
    [[nodiscard]] const std::optional<LocationRecord>& shown() const { return m_shown; }

    // The commands of the page's buttons.
    void New();
    void Edit();
    void Store();
    void OriginalStore(int row);
    // Returns whether the shown place became the home.
    bool Use();

    // The place menu: the eight captions, the home checked. Choosing entry
    // k makes the k-th memorised place the home.
    [[nodiscard]] QMenu* placeMenu() const { return m_menu; }
    void choosePlace(int index);

    // The New/Edit dialog of the places, made the first time it is needed.
    LocationEditorDialog* editor();
    [[nodiscard]] ReplaceFavouriteDialog* replaceFavourite() const { return m_replace; }

    // Row texts of place i, for the window's tests and screenshots.
    [[nodiscard]] QString rowText(int index) const;

signals:
    void placeClicked(int index);
    // A place menu entry made place `index` the home (after homeChanged()):
    // the window reloads the month picture.
    void placeChosen(int index);

private:
    void RegionComboChange();
    void CityComboChange();
    void fillPickers(const LocationRecord& r);
    void refreshRows();
    void rebuildMenu();
    void editorSaved(const LocationRecord& record, LocationEditorDialog::Mode mode);
    // `city` is taken by value: the reload replaces the shown record the
    // name usually comes from.
    void reloadRegionKeepingCity(QString city);
    void message(platform::MessageKind kind, const QString& text, const QString& title = {});

    WorldState& m_state;
    platform::MessageBoxService& m_boxes;
    double m_systemOffset = 0;
    bool m_filling = false;
    std::optional<LocationRecord> m_shown;

    QComboBox* m_region = nullptr;
    QComboBox* m_city = nullptr;
    QLineEdit* m_country = nullptr;
    QLineEdit* m_latitude = nullptr;
    QLineEdit* m_ns = nullptr;
    QLineEdit* m_longitude = nullptr;
    QLineEdit* m_we = nullptr;
    QComboBox* m_zone = nullptr;
    QLineEdit* m_timeSource = nullptr; // the zone's name, or "rule"
    std::array<QComboBox*, 6> m_rule{};
    QPushButton* m_new = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_store = nullptr;
    QPushButton* m_use = nullptr;
    std::array<std::array<CaptionLabel*, 3>, 8> m_rows{};
    QMenu* m_menu = nullptr;
    LocationEditorDialog* m_editor = nullptr;
    ReplaceFavouriteDialog* m_replace = nullptr;
};

} // namespace worldtime
