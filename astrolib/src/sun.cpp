// The Sun: VSOP87D for the Earth, heliocentric ecliptic of date, truncated as
// in Meeus, Astronomical Algorithms, 2nd ed., Appendix III (amplitudes in
// 1e-8 radian or AU, phases in radians, frequencies in radians per Julian
// millennium).

#include "ephemeris.h"
#include "oz_math.h"
#include "vsop87/earth.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <span>

namespace oz {

namespace {

struct Term {
    double a, b, c;
};

constexpr Term kL0[] = {
    {175347046, 0, 0}, {3341656, 4.6692568, 6283.0758500}, {34894, 4.62610, 12566.15170},
    {3497, 2.7441, 5753.3849}, {3418, 2.8289, 3.5231}, {3136, 3.6277, 77713.7715},
    {2676, 4.4181, 7860.4194}, {2343, 6.1352, 3930.2097}, {1324, 0.7425, 11506.7698},
    {1273, 2.0371, 529.6910}, {1199, 1.1096, 1577.3435}, {990, 5.233, 5884.927},
    {902, 2.045, 26.298}, {857, 3.508, 398.149}, {780, 1.179, 5223.694},
    {753, 2.533, 5507.553}, {505, 4.583, 18849.228}, {492, 4.205, 775.523},
    {357, 2.920, 0.067}, {317, 5.849, 11790.629}, {284, 1.899, 796.298},
    {271, 0.315, 10977.079}, {243, 0.345, 5486.778}, {206, 4.806, 2544.314},
    {205, 1.869, 5573.143}, {202, 2.458, 6069.777}, {156, 0.833, 213.299},
    {132, 3.411, 2942.463}, {126, 1.083, 20.775}, {115, 0.645, 0.980},
    {103, 0.636, 4694.003}, {102, 0.976, 15720.839}, {102, 4.267, 7.114},
    {99, 6.21, 2146.17}, {98, 0.68, 155.42}, {86, 5.98, 161000.69},
    {85, 1.30, 6275.96}, {85, 3.67, 71430.70}, {80, 1.81, 17260.15},
    {79, 3.04, 12036.46}, {75, 1.76, 5088.63}, {74, 3.50, 3154.69},
    {74, 4.68, 801.82}, {70, 0.83, 9437.76}, {62, 3.98, 8827.39},
    {61, 1.82, 7084.90}, {57, 2.78, 6286.60}, {56, 4.39, 14143.50},
    {56, 3.47, 6279.55}, {52, 0.19, 12139.55}, {52, 1.33, 1748.02},
    {51, 0.28, 5856.48}, {49, 0.49, 1194.45}, {41, 5.37, 8429.24},
    {41, 2.40, 19651.05}, {39, 6.17, 10447.39}, {37, 6.04, 10213.29},
    {37, 2.57, 1059.38}, {36, 1.71, 2352.87}, {36, 1.78, 6812.77},
    {33, 0.59, 17789.85}, {30, 0.44, 83996.85}, {30, 2.74, 1349.87},
    {25, 3.16, 4690.48},
};
constexpr Term kL1[] = {
    {628331966747.0, 0, 0}, {206059, 2.678235, 6283.075850}, {4303, 2.6351, 12566.1517},
    {425, 1.590, 3.523}, {119, 5.796, 26.298}, {109, 2.966, 1577.344},
    {93, 2.59, 18849.23}, {72, 1.14, 529.69}, {68, 1.87, 398.15},
    {67, 4.41, 5507.55}, {59, 2.89, 5223.69}, {56, 2.17, 155.42},
    {45, 0.40, 796.30}, {36, 0.47, 775.52}, {29, 2.65, 7.11},
    {21, 5.34, 0.98}, {19, 1.85, 5486.78}, {19, 4.97, 213.30},
    {17, 2.99, 6275.96}, {16, 0.03, 2544.31}, {16, 1.43, 2146.17},
    {15, 1.21, 10977.08}, {12, 2.83, 1748.02}, {12, 3.26, 5088.63},
    {12, 5.27, 1194.45}, {12, 2.08, 4694.00}, {11, 0.77, 553.57},
    {10, 1.30, 6286.60}, {10, 4.24, 1349.87}, {9, 2.70, 242.73},
    {9, 5.64, 951.72}, {8, 5.30, 2352.87}, {6, 2.65, 9437.76},
    {6, 4.67, 4690.48},
};
constexpr Term kL2[] = {
    {52919, 0, 0}, {8720, 1.0721, 6283.0758}, {309, 0.867, 12566.152},
    {27, 0.05, 3.52}, {16, 5.19, 26.30}, {16, 3.68, 155.42},
    {10, 0.76, 18849.23}, {9, 2.06, 77713.77}, {7, 0.83, 775.52},
    {5, 4.66, 1577.34}, {4, 1.03, 7.11}, {4, 3.44, 5573.14},
    {3, 5.14, 796.30}, {3, 6.05, 5507.55}, {3, 1.19, 242.73},
    {3, 6.12, 529.69}, {3, 0.31, 398.15}, {3, 2.28, 553.57},
    {2, 4.38, 5223.69}, {2, 3.75, 0.98},
};
constexpr Term kL3[] = {
    {289, 5.844, 6283.076}, {35, 0, 0}, {17, 5.49, 12566.15}, {3, 5.20, 155.42},
    {1, 4.72, 3.52}, {1, 5.30, 18849.23}, {1, 5.97, 242.73},
};
constexpr Term kL4[] = {{114, 3.142, 0}, {8, 4.13, 6283.08}, {1, 3.84, 12566.15}};
constexpr Term kL5[] = {{1, 3.14, 0}};

constexpr Term kB0[] = {
    {280, 3.199, 84334.662}, {102, 5.422, 5507.553}, {80, 3.88, 5223.69},
    {44, 3.70, 2352.87}, {32, 4.00, 1577.34},
};
constexpr Term kB1[] = {{9, 3.90, 5507.55}, {6, 1.73, 5223.69}};

constexpr Term kR0[] = {
    {100013989, 0, 0}, {1670700, 3.0984635, 6283.0758500}, {13956, 3.05525, 12566.15170},
    {3084, 5.1985, 77713.7715}, {1628, 1.1739, 5753.3849}, {1576, 2.8469, 7860.4194},
    {925, 5.453, 11506.770}, {542, 4.564, 3930.210}, {472, 3.661, 5884.927},
    {346, 0.964, 5507.553}, {329, 5.900, 5223.694}, {307, 0.299, 5573.143},
    {243, 4.273, 11790.629}, {212, 5.847, 1577.344}, {186, 5.022, 10977.079},
    {175, 3.012, 18849.228}, {110, 5.055, 5486.778}, {98, 0.89, 6069.78},
    {86, 5.69, 15720.84}, {86, 1.27, 161000.69}, {65, 0.27, 17260.15},
    {63, 0.92, 529.69}, {57, 2.01, 83996.85}, {56, 5.24, 71430.70},
    {49, 3.25, 2544.31}, {47, 2.58, 775.52}, {45, 5.54, 9437.76},
    {43, 6.01, 6275.96}, {39, 5.36, 4694.00}, {38, 2.39, 8827.39},
    {37, 0.83, 19651.05}, {37, 4.90, 12139.55}, {36, 1.67, 12036.46},
    {35, 1.84, 2942.46}, {33, 0.24, 7084.90}, {32, 0.18, 5088.63},
    {32, 1.78, 398.15}, {28, 1.21, 6286.60}, {28, 1.90, 6279.55},
    {26, 4.59, 10447.39},
};
constexpr Term kR1[] = {
    {103019, 1.107490, 6283.075850}, {1721, 1.0644, 12566.1517}, {702, 3.142, 0},
    {32, 1.02, 18849.23}, {31, 2.84, 5507.55}, {25, 1.32, 5223.69},
    {18, 1.42, 1577.34}, {10, 5.91, 10977.08}, {9, 1.42, 6275.96},
    {9, 0.27, 5486.78},
};
constexpr Term kR2[] = {
    {4359, 5.7846, 6283.0758}, {124, 5.579, 12566.152}, {12, 3.14, 0},
    {9, 3.63, 77713.77}, {6, 1.87, 5573.14}, {3, 5.47, 18849.23},
};
constexpr Term kR3[] = {{145, 4.273, 6283.076}, {7, 3.92, 12566.15}};
constexpr Term kR4[] = {{4, 2.56, 6283.08}};

double sumSeries(std::span<const Term> terms, double tau) noexcept
{
    double s = 0.0;
    for (const Term& t : terms)
        s += t.a * std::cos(t.b + t.c * tau);
    return s;
}

// Σ_p S_p τ^p × 1e-8 for the powers given.
double evaluate(std::span<const std::span<const Term>> powers, double tau) noexcept
{
    double value = 0.0;
    for (std::size_t p = powers.size(); p-- > 0;)
        value = value * tau + sumSeries(powers[p], tau);
    return value * 1e-8;
}

// The complete VSOP87D series of the Earth (2,425 terms), for the few
// results that need the last arcsecond: the equinoxes and solstices.
double evaluateComplete(vsop87::Series powers, double tau) noexcept
{
    long double value = 0.0L;
    for (std::size_t p = powers.size(); p-- > 0;) {
        long double sum = 0.0L;
        for (const vsop87::Term& t : powers[p])
            sum += t.a * std::cos(static_cast<double>(t.b + t.c * tau));
        value = value * tau + sum;
    }
    return static_cast<double>(value * 1e-8L);
}

// Two doubles worked on at once: one SSE2 operation on any x86-64.
using Lanes = double __attribute__((vector_size(2 * sizeof(double))));
constexpr std::size_t kLaneCount = sizeof(Lanes) / sizeof(double);
static_assert(vsop87::kFastLanes % (2 * kLaneCount) == 0);

[[nodiscard]] inline Lanes loadLanes(const double* p) noexcept
{
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// cos x for the complete series' arguments (|x| up to some 1e6 radian),
// four at a time: reduced to [-pi, pi] by the nearest multiple of 2 pi, then
// 1 + u q(u) with u = x^2 and q of degree 7 fitted on Chebyshev nodes:
// within 4e-12 of the cosine, and exactly 1 at 0, where the series' largest
// amplitudes stand (6.3e11 units of 1e-8 radian in L1). The next largest
// (3.3e6) turns the error into less than 1e-13 radian of longitude. Plain
// arithmetic, without a library call or a branch.
[[nodiscard]] inline Lanes seriesCos(Lanes x) noexcept
{
    constexpr double kInvTwoPi = 0.15915494309189533577;
    constexpr double kTwoPiHi = 6.28318530717958623200;    // 2 pi rounded to a double
    constexpr double kTwoPiLo = 2.44929359829470635445e-16; // what the rounding left out
    constexpr double kRoundShift = 6755399441055744.0;       // 1.5 * 2^52: adding it rounds to an integer
    const Lanes k = (x * kInvTwoPi + kRoundShift) - kRoundShift;
    const Lanes r = (x - k * kTwoPiHi) - k * kTwoPiLo;
    const Lanes u = r * r;
    // (cos(sqrt(u)) - 1) / u on [0, pi^2], highest power first.
    constexpr double kQ[] = {
        4.1993821813161921101e-14, -1.1379587671263550387e-11, 2.0869218984828150082e-9,
        -2.7556972422536120095e-7, 0.00002480157861794915409,  -0.0013888888781967084738,
        0.041666666661646328873,   -0.49999999999961294171,
    };
    Lanes q = u * kQ[0] + kQ[1];
    for (std::size_t i = 2; i < std::size(kQ); ++i)
        q = q * u + kQ[i];
    return q * u + 1.0;
}

// Σ a cos(b + c tau) over one power's terms, four at a time in two
// independent sums.
double sumFast(const vsop87::FastTerms& t, double tau) noexcept
{
    Lanes even = {};
    Lanes odd = {};
    for (std::size_t i = 0; i < t.a.size(); i += 2 * kLaneCount) {
        const std::size_t j = i + kLaneCount;
        even += loadLanes(&t.a[i]) * seriesCos(loadLanes(&t.b[i]) + loadLanes(&t.c[i]) * tau);
        odd += loadLanes(&t.a[j]) * seriesCos(loadLanes(&t.b[j]) + loadLanes(&t.c[j]) * tau);
    }
    const Lanes sum = even + odd;
    double total = 0.0;
    for (std::size_t k = 0; k < kLaneCount; ++k)
        total += sum[k];
    return total;
}

// Geocentric apparent Sun of date from heliocentric L, B (degrees) and R (AU).
Ecliptic apparentFromHeliocentric(double l, double b, double r, double tau, const Nutation& n) noexcept
{
    // Geocentric, then to the FK5 system (eq. 25.9).
    const double t = tau * 10.0;
    double lon = l + 180.0;
    double lat = -b;
    const double lp = (lon - t * (1.397 + 0.00031 * t)) * kDegToRad;
    lon += -0.09033 * kArcsecToDeg;
    lat += 0.03916 * (std::cos(lp) - std::sin(lp)) * kArcsecToDeg;

    Ecliptic e;
    e.longitudeDeg = normalizeDeg(lon + n.longitudeDeg - 20.4898 * kArcsecToDeg / r);
    e.latitudeDeg = lat;
    e.distance = r;
    return e;
}

} // namespace

Ecliptic apparentSunComplete(double jdTT, const Nutation& n) noexcept
{
    const double tau = (jdTT - kJ2000) / 365250.0;
    return apparentFromHeliocentric(evaluateComplete(vsop87::EarthLongitude(), tau) * kRadToDeg,
                                    evaluateComplete(vsop87::EarthLatitude(), tau) * kRadToDeg,
                                    evaluateComplete(vsop87::EarthRadius(), tau), tau, n);
}

double apparentSunLongitudeComplete(double jdTT, const Nutation& n) noexcept
{
    const double tau = (jdTT - kJ2000) / 365250.0;
    const vsop87::FastSeries powers = vsop87::EarthLongitudeFast();
    double l = 0.0;
    for (std::size_t p = powers.size(); p-- > 0;)
        l = l * tau + sumFast(powers[p], tau);
    // The radius only scales the aberration (20.5"): the shortened series'
    // 1e-6 AU change it by some 2e-5" (half a millisecond of the Sun's
    // motion).
    const std::span<const Term> rPowers[] = {kR0, kR1, kR2, kR3, kR4};
    const double r = evaluate(rPowers, tau);
    return apparentFromHeliocentric(l * 1e-8 * kRadToDeg, 0.0, r, tau, n).longitudeDeg;
}

Ecliptic apparentSun(double jdTT, const Nutation& n) noexcept
{
    const double tau = (jdTT - kJ2000) / 365250.0;
    const std::span<const Term> lPowers[] = {kL0, kL1, kL2, kL3, kL4, kL5};
    const std::span<const Term> bPowers[] = {kB0, kB1};
    const std::span<const Term> rPowers[] = {kR0, kR1, kR2, kR3, kR4};
    const double l = evaluate(lPowers, tau) * kRadToDeg;
    const double b = evaluate(bPowers, tau) * kRadToDeg;
    const double r = evaluate(rPowers, tau);
    return apparentFromHeliocentric(l, b, r, tau, n);
}

} // namespace oz
