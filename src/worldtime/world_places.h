#pragma once
// The eight world places (the memorised locations) and what the world
// clocks show of them at one moment: captions, distance from home, the
// day's sunrise and twilight, local date and time, the difference from the
// home place and the day state.

#include "astro/sun.h"
#include "platform/date_time.h"
#include "worldtime/dst_rules.h"
#include "worldtime/location_files.h"
#include "worldtime/place_zones.h"
#include "worldtime/world_clocks.h"

#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

namespace astro {
class AstroLibrary;
}

namespace worldtime {

struct WorldPlace {
    LocationRecord record;
    NumericLocation numeric;
    QString caption;     // City, Country (shortened at 21 characters)
    QString coordinates; // 51.51° N, 0.13° W
    QString offsetText;  // characters 2-7 of the zone line: "+05.50"
    DSTDays dstDays;     // this year's rule days
    bool home = false;   // slot "8"
    PlaceZone zone;      // from Zones.TXT; invalid: the stored rule applies
};

// The places of Memorised Locations.TXT (at most eight), with their rule
// days for `year`.
[[nodiscard]] std::vector<WorldPlace> WorldPlacesOf(const std::vector<LocationRecord>& memorised,
                                                    const QStringList& zones, int year);

// Gives each place the zone the index names for it, where the system has
// that zone and it agrees with the place's standard offset. A zone one of
// `earlier` already has is shared with it, readings worked out included.
void AttachZones(std::vector<WorldPlace>& places, const ZoneIndex& index,
                 const std::vector<WorldPlace>& earlier = {});

// What a place's time comes from: its zone's identifier, or "rule".
[[nodiscard]] QString TimeSourceText(const WorldPlace& place);

struct WorldClockSettings {
    bool use24h = true;
    // Miles; any other unit (or a stored number outside the units) kilometres.
    astro::DistanceUnit distanceType = astro::DistanceUnit::Miles;
    astro::TwilightType twilight = astro::TwilightType::Civil;
    DaylightMode dstMode = DaylightMode::Automatic;
};

// What the Location, Clock Faces and Sundial pages show of one place.
struct WorldPlaceView {
    QString caption;
    QString coordinates;
    QString zoneCaption;     // "TZ: +01.00, 212 miles"
    QString clockZoneCaption; // "TZ: +01.00; +1 hrs 0 mins"
    QString sunrise;         // column style, "Above"/"Below", or "" without the module
    QString twilight;        // "Twilight: 06:12, 18:40"; "" when there is none
    QString date;            // "Sat 12 Dec 2026"
    QString time;            // clock text
    QString difference;      // from the home place, short style
    DayState dayState = DayState::Night;
    bool inDst = false;
    bool fromZone = false;   // the time came from the zone database
    ClockDifference dif;     // for the analog clock
    PlaceTime placeTime;
    long distance = 0;
    int offsetSeconds = 0;   // the place's offset from UTC at this moment, daylight saving included
    // The sun's rise, transit and set of the place's day on its clock, read
    // at `sunOffsetSeconds`; none on a day without the event or without the module.
    std::optional<QTime> sunRise, sunTransit, sunSet;
    int sunOffsetSeconds = 0;
};

// Computes every place's view at `now`, the home's local clock. Without the
// astronomy module the distances are 0 and the sun texts empty.
//
// In the rule mode a place with a zone takes its offset and daylight-saving
// state from the zone at the moment `now` stands for; the others apply
// their stored rule to their own standard date and hour. "Always" and
// "never" apply to every place's standard offset.
[[nodiscard]] std::vector<WorldPlaceView> UpdateWorldClocks(const std::vector<WorldPlace>& places,
                                                            const QDateTime& now, const WorldClockSettings& settings,
                                                            const astro::AstroLibrary* library);

// The compared place's strip of the Compare Locations window: cell k is the
// place's clock at the moment the home's clock reads k:00 on the date of
// `now` (the current hour's cell: at `now` itself), each read from the zone
// or rule in force at that moment, so a day on which either place changes
// its clocks shows the change where it falls. The current cell is `now`'s
// hour.
[[nodiscard]] HourStrip CompareStrip(const std::vector<WorldPlace>& places, std::size_t compared,
                                     const QDateTime& now, const WorldClockSettings& settings);

} // namespace worldtime
