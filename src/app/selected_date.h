#pragma once
// The Calendar page's selected date and its refresh, `DateTimePicker1Change`:
// one call that works out everything the page shows for a date, in the
// order the page is redrawn: the side panel's small grid, the year, the
// month picture, the weekday headers and the 42 cells, the home's
// daylight-saving days of the year, the statistics lines, the sun and moon
// lines, the events of the year with the event and next-event lines, and
// the diary headings.
//
// The object keeps what lasts between refreshes: the selected date, whether
// it was picked from the grid since the last return to today, the month
// whose picture is shown and the picker's previous date.

#include "app/settings.h"
#include "astro/sun.h"
#include "astro/sun_texts.h"
#include "calendar/day_statistics.h"
#include "calendar/month_grid.h"
#include "calendar/month_picture.h"
#include "events/occurrences.h"
#include "platform/date_time.h"
#include "worldtime/dst_rules.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace astro {
class AstroLibrary;
} // namespace astro
namespace worldtime {
class HomeSky;
} // namespace worldtime

namespace events {
class EventBook;
class SubscribedYears;
} // namespace events

namespace app {

// The modifier key held while the date changed.
enum class SunLineModifier { None, Shift, Ctrl, Alt };

// Which form the Calendar page's sun line takes on a refresh.
enum class SunLineKind {
    Countdown, // the countdown to the next sun event of the day
    Modifier,  // the form chosen by the modifier key
    Tick,      // left to the clock tick: the live sunrise line of today
};

// Countdown when the option is on and the selected date is the reference
// date; else the modifier's form when the selected date is not the
// reference date or was picked from the grid; else the tick's line.
[[nodiscard]] SunLineKind ChooseSunLine(bool countdownOn, bool selectedIsReference, bool pickedFromGrid);

// The sun line of a date in the form a modifier picks:
//   Shift: "Sunrise: 07:58, Transit: 12:03, Sunset: 16:09"
//   Ctrl:  "Rise: 07:58 (128° SE), Set: 16:09 (232° SW)" (azimuths rounded,
//          right-aligned in three characters)
//   Alt:   "Rise: 07:58, " + the module's note + ", Set: 16:09"
//   None:  "Rise: 07:58, Set: 16:09, Twilight: 07:20, 16:47" with the
//          twilight length in hours (0: "Twilight: N/A"); a start before
//          midnight or an end at or after midnight reads "N/A".
// A constant day or night reads "Sun constantly above horizon!" (or
// "below"); an event missing that day reads "N/A" where its time stands.
[[nodiscard]] QString CalendarSunLine(const astro::SunDayTimes& day, SunLineModifier modifier, double twilightHours,
                                      bool use24h);

// The statistics reference: today with "From Today" (or no chosen date),
// else the chosen date.
[[nodiscard]] platform::CivilDate StatisticsReference(const Settings& settings, const platform::CivilDate& today);

// Everything the Calendar page shows after one refresh.
// The mark under a grid day that an event of the chosen scheme falls on.
inline const QColor kSchemeEventMark{128, 0, 0};

struct DayPanel {
    // 1. The side panel's small grid: the previous month for side panel
    // choice 1, the next month otherwise.
    calendar::MonthGrid miniGrid;
    QString miniTitle;          // "June 2003"
    QStringList miniHeaders;    // "M", "Tu", ...
    // 2.
    platform::CivilDate selected;
    int selectedWeekday = 0;    // 0 Monday
    int previousMonth = 0, previousYear = 0;
    int nextMonth = 0, nextYear = 0;
    // 3. The year choosers and the Events tab's year label.
    int year = 0;
    // 4. The month picture: its path (program folder joined), whether this
    // refresh loads it, and whether the file is missing (the program's stop).
    QString picturePath;
    bool pictureReloaded = false;
    bool pictureMissing = false;
    // 5, 6.
    QStringList headers;        // "Mo" ... "Su" or "Su" ... "Sa"
    calendar::MonthGrid grid;
    // 7. The home's daylight-saving start and end days of the selected year.
    worldtime::DSTDays dstDays;
    // 8. The picker's month or year changed: the moon phase list is due
    // (when the side panel shows it).
    bool monthChanged = false;
    // 9.
    platform::CivilDate reference;
    calendar::DayStatistics statistics;
    bool daysFromModule = false; // false: counted without the module
    // 10.
    SunLineKind sunLineKind = SunLineKind::Tick;
    QString sunLine;            // empty without the module
    QString moonLine;           // "R: 07:58  T: 13:10  S: 18:22"; empty without the module
    // 11. The events of the selected year sorted by date, with the lines of
    // the selected day (none without an event book); the subscribed
    // calendars' occurrences count as events of the day after the scheme's
    // own. `dayMarks`: for each of the grid's cells kSchemeEventMark where
    // an event of the scheme falls on its day, else the colour of the first
    // subscribed occurrence on its day, invalid where there is none.
    // `cellNotes`: for each cell the names of the selected year's dated
    // events on its day, for the cells' accessible names.
    std::optional<events::OccurrenceTable> events;
    events::NextEventLines eventLines;
    std::array<QColor, calendar::kGridCells> dayMarks{};
    std::array<QStringList, calendar::kGridCells> cellNotes{};
    // 12. The daily heading and the seven headings of its Monday-to-Sunday week.
    QString diaryHeading;
    std::array<QString, 7> weekHeadings;
    // 13. The picker's text, "dd MMMM yyyy".
    QString pickerText;
    bool pickedFromGrid = false;
};

// The settings a refresh reads.
struct DayPanelSettings {
    bool use24h = false;
    bool sundayFirst = false;
    bool countdownSolarEvent = false;
    bool showSaints = false;
    calendar::MiniCalendar miniCalendar = calendar::MiniCalendar::MoonPhases;
    int pictureSet = 1;                   // 1-3
    astro::TwilightType twilight = astro::TwilightType::Civil;
    std::optional<platform::CivilDate> chosenReference; // none: "From Today"
};
[[nodiscard]] DayPanelSettings DayPanelSettingsOf(const Settings& settings, int pictureSet);

// What a refresh asks: every pointer may be null, and what needs it is
// then left out: without the module the day count is plain day arithmetic
// and the sun and moon lines are empty; without a home (no sky) the month
// picture is the northern one and there are no daylight-saving days; without
// an event book there are no events.
struct DayPanelSources {
    QString programFolder;                        // for the month picture
    const astro::AstroLibrary* library = nullptr; // `DateDifference`
    const worldtime::HomeSky* sky = nullptr;          // the home, its sun and moon
    events::EventBook* book = nullptr;            // the current scheme's events
    events::SubscribedYears* subscribed = nullptr; // the subscribed and own calendars that are on
};

class SelectedDate {
public:
    SelectedDate(DayPanelSources sources, DayPanelSettings settings);

    void setSettings(const DayPanelSettings& settings) { m_settings = settings; }
    [[nodiscard]] const DayPanelSettings& settings() const { return m_settings; }

    [[nodiscard]] const platform::CivilDate& date() const { return m_date; }
    // Sets the picker's date, kept within 1 January 1753 to 31 December 2150.
    void setDate(const platform::CivilDate& date);
    // A left click on cell 1-42 of `grid` (the last refresh's): selects that
    // day of the selected month and marks the date as picked from the grid.
    // A cell of the previous or next month selects nothing: false.
    bool clickCell(const calendar::MonthGrid& grid, int cellNumber);
    // The right click and the go-to-today command: today, no longer picked
    // from the grid.
    void returnToToday(const platform::CivilDate& today);
    [[nodiscard]] bool pickedFromGrid() const { return m_pickedFromGrid; }
    [[nodiscard]] int shownPictureMonth() const { return m_picture.ShownPictureMonth(); }

    // `DateTimePicker1Change` at the moment `now` (local clock), with the
    // modifier key held during the change.
    [[nodiscard]] DayPanel refresh(const QDateTime& now, SunLineModifier modifier = SunLineModifier::None);

private:
    DayPanelSources m_sources;
    DayPanelSettings m_settings;
    platform::CivilDate m_date{2003, 1, 1};
    bool m_pickedFromGrid = false;
    calendar::MonthPictureState m_picture;
    QString m_picturePath;
    std::optional<platform::CivilDate> m_previousPickerDate;
};

} // namespace app
