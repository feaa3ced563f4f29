#pragma once
// The Appointment dialog: every field of an appointment (calendar, title,
// all day, start and end, zone, place, notes, repeat and its end, reminders)
// with labels that name their fields for the keyboard and screen readers.
// "Save" stays off until the appointment could be saved (its check's
// reason is shown under the fields).
//
// AppointmentActions runs the window's commands on it: a new appointment
// on a day, an occurrence opened, changed or deleted (asking "this one /
// this and following / all" for an occurrence of a series), each change
// written to the calendar's folder at once; `changed` then tells the window
// to read the calendars again.

#include "events/appointments.h"

#include <QDialog>
#include <QObject>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTimeEdit;

namespace platform {
class MessageBoxService;
class TextDialogs;
} // namespace platform

namespace events {

class SubscribedCalendars;

class AppointmentDialog final : public QDialog {
    Q_OBJECT
public:
    explicit AppointmentDialog(QWidget* parent = nullptr);

    // The writable calendars offered; `chosen` selected.
    void setCalendars(const QStringList& names, const QString& chosen);
    // Fills the fields; `zoneDefault` is the zone a timed appointment gets
    // when it has none ("" floating). `canDelete` shows "Delete".
    void setAppointment(const Appointment& a, bool canDelete);
    // Whether the calendar may still be chosen (not for a stored appointment).
    void setCalendarChoosable(bool choosable);
    // Whether the repeat fields are offered (not for one occurrence).
    void setRepeatShown(bool shown);

    [[nodiscard]] Appointment appointment() const;
    [[nodiscard]] QString calendar() const;
    [[nodiscard]] bool deleteRequested() const { return m_deleteRequested; }
    // Why the fields cannot be saved as they are; "" when they can.
    [[nodiscard]] QString problem() const;

    // Controls by role, for tests.
    QLineEdit* titleEdit() const { return m_title; }
    QCheckBox* allDayBox() const { return m_allDay; }
    QComboBox* repeatBox() const { return m_repeat; }
    QPushButton* saveButton() const { return m_save; }

private:
    void updateState();

    Appointment m_base; // what the fields do not show (UID, a rule kept as read)
    bool m_deleteRequested = false;
    QComboBox* m_calendar = nullptr;
    QLineEdit* m_title = nullptr;
    QCheckBox* m_allDay = nullptr;
    QDateEdit* m_startDate = nullptr;
    QTimeEdit* m_startTime = nullptr;
    QDateEdit* m_endDate = nullptr;
    QTimeEdit* m_endTime = nullptr;
    QComboBox* m_zone = nullptr;
    QLineEdit* m_location = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QWidget* m_repeatFields = nullptr;
    QLabel* m_repeatLabel = nullptr;
    QComboBox* m_repeat = nullptr;
    QSpinBox* m_every = nullptr;
    QLabel* m_everyUnit = nullptr;
    QWidget* m_days = nullptr;
    QCheckBox* m_day[7] = {};
    QComboBox* m_ends = nullptr;
    QDateEdit* m_until = nullptr;
    QSpinBox* m_count = nullptr;
    QListWidget* m_reminders = nullptr;
    QSpinBox* m_custom = nullptr;
    QLabel* m_problem = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_delete = nullptr;
};

// The window's appointment commands.
class AppointmentActions final : public QObject {
    Q_OBJECT
public:
    // `nowUtc` stamps the changes; `homeZone` is a new appointment's zone
    // ("" floating). The boxes ask and report.
    AppointmentActions(QString programFolder, std::function<QDateTime()> nowUtc, QString homeZone,
                       platform::MessageBoxService* boxes, platform::TextDialogs* texts, QObject* parent = nullptr);

    void setHomeZone(const QString& zone) { m_homeZone = zone; }
    // "New Appointment...": a one-hour appointment at the next full hour of
    // `day` (9:00 on another day than today) in the first writable calendar.
    // Offers to make a local calendar when there is none.
    void newAppointment(QWidget* parent, const QDate& day);
    // Opens an occurrence of a writable calendar (others are read only).
    void open(QWidget* parent, const SubscribedOccurrence& occurrence);
    // Deletes an occurrence after asking which.
    void remove(QWidget* parent, const SubscribedOccurrence& occurrence);
    // "New local calendar...": asks a name and makes it. Returns its name ("" none).
    QString newLocalCalendar(QWidget* parent);

    // Test hooks: the dialog shown, answered by `answer` (returns whether
    // it was accepted) instead of exec().
    std::function<bool(AppointmentDialog&)> answer;

signals:
    void changed();

private:
    QStringList writableCalendars() const;
    bool run(AppointmentDialog& dialog);
    // "This one", "This and following", "All": the scope, nothing when cancelled.
    std::optional<OccurrenceScope> askScope(const QString& title, const QString& what);
    void report(const QString& error);

    QString m_folder;
    std::function<QDateTime()> m_now;
    QString m_homeZone;
    platform::MessageBoxService* m_boxes = nullptr;
    platform::TextDialogs* m_texts = nullptr;
};

} // namespace events
