// orvane-cli as a script sees it: the exact lines, the JSON and the exit codes.

#include "cli_runner.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QJsonObject runJson(const QStringList& args)
{
    int code = -1;
    const QJsonObject o = runCliJson(args, &code);
    EXPECT_EQ(code, 0);
    return o;
}

} // namespace

TEST(Cli, MonthPrintsTheGridWithWeekNumbers)
{
    const CliRun r = runCli({"month", "2003-05-14"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
              "May 2003\n"
              "Mo Tu We Th Fr Sa Su\n"
              "28 29 30  1  2  3  4 (18)\n"
              " 5  6  7  8  9 10 11 (19)\n"
              "12 13 14 15 16 17 18 (20)\n"
              "19 20 21 22 23 24 25 (21)\n"
              "26 27 28 29 30 31  1 (22)\n"
              " 2  3  4  5  6  7  8 (23)\n");
}

TEST(Cli, MonthJsonCarriesTheLayoutAndCells)
{
    const QJsonObject o = runJson({"--now", "2003-06-01 12:00:00", "month", "2003-06", "--sunday"});
    EXPECT_EQ(o["firstWeekday"].toInt(), 6);
    EXPECT_EQ(o["firstShownDay"].toInt(), 25);
    EXPECT_EQ(o["weekNumbers"].toArray().first().toInt(), 22);
    const QJsonArray cells = o["cells"].toArray();
    ASSERT_EQ(cells.size(), 42);
    EXPECT_EQ(cells[0].toObject()["text"].toString(), "25");
    EXPECT_EQ(cells[0].toObject()["colour"].toString(), "silver");
    EXPECT_EQ(cells[0].toObject()["monthName"].toString(), "May");
    EXPECT_EQ(cells[0].toObject()["date"].toString(), "2003-05-25");
    // 1 June is today and selected: navy.
    EXPECT_EQ(cells[7].toObject()["colour"].toString(), "navy");
    EXPECT_EQ(cells[7].toObject()["year"].toInt(), 2003);
    EXPECT_EQ(cells[13].toObject()["colour"].toString(), "red"); // Saturday 7 June
}

TEST(Cli, EasterListsFeastsAndAdvent)
{
    const QJsonObject o = runJson({"easter", "2003"});
    EXPECT_EQ(o["easter"].toObject()["day"].toInt(), 20);
    EXPECT_EQ(o["easter"].toObject()["month"].toInt(), 4);
    const QJsonArray feasts = o["feasts"].toArray();
    ASSERT_EQ(feasts.size(), 14);
    EXPECT_EQ(feasts[0].toObject()["offset"].toInt(), -47);
    EXPECT_EQ(feasts[0].toObject()["day"].toInt(), 4);
    EXPECT_EQ(feasts[0].toObject()["month"].toInt(), 3);
    EXPECT_EQ(feasts[0].toObject()["weekday"].toInt(), 1); // Tuesday
    EXPECT_EQ(o["advent"].toObject()["day"].toInt(), 30);

    const CliRun text = runCli({"easter", "2003"});
    EXPECT_TRUE(text.out.startsWith("Easter Sunday 2003: Sunday 20 April\n-47: Tuesday 4 March\n"));
    EXPECT_TRUE(text.out.endsWith("First Sunday of Advent: Sunday 30 November\n"));
}

TEST(Cli, UsageErrorsExitTwoWithAMessage)
{
    const QStringList kBad[] = {{},
                                {"fly"},
                                {"month", "2003-13"},
                                {"month", "1752-12"},
                                {"month", "2003-02-29"},
                                {"easter"},
                                {"easter", "2151"},
                                {"easter", "2003", "--bogus"},
                                {"month", "--now", "yesterday"},
                                {"month", "--now"},
                                // Dates and years are ASCII digits in their places, nothing around them.
                                {"easter", "12003"},
                                {"easter", " 2003"},
                                {"easter", "2003\r"},
                                {"easter", QString::fromUtf8("\uff12\uff10\uff10\uff13")},
                                {"day", "2003-001"},
                                {"day", "2003-11-"},
                                {"day", "2003-11-14-"},
                                {"day", "2003-11-14\n\n"}};
    for (const QStringList& args : kBad)
        expectUsageError(args);
    // One line break at the very end is taken, as it always was.
    for (const QStringList& args : {QStringList{"easter", "2003\n"}, QStringList{"day", "2003-1-1\n"}}) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << r.err.toStdString();
    }
}

TEST(Cli, NavStepsTheSelectedDate)
{
    struct Case { const char* command; const char* from; const char* to; };
    const Case kCases[] = {{"+M", "2003-01-31", "2003-02-28"},   {"-M", "2004-03-31", "2004-02-29"},
                           {"+D", "2150-12-31", "2150-12-31"},   {"-D", "1753-01-01", "1753-01-01"},
                           {"year=2003", "2004-02-29", "2003-02-28"}, {"month=4", "2003-03-31", "2003-04-30"},
                           {"monthstep=+1", "2003-12-31", "2004-01-31"}, {"monthstep=-1", "2003-01-15", "2002-12-15"}};
    for (const Case& c : kCases) {
        const CliRun r = runCli({"nav", c.command, c.from});
        EXPECT_EQ(r.exitCode, 0) << c.command;
        EXPECT_EQ(r.out, QString::fromLatin1(c.to) + "\n") << c.command << " " << c.from;
    }
    expectUsageError({"nav", "+Y", "2003-01-01"});
    expectUsageError({"nav", "month=13", "2003-01-01"});
    expectUsageError({"nav", "+D", "2003-01"});
}

// orvane-cli prints a month itself and hands the rest to orvane-cli-core (a
// library it loads), which runs the text commands and hands the others to
// orvane-cli-full; a copy without the latter still runs its own commands and
// says plainly which program the others need.
TEST(Cli, TextCommandsRunWithoutTheFullProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath("orvane-cli");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVANE_CLI_PATH), copy));
    const auto run = [&copy](const QStringList& args) {
        QProcess p;
        p.start(copy, args);
        p.waitForFinished(30000);
        return CliRun{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                      QString::fromUtf8(p.readAllStandardError())};
    };
    // The front program alone prints a month and names the program the rest needs.
    const CliRun alone = run({"--now", "2003-11-14 10:00:00", "month", "2003-11"});
    EXPECT_EQ(alone.exitCode, 0) << alone.err.toStdString();
    EXPECT_TRUE(alone.out.startsWith("November 2003\n")) << alone.out.toStdString();
    const CliRun easter = run({"easter", "2003"});
    EXPECT_EQ(easter.exitCode, 1);
    EXPECT_TRUE(easter.out.isEmpty());
    EXPECT_TRUE(easter.err.startsWith("orvane-cli: this command is run by ")) << easter.err.toStdString();
    EXPECT_TRUE(easter.err.contains("liborvane-cli-core.so, which does not load: ")) << easter.err.toStdString();

    // A file of that name that is no library is refused the same way.
    const QString core = dir.filePath("liborvane-cli-core.so");
    {
        QFile notALibrary(core);
        ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
        notALibrary.write("not a library\n");
    }
    const CliRun broken = run({"easter", "2003"});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_TRUE(broken.err.startsWith("orvane-cli: this command is run by " + core + ", which does not load: "))
        << broken.err.toStdString();
    ASSERT_TRUE(QFile::remove(core));

    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVANE_CLI_CORE_PATH), core));
    const CliRun easterHere = run({"easter", "2003"});
    EXPECT_EQ(easterHere.exitCode, 0) << easterHere.err.toStdString();
    EXPECT_EQ(easterHere.out, runCli({"easter", "2003"}).out);
    const CliRun month = run({"--now", "2003-11-14 10:00:00", "month", "2003-11"});
    EXPECT_EQ(month.exitCode, 0) << month.err.toStdString();
    EXPECT_TRUE(month.out.startsWith("November 2003\n")) << month.out.toStdString();
    for (const QStringList& args :
         {QStringList{"appointments"}, QStringList{"help", "report"}, QStringList{"completion", "bash"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith("orvane-cli: this command is run by ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("orvane-cli-full")) << r.err.toStdString();
    }
    // The help names every command, whichever program runs it.
    const CliRun help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, runCli({"--help"}).out);
    EXPECT_TRUE(help.out.contains("\n  report NAME")) << help.out.toStdString();
}

// The month that orvane-cli prints itself, without Qt, is the month that
// the Qt programs print: the same lines, messages and exit status for the
// command lines the front program answers and for those it hands over.
TEST(Cli, FrontProgramPrintsTheMonthsOfTheCoreProgram)
{
    const QList<QStringList> cases = {
        {"month", "2003-11"},
        {"month", "2003-11-14", "--sunday"},
        {"--now", "2004-12-31 23:59:59", "month"},         // week 53 in the last row
        {"--now=2005-01-01T00:00", "month", "--sunday"},  // a first row of the year before
        {"month", "2008-12", "--home-dir", "/nonexistent"}, // week 1 in December
        {"month", "1753-01"},
        {"month", "2150-12-31", "--sunday", "--sunday"},
        {"month", "2004-2-9"},
        {"month"},
        // Handed over: errors, JSON and help.
        {"month", "2003-13"},
        {"month", "2003-02-29"},
        {"month", "1752-12"},
        {"month", "2003-11", "2003-12"},
        {"--sunday", "month"},
        {"month", "--now", "2003-11-31 10:00:00"},
        {"month", "--now="},
        {"month", "2003-11", "--json"},
        {"month", "--help"},
        {"month", "-1"},
    };
    const auto run = [](const QString& program, const QStringList& args, const QString& now) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORVANE_NOW", now);
        env.remove("ORVANE_NOW_RUNNING");
        p.setProcessEnvironment(env);
        p.start(program, args);
        p.waitForFinished(30000);
        return CliRun{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                      QString::fromUtf8(p.readAllStandardError())};
    };
    for (const QString& now : {QStringLiteral("2003-11-14 10:00:00"), QStringLiteral("2026-01-31 08:00:00")}) {
        for (const QStringList& args : cases) {
            SCOPED_TRACE((now + " " + args.join(' ')).toStdString());
            const CliRun front = run(QStringLiteral(ORVANE_CLI_PATH), args, now);
            const CliRun core = run(QStringLiteral(ORVANE_CLI_FULL_PATH), args, now);
            EXPECT_EQ(front.exitCode, core.exitCode);
            EXPECT_EQ(front.out, core.out);
            EXPECT_EQ(front.err, core.err);
        }
    }
    // The week numbers of a year edge, checked against the calendar itself.
    EXPECT_EQ(run(QStringLiteral(ORVANE_CLI_PATH), {"month", "2021-01", "--sunday"}, {}).out,
              "January 2021\n"
              "Su Mo Tu We Th Fr Sa\n"
              "27 28 29 30 31  1  2 (53)\n"
              " 3  4  5  6  7  8  9 (1)\n"
              "10 11 12 13 14 15 16 (2)\n"
              "17 18 19 20 21 22 23 (3)\n"
              "24 25 26 27 28 29 30 (4)\n"
              "31  1  2  3  4  5  6 (5)\n");
}
