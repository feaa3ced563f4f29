// Principal moon phases (Meeus ch. 49) and equinoxes and solstices
// (Meeus ch. 27).

#include "almanac.h"
#include "ephemeris.h"
#include "oz_math.h"

#include <cmath>

namespace oz {

namespace {

// Coefficients of sin(arg) in days; arg = d·M + mp·M' + f·F (+ Ω when om),
// scaled by E^|d|.
struct PhaseTerm {
    double coefficient;
    signed char m, mp, f, om;
};

constexpr PhaseTerm kNewMoon[] = {
    {-0.40720, 0, 1, 0, 0}, {0.17241, 1, 0, 0, 0},  {0.01608, 0, 2, 0, 0},   {0.01039, 0, 0, 2, 0},
    {0.00739, -1, 1, 0, 0}, {-0.00514, 1, 1, 0, 0}, {0.00208, 2, 0, 0, 0},   {-0.00111, 0, 1, -2, 0},
    {-0.00057, 0, 1, 2, 0}, {0.00056, 1, 2, 0, 0},  {-0.00042, 0, 3, 0, 0},  {0.00042, 1, 0, 2, 0},
    {0.00038, 1, 0, -2, 0}, {-0.00024, -1, 2, 0, 0}, {-0.00017, 0, 0, 0, 1}, {-0.00007, 2, 1, 0, 0},
    {0.00004, 0, 2, -2, 0}, {0.00004, 3, 0, 0, 0},  {0.00003, 1, 1, -2, 0},  {0.00003, 0, 2, 2, 0},
    {-0.00003, 1, 1, 2, 0}, {0.00003, -1, 1, 2, 0}, {-0.00002, -1, 1, -2, 0}, {-0.00002, 1, 3, 0, 0},
    {0.00002, 0, 4, 0, 0},
};
constexpr PhaseTerm kFullMoon[] = {
    {-0.40614, 0, 1, 0, 0}, {0.17302, 1, 0, 0, 0},  {0.01614, 0, 2, 0, 0},   {0.01043, 0, 0, 2, 0},
    {0.00734, -1, 1, 0, 0}, {-0.00515, 1, 1, 0, 0}, {0.00209, 2, 0, 0, 0},   {-0.00111, 0, 1, -2, 0},
    {-0.00057, 0, 1, 2, 0}, {0.00056, 1, 2, 0, 0},  {-0.00042, 0, 3, 0, 0},  {0.00042, 1, 0, 2, 0},
    {0.00038, 1, 0, -2, 0}, {-0.00024, -1, 2, 0, 0}, {-0.00017, 0, 0, 0, 1}, {-0.00007, 2, 1, 0, 0},
    {0.00004, 0, 2, -2, 0}, {0.00004, 3, 0, 0, 0},  {0.00003, 1, 1, -2, 0},  {0.00003, 0, 2, 2, 0},
    {-0.00003, 1, 1, 2, 0}, {0.00003, -1, 1, 2, 0}, {-0.00002, -1, 1, -2, 0}, {-0.00002, 1, 3, 0, 0},
    {0.00002, 0, 4, 0, 0},
};
constexpr PhaseTerm kQuarter[] = {
    {-0.62801, 0, 1, 0, 0}, {0.17172, 1, 0, 0, 0},   {-0.01183, 1, 1, 0, 0},  {0.00862, 0, 2, 0, 0},
    {0.00804, 0, 0, 2, 0},  {0.00454, -1, 1, 0, 0},  {0.00204, 2, 0, 0, 0},   {-0.00180, 0, 1, -2, 0},
    {-0.00070, 0, 1, 2, 0}, {-0.00040, 0, 3, 0, 0},  {-0.00034, -1, 2, 0, 0}, {0.00032, 1, 0, 2, 0},
    {0.00032, 1, 0, -2, 0}, {-0.00028, 2, 1, 0, 0},  {0.00027, 1, 2, 0, 0},   {-0.00017, 0, 0, 0, 1},
    {-0.00005, -1, 1, -2, 0}, {0.00004, 0, 2, 2, 0}, {-0.00004, 1, 1, 2, 0},  {0.00004, -2, 1, 0, 0},
    {0.00003, 1, 1, -2, 0}, {0.00003, 3, 0, 0, 0},   {0.00002, 0, 2, -2, 0},  {0.00002, -1, 1, 2, 0},
    {-0.00002, 1, 3, 0, 0},
};

// Planetary arguments A1-A14: constant, rate per lunation, coefficient.
struct PlanetaryTerm {
    double a0, ak, coefficient;
};
constexpr PlanetaryTerm kPlanetary[] = {
    {299.77, 0.107408, 0.000325}, {251.88, 0.016321, 0.000165}, {251.83, 26.651886, 0.000164},
    {349.42, 36.412478, 0.000126}, {84.66, 18.206239, 0.000110}, {141.74, 53.303771, 0.000062},
    {207.14, 2.453732, 0.000060}, {154.84, 7.306860, 0.000056}, {34.52, 27.261239, 0.000047},
    {207.19, 0.121824, 0.000042}, {291.34, 1.844379, 0.000040}, {161.72, 24.198154, 0.000037},
    {239.56, 25.513099, 0.000035}, {331.55, 3.592518, 0.000023},
};

constexpr double kSynodicMonth = 29.530588861;

} // namespace

double moonPhaseJDE(double k) noexcept
{
    const double t = k / 1236.85;
    const double t2 = t * t;
    double jde = 2451550.09766 + kSynodicMonth * k + t2 * (0.00015437 + t * (-0.000000150 + t * 0.00000000073));
    const double e = 1.0 - t * (0.002516 + 0.0000074 * t);
    const double m = (2.5534 + 29.10535670 * k + t2 * (-0.0000014 - 0.00000011 * t)) * kDegToRad;
    const double mp = (201.5643 + 385.81693528 * k + t2 * (0.0107582 + t * (0.00001238 - 0.000000058 * t))) * kDegToRad;
    const double f = (160.7108 + 390.67050284 * k + t2 * (-0.0016118 + t * (-0.00000227 + 0.000000011 * t))) * kDegToRad;
    const double om = (124.7746 - 1.56375588 * k + t2 * (0.0020672 + 0.00000215 * t)) * kDegToRad;

    const double fraction = k - std::floor(k);
    const int quarter = static_cast<int>(std::lround(fraction * 4.0)) % 4;
    const PhaseTerm* terms = quarter == 0 ? kNewMoon : quarter == 2 ? kFullMoon : kQuarter;
    const double eFactor[4] = {1.0, e, e * e, e * e * e};
    for (int i = 0; i < 25; ++i) {
        const PhaseTerm& p = terms[i];
        const double arg = p.m * m + p.mp * mp + p.f * f + p.om * om;
        jde += p.coefficient * eFactor[p.m < 0 ? -p.m : p.m] * std::sin(arg);
    }
    if (quarter == 1 || quarter == 3) {
        const double w = 0.00306 - 0.00038 * e * std::cos(m) + 0.00026 * std::cos(mp) - 0.00002 * std::cos(mp - m)
                         + 0.00002 * std::cos(mp + m) + 0.00002 * std::cos(2.0 * f);
        jde += quarter == 1 ? w : -w;
    }
    for (const PlanetaryTerm& p : kPlanetary) {
        double a = p.a0 + p.ak * k;
        if (&p == &kPlanetary[0])
            a -= 0.009173 * t2;
        jde += p.coefficient * sinDeg(a);
    }
    return jde;
}

namespace {

double phaseUT(double k) noexcept
{
    const double jde = moonPhaseJDE(k);
    return jde - deltaTDays(jde);
}

} // namespace

PhaseEvent firstPhaseAtOrAfter(double jdUT) noexcept
{
    // Quarter steps from a few before the estimate; the first not earlier wins.
    double k = std::floor((jdUT - 2451550.09766) / kSynodicMonth * 4.0) / 4.0 - 0.5;
    for (int i = 0; i < 12; ++i, k += 0.25) {
        const double t = phaseUT(k);
        if (t >= jdUT) {
            const double fraction = k - std::floor(k);
            return {static_cast<int>(std::lround(fraction * 4.0)) % 4, t};
        }
    }
    return {0, phaseUT(k)}; // not reached: twelve quarters span three lunations
}

double lastNewMoonAtOrBefore(double jdUT) noexcept
{
    double k = std::floor((jdUT - 2451550.09766) / kSynodicMonth) + 2.0;
    for (int i = 0; i < 6; ++i, k -= 1.0) {
        const double t = phaseUT(k);
        if (t <= jdUT)
            return t;
    }
    return phaseUT(k);
}

namespace {

// Table 27.C: A, B (degrees), C (degrees per century).
struct SeasonTerm {
    double a, b, c;
};
constexpr SeasonTerm kSeasonTerms[] = {
    {485, 324.96, 1934.136}, {203, 337.23, 32964.467}, {199, 342.08, 20.186},   {182, 27.85, 445267.112},
    {156, 73.14, 45036.886}, {136, 171.52, 22518.443}, {77, 222.54, 65928.934}, {74, 296.72, 3034.906},
    {70, 243.58, 9037.513},  {58, 119.81, 33718.147},  {52, 297.17, 150.678},   {50, 21.02, 2281.226},
    {45, 247.54, 29929.562}, {44, 325.15, 31555.956},  {29, 60.93, 4443.417},   {18, 155.12, 67555.328},
    {17, 288.79, 4562.452},  {16, 198.04, 62894.029},  {14, 199.76, 31436.921}, {12, 95.39, 14577.848},
    {12, 287.11, 31931.756}, {12, 320.81, 34777.259},  {9, 227.73, 1222.114},   {8, 15.45, 16859.074},
};

// Table 27.B (years 1000-3000): mean instants, Y = (year - 2000) / 1000.
constexpr double kMeanSeason[4][5] = {
    {2451623.80984, 365242.37404, 0.05169, -0.00411, -0.00057},
    {2451716.56767, 365241.62603, 0.00325, 0.00888, -0.00030},
    {2451810.21715, 365242.01767, -0.11575, 0.00337, 0.00078},
    {2451900.05952, 365242.74049, -0.06223, -0.00823, 0.00032},
};

} // namespace

double seasonJDUT(int year, int selector) noexcept
{
    const double y = (year - 2000) / 1000.0;
    const double* c = kMeanSeason[selector & 3];
    const double jde0 = c[0] + y * (c[1] + y * (c[2] + y * (c[3] + y * c[4])));
    const double t = centuries(jde0);
    const double w = (35999.373 * t - 2.47) * kDegToRad;
    const double dLambda = 1.0 + 0.0334 * std::cos(w) + 0.0007 * std::cos(2.0 * w);
    double s = 0.0;
    for (const SeasonTerm& k : kSeasonTerms)
        s += k.a * cosDeg(k.b + k.c * t);
    double jde = jde0 + 0.00001 * s / dLambda;

    // The instant where the apparent longitude from the complete series is
    // the season's: one Newton step with the Sun's mean rate (Meeus ch. 27,
    // end: 58 days per radian) lands within a few seconds, and the secant
    // through the two longitudes then lands within a millisecond, since the
    // Sun's motion bends by some 6e-4 degree per day squared over a
    // distance of minutes. The nutation is taken at each instant.
    const double targetDeg = 90.0 * (selector & 3);
    const auto offsetDeg = [targetDeg](double jdTT) {
        return signedDeg(apparentSunLongitudeComplete(jdTT, nutationAt(jdTT)) - targetDeg);
    };
    const double a = jde;
    const double fa = offsetDeg(a);
    double step = -58.0 * fa * kDegToRad;
    // Instants too close together would leave the slope to rounding: they
    // stay at least 86 s apart.
    if (std::fabs(step) < 1e-3)
        step = step < 0.0 ? -1e-3 : 1e-3;
    const double b = a + step;
    const double fb = offsetDeg(b);
    jde = fb == fa ? b : b - fb * (b - a) / (fb - fa);
    return jde - deltaTDays(jde);
}

} // namespace oz
