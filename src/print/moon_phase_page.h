#pragma once
// The "Yearly Moon Phases" page: every principal phase of the selected year
// in two columns (January to June, July to December) under the Moon Phases
// page's picture and the home place text.

#include "print/preview_metafile_canvas.h"
#include "print/report_input.h"

#include <QString>

#include <vector>

namespace print {

// One entry of the page's phase list: a phase's four texts, or a break
// between months (an empty line) or between the columns.
struct MoonPhaseListEntry {
    enum class Kind { Phase, MonthBreak, ColumnBreak };
    Kind kind = Kind::Phase;
    QString weekday; // "Mon"
    QString date;    // "06 Jan"
    QString time;    // " at 07:05" or " at 07:05 pm"
    QString phase;   // "- New Moon", "- First Quarter", "- Full Moon", "- Last Quarter"
    bool operator==(const MoonPhaseListEntry&) const = default;
};

// The list of a year: each month's phases in the given order, a month break
// after January ... May and July ... November, a column break after June.
[[nodiscard]] std::vector<MoonPhaseListEntry> MoonPhaseList(int year, const std::array<std::vector<PrintedPhase>, 12>& phases,
                                                            bool use24h);

void MoonPhaseCalendarClick(TPreviewMetafileCanvas& canvas, const ReportInput& input);

} // namespace print
