/*
 * Fills the Astronomy page's lines from the home sky at each clock tick, deciding from the tick
 * which lines are due. refresh() works out three levels (full, minute at second 0, and clock lines
 * for a minute or real-time). It hands the day-based work to refreshSunOfDay(),
 * refreshMoonOfDay(), refreshPositions() and refreshOrbitEvents(), which all write through set()
 * into one array of texts indexed by line. Beside the texts it keeps the day's sun bounds, the
 * Moon picture inputs and the four orbit instants; the instants let a later tick tell when they
 * must be recomputed. A sky value that comes back empty leaves its lines empty.
 */
#include "app/astronomy_page.h"

#include "astro/astro_time.h"
#include "astro/moon.h"
#include "astro/moon_lines.h"
#include "astro/sun_lines.h"
#include "calendar/calendar_arith.h"
#include "calendar/month_layout.h"
#include "personal/star_sign.h"
#include "worldtime/location_editor.h"

#include <algorithm>
#include <cmath>

namespace app {

using namespace astro;

namespace {

// A moment later than now by this much (about 68 seconds) tells whether a
// body is rising or setting.
constexpr double kTrendStepDays = 0.000783;

// Each line's enum value is its index into m_text.
std::size_t indexOf(AstronomyLine line) { return static_cast<std::size_t>(line); }

QString dateTimeText(const platform::DateTimeParts& now, bool use24h, bool withSeconds)
{
    // The pattern goes to platform::formatDateTime. Seconds are shown only when asked for, which
    // refresh() does while real-time is on.
    const QString day = QStringLiteral("dddd, d mmmm yyyy \"at\" ");
    const QString time = use24h ? (withSeconds ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm"))
                                : (withSeconds ? QStringLiteral("h:mm:ss am/pm") : QStringLiteral("h:mm am/pm"));
    return platform::formatDateTime(day + time, now);
}

QString calendarText(const platform::DateTimeParts& now)
{
    const int dayOfYear = calendar::DayOfYear(now.year, now.month, now.day);
    return QStringLiteral("Week: ") + QString::number(calendar::IsoWeekNumber(now.year, now.month, now.day))
           + QStringLiteral(", Days Gone: ") + QString::number(dayOfYear) + QStringLiteral(", Days Left: ")
           + QString::number(calendar::DaysLeftInYear(now.year, dayOfYear)) + QStringLiteral("; Star Sign: ")
           + personal::StarSign(now.year, dayOfYear);
}

// An hour equal to OZ_NO_EVENT_HOUR counts as no event; callers then fall back to the day's edge
// or leave the line empty.
bool known(int hour) { return hour != OZ_NO_EVENT_HOUR; }

} // namespace

AstronomyPage::AstronomyPage(const worldtime::HomeSky& sky, AstronomySettings settings) : m_sky(sky), m_settings(settings) {}

const QString& AstronomyPage::text(AstronomyLine line) const { return m_text[indexOf(line)]; }

std::vector<AstronomyPageLine> AstronomyPage::lines() const
{
    std::vector<AstronomyPageLine> out;
    for (int i = 0; i < kAstronomyLineCount; ++i)
        out.push_back({AstronomyLineTop(static_cast<AstronomyLine>(i)), m_text[static_cast<std::size_t>(i)]});
    return out;
}

void AstronomyPage::set(AstronomyLine line, QString text) { m_text[indexOf(line)] = std::move(text); }

void AstronomyPage::refresh(const platform::DateTimeParts& now, bool full, bool pageShowing)
{
    // minute marks every line due at the minute; clockLines adds every tick while real-time is on.
    // The Julian date is computed only for clock lines, so on other ticks jdNow stays empty and no
    // line that needs it is touched.
    const bool minute = full || now.second == 0;
    const bool realTime = m_settings.realTime;
    const bool use24h = m_settings.use24h;
    const platform::CivilDate today{now.year, now.month, now.day};
    const platform::TDateTime nowT = platform::encodeDateTime(now);
    const bool dstNow = m_sky.dstAt(today, now.hour);
    const bool clockLines = minute || realTime;
    const std::optional<double> jdNow =
        clockLines ? m_sky.julianDate(today, now.hour, now.minute, now.second) : std::nullopt;

    if (clockLines)
        set(AstronomyLine::DateTime, dateTimeText(now, use24h, realTime));
    if (minute)
        set(AstronomyLine::Calendar, calendarText(now));
    if (full) {
        const worldtime::HomeLocation& home = m_sky.home();
        set(AstronomyLine::HomePlace, worldtime::HomePlaceText(home.record, home.numeric.zoneLine, dstNow));
    }

    if (minute)
        refreshSunOfDay(today, full, dstNow, jdNow);
    // Orbit lines are redone once the clock passes the earliest stored instant. m_orbitEventsKnown
    // keeps the zeroed array from triggering this before the first full refresh.
    if (full || (m_orbitEventsKnown && nowT > *std::min_element(m_orbitEvents.begin(), m_orbitEvents.end())))
        refreshOrbitEvents(nowT);

    if (clockLines)
        set(AstronomyLine::JulianDate, jdNow ? JulianDateText(*jdNow) : QString());
    if (full || (pageShowing && clockLines)) {
        set(AstronomyLine::SunDistance, SunDistanceLine(nowT, m_settings.distanceUnit));
        set(AstronomyLine::MoonDistance, MoonDistanceLine(nowT, m_settings.distanceUnit));
    }

    // Cleared on every call so the flag reflects only this refresh. On a minute tick it is set for
    // a full refresh or a minute divisible by 5, e.g. 12:05 but not 12:07.
    m_moonPictureDue = false;
    if (minute) {
        refreshPositions(jdNow, dstNow);
        const std::optional<MoonAgeSpan> age = worldtime::MoonAge(m_sky, now);
        set(AstronomyLine::MoonAge, age ? MoonAgeText(*age) : QString());
        const NextPhaseTexts next = worldtime::NextPhaseText(m_sky, 0, today, now.hour, now.minute, use24h);
        set(AstronomyLine::CurrentPhase, next.currentPhase);
        set(AstronomyLine::NextPhase, next.line);
        m_moonPictureDue = full || now.minute % 5 == 0;
    }
    if (full)
        refreshMoonOfDay(today, dstNow);
}

void AstronomyPage::setRealTime(bool on, const platform::DateTimeParts& now)
{
    m_settings.realTime = on;
    if (!on)
        set(AstronomyLine::DateTime, dateTimeText(now, m_settings.use24h, false));
}

void AstronomyPage::refreshOrbitEvents(platform::TDateTime now)
{
    const bool use24h = m_settings.use24h;
    const DistanceUnit unit = m_settings.distanceUnit;
    // The order here fixes the array indices 0-3 that orbitEvents() and the text calls below read.
    m_orbitEvents = {NextPerihelion(now), NextAphelion(now), NextPerigee(now), NextApogee(now)};
    m_orbitEventsKnown = true;
    set(AstronomyLine::Perihelion, PerihelionText(m_orbitEvents[0], unit, use24h));
    set(AstronomyLine::Aphelion, AphelionText(m_orbitEvents[1], unit, use24h));
    set(AstronomyLine::Perigee, PerigeeText(m_orbitEvents[2], unit, use24h));
    set(AstronomyLine::Apogee, ApogeeText(m_orbitEvents[3], unit, use24h));
}

void AstronomyPage::refreshSunOfDay(const platform::CivilDate& today, bool full, bool dstNow,
                                    std::optional<double> jdNow)
{
    const bool use24h = m_settings.use24h;
    const std::optional<SunDayTimes> day = m_sky.sunDay(today);
    // With no day from the sky, the rise and set line is cleared at every minute. The other three
    // are cleared only on a full refresh, since only then would they be rewritten. m_bounds keeps
    // its last values.
    if (!day) {
        set(AstronomyLine::SunTimes, QString());
        if (full) {
            set(AstronomyLine::SunAzimuths, QString());
            set(AstronomyLine::Twilight, QString());
            set(AstronomyLine::SunTransit, QString());
        }
        return;
    }
    set(AstronomyLine::SunTimes, SunRiseSetText(*day, use24h).full);
    // A constant day gives sunrise 1.0 and sunset 0, and a constant night the reverse. Otherwise a
    // missing rise opens the day at 0 and a missing set closes it at 1.0.
    if (IsConstant(*day)) {
        m_bounds.sunrise = day->above ? 1.0 : 0.0;
        m_bounds.sunset = day->above ? 0.0 : 1.0;
    } else {
        m_bounds.sunrise = known(day->riseHour) ? DayFraction(day->riseHour, day->riseMinute) : 0.0;
        m_bounds.sunset = known(day->setHour) ? DayFraction(day->setHour, day->setMinute) : 1.0;
    }
    if (!full)
        return;

    set(AstronomyLine::SunAzimuths, SunAzimuthsText(*day));
    // jdNow is empty when the sky could not give the moment; then the Julian date of the date
    // itself is used.
    const double jd = jdNow.value_or(DateTimeToJD(platform::encodeDate(today.year, today.month, today.day)));
    const SunExtrasResult extras =
        SunExtras(day->status, m_settings.distanceUnit, m_settings.twilight, jd, m_sky.home().latitudeNorthDeg(),
                  day->declination, day->hourAngleAtRise);
    const TwilightLine twilight = SunTwilightText(*day, static_cast<double>(extras.twilightHours),
                                                  extras.twilightText, m_settings.twilight, use24h);
    set(AstronomyLine::Twilight, twilight.text);
    m_bounds.twilightStart = twilight.start;
    m_bounds.twilightEnd = twilight.end;

    QString transit;
    // The transit line stays empty for a constant day, an unknown transit hour or a failed reading
    // at the transit time.
    if (!IsConstant(*day) && known(day->transitHour)) {
        if (const auto at = m_sky.nowTimesAt(today, day->transitHour, day->transitMinute, dstNow))
            transit = SunTransitText(at->values[4], static_cast<double>(extras.equationOfTimeHours));
    }
    set(AstronomyLine::SunTransit, transit);
}

void AstronomyPage::refreshMoonOfDay(const platform::CivilDate& today, bool dstNow)
{
    const bool use24h = m_settings.use24h;
    const std::optional<MoonDayTimes> day = m_sky.moonDay(today);
    // No moon day clears all three moon lines.
    if (!day) {
        set(AstronomyLine::MoonTimes, QString());
        set(AstronomyLine::MoonAzimuths, QString());
        set(AstronomyLine::MoonTransit, QString());
        return;
    }
    const MoonTimesTexts times = MoonTimesText(*day, use24h, worldtime::MoonTransitAzimuth(m_sky, today, *day, dstNow));
    set(AstronomyLine::MoonTimes, times.longForm);

    // No azimuth for a constant day, an unknown hour or a failed reading at that time.
    const auto azimuthAt = [&](int hour, int minute) -> std::optional<double> {
        if (day->constant() || !known(hour))
            return std::nullopt;
        const auto at = m_sky.nowTimesAt(today, hour, minute, dstNow);
        return at ? std::optional<double>(at->values[7]) : std::nullopt;
    };
    set(AstronomyLine::MoonAzimuths, MoonAzimuthsText(*day, azimuthAt(day->firstHour, day->firstMinute),
                                                      azimuthAt(day->secondHour, day->secondMinute)));

    std::optional<double> transitAltitude;
    // The altitude is read only when the times text shows a transit; otherwise MoonTransitText
    // gets nothing.
    if (times.transitShown) {
        if (const auto at = m_sky.nowTimesAt(today, day->transitHour, day->transitMinute, dstNow))
            transitAltitude = at->values[6];
    }
    set(AstronomyLine::MoonTransit, MoonTransitText(transitAltitude));
}

void AstronomyPage::refreshPositions(std::optional<double> jdNow, bool dstNow)
{
    const std::optional<OzNowResult> now = jdNow ? m_sky.nowTimes(*jdNow, dstNow) : std::nullopt;
    // A second reading kTrendStepDays later goes with each position so PositionText can compare
    // the two. If either reading fails, the position and fraction lines are all cleared.
    const std::optional<OzNowResult> later = jdNow ? m_sky.nowTimes(*jdNow + kTrendStepDays, dstNow) : std::nullopt;
    if (!now || !later) {
        set(AstronomyLine::SunPosition, QString());
        set(AstronomyLine::MoonPosition, QString());
        set(AstronomyLine::MoonFraction, QString());
        return;
    }
    const double* v = now->values;
    set(AstronomyLine::SunPosition, PositionText(QStringLiteral("Sun"), v[5], v[4], later->values[4]).line);
    set(AstronomyLine::MoonPosition, PositionText(QStringLiteral("Moon"), v[7], v[6], later->values[6]).line);

    const std::optional<double> f1 = m_sky.moonsFraction(*jdNow, dstNow);
    // The fraction is also read 0.1 day (2.4 hours) later, and both readings go to MoonFractionOf.
    // When either fails, the fraction line is cleared and m_moonPicture keeps its previous inputs.
    const std::optional<double> f2 = m_sky.moonsFraction(*jdNow + 0.1, dstNow);
    if (!f1 || !f2) {
        set(AstronomyLine::MoonFraction, QString());
        return;
    }
    const MoonFraction f = MoonFractionOf(*f1, *f2, v[9]);
    set(AstronomyLine::MoonFraction, MoonFractionText(f));
    m_moonPicture = {f.waxing, f.tiltDeg, f.percent};
}

QString MoonPictureDescription(const MoonPictureInputs& moon)
{
    // The percent is clamped to 0-100 and rounded, so 0.6 gives 1 (new moon), 99.4 gives 99 (full
    // moon), and 49.5 gives 50, a quarter named by waxing. A waxing 82.3 gives "Waxing gibbous, 82
    // % lit". Outside those bands, anything below 50 is a crescent.
    const int lit = int(std::lround(std::clamp(moon.percent, 0.0, 100.0)));
    QString phase;
    if (lit <= 1)
        phase = QStringLiteral("New moon");
    else if (lit >= 99)
        phase = QStringLiteral("Full moon");
    else if (lit >= 48 && lit <= 52)
        phase = moon.waxing ? QStringLiteral("First quarter") : QStringLiteral("Last quarter");
    else
        phase = QLatin1String(moon.waxing ? "Waxing " : "Waning ") +
                QLatin1String(lit < 50 ? "crescent" : "gibbous");
    return phase + QStringLiteral(", %1 % lit").arg(lit);
}

} // namespace app
