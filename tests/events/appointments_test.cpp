// Appointments: fields <-> VEVENT text, every repeat kind through the
// subscribed calendars' expansion, changes and deletions of occurrences, and
// local calendar folders on disk.

#include "events/appointments.h"

#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

namespace events {
namespace {

// A fixed current time handed to every write and change, so the results do not depend on the real
// clock.
const QDateTime kNow(QDate(2027, 3, 1), QTime(9, 0), QTimeZone::utc());

// Maps every instant to UTC, so the expected strings in these tests are UTC times.
ToHomeTime utcHome()
{
    return [](const QDateTime& utc) { return utc.toUTC(); };
}

// The base appointment: 14:30 to 15:15 Berlin time on Wednesday 10 March 2027, not repeating, with
// no reminders; each test changes what it needs.
Appointment meeting()
{
    Appointment a;
    a.uid = QStringLiteral("meeting-1@test");
    a.title = QStringLiteral("Dentist");
    a.startDate = QDate(2027, 3, 10);
    a.startTime = QTime(14, 30);
    a.endDate = QDate(2027, 3, 10);
    a.endTime = QTime(15, 15);
    a.zone = QStringLiteral("Europe/Berlin");
    return a;
}

// "YYYY-MM-DD HH:MM" (home time: UTC here) or "YYYY-MM-DD" per occurrence.
QStringList starts(const QByteArray& text, int year)
{
    // Expands one year of the text into a calendar named "Mine"; the strings come out in the order
    // of e.items.
    const Expansion e = ExpandCalendar(text, year, utcHome(), QStringLiteral("Mine"), Qt::blue);
    QStringList out;
    for (const SubscribedOccurrence& o : e.items)
        out << o.date.toString(Qt::ISODate) + (o.time ? o.time->toString(QStringLiteral(" HH:mm")) : QString());
    return out;
}

// Each case changes one aspect of meeting(), writes it to text and reads it back; the result must
// equal what was written.
TEST(Appointment, EachKindOfFieldSurvivesTheRoundTrip)
{
    struct Case {
        const char* what;
        std::function<void(Appointment&)> change;
    };
    const std::vector<Case> cases = {
        {"timed in a zone", [](Appointment&) {}},
        {"floating", [](Appointment& a) { a.zone.clear(); }},
        {"UTC", [](Appointment& a) { a.zone = QStringLiteral("UTC"); }},
        {"all day", [](Appointment& a) { a.allDay = true, a.startTime = a.endTime = QTime(), a.zone.clear(); }},
        {"several days", [](Appointment& a) {
             // An all-day appointment from 10 to 13 March, with no times and no zone.
             a.allDay = true, a.startTime = a.endTime = QTime(), a.zone.clear(), a.endDate = QDate(2027, 3, 13);
         }},
        {"overnight", [](Appointment& a) { a.endDate = QDate(2027, 3, 11), a.endTime = QTime(2, 0); }},
        {"place and notes", [](Appointment& a) {
             a.location = QStringLiteral("Hauptstraße 5, Berlin");
             a.notes = QStringLiteral("Bring the card;\nask about the bill, twice");
         }},
        {"reminders", [](Appointment& a) { a.reminders = {0, 15, 60, 2880, 95}; }},
        {"daily", [](Appointment& a) { a.repeat.kind = RepeatKind::Daily, a.repeat.count = 5; }},
        {"weekdays", [](Appointment& a) { a.repeat.kind = RepeatKind::Weekdays; }},
        {"weekly on days", [](Appointment& a) {
             a.repeat.kind = RepeatKind::Weekly, a.repeat.every = 2, a.repeat.weekdays = {0, 2};
             a.repeat.until = QDate(2027, 6, 30);
         }},
        {"monthly by date", [](Appointment& a) { a.repeat.kind = RepeatKind::MonthlyByDate; }},
        {"monthly by weekday", [](Appointment& a) { a.repeat.kind = RepeatKind::MonthlyByWeekday; }},
        {"yearly", [](Appointment& a) { a.repeat.kind = RepeatKind::Yearly, a.repeat.every = 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Appointment a = meeting();
        c.change(a);
        // Sorted first, because the equality below expects the reminders in ascending order.
        std::sort(a.reminders.begin(), a.reminders.end());
        // The empty second argument means there is no earlier text to keep anything from.
        const QByteArray text = WriteAppointment(a, {}, kNow);
        QString error;
        // On failure ReadAppointment fills error, which the assertion prints.
        const std::optional<Appointment> back = ReadAppointment(text, a.uid, &error);
        ASSERT_TRUE(back) << error.toStdString();
        // On a mismatch the written text is printed, to show which field was lost.
        EXPECT_EQ(*back, a) << text.toStdString();
    }
}

TEST(Appointment, TextCarriesZoneAlarmAndKeepsWhatItDoesNotEdit)
{
    Appointment a = meeting();
    a.reminders = {15};
    const QByteArray first = WriteAppointment(a, {}, kNow);
    // A zoned time is written as local time with a TZID parameter, not converted to UTC.
    EXPECT_TRUE(first.contains("DTSTART;TZID=Europe/Berlin:20270310T143000")) << first.toStdString();
    // The zone as two yearly rules, as the zone database has them.
    EXPECT_TRUE(first.contains("BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin")) << first.toStdString();
    // Daylight time starts on the last Sunday of March (BYDAY=-1SU in month 3).
    EXPECT_TRUE(first.contains("RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3")) << first.toStdString();
    // Exactly one DAYLIGHT block, so the zone is given as one standard and one daylight rule.
    EXPECT_EQ(first.count("BEGIN:DAYLIGHT"), 1);
    // A 15-minute reminder becomes a display alarm with a negative 15-minute trigger.
    EXPECT_TRUE(first.contains("TRIGGER:-PT15M")) << first.toStdString();
    EXPECT_TRUE(first.contains("ACTION:DISPLAY"));

    // Another client's additions: an attendee, an X- property, an e-mail
    // alarm and its own zone definition.
    QByteArray theirs = first;
    // Properties this code does not edit are inserted before END:VEVENT: an attendee, an X-
    // property and an e-mail alarm with its own attendee.
    theirs.replace("END:VEVENT", "ATTENDEE;CN=Ann:mailto:ann@example.org\r\nX-THEIRS:kept\r\n"
                                 "BEGIN:VALARM\r\nACTION:EMAIL\r\nTRIGGER:-P1D\r\nSUMMARY:x\r\nDESCRIPTION:y\r\n"
                                 "ATTENDEE:mailto:me@example.org\r\nEND:VALARM\r\nEND:VEVENT");
    // A second zone definition, added before END:VCALENDAR.
    theirs.replace("END:VCALENDAR", "BEGIN:VTIMEZONE\r\nTZID:Server/Zone\r\nBEGIN:STANDARD\r\n"
                                    "DTSTART:19700101T000000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\n"
                                    "END:STANDARD\r\nEND:VTIMEZONE\r\nEND:VCALENDAR");
    a.title = QStringLiteral("Dentist, moved");
    a.startTime = QTime(16, 0);
    a.endTime = QTime(16, 30);
    a.reminders = {5};
    // The second write gets the earlier text and a time one minute later.
    const QByteArray second = WriteAppointment(a, theirs, kNow.addSecs(60));
    // All the foreign parts survive the rewrite, and SEQUENCE:1 shows the rewrite counted as a
    // change.
    for (const char* kept : {"ATTENDEE;CN=Ann", "X-THEIRS:kept", "ACTION:EMAIL", "TZID:Server/Zone", "SEQUENCE:1"})
        EXPECT_TRUE(second.contains(kept)) << kept << "\n" << second.toStdString();
    // The display alarm is replaced, not added beside the old one.
    EXPECT_FALSE(second.contains("TRIGGER:-PT15M"));
    EXPECT_TRUE(second.contains("TRIGGER:-PT5M"));
    // The Berlin zone is still defined once, not again on each write.
    EXPECT_EQ(second.count("BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin"), 1);
    EXPECT_EQ(ReadAppointment(second, a.uid)->title, QStringLiteral("Dentist, moved"));
    // Berlin is UTC+1 in March before the change: the expansion in UTC.
    EXPECT_EQ(starts(second, 2027), QStringList{QStringLiteral("2027-03-10 15:00")});
}

TEST(Appointment, EachRepeatKindExpandsAsMeant)
{
    struct Case {
        const char* what;
        Repeat repeat;
        QStringList first; // the first dates in 2027
        int total;         // occurrences in 2027
    };
    // With count 0 and an invalid until the series has no end of its own, so only the end of the
    // year stops it: Wednesdays from 10 March give 43 in 2027.
    auto rep = [](RepeatKind k, int every = 1, QList<int> days = {}, QDate until = {}, int count = 0) {
        Repeat r;
        r.kind = k, r.every = every, r.weekdays = days, r.until = until, r.count = count;
        return r;
    };
    // Wednesday 10 March 2027, all day (so the dates are the days themselves).
    const std::vector<Case> cases = {
        {"once", rep(RepeatKind::None), {"2027-03-10"}, 1},
        {"daily, 4 times", rep(RepeatKind::Daily, 1, {}, {}, 4), {"2027-03-10", "2027-03-11", "2027-03-12"}, 4},
        {"every 3 days until", rep(RepeatKind::Daily, 3, {}, QDate(2027, 3, 20)),
         {"2027-03-10", "2027-03-13", "2027-03-16"}, 4},
        {"weekdays", rep(RepeatKind::Weekdays, 1, {}, QDate(2027, 3, 16)),
         {"2027-03-10", "2027-03-11", "2027-03-12", "2027-03-15"}, 5},
        {"fortnightly Mon and Wed", rep(RepeatKind::Weekly, 2, {0, 2}, {}, 4),
         {"2027-03-10", "2027-03-22", "2027-03-24", "2027-04-05"}, 4},
        {"weekly on its own day", rep(RepeatKind::Weekly), {"2027-03-10", "2027-03-17"}, 43},
        {"monthly by date", rep(RepeatKind::MonthlyByDate), {"2027-03-10", "2027-04-10", "2027-05-10"}, 10},
        {"monthly, second Wednesday", rep(RepeatKind::MonthlyByWeekday),
         {"2027-03-10", "2027-04-14", "2027-05-12"}, 10},
        {"yearly", rep(RepeatKind::Yearly), {"2027-03-10"}, 1},
    };
    // Worked counts: every 3 days until 20 March gives 10, 13, 16 and 19; weekdays until 16 March
    // gives five, so the until day is included; monthly by date gives one for each month from
    // March to December.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Appointment a = meeting();
        // All day, with no zone, so each string is just the date and needs no conversion.
        a.allDay = true, a.startTime = a.endTime = QTime(), a.zone.clear();
        a.repeat = c.repeat;
        const QStringList got = starts(WriteAppointment(a, {}, kNow), 2027);
        ASSERT_GE(got.size(), c.first.size());
        EXPECT_EQ(got.mid(0, c.first.size()), c.first);
        EXPECT_EQ(got.size(), c.total);
    }
    // The last week of the month stays the last.
    Appointment last = meeting();
    // 29 March is the fifth Monday; the next one is 26 April, the last but fourth Monday of April.
    // 14:30 Berlin is 12:30 UTC, as daylight time has begun on 28 March.
    last.startDate = last.endDate = QDate(2027, 3, 29); // the last Monday
    last.repeat.kind = RepeatKind::MonthlyByWeekday;
    EXPECT_EQ(starts(WriteAppointment(last, {}, kNow), 2027).mid(0, 2),
              (QStringList{"2027-03-29 12:30", "2027-04-26 12:30"}));
    // A zoned series' end date counts on its own clock.
    Appointment late = meeting();
    // 23:30 in Berlin is 22:30 UTC the same day; daily until 12 March gives exactly 10, 11 and 12.
    late.startTime = QTime(23, 30), late.endTime = QTime(23, 45);
    late.repeat = rep(RepeatKind::Daily, 1, {}, QDate(2027, 3, 12));
    EXPECT_EQ(starts(WriteAppointment(late, {}, kNow), 2027).size(), 3);
}

TEST(Appointment, OccurrenceChangesAndDeletions)
{
    Appointment weekly = meeting();
    weekly.repeat.kind = RepeatKind::Weekly;
    weekly.repeat.count = 5; // 10, 17, 24, 31 March, 7 April
    const QByteArray text = WriteAppointment(weekly, {}, kNow);
    const QString uid = weekly.uid;
    const QDate third(2027, 3, 24);

    // The occurrence on the third date comes back as an appointment of its own, dated that day and
    // not repeating.
    Appointment moved = *OccurrenceAppointment(text, uid, third);
    EXPECT_EQ(moved.startDate, third);
    EXPECT_EQ(moved.repeat.kind, RepeatKind::None);
    // 09:00 Berlin on 24 March is 08:00 UTC, still in winter time.
    moved.startTime = QTime(9, 0), moved.endTime = QTime(9, 30);
    moved.title = QStringLiteral("Dentist (early)");

    struct Case {
        const char* what;
        SeriesChange change;
        QStringList expected; // every occurrence of both texts, UTC
    };
    const std::vector<Case> cases = {
        {"edit this one", EditOccurrence(text, uid, third, OccurrenceScope::This, moved, kNow),
         {"2027-03-10 13:30", "2027-03-17 13:30", "2027-03-24 08:00", "2027-03-31 12:30", "2027-04-07 12:30"}},
        {"edit this and following", EditOccurrence(text, uid, third, OccurrenceScope::Following, moved, kNow),
         {"2027-03-10 13:30", "2027-03-17 13:30", "2027-03-24 08:00"}},
        {"edit all", EditOccurrence(text, uid, third, OccurrenceScope::All, [&] {
             Appointment all = weekly;
             all.startTime = QTime(10, 0), all.endTime = QTime(10, 30);
             return all;
         }(), kNow),
         {"2027-03-10 09:00", "2027-03-17 09:00", "2027-03-24 09:00", "2027-03-31 08:00", "2027-04-07 08:00"}},
        {"delete this one", DeleteOccurrence(text, uid, third, OccurrenceScope::This, kNow),
         {"2027-03-10 13:30", "2027-03-17 13:30", "2027-03-31 12:30", "2027-04-07 12:30"}},
        {"delete this and following", DeleteOccurrence(text, uid, third, OccurrenceScope::Following, kNow),
         {"2027-03-10 13:30", "2027-03-17 13:30"}},
        {"delete all", DeleteOccurrence(text, uid, third, OccurrenceScope::All, kNow), {}},
    };
    // Each change may give two texts, the changed original and a split-off series; both are
    // expanded together. 14:30 Berlin is 13:30 UTC up to 24 March and 12:30 from 31 March on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.change.error.isEmpty()) << c.change.error.toStdString();
        EXPECT_EQ(starts(c.change.text + c.change.newSeries, 2027), c.expected) << c.change.text.toStdString();
    }
    // Split with the series' own count, the two keep its five occurrences.
    Appointment goesOn = moved;
    // Keeps the series' own count of 5.
    goesOn.repeat = weekly.repeat;
    // Split at the third of five occurrences: the original keeps 10 and 17 March, and the new
    // series takes the other three.
    const SeriesChange counted = EditOccurrence(text, uid, third, OccurrenceScope::Following, goesOn, kNow);
    EXPECT_EQ(starts(counted.text + counted.newSeries, 2027).size(), 5);
    EXPECT_TRUE(counted.newSeries.contains("COUNT=3")) << counted.newSeries.toStdString();
    // The split series is a new event that does not repeat (as asked), with its own UID.
    const SeriesChange split = cases[1].change;
    EXPECT_FALSE(split.newUid.isEmpty());
    EXPECT_NE(split.newUid, uid);
    EXPECT_TRUE(split.newSeries.contains(split.newUid.toUtf8()));
    // The override is keyed by the replaced occurrence's original start, in the series' zone.
    EXPECT_TRUE(cases[0].change.text.contains("RECURRENCE-ID;TZID=Europe/Berlin:20270324T143000"));
    // Deleting a single occurrence excludes its original start.
    EXPECT_TRUE(cases[3].change.text.contains("EXDATE;TZID=Europe/Berlin:20270324T143000"));
    // Deleting all leaves empty text.
    EXPECT_TRUE(cases[5].change.text.isEmpty()); // the file goes

    // An override is found again by the day it replaces, and a deleted
    // occurrence takes its override with it.
    const QByteArray overridden = cases[0].change.text;
    EXPECT_EQ(OccurrenceAppointment(overridden, uid, third)->title, QStringLiteral("Dentist (early)"));
    // Deleting the overridden day drops both the occurrence and its override, so four of five
    // remain.
    const SeriesChange gone = DeleteOccurrence(overridden, uid, third, OccurrenceScope::This, kNow);
    EXPECT_EQ(starts(gone.text, 2027).size(), 4);
    EXPECT_FALSE(gone.text.contains("RECURRENCE-ID"));
    // No occurrence on a day outside the series.
    EXPECT_FALSE(DeleteOccurrence(text, uid, QDate(2027, 3, 25), OccurrenceScope::This, kNow).error.isEmpty());
    // 14 April lies after the fifth and last occurrence on 7 April.
    EXPECT_FALSE(IsOccurrenceDay(text, uid, QDate(2027, 4, 14)));
    EXPECT_TRUE(IsOccurrenceDay(text, uid, QDate(2027, 4, 7)));
}

TEST(Appointment, ChecksAndTexts)
{
    Appointment bad = meeting();
    // A title of only spaces counts as no title.
    bad.title = QStringLiteral("  ");
    EXPECT_FALSE(CheckAppointment(bad).isEmpty());
    bad = meeting();
    bad.zone = QStringLiteral("Nowhere/Special");
    EXPECT_FALSE(CheckAppointment(bad).isEmpty());
    bad = meeting();
    // 10:00 is before the 14:30 start on the same day.
    bad.endTime = QTime(10, 0);
    EXPECT_FALSE(CheckAppointment(bad).isEmpty());
    EXPECT_TRUE(CheckAppointment(meeting()).isEmpty());

    // Suffixes m, h, d and w give minutes, hours, days and weeks, and a bare number is minutes: 2d
    // is 2 × 1440 = 2880, 1w is 10080. Text that is no number, negative numbers and 99d give no
    // value.
    const std::vector<std::pair<const char*, std::optional<int>>> leads = {
        {"0", 0}, {"15m", 15}, {"15", 15}, {"1h", 60}, {"2d", 2880}, {"1w", 10080}, {"x", std::nullopt},
        {"-5", std::nullopt}, {"99d", std::nullopt}};
    for (const auto& [text, minutes] : leads)
        EXPECT_EQ(ParseReminder(QString::fromLatin1(text)), minutes) << text;
    EXPECT_EQ(ReminderText(0), QStringLiteral("at the start"));
    // 90 minutes is put as whole hours and the minutes left over.
    EXPECT_EQ(ReminderText(90), QStringLiteral("1 hour 30 minutes before"));
    EXPECT_EQ(ReminderText(2880), QStringLiteral("2 days before"));
    Appointment weekly = meeting();
    weekly.repeat.kind = RepeatKind::Weekly;
    weekly.repeat.weekdays = {0, 2};
    weekly.repeat.until = QDate(2027, 6, 30);
    // The until date is written day first, as dd/MM/yyyy.
    EXPECT_EQ(RepeatText(weekly), QStringLiteral("Every week on Monday, Wednesday until 30/06/2027"));
    // An ordinary UID is used as the file name, with .ics added.
    EXPECT_EQ(AppointmentFileName(QStringLiteral("abc-1@x.org")), QStringLiteral("abc-1@x.org.ics"));
    // A UID holding path parts is not used as it stands; the name made from it is 44 characters
    // long.
    EXPECT_EQ(AppointmentFileName(QStringLiteral("../evil/uid")).size(), 44);
}

TEST(LocalCalendar, MadeSavedChangedAndImported)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QDir(home.path()).mkpath(QStringLiteral("Data"));
    Subscription made;
    // An empty string means success; made is filled with the new calendar's entry.
    ASSERT_EQ(CreateLocalCalendar(home.path(), QStringLiteral("Home life"), Qt::darkGreen, &made), QString());
    EXPECT_TRUE(made.writable);
    // The folder name is the calendar name in lower case with a hyphen for the space, under My
    // Calendars.
    EXPECT_TRUE(made.source.endsWith(QStringLiteral("/My Calendars/home-life"))) << made.source.toStdString();
    EXPECT_TRUE(QFileInfo(made.source).isDir());
    // A name that differs only in case is refused with an error.
    EXPECT_FALSE(CreateLocalCalendar(home.path(), QStringLiteral("home LIFE"), Qt::red).isEmpty());
    // The lookup ignores case as well.
    const WritableCalendar found = FindWritableCalendar(home.path(), QStringLiteral("HOME LIFE"));
    ASSERT_TRUE(found.error.isEmpty()) << found.error.toStdString();
    EXPECT_TRUE(found.calendar.writable);
    const QString folder = found.calendar.source;

    Appointment a = meeting();
    a.uid.clear();
    a.repeat.kind = RepeatKind::Weekly;
    a.reminders = {15};
    // With no UID, saving makes one and stores it in a, which is passed by reference.
    ASSERT_EQ(SaveAppointment(folder, a, kNow), QString());
    ASSERT_FALSE(a.uid.isEmpty());
    // The file is named by AppointmentFileName of the new UID.
    EXPECT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + AppointmentFileName(a.uid)));
    // A state file of a sync tool beside it is neither read nor touched.
    QFile state(folder + QStringLiteral("/.sync-state"));
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.write("state");
    state.close();

    // The calendar shows through the subscription machinery.
    SubscribedCalendars shown(home.path(), utcHome());
    // 17 March is the second week of the weekly series.
    const std::vector<SubscribedOccurrence> day = shown.onDay(QDate(2027, 3, 17));
    ASSERT_EQ(day.size(), 1u);
    EXPECT_EQ(day[0].uid, a.uid);
    EXPECT_EQ(day[0].instanceDate, QDate(2027, 3, 17));
    EXPECT_EQ(day[0].calendar, QStringLiteral("Home life"));

    QString newUid;
    // LoadEventText gives the raw file text, from which the 24 March occurrence is taken as its
    // own appointment.
    Appointment later = *OccurrenceAppointment(LoadEventText(folder, a.uid), a.uid, QDate(2027, 3, 24));
    later.title = QStringLiteral("Dentist, new practice");
    later.repeat.kind = RepeatKind::Weekly;
    // A "this and following" change gives the rest of the series a new UID, reported through
    // newUid.
    ASSERT_EQ(ChangeOccurrence(folder, a.uid, QDate(2027, 3, 24), OccurrenceScope::Following, later, kNow, &newUid),
              QString());
    ASSERT_FALSE(newUid.isEmpty());
    EXPECT_EQ(LoadAppointment(folder, newUid)->title, QStringLiteral("Dentist, new practice"));
    // Any occurrence date of the series serves when deleting all; the file goes with it.
    ASSERT_EQ(DeleteAppointment(folder, a.uid, QDate(2027, 3, 10), OccurrenceScope::All, kNow), QString());
    EXPECT_FALSE(LoadAppointment(folder, a.uid));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/.sync-state")));
    // An unknown UID gives an error.
    EXPECT_FALSE(DeleteAppointment(folder, QStringLiteral("nobody"), QDate(2027, 3, 10), OccurrenceScope::All, kNow)
                     .isEmpty());

    // An import keeps time, zone, place, alarm and overrides, one file per UID.
    const QByteArray imported =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//EN\r\n"
        "BEGIN:VTIMEZONE\r\nTZID:Their Zone\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
        "TZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
        "BEGIN:VEVENT\r\nUID:imp-1\r\nDTSTAMP:20270101T000000Z\r\nSUMMARY:Board\r\nLOCATION:Room 4\r\n"
        "DTSTART;TZID=Their Zone:20270405T143000\r\nDTEND;TZID=Their Zone:20270405T153000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Board\r\nTRIGGER:-PT10M\r\nEND:VALARM\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:imp-1\r\nDTSTAMP:20270101T000000Z\r\nSUMMARY:Board (moved)\r\n"
        "RECURRENCE-ID;TZID=Their Zone:20270412T143000\r\n"
        "DTSTART;TZID=Their Zone:20270413T143000\r\nDTEND;TZID=Their Zone:20270413T153000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nSUMMARY:No uid\r\nDTSTART;VALUE=DATE:20270501\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // The import holds their own zone at +03:00, a weekly series of three from 5 April, an
    // override moving 12 April to 13 April, and an event without a UID.
    const CalendarImport result = ImportIntoCalendar(folder, imported, kNow);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    // events is 2 for these three VEVENTs, one of which has no UID.
    EXPECT_EQ(result.events, 2);
    const QByteArray board = LoadEventText(folder, QStringLiteral("imp-1"));
    EXPECT_TRUE(board.contains("TZID:Their Zone"));
    // 14:30 at +03:00 is 11:30 UTC; the override puts the second on 13 April, and the third falls
    // on 19 April.
    EXPECT_EQ(starts(board, 2027), (QStringList{"2027-04-05 11:30", "2027-04-13 11:30", "2027-04-19 11:30"}));
    const std::optional<Appointment> boardAppointment = LoadAppointment(folder, QStringLiteral("imp-1"));
    ASSERT_TRUE(boardAppointment);
    EXPECT_EQ(boardAppointment->location, QStringLiteral("Room 4"));
    EXPECT_EQ(boardAppointment->reminders, std::vector<int>{10});
    // Text that is no calendar at all gives an error.
    EXPECT_FALSE(ImportIntoCalendar(folder, "not a calendar", kNow).error.isEmpty());
}

// The program folder moved or copied elsewhere (a backup put back, a
// portable copy) keeps its own calendars: they are listed by their place in
// it, and nothing is written where it was. A list written before, with full
// paths, is still read as it is.
TEST(LocalCalendar, TheProgramFolderMovedKeepsItsCalendars)
{
    QTemporaryDir parent;
    const QString before = parent.filePath(QStringLiteral("before"));
    const QString after = parent.filePath(QStringLiteral("after"));
    QDir().mkpath(before + QStringLiteral("/Data"));
    ASSERT_EQ(CreateLocalCalendar(before, QStringLiteral("Mine"), Qt::blue), QString());
    const QByteArray list = platform::readTextFile(before + QStringLiteral("/Data/Calendars.ini")).text.toUtf8();
    // The list holds the source relative to the program folder, with backslashes and CRLF line
    // ends.
    EXPECT_TRUE(list.contains("Source=Data\\My Calendars\\mine\r\n")) << list.constData();

    ASSERT_TRUE(QDir().rename(before, after));
    const WritableCalendar moved = FindWritableCalendar(after, QStringLiteral("Mine"));
    ASSERT_TRUE(moved.error.isEmpty()) << moved.error.toStdString();
    // The relative source resolves against the folder's new place.
    EXPECT_EQ(moved.calendar.source, after + QStringLiteral("/Data/My Calendars/mine"));
    Appointment a = meeting();
    a.uid.clear();
    ASSERT_EQ(SaveAppointment(moved.calendar.source, a, kNow), QString());
    // Saving did not make the old folder again.
    EXPECT_FALSE(QFileInfo::exists(before));
    SubscribedCalendars shown(after, utcHome());
    EXPECT_EQ(shown.onDay(a.startDate).size(), 1u);

    // Full paths, as lists of earlier versions hold them, are read as they are.
    const QString elsewhere = parent.filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    QFile old(after + QStringLiteral("/Data/Calendars.ini"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // An entry with an absolute path, written by hand into the list.
    old.write(QStringLiteral("[Calendar 1]\r\nName=Old\r\nSource=%1\r\nWritable=1\r\n").arg(elsewhere).toUtf8());
    old.close();
    EXPECT_EQ(FindWritableCalendar(after, QStringLiteral("Old")).calendar.source, elsewhere);
}

} // namespace
} // namespace events
