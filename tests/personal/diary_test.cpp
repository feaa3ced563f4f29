/*
 * Tests the diary's decade files, its date-to-line mapping, weeks and stored notes. Each decade
 * has its own file of kDiaryFileLines lines under Data: DIARY.TXT for 2000 to 2009 and DIARY<first
 * year>.TXT for the others. Each day of the year has a row of ten lines, one per year of the
 * decade. Diary reads a decade file when a date in it is first needed; storeNotes writes whole
 * files and returns an empty string on success. The fixture supplies a temporary folder whose Data
 * subfolder exists before each test.
 */
#include "personal/diary.h"

#include "test_files.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace personal;
using platform::CivilDate;
using testfiles::crLf;
using testfiles::crLfLines;
using testfiles::readBytes;
using testfiles::writeBytes;

namespace {

class DiaryFolder : public ::testing::Test {
protected:
    // Diary is given the folder with a trailing slash; the files live in its Data subfolder.
    QString folder() const { return dir.path() + QLatin1Char('/'); }
    QString file(const QString& name) const { return dir.filePath(QStringLiteral("Data/") + name); }

    void SetUp() override { QDir().mkpath(dir.filePath(QStringLiteral("Data"))); }

    QTemporaryDir dir;
};

} // namespace

TEST(Diary, PlacesEveryDateInItsDecadeFile)
{
    struct Case {
        CivilDate date;
        const char* file;
        int line;
    };
    // A line number is (day of year - 1) * 10 + (year - decade) + 1. For example, 29 February 2004
    // is day 60, giving 590 + 4 + 1 = 595. 31 December 2000 is day 366 of a leap year, giving
    // 3651.
    const Case kCases[] = {
        {{2004, 2, 29}, "DATA\\DIARY.TXT", 595},
        {{2003, 3, 1}, "DATA\\DIARY.TXT", 594},
        {{2000, 1, 1}, "DATA\\DIARY.TXT", 1},
        {{2000, 12, 31}, "DATA\\DIARY.TXT", 3651},  // row 366 of a leap year
        {{2009, 12, 31}, "DATA\\DIARY.TXT", 3650},
        {{2008, 12, 31}, "DATA\\DIARY.TXT", 3659},
        {{2010, 1, 1}, "DATA\\DIARY2010.TXT", 1},
        {{1999, 12, 31}, "DATA\\DIARY1990.TXT", 3650},
        {{1753, 1, 1}, "DATA\\DIARY1750.TXT", 4},
        {{2150, 12, 31}, "DATA\\DIARY2150.TXT", 3641},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(DiaryFileName(DiaryDecadeOf(c.date.year)), c.file);
        EXPECT_EQ(DiaryLine(c.date), c.line);
    }
    // Only 1753 to 2150 have a place; the days either side do not.
    EXPECT_FALSE(DiaryHasPlace({1752, 12, 31}));
    EXPECT_FALSE(DiaryHasPlace({2151, 1, 1}));
}

TEST(Diary, WeeksRunMondayToSundayAcrossNewYear)
{
    struct Case {
        CivilDate selected;
        CivilDate monday;
        CivilDate sunday;
    };
    // Each case checks that the week runs from the Monday on or before the date to the following
    // Sunday, even across a year or a leap day.
    const Case kCases[] = {
        {{2003, 12, 31}, {2003, 12, 29}, {2004, 1, 4}},
        {{2000, 1, 1}, {1999, 12, 27}, {2000, 1, 2}},
        {{2003, 5, 5}, {2003, 5, 5}, {2003, 5, 11}},
        {{2003, 5, 11}, {2003, 5, 5}, {2003, 5, 11}},
        {{2004, 3, 1}, {2004, 3, 1}, {2004, 3, 7}},
        {{2004, 2, 29}, {2004, 2, 23}, {2004, 2, 29}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(DiaryHeading(c.selected).toStdString());
        const auto week = DiaryWeek(c.selected);
        EXPECT_EQ(week.front(), c.monday);
        EXPECT_EQ(week.back(), c.sunday);
        EXPECT_TRUE(DiaryHeading(week.front()).startsWith("Monday, "));
        EXPECT_TRUE(DiaryHeading(week.back()).startsWith("Sunday, "));
    }
    EXPECT_EQ(DiaryHeading({2003, 5, 5}), "Monday, 5 May 2003");
    EXPECT_EQ(DiaryHeading({2003, 12, 31}), "Wednesday, 31 December 2003");
    // The counter shows the note's length, "Dentist" being 7, against the 255-character limit.
    EXPECT_EQ(DiaryCounterCaption("Monday, 5 May 2003", "Dentist"), "Monday, 5 May 2003 (7/255)");
}

TEST_F(DiaryFolder, SavesTheWholeFileWithTheNoteOnItsLine)
{
    // Starts from a full-size file of empty lines.
    writeBytes(file("DIARY.TXT"), crLf(QStringList(kDiaryFileLines)));
    Diary diary(folder());
    ASSERT_TRUE(diary.readDiary().ok());
    ASSERT_EQ(diary.storeNotes({{{2004, 2, 29}, "Leap day"}}), "");
    const QStringList lines = crLfLines(file("DIARY.TXT"));
    ASSERT_EQ(lines.size(), kDiaryFileLines);
    EXPECT_EQ(lines.at(594), "Leap day");
    // Every line but the stored one stays empty, and the file keeps its full size.
    EXPECT_EQ(lines.count(QString()), kDiaryFileLines - 1);

    Diary again(folder());
    (void)again.readDiary();
    EXPECT_EQ(again.Note({2004, 2, 29}), "Leap day");
    EXPECT_EQ(again.Note({2004, 3, 1}), "");
    // No other decade file was made.
    EXPECT_EQ(QDir(dir.filePath("Data")).entryList(QDir::Files), QStringList{"DIARY.TXT"});
}

TEST_F(DiaryFolder, AWeekAcrossNewYearStoresEachDayInItsOwnYear)
{
    Diary diary(folder());
    (void)diary.readDiary();
    std::vector<DiaryNote> notes;
    for (const CivilDate& d : DiaryWeek({2003, 12, 31}))
        notes.push_back({d, DiaryHeading(d)});
    ASSERT_EQ(diary.storeNotes(notes), "");
    const QStringList lines = crLfLines(file("DIARY.TXT"));
    ASSERT_EQ(lines.size(), kDiaryFileLines);
    // 29 December 2003 is day 363 and 2003 is year 3 of its decade; lines.at is 0-based, so no +1
    // here.
    EXPECT_EQ(lines.at((363 - 1) * 10 + 3), "Monday, 29 December 2003");
    EXPECT_EQ(lines.at((365 - 1) * 10 + 3), "Wednesday, 31 December 2003");
    EXPECT_EQ(lines.at(0 * 10 + 4), "Thursday, 1 January 2004");
    EXPECT_EQ(lines.at(3 * 10 + 4), "Sunday, 4 January 2004");
    // Only the seven days of the week hold text; every other line is empty.
    EXPECT_EQ(lines.filter(QRegularExpression(".")).size(), 7);

    // 31 December 2000 is row 366 and never lands on 1 January 2001.
    ASSERT_EQ(diary.storeNotes({{{2000, 12, 31}, "Last of 2000"}, {{2001, 1, 1}, ""}}), "");
    // 1 January 2001 is row 1 at index 1, far from row 366 at index 3650, so clearing it leaves 31
    // December 2000 alone.
    EXPECT_EQ(diary.Note({2000, 12, 31}), "Last of 2000");
    EXPECT_EQ(diary.Note({2001, 1, 1}), "");
    EXPECT_EQ(crLfLines(file("DIARY.TXT")).at(3650), "Last of 2000");
}

TEST_F(DiaryFolder, OtherDecadesLiveInFilesNamedByTheirFirstYear)
{
    Diary diary(folder());
    (void)diary.readDiary();
    std::vector<DiaryNote> notes;
    for (const CivilDate& d : DiaryWeek({2000, 1, 1}))
        notes.push_back({d, QString::number(d.day)});
    ASSERT_EQ(diary.storeNotes(notes), "");
    // 27 December 1999 is day 361, year 9 of the 1990 decade, so it lands in DIARY1990.TXT.
    EXPECT_EQ(crLfLines(file("DIARY1990.TXT")).at((361 - 1) * 10 + 9), "27");
    // 2 January 2000 is day 2, year 0, index 10.
    EXPECT_EQ(crLfLines(file("DIARY.TXT")).at(1 * 10 + 0), "2");
    EXPECT_FALSE(QFile::exists(file("DIARY2010.TXT")));

    // The last week of 2150 stores nothing for 2151.
    notes.clear();
    // This week runs Monday 28 December 2150 to Sunday 3 January 2151; 2151 has no place.
    for (const CivilDate& d : DiaryWeek({2150, 12, 31}))
        notes.push_back({d, QStringLiteral("x")});
    ASSERT_EQ(diary.storeNotes(notes), "");
    const QStringList last = crLfLines(file("DIARY2150.TXT"));
    ASSERT_EQ(last.size(), kDiaryFileLines);
    EXPECT_EQ(last.count("x"), 4); // Monday 28 to Thursday 31 December 2150
    EXPECT_EQ(diary.Note({2151, 1, 1}), "");

    // A fresh diary reads each decade file when it is first needed.
    Diary again(folder());
    (void)again.readDiary();
    // A new Diary reads each decade file only when a date in it is asked for.
    EXPECT_EQ(again.Note({1999, 12, 27}), "27");
    EXPECT_EQ(again.Note({2150, 12, 28}), "x");
    EXPECT_EQ(again.Note({2075, 6, 1}), "");
    EXPECT_TRUE(again.problems().isEmpty());
}

TEST_F(DiaryFolder, NotesAreOneLineOfAtMost255Characters)
{
    Diary diary(folder());
    (void)diary.readDiary();
    ASSERT_EQ(diary.storeNotes({{{2005, 6, 1}, QString(300, 'a')}, {{2005, 6, 2}, "one\r\ntwo"}}), "");
    EXPECT_EQ(diary.Note({2005, 6, 1}).size(), 255);
    EXPECT_EQ(FromStoredLine(diary.Note({2005, 6, 2})), "one\ntwo");
    EXPECT_EQ(crLfLines(file("DIARY.TXT")).size(), kDiaryFileLines);
}

TEST_F(DiaryFolder, RowThreeSixtySixOfACommonYearStaysAsRead)
{
    QStringList lines(kDiaryFileLines);
    lines[3651] = "kept"; // row 366, 2001
    writeBytes(file("DIARY.TXT"), crLf(lines));
    Diary diary(folder());
    (void)diary.readDiary();
    ASSERT_EQ(diary.storeNotes({{{2001, 12, 31}, "New Year's Eve"}}), "");
    const QStringList after = crLfLines(file("DIARY.TXT"));
    EXPECT_EQ(after.at(3651), "kept");
    // 31 December 2001 is row 365, index 3641; the common year's row 366 keeps the text it was
    // read with.
    EXPECT_EQ(after.at(3641), "New Year's Eve");
}

TEST_F(DiaryFolder, ShortLongAndForeignFilesLoadWhatIsSound)
{
    // Ten lines: row 1 of every year; the rest empty, nothing to keep.
    QStringList ten;
    // Line i holds row 1 of year 2000 + i, so each line is 1 January of that year.
    for (int i = 0; i < 10; ++i)
        ten << QStringLiteral("New Year %1").arg(2000 + i);
    writeBytes(file("DIARY.TXT"), crLf(ten));
    Diary shortDiary(folder());
    LoadReport r = shortDiary.readDiary();
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(shortDiary.Note({2007, 1, 1}), "New Year 2007");
    ASSERT_EQ(shortDiary.storeNotes({{{2007, 1, 2}, "b"}}), "");
    EXPECT_EQ(crLfLines(file("DIARY.TXT")).size(), kDiaryFileLines);
    // No text was dropped from the short file, so no DIARY.BAK is written before the save fills it
    // out.
    EXPECT_FALSE(QFile::exists(file("DIARY.BAK")));

    // 50,000 lines: the first 3,660 are the diary; the file is kept before
    // the first save replaces it.
    QStringList many(50000, QStringLiteral("n"));
    many[594] = "Leap day";
    many[700] = QString(400, 'y');
    writeBytes(file("DIARY.TXT"), crLf(many));
    const QByteArray original = readBytes(file("DIARY.TXT"));
    Diary longDiary(folder());
    r = longDiary.readDiary();
    // The two problems come from the lines past the diary and from the 400-character line.
    EXPECT_EQ(r.problems.size(), 2);
    EXPECT_EQ(longDiary.Note({2004, 2, 29}), "Leap day");
    // Index 700 is row 71, year 0: 11 March 2000. The overlong line was cut to 255.
    EXPECT_EQ(longDiary.Note({2000, 3, 11}).size(), 255);
    ASSERT_EQ(longDiary.storeNotes({{{2004, 3, 1}, "c"}}), "");
    EXPECT_EQ(readBytes(file("DIARY.BAK")), original);
    EXPECT_EQ(crLfLines(file("DIARY.TXT")).size(), kDiaryFileLines);

    // Windows-1252.
    writeBytes(file("DIARY1990.TXT"), "Caf\xE9\r\n");
    // DIARY1990.TXT is written after longDiary was loaded and is still read, because that decade
    // is first needed here.
    EXPECT_EQ(longDiary.Note({1990, 1, 1}), QString::fromUtf8("Café"));
}

TEST_F(DiaryFolder, AFailedWriteKeepsTheOldNotesOfThatDecade)
{
    Diary diary(folder());
    (void)diary.readDiary();
    // A folder named like the file makes the write of the 2010 decade fail.
    ASSERT_TRUE(QDir().mkpath(file("DIARY2010.TXT"))); // a folder in the way
    const QString err = diary.storeNotes({{{2009, 12, 31}, "a"}, {{2010, 1, 1}, "b"}});
    EXPECT_FALSE(err.isEmpty());
    // The 2009 note sits in another decade file, and that file's save succeeds even though the
    // call reports the error.
    EXPECT_EQ(diary.Note({2009, 12, 31}), "a");
    EXPECT_EQ(diary.Note({2010, 1, 1}), "");
}

TEST_F(DiaryFolder, TwoDiariesOpenOnOneFileKeepEachOthersNotes)
{
    // The window and orvane-cli, say: each stores a day the other read empty.
    writeBytes(file("DIARY.TXT"), crLf(QStringList(kDiaryFileLines)));
    Diary window(folder());
    Diary other(folder());
    (void)window.readDiary();
    (void)other.readDiary();
    ASSERT_EQ(other.storeNotes({{{2004, 5, 1}, "From elsewhere"}}), "");
    ASSERT_EQ(window.storeNotes({{{2004, 5, 2}, "From here"}}), "");

    Diary again(folder());
    (void)again.readDiary();
    EXPECT_EQ(again.Note({2004, 5, 1}), "From elsewhere");
    EXPECT_EQ(again.Note({2004, 5, 2}), "From here");
    // After its own save the window also holds the other diary's note, so it reflects the file as
    // now on disk.
    EXPECT_EQ(window.Note({2004, 5, 1}), "From elsewhere");
}
