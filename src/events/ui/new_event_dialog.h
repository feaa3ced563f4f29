#pragma once
// The New Event dialog, `TForm2`: the name, the day, weekday and month
// choices, the weekend rule, the category with its picture, perpetual or
// one-off with the year, and a month calendar shown or hidden by ">>" /
// "<<" (the dialog 232 or 440 pixels wide).
//
// The caption says the mode: "Create New Event" or "Edit Existing Event".
// "Save" only asks (`saveRequested`); the Event Editor page runs the checks
// and the store and closes the dialog where the save says so. "Cancel"
// closes it. The dialog is not modal and stays above the main window.
// The Event Editor page owns and drives it; the window needs nothing.

#include "events/event_editor.h"
#include "events/ui/category_pictures.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace events {

inline constexpr int kDialogNarrowWidth = 232;
inline constexpr int kDialogWideWidth = 440;
inline const QString kCreateCaption = QStringLiteral("Create New Event");
inline const QString kEditCaption = QStringLiteral("Edit Existing Event");

class TForm2 final : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(const CategoryIcons& icons, QWidget* parent = nullptr);

    // `NewEventButtonClick`'s part: caption "Create New Event", empty name,
    // no day, weekday or month, "Don't Adjust", "Anniversary", "Perpetual",
    // the year field at `currentYear`.
    void prepareNew(int currentYear);
    // The same, starting on day `day` of month `month` (1-12) with the
    // calendar at that month of `year`.
    void prepareNewOn(int day, int month, int year);
    // `EditEventButtonClick`'s part: caption "Edit Existing Event" and the
    // record's choices. `currentYear` is the year the calendar shows for a
    // perpetual event.
    void prepareEdit(const EventEditorInput& input, int currentYear);

    // The choices as they stand.
    [[nodiscard]] EventEditorInput input() const;
    // Edit mode: the caption is "Edit Existing Event".
    [[nodiscard]] bool editMode() const;

    // `EventWeekDayChange`: "Don't Adjust" chosen; the first four weekend
    // choices enabled for Saturday, Sunday and "N/A", disabled for Monday to
    // Friday; the fifth is left alone.
    void EventWeekDayChange();
    // ">>" / "<<": shows or hides the month calendar.
    void toggleCalendar();
    [[nodiscard]] bool calendarShown() const { return m_calendarShown; }

signals:
    void saveRequested(); // "Save" (`Button2Click`)

private:
    void setWeekendEnabled(int weekday);
    void updateSubstitute();
    void setYearEnabled(bool oneOff);
    void showChosenMonth();

    QLineEdit* m_name = nullptr;
    QComboBox* m_day = nullptr;
    QComboBox* m_weekday = nullptr;
    QComboBox* m_month = nullptr;
    QButtonGroup* m_weekend = nullptr;
    std::array<QRadioButton*, kLastMoveRule + 1> m_weekendButtons{};
    // With a move chosen: the event is only the day off standing in for a
    // weekend date (rules 6-10).
    QCheckBox* m_substitute = nullptr;
    QComboBox* m_category = nullptr;
    QRadioButton* m_perpetual = nullptr;
    QRadioButton* m_oneOff = nullptr;
    QSpinBox* m_year = nullptr;
    QPushButton* m_calendarButton = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    bool m_calendarShown = false;
    int m_currentYear = 2003;
};

} // namespace events
