#pragma once
// iCalendar (RFC 5545) export and import of the event store, through libical.
//
// Export, one VEVENT per stored record, each with a UID that stays the same
// from one export to the next (made from the event's name, or for a
// calculated event from its code, see EventUids):
//  - a perpetual fixed date: a yearly rule (BYMONTH, BYMONTHDAY);
//  - a perpetual weekday of a month: a yearly rule (BYMONTH, BYDAY with 1-4,
//    or -1 for "Last" and the days the program treats as the last);
//  - a one-off event: one date in its year (weekend rule applied);
//  - a calculated event, a fixed date with a weekend rule, and a fixed day
//    that some months lack (29 February): its dates in the chosen years
//    (DTSTART and RDATE), as the program shows them;
//  - the category as CATEGORIES; X-ORVANE-ACTIVE TRUE or FALSE (a
//    switched-off event only when asked for, then also STATUS:CANCELLED); and
//    X-ORVANE-RECORD with the record's own fields: for a user record DAY,
//    WEEKDAY, MONTH 1-12, WEEKEND, CATEGORY, and YEAR for a one-off event;
//    for a calculated record CODE, WEEKDAY, MONTH, WEEKEND and CATEGORY.
//    Read back, these give the record exactly, a calculated one as
//    calculated, whatever years the dated instances cover;
//  - a season under its plain name ("Spring Begins"); the time of the
//    moment belongs to the display of one year.
//
// Import takes what the event record can hold: a yearly rule by month day
// or by the 1st-4th / last weekday of a month, one date (a one-off event),
// or a list of dates (one one-off event per date, named "Name (YYYY)").
// Several events of one name with one date each (a calendar with one event
// per holiday per year) are one yearly event when their dates, one a year in
// consecutive years, follow one yearly rule, else a list of dates. An empty
// optional property is passed over (one note for the file).
// An event carrying X-ORVANE-RECORD is taken from it. Everything else is
// left out with one report line saying why. An event already in the scheme
// (the UID this program gives one of its records, or the same name and
// rule) is not added again, so a file imported twice changes nothing the
// second time. Each event passes the New Event dialog's checks (name,
// duplicate name, 200 stored) and is stored switched on while fewer than 50
// are active, else off.

#include "events/calculated_events.h"
#include "events/event_editor.h"
#include "events/event_record.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace events {

class EventBook;

// Files above this size are not read.
inline constexpr qint64 kMaxICalendarBytes = 32 * 1024 * 1024;
// Nor are files with a longer line, counted after unfolding.
inline constexpr qsizetype kMaxICalendarLineBytes = 1024 * 1024;

struct LongestLine {
    qsizetype bytes = 0; // its length once unfolded, without the line end
    int lineNumber = 0;  // 1-based number of its first physical line
};
// The longest line of an iCalendar text once folded lines are joined.
[[nodiscard]] LongestLine LongestUnfoldedLine(const QByteArray& text);

struct IcalExportOptions {
    int firstYear = 2003; // the years whose dates dated instances list
    int lastYear = 2003;
    SeasonSource seasons;           // where the equinoxes and solstices come from
    bool southernHemisphere = false;
    QDateTime stamp;                // DTSTAMP: the moment of the export (invalid: 1970-01-01)
    // Switched-off events are left out unless asked for; then each carries
    // STATUS:CANCELLED, which other calendar programs honour by not showing
    // it as happening (TRANSP and CLASS speak of free time and privacy, not
    // of whether the event is on), beside X-ORVANE-ACTIVE:FALSE.
    bool includeSwitchedOff = false;
};

struct IcalExportResult {
    QByteArray text;         // the VCALENDAR, CR LF line ends, UTF-8
    int exported = 0;        // VEVENTs written
    QStringList notExported; // one line per record left out, with the reason
};

// The UID of each record of `store`, in store order: made from the record
// (never the moment), so the same record gets the same UID in every export.
[[nodiscard]] QStringList EventUids(const EventStore& store);

[[nodiscard]] IcalExportResult ExportICalendar(const EventStore& store, const IcalExportOptions& options);

// One event found in a file, as the New Event dialog would be filled.
struct IcalCandidate {
    EventEditorInput input;
    bool active = true; // not X-ORVANE-ACTIVE:FALSE
    std::optional<int> calculation; // a calculated record: its code (33-53)
    QString uid;
    int component = 0;  // 1-based position of its component in the file
    QString label;      // "VEVENT 3 \"Name\"" for report lines
    bool singleDate = false; // one date of its own (no rule, no RDATE, not our record)
};

struct IcalReportLine {
    int component = 0;
    QString text;
};

// An event a writable calendar keeps whole but a scheme cannot: one with a
// time of day, a place or alarms, or a rule other than the yearly ones a
// scheme holds (weekly, daily, monthly, every N years, an end, exceptions).
struct IcalCalendarEvent {
    int component = 0; // 1-based position of its component in the file
    QString why;
};

struct IcalParseResult {
    bool isCalendar = false; // false: not iCalendar (error says why)
    QString error;
    int components = 0;      // VEVENT, VTODO, VJOURNAL, VFREEBUSY and unknown components
    std::vector<IcalCandidate> candidates;
    std::vector<IcalReportLine> skipped;
    QStringList notes;       // what was passed over without leaving an event out (one line at most)
    // Each such event once, also when it is among the candidates (as an
    // all-day event without its time, place or alarms) or the skipped.
    std::vector<IcalCalendarEvent> forCalendar;
    // The UID of each VEVENT by its component's position (a series and its
    // changed occurrences share one).
    std::vector<std::pair<int, QString>> eventUids;
};

// Reads the text of an iCalendar file into candidate events. Never throws.
[[nodiscard]] IcalParseResult ParseICalendar(const QByteArray& text);

struct IcalImportPlan {
    std::vector<TEventRecord> records; // to be stored
    std::vector<IcalReportLine> skipped;
    QStringList switchedOff;           // events stored switched off for the 50 limit
    int switchedOn = 0;
};

// The editor's checks and the store limits applied to the candidates in
// file order against `store`, of which `activeCount` records are active.
[[nodiscard]] IcalImportPlan PlanICalendarImport(const EventStore& store, int activeCount,
                                                 const std::vector<IcalCandidate>& candidates);

enum class IcalImportStatus {
    Imported,     // the file was read (perhaps nothing fitted)
    Unreadable,   // missing, unreadable or too large
    NotICalendar, // read, but not iCalendar
    WriteFailed,  // the event file could not be written: nothing was stored
};

struct IcalImportResult {
    IcalImportStatus status = IcalImportStatus::Unreadable;
    QString path;
    QString error;
    int components = 0;
    int imported = 0;
    int switchedOn = 0;
    QString calendar;        // the writable calendar given for what a scheme cannot hold ("" none)
    int intoCalendar = 0;    // events (by UID, with their changed occurrences) put into it
    QStringList skipped;     // one line per component left out
    QStringList switchedOff;
    QStringList notes;       // what was passed over without leaving an event out

    // The report: a summary line, then the skipped and switched-off lines.
    [[nodiscard]] QStringList reportLines() const;
};

// A file read and parsed, before anything is stored.
struct IcalFileRead {
    IcalImportStatus status = IcalImportStatus::Unreadable; // Imported: read and parsed
    QString error;
    IcalParseResult parsed;
    QByteArray text; // the text parsed (without a byte order mark)
};

// Reads and parses `path`. Touches no book, so it may run off the window's
// thread while the window shows its progress.
[[nodiscard]] IcalFileRead ReadICalendarFile(const QString& path);
// Plans a read file's events against the book's store and stores them
// through the book (written whole and atomically, then read back).
// (ImportICalendarSplit in appointments.h puts what a scheme cannot hold
// into a writable calendar instead.)
[[nodiscard]] IcalImportResult ImportICalendarRead(EventBook& book, const QString& path, const IcalFileRead& read);
// Both steps at once.
[[nodiscard]] IcalImportResult ImportICalendarFile(EventBook& book, const QString& path);

// Exports the book's store for the years given and writes `path` atomically.
// Returns an empty string on success, else the reason.
[[nodiscard]] QString ExportICalendarFile(EventBook& book, const QString& path, int firstYear, int lastYear,
                                          const QDateTime& stamp, IcalExportResult* result = nullptr,
                                          bool includeSwitchedOff = false);

} // namespace events
