/*
 * Puts the astronomy library to work for the home location: it fills the library's requests for
 * rise and set, "now" values and moon phases from the home's coordinates, offset and
 * daylight-saving flags, and moves phase times, which the library gives in standard time, onto the
 * home clock. HomeSky keeps the library pointer, the home and the mode, and each query returns
 * nullopt while the library is absent or not loaded. The free functions at the end chain HomeSky
 * queries into the moon texts, the next-phase text and the moon's age.
 */
#include "worldtime/home_sky.h"

#include "astro/astro_library.h"
#include "calendar/calendar_arith.h"
#include "worldtime/dst_rules.h"

#include <algorithm>
#include <vector>

namespace worldtime {

namespace {

// The library's phase time is a standard time; ApplyDST may add the hour and carry the date past
// midnight.
astro::ClockPhase onClock(const OzMoonPhase& p, const DSTDays& days, DaylightMode mode)
{
    const platform::CivilDate date{p.year, p.month, p.day};
    const ShiftedHour clock = ApplyDST(days, mode, date, p.hour);
    return {p.kind, clock.date, clock.hour, p.minute};
}

// Uses the rule's days for the phase's own year, never the home's zone.
astro::ClockPhase onClock(const OzMoonPhase& p, const DSTRule& rule, DaylightMode mode)
{
    return onClock(p, DSTDaysOf(rule, p.year), mode);
}

// Keeps a date the library cannot take out of the request, e.g. February 30.
bool validDate(const platform::CivilDate& d)
{
    return d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= calendar::DaysInMonth(d.year, d.month);
}

} // namespace

astro::MonthPhases PhasesOnClock(const OzMoonPhasesResult& phases, const DSTRule& rule, DaylightMode mode)
{
    astro::MonthPhases out;
    // The count from the library is clamped to 0..OZ_MAX_PHASES, so no read goes past the phases
    // array.
    const int count = std::clamp(phases.count, 0, OZ_MAX_PHASES);
    for (int i = 0; i < count; ++i)
        out.phases.push_back(onClock(phases.phases[i], rule, mode));
    // A next phase with day 0 is taken as none.
    if (phases.next.day != 0)
        out.next = onClock(phases.next, rule, mode);
    return out;
}

HomeSky::HomeSky(const astro::AstroLibrary* library, HomeLocation home, DaylightMode mode)
    : m_library(library), m_home(std::move(home)), m_mode(mode)
{
}

// False for a null library as well as one that did not load.
bool HomeSky::available() const { return m_library && m_library->loaded(); }

bool HomeSky::dstAt(const platform::CivilDate& date, int hour) const
{
    // The days come from the date's own year, through the zone where the home has one.
    return HomeDSTNow(m_home.dstDaysIn(date.year), m_mode, date, hour);
}

std::optional<OzRiseSetResult> HomeSky::riseAndSet(int body, const platform::CivilDate& date) const
{
    if (!available() || !validDate(date))
        return std::nullopt;
    const DSTDays days = m_home.dstDaysIn(date.year);
    // Start and end flags are true only on those exact days; ukChange also needs offset 0 and a
    // latitude between 49 and 62.
    const LibraryDSTFlags flags =
        LibraryFlags(days, m_mode, date, m_home.utcOffsetHours(), m_home.latitudeNorthDeg());
    OzRiseSetRequest q{};
    q.body = body;
    q.weekday = calendar::WeekdayOf(date.year, date.month, date.day);
    q.ukChangeFlag = flags.ukChange ? 1 : 0;
    q.day = date.day;
    q.month = date.month;
    q.year = date.year;
    q.latitudeDeg = m_home.latitudeNorthDeg();
    q.longitudeWestDeg = m_home.longitudeWestDeg();
    q.utcOffsetHours = m_home.utcOffsetHours();
    q.dstMode = ModuleDaylightMode(m_mode);
    q.inDst = flags.inDst ? 1 : 0;
    q.dstStartDay = flags.startDay ? 1 : 0;
    q.dstEndDay = flags.endDay ? 1 : 0;
    return m_library->riseAndSet(q);
}

std::optional<astro::SunDayTimes> HomeSky::sunDay(const platform::CivilDate& date) const
{
    const std::optional<OzRiseSetResult> r = riseAndSet(OZ_BODY_SUN, date);
    if (!r)
        return std::nullopt;
    return astro::SunDayTimesFrom(*r);
}

std::optional<astro::MoonDayTimes> HomeSky::moonDay(const platform::CivilDate& date) const
{
    const std::optional<OzRiseSetResult> r = riseAndSet(OZ_BODY_MOON, date);
    if (!r)
        return std::nullopt;
    return astro::MoonDayTimesFrom(*r);
}

std::optional<double> HomeSky::julianDate(const platform::CivilDate& date, int hour, int minute, int second) const
{
    if (!available())
        return std::nullopt;
    // The time becomes a fractional day of the month, e.g. 18:00 on the 10th gives day 10.75.
    return m_library->gregToJul(date.month, date.year, date.day + (hour + minute / 60.0 + second / 3600.0) / 24.0);
}

std::optional<OzNowResult> HomeSky::nowTimes(double localJulianDate, bool inDstNow) const
{
    if (!available())
        return std::nullopt;
    return m_library->nowTimes({inDstNow ? 1 : 0, 3, localJulianDate, m_home.latitudeNorthDeg(),
                                m_home.longitudeWestDeg(), m_home.utcOffsetHours()});
}

std::optional<OzNowResult> HomeSky::nowTimesAt(const platform::CivilDate& date, int hour, int minute,
                                               bool inDstNow) const
{
    const std::optional<double> jd = julianDate(date, hour, minute);
    if (!jd)
        return std::nullopt;
    return nowTimes(*jd, inDstNow);
}

std::optional<double> HomeSky::moonsFraction(double localJulianDate, bool inDstNow) const
{
    if (!available())
        return std::nullopt;
    // The module takes universal time.
    return m_library->calcMoonsFraction(localJulianDate - (m_home.utcOffsetHours() + (inDstNow ? 1 : 0)) / 24.0);
}

std::optional<OzMoonPhasesResult> HomeSky::standardPhases(int month, int year, bool use24h) const
{
    if (!available() || month < 1 || month > 12)
        return std::nullopt;
    const platform::CivilDate first{year, month, 1};
    // The flags for the whole month come from its first day.
    const LibraryDSTFlags flags = LibraryFlags(
        m_home.dstDaysIn(year), m_mode, first, m_home.utcOffsetHours(), m_home.latitudeNorthDeg());
    OzMoonPhasesRequest q{};
    q.ukChangeFlag = flags.ukChange ? 1 : 0;
    q.month = month;
    q.year = year;
    q.use24Hour = use24h ? 1 : 0;
    q.dstMode = ModuleDaylightMode(m_mode);
    q.utcOffsetHours = m_home.utcOffsetHours();
    q.janFirstWeekday = calendar::FirstWeekdayOfYear(year);
    return m_library->calcNextMoonPhases(q);
}

std::optional<astro::MonthPhases> HomeSky::phases(int month, int year, bool use24h) const
{
    const std::optional<OzMoonPhasesResult> r = standardPhases(month, year, use24h);
    if (!r)
        return std::nullopt;
    // The home's own daylight-saving days of each phase's year (its zone's
    // where it has one).
    astro::MonthPhases out;
    const int count = std::clamp(r->count, 0, OZ_MAX_PHASES);
    for (int i = 0; i < count; ++i)
        out.phases.push_back(onClock(r->phases[i], m_home.dstDaysIn(r->phases[i].year), m_mode));
    if (r->next.day != 0)
        out.next = onClock(r->next, m_home.dstDaysIn(r->next.year), m_mode);
    return out;
}

astro::MonthPhaseSource HomeSky::phaseSource(bool use24h) const
{
    // The lambda holds `this`, so the HomeSky must outlive the returned source.
    return [this, use24h](int month, int year) { return phases(month, year, use24h); };
}

std::optional<double> MoonTransitAzimuth(const HomeSky& sky, const platform::CivilDate& date, const astro::MoonDayTimes& day,
                                         bool inDstNow)
{
    // No azimuth is looked up when the transit does not call for one.
    if (!astro::MoonTransitNeedsAzimuth(day))
        return std::nullopt;
    // The transit's clock time is read as a local time on the same date, with the caller's
    // daylight flag.
    const std::optional<OzNowResult> at = sky.nowTimesAt(date, day.transitHour, day.transitMinute, inDstNow);
    return at ? std::optional<double>(at->values[7]) : std::nullopt;
}

std::optional<astro::MoonTimesTexts> MoonTimesText(const HomeSky& sky, const platform::CivilDate& date, bool use24h,
                                            bool inDstNow)
{
    const std::optional<astro::MoonDayTimes> day = sky.moonDay(date);
    if (!day)
        return std::nullopt;
    return astro::MoonTimesText(*day, use24h, MoonTransitAzimuth(sky, date, *day, inDstNow));
}

astro::NextPhaseTexts NextPhaseText(const HomeSky& sky, int style, const platform::CivilDate& today, int hour, int minute,
                             bool use24h)
{
    const std::optional<astro::MonthPhases> month = sky.phases(today.month, today.year, use24h);
    // With no phases the texts stay empty.
    if (!month)
        return {};
    return astro::NextPhaseText(style, *month, today, hour, minute, use24h);
}

std::optional<astro::MoonAgeSpan> MoonAge(const HomeSky& sky, const platform::DateTimeParts& now)
{
    const platform::CivilDate today{now.year, now.month, now.day};
    const std::optional<double> clockJD = sky.julianDate(today, now.hour, now.minute, now.second);
    if (!clockJD)
        return std::nullopt;
    // The module's phase times are standard times: take now in standard time too.
    const double nowJD = *clockJD - (sky.dstAt(today, now.hour) ? 1.0 : 0.0) / 24.0;
    std::vector<double> newMoons;
    // Reads the current month and the two before it, oldest first, so the new moons come in month
    // order.
    for (int back = 2; back >= 0; --back) {
        // Months counted from year 0, e.g. January 2024 with back 2: 24286, giving month 24286 %
        // 12 + 1 = 11 and year 2023.
        const int index = now.year * 12 + (now.month - 1) - back;
        const std::optional<OzMoonPhasesResult> r = sky.standardPhases(index % 12 + 1, index / 12, true);
        // A month the library cannot give is skipped, and the age comes from the months that
        // remain.
        if (!r)
            continue;
        for (int i = 0; i < std::clamp(r->count, 0, OZ_MAX_PHASES); ++i) {
            const OzMoonPhase& p = r->phases[i];
            if (p.kind != astro::NewMoon)
                continue;
            // Phase times are standard, so no daylight hour is removed, matching nowJD.
            if (const auto jd = sky.julianDate({p.year, p.month, p.day}, p.hour, p.minute))
                newMoons.push_back(*jd);
        }
    }
    return astro::MoonAge(newMoons, nowJD);
}

} // namespace worldtime
