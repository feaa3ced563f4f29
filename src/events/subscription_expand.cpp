// Reading a subscribed calendar's text and expanding its events for a year.
//
// Each VEVENT is kept in its own wall time (a DATE, a floating time, a UTC
// time or a time of a named zone); its repeat rule is walked by libical's
// recurrence iterator in that wall time, each instance is turned into UTC by
// its zone and then into the home's wall clock. The walk is bounded three
// ways: only the days around the year asked for, at most
// kMaxOccurrencesPerYear instances kept per source, and a budget of steps and
// time, so that a hostile rule cannot hold the caller.

#include "events/subscriptions.h"

#include "events/ical_wrapper.h"
#include "events/icalendar.h"
#include "events/rule_box.h"
#include "events/subscription_batches.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <atomic>
#include <unordered_set>

namespace events {

using ical::ComponentPtr;

namespace {

// Far above any real calendar, low enough that parsing stays bounded.
constexpr int kMaxCalendarEvents = 100000;
constexpr int kMaxNesting = 16;
// Iterator steps one event may take to reach and cross the year, and the
// time one source may take for one year.
constexpr qint64 kMaxStepsPerEvent = 100000;
constexpr qint64 kMaxMillisecondsPerSource = 2000;
// A home clock is never more than this far from an event's own clock.
constexpr int kWindowMarginDays = 2;

struct Zone {
    QTimeZone qt;                    // the system's zone, when it knows the identifier
    icaltimezone* ical = nullptr;    // else the calendar's own VTIMEZONE (owned by the parsed tree)
};

// A zone's offsets over the days of one expansion, asked of the zone
// database once: converting each instance through QDateTime would cost
// microseconds apiece.
struct ZoneWindow {
    qint64 fromMs = 0;                          // covered wall times (as if UTC), ms
    qint64 toMs = -1;
    int offsetBefore = 0;                       // seconds east of UTC before the first change
    std::vector<std::pair<qint64, int>> changes; // UTC ms of each change, offset after it

    [[nodiscard]] int offsetAt(qint64 utcMs) const
    {
        const auto it = std::upper_bound(changes.begin(), changes.end(), utcMs,
                                         [](qint64 v, const std::pair<qint64, int>& c) { return v < c.first; });
        return it == changes.begin() ? offsetBefore : std::prev(it)->second;
    }
    // The UTC moment of a wall time: a repeated reading as its first
    // occurrence, a skipped one with the offset before the skip.
    [[nodiscard]] qint64 utcOf(qint64 wallMs) const
    {
        const qint64 before = qint64(offsetAt(wallMs - 14 * 3600 * 1000LL)) * 1000;
        const qint64 first = wallMs - before;
        if (qint64(offsetAt(first)) * 1000 == before)
            return first;
        const qint64 after = qint64(offsetAt(first)) * 1000;
        const qint64 second = wallMs - after;
        return qint64(offsetAt(second)) * 1000 == after ? second : first;
    }
};

enum class TimeKind { Date, Floating, Utc, Zoned };

struct Moment {
    icaltimetype wall = icaltime_null_time(); // zone cleared: the clock reading itself
    TimeKind kind = TimeKind::Floating;
    int zone = -1;                            // index into Data::zones for Zoned
};

struct Instance {
    Moment start;
    std::optional<Moment> periodEnd; // an RDATE period's own end
};

struct Event {
    QString summary;
    QString uid;
    Moment start;
    bool hasRule = false;
    bool ruleUsable = false;
    bool simpleRule = false;         // walked by WalkSimpleRule, not libical
    detail::RuleBox rule;                  // libical's rule type is some 2.8 KB: kept only by events with a rule
    bool hasDuration = false;
    qint64 durationSeconds = 0;      // timed events
    int durationDays = 1;            // all-day events
    std::vector<Instance> rdates;
    std::unordered_set<qint64> exKeys;  // instants (ms, UTC; floating: as if UTC) left out
    std::unordered_set<qint64> exDays;  // days (Julian) left out
    std::unordered_set<qint64> overrideKeys;
    std::unordered_set<qint64> overrideDays;
};

QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text.simplified();
}

bool validWall(const icaltimetype& t)
{
    if (icaltime_is_null_time(t) || t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > icaltime_days_in_month(t.month, t.year))
        return false;
    if (t.is_date)
        return true;
    return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 60;
}

QDate dateOf(const icaltimetype& t)
{
    return QDate(t.year, t.month, t.day);
}

QTime timeOf(const icaltimetype& t)
{
    return QTime(t.hour, t.minute, std::min(t.second, 59));
}

qint64 naiveMs(const icaltimetype& t)
{
    return QDateTime(dateOf(t), timeOf(t), Qt::UTC).toMSecsSinceEpoch();
}

bool anyBy(const short* list)
{
    return !ical::emptyBy(list);
}

// Whether some day of 28 years (every weekday and leap-year pairing) passes
// the rule's month, month-day, year-day and weekday limits. A rule that no
// day passes ("30 February") would send the iterator searching for ever.
bool someDayPasses(const icalrecurrencetype& r)
{
    const bool byMonthDay = anyBy(r.by_month_day);
    const bool byYearDay = anyBy(r.by_year_day);
    if (!byMonthDay && !byYearDay)
        return true;
    auto listHas = [](const short* list, int size, auto match) {
        for (int i = 0; i < size && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
            if (match(list[i]))
                return true;
        return false;
    };
    for (QDate d(2000, 1, 1); d.year() < 2028; d = d.addDays(1)) {
        if (anyBy(r.by_month) && !listHas(r.by_month, ICAL_BY_MONTH_SIZE, [&](short m) { return m == d.month(); }))
            continue;
        if (byMonthDay && !listHas(r.by_month_day, ICAL_BY_MONTHDAY_SIZE, [&](short m) {
                return m == d.day() || m == d.day() - d.daysInMonth() - 1;
            }))
            continue;
        if (byYearDay && !listHas(r.by_year_day, ICAL_BY_YEARDAY_SIZE, [&](short y) {
                return y == d.dayOfYear() || y == d.dayOfYear() - d.daysInYear() - 1;
            }))
            continue;
        if (anyBy(r.by_day) && !listHas(r.by_day, ICAL_BY_DAY_SIZE, [&](short w) {
                // libical counts 1 Sunday .. 7 Saturday, Qt 1 Monday .. 7 Sunday
                return int(icalrecurrencetype_day_day_of_week(w)) == d.dayOfWeek() % 7 + 1;
            }))
            continue;
        return true;
    }
    return false;
}

// Why a rule is not walked, or "" when it is. Rules repeating by the second
// or minute with limits make the iterator step through every second or
// minute between matches; they do not occur in real calendars.
QString unusableRule(const icalrecurrencetype& r)
{
    if (r.freq == ICAL_NO_RECURRENCE)
        return QStringLiteral("its repeat rule has no frequency");
    if (r.interval < 1)
        return QStringLiteral("its repeat rule has an interval below 1");
    const bool dayLimits = anyBy(r.by_month) || anyBy(r.by_week_no) || anyBy(r.by_year_day) ||
                           anyBy(r.by_month_day) || anyBy(r.by_day);
    if (r.freq == ICAL_SECONDLY_RECURRENCE &&
        (dayLimits || anyBy(r.by_hour) || anyBy(r.by_minute) || anyBy(r.by_second) || anyBy(r.by_set_pos)))
        return QStringLiteral("it repeats by the second within limits");
    if (r.freq == ICAL_MINUTELY_RECURRENCE && (dayLimits || anyBy(r.by_hour) || anyBy(r.by_minute) || anyBy(r.by_set_pos)))
        return QStringLiteral("it repeats by the minute within limits");
    if (r.freq == ICAL_HOURLY_RECURRENCE && anyBy(r.by_set_pos))
        return QStringLiteral("it repeats by the hour with BYSETPOS");
    if (!someDayPasses(r))
        return QStringLiteral("its repeat rule names no day that exists");
    return {};
}


// ---- the common rules, walked without libical --------------------------------
//
// Most repeat rules of real calendars are of a few simple forms: every n days,
// weeks on given weekdays, months on given days or the nth weekday, years on
// given months and days. libical's iterator costs microseconds per instance;
// these are walked here period by period. Every instance keeps the first
// date's time of day. Anything else goes to libical.

int qtWeekday(short icalDay)
{
    // libical: 1 Sunday .. 7 Saturday; Qt: 1 Monday .. 7 Sunday.
    const int w = int(icalrecurrencetype_day_day_of_week(icalDay));
    return w == 1 ? 7 : w - 1;
}

bool isSimpleRule(const icalrecurrencetype& r)
{
    if (anyBy(r.by_second) || anyBy(r.by_minute) || anyBy(r.by_hour) || anyBy(r.by_year_day) ||
        anyBy(r.by_week_no) || anyBy(r.by_set_pos) || r.interval < 1)
        return false;
    const bool byDay = anyBy(r.by_day);
    const bool byMonthDay = anyBy(r.by_month_day);
    const bool byMonth = anyBy(r.by_month);
    for (int i = 0; i < ICAL_BY_MONTH_SIZE && r.by_month[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        if (r.by_month[i] < 1 || r.by_month[i] > 12)
            return false; // leap months of other calendars
    switch (r.freq) {
    case ICAL_DAILY_RECURRENCE:
        return !byDay && !byMonthDay && !byMonth;
    case ICAL_WEEKLY_RECURRENCE:
        if (byMonthDay || byMonth)
            return false;
        for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
            if (icalrecurrencetype_day_position(r.by_day[i]) != 0)
                return false;
        return true;
    case ICAL_MONTHLY_RECURRENCE:
        return !(byDay && byMonthDay) && !byMonth;
    case ICAL_YEARLY_RECURRENCE:
        // The nth weekday is counted within the month only when months are named.
        return !(byDay && byMonthDay) && (!byDay || byMonth);
    default:
        return false;
    }
}

// The rule's days of one month, in order.
void monthDays(const icalrecurrencetype& r, int year, int month, int startDay, std::vector<qint64>& out)
{
    const QDate first(year, month, 1);
    const int length = first.daysInMonth();
    const qint64 jd0 = first.toJulianDay();
    const size_t from = out.size();
    if (anyBy(r.by_month_day)) {
        for (int i = 0; i < ICAL_BY_MONTHDAY_SIZE && r.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
            const int md = r.by_month_day[i];
            const int day = md > 0 ? md : length + md + 1;
            if (day >= 1 && day <= length)
                out.push_back(jd0 + day - 1);
        }
    } else if (anyBy(r.by_day)) {
        const int firstWeekday = first.dayOfWeek();
        for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
            const int w = qtWeekday(r.by_day[i]);
            const int pos = icalrecurrencetype_day_position(r.by_day[i]);
            const int firstDay = 1 + (w - firstWeekday + 7) % 7; // the month's first such weekday
            if (pos == 0) {
                for (int day = firstDay; day <= length; day += 7)
                    out.push_back(jd0 + day - 1);
                continue;
            }
            const int lastDay = firstDay + (length - firstDay) / 7 * 7;
            const int day = pos > 0 ? firstDay + 7 * (pos - 1) : lastDay + 7 * (pos + 1);
            if (day >= 1 && day <= length)
                out.push_back(jd0 + day - 1);
        }
    } else if (startDay <= length) {
        out.push_back(jd0 + startDay - 1);
    }
    std::sort(out.begin() + qsizetype(from), out.end());
    out.erase(std::unique(out.begin() + qsizetype(from), out.end()), out.end());
}

// Calls `day(jd)` for each day of the rule from the first date on, in order,
// until it returns false or the days pass `lastJd`. Periods before `firstJd`
// are skipped without being made when nothing needs counting.
template <typename Day>
void WalkSimpleRule(const icalrecurrencetype& r, const QDate& start, qint64 firstJd, qint64 lastJd, Day day)
{
    const qint64 startJd = start.toJulianDay();
    const qint64 n = r.interval;
    // Weeks begin on the rule's first weekday (Monday unless told).
    const int weekStart = r.week_start == ICAL_NO_WEEKDAY ? 1 : qtWeekday(short(r.week_start));
    auto weekOf = [weekStart](qint64 jd) {
        const qint64 shifted = jd - (weekStart - 1);
        return shifted >= 0 ? shifted / 7 : -((-shifted + 6) / 7);
    };
    qint64 period = 0;
    qint64 firstPeriod = 0;
    switch (r.freq) {
    case ICAL_DAILY_RECURRENCE:
        period = startJd;
        firstPeriod = firstJd;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        period = weekOf(startJd);
        firstPeriod = weekOf(firstJd);
        break;
    case ICAL_MONTHLY_RECURRENCE: {
        period = qint64(start.year()) * 12 + start.month() - 1;
        const QDate f = QDate::fromJulianDay(firstJd);
        firstPeriod = qint64(f.year()) * 12 + f.month() - 1;
        break;
    }
    default:
        period = start.year();
        firstPeriod = QDate::fromJulianDay(firstJd).year();
        break;
    }
    if (r.count == 0 && firstPeriod > period)
        period += (firstPeriod - period + n - 1) / n * n;

    std::vector<qint64> days;
    for (int periods = 0; periods < 400000; ++periods, period += n) {
        days.clear();
        switch (r.freq) {
        case ICAL_DAILY_RECURRENCE:
            days.push_back(period);
            break;
        case ICAL_WEEKLY_RECURRENCE: {
            const qint64 weekFirst = period * 7 + (weekStart - 1);
            if (anyBy(r.by_day)) {
                for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
                    days.push_back(weekFirst + (qtWeekday(r.by_day[i]) - weekStart + 7) % 7);
                std::sort(days.begin(), days.end());
                days.erase(std::unique(days.begin(), days.end()), days.end());
            } else {
                days.push_back(weekFirst + (start.dayOfWeek() - weekStart + 7) % 7);
            }
            break;
        }
        case ICAL_MONTHLY_RECURRENCE: {
            if (period / 12 > 9999)
                return;
            monthDays(r, int(period / 12), int(period % 12) + 1, start.day(), days);
            break;
        }
        default: {
            if (period > 9999)
                return;
            if (anyBy(r.by_month)) {
                short months[ICAL_BY_MONTH_SIZE];
                int count = 0;
                for (int i = 0; i < ICAL_BY_MONTH_SIZE && r.by_month[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
                    months[count++] = r.by_month[i];
                std::sort(months, months + count);
                for (int i = 0; i < count; ++i)
                    if (i == 0 || months[i] != months[i - 1])
                        monthDays(r, int(period), months[i], start.day(), days);
            } else if (anyBy(r.by_month_day)) {
                monthDays(r, int(period), start.month(), start.day(), days);
            } else if (QDate::isValid(int(period), start.month(), start.day())) {
                days.push_back(QDate(int(period), start.month(), start.day()).toJulianDay());
            }
            break;
        }
        }
        if (days.empty() && r.freq != ICAL_YEARLY_RECURRENCE && r.freq != ICAL_MONTHLY_RECURRENCE)
            return;
        for (qint64 jd : days) {
            if (jd < startJd)
                continue;
            if (jd > lastJd)
                return;
            if (!day(jd))
                return;
        }
        // A period wholly after the window ends the walk.
        if (!days.empty() && days.front() > lastJd)
            return;
        if ((r.freq == ICAL_YEARLY_RECURRENCE && period > QDate::fromJulianDay(lastJd).year()) ||
            (r.freq == ICAL_MONTHLY_RECURRENCE && period / 12 > QDate::fromJulianDay(lastJd).year()))
            return;
    }
}

} // namespace

struct ParsedCalendar::Data {
    std::vector<ComponentPtr> keptCalendars; // calendars (without their events) whose own VTIMEZONEs are in use
    std::vector<Zone> zones;
    QHash<QString, int> systemZones; // identifier -> zone the system knows (-1: none), for every calendar read
    QHash<QString, int> zoneIndex;   // identifier -> zone of the calendar being read
    QSet<QString> unknownZones;
    std::vector<Event> events;
    QString error;
    int eventCount = 0;
    QStringList notes;
    // Time spent walking this calendar's rules with libical, in every year
    // expanded so far: one budget for the calendar, not one per rule or year.
    mutable std::atomic<qint64> walkedMs{0};

    int zoneFor(icalcomponent* calendar, const QString& tzid, bool* usedCalendar);
    std::optional<Moment> moment(icalproperty* p, icalcomponent* calendar, bool* usedCalendar);
    std::optional<qint64> utcMs(const Moment& m, const std::vector<ZoneWindow>* windows = nullptr) const;
    [[nodiscard]] std::vector<ZoneWindow> windowsFor(int year) const;
    void readEvent(icalcomponent* c, icalcomponent* calendar, bool* usedCalendar);
    void expandEvent(const Event& e, int year, const ToHomeTime& toHome, const QString& calendarName,
                     const QColor& colour, std::vector<SubscribedOccurrence>& out, Expansion& result,
                     QElapsedTimer& clock, const std::vector<ZoneWindow>& windows) const;
};

int ParsedCalendar::Data::zoneFor(icalcomponent* calendar, const QString& tzid, bool* usedCalendar)
{
    if (const auto it = zoneIndex.constFind(tzid); it != zoneIndex.constEnd())
        return *it;
    // The system's zones are looked up once for all the calendars read (a
    // folder's files each name the same few zones).
    auto system = systemZones.constFind(tzid);
    if (system == systemZones.constEnd()) {
        QTimeZone found;
        auto tryId = [&found](const QString& id) {
            if (found.isValid() || id.isEmpty())
                return;
            const QByteArray bytes = id.toUtf8();
            if (QTimeZone::isTimeZoneIdAvailable(bytes))
                found = QTimeZone(bytes);
        };
        const QString id = tzid.trimmed();
        tryId(id);
        tryId(QString::fromUtf8(QTimeZone::windowsIdToDefaultIanaId(id.toUtf8())));
        // Identifiers written with a prefix of the writing program
        // ("/example.org/20050126_1/Europe/Berlin"): the last two parts.
        const QStringList parts = id.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.size() >= 2)
            tryId(parts.at(parts.size() - 2) + QLatin1Char('/') + parts.last());
        int index = -1;
        if (found.isValid()) {
            index = int(zones.size());
            zones.push_back(Zone{found, nullptr});
        }
        system = systemZones.insert(tzid, index);
    }
    int index = *system;
    if (index < 0 && calendar) {
        // Else the calendar's own definition of the zone.
        const QByteArray bytes = tzid.trimmed().toUtf8();
        if (icaltimezone* own = icalcomponent_get_timezone(calendar, bytes.constData())) {
            *usedCalendar = true;
            index = int(zones.size());
            zones.push_back(Zone{QTimeZone(), own});
        }
    }
    if (index < 0 && !unknownZones.contains(tzid)) {
        unknownZones.insert(tzid);
        notes << QStringLiteral("The time zone \"%1\" is unknown; its times are taken as home times.")
                     .arg(oneLine(tzid).left(60));
    }
    zoneIndex.insert(tzid, index);
    return index;
}

std::optional<Moment> ParsedCalendar::Data::moment(icalproperty* p, icalcomponent* calendar, bool* usedCalendar)
{
    if (!p)
        return std::nullopt;
    icalvalue* v = icalproperty_get_value(p);
    if (!v)
        return std::nullopt;
    icaltimetype t;
    const icalvalue_kind vk = icalvalue_isa(v);
    if (vk == ICAL_DATETIME_VALUE || vk == ICAL_DATE_VALUE)
        t = icalvalue_get_datetime(v);
    else if (vk == ICAL_DATETIMEPERIOD_VALUE)
        t = icalvalue_get_datetimeperiod(v).time;
    else if (vk == ICAL_PERIOD_VALUE)
        t = icalvalue_get_period(v).start;
    else
        return std::nullopt;
    if (!validWall(t))
        return std::nullopt;
    Moment m;
    const bool utc = icaltime_is_utc(t);
    m.wall = t;
    m.wall.zone = nullptr;
    if (t.is_date) {
        m.kind = TimeKind::Date;
    } else if (utc) {
        m.kind = TimeKind::Utc;
    } else if (icalparameter* tz = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER)) {
        const char* id = icalparameter_get_tzid(tz);
        m.zone = id ? zoneFor(calendar, QString::fromUtf8(id), usedCalendar) : -1;
        m.kind = m.zone >= 0 ? TimeKind::Zoned : TimeKind::Floating;
    } else {
        m.kind = TimeKind::Floating;
    }
    return m;
}

std::vector<ZoneWindow> ParsedCalendar::Data::windowsFor(int year) const
{
    std::vector<ZoneWindow> out(zones.size());
    const QDateTime from(QDate(year, 1, 1).addDays(-kWindowMarginDays - 3), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(year, 12, 31).addDays(kWindowMarginDays + 4), QTime(0, 0), Qt::UTC);
    for (size_t i = 0; i < zones.size(); ++i) {
        if (!zones[i].qt.isValid())
            continue;
        ZoneWindow& w = out[i];
        w.offsetBefore = zones[i].qt.offsetFromUtc(from);
        for (const QTimeZone::OffsetData& t : zones[i].qt.transitions(from, to))
            w.changes.emplace_back(t.atUtc.toMSecsSinceEpoch(), t.offsetFromUtc);
        // Wall readings a day inside the range: every offset is within it.
        w.fromMs = from.toMSecsSinceEpoch() + 86400000LL;
        w.toMs = to.toMSecsSinceEpoch() - 86400000LL;
    }
    return out;
}

std::optional<qint64> ParsedCalendar::Data::utcMs(const Moment& m, const std::vector<ZoneWindow>* windows) const
{
    switch (m.kind) {
    case TimeKind::Date:
    case TimeKind::Floating:
    case TimeKind::Utc:
        return naiveMs(m.wall);
    case TimeKind::Zoned:
        break;
    }
    const Zone& z = zones[size_t(m.zone)];
    if (windows) {
        const ZoneWindow& w = (*windows)[size_t(m.zone)];
        const qint64 wallMs = naiveMs(m.wall);
        if (wallMs >= w.fromMs && wallMs <= w.toMs)
            return w.utcOf(wallMs);
    }
    if (z.qt.isValid()) {
        // The zone's changes of the days around it, read as the expansion
        // reads them, so that both agree on repeated and skipped readings.
        const QDateTime around(dateOf(m.wall), QTime(0, 0), Qt::UTC);
        ZoneWindow w;
        w.offsetBefore = z.qt.offsetFromUtc(around.addDays(-2));
        for (const QTimeZone::OffsetData& t : z.qt.transitions(around.addDays(-2), around.addDays(3)))
            w.changes.emplace_back(t.atUtc.toMSecsSinceEpoch(), t.offsetFromUtc);
        return w.utcOf(naiveMs(m.wall));
    }
    icaltimetype t = m.wall;
    const time_t seconds = icaltime_as_timet_with_zone(t, z.ical);
    return qint64(seconds) * 1000;
}

namespace {

std::optional<icaldurationtype> durationOf(icalcomponent* c)
{
    icalproperty* p = icalcomponent_get_first_property(c, ICAL_DURATION_PROPERTY);
    if (!p)
        return std::nullopt;
    const icaldurationtype d = icalproperty_get_duration(p);
    if (icaldurationtype_is_bad_duration(d) || d.is_neg)
        return std::nullopt;
    return d;
}

} // namespace

void ParsedCalendar::Data::readEvent(icalcomponent* c, icalcomponent* calendar, bool* usedCalendar)
{
    ++eventCount;
    QString summary = oneLine(ical::propertyText(c, ICAL_SUMMARY_PROPERTY, icalproperty_get_summary));
    if (summary.isEmpty())
        summary = QStringLiteral("(no title)");
    if (icalproperty* status = icalcomponent_get_first_property(c, ICAL_STATUS_PROPERTY);
        status && icalproperty_get_status(status) == ICAL_STATUS_CANCELLED &&
        !icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY))
        return; // a cancelled event (a cancelled instance still hides its slot, below)
    const std::optional<Moment> start =
        moment(icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY), calendar, usedCalendar);
    if (!start) {
        notes << QStringLiteral("\"%1\" has no readable start; it is not shown.").arg(ical::shortName(summary));
        return;
    }
    Event e;
    e.summary = summary;
    e.uid = ical::propertyText(c, ICAL_UID_PROPERTY, icalproperty_get_uid);
    e.start = *start;

    // Length: DTEND, else DURATION, else a day for an all-day event and no
    // length for a timed one.
    if (const std::optional<Moment> end =
            moment(icalcomponent_get_first_property(c, ICAL_DTEND_PROPERTY), calendar, usedCalendar)) {
        if (e.start.kind == TimeKind::Date) {
            e.durationDays = int(std::clamp<qint64>(dateOf(e.start.wall).daysTo(dateOf(end->wall)), 1, 3660));
            e.hasDuration = true;
        } else if (const auto a = utcMs(e.start), b = utcMs(*end); a && b && *b > *a) {
            e.durationSeconds = std::min<qint64>((*b - *a) / 1000, 3660LL * 86400);
            e.hasDuration = true;
        }
    } else if (const std::optional<icaldurationtype> d = durationOf(c)) {
        const qint64 seconds = std::min<qint64>(icaldurationtype_as_int(*d), 3660LL * 86400);
        if (e.start.kind == TimeKind::Date) {
            e.durationDays = int(std::max<qint64>(1, seconds / 86400));
        } else {
            e.durationSeconds = seconds;
        }
        e.hasDuration = seconds > 0;
    }

    const bool cancelled = [&] {
        icalproperty* status = icalcomponent_get_first_property(c, ICAL_STATUS_PROPERTY);
        return status && icalproperty_get_status(status) == ICAL_STATUS_CANCELLED;
    }();
    if (icalproperty* rid = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
        // An instance moved or changed: its master leaves the original slot
        // empty (matched by UID once all events are read).
        if (const std::optional<Moment> original = moment(rid, calendar, usedCalendar)) {
            Event marker;
            marker.uid = e.uid;
            marker.start = *original;
            marker.summary = QStringLiteral("\x01override");
            events.push_back(marker);
        }
        if (cancelled)
            return;
        events.push_back(std::move(e));
        return;
    }

    if (icalproperty* rrule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY)) {
        e.hasRule = true;
        e.rule = icalproperty_get_rrule(rrule);
        e.rule->rscale = nullptr; // points into the parsed tree; only the Gregorian calendar is walked
        if (e.rule->until.year > 9999)
            e.rule->until.year = 9999;
        const QString why = unusableRule(*e.rule);
        e.ruleUsable = why.isEmpty();
        e.simpleRule = e.ruleUsable && isSimpleRule(*e.rule);
        // libical compares a UTC end with each instance's clock reading: the
        // end is given to it as the clock reading of the event's own zone.
        if (!e.simpleRule && e.start.kind == TimeKind::Zoned && !icaltime_is_null_time(e.rule->until) &&
            !e.rule->until.is_date && icaltime_is_utc(e.rule->until) && validWall(e.rule->until)) {
            const Zone& z = zones[size_t(e.start.zone)];
            icaltimetype local = e.rule->until;
            if (z.qt.isValid()) {
                const QDateTime wall =
                    QDateTime(dateOf(e.rule->until), timeOf(e.rule->until), Qt::UTC).toTimeZone(z.qt);
                local.year = wall.date().year();
                local.month = wall.date().month();
                local.day = wall.date().day();
                local.hour = wall.time().hour();
                local.minute = wall.time().minute();
                local.second = wall.time().second();
            } else {
                local = icaltime_convert_to_zone(e.rule->until, z.ical);
            }
            local.zone = nullptr;
            if (validWall(local))
                e.rule->until = local;
        }
        if (!e.ruleUsable)
            notes << QStringLiteral("\"%1\": %2; only its first date is shown.").arg(ical::shortName(summary), why);
    }
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY)) {
        std::optional<Moment> m = moment(p, calendar, usedCalendar);
        if (!m)
            continue;
        if (m->kind == TimeKind::Floating && e.start.kind == TimeKind::Zoned)
            m->kind = TimeKind::Zoned, m->zone = e.start.zone;
        Instance instance{*m, std::nullopt};
        if (icalvalue* v = icalproperty_get_value(p); v && icalvalue_isa(v) == ICAL_DATETIMEPERIOD_VALUE) {
            const icalperiodtype period = icalvalue_get_datetimeperiod(v).period;
            if (!icaltime_is_null_time(period.end) && validWall(period.end)) {
                Moment end = *m;
                end.wall = period.end;
                end.wall.zone = nullptr;
                instance.periodEnd = end;
            }
        }
        if (e.rdates.size() < size_t(kMaxOccurrencesPerYear) * 4)
            e.rdates.push_back(instance);
    }
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY)) {
        std::optional<Moment> m = moment(p, calendar, usedCalendar);
        if (!m)
            continue;
        if (m->kind == TimeKind::Date) {
            e.exDays.insert(dateOf(m->wall).toJulianDay());
            continue;
        }
        if (m->kind == TimeKind::Floating && e.start.kind == TimeKind::Zoned)
            m->kind = TimeKind::Zoned, m->zone = e.start.zone;
        if (const auto ms = utcMs(*m))
            e.exKeys.insert(*ms);
    }
    events.push_back(std::move(e));
}

std::shared_ptr<const ParsedCalendar> ParsedCalendar::Parse(const QByteArray& text)
{
    ical::quietLibical();
    std::shared_ptr<ParsedCalendar> parsed(new ParsedCalendar);
    Data& d = *parsed->d;
    QByteArray body = text;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    body = body.trimmed();
    if (body.size() > kMaxSubscriptionBytes) {
        d.error = QStringLiteral("it is larger than %1 MB").arg(kMaxSubscriptionBytes / (1024 * 1024));
        return parsed;
    }
    if (!body.left(15).toUpper().startsWith("BEGIN:VCALENDAR")) {
        d.error = QStringLiteral("not an iCalendar file: it does not begin with BEGIN:VCALENDAR");
        return parsed;
    }
    if (body.contains('\0')) {
        d.error = QStringLiteral("not an iCalendar file: it holds NUL bytes");
        return parsed;
    }
    if (const LongestLine longest = LongestUnfoldedLine(body); longest.bytes > kMaxICalendarLineBytes) {
        d.error = QStringLiteral("line %1 is longer than %2 MB once unfolded")
                      .arg(longest.lineNumber)
                      .arg(kMaxICalendarLineBytes / (1024 * 1024));
        return parsed;
    }
    // Nesting and the number of events, counted before the parser builds its
    // tree (whose freeing recurses once per level).
    {
        int depth = 0;
        int maxDepth = 0;
        int vevents = 0;
        qsizetype pos = 0;
        while (pos < body.size()) {
            qsizetype end = body.indexOf('\n', pos);
            if (end < 0)
                end = body.size();
            const char* line = body.constData() + pos;
            const qsizetype length = end - pos;
            if (length >= 6 && qstrnicmp(line, "BEGIN:", 6) == 0) {
                maxDepth = std::max(maxDepth, ++depth);
                if (length >= 12 && qstrnicmp(line + 6, "VEVENT", 6) == 0)
                    ++vevents;
            } else if (length >= 4 && qstrnicmp(line, "END:", 4) == 0) {
                depth = std::max(0, depth - 1);
            }
            pos = end + 1;
        }
        if (maxDepth > kMaxNesting) {
            d.error = QStringLiteral("not read: its components are nested %1 deep").arg(maxDepth);
            return parsed;
        }
        if (vevents > kMaxCalendarEvents) {
            d.error = QStringLiteral("not read: it holds more than %1 events").arg(kMaxCalendarEvents);
            return parsed;
        }
    }
    // Zones are named per calendar: a folder's files may each define their
    // own zone of one name.
    detail::BatchRead read = detail::ReadEventsInBatches(
        body, [&d] { d.zoneIndex.clear(); },
        [&d](icalcomponent* c, icalcomponent* cal, bool* used) { d.readEvent(c, cal, used); });
    if (!read.error.isEmpty()) {
        d.error = read.error;
        return parsed;
    }
    d.zoneIndex.clear();
    d.keptCalendars = std::move(read.kept);

    // Overridden instances: their masters leave the slots empty.
    QHash<QString, std::vector<size_t>> masters;
    for (size_t i = 0; i < d.events.size(); ++i)
        if (d.events[i].summary != QLatin1String("\x01override") && !d.events[i].uid.isEmpty() &&
            (d.events[i].hasRule || !d.events[i].rdates.empty()))
            masters[d.events[i].uid].push_back(i);
    for (const Event& marker : d.events) {
        if (marker.summary != QLatin1String("\x01override"))
            continue;
        const auto it = masters.constFind(marker.uid);
        if (it == masters.constEnd())
            continue;
        for (size_t i : *it) {
            Event& master = d.events[i];
            Moment m = marker.start;
            if (m.kind == TimeKind::Date) {
                master.overrideDays.insert(dateOf(m.wall).toJulianDay());
                continue;
            }
            if (m.kind == TimeKind::Floating && master.start.kind == TimeKind::Zoned)
                m.kind = TimeKind::Zoned, m.zone = master.start.zone;
            if (const auto ms = d.utcMs(m))
                master.overrideKeys.insert(*ms);
        }
    }
    std::erase_if(d.events, [](const Event& e) { return e.summary == QLatin1String("\x01override"); });
    // The UIDs served only to match overrides with their masters.
    for (Event& e : d.events)
        e.uid = QString();
    d.events.shrink_to_fit();
    if (d.notes.size() > 20) {
        const qsizetype more = d.notes.size() - 20;
        d.notes = d.notes.mid(0, 20);
        d.notes << QStringLiteral("... and %1 more.").arg(more);
    }
    return parsed;
}

ParsedCalendar::ParsedCalendar() : d(std::make_unique<Data>()) {}
ParsedCalendar::~ParsedCalendar() = default;

const QString& ParsedCalendar::error() const
{
    return d->error;
}

int ParsedCalendar::eventCount() const
{
    return d->eventCount;
}

void ParsedCalendar::Data::expandEvent(const Event& e, int year, const ToHomeTime& toHome, const QString& calendarName,
                                       const QColor& colour, std::vector<SubscribedOccurrence>& out,
                                       Expansion& result, QElapsedTimer& clock,
                                       const std::vector<ZoneWindow>& windows) const
{
    const QDate first(year, 1, 1);
    const QDate last(year, 12, 31);
    const QDate windowFirst = first.addDays(-kWindowMarginDays);
    const QDate windowLast = last.addDays(kWindowMarginDays);
    int kept = 0;

    auto add = [&](const Moment& s, const std::optional<Moment>& periodEnd) {
        SubscribedOccurrence o;
        o.name = e.summary;
        o.calendar = calendarName;
        o.colour = colour;
        if (s.kind == TimeKind::Date) {
            const QDate day = dateOf(s.wall);
            if (day.year() != year)
                return;
            int days = e.durationDays;
            if (periodEnd)
                days = int(std::clamp<qint64>(day.daysTo(dateOf(periodEnd->wall)), 1, 3660));
            o.date = day;
            o.end = QDateTime(day.addDays(days), QTime(0, 0), Qt::UTC);
        } else {
            const std::optional<qint64> ms = utcMs(s, &windows);
            if (!ms)
                return;
            qint64 length = e.durationSeconds;
            if (periodEnd)
                if (const auto endMs = utcMs(*periodEnd, &windows); endMs && *endMs > *ms)
                    length = (*endMs - *ms) / 1000;
            QDateTime local;
            QDateTime localEnd;
            if (s.kind == TimeKind::Floating) {
                local = QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
                if (length > 0)
                    localEnd = local.addSecs(length);
            } else {
                const QDateTime utc = QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
                local = toHome(utc);
                if (length > 0)
                    localEnd = toHome(utc.addSecs(length));
            }
            if (!local.isValid() || local.date().year() != year)
                return;
            o.date = local.date();
            o.time = local.time();
            o.end = localEnd;
        }
        out.push_back(std::move(o));
        ++kept;
    };

    auto excluded = [&](const Moment& s) {
        if (s.kind == TimeKind::Date) {
            const qint64 jd = dateOf(s.wall).toJulianDay();
            return e.exDays.contains(jd) || e.overrideDays.contains(jd);
        }
        if (!e.exDays.empty() || !e.overrideDays.empty()) {
            const qint64 jd = dateOf(s.wall).toJulianDay();
            if (e.exDays.contains(jd) || e.overrideDays.contains(jd))
                return true;
        }
        if (e.exKeys.empty() && e.overrideKeys.empty())
            return false;
        const std::optional<qint64> ms = utcMs(s, &windows);
        return ms && (e.exKeys.contains(*ms) || e.overrideKeys.contains(*ms));
    };

    auto inWindow = [&](const icaltimetype& t) {
        const QDate day = dateOf(t);
        return day >= windowFirst && day <= windowLast;
    };

    if (!e.hasRule || !e.ruleUsable) {
        // A single event (or a rule that is not walked: its first date).
        if (inWindow(e.start.wall) && !excluded(e.start))
            add(e.start, std::nullopt);
    } else if (e.simpleRule) {
        // The end of the rule: a count, or a last moment (a day for all-day
        // events; else compared in UTC, or as a clock reading when floating).
        const icaltimetype& until = e.rule->until;
        const bool hasUntil = !icaltime_is_null_time(until) && validWall(until);
        const qint64 untilJd = hasUntil ? dateOf(until).toJulianDay() : 0;
        const qint64 untilMs = hasUntil ? naiveMs(until) : 0;
        const bool untilUtc = hasUntil && !until.is_date && icaltime_is_utc(until);
        int counted = 0;
        WalkSimpleRule(*e.rule, dateOf(e.start.wall), windowFirst.toJulianDay(), windowLast.toJulianDay(),
                       [&](qint64 jd) {
                           Moment m = e.start;
                           const QDate d = QDate::fromJulianDay(jd);
                           m.wall.year = d.year();
                           m.wall.month = d.month();
                           m.wall.day = d.day();
                           if (hasUntil) {
                               if (until.is_date || m.kind == TimeKind::Date) {
                                   if (jd > untilJd)
                                       return false;
                               } else if (untilUtc && m.kind != TimeKind::Floating) {
                                   const std::optional<qint64> ms = utcMs(m, &windows);
                                   if (ms && *ms > untilMs)
                                       return false;
                               } else if (naiveMs(m.wall) > untilMs) {
                                   return false;
                               }
                           }
                           if (e.rule->count > 0 && ++counted > e.rule->count)
                               return false;
                           if (jd < windowFirst.toJulianDay())
                               return true;
                           if (!excluded(m))
                               add(m, std::nullopt);
                           if (kept > kMaxOccurrencesPerYear) {
                               result.hitBound = true;
                               return false;
                           }
                           return true;
                       });
    } else if (walkedMs.load(std::memory_order_relaxed) > kMaxMillisecondsPerSource) {
        // Said once: the calendar's other such rules show their first date only.
        result.hitBound = true;
        const QString note =
            QStringLiteral("Its repeat rules took too long to follow; some are not followed to %1.").arg(year);
        if (!result.notes.contains(note))
            result.notes << note;
        if (inWindow(e.start.wall) && !excluded(e.start))
            add(e.start, std::nullopt);
    } else {
        QElapsedTimer walk;
        walk.start();
        icalrecur_iterator* it = icalrecur_iterator_new(*e.rule, e.start.wall);
        if (!it) {
            if (inWindow(e.start.wall) && !excluded(e.start))
                add(e.start, std::nullopt);
        } else {
            // Without a count the walk may begin at the window; with one it
            // must count from the first date.
            if (e.rule->count == 0 && dateOf(e.start.wall) < windowFirst) {
                icaltimetype from = e.start.wall;
                from.year = windowFirst.year();
                from.month = windowFirst.month();
                from.day = windowFirst.day();
                if (!from.is_date)
                    from.hour = from.minute = from.second = 0;
                (void)icalrecur_iterator_set_start(it, from);
            }
            qint64 steps = 0;
            for (;;) {
                const icaltimetype t = icalrecur_iterator_next(it);
                if (icaltime_is_null_time(t) || !validWall(t))
                    break;
                if (dateOf(t) > windowLast)
                    break;
                if (++steps > kMaxStepsPerEvent ||
                    (steps % 1024 == 0 && (clock.elapsed() > kMaxMillisecondsPerSource ||
                                           walkedMs.load(std::memory_order_relaxed) + walk.elapsed() >
                                               kMaxMillisecondsPerSource))) {
                    result.hitBound = true;
                    result.notes << QStringLiteral("\"%1\" repeats too often to be followed to %2; later dates are not shown.")
                                        .arg(ical::shortName(e.summary))
                                        .arg(year);
                    break;
                }
                if (dateOf(t) < windowFirst)
                    continue;
                Moment m = e.start;
                m.wall = t;
                m.wall.zone = nullptr;
                if (!excluded(m))
                    add(m, std::nullopt);
                if (kept > kMaxOccurrencesPerYear) {
                    result.hitBound = true;
                    break;
                }
            }
            icalrecur_iterator_free(it);
        }
        // Counted whether or not the iterator was made: making it may itself
        // search for years before it gives up on a rule no date meets.
        walkedMs.fetch_add(walk.elapsed(), std::memory_order_relaxed);
    }
    for (const Instance& r : e.rdates) {
        if (kept > kMaxOccurrencesPerYear)
            break;
        if (inWindow(r.start.wall) && !excluded(r.start))
            add(r.start, r.periodEnd);
    }
}

Expansion ParsedCalendar::expand(int year, const ToHomeTime& toHome, const QString& calendarName,
                                 const QColor& colour) const
{
    Expansion result;
    result.eventCount = d->eventCount;
    result.error = d->error;
    if (!d->error.isEmpty())
        return result;
    result.notes = d->notes;
    QElapsedTimer clock;
    clock.start();
    const std::vector<ZoneWindow> windows = d->windowsFor(year);
    auto order = [](const SubscribedOccurrence& a, const SubscribedOccurrence& b) {
        if (a.date != b.date)
            return a.date < b.date;
        if (a.time.has_value() != b.time.has_value())
            return !a.time.has_value();
        if (a.time && *a.time != *b.time)
            return *a.time < *b.time;
        return a.name < b.name;
    };
    std::vector<SubscribedOccurrence>& items = result.items;
    for (const Event& e : d->events) {
        if (clock.elapsed() > kMaxMillisecondsPerSource) {
            result.hitBound = true;
            result.notes << QStringLiteral("The calendar takes too long to expand for %1; not every event is shown.").arg(year);
            break;
        }
        d->expandEvent(e, year, toHome, calendarName, colour, items, result, clock, windows);
        // Kept bounded while reading: the earliest kMaxOccurrencesPerYear
        // are all that can be shown.
        if (items.size() > size_t(kMaxOccurrencesPerYear) * 2) {
            std::sort(items.begin(), items.end(), order);
            items.resize(size_t(kMaxOccurrencesPerYear));
            result.hitBound = true;
        }
    }
    std::sort(items.begin(), items.end(), order);
    if (items.size() > size_t(kMaxOccurrencesPerYear)) {
        items.resize(size_t(kMaxOccurrencesPerYear));
        result.hitBound = true;
    }
    return result;
}

Expansion ExpandCalendar(const QByteArray& text, int year, const ToHomeTime& toHome, const QString& calendarName,
                         const QColor& colour)
{
    return ParsedCalendar::Parse(text)->expand(year, toHome, calendarName, colour);
}

} // namespace events
