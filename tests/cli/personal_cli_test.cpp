// orvane-cli's personal-data and conversion commands: exact lines, JSON and
// exit codes, on a temporary program folder.

#include "cli_runner.h"

#include "platform/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Unlike the factory-based fixtures, each test starts from a folder holding only an empty Data
// folder and writes the files it needs. Commands run without --now unless a test passes one.
class PersonalCli : public testing::Test {
protected:
    // A program folder is one with a Data folder; the tests put in it the
    // files they need.
    void SetUp() override { ASSERT_TRUE(QDir(m_dir.path()).mkpath("Data")); }
    QStringList withHome(QStringList args) const { return QStringList{"--home-dir", m_dir.path()} + args; }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    void write(const QString& name, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

// One quotation record: each of the three fields is a length byte, the bytes, then zero padding to
// 256 bytes, for 768 bytes per record. Fields must be at most 255 bytes.
QByteArray quoteRecord(const QByteArray& q, const QByteArray& a, const QByteArray& t)
{
    QByteArray r;
    for (const QByteArray& f : {q, a, t})
        r += char(f.size()) + f + QByteArray(255 - f.size(), '\0');
    return r;
}

} // namespace

TEST(PersonalCliConvert, PrintsEveryBoxWithItsLabel)
{
    struct Case {
        QStringList args;
        const char* out;
    };
    // Expected output at several precisions. At precision 0, 0.4 L is about 0.70 pt and shows as
    // 1; 2.6 L is about 4.58 pt, 0.57 gal and 3 L, giving 5, 1 and 3. Boxes are right-aligned to
    // width 3.
    const Case kCases[] = {
        {{"temperature", "100", "Centigrade", "--precision", "2"},
         "100.00 \u00BAC\n212.00 \u00BAF\n373.15 \u00BAK\n"},
        {{"temperature", "-40", "Fahrenheit", "--precision", "0"}, "-40 \u00BAC\n-40 \u00BAF\n233 \u00BAK\n"},
        {{"velocity", "1", "mile/hour", "--precision", "5"},
         "1.00000 mph\n1.60934 kph\n1.46667 fps\n0.44704 mps\n0.86898 kn\n0.00135 Ma\n"},
        {{"weight", "1", "Pounds", "--precision", "8"},
         "16.00000180 oz\n453.59237000 gr\n1.00000000 lb\n0.45359237 kg\n0.00045359 t\n0.07142857 st\n"},
        {{"volume", "0.4", "Litres", "--precision", "0"}, "  1 pt\n  0 gal\n  0 L\n"},
        {{"volume", "2.6", "Litres", "--precision", "0"}, "  5 pt\n  1 gal\n  3 L\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = runCli(QStringList{"convert"} + c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromUtf8(c.out));
    }

    // A value with many boxes, in JSON. At seven places, 12 inches in feet shows as 0.9999996,
    // which fixes the conversion factor's exact rounding; index 2 shows the input value itself.
    const QJsonObject o = runCliJson({"convert", "distance", "12", "Inches", "--precision", "7"});
    const QJsonArray outputs = o["outputs"].toArray();
    ASSERT_EQ(outputs.size(), 8);
    EXPECT_EQ(outputs[3].toObject()["label"].toString(), "ft");
    EXPECT_EQ(outputs[3].toObject()["text"].toString(), "0.9999996");
    EXPECT_EQ(outputs[2].toObject()["text"].toString(), "12.0000000");
}

TEST(PersonalCliConvert, RejectsUnknownFamiliesUnitsAndPrecisions)
{
    // Each entry must end as a usage error: an unknown family or unit, a missing unit, a precision
    // above 9, below 0 or not a number, an impossible, missing, out-of-range or partial date,
    // quote index 0, --random combined with --author, an unknown filter, and a contact number that
    // is not a number.
    const QStringList kBad[] = {{"convert", "heat", "1", "Kelvin"},
                                {"convert", "weight", "1", "Tonnes"},
                                {"convert", "weight", "1"},
                                {"convert", "weight", "1", "Grams", "--precision", "10"},
                                {"convert", "weight", "1", "Grams", "--precision", "-1"},
                                {"convert", "weight", "1", "Grams", "--precision", "two"},
                                {"starsign", "2003-02-30"},
                                {"starsign"},
                                {"diary", "2151-01-01"},
                                {"diary", "2003-05"},
                                {"quote", "--index", "0"},
                                {"quote", "--random", "--author", "X"},
                                {"contacts", "--filter", "friends"},
                                {"contact-delete", "first"}};
    for (const QStringList& args : kBad)
        expectUsageError(args);
}

TEST(PersonalCliStarSign, NamesTheSignOfADate)
{
    // The dates sit on sign boundaries in both a common and a leap year. 22 December is Capricorn
    // in 2003, but 21 December 2004 is still Sagittarius.
    const std::pair<const char*, const char*> kCases[] = {
        {"2003-03-01", "Pisces\n"}, {"2004-02-29", "Pisces\n"}, {"2003-03-21", "Aries\n"},
        {"2003-12-22", "Capricorn\n"}, {"2004-12-21", "Sagittarius\n"}};
    for (const auto& [date, sign] : kCases) {
        SCOPED_TRACE(date);
        EXPECT_EQ(runCli({"starsign", date}).out, sign);
    }
    const QJsonObject o = runCliJson({"starsign", "2003-03-21"});
    EXPECT_EQ(o["index"].toInt(), 3);
    // 21 March 2003 is day 31 + 28 + 21 = 80.
    EXPECT_EQ(o["dayOfYear"].toInt(), 80);
    EXPECT_EQ(o["page"].toString(), "ariesdailyhoroscope");
}

TEST_F(PersonalCli, DiaryStoresAndShowsTheWeek)
{
    CliRun r = runCli(withHome({"diary", "2004-02-29", "--set", "Leap day"}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Sunday, 29 February 2004: Leap day\n");
    const QList<QByteArray> lines = read("Data/DIARY.TXT").split('\n');
    // The diary holds 3660 CRLF lines, 10 per day for 366 days; splitting on '\n' gives one more,
    // empty, piece.
    ASSERT_EQ(lines.size(), 3661);
    // The numbers here and at the later line check fit line = (day of year − 1) × 10 + the year's
    // last digit + 1. For 29 February 2004: 59 × 10 + 5 = 595, index 594.
    EXPECT_EQ(lines.at(594), "Leap day\r");

    // --week with --set stores the note for 31 December, then prints Monday to Sunday of its week,
    // across the year boundary.
    r = runCli(withHome({"diary", "2003-12-31", "--week", "--set", "Party"}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("Monday, 29 December 2003: \n"));
    EXPECT_TRUE(r.out.contains("Wednesday, 31 December 2003: Party\n"));
    EXPECT_TRUE(r.out.endsWith("Sunday, 4 January 2004: \n"));

    ASSERT_EQ(runCli(withHome({"diary", "2015-06-01", "--set", "line one\nline two"})).exitCode, 0);
    const QJsonObject o = runCliJson(withHome({"diary", "2015-06-01"}));
    const QJsonObject day = o["days"].toArray().first().toObject();
    // A note with a newline comes back as one note, not two lines.
    EXPECT_EQ(day["note"].toString(), "line one\nline two");
    EXPECT_EQ(day["file"].toString(), "DATA/DIARY2010.TXT");
    // 1 June 2015 is day 152 and 2015 ends in 5: (152 − 1) × 10 + 6 = 1516, in the decade file for
    // 2010.
    EXPECT_EQ(day["line"].toInt(), (152 - 1) * 10 + 6);
    EXPECT_TRUE(QFile::exists(path("Data/DIARY2010.TXT")));
    // The week of 1 January 1753 has no days before it to show.
    const QJsonArray first = runCliJson(withHome({"diary", "1753-01-01", "--week"}))["days"].toArray();
    EXPECT_EQ(first.first().toObject()["date"].toString(), "1753-01-01");
}

TEST_F(PersonalCli, ContactsAddListEditDeleteAndExport)
{
    ASSERT_EQ(runCli(withHome({"contact-add", "--surname", "Adams", "--first-name", "Ann"})).exitCode, 0);
    ASSERT_EQ(runCli(withHome({"contact-add", "--surname", "Clark", "--first-name", "Cy"})).exitCode, 0);
    CliRun r = runCli(withHome({"contact-add", "--surname", "Brown", "--first-name", "Bo", "--mobile", "07700",
                                "--notes", "two\nlines"}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A new contact is reported with its position in the surname-sorted Personal list and the
    // list's size, then the total of all contacts.
    EXPECT_EQ(r.out, "  2  Brown, Bo\n 2 of 3 Personal Contacts; Total: 3\n");
    EXPECT_EQ(runCli(withHome({"contacts"})).out, "  1  Adams, Ann\n  2  Brown, Bo\n  3  Clark, Cy\n");

    r = runCli(withHome({"contact-add", "--surname", "Dixon", "--type", "business", "--filter", "personal"}));
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "  4  Dixon, \n"); // saved, not in the Personal list
    const QJsonObject business = runCliJson(withHome({"contacts", "--filter", "business"}));
    // total counts every contact whatever the filter, while the array holds only the business one.
    EXPECT_EQ(business["total"].toInt(), 4);
    ASSERT_EQ(business["contacts"].toArray().size(), 1);
    EXPECT_EQ(business["contacts"].toArray()[0].toObject()["surname"].toString(), "Dixon");

    // An edit changes only the fields given, so mobile and notes set at creation must survive.
    ASSERT_EQ(runCli(withHome({"contact-edit", "2", "--work", "0207"})).exitCode, 0);
    const QJsonObject brown = runCliJson(withHome({"contacts", "--filter", "all"}))["contacts"].toArray()[1].toObject();
    EXPECT_EQ(brown["work"].toString(), "0207");
    EXPECT_EQ(brown["mobile"].toString(), "07700");
    EXPECT_EQ(brown["notes"].toString(), "two\nlines");

    r = runCli(withHome({"contact-delete", "1"}));
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "deleted 1  Adams, Ann\n");
    // After the delete, the expected listing puts Dixon at number 1, ahead of Brown and Clark, so
    // numbers follow storage position rather than surname.
    EXPECT_EQ(runCli(withHome({"contacts", "--filter", "all"})).out, "  1  Dixon, \n  2  Brown, Bo\n  3  Clark, Cy\n");
    // A contact number that does not exist is exit 1, not a usage error.
    EXPECT_EQ(runCli(withHome({"contact-delete", "9"})).exitCode, 1);

    r = runCli(withHome({"contacts-export"}));
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.trimmed().endsWith("DIAGNOSTICS/CONTACTS.TXT"));
    const QByteArray exported = read("DIAGNOSTICS/CONTACTS.TXT");
    EXPECT_TRUE(exported.contains("\r\nMob. 07700\r\nWork: 0207\r\n")) << exported.toStdString();
    // Each of the three exported contacts takes 19 CRLF-terminated lines.
    EXPECT_EQ(exported.count("\r\n"), 3 * 19);
}

TEST_F(PersonalCli, TheHundredAndFiftiethContactIsTheLast)
{
    // A full contacts file: a count line and a blank line, then each record as 21 CRLF fields and
    // a blank line, with the name in field 1 and field 20 set to "0".
    QByteArray file = "150\r\n\r\n";
    for (int i = 0; i < 150; ++i) {
        QList<QByteArray> fields(21);
        fields[1] = "Name" + QByteArray::number(i);
        fields[20] = "0";
        for (const QByteArray& f : fields)
            file += f + "\r\n";
        file += "\r\n";
    }
    write("Data/CONTACTS.TXT", file);
    const CliRun r = runCli(withHome({"contact-add", "--surname", "Extra"}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "orvane-cli: Maximum of 150 Contacts reached!\n");
    // The refused add must leave the full file byte for byte as written.
    EXPECT_EQ(read("Data/CONTACTS.TXT"), file);
}

TEST_F(PersonalCli, QuotesByNumberAuthorAndType)
{
    write("Data/QUOTES.DAT", quoteRecord("First", "Ann", "wit") + quoteRecord("Second", "Bob", "wisdom")
                                 + quoteRecord("Third", "Ann", "wisdom"));
    CliRun r = runCli(withHome({"quote", "--index", "2"}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "\"Second\"\nBob\nwisdom\n2/3\n");
    // Searching by author shows the first matching record, its position and the record count.
    EXPECT_EQ(runCli(withHome({"quote", "--author", "Ann"})).out, "\"First\"\nAnn\nwit\n1/3\n");
    EXPECT_EQ(runCliJson(withHome({"quote", "--type", "wisdom"}))["counter"].toString(), "2/3");
    const QJsonObject random = runCliJson(withHome({"quote"}));
    EXPECT_EQ(random["count"].toInt(), 3);
    EXPECT_TRUE(QStringList({"First", "Second", "Third"}).contains(random["quotation"].toString()));

    // "ann" does not match "Ann", so author matching is case-sensitive.
    r = runCli(withHome({"quote", "--author", "ann"}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "orvane-cli: Record not found in database!\n");
    EXPECT_EQ(runCli(withHome({"quote", "--index", "4"})).exitCode, 1);
}

TEST_F(PersonalCli, OnThisDayShowsTheDayFileOrTheSourceBlock)
{
    // The day file for 29 February is numbered 060 and sits in the folder for days 032 to 060.
    write("On This Day/032 - 060 February/060FEB29.TXT", "1288 - leap day law\r\n\r\n");
    CliRun r = runCli(withHome({"onthisday", "2004-02-29"}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, path("On This Day/032 - 060 February/060FEB29.TXT") + "\n1288 - leap day law\n\n");

    // 1 March has the same file in every year; missing here, so the day's
    // lines of the source are shown and nothing is written.
    QByteArray source;
    // A 3660-line source with text only on line index 600 = (61 − 1) × 10, the first of the ten
    // lines of day 61.
    for (int i = 0; i < 3660; ++i)
        source += (i == 600 ? QByteArray("March the first") : QByteArray()) + "\r\n";
    write("Data/OTHISDAY.TXT", source);
    for (const char* date : {"2003-03-01", "2004-03-01"}) {
        SCOPED_TRACE(date);
        int code = -1;
        const QJsonObject o = runCliJson(withHome({"onthisday", date}), &code);
        EXPECT_EQ(code, 0);
        // The same file and day number for 1 March in a common and a leap year show that day
        // numbers always count 29 February.
        EXPECT_EQ(o["file"].toString(), "On This Day/061 - 091 March/061MAR01.TXT");
        EXPECT_EQ(o["dayNumber"].toInt(), 61);
        EXPECT_FALSE(o["found"].toBool());
        EXPECT_EQ(o["lines"].toArray().size(), 10);
        EXPECT_EQ(o["lines"].toArray()[0].toString(), "March the first");
    }
    // Showing the source block must not create the missing day file.
    EXPECT_FALSE(QFile::exists(path("On This Day/061 - 091 March/061MAR01.TXT")));
    // Without a date argument the day comes from --now. 31 December 2003, a common year, still
    // maps to file 366.
    r = runCli(withHome({"--now", "2003-12-31 10:00:00", "onthisday"}));
    EXPECT_TRUE(r.out.startsWith(path("On This Day/336 - 366 December/366DEC31.TXT") + "\n"));
    EXPECT_TRUE(r.err.startsWith("orvane-cli: warning: "));
}

TEST_F(PersonalCli, AShippedProgramFolderAnswersEveryCommand)
{
    ASSERT_EQ(platform::copyTreeMissing(QStringLiteral(ORVANE_FACTORY_HOME), m_dir.path()), QString());
    int code = -1;
    const QJsonObject quote = runCliJson(withHome({"quote", "--index", "1"}), &code);
    EXPECT_EQ(code, 0);
    // The shipped quotations hold at least 300 records, so a shipped folder cannot pass with an
    // empty one.
    EXPECT_GE(quote["count"].toInt(), 300);
    EXPECT_FALSE(quote["author"].toString().isEmpty());

    // Before the first start has split the source, a day shows its block of it.
    const QJsonObject day = runCliJson(withHome({"onthisday", "2004-07-04"}), &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(day["fromSource"].toBool());
    EXPECT_EQ(day["lines"].toArray().size(), 10);
    EXPECT_FALSE(day["lines"].toArray()[0].toString().isEmpty());

    const CliRun contacts = runCli(withHome({"contacts", "--filter", "all"}));
    EXPECT_EQ(contacts.exitCode, 0);
    // A shipped folder lists no contacts and prints nothing, not even a warning.
    EXPECT_EQ(contacts.out, "");
    EXPECT_EQ(contacts.err, "");
    const CliRun diary = runCli(withHome({"diary", "2005-01-01"}));
    EXPECT_EQ(diary.out, "Saturday, 1 January 2005: \n");
    EXPECT_EQ(diary.err, "");
}

TEST_F(PersonalCli, APipeInPlaceOfTheQuotationsIsNotWaitedOn)
{
    QDir().mkpath(path("Data"));
    QFile::remove(path("Data/QUOTES.DAT"));
    // A FIFO with no writer would block an open for reading. The command must notice it is not a
    // regular file and fail with exit 1 instead of waiting.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("Data/QUOTES.DAT")).constData(), 0600), 0);
    const CliRun r = runCli(withHome({"quote"}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("not a regular file")) << r.err.toStdString();
    // The pipe is left in place; it is not replaced by a regular file.
    EXPECT_FALSE(QFileInfo(path("Data/QUOTES.DAT")).isFile());
}
