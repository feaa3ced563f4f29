// The schedule of appointment reminders and the record of those shown.

#include "events/reminders.h"

#include "events/appointments.h"
#include "platform/file_lock.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"

#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>

namespace events {

namespace {

QString masterKey(const QString& calendar, const QString& uid)
{
    // The newline joins calendar and uid into one hash key. overrideKey adds a further line with
    // the instance day in ISO form, such as 2024-03-05.
    return calendar + QLatin1Char('\n') + uid;
}

QString overrideKey(const QString& calendar, const QString& uid, const QDate& day)
{
    return masterKey(calendar, uid) + QLatin1Char('\n') + day.toString(Qt::ISODate);
}

// A home-clock reading as a plain count (its offset left aside).
QDateTime reading(const QDate& d, const QTime& t)
{
    // The UTC stamp is only there so readings compare and subtract as plain clock values; the
    // times themselves are read on the home's clock.
    return QDateTime(d, t, QTimeZone::utc());
}

QDateTime readingOf(const QDateTime& dt)
{
    return reading(dt.date(), dt.time());
}

// Entries of the record older than this are dropped.
constexpr qint64 kKeptSeconds = 3 * 24 * 3600;

bool earlier(const Reminder& a, const Reminder& b)
{
    return a.at < b.at;
}

// A snoozed reminder's key is the key of the alarm it came from, this mark
// and its new moment.
constexpr char kSnoozedMark[] = "|snoozed@";

// The key of the alarm a reminder came from: its own unless it was snoozed.
QString alarmKeyOf(const QString& key)
{
    // When the mark is absent, indexOf gives -1 and left(-1) returns the whole string, so a key
    // that was never snoozed maps to itself.
    return key.left(key.indexOf(QLatin1String(kSnoozedMark)));
}

} // namespace

void AlarmIndex::addCalendar(const QString& calendar, const QByteArray& text)
{
    for (EventAlarms& a : ReadEventAlarms(text)) {
        // An alarm set with a recurrence day belongs to one instance and goes to the overrides;
        // the others are masters. A later set with the same key replaces an earlier one, because
        // QHash::insert overwrites.
        if (a.recurrenceDay.isValid())
            m_override.insert(overrideKey(calendar, a.uid, a.recurrenceDay), std::move(a.triggers));
        else
            m_master.insert(masterKey(calendar, a.uid), std::move(a.triggers));
    }
}

const std::vector<AlarmTrigger>* AlarmIndex::triggers(const QString& calendar, const QString& uid,
                                                      const QDate& instanceDay) const
{
    // An override for the instance wins over the master even when its list is empty. That case
    // returns no triggers rather than falling back to the master's alarms.
    if (!m_override.isEmpty())
        if (const auto it = m_override.constFind(overrideKey(calendar, uid, instanceDay)); it != m_override.constEnd())
            return it->empty() ? nullptr : &*it;
    const auto it = m_master.constFind(masterKey(calendar, uid));
    return it == m_master.constEnd() || it->empty() ? nullptr : &*it;
}

AlarmIndex ReadAlarmIndex(const QString& programFolder, const std::vector<Subscription>& calendars)
{
    AlarmIndex index;
    for (const Subscription& s : calendars) {
        // Calendars that are switched off, or that do not remind ahead, add no alarms.
        if (!s.on || !s.remindsAhead())
            continue;
        const SourceText source = ReadSubscriptionSource(programFolder, s);
        if (!source.text.isEmpty())
            index.addCalendar(s.name, source.text);
    }
    return index;
}

QString Reminder::noticeTitle() const
{
    return (missed ? QStringLiteral("Missed: ") : QStringLiteral("Reminder: ")) + title;
}

QString Reminder::noticeText(bool use24h) const
{
    // The C locale keeps day and month names in English whatever the system language is.
    const QLocale c = QLocale::c();
    QString text = c.toString(date, QStringLiteral("dddd d MMMM yyyy"));
    if (time)
        text += QStringLiteral(", ") + c.toString(*time, use24h ? QStringLiteral("HH:mm") : QStringLiteral("h:mm ap"));
    else
        text += QStringLiteral(", all day");
    // A positive lead means the alarm comes before the start. The " before" of ReminderText is
    // removed so the phrase reads "(in ...)" or "(started ... ago)". Missed reminders show no
    // lead.
    if (!missed && leadMinutes != 0) {
        const QString lead = ReminderText(std::abs(leadMinutes)).remove(QStringLiteral(" before"));
        text += leadMinutes > 0 ? QStringLiteral(" (in %1)").arg(lead) : QStringLiteral(" (started %1 ago)").arg(lead);
    }
    if (!calendar.isEmpty())
        text += QStringLiteral(" - ") + calendar;
    return text;
}

std::vector<Reminder> ReminderSchedule(const std::vector<SubscribedOccurrence>& occurrences, const AlarmIndex& index,
                                       const ToHomeTime& toHome)
{
    std::vector<Reminder> out;
    // With no alarms anywhere, the occurrences are not looked at.
    if (index.empty())
        return out;
    // An alarm set at a moment belongs to one occurrence: the nearest.
    QHash<QString, size_t> atMoment; // key -> its first showing in `out`
    for (const SubscribedOccurrence& o : occurrences) {
        const std::vector<AlarmTrigger>* triggers = index.triggers(o.calendar, o.uid, o.instanceDate);
        if (!triggers)
            continue;
        // An all-day appointment's alarms count from the start of its day.
        const QDateTime start = reading(o.date, o.time.value_or(QTime(0, 0)));
        // An occurrence without a valid end counts its end alarms from its start.
        const QDateTime end = o.end.isValid() ? readingOf(o.end) : start;
        // The prefix names the occurrence by calendar, uid and start minute, so alarms of
        // different occurrences of one series get different keys.
        const QString occurrence = QStringLiteral("%1|%2|%3|").arg(o.calendar, o.uid,
                                                                   start.toString(QStringLiteral("yyyyMMdd'T'HHmm")));
        for (const AlarmTrigger& t : *triggers) {
            Reminder r;
            r.title = o.name;
            r.calendar = o.calendar;
            r.date = o.date;
            r.time = o.time;
            switch (t.from) {
            case AlarmTrigger::From::Start:
                r.at = start.addSecs(t.offsetSeconds);
                // Whole minutes before the start keep the keys of the record
                // written by earlier versions.
                r.key = occurrence + (t.offsetSeconds % 60 == 0 ? QString::number(-t.offsetSeconds / 60)
                                                                : QStringLiteral("%1s").arg(-t.offsetSeconds));
                break;
            case AlarmTrigger::From::End:
                r.at = end.addSecs(t.offsetSeconds);
                r.key = occurrence + QStringLiteral("E%1").arg(t.offsetSeconds);
                break;
            case AlarmTrigger::From::Moment:
                // A floating moment, or any moment when no home-time conversion is given, is taken
                // as a reading on the home's clock as it stands.
                r.at = t.floating || !toHome ? reading(t.moment.date(), t.moment.time()) : readingOf(toHome(t.moment));
                // A fixed moment farther than the longest lead from this occurrence's start is not
                // this occurrence's alarm.
                if (std::abs(r.at.secsTo(start)) > qint64(kLongestLeadDays) * 86400)
                    continue;
                // This key holds no occurrence start, so the same moment alarm found on several
                // occurrences gets one key, and atMoment can pick between them.
                r.key = QStringLiteral("%1|%2|@%3").arg(o.calendar, o.uid,
                                                         t.moment.toString(QStringLiteral("yyyyMMdd'T'HHmmss")));
                break;
            }
            if (!r.at.isValid())
                continue;
            // The lead is positive when the reminder comes before the start, and negative after
            // it.
            r.leadMinutes = int(r.at.secsTo(start) / 60);
            r.group = r.key;
            if (t.from == AlarmTrigger::From::Moment) {
                if (const auto seen = atMoment.constFind(r.key); seen != atMoment.constEnd()) {
                    // Another occurrence holds it: the nearer one keeps it.
                    Reminder& held = out[*seen];
                    // The held reminder's lead in whole minutes stands for its distance from its
                    // own occurrence. A candidate that is not strictly nearer leaves it where it
                    // is.
                    if (std::abs(r.at.secsTo(start)) >= std::abs(qint64(held.leadMinutes) * 60))
                        continue;
                    // The held reminder and its repetitions sit one after another from *seen,
                    // because they were pushed together and the sort only happens at the end. Only
                    // their occurrence date, time and lead change; their moments stay.
                    for (int i = 0; i <= t.repeat; ++i) {
                        Reminder& again = out[*seen + size_t(i)];
                        again.date = r.date, again.time = r.time;
                        again.leadMinutes = int(again.at.secsTo(start) / 60);
                    }
                    continue;
                }
                atMoment.insert(r.key, out.size());
            }
            const QDateTime first = r.at;
            const QString key = r.key;
            out.push_back(r);
            // Repetitions get the suffixes "|r1", "|r2" and so on, but keep the first key as their
            // group, so take() can show only the last one due.
            for (int i = 1; i <= t.repeat; ++i) {
                r.at = first.addSecs(qint64(i) * t.repeatSeconds);
                r.leadMinutes = int(r.at.secsTo(start) / 60);
                r.key = key + QStringLiteral("|r%1").arg(i);
                out.push_back(r);
            }
        }
    }
    // The stable sort keeps reminders due at the same moment in the order they were built.
    std::stable_sort(out.begin(), out.end(), earlier);
    return out;
}

QStringList ClaimReminders(const QString& programFolder, const QStringList& keys, const QDateTime& nowUtc,
                           QString* error)
{
    // An empty request returns at once, without locking or reading the file.
    if (keys.isEmpty())
        return {};
    const QString path = platform::resolvePath(programFolder, kRemindersFiredFile);
    const platform::FileLock lock(path);
    if (!lock.locked()) {
        if (error)
            *error = lock.error();
        // When the record cannot be locked, every key is returned, so this program still shows the
        // reminders.
        return keys;
    }
    QStringList kept;
    QSet<QString> shown;
    const platform::ReadResult read = platform::readTextFile(path);
    if (read.ok) {
        for (const QString& line : platform::splitLines(read.text)) {
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            // A line with no tab, or with nothing before its first tab, is dropped from the
            // record.
            if (tab <= 0)
                continue;
            const QDateTime when = QDateTime::fromString(line.left(tab), Qt::ISODate);
            // Lines that cannot be read, and those older than three days before nowUtc, are
            // dropped when the record is rewritten.
            if (!when.isValid() || when.secsTo(nowUtc) > kKeptSeconds)
                continue;
            kept << line;
            shown.insert(line.mid(tab + 1));
        }
    }
    QStringList fresh;
    for (const QString& key : keys)
        if (!shown.contains(key) && !fresh.contains(key)) {
            fresh << key;
            kept << nowUtc.toUTC().toString(Qt::ISODate) + QLatin1Char('\t') + key;
        }
    // With nothing newly claimed, the file is left as it was.
    if (fresh.isEmpty())
        return fresh;
    // A failed save only sets the error; the fresh keys are still returned as claimed.
    if (const QString e = platform::writeTextFileAtomic(path, kept); !e.isEmpty() && error)
        *error = QStringLiteral("%1 could not be saved: %2").arg(kRemindersFiredFile, e);
    return fresh;
}

namespace {

// A field of a line of the snoozed record: tabs and line ends would split it.
QString field(const QString& text)
{
    QString out = text;
    // Replacing tabs and line ends with spaces keeps each record on one line with exactly six
    // fields.
    for (QChar& c : out)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return out;
}

// "moment \t key \t date \t time \t calendar \t title" (the moment and the
// occurrence's start read on the home's clock; no time for an all-day one).
QString snoozedLine(const Reminder& r)
{
    return QStringList{r.at.toString(Qt::ISODate), field(r.key), r.date.toString(Qt::ISODate),
                       r.time ? r.time->toString(QStringLiteral("HH:mm:ss")) : QString(), field(r.calendar),
                       field(r.title)}
        .join(QLatin1Char('\t'));
}

std::optional<Reminder> snoozedOf(const QString& line)
{
    const QStringList f = line.split(QLatin1Char('\t'));
    if (f.size() < 6)
        return std::nullopt;
    Reminder r;
    r.at = QDateTime::fromString(f[0], Qt::ISODate).toUTC();
    r.key = f[1];
    r.group = r.key;
    r.date = QDate::fromString(f[2], Qt::ISODate);
    if (!f[3].isEmpty()) {
        const QTime t = QTime::fromString(f[3], QStringLiteral("HH:mm:ss"));
        if (!t.isValid())
            return std::nullopt;
        r.time = t;
    }
    r.calendar = f[4];
    // Any fields past the fifth are joined back into the title with spaces.
    r.title = f.mid(5).join(QLatin1Char(' '));
    // Lines whose key lacks the snoozed mark are refused, so only reminders written by snoozing
    // are read back.
    if (!r.at.isValid() || !r.date.isValid() || !r.key.contains(QLatin1String(kSnoozedMark)))
        return std::nullopt;
    // The lead is worked out again from the occurrence's start, midnight for an all-day one, as in
    // snooze().
    r.leadMinutes = int(r.at.secsTo(reading(r.date, r.time.value_or(QTime(0, 0)))) / 60);
    return r;
}

} // namespace

QString KeepSnoozedReminder(const QString& programFolder, const Reminder& snoozed, const QDateTime& nowHome)
{
    const QString fired = platform::resolvePath(programFolder, kRemindersFiredFile);
    const QString path = platform::resolvePath(programFolder, kRemindersSnoozedFile);
    // Both the fired record and the snoozed record are locked, so this write cannot interleave
    // with a claim by another program.
    const platform::FileLock lock(QStringList{fired, path});
    if (!lock.locked())
        return lock.error();
    const QDateTime now = readingOf(nowHome);
    QStringList kept;
    if (const platform::ReadResult read = platform::readTextFile(path); read.ok)
        for (const QString& line : platform::splitLines(read.text)) {
            const std::optional<Reminder> r = snoozedOf(line);
            // An older line with the same key is replaced by the new one, and lines past the
            // missed-reminder window are dropped.
            if (r && r->key != snoozed.key && r->at.secsTo(now) <= kMissedReminderSeconds)
                kept << line;
        }
    kept << snoozedLine(snoozed);
    if (const QString e = platform::writeTextFileAtomic(path, kept); !e.isEmpty())
        return QStringLiteral("%1 could not be saved: %2").arg(kRemindersSnoozedFile, e);
    return {};
}

std::vector<Reminder> ReadSnoozedReminders(const QString& programFolder)
{
    std::vector<Reminder> out;
    const platform::ReadResult read =
        platform::readTextFile(platform::resolvePath(programFolder, kRemindersSnoozedFile));
    if (read.ok)
        for (const QString& line : platform::splitLines(read.text))
            if (std::optional<Reminder> r = snoozedOf(line))
                out.push_back(std::move(*r));
    return out;
}

void AppointmentReminders::rebuild(SubscribedCalendars& calendars, const QDate& today)
{
    const AlarmIndex index = ReadAlarmIndex(m_folder, calendars.subscriptions());
    std::vector<SubscribedOccurrence> occurrences;
    // Occurrences from yesterday up to one day past the longest lead are fetched, and only when
    // some calendar has alarms.
    if (!index.empty())
        occurrences = calendars.running(today.addDays(-1), today.addDays(kLongestLeadDays + 1));
    // Snoozed reminders stay in the new schedule (those kept on disk are
    // read again below).
    std::vector<Reminder> snoozed;
    // Snoozed reminders not yet shown are carried over, because the new schedule holds only
    // calendar alarms.
    for (const Reminder& r : m_schedule)
        if (m_snoozedKeys.contains(r.key) && !m_shown.contains(r.key))
            snoozed.push_back(r);
    m_schedule = ReminderSchedule(occurrences, index, calendars.homeTime());
    // Taking starts again from the beginning; m_shown stops reminders that were already shown from
    // coming back.
    m_next = 0;
    m_alarmKeys.clear();
    for (const Reminder& r : m_schedule)
        m_alarmKeys.insert(r.key);
    // Coverage runs from yesterday to the longest lead ahead; outlived() judges only snoozed
    // reminders whose dates fall in this range.
    m_coveredFrom = today.addDays(-1);
    m_coveredTo = today.addDays(kLongestLeadDays);
    // The keys are cleared so that insert() accepts the carried reminders again and records their
    // keys anew.
    m_snoozedKeys.clear();
    for (Reminder& r : snoozed)
        insert(std::move(r));
    // Clearing the stamp makes adoptSnoozed() read the snoozed file again even if it has not
    // changed.
    m_snoozedStamp = {};
    adoptSnoozed();
}

bool AppointmentReminders::outlived(const Reminder& snoozed) const
{
    // Only an occurrence on the days the schedule was made from can be
    // known to be gone.
    if (!m_coveredFrom.isValid() || snoozed.date < m_coveredFrom || snoozed.date > m_coveredTo)
        return false;
    // The occurrence counts as gone when its originating alarm no longer appears in the freshly
    // built schedule.
    return !m_alarmKeys.contains(alarmKeyOf(snoozed.key));
}

void AppointmentReminders::insert(Reminder r)
{
    // A reminder already scheduled, already shown, or belonging to a gone occurrence is ignored,
    // so reading the file again adds no duplicates.
    if (m_snoozedKeys.contains(r.key) || m_shown.contains(r.key) || outlived(r))
        return;
    m_snoozedKeys.insert(r.key);
    // Among those not taken yet, in time order.
    const auto at = std::upper_bound(m_schedule.begin() + qsizetype(m_next), m_schedule.end(), r, earlier);
    m_schedule.insert(at, std::move(r));
}

void AppointmentReminders::adoptSnoozed()
{
    const platform::FileStamp stamp =
        platform::fileStamp(platform::resolvePath(m_folder, kRemindersSnoozedFile));
    // An unchanged file stamp means there is nothing new to adopt.
    if (stamp == m_snoozedStamp)
        return;
    m_snoozedStamp = stamp;
    for (Reminder& r : ReadSnoozedReminders(m_folder))
        insert(std::move(r));
}

std::vector<Reminder> AppointmentReminders::take(const QDateTime& nowHome, const QDateTime& nowUtc)
{
    std::vector<Reminder> due;
    const QDateTime now = readingOf(nowHome);
    // Reminders snoozed by another program are looked for once a minute.
    if (!m_nextSnoozedLook.isValid() || now >= m_nextSnoozedLook) {
        m_nextSnoozedLook = now.addSecs(60);
        adoptSnoozed();
    }
    if (m_next >= m_schedule.size() || m_schedule[m_next].at > now)
        return due; // the tick's usual path
    QStringList keys;
    std::vector<Reminder> candidates;
    for (; m_next < m_schedule.size() && m_schedule[m_next].at <= now; ++m_next) {
        Reminder r = m_schedule[m_next];
        // The loop still moves past reminders already shown or older than the missed window, so
        // they are never looked at again.
        if (m_shown.contains(r.key) || r.at.secsTo(now) > kMissedReminderSeconds)
            continue;
        // A reminder due longer ago than the late limit, but still inside the missed window, is
        // shown as missed.
        r.missed = r.at.secsTo(now) > kLateReminderSeconds;
        keys << r.key;
        candidates.push_back(std::move(r));
    }
    const QStringList fresh = ClaimReminders(m_folder, keys, nowUtc, &m_error);
    // Of the repetitions of one alarm due at once, the last is shown.
    QHash<QString, size_t> lastOf;
    for (Reminder& r : candidates) {
        // Every candidate is marked shown, even one that another program claimed first, so none of
        // them is offered again.
        m_shown.insert(r.key);
        if (!fresh.contains(r.key))
            continue;
        // Repetitions of one alarm share a group. Since candidates come in time order, each later
        // one replaces the earlier in the same slot, and only the last is shown.
        if (const auto seen = lastOf.constFind(r.group); seen != lastOf.constEnd()) {
            due[*seen] = std::move(r);
            continue;
        }
        lastOf.insert(r.group, due.size());
        due.push_back(std::move(r));
    }
    return due;
}

void AppointmentReminders::snooze(const Reminder& r, const QDateTime& nowHome, int minutes)
{
    Reminder again = r;
    again.missed = false;
    // The new moment is counted on the home's clock from now, so snoozing ten minutes at 14:03
    // gives 14:13.
    again.at = readingOf(nowHome).addSecs(qint64(minutes) * 60);
    again.leadMinutes = int(again.at.secsTo(reading(r.date, r.time.value_or(QTime(0, 0)))) / 60);
    // A reminder snoozed again keeps the key of the alarm it came from.
    again.key = alarmKeyOf(r.key) + QLatin1String(kSnoozedMark) + again.at.toString(QStringLiteral("yyyyMMdd'T'HHmm"));
    again.group = again.key;
    if (const QString e = KeepSnoozedReminder(m_folder, again, nowHome); !e.isEmpty())
        m_error = e; // shown by this program all the same
    // The key is new unless the same alarm was snoozed to the same minute before, in which case
    // insert() leaves the earlier one in place.
    insert(std::move(again));
}

} // namespace events
