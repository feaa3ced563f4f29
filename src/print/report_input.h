#pragma once
// What every report of the Reports tab reads, as plain values: the calendar
// part (calendar_layouts.h) and what the month pages, the diary and planner
// pages and the moon phase page add to it. Tests fill it by hand; the
// program and orvane-cli fill it with GatherReportInput (report_gather.h).

#include "print/calendar_layouts.h"
#include "print/recorded_page.h"

#include <QImage>
#include <QString>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace print {

// A principal phase of the Moon as the printed pages show it: the day the
// astronomy module gives (standard local time) and the hour after the home's
// daylight-saving correction. The correction may carry the hour past
// midnight; the day stays the module's.
struct PrintedPhase {
    int kind = 0;   // 0 new moon, 1 first quarter, 2 full moon, 3 last quarter
    int day = 1;    // 1-31 of the month asked for
    int hour = 0;   // 0-23, on the home clock
    int minute = 0; // 0-59
    auto operator<=>(const PrintedPhase&) const = default;
};

// "08:15 pm" (12-hour: 0 is 12, 13-23 are 1-11, " am" below 12, " pm" from
// 12) or "20:15" (24-hour).
[[nodiscard]] QString PrintedPhaseTime(int hour, int minute, bool use24h);

// One row of the Events tab's table: empty texts for a cleared row.
struct EventTableLine {
    QString name;
    QString weekday; // "Mon" ... or "N/A"
    QString day;     // "05", or ">>" for a one-off event of another year
    QString month;   // "Mar", or the one-off event's year
    bool operator==(const EventTableLine&) const = default;
};
inline constexpr int kEventTableLines = 50;

// One day of the astronomy pages' table.
struct AstroDayLine {
    QString sun;  // rise, transit and set in the compact column style
    QString moon; // "Rise: ..., Transit: ..., Set: ..." (24-hour)
    std::optional<double> moonFraction; // illuminated, 0-1; nothing: no column
    bool operator==(const AstroDayLine&) const = default;
};

// The pictures of the four phase kinds marked in the month pages' boxes:
// new moon, first quarter, full moon, last quarter.
using PhaseMarkPictures = std::array<QImage, 4>;

// The sixteen colours of the Reports tab's colour list, in list order.
struct NamedColour {
    const char* name;
    Colour colour;
};
[[nodiscard]] std::span<const NamedColour> ReportColourList();
// The entry the list starts on (red).
inline constexpr int kDefaultReportColour = 9;
// The colour whose name is `name` (letter case ignored); nothing otherwise.
[[nodiscard]] std::optional<Colour> ReportColourNamed(const QString& name);

struct ReportInput {
    CalendarReportInput calendar; // year, month, resolution, font, offsets, grids, month picture
    bool use24h = false;          // the clock setting: phase times

    // Month pages with events or astronomy.
    std::vector<PrintedPhase> monthPhases; // the selected month's, in the module's order (at most 5)
    PhaseMarkPictures phasePictures;
    QString schemeName;                    // the current event scheme
    std::array<EventTableLine, kEventTableLines> events{}; // sorted by date, as the Events tab
    QString placeText;                     // the home place text with its zone and DST state
    std::vector<AstroDayLine> astroDays;   // day 1 of the selected month first

    // Diary and planner pages.
    std::array<QString, 31> diaryNotes{};  // the selected month's notes, day 1 first
    int plannerMonths = 12;                // 1-12 months from the selected month
    Colour plannerColour = kRed;           // the day numbers' colour

    // Moon phase page.
    std::array<std::vector<PrintedPhase>, 12> yearPhases{}; // January first
    QImage moonPhasePicture;               // the Moon Phases page's background
};

} // namespace print
