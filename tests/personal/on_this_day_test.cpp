/*
 * Tests the On This Day storage without widgets, each in its own temporary folder: the numbering
 * of days and the names of their folders and files, the split of the source file into one file of
 * ten lines per day, saving with a one-time backup and restoring it, holding back a save over
 * notes changed elsewhere, and loading a missing day from the source. Day numbers follow a leap
 * year, so 1 March is 61 in every year and 366 names 31 December. Day files are written and read
 * back as CRLF lines through the testfiles helpers.
 */
#include "personal/on_this_day.h"

#include "test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace personal;
using testfiles::crLf;
using testfiles::crLfLines;
using testfiles::readBytes;
using testfiles::writeBytes;

TEST(OnThisDay, DayNumbersFoldersAndFileNames)
{
    struct Case {
        int year, month, day;
        int number;
        const char* name;
    };
    // Each case gives the expected number and path; 1900 and 2003 are not leap years, yet 1 March
    // is still 61 because 29 February always keeps number 60.
    const Case kCases[] = {
        {2004, 2, 29, 60, "On This Day\\032 - 060 February\\060FEB29.TXT"},
        {2003, 3, 1, 61, "On This Day\\061 - 091 March\\061MAR01.TXT"},
        {2004, 3, 1, 61, "On This Day\\061 - 091 March\\061MAR01.TXT"},
        {2003, 12, 31, 366, "On This Day\\336 - 366 December\\366DEC31.TXT"},
        {2003, 7, 4, 186, "On This Day\\183 - 213 July\\186JUL04.TXT"},
        {2003, 2, 28, 59, "On This Day\\032 - 060 February\\059FEB28.TXT"},
        {2003, 1, 1, 1, "On This Day\\001 - 031 January\\001JAN01.TXT"},
        {1900, 3, 1, 61, "On This Day\\061 - 091 March\\061MAR01.TXT"},
        {2000, 11, 30, 335, "On This Day\\306 - 335 November\\335NOV30.TXT"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const OnThisDayFile f = OnThisDayFileOf(c.year, c.month, c.day);
        EXPECT_EQ(f.dayNumber, c.number);
        EXPECT_EQ(f.name(), c.name);
        // The lookup from the number alone must give the same path as the lookup from the date.
        EXPECT_EQ(OnThisDayFileOfNumber(c.number).name(), c.name);
    }
    const char* kFolders[] = {"001 - 031 January",   "032 - 060 February", "061 - 091 March",
                              "092 - 121 April",     "122 - 152 May",      "153 - 182 June",
                              "183 - 213 July",      "214 - 244 August",   "245 - 274 September",
                              "275 - 305 October",   "306 - 335 November", "336 - 366 December"};
    const char* kCodes[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(OnThisDayMonthFolder(m), kFolders[m - 1]);
        EXPECT_EQ(OnThisDayMonthCode(m), kCodes[m - 1]);
    }
    // Every day number round-trips through the date of a leap year.
    for (int n = 1; n <= kOnThisDayDays; ++n) {
        const OnThisDayFile f = OnThisDayFileOfNumber(n);
        // 2004 is a leap year, so every number from 1 to kOnThisDayDays has a real date to come
        // back from.
        ASSERT_EQ(OnThisDayNumber(2004, f.month, f.dayOfMonth), n);
    }
    // A plain page base gets a page name of two-digit day and three-letter month; a base ending in
    // a search query gets the day and the full month name instead.
    EXPECT_EQ(ChronicleAddress("http://example.org/", 7, 4), "http://example.org/04-Jul.HTM");
    // A search gets search words, not a page name.
    EXPECT_EQ(ChronicleAddress("https://duckduckgo.com/?q=on+this+day+", 12, 13),
              "https://duckduckgo.com/?q=on+this+day+13+December");
}

TEST(OnThisDay, SplitWritesTenLinesPerDayInLeapYearOrder)
{
    QTemporaryDir dir;
    QStringList source;
    // Each day's block has kOnThisDayLinesPerDay lines, the first three holding the day number and
    // line index and the rest empty, so a shifted block shows up as a wrong number.
    for (int n = 1; n <= kOnThisDayDays; ++n)
        for (int i = 0; i < kOnThisDayLinesPerDay; ++i)
            source << (i < 3 ? QStringLiteral("day %1 line %2").arg(n).arg(i) : QString());
    writeBytes(dir.filePath("Data/OTHISDAY.TXT"), crLf(source));

    const SplitReport r = SplitOnThisDay(dir.path());
    EXPECT_EQ(r.error, "");
    EXPECT_TRUE(r.problems.isEmpty());
    // Every day is written, in one folder per month, and 29 February gets its own file although
    // most years lack that date.
    EXPECT_EQ(r.daysWritten, kOnThisDayDays);
    EXPECT_EQ(QDir(dir.filePath("On This Day")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 12);
    const QStringList leap = crLfLines(dir.filePath("On This Day/032 - 060 February/060FEB29.TXT"));
    ASSERT_EQ(leap.size(), kOnThisDayLinesPerDay);
    EXPECT_EQ(leap.at(0), "day 60 line 0");
    EXPECT_EQ(leap.at(9), "");
    EXPECT_EQ(crLfLines(dir.filePath("On This Day/061 - 091 March/061MAR01.TXT")).at(2), "day 61 line 2");
    EXPECT_EQ(crLfLines(dir.filePath("On This Day/336 - 366 December/366DEC31.TXT")).at(0), "day 366 line 0");

    const OnThisDayText day = LoadOnThisDay(dir.path(), OnThisDayFileOf(2003, 3, 1));
    EXPECT_TRUE(day.found);
    EXPECT_EQ(day.lines, (QStringList{"day 61 line 0", "day 61 line 1", "day 61 line 2", "", "", "", "", "", "", ""}));
    // Ten lines do not need a scroll bar; the threshold is tested further down.
    EXPECT_FALSE(day.needsScrollBar());
}

TEST(OnThisDay, MissingOrShortSourcesGiveEmptyLines)
{
    QTemporaryDir dir;
    // With no source file the split still writes every day as ten empty lines and reports one
    // problem instead of failing.
    SplitReport r = SplitOnThisDay(dir.path());
    EXPECT_EQ(r.daysWritten, kOnThisDayDays);
    EXPECT_EQ(r.problems.size(), 1);
    EXPECT_EQ(crLfLines(dir.filePath("On This Day/001 - 031 January/001JAN01.TXT")), QStringList(10));

    QTemporaryDir shortSource;
    // A two-line source fills the first two lines of 1 January; the rest of that day and every
    // later day is empty, again with one problem.
    writeBytes(shortSource.filePath("Data/OTHISDAY.TXT"), crLf({"only", "two"}));
    r = SplitOnThisDay(shortSource.path());
    EXPECT_EQ(r.problems.size(), 1);
    EXPECT_EQ(crLfLines(shortSource.filePath("On This Day/001 - 031 January/001JAN01.TXT")),
              (QStringList{"only", "two", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(crLfLines(shortSource.filePath("On This Day/001 - 031 January/002JAN02.TXT")), QStringList(10));
}

TEST(OnThisDay, ASecondSplitKeepsEveryDayFileThatIsThere)
{
    // A damaged settings file makes a start look like the first one: the
    // split runs again and must not cost the user's notes.
    QTemporaryDir dir;
    writeBytes(dir.filePath("Data/OTHISDAY.TXT"), crLf({"shipped"}));
    // The first split writes every day from a one-line source.
    ASSERT_EQ(SplitOnThisDay(dir.path()).daysWritten, kOnThisDayDays);
    const OnThisDayFile jan1 = OnThisDayFileOf(2003, 1, 1);
    ASSERT_EQ(SaveOnThisDay(dir.path(), jan1, {"my own note"}), "");
    const QString jan2 = dir.filePath("On This Day/001 - 031 January/002JAN02.TXT");
    ASSERT_TRUE(QFile::remove(jan2));

    // The second split writes only the removed 2 January file and keeps all others untouched, so
    // the saved note survives.
    const SplitReport again = SplitOnThisDay(dir.path());
    EXPECT_EQ(again.error, "");
    EXPECT_EQ(again.daysWritten, 1);
    EXPECT_EQ(again.daysKept, kOnThisDayDays - 1);
    EXPECT_EQ(LoadOnThisDay(dir.path(), jan1).lines, QStringList{"my own note"});
    EXPECT_EQ(crLfLines(jan2), QStringList(10));
}

TEST(OnThisDay, TwoSavesThenRestoreBringBackTheTextBeforeTheFirstSave)
{
    QTemporaryDir dir;
    const OnThisDayFile f = OnThisDayFileOf(2003, 7, 4);
    const QString path = dir.filePath("On This Day/183 - 213 July/186JUL04.TXT");
    writeBytes(path, crLf({"Independence Day", "original"}));

    // No backup yet.
    EXPECT_EQ(RestoreOnThisDay(dir.path(), f).status, RestoreStatus::NoBackup);

    // The first save copies the file as it was to the .BAK beside it; the second save leaves that
    // copy alone, so the backup holds the text from before the first save.
    ASSERT_EQ(SaveOnThisDay(dir.path(), f, {"first save", "line two"}), "");
    ASSERT_EQ(SaveOnThisDay(dir.path(), f, {"second save"}), "");
    EXPECT_EQ(crLfLines(path), QStringList{"second save"});
    EXPECT_EQ(crLfLines(dir.filePath("On This Day/183 - 213 July/186JUL04.BAK")),
              (QStringList{"Independence Day", "original"}));

    const RestoreResult r = RestoreOnThisDay(dir.path(), f);
    ASSERT_EQ(r.status, RestoreStatus::Restored);
    EXPECT_EQ(r.day.lines, (QStringList{"Independence Day", "original"}));
    EXPECT_EQ(crLfLines(path), (QStringList{"Independence Day", "original"}));
    // Restoring writes the backup over the day file and removes it, so a second restore finds no
    // backup.
    EXPECT_FALSE(QFile::exists(dir.filePath("On This Day/183 - 213 July/186JUL04.BAK")));
    EXPECT_EQ(RestoreOnThisDay(dir.path(), f).status, RestoreStatus::NoBackup);
}

// The notes shown were saved by another program meanwhile: a save of the
// notes as shown writes nothing and says so, for the user to choose.
TEST(OnThisDay, ASaveOverNotesChangedSinceTheyWereShownIsHeldBack)
{
    struct Case {
        const char* what;
        bool existedWhenShown;
    };
    // Run once with a file present when shown and once with none; in both, another save in between
    // must make the old stamp refuse the write.
    for (const Case c : {Case{"changed", true}, Case{"made", false}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const OnThisDayFile f = OnThisDayFileOf(2003, 7, 4);
        const QString path = dir.filePath("On This Day/183 - 213 July/186JUL04.TXT");
        if (c.existedWhenShown)
            writeBytes(path, crLf({"original"}));
        // The stamp taken at load describes the file as shown; an absent file also gets one, which
        // a later creation no longer matches.
        const OnThisDayText shown = LoadOnThisDay(dir.path(), f);
        ASSERT_EQ(SaveOnThisDay(dir.path(), f, {"the other program's"}), "");

        bool changed = false;
        // With the outdated stamp the save returns an error, sets changed and leaves the other
        // program's text in the file.
        EXPECT_NE(SaveOnThisDay(dir.path(), f, {"mine"}, &shown.stamp, &changed), "");
        EXPECT_TRUE(changed);
        EXPECT_EQ(crLfLines(path), QStringList{"the other program's"});

        const OnThisDayText again = LoadOnThisDay(dir.path(), f);
        // A fresh load gives a stamp that matches the file, so the same save goes through and
        // reports no change.
        EXPECT_EQ(SaveOnThisDay(dir.path(), f, {"mine"}, &again.stamp, &changed), "");
        EXPECT_FALSE(changed);
        EXPECT_EQ(crLfLines(path), QStringList{"mine"});
    }
}

TEST(OnThisDay, AFailedSaveLeavesTheDayFile)
{
    QTemporaryDir dir;
    const OnThisDayFile f = OnThisDayFileOf(2003, 7, 4);
    const QString path = dir.filePath("On This Day/183 - 213 July/186JUL04.TXT");
    writeBytes(path, crLf({"original"}));
    // A folder named like the backup makes the first save fail before it writes.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("On This Day/183 - 213 July/186JUL04.BAK/x")));
    EXPECT_NE(SaveOnThisDay(dir.path(), f, {"new"}), "");
    EXPECT_EQ(crLfLines(path), QStringList{"original"});
}

TEST(OnThisDay, ScrollBarFromNineteenLinesAndMissingDays)
{
    QTemporaryDir dir;
    const OnThisDayFile f = OnThisDayFileOf(2004, 2, 29);
    const QString path = dir.filePath("On This Day/032 - 060 February/060FEB29.TXT");
    // A missing day file shows the day's block of the source file.
    QStringList source(kOnThisDaySourceLines);
    source[59 * 10] = "leap day happening";
    writeBytes(dir.filePath("Data/OTHISDAY.TXT"), crLf(source));
    OnThisDayText day = LoadOnThisDay(dir.path(), f);
    EXPECT_FALSE(day.found);
    EXPECT_TRUE(day.fromSource);
    EXPECT_FALSE(day.error.isEmpty());
    EXPECT_EQ(day.lines.size(), 10);
    EXPECT_EQ(day.lines.first(), "leap day happening");
    // path names the day file that would be read; the fallback to the source does not create it.
    EXPECT_TRUE(day.path.endsWith("On This Day/032 - 060 February/060FEB29.TXT"));
    EXPECT_FALSE(QFile::exists(day.path));

    for (int lines : {18, 19}) {
        SCOPED_TRACE(lines);
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << QString::number(i);
        writeBytes(path, crLf(text));
        day = LoadOnThisDay(dir.path(), f);
        EXPECT_TRUE(day.found);
        EXPECT_FALSE(day.fromSource);
        EXPECT_EQ(day.lines.size(), lines);
        // 18 lines fit without a bar; 19 need one.
        EXPECT_EQ(day.needsScrollBar(), lines > 18);
    }
    // Names are matched without regard to letter case.
    QDir().rename(dir.filePath("On This Day"), dir.filePath("ON THIS DAY"));
    EXPECT_TRUE(LoadOnThisDay(dir.path(), f).found);
}
