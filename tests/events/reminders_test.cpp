// Appointment reminders: when each alarm is due, missed ones, and that each
// is shown once across restarts and programs.

#include "events/appointments.h"
#include "events/reminders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <memory>

namespace events {
namespace {

const QDateTime kMade(QDate(2027, 3, 1), QTime(9, 0), QTimeZone::utc());

// A program folder with one local calendar in UTC home time.
struct Home {
    QTemporaryDir dir;
    QString folder;
    Home()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        Subscription made;
        EXPECT_EQ(CreateLocalCalendar(dir.path(), QStringLiteral("Mine"), Qt::blue, &made), QString());
        folder = made.source;
    }
    SubscribedCalendars calendars() const
    {
        return SubscribedCalendars(dir.path(), [](const QDateTime& utc) { return utc.toUTC(); });
    }
};

Appointment appointment(const QString& title, const QDate& d, const QTime& t, std::vector<int> leads)
{
    Appointment a;
    a.title = title;
    a.startDate = a.endDate = d;
    a.startTime = t;
    a.endTime = t.addSecs(1800);
    a.zone = QStringLiteral("UTC");
    a.reminders = std::move(leads);
    return a;
}

// A home with the dentist on 10 March at 14:30, reminded 15 minutes ahead.
struct DentistHome : Home {
    Appointment dentist = appointment(QStringLiteral("Dentist"), QDate(2027, 3, 10), QTime(14, 30), {15});
    DentistHome() { EXPECT_EQ(SaveAppointment(folder, dentist, kMade), QString()); }
};

QDateTime at(int day, int hour, int minute)
{
    return QDateTime(QDate(2027, 3, day), QTime(hour, minute), QTimeZone::utc());
}

// "title lead missed" of each reminder.
QStringList shown(const std::vector<Reminder>& reminders)
{
    QStringList out;
    for (const Reminder& r : reminders)
        out << QStringLiteral("%1 %2%3").arg(r.title).arg(r.leadMinutes).arg(r.missed ? QStringLiteral(" missed") : QString());
    return out;
}

TEST(Reminders, EachAlarmIsDueAtItsMomentOnce)
{
    Home home;
    Appointment dentist = appointment(QStringLiteral("Dentist"), QDate(2027, 3, 10), QTime(14, 30), {0, 15, 1440});
    Appointment weekly = appointment(QStringLiteral("Choir"), QDate(2027, 3, 3), QTime(19, 0), {30});
    weekly.repeat.kind = RepeatKind::Weekly;
    Appointment allDay = appointment(QStringLiteral("Holiday"), QDate(2027, 3, 11), QTime(), {60});
    allDay.allDay = true, allDay.startTime = allDay.endTime = QTime(), allDay.zone.clear();
    Appointment quiet = appointment(QStringLiteral("No alarm"), QDate(2027, 3, 10), QTime(14, 0), {});
    for (Appointment* a : {&dentist, &weekly, &allDay, &quiet})
        ASSERT_EQ(SaveAppointment(home.folder, *a, kMade), QString());

    SubscribedCalendars calendars = home.calendars();
    AppointmentReminders reminders(home.dir.path());
    reminders.rebuild(calendars, QDate(2027, 3, 9));

    // The clock walks on; each step shows what became due since the last.
    struct Step {
        QDateTime now;
        QStringList expected;
    };
    const std::vector<Step> steps = {
        {at(9, 14, 29), {}},
        {at(9, 14, 30), {"Dentist 1440"}},
        {at(9, 14, 31), {}},
        {at(10, 14, 15), {"Dentist 15"}},
        {at(10, 14, 30), {"Dentist 0"}},
        {at(10, 14, 30), {}},
        // Closed from 14:30 to 23:10: both alarms of the evening come late, once.
        {at(10, 23, 10), {"Choir 30 missed", "Holiday 60 missed"}},
        // More than a day late: not shown at all.
        {at(18, 19, 0), {}},
        {at(24, 18, 30), {"Choir 30"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.now.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(shown(reminders.take(s.now, s.now)), s.expected);
    }

    // A restart (or a second program) shows none of them again.
    AppointmentReminders again(home.dir.path());
    again.rebuild(calendars, QDate(2027, 3, 10));
    EXPECT_EQ(shown(again.take(at(24, 18, 31), at(24, 18, 31))), QStringList());

    const Reminder& first = reminders.schedule().front();
    EXPECT_EQ(first.noticeTitle(), QStringLiteral("Reminder: Dentist"));
}

// A snoozed reminder is kept on disk: it comes back at its new moment in the
// program that snoozed it, in one started after it, or in another one
// running beside it, once; and as missed at the next start when no program
// ran at that moment.
TEST(Reminders, ASnoozedReminderComesBackOnceInWhicheverProgramRuns)
{
    struct Case {
        const char* name;
        bool snoozerKeepsRunning;
        bool otherRunsAlready;   // started before the snooze
        QDateTime otherStarts;   // else started then
        QDateTime looked;        // both take at this moment
        QStringList expected;    // what the two show together
    };
    // Snoozed at 14:16 for five minutes: due at 14:21.
    const Case cases[] = {
        {"the same program", true, false, {}, at(10, 14, 21), {"Dentist 9"}},
        {"a restart before the moment", false, false, at(10, 14, 18), at(10, 14, 21), {"Dentist 9"}},
        {"two programs running", true, true, {}, at(10, 14, 21), {"Dentist 9"}},
        {"closed past the moment", false, false, at(10, 15, 0), at(10, 15, 0), {"Dentist 9 missed"}},
        {"closed for more than a day", false, false, at(11, 15, 0), at(11, 15, 0), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DentistHome home;
        SubscribedCalendars calendars = home.calendars();

        auto snoozer = std::make_unique<AppointmentReminders>(home.dir.path());
        snoozer->rebuild(calendars, QDate(2027, 3, 10));
        std::unique_ptr<AppointmentReminders> other;
        const auto startOther = [&] {
            other = std::make_unique<AppointmentReminders>(home.dir.path());
            other->rebuild(calendars, QDate(2027, 3, 10));
        };
        if (c.otherRunsAlready) {
            startOther();
            EXPECT_EQ(shown(other->take(at(10, 14, 0), at(10, 14, 0))), QStringList());
        }
        const std::vector<Reminder> due = snoozer->take(at(10, 14, 15), at(10, 14, 15));
        ASSERT_EQ(shown(due), QStringList{"Dentist 15"});
        snoozer->snooze(due.front(), at(10, 14, 16), 5);
        if (!c.snoozerKeepsRunning)
            snoozer.reset();
        if (!c.otherRunsAlready && c.otherStarts.isValid())
            startOther();

        QStringList both;
        for (AppointmentReminders* r : {snoozer.get(), other.get()})
            if (r) {
                if (c.looked == at(10, 14, 21)) { // a minute early: nothing yet
                    EXPECT_EQ(shown(r->take(c.looked.addSecs(-61), c.looked.addSecs(-61))), QStringList());
                }
                both << shown(r->take(c.looked, c.looked));
            }
        EXPECT_EQ(both, c.expected);
        // Nobody shows it again, a later start included.
        AppointmentReminders later(home.dir.path());
        later.rebuild(calendars, c.looked.date());
        EXPECT_EQ(shown(later.take(c.looked.addSecs(60), c.looked.addSecs(60))), QStringList());
    }
}

// A snoozed reminder whose appointment was deleted, moved or lost the alarm
// meanwhile (here or by another program) does not come back; one whose
// appointment is unchanged does.
TEST(Reminders, ASnoozedReminderOfAChangedAppointmentDoesNotComeBack)
{
    enum class Change { None, Deleted, Moved, AlarmRemoved };
    const struct {
        const char* name;
        Change change;
        QStringList expected;
    } cases[] = {
        {"unchanged", Change::None, {"Dentist 9"}},
        {"deleted", Change::Deleted, {}},
        {"moved to another hour", Change::Moved, {}},
        {"its alarm taken away", Change::AlarmRemoved, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DentistHome home;
        SubscribedCalendars calendars = home.calendars();
        AppointmentReminders running(home.dir.path());
        running.rebuild(calendars, QDate(2027, 3, 10));
        const std::vector<Reminder> due = running.take(at(10, 14, 15), at(10, 14, 15));
        ASSERT_EQ(shown(due), QStringList{"Dentist 15"});
        running.snooze(due.front(), at(10, 14, 16), 5);

        switch (c.change) {
        case Change::None:
            break;
        case Change::Deleted:
            ASSERT_EQ(DeleteAppointment(home.folder, home.dentist.uid, home.dentist.startDate, OccurrenceScope::All,
                                        kMade),
                      QString());
            break;
        case Change::Moved:
            home.dentist.startTime = QTime(16, 0), home.dentist.endTime = QTime(16, 30);
            ASSERT_EQ(SaveAppointment(home.folder, home.dentist, kMade), QString());
            break;
        case Change::AlarmRemoved:
            home.dentist.reminders.clear();
            ASSERT_EQ(SaveAppointment(home.folder, home.dentist, kMade), QString());
            break;
        }
        // The change reaches the running program, and a program started after it.
        calendars.reload();
        running.rebuild(calendars, QDate(2027, 3, 10));
        AppointmentReminders started(home.dir.path());
        started.rebuild(calendars, QDate(2027, 3, 10));
        QStringList both = shown(running.take(at(10, 14, 21), at(10, 14, 21)));
        both << shown(started.take(at(10, 14, 21), at(10, 14, 21)));
        EXPECT_EQ(both, c.expected);
    }
}

// Which alarms of an event remind, and when: counted from the start or the
// end, before or after it, at a moment of their own, repeated; alarms of
// other kinds do not remind. The home's clock runs an hour ahead of UTC.
TEST(Reminders, AlarmsAreReadFully)
{
    struct Case {
        const char* title;
        const char* start;  // DTSTART (the home's clock)
        const char* length; // DTEND or DURATION line
        const char* alarm;  // the VALARM's lines
        QStringList expected; // "day hh:mm:ss lead" of each reminder
    };
    const Case cases[] = {
        {"before", "20270310T140000", "DTEND:20270310T153000", "ACTION:DISPLAY\r\nTRIGGER:-PT15M", {"10 13:45:00 15"}},
        {"at the start", "20270310T140000", "DTEND:20270310T153000", "ACTION:DISPLAY\r\nTRIGGER:PT0S",
         {"10 14:00:00 0"}},
        {"after the start", "20270310T140000", "DTEND:20270310T153000", "ACTION:DISPLAY\r\nTRIGGER:PT10M",
         {"10 14:10:00 -10"}},
        {"seconds", "20270310T140000", "DTEND:20270310T153000", "ACTION:DISPLAY\r\nTRIGGER:-PT90S",
         {"10 13:58:30 1"}},
        {"before the end", "20270310T140000", "DTEND:20270310T153000",
         "ACTION:DISPLAY\r\nTRIGGER;RELATED=END:-PT5M", {"10 15:25:00 -85"}},
        {"at the end of a duration", "20270310T140000", "DURATION:PT2H",
         "ACTION:DISPLAY\r\nTRIGGER;RELATED=END:PT0S", {"10 16:00:00 -120"}},
        {"at a UTC moment", "20270310T140000", "DTEND:20270310T153000",
         "ACTION:DISPLAY\r\nTRIGGER;VALUE=DATE-TIME:20270310T120000Z", {"10 13:00:00 60"}},
        {"repeated", "20270310T140000", "DTEND:20270310T153000",
         "ACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nREPEAT:2\r\nDURATION:PT5M",
         {"10 13:45:00 15", "10 13:50:00 10", "10 13:55:00 5"}},
        {"repeat without a duration", "20270310T140000", "DTEND:20270310T153000",
         "ACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nREPEAT:2", {"10 13:45:00 15"}},
        {"sound", "20270310T140000", "DTEND:20270310T153000", "ACTION:AUDIO\r\nTRIGGER:-PT1H", {"10 13:00:00 60"}},
        {"mail", "20270310T140000", "DTEND:20270310T153000",
         "ACTION:EMAIL\r\nSUMMARY:x\r\nATTENDEE:mailto:a@example.org\r\nTRIGGER:-PT1H", {}},
        {"all day, a day before", "20270311", "DTEND:20270312", "ACTION:DISPLAY\r\nTRIGGER:-P1D",
         {"10 00:00:00 1440"}},
        {"bad trigger", "20270310T140000", "DTEND:20270310T153000", "ACTION:DISPLAY\r\nTRIGGER:soon", {}},
    };
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n";
    for (const Case& c : cases) {
        const QByteArray dateValue = QByteArray(c.start).size() == 8 ? ";VALUE=DATE" : "";
        text += QByteArray("BEGIN:VEVENT\r\nUID:") + c.title + "\r\nDTSTAMP:20270101T000000Z\r\nDTSTART" +
                dateValue + ":" + c.start + "\r\n" + QByteArray(c.length).replace(":", dateValue + ":") +
                "\r\nSUMMARY:" + c.title + "\r\nBEGIN:VALARM\r\n" + c.alarm + "\r\nEND:VALARM\r\nEND:VEVENT\r\n";
    }
    // A weekly series with an alarm at one moment: shown once, with the
    // occurrence nearest to it.
    text += "BEGIN:VEVENT\r\nUID:weekly\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270303T090000\r\n"
            "DTEND:20270303T100000\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:weekly\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
            "TRIGGER;VALUE=DATE-TIME:20270309T200000Z\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const ToHomeTime toHome = [](const QDateTime& utc) { return utc.toOffsetFromUtc(3600); };
    AlarmIndex index;
    index.addCalendar(QStringLiteral("Cal"), text);
    const Expansion expanded = ExpandCalendar(text, 2027, toHome, QStringLiteral("Cal"), Qt::blue);
    ASSERT_EQ(expanded.error, QString());
    std::vector<SubscribedOccurrence> march;
    for (const SubscribedOccurrence& o : expanded.items)
        if (o.date >= QDate(2027, 3, 1) && o.date <= QDate(2027, 3, 31))
            march.push_back(o);
    const std::vector<Reminder> schedule = ReminderSchedule(march, index, toHome);
    const auto momentsOf = [&](const QString& title) {
        QStringList out;
        for (const Reminder& r : schedule)
            if (r.title == title)
                out << QStringLiteral("%1 %2").arg(r.at.toString(QStringLiteral("d HH:mm:ss"))).arg(r.leadMinutes);
        return out;
    };
    for (const Case& c : cases)
        EXPECT_EQ(momentsOf(QString::fromLatin1(c.title)), c.expected) << c.title;
    // 20:00 UTC on the 9th is 21:00 at home: twelve hours before the 10th's.
    EXPECT_EQ(momentsOf(QStringLiteral("weekly")), QStringList{"9 21:00:00 720"});

    // Repetitions due together (the program was closed) show once, the last.
    Home home;
    {
        QFile f(QDir(home.folder).filePath(QStringLiteral("repeated.ics")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\nUID:repeated\r\n"
                "DTSTAMP:20270101T000000Z\r\nDTSTART:20270310T140000Z\r\nDTEND:20270310T150000Z\r\n"
                "SUMMARY:Call\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nREPEAT:2\r\n"
                "DURATION:PT5M\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    }
    SubscribedCalendars calendars = home.calendars();
    AppointmentReminders reminders(home.dir.path());
    reminders.rebuild(calendars, QDate(2027, 3, 10));
    EXPECT_EQ(shown(reminders.take(at(10, 13, 46), at(10, 13, 46))), QStringList{"Call 15"});
    EXPECT_EQ(shown(reminders.take(at(10, 14, 20), at(10, 14, 20))), QStringList{"Call 5 missed"});
    EXPECT_EQ(shown(reminders.take(at(10, 14, 21), at(10, 14, 21))), QStringList());
}

// A subscribed calendar's own alarms remind only when the user turned its
// "Reminders" switch on (and the calendar is on); the user's own calendars
// always remind. The switch is kept in the list beside the other keys.
TEST(Reminders, SubscribedCalendarsRemindWhenTheirSwitchIsOn)
{
    Home home;
    Appointment dentist = appointment(QStringLiteral("Dentist"), QDate(2027, 3, 10), QTime(14, 30), {15});
    ASSERT_EQ(SaveAppointment(home.folder, dentist, kMade), QString());
    const QString clubFile = QDir(home.dir.path()).filePath(QStringLiteral("club.ics"));
    {
        QFile f(clubFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Club//EN\r\n"
                "BEGIN:VEVENT\r\nUID:club-1\r\nDTSTAMP:20270101T000000Z\r\n"
                "DTSTART:20270310T180000Z\r\nDTEND:20270310T200000Z\r\nSUMMARY:Club night\r\n"
                "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Club night\r\nTRIGGER:-PT30M\r\nEND:VALARM\r\n"
                "END:VEVENT\r\nEND:VCALENDAR\r\n");
    }
    QString message;
    ASSERT_TRUE(SubscriptionList::Apply(
        home.dir.path(),
        [&](std::vector<Subscription>& list, QString*) {
            Subscription club;
            club.name = QStringLiteral("Club");
            club.source = clubFile;
            club.colour = Qt::red;
            list.push_back(club);
            return true;
        },
        &message))
        << message.toStdString();
    // Added without the switch: off.
    ASSERT_NE(SubscriptionList::Read(home.dir.path()).find(QStringLiteral("Club")), nullptr);
    EXPECT_FALSE(SubscriptionList::Read(home.dir.path()).find(QStringLiteral("Club"))->reminders);

    struct Case {
        const char* name;
        bool clubOn;
        bool clubReminders;
        bool mineReminders; // the stored switch of the user's own calendar, which always reminds
        QStringList expected;
    };
    const Case cases[] = {
        {"switch off", true, false, false, {"Dentist 15"}},
        {"switch on", true, true, false, {"Dentist 15", "Club night 30"}},
        {"switch on, calendar off", false, true, false, {"Dentist 15"}},
        {"both switches on", true, true, true, {"Dentist 15", "Club night 30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SubscriptionList::Apply(
            home.dir.path(),
            [&](std::vector<Subscription>& list, QString*) {
                for (Subscription& s : list) {
                    if (s.writable) {
                        s.reminders = c.mineReminders;
                    } else {
                        s.on = c.clubOn;
                        s.reminders = c.clubReminders;
                    }
                }
                return true;
            },
            &message));
        const SubscriptionList stored = SubscriptionList::Read(home.dir.path());
        const Subscription* club = stored.find(QStringLiteral("Club"));
        ASSERT_NE(club, nullptr);
        EXPECT_EQ(club->reminders, c.clubReminders);

        SubscribedCalendars calendars = home.calendars();
        AppointmentReminders reminders(home.dir.path());
        reminders.rebuild(calendars, QDate(2027, 3, 9));
        EXPECT_EQ(shown(reminders.schedule()), c.expected);
    }
}

TEST(Reminders, ClaimsAreSharedAndOldOnesForgotten)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Data"));
    const QDateTime now = at(10, 12, 0);
    EXPECT_EQ(ClaimReminders(dir.path(), {"a", "b"}, now), (QStringList{"a", "b"}));
    EXPECT_EQ(ClaimReminders(dir.path(), {"b", "c"}, now), QStringList{"c"});
    // Four days on, the record of "a" is gone (it can no longer be due).
    EXPECT_EQ(ClaimReminders(dir.path(), {"a"}, now.addDays(4)), QStringList{"a"});

    Reminder r;
    r.title = QStringLiteral("Dentist");
    r.date = QDate(2027, 3, 10);
    r.time = QTime(14, 30);
    r.leadMinutes = 15;
    r.calendar = QStringLiteral("Mine");
    EXPECT_EQ(r.noticeText(true), QStringLiteral("Wednesday 10 March 2027, 14:30 (in 15 minutes) - Mine"));
    r.missed = true;
    EXPECT_EQ(r.noticeTitle(), QStringLiteral("Missed: Dentist"));
    EXPECT_EQ(r.noticeText(false), QStringLiteral("Wednesday 10 March 2027, 2:30 pm - Mine"));
}

} // namespace
} // namespace events
