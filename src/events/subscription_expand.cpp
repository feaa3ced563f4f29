// Reading a subscribed calendar's text and expanding its events for a year.
//
// Each VEVENT is kept in its own wall time (a DATE, a floating time, a UTC
// time or a time of a named zone); its repeat rule is walked in that wall
// time (the common forms by SimpleRuleWalk and SubDailyRuleWalk,
// simple_rules.h; every other rule by libical's recurrence iterator), each
// instance is turned into UTC by its zone (subscription_zones.h) and then into
// the home's wall clock. The walk is bounded four ways: a rule no date meets
// is not walked at all, only the days around the year asked for are, at most
// kMaxOccurrencesPerYear instances are kept per source, and the rules that
// may search far share one budget of time per calendar (across its rules and
// the years asked), so that a hostile calendar cannot hold the caller.
//
// A large text is parsed in batches (subscription_batches.h) and only compact
// records of its events are kept.

#include "events/subscriptions.h"

#include "events/ical_wrapper.h"
#include "events/icalendar.h"
#include "events/rule_box.h"
#include "events/simple_rules.h"
#include "events/subscription_batches.h"
#include "events/subscription_zones.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <atomic>
#include <utility>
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
// Clock readings a minute or second rule may look at to reach and cross the year.
constexpr qint64 kMaxSubDailyChecks = 20000000;
constexpr qint64 kMaxMillisecondsPerSource = 2000;
// A home clock is never more than this far from an event's own clock.
constexpr int kWindowMarginDays = 2;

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
    int sequence = 0;                // SEQUENCE: a later version of the same UID supersedes this one
    bool overrideMarker = false;     // not an event: the slot an override takes from its master
    QString recurrenceId;            // an override: the instance it replaces (its clock reading and kind)
    bool cancelled = false;          // a cancelled override: it only hides its slot
    Moment start;
    bool hasRule = false;
    bool ruleUsable = false;
    bool simpleRule = false;         // walked by SimpleRuleWalk, not libical
    bool subDailyRule = false;       // walked by SubDailyRuleWalk, not libical
    detail::RuleBox rule;            // libical's rule type is some 2.7 KB: kept only by events with a rule
    bool hasDuration = false;
    qint64 durationSeconds = 0;      // timed events
    int durationDays = 1;            // all-day events
    std::vector<Instance> rdates;
    // Instances left out (EXDATE) or taken by an override: most events have
    // none, so the sets are made only for those that do.
    struct Left {
        std::unordered_set<qint64> exKeys;  // instants (ms, UTC; floating: as if UTC) left out
        std::unordered_set<qint64> exDays;  // days (Julian) left out
        std::unordered_set<qint64> overrideKeys;
        std::unordered_set<qint64> overrideDays;
    };
    std::unique_ptr<Left> left;
    Left& leftOut()
    {
        if (!left)
            left = std::make_unique<Left>();
        return *left;
    }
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

// Whether some day of 28 years (every weekday and leap-year pairing, and so
// every shape of a month, a year and its weeks) passes the rule's month,
// week-number, month-day, year-day and weekday limits, a weekday's position
// counted in the month or the year as the rule's frequency says, and whether
// a BYSETPOS of a monthly or yearly rule can pick one of them. A rule that no day passes ("30 February",
// "the fifth Monday that is the first of the month", "week 53 in June")
// would send libical's iterator searching for centuries, seconds on end.
// Where libical's reading of a limit is uncertain the limit is taken more
// loosely, so that a rule that occurs is never taken for one that does not.
bool someDayPasses(const icalrecurrencetype& r)
{
    const bool byMonthDay = anyBy(r.by_month_day);
    const bool byYearDay = anyBy(r.by_year_day);
    const bool byWeekNo = anyBy(r.by_week_no) && r.freq == ICAL_YEARLY_RECURRENCE;
    // libical applies BYSETPOS to a month's or a year's instances; of other
    // rules it may let every instance through.
    const bool bySetPos =
        anyBy(r.by_set_pos) && (r.freq == ICAL_MONTHLY_RECURRENCE || r.freq == ICAL_YEARLY_RECURRENCE);
    bool positional = false;
    for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        positional = positional || icalrecurrencetype_day_position(r.by_day[i]) != 0;
    if (!byMonthDay && !byYearDay && !positional && !byWeekNo && !bySetPos)
        return true;
    // Where a weekday's position is counted: in the month for a monthly rule
    // and a yearly one by month, in the year for other yearly ones; of a
    // yearly rule by week number only the weekday is taken.
    enum class Scope { Weekday, Month, Year };
    Scope scope = Scope::Weekday;
    if (r.freq == ICAL_MONTHLY_RECURRENCE)
        scope = Scope::Month;
    else if (r.freq == ICAL_YEARLY_RECURRENCE && !anyBy(r.by_week_no))
        scope = anyBy(r.by_month) ? Scope::Month : Scope::Year;
    auto listHas = [](const short* list, int size, auto match) {
        for (int i = 0; i < size && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
            if (match(list[i]))
                return true;
        return false;
    };
    // Weeks begin on WKST (Monday unless named); week 1 is the first with
    // four days in the year.
    const int weekStart = r.week_start == ICAL_NO_WEEKDAY ? 1 : (int(r.week_start) + 5) % 7 + 1; // Qt weekday
    auto weekPasses = [&](const QDate& d) {
        const QDate first = d.addDays(-((d.dayOfWeek() - weekStart + 7) % 7));
        const QDate middle = first.addDays(3); // its year is the week's
        if (middle.year() != d.year()) {
            // A week shared with the next or last year: numbered either way.
            return listHas(r.by_week_no, ICAL_BY_WEEKNO_SIZE, [](short w) { return std::abs(w) <= 2 || std::abs(w) >= 52; });
        }
        const int week = (middle.dayOfYear() - 1) / 7 + 1;
        const QDate lastMiddle = QDate(d.year(), 12, 31).addDays(-((QDate(d.year(), 12, 31).dayOfWeek() - weekStart + 7) % 7) + 3);
        const int weeks = lastMiddle.year() == d.year() ? (lastMiddle.dayOfYear() - 1) / 7 + 1 : (lastMiddle.addDays(-7).dayOfYear() - 1) / 7 + 1;
        return listHas(r.by_week_no, ICAL_BY_WEEKNO_SIZE,
                       [&](short w) { return w == week || w == week - weeks - 1; });
    };
    auto passes = [&](const QDate& d) {
        if (anyBy(r.by_month) && !listHas(r.by_month, ICAL_BY_MONTH_SIZE, [&](short m) { return m == d.month(); }))
            return false;
        if (byWeekNo && !weekPasses(d))
            return false;
        if (byMonthDay && !listHas(r.by_month_day, ICAL_BY_MONTHDAY_SIZE, [&](short m) {
                return m == d.day() || m == d.day() - d.daysInMonth() - 1;
            }))
            return false;
        if (byYearDay && !listHas(r.by_year_day, ICAL_BY_YEARDAY_SIZE, [&](short y) {
                return y == d.dayOfYear() || y == d.dayOfYear() - d.daysInYear() - 1;
            }))
            return false;
        return !anyBy(r.by_day) || listHas(r.by_day, ICAL_BY_DAY_SIZE, [&](short w) {
                   // libical counts 1 Sunday .. 7 Saturday, Qt 1 Monday .. 7 Sunday
                   if (int(icalrecurrencetype_day_day_of_week(w)) != d.dayOfWeek() % 7 + 1)
                       return false;
                   const int pos = icalrecurrencetype_day_position(w);
                   // libical never meets a weekday's position in a rule by the
                   // day or less; it reads one by the week as the weekday.
                   if (pos != 0 && r.freq <= ICAL_DAILY_RECURRENCE)
                       return false;
                   if (pos == 0 || scope == Scope::Weekday)
                       return true;
                   const int index = scope == Scope::Month ? d.day() : d.dayOfYear();
                   const int length = scope == Scope::Month ? d.daysInMonth() : d.daysInYear();
                   return pos > 0 ? (index - 1) / 7 + 1 == pos : (length - index) / 7 + 1 == -pos;
               });
    };
    // With BYSETPOS: whether a period (month, year) holds as many
    // instances as a position asks, each day as many as its hours, minutes
    // and seconds give.
    auto count = [](const short* list, int size) {
        int n = 0;
        while (n < size && list[n] != ICAL_RECURRENCE_ARRAY_MAX)
            ++n;
        return std::max(n, 1);
    };
    const qint64 perDay =
        qint64(count(r.by_hour, ICAL_BY_HOUR_SIZE)) * count(r.by_minute, ICAL_BY_MINUTE_SIZE) * count(r.by_second, ICAL_BY_SECOND_SIZE);
    qint64 periodKey = -1;
    qint64 inPeriod = 0;
    for (QDate d(2000, 1, 1); d.year() < 2028; d = d.addDays(1)) {
        if (!passes(d))
            continue;
        if (!bySetPos)
            return true;
        const qint64 key = r.freq == ICAL_MONTHLY_RECURRENCE ? d.year() * 12 + d.month() : d.year();
        inPeriod = key == periodKey ? inPeriod + 1 : 1;
        periodKey = key;
        if (listHas(r.by_set_pos, ICAL_BY_SETPOS_SIZE,
                    [&](short p) { return p != 0 && std::abs(p) <= inPeriod * perDay; }))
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
    if (IsSubDailyRule(r))
        return someDayPasses(r) ? QString() : QStringLiteral("its repeat rule names no day that exists");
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


} // namespace

struct ParsedCalendar::Data {
    std::vector<ComponentPtr> keptCalendars; // calendars (without their events) whose own VTIMEZONEs are in use
    std::vector<SubscriptionZone> zones;
    QHash<QString, int> systemZones; // identifier -> zone the system knows (-1: none), for every calendar read
    QHash<QString, int> zoneIndex;   // identifier -> zone of the calendar being read
    int floatingZone = -1;           // the zone of the calendar being read's floating times (X-WR-TIMEZONE), -1: home
    QSet<QString> unknownZones;
    std::vector<Event> events;
    QString error;
    int eventCount = 0;
    QStringList notes;
    // Time spent walking this calendar's repeat rules that may search far
    // (libical's iterator, rules by the hour, minute or second), in every year
    // expanded so far: one budget for the calendar, not one per rule or year.
    mutable std::atomic<qint64> walkedMs{0};

    int zoneFor(icalcomponent* calendar, const QString& tzid, bool* usedCalendar);
    std::optional<Moment> moment(icalproperty* p, icalcomponent* calendar, bool* usedCalendar);
    std::optional<qint64> utcMs(const Moment& m, const std::vector<ZoneWindow>* windows = nullptr) const;
    void readEvent(icalcomponent* c, icalcomponent* calendar, bool* usedCalendar);
    void dropSupersededVersions();
    void expandEvent(const Event& e, int year, const ToHomeTime& toHome, const QString& calendarName,
                     const QColor& colour, std::vector<SubscribedOccurrence>& out, Expansion& result,
                     QElapsedTimer& clock, const std::vector<ZoneWindow>& windows) const;
};

namespace {

// Whether libical can follow a calendar's own zone: its changes repeat at
// most yearly on days that exist, a few a year (as every real zone's do). A
// rule repeating by the hour, say, would have libical walk millions of
// changes to find one offset, and one no day meets would have it search for
// centuries.
bool followableZone(icaltimezone* zone)
{
    icalcomponent* vtimezone = icaltimezone_get_component(zone);
    if (!vtimezone)
        return false;
    for (icalcomponent* part = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT); part;
         part = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT)) {
        for (icalproperty* p = icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(part, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype rule = icalproperty_get_rrule(p);
            if (rule.freq != ICAL_YEARLY_RECURRENCE || rule.interval < 1 || anyBy(rule.by_second) ||
                anyBy(rule.by_minute) || anyBy(rule.by_hour) || anyBy(rule.by_set_pos) || !someDayPasses(rule))
                return false;
        }
    }
    return true;
}

} // namespace

int ParsedCalendar::Data::zoneFor(icalcomponent* calendar, const QString& tzid, bool* usedCalendar)
{
    if (const auto it = zoneIndex.constFind(tzid); it != zoneIndex.constEnd())
        return *it;
    // The system's zones are looked up once for all the calendars read (a
    // folder's files each name the same few zones).
    auto system = systemZones.constFind(tzid);
    if (system == systemZones.constEnd()) {
        const QTimeZone found = SystemZoneFor(tzid);
        int index = -1;
        if (found.isValid()) {
            index = int(zones.size());
            zones.push_back(SubscriptionZone{found, nullptr});
        }
        system = systemZones.insert(tzid, index);
    }
    int index = *system;
    if (index < 0 && calendar) {
        // Else the calendar's own definition of the zone.
        const QByteArray bytes = tzid.trimmed().toUtf8();
        icaltimezone* own = icalcomponent_get_timezone(calendar, bytes.constData());
        if (own && !followableZone(own)) {
            notes << QStringLiteral("The time zone \"%1\" changes its clocks more often than once a year; its times "
                                    "are taken as home times.")
                         .arg(oneLine(tzid).left(60));
            unknownZones.insert(tzid);
            own = nullptr;
        }
        if (own) {
            *usedCalendar = true;
            index = int(zones.size());
            zones.push_back(SubscriptionZone{QTimeZone(), own});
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
    } else if (floatingZone >= 0) {
        // Floating times of a calendar that names its zone are in that zone.
        m.kind = TimeKind::Zoned;
        m.zone = floatingZone;
    } else {
        m.kind = TimeKind::Floating;
    }
    return m;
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
    const SubscriptionZone& z = zones[size_t(m.zone)];
    if (windows) {
        const ZoneWindow& w = (*windows)[size_t(m.zone)];
        const qint64 wallMs = naiveMs(m.wall);
        if (w.covers(wallMs))
            return w.utcOf(wallMs);
    }
    if (z.qt.isValid()) {
        // The zone's changes of the days around it, read as the expansion
        // reads them, so that both agree on repeated and skipped readings.
        const QDateTime around(dateOf(m.wall), QTime(0, 0), Qt::UTC);
        const ZoneWindow w = ZoneWindowBetween(z.qt, around.addDays(-2), around.addDays(3));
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
        !icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
        // A cancelled event is not shown, and supersedes the earlier
        // versions of its UID (a cancelled instance hides its slot, below).
        Event cancelled;
        cancelled.uid = ical::propertyText(c, ICAL_UID_PROPERTY, icalproperty_get_uid);
        if (icalproperty* sequence = icalcomponent_get_first_property(c, ICAL_SEQUENCE_PROPERTY))
            cancelled.sequence = icalproperty_get_sequence(sequence);
        cancelled.cancelled = true;
        if (!cancelled.uid.isEmpty())
            events.push_back(std::move(cancelled));
        return;
    }
    const std::optional<Moment> start =
        moment(icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY), calendar, usedCalendar);
    if (!start) {
        notes << QStringLiteral("\"%1\" has no readable start; it is not shown.").arg(ical::shortName(summary));
        return;
    }
    Event e;
    e.summary = summary;
    e.uid = ical::propertyText(c, ICAL_UID_PROPERTY, icalproperty_get_uid);
    if (icalproperty* sequence = icalcomponent_get_first_property(c, ICAL_SEQUENCE_PROPERTY))
        e.sequence = icalproperty_get_sequence(sequence);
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
            marker.overrideMarker = true;
            events.push_back(std::move(marker));
            e.recurrenceId = QStringLiteral("%1 %2").arg(int(original->kind)).arg(naiveMs(original->wall));
        } else {
            e.recurrenceId = QStringLiteral("?");
        }
        e.cancelled = cancelled;
        events.push_back(std::move(e));
        return;
    }

    if (icalproperty* rrule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY)) {
        e.hasRule = true;
        icalrecurrencetype rule = icalproperty_get_rrule(rrule);
        rule.rscale = nullptr; // points into the parsed tree; only the Gregorian calendar is walked
        if (rule.until.year > 9999)
            rule.until.year = 9999;
        QString why = unusableRule(rule);
        e.ruleUsable = why.isEmpty();
        e.simpleRule = e.ruleUsable && IsSimpleRule(rule);
        e.subDailyRule = e.ruleUsable && IsSubDailyRule(rule);
        if (e.subDailyRule && e.start.kind == TimeKind::Date && rule.freq == ICAL_HOURLY_RECURRENCE) {
            e.subDailyRule = false; // libical's walk, as it reads a date repeated by the hour
        } else if (e.subDailyRule && e.start.kind == TimeKind::Date) {
            e.ruleUsable = e.subDailyRule = false;
            why = QStringLiteral("it repeats by the minute or second from a date without a time");
        }
        // libical compares a UTC end with each instance's clock reading: the
        // end is given to it as the clock reading of the event's own zone.
        if (!e.simpleRule && !e.subDailyRule && e.start.kind == TimeKind::Zoned && !icaltime_is_null_time(rule.until) &&
            !rule.until.is_date && icaltime_is_utc(rule.until) && validWall(rule.until)) {
            const SubscriptionZone& z = zones[size_t(e.start.zone)];
            icaltimetype local = rule.until;
            if (z.qt.isValid()) {
                const QDateTime wall =
                    QDateTime(dateOf(rule.until), timeOf(rule.until), Qt::UTC).toTimeZone(z.qt);
                local.year = wall.date().year();
                local.month = wall.date().month();
                local.day = wall.date().day();
                local.hour = wall.time().hour();
                local.minute = wall.time().minute();
                local.second = wall.time().second();
            } else {
                local = icaltime_convert_to_zone(rule.until, z.ical);
            }
            local.zone = nullptr;
            if (validWall(local))
                rule.until = local;
        }
        e.rule = rule;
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
        // An all-day series' dates left out are days, however they are written.
        if (m->kind == TimeKind::Date || e.start.kind == TimeKind::Date) {
            e.leftOut().exDays.insert(dateOf(m->wall).toJulianDay());
            continue;
        }
        if (m->kind == TimeKind::Floating && e.start.kind == TimeKind::Zoned)
            m->kind = TimeKind::Zoned, m->zone = e.start.zone;
        if (const auto ms = utcMs(*m))
            e.leftOut().exKeys.insert(*ms);
    }
    events.push_back(std::move(e));
}

void ParsedCalendar::Data::dropSupersededVersions()
{
    // Of a UID's masters only those of the highest SEQUENCE count; of its
    // overrides, one per instance replaced (the highest SEQUENCE, the last
    // read of equals). A master read twice (one start, one SEQUENCE, as a
    // folder holding two copies gives) is kept once. Dropped versions are
    // marked cancelled and erased with the markers.
    QHash<QString, int> masterSequence;
    QHash<QString, size_t> overrideWinner;
    auto overrideKey = [](const Event& e) { return e.uid + QLatin1Char('\n') + e.recurrenceId; };
    for (size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        if (e.overrideMarker || e.uid.isEmpty())
            continue;
        if (e.recurrenceId.isEmpty()) {
            const auto it = masterSequence.find(e.uid);
            if (it == masterSequence.end())
                masterSequence.insert(e.uid, e.sequence);
            else
                *it = std::max(*it, e.sequence);
        } else {
            const auto it = overrideWinner.find(overrideKey(e));
            if (it == overrideWinner.end() || events[*it].sequence <= e.sequence)
                overrideWinner.insert(overrideKey(e), i);
        }
    }
    QSet<QString> kept;
    for (size_t i = events.size(); i-- > 0;) {
        Event& e = events[i];
        if (e.overrideMarker || e.uid.isEmpty() || e.cancelled)
            continue;
        if (!e.recurrenceId.isEmpty()) {
            e.cancelled = overrideWinner.value(overrideKey(e)) != i;
            continue;
        }
        if (e.sequence < masterSequence.value(e.uid)) {
            e.cancelled = true;
            continue;
        }
        const QString same = QStringLiteral("%1\n%2 %3").arg(e.uid).arg(int(e.start.kind)).arg(naiveMs(e.start.wall));
        e.cancelled = kept.contains(same);
        kept.insert(same);
    }
}

std::shared_ptr<const ParsedCalendar> ParsedCalendar::parse(const QByteArray& text)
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
    // own zone of one name. A large text is parsed a few hundred events at a
    // time and each batch's tree freed once read; only calendars whose own
    // zones are in use are kept (without their events).
    auto startCalendar = [&d](icalcomponent* cal, bool* used) {
        d.zoneIndex.clear();
        d.floatingZone = -1;
        for (icalproperty* p = icalcomponent_get_first_property(cal, ICAL_X_PROPERTY); p;
             p = icalcomponent_get_next_property(cal, ICAL_X_PROPERTY)) {
            const char* name = icalproperty_get_x_name(p);
            const char* value = icalproperty_get_x(p);
            if (name && value && qstricmp(name, "X-WR-TIMEZONE") == 0 && *value) {
                d.floatingZone = d.zoneFor(cal, QString::fromUtf8(value), used);
                break;
            }
        }
    };
    detail::BatchRead read = detail::ReadEventsInBatches(
        body, startCalendar, [&d](icalcomponent* c, icalcomponent* cal, bool* used) { d.readEvent(c, cal, used); });
    body = QByteArray(); // the text is not kept beside what was read from it
    if (!read.error.isEmpty()) {
        d.error = read.error;
        return parsed;
    }
    d.zoneIndex.clear();
    d.keptCalendars = std::move(read.kept);

    d.dropSupersededVersions();

    // Overridden instances: their masters leave the slots empty.
    QHash<QString, std::vector<size_t>> masters;
    for (size_t i = 0; i < d.events.size(); ++i)
        if (!d.events[i].overrideMarker && !d.events[i].cancelled && d.events[i].recurrenceId.isEmpty() &&
            !d.events[i].uid.isEmpty() &&
            (d.events[i].hasRule || !d.events[i].rdates.empty()))
            masters[d.events[i].uid].push_back(i);
    for (const Event& marker : d.events) {
        if (!marker.overrideMarker)
            continue;
        const auto it = masters.constFind(marker.uid);
        if (it == masters.constEnd())
            continue;
        for (size_t i : *it) {
            Event& master = d.events[i];
            Moment m = marker.start;
            // An all-day series' instance is replaced by its day, also when
            // the override names it as a time ("...T000000", in some zone).
            if (m.kind == TimeKind::Date || master.start.kind == TimeKind::Date) {
                master.leftOut().overrideDays.insert(dateOf(m.wall).toJulianDay());
                continue;
            }
            if (m.kind == TimeKind::Floating && master.start.kind == TimeKind::Zoned)
                m.kind = TimeKind::Zoned, m.zone = master.start.zone;
            if (const auto ms = d.utcMs(m))
                master.leftOut().overrideKeys.insert(*ms);
        }
    }
    std::erase_if(d.events, [](const Event& e) { return e.overrideMarker || e.cancelled; });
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
    const icalrecurrencetype& rule = *e.rule;
    // A recurrence set holds each instance once: DTSTART is its first
    // instance whether or not the rule gives it, and an RDATE the rule or
    // another RDATE already gave adds nothing.
    bool startSeen = false;
    std::unordered_set<qint64> seen; // instances given (ms, UTC; days: Julian), kept when RDATEs follow
    const bool trackSeen = !e.rdates.empty();

    auto add = [&](const Moment& s, const std::optional<Moment>& periodEnd) {
        if (s.wall.year == e.start.wall.year && s.wall.month == e.start.wall.month && s.wall.day == e.start.wall.day &&
            s.wall.hour == e.start.wall.hour && s.wall.minute == e.start.wall.minute &&
            s.wall.second == e.start.wall.second)
            startSeen = true;
        if (trackSeen) {
            const std::optional<qint64> key =
                s.kind == TimeKind::Date ? std::optional<qint64>(dateOf(s.wall).toJulianDay()) : utcMs(s, &windows);
            if (key && !seen.insert(*key).second)
                return;
        }
        SubscribedOccurrence o;
        o.name = e.summary;
        o.calendar = calendarName;
        o.colour = colour;
        o.uid = e.uid;
        o.instanceDate = dateOf(s.wall);
        if (!e.recurrenceId.isEmpty() && e.recurrenceId != QLatin1String("?"))
            o.instanceDate = QDateTime::fromMSecsSinceEpoch(e.recurrenceId.section(QLatin1Char(' '), 1).toLongLong(),
                                                            Qt::UTC)
                                 .date();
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
        if (!e.left)
            return false;
        const Event::Left& l = *e.left;
        if (s.kind == TimeKind::Date) {
            const qint64 jd = dateOf(s.wall).toJulianDay();
            return l.exDays.contains(jd) || l.overrideDays.contains(jd);
        }
        if (!l.exDays.empty() || !l.overrideDays.empty()) {
            const qint64 jd = dateOf(s.wall).toJulianDay();
            if (l.exDays.contains(jd) || l.overrideDays.contains(jd))
                return true;
        }
        if (l.exKeys.empty() && l.overrideKeys.empty())
            return false;
        const std::optional<qint64> ms = utcMs(s, &windows);
        return ms && (l.exKeys.contains(*ms) || l.overrideKeys.contains(*ms));
    };

    auto inWindow = [&](const icaltimetype& t) {
        const QDate day = dateOf(t);
        return day >= windowFirst && day <= windowLast;
    };

    // The rules that may search far (libical's iterator, rules by the minute
    // or second) share the calendar's budget: once it is spent, their first
    // date alone is shown.
    const bool searching = e.hasRule && e.ruleUsable && !e.simpleRule;
    if (searching && walkedMs.load(std::memory_order_relaxed) > kMaxMillisecondsPerSource) {
        result.hitBound = true;
        const QString note =
            QStringLiteral("Its repeat rules took too long to follow; some are not followed to %1.").arg(year);
        if (!result.notes.contains(note))
            result.notes << note;
        // DTSTART is added below.
    } else if (!e.hasRule || !e.ruleUsable) {
        // A single event (or a rule that is not walked: its first date).
        if (inWindow(e.start.wall) && !excluded(e.start))
            add(e.start, std::nullopt);
    } else if (e.simpleRule || e.subDailyRule) {
        QElapsedTimer walk;
        walk.start();
        // The end of the rule: a count, or a last moment (a day for all-day
        // events; else compared in UTC, or as a clock reading when floating).
        const icaltimetype& until = rule.until;
        const bool hasUntil = !icaltime_is_null_time(until) && validWall(until);
        const qint64 untilJd = hasUntil ? dateOf(until).toJulianDay() : 0;
        const qint64 untilMs = hasUntil ? naiveMs(until) : 0;
        const bool untilUtc = hasUntil && !until.is_date && icaltime_is_utc(until);
        int counted = 0;
        bool firstInstance = true;
        std::optional<SimpleRuleWalk> days;
        std::optional<SubDailyRuleWalk> times;
        if (e.simpleRule)
            days.emplace(rule, dateOf(e.start.wall), windowFirst.toJulianDay(), windowLast.toJulianDay());
        else
            times.emplace(rule, dateOf(e.start.wall), e.start.wall.hour * 3600 + e.start.wall.minute * 60 + e.start.wall.second,
                          windowFirst.toJulianDay(), windowLast.toJulianDay(), kMaxSubDailyChecks);
        for (;;) {
            Moment m = e.start;
            std::optional<qint64> jd;
            if (days) {
                jd = days->next();
            } else if (const std::optional<SubDailyRuleWalk::Instant> t = times->next()) {
                jd = t->jd;
                m.wall.hour = t->second / 3600;
                m.wall.minute = t->second / 60 % 60;
                m.wall.second = t->second % 60;
            } else if (times->exhausted()) {
                result.hitBound = true;
                result.notes << QStringLiteral("\"%1\" repeats too often to be followed to %2; later dates are not shown.")
                                    .arg(ical::shortName(e.summary))
                                    .arg(year);
            }
            if (!jd)
                break;
            const QDate d = QDate::fromJulianDay(*jd);
            m.wall.year = d.year();
            m.wall.month = d.month();
            m.wall.day = d.day();
            // A counted rule is walked from its start: when its first instance
            // is not DTSTART, DTSTART (shown beside it) is the first of COUNT.
            if (std::exchange(firstInstance, false) && rule.count > 0 &&
                (m.wall.year != e.start.wall.year || m.wall.month != e.start.wall.month ||
                 m.wall.day != e.start.wall.day || m.wall.hour != e.start.wall.hour ||
                 m.wall.minute != e.start.wall.minute || m.wall.second != e.start.wall.second))
                counted = 1;
            if (hasUntil) {
                if (until.is_date || m.kind == TimeKind::Date) {
                    if (*jd > untilJd)
                        break;
                } else if (untilUtc && m.kind != TimeKind::Floating) {
                    const std::optional<qint64> ms = utcMs(m, &windows);
                    if (ms && *ms > untilMs)
                        break;
                } else if (naiveMs(m.wall) > untilMs) {
                    break;
                }
            }
            if (rule.count > 0 && ++counted > rule.count)
                break;
            if (*jd < windowFirst.toJulianDay())
                continue;
            if (!excluded(m))
                add(m, std::nullopt);
            if (kept > kMaxOccurrencesPerYear) {
                result.hitBound = true;
                break;
            }
        }
        if (e.subDailyRule)
            walkedMs.fetch_add(walk.elapsed(), std::memory_order_relaxed);
    } else {
        QElapsedTimer walk;
        walk.start();
        icalrecur_iterator* it = icalrecur_iterator_new(rule, e.start.wall);
        if (!it) {
            if (inWindow(e.start.wall) && !excluded(e.start))
                add(e.start, std::nullopt);
        } else {
            // Without a count the walk may begin at the window; with one it
            // must count from the first date.
            if (rule.count == 0 && dateOf(e.start.wall) < windowFirst) {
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
                    (steps % 64 == 0 && (clock.elapsed() > kMaxMillisecondsPerSource ||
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
    if (e.hasRule && e.ruleUsable && !startSeen && inWindow(e.start.wall) && !excluded(e.start))
        add(e.start, std::nullopt);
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
    const std::vector<ZoneWindow> windows = ZoneWindowsForYear(d->zones, year, kWindowMarginDays);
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
    return ParsedCalendar::parse(text)->expand(year, toHome, calendarName, colour);
}

} // namespace events
