// What a screen reader gets from the window: every interactive control on
// every page, dialog and small window has a name, and a month grid is a
// table of named day cells.

#include "every_window.h"
#include "window_fixture.h"

#include "app/ui/calendar_page.h"
#include "app/ui/help_buttons.h"
#include "app/ui/mini_view_page.h"
#include "app/ui/month_grid_view.h"
#include "app/ui/page_tab_rows.h"
#include "app/app_context.h"
#include "events/event_book.h"
#include "events/ui/calendars_dialog.h"
#include "events/ui/events_page.h"
#include "events/ui/event_editor_page.h"
#include "events/ui/new_event_dialog.h"
#include "personal/ui/quotation_editor.h"
#include "personal/ui/tips_window.h"
#include "tools/ui/desk_clock.h"
#include "tools/ui/zoom_window.h"
#include "worldtime/ui/compare_locations.h"
#include "worldtime/ui/location_page.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

bool interactive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::Cell:
    case QAccessible::Link:
    case QAccessible::HotkeyField:
        return true;
    default:
        return false;
    }
}

QString describe(QAccessibleInterface* iface)
{
    QStringList path;
    for (QAccessibleInterface* i = iface; i; i = i->parent()) {
        QObject* o = i->object();
        path.prepend(o ? (o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                                    : o->objectName())
                       : QStringLiteral("[%1]").arg(int(i->role())));
        if (o && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            break;
    }
    return path.join(QLatin1Char('/'));
}

// The shown, interactive controls under `iface` without a name, and the
// pictures neither named nor marked decorative. The items of lists and
// tables are named by their texts and are not walked; the cells of a month
// grid are.
void unnamed(QAccessibleInterface* iface, const QString& where, QStringList& found, int depth = 0)
{
    if (!iface || !iface->isValid() || depth > 40)
        return;
    const QAccessible::State state = iface->state();
    if (state.invisible)
        return;
    const QAccessible::Role role = iface->role();
    const QString name = iface->text(QAccessible::Name).trimmed();
    QObject* object = iface->object();
    if (name.isEmpty()) {
        if (interactive(role))
            found << where + QStringLiteral(": ") + describe(iface) + QStringLiteral(" (role %1)").arg(int(role));
        else if (role == QAccessible::Graphic && !(object && object->property("decorative").toBool()))
            found << where + QStringLiteral(": picture ") + describe(iface);
    }
    const bool monthGrid = qobject_cast<app::MonthGridView*>(object) != nullptr;
    if ((role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree ||
         role == QAccessible::ComboBox) &&
        !monthGrid)
        return;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        // Another top-level window is walked on its own.
        if (child && child->object() && child->object()->isWidgetType() &&
            static_cast<QWidget*>(child->object())->isWindow())
            continue;
        unnamed(child, where, found, depth + 1);
    }
}

QStringList unnamedIn(QWidget* window, const QString& where)
{
    QStringList found;
    unnamed(QAccessible::queryAccessibleInterface(window), where, found);
    return found;
}

// The same for every sheet of the tabbed and stacked panels inside `page`
// (the Preferences groups, the side panel's views), each shown in turn.
QStringList unnamedInSheets(QWidget* window, QWidget* page, const QString& where)
{
    QStringList found;
    for (QStackedWidget* stack : page->findChildren<QStackedWidget*>()) {
        if (!stack->isVisible())
            continue;
        auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
        const int before = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            if (tabs)
                tabs->setCurrentIndex(i);
            else
                stack->setCurrentIndex(i);
            QApplication::processEvents();
            for (const QString& f : unnamedIn(window, where + QStringLiteral(" sheet %1").arg(i)))
                if (!found.contains(f))
                    found << f;
        }
        if (tabs)
            tabs->setCurrentIndex(before);
        else
            stack->setCurrentIndex(before);
    }
    return found;
}

class AccessibilityTest : public WindowFixture {
protected:
    AccessibilityTest() { m_clock.set(QDateTime(QDate(2003, 11, 15), QTime(10, 0, 0))); }

    void start()
    {
        ASSERT_EQ(startUp(), std::nullopt);
        m_window = newWindow();
        m_window->Details1Click();
    }

    std::unique_ptr<app::TForm1> m_window;
};

TEST_F(AccessibilityTest, EveryControlHasAName)
{
    start();
    QStringList found;
    for (int i = 0; i < app::kPageCount; ++i) {
        m_window->pages()->setCurrentIndex(i);
        m_window->Timer1Timer();
        QApplication::processEvents();
        found << unnamedIn(m_window.get(), app::PageNames()[i]);
        found << unnamedInSheets(m_window.get(), m_window->pages()->widget(i), app::PageNames()[i]);
    }
    visitEveryWindow(*m_window, [&found](QWidget* window, const QString& where) {
        if (window)
            found << unnamedIn(window, where);
        else
            found << where + QStringLiteral(": not found");
    });

    EXPECT_TRUE(found.isEmpty()) << found.size() << " unnamed:\n" << found.join(QLatin1Char('\n')).toStdString();
}

// November 2003 with Sunday first takes six weeks: six leading days of
// October, then 30 days, then six of December.
TEST_F(AccessibilityTest, MonthGridIsATableOfNamedDays)
{
    ASSERT_EQ(startUp(), std::nullopt);
    m_startup->settings().calendar.weekStartsSunday = true;
    // A dated event of the shown month: 20 November, every year.
    const events::TEventRecord dinner{"Club Dinner", "20", "7", "10", "0", "0", "True", "False", "0", "False", "2002"};
    ASSERT_TRUE(m_startup->context().book().addEvents({dinner}).ok());
    m_window = newWindow();
    m_window->Details1Click();
    m_window->requestFullRefresh();
    QApplication::processEvents();

    for (app::MonthGridView* grid : {m_window->findChild<app::CalendarPage*>()->grid(),
                                     m_window->findChild<app::MiniViewPage*>()->grid()}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->role(), QAccessible::Table);
        EXPECT_EQ(table->text(QAccessible::Name), "November 2003");
        QAccessibleTableInterface* t = table->tableInterface();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->rowCount(), 6);
        ASSERT_EQ(t->columnCount(), 7);
        EXPECT_EQ(t->columnDescription(0), "Sunday");
        EXPECT_EQ(t->columnDescription(6), "Saturday");
        EXPECT_EQ(t->rowDescription(0), "Week of 26 October 2003");

        const struct {
            int row, column;
            const char* name;
            bool selected;
        } cells[] = {
            {0, 0, "Sunday 26 October 2003, BST Ends", false},
            {0, 6, "Saturday 1 November 2003", false},
            {2, 4, "Thursday 13 November 2003", false},
            {2, 6, "Saturday 15 November 2003, today", true},
            {3, 4, "Thursday 20 November 2003, Club Dinner", false},
            {5, 6, "Saturday 6 December 2003", false},
        };
        for (const auto& c : cells) {
            SCOPED_TRACE(c.name);
            QAccessibleInterface* cell = t->cellAt(c.row, c.column);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->role(), QAccessible::Cell);
            EXPECT_EQ(cell->text(QAccessible::Name), c.name);
            EXPECT_EQ(bool(cell->state().selected), c.selected);
            QAccessibleTableCellInterface* ci = cell->tableCellInterface();
            ASSERT_NE(ci, nullptr);
            EXPECT_EQ(ci->rowIndex(), c.row);
            EXPECT_EQ(ci->columnIndex(), c.column);
            ASSERT_EQ(ci->columnHeaderCells().size(), 1);
            EXPECT_EQ(ci->columnHeaderCells().front()->text(QAccessible::Name), t->columnDescription(c.column));
            // The tree and the table agree on where the cell is.
            EXPECT_EQ(table->child(table->indexOfChild(cell)), cell);
            EXPECT_EQ(cell->parent(), table);
        }
        ASSERT_EQ(t->selectedCellCount(), 1);
        EXPECT_EQ(t->selectedCells().front(), t->cellAt(2, 6));
    }

    // The selection and the focus follow a day picked with the keys.
    app::MonthGridView* grid = m_window->findChild<app::CalendarPage*>()->grid();
    m_window->pages()->setCurrentIndex(app::kCalendarPage);
    grid->setFocus();
    QApplication::processEvents();
    QTest::keyClick(grid, Qt::Key_Down);
    QAccessibleTableInterface* t = QAccessible::queryAccessibleInterface(grid)->tableInterface();
    QAccessibleInterface* picked = t->cellAt(3, 6);
    EXPECT_EQ(picked->text(QAccessible::Name), "Saturday 22 November 2003");
    EXPECT_TRUE(picked->state().selected);
    EXPECT_FALSE(t->cellAt(2, 6)->state().selected);
    if (grid->hasFocus()) {
        EXPECT_EQ(QAccessible::queryAccessibleInterface(grid)->focusChild(), picked);
    }
}

} // namespace

namespace {

// Names that say what a control is: a combo box by its label (its entry is
// its value), look-alike fields by their own labels, a converter field by
// its unit, a clock face by its place and time.
TEST_F(AccessibilityTest, NamesSayWhatTheControlIs)
{
    start();
    const struct {
        int page;
        const char* object;
        const char* name;
        const char* value; // null: not checked
    } cases[] = {
        {app::kLocationPage, "ContinentCombo", "Region:", "Memorised Locations"},
        {app::kLocationPage, "CityCombo", "City:", nullptr},
        {app::kContactsPage, "TitleEdit", "Title", nullptr},
        {app::kContactsPage, "ChristianNameEdit", "First Name", nullptr},
        {app::kContactsPage, "DialMobileBut", "Dial Mobile", nullptr},
        {app::kConversionsPage, "TemperatureInput", "Temperature in Centigrade", "0"},
        {app::kConversionsPage, "TemperatureOutput1", "Temperature in Fahrenheit", nullptr},
        {app::kConversionsPage, "DistanceInput", "Distance in Miles", nullptr},
        {app::kPreferencesPage, "alarmSound", "Alarm sound", "Notify"},
        // Buttons captioned with a mark are named by what they do.
        {app::kCalendarPage, "-M", "Previous month", nullptr},
        {app::kCalendarPage, "-D", "Previous day", nullptr},
        {app::kCalendarPage, "+D", "Next day", nullptr},
        {app::kCalendarPage, "+M", "Next month", nullptr},
        {app::kCalendarPage, "Q", "Quotation editor", nullptr},
        {app::kSundialPage, "sundialHelpButton", "Help", nullptr},
        {app::kReportsPage, "HelpButton", "Help", nullptr},
        {app::kMiniViewPage, "normalView", "Normal window caption", nullptr},
        {app::kMiniViewPage, "compactView", "Time and free memory in the window caption", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        m_window->pages()->setCurrentIndex(c.page);
        QApplication::processEvents();
        auto* w = m_window->pages()->widget(c.page)->findChild<QWidget*>(QLatin1String(c.object));
        ASSERT_NE(w, nullptr);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
        if (c.value) {
            EXPECT_EQ(iface->text(QAccessible::Value), c.value);
        }
    }

    // The first clock face: its place, then its time and date as the
    // captions show them.
    m_window->pages()->setCurrentIndex(app::kClocksPage);
    m_window->Timer1Timer();
    QApplication::processEvents();
    QWidget* face = m_window->findChild<QWidget*>(QStringLiteral("Clock1"));
    ASSERT_NE(face, nullptr);
    const QString expected = m_window->findChild<QLabel*>(QStringLiteral("CityC1"))->toolTip().isEmpty()
                                 ? m_window->findChild<QLabel*>(QStringLiteral("CityC1"))->text()
                                 : m_window->findChild<QLabel*>(QStringLiteral("CityC1"))->toolTip();
    const QString name = QAccessible::queryAccessibleInterface(face)->text(QAccessible::Name);
    EXPECT_TRUE(name.startsWith(expected + QStringLiteral(", "))) << name.toStdString();
    EXPECT_TRUE(name.contains(m_window->findChild<QLabel*>(QStringLiteral("TimeC1"))->text())) << name.toStdString();
}

} // namespace

namespace {

// Every item under `iface` that says it has the keyboard focus.
void focusedItems(QAccessibleInterface* iface, QList<QAccessibleInterface*>& found, int depth = 0)
{
    if (!iface || !iface->isValid() || depth > 40)
        return;
    if (iface->state().focused)
        found << iface;
    for (int i = 0; i < iface->childCount(); ++i)
        focusedItems(iface->child(i), found, depth + 1);
}

// The page control's tabs are a page tab list whose current page's tab is
// selected (not check boxes that are ticked); the live Moon says its phase;
// clock faces are pictures; the manual's scroll bar is named; and no page
// reports a control focused that is not on the page in front.
TEST_F(AccessibilityTest, TabsPicturesAndFocusAsAScreenReaderMeetsThem)
{
    start();
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(m_window->tabRows());
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->role(), QAccessible::PageTabList);
    for (const int current : {int(app::kCalendarPage), int(app::kReportsPage)}) {
        m_window->pages()->setCurrentIndex(current);
        QApplication::processEvents();
        int tabs = 0;
        for (int i = 0; i < rows->childCount(); ++i) {
            QAccessibleInterface* tab = rows->child(i);
            if (!tab || tab->role() != QAccessible::PageTab)
                continue;
            const int page = app::PageNames().indexOf(tab->text(QAccessible::Name));
            ASSERT_GE(page, 0) << tab->text(QAccessible::Name).toStdString();
            EXPECT_EQ(bool(tab->state().selected), page == current) << page;
            EXPECT_FALSE(tab->state().checkable);
            EXPECT_FALSE(tab->state().checked);
            ++tabs;
        }
        EXPECT_EQ(tabs, app::kPageCount);
    }
    // A page tab pressed by a screen reader shows its page.
    QAccessibleInterface* contactsTab = QAccessible::queryAccessibleInterface(m_window->tabRows()->button(app::kContactsPage));
    ASSERT_NE(contactsTab->actionInterface(), nullptr);
    contactsTab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(m_window->pages()->currentIndex(), app::kContactsPage);

    // The live Moon picture.
    m_window->pages()->setCurrentIndex(app::kCalendarPage);
    m_window->requestFullRefresh();
    m_window->Timer1Timer();
    QWidget* moon = m_window->findChild<QWidget*>(QStringLiteral("liveMoon"));
    ASSERT_NE(moon, nullptr);
    const QString moonName = QAccessible::queryAccessibleInterface(moon)->text(QAccessible::Name);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(New moon|Full moon|First quarter|Last quarter|"
                                                  "(Waxing|Waning) (crescent|gibbous)), \\d{1,3} % lit$"))
                    .match(moonName)
                    .hasMatch())
        << moonName.toStdString();

    // Clock faces are pictures, named by their place and time.
    m_window->pages()->setCurrentIndex(app::kClocksPage);
    m_window->Timer1Timer();
    QApplication::processEvents();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(m_window->findChild<QWidget*>(QStringLiteral("Clock1")));
    EXPECT_EQ(face->role(), QAccessible::Graphic);
    EXPECT_FALSE(face->text(QAccessible::Name).isEmpty());

    // The manual's scroll bar.
    m_window->pages()->setCurrentIndex(app::kHelpPage);
    QApplication::processEvents();
    auto* manual = m_window->findChild<QTextBrowser*>(QStringLiteral("manual"));
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(manual->verticalScrollBar())->text(QAccessible::Name),
              "Scroll the manual");

    // What reports the focus is on the page in front (or outside the pages).
    m_window->activateWindow();
    for (int i = 0; i < app::kPageCount; ++i) {
        m_window->pages()->setCurrentIndex(i);
        QApplication::processEvents();
        QList<QAccessibleInterface*> focused;
        focusedItems(QAccessible::queryAccessibleInterface(m_window.get()), focused);
        for (QAccessibleInterface* f : focused) {
            // Controls and the month grids' day cells. (The items of Qt's own
            // lists and tab bars say "focused" for their current item
            // whether or not the list has the focus: left to Qt.)
            QObject* o = f->object();
            if (!o) {
                QAccessibleInterface* parent = f->parent();
                if (!parent || !qobject_cast<app::MonthGridView*>(parent->object()))
                    continue;
                o = parent->object();
            }
            EXPECT_FALSE(f->state().invisible) << app::PageNames()[i].toStdString() << ": " << describe(f).toStdString();
            auto* w = qobject_cast<QWidget*>(o);
            if (w && m_window->pages()->isAncestorOf(w)) {
                EXPECT_TRUE(m_window->pages()->currentWidget()->isAncestorOf(w))
                    << app::PageNames()[i].toStdString() << ": " << describe(f).toStdString();
            }
        }
    }
}

} // namespace
