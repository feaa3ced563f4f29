#pragma once
// The seasons of the calculated events from the astronomy module, in the
// local time of the home location.

#include "events/calculated_events.h"
#include "worldtime/location_files.h"
#include "worldtime/place_zones.h"
#include "worldtime/worldtime_settings.h"

#include <QString>

#include <optional>

namespace astro {
class AstroLibrary;
}

namespace worldtime {
struct HomeLocation;
}

namespace events {

// What the seasons need to know of the home location.
struct HomeSeasonPlace {
    double latitudeNorthDeg = 0; // below 0: the southern hemisphere's season names
    double utcOffsetHours = 0;   // standard time, hours east of UTC
    worldtime::DaylightMode dstMode = worldtime::DaylightMode::Automatic;
    worldtime::DSTRule rule;
    // The home's zone where it has one the system knows: its daylight-saving
    // days of a year then come from the zone database, not from the rule.
    worldtime::PlaceZone zone;
    [[nodiscard]] bool southern() const { return latitudeNorthDeg < 0; }
    [[nodiscard]] worldtime::DSTDays dstDaysIn(int year) const;
};

// The home of the program folder: the memorised place in slot "8" of
// Data\Memorised Locations.TXT with its zone from Data\TimeZones.TXT, and
// the daylight-saving mode of the settings. Nothing when the files hold no
// home; `error` then says why.
[[nodiscard]] std::optional<HomeSeasonPlace> ReadHomeSeasonPlace(const QString& programFolder, worldtime::DaylightMode dstMode,
                                                                 QString* error = nullptr);
// The same of a home already read.
[[nodiscard]] HomeSeasonPlace HomeSeasonPlaceOf(const worldtime::HomeLocation& home, worldtime::DaylightMode dstMode);

// A season source asking the module's `FirstEquinox` for standard local
// time and putting the result on the home's clock with its daylight-saving
// days of that year (its zone's, else its rule's) and mode (the module itself knows no rule). The module must outlive
// the source; a module that is not loaded gives no seasons.
[[nodiscard]] SeasonSource LibrarySeasonSource(const astro::AstroLibrary* library, const HomeSeasonPlace& home);

} // namespace events
