#include "print/month_pages.h"

#include "calendar/calendar_arith.h"
#include "print/generate_calendar.h"
#include "print/page_drawing.h"
#include "print/print_colours.h"

#include <algorithm>
#include <cmath>

namespace print {

namespace {

using namespace drawing;

enum class Below { Events, Astronomy };

// Where a variant puts things; y values are below the page top (add -T).
struct MonthPageVariant {
    Below below = Below::Events;
    bool view = false;
    int gridTop = 0;
    int rowHeight = 0;
    int lineLength = 0;
    int pictureWidth = 0; // the month picture's rectangle, View variants
    int headingY = 0;
    int dayPoints = 0;
    int labelDrop = 0;    // phase label below the row top
    int pictureDrop = 0;  // phase picture's lower edge below the row top
    int textLineY = 0;    // the scheme or location line
    int listStart = 0;
};

constexpr MonthPageVariant kEvents{Below::Events, false, 270, 215, 1905, 0, 170, 14, 162, 205, 1600, 1680};
constexpr MonthPageVariant kEventsView{Below::Events, true, 270, 215, 1905, 1905, 170, 14, 0, 0, 1590, 1675};
constexpr MonthPageVariant kAstro{Below::Astronomy, false, 260, 170, 1907, 0, 160, 12, 117, 160, 1315, 1405};
constexpr MonthPageVariant kAstroView{Below::Astronomy, true, 260, 170, 1905, 1906, 160, 12, 0, 0, 1315, 1405};

constexpr int kRows = 6;
constexpr int kBoxWidth = 272;
// The scheme and location lines are centred on this width, without L.
constexpr int kLineCentringWidth = 2060;
// The astronomy table's Moon column: from L + 1120 to a gap before the
// fraction at L + 1765.
constexpr int kMoonColumnWidth = 1765 - 1120 - 15;
constexpr int kSmallestMoonPoints = 6;

Colour colourOf(calendar::CellColour colour)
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

bool weekendColumn(int column, bool sundayFirst)
{
    return sundayFirst ? (column == 0 || column == 6) : (column == 5 || column == 6);
}

// The Calendar tab's cell colours on paper. The plain pages print the day's
// marks black; the View pages print on the picture, black becoming white.
Colour dayColour(const MonthPageVariant& v, calendar::CellColour cell, int column, bool sundayFirst)
{
    Colour c = colourOf(cell);
    if (!v.view) {
        if (c == kWhite || c == kNavy)
            c = kBlack;
    } else if (v.below == Below::Events) {
        if (c == kWhite)
            c = kBlack;
    } else if (c == kNavy) {
        c = kWhite;
    }
    if (weekendColumn(column, sundayFirst) && c != kSilver)
        c = kRed;
    if (v.view && c == kBlack)
        c = kWhite;
    return c;
}

const PrintedPhase* phaseOfDay(const std::vector<PrintedPhase>& phases, int day)
{
    for (const PrintedPhase& p : phases)
        if (p.day == day)
            return &p;
    return nullptr;
}

void calendarPart(TPreviewMetafileCanvas& c, const ReportInput& in, const MonthPageVariant& v)
{
    const CalendarReportInput& cal = in.calendar;
    const int L = cal.left;
    const int T = cal.top;
    const int gridTop = -T - v.gridTop;
    const int gridBottom = gridTop - kRows * v.rowHeight;

    StartFont(c, cal.fontFamily, cal.dpi, 36, true, true);
    if (v.view)
        c.StretchDraw({L, gridTop, L + v.pictureWidth, gridBottom}, cal.monthPicture);
    Text(c, L, -T + 35, calendar::MonthName(cal.month) + QLatin1Char(' ') + QString::number(cal.year), kBlack);

    c.font.pointSize = 24;
    c.pen.colour = v.view ? kWhite : kBlack;
    for (int k = 0; k <= kRows; ++k) {
        const int y = gridTop - k * v.rowHeight;
        if (v.view)
            TripleHorizontal(c, L, L + v.lineLength, y);
        else
            Line(c, L, y, L + v.lineLength, y);
    }
    for (int k = 0; k <= 7; ++k) {
        const int x = L + k * kBoxWidth;
        if (v.view)
            TripleVertical(c, x, gridTop, gridBottom);
        else
            Line(c, x, gridTop, x, gridBottom);
    }

    c.font.pointSize = 18;
    const std::array<QString, 7> headings = ReportWeekdayHeadings(cal.sundayFirst);
    for (int k = 0; k < 7; ++k)
        Text(c, L + 20 + k * kBoxWidth, -T - v.headingY, headings[static_cast<std::size_t>(k)], kNavy);

    for (int r = 0; r < kRows; ++r) {
        const int rowTop = gridTop - r * v.rowHeight;
        for (int col = 0; col < 7; ++col) {
            const calendar::GridCell& cell = cal.monthGrid.cells[static_cast<std::size_t>(r * 7 + col)];
            const int x = L + 15 + col * kBoxWidth;
            c.font.pointSize = v.dayPoints;
            Text(c, x, rowTop, cell.text(), dayColour(v, cell.colour, col, cal.sundayFirst));
            if (v.view || cell.colour == calendar::CellColour::Silver)
                continue;
            const PrintedPhase* phase = phaseOfDay(in.monthPhases, cell.day);
            if (!phase)
                continue;
            c.font.pointSize = 8;
            Text(c, x + 65, rowTop - v.labelDrop, PrintedPhaseTime(phase->hour, phase->minute, in.use24h), kNavy);
            const std::size_t kind = static_cast<std::size_t>(phase->kind >= 0 && phase->kind <= 3 ? phase->kind : 3);
            PictureAbove(c, x, rowTop - v.pictureDrop, in.phasePictures[kind]);
        }
    }
}

// The texts under the calendar stand in narrow columns: upright and regular.
void plainStyle(TPreviewMetafileCanvas& c)
{
    c.font.bold = false;
    c.font.italic = false;
}

// The name column of the events table: up to the next column's weekday,
// with a small gap.
constexpr int kEventNameWidth = 1000 - 285 - 25;

// `text` cut to `width` with "..." when it is wider, so that a long name
// never runs into the next column or off the page.
QString fitted(TPreviewMetafileCanvas& c, const QString& text, int width)
{
    if (c.TextWidth(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    // The longest start of the text that fits with the dots.
    qsizetype fits = 0, tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype mid = (fits + tooLong) / 2;
        if (c.TextWidth(text.left(mid) + dots) <= width)
            fits = mid;
        else
            tooLong = mid;
    }
    return text.left(fits).trimmed() + dots;
}

void eventsPart(TPreviewMetafileCanvas& c, const ReportInput& in, const MonthPageVariant& v)
{
    const CalendarReportInput& cal = in.calendar;
    const int L = cal.left;
    const int T = cal.top;
    plainStyle(c);
    c.font.pointSize = 11;
    const QString scheme = QStringLiteral("Scheme: ") + in.schemeName;
    Text(c, (kLineCentringWidth - c.TextWidth(scheme)) / 2, -T - v.textLineY, scheme, kBlack);

    c.font.pointSize = 9;
    const int step = cal.dpi == 360 ? 45 : 36;
    constexpr int kLinesPerColumn = kEventTableLines / 2;
    for (int i = 0; i < kEventTableLines; ++i) {
        const EventTableLine& e = in.events[static_cast<std::size_t>(i)];
        const int x = L + (i / kLinesPerColumn) * 1000;
        const int y = -T - v.listStart - (i % kLinesPerColumn) * step;
        Text(c, x, y, e.weekday, kNavy);
        if (e.day == QLatin1String(">>")) {
            Text(c, x + 113, y, QLatin1Char('>') + e.month, kNavy);
        } else {
            Text(c, x + 113, y, e.day, kNavy);
            Text(c, x + 175, y, e.month, kNavy);
        }
        Text(c, x + 285, y, fitted(c, e.name, kEventNameWidth), kNavy);
    }
}

void astronomyPart(TPreviewMetafileCanvas& c, const ReportInput& in, const MonthPageVariant& v)
{
    const CalendarReportInput& cal = in.calendar;
    const int L = cal.left;
    const int T = cal.top;
    plainStyle(c);
    c.font.pointSize = 11;
    Text(c, (kLineCentringWidth - c.TextWidth(in.placeText)) / 2, -T - v.textLineY, in.placeText, kBlack);

    c.font.pointSize = 10;
    const int step = cal.dpi == 360 ? 45 : 38;
    const int days = calendar::DaysInMonth(cal.year, cal.month);
    const QString month = calendar::ShortMonthName(cal.month);
    const QString year = QString::number(cal.year) + QStringLiteral(" - ");
    // The Moon's times ("Rise: ..., Transit: ..., Set: ...") are wider than
    // their column at 10 pt in most fonts: the column takes the largest size
    // at which every day's line ends before the fraction's column.
    int moonPoints = 10;
    for (; moonPoints > kSmallestMoonPoints; --moonPoints) {
        c.font.pointSize = moonPoints;
        bool fits = true;
        for (const AstroDayLine& line : in.astroDays)
            fits = fits && c.TextWidth(line.moon) <= kMoonColumnWidth;
        if (fits)
            break;
    }
    c.font.pointSize = 10;
    for (int d = 1; d <= days; ++d) {
        const int y = -T - v.listStart - (d - 1) * step;
        const Colour colour = d % 2 == 1 ? kNavy : kBlack;
        const int weekday = calendar::WeekdayOf(cal.year, cal.month, d);
        Text(c, L, y, calendar::ShortDayName(calendar::NameIndexOfWeekday(weekday)), colour);
        Text(c, L + 115, y, calendar::TwoDigits(d), colour);
        Text(c, L + 185, y, month, colour);
        Text(c, L + 285, y, year, colour);
        if (static_cast<std::size_t>(d) > in.astroDays.size())
            continue;
        const AstroDayLine& line = in.astroDays[static_cast<std::size_t>(d - 1)];
        Text(c, L + 445, y, line.sun, colour);
        c.font.pointSize = moonPoints;
        Text(c, L + 1120, y, line.moon, colour);
        c.font.pointSize = 10;
        if (line.moonFraction)
            Text(c, L + 1765, y, MoonFractionColumn(*line.moonFraction), colour);
    }
}

void monthPage(TPreviewMetafileCanvas& c, const ReportInput& in, const MonthPageVariant& v)
{
    calendarPart(c, in, v);
    if (v.below == Below::Events)
        eventsPart(c, in, v);
    else
        astronomyPart(c, in, v);
}

} // namespace

QString MoonFractionColumn(double fraction)
{
    const double percent = std::nearbyint(fraction * 100.0); // the default rounding: halves to even
    const int whole = std::isfinite(percent) ? static_cast<int>(std::clamp(percent, -99.0, 999.0)) : 0;
    return QStringLiteral("%1%").arg(whole, 3);
}

void OneMonthWithEvents(TPreviewMetafileCanvas& canvas, const ReportInput& input)
{
    monthPage(canvas, input, kEvents);
}

void OneMonthWithEventsAndView(TPreviewMetafileCanvas& canvas, const ReportInput& input)
{
    monthPage(canvas, input, kEventsView);
}

void OneMonthWithAstro(TPreviewMetafileCanvas& canvas, const ReportInput& input)
{
    monthPage(canvas, input, kAstro);
}

void OneMonthWithAstroView(TPreviewMetafileCanvas& canvas, const ReportInput& input)
{
    monthPage(canvas, input, kAstroView);
}

} // namespace print
