#pragma once
// The user's own appointments, kept in writable calendars.
//
// A writable calendar is a subscription (subscriptions.h) whose source is a
// folder of one iCalendar file per event, named after the event's UID (a UID
// that is not a safe file name gives the hex SHA-1 of the UID instead). Each
// file is one VCALENDAR holding the event (the master VEVENT), the
// RECURRENCE-ID overrides of single occurrences and the VTIMEZONEs its TZIDs
// name. The subscription machinery reads, expands and shows these folders
// like any other; this file turns an Appointment into that text and back,
// and makes the changes to a series a calendar user makes: one occurrence
// (an override or an EXDATE), this and the following ones (the series ends
// the day before and a new series with a new UID takes over) or all.
//
// Rewriting an event keeps what this program does not edit: X- properties,
// ATTENDEE and ORGANIZER, alarms of other kinds, the server's VTIMEZONEs,
// overrides, EXDATEs and RDATEs.
//
// Every change to a calendar's folder is made under the folder's lock and
// each file is written whole and atomically. Files that do not end in .ics
// are never read or written here (a sync tool keeps its state in them).

#include "events/icalendar.h"
#include "events/subscriptions.h"

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <optional>
#include <vector>

namespace events {

// Where local calendars' folders are made (in the user's writable data folder).
inline const QString kMyCalendarsFolder = QStringLiteral("Data\\My Calendars");

enum class RepeatKind { None, Daily, Weekdays, Weekly, MonthlyByDate, MonthlyByWeekday, Yearly, Other };

struct Repeat {
    RepeatKind kind = RepeatKind::None;
    int every = 1;           // every N days, weeks, months or years
    QList<int> weekdays;     // Weekly: calendar weekdays (0 Monday .. 6 Sunday); empty: the start's
    QDate until;             // the last day an occurrence may start on; invalid: no end date
    int count = 0;           // occurrences in all; 0: no count
    QString otherRule;       // Other: a rule this program does not edit, kept as read

    bool operator==(const Repeat&) const = default;
};

// Reminder leads offered by the window, in minutes before the start.
inline constexpr int kReminderChoices[] = {0, 5, 10, 15, 30, 60, 120, 1440, 2880};

struct Appointment {
    QString uid;              // "" for a new one: a UID is made when it is saved
    QString title;
    bool allDay = false;
    QDate startDate;
    QTime startTime;          // timed only
    QDate endDate;            // all-day: the last day (inclusive); timed: the end's day
    QTime endTime;            // timed only
    QString zone;             // zone-database name of the times; "" floating (the home's clock)
    QString location;
    QString notes;
    Repeat repeat;
    std::vector<int> reminders; // minutes before the start (0: at the start), ascending, each once

    bool operator==(const Appointment&) const = default;
};

// "" when `a` may be saved, else why not (one sentence for the user).
[[nodiscard]] QString CheckAppointment(const Appointment& a);

// A reminder's lead in words: "at the start", "15 minutes before", "1 hour
// before", "2 days before", "1 hour 30 minutes before".
[[nodiscard]] QString ReminderText(int minutes);
// Parses "15m", "1h", "2d", "90" (minutes) or "0"; nothing when not a lead.
[[nodiscard]] std::optional<int> ParseReminder(const QString& text);
// How an appointment repeats in words: "Every week on Monday, Wednesday until 30/06/2027".
[[nodiscard]] QString RepeatText(const Appointment& a);

// The appointment (master event) of a calendar text: the VEVENT without
// RECURRENCE-ID whose UID is `uid` (the first when `uid` is empty).
[[nodiscard]] std::optional<Appointment> ReadAppointment(const QByteArray& text, const QString& uid = {},
                                                        QString* error = nullptr);

// The calendar text of `a`: `previous` (the event's file as it was, empty
// for a new event) with the master's fields replaced by those of `a`, its
// SEQUENCE raised, DTSTAMP and LAST-MODIFIED set to `nowUtc`, and the
// VTIMEZONE of `a.zone` added when missing. `a.uid` must be set.
[[nodiscard]] QByteArray WriteAppointment(const Appointment& a, const QByteArray& previous, const QDateTime& nowUtc);

// Which occurrences of a series a change applies to.
enum class OccurrenceScope { This, Following, All };

// The result of a change to a series held in one text: the new text (empty:
// the file goes), and for a split series the new series' text and UID.
struct SeriesChange {
    QByteArray text;
    QByteArray newSeries;
    QString newUid;
    QString error; // the change was not made: why
};

// Whether `day` is a day an occurrence of the event starts on (its own
// clock's date; an override counts by the day it replaces).
[[nodiscard]] bool IsOccurrenceDay(const QByteArray& text, const QString& uid, const QDate& day);

// The fields of the occurrence of `day` (its override when there is one),
// as an appointment that does not repeat; nothing when no occurrence starts
// on `day`.
[[nodiscard]] std::optional<Appointment> OccurrenceAppointment(const QByteArray& text, const QString& uid,
                                                               const QDate& day);

[[nodiscard]] SeriesChange EditOccurrence(const QByteArray& text, const QString& uid, const QDate& day,
                                          OccurrenceScope scope, const Appointment& changed, const QDateTime& nowUtc);
[[nodiscard]] SeriesChange DeleteOccurrence(const QByteArray& text, const QString& uid, const QDate& day,
                                            OccurrenceScope scope, const QDateTime& nowUtc);

// When an alarm that reminds (ACTION DISPLAY or AUDIO) is due: its TRIGGER,
// counted from the start or (RELATED=END) the end of each occurrence, before
// or after it, or at one moment (VALUE=DATE-TIME); and its REPEAT times more
// at DURATION intervals.
struct AlarmTrigger {
    enum class From { Start, End, Moment };
    From from = From::Start;
    qint64 offsetSeconds = 0; // Start, End: seconds after that moment (negative: before)
    QDateTime moment;         // Moment: a UTC moment, or a reading of the home's clock when `floating`
    bool floating = false;
    int repeat = 0;           // how many times more
    qint64 repeatSeconds = 0; // between one and the next

    bool operator==(const AlarmTrigger&) const = default;
};

// The most repetitions of one alarm that are shown.
inline constexpr int kMaxAlarmRepeats = 50;

// The alarms that remind of every event of a calendar text.
// `recurrenceDay` is set for an override.
struct EventAlarms {
    QString uid;
    QDate recurrenceDay;
    std::vector<AlarmTrigger> triggers;
};
[[nodiscard]] std::vector<EventAlarms> ReadEventAlarms(const QByteArray& text);

// ---- writable calendars on disk --------------------------------------------

// The file an event of `uid` is kept in within `folder`: the file of the
// folder holding that UID when there is one, else the name a new one gets.
[[nodiscard]] QString AppointmentPath(const QString& folder, const QString& uid);
// The file name a UID is given: "<uid>.ics" or "<sha1 of uid>.ics".
[[nodiscard]] QString AppointmentFileName(const QString& uid);
// A new, unique UID.
[[nodiscard]] QString NewAppointmentUid();

// The writable calendar named `name` (letter case ignored), or why there is none.
struct WritableCalendar {
    Subscription calendar;
    QString error;
};
[[nodiscard]] WritableCalendar FindWritableCalendar(const QString& programFolder, const QString& name);

// A folder for a new calendar named `name` under `root` (Data/My Calendars in
// the user's writable data folder): its name in lower-case letters, digits
// and dashes, numbered on where an entry of `items` or the disk has it
// already; "" when none is free.
[[nodiscard]] QString FreeCalendarFolder(const QString& root, const QString& name,
                                         const std::vector<Subscription>& items);

// Makes a local calendar: its folder under Data/My Calendars (in the user's
// writable data folder) and its entry in the list. Returns "" and fills
// `made`, or why it was not made.
[[nodiscard]] QString CreateLocalCalendar(const QString& programFolder, const QString& name, const QColor& colour,
                                          Subscription* made = nullptr);

// Reads the appointment `uid` of a calendar folder.
[[nodiscard]] std::optional<Appointment> LoadAppointment(const QString& folder, const QString& uid,
                                                        QString* error = nullptr);
// The whole text of the event `uid`'s file; empty when there is none.
[[nodiscard]] QByteArray LoadEventText(const QString& folder, const QString& uid);

// Saves `a` in the calendar folder (a new UID is made for a new one and put
// in `a`). Returns "" or why it could not be saved.
[[nodiscard]] QString SaveAppointment(const QString& folder, Appointment& a, const QDateTime& nowUtc);

// Changes or deletes occurrences of the event `uid` in the calendar folder.
// Returns "" or why nothing was changed; `newUid` gets a split series' UID.
[[nodiscard]] QString ChangeOccurrence(const QString& folder, const QString& uid, const QDate& day,
                                       OccurrenceScope scope, const Appointment& changed, const QDateTime& nowUtc,
                                       QString* newUid = nullptr);
[[nodiscard]] QString DeleteAppointment(const QString& folder, const QString& uid, const QDate& day,
                                        OccurrenceScope scope, const QDateTime& nowUtc);

// Puts the events of an iCalendar text into a calendar folder as they are
// (times, zones, places, alarms, rules, overrides), one file per UID, with
// the VTIMEZONEs each uses; an event without a UID is given one. Returns the
// number of events put in (an event of a UID already there replaces it);
// `notes` lists what was passed over, `error` a text that is not iCalendar
// or a folder that could not be written.
struct CalendarImport {
    int events = 0;
    QStringList notes;
    QString error;
};
// `take`, when given, chooses the events by the 1-based position of their
// component in the text (VTIMEZONEs not counted, as ParseICalendar counts).
[[nodiscard]] CalendarImport ImportIntoCalendar(const QString& folder, const QByteArray& text, const QDateTime& nowUtc,
                                                const std::function<bool(int)>& take = {});

// A writable calendar that takes the events a scheme cannot hold.
struct IcalCalendarTarget {
    QString name;    // the calendar's name, for the report
    QString folder;  // its folder of one .ics file per event
    QDateTime nowUtc;
};

// An iCalendar file read (ReadICalendarFile) imported in two shares: the
// events a scheme cannot hold (IcalParseResult::forCalendar, with every
// component of their UIDs: a series goes with its changed occurrences) put
// whole into the calendar, first; the rest into the book's scheme as
// ImportICalendarRead does. When the calendar cannot be written to, nothing
// is stored in the scheme either. The result counts both and lists what
// neither could keep.
[[nodiscard]] IcalImportResult ImportICalendarSplit(EventBook& book, const QString& path, const IcalFileRead& read,
                                                    const IcalCalendarTarget& calendar);

} // namespace events
