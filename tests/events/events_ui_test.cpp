// The Events and Event Editor pages, the New Event dialog and the scheme
// controls, offscreen on a copy of the shipped program folder: adding an
// event through the dialog, the save refusals in their order, the 50-active
// and 200-stored limits, deleting, a new scheme copying the events, and a
// row click giving its date.

#include "app/settings.h"
#include "events/appointments.h"
#include "events/event_book.h"
#include "events/event_file.h"
#include "events/event_schemes.h"
#include "events/ui/event_editor_page.h"
#include "events/ui/events_page.h"
#include "events/ui/export_years_dialog.h"
#include "events/ui/new_event_dialog.h"
#include "events/ui/scheme_chooser.h"
#include "platform/fake_dialogs.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"

#include "event_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <QTimer>

#include <gtest/gtest.h>

using namespace events;
using namespace events::test;

namespace {

constexpr platform::MessageKind kError = platform::MessageKind::Error;
constexpr platform::MessageKind kWarning = platform::MessageKind::Warning;

class EventsUiTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = m_dir.path() + "/home/";
        ASSERT_EQ(platform::copyTreeMissing(ORVANE_FACTORY_HOME, m_folder), "");
        (void)app::readSettings(m_folder, m_settings);
    }

    // The pages over the chosen scheme's file; `records` replace its events.
    void open(std::optional<std::vector<TEventRecord>> records = std::nullopt)
    {
        m_path = SchemeEventPath(m_folder, SchemeListOf(m_settings.events).chosen);
        if (records) {
            EventStore store;
            store.Events = *records;
            ASSERT_EQ(WriteEventFile(m_path, store), "");
        }
        m_book.setEventFile(m_path);
        m_book.setDisplayYear(2003);
        m_book.setSeasons(fakeSeasons(), false);
        ASSERT_EQ(m_book.ReadEvents().status, ReadStatus::Read);
        m_editor = std::make_unique<EventEditorPage>(m_book, m_settings.events, m_folder, &m_boxes, m_now);
        m_events = std::make_unique<EventsPage>(m_book, m_settings.events);
        m_editor->EventEditorTabSheetShow();
    }

    template <typename T> T* child(QWidget* parent, const QString& name)
    {
        T* w = parent->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    void click(QWidget* parent, const QString& name)
    {
        QTest::mouseClick(child<QPushButton>(parent, name), Qt::LeftButton);
    }
    QListWidget* editorList() { return child<QListWidget>(m_editor.get(), "EventEditorListBox"); }
    QListWidget* eventList() { return child<QListWidget>(m_editor.get(), "CopyEventListBox"); }
    TForm2* dialog() { return m_editor->dialog(); }
    QString label(QWidget* parent, const QString& name) { return child<QLabel>(parent, name)->text(); }

    // The dialog's choices as a user makes them; -1 leaves a box empty.
    void fillDialog(const QString& name, int day, int weekday, int month)
    {
        child<QLineEdit>(dialog(), "Event")->setText(name);
        child<QComboBox>(dialog(), "EventDay")->setCurrentIndex(day);
        auto* weekdayBox = child<QComboBox>(dialog(), "EventWeekDay");
        weekdayBox->setCurrentIndex(weekday);
        if (weekday >= 0)
            emit weekdayBox->activated(weekday);
        child<QComboBox>(dialog(), "EventMonth")->setCurrentIndex(month);
    }
    void selectRow(int row) { editorList()->setCurrentRow(row); }
    std::vector<TEventRecord> onDisk() { return ReadEventFile(m_path).store.Events; }

    QTemporaryDir m_dir;
    QString m_folder;
    QString m_path;
    app::Settings m_settings;
    EventBook m_book;
    // The window's moment, given to the editor at its making.
    QDateTime m_now{QDate(2003, 12, 1), QTime(10, 0)};
    platform::FakeMessageBoxes m_boxes;
    std::unique_ptr<EventEditorPage> m_editor;
    std::unique_ptr<EventsPage> m_events;
};

} // namespace

TEST_F(EventsUiTest, EventAddedThroughTheDialogIsListedSavedAndClickable)
{
    open();
    const int before = m_book.store().EventCount();
    QSignalSpy changed(m_editor.get(), &EventEditorPage::eventsChanged);

    click(m_editor.get(), "NewEventButton");
    ASSERT_TRUE(dialog()->isVisible());
    EXPECT_EQ(dialog()->windowTitle(), "Create New Event");
    EXPECT_EQ(child<QSpinBox>(dialog(), "EventYear")->value(), 2003);
    EXPECT_FALSE(child<QSpinBox>(dialog(), "EventYear")->isEnabled()); // "Perpetual"
    fillDialog("Aunt May", 5, 7, 2); // 5th, N/A, March
    child<QComboBox>(dialog(), "CategoryComboBox")->setCurrentIndex(2);
    click(dialog(), "Button2");

    EXPECT_TRUE(m_boxes.shown.empty());
    EXPECT_EQ(changed.count(), 1);
    // Stored switched off, in name order, and the file read back holds it.
    const std::vector<TEventRecord> stored = onDisk();
    ASSERT_EQ(static_cast<int>(stored.size()), before + 1);
    const auto it = std::find_if(stored.begin(), stored.end(), [](const auto& r) { return r.Name == "Aunt May"; });
    ASSERT_NE(it, stored.end());
    EXPECT_EQ(*it, (TEventRecord{"Aunt May", "5", "7", "2", "0", "0", "False", "False", "2", "False", "2002"}));
    const int row = static_cast<int>(it - stored.begin());
    QListWidgetItem* item = editorList()->item(row);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Aunt May");
    EXPECT_EQ(item->checkState(), Qt::Unchecked);
    EXPECT_EQ(editorList()->currentRow(), before); // the last line after a save
    EXPECT_TRUE(eventList()->findItems("Aunt May", Qt::MatchStartsWith).isEmpty());

    // Ticked on: active on disk, listed with its picture, and on the Events page.
    item->setCheckState(Qt::Checked);
    EXPECT_EQ(onDisk()[static_cast<size_t>(row)].Active, "True");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(label(m_editor.get(), "editorStatus"), "Events: 47 of 200, Active: 44, No: 6 (On)");
    EXPECT_EQ(label(m_editor.get(), "editorDescription"), "Aunt May: 5th  March");
    const auto lines = eventList()->findItems("Aunt May: Wed 05 Mar, 2003", Qt::MatchExactly);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_FALSE(lines[0]->icon().isNull());

    m_events->refresh();
    EXPECT_EQ(label(m_events.get(), "schemeTitle"), "Scheme: Great Britain");
    EXPECT_EQ(label(m_events.get(), "yearLabel"), "2003");
    int eventRow = 0;
    while (eventRow < kMaxActiveEvents && label(m_events.get(), QString("eventName%1").arg(eventRow + 1)) != "Aunt May: ")
        ++eventRow;
    ASSERT_LT(eventRow, kMaxActiveEvents);
    EXPECT_EQ(label(m_events.get(), QString("eventWeekday%1").arg(eventRow + 1)), "Wed,");
    EXPECT_EQ(label(m_events.get(), QString("eventDate%1").arg(eventRow + 1)), "05 Mar");

    QSignalSpy chosen(m_events.get(), &EventsPage::dateChosen);
    QTest::mouseClick(child<QWidget>(m_events.get(), QString("eventRow%1").arg(eventRow + 1)), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].value<platform::CivilDate>(), (platform::CivilDate{2003, 3, 5}));
    // A cleared row has no date.
    QTest::mouseClick(child<QWidget>(m_events.get(), "eventRow50"), Qt::LeftButton);
    EXPECT_EQ(chosen.count(), 1);

    QSignalSpy year(m_events.get(), &EventsPage::yearChosen);
    child<QSpinBox>(m_events.get(), "yearChooser")->setValue(2004);
    ASSERT_EQ(year.count(), 1);
    EXPECT_EQ(year[0][0].toInt(), 2004);
}

// Each case fails every check after the one it names, so only the order of
// the checks decides which message comes; nothing is stored and the dialog
// stays open.
TEST_F(EventsUiTest, SaveRefusalsComeInTheirOrder)
{
    struct Case {
        const char* name;
        int day, weekday, month;
        const char* message;
    };
    const Case cases[] = {
        {"", 0, 7, -1, "You must give your event a name!"},
        {"Christmas Day", 0, 7, -1, "You must select a week day and month for your event!"},
        {"Christmas Day", 0, -1, 11, "You must select a week day and month for your event!"},
        {"Christmas Day", -1, -1, -1, "You must select a day number!"},
        {"Christmas Day", 25, -1, -1, "You must select a calendar month!"},
        {"Christmas Day", 25, -1, 11, "Duplicate event name!"},
    };
    open();
    const QByteArray file = fileBytes(m_path);
    click(m_editor.get(), "NewEventButton");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        m_boxes.shown.clear();
        fillDialog(c.name, c.day, c.weekday, c.month);
        click(dialog(), "Button2");
        ASSERT_EQ(m_boxes.shown.size(), 1u);
        EXPECT_EQ(m_boxes.shown[0].kind, kError);
        EXPECT_EQ(m_boxes.shown[0].text, c.message);
        EXPECT_TRUE(dialog()->isVisible());
    }
    EXPECT_EQ(fileBytes(m_path), file);

    // "Last" with a weekday and a month is a whole event.
    m_boxes.shown.clear();
    fillDialog("Last Monday", 0, 0, 4);
    click(dialog(), "Button2");
    EXPECT_TRUE(m_boxes.shown.empty());
    EXPECT_EQ(ReadEventFile(m_path).store.EventCount(), 47);
}

TEST_F(EventsUiTest, TwoHundredStoredEventsRefuseANewOne)
{
    std::vector<TEventRecord> full;
    for (int i = 0; i < kMaxEvents; ++i)
        full.push_back(fixedEvent(QString("E%1").arg(i, 3, 10, QChar('0')), 1 + i % 28, 1 + i % 12, 0, false));
    open(full);
    const QByteArray file = fileBytes(m_path);
    click(m_editor.get(), "NewEventButton");
    fillDialog("One Too Many", 1, 7, 0);
    click(dialog(), "Button2");
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0], (platform::Message{kError, "Orvane 2003", "Maximum of 200 stored events!"}));
    EXPECT_FALSE(dialog()->isVisible());
    EXPECT_EQ(fileBytes(m_path), file);
    EXPECT_EQ(editorList()->count(), kMaxEvents);
}

TEST_F(EventsUiTest, TickingOnAtFiftyActiveIsRefused)
{
    std::vector<TEventRecord> records;
    for (int i = 0; i < kMaxActiveEvents; ++i)
        records.push_back(fixedEvent(QString("A%1").arg(i, 2, 10, QChar('0')), 1 + i % 28, 1 + i % 12));
    records.push_back(fixedEvent("Z off", 1, 1, 0, false));
    open(records);
    const QByteArray file = fileBytes(m_path);

    editorList()->item(kMaxActiveEvents)->setCheckState(Qt::Checked);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0],
              (platform::Message{kWarning, "Orvane 2003", "Maximum of 50 active events! Please deselect one first"}));
    EXPECT_EQ(editorList()->item(kMaxActiveEvents)->checkState(), Qt::Unchecked);
    EXPECT_EQ(fileBytes(m_path), file);

    // One off, then the other on.
    editorList()->item(0)->setCheckState(Qt::Unchecked);
    editorList()->item(kMaxActiveEvents)->setCheckState(Qt::Checked);
    EXPECT_EQ(m_boxes.shown.size(), 1u);
    const std::vector<TEventRecord> stored = onDisk();
    EXPECT_EQ(stored[0].Active, "False");
    EXPECT_EQ(stored[kMaxActiveEvents].Active, "True");
    EXPECT_EQ(label(m_editor.get(), "editorStatus"), "Events: 51 of 200, Active: 50, No: 51 (On)");
}

TEST_F(EventsUiTest, CalculatedEventsAreRedAndCannotBeDeletedOrEdited)
{
    open();
    const QByteArray file = fileBytes(m_path);
    // Row 0 "Advent Sunday" is calculated, row 3 "August Bank Holiday (Eng)" is not.
    EXPECT_EQ(editorList()->item(0)->foreground().color(), QColor(255, 0, 0));
    EXPECT_NE(editorList()->item(3)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(label(m_editor.get(), "editorDescription"),
              "Advent Sunday: OV Calculated, Sunday occurring 4 weeks before Christmas Day ");

    click(m_editor.get(), "EditEventButton");
    EXPECT_FALSE(dialog()->isVisible());
    click(m_editor.get(), "DeleteEventButton");
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0],
              (platform::Message{kWarning, "Orvane 2003", "You cannot delete an Orvane calculated event!"}));
    EXPECT_EQ(fileBytes(m_path), file);

    // A user event: No keeps it, Yes deletes it and keeps the line number.
    selectRow(3);
    m_boxes.answers = {platform::MessageAnswer::No, platform::MessageAnswer::Yes};
    click(m_editor.get(), "DeleteEventButton");
    EXPECT_EQ(m_boxes.shown.back(), (platform::Message{platform::MessageKind::Question, "Delete Event", "Delete Event?"}));
    EXPECT_EQ(fileBytes(m_path), file);
    click(m_editor.get(), "DeleteEventButton");
    const std::vector<TEventRecord> stored = onDisk();
    EXPECT_EQ(stored.size(), 45u);
    EXPECT_TRUE(std::none_of(stored.begin(), stored.end(),
                             [](const auto& r) { return r.Name == "August Bank Holiday (Eng)"; }));
    EXPECT_EQ(editorList()->currentRow(), 3);
}

// The dialog is not modal: the selection may move while it is open. The
// save still changes the event it was opened for.
TEST_F(EventsUiTest, EditSavesTheEventItWasOpenedFor)
{
    open();
    selectRow(10); // "Burns Night (Sco)", 25 January
    click(m_editor.get(), "EditEventButton");
    ASSERT_TRUE(dialog()->isVisible());
    EXPECT_EQ(dialog()->windowTitle(), "Edit Existing Event");
    EXPECT_EQ(child<QLineEdit>(dialog(), "Event")->text(), "Burns Night (Sco)");
    EXPECT_EQ(child<QComboBox>(dialog(), "EventDay")->currentIndex(), 25);
    EXPECT_EQ(child<QComboBox>(dialog(), "EventMonth")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>(dialog(), "CategoryComboBox")->currentIndex(), 11);

    selectRow(13); // "Christmas Eve"
    child<QLineEdit>(dialog(), "Event")->setText("Burns Supper");
    click(dialog(), "Button2");
    ASSERT_TRUE(m_boxes.shown.empty());
    std::vector<TEventRecord> stored = onDisk();
    const auto named = [&](const QString& n) {
        return std::count_if(stored.begin(), stored.end(), [&](const auto& r) { return r.Name == n; });
    };
    EXPECT_EQ(named("Burns Supper"), 1);
    EXPECT_EQ(named("Burns Night (Sco)"), 0);
    EXPECT_EQ(named("Christmas Eve"), 1);
    EXPECT_EQ(stored.size(), 46u);

    // Deleted while the dialog is open: the save stores nothing.
    selectRow(editorList()->row(editorList()->findItems("Burns Supper", Qt::MatchExactly).value(0)));
    m_boxes.answers = {platform::MessageAnswer::Yes};
    click(m_editor.get(), "DeleteEventButton");
    const QByteArray file = fileBytes(m_path);
    click(dialog(), "Button2");
    EXPECT_EQ(fileBytes(m_path), file);
    EXPECT_FALSE(dialog()->isVisible());
}

TEST_F(EventsUiTest, DialogWeekdayChoiceAndCalendarWidth)
{
    open();
    click(m_editor.get(), "NewEventButton");
    std::array<QRadioButton*, 5> rules{};
    for (int i = 0; i < 5; ++i)
        rules[static_cast<size_t>(i)] = child<QRadioButton>(dialog(), QString("WeekendRule%1").arg(i));
    struct Case {
        int weekday;
        bool firstFourEnabled;
    };
    for (const Case c : {Case{0, false}, Case{4, false}, Case{5, true}, Case{6, true}, Case{7, true}}) {
        SCOPED_TRACE(c.weekday);
        rules[2]->setChecked(true);
        fillDialog("x", 1, c.weekday, 0);
        EXPECT_TRUE(rules[0]->isChecked());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rules[static_cast<size_t>(i)]->isEnabled(), c.firstFourEnabled) << i;
        EXPECT_TRUE(rules[4]->isEnabled());
    }
    child<QRadioButton>(dialog(), "OneOffYear")->setChecked(true);
    EXPECT_TRUE(child<QSpinBox>(dialog(), "EventYear")->isEnabled());

    EXPECT_EQ(dialog()->width(), 232);
    click(dialog(), "CalendarButton");
    EXPECT_EQ(dialog()->width(), 440);
    click(dialog(), "CalendarButton");
    EXPECT_EQ(dialog()->width(), 232);
}

// "Substitute Day Only" turns a move into its substitute form (rule n + 5)
// and back, for a fixed date with a move chosen only.
TEST_F(EventsUiTest, DialogSubstituteDayChoice)
{
    open();
    click(m_editor.get(), "NewEventButton");
    auto* substitute = child<QCheckBox>(dialog(), "WeekendSubstitute");
    fillDialog("Holiday", 4, 7, 6); // 4th, N/A, July
    EXPECT_FALSE(substitute->isEnabled()); // "Don't Adjust"
    child<QRadioButton>(dialog(), "WeekendRule4")->setChecked(true);
    ASSERT_TRUE(substitute->isEnabled());
    substitute->setChecked(true);
    EXPECT_EQ(dialog()->input().weekendRule, 9);
    substitute->setChecked(false);
    EXPECT_EQ(dialog()->input().weekendRule, 4);

    EventEditorInput in = dialog()->input();
    in.weekendRule = 10;
    dialog()->prepareEdit(in, 2027);
    EXPECT_TRUE(child<QRadioButton>(dialog(), "WeekendRule5")->isChecked());
    EXPECT_TRUE(substitute->isChecked());
    EXPECT_EQ(dialog()->input().weekendRule, 10);
    fillDialog("Holiday", 1, 0, 6); // a Monday: no weekend to stand in for
    EXPECT_FALSE(substitute->isEnabled());
    EXPECT_EQ(dialog()->input().weekendRule, 0);
}

TEST_F(EventsUiTest, NewSchemeCopiesTheEventsAndBecomesChosen)
{
    open();
    SchemeChooser* schemes = m_editor->schemeChooser();
    QSignalSpy changed(m_editor.get(), &EventEditorPage::schemeChanged);

    // Cancel changes nothing on disk.
    platform::FakeTextDialogs text;
    schemes->textDialogs = &text;
    click(m_editor.get(), "NewSchemeButton");
    EXPECT_FALSE(QFile::exists(SchemeEventPath(m_folder, 7)));
    EXPECT_EQ(app::ReadSchemeList(m_folder).count, 6);

    text.asked.clear();
    text.texts = {QStringLiteral("Family")};
    click(m_editor.get(), "NewSchemeButton");
    ASSERT_EQ(text.asked.size(), 1u);
    EXPECT_EQ((QStringList{text.asked[0].title, text.asked[0].prompt, text.asked[0].text}),
              (QStringList{"New Event Scheme", "Scheme Name", "My Scheme Name"}));
    const EventFileRead original = ReadEventFile(SchemeEventPath(m_folder, 1));
    const EventFileRead copy = ReadEventFile(SchemeEventPath(m_folder, 7));
    ASSERT_TRUE(copy.ok);
    EXPECT_EQ(copy.store, original.store);
    const SchemeList saved = app::ReadSchemeList(m_folder);
    EXPECT_EQ(saved.count, 7);
    EXPECT_EQ(saved.chosen, 7);
    EXPECT_EQ(saved.names[6], "Family");
    EXPECT_EQ(m_settings.events.schemeChosen, 7);
    EXPECT_EQ(schemes->box()->currentText(), "Family");
    EXPECT_EQ(schemes->box()->count(), 7);
    EXPECT_EQ(m_book.eventFile(), SchemeEventPath(m_folder, 7));
    EXPECT_EQ(changed.count(), 1);
    m_events->refresh();
    EXPECT_EQ(label(m_events.get(), "schemeTitle"), "Scheme: Family");

    // With ten schemes nothing is asked.
    m_settings.events.schemeCount = 10;
    text.asked.clear();
    click(m_editor.get(), "NewSchemeButton");
    EXPECT_TRUE(text.asked.empty());
    EXPECT_TRUE(m_boxes.shown.empty());
}

TEST_F(EventsUiTest, PickingASchemeReadsItsEvents)
{
    open();
    SchemeChooser* schemes = m_editor->schemeChooser();
    QSignalSpy missing(m_editor.get(), &EventEditorPage::eventFileMissing);
    emit schemes->box()->activated(1);
    EXPECT_EQ(m_book.eventFile(), SchemeEventPath(m_folder, 2));
    EXPECT_EQ(m_settings.events.schemeChosen, 2);
    EXPECT_EQ(editorList()->count(), ReadEventFile(SchemeEventPath(m_folder, 2)).store.EventCount());
    EXPECT_EQ(editorList()->currentRow(), 0);
    m_events->refresh();
    EXPECT_EQ(label(m_events.get(), "schemeTitle"), "Scheme: U.S.A.");

    // A missing file is the program's missing-file stop; nothing switches.
    ASSERT_TRUE(QFile::remove(SchemeEventPath(m_folder, 3)));
    schemes->box()->setCurrentIndex(2);
    emit schemes->box()->activated(2);
    ASSERT_EQ(missing.count(), 1);
    EXPECT_EQ(missing[0][0].toString(), SchemeEventPath(m_folder, 3));
    EXPECT_EQ(m_book.eventFile(), SchemeEventPath(m_folder, 2));
    EXPECT_EQ(m_settings.events.schemeChosen, 2);
    EXPECT_EQ(schemes->box()->currentIndex(), 1);
}

TEST_F(EventsUiTest, SortButtonsOrderTheEventList)
{
    open();
    click(m_editor.get(), "SortByDateButton");
    EXPECT_EQ(m_editor->listOrder(), ListOrder::Date);
    ASSERT_GT(eventList()->count(), 2);
    EXPECT_EQ(eventList()->item(0)->text(), "New Year's Day: Wed 01 Jan, 2003");
    click(m_editor.get(), "SortByNameButton");
    EXPECT_EQ(eventList()->item(0)->text(), "Advent Sunday: Sun 30 Nov, 2003");
}

// Both pages fit the window's page area of 576 x 400, even with a scheme
// name of 255 characters.
TEST_F(EventsUiTest, PagesFitThePageArea)
{
    m_settings.events.schemeNames[0] = QString(255, QChar('W'));
    open();
    for (QWidget* page : {static_cast<QWidget*>(m_editor.get()), static_cast<QWidget*>(m_events.get())}) {
        SCOPED_TRACE(page->objectName().toStdString());
        EXPECT_LE(page->minimumSizeHint().width(), 576);
        EXPECT_LE(page->minimumSizeHint().height(), 400);
    }
}

// Renders the pages at the window's page size into $ORVANE_SCREENS_DIR
// (run with --gtest_also_run_disabled_tests).
TEST_F(EventsUiTest, DISABLED_RenderScreens)
{
    const QString out = qEnvironmentVariable("ORVANE_SCREENS_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "ORVANE_SCREENS_DIR not set";
    open();
    const QSize page(576, 400);
    m_events->resize(page);
    m_events->setPicture(QImage(platform::resolvePath(m_folder, "Backgrounds\\Seashore.JPG")));
    m_events->refresh();
    m_events->show();
    EXPECT_TRUE(m_events->grab().save(out + "/events.png"));

    m_editor->resize(page);
    m_editor->show();
    selectRow(8);
    EXPECT_TRUE(m_editor->grab().save(out + "/event-editor.png"));

    selectRow(9);
    click(m_editor.get(), "EditEventButton");
    QApplication::processEvents();
    EXPECT_TRUE(dialog()->grab().save(out + "/new-event.png"));
    click(dialog(), "CalendarButton");
    QApplication::processEvents();
    EXPECT_TRUE(dialog()->grab().save(out + "/new-event-calendar.png"));
}

// "Export…" writes the scheme's events for the years asked for (this year
// and the next unless changed) to the file chosen; "Import…" adds the
// events of a file that fit, lists them and reports what was left out; a
// file that is not iCalendar is refused with an error box and changes
// nothing.
TEST_F(EventsUiTest, ExportAndImportThroughTheChosenFile)
{
    open();
    const QString ics = m_dir.path() + "/events.ics";
    platform::FakeFileDialogs files;
    m_editor->fileDialogs = &files;
    QString& answer = files.answer;

    // The years dialog, when it opens: the years it offers, then the
    // answer (none: cancelled).
    QStringList offered;
    const auto answerYears = [&](std::optional<std::pair<int, int>> years) {
        QTimer::singleShot(0, [&offered, years, this] {
            auto* dialog = m_editor->findChild<ExportYearsDialog*>();
            if (!dialog)
                return;
            offered << QStringLiteral("%1-%2").arg(dialog->firstYear()).arg(dialog->lastYear());
            if (years) {
                dialog->setYears(years->first, years->second);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
    };

    click(m_editor.get(), "ExportButton"); // no file chosen: nothing happens
    answer = ics;
    answerYears(std::nullopt);
    click(m_editor.get(), "ExportButton"); // years cancelled: nothing either
    EXPECT_TRUE(m_boxes.shown.empty());
    EXPECT_FALSE(QFile::exists(ics));
    answerYears(std::pair{2003, 2005});
    click(m_editor.get(), "ExportButton");
    EXPECT_EQ(offered, QStringList({"2003-2004", "2003-2004"})); // this year and the next
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown.back().kind, platform::MessageKind::Information);
    EXPECT_TRUE(m_boxes.shown.back().text.startsWith("Exported ")) << m_boxes.shown.back().text.toStdString();
    EXPECT_TRUE(m_boxes.shown.back().text.contains("for 2003-2005")) << m_boxes.shown.back().text.toStdString();
    EXPECT_TRUE(fileBytes(ics).contains("DTSTART;VALUE=DATE:2003"));
    EXPECT_TRUE(fileBytes(ics).contains("RDATE;VALUE=DATE:2005")); // a calculated event's dates run to 2005
    EXPECT_EQ(files.asked.back().kind, platform::FakeFileDialogs::Kind::Save);
    EXPECT_EQ(files.asked.back().title, "Export Events");

    EventStore empty;
    ASSERT_EQ(WriteEventFile(m_path, empty), "");
    click(m_editor.get(), "SortByNameButton"); // reads the now empty file
    ASSERT_EQ(editorList()->count(), 0);
    const QByteArray before = fileBytes(m_path);
    QSignalSpy changed(m_editor.get(), &EventEditorPage::eventsChanged);

    answer = m_dir.path() + "/junk.ics";
    ASSERT_TRUE(writeBytes(answer, "junk"));
    click(m_editor.get(), "ImportButton");
    EXPECT_EQ(m_boxes.shown.back().kind, kError);
    EXPECT_TRUE(m_boxes.shown.back().text.contains("not an iCalendar file"));
    EXPECT_EQ(files.asked.back().kind, platform::FakeFileDialogs::Kind::Open);
    EXPECT_EQ(files.asked.back().title, "Import Events");
    EXPECT_EQ(fileBytes(m_path), before);
    EXPECT_EQ(changed.count(), 0);

    // The file is read off the window's thread: the window's own events
    // (its clock tick among them) go on while it is read. A timer queued
    // as the file is chosen has run by the time the import is reported.
    struct ChoosingDialogs final : platform::FileDialogs {
        QString file;
        bool windowRan = false;
        QString openFile(const QString&, const QString&, const QString&) override
        {
            QTimer::singleShot(0, [this] { windowRan = true; });
            return file;
        }
        QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
        QString chooseFolder(const QString&, const QString&) override { return {}; }
    } choosing;
    choosing.file = ics;
    m_editor->fileDialogs = &choosing;
    click(m_editor.get(), "ImportButton");
    m_editor->fileDialogs = &files;
    EXPECT_TRUE(choosing.windowRan);
    EXPECT_EQ(m_boxes.shown.back().kind, platform::MessageKind::Information);
    EXPECT_TRUE(m_boxes.shown.back().text.startsWith("Imported ")) << m_boxes.shown.back().text.toStdString();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(editorList()->count(), ReadEventFile(m_path).store.EventCount());
    EXPECT_GT(editorList()->count(), 0);
    EXPECT_GT(eventList()->count(), 0);
}

// "Import…" of a file with a timed appointment and a weekly class asks, when
// there is a calendar of one's own, where they go: into it whole (the
// yearly birthday into the scheme), into the scheme as far as it can
// hold them, or, closed, nowhere.
TEST_F(EventsUiTest, ImportAsksWhichCalendarTakesWhatASchemeCannotHold)
{
    open();
    ASSERT_EQ(CreateLocalCalendar(m_folder, QStringLiteral("Home"), QColor(0, 0, 255)), QString());
    const QString ics = m_dir.path() + "/mixed.ics";
    ASSERT_TRUE(writeBytes(
        ics, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//EN\r\n"
             "BEGIN:VEVENT\r\nUID:bday\r\nDTSTAMP:20270101T000000Z\r\nSUMMARY:Kim's birthday\r\n"
             "DTSTART;VALUE=DATE:20270412\r\nRRULE:FREQ=YEARLY\r\nEND:VEVENT\r\n"
             "BEGIN:VEVENT\r\nUID:board\r\nDTSTAMP:20270101T000000Z\r\nSUMMARY:Board\r\n"
             "DTSTART:20270305T143000Z\r\nDTEND:20270305T153000Z\r\nEND:VEVENT\r\n"
             "BEGIN:VEVENT\r\nUID:yoga\r\nDTSTAMP:20270101T000000Z\r\nSUMMARY:Yoga\r\n"
             "DTSTART;VALUE=DATE:20270301\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
    platform::FakeFileDialogs files;
    files.answer = ics;
    m_editor->fileDialogs = &files;
    const QString calendarFolder = m_folder + "Data/My Calendars/home/";
    const auto names = [&] {
        QStringList out;
        for (const TEventRecord& r : ReadEventFile(m_path).store.Events)
            out << r.Name;
        return out;
    };

    struct Case {
        int choice;             // the button pressed; -1: the box closed
        QStringList inScheme;   // of the three names
        QStringList inCalendar; // files of the calendar
    };
    const Case cases[] = {
        {-1, {}, {}},
        {0, {"Kim's birthday"}, {"board.ics", "yoga.ics"}},
        {1, {"Kim's birthday", "Board"}, {"board.ics", "yoga.ics"}}, // the birthday already there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        QSignalSpy appointments(m_editor.get(), &EventEditorPage::appointmentsChanged);
        m_boxes.choices = {c.choice};
        click(m_editor.get(), "ImportButton");
        ASSERT_FALSE(m_boxes.shownButtons.empty());
        EXPECT_EQ(m_boxes.shownButtons.back(), (std::vector<QString>{"Into \"Home\"", "Into the scheme"}));
        QStringList held;
        for (const char* name : {"Kim's birthday", "Board", "Yoga"})
            if (names().contains(QLatin1String(name)))
                held << QLatin1String(name);
        EXPECT_EQ(held, c.inScheme);
        EXPECT_EQ(QDir(calendarFolder).entryList({"*.ics"}, QDir::Files, QDir::Name), c.inCalendar);
        EXPECT_EQ(appointments.count(), c.choice == 0 ? 1 : 0);
    }
    EXPECT_TRUE(fileBytes(calendarFolder + "board.ics").contains("DTSTART:20270305T143000Z"));
}

TEST_F(EventsUiTest, ATickKeepsAnEventAnotherProgramAddedAndListsIt)
{
    open({{fixedEvent("Bert", 2, 2, 0, false), fixedEvent("Carl", 3, 3, 0, false)}});
    // orvane-cli adds an event while the editor shows the list.
    EventBook cli = m_book;
    ASSERT_TRUE(cli.ReadEvents().status == ReadStatus::Read);
    EventEditorInput in;
    in.name = "Anna";
    in.day = 1;
    in.weekday = kFixedDateWeekday;
    in.month = 0;
    ASSERT_TRUE(cli.saveEvent(in, EditorMode::New).ok());

    editorList()->item(1)->setCheckState(Qt::Checked); // Carl, as the list shows him
    EXPECT_TRUE(m_boxes.shown.empty());
    std::vector<QString> names;
    for (const TEventRecord& r : onDisk())
        names.push_back(r.Name + (IsActive(r) ? " (on)" : ""));
    EXPECT_EQ(names, (std::vector<QString>{"Anna", "Bert", "Carl (on)"}));
    ASSERT_EQ(editorList()->count(), 3);
    EXPECT_EQ(editorList()->item(0)->text(), "Anna");
    EXPECT_EQ(editorList()->item(2)->checkState(), Qt::Checked);
}
