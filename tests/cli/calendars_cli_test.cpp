// orvane-cli calendars and agenda on a copy of the shipped program folder
// (home London, scheme "Great Britain").

#include "cli_runner.h"
#include "factory_home.h"

#include "events/subscriptions.h"
#include "platform/program_folder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray kFamily = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n"
                           "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Carols\r\nDTSTART;TZID=Europe/Paris:20261224T190000\r\n"
                           "DTEND;TZID=Europe/Paris:20261224T210000\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Grandparents\r\nDTSTART;VALUE=DATE:20261223\r\n"
                           "DTEND;VALUE=DATE:20261226\r\nEND:VEVENT\r\n"
                           "END:VCALENDAR\r\n";

class CalendarsCli : public FactoryHomeTest {
protected:
    void SetUp() override
    {
        FactoryHomeTest::SetUp();
        put(QStringLiteral("family.ics"), kFamily);
    }
    QStringList withHome(QStringList args) const { return at("2026-12-01 10:00:00", args); }
    QString familyFile() const { return path(QStringLiteral("family.ics")); }
    QJsonArray calendars() const { return runCliJson(withHome({"calendars"}))["calendars"].toArray(); }
};

TEST_F(CalendarsCli, AddListSwitchAndRemove)
{
    CliRun r = runCli(withHome({"calendars", "add", "Family", familyFile(), "--colour", "teal", "--refresh", "30"}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Family: 2 events\n");
    ASSERT_TRUE(runCli(withHome({"calendars", "add", "Second", familyFile()})).exitCode == 0);

    QJsonArray list = calendars();
    ASSERT_EQ(list.size(), 2);
    const QJsonObject family = list.at(0).toObject();
    EXPECT_EQ(family["name"].toString(), "Family");
    EXPECT_EQ(family["source"].toString(), familyFile());
    EXPECT_EQ(family["kind"].toString(), "file");
    EXPECT_EQ(family["colour"].toString(), "Teal");
    EXPECT_TRUE(family["on"].toBool());
    EXPECT_EQ(family["refreshMinutes"].toInt(), 30);
    EXPECT_EQ(family["events"].toInt(), 2);
    EXPECT_EQ(family["lastRefresh"].toString(), "2026-12-01T10:00:00+00:00");
    EXPECT_EQ(family["lastError"].toString(), "");
    EXPECT_EQ(list.at(1).toObject()["colour"].toString(), "Blue"); // the first colour not yet used
    EXPECT_FALSE(family["reminders"].toBool()); // a subscribed calendar's alarms remind only when asked

    const QJsonObject switched = runCliJson(withHome({"calendars", "reminders", "family", "on", "--json"}));
    EXPECT_EQ(switched["name"].toString(), "Family");
    EXPECT_TRUE(switched["reminders"].toBool());
    EXPECT_TRUE(calendars().at(0).toObject()["reminders"].toBool());
    EXPECT_FALSE(calendars().at(1).toObject()["reminders"].toBool());
    EXPECT_EQ(runCli(withHome({"calendars", "reminders", "Family", "off"})).exitCode, 0);
    EXPECT_FALSE(calendars().at(0).toObject()["reminders"].toBool());

    EXPECT_EQ(runCli(withHome({"calendars", "off", "family"})).exitCode, 0);
    EXPECT_FALSE(calendars().at(0).toObject()["on"].toBool());
    r = runCli(withHome({"calendars"}));
    EXPECT_TRUE(r.out.startsWith("Family\toff\t" + familyFile() + "\t2 events\tlast refresh 2026-12-01 10:00 UTC\n"))
        << r.out.toStdString();

    EXPECT_EQ(runCli(withHome({"calendars", "remove", "FAMILY"})).exitCode, 0);
    EXPECT_EQ(runCli(withHome({"calendars", "remove", "Second"})).exitCode, 0);
    EXPECT_EQ(runCli(withHome({"calendars"})).out, "No subscribed calendars.\n");
}

TEST_F(CalendarsCli, RefusalsAndUsageErrors)
{
    ASSERT_EQ(runCli(withHome({"calendars", "add", "Family", familyFile()})).exitCode, 0);
    struct Refusal {
        QStringList args;
        const char* message;
    };
    const Refusal refusals[] = {
        {{"calendars", "add", "family", familyFile()}, "There is already a calendar named \"Family\"."},
        {{"calendars", "add", "Gone", "/no/such/file.ics"}, "no such file or folder: /no/such/file.ics"},
        {{"calendars", "add", "Ftp", "ftp://example.org/a.ics"}, "Only http://, https:// and webcal://"},
        {{"calendars", "on", "Nobody"}, "no calendar named \"Nobody\""},
        {{"calendars", "refresh", "Nobody"}, "no calendar named \"Nobody\""},
        {{"calendars", "reminders", "Nobody", "on"}, "no calendar named \"Nobody\""},
        {{"calendars", "reminders", "Mine", "off"}, "\"Mine\" is one of your own calendars: its reminders are always"},
    };
    ASSERT_EQ(runCli(withHome({"calendars", "new-local", "Mine"})).exitCode, 0);
    for (const Refusal& c : refusals) {
        const CliRun r = runCli(withHome(c.args));
        EXPECT_EQ(r.exitCode, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
    }
    EXPECT_EQ(calendars().size(), 2);
    EXPECT_TRUE(calendars().at(1).toObject()["reminders"].toBool()); // the user's own calendar, as before

    for (const QStringList& args : {QStringList{"calendars", "add", "OnlyName"},
                                    QStringList{"calendars", "reminders", "Family"},
                                    QStringList{"calendars", "reminders", "Family", "maybe"},
                                    QStringList{"calendars", "add", "C", familyFile(), "--colour", "Pink"},
                                    QStringList{"calendars", "add", "C", familyFile(), "--refresh", "0"},
                                    QStringList{"calendars", "remove"}, QStringList{"calendars", "frobnicate"},
                                    QStringList{"agenda", "2026-01-01"}, QStringList{"agenda", "2026-02-30", "2026-03-01"},
                                    QStringList{"agenda", "2026-03-01", "2026-02-01"},
                                    QStringList{"agenda", "2026-01-01", "2037-01-01"}})
        expectUsageError(withHome(args));
}

TEST_F(CalendarsCli, AgendaPutsTheSchemeFirstAndTheRestInTimeOrder)
{
    ASSERT_EQ(runCli(withHome({"calendars", "add", "Family", familyFile()})).exitCode, 0);
    const QJsonArray items = runCliJson(withHome({"agenda", "2026-12-24", "2026-12-25"}))["items"].toArray();
    QStringList got;
    for (const QJsonValue& v : items) {
        const QJsonObject o = v.toObject();
        got << QStringList{o["date"].toString(), o["time"].isNull() ? "null" : o["time"].toString(),
                           o["end"].isNull() ? "null" : o["end"].toString(), o["name"].toString(),
                           o["calendar"].toString(), o["source"].toString()}
                   .join('|');
    }
    // 19:00 in Paris is 18:00 in London; the three-day visit began on the 23rd.
    EXPECT_EQ(got, (QStringList{
                       "2026-12-23|null|2026-12-26 00:00|Grandparents|Family|subscription",
                       "2026-12-24|null|null|Christmas Eve|Great Britain|scheme",
                       "2026-12-24|18:00|2026-12-24 20:00|Carols|Family|subscription",
                       "2026-12-25|null|null|Christmas Day|Great Britain|scheme",
                   }));
    const CliRun text = runCli(withHome({"agenda", "2026-12-24", "2026-12-24"}));
    EXPECT_TRUE(text.out.contains("2026-12-24  18:00-20:00  Carols  [Family]\n")) << text.out.toStdString();

    // Switched off, the calendar leaves the agenda.
    ASSERT_EQ(runCli(withHome({"calendars", "off", "Family"})).exitCode, 0);
    EXPECT_EQ(runCliJson(withHome({"agenda", "2026-12-24", "2026-12-25"}))["items"].toArray().size(), 2);
}

// A folder names the files it passed over and why; the agenda says each
// note once however many years it covers.
TEST_F(CalendarsCli, FolderNamesSkippedFilesAndAgendaSaysEachNoteOnce)
{
    put(QStringLiteral("folder/good.ics"),
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:g\r\nSUMMARY:Club\r\n"
        "DTSTART;TZID=Mars/Olympus:20260105T190000\r\nRRULE:FREQ=YEARLY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    put(QStringLiteral("folder/broken.ics"), "<html>Not found</html>");
    put(QStringLiteral("folder/empty.ics"), "");
    const CliRun added = runCli(withHome({"calendars", "add", "Club", path(QStringLiteral("folder"))}));
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    EXPECT_EQ(added.out, "Club: 1 events\n");
    EXPECT_EQ(added.err, "orvane-cli: Club: Skipped broken.ics: not an iCalendar file: it does not begin with BEGIN:VCALENDAR; "
                         "empty.ics: not an iCalendar file: it does not begin with BEGIN:VCALENDAR\n");
    EXPECT_TRUE(calendars().at(0).toObject()["lastError"].toString().startsWith("Skipped broken.ics"));

    const CliRun agenda = runCli(withHome({"agenda", "2026-01-01", "2029-12-31"}));
    ASSERT_EQ(agenda.exitCode, 0) << agenda.err.toStdString();
    EXPECT_EQ(agenda.out.count("Club  [Club]"), 4) << agenda.out.toStdString();
    EXPECT_EQ(agenda.err.count("skipped broken.ics"), 1) << agenda.err.toStdString();
    EXPECT_EQ(agenda.err.count("skipped empty.ics"), 1) << agenda.err.toStdString();
    EXPECT_EQ(agenda.err.count("Mars/Olympus"), 1) << agenda.err.toStdString();
}

TEST_F(CalendarsCli, MonthReportWithEventsListsTheSubscribedOccurrences)
{
    ASSERT_EQ(runCli(withHome({"calendars", "add", "Family", familyFile()})).exitCode, 0);
    const QStringList report{"report", "1 Month + Events", "--year", "2026", "--month", "12", "--dump"};
    CliRun r = runCli(withHome(report));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("\tCarols (Family, 18:00)\n")) << r.out.toStdString();
    // A trip begun in November still runs in December: it is listed there too.
    put(QStringLiteral("trip.ics"), "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:t\r\n"
                                    "SUMMARY:Ski trip\r\nDTSTART;VALUE=DATE:20261128\r\nDTEND;VALUE=DATE:20261203\r\n"
                                    "END:VEVENT\r\nEND:VCALENDAR\r\n");
    ASSERT_EQ(runCli(withHome({"calendars", "add", "Trip", path(QStringLiteral("trip.ics"))})).exitCode, 0);
    r = runCli(withHome(report));
    EXPECT_TRUE(r.out.contains("\tSki trip (Trip)\n")) << r.out.toStdString();
    ASSERT_EQ(runCli(withHome({"calendars", "off", "Trip"})).exitCode, 0);
    // Switched off, the calendar leaves the report.
    ASSERT_EQ(runCli(withHome({"calendars", "off", "Family"})).exitCode, 0);
    r = runCli(withHome(report));
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_FALSE(r.out.contains("Carols"));
}

TEST_F(CalendarsCli, DayLinesCountTheSubscribedOccurrences)
{
    ASSERT_EQ(runCli(withHome({"calendars", "add", "Family", familyFile()})).exitCode, 0);
    // The visit covers the 23rd; the carols (18:00 London time) are the next event
    // after the scheme's Christmas Eve on the same day.
    const QStringList day = runCli(withHome({"day", "2026-12-23"})).out.split('\n');
    EXPECT_TRUE(day.contains("Event - Grandparents (Family): Wed, 23 Dec, 2026")) << day.join('\n').toStdString();
    EXPECT_TRUE(day.contains("Next event in 1 day >> Christmas Eve: Thu, 24 Dec, 2026")) << day.join('\n').toStdString();
}

// orvane-cli-core shows a day itself while no calendar that is on could add
// to it, and hands it to orvane-cli-full otherwise: either way the day is
// the full program's, to the byte.
TEST_F(CalendarsCli, TheDayIsTheFullProgramsWithCalendarsOnOrOff)
{
    const auto run = [](const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(30000);
        return CliRun{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                      QString::fromUtf8(p.readAllStandardError())};
    };
    const auto expectSameDay = [&](const char* state) {
        for (const QStringList& args : {QStringList{"day", "2026-12-23"}, QStringList{"day", "2026-12-23", "--json"},
                                        QStringList{"tick"}}) {
            SCOPED_TRACE(std::string(state) + ": " + args.join(' ').toStdString());
            const QStringList full = at("2026-12-22 09:00:00", args);
            const CliRun ours = run(QStringLiteral(ORVANE_CLI_PATH), full);
            const CliRun theirs = run(QStringLiteral(ORVANE_CLI_FULL_PATH), full);
            EXPECT_EQ(ours.exitCode, 0) << ours.err.toStdString();
            EXPECT_EQ(ours.out, theirs.out);
            EXPECT_EQ(ours.err, theirs.err);
        }
    };
    expectSameDay("no calendars");
    ASSERT_EQ(runCli(withHome({"calendars", "add", "Family", familyFile()})).exitCode, 0);
    expectSameDay("a calendar on");
    EXPECT_TRUE(runCli(at("2026-12-22 09:00:00", {"day", "2026-12-23"})).out.contains("Grandparents (Family)"));
    ASSERT_EQ(runCli(withHome({"calendars", "off", "Family"})).exitCode, 0);
    expectSameDay("every calendar off");
    put(QStringLiteral("Data/Calendars.ini"), "not a list\n");
    expectSameDay("a list that does not read");
}

TEST_F(CalendarsCli, AnAddressThatCannotBeReachedShowsItsCachedCopy)
{
    // Nothing listens on port 9 of this machine: the first refresh fails and
    // the calendar is not kept.
    const QString address = QStringLiteral("webcal://127.0.0.1:9/family.ics");
    const CliRun r = runCli(withHome({"calendars", "add", "Remote", address}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Remote: the refresh failed")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("The calendar \"Remote\" was not added.")) << r.err.toStdString();
    EXPECT_TRUE(calendars().isEmpty());

    // Kept from an earlier time, it fails to refresh but stays.
    ASSERT_TRUE(events::SubscriptionList::Apply(
        m_dir.path(),
        [&](std::vector<events::Subscription>& list, QString*) {
            events::Subscription s;
            s.name = QStringLiteral("Remote");
            s.source = address;
            s.colour = Qt::blue;
            list.push_back(s);
            return true;
        },
        nullptr));
    EXPECT_EQ(runCli(withHome({"calendars", "refresh", "Remote"})).exitCode, 1);
    QJsonObject remote = calendars().at(0).toObject();
    EXPECT_EQ(remote["kind"].toString(), "address");
    EXPECT_FALSE(remote["lastError"].toString().isEmpty());
    EXPECT_TRUE(remote["lastRefresh"].isNull());

    // A copy kept from an earlier refresh is what the calendar shows.
    events::Subscription s;
    s.source = address;
    const QString cache = events::SubscriptionCachePath(m_dir.path(), s);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(cache).absolutePath()));
    QFile f(cache);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kFamily);
    f.close();
    const QJsonArray items = runCliJson(withHome({"agenda", "2026-12-24", "2026-12-24"}))["items"].toArray();
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const QJsonValue& v) {
        return v.toObject()["name"].toString() == "Carols" && v.toObject()["calendar"].toString() == "Remote";
    }));

    EXPECT_EQ(runCli(withHome({"calendars", "remove", "Remote"})).exitCode, 0);
    EXPECT_FALSE(QFile::exists(cache)); // the copy goes with its entry
}

} // namespace
