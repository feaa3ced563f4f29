#include "vsop87/earth.h"

namespace vsop87 {

namespace {
#include "earth_terms.inc"
} // namespace

Series EarthLongitude() noexcept { return kLongitudeTerms; }
Series EarthLatitude() noexcept { return kLatitudeTerms; }
Series EarthRadius() noexcept { return kRadiusTerms; }

} // namespace vsop87
