/*
 * Tests the contact book against its data file: a count line and a blank line, then 22 lines per
 * contact. Each fixture test writes that file into a temporary folder, loads it through
 * ContactBook, makes a change, and checks the bytes or surnames on disk. The tests cover adding
 * with sorting, deleting, editing, filters, the contact limit, failed writes, export and address
 * texts, field limits, damaged files and two books open on one file. Record numbers passed to the
 * book are 1-based; list indexes are 0-based and map to records through listMap().
 */
#include "personal/contacts.h"

#include "test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace personal;
using testfiles::crLf;
using testfiles::crLfLines;
using testfiles::readBytes;
using testfiles::writeBytes;

namespace {

// Builds a contact with only surname, first name and type set; type "1" marks Business and "0"
// Personal, matching the filter test below.
Contact person(const QString& surname, const QString& firstName = QStringLiteral("Ann"), bool business = false)
{
    Contact c;
    c.surname = surname;
    c.firstName = firstName;
    c.type = business ? QStringLiteral("1") : QStringLiteral("0");
    return c;
}

// The 22 file lines of a contact with only surname, first name and type set.
QStringList recordLines(const QString& surname, const QString& type = QStringLiteral("0"))
{
    // Index 1 is the surname, 2 the first name and 20 the type; every other line, including notes
    // at 19 and the closing line at 21, stays empty.
    QStringList l(22);
    l[1] = surname;
    l[2] = QStringLiteral("Ann");
    l[20] = type;
    return l;
}

QStringList surnamesInFile(const QString& path)
{
    const QStringList lines = crLfLines(path);
    QStringList names;
    for (qsizetype i = 2 + 1; i < lines.size(); i += 22)
        names << lines.at(i);
    return names;
}

class ContactsFile : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("Data/CONTACTS.TXT")); }

    // Writes a contacts file holding these surnames (all Personal).
    void writeContacts(const QStringList& surnames)
    {
        // The header is the contact count followed by an empty line, so an empty book is written
        // as "0", "".
        QStringList lines{QString::number(surnames.size()), QString()};
        for (const QString& s : surnames)
            lines << recordLines(s);
        writeBytes(path(), crLf(lines));
    }

    ContactBook load(ContactFilter filter = ContactFilter::All)
    {
        // The load report's problems are printed when it is not ok, so a damaged fixture shows why
        // it failed to load.
        ContactBook book(path());
        const LoadReport r = book.ReadContacts(filter);
        EXPECT_TRUE(r.ok()) << r.problems.join('\n').toStdString();
        return book;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ContactsFile, AddingSortsBySurnameCodesAndSelectsTheNewContact)
{
    struct Case {
        QStringList before;
        QString added;
        QStringList after;
        int selectedRecord;
    };
    // selectedRecord is the 1-based record number that the new contact should occupy after the
    // sorted rewrite.
    const Case kCases[] = {
        {{"Adams", "Clark"}, "Brown", {"Adams", "Brown", "Clark"}, 2},
        // Small letters sort after capitals.
        {{"Zola", "Adams"}, "de Vries", {"Adams", "Zola", "de Vries"}, 3},
        // A shorter surname before a longer one that begins with it.
        {{"Browne"}, "Brown", {"Brown", "Browne"}, 1},
        // Among equal surnames the new contact is the last one.
        {{"Smith", "Smith"}, "Smith", {"Smith", "Smith", "Smith"}, 3},
        {{}, "Adams", {"Adams"}, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.added.toStdString());
        writeContacts(c.before);
        ContactBook book = load();
        const ContactChange r = book.addContact(person(c.added, QStringLiteral("New")));
        ASSERT_EQ(r.status, ContactStatus::Ok);
        EXPECT_EQ(surnamesInFile(path()), c.after);
        ASSERT_TRUE(r.listIndex);
        // The returned listIndex is a 0-based list position; listMap turns it into a record
        // number. For "Brown" it turns into record 2.
        EXPECT_EQ(book.listMap().at(static_cast<std::size_t>(*r.listIndex)), c.selectedRecord);
        EXPECT_EQ(book.record(c.selectedRecord).firstName, "New");
        // The count line must follow the addition, e.g. "3" after adding to two contacts.
        EXPECT_EQ(crLfLines(path()).first(), QString::number(c.after.size()));
    }
}

TEST_F(ContactsFile, WritesTheExactFileLayout)
{
    writeContacts({});
    ContactBook book = load();
    Contact c;
    c.title = "Dr";
    c.surname = "Brown";
    c.firstName = "Emmett";
    c.company = "Time Ltd";
    c.jobTitle = "Scientist";
    c.website = "www.example.org";
    c.address = {"1 Riverside Drive", "Hill Valley", "", "", "", "CA 95420"};
    c.home = "555-0100";
    c.mobile = "555-0101";
    c.work = "555-0102";
    c.extension = "12";
    c.fax = "555-0103";
    c.email1 = "doc@example.org";
    c.email2 = "emmett@example.org";
    c.notes = "Call after 6\r\nPrefers e-mail\n";
    c.type = "1";
    ASSERT_EQ(book.addContact(c).status, ContactStatus::Ok);
    // Field order traced from the record: title, surname, first name, company, job title, website,
    // six address lines, home, mobile, work, extension, fax, two e-mails, notes, type, then an
    // empty line. That makes 22 lines. Both CRLF and LF in the notes are stored as the mark
    // character.
    EXPECT_EQ(readBytes(path()),
              QString::fromUtf8("1\r\n\r\nDr\r\nBrown\r\nEmmett\r\nTime Ltd\r\nScientist\r\nwww.example.org\r\n"
                                "1 Riverside Drive\r\nHill Valley\r\n\r\n\r\n\r\nCA 95420\r\n555-0100\r\n555-0101\r\n"
                                "555-0102\r\n12\r\n555-0103\r\ndoc@example.org\r\nemmett@example.org\r\n"
                                "Call after 6¶Prefers e-mail¶\r\n1\r\n\r\n")
                  .toUtf8());
    // The notes come back with their line breaks.
    ContactBook again = load();
    // FromStoredLine turns each mark back into "\n", so the stored form is one line but the text
    // keeps its breaks.
    EXPECT_EQ(FromStoredLine(again.record(1).notes), "Call after 6\nPrefers e-mail\n");
    EXPECT_EQ(again.record(1).fax, "555-0103");
}

TEST_F(ContactsFile, DeleteCopiesTheLastRecordOverTheDeletedOne)
{
    writeContacts({"Adams", "Brown", "Clark"});
    ContactBook book = load();
    // Record 1 (Adams) is overwritten by the last record (Clark) and the count drops, so the file
    // reads Clark, Brown.
    const ContactChange r = book.deleteContact(1);
    ASSERT_EQ(r.status, ContactStatus::Ok);
    EXPECT_EQ(surnamesInFile(path()), (QStringList{"Clark", "Brown"}));
    // The list index left selected is where the moved record now sits, here position 0.
    EXPECT_EQ(r.listIndex, 0);
    EXPECT_EQ(book.listEntries(), (QStringList{"Clark, Ann", "Brown, Ann"}));

    // Deleting the last contacts leaves an empty book; deleting from it does nothing.
    ASSERT_EQ(book.deleteContact(2).status, ContactStatus::Ok);
    ASSERT_EQ(book.deleteContact(1).status, ContactStatus::Ok);
    EXPECT_EQ(book.count(), 0);
    // Deleting from an empty book still reports Ok and leaves the file as a bare "0" header.
    EXPECT_EQ(book.deleteContact(1).status, ContactStatus::Ok);
    EXPECT_EQ(book.count(), 0);
    EXPECT_EQ(readBytes(path()), "0\r\n\r\n");
    // Record number 0 lies below the 1-based range and is also accepted as a no-op.
    EXPECT_EQ(book.deleteContact(0).status, ContactStatus::Ok);
}

TEST_F(ContactsFile, EditingKeepsThePlaceUntilTheNextAdditionSorts)
{
    writeContacts({"Adams", "Brown", "Clark"});
    ContactBook book = load();
    // The edited contact stays in record 1 even though "Young" sorts last; no re-sort happens on
    // edit.
    const ContactChange edit = book.editContact(1, person("Young"));
    ASSERT_EQ(edit.status, ContactStatus::Ok);
    EXPECT_EQ(edit.listIndex, 0);
    EXPECT_EQ(surnamesInFile(path()), (QStringList{"Young", "Brown", "Clark"}));
    ASSERT_EQ(book.addContact(person("Dixon")).status, ContactStatus::Ok);
    // The next addition sorts the whole table, so the edited Young moves to the end.
    EXPECT_EQ(surnamesInFile(path()), (QStringList{"Brown", "Clark", "Dixon", "Young"}));
    // Only three records plus one added exist, so record 5 is rejected without touching the file.
    EXPECT_EQ(book.editContact(5, person("X")).status, ContactStatus::NoSuchRecord);
}

TEST_F(ContactsFile, FiltersAndStatusTexts)
{
    // One Personal ("0") and two Business ("1") contacts.
    QStringList lines{"3", ""};
    lines << recordLines("Adams", "0") << recordLines("Brown", "1") << recordLines("Clark", "1");
    writeBytes(path(), crLf(lines));

    ContactBook book = load(ContactFilter::Business);
    EXPECT_EQ(book.listEntries(), (QStringList{"Brown, Ann", "Clark, Ann"}));
    // statusText takes a 0-based list index: " 2 of 2" is index 1 of the two listed, and Total
    // counts every record in the file.
    EXPECT_EQ(book.statusText(1), " 2 of 2 Business Contacts; Total: 3");
    // A new Personal contact is saved but not listed under the Business filter.
    const ContactChange r = book.addContact(person("Baker"));
    ASSERT_EQ(r.status, ContactStatus::Ok);
    // No listIndex means the new contact is not in the current filtered list, yet it is still
    // written in sorted place.
    EXPECT_FALSE(r.listIndex);
    EXPECT_EQ(book.count(), 4);
    EXPECT_EQ(book.listEntries(), (QStringList{"Brown, Ann", "Clark, Ann"}));
    EXPECT_EQ(surnamesInFile(path()), (QStringList{"Adams", "Baker", "Brown", "Clark"}));

    // Reading again with another filter rebuilds the list from the file.
    book.ReadContacts(ContactFilter::Personal);
    EXPECT_EQ(book.listEntries(), (QStringList{"Adams, Ann", "Baker, Ann"}));
    EXPECT_EQ(book.statusText(0), " 1 of 2 Personal Contacts; Total: 4");
    book.ReadContacts(ContactFilter::All);
    EXPECT_EQ(book.statusText(3), " 4 of 4 Total Contacts");
    // An index past the list, here 4 with four contacts, gives an empty status text.
    EXPECT_EQ(book.statusText(4), "");
}

TEST_F(ContactsFile, TheHundredAndFiftiethContactIsTheLast)
{
    QStringList names;
    // One less than kMaxContacts, named Name000, Name001, ... so they already sort in order.
    for (int i = 0; i < kMaxContacts - 1; ++i)
        names << QStringLiteral("Name%1").arg(i, 3, 10, QLatin1Char('0'));
    writeContacts(names);
    ContactBook book = load();
    ASSERT_EQ(book.addContact(person("Last")).status, ContactStatus::Ok);
    EXPECT_EQ(book.count(), kMaxContacts);
    const QByteArray before = readBytes(path());
    // At the limit, an addition returns Full and the file bytes stay exactly as before.
    EXPECT_EQ(book.addContact(person("Extra")).status, ContactStatus::Full);
    EXPECT_EQ(book.count(), kMaxContacts);
    EXPECT_EQ(readBytes(path()), before);
}

TEST_F(ContactsFile, AFailedWriteChangesNothing)
{
    writeContacts({"Adams"});
    ContactBook book = load();
    // A folder where the file should be makes every write fail.
    ASSERT_TRUE(QFile::rename(path(), path() + ".away"));
    ASSERT_TRUE(QDir().mkpath(path()));
    // Every change reports WriteFailed with an error text, and the in-memory book keeps its old
    // count, record and list.
    const ContactChange add = book.addContact(person("Brown"));
    EXPECT_EQ(add.status, ContactStatus::WriteFailed);
    EXPECT_FALSE(add.error.isEmpty());
    EXPECT_EQ(book.count(), 1);
    EXPECT_EQ(book.deleteContact(1).status, ContactStatus::WriteFailed);
    EXPECT_EQ(book.editContact(1, person("Clark")).status, ContactStatus::WriteFailed);
    EXPECT_EQ(book.record(1).surname, "Adams");
    EXPECT_EQ(book.listEntries(), QStringList{"Adams, Ann"});
}

TEST(Contacts, ExportAndAddressTexts)
{
    Contact c;
    c.title = "Mrs";
    c.firstName = "Jane";
    c.surname = "Doe";
    c.company = "Acme";
    c.jobTitle = "Buyer";
    c.website = "acme.example";
    c.address = {"1 High St", "Town", "", "", "", "AB1 2CD"};
    c.home = "1";
    c.mobile = "2";
    c.work = "3";
    c.extension = "4";
    c.fax = "5";
    c.email1 = "a@x";
    c.email2 = "b@x";
    c.notes = "n";
    // ExportLines gives 19 lines: the name joined with spaces, company, job title, six address
    // lines, the labelled phone lines, both e-mails, the labelled website, the notes and a closing
    // empty line.
    EXPECT_EQ(ExportLines(c), (QStringList{"Mrs Jane Doe", "Acme", "Buyer", "1 High St", "Town", "", "", "",
                                           "AB1 2CD", "Tel. 1", "Mob. 2", "Work: 3", "Ext. 4", "Fax. 5", "a@x",
                                           "b@x", "Web: acme.example", "n", ""}));
    // AddressText ends each line with CRLF: the name, then the company only when asked for, then
    // all six address lines, blank ones included.
    EXPECT_EQ(AddressText(c, false), "Mrs Jane Doe\r\n1 High St\r\nTown\r\n\r\n\r\n\r\nAB1 2CD\r\n");
    EXPECT_EQ(AddressText(c, true), "Mrs Jane Doe\r\nAcme\r\n1 High St\r\nTown\r\n\r\n\r\n\r\nAB1 2CD\r\n");
}

TEST_F(ContactsFile, ExportWritesEveryContactInTableOrder)
{
    QStringList lines{"2", ""};
    lines << recordLines("Brown", "1") << recordLines("Adams", "0");
    writeBytes(path(), crLf(lines));
    // Only Adams passes the Personal filter, but export writes every record in file order, Brown
    // first.
    ContactBook book = load(ContactFilter::Personal);
    const QString exportPath = ContactsExportPath(dir.path());
    ASSERT_EQ(book.exportContacts(exportPath), "");
    EXPECT_TRUE(exportPath.endsWith("/DIAGNOSTICS/CONTACTS.TXT"));
    const QStringList out = crLfLines(exportPath);
    // Two contacts at 19 export lines each give 38 lines.
    ASSERT_EQ(out.size(), 2 * 19);
    // The title is empty, so the joined name starts with a space.
    EXPECT_EQ(out.at(0), " Ann Brown");
    EXPECT_EQ(out.at(19), " Ann Adams");
}

TEST(Contacts, StoredFieldsAreOneLineOfAtMost255Characters)
{
    Contact c;
    c.surname = QString(300, 'x');
    c.company = "Acme\r\nLtd";
    c.notes = QString(200, 'a') + "\n" + QString(100, 'b');
    const Contact s = StoredContact(c);
    EXPECT_EQ(s.surname.size(), 255);
    // Each of the CR and LF in a non-notes field becomes a space, giving two spaces for "\r\n".
    EXPECT_EQ(s.company, "Acme  Ltd");
    EXPECT_EQ(s.notes.size(), 255);
    // The notes' line break becomes the mark at index 200. The 301 resulting characters are then
    // cut to 255.
    EXPECT_EQ(s.notes.at(200), QChar(kLineBreakMark));
    // "\r\n", a lone "\r" and a lone "\n" each count as one break, and two "\n" in a row stay two
    // breaks.
    EXPECT_EQ(FromStoredLine(ToStoredLine("a\r\nb\rc\n\nd")), "a\nb\nc\n\nd");
}

TEST_F(ContactsFile, DamagedFilesLoadWhatIsSoundAndKeepACopyBeforeTheFirstSave)
{
    struct Case {
        const char* name;
        QStringList lines;
        QStringList surnames;   // loaded
        bool keepsCopy;         // the first save keeps CONTACTS.BAK
    };
    QStringList longField = recordLines("Long");
    // Index 3 is the company field, made 400 characters long.
    longField[3] = QString(400, 'c');
    QStringList multiLineNotes = recordLines("Notes");
    // Inserting at 19 pushes the empty notes line to 20 and the type to 21; overwriting 20 yields
    // a 23-line record whose notes span two lines.
    multiLineNotes.insert(19, "first line of the notes");
    multiLineNotes[20] = "second line";
    const Case kCases[] = {
        {"count larger than the records", QStringList{"5", ""} + recordLines("Adams") + recordLines("Brown"),
         {"Adams", "Brown"}, false},
        {"count not a number", QStringList{"many", ""} + recordLines("Adams") + recordLines("Brown"),
         {"Adams", "Brown"}, false},
        {"count smaller than the records", QStringList{"1", ""} + recordLines("Adams") + recordLines("Brown"),
         {"Adams"}, true},
        {"field over 255 characters", QStringList{"2", ""} + longField + recordLines("Brown"), {"Long", "Brown"},
         true},
        {"notes holding a line break", QStringList{"2", ""} + multiLineNotes + recordLines("Brown"),
         {"Notes", "Brown"}, true},
        {"file ends inside a record", QStringList{"2", ""} + recordLines("Adams") + QStringList{"", "Brown"},
         {"Adams", "Brown"}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The kept copy is removed before each case so its presence shows only what this case's
        // first save did.
        QFile::remove(KeptCopyPath(path()));
        writeBytes(path(), crLf(c.lines));
        const QByteArray original = readBytes(path());
        ContactBook book(path());
        const LoadReport report = book.ReadContacts(ContactFilter::All);
        EXPECT_FALSE(report.ok());
        QStringList loaded;
        for (int i = 1; i <= book.count(); ++i)
            loaded << book.record(i).surname;
        EXPECT_EQ(loaded, c.surnames);
        // The first save after a damaged load is what may keep the copy; keepsCopy is true for the
        // cases whose load dropped, cut or joined text from the file.
        ASSERT_EQ(book.addContact(person("Zed")).status, ContactStatus::Ok);
        EXPECT_EQ(QFile::exists(KeptCopyPath(path())), c.keepsCopy);
        if (c.keepsCopy) {
            EXPECT_EQ(readBytes(KeptCopyPath(path())), original);
        }
        // The saved file is sound again.
        ContactBook again(path());
        EXPECT_TRUE(again.ReadContacts(ContactFilter::All).ok());
        // The rewritten file loads cleanly with the loaded records plus the added Zed.
        EXPECT_EQ(again.count(), c.surnames.size() + 1);
    }

    // The joined notes and the cut field as loaded.
    writeBytes(path(), crLf(QStringList{"2", ""} + multiLineNotes + longField));
    ContactBook book(path());
    (void)book.ReadContacts(ContactFilter::All);
    // The two notes lines are joined with the mark, and the line after them is taken as the type
    // "0".
    EXPECT_EQ(book.record(1).notes, "first line of the notes¶second line");
    EXPECT_EQ(book.record(1).type, "0");
    // The 400-character company is cut to 255 on load.
    EXPECT_EQ(book.record(2).company.size(), 255);
}

TEST_F(ContactsFile, MissingOrUnreadableFilesReadAsEmpty)
{
    // No file exists yet at path(), and that loads as an empty, sound book.
    ContactBook book(path());
    EXPECT_TRUE(book.ReadContacts(ContactFilter::All).ok());
    EXPECT_EQ(book.count(), 0);
    // The first save creates the file.
    ASSERT_EQ(book.addContact(person("Adams")).status, ContactStatus::Ok);
    // Two header lines plus one 22-line record.
    EXPECT_EQ(crLfLines(path()).size(), 2 + 22);

    // Not UTF-8: read as Windows-1252.
    QByteArray latin = crLf(QStringList{"1", ""} + recordLines("X"));
    // The file now holds bytes that are not valid UTF-8, which forces the Windows-1252 reading.
    latin.replace("X", "M\xFCller");
    writeBytes(path(), latin);
    ASSERT_TRUE(book.ReadContacts(ContactFilter::All).ok());
    EXPECT_EQ(book.record(1).surname, QString::fromUtf8("Müller"));
}

TEST_F(ContactsFile, TwoBooksOpenOnOneFileKeepEachOthersChanges)
{
    writeContacts({"Baker", "Carter"});
    ContactBook window = load();
    ContactBook other = load();
    ASSERT_EQ(other.addContact(person("Adams")).status, ContactStatus::Ok);

    // Carter was record 2 when the window read the file and is record 3 now.
    ASSERT_EQ(window.editContact(2, person("Carter", "Carl")).status, ContactStatus::Ok);
    ASSERT_EQ(window.addContact(person("Dyson")).status, ContactStatus::Ok);
    EXPECT_EQ(surnamesInFile(path()), (QStringList{"Adams", "Baker", "Carter", "Dyson"}));
    // The edit reached Carter, now record 3, and not whatever sat at record 2 on disk.
    EXPECT_EQ(load().record(3).firstName, "Carl");

    // A contact another program deleted while it was edited here comes
    // back with the text typed here: the user's edit is not lost.
    ContactBook third = load();
    ASSERT_EQ(third.deleteContact(2).status, ContactStatus::Ok); // Baker
    // The window still numbers Baker as record 2 from its own earlier read.
    EXPECT_EQ(window.editContact(2, person("Baker", "Bea")).status, ContactStatus::Ok);
    EXPECT_EQ(surnamesInFile(path()), (QStringList{"Adams", "Baker", "Carter", "Dyson"}));
    EXPECT_EQ(load().record(2).firstName, "Bea");
}
