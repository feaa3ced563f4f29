#pragma once
// Running a report of the Reports tab: the layout of its table entry, the
// 300 or 360 variant by the resolution, in the print engine's frame.

#include "print/calendar_layouts.h"
#include "print/preview_printer.h"
#include "print/report_input.h"
#include "print/report_table.h"

namespace print {

// True for the layouts this library composes (all fourteen).
[[nodiscard]] bool ReportComposable(ReportLayout layout) noexcept;

// Draws `report`'s layout on `canvas`. Returns false, drawing nothing, for a
// layout that is not composable.
bool DrawReport(TPreviewMetafileCanvas& canvas, const ReportInfo& report, const ReportInput& input);
// The same with only the calendar part: the month pages, the diary and
// planner and the moon page then have no phases, events, astronomy or notes.
bool DrawReport(TPreviewMetafileCanvas& canvas, const ReportInfo& report, const CalendarReportInput& input);

// Composes `report` as one page on `printer` (BeginDoc, the layout, EndDoc,
// Preview). Returns false, leaving the printer untouched, for a layout that
// is not composable; an exception of the layout goes on to the caller after
// the document is ended.
bool RunReport(TPreviewPrinter& printer, const ReportInfo& report, const ReportInput& input);
bool RunReport(TPreviewPrinter& printer, const ReportInfo& report, const CalendarReportInput& input);

} // namespace print
