/*
 * Picks the month-picture set in use, and names that set's folder.
 */
#include "calendar/calendar_settings.h"

namespace calendar {

int effectiveWallpaperSet(const CalendarSettings& settings, bool templateExists)
{
    if (settings.wallpapersBy < 1 || settings.wallpapersBy > 3 || !templateExists)
        return 1;
    return settings.wallpapersBy;
}

QString wallpaperFolderName(int set)
{
    // Only a single "0" is prefixed, so set 2 gives "Seasons_Nature_02".
    if (set < 1 || set > 3)
        set = 1;
    return QLatin1String("Seasons_Nature_0") + QString::number(set);
}

} // namespace calendar
