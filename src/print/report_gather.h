#pragma once
// Fills a report's input from what the main window owns: the settings, the
// home's sky (the astronomy module asked for the home location), the
// current scheme's events, the diary and the pictures loaded at start-up.
// The Reports tab and orvane-cli both call it, so a report prints the same
// from either.

#include "astro/astro_settings.h"
#include "calendar/calendar_settings.h"
#include "print/report_input.h"
#include "print/report_table.h"
#include "platform/date_time.h"
#include "worldtime/dst_rules.h"
#include "worldtime/location_files.h"
#include "worldtime/worldtime_settings.h"
#include "ziziv_oz.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace worldtime {
class HomeSky;
}
namespace events {
class EventBook;
class SubscribedCalendars;
struct SubscribedOccurrence;
} // namespace events
namespace personal {
class Diary;
}

namespace print {

// The principal phases of a month as the module gives them (standard local
// time) with each hour put on the home clock by the daylight-saving days of
// its year (`daysOf`) and the mode. Each phase keeps the module's day, also
// when the correction carries its hour past midnight.
[[nodiscard]] std::vector<PrintedPhase> PrintedPhasesOf(const OzMoonPhasesResult& phases,
                                                        const std::function<worldtime::DSTDays(int year)>& daysOf,
                                                        worldtime::DaylightMode dstMode);
// The same with the days of a rule.
[[nodiscard]] std::vector<PrintedPhase> PrintedPhasesOf(const OzMoonPhasesResult& phases,
                                                        const worldtime::DSTRule& rule, worldtime::DaylightMode dstMode);

// The four phase pictures of the month pages, "Backgrounds\NM3.BMP",
// "FQ3.BMP", "FM3.BMP" and "LQ3.BMP" of the program folder. A picture that
// cannot be read stays null (its phases are then marked by their time
// only) and its path is added to `missing`.
[[nodiscard]] PhaseMarkPictures ReadPhaseMarkPictures(const QString& programFolder, QStringList* missing = nullptr);

// The Moon Phases page's background: the JPEG named in the settings when
// that file exists, else "Backgrounds\Lunar Surface.JPG".
[[nodiscard]] QString MoonPhasePicturePath(const QString& programFolder, const QString& chosenPicture);

// The preferences a report reads, each owned by its subsystem; all must be
// set and outlive their use.
struct ReportPreferences {
    const calendar::CalendarSettings* calendar = nullptr;  // side panel, month pictures, week start
    const worldtime::WorldTimeSettings* worldtime = nullptr; // 24-hour clock
    const astro::AstroSettings* astro = nullptr;             // the Moon Phases page's picture
};

// What the window owns and a report reads. Each pointer may be null; what
// needs it is then left empty (no phases, Sun and Moon times or place text
// without a sky; no events without a book; no notes without a diary).
struct ReportSources {
    QString programFolder;
    ReportPreferences preferences;
    const worldtime::HomeSky* sky = nullptr;
    const events::EventBook* book = nullptr;  // its display year is the report's year
    events::SubscribedCalendars* subscribed = nullptr; // the month's occurrences join the events
    QString schemeName;
    const personal::Diary* diary = nullptr;
    PhaseMarkPictures phasePictures;          // ReadPhaseMarkPictures at start-up
};

// Puts the subscribed occurrences of a month (`monthItems`, in date/time
// order) into the event table's rows after the last row in use, one row
// each ("Team meeting (Work, 09:30)" with its weekday, day and month). When
// they are more than the free rows, the last free row says how many more
// there are ("... and 12 more"). A table without a free row is left as it is.
void AddSubscribedLines(std::array<EventTableLine, kEventTableLines>& table,
                        const std::vector<events::SubscribedOccurrence>& monthItems, bool use24h);

// Fills `input` for `report`. The Reports tab's choices are in `input`
// already: the selected year and month, resolution, font, offsets and week
// start in `input.calendar`, the planner's months and colour. `selectedDay`
// is the calendar's day (cut to the month's length) and `now` the clock's
// reading (today's mark, the place text's daylight-saving state). Only what
// the report's layout prints is computed. Returns the pictures that could
// not be read (the page is then drawn without them).
QStringList GatherReportInput(ReportInput& input, const ReportInfo& report, int selectedDay,
                              const platform::DateTimeParts& now, const ReportSources& sources);

} // namespace print
