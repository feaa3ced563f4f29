#include "print/report_runner.h"

#include "print/diary_planner_pages.h"
#include "print/month_pages.h"
#include "print/moon_phase_page.h"

namespace print {

bool ReportComposable(ReportLayout layout) noexcept
{
    switch (layout) {
    case ReportLayout::OneYearCalendar:
    case ReportLayout::OneMonthWithEvents:
    case ReportLayout::MoonPhaseCalendar:
    case ReportLayout::OneMonthWithAstro:
    case ReportLayout::OneMonthWithView:
    case ReportLayout::ThreeMonthNoView:
    case ReportLayout::ThreeMonthWithView:
    case ReportLayout::ThreeYearVertical:
    case ReportLayout::ThreeYearHorizontal:
    case ReportLayout::TwoYearCalendar:
    case ReportLayout::YearlyPlanner:
    case ReportLayout::OneMonthWithEventsAndView:
    case ReportLayout::OneMonthWithAstroView:
    case ReportLayout::MonthlyDiary:
        return true;
    }
    return false;
}

bool DrawReport(TPreviewMetafileCanvas& canvas, const ReportInfo& report, const ReportInput& input)
{
    const CalendarReportInput& cal = input.calendar;
    const bool at360 = cal.dpi == 360;
    switch (report.layout) {
    case ReportLayout::OneYearCalendar:
        at360 ? OneYearCalendar360Click(canvas, cal) : OneYearCalendarClick(canvas, cal);
        return true;
    case ReportLayout::OneMonthWithView: OneMonthWithViewClick(canvas, cal); return true;
    case ReportLayout::ThreeMonthNoView: ThreeMonthNoViewClick(canvas, cal); return true;
    case ReportLayout::ThreeMonthWithView: ThreeMonthWithViewBClick(canvas, cal); return true;
    case ReportLayout::ThreeYearVertical: ThreeYearVerticalClick(canvas, cal); return true;
    case ReportLayout::ThreeYearHorizontal: ThreeYearHorizontalClick(canvas, cal); return true;
    case ReportLayout::TwoYearCalendar: TwoYearCalendarBClick(canvas, cal); return true;
    case ReportLayout::OneMonthWithEvents: OneMonthWithEvents(canvas, input); return true;
    case ReportLayout::OneMonthWithEventsAndView: OneMonthWithEventsAndView(canvas, input); return true;
    case ReportLayout::OneMonthWithAstro: OneMonthWithAstro(canvas, input); return true;
    case ReportLayout::OneMonthWithAstroView: OneMonthWithAstroView(canvas, input); return true;
    case ReportLayout::MonthlyDiary:
        at360 ? ViewDiary360(canvas, input) : ViewDiary(canvas, input);
        return true;
    case ReportLayout::YearlyPlanner:
        at360 ? ViewPlanner360(canvas, input) : ViewPlanner(canvas, input);
        return true;
    case ReportLayout::MoonPhaseCalendar: MoonPhaseCalendarClick(canvas, input); return true;
    }
    return false;
}

bool DrawReport(TPreviewMetafileCanvas& canvas, const ReportInfo& report, const CalendarReportInput& input)
{
    ReportInput full;
    full.calendar = input;
    return DrawReport(canvas, report, full);
}

bool RunReport(TPreviewPrinter& printer, const ReportInfo& report, const ReportInput& input)
{
    if (!ReportComposable(report.layout))
        return false;
    ComposeReport(printer, [&](TPreviewPrinter& p) { DrawReport(p.Canvas(), report, input); });
    return true;
}

bool RunReport(TPreviewPrinter& printer, const ReportInfo& report, const CalendarReportInput& input)
{
    ReportInput full;
    full.calendar = input;
    return RunReport(printer, report, full);
}

} // namespace print
