#include "print/diary_planner_pages.h"

#include "calendar/calendar_arith.h"
#include "print/page_drawing.h"
#include "print/print_colours.h"

#include <array>
#include <vector>

namespace print {

namespace {

using namespace drawing;

enum class Page { Diary, Planner };

// A variant's row height and the y values below the page top (add -T).
struct StripGeometry {
    int pixelsPerInch = 300;
    int rowHeight = 0;
    int weekHeight = 0;
    int gridTop = 0;
    int gridBottom = 0;
    int shadeTop = 0;
    Colour sundayShade = kSilver;
    int headerY = 0;
    int firstStripTop = 0;
    int dayRowBase = 0;   // text line of the 1st when it is a Monday
    int trailingStop = 0;
    int titleY = 0;
    int labelBase = 0;
    int labelX1 = 0;      // the two weekday label columns, right of L
    int labelX2 = 0;
};

StripGeometry geometry(Page page, bool at360, int reportDpi)
{
    StripGeometry g;
    const bool diary = page == Page::Diary;
    if (at360) {
        g = {360, 70, 490, 190, 2850, 609, kGrey, 195, 260, 244, 2810, 0, 270, 0, 0};
    } else {
        g = {diary ? 360 : reportDpi, 63, 441, 170, 2564, 547, kSilver, 176,
             diary ? 234 : 233, diary ? 217 : 226, diary ? 2400 : 2554, 25, diary ? 238 : 242, 0, 0};
    }
    g.labelX1 = diary ? 10 : 14;
    g.labelX2 = diary ? 1896 : 1900;
    return g;
}

constexpr int kGridLines = 39;
constexpr int kStripRows = 37;
constexpr int kLeftColumn = 84;   // a month column's left edge, right of L
constexpr int kRightEdge = 1975;  // the grid's right edge, right of L

// Label offsets within a week at 300, from the label base.
constexpr std::array<int, 7> kLabelOffsets300{-1, -64, -126, -190, -253, -316, -378};
constexpr std::array<const char*, 7> kLabels{"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};

void frame(TPreviewMetafileCanvas& c, const ReportInput& in, const StripGeometry& g, int months, int columnWidth)
{
    const int L = in.calendar.left;
    const int T = in.calendar.top;
    const int gridTop = -T - g.gridTop;
    const int gridBottom = -T - g.gridBottom;

    // Weekend shading: five bands of a Saturday and a Sunday row.
    for (int band = 0; band < 5; ++band) {
        const int top = -T - g.shadeTop - band * g.weekHeight;
        Fill(c, {L + 85, top - 1, L + 1885, top - g.rowHeight - 1}, {kSilver, BrushStyle::Solid});
        Fill(c, {L + 85, top - g.rowHeight - 1, L + 1885, top - 2 * g.rowHeight}, {g.sundayShade, BrushStyle::Solid});
    }

    c.pen.colour = kBlack;
    std::vector<int> verticals{L, L + 85};
    for (int k = 1; k <= months; ++k)
        verticals.push_back(L + 85 + k * columnWidth);
    verticals.push_back(L + kRightEdge);
    for (const int x : verticals)
        Line(c, x, gridTop, x, gridBottom);
    for (int i = 1; i <= kGridLines; ++i) {
        const int y = gridTop - g.rowHeight * (i - 1);
        // The line under each Sunday row is drawn heavier.
        if (i >= 9 && (i - 9) % 7 == 0)
            TripleHorizontal(c, L, L + kRightEdge, y);
        else
            Line(c, L, y, L + kRightEdge, y);
    }
}

void weekdayLabels(TPreviewMetafileCanvas& c, const ReportInput& in, const StripGeometry& g, bool at360)
{
    const int L = in.calendar.left;
    const int T = in.calendar.top;
    c.font.pointSize = 9;
    for (int r = 0; r < kStripRows; ++r) {
        const int weekday = r % 7; // Monday 0
        const int y = at360 ? -T - g.labelBase - 70 * r
                            : -T - g.labelBase + kLabelOffsets300[static_cast<std::size_t>(weekday)] -
                                  g.weekHeight * (r / 7);
        const QString label = QLatin1String(kLabels[static_cast<std::size_t>(weekday)]);
        Text(c, L + g.labelX1, y, label, kNavy);
        Text(c, L + g.labelX2, y, label, kNavy);
    }
}

// Hatches the rows before the 1st (box by box) and those after the last day
// (down to the variant's stop) of one month column.
void hatchColumn(TPreviewMetafileCanvas& c, const StripGeometry& g, int T, int left, int width, int firstWeekday,
                 int days)
{
    const PageBrush hatch{kBlack, BrushStyle::BDiagonal};
    const int firstTop = -T - g.firstStripTop;
    for (int r = 0; r < firstWeekday; ++r) {
        const int top = firstTop - r * g.rowHeight;
        Fill(c, {left + 1, top, left + width + 1, top - g.rowHeight}, hatch);
    }
    const int afterTop = firstTop - (firstWeekday + days) * g.rowHeight;
    const int stop = -T - g.trailingStop;
    if (afterTop > stop)
        Fill(c, {left + 1, afterTop, left + width + 1, stop}, hatch);
}

void title(TPreviewMetafileCanvas& c, const ReportInput& in, const StripGeometry& g, const QString& text)
{
    c.font.pointSize = 24;
    Text(c, in.calendar.left + (2100 - c.TextWidth(text)) / 2 - 65, -in.calendar.top - g.titleY, text, kBlack);
}

void diary(TPreviewMetafileCanvas& c, const ReportInput& in, bool at360)
{
    const CalendarReportInput& cal = in.calendar;
    const StripGeometry g = geometry(Page::Diary, at360, cal.dpi);
    const int L = cal.left;
    const int T = cal.top;
    constexpr int width = 1800;
    StartFont(c, cal.fontFamily, g.pixelsPerInch, 10, true, false);
    frame(c, in, g, 1, width);

    const QString header = calendar::MonthName(cal.month).toUpper().leftJustified(9, QLatin1Char(' '));
    Text(c, L + (1985 - c.TextWidth(header)) / 2, -T - g.headerY, header, kNavy);
    weekdayLabels(c, in, g, at360);

    const int first = calendar::FirstWeekdayOfMonth(cal.year, cal.month, calendar::FirstWeekdayOfYear(cal.year));
    const int days = calendar::DaysInMonth(cal.year, cal.month);
    const int left = L + kLeftColumn;
    hatchColumn(c, g, T, left, width, first, days);
    for (int d = 1; d <= days; ++d) {
        const int y = -T - g.dayRowBase - g.rowHeight * (first + d - 1);
        c.font.pointSize = 7;
        Text(c, left + 3 + 5, y - 31, QString::number(d), kRed);
        const QString& note = in.diaryNotes[static_cast<std::size_t>(d - 1)];
        c.font.pointSize = 5;
        const int x = left + 3 + 65;
        if (note.size() <= 128) {
            Text(c, x, y - (at360 ? 20 : 14), note, kBlack);
        } else {
            const auto [line1, line2] = SplitDiaryNote(note);
            Text(c, x, y - (at360 ? 20 : 15), line1, kBlack);
            Text(c, x, y - (at360 ? 52 : 46), line2, kBlack);
        }
    }
    title(c, in, g, QStringLiteral("Diary ") + QString::number(cal.year));
}

void planner(TPreviewMetafileCanvas& c, const ReportInput& in, bool at360)
{
    const CalendarReportInput& cal = in.calendar;
    const StripGeometry g = geometry(Page::Planner, at360, cal.dpi);
    const int L = cal.left;
    const int T = cal.top;
    const int months = in.plannerMonths >= 1 && in.plannerMonths <= 12 ? in.plannerMonths : 12;
    const int width = PlannerColumnWidth(months);
    StartFont(c, cal.fontFamily, g.pixelsPerInch, 10, true, false);
    frame(c, in, g, months, width);

    for (int k = 1; k <= months; ++k) {
        const int month = (cal.month - 1 + k - 1) % 12 + 1;
        Text(c, L + (k - 1) * width + width / 2 + 30, -T - g.headerY,
             calendar::ShortMonthName(month).toUpper(), kNavy);
    }
    weekdayLabels(c, in, g, at360);

    const int dayPoints = months <= 4 ? 8 : (months <= 8 ? 7 : 6);
    for (int k = 1; k <= months; ++k) {
        const int index = cal.month - 1 + k - 1;
        const int month = index % 12 + 1;
        const int year = cal.year + index / 12;
        const int first = calendar::FirstWeekdayOfMonth(year, month, calendar::FirstWeekdayOfYear(year));
        const int days = calendar::DaysInMonth(year, month);
        hatchColumn(c, g, T, L + kLeftColumn + (k - 1) * width, width, first, days);
        c.font.pointSize = dayPoints;
        for (int d = 1; d <= days; ++d) {
            const int y = -T - g.dayRowBase - g.rowHeight * (first + d - 1);
            Text(c, L + (k - 1) * width + 90, y - 31, QString::number(d), in.plannerColour);
        }
    }
    title(c, in, g, PlannerTitle(cal.year, cal.month, months));
}

} // namespace

int PlannerColumnWidth(int months) noexcept
{
    constexpr std::array<int, 12> kWidths{1800, 900, 600, 450, 360, 300, 257, 225, 200, 180, 163, 150};
    return months >= 1 && months <= 12 ? kWidths[static_cast<std::size_t>(months - 1)] : kWidths.back();
}

std::pair<QString, QString> SplitDiaryNote(const QString& note)
{
    constexpr qsizetype kFirstLine = 128;
    if (note.size() <= kFirstLine)
        return {note, {}};
    if (note.at(kFirstLine) == QLatin1Char(' '))
        return {note.left(kFirstLine), note.mid(kFirstLine)};
    const qsizetype space = note.lastIndexOf(QLatin1Char(' '), kFirstLine - 1);
    if (space < 0)
        return {{}, note};
    return {note.left(space + 1), note.mid(space + 1)};
}

QString PlannerTitle(int year, int startMonth, int months)
{
    QString text = QStringLiteral("Planner ") + QString::number(year);
    if (startMonth + months >= 14)
        text += QStringLiteral(" - ") + QString::number(year + 1);
    return text;
}

void ViewDiary(TPreviewMetafileCanvas& canvas, const ReportInput& input) { diary(canvas, input, false); }
void ViewDiary360(TPreviewMetafileCanvas& canvas, const ReportInput& input) { diary(canvas, input, true); }
void ViewPlanner(TPreviewMetafileCanvas& canvas, const ReportInput& input) { planner(canvas, input, false); }
void ViewPlanner360(TPreviewMetafileCanvas& canvas, const ReportInput& input) { planner(canvas, input, true); }

} // namespace print
