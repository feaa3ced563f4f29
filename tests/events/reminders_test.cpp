// Appointment reminders: when each alarm is due, missed ones, and that each
// is shown once across restarts and programs.

#include "events/appointments.h"
#include "events/reminders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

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
    // Snoozed: the same reminder five minutes later, once.
    Reminder r;
    r.title = QStringLiteral("Dentist");
    r.key = QStringLiteral("k");
    again.snooze(r, at(24, 18, 31), 5);
    EXPECT_EQ(shown(again.take(at(24, 18, 35), at(24, 18, 35))), QStringList());
    EXPECT_EQ(shown(again.take(at(24, 18, 36), at(24, 18, 36))), QStringList{"Dentist 0"});
    EXPECT_EQ(shown(again.take(at(24, 18, 37), at(24, 18, 37))), QStringList());

    const Reminder& first = reminders.schedule().front();
    EXPECT_EQ(first.noticeTitle(), QStringLiteral("Reminder: Dentist"));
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
