#pragma once
// The home location: the memorised place in slot "8" of
// Data\Memorised Locations.TXT, with its zone from Data\TimeZones.TXT, in
// numbers (latitude north positive, longitude west positive, hours east of
// UTC) and with its daylight-saving rule.

#include "worldtime/dst_rules.h"
#include "worldtime/location_files.h"
#include "worldtime/place_zones.h"

#include <QString>

#include <optional>

namespace worldtime {

struct HomeLocation {
    LocationRecord record;   // as stored, for the place text
    NumericLocation numeric; // latitude, longitude, offset, zone line, rule

    [[nodiscard]] double latitudeNorthDeg() const { return numeric.latitudeNorthDeg; }
    [[nodiscard]] double longitudeWestDeg() const { return numeric.longitudeWestDeg; }
    [[nodiscard]] double utcOffsetHours() const { return numeric.utcOffsetHours; }
    [[nodiscard]] const DSTRule& rule() const { return numeric.rule; }
    // The zone of the home where Zones.TXT names one the system has (see
    // ZoneOfRecord); invalid: the rule applies.
    PlaceZone zone;

    // The daylight-saving start and end days in `year`: the zone's for that
    // year where the home has a zone, else the rule's (both 0 without a rule).
    [[nodiscard]] DSTDays dstDaysIn(int year) const
    {
        return zone.valid() ? ZoneDSTDays(zone, numeric.utcOffsetHours, year) : DSTDaysOf(numeric.rule, year);
    }
};

// Why the home could not be read.
enum class HomeLocationProblem {
    None,
    MemorisedMissing, // Data\Memorised Locations.TXT does not exist or cannot be read
    ZonesMissing,     // Data\TimeZones.TXT does not exist or cannot be read
    NoHome,           // no memorised place holds slot "8": a stand-in home is given
};

struct HomeLocationRead {
    std::optional<HomeLocation> home; // with NoHome, the stand-in of StandInHome
    HomeLocationProblem problem = HomeLocationProblem::None;
    QString path;   // the file concerned (program-folder path) when a file is missing
    QString error;  // a sentence saying why; empty when the home was read
};

// The place used as home while the memorised places hold none in the home
// slot: the first of them whose coordinates and zone read as a place, else
// Greenwich (with the zone of offset 0 and the British rule), so that the
// sun, moon and clocks still have a place to work for.
[[nodiscard]] LocationRecord StandInHome(const std::vector<LocationRecord>& memorised, const QStringList& zones);

// Reads the home of a program folder. Nothing in `home` when a file cannot
// be read; `problem`, `path` and `error` then say why. With no memorised
// place in the home slot, `home` is the stand-in, `problem` is NoHome and
// `error` says which place stands in.
[[nodiscard]] HomeLocationRead ReadHomeLocation(const QString& programFolder);

} // namespace worldtime
