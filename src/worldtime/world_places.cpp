/*
 * Builds the world clocks' view of up to eight memorised places at one moment. WorldPlacesOf turns
 * records into places and AttachZones gives them zones; then homeMomentOf fixes the UTC instant
 * the home's clock stands for, and localClockOf reads each place's clock at that instant from its
 * zone or from its stored daylight-saving rule. UpdateWorldClocks turns each clock into texts,
 * asks the astronomy library for the day's sun times and the distance from home, then works out
 * differences from the home. CompareStrip repeats the clock step for each hour of the home's day.
 */
#include "worldtime/world_places.h"

#include <algorithm>
#include <cmath>

#include "astro/astro_library.h"
#include "astro/astro_time.h"
#include "astro/sun_lines.h"
#include "astro/sun_texts.h"
#include "calendar/calendar_arith.h"
#include "worldtime/location_editor.h"

#include <cmath>

namespace worldtime {

namespace {

using platform::CivilDate;

CivilDate shiftDay(const CivilDate& d, int days)
{
    // Days are counted through a day number, so shifts cross month and year ends.
    const long long z = platform::daysFromCivil(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day)) + days;
    return platform::civilFromDays(z);
}

// Hours and minutes of a clock reading, the minutes rounded; a reading that
// rounds up to 24:00 is 00:00 of the next day.
struct ClockReading {
    int hour = 0;
    int minute = 0;
    int dayCarry = 0;
};
ClockReading readingOf(double hours)
{
    // Example: 23.995 hours is 1439.7 minutes, rounding to 1440, which becomes 00:00 with a day
    // carried; negative readings clamp to 00:00.
    long minutes = std::lround(hours * 60.0);
    ClockReading r;
    if (minutes >= 24 * 60) {
        minutes -= 24 * 60;
        r.dayCarry = 1;
    }
    if (minutes < 0)
        minutes = 0;
    r.hour = static_cast<int>(minutes / 60);
    r.minute = static_cast<int>(minutes % 60);
    return r;
}

struct SunOfDay {
    QString sunrise;
    QString twilight;
    SunBounds bounds;
    std::optional<QTime> rise, transit, set;
    int offsetSeconds = 0; // the offset the times are read at
};

// The sun of a place's day. A zone's offset of the day (`zoneOffsetHours`,
// daylight saving included) is passed as the day's whole offset.
SunOfDay sunOfDay(const WorldPlace& p, const CivilDate& date, bool inDst, const WorldClockSettings& s,
                  const astro::AstroLibrary& lib, std::optional<double> zoneOffsetHours = std::nullopt)
{
    SunOfDay out;
    OzRiseSetRequest req{};
    req.body = OZ_BODY_SUN;
    req.weekday = calendar::WeekdayOf(date.year, date.month, date.day);
    req.day = date.day;
    req.month = date.month;
    req.year = date.year;
    req.latitudeDeg = p.numeric.latitudeNorthDeg;
    req.longitudeWestDeg = p.numeric.longitudeWestDeg;
    req.utcOffsetHours = p.numeric.utcOffsetHours;
    // The rule's flags for this date come from the place's standard offset and latitude, even when
    // a zone offset replaces them below.
    const LibraryDSTFlags flags = LibraryFlags(p.dstDays, s.dstMode, date, p.numeric.utcOffsetHours,
                                               p.numeric.latitudeNorthDeg);
    req.dstMode = ModuleDaylightMode(s.dstMode);
    req.inDst = inDst ? 1 : 0;
    req.dstStartDay = flags.startDay ? 1 : 0;
    req.dstEndDay = flags.endDay ? 1 : 0;
    req.ukChangeFlag = flags.ukChange ? 1 : 0;
    // A zone's offset already includes any daylight saving, so the module's own daylight handling
    // and change-day flags are switched off and the offset is used as given.
    if (zoneOffsetHours) {
        req.utcOffsetHours = *zoneOffsetHours;
        req.dstMode = ModuleDaylightMode(DaylightMode::None);
        req.inDst = 0;
        req.dstStartDay = 0;
        req.dstEndDay = 0;
        req.ukChangeFlag = 0;
    }
    const std::optional<OzRiseSetResult> r = lib.riseAndSet(req);
    if (!r)
        return out;
    const astro::SunDayTimes day = astro::SunDayTimesFrom(*r);
    out.sunrise = astro::SunTimesText(day, 2, s.use24h).line;
    // The module reads its times at the offset plus an hour of daylight
    // saving all year (mode 1), never (mode 2) or on the dates the rule gives.
    const bool shifted = req.dstMode == 1 || (req.dstMode == 0 && req.inDst != 0);
    out.offsetSeconds = static_cast<int>(std::lround((req.utcOffsetHours + (shifted ? 1 : 0)) * 3600.0));
    if (!astro::IsConstant(day)) {
        auto clock = [](int hour, int minute) {
            // Hours outside 0..23, such as the no-event marker, give no time.
            return hour >= 0 && hour < 24 ? std::optional<QTime>(QTime(hour, minute)) : std::nullopt;
        };
        out.rise = clock(day.riseHour, day.riseMinute);
        out.transit = clock(day.transitHour, day.transitMinute);
        out.set = clock(day.setHour, day.setMinute);
    }
    if (astro::IsConstant(day)) {
        out.bounds.constantDay = day.above;
        return out;
    }
    const bool riseKnown = day.riseHour != OZ_NO_EVENT_HOUR;
    const bool setKnown = day.setHour != OZ_NO_EVENT_HOUR;
    if (!riseKnown || !setKnown) {
        // With only one event known, a rise alone counts as day and a set alone as night; with
        // neither, the module's above flag decides.
        out.bounds.constantDay = !riseKnown && !setKnown ? day.above : riseKnown;
        return out;
    }
    // Times become fractions of the day: a rise at 06:30 is 6.5 / 24 = 0.2708.
    const double rise = (day.riseHour + day.riseMinute / 60.0) / 24.0;
    const double set = (day.setHour + day.setMinute / 60.0) / 24.0;
    out.bounds.sunrise = rise;
    out.bounds.sunset = set;

    // Half a day is added to the value DateTimeToJD gives for the date.
    const double jd = astro::DateTimeToJD(platform::encodeDate(date.year, date.month, date.day)) + 0.5;
    const astro::SunExtrasResult extras = astro::SunExtras(day.status, astro::DistanceUnit::AstronomicalUnits,
                                                           s.twilight, jd, p.numeric.latitudeNorthDeg,
                                                           day.declination, day.hourAngleAtRise);
    const double length = static_cast<double>(extras.twilightHours);
    // No twilight length leaves the twilight bounds at their defaults and the twilight text empty.
    if (length <= 0)
        return out;
    const astro::TwilightBounds twilight = astro::TwilightBoundsOf(day, length, s.use24h);
    out.bounds.twilightStart = twilight.start;
    out.bounds.twilightEnd = twilight.end;
    out.twilight = QStringLiteral("Twilight: ") + twilight.startText + QStringLiteral(", ") + twilight.endText;
    return out;
}

constexpr qint64 kHourMSecs = 3600LL * 1000;

CivilDate civilOf(const QDate& d)
{
    return {d.year(), d.month(), d.day()};
}

} // namespace

void AttachZones(std::vector<WorldPlace>& places, const ZoneIndex& index, const std::vector<WorldPlace>& earlier)
{
    for (WorldPlace& p : places) {
        // Every place is reset first, so a place the index no longer names falls back to its rule.
        p.zone = PlaceZone();
        const QString id = index.zoneIdOf(p.record);
        if (id.isEmpty())
            continue;
        const auto same = std::find_if(earlier.begin(), earlier.end(),
                                       [&id](const WorldPlace& e) { return e.zone.valid() && e.zone.id() == id; });
        // The first earlier place holding a valid zone with the same identifier lends its zone,
        // readings included; otherwise a new zone is made from the identifier.
        PlaceZone zone = same != earlier.end() ? same->zone : PlaceZone(id);
        // A zone that does not agree with the record's standard offset is dropped, leaving the
        // rule.
        if (zone.agreesWith(p.numeric.utcOffsetHours))
            p.zone = std::move(zone);
    }
}

QString TimeSourceText(const WorldPlace& place)
{
    return place.zone.valid() ? place.zone.id() : QStringLiteral("rule");
}

std::vector<WorldPlace> WorldPlacesOf(const std::vector<LocationRecord>& memorised, const QStringList& zones, int year)
{
    std::vector<WorldPlace> places;
    for (std::size_t i = 0; i < memorised.size() && i < 8; ++i) {
        WorldPlace p;
        p.record = memorised[i];
        p.numeric = ToNumeric(p.record, zones);
        p.caption = WorldClockCaption(p.record);
        p.coordinates = CoordinatesText(p.record);
        p.offsetText = ZoneOffsetText(p.numeric.zoneLine);
        p.dstDays = DSTDaysOf(p.numeric.rule, year);
        p.home = p.record.Slot.trimmed() == QLatin1String("8");
        places.push_back(std::move(p));
    }
    return places;
}

namespace {

// The moment the home's clock stands for: from the home's zone where it has
// one, else from its offset and rule. The places without a zone are then
// reckoned from the home's whole offset at that moment.
struct HomeMoment {
    const WorldPlace* home = nullptr;
    CivilDate today;
    int hour = 0;
    int minute = 0;
    double homeOffset = 0;
    bool homeDstNow = false;
    bool useZones = false;
    qint64 utc = 0;
};

HomeMoment homeMomentOf(const std::vector<WorldPlace>& places, const QDateTime& now, const WorldClockSettings& s)
{
    HomeMoment m;
    // The loop keeps the last place marked home; with none, the offset is 0 and no daylight saving
    // applies.
    for (const WorldPlace& p : places)
        if (p.home)
            m.home = &p;
    const QDate today = now.date();
    m.today = civilOf(today);
    m.hour = now.time().hour();
    m.minute = now.time().minute();
    m.homeOffset = m.home ? m.home->numeric.utcOffsetHours : 0.0;
    m.homeDstNow = m.home && HomeDSTNow(m.home->dstDays, s.dstMode, m.today, m.hour);
    m.useZones = FollowsRules(s.dstMode);
    // The home's wall-clock reading is counted as if it were UTC, then the offset is taken off:
    // 12:00 at +5.5 with no daylight saving gives 06:30 UTC.
    const qint64 localMSecs = QDateTime(today, now.time(), Qt::UTC).toMSecsSinceEpoch();
    m.utc = localMSecs - std::llround((m.homeOffset + (m.homeDstNow ? 1 : 0)) * kHourMSecs);
    // Where the home's zone resolves the reading, its UTC replaces the rule's and the offset
    // becomes the zone's whole offset, daylight saving included, so homeDstNow is cleared to keep
    // the hour from being added twice.
    if (m.useZones && m.home && m.home->zone.valid()) {
        if (const std::optional<qint64> u = m.home->zone.utcOfLocal(today, now.time())) {
            m.utc = *u;
            m.homeOffset = static_cast<double>(localMSecs - m.utc) / kHourMSecs;
            m.homeDstNow = false;
        }
    }
    return m;
}

// A place's clock at the home's moment.
struct LocalClock {
    PlaceClock clock;
    bool inDst = false;
    bool fromZone = false;
    int zoneOffsetSeconds = 0; // with fromZone
};

LocalClock localClockOf(const WorldPlace& p, const HomeMoment& m, const WorldClockSettings& s)
{
    LocalClock out;
    // Zones are read only when the mode follows rules; otherwise every place goes by its stored
    // offset and rule.
    const std::optional<PlaceZone::Reading> zoneNow = m.useZones ? p.zone.at(m.utc) : std::nullopt;
    if (zoneNow) {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(m.utc + qint64(zoneNow->offsetSeconds) * 1000, Qt::UTC);
        // Seconds are dropped; the hours keep minute precision.
        out.clock.hours = local.time().hour() + local.time().minute() / 60.0;
        out.clock.date = civilOf(local.date());
        out.inDst = zoneNow->inDst;
        out.fromZone = true;
        out.zoneOffsetSeconds = zoneNow->offsetSeconds;
        return out;
    }
    // A valid zone with no reading at this instant falls back to the standard offset without
    // daylight saving.
    if (m.useZones && p.zone.valid()) {
        // Before the zone's first change: the stored standard offset.
        out.inDst = false;
    } else if (&p == m.home) {
        out.inDst = AddsDaylight(s.dstMode) && ApplyDST(p.dstDays, s.dstMode, m.today, m.hour).shifted;
    } else {
        // Each place changes at its own moment: its rule is applied to its
        // own standard date and hour, not to the home's.
        const PlaceClock standard =
            PlaceClockHours(m.today, m.hour, m.minute, m.homeDstNow, m.homeOffset, p.numeric.utcOffsetHours, false);
        // The small epsilon keeps a value like 13.9999999 from flooring to 13; the clamp keeps the
        // hour within 0..23.
        const int standardHour = std::clamp(static_cast<int>(std::floor(standard.hours + 1e-9)), 0, 23);
        out.inDst = AddsDaylight(s.dstMode)
                    && ApplyDST(p.dstDays, s.dstMode, standard.date, standardHour).shifted;
    }
    // The place's clock is worked out again from the home's moment, now with the chosen daylight
    // flag.
    out.clock =
        PlaceClockHours(m.today, m.hour, m.minute, m.homeDstNow, m.homeOffset, p.numeric.utcOffsetHours, out.inDst);
    return out;
}

} // namespace

HourStrip CompareStrip(const std::vector<WorldPlace>& places, std::size_t compared, const QDateTime& now,
                       const WorldClockSettings& s)
{
    HourStrip strip;
    strip.currentCell = now.time().hour();
    // An out-of-range index leaves every cell empty, with only the current cell set.
    if (compared >= places.size())
        return strip;
    for (int k = 0; k < 24; ++k) {
        // Only the current hour's cell uses now's minute; the others are read on the hour.
        const QTime at = k == strip.currentCell ? QTime(k, now.time().minute()) : QTime(k, 0);
        // A fresh moment for each hour lets every cell use the zone or rule in force at that hour,
        // so a change day shows the jump where it falls.
        const HomeMoment m = homeMomentOf(places, QDateTime(now.date(), at), s);
        const ClockReading r = readingOf(localClockOf(places[compared], m, s).clock.hours);
        // The carried day is not shown, so a reading that rounds to 24:00 appears as 00:00.
        strip.cells[static_cast<std::size_t>(k)] = QString::asprintf("%02d:%02d", r.hour, r.minute);
    }
    return strip;
}

std::vector<WorldPlaceView> UpdateWorldClocks(const std::vector<WorldPlace>& places, const QDateTime& now,
                                              const WorldClockSettings& s, const astro::AstroLibrary* library)
{
    std::vector<WorldPlaceView> views;
    const double computerHours = now.time().hour() + now.time().minute() / 60.0;
    const HomeMoment moment = homeMomentOf(places, now, s);
    const WorldPlace* home = moment.home;

    // Local time of every place first: the differences refer to the home's.
    for (const WorldPlace& p : places) {
        WorldPlaceView v;
        v.caption = p.caption;
        v.coordinates = p.coordinates;
        const LocalClock local = localClockOf(p, moment, s);
        const PlaceClock& clock = local.clock;
        const int zoneOffsetNow = local.zoneOffsetSeconds;
        v.inDst = local.inDst;
        v.fromZone = local.fromZone;
        // Without a zone the offset is the standard one plus an hour of daylight saving: +5.5
        // hours gives 19800 seconds, 23400 with daylight saving.
        v.offsetSeconds = local.fromZone ? zoneOffsetNow
                                         : static_cast<int>(std::lround(p.numeric.utcOffsetHours * 3600.0))
                                               + (local.inDst ? 3600 : 0);
        const ClockReading reading = readingOf(clock.hours);
        // A reading that rounds to 24:00 moves to the next day, so the date and the time agree.
        const CivilDate date = reading.dayCarry ? shiftDay(clock.date, 1) : clock.date;
        // The day fraction comes from whole minutes: 06:00 is 360 / 1440 = 0.25.
        v.placeTime = {(reading.hour * 60 + reading.minute) / 1440.0, date};
        v.date = calendar::ShortDayName(calendar::NameIndexOfWeekday(calendar::WeekdayOf(date.year, date.month, date.day)))
                 + QLatin1Char(' ') + QString::number(date.day) + QLatin1Char(' ') + calendar::ShortMonthName(date.month)
                 + QLatin1Char(' ') + QString::number(date.year);
        v.time = astro::ClockText(reading.hour, reading.minute, s.use24h);
        v.dif = ClockDifferenceOf(clock.hours, computerHours);

        if (library && library->loaded()) {
            std::optional<double> zoneOffset;
            // For a zone place the sun times use the offset in force at the place's local noon on
            // its date, found by taking that noon back by the current offset, so one day's times
            // share one offset even across a change. With no reading there, the current offset is
            // used.
            if (v.fromZone) {
                const qint64 noon = QDateTime(QDate(date.year, date.month, date.day), QTime(12, 0), Qt::UTC)
                                        .toMSecsSinceEpoch() - qint64(zoneOffsetNow) * 1000;
                const std::optional<PlaceZone::Reading> r = p.zone.at(noon);
                zoneOffset = (r ? r->offsetSeconds : zoneOffsetNow) / 3600.0;
            }
            const SunOfDay sun =
                sunOfDay(p, date, IsDSTDate(p.dstDays, s.dstMode, date), s, *library, zoneOffset);
            v.sunrise = sun.sunrise;
            v.twilight = sun.twilight;
            v.sunRise = sun.rise;
            v.sunTransit = sun.transit;
            v.sunSet = sun.set;
            v.sunOffsetSeconds = sun.offsetSeconds;
            v.dayState = HighlightLocation(v.placeTime.dayFraction, sun.bounds);
            if (home) {
                // Unit code 0 asks for miles, 1 for kilometres; a failed call gives a distance of
                // 0.
                const int unit = s.distanceType == astro::DistanceUnit::Miles ? 0 : 1;
                const std::optional<double> d =
                    library->earthDistance(unit, p.numeric.latitudeNorthDeg, p.numeric.longitudeWestDeg,
                                           home->numeric.latitudeNorthDeg, home->numeric.longitudeWestDeg);
                v.distance = d ? std::lround(*d) : 0;
            }
        }
        // The distance is 0 here when the library is absent or there is no home.
        v.zoneCaption = QStringLiteral("TZ: ") + p.offsetText + QStringLiteral(", ") + QString::number(v.distance)
                        + (s.distanceType == astro::DistanceUnit::Miles ? QStringLiteral(" miles") : QStringLiteral(" km"));
        views.push_back(std::move(v));
    }

    // The selected place is the home; without one the differences read from
    // the place itself.
    for (std::size_t i = 0; i < views.size(); ++i) {
        // Views are pushed in the order of places, so the home's index in places is its index in
        // views; without a home each difference is taken against the place itself.
        const PlaceTime reference = home ? views[static_cast<std::size_t>(home - places.data())].placeTime
                                         : views[i].placeTime;
        views[i].difference = TimeDifferenceText(views[i].placeTime, reference, DifferenceStyle::Short);
        views[i].clockZoneCaption = QStringLiteral("TZ: ") + places[i].offsetText + QStringLiteral("; ")
                                    + views[i].difference;
    }
    return views;
}

} // namespace worldtime
