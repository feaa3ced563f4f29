#pragma once
// Subscribed calendars: iCalendar files, folders and addresses kept
// elsewhere, shown read-only beside the scheme's own events.
//
// The list of subscriptions lives in the program folder (Data\Calendars.ini),
// each with a name, its source, a colour, on/off and, for an address, a
// refresh interval and a cached copy (Data\Calendars\<file>.ics) so that the
// calendar shows offline and at start-up without waiting for the network.
// The event schemes are never touched.
//
// Occurrences are expanded with libical (every RRULE frequency, RDATE,
// EXDATE, RECURRENCE-ID overrides, all-day and timed events, VTIMEZONE and
// TZID, durations, multi-day events), one year at a time, bounded to
// kMaxOccurrencesPerYear per source and year. Only the latest version of an
// event (SEQUENCE) counts; a recurrence set holds each instance once, DTSTART
// always first; floating times of a calendar naming its zone
// (X-WR-TIMEZONE) are in that zone.
//
// Times: every QDateTime handed out here is the home's wall clock; read its
// date() and time() (its offset from UTC is the home's at that moment where
// known).

#include "events/subscribed_years.h"

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Clock;
}

namespace events {

inline const QString kCalendarsFile = QStringLiteral("Data\\Calendars.ini");
inline const QString kCalendarsCacheFolder = QStringLiteral("Data\\Calendars");
inline constexpr int kMaxOccurrencesPerYear = 10000;
inline constexpr qint64 kMaxSubscriptionBytes = 20 * 1024 * 1024;
inline constexpr int kDefaultRefreshMinutes = 60;

enum class SubscriptionKind { File, Folder, Address };

struct Subscription {
    QString name;            // unique among the subscriptions, compared case-insensitively
    QString source;          // a file or folder path, or an http(s):// / webcal:// address
    QColor colour;           // one of the program's palette colours
    bool on = true;
    int refreshMinutes = kDefaultRefreshMinutes; // addresses only
    QString user;            // addresses: the user name sent (its password is kept in the secret store)
    QString passwordCommand; // addresses: a command whose output is the password (then nothing is kept)
    bool writable = false;   // key "Writable" (1/0): the user's own calendar, a vdir folder the program writes
    QString account;         // key "Account": the CalDAV account this calendar syncs with; "" for a local one
    QString remote;          // key "Remote": the collection's address on the server; "" for a local one
    bool reminders = false;  // key "Reminders" (1/0): a subscribed calendar's own alarms remind ahead

    // Status of the last refresh (kept with the list).
    int eventCount = 0;      // VEVENTs in the last good copy
    QDateTime lastRefresh;   // UTC of the last good copy; invalid: never
    QString lastError;       // why the last refresh failed, or which files of a folder it
                             // passed over and why; "" when neither
    QString etag;            // validators of the cached copy (addresses)
    QString lastModified;

    [[nodiscard]] SubscriptionKind kind() const;
    // Whether this calendar's alarms remind ahead: the user's own calendars
    // always, a subscribed one when the user turned that on.
    [[nodiscard]] bool remindsAhead() const { return writable || reminders; }
};

// The events a calendar holds, as its list shows them: the count of the
// last refresh or sync, and for a local calendar of the user's own (which
// changes with every appointment saved, not by refreshes) its folder's
// events as they are now.
[[nodiscard]] int ShownEventCount(const Subscription& s);

// The sections of a list file (Calendars.ini, CalDAV.ini) read leniently:
// each "[...]" starts one, its "key=value" lines follow with the keys in
// lower case (the first of a repeated key counts; comments and lines before
// the first section are passed over). `anyText`: whether any line was
// neither blank nor a comment.
[[nodiscard]] std::vector<QHash<QString, QString>> ReadListSections(const QString& text, bool* anyText = nullptr);

// The address fetched for an address source: webcal:// is read as https://.
[[nodiscard]] QString FetchAddress(const QString& source);

// The cached copy of an address in the program folder (Data/Calendars/...),
// named after the address so that a rename keeps it.
[[nodiscard]] QString SubscriptionCachePath(const QString& programFolder, const Subscription& subscription);

// Removes the named subscription (letter case ignored) and its cached copy
// (unless another entry keeps the same address). False with `message` when
// there is no such entry or the list could not be changed.
[[nodiscard]] bool RemoveSubscription(const QString& programFolder, const QString& name, QString* message);

// The checks the list makes on a new or changed entry: "" when `s` may be
// stored beside `others` (its own old entry excluded by the caller), else why not.
[[nodiscard]] QString CheckSubscription(const Subscription& s, const std::vector<Subscription>& others);

// The text of a subscription's last good copy: the file, the joined files
// of the folder (each of its *.ics files, at most kMaxSubscriptionBytes in
// all), the cached copy of an address. Empty with `error` set when it cannot
// be read (an address never fetched has no copy yet: empty, no error).
struct SourceText {
    QByteArray text;
    QString error;
    QStringList skipped; // a folder's files passed over: "name.ics: why", one each
};
[[nodiscard]] SourceText ReadSubscriptionSource(const QString& programFolder, const Subscription& subscription);

// Why the text of one event file of a folder is not a whole calendar ("it
// does not begin with BEGIN:VCALENDAR", or does not end with END:VCALENDAR:
// cut short by a full disk or a copy stopped halfway); "" when it is one.
// Such a file is passed over, so that it spoils neither the rest of its
// folder nor the server's copy.
[[nodiscard]] QString CalendarTextFault(const QByteArray& text);

// The stored list. Every change is made under the file's lock on what is
// stored at that moment, so two programs changing it keep each other's work.
class SubscriptionList {
public:
    // A missing file is an empty list; a damaged one is read leniently
    // (entries without a name or source are passed over) and `message` says so.
    [[nodiscard]] static SubscriptionList Read(const QString& programFolder, QString* message = nullptr);

    // Locks the list, reads it again, lets `change` edit it, and writes it
    // whole when `change` returns true. `change` may fill `message` with the
    // reason it refused. Returns false (with `message`) on a refusal or a
    // write that failed; the stored list is then unchanged.
    using Change = std::function<bool(std::vector<Subscription>& list, QString* message)>;
    [[nodiscard]] static bool Apply(const QString& programFolder, const Change& change, QString* message);

    [[nodiscard]] const std::vector<Subscription>& items() const { return m_items; }
    [[nodiscard]] const Subscription* find(const QString& name) const;

private:
    std::vector<Subscription> m_items;
};

// One occurrence, in the home's local time.
struct SubscribedOccurrence {
    QDate date;                // local start date
    std::optional<QTime> time; // nothing for an all-day event
    QDateTime end;             // local end (exclusive for all-day days); invalid when none
    QString name;              // SUMMARY, one line
    QString calendar;          // the subscription's name
    QColor colour;
    QString uid;               // the event's UID ("" when it has none)
    QDate instanceDate;        // the day of the series this occurrence is (an override: the day it replaces),
                               // on the event's own clock

    [[nodiscard]] bool allDay() const { return !time.has_value(); }
    // Whether the occurrence covers `day`: its start day, and for a multi-day
    // occurrence every day up to its end (an all-day end is exclusive; a timed
    // one ending at midnight does not cover the day it ends on).
    [[nodiscard]] bool covers(const QDate& day) const;
};

// Turns a UTC moment into the home's local wall-clock time (its zone where
// the system has one, else its stored rule).
using ToHomeTime = std::function<QDateTime(const QDateTime& utc)>;

struct Expansion {
    std::vector<SubscribedOccurrence> items; // date, then time order (all-day first)
    int eventCount = 0;                      // VEVENTs read
    bool hitBound = false;                   // kMaxOccurrencesPerYear (or the work bound) reached
    QString error;                           // the text is not iCalendar: why
    QStringList notes;                       // events passed over, and why (one line each)
};

// A calendar text read once and expanded for as many years as asked. The
// parsed form is kept, so that a second year costs only its expansion.
class ParsedCalendar {
public:
    // Reads the text; a text that is not iCalendar gives error().
    [[nodiscard]] static std::shared_ptr<const ParsedCalendar> parse(const QByteArray& text);
    ~ParsedCalendar();

    [[nodiscard]] const QString& error() const;
    [[nodiscard]] int eventCount() const;
    [[nodiscard]] Expansion expand(int year, const ToHomeTime& toHome, const QString& calendarName,
                                   const QColor& colour) const;

    struct Data;
private:
    ParsedCalendar();
    std::unique_ptr<Data> d;
};

// Expands one iCalendar text (or, for a folder, the joined events of its
// files) for the days of `year` in home time.
[[nodiscard]] Expansion ExpandCalendar(const QByteArray& text, int year, const ToHomeTime& toHome,
                                       const QString& calendarName, const QColor& colour);

// The occurrences of the subscriptions that are on, for the years shown,
// expanded from each one's last good copy (the file or folder itself, the
// cached copy of an address) and kept per year until reload().
class SubscribedCalendars final : public SubscribedYears {
public:
    // Reads the list and the copies at once unless `readNow` is false (then
    // nothing is shown until reload() or reloadInBackground()).
    explicit SubscribedCalendars(QString programFolder, ToHomeTime toHome, bool readNow = true);
    ~SubscribedCalendars() override;
    SubscribedCalendars(const SubscribedCalendars&) = delete;
    SubscribedCalendars& operator=(const SubscribedCalendars&) = delete;

    // Reads the list and the copies again and forgets every expanded year.
    void reload();
    // The same in a worker thread, which also expands `years`: what was read
    // before is shown until it is done (nothing on the first read); then it
    // takes the place of the old and `ready` is called in this object's
    // thread (which needs an event loop). A later reload supersedes it.
    void reloadInBackground(std::function<void()> ready, std::vector<int> years = {});
    // Whether a reloadInBackground is still reading.
    [[nodiscard]] bool loading() const { return m_loading; }
    void setHomeTime(ToHomeTime toHome); // forgets every expanded year
    [[nodiscard]] const ToHomeTime& homeTime() const { return m_toHome; }

    [[nodiscard]] const std::vector<Subscription>& subscriptions() const { return m_list.items(); }
    // All occurrences of the subscriptions that are on in `year`, in date/time order.
    [[nodiscard]] const std::vector<SubscribedOccurrence>& year(int year) override;
    // Those covering `day`, in time order (all-day first).
    [[nodiscard]] std::vector<SubscribedOccurrence> onDay(const QDate& day);
    // Those starting in [from, to], in date/time order.
    [[nodiscard]] std::vector<SubscribedOccurrence> between(const QDate& from, const QDate& to);
    // Those begun before `from` that still run on it, then those starting in
    // [from, to]: everything a list of those days shows.
    [[nodiscard]] std::vector<SubscribedOccurrence> running(const QDate& from, const QDate& to);
    // "Calendar \"Work\" has more than 10000 occurrences in 2027; only the first are shown."
    [[nodiscard]] QStringList notes(int year);

private:
    struct Read;
    struct Worker;
    void adopt(Read&& read);
    void finishBackground(quint64 generation, quint64 homeGeneration, Read&& read, const std::function<void()>& ready);

    QString m_folder;
    ToHomeTime m_toHome;
    SubscriptionList m_list;
    bool m_loading = false;
    quint64 m_generation = 0;     // of the reads: a newer one supersedes an older
    quint64 m_homeGeneration = 0; // of the home clock: years expanded with an older one are not taken
    std::unique_ptr<QObject> m_receiver;          // this thread's end of the worker threads
    std::vector<std::unique_ptr<Worker>> m_workers;
    std::map<int, std::vector<SubscribedOccurrence>> m_years;
    std::map<int, QStringList> m_notes;
    std::map<int, int> m_longest; // per year: the most days an occurrence spans
    std::vector<std::shared_ptr<const ParsedCalendar>> m_parsed; // per item of m_list, null when unreadable
    std::vector<QString> m_readErrors;                             // per item of m_list
    std::vector<QStringList> m_skipped;                            // per item of m_list: a folder's files passed over
};

// Brings subscriptions up to date: an address is fetched (ETag and
// Last-Modified honoured, at most kMaxSubscriptionBytes, redirects bounded,
// a time-out), checked to be iCalendar and stored as its cached copy; a file
// or folder is read and checked. A failed refresh keeps the last good copy
// and records why. Works in the background: never blocks the caller's
// thread; `refreshed` is emitted when one subscription's refresh is over.
class SubscriptionRefresher : public QObject {
    Q_OBJECT
public:
    // `clock` gives the moment a refresh is stamped with (lastRefresh); it
    // must outlive the refresher.
    SubscriptionRefresher(QString programFolder, const platform::Clock& clock, QObject* parent = nullptr);
    ~SubscriptionRefresher() override;

    // Refreshes the named subscription now (every one when `name` is empty).
    void refreshNow(const QString& name = {});
    // Refreshes each address whose interval has passed since its last refresh
    // (the window calls this from its minute tick). From its first call on,
    // the files and folders of the calendars that are on are watched too: a
    // change made there by any program is read again a second after it
    // settles, and `refreshed` says whether it changed what is shown.
    void refreshDue(const QDateTime& nowUtc);
    // Blocks until every refresh started has finished (for the CLI).
    void waitForAll();
    // Whether a refresh is still running.
    [[nodiscard]] bool busy() const;

    // How long an address may take, and how many redirects it may make.
    void setTimeoutMs(int ms);
    void setMaxRedirects(int count);

signals:
    // ok: a good copy was taken (changed: it differs from the last one),
    // `error` then names a folder's files passed over, if any ("Skipped
    // a.ics: why; b.ics: why"); otherwise `error` says why and the last good
    // copy stays.
    void refreshed(const QString& name, bool ok, bool changed, const QString& error);

private:
    // Watches the files and folders of `list`'s calendars that are on.
    void watchSources(const SubscriptionList& list);

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace events
