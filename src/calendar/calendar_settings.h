#pragma once
// What the user chose for the Calendar page: the week start, the month
// pictures, the small side panel and the reference date of the statistics.
// The application reads and writes them with its settings files.

#include <QDate>
#include <QString>

namespace calendar {

// The Calendar page's small panel. A stored number outside 0-4 is kept as it
// is; only PreviousMonth changes the grids beside the main month.
enum class MiniCalendar { MoonPhases = 0, PreviousMonth = 1, NextTwoMonths = 2, DailyDiary = 3, WeeklyDiary = 4 };

struct CalendarSettings {
    bool weekStartsSunday = false; // weeks start on Sunday when true, Monday when false
    int wallpapersBy = 0;          // month-picture set 1-3; see effectiveWallpaperSet()
    QString picturesFolder;        // "Pictures" "Wallpapers By:": the month-picture folder name
    MiniCalendar miniCalendar = MiniCalendar::MoonPhases;
    bool statisticsFromToday = false; // statistics counted from today (true) or from statisticsDate
    QDate statisticsDate;          // null: none stored
    bool operator==(const CalendarSettings&) const = default;
};

// The month-picture set in use: wallpapersBy when it is 1, 2 or 3 and its
// folder holds Template.jpg (`templateExists`), else 1.
[[nodiscard]] int effectiveWallpaperSet(const CalendarSettings& settings, bool templateExists);
// "Seasons_Nature_01" to "Seasons_Nature_03"; a set outside 1-3 gives set 1's folder.
[[nodiscard]] QString wallpaperFolderName(int set);

} // namespace calendar
