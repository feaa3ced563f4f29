// The "Calendars" dialog on an empty program folder: adding, renaming,
// recolouring, switching off and removing a calendar, each stored at once
// and announced; the refusals; and the form that adds one.

#include "events/appointments.h"
#include "events/subscriptions.h"
#include "platform/clock.h"
#include "events/ui/calendars_dialog.h"
#include "platform/fake_dialogs.h"
#include "platform/message_box.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using events::Subscription;

// Tests the calendars dialog against a fresh temporary program folder, driving it through its
// public calls or its named child widgets and then rereading the subscription list from disk to
// see what was really stored. SetUp creates the folder's Data directory before any test body runs.
// The fixture supplies fake message boxes and file dialogs: tests queue answers on them and
// inspect the prompts they record. The clock is fixed, so refreshes see the same time on every
// run. Each test that builds a SubscriptionRefresher ends by calling waitForAll on it.
class CalendarsDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder path keeps a trailing slash; every later path and every SubscriptionList call
        // is built on this string.
        m_folder = m_dir.path() + "/home/";
        // A failed mkpath aborts SetUp, so no test body runs against a folder that has no Data
        // directory.
        ASSERT_TRUE(QDir().mkpath(m_folder + "Data"));
    }

    // Reads the list from disk on every call, so each check sees what the dialog wrote rather than
    // any copy the dialog holds.
    std::vector<Subscription> stored() const { return events::SubscriptionList::Read(m_folder).items(); }

    QTemporaryDir m_dir;
    QString m_folder;
    // Records each message box the dialog shows in `shown`, and answers from the queue in
    // `answers`.
    platform::FakeMessageBoxes m_boxes;
    // Records each file or folder request in `asked` and returns whatever `answer` holds at the
    // time.
    platform::FakeFileDialogs m_files;
    const platform::FixedClock m_clock{QDateTime(QDate(2027, 1, 2), QTime(10, 0), Qt::UTC)};
};

// One calendar goes through add, a refused duplicate, rename, recolour, switch-off and removal,
// with the file checked after each step.
TEST_F(CalendarsDialogTest, EveryChangeIsStoredAtOnceAndAnnounced)
{
    events::SubscriptionRefresher refresher(m_folder, m_clock);
    events::CalendarsDialog dialog(m_folder, refresher, &m_files, &m_boxes);
    // Counts the dialog's changed signal, so the total at the end shows which steps announced
    // themselves.
    int changes = 0;
    QObject::connect(&dialog, &events::CalendarsDialog::changed, [&] { ++changes; });

    Subscription s;
    // The surrounding spaces are trimmed before storing: the list below holds "Work".
    s.name = QStringLiteral("  Work  ");
    s.source = m_dir.path() + "/work.ics";
    s.colour = QColor(0, 0, 128);
    // A new calendar is stored switched on and becomes the dialog's selection.
    ASSERT_TRUE(dialog.addCalendar(s));
    ASSERT_EQ(stored().size(), 1U);
    EXPECT_EQ(stored()[0].name, "Work");
    EXPECT_TRUE(stored()[0].on);
    EXPECT_EQ(dialog.selectedName(), "Work");

    // The same name in other letters is refused and said.
    s.name = QStringLiteral("work");
    // The name differs from the stored "Work" only in letter case and is still refused. The
    // refusal shows exactly one box, quoting the stored name, and leaves the file with one entry.
    EXPECT_FALSE(dialog.addCalendar(s));
    ASSERT_EQ(m_boxes.shown.size(), 1U);
    EXPECT_EQ(m_boxes.shown[0].text, "There is already a calendar named \"Work\".");
    EXPECT_EQ(stored().size(), 1U);

    // Rename through the name box and its button.
    dialog.findChild<QLineEdit*>("selectedName")->setText(QStringLiteral("Office"));
    // Clicking the button takes the text typed into the name box as the new name.
    dialog.findChild<QPushButton*>("renameCalendar")->click();
    ASSERT_EQ(stored().size(), 1U);
    EXPECT_EQ(stored()[0].name, "Office");
    EXPECT_EQ(dialog.selectedName(), "Office");

    EXPECT_TRUE(dialog.setSelectedColour(QColor(128, 0, 128)));
    EXPECT_EQ(stored()[0].colour, QColor(128, 0, 128));

    // Off by the list's tick box.
    QTreeWidgetItem* item = dialog.findChild<QTreeWidget*>("calendarList")->topLevelItem(0);
    // Unticking the list item alone stores the calendar as off and clears the detail pane's
    // selectedOn box as well.
    item->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(stored()[0].on);
    EXPECT_FALSE(dialog.findChild<QCheckBox*>("selectedOn")->isChecked());

    // Removal is asked about: No keeps it, Yes removes it.
    m_boxes.answers = {platform::MessageAnswer::No};
    EXPECT_FALSE(dialog.removeSelected());
    EXPECT_EQ(stored().size(), 1U);
    EXPECT_TRUE(dialog.removeSelected());
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(dialog.selectedName().isEmpty());

    // The refused duplicate and the declined removal are not counted, because five signals match
    // the five accepted changes.
    EXPECT_EQ(changes, 5); // add, rename, colour, off, remove
    refresher.waitForAll();
}

// "Show this calendar's reminders": a subscribed calendar's switch, off at
// first and stored at once; the user's own calendars always remind, so theirs
// is shown ticked and cannot be changed.
TEST_F(CalendarsDialogTest, ASubscribedCalendarsRemindersAreSwitchedOnItsOwn)
{
    Subscription mine;
    // The local calendar is created on disk before the dialog exists, so the dialog lists it from
    // the start. An empty returned string means success.
    ASSERT_EQ(events::CreateLocalCalendar(m_folder, QStringLiteral("Mine"), Qt::blue, &mine), QString());
    events::SubscriptionRefresher refresher(m_folder, m_clock);
    events::CalendarsDialog dialog(m_folder, refresher, &m_files, &m_boxes);
    int changes = 0;
    QObject::connect(&dialog, &events::CalendarsDialog::changed, [&] { ++changes; });
    Subscription club;
    club.name = QStringLiteral("Club");
    club.source = m_dir.path() + "/club.ics";
    club.colour = QColor(0, 0, 128);
    ASSERT_TRUE(dialog.addCalendar(club));
    // Resets the counter so that only the reminder clicks below are counted.
    changes = 0;
    auto* box = dialog.findChild<QCheckBox*>("selectedReminders");
    ASSERT_NE(box, nullptr);
    // The ampersand is Qt's mnemonic marker, so Alt+W reaches the box.
    EXPECT_EQ(box->text(), "Sho&w this calendar's reminders");

    // Rereads the list from disk and returns the entry with the given name.
    auto storedNamed = [&](const char* name) {
        return *events::SubscriptionList::Read(m_folder).find(QString::fromLatin1(name));
    };
    ASSERT_EQ(dialog.selectedName(), "Club");
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(box->isEnabled());
    // Each click stores the new reminders value at once and emits changed once.
    box->click();
    EXPECT_TRUE(storedNamed("Club").reminders);
    EXPECT_EQ(changes, 1);
    box->click();
    EXPECT_FALSE(storedNamed("Club").reminders);
    EXPECT_EQ(changes, 2);

    // Selecting the local calendar by making it the list's current item updates the detail pane.
    dialog.findChild<QTreeWidget*>("calendarList")->setCurrentItem(
        dialog.findChild<QTreeWidget*>("calendarList")->findItems("Mine", Qt::MatchExactly).value(0));
    ASSERT_EQ(dialog.selectedName(), "Mine");
    // For the user's own calendar the box is ticked and disabled, and the stored entry reports
    // remindsAhead.
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
    EXPECT_TRUE(storedNamed("Mine").remindsAhead());
    refresher.waitForAll();
}

// A change made from the dialog must not overwrite a calendar that another program added to the
// file while the dialog was open.
TEST_F(CalendarsDialogTest, AnotherProgramsAdditionIsKept)
{
    events::SubscriptionRefresher refresher(m_folder, m_clock);
    events::CalendarsDialog dialog(m_folder, refresher, &m_files, &m_boxes);
    Subscription mine;
    mine.name = QStringLiteral("Mine");
    mine.source = m_dir.path() + "/mine.ics";
    ASSERT_TRUE(dialog.addCalendar(mine));
    // Added by another program while the dialog is open.
    Subscription theirs = mine;
    theirs.name = QStringLiteral("Theirs");
    QString message;
    // Apply runs the callback on the list read from disk; returning true lets it store the edited
    // list.
    ASSERT_TRUE(events::SubscriptionList::Apply(
        m_folder, [&](std::vector<Subscription>& list, QString*) { list.push_back(theirs); return true; }, &message));
    // Both entries survive the rename, so the rename is made on the list as it is on disk, not on
    // the dialog's older copy.
    EXPECT_TRUE(dialog.renameSelected(QStringLiteral("Renamed")));
    const std::vector<Subscription> now = stored();
    ASSERT_EQ(now.size(), 2U);
    EXPECT_EQ(now[0].name, "Renamed");
    EXPECT_EQ(now[1].name, "Theirs");
    // A rename onto another calendar's name is refused.
    EXPECT_FALSE(dialog.renameSelected(QStringLiteral("THEIRS")));
    EXPECT_EQ(stored()[0].name, "Renamed");
    refresher.waitForAll();
}

// A calendar with a web address has a cached copy on disk, and removing the calendar must delete
// that file too.
TEST_F(CalendarsDialogTest, RemovingAnAddressRemovesItsCachedCopy)
{
    Subscription address;
    address.name = QStringLiteral("Club");
    address.source = QStringLiteral("https://calendar.invalid/club.ics");
    QString message;
    ASSERT_TRUE(events::SubscriptionList::Apply(
        m_folder, [&](std::vector<Subscription>& list, QString*) { list.push_back(address); return true; }, &message));
    // SubscriptionCachePath gives where this entry's cached copy is kept; the test writes a
    // minimal calendar there by hand.
    const QString cache = events::SubscriptionCachePath(m_folder, address);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(cache).absolutePath()));
    QFile copy(cache);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    copy.close();

    events::SubscriptionRefresher refresher(m_folder, m_clock);
    // No message boxes are passed here, and removeSelected below still succeeds.
    events::CalendarsDialog dialog(m_folder, refresher, &m_files, nullptr);
    // Selects by name, since the dialog was opened on a list already holding the entry.
    dialog.select(QStringLiteral("Club"));
    EXPECT_TRUE(dialog.removeSelected());
    EXPECT_TRUE(stored().empty());
    EXPECT_FALSE(QFile::exists(cache));
    refresher.waitForAll();
}

// The form that adds a calendar: OK stays disabled until both a name and a source are set, and the
// refresh interval is enabled only for addresses.
TEST(AddCalendarForm, NeedsANameAndASourceAndOffersTheIntervalForAddresses)
{
    platform::FakeFileDialogs files;
    events::AddCalendarForm form(&files, QColor(0, 128, 0));
    // The form has a single button box, and its OK button is the one watched here.
    auto* ok = form.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    auto* source = form.findChild<QLineEdit*>("calendarSource");
    auto* refresh = form.findChild<QSpinBox*>("calendarRefresh");
    EXPECT_FALSE(ok->isEnabled());

    // A chosen file names the calendar when no name was typed.
    files.answer = QStringLiteral("/home/user/Family Birthdays.ics");
    // The file chosen through the fake dialog fills the source box. With no name typed, the name
    // becomes the file's base name without its extension.
    form.browseFile();
    EXPECT_EQ(source->text(), files.answer);
    EXPECT_EQ(form.subscription().name, "Family Birthdays");
    EXPECT_TRUE(ok->isEnabled());
    // A local file source leaves the refresh spin box disabled, and the colour given to the
    // constructor carries into the subscription.
    EXPECT_FALSE(refresh->isEnabled());
    EXPECT_EQ(form.subscription().colour, QColor(0, 128, 0));

    // Typing an address into the source box enables the interval, which starts at
    // kDefaultRefreshMinutes.
    source->setText(QStringLiteral("webcal://example.org/team.ics"));
    EXPECT_TRUE(refresh->isEnabled());
    EXPECT_EQ(form.subscription().refreshMinutes, events::kDefaultRefreshMinutes);

    // Cancelled: the source stays.
    files.answer.clear();
    form.browseFolder();
    EXPECT_EQ(source->text(), "webcal://example.org/team.ics");
    ASSERT_EQ(files.asked.size(), 2U);
    EXPECT_EQ(files.asked[1].kind, platform::FakeFileDialogs::Kind::Folder);
}

// The palette offered for calendars has 15 entries, none of them white.
TEST(CalendarColours, ThePaletteWithoutWhite)
{
    const auto colours = events::CalendarColours();
    EXPECT_EQ(colours.size(), 15U);
    for (const auto& c : colours)
        EXPECT_NE(c.colour, QColor(Qt::white)) << c.name.toStdString();
    // Names are found only by exact colour match; any colour outside the palette gives an empty
    // name.
    EXPECT_EQ(events::CalendarColourName(QColor(0, 128, 128)), "Teal");
    EXPECT_EQ(events::CalendarColourName(QColor(1, 2, 3)), "");
}

} // namespace
