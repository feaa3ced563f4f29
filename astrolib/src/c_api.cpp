// The exports: argument checks, the sentinels of the C interface (hour 88,
// the event-order status) and the texts. Every export catches everything.

#include "ziziv_oz.h"

#include "almanac.h"
#include "ephemeris.h"
#include "oz_math.h"
#include "time_scales.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

using namespace oz;

constexpr int kFirstCalendarYear = 1;
constexpr int kLastCalendarYear = 9999;
constexpr double kMaxOffsetHours = 14.0;

bool validLatitude(double v) { return std::isfinite(v) && std::fabs(v) <= 90.0; }
bool validLongitude(double v) { return std::isfinite(v) && std::fabs(v) <= 180.0; }
bool validOffset(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxOffsetHours; }

bool validAstroJulianDate(double jd)
{
    static const double first = julianDateAtMidnight({OZ_FIRST_ASTRO_YEAR, 1, 1});
    static const double end = julianDateAtMidnight({OZ_LAST_ASTRO_YEAR + 1, 1, 1});
    return std::isfinite(jd) && jd >= first && jd < end;
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx"))) void zeroUpperHalves() noexcept
{
    _mm256_zeroupper();
}
#endif

// The caller's own vector code (the string hashing of the libraries the
// program links) may leave the upper halves of the AVX registers in use.
// While they are, every call from this module's SSE code into the maths
// library's AVX code (cos, sin, atan2: thousands in a day's figures) pays
// some hundred cycles for the switch, ten times the call itself. One
// VZEROUPPER, where the processor and the system have AVX, clears them.
void clearUpperVectorHalves() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    // Asked once, with one CPUID (it traps to the hypervisor in a virtual
    // machine, some microseconds): AVX in the processor, and its registers
    // saved by the system (XGETBV, which needs OSXSAVE).
    static const bool avx = [] {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        __cpuid(1, eax, ebx, ecx, edx);
        constexpr unsigned kOsXsave = 1u << 27;
        constexpr unsigned kAvx = 1u << 28;
        if ((ecx & (kOsXsave | kAvx)) != (kOsXsave | kAvx))
            return false;
        unsigned low = 0, high = 0;
        __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        return (low & 6u) == 6u; // the XMM and YMM states
    }();
    if (avx)
        zeroUpperHalves();
#endif
}

template <typename F>
int guarded(F&& body) noexcept
{
    clearUpperVectorHalves();
    try {
        return body();
    } catch (...) {
        return OZ_ERR_INTERNAL;
    }
}

OzClockTime noEvent() { return {OZ_NO_EVENT_HOUR, 0}; }

OzClockTime clockTime(const std::optional<SkyEvent>& e, const LocalDay& day)
{
    if (!e)
        return noEvent();
    const ClockMinute m = roundToClockMinute(clockHourOnDate(e->jdUT, day));
    return {m.hour, m.minute};
}

struct LocalMinute {
    CivilDate date;
    int hour = 0;
    int minute = 0;
};

// A UT instant on a clock offsetHours east of UT, rounded to the minute.
LocalMinute localMinute(double jdUT, double offsetHours)
{
    const long long total = std::llround((jdUT + offsetHours / 24.0 - 2440587.5) * 1440.0);
    long long days = total / 1440;
    long long rest = total % 1440;
    if (rest < 0) {
        rest += 1440;
        --days;
    }
    return {civilFromDays(days), static_cast<int>(rest / 60), static_cast<int>(rest % 60)};
}

void phaseText(char* text, int hour, int minute, bool use24Hour)
{
    if (use24Hour) {
        std::snprintf(text, OZ_TIME_TEXT_SIZE, "%02d:%02d", hour, minute);
        return;
    }
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    std::snprintf(text, OZ_TIME_TEXT_SIZE, "%02d:%02d %s", h12, minute, hour < 12 ? "am" : "pm");
}

void fillRiseSet(const OzRiseSetRequest& q, OzRiseSetResult& r)
{
    LocalDay day;
    day.date = {q.year, q.month, q.day};
    day.utcOffsetHours = q.utcOffsetHours;
    day.dst = {q.dstMode, q.inDst != 0, q.dstStartDay != 0, q.dstEndDay != 0, q.ukChangeFlag != 0};
    const Body body = q.body == OZ_BODY_SUN ? Body::Sun : Body::Moon;
    const DayEvents ev = findDayEvents(body, day, q.latitudeDeg, q.longitudeWestDeg);

    const bool constant = !ev.rise && !ev.set;
    r.above = constant && ev.aboveAtNoon ? 1 : 0;
    r.values[0] = ev.rise ? ev.rise->azimuthDeg : 0.0;
    r.values[1] = ev.set ? ev.set->azimuthDeg : 0.0;
    const std::optional<SkyEvent>& horizonEvent = ev.rise ? ev.rise : ev.set;
    if (horizonEvent) {
        r.values[2] = horizonEvent->declinationDeg;
        r.values[3] = std::fabs(horizonEvent->hourAngleDeg);
    } else {
        r.values[2] = ev.transit ? ev.transit->declinationDeg : ev.declinationAtNoonDeg;
        r.values[3] = r.above ? 180.0 : 0.0;
    }
    r.values[4] = ev.transit ? ev.transit->altitudeDeg : 0.0;
    r.times[1] = clockTime(ev.transit, day);

    if (body == Body::Sun) {
        r.status = constant ? (r.above ? OZ_ORDER_CONSTANT : OZ_ORDER_SET_RISE_TRANSIT) : OZ_ORDER_RISE_TRANSIT_SET;
        r.times[0] = clockTime(ev.rise, day);
        r.times[2] = clockTime(ev.set, day);
        double hours = -1.0;
        if (constant)
            hours = r.above ? 24.0 : 0.0;
        else if (ev.rise && ev.set && ev.set->jdUT > ev.rise->jdUT)
            hours = (ev.set->jdUT - ev.rise->jdUT) * 24.0;
        if (hours >= 0.0) {
            r.values[5] = hours;
            const long minutes = std::lround(hours * 60.0);
            std::snprintf(r.note, OZ_NOTE_SIZE, "(Day length %ldh %02ldm)", minutes / 60, minutes % 60);
        }
        return;
    }

    const std::optional<double> transitAt = ev.transit ? std::optional(ev.transit->jdUT) : std::nullopt;
    if (constant) {
        r.status = OZ_ORDER_CONSTANT;
        r.times[0] = r.times[2] = noEvent();
        return;
    }
    const bool riseFirst = ev.rise && (!ev.set || ev.rise->jdUT < ev.set->jdUT);
    const double firstAt = riseFirst ? ev.rise->jdUT : ev.set->jdUT;
    const bool transitLeads = transitAt && *transitAt < firstAt;
    if (riseFirst) {
        r.status = transitLeads ? OZ_ORDER_TRANSIT_RISE_SET : OZ_ORDER_RISE_TRANSIT_SET;
        r.times[0] = clockTime(ev.rise, day);
        r.times[2] = clockTime(ev.set, day);
    } else {
        r.status = transitLeads ? OZ_ORDER_TRANSIT_SET_RISE : OZ_ORDER_SET_RISE_TRANSIT;
        r.times[0] = clockTime(ev.set, day);
        r.times[2] = clockTime(ev.rise, day);
    }
}

OzMoonPhase toPhase(const PhaseEvent& p, double offsetHours, bool use24Hour)
{
    const LocalMinute m = localMinute(p.jdUT, offsetHours);
    OzMoonPhase r{};
    r.kind = p.kind;
    r.day = m.date.day;
    r.month = m.date.month;
    r.year = m.date.year;
    r.hour = m.hour;
    r.minute = m.minute;
    phaseText(r.text, m.hour, m.minute, use24Hour);
    return r;
}

} // namespace

extern "C" {

int RiseAndSet(const OzRiseSetRequest* request, OzRiseSetResult* result)
{
    if (!result)
        return OZ_ERR_NULL_POINTER;
    std::memset(result, 0, sizeof *result);
    if (!request)
        return OZ_ERR_NULL_POINTER;
    const OzRiseSetRequest& q = *request;
    if (q.body != OZ_BODY_SUN && q.body != OZ_BODY_MOON)
        return OZ_ERR_SELECTOR;
    if (!isValidDate({q.year, q.month, q.day}, OZ_FIRST_ASTRO_YEAR, OZ_LAST_ASTRO_YEAR))
        return OZ_ERR_DATE;
    if (!validLatitude(q.latitudeDeg))
        return OZ_ERR_LATITUDE;
    if (!validLongitude(q.longitudeWestDeg))
        return OZ_ERR_LONGITUDE;
    if (!validOffset(q.utcOffsetHours))
        return OZ_ERR_OFFSET;
    const int status = guarded([&] {
        fillRiseSet(q, *result);
        return OZ_OK;
    });
    if (status != OZ_OK)
        std::memset(result, 0, sizeof *result);
    return status;
}

int NowTimes(const OzNowRequest* request, OzNowResult* result)
{
    if (!result)
        return OZ_ERR_NULL_POINTER;
    std::memset(result, 0, sizeof *result);
    if (!request)
        return OZ_ERR_NULL_POINTER;
    const OzNowRequest& q = *request;
    if (q.selector != 0 && q.selector != 1 && q.selector != 3)
        return OZ_ERR_SELECTOR;
    if (!validLatitude(q.latitudeDeg))
        return OZ_ERR_LATITUDE;
    if (!validLongitude(q.longitudeWestDeg))
        return OZ_ERR_LONGITUDE;
    if (!validOffset(q.utcOffsetHours))
        return OZ_ERR_OFFSET;
    const double jdUT = q.julianDate - (q.utcOffsetHours + (q.inDstNow ? 1.0 : 0.0)) / 24.0;
    if (!validAstroJulianDate(jdUT))
        return OZ_ERR_JULIAN_DATE;
    const int status = guarded([&] {
        double* v = result->values;
        if (q.selector == 0) {
            const BodyNow sun = sunNow(jdUT, q.latitudeDeg, q.longitudeWestDeg);
            v[0] = sun.rightAscensionDeg;
            v[1] = sun.declinationDeg;
            v[4] = sun.altitudeDeg;
            v[5] = sun.azimuthDeg;
            return OZ_OK;
        }
        const SkyNow now = skyNow(jdUT, q.latitudeDeg, q.longitudeWestDeg);
        if (q.selector != 1) {
            v[0] = now.sun.rightAscensionDeg;
            v[1] = now.sun.declinationDeg;
            v[4] = now.sun.altitudeDeg;
            v[5] = now.sun.azimuthDeg;
        }
        if (q.selector != 0) {
            v[2] = now.moon.rightAscensionDeg;
            v[3] = now.moon.declinationDeg;
            v[6] = now.moon.altitudeDeg;
            v[7] = now.moon.azimuthDeg;
            v[8] = now.moonFraction;
            v[9] = now.moonTiltDeg;
        }
        return OZ_OK;
    });
    if (status != OZ_OK)
        std::memset(result, 0, sizeof *result);
    return status;
}

int GregToJul(int month, int year, double dayWithFraction, double* julianDate)
{
    if (!julianDate)
        return OZ_ERR_NULL_POINTER;
    *julianDate = 0.0;
    if (year < kFirstCalendarYear || year > kLastCalendarYear || month < 1 || month > 12)
        return OZ_ERR_DATE;
    if (!std::isfinite(dayWithFraction) || dayWithFraction < 1.0
        || dayWithFraction >= daysInMonth(year, month) + 1.0)
        return OZ_ERR_DATE;
    return guarded([&] {
        *julianDate = julianDateAtMidnight({year, month, 1}) + (dayWithFraction - 1.0);
        return OZ_OK;
    });
}

int JulToGreg(double julianDate, int* month, int* year, double* dayWithFraction)
{
    if (!month || !year || !dayWithFraction)
        return OZ_ERR_NULL_POINTER;
    *month = *year = 0;
    *dayWithFraction = 0.0;
    static const double first = julianDateAtMidnight({kFirstCalendarYear, 1, 1});
    static const double end = julianDateAtMidnight({kLastCalendarYear + 1, 1, 1});
    if (!std::isfinite(julianDate) || julianDate < first || julianDate >= end)
        return OZ_ERR_JULIAN_DATE;
    return guarded([&] {
        const DateAndTime d = dateOfJulianDate(julianDate);
        *month = d.date.month;
        *year = d.date.year;
        *dayWithFraction = d.date.day + d.dayFraction;
        return OZ_OK;
    });
}

int DateDifference(int day1, int month1, int year1, int day2, int month2, int year2, int* days)
{
    if (!days)
        return OZ_ERR_NULL_POINTER;
    *days = 0;
    const CivilDate a{year1, month1, day1};
    const CivilDate b{year2, month2, day2};
    if (!isValidDate(a, kFirstCalendarYear, kLastCalendarYear) || !isValidDate(b, kFirstCalendarYear, kLastCalendarYear))
        return OZ_ERR_DATE;
    return guarded([&] {
        *days = static_cast<int>(daysFromCivil(b) - daysFromCivil(a));
        return OZ_OK;
    });
}

int FirstEquinox(int year, int selector, int janFirstWeekday, double utcOffsetHours, int reserved1, int reserved2,
                 int dstMode, int* day, int* hour, int* minute)
{
    (void)janFirstWeekday;
    (void)reserved1;
    (void)reserved2;
    if (!day || !hour || !minute)
        return OZ_ERR_NULL_POINTER;
    *day = *hour = *minute = 0;
    if (year < OZ_FIRST_ASTRO_YEAR || year > OZ_LAST_ASTRO_YEAR)
        return OZ_ERR_DATE;
    if (selector < 0 || selector > 3)
        return OZ_ERR_SELECTOR;
    if (!validOffset(utcOffsetHours))
        return OZ_ERR_OFFSET;
    return guarded([&] {
        const double offset = utcOffsetHours + (dstMode == 1 ? 1.0 : 0.0);
        const LocalMinute m = localMinute(seasonJDUT(year, selector), offset);
        *day = m.date.day;
        *hour = m.hour;
        *minute = m.minute;
        return OZ_OK;
    });
}

int EarthDistance(int unit, double latitudeDeg, double longitudeWestDeg, double homeLatitudeDeg,
                  double homeLongitudeWestDeg, double* distance)
{
    if (!distance)
        return OZ_ERR_NULL_POINTER;
    *distance = 0.0;
    if (unit < 0 || unit > 3)
        return OZ_ERR_UNIT;
    if (!validLatitude(latitudeDeg) || !validLatitude(homeLatitudeDeg))
        return OZ_ERR_LATITUDE;
    if (!validLongitude(longitudeWestDeg) || !validLongitude(homeLongitudeWestDeg))
        return OZ_ERR_LONGITUDE;
    return guarded([&] {
        constexpr double kKmPerMile = 1.609344;
        const double km = geodesicDistanceKm(latitudeDeg, longitudeWestDeg, homeLatitudeDeg, homeLongitudeWestDeg);
        constexpr double kPerKm[4] = {1.0 / kKmPerMile, 1.0, 1.0 / kEarthRadiusKm, 1.0 / kAuKm};
        *distance = km * kPerKm[unit];
        return OZ_OK;
    });
}

int CalcNextMoonPhases(const OzMoonPhasesRequest* request, OzMoonPhasesResult* result)
{
    if (!result)
        return OZ_ERR_NULL_POINTER;
    std::memset(result, 0, sizeof *result);
    if (!request)
        return OZ_ERR_NULL_POINTER;
    const OzMoonPhasesRequest& q = *request;
    if (q.month < 1 || q.month > 12 || q.year < OZ_FIRST_ASTRO_YEAR || q.year > OZ_LAST_ASTRO_YEAR)
        return OZ_ERR_DATE;
    if (!validOffset(q.utcOffsetHours))
        return OZ_ERR_OFFSET;
    const int status = guarded([&] {
        const bool use24 = q.use24Hour != 0;
        // A phase belongs to the month of its rounded local time; start a
        // minute early so that one rounded up into the month is seen.
        const double monthStartUT = julianDateAtMidnight({q.year, q.month, 1}) - q.utcOffsetHours / 24.0;
        double t = monthStartUT - 1.0 / 1440.0;
        for (int guard = 0; guard < 12; ++guard) {
            const PhaseEvent p = firstPhaseAtOrAfter(t);
            t = p.jdUT + 1.0 / 86400.0;
            const OzMoonPhase phase = toPhase(p, q.utcOffsetHours, use24);
            const bool before = phase.year < q.year || (phase.year == q.year && phase.month < q.month);
            if (before)
                continue;
            if (phase.year == q.year && phase.month == q.month) {
                if (result->count < OZ_MAX_PHASES)
                    result->phases[result->count++] = phase;
                continue;
            }
            result->next = phase;
            return OZ_OK;
        }
        return OZ_ERR_INTERNAL;
    });
    if (status != OZ_OK)
        std::memset(result, 0, sizeof *result);
    return status;
}

int CalcMoonsFraction(double julianDate, double* fraction)
{
    if (!fraction)
        return OZ_ERR_NULL_POINTER;
    *fraction = 0.0;
    if (!validAstroJulianDate(julianDate))
        return OZ_ERR_JULIAN_DATE;
    return guarded([&] {
        *fraction = moonIllumination(julianDate).fraction;
        return OZ_OK;
    });
}

int AstroExtras(double julianDate, OzExtras* extras)
{
    if (!extras)
        return OZ_ERR_NULL_POINTER;
    std::memset(extras, 0, sizeof *extras);
    if (!validAstroJulianDate(julianDate))
        return OZ_ERR_JULIAN_DATE;
    return guarded([&] {
        const SkyState s = skyStateAt(julianDate);
        const Ecliptic sun = apparentSun(s.jdTT, s.nutation);
        const Ecliptic moon = apparentMoon(s.jdTT, s.nutation);
        extras->deltaTSeconds = (s.jdTT - s.jdUT) * 86400.0;
        extras->sunLongitudeDeg = sun.longitudeDeg;
        extras->sunDistanceAu = sun.distance;
        extras->moonLongitudeDeg = moon.longitudeDeg;
        extras->moonLatitudeDeg = moon.latitudeDeg;
        extras->moonDistanceKm = moon.distance;
        extras->trueObliquityDeg = s.nutation.trueObliquityDeg;
        extras->siderealTimeDeg = s.siderealDeg;
        return OZ_OK;
    });
}

int AstroExtras2(double julianDate, OzExtras2* extras)
{
    if (!extras)
        return OZ_ERR_NULL_POINTER;
    std::memset(extras, 0, sizeof *extras);
    if (!validAstroJulianDate(julianDate))
        return OZ_ERR_JULIAN_DATE;
    return guarded([&] {
        const Illumination ill = moonIllumination(julianDate);
        extras->moonElongationDeg = ill.elongationDeg;
        extras->moonPhaseAngleDeg = ill.phaseAngleDeg;
        extras->brightLimbDeg = ill.brightLimbDeg;
        extras->illuminatedFraction = ill.fraction;
        extras->moonAgeDays = julianDate - lastNewMoonAtOrBefore(julianDate);
        return OZ_OK;
    });
}

} // extern "C"
