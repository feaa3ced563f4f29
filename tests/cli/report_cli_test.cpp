// orvane-cli report: the recorded page as text, PDF and PNG files, and the
// command's usage errors.

#include "cli_runner.h"

#include "../print/pdf_tools.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every report here is drawn from the shipped program folder, never a copy, so the expected
// coordinates and texts depend only on the factory settings.
const QString kHome = QStringLiteral(ORVANE_FACTORY_HOME);
// A fixed clock of 15 November 2003: the month reports show November and the year reports start
// from 2003, whatever day the tests run.
const QString kNow = QStringLiteral("2003-11-15 12:00:00");

CliRun runReport(const QStringList& args)
{
    // The global options go before the "report" subcommand, and the report name and its own
    // options follow it, so callers pass only the report's part.
    return runCli(QStringList{"--home-dir", kHome, "--now", kNow, "report"} + args);
}

TEST(ReportCli, DumpListsTheTwoYearPageWithItsSeparatingLine)
{
    const CliRun r = runReport({"2 Year Calendar", "--paper", "a4", "--dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // SkipEmptyParts drops the empty entry after the final newline, so every element is a dumped
    // item.
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    // The page line first: A4 measured on the 96 dpi screen, nothing shrunk.
    EXPECT_EQ(lines.first(), "page\t1\t2101\t2971\t1");
    // The shipped settings: 1.00 cm offsets, no font name (Arial), 300 dpi.
    EXPECT_EQ(lines.at(1), "text\t100\t-100\tArial\t9\tb\t#000000\tJanuary 2003");
    // The second year's title sits 1404 units below the first (-1504 against -100), and the
    // separating line at -1495 lies 9 units above it.
    EXPECT_TRUE(lines.contains("text\t100\t-1504\tArial\t9\tb\t#000000\tJanuary 2004"));
    // A "line" item gives x1, y1, x2, y2 and a colour: here a horizontal rule from x 100 to x
    // 2048.
    EXPECT_TRUE(lines.contains("line\t100\t-1495\t2048\t-1495\t#000000"));
}

TEST(ReportCli, OptionsOverrideTheSavedSettings)
{
    // --left 2 and --top 0.5 appear as x 200 and y -50, the same 100 units per centimetre as the
    // default 1.00 cm offsets at x 100, y -100.
    const CliRun r = runReport({"12 month calendar", "--year", "2500", "--dpi", "360", "--font", "DejaVu Serif",
                                "--left", "2", "--top", "0.5", "--sunday", "--dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("page\t1\t"));
    EXPECT_TRUE(lines[1].startsWith("text\t"));
    // Only the tail from the y coordinate onwards is checked, so the title's x is left open.
    EXPECT_TRUE(lines[1].endsWith("\t-50\tDejaVu Serif\t24\tb\t#000000\tYear 2100"));
    EXPECT_EQ(lines[2], "text\t200\t-225\tDejaVu Serif\t12\tb\t#000000\tJanuary 2100");
    // With --sunday the first weekday heading is "Su", drawn in #000080 rather than the black of
    // the month title.
    EXPECT_EQ(lines[3], "text\t200\t-275\tDejaVu Serif\t12\tb\t#000080\tSu");
}

TEST(ReportCli, WritesAPdfWithTheTextsAndAPng)
{
    // The directory and the files written into it are removed when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("year.pdf");
    const CliRun r = runReport({"12 Month Calendar", "--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file opens with the "%PDF" marker.
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    // pdftotext is optional: if it is missing, times out after 20 s or fails, the text checks are
    // skipped and the test still passes on the file header alone.
    if (text.waitForFinished(20000) && text.exitCode() == 0) {
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(out.contains("Year 2003"));
        EXPECT_TRUE(out.contains("December 2003"));
    }
    const QString png = dir.filePath("view.png");
    ASSERT_EQ(runReport({"3 Month With View", "--png", png}).exitCode, 0);
    QFile p(png);
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    // A PNG file opens with the byte 0x89 followed by "PNG".
    EXPECT_TRUE(p.read(8).startsWith("\x89PNG"));
}

TEST(ReportCli, EveryReportWritesAPdfWithItsTitle)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each report name is paired with a text that must appear on its single PDF page.
    struct Case {
        const char* report;
        const char* title;
    };
    // At 15 November 2003: the month reports show November, the year
    // reports start in January, the planner runs for twelve months from November.
    const Case cases[] = {
        {"12 Month Calendar", "Year 2003"},
        {"1 Month + Events", "November 2003"},
        {"Yearly Moon Phases", "Moon Phases 2003"},
        {"1 Month + Astronomy", "November 2003"},
        {"1 Month Calendar With View", "November 2003"},
        {"3 Month No View", "November 2003"},
        {"3 Month With View", "November 2003"},
        {"3 Year Vertical", "January 2005"},
        {"3 Year Horizontal", "December 2005"},
        {"2 Year Calendar", "January 2004"},
        {"Yearly Planner", "Planner 2003 - 2004"},
        {"1 Month + Events + View", "November 2003"},
        {"1 Month + Astro + View", "November 2003"},
        {"Monthly Diary", "Diary 2003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        // Spaces become underscores in the file name, e.g. "2 Year Calendar" writes
        // "2_Year_Calendar.pdf".
        const QString pdf = dir.filePath(QString::fromUtf8(c.report).replace(' ', '_') + ".pdf");
        const CliRun r = runReport({c.report, "--pdf", pdf});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Success alone is not enough: a report that warns on standard error also fails here.
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        const QStringList pages = printtest::pdfPageTexts(pdf);
        // Every report in the list must fit on exactly one page.
        ASSERT_EQ(pages.size(), 1);
        // On failure the first 300 characters of the page text are printed to show what was drawn
        // instead.
        EXPECT_TRUE(pages[0].contains(c.title)) << pages[0].left(300).toStdString();
    }
}

TEST(ReportCli, MonthPagesGatherTheirPhasesEventsAndSkies)
{
    // The shipped home is London; November 2003's full moon fell on the 9th.
    CliRun r = runReport({"1 Month + Astronomy", "--24h", "--dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains("text\t1812\t-647\tArial\t8\tbi\t#000080\t01:14")) << r.out.left(2000).toStdString();
    // Exactly 30 items end in a weekday abbreviation, one for each day of November.
    EXPECT_EQ(lines.filter(QRegularExpression("\t(Mon|Tue|Wed|Thu|Fri|Sat|Sun)$")).size(), 30);
    // The home place's name is printed once on the page.
    EXPECT_EQ(lines.filter("London").size(), 1);

    r = runReport({"1 Month + Events", "--dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    lines = r.out.split('\n', Qt::SkipEmptyParts);
    // The events page names its event scheme in exactly one item.
    EXPECT_EQ(lines.filter(QRegularExpression("\tScheme: .+$")).size(), 1);
    EXPECT_TRUE(lines.contains("text\t385\t-1780\tArial\t9\t-\t#000080\tNew Year's Day")) << r.out.toStdString();

    // Starting in month 11 and running for 3 months covers November, December and January, so
    // "JAN" appears and "FEB" must not; --colour Blue shows as #0000FF.
    r = runReport({"Yearly Planner", "--month", "11", "--months", "3", "--colour", "Blue", "--dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("\t#0000FF\t31\n"));
    EXPECT_TRUE(r.out.contains("\tJAN\n"));
    EXPECT_FALSE(r.out.contains("\tFEB\n"));
}

TEST(ReportCli, RejectsBadUsage)
{
    // expectUsageError takes the whole argument list, so the prefix that runReport adds is written
    // out here.
    const QStringList base{"--home-dir", kHome, "--now", kNow, "report"};
    expectUsageError(base + QStringList{"No Such Report", "--dump"});
    // No --dump, --pdf or --png is given, so the command has no output to make.
    expectUsageError(base + QStringList{"12 Month Calendar"});
    // Two outputs at once are refused, just as no output is.
    expectUsageError(base + QStringList{"12 Month Calendar", "--dump", "--png", "/tmp/x.png"});
    expectUsageError(base + QStringList{"12 Month Calendar", "--dpi", "600", "--dump"});
    expectUsageError(base + QStringList{"12 Month Calendar", "--month", "13", "--dump"});
    // --months is refused for a report other than the Yearly Planner.
    expectUsageError(base + QStringList{"3 Month No View", "--months", "3", "--dump"});
    expectUsageError(base + QStringList{"Yearly Planner", "--months", "13", "--dump"});
    expectUsageError(base + QStringList{"Yearly Planner", "--colour", "Mauve", "--dump"});
    // --24h and --12h contradict each other.
    expectUsageError(base + QStringList{"Yearly Moon Phases", "--24h", "--12h", "--dump"});
    expectUsageError(base + QStringList{"Yearly Moon Phases", "--paper", "a3", "--dump"});
}

TEST(ReportCli, PaperSetsTheSheetAndTheFitShowsInThePageLine)
{
    // The yearly moon page at 360 reaches below a Letter sheet and fits A4
    // and Legal as drawn; the items keep their coordinates on every paper.
    struct Case {
        const char* paper;
        const char* size;
        bool shrunk;
    };
    QString items;
    // The sizes are in tenths of a millimetre: A4 is 210.1 × 297.1 mm and Letter 215.9 × 279.4 mm;
    // "LEGAL" in capitals checks that the paper name ignores case.
    for (const Case& c : {Case{"a4", "2101\t2971", false}, Case{"letter", "2159\t2794", true},
                          Case{"LEGAL", "2159\t3556", false}}) {
        SCOPED_TRACE(c.paper);
        const CliRun r = runReport({"Yearly Moon Phases", "--dpi", "360", "--paper", c.paper, "--dump"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QString header = r.out.section('\n', 0, 0);
        const QStringList fields = header.split('\t');
        // The header has five fields: "page", a count, the width, the height and the scale.
        ASSERT_EQ(fields.size(), 5) << header.toStdString();
        EXPECT_EQ(fields.mid(0, 4).join('\t'), QStringLiteral("page\t1\t") + c.size);
        const double scale = fields[4].toDouble();
        if (c.shrunk) {
            // Letter is shorter than the drawing, so the page is scaled down, by no more than a
            // fifth.
            EXPECT_GT(scale, 0.8);
            EXPECT_LT(scale, 1.0);
        } else {
            EXPECT_EQ(fields[4], "1");
        }
        // Everything after the header must be identical for every paper; only the page line
        // changes.
        const QString rest = r.out.section('\n', 1);
        // The first paper's items become the reference for the other two.
        if (items.isEmpty())
            items = rest;
        EXPECT_EQ(rest, items);
    }
}

} // namespace
