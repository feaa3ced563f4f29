#pragma once
// The complete VSOP87D series of the Earth (Bretagnon and Francou 1988):
// heliocentric longitude, latitude and radius referred to the mean equinox
// of date, as tables of terms. Shared by the astronomy module and the
// program's own series.

#include <cstddef>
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

// The longitude's terms again in plain doubles, for sums that must be fast
// rather than carry long double's extra digits: per power of tau, the
// amplitudes, phases and frequencies as three arrays, padded with terms of
// amplitude 0 to a multiple of kFastLanes terms.
inline constexpr std::size_t kFastLanes = 4;
struct FastTerms {
    std::span<const double> a;
    std::span<const double> b;
    std::span<const double> c;
};
using FastSeries = std::span<const FastTerms>;
[[nodiscard]] FastSeries EarthLongitudeFast() noexcept; // L0-L5, radian

} // namespace vsop87
