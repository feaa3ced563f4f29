/*
 * Works out the home's sun for a date and every text the tick shows at one moment. TickSunOf and
 * HomeSunBounds each make one rise/set call on the sky and pass the result to boundsOfDay.
 * boundsOfDay turns rise and set into fractions of the day and adds the twilight bounds from
 * SunExtras. TickTextsAt combines those bounds with the date, uptime, memory and Julian date
 * texts, then judges the day state and tray icon. When the sky is unavailable or gives no sun day,
 * the bounds stay absent and the day state is judged against all-day bounds.
 */
#include "app/tick_moment.h"

#include "astro/astro_time.h"
#include "worldtime/home_sky.h"
#include "astro/sun_lines.h"
#include "ziziv_oz.h"

#include <cmath>

namespace app {

namespace {

app::SunDayBounds boundsOfDay(const worldtime::HomeSky& sky, const astro::SunDayTimes& day,
                                const platform::CivilDate& date, astro::TwilightType twilight)
{
    // A day with no rise or set: when the Sun stays up, every bound makes the whole day daylight.
    // When it stays down, the reversed bounds (dawn and sunrise at 1, sunset and dusk at 0) make
    // every time of day night.
    if (astro::IsConstant(day)) {
        if (day.above)
            return app::SunDayBounds{0.0, 1.0, 0.0, 1.0};
        return app::SunDayBounds{1.0, 0.0, 1.0, 0.0};
    }
    app::SunDayBounds b;
    // A missing rise falls back to the start of the day (0), and a missing set to its end (1).
    b.sunrise = day.riseHour != OZ_NO_EVENT_HOUR ? astro::DayFraction(day.riseHour, day.riseMinute) : 0.0;
    b.sunset = day.setHour != OZ_NO_EVENT_HOUR ? astro::DayFraction(day.setHour, day.setMinute) : 1.0;
    // The date's Julian day and the home latitude let SunExtras give the twilight length in hours
    // for the chosen twilight type.
    const double jd = astro::DateTimeToJD(platform::encodeDate(date.year, date.month, date.day));
    const astro::SunExtrasResult extras =
        astro::SunExtras(day.status, astro::DistanceUnit::Kilometres, twilight, jd, sky.home().latitudeNorthDeg(),
                         day.declination, day.hourAngleAtRise);
    const astro::TwilightBounds line = astro::TwilightBoundsOf(day, static_cast<double>(extras.twilightHours), true);
    // A twilight end that TwilightBoundsOf leaves unset falls back to midnight on that side: 0 for
    // the start, 1 for the end.
    b.twilightStart = line.start.value_or(0.0);
    b.twilightEnd = line.end.value_or(1.0);
    return b;
}

} // namespace

std::optional<app::SunDayBounds> HomeSunBounds(const worldtime::HomeSky& sky, const platform::CivilDate& date,
                                                 astro::TwilightType twilight)
{
    // No sun day from the sky means no bounds at all, not the fallback bounds.
    const std::optional<astro::SunDayTimes> day = sky.sunDay(date);
    if (!day)
        return std::nullopt;
    return boundsOfDay(sky, *day, date, twilight);
}

TickSun TickSunOf(const worldtime::HomeSky& sky, const platform::CivilDate& date, const TickSettings& settings)
{
    TickSun out;
    const std::optional<astro::SunDayTimes> day = sky.sunDay(date);
    if (!day)
        return out;
    // Only the full form of the rise/set text is kept.
    out.sunLine = astro::SunRiseSetText(*day, settings.use24h).full;
    out.bounds = boundsOfDay(sky, *day, date, settings.twilight);
    return out;
}

TickMomentTexts TickTextsAt(const QDateTime& now, const TickSettings& settings, const worldtime::HomeSky* sky,
                            const platform::SystemProbes& probe, const TickSun* daySun)
{
    const QDate d = now.date();
    const QTime t = now.time();
    const platform::CivilDate today{d.year(), d.month(), d.day()};
    TickMomentTexts out;
    out.dateTime = DateTimeTextsAt(now, settings.use24h);
    out.headerClock = settings.realTimeAstronomy ? out.dateTime.longText : out.dateTime.shortText;
    out.calendarSummary = CalendarSummary(today);
    out.monthCaption = MonthCaption(today);

    // An unknown uptime leaves both the uptime text and the system line empty.
    const std::optional<std::uint64_t> uptime = probe.uptimeMilliseconds();
    if (uptime) {
        out.uptime = UptimeText(*uptime);
        out.systemLine = SystemLine(settings.systemName, *uptime);
    }
    const std::optional<std::uint64_t> freeBytes = probe.freeMemoryBytes();
    if (freeBytes)
        out.compactCaption = CompactCaption(now, *freeBytes);

    // The fallback used when the sky is missing, is unavailable or gives no sun day. These are the
    // same bounds as a day the Sun stays up, so the state comes out as day.
    app::SunDayBounds bounds{0.0, 1.0, 0.0, 1.0};
    if (sky && sky->available()) {
        if (const std::optional<double> jd = sky->julianDate(today, t.hour(), t.minute(), t.second()))
            out.julianDate = astro::JulianDateText(*jd);
        // The cached sun is trusted to belong to today; only without it is the rise/set call made
        // here.
        const TickSun sun = daySun ? *daySun : TickSunOf(*sky, today, settings);
        out.sunLine = sun.sunLine;
        out.sunBounds = sun.bounds;
        if (out.sunBounds)
            bounds = *out.sunBounds;
    }
    // Only hours and minutes count, so the day state can change at most once a minute.
    const double dayFraction = astro::DayFraction(t.hour(), t.minute());
    out.dayState = DayStateAt(dayFraction, bounds.twilightStart, bounds.sunrise, bounds.sunset, bounds.twilightEnd);
    out.iconName = TrayIconName(out.dayState, settings.screenSaverAllowed, settings.nightDayIcon);
    return out;
}

} // namespace app
