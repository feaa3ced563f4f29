#include "events/alarm.h"

#include "calendar/calendar_arith.h"

#include <algorithm>

namespace events {

namespace {

constexpr qint64 kMsPerDay = 86'400'000;

qint64 msOf(long long days, int hours, int minutes, int seconds, int msec = 0)
{
    return days * kMsPerDay + ((hours * 60LL + minutes) * 60 + seconds) * 1000 + msec;
}

qint64 msOf(const platform::DateTimeParts& p)
{
    return msOf(platform::daysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)), p.hour,
                p.minute, p.second, p.msec);
}

bool validTime(const AlarmClock& a)
{
    return a.hours >= 0 && a.hours <= 23 && a.minutes >= 0 && a.minutes <= 59 && a.seconds >= 0 && a.seconds <= 59;
}

bool validDate(const AlarmClock& a)
{
    return a.month >= 1 && a.month <= 12 && a.day >= 1 && a.day <= calendar::DaysInMonth(a.year, a.month);
}

QString lateNote(const AlarmClock& a, const QString& note)
{
    return QStringLiteral("Late - this alarm was due at %1:%2:%3.\r")
               .arg(calendar::TwoDigits(a.hours), calendar::TwoDigits(a.minutes), calendar::TwoDigits(a.seconds))
           + note;
}

} // namespace

AlarmClock AlarmClockOf(const AlarmSettings& s)
{
    AlarmClock a;
    a.armed = s.on;
    a.useDate = s.useDate;
    a.useTime = s.useTime;
    a.day = s.day;
    a.month = s.month;
    a.year = s.year;
    a.hours = s.hours;
    a.minutes = s.minutes;
    a.seconds = s.seconds;
    a.note = s.note;
    return a;
}

QString AlarmNoteText(const QString& note)
{
    return note.isEmpty() ? kDefaultAlarmNote : note;
}

AlarmCheck CheckAlarm(const AlarmClock& alarm, const std::optional<platform::DateTimeParts>& previousTick,
                      const platform::DateTimeParts& now)
{
    AlarmCheck out;
    if (!alarm.armed || (!alarm.useDate && !alarm.useTime))
        return out;

    if (alarm.useDate && !alarm.useTime) {
        if (now.year == alarm.year && now.month == alarm.month && now.day == alarm.day) {
            out.ring = AlarmRing::Note;
            out.disarm = true;
            out.note = AlarmNoteText(alarm.note);
        }
        return out;
    }

    if (!validTime(alarm) || (alarm.useDate && !validDate(alarm)))
        return out;
    const qint64 nowMs = msOf(now);
    const qint64 previousMs = previousTick ? msOf(*previousTick) : nowMs - 1000;
    if (previousMs >= nowMs)
        return out;
    qint64 lower = previousMs;
    if (nowMs - previousMs > kLateTickGapMs)
        lower = std::max(previousMs, nowMs - kMissedAlarmWindowMs);

    qint64 moment = 0;
    if (alarm.useDate) {
        moment = msOf(platform::daysFromCivil(alarm.year, static_cast<unsigned>(alarm.month),
                                              static_cast<unsigned>(alarm.day)),
                      alarm.hours, alarm.minutes, alarm.seconds);
    } else {
        // The daily alarm's latest moment at or before now: today's, or
        // yesterday's when today's is still to come.
        const long long today =
            platform::daysFromCivil(now.year, static_cast<unsigned>(now.month), static_cast<unsigned>(now.day));
        moment = msOf(today, alarm.hours, alarm.minutes, alarm.seconds);
        if (moment > nowMs)
            moment -= kMsPerDay;
    }
    if (moment <= lower || moment > nowMs)
        return out;

    out.ring = AlarmRing::NoteWithSnooze;
    out.late = nowMs - moment > kLateTickGapMs;
    out.note = out.late ? lateNote(alarm, AlarmNoteText(alarm.note)) : AlarmNoteText(alarm.note);
    return out;
}

std::optional<TimeOfDay> SnoozeTime(const TimeOfDay& alarmTime, SnoozeAnswer answer)
{
    if (answer == SnoozeAnswer::Cancel)
        return std::nullopt;
    TimeOfDay t = alarmTime;
    t.minutes += answer == SnoozeAnswer::Snooze5 ? 5 : 10;
    if (t.minutes >= 60) {
        t.minutes -= 60;
        t.hours += 1;
    }
    if (t.hours >= 24)
        t.hours -= 24;
    return t;
}

} // namespace events
