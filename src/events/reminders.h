#pragma once
// Reminders ahead of appointments: the alarms (VALARM, see appointments.h)
// of the occurrences of the user's own calendars, and of the subscribed
// calendars whose reminders the user turned on, each shown once at its
// moment.
//
// The schedule is made from the occurrences of the days around today (a
// day back, for alarms missed while the program was closed, and four weeks
// ahead, the longest lead) and read by the window's tick, which costs a
// comparison with the next alarm's moment while none is due. An alarm that
// is due is claimed in Data\Reminders Fired.txt under that file's lock, so
// that it is shown once, whichever of the running programs claims it first
// and however often the program starts. An alarm missed by more than two
// minutes (the computer was off or asleep) is shown once as missed, when it
// is at most a day old.

#include "events/subscriptions.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace events {

inline const QString kRemindersFiredFile = QStringLiteral("Data\\Reminders Fired.txt");
// How long after its moment an alarm not shown is still shown (as missed).
inline constexpr qint64 kMissedReminderSeconds = 24 * 3600;
// Later than this after its moment an alarm shown counts as missed.
inline constexpr qint64 kLateReminderSeconds = 120;
// The longest lead an alarm may have (four weeks), in days.
inline constexpr int kLongestLeadDays = 28;

// The reminder leads of the events of some calendars, by calendar and UID
// (an override's own by the day it replaces).
class AlarmIndex {
public:
    void addCalendar(const QString& calendar, const QByteArray& text);
    // The leads of an occurrence; nothing when it has no alarm.
    [[nodiscard]] const std::vector<int>* leads(const QString& calendar, const QString& uid,
                                                const QDate& instanceDay) const;
    [[nodiscard]] bool empty() const { return m_master.isEmpty() && m_override.isEmpty(); }

private:
    QHash<QString, std::vector<int>> m_master;   // calendar \n uid
    QHash<QString, std::vector<int>> m_override; // calendar \n uid \n day
};

// The index of the calendars among `calendars` that are on and remind ahead
// (Subscription::remindsAhead).
[[nodiscard]] AlarmIndex ReadAlarmIndex(const QString& programFolder, const std::vector<Subscription>& calendars);

struct Reminder {
    QString key;          // identifies this alarm of this occurrence
    QString title;        // the appointment's
    QString calendar;
    QDate date;           // the occurrence's start on the home's clock
    std::optional<QTime> time;
    QDateTime at;         // the alarm's moment on the home's clock (date and time read)
    int leadMinutes = 0;
    bool missed = false;

    // "Reminder: Dentist", "Missed: Dentist".
    [[nodiscard]] QString noticeTitle() const;
    // "Wednesday 10 March 2027, 14:30 (in 15 minutes) - Home"
    [[nodiscard]] QString noticeText(bool use24h) const;
};

// Every alarm moment of `occurrences` (those of calendars in `index`), in
// time order.
[[nodiscard]] std::vector<Reminder> ReminderSchedule(const std::vector<SubscribedOccurrence>& occurrences,
                                                     const AlarmIndex& index);

// Records `keys` as shown, under the file's lock, and returns those that
// were not shown before (by this or another program). Entries older than a
// few days are dropped. On a file that cannot be written every key is
// returned (shown rather than lost) and `error` says why.
[[nodiscard]] QStringList ClaimReminders(const QString& programFolder, const QStringList& keys,
                                         const QDateTime& nowUtc, QString* error = nullptr);

// The window's reminders: the schedule and the alarms shown by this run.
class AppointmentReminders {
public:
    explicit AppointmentReminders(QString programFolder) : m_folder(std::move(programFolder)) {}

    // Makes the schedule again from the calendars' occurrences around
    // `today` (after a change of the calendars and on a new day).
    void rebuild(SubscribedCalendars& calendars, const QDate& today);
    // The alarms due at `nowHome` (the home's clock) not shown yet, each
    // once; `nowUtc` stamps the record.
    [[nodiscard]] std::vector<Reminder> take(const QDateTime& nowHome, const QDateTime& nowUtc);
    // Shows `r` again `minutes` later (under a key of its own).
    void snooze(const Reminder& r, const QDateTime& nowHome, int minutes);
    [[nodiscard]] const std::vector<Reminder>& schedule() const { return m_schedule; }
    [[nodiscard]] QString lastError() const { return m_error; }

private:
    QString m_folder;
    std::vector<Reminder> m_schedule;
    size_t m_next = 0;
    QSet<QString> m_shown;
    QString m_error;
};

} // namespace events
