#pragma once
// What the user chose for the home place, the memorised place and the way
// times are shown. The application reads and writes them with its settings
// files.

namespace worldtime {

// How daylight saving is applied to the home clock and the places' clocks,
// stored in the settings as its number:
//   Automatic (0)  each place follows its zone where the system has one,
//                  else its daylight-saving rule;
//   Manual (1)     daylight-saving time all year;
//   None (2)       never.
// A stored number outside 0-2 is kept as it is (and written back so): it
// counts as None, and the astronomy module is given it as its number.
enum class DaylightMode { Automatic = 0, Manual = 1, None = 2 };

// Whether the places' zones and rules decide (Automatic).
[[nodiscard]] constexpr bool FollowsRules(DaylightMode mode) noexcept { return mode == DaylightMode::Automatic; }
// Whether the hour is added all year (Manual).
[[nodiscard]] constexpr bool AlwaysDaylight(DaylightMode mode) noexcept { return mode == DaylightMode::Manual; }
// Whether an hour is ever added: Automatic and Manual; None and every
// number outside 0-2 never add it.
[[nodiscard]] constexpr bool AddsDaylight(DaylightMode mode) noexcept
{
    return FollowsRules(mode) || AlwaysDaylight(mode);
}
// The mode's number, as the astronomy module takes it.
[[nodiscard]] constexpr int ModuleDaylightMode(DaylightMode mode) noexcept { return static_cast<int>(mode); }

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
