#pragma once
// The complete VSOP87D series of the Earth (Bretagnon and Francou 1988):
// heliocentric longitude, latitude and radius referred to the mean equinox
// of date, as tables of terms. Shared by the astronomy module and the
// program's own series.

#include <span>

namespace vsop87 {

// One term of a series: A cos(B + C tau), tau in Julian millennia from J2000.
struct Term {
    long double a = 0; // amplitude, units of 1e-8 radian or AU
    long double b = 0; // phase, radian
    long double c = 0; // frequency, radian per Julian millennium
};

// A coordinate's series: one list of terms per power of tau, from tau^0 up.
using Series = std::span<const std::span<const Term>>;

[[nodiscard]] Series EarthLongitude() noexcept; // L0-L5, radian
[[nodiscard]] Series EarthLatitude() noexcept;  // B0-B4, radian
[[nodiscard]] Series EarthRadius() noexcept;    // R0-R5, AU

} // namespace vsop87
