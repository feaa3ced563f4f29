// orvane-cli calendars new-local, appointment-add, appointments,
// appointment-delete and appointment-import on a copy of the shipped program
// folder (home London).

#include "cli_runner.h"
#include "factory_home.h"

#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class AppointmentsCli : public FactoryHomeTest {
protected:
    QStringList withHome(QStringList args) const { return at("2027-03-01 09:00:00", args); }
    QJsonArray listed(const QString& from, const QString& to) const
    {
        return runCliJson(withHome({"appointments", from, to}))["appointments"].toArray();
    }
    QStringList starts(const QString& from, const QString& to) const
    {
        QStringList out;
        for (const QJsonValue& v : listed(from, to))
            out << v.toObject()["start"].toString();
        return out;
    }
};

TEST_F(AppointmentsCli, AddListDeleteAndImport)
{
    CliRun r = runCli(withHome({"calendars", "new-local", "Home"}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.trimmed().endsWith("/My Calendars/home")) << r.out.toStdString();
    EXPECT_EQ(runCli(withHome({"calendars", "new-local", "HOME"})).exitCode, 1);

    r = runCli(withHome({"appointment-add", "Home", "--title", "Choir", "--start", "2027-03-03 19:00", "--end",
                         "21:00", "--zone", "Europe/Paris", "--location", "Hall", "--repeat", "weekly", "--count",
                         "4", "--remind", "15m,1d"}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString uid = r.out.trimmed();
    ASSERT_FALSE(uid.isEmpty());
    // Paris is an hour ahead of London in March until the 28th, then too.
    EXPECT_EQ(starts("2027-03-01", "2027-04-30"),
              (QStringList{"2027-03-03T18:00:00+00:00", "2027-03-10T18:00:00+00:00", "2027-03-17T18:00:00+00:00",
                           "2027-03-24T18:00:00+00:00"}));
    const QJsonObject first = listed("2027-03-03", "2027-03-03").at(0).toObject();
    EXPECT_EQ(first["uid"].toString(), uid);
    EXPECT_EQ(first["calendar"].toString(), "Home");
    EXPECT_EQ(first["end"].toString(), "2027-03-03T20:00:00+00:00");
    // The agenda lists it with the scheme's events, by UID.
    const QJsonArray agenda = runCliJson(withHome({"agenda", "2027-03-10", "2027-03-10"}))["items"].toArray();
    EXPECT_TRUE(std::any_of(agenda.begin(), agenda.end(),
                            [&](const QJsonValue& v) { return v.toObject()["uid"].toString() == uid; }));

    // The calendars list counts the local calendar's events as they are
    // now (it is never refreshed).
    r = runCli(withHome({"calendars"}));
    EXPECT_TRUE(r.out.contains(QRegularExpression("^Home\ton\t.*\t1 events\t", QRegularExpression::MultilineOption)))
        << r.out.toStdString();

    // The file holds the zone, the place and the alarms.
    const QString name = QStringLiteral("Data/My Calendars/home/") + uid + QStringLiteral(".ics");
    const QByteArray text = file(name);
    for (const char* part : {"DTSTART;TZID=Europe/Paris:20270303T190000", "LOCATION:Hall", "TRIGGER:-PT15M",
                             "TRIGGER:-P1D", "BEGIN:VTIMEZONE"})
        EXPECT_TRUE(text.contains(part)) << part;

    ASSERT_EQ(runCli(withHome({"appointment-delete", "Home", uid, "--occurrence", "2027-03-10", "--scope", "this"}))
                  .exitCode,
              0);
    EXPECT_EQ(starts("2027-03-01", "2027-04-30").size(), 3);
    r = runCli(withHome({"appointment-delete", "Home", uid, "--occurrence", "2027-03-11", "--scope", "this"}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("no occurrence on 2027-03-11")) << r.err.toStdString();
    ASSERT_EQ(runCli(withHome({"appointment-delete", "Home", uid})).exitCode, 0);
    EXPECT_TRUE(listed("2027-03-01", "2027-04-30").isEmpty());
    EXPECT_FALSE(QFile::exists(path(name)));

    // An imported timed event keeps its time, place and alarm.
    put(QStringLiteral("invite.ics"),
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//EN\r\nBEGIN:VEVENT\r\nUID:inv-1\r\nDTSTAMP:20270101T000000Z\r\n"
        "SUMMARY:Board\r\nLOCATION:Room 4\r\nDTSTART:20270305T143000Z\r\nDTEND:20270305T153000Z\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Board\r\nTRIGGER:-PT10M\r\nEND:VALARM\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n");
    r = runCli(withHome({"appointment-import", "Home", path(QStringLiteral("invite.ics"))}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "1 events put into \"Home\".\n");
    EXPECT_EQ(starts("2027-03-05", "2027-03-05"), QStringList{"2027-03-05T14:30:00+00:00"});
}

TEST_F(AppointmentsCli, RefusalsAndUsageErrors)
{
    ASSERT_EQ(runCli(withHome({"calendars", "add", "Ro", path(QStringLiteral("Data"))})).exitCode, 0);
    ASSERT_EQ(runCli(withHome({"calendars", "new-local", "Home"})).exitCode, 0);
    struct Refusal {
        QStringList args;
        int exit;
        const char* message;
    };
    const Refusal refusals[] = {
        {{"appointment-add", "Nobody", "--title", "X", "--start", "2027-03-03 10:00"}, 1, "no calendar named"},
        {{"appointment-add", "Ro", "--title", "X", "--start", "2027-03-03 10:00"}, 1, "cannot be written to"},
        {{"appointment-add", "Home", "--title", "X", "--start", "2027-03-03 10:00", "--zone", "Mars/Base"}, 1,
         "not a time zone"},
        {{"appointment-add", "Home", "--title", "X", "--start", "2027-03-03 10:00", "--end", "09:00"}, 1,
         "The end is before the start."},
        {{"appointment-add", "Home", "--start", "2027-03-03 10:00"}, 2, "needs --title"},
        {{"appointment-add", "Home", "--title", "X", "--start", "03/03/2027"}, 2, "--start takes"},
        {{"appointment-add", "Home", "--title", "X", "--start", "2027-03-03", "--repeat", "fortnightly"}, 2,
         "--repeat takes"},
        {{"appointment-add", "Home", "--title", "X", "--start", "2027-03-03", "--count", "3"}, 2,
         "go with --repeat"},
        {{"appointment-add", "Home", "--title", "X", "--start", "2027-03-03", "--remind", "soon"}, 2,
         "--remind takes"},
        {{"appointment-delete", "Home"}, 2, "a calendar name and a UID"},
        {{"appointment-delete", "Home", "u", "--scope", "following"}, 2, "needs --occurrence"},
        {{"appointments", "2027-03-05", "2027-03-01"}, 2, "not before its first"},
    };
    for (const Refusal& c : refusals) {
        const CliRun r = runCli(withHome(c.args));
        EXPECT_EQ(r.exitCode, c.exit) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << c.args.join(' ').toStdString() << ": "
                                                              << r.err.toStdString();
    }
}

// appointment edit UID changes only the options given: each case edits a
// fresh weekly series (Wednesdays 19:00-21:00 London from 3 March 2027,
// four times, at the Hall, reminded 15 minutes before) and then finds the
// parts it expects in the event's file and misses those it replaced.
TEST_F(AppointmentsCli, EditChangesOnlyTheOptionsGiven)
{
    ASSERT_EQ(runCli(withHome({"calendars", "new-local", "Home"})).exitCode, 0);
    struct Case {
        QStringList edit;
        QStringList present;
        QStringList absent;
    };
    const Case cases[] = {
        {{"--title", "Choir practice"},
         {"SUMMARY:Choir practice", "LOCATION:Hall", "DTSTART;TZID=Europe/London:20270303T190000", "TRIGGER:-PT15M"},
         {"SUMMARY:Choir\r\n"}},
        {{"--start", "2027-03-04 18:00"},
         {"DTSTART;TZID=Europe/London:20270304T180000", "DTEND;TZID=Europe/London:20270304T200000"},
         {"20270303T190000"}},
        {{"--start", "2027-03-05"}, {"DTSTART;TZID=Europe/London:20270305T190000"}, {"VALUE=DATE"}},
        {{"--end", "22:00"},
         {"DTSTART;TZID=Europe/London:20270303T190000", "DTEND;TZID=Europe/London:20270303T220000"},
         {"T210000"}},
        {{"--all-day"}, {"DTSTART;VALUE=DATE:20270303", "SUMMARY:Choir"}, {"TZID=Europe/London:2027"}},
        {{"--all-day", "--end", "2027-03-04"}, {"DTSTART;VALUE=DATE:20270303", "DTEND;VALUE=DATE:20270305"}, {}},
        {{"--zone", "Europe/Paris"},
         {"DTSTART;TZID=Europe/Paris:20270303T190000", "TZID:Europe/Paris"},
         {"TZID=Europe/London:2027"}},
        {{"--location", "", "--notes", "Bring music"}, {"DESCRIPTION:Bring music", "SUMMARY:Choir"}, {"\nLOCATION:"}},
        {{"--repeat", "daily", "--count", "2"}, {"FREQ=DAILY", "COUNT=2"}, {"FREQ=WEEKLY"}},
        {{"--repeat", "weekly", "--every", "2"}, {"FREQ=WEEKLY", "INTERVAL=2", "COUNT=4"}, {}},
        {{"--until", "2027-03-17"}, {"FREQ=WEEKLY", "UNTIL=20270317"}, {"COUNT="}},
        {{"--repeat", "none"}, {"SUMMARY:Choir"}, {"COUNT=4", "FREQ=WEEKLY"}},
        {{"--remind", "5", "--remind", "1h,1d"}, {"TRIGGER:-PT5M", "TRIGGER:-PT1H", "TRIGGER:-P1D"}, {"-PT15M"}},
        {{"--remind", "none"}, {"SUMMARY:Choir"}, {"VALARM"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString uid = QStringLiteral("edit-%1").arg(++n);
        SCOPED_TRACE(c.edit.join(' ').toStdString());
        CliRun r = runCli(withHome({"appointment", "add", "--calendar", "Home", "--uid", uid, "--title", "Choir",
                                    "--start", "2027-03-03 19:00", "--end", "21:00", "--location", "Hall",
                                    "--repeat", "weekly", "--count", "4", "--remind", "15"}));
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        r = runCli(withHome(QStringList{"appointment", "edit", uid} + c.edit));
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QByteArray text = file(QStringLiteral("Data/My Calendars/home/%1.ics").arg(uid));
        for (const QString& part : c.present)
            EXPECT_TRUE(text.contains(part.toUtf8())) << part.toStdString() << "\n" << text.toStdString();
        for (const QString& part : c.absent)
            EXPECT_FALSE(text.contains(part.toUtf8())) << part.toStdString() << "\n" << text.toStdString();
    }
}

// An occurrence edited with each scope, through the same series; the
// listing shows each occurrence's start and title.
TEST_F(AppointmentsCli, EditAnOccurrenceWithEachScope)
{
    ASSERT_EQ(runCli(withHome({"calendars", "new-local", "Home"})).exitCode, 0);
    const auto lines = [&] {
        QStringList out;
        for (const QJsonValue& v : listed("2027-03-01", "2027-03-31"))
            out << v.toObject()["start"].toString() + QLatin1Char(' ') + v.toObject()["title"].toString();
        return out;
    };
    struct Case {
        QStringList edit;
        QStringList expected;
        bool split; // prints the UID of the new series
    };
    const Case cases[] = {
        {{"--occurrence", "2027-03-10", "--title", "Concert"},
         {"2027-03-03T19:00:00+00:00 Choir", "2027-03-10T19:00:00+00:00 Concert", "2027-03-17T19:00:00+00:00 Choir",
          "2027-03-24T19:00:00+00:00 Choir"},
         false},
        {{"--occurrence", "2027-03-17", "--scope", "this", "--start", "2027-03-18 20:00"},
         {"2027-03-03T19:00:00+00:00 Choir", "2027-03-10T19:00:00+00:00 Concert", "2027-03-18T20:00:00+00:00 Choir",
          "2027-03-24T19:00:00+00:00 Choir"},
         false},
        {{"--occurrence", "2027-03-10", "--scope", "all", "--end", "22:00", "--location", "Crypt"},
         {"2027-03-03T19:00:00+00:00 Choir", "2027-03-10T19:00:00+00:00 Concert", "2027-03-18T20:00:00+00:00 Choir",
          "2027-03-24T19:00:00+00:00 Choir"},
         false},
        {{"--occurrence", "2027-03-24", "--scope", "following", "--title", "Rehearsal", "--start", "2027-03-24 18:30"},
         {"2027-03-03T19:00:00+00:00 Choir", "2027-03-10T19:00:00+00:00 Concert", "2027-03-18T20:00:00+00:00 Choir",
          "2027-03-24T18:30:00+00:00 Rehearsal"},
         true},
    };
    CliRun r = runCli(withHome({"appointment", "add", "--calendar", "Home", "--uid", "choir", "--title", "Choir",
                                "--start", "2027-03-03 19:00", "--end", "21:00", "--repeat", "weekly", "--count",
                                "4"}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit.join(' ').toStdString());
        r = runCli(withHome(QStringList{"appointment", "edit", "choir"} + c.edit));
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(!r.out.trimmed().isEmpty(), c.split) << r.out.toStdString();
        EXPECT_EQ(lines(), c.expected);
    }
    // "all" moved every end and place but kept the overrides' own titles and days.
    const QByteArray text = file(QStringLiteral("Data/My Calendars/home/choir.ics"));
    EXPECT_TRUE(text.contains("LOCATION:Crypt"));
    EXPECT_TRUE(text.contains("DTEND;TZID=Europe/London:20270303T220000")) << text.toStdString();
    EXPECT_TRUE(text.contains("RECURRENCE-ID"));

    // delete by UID alone: one occurrence, then the rest.
    ASSERT_EQ(runCli(withHome({"appointment", "delete", "choir", "--occurrence", "2027-03-10"})).exitCode, 0);
    EXPECT_EQ(lines().size(), 3);
    ASSERT_EQ(runCli(withHome({"appointment", "delete", "choir"})).exitCode, 0);
    EXPECT_EQ(lines(), QStringList{"2027-03-24T18:30:00+00:00 Rehearsal"});
}

TEST_F(AppointmentsCli, AppointmentFormsRefuse)
{
    ASSERT_EQ(runCli(withHome({"calendars", "new-local", "Home"})).exitCode, 0);
    ASSERT_EQ(runCli(withHome({"calendars", "new-local", "Work"})).exitCode, 0);
    for (const char* calendar : {"Home", "Work"})
        ASSERT_EQ(runCli(withHome({"appointment", "add", "--calendar", calendar, "--uid", "twin", "--title", "Twin",
                                   "--start", "2027-03-03 10:00"}))
                      .exitCode,
                  0);
    ASSERT_EQ(runCli(withHome({"appointment", "add", "--calendar", "Home", "--uid", "one", "--title", "One",
                               "--start", "2027-03-03 10:00", "--repeat", "weekly"}))
                  .exitCode,
              0);
    ASSERT_EQ(runCli(withHome({"appointment", "add", "--calendar", "Home", "--uid", "fair", "--title", "Fair",
                               "--start", "2027-03-06"}))
                  .exitCode,
              0);
    struct Refusal {
        QStringList args;
        int exit;
        const char* message;
    };
    const Refusal refusals[] = {
        {{"appointment", "edit", "nobody", "--title", "X"}, 1, "no calendar of your own holds an appointment nobody"},
        {{"appointment", "delete", "nobody"}, 1, "no calendar of your own holds"},
        {{"appointment", "edit", "twin", "--title", "X"}, 1, "name one with --calendar"},
        {{"appointment", "delete", "twin"}, 1, "name one with --calendar"},
        {{"appointment", "edit", "one", "--calendar", "Work", "--title", "X"}, 1, "\"Work\" holds no appointment one"},
        {{"appointment", "edit", "one", "--occurrence", "2027-03-11", "--title", "X"}, 1, "no occurrence on 2027-03-11"},
        {{"appointment", "edit", "one", "--end", "09:00"}, 1, "The end is before the start."},
        {{"appointment", "edit", "one"}, 2, "needs something to change"},
        {{"appointment", "edit", "one", "--occurrence", "2027-03-10", "--count", "3"}, 2, "one occurrence does not repeat"},
        {{"appointment", "edit", "one", "--scope", "all", "--title", "X"}, 2, "--scope needs --occurrence"},
        {{"appointment", "edit", "one", "--remind", "soon"}, 2, "--remind takes"},
        {{"appointment", "edit", "one", "--until", "2027-04-01", "--count", "2"}, 2, "not both"},
        {{"appointment", "edit", "fair", "--zone", "Europe/Paris"}, 2, "has no zone"},
        {{"appointment", "edit", "fair", "--every", "2"}, 2, "go with --repeat"},
        {{"appointment", "edit"}, 2, "takes one UID"},
        {{"appointment", "add", "--title", "X", "--start", "2027-03-03 10:00"}, 2, "needs --calendar NAME"},
        {{"appointment", "add", "Home", "--title", "X", "--start", "2027-03-03 10:00"}, 2, "nothing more"},
        {{"appointment", "delete", "one", "--title", "X"}, 2, "appointment delete does not take --title"},
        {{"appointment", "add", "--calendar", "Home", "--occurrence", "2027-03-03"}, 2, "does not take --occurrence"},
        {{"appointment", "fly"}, 2, "takes add, edit or delete"},
    };
    for (const Refusal& c : refusals) {
        const CliRun r = runCli(withHome(c.args));
        EXPECT_EQ(r.exitCode, c.exit) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << c.args.join(' ').toStdString() << ": "
                                                              << r.err.toStdString();
    }
    // Named, the calendar of a UID that two hold is edited there alone.
    ASSERT_EQ(runCli(withHome({"appointment", "edit", "twin", "--calendar", "Work", "--title", "Work twin"})).exitCode,
              0);
    EXPECT_TRUE(file("Data/My Calendars/work/twin.ics").contains("SUMMARY:Work twin"));
    EXPECT_TRUE(file("Data/My Calendars/home/twin.ics").contains("SUMMARY:Twin\r\n"));
}

// events-import --calendar: what a scheme cannot hold (a time, a place, an
// alarm, a weekly rule with its changed occurrence) goes whole into the
// calendar, the yearly birthday into the scheme, and the to-do and the event
// without a start are listed as left out.
TEST_F(AppointmentsCli, EventsImportPutsWhatASchemeCannotHoldIntoACalendar)
{
    const QString fixture = QStringLiteral(ORVANE_CLI_TEST_DATA "/mixed-import.ics");
    const auto names = [&] {
        QStringList out;
        for (const QJsonValue& v : runCliJson(withHome({"events", "2027", "--by-date"}))["lines"].toArray())
            out << v.toObject()["name"].toString();
        return out;
    };
    const QStringList before = names();

    CliRun r = runCli(withHome({"events-import", fixture, "--calendar", "Nobody"}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("no calendar named")) << r.err.toStdString();
    EXPECT_EQ(names(), before);

    ASSERT_EQ(runCli(withHome({"calendars", "new-local", "Home"})).exitCode, 0);
    r = runCli(withHome({"events-import", fixture, "--calendar", "Home"}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Put 4 events into the calendar \"Home\"")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Left out VTODO 7 \"Buy milk\": not an event")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Left out VEVENT 8 \"Sometime\": it has no start date")) << r.out.toStdString();

    const QStringList after = names();
    EXPECT_TRUE(after.contains("Ann's birthday"));
    for (const char* kept : {"Board", "Fair", "Bins", "Yoga", "Yoga (moved)"})
        EXPECT_FALSE(after.contains(QLatin1String(kept))) << kept;
    EXPECT_EQ(after.size(), before.size() + 1);

    QStringList shown;
    for (const QJsonValue& v : listed("2027-03-01", "2027-03-31"))
        shown << v.toObject()["date"].toString() + QLatin1Char(' ') + v.toObject()["title"].toString();
    EXPECT_EQ(shown, (QStringList{"2027-03-01 Yoga", "2027-03-05 Board", "2027-03-06 Fair", "2027-03-08 Bins",
                                  "2027-03-09 Yoga (moved)", "2027-03-15 Yoga"}));
    EXPECT_EQ(listed("2027-03-05", "2027-03-05").at(0).toObject()["start"].toString(), "2027-03-05T14:30:00+00:00");
    EXPECT_TRUE(file("Data/My Calendars/home/fair-1.ics").contains("LOCATION:Village green"));
    EXPECT_TRUE(file("Data/My Calendars/home/bins-1.ics").contains("TRIGGER:-PT12H"));

    // Again in JSON: the calendar's events are replaced, not doubled; the
    // birthday is already in the scheme.
    const QJsonObject again = runCliJson(withHome({"events-import", fixture, "--calendar", "Home"}));
    EXPECT_EQ(again["intoCalendar"].toInt(), 4);
    EXPECT_EQ(again["calendar"].toString(), "Home");
    EXPECT_EQ(again["imported"].toInt(), 0);
    EXPECT_EQ(again["leftOut"].toArray().size(), 3);
    EXPECT_EQ(listed("2027-03-01", "2027-03-31").size(), 6);
}

} // namespace
