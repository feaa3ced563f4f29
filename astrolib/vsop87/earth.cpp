/*
 * Turns the long double term tables of the included file into double arrays while compiling,
 * padded with zero terms, and hands out both kinds as spans with one entry per power of tau.
 */
#include "vsop87/earth.h"

#include <array>
#include <cstddef>

namespace vsop87 {

namespace {
#include "earth_terms.inc"

// A table of terms turned into doubles when the program is compiled.
template <std::size_t N>
struct FastTable {
    // N rounded up to a multiple of kFastLanes: 7 terms take 8 slots, and the extra slots keep the
    // zeros from value initialisation, so they add nothing to a sum.
    static constexpr std::size_t kSize = (N + kFastLanes - 1) / kFastLanes * kFastLanes;
    std::array<double, kSize> a{};
    std::array<double, kSize> b{};
    std::array<double, kSize> c{};
};

template <std::size_t N>
constexpr FastTable<N> toFast(const Term (&terms)[N])
{
    FastTable<N> out;
    for (std::size_t i = 0; i < N; ++i) {
        out.a[i] = static_cast<double>(terms[i].a);
        out.b[i] = static_cast<double>(terms[i].b);
        out.c[i] = static_cast<double>(terms[i].c);
    }
    return out;
}

template <std::size_t N>
constexpr FastTerms spans(const FastTable<N>& t)
{
    return {t.a, t.b, t.c};
}

constexpr auto kL0Fast = toFast(kL0);
constexpr auto kL1Fast = toFast(kL1);
constexpr auto kL2Fast = toFast(kL2);
constexpr auto kL3Fast = toFast(kL3);
constexpr auto kL4Fast = toFast(kL4);
constexpr auto kL5Fast = toFast(kL5);
constexpr FastTerms kLongitudeFast[] = {spans(kL0Fast), spans(kL1Fast), spans(kL2Fast),
                                        spans(kL3Fast), spans(kL4Fast), spans(kL5Fast)};
// Both forms of the longitude must offer the same powers of tau, L0 to L5.
static_assert(std::size(kLongitudeFast) == std::size(kLongitudeTerms));
} // namespace

Series EarthLongitude() noexcept { return kLongitudeTerms; }
Series EarthLatitude() noexcept { return kLatitudeTerms; }
Series EarthRadius() noexcept { return kRadiusTerms; }
FastSeries EarthLongitudeFast() noexcept { return kLongitudeFast; }

} // namespace vsop87
