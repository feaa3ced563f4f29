// orvane-cli's event and scheme commands on a copy of the shipped program
// folder.

#include "cli_runner.h"
#include "factory_home.h"

#include "platform/program_folder.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class EventsCli : public FactoryHomeTest {
protected:
    QStringList withHome(QStringList args) const { return at("2026-03-01 10:00:00", args); }
    // The records of an event file: name -> its eleven fields.
    QMap<QString, QStringList> records(const QString& name) const
    {
        const QStringList lines = QString::fromUtf8(file(name)).split("\r\n");
        QMap<QString, QStringList> out;
        for (qsizetype i = 3; i + 11 <= lines.size(); i += 12)
            out.insert(lines.at(i), lines.mid(i, 11));
        return out;
    }
};

QStringList outLines(const CliRun& r)
{
    return r.out.split('\n', Qt::SkipEmptyParts);
}

} // namespace

TEST_F(EventsCli, ListsTheChosenSchemeByNameAndByDate)
{
    const CliRun byName = runCli(withHome({"events"}));
    ASSERT_EQ(byName.exitCode, 0) << byName.err.toStdString();
    const QStringList names = outLines(byName);
    EXPECT_EQ(names.first(), "Advent Sunday: Sun 29 Nov, 2026");
    EXPECT_TRUE(names.contains("Boxing Day (UK): Sat 26 Dec, 2026"));
    EXPECT_TRUE(names.contains("Boxing Day Holiday (UK): Mon 28 Dec, 2026"));
    // The season's name carries the local time at the home, London (BST).
    EXPECT_TRUE(names.contains("Summer Begins (09:24): Sun 21 Jun, 2026"));
    EXPECT_FALSE(names.contains("Whit Monday: Mon 25 May, 2026")); // stored switched off

    const QStringList byDate = outLines(runCli(withHome({"events", "2026", "--by-date"})));
    EXPECT_EQ(byDate.size(), names.size());
    EXPECT_EQ(byDate.first(), "New Year's Day: Thu 01 Jan, 2026");
    EXPECT_EQ(byDate.last(), "New Year's Eve: Thu 31 Dec, 2026");

    int code = -1;
    const QJsonObject usa = runCliJson(withHome({"events", "2003", "--scheme", "2"}), &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(usa["schemeName"].toString(), "U.S.A.");
    EXPECT_EQ(usa["year"].toInt(), 2003);
    QStringList lines;
    for (const QJsonValue& v : usa["lines"].toArray())
        lines << v.toObject()["line"].toString();
    EXPECT_TRUE(lines.contains("Thanksgiving (US): Thu 27 Nov, 2003"));
    EXPECT_TRUE(lines.contains("Easter Sunday: Sun 20 Apr, 2003"));
    // Every active event is listed but the five days off that stand in for a
    // weekend holiday: none of the five holidays is on a weekend in 2003.
    EXPECT_EQ(usa["active"].toInt(), lines.size() + 5);

    EXPECT_EQ(runCli(withHome({"events", "1752"})).exitCode, 2);
    EXPECT_EQ(runCli(withHome({"events", "--scheme", "11"})).exitCode, 2);
}

TEST_F(EventsCli, EditorCommandsChangeTheFileAsTheWindowDoes)
{
    const QString gb = "Data/Scheme301.TXT";
    const CliRun added = runCli(withHome({"event-add", "--name", "Mum's Birthday", "--day", "5th", "--month", "March",
                                          "--category", "Birthday"}));
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    EXPECT_EQ(outLines(added).first(), "Mum's Birthday: 5th  March");
    EXPECT_EQ(records(gb).value("Mum's Birthday"),
              QStringList({"Mum's Birthday", "5", "7", "2", "0", "0", "False", "False", "2", "False", "2002"}));
    EXPECT_FALSE(outLines(runCli(withHome({"events"}))).contains("Mum's Birthday: Thu 05 Mar, 2026"));

    // Refusals print the window's message and write nothing.
    const QByteArray before = file(gb);
    struct Refusal { QStringList args; const char* message; };
    const Refusal refusals[] = {
        {{"event-add", "--name", "Mum's Birthday", "--day", "6", "--month", "3"}, "Duplicate event name!"},
        {{"event-add", "--name", "X", "--day", "Last", "--month", "May"},
         "You must select a week day and month for your event!"},
        {{"event-add", "--name", "X", "--month", "May"}, "You must select a day number!"},
        {{"event-add", "--name", "X", "--day", "3"}, "You must select a calendar month!"},
        {{"event-add", "--day", "3", "--month", "1"}, "You must give your event a name!"},
        {{"event-edit", "Mum's Birthday", "--name", ""}, "You must give your event a name!"},
        {{"event-delete", "Easter Sunday"}, "You cannot delete an Orvane calculated event!"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.message);
        const CliRun run = runCli(withHome(r.args));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(r.message))) << run.err.toStdString();
        EXPECT_EQ(file(gb), before);
    }

    ASSERT_EQ(runCli(withHome({"event-active", "Mum's Birthday", "on"})).exitCode, 0);
    EXPECT_TRUE(outLines(runCli(withHome({"events"}))).contains("Mum's Birthday: Thu 05 Mar, 2026"));
    // Written by a tick: the seasons' names are plain in the file.
    EXPECT_TRUE(records(gb).contains("Spring Begins"));

    const CliRun edited = runCli(withHome({"event-edit", "Mum's Birthday", "--name", "Mum", "--year", "2027"}));
    ASSERT_EQ(edited.exitCode, 0) << edited.err.toStdString();
    EXPECT_EQ(records(gb).value("Mum").mid(6), QStringList({"True", "False", "2", "True", "2027"}));
    EXPECT_EQ(outLines(runCli(withHome({"events", "--by-date"}))).last(), "Mum: N/A >> 2027, 2026");

    ASSERT_EQ(runCli(withHome({"event-delete", "Mum"})).exitCode, 0);
    EXPECT_FALSE(records(gb).contains("Mum"));
    EXPECT_EQ(runCli(withHome({"event-delete", "Nobody"})).exitCode, 2);
}

TEST_F(EventsCli, SchemeCommandsCopyAndChooseSchemes)
{
    const CliRun made = runCli(withHome({"scheme-new", "Family"}));
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_EQ(made.out, "Scheme: Family\n");
    EXPECT_EQ(records("Data/Scheme307.TXT").keys(), records("Data/Scheme301.TXT").keys());
    for (const char* ini : {"OV600.INI", "Data/SCHEMES.INI"}) {
        EXPECT_TRUE(file(ini).contains("Scheme Count: =7\r\n")) << ini;
        EXPECT_TRUE(file(ini).contains("Scheme Chosen: =7\r\n")) << ini;
        EXPECT_TRUE(file(ini).contains("Scheme Name: 7=Family\r\n")) << ini;
    }

    const CliRun used = runCli(withHome({"scheme-use", "2"}));
    ASSERT_EQ(used.exitCode, 0) << used.err.toStdString();
    EXPECT_EQ(used.out, "Scheme: U.S.A.\n");
    EXPECT_TRUE(file("OV600.INI").contains("Scheme Chosen: =2\r\n"));
    EXPECT_TRUE(file("Data/SCHEMES.INI").contains("Scheme Chosen: =2\r\n"));
    EXPECT_TRUE(outLines(runCli(withHome({"events"}))).contains("Labor Day (US): Mon 07 Sep, 2026"));

    // A scheme whose file is missing stops with the program's message and
    // stores nothing.
    ASSERT_TRUE(QFile::remove(m_dir.filePath("Data/Scheme303.TXT")));
    const QByteArray ov600 = file("OV600.INI");
    const CliRun missing = runCli(withHome({"scheme-use", "3"}));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith("OV File missing!"));
    EXPECT_EQ(file("OV600.INI"), ov600);
    EXPECT_EQ(runCli(withHome({"scheme-use", "8"})).exitCode, 2);

    for (const char* name : {"Eight", "Nine", "Ten"})
        ASSERT_EQ(runCli(withHome({"scheme-new", name})).exitCode, 0);
    const CliRun eleventh = runCli(withHome({"scheme-new", "Eleven"}));
    EXPECT_EQ(eleventh.exitCode, 1);
    EXPECT_FALSE(file("OV600.INI").contains("Eleven"));
}

TEST_F(EventsCli, DamagedEventFilesListTheirSoundRecords)
{
    QFile f(m_dir.filePath("Data/Scheme301.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("3.00\r\n10000\r\n\r\n"
            "Caf\xe9 Day\r\n5\r\n7\r\n2\r\n0\r\n0\r\nTrue\r\nFalse\r\n12\r\nFalse\r\n2002\r\n\r\n"
            "Bad Month\r\n5\r\n7\r\n12\r\n0\r\n0\r\nTrue\r\nFalse\r\n0\r\nFalse\r\n2002\r\n\r\n"
            "Bad Category\r\n5\r\n7\r\n-1\r\n0\r\n0\r\nTrue\r\nFalse\r\n99\r\nFalse\r\n2002\r\n\r\n"
            "Cut\r\n5\r\n7\r\n");
    f.close();
    const CliRun r = runCli(withHome({"events", "2026"}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QString::fromUtf8("Café Day: Thu 05 Mar, 2026\n"));
    EXPECT_TRUE(r.err.contains("ends before its last event")) << r.err.toStdString();
}
