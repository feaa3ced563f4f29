/*
 * Draws the calendar print layouts onto a preview canvas, where the page top is at -top and
 * anything lower has a more negative y. The year layouts build each month with GenerateCalendar
 * inside monthBlock. The one- and three-month layouts read the month grid, small grids and picture
 * from the input, which FillCalendarTabGrids fills from the selected date. Every public drawing
 * function sets up its font with startFont before drawing any text.
 */
#include "print/calendar_layouts.h"

#include "calendar/calendar_arith.h"
#include "print/generate_calendar.h"
#include "print/print_colours.h"

namespace print {

namespace {

QString monthTitle(int month, int year)
{
    return calendar::MonthName(month) + QLatin1Char(' ') + QString::number(year);
}

void text(TPreviewMetafileCanvas& c, int x, int y, const QString& s, Colour colour)
{
    c.font.colour = colour;
    c.TextOut(x, y, s);
}

void line(TPreviewMetafileCanvas& c, int x1, int y1, int x2, int y2)
{
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

// The page font for a layout: the chosen family at the report resolution.
void startFont(TPreviewMetafileCanvas& c, const CalendarReportInput& in, int points, bool bold, bool italic,
               int pixelsPerInch)
{
    c.brush.style = BrushStyle::Clear;
    c.font.family = in.fontFamily;
    c.font.pixelsPerInch = pixelsPerInch;
    c.font.pointSize = points;
    c.font.bold = bold;
    c.font.italic = italic;
    c.font.colour = kBlack;
}

// One month block of the year-based layouts: title at (x0, y0), headings
// `headingDrop` below it, the first row `firstRowDrop` below it, rows `s`
// apart and columns `w` apart, each row followed by "(week)".
void monthBlock(TPreviewMetafileCanvas& c, const CalendarReportInput& in, int month, int year, int x0, int y0,
                int headingDrop, int firstRowDrop, int s, int w)
{
    // weeks receives the six week numbers printed after each row, and cells the 42 day cells read
    // row by row.
    std::array<int, 6> weeks{};
    CalendarCells cells;
    GenerateCalendar(calendar::FirstWeekdayOfYear(year), month, weeks, cells, year, in.sundayFirst);
    text(c, x0, y0, monthTitle(month, year), kBlack);
    const std::array<QString, 7> headings = ReportWeekdayHeadings(in.sundayFirst);
    for (int k = 0; k < 7; ++k)
        text(c, x0 + k * w, y0 - headingDrop, headings[static_cast<std::size_t>(k)], kNavy);
    for (int r = 0; r < 6; ++r) {
        const int y = y0 - firstRowDrop - r * s;
        for (int col = 0; col < 7; ++col) {
            const CalendarCell& cell = cells[static_cast<std::size_t>(r * 7 + col)];
            text(c, x0 + col * w, y, cell.text, cell.colour);
        }
        // The week number goes in an eighth column, 7 * w to the right of the block's start.
        text(c, x0 + 7 * w, y, QLatin1Char('(') + QString::number(weeks[static_cast<std::size_t>(r)]) + QLatin1Char(')'),
             kNavy);
    }
}

void standardBlock(TPreviewMetafileCanvas& c, const CalendarReportInput& in, int month, int year, int x0, int y0,
                   int s, int w)
{
    // Headings sit one row step below the title and the first day row two steps below: with s = 48
    // the day rows sit 96 to 336 below the title.
    monthBlock(c, in, month, year, x0, y0, s, 2 * s, s, w);
}

void oneYear(TPreviewMetafileCanvas& c, const CalendarReportInput& in, bool at360)
{
    const int L = in.left;
    const int T = in.top;
    startFont(c, in, 24, true, false, in.dpi);
    const QString title = QStringLiteral("Year ") + QString::number(in.year);
    // Centred across kCentringWidth, whatever the left margin is.
    text(c, (kCentringWidth - c.TextWidth(title)) / 2, -T, title, kBlack);
    c.font.pointSize = 12;
    const int s = at360 ? 50 : 48;
    const int w = 105;
    const int firstRow = -T - (at360 ? 175 : 130);
    // Each pair of months takes eight row steps plus a gap: 8 * 48 + 20 = 404, or 8 * 50 + 30 =
    // 430 at 360.
    const int rowStep = 8 * s + (at360 ? 30 : 20);
    for (int m = 1; m <= 12; ++m) {
        // Odd months go in the left column and even ones 1010 to the right; (m - 1) / 2 puts
        // months 3 and 4 both in the second row.
        const int x0 = m % 2 == 1 ? L : L + 1010;
        const int y0 = firstRow - ((m - 1) / 2) * rowStep;
        standardBlock(c, in, m, in.year, x0, y0, s, w);
    }
}

bool weekendColumn(int column, bool sundayFirst)
{
    // With Sunday first, the weekend is the first and last column; otherwise it is the last two.
    return sundayFirst ? (column == 0 || column == 6) : (column == 5 || column == 6);
}

// The Calendar tab's colours on paper: the day's marks (white, navy) print
// black and the weekend columns red, except the silver days of other months.
Colour viewCellColour(calendar::CellColour colour, int column, bool sundayFirst)
{
    using calendar::CellColour;
    // Silver is checked first, so days of other months stay silver even in weekend columns; red
    // marks stay red and every other mark prints black.
    if (colour == CellColour::Silver)
        return kSilver;
    if (weekendColumn(column, sundayFirst))
        return kRed;
    return colour == CellColour::Red ? kRed : kBlack;
}

Colour smallCellColour(calendar::CellColour colour)
{
    switch (colour) {
    case calendar::CellColour::Red: return kRed;
    case calendar::CellColour::Silver: return kSilver;
    case calendar::CellColour::White: return kWhite;
    case calendar::CellColour::Navy: return kNavy;
    case calendar::CellColour::Black: break;
    }
    return kBlack;
}

void threeMonth(TPreviewMetafileCanvas& c, const CalendarReportInput& in, bool withView)
{
    const int L = in.left;
    const int T = in.top;
    const bool at360 = in.dpi == 360;
    if (withView)
        c.StretchDraw({L, -T - 270, L + 1905, -T - 2040}, in.monthPicture);
    // Without the picture, the title font uses 300 pixels per inch whatever the report resolution.
    startFont(c, in, 36, true, true, withView ? in.dpi : 300);
    text(c, L, withView ? -T + 35 : -T, monthTitle(in.month, in.year), kBlack);

    // The big grid: six rows of boxes 272 wide and 295 high.
    c.pen.colour = withView ? kWhite : kBlack;
    // Over the picture each white line is drawn three times, one unit apart, to thicken it; on
    // plain paper a single black stroke is drawn.
    const std::array<int, 3> strokes = withView ? std::array<int, 3>{-1, 0, 1} : std::array<int, 3>{0, 0, 0};
    const int strokeCount = withView ? 3 : 1;
    for (int k = 0; k <= 6; ++k) {
        // Seven horizontal lines bound six rows of 295: the last is at -T - 270 - 6 * 295 = -T -
        // 2040, the picture's lower edge.
        const int y = -T - 270 - k * 295;
        for (int i = 0; i < strokeCount; ++i)
            line(c, L, y + strokes[static_cast<std::size_t>(i)], L + 1904, y + strokes[static_cast<std::size_t>(i)]);
    }
    for (int k = 0; k <= 7; ++k) {
        const int x = L + k * 272;
        for (int i = 0; i < strokeCount; ++i)
            line(c, x + strokes[static_cast<std::size_t>(i)], -T - 270, x + strokes[static_cast<std::size_t>(i)],
                 -T - 2040);
    }

    const std::array<QString, 7> headings = ReportWeekdayHeadings(in.sundayFirst);
    c.font.pointSize = 18;
    for (int k = 0; k < 7; ++k)
        text(c, L + 60 + k * 272, -T - 175, headings[static_cast<std::size_t>(k)], kNavy);

    c.font.pointSize = 16;
    for (int r = 0; r < 6; ++r) {
        for (int col = 0; col < 7; ++col) {
            const calendar::GridCell& cell = in.monthGrid.cells[static_cast<std::size_t>(r * 7 + col)];
            Colour colour = viewCellColour(cell.colour, col, in.sundayFirst);
            // Over the picture, every day number that is not red or silver prints white.
            if (withView && colour != kRed && colour != kSilver)
                colour = kWhite;
            text(c, L + 15 + col * 272, -T - 270 - r * 295, cell.text(), colour);
        }
    }

    const int firstRow = -T - (at360 ? 2250 : 2220);
    const int rowStep = at360 ? 90 : 60;
    const int titleY = -T - (withView ? 2070 : 2080);
    for (std::size_t g = 0; g < in.smallGrids.size(); ++g) {
        const SmallMonthGrid& small = in.smallGrids[g];
        // The first small month sits at the left margin and the second 990 to the right; both have
        // columns 130 apart and rows 60 apart, or 90 at 360 dpi.
        const int x0 = L + (g == 0 ? 5 : 990);
        text(c, x0, titleY, monthTitle(small.month, small.year), kBlack);
        for (int k = 0; k < 7; ++k)
            text(c, x0 + k * 130, -T - 2160, headings[static_cast<std::size_t>(k)], kNavy);
        for (int r = 0; r < 6; ++r)
            for (int col = 0; col < 7; ++col) {
                const calendar::GridCell& cell = small.grid.cells[static_cast<std::size_t>(r * 7 + col)];
                text(c, x0 + col * 130, firstRow - r * rowStep, cell.text(), smallCellColour(cell.colour));
            }
    }
}

} // namespace

void FillCalendarTabGrids(CalendarReportInput& input, const calendar::CivilDate& selected,
                          const calendar::CivilDate& today, bool smallGridsAround)
{
    input.year = selected.year;
    input.month = selected.month;
    input.monthGrid = calendar::FillMonthGrid(selected, today, input.sundayFirst);
    // Wraps the month across year ends: December plus 2 gives February of the next year, and
    // January minus 1 gives December of the year before.
    const auto shifted = [&](int delta) {
        int m = selected.month + delta;
        int y = selected.year;
        while (m < 1) {
            m += 12;
            --y;
        }
        while (m > 12) {
            m -= 12;
            ++y;
        }
        return SmallMonthGrid{m, y, calendar::FillMiniGrid(m, y, input.sundayFirst)};
    };
    // Either the months on each side of the selected one, or the two that follow it.
    input.smallGrids = smallGridsAround ? std::array<SmallMonthGrid, 2>{shifted(-1), shifted(1)}
                                        : std::array<SmallMonthGrid, 2>{shifted(1), shifted(2)};
}

void OneYearCalendarClick(TPreviewMetafileCanvas& canvas, const CalendarReportInput& input)
{
    oneYear(canvas, input, false);
}

// The same page as OneYearCalendarClick, with the wider spacing that oneYear uses for at360.
void OneYearCalendar360Click(TPreviewMetafileCanvas& canvas, const CalendarReportInput& input)
{
    oneYear(canvas, input, true);
}

void TwoYearCalendarBClick(TPreviewMetafileCanvas& c, const CalendarReportInput& in)
{
    const int L = in.left;
    const int T = in.top;
    startFont(c, in, 9, true, false, in.dpi);
    constexpr int s = 42;
    constexpr int w = 75;
    c.pen.colour = kBlack;
    for (int i = 0; i < 24; ++i) {
        const int x0 = L + (i % 3) * 673;
        // Three months per row, rows 8 * 42 + 10 = 346 apart, and the second year 20 lower: i = 12
        // starts at -T - 1404, below the line at -T - 1395 that separates the years.
        const int y0 = -T - (i / 3) * (8 * s + 10) - (i >= 12 ? 20 : 0);
        standardBlock(c, in, i % 12 + 1, in.year + i / 12, x0, y0, s, w);
        if (i == 11)
            line(c, L, -T - 1395, L + 1948, -T - 1395);
    }
}

void ThreeYearHorizontalClick(TPreviewMetafileCanvas& c, const CalendarReportInput& in)
{
    const int L = in.left;
    const int T = in.top;
    startFont(c, in, 6, true, false, in.dpi);
    constexpr int s = 28;
    constexpr int w = 75;
    c.pen.colour = kBlack;
    for (int i = 0; i < 36; ++i) {
        const int x0 = L + (i % 3) * 673;
        // Rows are 8 * 28 + 10 = 234 apart and each year is 10 lower: i = 12 starts at -T - 946
        // and i = 24 at -T - 1892, just below the separating lines at -T - 940 and -T - 1886.
        const int y0 = -T - (i / 3) * (8 * s + 10) - (i / 12) * 10;
        standardBlock(c, in, i % 12 + 1, in.year + i / 12, x0, y0, s, w);
        if (i == 11)
            line(c, L, -T - 940, L + 1923, -T - 940);
        else if (i == 23)
            line(c, L, -T - 1886, L + 1923, -T - 1886);
    }
}

void ThreeYearVerticalClick(TPreviewMetafileCanvas& c, const CalendarReportInput& in)
{
    const int L = in.left;
    const int T = in.top;
    startFont(c, in, 6, true, false, in.dpi);
    constexpr int w = 75;
    c.pen.colour = kBlack;
    for (int i = 0; i < 36; ++i) {
        // One column per year, 673 apart, with the twelve months stacked 234 apart; the separating
        // lines stand between the columns at L + 625 and L + 1300.
        const int x0 = L + (i / 12) * 673;
        const int y0 = -T - (i % 12) * 234;
        monthBlock(c, in, i % 12 + 1, in.year + i / 12, x0, y0, 27, 54, 27, w);
        if (i == 11)
            line(c, L + 625, -T - 6, L + 625, -T - 2796);
        else if (i == 23)
            line(c, L + 1300, -T - 6, L + 1300, -T - 2796);
    }
}

void OneMonthWithViewClick(TPreviewMetafileCanvas& c, const CalendarReportInput& in)
{
    const int L = in.left;
    const int T = in.top;
    startFont(c, in, 36, true, true, in.dpi);
    text(c, L, -T, monthTitle(in.month, in.year), kBlack);
    // The picture lies between the title and the weekday headings at -T - 1780.
    c.StretchDraw({L, -T - 225, L + 1850, -T - 1750}, in.monthPicture);
    c.font.pointSize = 34;
    const std::array<QString, 7> headings = ReportWeekdayHeadings(in.sundayFirst);
    for (int k = 0; k < 7; ++k)
        text(c, L + k * 272, -T - 1780, headings[static_cast<std::size_t>(k)], kNavy);
    // Day rows start one step below the headings: 110 apart, or 140 at 360 dpi.
    const int step = in.dpi == 360 ? 140 : 110;
    for (int r = 0; r < 6; ++r)
        for (int col = 0; col < 7; ++col) {
            const calendar::GridCell& cell = in.monthGrid.cells[static_cast<std::size_t>(r * 7 + col)];
            text(c, L + col * 272, -T - 1780 - (r + 1) * step, cell.text(),
                 viewCellColour(cell.colour, col, in.sundayFirst));
        }
}

void ThreeMonthNoViewClick(TPreviewMetafileCanvas& canvas, const CalendarReportInput& input)
{
    threeMonth(canvas, input, false);
}

void ThreeMonthWithViewBClick(TPreviewMetafileCanvas& canvas, const CalendarReportInput& input)
{
    threeMonth(canvas, input, true);
}

} // namespace print
