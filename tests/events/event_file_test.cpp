/*
 * Tests reading and writing the scheme event file. The file holds the version line "3.00", a count
 * line and a blank line, then each record's eleven fields one per line followed by a blank line,
 * all ending in CR LF. Writes through WriteEventFile are compared byte for byte. Reads through
 * ReadEventFile report damage in EventFileRead's flags and in EventReadProblems' text while still
 * keeping every whole record. The file also tests EventStore's name ordering and deletion, and the
 * conversion of earlier-format files into new files in the current format.
 */
#include "events/event_file.h"

#include "event_test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>


using namespace events;
using namespace events::test;

namespace {

// Every file test uses Scheme301.TXT in the temporary folder unless another name is given.
QString tempPath(const QTemporaryDir& dir, const char* name = "Scheme301.TXT")
{
    return dir.filePath(QString::fromLatin1(name));
}

// A "3.00" file promising `count` records and holding `present` records.
QStringList currentFile(const QString& count, int present)
{
    // The count is passed as text so that counts which are not numbers can be written too.
    QStringList lines{"3.00", count, ""};
    for (int i = 0; i < present; ++i) {
        // Names are zero-padded to three digits. Days cycle from 1 to 28 and months from 1 to 12.
        lines << fixedEvent(QStringLiteral("Event %1").arg(i, 3, 10, QLatin1Char('0')), 1 + i % 28, 1 + i % 12)
                     .fields();
        lines << "";
    }
    return lines;
}

} // namespace

TEST(EventFile, IsWrittenWithVersionCountBlankLinesAndCrLf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // An empty store writes just the version, a zero count and the blank line.
    ASSERT_EQ(WriteEventFile(tempPath(dir), EventStore{}), QString());
    EXPECT_EQ(fileBytes(tempPath(dir)), QByteArray("3.00\r\n0\r\n\r\n"));
    EXPECT_EQ(ReadEventFile(tempPath(dir)).store.EventCount(), 0);

    EventStore store;
    store.Events = {fixedEvent("Birthday", 5, 3), calculatedEvent("Easter Sunday", 40)};
    ASSERT_EQ(WriteEventFile(tempPath(dir), store), QString());
    // The fixed event's month 3 is written as "2", since months are stored counting from zero.
    EXPECT_EQ(fileBytes(tempPath(dir)),
              QByteArray("3.00\r\n2\r\n\r\n"
                         "Birthday\r\n5\r\n7\r\n2\r\n0\r\n0\r\nTrue\r\nFalse\r\n0\r\nFalse\r\n2002\r\n\r\n"
                         "Easter Sunday\r\n40\r\n7\r\n0\r\n0\r\n0\r\nTrue\r\nTrue\r\n15\r\nFalse\r\n2002\r\n\r\n"));
}

TEST(EventFile, WriteThenReadGivesTheSameRecordsWithPlainSeasonNames)
{
    QTemporaryDir dir;
    EventStore store;
    store.Events = {
        calculatedEvent("Spring Begins (01:00)", 47, true, 1),
        calculatedEvent("Summer Begins (19:10)", 48, false, 1),
        calculatedEvent("Autumn Begins (10:47)", 49, true, 1), // a southern home's name for code 47 would do too
        calculatedEvent("Winter Begins (07:04)", 50, true, 1),
        oneOff(fixedEvent(QString(255, QChar(u'x')), 31, 12, 4), 2150),
        fixedEvent(QStringLiteral("Fête de la Musique – Zürich €"), 21, 6),
    };
    // Day 47 alone does not make a season record: this one is not calculated, so its name is left
    // as the user wrote it.
    TEventRecord userDay47 = fixedEvent("Dentist", 1, 1);
    userDay47.Day = "47"; // not a calculated record: its name is the user's
    store.Events.push_back(userDay47);

    // After the round trip only the four calculated season names lose their time suffixes. The
    // 255-character name and the accented and symbol characters come back unchanged.
    EventStore expected = store;
    expected.Events[0].Name = "Spring Begins";
    expected.Events[1].Name = "Summer Begins";
    expected.Events[2].Name = "Autumn Begins";
    expected.Events[3].Name = "Winter Begins";

    // ResetSeasonNames strips the suffixes in the store before it is written.
    ResetSeasonNames(store);
    ASSERT_EQ(WriteEventFile(tempPath(dir), store), QString());
    const EventFileRead back = ReadEventFile(tempPath(dir));
    EXPECT_TRUE(back.intact());
    EXPECT_EQ(back.store, expected);
}

// Damaged files are still read (ok is true) and keep every whole record, with flags saying what
// was wrong. Records are never dropped below the read cap, and intact() agrees with an empty
// problem list.
TEST(EventFile, DamagedFilesKeepEverySoundRecordAndSayWhatWasWrong)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        int records;
        bool countUnreadable, countWrong, overLimit, truncated, fieldsCut;
    };
    QStringList cutMidRecord = currentFile("3", 3);
    // Keeps the three header lines, two whole records of twelve lines each (eleven fields and a
    // blank), and five lines of the third record.
    cutMidRecord = cutMidRecord.mid(0, 3 + 12 * 2 + 5);
    QStringList lfOnly = currentFile("2", 2);
    QStringList longName = currentFile("1", 1);
    // Index 3 is the first record's name line.
    longName[3] = QString(300, QChar(u'n'));
    QStringList noFinalBlank = currentFile("2", 2);
    // Removes the final blank line; chopped(2) below also drops the CR LF left before it.
    noFinalBlank.removeLast();

    // Every whole record is read, whatever the count says: a count too low
    // must not cost the records after it on the next save.
    const Case cases[] = {
        {"empty file", QByteArray(), 0, true, false, false, false, false},
        {"version line only", "3.00\r\n", 0, true, false, false, false, false},
        {"promises 10 000, holds 3", crlf(currentFile("10000", 3)), 3, false, true, false, true, false},
        {"holds 250", crlf(currentFile("250", 250)), 250, false, false, true, false, false},
        {"ends inside record 3", crlf(cutMidRecord), 2, false, true, false, true, false},
        {"count not a number", crlf(currentFile("many", 4)), 4, true, false, false, false, false},
        {"negative count", crlf(currentFile("-1", 2)), 2, true, false, false, false, false},
        {"count smaller than the records", crlf(currentFile("1", 3)), 3, false, true, false, false, false},
        {"count 5 of 43", crlf(currentFile("5", 43)), 43, false, true, false, false, false},
        {"LF line ends", currentFile("2", 2).join('\n').toUtf8(), 2, false, false, false, false, false},
        {"last blank line missing", crlf(noFinalBlank).chopped(2), 2, false, false, false, false, false},
        {"300-character name", crlf(longName), 1, false, false, false, false, true},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeBytes(tempPath(dir), c.bytes));
        const EventFileRead r = ReadEventFile(tempPath(dir));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.store.EventCount(), c.records);
        EXPECT_EQ(r.countUnreadable, c.countUnreadable);
        EXPECT_EQ(r.countWrong, c.countWrong);
        EXPECT_EQ(r.overLimit, c.overLimit);
        EXPECT_EQ(r.truncated, c.truncated);
        EXPECT_EQ(r.fieldsCut, c.fieldsCut);
        EXPECT_FALSE(r.dropped);
        EXPECT_EQ(r.intact(), EventReadProblems(r).isEmpty());
        for (const TEventRecord& rec : r.store.Events) {
            EXPECT_LE(rec.Name.size(), 255);
            // A non-empty Active field shows the last field of each record was read, so no partial
            // record is kept.
            EXPECT_FALSE(rec.Active.isEmpty()); // whole records only
        }
    }

    // What the user is told counts the events in words that fit the number.
    const std::pair<QStringList, QString> said[] = {
        {currentFile("46", 1), "It says it holds 46 events but holds one; it was read."},
        {currentFile("1", 3), "It says it holds one event but holds 3; all 3 were read."},
        {currentFile("2", 0), "It says it holds 2 events but holds none."},
        {currentFile("many", 1), "Its event count is not a number; the one event it holds was read."},
        {currentFile("many", 2), "Its event count is not a number; the 2 events it holds were read."},
    };
    for (const auto& [lines, text] : said) {
        ASSERT_TRUE(writeBytes(tempPath(dir), crlf(lines)));
        EXPECT_EQ(EventReadProblems(ReadEventFile(tempPath(dir))).value(0), text);
    }

    // A hostile number of records: memory stays bounded and the cut is said.
    ASSERT_TRUE(writeBytes(tempPath(dir), crlf(currentFile("1", kMaxEventsRead + 1))));
    const EventFileRead huge = ReadEventFile(tempPath(dir));
    EXPECT_EQ(huge.store.EventCount(), kMaxEventsRead);
    EXPECT_TRUE(huge.dropped);
    EXPECT_FALSE(EventReadProblems(huge).filter("only the first").isEmpty());
}

TEST(EventFile, ReadsWindows1252AndReportsMissingFiles)
{
    QTemporaryDir dir;
    QByteArray bytes = crlf(currentFile("1", 1));
    // The name is replaced with raw single bytes, and the expected name shows they are read as
    // Windows-1252.
    bytes.replace("Event 000", "Caf\xe9 \x80 Day");
    ASSERT_TRUE(writeBytes(tempPath(dir), bytes));
    EXPECT_EQ(ReadEventFile(tempPath(dir)).store.Events.at(0).Name, QStringLiteral("Café € Day"));

    // A file that does not exist gives ok false and exists false, telling it apart from a damaged
    // file.
    const EventFileRead missing = ReadEventFile(tempPath(dir, "Scheme309.TXT"));
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.exists);
}

TEST(EventFile, FieldsWithLineBreaksCannotShiftTheFile)
{
    QTemporaryDir dir;
    EventStore store;
    // A CR LF inside a field is written as two spaces, so the name takes one line and the next
    // record keeps its place.
    store.Events = {fixedEvent("Two\r\nLines", 1, 1), fixedEvent("After", 2, 2)};
    ASSERT_EQ(WriteEventFile(tempPath(dir), store), QString());
    const EventFileRead back = ReadEventFile(tempPath(dir));
    ASSERT_EQ(back.store.EventCount(), 2);
    EXPECT_EQ(back.store.Events[0].Name, "Two  Lines");
    EXPECT_EQ(back.store.Events[1], store.Events[1]);
}

TEST(EventFile, AFailedWriteLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    EventStore before;
    before.Events = {fixedEvent("Keep me", 1, 1)};
    ASSERT_EQ(WriteEventFile(tempPath(dir), before), QString());
    const QByteArray old = fileBytes(tempPath(dir));

    EventStore big;
    for (int i = 0; i < 200; ++i)
        big.Events.push_back(fixedEvent(QStringLiteral("Event %1").arg(i), 1, 1));
    QString error;
    {
        // Only inside this block are writes capped at 256 bytes, which is too small for 200
        // records.
        FileSizeLimit limit(256);
        ASSERT_TRUE(limit.ok());
        error = WriteEventFile(tempPath(dir), big);
    }
    EXPECT_FALSE(error.isEmpty());
    // The old file is still byte-for-byte whole, and the folder holds just that one file, so no
    // partial or temporary file is left behind.
    EXPECT_EQ(fileBytes(tempPath(dir)), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary file left
}

TEST(EventStore, SortsByCharacterCodesKeepingEqualNamesInOrder)
{
    EventStore store;
    store.Events = {fixedEvent("banana", 1, 1), fixedEvent("apple", 2, 1), fixedEvent("Banana", 3, 1),
                    fixedEvent("Ban", 4, 1),    fixedEvent("banana", 5, 1), fixedEvent("Zoo", 6, 1)};
    // The sort compares character codes, so capitals come before small letters and "Ban" before
    // "Banana". Records with equal names keep their order: banana/1 stays ahead of banana/5.
    SortEventsByName(store);
    QStringList order;
    for (const TEventRecord& r : store.Events)
        order << r.Name + "/" + r.Day;
    EXPECT_EQ(order, QStringList({"Ban/4", "Banana/3", "Zoo/6", "apple/2", "banana/1", "banana/5"}));
}

TEST(EventStore, DeleteMovesTheLastRecordIntoTheGapThenSorts)
{
    EventStore store;
    for (const char* n : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "Ca"})
        store.Events.push_back(fixedEvent(n, 1, 1));
    // Removing index 2 moves the last record "Ca" into the gap, and the sort then places it
    // between "B" and "D".
    ASSERT_TRUE(RemoveEventRecord(store, 2)); // record 3, "C"
    QStringList names;
    for (const TEventRecord& r : store.Events)
        names << r.Name;
    EXPECT_EQ(names, QStringList({"A", "B", "Ca", "D", "E", "F", "G", "H", "I"}));
    EXPECT_EQ(store.EventCount(), 9);
    // Indexes 9 (now past the end) and -1 are refused and leave the store alone.
    EXPECT_FALSE(RemoveEventRecord(store, 9));
    EXPECT_FALSE(RemoveEventRecord(store, -1));
    EXPECT_EQ(store.EventCount(), 9);
}

// Earlier files carry no category, so the category comes from the name. Only the exact texts
// listed here match, spelled as written: "Remembrance Day (Can)", a lower-case name or a trailing
// space all give 0.
TEST(EarlierFormat, NamesGiveCategoriesByExactText)
{
    struct Case { const char* name; int category; };
    const Case cases[] = {
        {"Shrove Tuesday", 15},      {"Remebrance Day (Can)", 15}, {"The Immaculate Conception", 15},
        {"Labor Day (US)", 14},      {"Golden Jubillee (UK)", 14}, {"Orangeman's Day (NI)", 14},
        {"Veterans Day", 14},        {"Easter Monday", 14},        {"BST Ends", 1},
        {"Summer Begins", 1},        {"Remembrance Day (Can)", 0}, {"christmas day", 0},
        {"Good Friday ", 0},         {"Mum's birthday", 0},        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EarlierNameCategory(QString::fromLatin1(c.name)), c.category) << c.name;
}

TEST(EarlierFormat, ConversionWritesTheCurrentFormatAndLeavesTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("Data"));
    // An earlier file has no version line: a count and a blank line, then eight fields per record.
    const QByteArray old = "3\r\n\r\n"
                           "Shrove Tuesday\r\n33\r\n7\r\n0\r\n0\r\n0\r\nTrue\r\nTrue\r\n\r\n"
                           "Labor Day (US)\r\n1\r\n0\r\n8\r\n0\r\n0\r\nTrue\r\nFalse\r\n\r\n"
                           "BST Ends\r\n0\r\n6\r\n9\r\n0\r\n0\r\nFalse\r\nFalse\r\n\r\n";
    ASSERT_TRUE(writeBytes(dir.filePath("Data/Scheme 01.txt"), old));
    // Already in the current format: not converted.
    ASSERT_TRUE(writeBytes(dir.filePath("Data/Scheme 02.txt"), crlf(currentFile("1", 1))));
    // Promises more than it holds: the new file counts what it holds.
    ASSERT_TRUE(writeBytes(dir.filePath("Data/Scheme 03.txt"),
                           "9\r\n\r\nMum\r\n4\r\n7\r\n2\r\n0\r\n0\r\nTrue\r\nFalse\r\n\r\n"));

    // The folder is passed with a trailing slash and scanned under Data. Only files 1 and 3 are
    // converted, and file 2 is skipped because it is already in the current format.
    const ConversionReport report = ConvertEarlierEventFiles(dir.path() + "/");
    EXPECT_EQ(report.converted, std::vector<int>({1, 3}));
    EXPECT_TRUE(report.problems.isEmpty());

    // Each converted record gains the category taken from its name, "False" for one-off and year
    // "2002", and the count reflects the records read.
    EXPECT_EQ(fileBytes(dir.filePath("Data/Scheme301.TXT")),
              QByteArray("3.00\r\n3\r\n\r\n"
                         "Shrove Tuesday\r\n33\r\n7\r\n0\r\n0\r\n0\r\nTrue\r\nTrue\r\n15\r\nFalse\r\n2002\r\n\r\n"
                         "Labor Day (US)\r\n1\r\n0\r\n8\r\n0\r\n0\r\nTrue\r\nFalse\r\n14\r\nFalse\r\n2002\r\n\r\n"
                         "BST Ends\r\n0\r\n6\r\n9\r\n0\r\n0\r\nFalse\r\nFalse\r\n1\r\nFalse\r\n2002\r\n\r\n"));
    EXPECT_EQ(fileBytes(dir.filePath("Data/Scheme 01.txt")), old);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Data/Scheme302.TXT")));
    // File 3 promised 9 records but held one, so the new file's count line is 1, and "Mum" matches
    // no name, giving category 0.
    const EventFileRead third = ReadEventFile(dir.filePath("Data/Scheme303.TXT"));
    EXPECT_EQ(third.promised, 1);
    EXPECT_EQ(third.store.Events.at(0).Category, "0");
}
