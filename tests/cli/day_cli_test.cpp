// orvane-cli day and tick on a copy of the shipped program folder.

#include "cli_runner.h"
#include "factory_home.h"

#include "platform/program_folder.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kNow = QStringLiteral("2003-06-01 10:30:00");

class DayCli : public FactoryHomeTest {
protected:
    QStringList withHome(QStringList args) const { return at(kNow, args); }
    // New York City (slot 7) becomes the home, London (slot 8) a favourite.
    void makeNewYorkHome() const
    {
        QStringList lines = QString::fromUtf8(file("Data/Memorised Locations.TXT")).split("\r\n");
        ASSERT_GT(lines.size(), 2);
        for (qsizetype i = 2; i + 14 < lines.size(); i += 16) {
            if (lines[i] == "London")
                lines[i + 14] = "7";
            else if (lines[i] == "New York City")
                lines[i + 14] = "8";
        }
        put("Data/Memorised Locations.TXT", lines.join("\r\n").toUtf8());
    }
};

} // namespace

TEST_F(DayCli, PrintsThePanelThenTheMonthGrid)
{
    const CliRun r = runCli(withHome({"day", "2002-02-14", "--ref", "2002-02-04", "--shift"}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n');
    ASSERT_GE(lines.size(), 18);
    EXPECT_EQ(lines[0], "Thursday, 14 February 2002");
    EXPECT_EQ(lines[1], "Days: 10, Weekends: 1, Working Days: 9 (1 Week, 4 Days), Day: 45-320");
    EXPECT_EQ(lines[2], "[4/2/2002] Mon: 2, Tue: 2, Wed: 2, Thu: 2, Fri: 1, Sat: 1, Sun: 1 [14/2/2002]");
    EXPECT_TRUE(lines[3].startsWith("Sunrise: ")) << lines[3].toStdString();
    EXPECT_TRUE(lines[5].startsWith("Event - ")) << lines[5].toStdString();
    EXPECT_TRUE(lines[6].startsWith("Next event in ")) << lines[6].toStdString();
    EXPECT_EQ(lines[8], "Week: 7, Days Gone: 45, Days Left: 320; Star Sign: Aquarius");
    EXPECT_TRUE(lines[9].endsWith("Seasons_Nature_01/February.JPG")) << lines[9].toStdString();
    EXPECT_EQ(lines[10], "February 2002");
    EXPECT_EQ(lines[11], "Mo Tu We Th Fr Sa Su");
}

TEST_F(DayCli, SunLineFollowsTheDateTheModifierAndTheGrid)
{
    struct Case {
        QStringList args;
        QString kind;
        QString start;
    };
    const Case cases[] = {
        {{"day"}, "tick", "Sunrise: "},
        {{"day", "--ctrl"}, "tick", "Sunrise: "},
        {{"day", "--ctrl", "--from-grid"}, "modifier", "Rise: "},
        {{"day", "2003-06-02"}, "modifier", "Rise: "},
        {{"day", "2003-06-02", "--alt"}, "modifier", "Rise: "},
        {{"day", "2003-06-02", "--ref", "2003-06-02"}, "tick", "Sunrise: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        int code = -1;
        const QJsonObject o = runCliJson(withHome(c.args), &code);
        ASSERT_EQ(code, 0);
        EXPECT_EQ(o["sunLineKind"].toString(), c.kind);
        EXPECT_TRUE(o["sunLine"].toString().startsWith(c.start)) << o["sunLine"].toString().toStdString();
    }
    const QJsonObject grid = runCliJson(withHome({"day", "--from-grid"}));
    EXPECT_TRUE(grid["pickedFromGrid"].toBool());
    EXPECT_EQ(grid["grid"].toObject()["cells"].toArray().size(), 42);
    EXPECT_EQ(grid["diary"].toObject()["weekly"].toArray().size(), 7);
}

TEST_F(DayCli, TickPrintsTheMomentsTexts)
{
    int code = -1;
    const QJsonObject o = runCliJson(withHome({"tick"}), &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(o["status"].toString(), "Sun, 1 Jun, 2003 at 10:30:00, Day: 152-213");
    EXPECT_EQ(o["julianDate"].toString(), "Julian Date: 2452791.937500");
    EXPECT_EQ(o["calendarSummary"].toString(), "Week: 22, Days Gone: 152, Days Left: 213; Star Sign: Gemini");
    EXPECT_TRUE(o["uptime"].toString().startsWith("Uptime: "));
    EXPECT_EQ(o["dayState"].toString(), "day");
    const CliRun text = runCli(withHome({"tick"}));
    ASSERT_EQ(text.exitCode, 0);
    EXPECT_TRUE(text.out.startsWith("Sunday, 1 June 2003 at "));
}

TEST_F(DayCli, RefusesBadArguments)
{
    expectUsageError(withHome({"day", "2003-06"}));
    expectUsageError(withHome({"day", "2151-01-01"}));
    expectUsageError(withHome({"day", "--shift", "--ctrl"}));
    expectUsageError(withHome({"day", "2003-06-01", "2003-06-02"}));
    expectUsageError(withHome({"day", "--ref", "1700-01-01"}));
    expectUsageError(withHome({"tick", "now"}));
}

// The home's sun in years whose daylight saving differed from today's rule
// comes from the home's zone: New York changed on 6 April 2003 (the stored
// rule says March), and Britain kept its clocks an hour ahead all through
// 1970.
TEST_F(DayCli, HomeSunriseFollowsTheZoneOfPastYears)
{
    struct Case {
        bool newYorkHome;
        const char* date;
        const char* sunrise;
    } const cases[] = {
        {false, "1970-01-01", "09:06"}, // British Standard Time, GMT+1
        {false, "1975-01-01", "08:06"}, // GMT
        {false, "1975-05-01", "05:34"}, // BST
        {true, "2003-04-01", "05:40"},  // EST: not yet changed
        {true, "2003-04-07", "06:30"},  // EDT
    };
    for (const bool newYork : {false, true}) {
        if (newYork) {
            ASSERT_NO_FATAL_FAILURE(makeNewYorkHome());
        }
        if (newYork) {
            // The new moon of 1 April 2003 (19:19 UTC) is at 14:19 EST, not yet summer time.
            const CliRun phases = runCli(withHome({"moonphases", "2003-04", "--24h"}));
            ASSERT_EQ(phases.exitCode, 0) << phases.err.toStdString();
            EXPECT_TRUE(phases.out.contains("2003  at  14:19")) << phases.out.left(80).toStdString();
        }
        for (const Case& c : cases) {
            if (c.newYorkHome != newYork)
                continue;
            const CliRun r = runCli(withHome({"day", c.date}));
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            const QStringList lines = r.out.split('\n');
            ASSERT_GE(lines.size(), 4);
            // The panel's sun line leads with the sunrise ("Rise: 05:40, ..." or "Sunrise: 05:40, ...").
            EXPECT_TRUE(lines[3].contains(QStringLiteral("ise: ") + QLatin1String(c.sunrise) + QLatin1Char(',')))
                << c.date << ": " << lines[3].toStdString();
        }
    }
}

// The seasons' times and the reports' phase tables of the home are on its
// zone's clock of that year: New York on standard time until 6 April 2003
// (the stored rule says 9 March), Britain an hour ahead all through 1970.
TEST_F(DayCli, SeasonsAndReportPhaseTablesFollowTheZoneOfPastYears)
{
    struct Case {
        bool newYorkHome;
        QStringList report;
        const char* shown;
    } const cases[] = {
        // The equinox of 21 March 2003, 01:00 UTC; the full moon of 18 March, 10:34 UTC.
        {false, {"1 Month + Events", "--year", "2003", "--month", "3"}, "Spring Begins (01:00)"},
        {true, {"1 Month + Events", "--year", "2003", "--month", "3"}, "Spring Begins (20:00)"},
        {true, {"1 Month + Events", "--year", "2003", "--month", "3"}, "\t05:34\n"},
        {true, {"Yearly Moon Phases", "--year", "2003"}, " at 05:34\n"},
        // The solstice of 22 December 1970, 06:36 UTC; the full moon of 22 January 1970, 12:55 UTC.
        {false, {"1 Month + Events", "--year", "1970", "--month", "12"}, "Winter Begins (07:36)"},
        {false, {"Yearly Moon Phases", "--year", "1970"}, " at 13:55\n"},
    };
    for (const bool newYork : {false, true}) {
        if (newYork) {
            ASSERT_NO_FATAL_FAILURE(makeNewYorkHome());
        }
        for (const Case& c : cases) {
            if (c.newYorkHome != newYork)
                continue;
            const CliRun r = runCli(withHome(QStringList{"report"} + c.report + QStringList{"--24h", "--dump"}));
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_TRUE(r.out.contains(QLatin1String(c.shown)))
                << c.report.join(' ').toStdString() << " (New York: " << newYork << "): " << c.shown;
        }
    }
}
