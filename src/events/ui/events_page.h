#pragma once
// The Events page: the title line "Scheme: " + the chosen scheme's name,
// the year label and year chooser, and the fifty rows of the year's events
// in date order (name, weekday, day and month), drawn over the page's
// picture.
//
// The window:
//  - calls `refresh()` after every date refresh (the book re-read for the
//    selected year) and when the page is shown (`EventsTabSheetShow`), and
//    after the Event Editor page changed the events or the scheme;
//  - connects `dateChosen` to: select that date, show the Calendar page and
//    run the date refresh (a row click);
//  - connects `yearChosen` to the year chooser's move of the selected date
//    (same month, the day lowered to the month's length) and its refresh;
//  - gives the page its picture with `setPicture` (the events picture, or
//    "Backgrounds\Seashore.JPG" when that is missing);
//  - gives it the subscribed calendars with `setSubscribed`: the
//    "Subscribed" button then shows their occurrences of the year (date,
//    time, name, calendar) in place of the scheme's rows, and "Calendars..."
//    (`calendarsRequested`) opens the dialog that manages them;
//  - gives it the appointment commands with `setAppointmentActions`:
//    "New Appointment..." (on the selected day) and the "Appointments" list
//    of the user's own calendars' occurrences of the year, each opened with
//    Enter or a double click and deleted with "Delete..." or the Delete key.

#include "events/event_settings.h"
#include "events/occurrences.h"
#include "platform/civil_days.h"

#include <QDate>
#include <QImage>
#include <QWidget>

#include <array>

class QLabel;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QToolButton;

namespace events {

class EventBook;
class AppointmentActions;
class SubscribedCalendars;
class SubscribedYearModel;

class EventsPage final : public QWidget {
    Q_OBJECT
public:
    EventsPage(EventBook& book, const EventSettings& settings, QWidget* parent = nullptr);

    // Fills the title, the year and the fifty rows from the book's
    // occurrences of its display year, sorted by date.
    void refresh();
    // `EventsTabSheetShow`: the same as `refresh`.
    void EventsTabSheetShow() { refresh(); }
    void setPicture(const QImage& picture);
    // The picture of the file at `path`, decoded only while the page is
    // shown.
    void setPictureFile(const QString& path);
    // The subscribed calendars shown beside the scheme's events (null: none)
    // and the clock setting their times follow (null: 24-hour).
    void setSubscribed(SubscribedCalendars* subscribed, const bool* use24h = nullptr);
    // Whether the subscribed calendars' occurrences are shown instead of the
    // scheme's rows.
    void showSubscribed(bool shown);
    [[nodiscard]] bool subscribedShown() const;
    // The appointment commands (null: none offered).
    void setAppointmentActions(AppointmentActions* actions);
    // Whether only the user's own calendars' occurrences are listed.
    void showAppointments(bool shown);
    [[nodiscard]] bool appointmentsShown() const { return m_appointmentsOnly && subscribedShown(); }
    // The list's commands on its current row.
    void openCurrent();
    void deleteCurrent();
    void newAppointment();
    // The calendar's selected day: the subscribed list starts at its first
    // occurrence on or after that day.
    void setSelectedDay(const QDate& day) { m_selectedDay = day; }
    // The subscribed list's rows: "Wed 05 Mar", "09:30" ("" all day), name, calendar.
    [[nodiscard]] int subscribedRowCount() const;
    [[nodiscard]] QStringList subscribedRow(int row) const;

    // A click on row 0-49: the entry's date when it has one in the year.
    void rowClicked(int row);

signals:
    void dateChosen(const platform::CivilDate& date);
    void yearChosen(int year);
    void calendarsRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QWidget* frame = nullptr;
        QLabel* name = nullptr;
        QLabel* weekday = nullptr;
        QLabel* date = nullptr;
    };

    void subscribedActivated(int row);

    EventBook& m_book;
    const EventSettings& m_settings;
    SubscribedCalendars* m_subscribed = nullptr;
    const bool* m_use24h = nullptr;
    QDate m_selectedDay;
    SubscribedYearModel* m_subscribedModel = nullptr;
    QStackedWidget* m_stack = nullptr;
    QTableView* m_subscribedView = nullptr;
    QLabel* m_subscribedNote = nullptr;
    QToolButton* m_showSubscribed = nullptr;
    QToolButton* m_calendars = nullptr;
    QToolButton* m_showAppointments = nullptr;
    QToolButton* m_newAppointment = nullptr;
    QWidget* m_appointmentButtons = nullptr;
    AppointmentActions* m_actions = nullptr;
    bool m_appointmentsOnly = false;
    OccurrenceTable m_table;
    QImage m_picture;
    QString m_picturePath; // empty: m_picture is held as given
    QLabel* m_title = nullptr;
    QLabel* m_yearLabel = nullptr;
    QSpinBox* m_yearChooser = nullptr;
    std::array<Row, kMaxActiveEvents> m_rows{};
};

} // namespace events
