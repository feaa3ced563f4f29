/*
 * Tests the event editor's checks and conversions and the EventBook that applies edits to a scheme
 * file. CheckSave, BuildRecord, EditorInputFor and the description helpers are tested on stores in
 * memory. The EventBook tests use BookFixture, which writes records to a temporary scheme file and
 * loads it, and then compare the book's store with what ReadEventFile finds in the file after each
 * change. Refused or failed changes must leave both store and file untouched. Accepted ones
 * rewrite the whole file, and when another writer has changed it first they work on what that
 * writer saved.
 */
#include "events/event_book.h"
#include "events/event_editor.h"

#include "event_test_support.h"

#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace events;
using namespace events::test;

namespace {

// Day 0 is shown as "Last", so this input reads "Last Monday in May" in DescriptionLine. That
// makes weekday 0 Monday and month 4 May, with months counted from zero.
EventEditorInput lastMondayInMay(const QString& name = "Bank Holiday")
{
    EventEditorInput in;
    in.name = name;
    in.day = 0;
    in.weekday = 0;
    in.month = 4;
    return in;
}

// A book over a scheme file in a temporary folder holding `records`.
struct BookFixture {
    // The temporary folder lives exactly as long as the book that points into it.
    QTemporaryDir dir;
    EventBook book;

    explicit BookFixture(std::vector<TEventRecord> records)
    {
        EventStore store;
        store.Events = std::move(records);
        const QString path = dir.filePath("Scheme301.TXT");
        // Writes the starting records; an empty error string means the write succeeded.
        EXPECT_EQ(WriteEventFile(path, store), QString());
        book.setEventFile(path);
        // Occurrences and dates are worked out for this display year.
        book.setDisplayYear(2003);
        book.setSeasons(fakeSeasons(), false);
        // Every fixture must load successfully; a failed read is reported as a test failure.
        EXPECT_EQ(book.ReadEvents().status, ReadStatus::Read);
    }
    // Raw bytes of the book's file, used to prove a refused or failed change wrote nothing.
    [[nodiscard]] QByteArray file() const { return fileBytes(book.eventFile()); }
};

} // namespace

// CheckSave reports only the first refusal that applies, so each case breaks one rule, or two to
// show which rule wins.
TEST(EventEditor, SaveChecksInTheirOrder)
{
    EventStore store;
    store.Events = {fixedEvent("Birthday", 5, 3)};
    struct Case {
        const char* what;
        EventEditorInput input;
        EditorRefusal refusal;
    };
    // Applies one change to the Last-Monday-in-May input and returns the altered copy.
    auto with = [](auto change) {
        EventEditorInput in = lastMondayInMay();
        change(in);
        return in;
    };
    // The name is checked before the day. Day 0 ("Last") needs a real weekday (not -1 or 7, which
    // is N/A) and a month. Other days need a day number and then a month. Impossible dates such as
    // the 31st of February or a 6th Monday are not refused here. A name already in the store is
    // refused for a new event.
    const Case cases[] = {
        {"Last Monday in May", lastMondayInMay(), EditorRefusal::None},
        {"no name", with([](auto& in) { in.name.clear(); }), EditorRefusal::NoName},
        {"no name before no day", with([](auto& in) { in.name.clear(); in.day = -1; }), EditorRefusal::NoName},
        {"Last without weekday", with([](auto& in) { in.weekday = -1; }), EditorRefusal::NoWeekdayAndMonth},
        {"Last with N/A", with([](auto& in) { in.weekday = 7; }), EditorRefusal::NoWeekdayAndMonth},
        {"Last without month", with([](auto& in) { in.month = -1; }), EditorRefusal::NoWeekdayAndMonth},
        {"no day", with([](auto& in) { in.day = -1; }), EditorRefusal::NoDayNumber},
        {"no month", with([](auto& in) { in.day = 5; in.month = -1; }), EditorRefusal::NoMonth},
        {"31st of February", with([](auto& in) { in.day = 31; in.weekday = 7; in.month = 1; }), EditorRefusal::None},
        {"6th Monday", with([](auto& in) { in.day = 6; }), EditorRefusal::None},
        {"same name", with([](auto& in) { in.name = "Birthday"; }), EditorRefusal::DuplicateName},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckSave(store, c.input, EditorMode::New), c.refusal) << c.what;

    // An edit may keep its own name, and may even take another's.
    EXPECT_EQ(CheckSave(store, with([](auto& in) { in.name = "Birthday"; }), EditorMode::Edit, 0), EditorRefusal::None);
    // Index 1 is past the end of a one-record store.
    EXPECT_EQ(CheckSave(store, lastMondayInMay(), EditorMode::Edit, 1), EditorRefusal::NoSuchEvent);

    EventStore full;
    full.Events.assign(200, fixedEvent("x", 1, 1));
    // At 200 records a new event is refused as StoreFull even with no name, so the size check
    // comes first.
    EXPECT_EQ(CheckSave(full, with([](auto& in) { in.name.clear(); }), EditorMode::New), EditorRefusal::StoreFull);
    // Editing index 199 of a full store is allowed, and the name "x" is shared by every other
    // record without being refused.
    EXPECT_EQ(CheckSave(full, lastMondayInMay("x"), EditorMode::Edit, 199), EditorRefusal::None);

    EXPECT_EQ(EditorMessage(EditorRefusal::StoreFull), "Maximum of 200 stored events!");
    EXPECT_EQ(EditorMessage(EditorRefusal::NoWeekdayAndMonth), "You must select a week day and month for your event!");
    EXPECT_EQ(EditorMessage(EditorRefusal::TooManyActive), "Maximum of 50 active events! Please deselect one first");
    EXPECT_EQ(EditorMessage(EditorRefusal::CalculatedDelete), "You cannot delete an Orvane calculated event!");
}

// BuildRecord turns editor input into the record's eleven text fields, and EditorInputFor turns a
// record back into input.
TEST(EventEditor, BuildsTheRecordTheDialogDescribes)
{
    EventEditorInput in;
    in.name = "Exam\nResit";
    in.day = 9;
    in.month = 5;
    in.weekendRule = 2;
    in.category = 13;
    in.oneOff = true;
    in.year = 2004;
    const TEventRecord r = BuildRecord(in, EditorMode::New);
    // The line break in the name becomes a space. Day, weekday (7 by default), month and weekend
    // rule follow as numbers. A new event's Active field is "False", then come the category,
    // "True" for one-off and the year.
    EXPECT_EQ(r.fields(), QStringList({"Exam Resit", "9", "7", "5", "2", "0", "False", "False", "13", "True", "2004"}));
    // In Edit mode the passed Active value is kept instead of the new event's "False".
    EXPECT_EQ(BuildRecord(in, EditorMode::Edit, "True").Active, "True");
    in.oneOff = false;
    // A record that is not one-off stores "2002" as its year, whatever year was typed.
    EXPECT_EQ(BuildRecord(in, EditorMode::New).Year, "2002");

    const EventEditorInput back = EditorInputFor(r);
    EXPECT_EQ(back.day, 9);
    EXPECT_EQ(back.weekday, 7);
    EXPECT_EQ(back.month, 5);
    EXPECT_TRUE(back.oneOff);
    EXPECT_EQ(back.year, 2004);
    TEventRecord odd = r;
    odd.OneOff = "maybe"; // anything but "False" shows "One-Off Year"
    // A month outside the list's range comes back as -1, meaning no month is selected.
    odd.Month = "14";
    EXPECT_TRUE(EditorInputFor(odd).oneOff);
    EXPECT_EQ(EditorInputFor(odd).month, -1);

    EXPECT_EQ(DescriptionLine(BuildRecord(lastMondayInMay("Spring Bank"), EditorMode::New)),
              "Spring Bank: Last Monday in May");
    // A fixed day shows as an ordinal with two spaces before the month name.
    EXPECT_EQ(DescriptionLine(fixedEvent("Birthday", 5, 3)), "Birthday: 5th  March");
    EXPECT_EQ(DescriptionLine(weekdayEvent("Thanksgiving", 4, 3, 11)), "Thanksgiving: 4th Thursday in November");
    EXPECT_EQ(DescriptionLine(calculatedEvent("Easter Sunday", 40)),
              "Easter Sunday: OV Calculated, First Sunday after the the first full moon on or after the March equinox ");

    // Ordinal suffixes follow English use: 11, 12 and 13 take "th", while 21, 22, 23 and 31 take
    // "st", "nd", "rd" and "st". Day 0 is "Last".
    const char* const items[] = {"Last", "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "22nd", "23rd", "31st"};
    const int days[] = {0, 1, 2, 3, 4, 11, 12, 13, 21, 22, 23, 31};
    for (size_t i = 0; i < std::size(days); ++i)
        EXPECT_EQ(DayItemText(days[i]), QString::fromLatin1(items[i]));
    // Days past 31 have no list item text.
    EXPECT_EQ(DayItemText(32), "");
}

// A new event is inserted in name order, stored switched off and written at once.
TEST(EventBook, SavingANewEventStoresItSwitchedOffInNameOrder)
{
    BookFixture f({fixedEvent("Anniversary", 1, 6), fixedEvent("Zebra Day", 31, 1)});
    const EventChange change = f.book.saveEvent(lastMondayInMay("Bank Holiday"), EditorMode::New);
    ASSERT_TRUE(change.ok());
    // "Bank Holiday" sorts between "Anniversary" and "Zebra Day", so it lands at index 1.
    EXPECT_EQ(change.position, 1);
    const EventStore& s = f.book.store();
    ASSERT_EQ(s.EventCount(), 3);
    EXPECT_EQ(s.Events[1].Name, "Bank Holiday");
    EXPECT_EQ(s.Events[1].Active, "False");
    EXPECT_EQ(ReadEventFile(f.book.eventFile()).store, s);
    // The two starting events count as active; the new one does not until it is ticked.
    EXPECT_EQ(f.book.occurrences().ActiveCount, 2);

    ASSERT_TRUE(f.book.setActive(1, true).ok());
    EXPECT_EQ(f.book.sortedOccurrences().entries[1].Name, "Bank Holiday");
    // Once ticked, the event appears among the sorted occurrences with its date worked out for the
    // fixture's display year.
    EXPECT_EQ(DateOrderLines(f.book.sortedOccurrences())[1].text, "Bank Holiday: Mon 26 May, 2003");
}

// A full store with exactly 49 events active: every refusal, and one pair of ticks that cancel
// out, must leave the store and the file as they were.
TEST(EventBook, RefusedChangesLeaveStoreAndFileAlone)
{
    std::vector<TEventRecord> records;
    for (int i = 0; i < 200; ++i)
        records.push_back(fixedEvent(QStringLiteral("Event %1").arg(i, 3, 10, QLatin1Char('0')), 1 + i % 28, 1 + i % 12,
                                     0, i < 50));
    // Replacing index 7 with an inactive calculated event leaves 49 active.
    records[7] = calculatedEvent("Easter Sunday", 40, false);
    BookFixture f(records);
    const QByteArray before = f.file();
    const EventStore store = f.book.store();

    EXPECT_EQ(f.book.saveEvent(lastMondayInMay("New"), EditorMode::New).refusal, EditorRefusal::StoreFull);
    EventEditorInput cleared = EditorInputFor(store.Events[3]);
    cleared.name.clear();
    EXPECT_EQ(f.book.saveEvent(cleared, EditorMode::Edit, 3).refusal, EditorRefusal::NoName);
    // Calculated events can be neither edited nor deleted, and index 200 is past the end.
    EXPECT_EQ(f.book.saveEvent(lastMondayInMay(), EditorMode::Edit, 7).refusal, EditorRefusal::CalculatedEdit);
    EXPECT_EQ(f.book.DeleteEvent(7).refusal, EditorRefusal::CalculatedDelete);
    EXPECT_EQ(f.book.DeleteEvent(200).refusal, EditorRefusal::NoSuchEvent);
    ASSERT_EQ(f.book.occurrences().ActiveCount, 49);
    EXPECT_TRUE(f.book.setActive(7, true).ok()); // the 50th
    // Index 7 has just become the 50th active event, so ticking one more is refused.
    EXPECT_EQ(f.book.setActive(60, true).refusal, EditorRefusal::TooManyActive);
    EXPECT_TRUE(f.book.setActive(3, true).ok());  // already on: no change
    EXPECT_EQ(f.book.occurrences().ActiveCount, 50);
    EXPECT_TRUE(f.book.setActive(7, false).ok()); // switching off is always allowed

    // Index 7 was ticked and then unticked, so the store and the bytes in the file are back where
    // they started.
    EXPECT_EQ(f.book.store(), store);
    EXPECT_EQ(f.file(), before);
}

// Edit and delete each reread nothing and rewrite every record in name order.
TEST(EventBook, EditAndDeleteRewriteTheWholeFile)
{
    BookFixture f({fixedEvent("A", 1, 1), fixedEvent("B", 2, 2), fixedEvent("C", 3, 3, 0, false), fixedEvent("D", 4, 4)});
    EventEditorInput renamed = EditorInputFor(f.book.store().Events[0]);
    renamed.name = "E";
    const EventChange edit = f.book.saveEvent(renamed, EditorMode::Edit, 0);
    ASSERT_TRUE(edit.ok());
    // Renaming "A" to "E" moves it to the end, so the change reports its new position 3.
    EXPECT_EQ(edit.position, 3);
    EXPECT_EQ(f.book.store().Events[3].Name, "E");
    EXPECT_EQ(f.book.store().Events[3].Active, "True"); // an edit keeps the tick

    // Deleting the last record leaves B, C and D, and the change reports position 2.
    const EventChange del = f.book.DeleteEvent(3);
    ASSERT_TRUE(del.ok());
    EXPECT_EQ(del.position, 2);
    QStringList names;
    for (const TEventRecord& r : ReadEventFile(f.book.eventFile()).store.Events)
        names << r.Name;
    EXPECT_EQ(names, QStringList({"B", "C", "D"}));
}

// A calculated season event carries a time suffix in the store, but any rewrite of the file stores
// the plain name.
TEST(EventBook, SeasonNamesArePlainInTheFileAfterATick)
{
    // The trailing 1 marks the calculated event as a season, and fakeSeasons supplies the time the
    // book appends to its name.
    BookFixture f({calculatedEvent("Spring Begins", 47, true, 1), fixedEvent("Birthday", 5, 3, 0, false)});
    EXPECT_EQ(f.book.store().Events[0].Name, "Spring Begins (01:00)");
    ASSERT_TRUE(f.book.setActive(1, true).ok());
    EXPECT_EQ(ReadEventFile(f.book.eventFile()).store.Events[0].Name, "Spring Begins");
    EXPECT_EQ(f.book.store().Events[0].Name, "Spring Begins (01:00)");
}

// A save that cannot be written reports a writeError and leaves both the file and the store as
// they were.
TEST(EventBook, AFailedSaveChangesNothing)
{
    std::vector<TEventRecord> records;
    for (int i = 0; i < 20; ++i)
        records.push_back(fixedEvent(QStringLiteral("Event %1").arg(i), 1, 1));
    BookFixture f(records);
    const QByteArray before = f.file();
    const EventStore store = f.book.store();
    EventChange change;
    {
        // The size limit holds only inside this block, so the later byte comparison reads the file
        // freely.
        FileSizeLimit limit(512);
        ASSERT_TRUE(limit.ok());
        change = f.book.saveEvent(lastMondayInMay(), EditorMode::New);
    }
    EXPECT_FALSE(change.ok());
    EXPECT_FALSE(change.writeError.isEmpty());
    EXPECT_EQ(f.file(), before);
    EXPECT_EQ(f.book.store(), store);
}

// A missing scheme file is reported as FileMissing, and no change recreates it.
TEST(EventBook, AMissingFileIsReportedAndNeverCreatedByAChange)
{
    QTemporaryDir dir;
    EventBook book;
    book.setEventFile(dir.filePath("Scheme305.TXT"));
    EXPECT_EQ(book.ReadEvents().status, ReadStatus::FileMissing);
    EXPECT_FALSE(book.saveEvent(lastMondayInMay(), EditorMode::New).ok());
    EXPECT_FALSE(QFile::exists(dir.filePath("Scheme305.TXT")));
}

TEST(EventBook, ADamagedFileIsSaidOnceAndKeptWhenFirstSaved)
{
    // The count says 5, the file holds 43; the last name is longer than a
    // field may be.
    QStringList lines{"3.00", "5", ""};
    // Names are padded to two digits so they sort by index. The 43rd name is made 316 characters
    // long.
    for (int i = 0; i < 43; ++i)
        lines << fixedEvent(i == 42 ? QString(316, QChar(u'z')) : QStringLiteral("Event %1").arg(i, 2, 10, QLatin1Char('0')),
                            1, 1)
                     .fields()
              << "";
    QTemporaryDir dir;
    const QString path = dir.filePath("Scheme301.TXT");
    const QByteArray original = crlf(lines);
    ASSERT_TRUE(writeBytes(path, original));
    EventBook book;
    book.setEventFile(path);
    book.setSeasons(fakeSeasons(), false);
    ASSERT_EQ(book.ReadEvents().status, ReadStatus::Read);
    // All 43 records are kept even though the count line says 5.
    EXPECT_EQ(book.store().EventCount(), 43);
    (void)book.ReadEvents(); // read again (a new date): still one notice

    // takeReadNotice returns the damage notice and clears it; both reads produced a single notice.
    const QStringList notice = book.takeReadNotice();
    EXPECT_FALSE(notice.filter("holds 43").isEmpty()) << notice.join('\n').toStdString();
    EXPECT_FALSE(notice.filter("cut to 255").isEmpty());
    EXPECT_TRUE(book.takeReadNotice().isEmpty());

    // The first accepted change copies the damaged file byte for byte to Scheme301.BAK, then
    // rewrites the file with all 43 records.
    ASSERT_TRUE(book.setActive(0, false).ok());
    EXPECT_EQ(fileBytes(dir.filePath("Scheme301.BAK")), original);
    EXPECT_EQ(ReadEventFile(path).store.EventCount(), 43);
    // This write starts from a sound file, so no second backup is made and the first is not
    // overwritten.
    ASSERT_TRUE(book.setActive(0, true).ok()); // the file is sound now: no second copy
    EXPECT_EQ(fileBytes(dir.filePath("Scheme301.BAK")), original);
    EXPECT_FALSE(QFile::exists(dir.filePath("Scheme301.BAK1")));
    EXPECT_TRUE(book.takeReadNotice().isEmpty());
}

// More records than the 200 a new event may join are loaded, kept through a tick, and written back
// in full.
TEST(EventBook, MoreThanTwoHundredEventsSurviveATick)
{
    std::vector<TEventRecord> records;
    for (int i = 0; i < 250; ++i)
        records.push_back(fixedEvent(QStringLiteral("Event %1").arg(i, 3, 10, QLatin1Char('0')), 1, 1, 0, false));
    BookFixture f(records);
    EXPECT_EQ(f.book.store().EventCount(), 250);
    ASSERT_TRUE(f.book.setActive(249, true).ok());
    EXPECT_EQ(ReadEventFile(f.book.eventFile()).store.EventCount(), 250);
    // The store already exceeds the limit, so a new event is refused.
    EXPECT_EQ(f.book.saveEvent(lastMondayInMay(), EditorMode::New).refusal, EditorRefusal::StoreFull);
    EXPECT_FALSE(QFile::exists(f.dir.filePath("Scheme301.BAK"))); // nothing was cut, nothing to keep
}

// Another EventBook copied from the fixture writes to the same file. Each change made here first
// rereads what that writer saved, and acts on the event it meant rather than on a stale index.
TEST(EventBook, AChangeIsMadeOnWhatAnotherWriterSaved)
{
    BookFixture f({fixedEvent("Anna", 1, 1), fixedEvent("Bert", 2, 2), fixedEvent("Carl", 3, 3)});
    EventBook other = f.book; // another program with the same file open

    // "Aaron" sorts first, moving Anna, Bert and Carl down one place in the file.
    ASSERT_TRUE(other.saveEvent(lastMondayInMay("Aaron"), EditorMode::New).ok());

    // Ticking "Carl" (index 2 in the list as first read, 3 now) finds Carl.
    EventChange tick = f.book.setActive(2, false);
    ASSERT_TRUE(tick.ok()) << tick.writeError.toStdString();
    // reloaded shows the book reread the file before ticking.
    EXPECT_TRUE(tick.reloaded);
    EventChange added = f.book.saveEvent(lastMondayInMay("Added here"), EditorMode::New);
    ASSERT_TRUE(added.ok());
    // Nothing changed the file since the tick, so this save does not reread.
    EXPECT_FALSE(added.reloaded);

    QStringList names;
    for (const TEventRecord& r : ReadEventFile(f.book.eventFile()).store.Events)
        names << r.Name + (IsActive(r) ? "" : " (off)");
    EXPECT_EQ(names, (QStringList{"Aaron (off)", "Added here (off)", "Anna", "Bert", "Carl (off)"}));

    // An event the other program deleted is not changed: the book is read again.
    ASSERT_TRUE(other.ReadEvents().status == ReadStatus::Read);
    ASSERT_TRUE(other.DeleteEvent(2).ok()); // Anna
    // Index 2 is "Anna" in this book's store, but Anna is gone from the file. The change fails,
    // the book rereads, and its store now holds the file's four events.
    const EventChange gone = f.book.setActive(2, false);
    EXPECT_FALSE(gone.ok());
    EXPECT_TRUE(gone.reloaded);
    EXPECT_EQ(f.book.store().EventCount(), 4);
}

// The Event Editor's dialog edits an event while another program (the CLI)
// changes the file: an edit that changes nothing writes nothing, and an
// edit of an event changed there too wins without losing anything else.
TEST(EventBook, AnEditWinsOverTheSameEventChangedElsewhereAndKeepsTheRest)
{
    using Step = std::function<EventChange(EventBook&)>;
    // Makes a step that finds the named event in the book's current store and saves it under a new
    // name at that index.
    const auto rename = [](const QString& from, const QString& to) -> Step {
        return [=](EventBook& b) {
            const auto& events = b.store().Events;
            for (size_t i = 0; i < events.size(); ++i)
                if (events[i].Name == from) {
                    EventEditorInput in = EditorInputFor(events[i]);
                    in.name = to;
                    return b.saveEvent(in, EditorMode::Edit, int(i));
                }
            // A name that is not found gives a default EventChange with no save made.
            return EventChange{};
        };
    };
    // Makes a step that finds the named event and saves it with a new day number.
    const auto moveDay = [](const QString& name, int day) -> Step {
        return [=](EventBook& b) {
            const auto& events = b.store().Events;
            for (size_t i = 0; i < events.size(); ++i)
                if (events[i].Name == name) {
                    EventEditorInput in = EditorInputFor(events[i]);
                    in.day = day;
                    return b.saveEvent(in, EditorMode::Edit, int(i));
                }
            return EventChange{};
        };
    };
    const Step add = [](EventBook& b) { return b.saveEvent(lastMondayInMay("Aaron"), EditorMode::New); };
    struct Case {
        const char* name;
        Step outside;
        Step window;
        QStringList expected; // name and day of every event in the file
    };
    // Each case runs the outside step on a copy of the book, then the window's step on the
    // fixture's own book, which still holds the first read. The file must end with exactly the
    // listed name and day per event.
    const Case kCases[] = {
        {"saved unchanged, changed outside", moveDay("Bert", 20), rename("Bert", "Bert"),
         {"Anna 1", "Bert 20", "Carl 3"}},
        {"different events", moveDay("Bert", 20), moveDay("Carl", 21), {"Anna 1", "Bert 20", "Carl 21"}},
        {"the same event: the window's edit wins", moveDay("Bert", 20), moveDay("Bert", 22),
         {"Anna 1", "Bert 22", "Carl 3"}},
        {"added outside", add, moveDay("Anna", 9), {"Aaron 0", "Anna 9", "Bert 2", "Carl 3"}},
        {"renamed outside, edited here: the event in its place", rename("Bert", "Bertha"), moveDay("Bert", 22),
         {"Anna 1", "Bert 22", "Carl 3"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        BookFixture f({fixedEvent("Anna", 1, 1), fixedEvent("Bert", 2, 2), fixedEvent("Carl", 3, 3)});
        // The copy stands for the other program and writes to the same file.
        EventBook cli = f.book;
        ASSERT_TRUE(c.outside(cli).ok());
        const EventChange saved = c.window(f.book);
        ASSERT_TRUE(saved.ok()) << saved.writeError.toStdString();
        QStringList names;
        for (const TEventRecord& r : ReadEventFile(f.book.eventFile()).store.Events)
            names << r.Name + QLatin1Char(' ') + r.Day;
        EXPECT_EQ(names, c.expected);
        // The window's store is what the file holds.
        EXPECT_EQ(f.book.store().EventCount(), names.size());
    }
}
