/*
 * Builds the year's principal Moon phases as a flat list of texts and break markers, then draws
 * that list on the yearly Moon phases page. MoonPhaseList turns each month's PrintedPhase entries
 * into weekday, date, time and phase texts and puts break entries between the months.
 * MoonPhaseCalendarClick draws the title, the picture and the place text. It then walks the list,
 * moving down one step per phase and per month break, jumping back to the top of a second column
 * at the column break, and switching colour at each month break.
 */
#include "print/moon_phase_page.h"

#include "calendar/calendar_arith.h"
#include "print/page_drawing.h"
#include "print/print_colours.h"

namespace print {

namespace {

using namespace drawing;

// Kinds 0 to 2 have their own names; any other value, negative ones included, prints as Last
// Quarter.
QString phaseName(int kind)
{
    switch (kind) {
    case 0: return QStringLiteral("- New Moon");
    case 1: return QStringLiteral("- First Quarter");
    case 2: return QStringLiteral("- Full Moon");
    default: return QStringLiteral("- Last Quarter");
    }
}

} // namespace

std::vector<MoonPhaseListEntry> MoonPhaseList(int year, const std::array<std::vector<PrintedPhase>, 12>& phases,
                                              bool use24h)
{
    using Kind = MoonPhaseListEntry::Kind;
    std::vector<MoonPhaseListEntry> list;
    // The year's first weekday is worked out once and passed to each month's first-weekday
    // computation.
    const int janFirst = calendar::FirstWeekdayOfYear(year);
    for (int m = 1; m <= 12; ++m) {
        const int first = calendar::FirstWeekdayOfMonth(year, m, janFirst);
        for (const PrintedPhase& p : phases[static_cast<std::size_t>(m - 1)]) {
            MoonPhaseListEntry e;
            e.weekday = calendar::ShortDayName(calendar::NameIndexOfWeekday(calendar::WeekdayOfMonthDay(first, p.day)));
            e.date = calendar::TwoDigits(p.day) + QLatin1Char(' ') + calendar::ShortMonthName(m);
            e.time = QStringLiteral(" at ") + PrintedPhaseTime(p.hour, p.minute, use24h);
            e.phase = phaseName(p.kind);
            list.push_back(e);
        }
        // December gets no break, so a year has eleven break entries: one column break after June
        // and ten month breaks.
        if (m < 12)
            list.push_back({m == 6 ? Kind::ColumnBreak : Kind::MonthBreak, {}, {}, {}, {}});
    }
    return list;
}

void MoonPhaseCalendarClick(TPreviewMetafileCanvas& c, const ReportInput& in)
{
    using Kind = MoonPhaseListEntry::Kind;
    const CalendarReportInput& cal = in.calendar;
    const int L = cal.left;
    const int T = cal.top;
    StartFont(c, cal.fontFamily, cal.dpi, 30, true, true);
    Text(c, L, -T, QStringLiteral("Moon Phases ") + QString::number(cal.year), kBlack);
    c.StretchDraw({L, -T - 200, L + 1900, -T - 1545}, in.moonPhasePicture);

    c.pen.colour = kBlack;
    c.font.pointSize = 10;
    // The place text is centred across a fixed width of 2060 units from x 0, whatever the left
    // margin is.
    Text(c, (2060 - c.TextWidth(in.placeText)) / 2, -T - 1585, in.placeText, kBlack);

    c.font.pointSize = 9;
    // Line spacing in page units is wider when the calendar is laid out at 360 dpi.
    const int step = cal.dpi == 360 ? 38 : 30;
    // Text y values are negative because the page's y axis runs upwards; the list starts below the
    // picture, whose lower edge is at -T - 1545.
    const int top = -T - 1675;
    int x = L;
    int y = top;
    Colour colour = kNavy;
    for (const MoonPhaseListEntry& e : MoonPhaseList(cal.year, in.yearPhases, in.use24h)) {
        switch (e.kind) {
        case Kind::ColumnBreak:
            x = L + (in.use24h ? 1130 : 1075);
            y = top;
            break;
        case Kind::MonthBreak:
            y -= step;
            // The column break does not switch colour. January is navy and June is black, so July
            // stays black and August turns navy.
            colour = colour == kBlack ? kNavy : kBlack;
            break;
        case Kind::Phase:
            Text(c, x, y, e.weekday, colour);
            Text(c, x + 105, y, e.date, colour);
            Text(c, x + 250, y, e.time, colour);
            Text(c, x + (in.use24h ? 445 : 520), y, e.phase, colour);
            y -= step;
            break;
        }
    }
}

} // namespace print
