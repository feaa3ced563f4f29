/*
 * Builds what the season calculation needs to know about the home and a season source that uses
 * it. The home's latitude, standard offset, daylight-saving rule and zone are copied into a
 * HomeSeasonPlace, either from the files of the program folder or from a home already read. The
 * source lambda asks the astronomy library for the season's moment in standard local time, then
 * moves it onto the home's clock using that year's daylight-saving days and the chosen mode.
 */
#include "events/library_seasons.h"

#include "astro/astro_library.h"
#include "worldtime/dst_rules.h"
#include "worldtime/home_location.h"

namespace events {

std::optional<HomeSeasonPlace> ReadHomeSeasonPlace(const QString& programFolder, worldtime::DaylightMode dstMode, QString* error)
{
    const worldtime::HomeLocationRead read = worldtime::ReadHomeLocation(programFolder);
    if (!read.home) {
        if (error)
            *error = read.error;
        return std::nullopt;
    }
    return HomeSeasonPlaceOf(*read.home, dstMode);
}

HomeSeasonPlace HomeSeasonPlaceOf(const worldtime::HomeLocation& home, worldtime::DaylightMode dstMode)
{
    HomeSeasonPlace out;
    out.latitudeNorthDeg = home.latitudeNorthDeg();
    out.utcOffsetHours = home.utcOffsetHours();
    out.dstMode = dstMode;
    out.rule = home.rule();
    out.zone = home.zone;
    return out;
}

worldtime::DSTDays HomeSeasonPlace::dstDaysIn(int year) const
{
    // A valid zone wins over the rule, so a home whose zone is known takes the year's
    // daylight-saving days from the zone database.
    return zone.valid() ? worldtime::ZoneDSTDays(zone, utcOffsetHours, year) : worldtime::DSTDaysOf(rule, year);
}

SeasonSource LibrarySeasonSource(const astro::AstroLibrary* library, const HomeSeasonPlace& home)
{
    // The home is captured by value and the library only by pointer, so the library must stay
    // alive as long as the source is in use.
    return [library, home](int year, int selector, int janFirstWeekday) -> std::optional<SeasonMoment> {
        if (!library || !library->loaded())
            return std::nullopt;
        // Standard time (no daylight saving); the home's is applied here.
        const std::optional<astro::SeasonTime> t = library->firstEquinox(
            year, selector, janFirstWeekday, home.utcOffsetHours,
            worldtime::ModuleDaylightMode(worldtime::DaylightMode::None));
        if (!t)
            return std::nullopt;
        // Each step of the selector moves three months on from March: selector 0 gives month 3, 1
        // gives 6, 2 gives 9 and 3 gives 12.
        const int month = 3 + 3 * selector;
        const worldtime::DSTDays days = home.dstDaysIn(year);
        const worldtime::ShiftedHour clock =
            worldtime::ApplyDST(days, home.dstMode, platform::CivilDate{year, month, t->day}, t->hour);
        // An hour added at 23:xx moves the date; it stays in the event's month.
        if (clock.date.month != month)
            return SeasonMoment{t->day, t->hour, t->minute};
        // Only the day and hour come from the shifted clock, because a whole-hour shift leaves the
        // minute unchanged.
        return SeasonMoment{clock.date.day, clock.hour, t->minute};
    };
}

} // namespace events
