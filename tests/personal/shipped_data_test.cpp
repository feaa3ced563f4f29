// The personal data files of a new installation load as the program reads them.

#include "personal/contacts.h"
#include "personal/diary.h"
#include "personal/on_this_day.h"
#include "personal/quotes.h"
#include "personal/tips.h"

#include "test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace personal;

namespace {

const QString kHome = QStringLiteral(ORVANE_FACTORY_HOME);

} // namespace

TEST(ShippedData, OnThisDaySourceHasTenLinesForEveryDay)
{
    const QString path = kHome + "/Data/OTHISDAY.TXT";
    const QStringList lines = testfiles::crLfLines(path);
    ASSERT_EQ(lines.size(), kOnThisDaySourceLines);
    int filled = 0;
    for (const QString& line : lines) {
        ASSERT_LE(line.size(), 255);
        filled += line.isEmpty() ? 0 : 1;
    }
    EXPECT_GT(filled, 3500);
    // Every day has happenings, 29 February included.
    for (int day = 0; day < kOnThisDayDays; ++day)
        ASSERT_FALSE(lines.at(day * kOnThisDayLinesPerDay).isEmpty()) << day + 1;

    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("Data"));
    ASSERT_TRUE(QFile::copy(path, dir.filePath("Data/OTHISDAY.TXT")));
    const SplitReport r = SplitOnThisDay(dir.path());
    EXPECT_TRUE(r.problems.isEmpty());
    EXPECT_EQ(r.daysWritten, kOnThisDayDays);
    const OnThisDayText leap = LoadOnThisDay(dir.path(), OnThisDayFileOf(2004, 2, 29));
    EXPECT_TRUE(leap.found);
    EXPECT_EQ(leap.lines, lines.mid(59 * 10, 10));
}

TEST(ShippedData, QuotationsHaveTextAuthorAndType)
{
    const QString path = kHome + "/Data/QUOTES.DAT";
    EXPECT_EQ(QFileInfo(path).size() % kQuoteRecordBytes, 0);
    // Opened on a copy: opening never changes the file, but the test must not risk it.
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(path, dir.filePath("QUOTES.DAT")));
    QuoteBook book;
    EXPECT_TRUE(book.Open(dir.filePath("QUOTES.DAT")).ok());
    EXPECT_GE(book.count(), 300);
    QStringList texts;
    for (int i = 0; i < book.count(); ++i) {
        const Quote q = book.record(i);
        SCOPED_TRACE(i);
        ASSERT_FALSE(q.quotation.isEmpty());
        ASSERT_FALSE(q.author.isEmpty());
        ASSERT_FALSE(q.type.isEmpty());
        ASSERT_FALSE(q.quotation.contains('\n'));
        texts << q.quotation;
    }
    texts.removeDuplicates();
    EXPECT_EQ(texts.size(), book.count());
}

TEST(ShippedData, TipsContactsAndDiaryLoad)
{
    const QStringList tips = ReadTips(TipsFilePath(kHome));
    EXPECT_GE(tips.size(), 40);
    EXPECT_FALSE(tips.contains(QString()));
    EXPECT_EQ(tips.size(), testfiles::crLfLines(kHome + "/TIPS.TXT").size());

    EXPECT_EQ(testfiles::readBytes(kHome + "/Data/CONTACTS.TXT"), "0\r\n\r\n");
    ContactBook book(ContactsFilePath(kHome));
    EXPECT_TRUE(book.ReadContacts(ContactFilter::All).ok());
    EXPECT_EQ(book.count(), 0);

    const QStringList diaryLines = testfiles::crLfLines(kHome + "/Data/DIARY.TXT");
    EXPECT_EQ(diaryLines, QStringList(kDiaryFileLines));
    Diary diary(kHome);
    EXPECT_TRUE(diary.readDiary().ok());
    // The diary of 2000-2009 is found under the spelling the program uses.
    EXPECT_TRUE(QFileInfo(diary.filePath(kDiaryMainDecade)).isFile());
}
