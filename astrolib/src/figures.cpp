// Positions at one instant, the Moon's illumination (Meeus ch. 48) and the
// geodesic distance between two places (Meeus ch. 11).

#include "almanac.h"
#include "ephemeris.h"
#include "oz_math.h"

#include <cmath>

namespace oz {

namespace {

struct SunAndMoon {
    Equatorial sun;  // distance in AU
    Equatorial moon; // distance in km
};

SunAndMoon geocentricAt(const SkyState& s) noexcept
{
    const double eps = s.nutation.trueObliquityDeg;
    return {toEquatorial(apparentSun(s.jdTT, s.nutation), eps), toEquatorial(apparentMoon(s.jdTT, s.nutation), eps)};
}

Illumination illuminationOf(const SunAndMoon& p) noexcept
{
    const double a0 = p.sun.rightAscensionDeg * kDegToRad;
    const double d0 = p.sun.declinationDeg * kDegToRad;
    const double a = p.moon.rightAscensionDeg * kDegToRad;
    const double d = p.moon.declinationDeg * kDegToRad;
    const double cosPsi = std::sin(d0) * std::sin(d) + std::cos(d0) * std::cos(d) * std::cos(a0 - a);
    const double psi = std::acos(std::fmax(-1.0, std::fmin(1.0, cosPsi)));
    const double sunKm = p.sun.distance * kAuKm;
    const double i = std::atan2(sunKm * std::sin(psi), p.moon.distance - sunKm * std::cos(psi));
    const double chi = std::atan2(std::cos(d0) * std::sin(a0 - a),
                                  std::sin(d0) * std::cos(d) - std::cos(d0) * std::sin(d) * std::cos(a0 - a));
    Illumination r;
    r.elongationDeg = psi * kRadToDeg;
    r.phaseAngleDeg = i * kRadToDeg;
    r.fraction = (1.0 + std::cos(i)) / 2.0;
    r.brightLimbDeg = normalizeDeg(chi * kRadToDeg);
    return r;
}

} // namespace

Illumination moonIllumination(double jdUT) noexcept
{
    return illuminationOf(geocentricAt(skyStateAt(jdUT)));
}

BodyNow sunNow(double jdUT, double latitudeDeg, double longitudeWestDeg) noexcept
{
    // Callers such as the day/night map ask for many places at one moment:
    // the Sun's apparent place and the sidereal time are kept for the last
    // moment asked, so each further place costs only its own horizon.
    struct Moment {
        double jdUT = -1.0;
        double siderealDeg = 0.0;
        Equatorial sun;
    };
    thread_local Moment last;
    if (last.jdUT != jdUT) {
        const SkyState s = skyStateAt(jdUT);
        last = {jdUT, s.siderealDeg, toEquatorial(apparentSun(s.jdTT, s.nutation), s.nutation.trueObliquityDeg)};
    }
    const double hourAngle = last.siderealDeg - longitudeWestDeg - last.sun.rightAscensionDeg;
    const Horizontal h = toHorizontal(hourAngle, last.sun.declinationDeg, latitudeDeg);
    return {last.sun.rightAscensionDeg, last.sun.declinationDeg, h.altitudeDeg, h.azimuthDeg};
}

SkyNow skyNow(double jdUT, double latitudeDeg, double longitudeWestDeg) noexcept
{
    const SkyState s = skyStateAt(jdUT);
    const SunAndMoon p = geocentricAt(s);
    SkyNow r;

    const double sunHourAngle = s.siderealDeg - longitudeWestDeg - p.sun.rightAscensionDeg;
    const Horizontal sunH = toHorizontal(sunHourAngle, p.sun.declinationDeg, latitudeDeg);
    r.sun = {p.sun.rightAscensionDeg, p.sun.declinationDeg, sunH.altitudeDeg, sunH.azimuthDeg};

    const double moonHourAngle = s.siderealDeg - longitudeWestDeg - p.moon.rightAscensionDeg;
    const Topocentric topo = topocentric(moonHourAngle, p.moon.declinationDeg, p.moon.distance, latitudeDeg);
    const Horizontal moonH = toHorizontal(topo.hourAngleDeg, topo.declinationDeg, latitudeDeg);
    r.moon = {normalizeDeg(s.siderealDeg - longitudeWestDeg - topo.hourAngleDeg), topo.declinationDeg,
              moonH.altitudeDeg, moonH.azimuthDeg};

    const Illumination ill = illuminationOf(p);
    r.moonFraction = ill.fraction;
    // Parallactic angle (eq. 14.1): the tilt of the north direction at the
    // Moon away from the zenith direction.
    const double h = topo.hourAngleDeg * kDegToRad;
    const double dec = topo.declinationDeg * kDegToRad;
    const double lat = latitudeDeg * kDegToRad;
    const double q = std::atan2(std::sin(h), std::tan(lat) * std::cos(dec) - std::sin(dec) * std::cos(h));
    r.moonTiltDeg = normalizeDeg(ill.brightLimbDeg - q * kRadToDeg);
    return r;
}

double geodesicDistanceKm(double lat1Deg, double lon1WestDeg, double lat2Deg, double lon2WestDeg) noexcept
{
    constexpr double a = kEarthRadiusKm;
    constexpr double flattening = 1.0 / 298.257;
    const double f = (lat1Deg + lat2Deg) / 2.0 * kDegToRad;
    const double g = (lat1Deg - lat2Deg) / 2.0 * kDegToRad;
    const double l = (lon1WestDeg - lon2WestDeg) / 2.0 * kDegToRad;
    // Only squares of sines and cosines enter, so one sine per angle is
    // enough: cos² = 1 - sin² loses nothing where it matters, since the
    // small quantities (sin² G and sin² λ for near places) come straight
    // from the sine.
    const double sg = std::sin(g), sf = std::sin(f), sl = std::sin(l);
    const double sg2 = sg * sg, cg2 = 1.0 - sg2, sf2 = sf * sf, cf2 = 1.0 - sf2;
    const double sl2 = sl * sl, cl2 = 1.0 - sl2;
    const double s = sg2 * cl2 + cf2 * sl2;
    const double c = cg2 * cl2 + sf2 * sl2; // s + c = 1
    if (s <= 1e-24)
        return 0.0; // the same place
    if (c <= 1e-24)
        return kPi * a * (1.0 - flattening / 2.0); // antipodes: half a meridian
    const double rootS = std::sqrt(s);
    const double rootC = std::sqrt(c);
    const double omega = std::atan2(rootS, rootC);
    const double r = rootS * rootC / omega;
    const double d = 2.0 * omega * a;
    const double h1 = (3.0 * r - 1.0) / (2.0 * c);
    const double h2 = (3.0 * r + 1.0) / (2.0 * s);
    return d * (1.0 + flattening * h1 * sf2 * cg2 - flattening * h2 * cf2 * sg2);
}

} // namespace oz
