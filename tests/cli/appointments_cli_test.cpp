// orvane-cli calendars new-local, appointment-add, appointments,
// appointment-delete and appointment-import on a copy of the shipped program
// folder (home London).

#include "cli_runner.h"
#include "factory_home.h"

#include <QDir>
#include <QJsonArray>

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

} // namespace
