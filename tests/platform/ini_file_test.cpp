/*
 * Tests for the settings file reader and writer, which loads a file into lines and looks up values
 * by section and key while ignoring case and surrounding blanks. Typed reads return the caller's
 * default for anything they cannot parse. Writes change one line in place or add new lines, and
 * save() writes the lines back. Each test writes raw bytes into its own temporary folder, loads
 * them, and then checks either the values read or the exact bytes on disk. save() and loadError()
 * return an empty string on success and error text otherwise.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <climits>
#include <string>
#include <unistd.h>

using platform::IniFile;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Succeeds only if the file opens with truncation and every byte is written; a short write counts
// as failure.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A temporary folder holding the settings file under test.
struct IniFolder {
    // Each IniFolder has its own temporary directory, so tests never see each other's files under
    // the default name.
    QString path(const QString& name = QStringLiteral("OV600.INI")) const { return dir.filePath(name); }

    // EXPECT rather than ASSERT: a failed write is recorded but the load still runs. Each call
    // overwrites the same file, replacing whatever an earlier call wrote.
    IniFile loadBytes(const QByteArray& bytes)
    {
        EXPECT_TRUE(writeBytes(path(), bytes));
        return IniFile::load(path());
    }

    // One value under "[S]", as a file would hold it.
    IniFile withValue(const QString& value)
    {
        // The file spells the key "K: " while the tests read "K:", so blanks around the key are
        // ignored. For example, "5" becomes "[S]\r\nK: =5\r\n".
        return loadBytes("[S]\r\nK: =" + value.toUtf8() + "\r\n");
    }

    QTemporaryDir dir;
};

// Sets the default locale for one test, restoring it afterwards.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_saved); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    // Members are constructed before the constructor body runs, so this captures the old default
    // locale before setDefault replaces it.
    QLocale m_saved;
};

} // namespace

// Section and key names match case-insensitively, with surrounding blanks trimmed, and only as
// whole names.
TEST(IniFile, MatchesKeysAndSectionsIgnoringCaseAndBlanks)
{
    IniFolder t;
    const IniFile ini = t.loadBytes("[ Alarm Clock ]\r\n"
                                  "day:=5\r\n"
                                  "  MONTH:   =  7  \r\n"
                                  "Note: =  wake up  \r\n"
                                  "\tYear: \t=2004\r\n"
                                  "\xc3\x84rger: =3\r\n"
                                  + QByteArray(120, 'K') + ": =9\r\n");
    // key is a std::string so a case can be built by concatenation, as with the 120-character key.
    struct Case {
        const char* section;
        std::string key;
        int expected;
    };
    const Case cases[] = {
        {"Alarm Clock", "Day: ", 5}, {"alarm clock", "Day:", 5}, {" ALARM CLOCK ", " DAY: ", 5},
        {"Alarm Clock", "Month: ", 7}, {"Alarm Clock", "Year: ", 2004},
        // Letters beyond ASCII, and a key longer than any the program has.
        {"alarm clock", "\xc3\xa4RGER:", 3}, {"ALARM CLOCK", " " + std::string(120, 'k') + ": ", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // -1 is not among the expected values, so a failed lookup cannot pass by accident.
        EXPECT_EQ(ini.readInteger(QString::fromLatin1(c.section), QString::fromStdString(c.key), -1), c.expected);
    }
    // Blanks around the value are trimmed ("  wake up  " gives "wake up"), but inner spaces stay.
    EXPECT_EQ(ini.readString(QStringLiteral("Alarm Clock"), QStringLiteral("Note:")), QStringLiteral("wake up"));
    // "Alarm" is a prefix of the section name and "Da" of the key; prefixes do not match.
    EXPECT_FALSE(ini.contains(QStringLiteral("Alarm"), QStringLiteral("Day:")));
    EXPECT_FALSE(ini.contains(QStringLiteral("Alarm Clock"), QStringLiteral("Da")));
}

TEST(IniFile, FirstSectionAndFirstKeyWin)
{
    IniFolder t;
    IniFile ini = t.loadBytes("[Settings]\r\n"
                            "Page Index: =3\r\n"
                            "page index:=9\r\n"
                            "[Other]\r\n"
                            "[SETTINGS]\r\n"
                            "Page Index: =11\r\n"
                            "Only Here: =1\r\n");
    // Of two spellings of the key in the first [Settings], and a later [SETTINGS] with 11, only
    // the first line counts: 3.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Settings"), QStringLiteral("Page Index:"), -1), 3);
    // The whole second same-named section is ignored, even keys found only there.
    EXPECT_FALSE(ini.contains(QStringLiteral("Settings"), QStringLiteral("Only Here:")));

    // A write changes the first one; after a reload it is still the one read.
    ini.writeInteger(QStringLiteral("Settings"), QStringLiteral("Page Index: "), 4);
    // Success is an empty string; any text is the error message.
    ASSERT_EQ(ini.save(), QString());
    const IniFile again = IniFile::load(t.path());
    EXPECT_EQ(again.readInteger(QStringLiteral("Settings"), QStringLiteral("Page Index:"), -1), 4);
    // A reload gives the same lines as memory, so save writes exactly lines() and nothing else.
    EXPECT_EQ(again.lines(), ini.lines());
    // The duplicates are not touched by the write.
    EXPECT_TRUE(again.lines().contains(QStringLiteral("page index:=9")));
    EXPECT_TRUE(again.lines().contains(QStringLiteral("Page Index: =11")));
}

TEST(IniFile, ReadsDecimalIntegersAndKeepsTheDefaultForAnythingElse)
{
    IniFolder t;
    constexpr int kDefault = -77;
    struct Case {
        const char* text;
        int expected;
    };
    // Only plain decimal text in the 32-bit int range is accepted, with one optional sign and
    // surrounding blanks. "007" reads as 7. INT_MAX + 1 and INT_MIN - 1 fall back. Hex, '$',
    // decimal points, inner spaces, double signs and a non-ASCII digit all fall back too.
    const Case cases[] = {
        {"5", 5}, {"-12", -12}, {"+7", 7}, {"  42  ", 42}, {"007", 7},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
        {"2147483648", kDefault}, {"-2147483649", kDefault}, {"99999999999999999999999", kDefault},
        {"", kDefault}, {"-", kDefault}, {"+", kDefault}, {"12abc", kDefault}, {"1 2", kDefault},
        {"1.5", kDefault}, {"0x10", kDefault}, {"$10", kDefault}, {"--1", kDefault}, {"\xd9\xa3", kDefault} /* Arabic-Indic 3 */,
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case rewrites the same file and loads it fresh.
        const IniFile ini = t.withValue(QString::fromUtf8(c.text));
        EXPECT_EQ(ini.readInteger(QStringLiteral("S"), QStringLiteral("K:"), kDefault), c.expected);
    }
    // A default-constructed IniFile has no lines and returns the default.
    EXPECT_EQ(IniFile().readInteger(QStringLiteral("S"), QStringLiteral("K:"), kDefault), kDefault);
}

TEST(IniFile, ReadsAnyNonZeroIntegerAsTrueAndKeepsTheDefaultForNonNumbers)
{
    IniFolder t;
    struct Case {
        const char* text;
        bool whenDefaultFalse;
        bool whenDefaultTrue;
    };
    // The value is parsed as an integer: zero is false and any other number true. Text that is not
    // a valid int, including 99999999999, which exceeds INT_MAX, leaves the default. So each such
    // case is checked under both defaults.
    const Case cases[] = {
        {"1", true, true}, {"0", false, false}, {"7", true, true}, {"-1", true, true}, {"00", false, false},
        {"x", false, true}, {"", false, true}, {"true", false, true}, {"yes", false, true},
        {"99999999999", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const IniFile ini = t.withValue(QString::fromLatin1(c.text));
        EXPECT_EQ(ini.readBool(QStringLiteral("S"), QStringLiteral("K:"), false), c.whenDefaultFalse);
        EXPECT_EQ(ini.readBool(QStringLiteral("S"), QStringLiteral("K:"), true), c.whenDefaultTrue);
    }
}

TEST(IniFile, ReadsDatesAsDayMonthYearWhateverTheLocale)
{
    IniFolder t;
    // A month-first locale must not turn 01/02 into 2 January.
    const LocaleScope us(QLocale(QLocale::English, QLocale::UnitedStates));
    // No case text parses to this date, so a rejected text is always distinguishable from an
    // accepted one.
    const QDate fallback(2001, 6, 15);
    struct Case {
        const char* text;
        QDate expected;
    };
    // Day/month/year with '/' only. Day and month may have one or two digits, and the year must
    // have exactly four. The calendar is checked: 29/02/2003 and 31/04 are rejected. "02/29/2004"
    // fails because 29 is not a month. Signs, other separators and a fourth field are rejected.
    const Case cases[] = {
        {"29/02/2004", QDate(2004, 2, 29)}, {"01/02/2003", QDate(2003, 2, 1)}, {"1/2/2003", QDate(2003, 2, 1)},
        {"31/12/2150", QDate(2150, 12, 31)}, {"01/01/1753", QDate(1753, 1, 1)}, {" 05/11/1999 ", QDate(1999, 11, 5)},
        {"29/02/2003", fallback}, {"31/04/2004", fallback}, {"00/01/2004", fallback}, {"01/13/2004", fallback},
        {"02/29/2004", fallback}, {"29/02/04", fallback}, {"29/02/20040", fallback}, {"2004-02-29", fallback},
        {"29.02.2004", fallback}, {"29/02/2004/1", fallback}, {"+1/02/2004", fallback}, {"", fallback},
        {"//", fallback}, {"aa/bb/cccc", fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const IniFile ini = t.withValue(QString::fromLatin1(c.text));
        EXPECT_EQ(ini.readDate(QStringLiteral("S"), QStringLiteral("K:"), fallback), c.expected);
    }
}

TEST(IniFile, WritesDatesWithTwoDigitDayAndMonthAndFourDigitYear)
{
    IniFolder t;
    const LocaleScope us(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        QDate date;
        const char* line;
    };
    // Year 999 is zero-padded to "0999". An invalid QDate writes an empty value.
    const Case cases[] = {
        {QDate(2004, 2, 29), "Chosen Date =29/02/2004"},
        {QDate(1753, 1, 1), "Chosen Date =01/01/1753"},
        {QDate(999, 3, 7), "Chosen Date =07/03/0999"},
        {QDate(), "Chosen Date ="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The first pass loads a missing file. Later passes load the previous pass's output, and
        // the write replaces that date, so there are still exactly two lines.
        IniFile ini = IniFile::load(t.path());
        ini.writeDate(QStringLiteral("Statistics"), QStringLiteral("Chosen Date "), c.date);
        ASSERT_EQ(ini.save(), QString());
        const IniFile again = IniFile::load(t.path());
        // The key keeps the writer's spelling, trailing blank included, with "=" directly after
        // it.
        EXPECT_EQ(again.lines(), QStringList({QStringLiteral("[Statistics]"), QString::fromLatin1(c.line)}));
        if (c.date.isValid()) {
            // Reading without the trailing blank still finds the written key.
            EXPECT_EQ(again.readDate(QStringLiteral("Statistics"), QStringLiteral("Chosen Date"), QDate()), c.date);
        }
    }
}

TEST(IniFile, RewriteKeepsEveryOtherLineByteForByte)
{
    IniFolder t;
    // The file holds a comment, lines before any section, lines without '=', a commented-out copy
    // of the key (which must not match), a value containing '=', non-ASCII bytes and an unclosed
    // header.
    const QByteArray before = "; Orvane settings\r\n"
                              "stray line before any section\r\n"
                              "Loose=1\r\n"
                              "\r\n"
                              "[Settings]\r\n"
                              "Distance Type: =1\r\n"
                              "  page index:=3   \r\n"
                              ";Page Index: =8\r\n"
                              "not a key line\r\n"
                              "Unknown Key: =  spaced  value  \r\n"
                              "Formula: =a=b\r\n"
                              "\r\n"
                              "[Somebody Else's]\r\n"
                              "x=\xc3\xa9t\xc3\xa9\r\n"
                              "[broken\r\n"
                              "\r\n";
    IniFile ini = t.loadBytes(before);
    // The key is written as "Page Index: " but matches the file's "  page index:" line
    // case-insensitively.
    ini.writeInteger(QStringLiteral("Settings"), QStringLiteral("Page Index: "), 12);
    ASSERT_TRUE(ini.isModified());
    ASSERT_EQ(ini.save(), QString());

    // Every other byte must be unchanged, CRLF endings included. Only the target line loses its
    // old value and trailing blanks.
    QByteArray expected = before;
    // The line keeps its own spelling of the key; only the value changes.
    expected.replace("  page index:=3   \r\n", "  page index:=12\r\n");
    EXPECT_EQ(readBytes(t.path()), expected);
    // Lines split at the first '=', so "Formula: =a=b" reads "a=b".
    EXPECT_EQ(IniFile::load(t.path()).readString(QStringLiteral("Settings"), QStringLiteral("Formula:")),
              QStringLiteral("a=b"));
}

TEST(IniFile, AppendsNewKeysToTheirSectionAndNewSectionsAtTheEnd)
{
    IniFolder t;
    IniFile ini = t.loadBytes("[Prefs 2003]\r\n"
                            "Show Quotes: =1\r\n"
                            "\r\n"
                            "[Settings]\r\n"
                            "Page Index: =0\r\n");
    // The write order is checked against the layout. The new section goes at the end, after an
    // inserted blank line, and Month follows Day inside it. Keys for existing sections, even named
    // in another case, go after that section's last key line and before its trailing blank line. A
    // new header uses the spelling from its first write.
    ini.writeInteger(QStringLiteral("Alarm Clock"), QStringLiteral("Day: "), 5);
    ini.writeBool(QStringLiteral("prefs 2003"), QStringLiteral("Clock Digits: "), true);
    ini.writeInteger(QStringLiteral("Alarm Clock"), QStringLiteral("Month: "), 12);
    ini.writeString(QStringLiteral("Settings"), QStringLiteral("Note: "), QStringLiteral("hello"));
    ASSERT_EQ(ini.save(), QString());

    EXPECT_EQ(readBytes(t.path()), QByteArray("[Prefs 2003]\r\n"
                                            "Show Quotes: =1\r\n"
                                            "Clock Digits: =1\r\n"
                                            "\r\n"
                                            "[Settings]\r\n"
                                            "Page Index: =0\r\n"
                                            "Note: =hello\r\n"
                                            "\r\n"
                                            "[Alarm Clock]\r\n"
                                            "Day: =5\r\n"
                                            "Month: =12\r\n"));
}

TEST(IniFile, WrittenTextCannotAddLinesOrKeys)
{
    IniFolder t;
    IniFile ini = IniFile::load(t.path());
    // CR and LF are removed from the value, so the injected header and key stay inside the Note
    // text.
    ini.writeString(QStringLiteral("Alarm Clock"), QStringLiteral("Note: "),
                    QStringLiteral("wake\r\n[Settings]\nTimes OV Used: =999\r"));
    // Line breaks are removed from keys too: "Pa\r\nth: " becomes "Path: ".
    ini.writeString(QStringLiteral("Alarm Clock"), QStringLiteral("Pa\r\nth: "), QStringLiteral("/tmp/a.wav"));
    // Neither of these could be read back as written: they are ignored.
    ini.writeString(QStringLiteral("Alarm Clock"), QStringLiteral("A=B"), QStringLiteral("1"));
    ini.writeString(QStringLiteral("Alarm Clock"), QStringLiteral("[X]"), QStringLiteral("1"));
    ini.writeString(QStringLiteral("Alarm Clock"), QStringLiteral("  "), QStringLiteral("1"));
    // A section name containing ']', or an empty one, is also ignored.
    ini.writeString(QStringLiteral("Bad]Section"), QStringLiteral("Day: "), QStringLiteral("1"));
    ini.writeString(QString(), QStringLiteral("Day: "), QStringLiteral("1"));
    ASSERT_EQ(ini.save(), QString());

    const IniFile again = IniFile::load(t.path());
    // The file did not exist, so only the written section and its two keys are present.
    EXPECT_EQ(again.lines(), QStringList({QStringLiteral("[Alarm Clock]"),
                                          QStringLiteral("Note: =wake[Settings]Times OV Used: =999"),
                                          QStringLiteral("Path: =/tmp/a.wav")}));
    EXPECT_FALSE(again.contains(QStringLiteral("Settings"), QStringLiteral("Times OV Used:")));
}

TEST(IniFile, DeleteKeyRemovesItsLineAndUncoversADuplicate)
{
    IniFolder t;
    // "Chime" matches "Chime " and "chime" once trimmed, but not "Chime Path".
    IniFile ini = t.loadBytes("[Chimes]\r\nChime =1\r\nChime Path =a.wav\r\nchime=3\r\n");
    // Deleting removes only the first matching line, which uncovers the later "chime=3".
    ini.deleteKey(QStringLiteral("CHIMES"), QStringLiteral("Chime"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Chimes"), QStringLiteral("Chime "), -1), 3);
    ini.deleteKey(QStringLiteral("Chimes"), QStringLiteral("Chime"));
    // Deleting from a missing section does nothing and creates no section, as the final bytes
    // show.
    ini.deleteKey(QStringLiteral("Nowhere"), QStringLiteral("Chime"));
    EXPECT_FALSE(ini.contains(QStringLiteral("Chimes"), QStringLiteral("Chime")));
    // A re-added key goes to the end of its section, after "Chime Path".
    ini.writeInteger(QStringLiteral("Chimes"), QStringLiteral("Chime "), 2);
    ASSERT_EQ(ini.save(), QString());
    EXPECT_EQ(readBytes(t.path()), QByteArray("[Chimes]\r\nChime Path =a.wav\r\nChime =2\r\n"));
}

TEST(IniFile, UnchangedValuesLeaveTheFileAlone)
{
    IniFolder t;
    const QByteArray before = "[Settings]\nPage Index: =3\n"; // LF line ends stay untouched
    IniFile ini = t.loadBytes(before);
    // Writing the value already stored does not mark the file modified, so save leaves it alone.
    // The LF endings survive, whereas the files written in the other tests use CRLF.
    ini.writeInteger(QStringLiteral("Settings"), QStringLiteral("Page Index: "), 3);
    EXPECT_FALSE(ini.isModified());
    ASSERT_EQ(ini.save(), QString());
    EXPECT_EQ(readBytes(t.path()), before);
}

TEST(IniFile, SurvivesHostileFiles)
{
    IniFolder t;
    QByteArray junk(64 * 1024, '\0');
    // The fixed seed makes the junk bytes the same on every run.
    QRandomGenerator rng(2003);
    for (char& b : junk)
        b = static_cast<char>(rng.bounded(256));
    const QByteArray hugeLine(10 * 1024 * 1024, 'x');

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"binary junk", junk},
        {"binary junk inside a section", "[Settings]\r\n" + junk + "\r\nPage Index: =4\r\n"},
        {"NUL bytes", QByteArray("[Settings]\r\nPage\0 Index: =4\0\r\n\0\0\0", 33)},
        {"a 10 MB line", "[Settings]\r\n" + hugeLine + "\r\nPage Index: =4\r\n"},
        {"a 10 MB value", "[Settings]\r\nNote: =" + hugeLine + "\r\nPage Index: =4\r\n"},
        {"a 10 MB section name", "[" + hugeLine + "]\r\nPage Index: =4\r\n"},
        {"lines without =", "[Settings]\r\nPage Index: 4\r\nDistance Type:\r\n"},
        {"[ without ]", "[Settings\r\nPage Index: =4\r\n["},
        {"empty brackets and keys", "[]\r\n=\r\n==\r\n[ ]\r\n =5\r\n"},
        {"an empty file", ""},
        {"lone CRs", "[Settings]\rPage Index: =4\r\r\r"},
        {"a byte-order mark only", "\xEF\xBB\xBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini = t.loadBytes(c.bytes);
        // Malformed content is not a load error; only the unreadable and oversized files below
        // report one.
        EXPECT_EQ(ini.loadError(), QString());
        (void)ini.readInteger(QStringLiteral("Settings"), QStringLiteral("Page Index: "), 0);
        (void)ini.readDate(QStringLiteral("Settings"), QStringLiteral("Note: "), QDate());
        // Counted before the write, to bound how many lines it may add.
        const int lineCount = int(ini.lines().size());
        ini.writeInteger(QStringLiteral("Settings"), QStringLiteral("Distance Type: "), 2);
        ASSERT_EQ(ini.save(), QString());
        const IniFile again = IniFile::load(t.path());
        EXPECT_EQ(again.readInteger(QStringLiteral("Settings"), QStringLiteral("Distance Type: "), -1), 2);
        // Nothing is dropped: at most the written line, a new section line and a blank line more.
        EXPECT_GE(int(again.lines().size()), lineCount);
        // Three more appears when no [Settings] header is recognised: a new header, a blank line
        // and the key.
        EXPECT_LE(int(again.lines().size()), lineCount + 3);
    }

    // Keys under a header without "]" do not belong to any section.
    EXPECT_FALSE(t.loadBytes("[Settings\r\nPage Index: =4\r\n")
                     .contains(QStringLiteral("Settings"), QStringLiteral("Page Index:")));
    // A 10 MB line inside the section does not hide the key after it.
    EXPECT_EQ(t.loadBytes("[Settings]\r\n" + hugeLine + "\r\nPage Index: =4\r\n")
                  .readInteger(QStringLiteral("Settings"), QStringLiteral("Page Index:"), 0),
              4);
}

TEST(IniFile, MissingFileReadsEmptyAndIsCreatedOnSave)
{
    IniFolder t;
    IniFile ini = IniFile::load(t.path(QStringLiteral("NEW.INI")));
    EXPECT_EQ(ini.loadError(), QString());
    EXPECT_TRUE(ini.lines().isEmpty());
    EXPECT_EQ(ini.readString(QStringLiteral("Settings"), QStringLiteral("Page Index:"), QStringLiteral("d")),
              QStringLiteral("d"));
    // Saving with no changes succeeds without creating the file.
    ASSERT_EQ(ini.save(), QString());
    EXPECT_FALSE(QFileInfo::exists(t.path(QStringLiteral("NEW.INI")))); // nothing written, nothing made

    ini.writeBool(QStringLiteral("Settings"), QStringLiteral("Show At Startup: "), true);
    ASSERT_EQ(ini.save(), QString());
    // Into an empty file the section is written with CRLF and no leading blank line.
    EXPECT_EQ(readBytes(t.path(QStringLiteral("NEW.INI"))), QByteArray("[Settings]\r\nShow At Startup: =1\r\n"));

    // A default-constructed IniFile has no path, so saving a change returns error text.
    IniFile unnamed;
    unnamed.writeBool(QStringLiteral("Settings"), QStringLiteral("Show At Startup: "), true);
    EXPECT_NE(unnamed.save(), QString());
}

TEST(IniFile, FolderInPlaceOfTheFileReadsEmptyAndFailsToSave)
{
    IniFolder t;
    ASSERT_TRUE(QDir(t.dir.path()).mkdir(QStringLiteral("OV600.INI")));
    IniFile ini = IniFile::load(t.path());
    EXPECT_EQ(ini.readInteger(QStringLiteral("Settings"), QStringLiteral("Page Index:"), 6), 6);
    ini.writeInteger(QStringLiteral("Settings"), QStringLiteral("Page Index: "), 1);
    EXPECT_NE(ini.save(), QString());
    // The failed save leaves the folder in place.
    EXPECT_TRUE(QFileInfo(t.path()).isDir());
}

TEST(IniFile, OversizedFileIsNeverOverwritten)
{
    IniFolder t;
    // Larger than any settings file may be: read as empty, kept as it is.
    const QByteArray head = "[Settings]\r\nPage Index: =4\r\n";
    {
        QFile f(t.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(head), head.size());
        // At 65 MiB the load reports an error and the contents are not read, so the readable head
        // is ignored.
        ASSERT_TRUE(f.resize(65LL * 1024 * 1024)); // sparse: cheap on disk
    }
    IniFile ini = IniFile::load(t.path());
    EXPECT_NE(ini.loadError(), QString());
    // Reads the default 0, not the 4 in the head.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Settings"), QStringLiteral("Page Index:"), 0), 0);
    ini.writeInteger(QStringLiteral("Settings"), QStringLiteral("Page Index: "), 9);
    EXPECT_NE(ini.save(), QString());
    // The failed save left the size and the first bytes unchanged.
    EXPECT_EQ(QFileInfo(t.path()).size(), 65LL * 1024 * 1024);
    QFile f(t.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(head.size()), head);
}

TEST(IniFile, FileWithoutReadPermissionIsNeverOverwritten)
{
    IniFolder t;
    // root bypasses file permission checks, so the test would prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    const QByteArray head = "[Settings]\r\nPage Index: =4\r\n";
    const QString locked = t.path(QStringLiteral("LOCKED.INI"));
    ASSERT_TRUE(writeBytes(locked, head));
    // An empty permission set removes every access bit, so the load must fail.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
    IniFile denied = IniFile::load(locked);
    EXPECT_NE(denied.loadError(), QString());
    denied.writeInteger(QStringLiteral("Settings"), QStringLiteral("Page Index: "), 9);
    EXPECT_NE(denied.save(), QString());
    // Restores owner access so the contents can be checked and the temporary folder removed.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readBytes(locked), head);
}
