// Rise, transit and set on a local civil day.
//
// Method (after Meeus ch. 15): apparent right ascension, declination and
// distance at three instants one day apart around the middle of the day are
// interpolated (eq. 3.3). The hour angle grows steadily, so the upper and
// lower culminations inside the day cut it into stretches on which the
// altitude only rises or only falls; each stretch whose ends lie on both
// sides of the standard altitude holds exactly one rise or set, found by a
// bracketed root search to 0.1 s. This stays correct near the poles, where
// the Meeus iteration from a single guess can miss or double events.

#include "almanac.h"
#include "ephemeris.h"
#include "oz_math.h"

#include <cmath>

namespace oz {

int dstShiftHours(const DstInputs& dst, double standardHour) noexcept
{
    if (dst.mode == 1)
        return 1;
    if (dst.mode != 0)
        return 0;
    if (dst.startDay)
        return standardHour >= (dst.ukChange ? 1.0 : 2.0) ? 1 : 0;
    if (dst.endDay)
        return standardHour < 2.0 ? 1 : 0;
    return dst.inDst ? 1 : 0;
}

namespace {

double standardMidnightUT(const LocalDay& day) noexcept
{
    return julianDateAtMidnight(day.date) - day.utcOffsetHours / 24.0;
}

} // namespace

double clockHourOnDate(double jdUT, const LocalDay& day) noexcept
{
    const double standardHour = (jdUT - standardMidnightUT(day)) * 24.0;
    return standardHour + dstShiftHours(day.dst, standardHour);
}

ClockMinute roundToClockMinute(double clockHour) noexcept
{
    long minutes = std::lround(clockHour * 60.0);
    if (minutes > 1439)
        minutes = 1439;
    if (minutes < 0)
        minutes = 0;
    return {static_cast<int>(minutes / 60), static_cast<int>(minutes % 60)};
}

namespace {

Equatorial positionAt(Body body, double jdTT) noexcept
{
    const Nutation n = nutationAt(jdTT);
    const Ecliptic e = body == Body::Sun ? apparentSun(jdTT, n) : apparentMoon(jdTT, n);
    return toEquatorial(e, n.trueObliquityDeg);
}

// Positions are computed on a grid of whole minutes of dynamical time, and
// the last few are kept per thread: consecutive days of one place share two
// of their three positions.
struct CachedPosition {
    long long minuteTT = 0;
    bool sun = false;
    bool valid = false;
    Equatorial position;
};

Equatorial cachedPositionAt(Body body, long long minuteTT) noexcept
{
    constexpr int kSlots = 8;
    thread_local CachedPosition cache[kSlots];
    thread_local int next = 0;
    const bool sun = body == Body::Sun;
    for (const CachedPosition& c : cache)
        if (c.valid && c.minuteTT == minuteTT && c.sun == sun)
            return c.position;
    CachedPosition& slot = cache[next];
    next = (next + 1) % kSlots;
    slot = {minuteTT, sun, true, positionAt(body, static_cast<double>(minuteTT) / 1440.0)};
    return slot.position;
}

// Quadratic interpolation through three values at n = -1, 0, 1 (eq. 3.3).
struct Quadratic {
    double y2 = 0.0, a = 0.0, b = 0.0;
    Quadratic(double y1, double y2v, double y3) noexcept : y2(y2v), a(y2v - y1), b(y3 - y2v) {}
    [[nodiscard]] double at(double n) const noexcept { return y2 + n / 2.0 * (a + b + n * (b - a)); }
};

const double kSinSunStandard = std::sin(-0.8333 * kDegToRad);

class DaySky {
public:
    DaySky(Body body, double centreUT, double latitudeDeg, double longitudeWestDeg) noexcept
        : m_body(body), m_latDeg(latitudeDeg), m_lonWestDeg(longitudeWestDeg),
          m_sinLat(std::sin(latitudeDeg * kDegToRad)), m_cosLat(std::cos(latitudeDeg * kDegToRad)),
          m_deltaT(deltaTDays(centreUT)), m_ra(0, 0, 0), m_dec(0, 0, 0), m_dist(0, 0, 0)
    {
        const long long centreMinute = std::llround((centreUT + m_deltaT) * 1440.0);
        m_centreTT = static_cast<double>(centreMinute) / 1440.0;
        const Equatorial p1 = cachedPositionAt(body, centreMinute - 1440);
        const Equatorial p2 = cachedPositionAt(body, centreMinute);
        const Equatorial p3 = cachedPositionAt(body, centreMinute + 1440);
        const double ra1 = p2.rightAscensionDeg + signedDeg(p1.rightAscensionDeg - p2.rightAscensionDeg);
        const double ra3 = p2.rightAscensionDeg + signedDeg(p3.rightAscensionDeg - p2.rightAscensionDeg);
        m_ra = Quadratic(ra1, p2.rightAscensionDeg, ra3);
        m_dec = Quadratic(p1.declinationDeg, p2.declinationDeg, p3.declinationDeg);
        m_dist = Quadratic(p1.distance, p2.distance, p3.distance);
        m_raRatePerDay = (ra3 - ra1) / 2.0;
        const Nutation n = nutationAt(m_centreTT);
        m_equationOfEquinoxesDeg = n.longitudeDeg * cosDeg(n.trueObliquityDeg);
    }

    struct State {
        double hourAngleDeg; // [0, 360)
        double declinationDeg;
        double distance;
    };

    [[nodiscard]] State stateAt(double jdUT) const noexcept
    {
        const double n = jdUT + m_deltaT - m_centreTT;
        const double theta = meanSiderealDeg(jdUT) + m_equationOfEquinoxesDeg;
        return {normalizeDeg(theta - m_lonWestDeg - m_ra.at(n)), m_dec.at(n), m_dist.at(n)};
    }

    // Degrees per day at which the hour angle grows.
    [[nodiscard]] double hourAngleRate() const noexcept { return 360.98564736629 - m_raRatePerDay; }

    [[nodiscard]] double standardAltitudeDeg(double distance) const noexcept
    {
        if (m_body == Body::Sun)
            return -0.8333;
        const double parallaxDeg = std::asin(kEarthRadiusKm / distance) * kRadToDeg;
        return 0.7275 * parallaxDeg - 0.5667;
    }

    [[nodiscard]] double altitudeDeg(const State& s) const noexcept
    {
        const double dec = s.declinationDeg * kDegToRad;
        const double sinAlt = m_sinLat * std::sin(dec) + m_cosLat * std::cos(dec) * std::cos(s.hourAngleDeg * kDegToRad);
        return std::asin(std::fmax(-1.0, std::fmin(1.0, sinAlt))) * kRadToDeg;
    }

    // Sine of the altitude minus the sine of the standard altitude, with its
    // rate of change per day (the declination taken as constant for the rate).
    struct Excess {
        double value;
        double rate;
    };
    [[nodiscard]] Excess excessAt(double jdUT) const noexcept
    {
        const State s = stateAt(jdUT);
        const double dec = s.declinationDeg * kDegToRad;
        const double h = s.hourAngleDeg * kDegToRad;
        const double cosDecCosLat = m_cosLat * std::cos(dec);
        const double sinAlt = m_sinLat * std::sin(dec) + cosDecCosLat * std::cos(h);
        const double sinStandard = m_body == Body::Sun ? kSinSunStandard : std::sin(standardAltitudeDeg(s.distance) * kDegToRad);
        return {sinAlt - sinStandard, -cosDecCosLat * std::sin(h) * hourAngleRate() * kDegToRad};
    }

    [[nodiscard]] SkyEvent eventAt(double jdUT) const noexcept
    {
        const State s = stateAt(jdUT);
        SkyEvent e;
        e.jdUT = jdUT;
        e.declinationDeg = s.declinationDeg;
        e.hourAngleDeg = signedDeg(s.hourAngleDeg);
        e.azimuthDeg = toHorizontal(s.hourAngleDeg, s.declinationDeg, m_latDeg).azimuthDeg;
        if (m_body == Body::Moon) {
            const Topocentric t = topocentric(s.hourAngleDeg, s.declinationDeg, s.distance, m_latDeg);
            e.altitudeDeg = toHorizontal(t.hourAngleDeg, t.declinationDeg, m_latDeg).altitudeDeg;
        } else {
            e.altitudeDeg = altitudeDeg(s);
        }
        return e;
    }

    // The instant in [from, to) at which the hour angle passes target (mod
    // 360) for the first time, if any.
    [[nodiscard]] double hourAngleCrossing(double from, double targetDeg) const noexcept
    {
        const double rate = hourAngleRate();
        double t = from + normalizeDeg(targetDeg - stateAt(from).hourAngleDeg) / rate;
        for (int i = 0; i < 4; ++i)
            t -= signedDeg(stateAt(t).hourAngleDeg - targetDeg) / rate;
        return t;
    }

private:
    Body m_body;
    double m_latDeg, m_lonWestDeg, m_sinLat, m_cosLat, m_deltaT;
    double m_centreTT = 0.0;
    Quadratic m_ra, m_dec, m_dist;
    double m_raRatePerDay = 0.0;
    double m_equationOfEquinoxesDeg = 0.0;
};

// Root of f in [a, b] where f(a) and f(b) have opposite signs: Newton steps
// with f's rate, falling back to bisection whenever a step would leave the
// bracket; to 1e-6 day (0.09 s).
template <typename F>
double bracketedRoot(const F& f, double a, double fa, double b) noexcept
{
    double t = 0.5 * (a + b);
    for (int i = 0; i < 50; ++i) {
        const auto [value, rate] = f(t);
        if ((value > 0.0) == (fa > 0.0)) {
            a = t;
            fa = value;
        } else {
            b = t;
        }
        double next = rate != 0.0 ? t - value / rate : a - 1.0;
        if (!(next > a && next < b))
            next = 0.5 * (a + b);
        const bool done = std::fabs(next - t) < 1e-6 || b - a < 1e-6;
        t = next;
        if (done)
            break;
    }
    return t;
}

} // namespace

DayEvents findDayEvents(Body body, const LocalDay& day, double latitudeDeg, double longitudeWestDeg) noexcept
{
    // The date's clock runs from standard hour -1 (an evening hour of the day
    // before, on daylight-saving time) to standard hour 24.
    const double midnight = standardMidnightUT(day);
    const double from = midnight - 1.0 / 24.0;
    const double to = midnight + 1.0;
    const DaySky sky(body, midnight + 0.5, latitudeDeg, longitudeWestDeg);

    auto onDate = [&](double jdUT) {
        const double h = clockHourOnDate(jdUT, day);
        return h >= 0.0 && h < 24.0;
    };

    DayEvents r;
    const DaySky::State noon = sky.stateAt(midnight + 0.5);
    r.aboveAtNoon = sky.altitudeDeg(noon) > sky.standardAltitudeDeg(noon.distance);
    r.declinationAtNoonDeg = noon.declinationDeg;

    // Culminations in the window, upper (hour angle 0) and lower (180).
    constexpr int kMaxBreaks = 8;
    double breaks[kMaxBreaks];
    int count = 0;
    breaks[count++] = from;
    double t = from;
    while (count < kMaxBreaks - 1) {
        const double hourAngle = sky.stateAt(t).hourAngleDeg;
        const double target = hourAngle < 180.0 ? 180.0 : 0.0;
        const double c = sky.hourAngleCrossing(t, target);
        if (!(c > t) || c >= to)
            break;
        breaks[count++] = c;
        if (target == 0.0 && !r.transit && onDate(c))
            r.transit = sky.eventAt(c);
        t = c + 1e-4; // just past the culmination
    }
    breaks[count++] = to;

    // Every rise and set on the date, in time order.
    auto excess = [&](double x) { return sky.excessAt(x); };
    double rises[kMaxBreaks];
    double sets[kMaxBreaks];
    int riseCount = 0;
    int setCount = 0;
    double fa = excess(breaks[0]).value;
    for (int i = 1; i < count; ++i) {
        const double a = breaks[i - 1];
        const double b = breaks[i];
        const double fb = excess(b).value;
        if ((fa > 0.0) != (fb > 0.0)) {
            const double root = bracketedRoot(excess, a, fa, b);
            if (onDate(root)) {
                if (fa <= 0.0)
                    rises[riseCount++] = root;
                else
                    sets[setCount++] = root;
            }
        }
        fa = fb;
    }
    if (riseCount > 0)
        r.rise = sky.eventAt(rises[0]);
    if (setCount > 0)
        r.set = sky.eventAt(sets[0]);
    // Near the polar circles the Sun can set twice in one civil day: just
    // after midnight (the end of the previous day's daylight) and again late
    // in the evening. The day's set is the one that ends this day's daylight,
    // after the transit; likewise the day's rise is the one before it.
    if (body == Body::Sun && r.transit) {
        const double transit = r.transit->jdUT;
        for (int i = 0; i < setCount; ++i) {
            if (sets[i] > transit) {
                if (setCount > 1)
                    r.set = sky.eventAt(sets[i]);
                break;
            }
        }
        for (int i = riseCount - 1; i >= 0; --i) {
            if (rises[i] < transit) {
                if (riseCount > 1)
                    r.rise = sky.eventAt(rises[i]);
                break;
            }
        }
    }
    return r;
}

} // namespace oz
