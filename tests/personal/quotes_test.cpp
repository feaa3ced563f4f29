/*
 * Tests QuoteBook and its record format on a temporary Data/QUOTES.DAT: the fixed-size record of
 * three length-prefixed fields, opening missing, linked and damaged files, navigation and the
 * position counter, appending, inserting and deleting, search, random choice, failed writes, and
 * two books sharing one file. A book keeps a zero-based position and may hold an unsaved new
 * quotation; Save appends that quotation or overwrites the record at the position. Tests read the
 * file back to check what reached disk.
 */
#include "personal/quotes.h"

#include "test_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace personal;
using testfiles::readBytes;
using testfiles::writeBytes;

namespace {

// Authors repeat every three records and types alternate, so for seven records Author 1 sits at
// indexes 1 and 4, and even at 0, 2, 4 and 6.
Quote quote(int n)
{
    return {QStringLiteral("Quotation %1").arg(n), QStringLiteral("Author %1").arg(n % 3),
            n % 2 ? QStringLiteral("odd") : QStringLiteral("even")};
}

class QuotesFile : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("Data/QUOTES.DAT")); }

    // A book file of n quotations, opened.
    QuoteBook open(int n)
    {
        QByteArray bytes;
        for (int i = 0; i < n; ++i)
            bytes += EncodeQuoteRecord(quote(i));
        writeBytes(path(), bytes);
        QuoteBook book;
        // The book is returned by value after Open is checked, for the test to keep using.
        EXPECT_TRUE(book.Open(path()).ok());
        return book;
    }

    QTemporaryDir dir;
};

} // namespace

TEST(Quotes, RecordsAreThreeLengthPrefixedFieldsOf256Bytes)
{
    // Each field takes 256 bytes: a length byte, the UTF-8 text, then zeros.
    const QByteArray r = EncodeQuoteRecord({"Hi", QString::fromUtf8("Zoë"), ""});
    ASSERT_EQ(r.size(), kQuoteRecordBytes);
    EXPECT_EQ(r.left(3), QByteArray("\x02Hi", 3));
    // Zoë is 4 UTF-8 bytes, so its length byte is 4 and the field uses 5 bytes.
    EXPECT_EQ(r.mid(256, 5), QByteArray("\x04Zo\xC3\xAB", 5));
    EXPECT_EQ(r.at(512), '\0');
    // Only the 3 and 5 bytes of the first two fields are not zero; the third field's length byte
    // is zero too.
    EXPECT_EQ(r.count(QByteArrayView("\0", 1)), kQuoteRecordBytes - 3 - 5);

    // Texts are cut to 255 bytes, never inside a character.
    const QString longText = QString(254, 'a') + QString::fromUtf8("é") + "tail";
    // 254 a's plus é, 2 bytes, would need 256, so the whole é is dropped rather than one of its
    // bytes kept; the 300 b's are cut to 255.
    const Quote cut = DecodeQuoteRecord(EncodeQuoteRecord({longText, QString(300, 'b'), ""}));
    EXPECT_EQ(cut.quotation, QString(254, 'a'));
    EXPECT_EQ(cut.author, QString(255, 'b'));

    // Windows-1252 fields of older files; the padding counts for nothing.
    QByteArray old(kQuoteRecordBytes, 'x');
    old[0] = 5;
    old.replace(1, 5, "Caf\xE9!");
    old[256] = 0;
    old[512] = 3;
    // The length bytes decide: 5 Windows-1252 bytes give Café!, a zero length gives an empty
    // author despite the x padding, and length 3 reads three padding x's as the type.
    EXPECT_EQ(DecodeQuoteRecord(old), (Quote{QString::fromUtf8("Café!"), "", "xxx"}));
    EXPECT_EQ(HeaderQuotation({"To be", "", ""}), "\"To be\"");
}

TEST_F(QuotesFile, MissingFileIsCreatedEmptyWithANewQuotation)
{
    QuoteBook book;
    // A missing file is created empty and the book holds an unsaved new quotation counted as 1 of
    // 0; every move fails.
    EXPECT_TRUE(book.Open(path()).ok());
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_EQ(readBytes(path()), QByteArray());
    EXPECT_TRUE(book.holdsNew());
    EXPECT_EQ(book.count(), 0);
    EXPECT_EQ(book.counterText(), "1/0");
    EXPECT_FALSE(book.First());
    EXPECT_FALSE(book.Next());
    EXPECT_FALSE(book.Last());
    EXPECT_FALSE(book.Random(*QRandomGenerator::global()));

    // The first save writes exactly one record.
    ASSERT_EQ(book.Save(quote(1)), "");
    EXPECT_EQ(book.counterText(), "1/1");
    EXPECT_EQ(readBytes(path()), EncodeQuoteRecord(quote(1)));
}

TEST_F(QuotesFile, ALinkToAMissingFileIsReadWithoutCreatingAnything)
{
    // QUOTES.DAT linked into a synced folder that is not there now.
    QDir().mkpath(dir.filePath("Data"));
    const QString target = dir.filePath("synced/QUOTES.DAT");
    ASSERT_TRUE(QFile::link(target, path()));
    QuoteBook book;
    const LoadReport report = book.Open(path());
    // Open reports a problem, but neither replaces the link nor creates its target.
    EXPECT_FALSE(report.ok());
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(book.count(), 0);

    // A save writes through the link.
    QDir().mkpath(dir.filePath("synced"));
    ASSERT_EQ(book.Save(quote(1)), "");
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    // Once the target's folder exists, the save creates the target through the link, which stays a
    // link.
    EXPECT_EQ(readBytes(target), EncodeQuoteRecord(quote(1)));
}

TEST_F(QuotesFile, TwoBooksOpenOnOneFileKeepEachOthersQuotations)
{
    QuoteBook window = open(2);
    QuoteBook other;
    ASSERT_TRUE(other.Open(path()).ok());
    other.New();
    ASSERT_EQ(other.Save(quote(7)), "");
    window.New();
    ASSERT_EQ(window.Save(quote(8)), "");
    // Each book appended its own quotation; the later save did not overwrite the record the other
    // book had added.
    EXPECT_EQ(readBytes(path()), EncodeQuoteRecord(quote(0)) + EncodeQuoteRecord(quote(1)) + EncodeQuoteRecord(quote(7))
                                     + EncodeQuoteRecord(quote(8)));

    // The quotation shown was deleted elsewhere: saved unchanged, it stays
    // deleted; changed here, the text typed is not lost but added.
    ASSERT_TRUE(window.showRecord(0));
    ASSERT_TRUE(other.Open(path()).ok());
    ASSERT_EQ(other.Delete(), QuoteDelete::Deleted);
    // The shown quotation was deleted elsewhere and is saved unchanged, so it is not written back
    // and 3 records remain.
    EXPECT_EQ(window.Save(quote(0)), "");
    EXPECT_EQ(window.count(), 3);
    ASSERT_TRUE(window.showRecord(0));
    ASSERT_TRUE(other.Open(path()).ok());
    ASSERT_EQ(other.Delete(), QuoteDelete::Deleted);
    // This time the text differs, so it is added rather than lost, and the count is again 3 after
    // the second deletion.
    EXPECT_EQ(window.Save(quote(9)), "");
    EXPECT_EQ(window.count(), 3);
    EXPECT_EQ(window.current(), quote(9));
}

TEST_F(QuotesFile, NavigationAndCounters)
{
    QuoteBook book = open(7);
    EXPECT_EQ(book.counterText(), "1/7");
    EXPECT_EQ(book.current(), quote(0));
    EXPECT_FALSE(book.Previous());
    // Last succeeds, then Next past the end fails and leaves 7/7.
    EXPECT_TRUE(book.Last());
    EXPECT_FALSE(book.Next());
    EXPECT_EQ(book.counterText(), "7/7");
    EXPECT_TRUE(book.Previous());
    EXPECT_EQ(book.current(), quote(5));
    EXPECT_TRUE(book.First());
    EXPECT_EQ(book.position(), 0);

    // A new quotation saved into a book of 7 shows 8/8; Previous then shows 7.
    book.New();
    // Saving the new quotation appends it at index 7 and leaves new mode.
    ASSERT_EQ(book.Save({"new", "me", "mine"}), "");
    EXPECT_EQ(book.counterText(), "8/8");
    EXPECT_FALSE(book.holdsNew());
    EXPECT_TRUE(book.Previous());
    EXPECT_EQ(book.counterText(), "7/8");
    EXPECT_EQ(readBytes(path()).size(), 8 * kQuoteRecordBytes);

    // Saving an existing quotation overwrites it in place.
    ASSERT_EQ(book.Save({"changed", "", ""}), "");
    EXPECT_EQ(book.counterText(), "7/8");
    QuoteBook again;
    (void)again.Open(path());
    EXPECT_EQ(again.record(6).quotation, "changed");
    EXPECT_EQ(again.record(7).quotation, "new");
}

TEST_F(QuotesFile, RandomPicksEveryIndexWithEqualChance)
{
    QuoteBook book = open(5);
    QRandomGenerator rng(1234);
    std::vector<int> seen(5);
    // 5000 seeded draws over 5 records give about 1000 each, within 150; each returned index also
    // becomes the position.
    for (int i = 0; i < 5000; ++i) {
        const auto index = book.Random(rng);
        ASSERT_TRUE(index);
        EXPECT_EQ(book.position(), *index);
        ++seen[static_cast<std::size_t>(*index)];
    }
    for (int n : seen)
        EXPECT_NEAR(n, 1000, 150);
}

TEST_F(QuotesFile, InsertAndDelete)
{
    QuoteBook book = open(5);
    ASSERT_TRUE(book.showRecord(2));
    // Inserting at position 2 shifts the old record 2 to index 3 and keeps the position on the
    // inserted one.
    ASSERT_EQ(book.Insert({"inserted", "", ""}), "");
    EXPECT_EQ(book.count(), 6);
    EXPECT_EQ(book.position(), 2);
    EXPECT_EQ(book.current().quotation, "inserted");
    EXPECT_EQ(book.record(3), quote(2));
    // Deleting the inserted record brings quote(2) back to position 2.
    ASSERT_EQ(book.Delete(), QuoteDelete::Deleted);
    EXPECT_EQ(book.current(), quote(2));

    // Deleting the last of 5 shows the new last one as 4/4.
    ASSERT_TRUE(book.Last());
    ASSERT_EQ(book.Delete(), QuoteDelete::Deleted);
    EXPECT_EQ(book.counterText(), "4/4");
    EXPECT_EQ(book.current(), quote(3));
    EXPECT_EQ(readBytes(path()).size(), 4 * kQuoteRecordBytes);

    // An unsaved new quotation is abandoned, not the record.
    book.New();
    // With an unsaved new quotation, Delete only drops it and the 4 records remain.
    EXPECT_EQ(book.Delete(), QuoteDelete::AbandonedNew);
    EXPECT_EQ(book.count(), 4);
    EXPECT_FALSE(book.holdsNew());

    while (book.count() > 1)
        ASSERT_EQ(book.Delete(), QuoteDelete::Deleted);
    // The last remaining record is not deleted.
    EXPECT_EQ(book.Delete(), QuoteDelete::OnlyOne);
    EXPECT_EQ(book.count(), 1);
}

TEST_F(QuotesFile, SearchByAuthorAndTypeThenNext)
{
    QuoteBook book = open(7);
    // Find(field, text, from) returns the first index at or after from whose field equals text
    // exactly.
    EXPECT_EQ(book.Find(QuoteField::Author, "Author 1", 0), 1);
    EXPECT_EQ(book.Find(QuoteField::Author, "Author 1", 2), 4);
    EXPECT_EQ(book.Find(QuoteField::Author, "Author 1", 5), std::nullopt);
    EXPECT_EQ(book.Find(QuoteField::Author, "author 1", 0), std::nullopt); // letter case counts
    EXPECT_EQ(book.Find(QuoteField::Type, "even", 1), 2);
    EXPECT_EQ(book.Find(QuoteField::Author, "Nobody", 0), std::nullopt);

    ASSERT_TRUE(book.showRecord(5));
    // Search starts at the first record whatever the position, here 5; searchNext continues after
    // the current match.
    EXPECT_EQ(book.Search(QuoteField::Author, "Author 1", {}), 1);
    EXPECT_EQ(book.searchNext(QuoteField::Author, "Author 1"), 4);
    EXPECT_EQ(book.searchNext(QuoteField::Author, "Author 1"), std::nullopt);
    EXPECT_EQ(book.position(), 4); // not found: the current quotation stays
    EXPECT_EQ(book.Search(QuoteField::Type, "none", {}), std::nullopt);
    EXPECT_EQ(book.position(), 4);

    // An unsaved new quotation is saved before the search.
    book.New();
    // The new quotation is saved first as index 7, and its author Me is then the first match.
    EXPECT_EQ(book.Search(QuoteField::Author, "Me", {"Mine", "Me", "odd"}), 7);
    EXPECT_EQ(book.counterText(), "8/8");
    EXPECT_FALSE(book.holdsNew());
}

TEST_F(QuotesFile, AFailedWriteChangesNothing)
{
    QuoteBook book = open(3);
    ASSERT_TRUE(QFile::rename(path(), path() + ".away"));
    // A folder now takes the file's name, so every write fails.
    ASSERT_TRUE(QDir().mkpath(path()));
    book.New();
    // The failed save leaves the count at 3 and the new quotation still held.
    EXPECT_NE(book.Save({"x", "", ""}), "");
    EXPECT_EQ(book.count(), 3);
    EXPECT_TRUE(book.holdsNew());
    EXPECT_NE(book.Insert({"x", "", ""}), "");
    book.Delete(); // abandons the new one
    QString error;
    // With the new one abandoned, Delete tries the file, returns WriteFailed and fills the error
    // text; the count stays 3.
    EXPECT_EQ(book.Delete(&error), QuoteDelete::WriteFailed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(book.count(), 3);
}

TEST_F(QuotesFile, DamagedFilesLoadTheWholeRecordsAndKeepACopy)
{
    // Two records and a torn third; every length byte at its largest.
    QByteArray bytes = EncodeQuoteRecord(quote(0)) + EncodeQuoteRecord(quote(1));
    // Every byte is 0xFF, so each length byte claims 255 and the text runs to the field's end.
    QByteArray hostile(kQuoteRecordBytes, '\xFF');
    bytes += hostile + hostile.left(100);
    writeBytes(path(), bytes);
    QuoteBook book;
    const LoadReport r = book.Open(path());
    EXPECT_FALSE(r.ok());
    // Only whole records load: the 100 torn bytes are dropped, and the third record's quotation is
    // 255 characters.
    ASSERT_EQ(book.count(), 3);
    EXPECT_EQ(book.record(1), quote(1));
    EXPECT_EQ(book.record(2).quotation.size(), 255);
    ASSERT_EQ(book.Save(quote(9)), "");
    // The first save keeps the damaged bytes unchanged at KeptCopyPath, then writes the three
    // whole records with quote(9) over the record at the position, index 0.
    EXPECT_EQ(readBytes(KeptCopyPath(path())), bytes);
    EXPECT_EQ(readBytes(path()).size(), 3 * kQuoteRecordBytes);
    QuoteBook again;
    EXPECT_TRUE(again.Open(path()).ok());
    EXPECT_EQ(again.record(0), quote(9));
}
