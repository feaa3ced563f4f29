#pragma once
// What the user chose for the sun and moon figures and the Astronomy,
// Sundial and Moon Phases pages. The application reads and writes them with
// its settings files.

#include "astro/sun.h"

#include <QString>

namespace astro {

struct AstroSettings {
    // A stored number outside the enumerators is kept as it is (and written
    // back so); distanceShown() and twilightShown() give what the texts use.
    DistanceUnit distanceUnit = DistanceUnit::Miles;
    TwilightType twilight = TwilightType::Civil;
    bool realTime = false;         // "Real-Time Astronomy": some lines refresh every second
    bool disableSundial = false;   // the sundial is not drawn
    bool bigSundial = false;       // "Use Enlarged Sundial"
    bool solarEvent = false;       // "Countdown Solar Event"
    QString astronomyImage;        // full paths of the pages' pictures
    QString moonPhaseImage;
    QString skyAddress;            // the Astronomy pages' two web links
    QString nasaAddress;
    bool operator==(const AstroSettings&) const = default;

    // Out of range: miles.
    [[nodiscard]] DistanceUnit distanceShown() const noexcept { return DistanceUnitFromSetting(int(distanceUnit)); }
    // Out of range: civil.
    [[nodiscard]] TwilightType twilightShown() const noexcept { return TwilightTypeFromSetting(int(twilight)); }
};

} // namespace astro
