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

namespace events {

namespace {

QString masterKey(const QString& calendar, const QString& uid)
{
    return calendar + QLatin1Char('\n') + uid;
}

QString overrideKey(const QString& calendar, const QString& uid, const QDate& day)
{
    return masterKey(calendar, uid) + QLatin1Char('\n') + day.toString(Qt::ISODate);
}

// A home-clock reading as a plain count (its offset left aside).
QDateTime reading(const QDate& d, const QTime& t)
{
    return QDateTime(d, t, QTimeZone::utc());
}

QDateTime readingOf(const QDateTime& dt)
{
    return reading(dt.date(), dt.time());
}

// Entries of the record older than this are dropped.
constexpr qint64 kKeptSeconds = 3 * 24 * 3600;

} // namespace

void AlarmIndex::addCalendar(const QString& calendar, const QByteArray& text)
{
    for (EventAlarms& a : ReadEventAlarms(text)) {
        if (a.recurrenceDay.isValid())
            m_override.insert(overrideKey(calendar, a.uid, a.recurrenceDay), std::move(a.leads));
        else
            m_master.insert(masterKey(calendar, a.uid), std::move(a.leads));
    }
}

const std::vector<int>* AlarmIndex::leads(const QString& calendar, const QString& uid, const QDate& instanceDay) const
{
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
    const QLocale c = QLocale::c();
    QString text = c.toString(date, QStringLiteral("dddd d MMMM yyyy"));
    if (time)
        text += QStringLiteral(", ") + c.toString(*time, use24h ? QStringLiteral("HH:mm") : QStringLiteral("h:mm ap"));
    else
        text += QStringLiteral(", all day");
    if (!missed && leadMinutes > 0)
        text += QStringLiteral(" (%1)").arg(ReminderText(leadMinutes).replace(QStringLiteral(" before"), QString())
                                                .prepend(QStringLiteral("in ")));
    if (!calendar.isEmpty())
        text += QStringLiteral(" - ") + calendar;
    return text;
}

std::vector<Reminder> ReminderSchedule(const std::vector<SubscribedOccurrence>& occurrences, const AlarmIndex& index)
{
    std::vector<Reminder> out;
    if (index.empty())
        return out;
    for (const SubscribedOccurrence& o : occurrences) {
        const std::vector<int>* leads = index.leads(o.calendar, o.uid, o.instanceDate);
        if (!leads)
            continue;
        // An all-day appointment's alarms count from the start of its day.
        const QDateTime start = reading(o.date, o.time.value_or(QTime(0, 0)));
        for (int lead : *leads) {
            Reminder r;
            r.title = o.name;
            r.calendar = o.calendar;
            r.date = o.date;
            r.time = o.time;
            r.leadMinutes = lead;
            r.at = start.addSecs(-qint64(lead) * 60);
            r.key = QStringLiteral("%1|%2|%3|%4")
                        .arg(o.calendar, o.uid, start.toString(QStringLiteral("yyyyMMdd'T'HHmm")))
                        .arg(lead);
            out.push_back(std::move(r));
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Reminder& a, const Reminder& b) { return a.at < b.at; });
    return out;
}

QStringList ClaimReminders(const QString& programFolder, const QStringList& keys, const QDateTime& nowUtc,
                           QString* error)
{
    if (keys.isEmpty())
        return {};
    const QString path = platform::resolvePath(programFolder, kRemindersFiredFile);
    const platform::FileLock lock(path);
    if (!lock.locked()) {
        if (error)
            *error = lock.error();
        return keys;
    }
    QStringList kept;
    QSet<QString> shown;
    const platform::ReadResult read = platform::readTextFile(path);
    if (read.ok) {
        for (const QString& line : platform::splitLines(read.text)) {
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            if (tab <= 0)
                continue;
            const QDateTime when = QDateTime::fromString(line.left(tab), Qt::ISODate);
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
    if (fresh.isEmpty())
        return fresh;
    if (const QString e = platform::writeTextFileAtomic(path, kept); !e.isEmpty() && error)
        *error = QStringLiteral("%1 could not be saved: %2").arg(kRemindersFiredFile, e);
    return fresh;
}

void AppointmentReminders::rebuild(SubscribedCalendars& calendars, const QDate& today)
{
    const AlarmIndex index = ReadAlarmIndex(m_folder, calendars.subscriptions());
    std::vector<SubscribedOccurrence> occurrences;
    if (!index.empty())
        occurrences = calendars.between(today.addDays(-1), today.addDays(kLongestLeadDays + 1));
    // Snoozed reminders stay in the new schedule.
    std::vector<Reminder> snoozed;
    for (const Reminder& r : m_schedule)
        if (r.key.endsWith(QLatin1String("|snoozed")) && !m_shown.contains(r.key))
            snoozed.push_back(r);
    m_schedule = ReminderSchedule(occurrences, index);
    for (Reminder& r : snoozed)
        m_schedule.push_back(std::move(r));
    std::stable_sort(m_schedule.begin(), m_schedule.end(),
                     [](const Reminder& a, const Reminder& b) { return a.at < b.at; });
    m_next = 0;
}

std::vector<Reminder> AppointmentReminders::take(const QDateTime& nowHome, const QDateTime& nowUtc)
{
    std::vector<Reminder> due;
    const QDateTime now = readingOf(nowHome);
    if (m_next >= m_schedule.size() || m_schedule[m_next].at > now)
        return due; // the tick's usual path
    QStringList keys;
    std::vector<Reminder> candidates;
    for (; m_next < m_schedule.size() && m_schedule[m_next].at <= now; ++m_next) {
        Reminder r = m_schedule[m_next];
        if (m_shown.contains(r.key) || r.at.secsTo(now) > kMissedReminderSeconds)
            continue;
        r.missed = r.at.secsTo(now) > kLateReminderSeconds;
        keys << r.key;
        candidates.push_back(std::move(r));
    }
    const QStringList fresh = ClaimReminders(m_folder, keys, nowUtc, &m_error);
    for (Reminder& r : candidates) {
        m_shown.insert(r.key);
        if (fresh.contains(r.key))
            due.push_back(std::move(r));
    }
    return due;
}

void AppointmentReminders::snooze(const Reminder& r, const QDateTime& nowHome, int minutes)
{
    Reminder again = r;
    again.missed = false;
    again.leadMinutes = 0;
    again.at = readingOf(nowHome).addSecs(qint64(minutes) * 60);
    again.key = r.key + QLatin1Char('|') + again.at.toString(QStringLiteral("yyyyMMdd'T'HHmm")) +
                QStringLiteral("|snoozed");
    const auto at = std::upper_bound(m_schedule.begin() + qsizetype(m_next), m_schedule.end(), again,
                                     [](const Reminder& a, const Reminder& b) { return a.at < b.at; });
    m_schedule.insert(at, std::move(again));
}

} // namespace events
