#pragma once
// The location editor ("Add New Location") and the "Replace Favourite"
// window of the Location page. Both are created once by the page and kept;
// the page reacts to their signals.

#include "platform/message_box.h"
#include "worldtime/location_editor.h"
#include "worldtime/place_zones.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace worldtime {

// Picker texts: "Last", "1st" ... "31st", "N/A"; "Monday" ... "Sunday",
// "N/A"; "January" ... "December", "N/A".
[[nodiscard]] QStringList DayPickerItems();
[[nodiscard]] QStringList WeekdayPickerItems();
[[nodiscard]] QStringList MonthPickerItems();

class LocationEditorDialog final : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Edit };

    LocationEditorDialog(QString programFolder, platform::MessageBoxService& boxes, QWidget* parent = nullptr);

    // "New": empty fields, the 16th zone, "N" and "W"; the daylight-saving
    // choice keeps its last state (none the first time).
    void startAdd(const QStringList& zones);
    // "Edit": the fields of `record`, the city read-only.
    void startEdit(const QStringList& zones, const LocationRecord& record);

    [[nodiscard]] Mode mode() const { return m_mode; }
    [[nodiscard]] EditorInput input() const;
    void setInput(const EditorInput& in);

    // The zone of the system's zone database the place's time is to come
    // from; "" for none (the daylight-saving fields below apply).
    [[nodiscard]] QString zoneId() const;
    void setZoneId(const QString& id);
    // The picker's first item: no zone.
    static inline const QString kNoZone = QStringLiteral("None (the rule below)");

    // "Save": the checks, then User Defined.TXT rewritten; the fields are
    // cleared and the window closes. Returns whether it saved.
    bool save();

signals:
    // The record written to User Defined.TXT.
    void saved(const worldtime::LocationRecord& record, worldtime::LocationEditorDialog::Mode mode);

private:
    void setRuleEnabled(bool on);
    void quickFill(const std::array<int, 6>& rule);
    void clearFields();
    // In add mode, until the user picks a zone: the zone of the nearest
    // shipped place, once the coordinates read as a place.
    void presetZone();
    // The time-zone line whose offset is the chosen zone's standard offset.
    void matchZoneLine();

    QString m_folder;
    platform::MessageBoxService& m_boxes;
    Mode m_mode = Mode::Add;
    QLineEdit* m_city = nullptr;
    QLineEdit* m_country = nullptr;
    QLineEdit* m_latitude = nullptr;
    QLineEdit* m_longitude = nullptr;
    QComboBox* m_ns = nullptr;
    QComboBox* m_we = nullptr;
    QComboBox* m_zone = nullptr;
    QComboBox* m_zoneId = nullptr;
    ZoneIndex m_zoneIndex;   // read when the editor opens
    bool m_zoneChosen = false; // the user picked the zone: no more presets
    QRadioButton* m_noRule = nullptr;
    QRadioButton* m_rule = nullptr;
    std::array<QComboBox*, 6> m_pickers{};
};

class ReplaceFavouriteDialog final : public QDialog {
    Q_OBJECT
public:
    explicit ReplaceFavouriteDialog(QWidget* parent = nullptr);

    // Fills the eight rows; the home row cannot be chosen.
    void offer(const StoreOffer& offer);
    [[nodiscard]] int chosenRow() const { return m_chosen; }
    void choose(int row);
    [[nodiscard]] QListWidget* rows() const { return m_rows; }

signals:
    // "Replace" with the chosen row; the window is closed by then.
    void replaceChosen(int row);

private:
    void paintRows();

    QListWidget* m_rows = nullptr;
    int m_chosen = -1;
    int m_home = -1;
};

} // namespace worldtime
