#pragma once
// The "Calendars" dialog: the subscribed calendars with their status, and
// the form that adds one.
//
// Every change (add, rename, colour, on/off, refresh interval, remove) is
// made at once through SubscriptionList::Apply on the stored list, and
// `changed` tells the window to read the occurrences again. "Refresh now"
// asks the window's SubscriptionRefresher, which works in the background;
// the list shows the outcome when `refreshed` arrives.

#include "events/subscriptions.h"

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace platform {
class FileDialogs;
class MessageBoxService;
} // namespace platform

namespace events {

// The colours a calendar can take: the program's standard colours, without
// white, which would not show on the white calendar.
struct CalendarColour {
    QString name;
    QColor colour;
};
[[nodiscard]] std::vector<CalendarColour> CalendarColours();
// The name of `colour` in that list; "" when it is none of them.
[[nodiscard]] QString CalendarColourName(const QColor& colour);

// The form of a new subscription: name, source (typed, or a file or folder
// chosen), colour and, for an address, the refresh interval. OK stays off
// until a name and a source are given.
class AddCalendarForm final : public QDialog {
    Q_OBJECT
public:
    AddCalendarForm(platform::FileDialogs* files, const QColor& suggestedColour, QWidget* parent = nullptr);

    [[nodiscard]] Subscription subscription() const;
    // The browse buttons: the chosen path becomes the source, and its name
    // the calendar's when none was typed.
    void browseFile();
    void browseFolder();

private:
    void sourceChosen(const QString& path);
    void updateState();

    platform::FileDialogs* m_files = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_source = nullptr;
    QComboBox* m_colour = nullptr;
    QSpinBox* m_refresh = nullptr;
    QPushButton* m_ok = nullptr;
};

class CalendarsDialog final : public QDialog {
    Q_OBJECT
public:
    // `files` and `boxes` may be null: then nothing can be browsed for and a
    // removal is not asked about.
    CalendarsDialog(QString programFolder, SubscriptionRefresher& refresher, platform::FileDialogs* files,
                    platform::MessageBoxService* boxes, QWidget* parent = nullptr);

    // The list again from the stored file, the same row kept selected.
    void reload();
    [[nodiscard]] QString selectedName() const;
    void select(const QString& name);

    // The actions of the buttons, on the selected calendar. Each returns
    // false (after saying why) when nothing changed.
    bool addCalendar(const Subscription& subscription);
    // "New Local Calendar...": a calendar of the user's own, its folder made
    // under Data/My Calendars, in a colour not used yet.
    bool newLocalCalendar(const QString& name);
    // "Import into...": the events of an iCalendar file put into the
    // selected calendar of the user's own as they are (times, zones, places,
    // alarms, rules); what was passed over is said.
    bool importIntoSelected(const QString& file, const QDateTime& nowUtc);
    // The moment "Import into..." stamps the events with (the window sets
    // the program's own clock).
    std::function<QDateTime()> clockUtc = [] { return QDateTime::currentDateTimeUtc(); };
    bool renameSelected(const QString& newName);
    bool setSelectedColour(const QColor& colour);
    bool setSelectedOn(bool on);
    // A subscribed calendar's own alarms remind ahead (or not).
    bool setSelectedReminders(bool on);
    bool setSelectedRefreshMinutes(int minutes);
    bool removeSelected();
    void refreshSelected();

    // CalDAV: the account form, and the calendars that sync with a server.
    void openAddCalDavAccount();
    void syncSelectedOrAll();

signals:
    // The stored list changed: the occurrences are due to be read again.
    void changed();
    // Sync these calendars with their servers now (every synced one when empty).
    void syncRequested(const QString& calendarName);

private:
    void openAddForm();
    void showSelected();
    void refreshed(const QString& name, bool ok, bool changed, const QString& error);
    bool change(const SubscriptionList::Change& edit);
    void tell(const QString& text);

    QString m_folder;
    SubscriptionRefresher& m_refresher;
    platform::FileDialogs* m_files = nullptr;
    platform::MessageBoxService* m_boxes = nullptr;
    std::vector<Subscription> m_items;
    bool m_filling = false;
    QString m_toldReadMessage;

    QTreeWidget* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_rename = nullptr;
    QComboBox* m_colour = nullptr;
    QCheckBox* m_on = nullptr;
    QCheckBox* m_reminders = nullptr;
    QSpinBox* m_refreshMinutes = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_newLocal = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_addCalDav = nullptr;
    QPushButton* m_sync = nullptr;
};

} // namespace events
