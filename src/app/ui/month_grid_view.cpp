#include "app/ui/month_grid_view.h"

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
    return Qt::black;
}

QColor RgbValueColour(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int RgbValueOf(const QColor& colour)
{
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
    m_cellFont = font();
}

void MonthGridView::setGrid(const calendar::MonthGrid& grid, const QStringList& headers)
{
    m_grid = grid;
    m_headers = headers;
    m_dayMarks = {};
    update();
}

void MonthGridView::setDayMarks(const std::array<QColor, calendar::kGridCells>& marks)
{
    m_dayMarks = marks;
    update();
}

void MonthGridView::setCellFont(const QString& family, int pointSize, int markerDrop)
{
    m_cellFont = QFont(family.isEmpty() ? font().family() : family, pointSize > 0 ? pointSize : 9);
    m_markerDrop = markerDrop;
    update();
}

int MonthGridView::titleHeight() const
{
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
    const int x0 = column * w / kColumns, x1 = (column + 1) * w / kColumns;
    const int y0 = top + row * h / kRows, y1 = top + (row + 1) * h / kRows;
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

int MonthGridView::cellAt(const QPoint& p) const
{
    for (int n = 1; n <= calendar::kGridCells; ++n) {
        if (cellRect(n).contains(p))
            return n;
    }
    return 0;
}

QSize MonthGridView::sizeHint() const
{
    const QFontMetrics fm(m_cellFont);
    return {kColumns * (fm.horizontalAdvance(QStringLiteral("00")) + 14),
            titleHeight() + headerHeight() + kRows * (fm.height() + 6)};
}

void MonthGridView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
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
            const QRect r = cellRect(cell + 1).adjusted(2, 2 + m_markerDrop, -2, -2 + m_markerDrop);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawRoundedRect(r, 4, 4);
        };
        marker(m_grid.selectedCell, kSelectionMarker);
        marker(m_grid.todayCell, kTodayMarker);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    for (int n = 1; n <= calendar::kGridCells; ++n) {
        const calendar::GridCell& cell = m_grid.cells[size_t(n - 1)];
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
            const int y = std::min(r.bottom() - h, r.center().y() + fm.ascent() / 2 + 2);
            p.fillRect(QRect(r.center().x() - w / 2, y, w, h), mark);
        }
    }
    p.setPen(QColor(192, 192, 192));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void MonthGridView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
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
    const bool inMonth = n > 0 && calendar::DayOfClickedCell(m_grid, n).has_value();
    setCursor(inMonth && m_markers ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace app
