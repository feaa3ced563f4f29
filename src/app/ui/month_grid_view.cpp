/*
 * Draws a calendar::MonthGrid and turns mouse and key input into signals for the page. Painting
 * goes in layers: the optional title, the navy weekday band, the selection and today markers, the
 * day numbers with their mark bars, the outer frame and the focus frame. Every cell position comes
 * from cellRect, which divides the width, and the height left below the title and header, into 7
 * by 6 parts. setGrid clears the day marks, so setDayMarks has to follow it for the new month.
 * Screen-reader events number each cell after the seven column headers.
 */
#include "app/ui/month_grid_view.h"

#include "calendar/year_range.h"

#include <QAccessible>
#include <QAction>
#include <QDate>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace app {

namespace {
const QColor kSelectionMarker(0, 0, 128);   // navy behind the selected day
const QColor kTodayMarker(255, 255, 160);   // pale yellow behind today
const QColor kHeaderBack(0, 0, 128);
constexpr int kColumns = 7;
constexpr int kRows = 6;

// The program's own names, whatever the desktop's language.
const char* const kWeekdayNames[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                      "Friday", "Saturday", "Sunday"};
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// Day 0 marks a blank cell and gives an invalid QDate, which cellName, columnName and
// keyPressEvent take as "no date here".
QDate dateOf(const calendar::GridCell& cell)
{
    return cell.day > 0 ? QDate(cell.year, cell.month, cell.day) : QDate();
}
} // namespace

QColor CellQColor(calendar::CellColour colour)
{
    switch (colour) {
    case calendar::CellColour::Black: return Qt::black;
    case calendar::CellColour::Red: return QColor(255, 0, 0);
    case calendar::CellColour::Silver: return QColor(192, 192, 192);
    case calendar::CellColour::White: return Qt::white;
    case calendar::CellColour::Navy: return QColor(0, 0, 128);
    }
    // The switch has no default, so a value outside the listed enumerators falls through to black.
    return Qt::black;
}

QColor RgbValueColour(int value)
{
    // Example: 0x00804020 gives red 0x20, green 0x40 and blue 0x80; anything above the low 24 bits
    // is dropped.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int RgbValueOf(const QColor& colour)
{
    // The inverse of RgbValueColour; alpha is not kept, so RgbValueOf(RgbValueColour(v)) equals v
    // & 0xFFFFFF.
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

void PaintBand(QWidget* band, int textColour, int backColour)
{
    QPalette pal = band->palette();
    pal.setColor(QPalette::Window, RgbValueColour(backColour));
    pal.setColor(QPalette::WindowText, RgbValueColour(textColour));
    band->setPalette(pal);
}

MonthGridView::MonthGridView(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Cells use the widget's own font until setCellFont is called.
    m_cellFont = font();
}

void MonthGridView::setGrid(const calendar::MonthGrid& grid, const QStringList& headers)
{
    // The old selection is kept so that a Selection event is sent only when the selected cell
    // actually moved.
    const int before = m_grid.selectedCell;
    m_grid = grid;
    m_headers = headers;
    m_dayMarks = {};
    update();
    // A screen reader follows the selected day while the grid has the focus.
    if (hasFocus() && m_grid.selectedCell >= 0 && QAccessible::isActive()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        // The offset of kColumns makes cell index 0 child 7.
        focus.setChild(kColumns + m_grid.selectedCell);
        QAccessible::updateAccessibility(&focus);
        if (before != m_grid.selectedCell) {
            QAccessibleEvent selection(this, QAccessible::Selection);
            selection.setChild(kColumns + m_grid.selectedCell);
            QAccessible::updateAccessibility(&selection);
        }
    }
}

void MonthGridView::setDayMarks(const std::array<QColor, calendar::kGridCells>& marks)
{
    m_dayMarks = marks;
    update();
}

QString MonthGridView::cellName(int cellNumber) const
{
    // cellNumber is 1-based, while the cells and notes arrays are indexed from 0.
    if (cellNumber < 1 || cellNumber > calendar::kGridCells)
        return {};
    const QDate d = dateOf(m_grid.cells[size_t(cellNumber - 1)]);
    if (!d.isValid())
        return {};
    // QDate::dayOfWeek runs from 1 for Monday to 7 for Sunday, which matches the order of
    // kWeekdayNames.
    QStringList parts{QStringLiteral("%1 %2 %3 %4")
                          .arg(QLatin1String(kWeekdayNames[d.dayOfWeek() - 1]))
                          .arg(d.day())
                          .arg(QLatin1String(kMonthNames[d.month() - 1]))
                          .arg(d.year())};
    // "today" is spoken only in grids that show markers.
    if (m_markers && m_grid.todayCell == cellNumber - 1)
        parts << QStringLiteral("today");
    // An empty notes list adds nothing to the joined name.
    parts << m_notes[size_t(cellNumber - 1)];
    return parts.join(QStringLiteral(", "));
}

QString MonthGridView::columnName(int column) const
{
    if (column < 0 || column >= kColumns)
        return {};
    // The weekday comes from the first dated cell going down the column; the header text is used
    // only when the whole column is blank.
    for (int row = 0; row < kRows; ++row) {
        const QDate d = dateOf(m_grid.cells[size_t(row * kColumns + column)]);
        if (d.isValid())
            return QLatin1String(kWeekdayNames[d.dayOfWeek() - 1]);
    }
    return m_headers.value(column);
}

void MonthGridView::setCellFont(const QString& family, int pointSize, int markerDrop)
{
    // An empty family keeps the widget's font family, and a size of zero or less becomes 9 points.
    m_cellFont = QFont(family.isEmpty() ? font().family() : family, pointSize > 0 ? pointSize : 9);
    m_markerDrop = markerDrop;
    update();
}

int MonthGridView::titleHeight() const
{
    // The title row takes space only while a title is set.
    return m_title.isEmpty() ? 0 : QFontMetrics(m_cellFont).height() + 4;
}

int MonthGridView::headerHeight() const
{
    return QFontMetrics(m_cellFont).height() + 4;
}

QRect MonthGridView::cellRect(int cellNumber) const
{
    if (cellNumber < 1 || cellNumber > calendar::kGridCells)
        return {};
    const int top = titleHeight() + headerHeight();
    const int index = cellNumber - 1;
    const int column = index % kColumns, row = index / kColumns;
    const int w = width(), h = height() - top;
    // Example: with a width of 200, column 0 covers x 0 to 28 and column 1 covers 28 to 57.
    // Integer division keeps widths within one pixel of each other and ends the last column
    // exactly at the right edge.
    const int x0 = column * w / kColumns, x1 = (column + 1) * w / kColumns;
    const int y0 = top + row * h / kRows, y1 = top + (row + 1) * h / kRows;
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

QRect MonthGridView::columnHeaderRect(int column) const
{
    if (column < 0 || column >= kColumns)
        return {};
    const int x0 = column * width() / kColumns, x1 = (column + 1) * width() / kColumns;
    return QRect(x0, titleHeight(), x1 - x0, headerHeight());
}

int MonthGridView::cellAt(const QPoint& p) const
{
    // A point in the title or header row matches no cell and gives 0.
    for (int n = 1; n <= calendar::kGridCells; ++n) {
        if (cellRect(n).contains(p))
            return n;
    }
    return 0;
}

QSize MonthGridView::sizeHint() const
{
    const QFontMetrics fm(m_cellFont);
    // Each column is two digits wide plus 14 px, and each row is one line of the font plus 6 px.
    return {kColumns * (fm.horizontalAdvance(QStringLiteral("00")) + 14),
            titleHeight() + headerHeight() + kRows * (fm.height() + 6)};
}

void MonthGridView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // WA_OpaquePaintEvent is set in the constructor, so the whole rect has to be filled here.
    p.fillRect(rect(), Qt::white);
    p.setFont(m_cellFont);
    if (!m_title.isEmpty()) {
        QFont bold = m_cellFont;
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(QColor(0, 0, 128));
        p.drawText(QRect(0, 0, width(), titleHeight()), Qt::AlignCenter, m_title);
        p.setFont(m_cellFont);
    }
    // Weekday header band, white on navy.
    const QRect header(0, titleHeight(), width(), headerHeight());
    p.fillRect(header, kHeaderBack);
    QFont headerFont = m_cellFont;
    headerFont.setBold(true);
    p.setFont(headerFont);
    p.setPen(Qt::white);
    // Header texts past the seventh are ignored; if there are fewer, the remaining columns stay
    // blank.
    for (int c = 0; c < kColumns && c < m_headers.size(); ++c) {
        const int x0 = c * width() / kColumns, x1 = (c + 1) * width() / kColumns;
        p.drawText(QRect(x0, header.top(), x1 - x0, header.height()), Qt::AlignCenter, m_headers[c]);
    }
    p.setFont(m_cellFont);
    if (m_markers) {
        p.setRenderHint(QPainter::Antialiasing);
        auto marker = [&](int cell, const QColor& colour) {
            if (cell < 0)
                return;
            // Each marker sits 2 px inside its cell and is moved down by m_markerDrop.
            const QRect r = cellRect(cell + 1).adjusted(2, 2 + m_markerDrop, -2, -2 + m_markerDrop);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawRoundedRect(r, 4, 4);
        };
        marker(m_grid.selectedCell, kSelectionMarker);
        // Today's marker is drawn after the selection's, so when both fall on the same cell, the
        // pale yellow covers the navy. Both are drawn before the numbers, so the numbers stay on
        // top.
        marker(m_grid.todayCell, kTodayMarker);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    for (int n = 1; n <= calendar::kGridCells; ++n) {
        const calendar::GridCell& cell = m_grid.cells[size_t(n - 1)];
        // A blank cell gets neither a number nor a mark bar.
        if (cell.day == 0)
            continue;
        p.setPen(CellQColor(cell.colour));
        p.drawText(cellRect(n), Qt::AlignCenter, cell.text());
        if (const QColor& mark = m_dayMarks[size_t(n - 1)]; mark.isValid()) {
            // A short bar under the number, as wide as two digits.
            const QRect r = cellRect(n);
            const QFontMetrics fm(m_cellFont);
            const int w = std::min(r.width() - 4, fm.horizontalAdvance(QStringLiteral("00")) + 2);
            const int h = std::max(2, fm.height() / 6);
            // The bar sits just below the baseline but is moved up when needed so it stays inside
            // the cell.
            const int y = std::min(r.bottom() - h, r.center().y() + fm.ascent() / 2 + 2);
            p.fillRect(QRect(r.center().x() - w / 2, y, w, h), mark);
        }
    }
    p.setPen(QColor(192, 192, 192));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The keyboard focus: a dotted frame round the selected day.
    if (hasFocus() && m_grid.selectedCell >= 0) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(cellRect(m_grid.selectedCell + 1).adjusted(0, 0, -1, -1));
    }
}

void MonthGridView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // This fires wherever the click lands, headers and blank cells included.
        emit rightClicked();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        if (const int n = cellAt(event->position().toPoint()))
            emit cellLeftClicked(n);
    }
}

void MonthGridView::mouseMoveEvent(QMouseEvent* event)
{
    const int n = cellAt(event->position().toPoint());
    // The pointing hand appears only where calendar::DayOfClickedCell yields a day, and only in
    // grids with markers.
    const bool inMonth = n > 0 && calendar::DayOfClickedCell(m_grid, n).has_value();
    setCursor(inMonth && m_markers ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void MonthGridView::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is removed so keypad arrows and Enter count as keys with no modifier.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        const int cell = m_grid.selectedCell >= 0 ? m_grid.selectedCell + 1 : 0;
        // With no day selected, the menu opens at the middle of the widget.
        const QPoint at = cell > 0 ? cellRect(cell).center() : rect().center();
        dayMenu()->popup(mapToGlobal(at));
        return;
    }
    if (mods != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        if (m_grid.selectedCell >= 0)
            emit cellLeftClicked(m_grid.selectedCell + 1);
        return;
    }
    // From the selected day, or the month's first day when none is selected.
    const int from = m_grid.selectedCell >= 0 ? m_grid.selectedCell : m_grid.leadingCells;
    const QDate day = from >= 0 && from < calendar::kGridCells ? dateOf(m_grid.cells[size_t(from)]) : QDate();
    if (!day.isValid()) {
        QWidget::keyPressEvent(event);
        return;
    }
    QDate next;
    switch (key) {
    case Qt::Key_Left: next = day.addDays(-1); break;
    case Qt::Key_Right: next = day.addDays(1); break;
    case Qt::Key_Up: next = day.addDays(-7); break;
    case Qt::Key_Down: next = day.addDays(7); break;
    case Qt::Key_PageUp: next = day.addMonths(-1); break;
    // QDate::addMonths shortens the day to fit a shorter month, so 31 January plus one month gives
    // the last day of February.
    case Qt::Key_PageDown: next = day.addMonths(1); break;
    case Qt::Key_Home: next = QDate(day.year(), day.month(), 1); break;
    case Qt::Key_End: next = QDate(day.year(), day.month(), day.daysInMonth()); break;
    default: QWidget::keyPressEvent(event); return;
    }
    // The grid goes no further than the years the program keeps.
    next = std::clamp(next, QDate(calendar::kFirstYear, 1, 1), QDate(calendar::kLastYear, 12, 31));
    if (next != day)
        emit dateRequested(platform::CivilDateOf(next));
}

QMenu* MonthGridView::dayMenu()
{
    // The menu is built once, on first use. Its "Today" item emits rightClicked, just as a right
    // click does.
    if (!m_dayMenu) {
        m_dayMenu = new QMenu(this);
        m_dayMenu->setObjectName(QStringLiteral("dayMenu"));
        connect(m_dayMenu->addAction(QStringLiteral("New Event ...")), &QAction::triggered, this,
                &MonthGridView::newEventRequested);
        QAction* appointment = m_dayMenu->addAction(QStringLiteral("New Appointment ..."));
        appointment->setObjectName(QStringLiteral("newAppointmentAction"));
        connect(appointment, &QAction::triggered, this, &MonthGridView::newAppointmentRequested);
        connect(m_dayMenu->addAction(QStringLiteral("Today")), &QAction::triggered, this,
                &MonthGridView::rightClicked);
    }
    return m_dayMenu;
}

void MonthGridView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void MonthGridView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

} // namespace app
