#pragma once
// What the user chose for the home place, the memorised place and the way
// times are shown. The application reads and writes them with its settings
// files.

namespace worldtime {

// How daylight saving is applied. A stored number outside 0-2 is kept as it
// is and passed on as its number.
enum class DaylightMode { Automatic = 0, Manual = 1, None = 2 };

struct WorldTimeSettings {
    int locationCode = 0;          // home location: index within its region list
    int continent = 0;             // home location's region list
    int memLocation = 0;           // memorised location index
    int memContinent = 0;          // memorised location's region list
    DaylightMode daylight = DaylightMode::Automatic;
    bool clock24Hour = false;      // times as "hh:mm:ss" rather than "h:mm:ss am/pm"
    bool operator==(const WorldTimeSettings&) const = default;
};

} // namespace worldtime
