#include "calendar/month_grid.h"

#include "calendar/calendar_arith.h"
#include "calendar/month_text.h"

namespace calendar {

namespace {

MonthGrid fill(int month, int year, bool sundayFirst)
{
    MonthGrid g;
    g.layout = MonthLayoutOf(month, year, sundayFirst);
    const MonthLayout& l = g.layout;

    // Saturday and Sunday columns, wherever the week start puts them.
    for (int i = 0; i < kGridCells; ++i) {
        const int column = i % 7;
        const bool weekend = sundayFirst ? (column == 0 || column == 6) : (column >= 5);
        g.cells[i].colour = weekend ? CellColour::Red : CellColour::Black;
    }

    const int prevMonth = month == 1 ? 12 : month - 1;
    const int prevYear = month == 1 ? year - 1 : year;
    const int nextMonth = month == 12 ? 1 : month + 1;
    const int nextYear = month == 12 ? year + 1 : year;

    g.leadingCells = LeadingCells(l, sundayFirst);
    for (int i = 0; i < kGridCells; ++i) {
        const GridDay shown = GridDayOf(l, sundayFirst, i);
        GridCell& c = g.cells[i];
        if (shown.monthOffset < 0)
            c = {shown.day, CellColour::Silver, prevMonth, prevYear};
        else if (shown.monthOffset > 0)
            c = {shown.day, CellColour::Silver, nextMonth, nextYear};
        else
            c = {shown.day, c.colour, month, year};
    }
    return g;
}

} // namespace

QString CellColourName(CellColour colour)
{
    switch (colour) {
    case CellColour::Black: return QStringLiteral("black");
    case CellColour::Red: return QStringLiteral("red");
    case CellColour::Silver: return QStringLiteral("silver");
    case CellColour::White: return QStringLiteral("white");
    case CellColour::Navy: return QStringLiteral("navy");
    }
    return {};
}

MonthGrid FillMonthGrid(const CivilDate& selected, const CivilDate& today, bool sundayFirst)
{
    MonthGrid g = fill(selected.month, selected.year, sundayFirst);
    if (selected.day >= 1 && selected.day <= g.layout.MonthLength) {
        g.selectedCell = g.leadingCells + selected.day - 1;
        g.cells[g.selectedCell].colour = selected == today ? CellColour::Navy : CellColour::White;
    }
    if (today.year == selected.year && today.month == selected.month && today.day >= 1
        && today.day <= g.layout.MonthLength)
        g.todayCell = g.leadingCells + today.day - 1;
    return g;
}

MonthGrid FillMiniGrid(int month, int year, bool sundayFirst)
{
    return fill(month, year, sundayFirst);
}

QString MiniGridTitle(int month, int year)
{
    return QString::fromStdString(MonthTitleText(month, year));
}

std::optional<int> DayOfClickedCell(const MonthGrid& grid, int cellNumber) noexcept
{
    const int day = cellNumber - grid.leadingCells;
    if (day <= 0 || day > grid.layout.MonthLength)
        return std::nullopt;
    return day;
}

namespace {

QStringList headers(const std::array<const char*, 7>& texts)
{
    QStringList list;
    list.reserve(7);
    for (const char* t : texts)
        list << QString::fromLatin1(t);
    return list;
}

} // namespace

QStringList GridHeaders(bool sundayFirst)
{
    return headers(GridHeaderTexts(sundayFirst));
}

QStringList MiniGridHeaders(bool sundayFirst)
{
    return headers(MiniGridHeaderTexts(sundayFirst));
}

} // namespace calendar
