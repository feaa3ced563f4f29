#pragma once
// Apparent geocentric positions of the Sun and the Moon, nutation and the
// Earth's rotation (Meeus, Astronomical Algorithms, 2nd ed.).

namespace oz {

struct Nutation {
    double longitudeDeg = 0.0; // Δψ
    double obliquityDeg = 0.0; // Δε
    double trueObliquityDeg = 0.0; // ε0 + Δε
};
// Nutation (ch. 22, the terms of Table 22.A down to 0.0003") and the true
// obliquity of the ecliptic (eq. 22.2).
[[nodiscard]] Nutation nutationAt(double jdTT) noexcept;

struct Ecliptic {
    double longitudeDeg = 0.0;
    double latitudeDeg = 0.0;
    double distance = 0.0; // AU for the Sun, km for the Moon
};

// Geometric heliocentric Earth from VSOP87D truncated as in Meeus Appendix III,
// turned into the apparent geocentric Sun of date (ch. 25, "higher accuracy":
// FK5 correction, nutation, aberration -20.4898"/R).
[[nodiscard]] Ecliptic apparentSun(double jdTT, const Nutation& n) noexcept;
// The same from the complete VSOP87D series: some 40 times slower, and
// better than 0.1" where the shortened series errs by up to 2".
[[nodiscard]] Ecliptic apparentSunComplete(double jdTT, const Nutation& n) noexcept;
// The apparent longitude alone (degrees, [0, 360)) from the complete
// longitude series in doubles: as apparentSunComplete's to 1e-4", in a
// fraction of its time.
[[nodiscard]] double apparentSunLongitudeComplete(double jdTT, const Nutation& n) noexcept;

// The Moon from the ELP-2000/82 terms of Meeus ch. 47 (Tables 47.A, 47.B),
// longitude corrected for nutation; distance centre to centre in km.
[[nodiscard]] Ecliptic apparentMoon(double jdTT, const Nutation& n) noexcept;

struct Equatorial {
    double rightAscensionDeg = 0.0;
    double declinationDeg = 0.0;
    double distance = 0.0; // as the ecliptic position
};
[[nodiscard]] Equatorial toEquatorial(const Ecliptic& e, double obliquityDeg) noexcept;

// Apparent sidereal time at Greenwich (eq. 12.4 plus the equation of the
// equinoxes), degrees in [0, 360).
[[nodiscard]] double apparentSiderealDeg(double jdUT, const Nutation& n) noexcept;
[[nodiscard]] double meanSiderealDeg(double jdUT) noexcept;

struct Horizontal {
    double altitudeDeg = 0.0;
    double azimuthDeg = 0.0; // from north through east, [0, 360)
};
// Altitude and azimuth from declination and local hour angle (ch. 13).
[[nodiscard]] Horizontal toHorizontal(double hourAngleDeg, double declinationDeg, double latitudeDeg) noexcept;

struct Topocentric {
    double hourAngleDeg = 0.0;
    double declinationDeg = 0.0;
};
// Parallax in right ascension and declination for an observer at sea level
// (ch. 40); distanceKm of the body from the Earth's centre.
[[nodiscard]] Topocentric topocentric(double hourAngleDeg, double declinationDeg, double distanceKm,
                                      double latitudeDeg) noexcept;

// Everything a position query needs at one instant.
struct SkyState {
    double jdUT = 0.0;
    double jdTT = 0.0;
    Nutation nutation;
    double siderealDeg = 0.0; // apparent, Greenwich
};
[[nodiscard]] SkyState skyStateAt(double jdUT) noexcept;

} // namespace oz
