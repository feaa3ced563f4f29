// Appointments' reminders with 1,000 weekly appointments of two alarms each
// in a local calendar: the tick's look at the schedule while nothing is due
// (target: under 50 us), the schedule made again after a change, and as the
// peer, libical's own parse of the same calendar's files.

#include "events/appointments.h"
#include "events/reminders.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>

#include <libical/ical.h>

namespace {

struct Calendar {
    QTemporaryDir dir;
    QString folder;
    QByteArray joined;
    Calendar()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        events::Subscription made;
        (void)events::CreateLocalCalendar(dir.path(), QStringLiteral("Mine"), Qt::blue, &made);
        folder = made.source;
        const QDateTime now(QDate(2027, 3, 1), QTime(9, 0), QTimeZone::utc());
        for (int i = 0; i < 1000; ++i) {
            events::Appointment a;
            a.title = QStringLiteral("Appointment %1").arg(i);
            a.startDate = a.endDate = QDate(2027, 1, 4).addDays(i % 60);
            a.startTime = QTime(8 + i % 10, (i * 7) % 60);
            a.endTime = a.startTime.addSecs(1800);
            a.zone = QStringLiteral("Europe/Berlin");
            a.repeat.kind = events::RepeatKind::Weekly;
            a.reminders = {15, 1440};
            (void)events::SaveAppointment(folder, a, now);
        }
        joined = events::ReadSubscriptionSource(dir.path(), *events::SubscriptionList::Read(dir.path()).find("Mine"))
                     .text;
    }
};

Calendar& calendar()
{
    static Calendar c;
    return c;
}

events::ToHomeTime utcHome()
{
    return [](const QDateTime& utc) { return utc.toUTC(); };
}

void BM_ReminderTickNothingDue(benchmark::State& state)
{
    events::SubscribedCalendars shown(calendar().dir.path(), utcHome());
    events::AppointmentReminders reminders(calendar().dir.path());
    reminders.rebuild(shown, QDate(2027, 3, 10));
    // Past everything a day back, before the next alarm.
    const QDateTime before = reminders.schedule().empty() ? QDateTime() : reminders.schedule().back().at.addDays(-20);
    (void)reminders.take(before, before);
    const QDateTime now = before.addSecs(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(reminders.take(now, now));
    state.counters["alarms"] = double(reminders.schedule().size());
}
BENCHMARK(BM_ReminderTickNothingDue);

void BM_ReminderScheduleRebuilt(benchmark::State& state)
{
    events::SubscribedCalendars shown(calendar().dir.path(), utcHome());
    events::AppointmentReminders reminders(calendar().dir.path());
    for (auto _ : state)
        reminders.rebuild(shown, QDate(2027, 3, 10));
    state.SetLabel("1,000 appointments, 2 alarms each, 30 days");
}
BENCHMARK(BM_ReminderScheduleRebuilt)->Unit(benchmark::kMillisecond);

// A new appointment saved in the calendar of 1,000 and read back as the
// window does after the dialog closes (the calendars read again, the day
// asked for): what the user waits for before seeing it, with no server in
// the way (a CalDAV calendar's sync starts only after this).
void BM_NewAppointmentShown(benchmark::State& state)
{
    events::SubscribedCalendars shown(calendar().dir.path(), utcHome());
    const QDate day(2027, 3, 10);
    int made = 0;
    for (auto _ : state) {
        events::Appointment a;
        a.title = QStringLiteral("Added %1").arg(++made);
        a.startDate = a.endDate = day;
        a.startTime = QTime(7, 0);
        a.endTime = QTime(7, 30);
        a.zone = QStringLiteral("Europe/Berlin");
        a.reminders = {15};
        if (!events::SaveAppointment(calendar().folder, a, QDateTime(day, QTime(6, 0), QTimeZone::utc())).isEmpty())
            state.SkipWithError("the appointment could not be saved");
        shown.reload();
        const std::vector<events::SubscribedOccurrence> seen = shown.onDay(day);
        if (std::none_of(seen.begin(), seen.end(), [&](const auto& o) { return o.name == a.title; }))
            state.SkipWithError("the new appointment is not shown");
    }
    state.SetLabel("1,000 appointments, save and read back");
}
BENCHMARK(BM_NewAppointmentShown)->Unit(benchmark::kMillisecond);

// The peer: libical parsing the same files' text once.
void BM_LibicalParsesTheSameCalendar(benchmark::State& state)
{
    icalerror_set_errors_are_fatal(0);
    const QByteArray& text = calendar().joined;
    for (auto _ : state) {
        icalcomponent* c = icalparser_parse_string(text.constData());
        benchmark::DoNotOptimize(c);
        if (c)
            icalcomponent_free(c);
    }
}
BENCHMARK(BM_LibicalParsesTheSameCalendar)->Unit(benchmark::kMillisecond);

} // namespace
