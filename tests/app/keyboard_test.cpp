// The window with the keyboard alone: the month grids, page switching from
// any field, Esc for the small windows, Ctrl+S for the On This Day notes, and
// every button reached by Tab.

#include "window_fixture.h"

#include "app/ui/calendar_page.h"
#include "app/ui/info_pages.h"
#include "app/ui/mini_view_page.h"
#include "app/ui/month_grid_view.h"
#include "app/ui/page_tab_rows.h"
#include "astro/ui/moon_phases_page.h"
#include "events/appointments.h"
#include "events/ui/appointment_dialog.h"
#include "events/ui/new_event_dialog.h"
#include "personal/on_this_day.h"
#include "personal/ui/on_this_day_page.h"
#include "personal/ui/quotation_editor.h"
#include "tools/ui/conversions_page.h"
#include "tools/ui/desk_clock.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using platform::CivilDate;

class KeyboardTest : public WindowFixture {
protected:
    KeyboardTest() { m_clock.set(QDateTime(QDate(2003, 11, 15), QTime(10, 0, 0))); }

    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_EQ(startUp(), std::nullopt);
        m_window = newWindow();
        m_window->Details1Click();
        QApplication::processEvents();
    }

    CivilDate selected() const { return m_window->selectedDate().date(); }

    std::unique_ptr<app::TForm1> m_window;
};

// The window brought to the front has a control with the focus for Tab to
// start from, and Tab goes from the month chooser into the month grid.
TEST_F(KeyboardTest, TabStartsInTheWindowAndReachesTheGrid)
{
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(m_window->tabRows()));
    auto* month = m_window->findChild<QWidget*>(QStringLiteral("monthChooser"));
    month->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(m_window->findChild<app::CalendarPage*>()->grid()));
}

// Tab leads round every page and back to the tabs: no field keeps it (a
// text editor, a hidden tab bar standing in for the page control).
TEST_F(KeyboardTest, TabGoesRoundEveryPage)
{
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    QWidget* tabs = m_window->tabRows();
    for (int i = 0; i < app::kPageCount; ++i) {
        if (i == app::kMiniViewPage) // the narrow window shows the page control's own tab bar
            continue;
        SCOPED_TRACE(app::PageNames()[i].toStdString());
        m_window->pages()->setCurrentIndex(i);
        QApplication::processEvents();
        tabs->setFocus();
        int presses = 0;
        do {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } while (QApplication::focusWidget() != tabs && ++presses < 300);
        EXPECT_LT(presses, 300) << "Tab stays in "
                                << QApplication::focusWidget()->objectName().toStdString();
        if (i != app::kAboutPage) { // the one page with nothing to operate
            EXPECT_GT(presses, 1);  // the page's own controls were on the way
        }
    }
}

// Each key from where the one before left the selection (Monday first).
TEST_F(KeyboardTest, GridKeysMoveTheSelectedDay)
{
    for (const int page : {int(app::kCalendarPage), int(app::kMiniViewPage)}) {
        SCOPED_TRACE(page);
        m_window->RightButtonCal(); // from today
        m_window->pages()->setCurrentIndex(page);
        app::MonthGridView* grid = page == app::kCalendarPage
                                       ? m_window->findChild<app::CalendarPage*>()->grid()
                                       : m_window->findChild<app::MiniViewPage*>()->grid();
        EXPECT_EQ(grid->focusPolicy(), Qt::StrongFocus);
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            CivilDate expected;
        } steps[] = {
            {Qt::Key_Right, Qt::NoModifier, {2003, 11, 16}},
            {Qt::Key_Left, Qt::NoModifier, {2003, 11, 15}},
            {Qt::Key_Up, Qt::NoModifier, {2003, 11, 8}},
            {Qt::Key_Down, Qt::NoModifier, {2003, 11, 15}},
            {Qt::Key_Home, Qt::NoModifier, {2003, 11, 1}},
            {Qt::Key_Left, Qt::NoModifier, {2003, 10, 31}}, // into the month before
            {Qt::Key_PageDown, Qt::NoModifier, {2003, 11, 30}},
            {Qt::Key_Right, Qt::NoModifier, {2003, 12, 1}}, // into the month after
            {Qt::Key_End, Qt::NoModifier, {2003, 12, 31}},
            {Qt::Key_Down, Qt::NoModifier, {2004, 1, 7}},
            {Qt::Key_PageUp, Qt::NoModifier, {2003, 12, 7}},
        };
        for (const auto& s : steps) {
            SCOPED_TRACE(QKeySequence(s.key | s.mods).toString().toStdString());
            QTest::keyClick(grid, s.key, s.mods);
            EXPECT_EQ(selected(), s.expected);
        }
        // Enter is the left click on the selected day.
        QSignalSpy clicks(grid, &app::MonthGridView::cellLeftClicked);
        QTest::keyClick(grid, Qt::Key_Return);
        ASSERT_EQ(clicks.size(), 1);
        EXPECT_EQ(clicks.front().front().toInt(), grid->grid().selectedCell + 1);
    }
}

// The grid stops at the first and last day the program keeps.
TEST_F(KeyboardTest, GridKeysStayInTheYearRange)
{
    app::MonthGridView* grid = m_window->findChild<app::CalendarPage*>()->grid();
    const struct {
        QDate from;
        Qt::Key key;
        CivilDate expected;
    } cases[] = {
        {QDate(1753, 1, 1), Qt::Key_Left, {1753, 1, 1}},
        {QDate(1753, 1, 20), Qt::Key_PageUp, {1753, 1, 1}},
        {QDate(2150, 12, 31), Qt::Key_Right, {2150, 12, 31}},
        {QDate(2150, 12, 28), Qt::Key_Down, {2150, 12, 31}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        m_window->findChild<app::CalendarPage*>()->picker()->setDate(c.from);
        ASSERT_EQ(selected(), platform::CivilDateOf(c.from));
        QTest::keyClick(grid, c.key);
        EXPECT_EQ(selected(), c.expected);
    }
}

// Ctrl+Tab and its kin change the page wherever the focus is, and wrap round.
TEST_F(KeyboardTest, PageKeysWorkFromAnyField)
{
    QTabWidget* pages = m_window->pages();
    const int last = pages->count() - 1;
    const auto focusOn = [&](int page) -> QWidget* {
        pages->setCurrentIndex(page);
        QApplication::processEvents();
        QWidget* w = nullptr;
        if (page == app::kCalendarPage)
            w = m_window->findChild<app::CalendarPage*>()->picker();
        else if (page == app::kOnThisDayPage)
            w = m_window->findChild<personal::OnThisDayPage*>()->findChild<QPlainTextEdit*>();
        else
            for (QAbstractItemView* view : pages->widget(page)->findChildren<QAbstractItemView*>())
                if (!w && view->isVisible())
                    w = view;
        if (!w)
            w = pages->widget(page);
        w->setFocus();
        return w;
    };
    const struct {
        int page;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int expected;
    } cases[] = {
        {app::kCalendarPage, Qt::Key_Tab, Qt::ControlModifier, app::kCalendarPage + 1},
        {app::kCalendarPage, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, last},
        {app::kOnThisDayPage, Qt::Key_PageDown, Qt::ControlModifier, app::kOnThisDayPage + 1},
        {app::kOnThisDayPage, Qt::Key_PageUp, Qt::ControlModifier, app::kOnThisDayPage - 1},
        {app::kOnThisDayPage, Qt::Key_Tab, Qt::ControlModifier, app::kOnThisDayPage + 1},
        {app::kLocationPage, Qt::Key_Tab, Qt::ControlModifier, app::kLocationPage + 1},
        {app::kLocationPage, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, app::kLocationPage - 1},
        {last, Qt::Key_PageDown, Qt::ControlModifier, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(app::PageNames()[c.page].toStdString() + " " +
                     QKeySequence(c.key | c.mods).toString().toStdString());
        QWidget* w = focusOn(c.page);
        QTest::keyClick(w, c.key, c.mods);
        EXPECT_EQ(pages->currentIndex(), c.expected);
    }
}

TEST_F(KeyboardTest, EscClosesTheSmallWindows)
{
    tools::TForm6* clock = m_window->deskClock();
    clock->OpenExpanded();
    QApplication::processEvents();
    ASSERT_TRUE(clock->isVisible());
    QWidget* inClock = clock->focusWidget() ? clock->focusWidget() : clock;
    QTest::keyClick(inClock, Qt::Key_Escape);
    EXPECT_FALSE(clock->isVisible());

    m_window->QuoteButClick();
    auto* quotes = m_window->findChild<personal::QuotationEditor*>();
    ASSERT_NE(quotes, nullptr);
    quotes->show();
    QApplication::processEvents();
    QTest::keyClick(quotes->focusWidget() ? quotes->focusWidget() : quotes, Qt::Key_Escape);
    EXPECT_FALSE(quotes->isVisible());

    // The main window keeps its own Esc: it hides (here minimised, with no
    // tray) rather than closing for good.
    EXPECT_FALSE(m_startup->stopping());
}

// Ctrl+Shift+N on the window, from whichever control has the focus, opens
// a new appointment on the selected day; the key reaches the window through
// the shortcut, as a key press on the desktop does.
TEST_F(KeyboardTest, CtrlShiftNOpensANewAppointmentOnTheSelectedDay)
{
    ASSERT_EQ(events::CreateLocalCalendar(m_folder, QStringLiteral("Home"), Qt::blue), QString());
    auto* actions = m_window->findChild<events::AppointmentActions*>(QStringLiteral("appointmentActions"));
    ASSERT_NE(actions, nullptr);
    QList<QDate> opened;
    actions->answer = [&](events::AppointmentDialog& dialog) {
        opened << dialog.appointment().startDate;
        return false;
    };
    // A box shown with nothing in the window focused (as at the start) and
    // closed gives the keyboard back to the window, window manager or not.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    {
        QMessageBox box;
        box.setText(QStringLiteral("Orvane 2003, v1.15 successfully installed!"));
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        box.hide();
    }
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    const struct {
        int page;
        CivilDate day;
    } cases[] = {{app::kCalendarPage, {2003, 11, 20}}, {app::kMiniViewPage, {2003, 12, 2}}, {app::kEventsPage, {2004, 1, 5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(app::PageNames()[c.page].toStdString());
        m_window->pages()->setCurrentIndex(c.page);
        m_window->selectDate(c.day);
        QApplication::processEvents();
        opened.clear();
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
        QTest::keyClick(focused, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(opened, QList<QDate>{QDate(c.day.year, c.day.month, c.day.day)});
    }
    // The window itself, with nothing inside it focused.
    opened.clear();
    QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(opened, QList<QDate>{QDate(2004, 1, 5)});
}

TEST_F(KeyboardTest, CtrlSSavesTheOnThisDayNotes)
{
    m_window->pages()->setCurrentIndex(app::kOnThisDayPage);
    auto* page = m_window->findChild<personal::OnThisDayPage*>();
    auto* memo = page->findChild<QPlainTextEdit*>();
    memo->setFocus();
    memo->setPlainText(QStringLiteral("Walked to the lighthouse"));
    QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier);
    QFile saved(personal::OnThisDayPath(m_folder, page->dayFile()));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("Walked to the lighthouse"));
}

// Keys stand for the clicks of areas that act on the mouse: Enter the left
// button, the context-menu key and Shift+F10 the right one.
TEST_F(KeyboardTest, KeysStandForClicks)
{
    auto* calendar = m_window->findChild<app::CalendarPage*>();
    QSignalSpy bands(calendar, &app::CalendarPage::colourAreaPressed);
    const struct {
        const char* band;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int area;
        Qt::MouseButton button;
    } cases[] = {
        {"topBand", Qt::Key_Return, Qt::NoModifier, app::kTopBandArea, Qt::LeftButton},
        {"topBand", Qt::Key_Menu, Qt::NoModifier, app::kTopBandArea, Qt::RightButton},
        {"bottomBand", Qt::Key_F10, Qt::ShiftModifier, app::kBottomBandArea, Qt::RightButton},
        {"bottomBand", Qt::Key_Space, Qt::NoModifier, app::kBottomBandArea, Qt::LeftButton},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.band);
        auto* band = calendar->findChild<QWidget*>(QLatin1String(c.band));
        ASSERT_NE(band, nullptr);
        EXPECT_TRUE(band->focusPolicy() & Qt::TabFocus);
        bands.clear();
        QTest::keyClick(band, c.key, c.mods);
        ASSERT_EQ(bands.size(), 1);
        EXPECT_EQ(bands.front().at(0).toInt(), c.area);
        EXPECT_EQ(bands.front().at(1).value<Qt::MouseButton>(), c.button);
    }
    // A key the band does not use is no click.
    bands.clear();
    QTest::keyClick(calendar->findChild<QWidget*>(QStringLiteral("topBand")), Qt::Key_A);
    EXPECT_TRUE(bands.isEmpty());

    // The moon phase pictures: Enter goes to the phase's date.
    auto* fullMoon = calendar->findChild<QWidget*>(QStringLiteral("phasePicture2"));
    ASSERT_NE(fullMoon, nullptr);
    QTest::keyClick(fullMoon, Qt::Key_Return);
    EXPECT_EQ(selected(), (CivilDate{2003, 11, 9}));
    m_window->pages()->setCurrentIndex(app::kMoonPhasesPage);
    auto* moonPage = m_window->findChild<astro::MoonPhasesPage*>();
    QSignalSpy phases(moonPage, &astro::MoonPhasesPage::dateChosen);
    QTest::keyClick(moonPage->findChild<QWidget*>(QStringLiteral("phaseSlot1"))->findChild<QLabel*>(), Qt::Key_Return);
    EXPECT_EQ(phases.size(), 1);

    // The converters' steppers: Up and Down step, Home goes back to 0.
    m_window->pages()->setCurrentIndex(app::kConversionsPage);
    auto* conversions = m_window->findChild<tools::ConversionsPage*>();
    tools::UpDownControl* stepper = conversions->upDown(tools::Family::Temperature);
    const struct {
        Qt::Key key;
        const char* expected;
    } steps[] = {{Qt::Key_Up, "1"}, {Qt::Key_Up, "2"}, {Qt::Key_Down, "1"}, {Qt::Key_PageUp, "11"}, {Qt::Key_Home, "0"}};
    for (const auto& s : steps) {
        QTest::keyClick(stepper, s.key);
        EXPECT_EQ(conversions->input(tools::Family::Temperature)->text(), s.expected);
    }
}

// A button Tab cannot reach is reached through a control that takes the
// focus for it (the tab rows, the converters' steppers) or has a shortcut:
// on every page and in the small windows.
TEST_F(KeyboardTest, EveryButtonIsReachedByTab)
{
    QStringList unreachable;
    const auto check = [&unreachable](QWidget* window, const QString& where) {
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || !b->isEnabled() || !b->shortcut().isEmpty() || b->window() != window)
                continue;
            bool reached = false;
            for (QWidget* w = b; w && !reached; w = w->parentWidget())
                reached = (w->focusPolicy() & Qt::TabFocus) != 0;
            if (!reached)
                unreachable << where + QStringLiteral(": ") + b->objectName() + QStringLiteral(" \"") + b->text() +
                                   QLatin1Char('"');
        }
    };
    for (int i = 0; i < app::kPageCount; ++i) {
        m_window->pages()->setCurrentIndex(i);
        QApplication::processEvents();
        check(m_window.get(), app::PageNames()[i]);
    }
    m_window->pages()->setCurrentIndex(app::kCalendarPage);
    tools::TForm6* clock = m_window->deskClock();
    clock->OpenExpanded();
    QApplication::processEvents();
    check(clock, QStringLiteral("Desktop Clock"));
    clock->MinimizeClick();
    QApplication::processEvents();
    check(clock, QStringLiteral("compact Desktop Clock"));
    clock->CloseClick();
    m_window->QuoteButClick();
    auto* quotes = m_window->findChild<personal::QuotationEditor*>();
    quotes->show();
    QApplication::processEvents();
    check(quotes, QStringLiteral("Quotations"));
    EXPECT_TRUE(unreachable.isEmpty()) << unreachable.join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// The context-menu key (and Shift+F10) opens the selected day's menu
// without moving the selection; its "New Event ..." starts the new event on
// that day; when the dialog closes the keyboard is back on the grid.
TEST_F(KeyboardTest, TheMenuKeyOpensTheSelectedDaysMenu)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    m_window->pages()->setCurrentIndex(app::kCalendarPage);
    app::MonthGridView* grid = m_window->findChild<app::CalendarPage*>()->grid();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(selected(), (CivilDate{2003, 11, 22}));

    QTest::keyClick(grid, Qt::Key_Menu);
    QMenu* menu = grid->dayMenu();
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    EXPECT_EQ(selected(), (CivilDate{2003, 11, 22}));
    QAction* newEvent = menu->actions().value(0);
    ASSERT_NE(newEvent, nullptr);
    EXPECT_EQ(newEvent->text(), "New Event ...");
    menu->setActiveAction(newEvent);
    QTest::keyClick(menu, Qt::Key_Return);

    auto* dialog = m_window->findChild<events::TForm2*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Create New Event");
    EXPECT_EQ(dialog->findChild<QComboBox*>("EventDay")->currentIndex(), 22);
    EXPECT_EQ(dialog->findChild<QComboBox*>("EventMonth")->currentText(), "November");
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, 2000));
    dialog->reject();
    EXPECT_TRUE(QTest::qWaitFor([grid] { return QApplication::focusWidget() == grid; }, 2000));

    // Shift+F10 opens it too; "Today" is the right click.
    QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    menu->hide();
    const QList<QAction*> actions = menu->actions();
    EXPECT_EQ(actions.value(1)->text(), "New Appointment ...");
    const auto today = std::find_if(actions.begin(), actions.end(), [](QAction* a) { return a->text() == "Today"; });
    ASSERT_NE(today, actions.end());
    (*today)->trigger();
    EXPECT_EQ(selected(), (CivilDate{2003, 11, 15}));
}

// F1 opens the manual at the topic of the page in front.
TEST_F(KeyboardTest, F1OpensTheManualAtThePage)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    auto* help = m_window->findChild<app::HelpPage*>();
    ASSERT_NE(help, nullptr);
    for (const int page : {int(app::kConversionsPage), int(app::kMoonPhasesPage), int(app::kMiniViewPage)}) {
        m_window->pages()->setCurrentIndex(page);
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : m_window.get(), Qt::Key_F1);
        EXPECT_EQ(m_window->pages()->currentIndex(), app::kHelpPage);
        EXPECT_EQ(help->shownTopic(), app::HelpTopicOf(page));
    }
    EXPECT_EQ(app::HelpTopicOf(app::kMoonPhasesPage), "HDKMoonPhases");
    EXPECT_EQ(app::HelpTopicOf(app::kMiniViewPage), "HDKMiniView");
}

} // namespace
