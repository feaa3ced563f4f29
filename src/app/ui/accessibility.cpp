/*
 * Supplies the accessibility interfaces Qt asks for, through one installed factory.
 * widgetAccessible picks an interface from the class name and object properties. The month grid
 * becomes a table whose children are the column headers followed by the day cells; combo boxes
 * report their entry as the value and expose their drop-down list; page-tab tool buttons report
 * the page-tab role. The table creates its cell interfaces on demand, registers them with
 * QAccessible and deletes them in its destructor. Each cell holds a guarded pointer to its grid
 * and its child index. installAccessibility registers the factory on its first call only.
 */
#include "app/ui/accessibility.h"

#include "app/ui/month_grid_view.h"
#include "app/ui/page_tab_rows.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QWindow>

#include <array>

namespace app {

namespace {

constexpr int kColumns = 7;
// The number of week rows is the grid's cell count divided by the seven columns.
constexpr int kRows = calendar::kGridCells / kColumns;
// Children of the table: the seven column headers, then the 42 cells.
constexpr int kChildren = kColumns + calendar::kGridCells;

// English month names for the table's fallback name, used whatever the locale.
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// One weekday header or one day cell of a month grid.
class GridCellAccessible final : public QAccessibleInterface,
                                 public QAccessibleTableCellInterface,
                                 public QAccessibleActionInterface {
public:
    // An index below kColumns is a weekday header; from kColumns on, it is a day cell in reading
    // order.
    GridCellAccessible(MonthGridView* grid, int index) : m_grid(grid), m_index(index) {}

    [[nodiscard]] MonthGridView* grid() const { return m_grid; }
    [[nodiscard]] int index() const { return m_index; }

    // QPointer becomes null when the grid is destroyed, so a cell that outlives its grid reports
    // itself invalid and returns empty answers.
    bool isValid() const override { return m_grid != nullptr; }
    // A cell has no QObject of its own; it is reached only through the table's child().
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_grid.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!m_grid || t != QAccessible::Name)
            return {};
        // The grid supplies the names: headers by column, cells by their 1-based number.
        return header() ? m_grid->columnName(m_index) : m_grid->cellName(cellNumber());
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!m_grid)
            return {};
        // The grid gives the rectangle in its own coordinates. Its top-left is mapped to the
        // screen, because accessibility rectangles are global.
        const QRect r = header() ? m_grid->columnHeaderRect(m_index) : m_grid->cellRect(cellNumber());
        return QRect(m_grid->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return header() ? QAccessible::ColumnHeader : QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_grid)
            return s;
        // Headers are reported only as visible or hidden; the selection flags apply to day cells
        // alone.
        s.invisible = !m_grid->isVisible();
        if (header())
            return s;
        s.selectable = true;
        s.focusable = m_grid->focusPolicy() != Qt::NoFocus;
        s.selected = isSelected();
        // A cell counts as focused only when it is the selected one and the grid itself has focus.
        s.focused = s.selected && m_grid->hasFocus();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        // Only day cells expose the press action; headers cannot be pressed.
        if (type == QAccessible::ActionInterface && !header())
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // The table cell.
    bool isSelected() const override
    {
        // selectedCell is 0-based among the day cells. For example, child 10 is selected when
        // selectedCell is 3.
        return m_grid && !header() && m_grid->grid().selectedCell == m_index - kColumns;
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        QAccessibleInterface* table = parent();
        if (header() || !table)
            return {};
        // A cell's column header is the table child at the same column index, since headers come
        // first.
        return {table->child(columnIndex())};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // Example: child 16 is cell 9 of the day cells, so it sits in column 2, row 1.
    int columnIndex() const override { return header() ? m_index : (m_index - kColumns) % kColumns; }
    int rowIndex() const override { return header() ? -1 : (m_index - kColumns) / kColumns; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // The action: a press is the left click on the cell.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // A press sends the same signal as a left click, with the cell's 1-based number.
        if (m_grid && name == pressAction())
            emit m_grid->cellLeftClicked(cellNumber());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    [[nodiscard]] bool header() const { return m_index < kColumns; }
    // Child 7 is cell 1, child 8 is cell 2, and so on.
    [[nodiscard]] int cellNumber() const { return m_index - kColumns + 1; }

    QPointer<MonthGridView> m_grid;
    int m_index;
};

// The month grid as a table. Its cells are made when first asked for and
// live as long as the grid's interface.
class MonthGridAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit MonthGridAccessible(MonthGridView* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    // An id of zero marks a cell never created. Every other id was registered by child() and is
    // deleted here.
    ~MonthGridAccessible() override
    {
        for (const QAccessible::Id id : m_ids)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    [[nodiscard]] MonthGridView* grid() const { return static_cast<MonthGridView*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        // The name falls back to the month shown only when the widget has no accessible name of
        // its own.
        if (t == QAccessible::Name && s.isEmpty())
            s = monthShown();
        return s;
    }

    int childCount() const override { return kChildren; }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= kChildren)
            return nullptr;
        // The id array is mutable because child() is const yet creates cells lazily. Later calls
        // return the same registered interface, so assistive tools see a stable object for each
        // cell.
        QAccessible::Id& id = m_ids[size_t(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new GridCellAccessible(grid(), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // dynamic_cast rejects interfaces of other kinds. The grid comparison rejects cells
        // belonging to another grid.
        const auto* cell = dynamic_cast<const GridCellAccessible*>(child);
        return cell && cell->grid() == grid() ? cell->index() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint p = grid()->mapFromGlobal(QPoint(x, y));
        // cellAt answers with a 1-based cell number, or 0 when the point is on no cell. In that
        // case the header rectangles are tried next.
        if (const int n = grid()->cellAt(p))
            return child(kColumns + n - 1);
        for (int c = 0; c < kColumns; ++c)
            if (grid()->columnHeaderRect(c).contains(p))
                return child(c);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const int selected = grid()->grid().selectedCell;
        // A negative selectedCell means nothing is selected. Focus goes to a child only while the
        // grid itself has focus.
        return grid()->hasFocus() && selected >= 0 ? child(kColumns + selected) : nullptr;
    }

    // The table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        // Out-of-range coordinates give no cell instead of reaching another child.
        if (row < 0 || row >= kRows || column < 0 || column >= kColumns)
            return nullptr;
        return child(kColumns + row * kColumns + column);
    }
    int selectedCellCount() const override { return grid()->grid().selectedCell >= 0 ? 1 : 0; }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        const int selected = grid()->grid().selectedCell;
        if (selected < 0)
            return {};
        return {child(kColumns + selected)};
    }
    QString columnDescription(int column) const override { return grid()->columnName(column); }
    QString rowDescription(int row) const override
    {
        if (row < 0 || row >= kRows)
            return {};
        // Takes the first cell of the row's name up to the first comma, then drops its first word.
        // An empty name gives no description.
        const QString first = grid()->cellName(row * kColumns + 1).section(QLatin1Char(','), 0, 0);
        return first.isEmpty() ? QString() : QStringLiteral("Week of ") + first.section(QLatin1Char(' '), 1);
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return kColumns; }
    int rowCount() const override { return kRows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // "November 2003": the grid's title, else the month of its selected or
    // first day.
    [[nodiscard]] QString monthShown() const
    {
        // A title set on the grid wins over a name built from its cells.
        if (!grid()->title().isEmpty())
            return grid()->title();
        const calendar::MonthGrid& g = grid()->grid();
        // With nothing selected, the cell just after the leading cells is used.
        const int index = g.selectedCell >= 0 ? g.selectedCell : g.leadingCells;
        if (index < 0 || index >= calendar::kGridCells)
            return {};
        const calendar::GridCell& cell = g.cells[size_t(index)];
        // A cell whose month is outside 1 to 12 gives no name rather than indexing past
        // kMonthNames.
        if (cell.month < 1 || cell.month > 12)
            return {};
        return QStringLiteral("%1 %2").arg(QLatin1String(kMonthNames[cell.month - 1])).arg(cell.year);
    }

    // One id per child, zero until that child is first asked for.
    mutable std::array<QAccessible::Id, kChildren> m_ids{};
};

// A combo box named by its label, its entry as the value; the children are
// the list it drops down and, when editable, its line edit.
class ComboBoxAccessible final : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    [[nodiscard]] QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        // An editable combo box reports its line edit's text, which may not match any entry.
        if (t == QAccessible::Value)
            return combo()->isEditable() && combo()->lineEdit() ? combo()->lineEdit()->text() : combo()->currentText();
        return QAccessibleWidget::text(t);
    }
    // The line edit is counted as a child only when the box is editable and has one.
    int childCount() const override { return combo()->isEditable() && combo()->lineEdit() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->isEditable())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == combo()->view())
            return 0;
        if (combo()->isEditable() && child->object() == combo()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        // Expanded means the drop-down view exists and is showing.
        s.expanded = combo()->view() && combo()->view()->isVisible();
        s.editable = combo()->isEditable();
        return s;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& name) override
    {
        // Both actions toggle the popup: they open it when hidden and close it when shown.
        if (name == showMenuAction() || name == pressAction()) {
            if (combo()->view()->isVisible())
                combo()->hidePopup();
            else
                combo()->showPopup();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// One of the page control's tabs: a page tab, selected with its page (not a
// check box that is ticked); pressing it shows the page.
class PageTabAccessible final : public QAccessibleWidget {
public:
    explicit PageTabAccessible(QToolButton* tab) : QAccessibleWidget(tab, QAccessible::PageTab)
    {
        // The objects connected to toggled(bool) are reported as controlled by this tab.
        addControllingSignal(QStringLiteral("toggled(bool)"));
    }

    [[nodiscard]] QToolButton* tab() const { return static_cast<QToolButton*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return tab()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The tab is reported as selectable rather than checkable, so the button's checked state
        // shows up as the tab's selection.
        s.checkable = false;
        s.checked = false;
        s.selectable = true;
        s.selected = tab()->isChecked();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // Clicking through the button runs its usual signals, which show the page.
        if (name == pressAction())
            tab()->click();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* widgetAccessible(const QString& className, QObject* object)
{
    // Anything that is not a widget is left to Qt's own interfaces.
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // A picture drawn by the program (a clock face) says it is a picture.
    if (const QVariant role = object->property(kAccessibleRoleProperty); role.isValid())
        return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
    if (className == QLatin1String(PageTabRows::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::PageTabList);
    // Only tool buttons that sit directly in a PageTabRows and have a "pageTab" object name prefix
    // get the page-tab interface; other tool buttons keep the default.
    if (className == QLatin1String("QToolButton") && qobject_cast<PageTabRows*>(object->parent()) &&
        object->objectName().startsWith(QLatin1String("pageTab")))
        return new PageTabAccessible(static_cast<QToolButton*>(object));
    // Qt calls factories with each class name up the object's class chain. The class-name test
    // keeps each branch to its own step, and qobject_cast guards the cast.
    if (className == QLatin1String(MonthGridView::staticMetaObject.className()))
        if (auto* grid = qobject_cast<MonthGridView*>(object))
            return new MonthGridAccessible(grid);
    if (className == QLatin1String("QComboBox"))
        if (auto* combo = qobject_cast<QComboBox*>(object))
            return new ComboBoxAccessible(combo);
    // Returning null lets Qt fall back to its own factories.
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // The static flag makes repeated calls install the factory only once.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(widgetAccessible);
}

} // namespace app
