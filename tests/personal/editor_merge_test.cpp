// A window editor and another program (orvane-cli) save the same file: the
// editor's save writes only the records the user changed, on the file as it
// is on disk, so nothing the other program saved meanwhile is lost. Each
// table runs one file kind: what the window showed, what the other program
// changed, what the user did in the window, and every record afterwards.

#include "personal/contacts.h"
#include "personal/data_file.h"
#include "personal/diary.h"
#include "personal/on_this_day.h"
#include "personal/quotes.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace personal;
using platform::CivilDate;

namespace {

// Creates the Data subfolder and returns the folder path with a trailing slash, as the diary and
// file-path helpers expect.
QString folderOf(const QTemporaryDir& dir)
{
    QDir().mkpath(dir.filePath(QStringLiteral("Data")));
    return dir.path() + QLatin1Char('/');
}

Contact person(const QString& surname, const QString& notes = {})
{
    Contact c;
    c.surname = surname;
    // Only surname, first name and notes are set; the type is left at its default.
    c.firstName = QStringLiteral("A");
    c.notes = notes;
    return c;
}

QStringList surnamesAndNotes(const QString& path)
{
    ContactBook book(path);
    (void)book.ReadContacts(ContactFilter::All);
    QStringList out;
    for (int i = 1; i <= book.count(); ++i)
        out << book.record(i).surname + QLatin1Char(':') + book.record(i).notes;
    // Sorted so the comparison does not depend on record order, which additions and deletions
    // change.
    out.sort();
    return out;
}

} // namespace

// The diary's week view showed Monday 14 to Sunday 20 December 2026; the
// CLI then set the note of the 16th.
TEST(EditorMerge, DiaryWeekSavesOnlyTheNotesTypedIn)
{
    struct Case {
        const char* name;
        // A day of December 2026 maps to week[day - 14], since the week starts on Monday 14.
        std::vector<std::pair<int, QString>> typed; // day of December -> text in its box
        std::vector<std::pair<int, QString>> expected;
    };
    // Days missing from expected are not checked. In "the same day typed" the window's text
    // replaces the one the CLI saved.
    const Case kCases[] = {
        {"nothing typed", {}, {{14, "mon"}, {15, "tue"}, {16, "from the CLI"}, {17, ""}}},
        {"another day typed", {{15, "tue here"}}, {{14, "mon"}, {15, "tue here"}, {16, "from the CLI"}}},
        {"the same day typed", {{16, "wed here"}}, {{15, "tue"}, {16, "wed here"}}},
        {"a note cleared", {{14, ""}}, {{14, ""}, {15, "tue"}, {16, "from the CLI"}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = folderOf(dir);
        {
            Diary setup(folder);
            (void)setup.readDiary();
            ASSERT_EQ(setup.storeNotes({{{2026, 12, 14}, "mon"}, {{2026, 12, 15}, "tue"}, {{2026, 12, 16}, "wed"}}), "");
        }
        Diary window(folder);
        (void)window.readDiary();
        std::vector<DiaryEdit> week;
        for (const CivilDate& d : DiaryWeek({2026, 12, 16}))
            week.push_back({d, window.Note(d), window.Note(d)});

        Diary cli(folder);
        (void)cli.readDiary();
        ASSERT_EQ(cli.storeNotes({{{2026, 12, 16}, "from the CLI"}}), "");

        for (const auto& [day, text] : c.typed)
            week[size_t(day - 14)].text = text;
        // storeEdits writes only the days whose text now differs from what was shown, on the file
        // as it is on disk.
        ASSERT_EQ(window.storeEdits(week), "");
        (void)window.refresh();
        Diary after(folder);
        (void)after.readDiary();
        for (const auto& [day, text] : c.expected) {
            EXPECT_EQ(after.Note({2026, 12, day}), text) << day;
            EXPECT_EQ(window.Note({2026, 12, day}), text) << day; // the window shows what is on disk
        }
    }
}

// The Contacts page showed Adams, Brown and Clark; another program changed
// the book; the page saved its edit (or its unchanged contact, or deleted).
TEST(EditorMerge, ContactsKeepWhatAnotherProgramSaved)
{
    using Step = std::function<void(ContactBook&)>;
    const auto edit = [](const QString& surname, const QString& notes) -> Step {
        // Finds the contact by surname, not record number, because the other book may have moved
        // records.
        return [=](ContactBook& b) {
            for (int i = 1; i <= b.count(); ++i)
                if (b.record(i).surname == surname) {
                    Contact c = b.record(i);
                    c.notes = notes;
                    ASSERT_EQ(b.editContact(i, c).status, ContactStatus::Ok);
                    return;
                }
            FAIL() << "no " << surname.toStdString();
        };
    };
    const auto remove = [](const QString& surname) -> Step {
        // A missing surname is silently ignored here, unlike in edit.
        return [=](ContactBook& b) {
            for (int i = 1; i <= b.count(); ++i)
                if (b.record(i).surname == surname) {
                    ASSERT_EQ(b.deleteContact(i).status, ContactStatus::Ok);
                    return;
                }
        };
    };
    const Step add = [](ContactBook& b) { ASSERT_EQ(b.addContact(person("Baker")).status, ContactStatus::Ok); };
    struct Case {
        const char* name;
        Step outside;
        Step window;
        QStringList expected;
    };
    // In the first case the window saves Brown with the same empty notes it showed, and the CLI's
    // change survives. In the last, the window's edit brings back the contact deleted outside.
    const Case kCases[] = {
        {"saved unchanged, changed outside", edit("Brown", "cli"), edit("Brown", ""),
         {"Adams:", "Brown:cli", "Clark:"}},
        {"different contacts", edit("Brown", "cli"), edit("Clark", "window"),
         {"Adams:", "Brown:cli", "Clark:window"}},
        {"the same contact: the window's edit wins", edit("Brown", "cli"), edit("Brown", "window"),
         {"Adams:", "Brown:window", "Clark:"}},
        {"added outside", add, edit("Adams", "window"), {"Adams:window", "Baker:", "Brown:", "Clark:"}},
        {"deleted in the window", edit("Adams", "cli"), remove("Clark"), {"Adams:cli", "Brown:"}},
        {"deleted outside, edited here", remove("Brown"), edit("Brown", "window"),
         {"Adams:", "Brown:window", "Clark:"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = ContactsFilePath(folderOf(dir));
        {
            ContactBook setup(path);
            (void)setup.ReadContacts(ContactFilter::All);
            for (const char* s : {"Adams", "Brown", "Clark"})
                ASSERT_EQ(setup.addContact(person(QString::fromLatin1(s))).status, ContactStatus::Ok);
        }
        ContactBook window(path);
        (void)window.ReadContacts(ContactFilter::All);
        ContactBook cli(path);
        (void)cli.ReadContacts(ContactFilter::All);
        // The CLI changes the file after both books have read it, so the window's book holds the
        // older records.
        c.outside(cli);
        c.window(window);
        EXPECT_EQ(surnamesAndNotes(path), c.expected);
    }
}

// The quotation editor showed the first of three quotations.
TEST(EditorMerge, QuotationsKeepWhatAnotherProgramSaved)
{
    struct Case {
        const char* name;
        std::function<void(QuoteBook&)> outside;
        QString typed; // the first quotation as saved in the window
        QStringList expected;
    };
    const auto change = [](int index, const QString& text) {
        // Selects the quotation by its 0-based index and saves new text over it.
        return [=](QuoteBook& b) {
            ASSERT_TRUE(b.showRecord(index));
            ASSERT_EQ(b.Save({text, {}, {}}), "");
        };
    };
    const auto append = [](QuoteBook& b) {
        // New starts a blank quotation, so the save appends a fourth.
        b.New();
        ASSERT_EQ(b.Save({QStringLiteral("four"), {}, {}}), "");
    };
    const Case kCases[] = {
        {"saved unchanged, changed outside", change(0, "one cli"), "one", {"one cli", "two", "three"}},
        {"the same quotation: the window's wins", change(0, "one cli"), "one here", {"one here", "two", "three"}},
        {"another quotation changed outside", change(2, "three cli"), "one here", {"one here", "two", "three cli"}},
        {"appended outside", append, "one here", {"one here", "two", "three", "four"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = QuotesFilePath(folderOf(dir));
        {
            QuoteBook setup;
            (void)setup.Open(path);
            for (const char* q : {"one", "two", "three"}) {
                setup.New();
                ASSERT_EQ(setup.Save({QString::fromLatin1(q), {}, {}}), "");
            }
        }
        QuoteBook window;
        (void)window.Open(path);
        QuoteBook cli;
        (void)cli.Open(path);
        c.outside(cli);
        ASSERT_EQ(window.Save({c.typed, {}, {}}), "");
        // When the window saves the text it showed, its current quotation becomes the disk's
        // version; otherwise it is the typed text.
        EXPECT_EQ(window.current().quotation, c.typed == "one" ? c.expected.first() : c.typed);
        QuoteBook after;
        (void)after.Open(path);
        QStringList texts;
        for (int i = 0; i < after.count(); ++i)
            texts << after.record(i).quotation;
        EXPECT_EQ(texts, c.expected);
    }
}

// The notes of one On This Day, as shown, typed and saved meanwhile.
TEST(EditorMerge, OnThisDayLinesMergeWithTheUsersChangesWinning)
{
    struct Case {
        const char* name;
        QStringList shown, edited, onDisk, expected;
    };
    const Case kCases[] = {
        {"nothing typed", {"a", "b"}, {"a", "b"}, {"a", "b", "c"}, {"a", "b", "c"}},
        {"nothing saved outside", {"a", "b"}, {"a", "B"}, {"a", "b"}, {"a", "B"}},
        {"different lines", {"a", "b", "c"}, {"A", "b", "c"}, {"a", "b", "C"}, {"A", "b", "C"}},
        {"the same line: the user's wins", {"a", "b", "c"}, {"a", "B here", "c"}, {"a", "B cli", "c"}, {"a", "B here", "c"}},
        {"a line deleted here, one added there", {"a", "b", "c"}, {"a", "c"}, {"a", "b", "c", "d"}, {"a", "c", "d"}},
        {"both added at the end", {"a"}, {"a", "mine"}, {"a", "theirs"}, {"a", "mine", "theirs"}},
        {"both deleted", {"a", "b"}, {"a"}, {"a"}, {"a"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // MergeEditedLines applies the lines changed between shown and edited to onDisk. Where
        // both sides changed the same line, the edited text wins.
        EXPECT_EQ(MergeEditedLines(c.shown, c.edited, c.onDisk), c.expected);
    }

    QTemporaryDir dir;
    const QString folder = folderOf(dir);
    const OnThisDayFile day = OnThisDayFileOf(2003, 7, 4);
    ASSERT_EQ(SaveOnThisDay(folder, day, {"a", "b"}), "");
    const OnThisDayText shown = LoadOnThisDay(folder, day);
    // The file changes after the editor loaded shown, as another program would change it.
    ASSERT_EQ(SaveOnThisDay(folder, day, {"a", "b", "from elsewhere"}), "");
    QStringList now;
    // Saving the lines unchanged writes nothing of its own and returns the file's current lines
    // through now.
    ASSERT_EQ(SaveOnThisDayEdit(folder, day, shown.lines, shown.lines, &now), "");
    EXPECT_EQ(now, (QStringList{"a", "b", "from elsewhere"}));
    ASSERT_EQ(SaveOnThisDayEdit(folder, day, shown.lines, {"a here", "b"}, &now), "");
    // The user's change to the first line merges with the line added on disk meanwhile.
    EXPECT_EQ(LoadOnThisDay(folder, day).lines, (QStringList{"a here", "b", "from elsewhere"}));
}
