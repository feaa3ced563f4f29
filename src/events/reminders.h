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
// is at most a day old; of an alarm that repeats, only the last repetition
// missed is shown.
//
// A snoozed reminder is kept in Data\Reminders Snoozed.txt (written under
// the same lock as the record of those shown), so that it comes back at its
// new moment in whichever program runs then, and as missed at the next start
// when none ran.

#include "events/appointments.h"
#include "events/subscriptions.h"
#include "platform/file_lock.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace events {

inline const QString kRemindersFiredFile = QStringLiteral("Data\\Reminders Fired.txt");
inline const QString kRemindersSnoozedFile = QStringLiteral("Data\\Reminders Snoozed.txt");
// How long after its moment an alarm not shown is still shown (as missed).
inline constexpr qint64 kMissedReminderSeconds = 24 * 3600;
// Later than this after its moment an alarm shown counts as missed.
inline constexpr qint64 kLateReminderSeconds = 120;
// The longest lead an alarm may have (four weeks), in days.
inline constexpr int kLongestLeadDays = 28;

// The alarms of the events of some calendars, by calendar and UID (an
// override's own by the day it replaces).
class AlarmIndex {
public:
    void addCalendar(const QString& calendar, const QByteArray& text);
    // The alarms of an occurrence; nothing when it has none.
    [[nodiscard]] const std::vector<AlarmTrigger>* triggers(const QString& calendar, const QString& uid,
                                                            const QDate& instanceDay) const;
    [[nodiscard]] bool empty() const { return m_master.isEmpty() && m_override.isEmpty(); }

private:
    QHash<QString, std::vector<AlarmTrigger>> m_master;   // calendar \n uid
    QHash<QString, std::vector<AlarmTrigger>> m_override; // calendar \n uid \n day
};

// The index of the calendars among `calendars` that are on and remind ahead
// (Subscription::remindsAhead).
[[nodiscard]] AlarmIndex ReadAlarmIndex(const QString& programFolder, const std::vector<Subscription>& calendars);

struct Reminder {
    QString key;          // identifies this alarm of this occurrence (and this repetition)
    QString group;        // the key of the alarm's first showing: its repetitions share it
    QString title;        // the appointment's
    QString calendar;
    QDate date;           // the occurrence's start on the home's clock
    std::optional<QTime> time;
    QDateTime at;         // the alarm's moment on the home's clock (date and time read)
    int leadMinutes = 0;  // before the start (negative: after it)
    bool missed = false;

    // "Reminder: Dentist", "Missed: Dentist".
    [[nodiscard]] QString noticeTitle() const;
    // "Wednesday 10 March 2027, 14:30 (in 15 minutes) - Home",
    // "... 14:30 (started 10 minutes ago) - Home".
    [[nodiscard]] QString noticeText(bool use24h) const;
};

// Every alarm moment of `occurrences` (those of calendars in `index`), in
// time order. `toHome` reads an alarm set at a UTC moment on the home's
// clock (without it, UTC is the home's clock). An alarm set at a moment is
// shown once, with the occurrence nearest to it (at most four weeks away).
[[nodiscard]] std::vector<Reminder> ReminderSchedule(const std::vector<SubscribedOccurrence>& occurrences,
                                                     const AlarmIndex& index, const ToHomeTime& toHome = {});

// Records `keys` as shown, under the file's lock, and returns those that
// were not shown before (by this or another program). Entries older than a
// few days are dropped. On a file that cannot be written every key is
// returned (shown rather than lost) and `error` says why.
[[nodiscard]] QStringList ClaimReminders(const QString& programFolder, const QStringList& keys,
                                         const QDateTime& nowUtc, QString* error = nullptr);

// Keeps `snoozed` (a reminder with its new moment and key) in the record of
// snoozed reminders, under the lock of the record of those shown; entries
// too old to be shown any more are dropped. Returns "" or why it could not
// be kept.
[[nodiscard]] QString KeepSnoozedReminder(const QString& programFolder, const Reminder& snoozed,
                                          const QDateTime& nowHome);
// The snoozed reminders kept (lines that cannot be read are passed over).
[[nodiscard]] std::vector<Reminder> ReadSnoozedReminders(const QString& programFolder);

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
    // Shows `r` again `minutes` later (under a key of its own), here or in
    // whichever program runs then.
    void snooze(const Reminder& r, const QDateTime& nowHome, int minutes);
    [[nodiscard]] const std::vector<Reminder>& schedule() const { return m_schedule; }
    [[nodiscard]] QString lastError() const { return m_error; }

private:
    // Takes the snoozed reminders kept on disk into the schedule when the
    // record changed since it was last read.
    void adoptSnoozed();
    void insert(Reminder r);
    // Whether the occurrence or the alarm a snoozed reminder came from is
    // gone from the calendars (deleted, moved, its alarm or its calendar's
    // reminders taken away): it is then not shown again.
    [[nodiscard]] bool outlived(const Reminder& snoozed) const;

    QString m_folder;
    std::vector<Reminder> m_schedule;
    size_t m_next = 0;
    QSet<QString> m_shown;
    QSet<QString> m_snoozedKeys; // snoozed reminders in the schedule
    platform::FileStamp m_snoozedStamp;
    QDateTime m_nextSnoozedLook; // the record is looked at once a minute
    QSet<QString> m_alarmKeys;   // the keys of the schedule's own alarms
    QDate m_coveredFrom;         // the days whose occurrences it was made from
    QDate m_coveredTo;
    QString m_error;
};

} // namespace events
