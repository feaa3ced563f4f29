// The stored list of subscribed calendars, their sources and the year cache
// of their occurrences.

#include "events/subscriptions.h"

#include "events/appointments.h"
#include "events/subscription_credentials.h"
#include "platform/file_lock.h"
#include "platform/private_folder.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"

#include <QAbstractEventDispatcher>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>
#include <mutex>
#include <thread>

namespace events {

namespace {

bool isAddress(const QString& source)
{
    const QString s = source.trimmed().toLower();
    return s.startsWith(QLatin1String("http://")) || s.startsWith(QLatin1String("https://")) ||
           s.startsWith(QLatin1String("webcal://"));
}

QString listPath(const QString& folder)
{
    return platform::resolvePath(folder, kCalendarsFile);
}

// Keys of an entry in Data/Calendars.ini.
const QString kName = QStringLiteral("Name");
const QString kSource = QStringLiteral("Source");
const QString kColour = QStringLiteral("Colour");
const QString kOn = QStringLiteral("On");
const QString kRefresh = QStringLiteral("RefreshMinutes");
const QString kEvents = QStringLiteral("Events");
const QString kLastRefresh = QStringLiteral("LastRefresh");
const QString kLastError = QStringLiteral("LastError");
const QString kETag = QStringLiteral("ETag");
const QString kLastModified = QStringLiteral("LastModified");
const QString kUser = QStringLiteral("User");
const QString kPasswordCommand = QStringLiteral("PasswordCommand");
const QString kWritable = QStringLiteral("Writable");
const QString kAccount = QStringLiteral("Account");
const QString kRemote = QStringLiteral("Remote");
// readList looks each key up by its lower-case form, while listLines writes the keys as spelt
// here.
const QString kReminders = QStringLiteral("Reminders");

// Turns CR and LF into spaces so a value cannot begin a new line or section in the list file:
// "a\r\nb" becomes "a  b".
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// The user's own calendars live under the program folder's Data\My Calendars
// and are listed by their place there, so that a copy of the program folder
// (a backup put back, a portable copy, another ORVANE_HOME) uses its own
// calendars and never writes into the folder it was copied from. Other
// files and folders are listed by their full path.
QString storedSource(const QString& programFolder, const QString& source)
{
    // Addresses are stored as given; only paths strictly inside the program's calendar folder are
    // rewritten.
    if (isAddress(source))
        return source;
    const QString root = platform::writablePathFor(platform::resolvePath(programFolder, kMyCalendarsFolder));
    // The added slash keeps the folder itself, and a sibling such as ".../My Calendars2", stored
    // with their full path.
    if (!source.startsWith(root + QLatin1Char('/')))
        return source;
    // With root "/p/Data/My Calendars" and source "/p/Data/My Calendars/Work/a.ics", inside is
    // "Work/a.ics", stored as kMyCalendarsFolder followed by "\Work\a.ics"; the backslashes are
    // what sourceOf looks for.
    QString inside = source.mid(root.size() + 1);
    inside.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return kMyCalendarsFolder + QLatin1Char('\\') + inside;
}

// The reverse of storedSource: an entry starting with kMyCalendarsFolder and a backslash (in any
// case) is resolved against this program folder, and anything else is returned as written.
QString sourceOf(const QString& programFolder, const QString& stored)
{
    if (stored.startsWith(kMyCalendarsFolder + QLatin1Char('\\'), Qt::CaseInsensitive))
        return platform::writablePathFor(platform::resolvePath(programFolder, stored));
    return stored;
}

// ok and message are independent: a readable list can still carry a message about entries it
// passed over.
struct ReadList {
    std::vector<Subscription> items;
    bool ok = true;      // false: the file exists but could not be read
    QString message;
};

// A missing file gives an empty list that is ok and has no message; only a file that exists but
// cannot be read, or holds no calendar section, sets ok to false.
ReadList readList(const QString& folder)
{
    ReadList out;
    const QString path = listPath(folder);
    // Files larger than 4 MiB are not read.
    const platform::ReadResult read = platform::readTextFile(path, 4 * 1024 * 1024);
    if (!read.ok) {
        if (read.exists) {
            out.ok = false;
            out.message = QStringLiteral("%1 could not be read: %2").arg(kCalendarsFile, read.error);
        }
        return out;
    }
    bool text = false; // a line that is neither blank nor a comment
    const std::vector<QHash<QString, QString>> sections = ReadListSections(read.text, &text);
    if (sections.empty() && text) {
        // Text without a single calendar section is not a list this program
        // wrote: it is kept, never replaced by an empty list and one entry.
        out.ok = false;
        out.message = QStringLiteral("%1 holds no calendar list; it is kept as it is").arg(kCalendarsFile);
        return out;
    }
    int passedOver = 0;
    for (const QHash<QString, QString>& s : sections) {
        Subscription sub;
        sub.name = s.value(kName.toLower());
        sub.source = sourceOf(folder, s.value(kSource.toLower()));
        // Compared only with entries already kept, so the first entry of a name wins and later
        // ones are counted as passed over.
        const bool duplicate = std::any_of(out.items.begin(), out.items.end(), [&](const Subscription& o) {
            return o.name.compare(sub.name, Qt::CaseInsensitive) == 0;
        });
        if (sub.name.isEmpty() || sub.source.isEmpty() || duplicate) {
            ++passedOver;
            continue;
        }
        // A missing or unparsable colour falls back to blue.
        sub.colour = QColor(s.value(kColour.toLower()));
        if (!sub.colour.isValid())
            sub.colour = QColor(Qt::blue);
        // An absent On key means on; only "0" turns a calendar off.
        sub.on = s.value(kOn.toLower(), QStringLiteral("1")) != QLatin1String("0");
        bool numberOk = false;
        const int minutes = s.value(kRefresh.toLower()).toInt(&numberOk);
        // Accepted from 1 minute to 525600 (365 days), the same range CheckSubscription enforces;
        // "0", "abc" or an empty value give kDefaultRefreshMinutes.
        sub.refreshMinutes = numberOk && minutes >= 1 && minutes <= 525600 ? minutes : kDefaultRefreshMinutes;
        // toInt yields 0 for text that is not a number, and negative counts are raised to 0.
        sub.eventCount = std::max(0, s.value(kEvents.toLower()).toInt());
        // Kept in UTC; a missing or malformed time stays invalid.
        sub.lastRefresh = QDateTime::fromString(s.value(kLastRefresh.toLower()), Qt::ISODate);
        if (sub.lastRefresh.isValid())
            sub.lastRefresh = sub.lastRefresh.toUTC();
        sub.lastError = s.value(kLastError.toLower());
        sub.etag = s.value(kETag.toLower());
        sub.lastModified = s.value(kLastModified.toLower());
        sub.user = s.value(kUser.toLower());
        sub.passwordCommand = s.value(kPasswordCommand.toLower());
        // Only the exact value "1" makes an entry writable; Reminders below follows the same rule.
        sub.writable = s.value(kWritable.toLower()) == QLatin1String("1");
        sub.account = s.value(kAccount.toLower());
        sub.remote = s.value(kRemote.toLower());
        sub.reminders = s.value(kReminders.toLower()) == QLatin1String("1");
        out.items.push_back(std::move(sub));
    }
    if (passedOver > 0)
        out.message = QStringLiteral("%1: %2 entries without a name or source, or with a name used before, were passed over")
                          .arg(kCalendarsFile)
                          .arg(passedOver);
    return out;
}

// Builds the list file's lines in item order, sections numbered from 1; the numbers are written
// but readList takes nothing from them.
QStringList listLines(const QString& programFolder, const std::vector<Subscription>& items)
{
    QStringList lines;
    lines << QStringLiteral("; Subscribed calendars: iCalendar files, folders and addresses shown beside the events.");
    int n = 0;
    for (const Subscription& s : items) {
        lines << QString() << QStringLiteral("[Calendar %1]").arg(++n);
        // Every value is flattened to one line and trimmed, so a name with a trailing space is
        // saved without it.
        auto put = [&lines](const QString& key, const QString& value) {
            lines << key + QLatin1Char('=') + oneLine(value).trimmed();
        };
        put(kName, s.name);
        put(kSource, storedSource(programFolder, s.source));
        // QColor::name gives "#rrggbb", saved upper-case; an invalid colour is saved empty and
        // read back as blue.
        put(kColour, s.colour.isValid() ? s.colour.name().toUpper() : QString());
        put(kOn, s.on ? QStringLiteral("1") : QStringLiteral("0"));
        put(kRefresh, QString::number(s.refreshMinutes));
        put(kEvents, QString::number(s.eventCount));
        put(kLastRefresh, s.lastRefresh.isValid() ? s.lastRefresh.toUTC().toString(Qt::ISODate) : QString());
        put(kLastError, s.lastError);
        put(kETag, s.etag);
        put(kLastModified, s.lastModified);
        // Optional keys are written only when set; readList reads an absent key as empty or off,
        // so nothing is lost.
        if (!s.user.isEmpty())
            put(kUser, s.user);
        if (!s.passwordCommand.isEmpty())
            put(kPasswordCommand, s.passwordCommand);
        if (s.writable)
            put(kWritable, QStringLiteral("1"));
        if (!s.account.isEmpty())
            put(kAccount, s.account);
        if (!s.remote.isEmpty())
            put(kRemote, s.remote);
        // The user's own calendars always remind; the switch is a subscribed one's.
        if (!s.writable)
            put(kReminders, s.reminders ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return lines;
}

} // namespace

// A path that is not an existing directory, including one that does not exist at all, counts as a
// file.
SubscriptionKind Subscription::kind() const
{
    if (isAddress(source))
        return SubscriptionKind::Address;
    return QFileInfo(source).isDir() ? SubscriptionKind::Folder : SubscriptionKind::File;
}

QString FetchAddress(const QString& source)
{
    QString s = source.trimmed();
    if (s.startsWith(QLatin1String("webcal://"), Qt::CaseInsensitive))
        s = QStringLiteral("https://") + s.mid(9);
    return s;
}

// The cache name is the first 16 hex digits of the SHA-1 of the fetch address, so two entries
// whose sources give the same address share one cache file, which RemoveSubscription takes into
// account.
QString SubscriptionCachePath(const QString& programFolder, const Subscription& subscription)
{
    const QByteArray hash =
        QCryptographicHash::hash(FetchAddress(ShownSource(subscription.source)).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return platform::resolvePath(programFolder, kCalendarsCacheFolder) + QLatin1Char('/') + QString::fromLatin1(hash) +
           QStringLiteral(".ics");
}

// Returns the first fault found, in the order checked, or an empty string when the entry is
// acceptable; `others` must not contain `s` itself, or its own name counts as taken.
QString CheckSubscription(const Subscription& s, const std::vector<Subscription>& others)
{
    const QString name = s.name.trimmed();
    if (name.isEmpty())
        return QStringLiteral("A calendar needs a name.");
    if (name.size() > 60)
        return QStringLiteral("A calendar's name has at most 60 characters.");
    if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return QStringLiteral("A calendar's name is one line.");
    for (const Subscription& o : others)
        if (o.name.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("There is already a calendar named \"%1\".").arg(o.name);
    const QString source = s.source.trimmed();
    if (source.isEmpty())
        return QStringLiteral("A calendar needs a file, a folder or an address.");
    if (source.contains(QLatin1Char('\n')) || source.contains(QLatin1Char('\r')))
        return QStringLiteral("The source is one line.");
    if (isAddress(source)) {
        const QUrl url(FetchAddress(source), QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty())
            return QStringLiteral("\"%1\" is not a valid address.").arg(source);
    } else if (source.contains(QLatin1String("://"))) {
        return QStringLiteral("Only http://, https:// and webcal:// addresses can be subscribed to.");
    } else if (!QFileInfo(source).isAbsolute()) {
        return QStringLiteral("A file or folder is given with its full path.");
    }
    if (s.refreshMinutes < 1 || s.refreshMinutes > 525600)
        return QStringLiteral("The refresh interval is between 1 minute and 365 days.");
    return {};
}

// When the file cannot be read the list comes back empty and the reason is reported only through
// message.
SubscriptionList SubscriptionList::Read(const QString& programFolder, QString* message)
{
    ReadList read = readList(programFolder);
    if (message)
        *message = read.message;
    SubscriptionList list;
    list.m_items = std::move(read.items);
    return list;
}

// Reads, changes and writes the list under a file lock, so each change is made to the file's
// current content rather than to a copy read earlier.
bool SubscriptionList::Apply(const QString& programFolder, const Change& change, QString* message)
{
    // The file lock is shared by the threads of one process: they take turns here.
    static std::mutex threads;
    const std::lock_guard turn(threads);
    const QString path = listPath(programFolder);
    platform::makePrivateFolder(QFileInfo(path).absolutePath());
    // The lock is taken on the list file itself and held until the function returns.
    const platform::FileLock lock(path);
    if (!lock.locked()) {
        if (message)
            *message = lock.error();
        return false;
    }
    // Read again under the lock: a list read before the lock was taken could miss another writer's
    // change, which this write would then erase.
    ReadList read = readList(programFolder);
    if (!read.ok) {
        // A list that cannot be read is never replaced by what could be made of it.
        if (message)
            *message = read.message;
        return false;
    }
    std::vector<Subscription> items = read.items;
    QString why;
    // The change may refuse and give a reason; nothing is written then.
    if (!change(items, &why)) {
        if (message)
            *message = why;
        return false;
    }
    // Readable by the user alone: it names servers, users and commands.
    QByteArray bytes;
    for (const QString& line : listLines(programFolder, items))
        bytes += line.toUtf8() + "\r\n";
    const QString error = platform::writeFileAtomic(path, bytes, 0600);
    if (!error.isEmpty()) {
        if (message)
            *message = QStringLiteral("%1 could not be saved: %2").arg(kCalendarsFile, error);
        return false;
    }
    // The change's own note is passed on on success as well.
    if (message)
        *message = why;
    return true;
}

// The name is trimmed and compared case-insensitively; the pointer leads into m_items and lasts
// only as long as the list is not changed.
const Subscription* SubscriptionList::find(const QString& name) const
{
    for (const Subscription& s : m_items)
        if (s.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// The cache path is worked out inside the change, while the list is locked, so it matches the
// entry actually removed.
bool RemoveSubscription(const QString& programFolder, const QString& name, QString* message)
{
    QString cache;
    bool shared = false;
    const bool removed = SubscriptionList::Apply(
        programFolder,
        [&](std::vector<Subscription>& items, QString* why) {
            const auto it = std::find_if(items.begin(), items.end(), [&](const Subscription& s) {
                return s.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
            });
            if (it == items.end()) {
                *why = QStringLiteral("no calendar named \"%1\"").arg(name.trimmed());
                return false;
            }
            if (it->kind() == SubscriptionKind::Address)
                cache = SubscriptionCachePath(programFolder, *it);
            items.erase(it);
            // Another address entry that maps to the same cache file keeps that file alive.
            shared = std::any_of(items.begin(), items.end(), [&](const Subscription& s) {
                return !cache.isEmpty() && s.kind() == SubscriptionKind::Address &&
                       SubscriptionCachePath(programFolder, s) == cache;
            });
            return true;
        },
        message);
    // The cache is deleted only after the list was saved, and under that file's own lock.
    if (removed && !cache.isEmpty() && !shared) {
        const platform::FileLock lock(cache);
        QFile::remove(cache);
    }
    return removed;
}

// Subscribed and remote calendars report the count stored in the list; a local writable one counts
// the .ics files in its folder at the time of the call.
int ShownEventCount(const Subscription& s)
{
    if (!s.writable || !s.remote.isEmpty())
        return s.eventCount;
    // One file per event (with its changed occurrences).
    return int(QDir(s.source).entryList({QStringLiteral("*.ics")}, QDir::Files | QDir::Readable).size());
}

// An address is read only from its cache, and a missing cache gives empty text with no error
// (nothing fetched yet); a missing file is an error.
SourceText ReadSubscriptionSource(const QString& programFolder, const Subscription& subscription)
{
    SourceText out;
    switch (subscription.kind()) {
    case SubscriptionKind::Address: {
        const QString cache = SubscriptionCachePath(programFolder, subscription);
        if (!QFileInfo::exists(cache))
            return out;
        platform::BytesRead read = platform::readFileBytes(cache, kMaxSubscriptionBytes);
        if (!read.ok)
            out.error = read.error;
        else
            out.text = std::move(read.bytes);
        return out;
    }
    case SubscriptionKind::File: {
        if (!QFileInfo::exists(subscription.source)) {
            out.error = QStringLiteral("the file %1 does not exist").arg(subscription.source);
            return out;
        }
        platform::BytesRead read = platform::readFileBytes(subscription.source, kMaxSubscriptionBytes);
        if (!read.ok)
            out.error = read.error;
        else
            out.text = std::move(read.bytes);
        return out;
    }
    case SubscriptionKind::Folder:
        break;
    }
    // One event a file, as calendar sync tools keep them: every *.ics file of
    // the folder (hidden ones, such as their state files, passed over).
    const QDir dir(subscription.source);
    // Sorted by name so the joined text has a fixed order; hidden files are not listed because
    // QDir::Hidden is not asked for.
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.ics"), QStringLiteral("*.ICS")}, QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) {
        // Checked against each file's size before it is read: with a 10 MB limit, 9 MB already
        // joined and a 2 MB file next, the whole text is dropped and the call reports an error.
        if (out.text.size() + f.size() > kMaxSubscriptionBytes) {
            out.text.clear();
            out.error = QStringLiteral("the folder's calendar files are larger than %1 MB together")
                            .arg(kMaxSubscriptionBytes / (1024 * 1024));
            return out;
        }
        platform::BytesRead read = platform::readFileBytes(f.absoluteFilePath(), kMaxSubscriptionBytes);
        // Whitespace and a UTF-8 byte order mark are removed so each file's BEGIN:VCALENDAR starts
        // a line once the files are joined.
        QByteArray bytes = read.bytes.trimmed();
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        // An unreadable or malformed file is listed in skipped and the rest of the folder is still
        // used.
        if (!read.ok) {
            out.skipped << QStringLiteral("%1: %2").arg(f.fileName(), read.error);
            continue;
        }
        if (const QString fault = CalendarTextFault(bytes); !fault.isEmpty()) {
            out.skipped << QStringLiteral("%1: not an iCalendar file: %2").arg(f.fileName(), fault);
            continue;
        }
        // The result holds one VCALENDAR block per file, back to back, each ending with CRLF.
        out.text += bytes;
        out.text += "\r\n";
    }
    // This also covers a folder whose files were all skipped.
    if (out.text.isEmpty()) {
        // An empty folder is an empty calendar.
        out.text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvane//Folder//EN\r\nEND:VCALENDAR\r\n";
    }
    return out;
}

// Checks only the two ends, case-insensitively, after trimming and removing a byte order mark;
// what lies between them is not examined.
QString CalendarTextFault(const QByteArray& text)
{
    // Looked at in place: every file of a folder calendar comes through here.
    QByteArrayView bytes = QByteArrayView(text).trimmed();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3).trimmed();
    const auto is = [](QByteArrayView part, const char* word) {
        return part.compare(QByteArrayView(word), Qt::CaseInsensitive) == 0;
    };
    // sizeof counts the terminating zero, hence the minus one: 15 and 13 characters.
    constexpr qsizetype kBegin = sizeof("BEGIN:VCALENDAR") - 1;
    constexpr qsizetype kEnd = sizeof("END:VCALENDAR") - 1;
    if (bytes.size() < kBegin || !is(bytes.first(kBegin), "BEGIN:VCALENDAR"))
        return QStringLiteral("it does not begin with BEGIN:VCALENDAR");
    // Text that stops after "BEGIN:VCALENDAR" fails here, because its last 13 characters are not
    // END:VCALENDAR.
    if (bytes.size() < kEnd || !is(bytes.last(kEnd), "END:VCALENDAR"))
        return QStringLiteral("it is cut short: it does not end with END:VCALENDAR");
    return {};
}

// ---- the year cache ---------------------------------------------------------

namespace {

// items are sorted by date, untimed ones first and then by time; longest bounds how far back onDay
// searches.
struct YearRead {
    std::vector<SubscribedOccurrence> items;
    QStringList notes;
    int longest = 0; // the most days an occurrence spans
};

// The last good copy of each subscription that is on, parsed.
void readSources(const QString& folder, const std::vector<Subscription>& items,
                 std::vector<std::shared_ptr<const ParsedCalendar>>& parsedOut, std::vector<QString>& errorsOut,
                 std::vector<QStringList>& skippedOut)
{
    // Refills the three outputs with exactly one entry per item, so index i in each of them
    // belongs to items[i].
    parsedOut.clear();
    errorsOut.clear();
    skippedOut.clear();
    for (const Subscription& s : items) {
        std::shared_ptr<const ParsedCalendar> parsed;
        QString error;
        QStringList skipped;
        // A calendar that is off gets a null calendar and no error.
        if (s.on) {
            SourceText source = ReadSubscriptionSource(folder, s);
            error = source.error;
            skipped = source.skipped;
            // Empty text, such as an address not fetched yet, leaves the calendar null without an
            // error.
            if (!source.text.isEmpty()) {
                parsed = ParsedCalendar::parse(source.text);
                source.text = QByteArray(); // the text is not kept beside what was read from it
                // A parse error replaces any read error and discards the parsed calendar.
                if (!parsed->error().isEmpty()) {
                    error = parsed->error();
                    parsed.reset();
                }
            }
        }
        parsedOut.push_back(std::move(parsed));
        errorsOut.push_back(error);
        skippedOut.push_back(skipped);
    }
}

YearRead expandYear(const std::vector<Subscription>& items,
                    const std::vector<std::shared_ptr<const ParsedCalendar>>& parsed,
                    const std::vector<QString>& readErrors, const std::vector<QStringList>& skippedFiles, int year,
                    const ToHomeTime& toHome)
{
    YearRead out;
    std::vector<SubscribedOccurrence>& all = out.items;
    // Bounded by both sizes, so a parsed vector shorter than the list leaves the remaining items
    // out.
    for (size_t i = 0; i < items.size() && i < parsed.size(); ++i) {
        const Subscription& s = items[i];
        if (!s.on)
            continue;
        // Read errors and skipped files are reported even when something could still be parsed, as
        // with a folder where some files were skipped.
        if (!readErrors[i].isEmpty())
            out.notes << QStringLiteral("Calendar \"%1\" could not be read: %2").arg(s.name, readErrors[i]);
        if (i < skippedFiles.size())
            for (const QString& file : skippedFiles[i])
                out.notes << QStringLiteral("Calendar \"%1\": skipped %2").arg(s.name, file);
        if (!parsed[i])
            continue;
        Expansion e = parsed[i]->expand(year, toHome, s.name, s.colour);
        if (e.hitBound)
            out.notes << QStringLiteral("Calendar \"%1\" has more than %2 occurrences in %3; only the first are shown.")
                             .arg(s.name)
                             .arg(kMaxOccurrencesPerYear)
                             .arg(year);
        for (const QString& n : e.notes)
            out.notes << QStringLiteral("Calendar \"%1\": %2").arg(s.name, n);
        all.insert(all.end(), std::make_move_iterator(e.items.begin()), std::make_move_iterator(e.items.end()));
    }
    // stable_sort keeps occurrences that tie on date and time in calendar order.
    std::stable_sort(all.begin(), all.end(), [](const SubscribedOccurrence& a, const SubscribedOccurrence& b) {
        if (a.date != b.date)
            return a.date < b.date;
        if (a.time.has_value() != b.time.has_value())
            return !a.time.has_value();
        // Reached only when both have a time or neither has; with neither, the result is false and
        // they count as equal.
        return a.time && *a.time < *b.time;
    });
    qint64 longest = 0;
    for (const SubscribedOccurrence& o : all)
        if (o.end.isValid())
            longest = std::max(longest, o.date.daysTo(o.end.date()));
    // An occurrence ending nine days after its start makes longest 9; the value is capped at 3660
    // days.
    out.longest = int(std::min<qint64>(longest, 3660));
    return out;
}

} // namespace

// Each vector has one entry per list item; years holds only the years a background read expanded.
struct SubscribedCalendars::Read {
    SubscriptionList list;
    std::vector<std::shared_ptr<const ParsedCalendar>> parsed;
    std::vector<QString> errors;
    std::vector<QStringList> skipped; // a folder's files passed over, per item
    std::map<int, YearRead> years;
};

// generation matches the read to its result in finishBackground.
struct SubscribedCalendars::Worker {
    quint64 generation = 0;
    std::thread thread;
};

// With readNow false nothing is read until reload or reloadInBackground is called.
SubscribedCalendars::SubscribedCalendars(QString programFolder, ToHomeTime toHome, bool readNow)
    : m_folder(std::move(programFolder)), m_toHome(std::move(toHome))
{
    if (readNow)
        reload();
}

SubscribedCalendars::~SubscribedCalendars()
{
    // A read still running is waited for: it uses nothing of this object but
    // its receiver, which goes with it.
    for (const std::unique_ptr<Worker>& w : m_workers)
        if (w->thread.joinable())
            w->thread.join();
}

// Replaces everything held; only the years present in the read are filled, and year() expands any
// other year on demand.
void SubscribedCalendars::adopt(Read&& read)
{
    m_list = std::move(read.list);
    m_parsed = std::move(read.parsed);
    m_readErrors = std::move(read.errors);
    m_skipped = std::move(read.skipped);
    m_years.clear();
    m_notes.clear();
    m_longest.clear();
    for (auto& [year, y] : read.years) {
        m_notes[year] = std::move(y.notes);
        m_longest[year] = y.longest;
        m_years.emplace(year, std::move(y.items));
    }
}

// A synchronous read: raising the generation makes finishBackground drop any pending background
// result, and adopt empties the year cache because this read expands no year.
void SubscribedCalendars::reload()
{
    ++m_generation; // a read still running in the background is not taken
    m_loading = false;
    Read read;
    read.list = SubscriptionList::Read(m_folder);
    readSources(m_folder, read.list.items(), read.parsed, read.errors, read.skipped);
    adopt(std::move(read));
}

void SubscribedCalendars::reloadInBackground(std::function<void()> ready, std::vector<int> years)
{
    // Each request gets a new generation, so only the latest one can be adopted.
    const quint64 generation = ++m_generation;
    // Recorded so that years expanded with a home-time function replaced meanwhile are dropped on
    // arrival.
    const quint64 homeGeneration = m_homeGeneration;
    m_loading = true;
    // The receiver lives in this thread, so the queued result runs here.
    if (!m_receiver)
        m_receiver = std::make_unique<QObject>();
    auto worker = std::make_unique<Worker>();
    worker->generation = generation;
    // The worker stays in m_workers until finishBackground, or until start finds it superseded, so
    // the destructor can join its thread.
    Worker* const w = worker.get();
    m_workers.push_back(std::move(worker));
    QObject* receiver = m_receiver.get();
    // Both triggers below call start; the shared flag lets only the first one do anything.
    auto started = std::make_shared<bool>(false);
    auto start = [this, w, receiver, started, folder = m_folder, toHome = m_toHome, years = std::move(years),
                  generation, homeGeneration, ready = std::move(ready)] {
        if (std::exchange(*started, true))
            return;
        // Superseded before starting: the worker is removed and no thread is begun.
        if (generation != m_generation) {
            // A later read was asked for before this one began.
            std::erase_if(m_workers, [w](const std::unique_ptr<Worker>& o) { return o.get() == w; });
            return;
        }
        // Folder and home time are copies taken at the request; the thread touches this object
        // only through the queued call.
        w->thread = std::thread([this, receiver, folder, toHome, years, generation, homeGeneration, ready] {
            // Shared so the copyable queued lambda can carry the whole result.
            auto read = std::make_shared<Read>();
            read->list = SubscriptionList::Read(folder);
            readSources(folder, read->list.items(), read->parsed, read->errors, read->skipped);
            // Only the requested years are expanded in the thread; other years are expanded later
            // by year().
            for (int y : years)
                read->years[y] = expandYear(read->list.items(), read->parsed, read->errors, read->skipped, y, toHome);
            // Handed over in the owner's thread. The owner joins this thread
            // before its receiver goes, so the receiver is alive here; a call
            // still queued when it goes is dropped with it.
            QMetaObject::invokeMethod(
                receiver,
                [this, read, generation, homeGeneration, ready] {
                    finishBackground(generation, homeGeneration, std::move(*read), ready);
                },
                Qt::QueuedConnection);
        });
    };
    // The read begins once this thread has nothing else to do (a window
    // being built and drawn goes first: a large calendar's read beside it
    // slows it down), and half a second later at the latest.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(receiver->thread());
    // With no event dispatcher in the receiver's thread, the read starts immediately.
    if (!dispatcher) {
        start();
        return;
    }
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, receiver, [start, once] {
        QObject::disconnect(*once);
        start();
    });
    // The timer is not cancelled once the read has begun; when it fires, start returns because the
    // flag is already set.
    QTimer::singleShot(500, receiver, [start, once] {
        QObject::disconnect(*once);
        start();
    });
}

// Joins and removes the worker that produced this result, then adopts the result only if no later
// read was requested.
void SubscribedCalendars::finishBackground(quint64 generation, quint64 homeGeneration, Read&& read,
                                           const std::function<void()>& ready)
{
    for (auto it = m_workers.begin(); it != m_workers.end(); ++it) {
        if ((*it)->generation != generation)
            continue;
        // The thread's last act was to queue this call, so the join does not wait long.
        if ((*it)->thread.joinable())
            (*it)->thread.join(); // its last act was to send this
        m_workers.erase(it);
        break;
    }
    if (generation != m_generation)
        return; // a later read supersedes this one
    m_loading = false;
    // The parsed calendars are kept, but years expanded with the old home time are dropped and
    // expanded again on demand.
    if (homeGeneration != m_homeGeneration)
        read.years.clear(); // expanded for a home clock no longer in use
    adopt(std::move(read));
    // ready is called only when the result was adopted.
    if (ready)
        ready();
}

// The parsed calendars stay; only expansions are dropped, and raising m_homeGeneration makes a
// background read still running drop its years as well.
void SubscribedCalendars::setHomeTime(ToHomeTime toHome)
{
    m_toHome = std::move(toHome);
    ++m_homeGeneration;
    m_years.clear();
    m_notes.clear();
    m_longest.clear();
}

// The returned reference lives in the cache, so it must not be held across reload, adopt or
// setHomeTime, which clear the cache.
const std::vector<SubscribedOccurrence>& SubscribedCalendars::year(int year)
{
    if (const auto it = m_years.find(year); it != m_years.end())
        return it->second;
    YearRead read = expandYear(m_list.items(), m_parsed, m_readErrors, m_skipped, year, m_toHome);
    m_notes[year] = std::move(read.notes);
    m_longest[year] = read.longest;
    return m_years.emplace(year, std::move(read.items)).first->second;
}

// Returns the occurrences covering the day, untimed first and then by start time.
std::vector<SubscribedOccurrence> SubscribedCalendars::onDay(const QDate& day)
{
    std::vector<SubscribedOccurrence> out;
    if (!day.isValid())
        return out;
    auto byDate = [](const SubscribedOccurrence& o, const QDate& d) { return o.date < d; };
    // Events that began the year before may still run into this one.
    if (day.month() == 1 && day.year() > 1) {
        for (const SubscribedOccurrence& o : year(day.year() - 1))
            if (o.end.isValid() && o.end.date() >= day && o.covers(day))
                out.push_back(o);
    }
    // This call must come first: it fills m_longest for the year that is read on the next line.
    const std::vector<SubscribedOccurrence>& items = year(day.year());
    // Only those starting at most the year's longest span before the day can cover it.
    const QDate earliest = day.addDays(-m_longest[day.year()]);
    // lower_bound works because each year's items are sorted by date.
    for (auto it = std::lower_bound(items.begin(), items.end(), earliest, byDate); it != items.end() && it->date <= day;
         ++it)
        if (it->covers(day))
            out.push_back(*it);
    std::stable_sort(out.begin(), out.end(), [](const SubscribedOccurrence& a, const SubscribedOccurrence& b) {
        if (a.time.has_value() != b.time.has_value())
            return !a.time.has_value();
        return a.time && *a.time < *b.time;
    });
    return out;
}

// Only occurrences that start within from..to, both inclusive, ordered by year and then by each
// year's own sort.
std::vector<SubscribedOccurrence> SubscribedCalendars::between(const QDate& from, const QDate& to)
{
    std::vector<SubscribedOccurrence> out;
    if (!from.isValid() || !to.isValid() || to < from)
        return out;
    for (int y = from.year(); y <= to.year(); ++y)
        for (const SubscribedOccurrence& o : year(y))
            if (o.date >= from && o.date <= to)
                out.push_back(o);
    return out;
}

// Occurrences begun before `from` that still cover it come first, then those starting within the
// range, so none appears twice.
std::vector<SubscribedOccurrence> SubscribedCalendars::running(const QDate& from, const QDate& to)
{
    std::vector<SubscribedOccurrence> out;
    for (SubscribedOccurrence& o : onDay(from))
        if (o.date < from)
            out.push_back(std::move(o));
    for (SubscribedOccurrence& o : between(from, to))
        out.push_back(std::move(o));
    return out;
}

QStringList SubscribedCalendars::notes(int y)
{
    (void)year(y);
    return m_notes[y];
}

} // namespace events
