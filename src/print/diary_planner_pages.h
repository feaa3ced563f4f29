#pragma once
// The diary and planner pages: months as vertical strips of 37 day rows
// aligned by weekday (every strip starts on a Monday, so all Mondays of the
// page share a line), with the weekend rows shaded and the rows before the
// 1st and after the last day hatched. The Monthly Diary prints the selected
// month with each day's diary note; the Yearly Planner prints 1-12 months
// from the selected one with their day numbers only.

#include "print/preview_metafile_canvas.h"
#include "print/report_input.h"

#include <QString>

#include <utility>

namespace print {

void ViewDiary(TPreviewMetafileCanvas& canvas, const ReportInput& input);
void ViewDiary360(TPreviewMetafileCanvas& canvas, const ReportInput& input);
void ViewPlanner(TPreviewMetafileCanvas& canvas, const ReportInput& input);
void ViewPlanner360(TPreviewMetafileCanvas& canvas, const ReportInput& input);

// Width of a planner month column for 1-12 months, page units (1800 for
// one month ... 150 for twelve); a count outside 1-12 counts as 12.
[[nodiscard]] int PlannerColumnWidth(int months) noexcept;

// The two lines a diary note prints on. A note of at most 128 characters
// is one line (the first). A longer one breaks after character 128 when
// character 129 is a space (which then leads the second line), else after
// the last space among its first 128 characters; without such a space the
// first line is empty and the second holds the whole note.
[[nodiscard]] std::pair<QString, QString> SplitDiaryNote(const QString& note);

// The planner's title: "Planner 2003", or "Planner 2003 - 2004" when the
// months run into the next year.
[[nodiscard]] QString PlannerTitle(int year, int startMonth, int months);

} // namespace print
