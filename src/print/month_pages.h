#pragma once
// The month pages with events or astronomy: one month as a large boxed
// calendar with the Moon's principal phases marked in their day boxes,
// followed by the Events tab's table or a table of the days' Sun and Moon
// times. The "View" variants lay the month picture under the boxes and mark
// no phases.

#include "print/preview_metafile_canvas.h"
#include "print/report_input.h"

namespace print {

void OneMonthWithEvents(TPreviewMetafileCanvas& canvas, const ReportInput& input);
void OneMonthWithEventsAndView(TPreviewMetafileCanvas& canvas, const ReportInput& input);
void OneMonthWithAstro(TPreviewMetafileCanvas& canvas, const ReportInput& input);
void OneMonthWithAstroView(TPreviewMetafileCanvas& canvas, const ReportInput& input);

// The illuminated fraction as the astronomy pages print it: per cent rounded
// to the nearest whole number (halves to the even one), right-aligned in
// three characters, then "%" (" 45%").
[[nodiscard]] QString MoonFractionColumn(double fraction);

} // namespace print
