// Appointments <-> VEVENT text, changes to series, and writable calendar
// folders on disk.

#include "events/appointments.h"

#include "events/ical_wrapper.h"
#include "platform/file_lock.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>
#include <cstdlib>

namespace events {

using ical::ComponentPtr;

namespace {

// Longest SUMMARY, in QChars, that setFields writes; longer trimmed titles are cut to this length,
// and so is each new alarm's DESCRIPTION.
constexpr int kMaxTitle = 255;
// Upper bound on iterator steps in ruleDaysUpTo. A rule with neither COUNT nor UNTIL never ends on
// its own, so a far `day` stops here rather than looping on.
constexpr int kMaxInstanceSteps = 200000;

// Deleter for the strings libical's `_r` functions return; the caller owns these and releases them
// with free.
struct CharFree {
    void operator()(char* p) const { std::free(p); }
};

QByteArray textOf(icalcomponent* c)
{
    // The `_r` variant hands over a freshly allocated string, so the unique_ptr frees it once it
    // is copied into the QByteArray. A null result gives an empty text.
    std::unique_ptr<char, CharFree> s(icalcomponent_as_ical_string_r(c));
    return s ? QByteArray(s.get()) : QByteArray();
}

QString utf8(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

const char* dayName(int weekday)
{
    // Wraps any integer into 0..6 before indexing the table, so -1 reads as 6 and 7 as 0.
    return ical::kByDayNames[((weekday % 7) + 7) % 7];
}

// Calendar weekday (0 Monday) of a QDate.
int weekdayOf(const QDate& d)
{
    // Qt counts Monday as 1 and Sunday as 7, so subtracting one gives 0 for Monday through 6 for
    // Sunday.
    return d.dayOfWeek() - 1;
}

QString uidOf(icalcomponent* c)
{
    // An empty QString when the event has no UID; findMaster and overridesOf then compare against
    // that.
    return ical::propertyText(c, ICAL_UID_PROPERTY, icalproperty_get_uid);
}

bool isOverride(icalcomponent* c)
{
    // A VEVENT carrying a RECURRENCE-ID replaces one instance of a series; one without it is a
    // series master or a single event.
    return icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY) != nullptr;
}

std::vector<icalcomponent*> components(icalcomponent* parent, icalcomponent_kind kind)
{
    std::vector<icalcomponent*> out;
    // Collects the children up front, because callers remove or free components while looping.
    // Doing that during libical's own first/next walk would disturb its internal iterator.
    for (icalcomponent* c = icalcomponent_get_first_component(parent, kind); c;
         c = icalcomponent_get_next_component(parent, kind))
        out.push_back(c);
    return out;
}

std::vector<icalproperty*> properties(icalcomponent* c, icalproperty_kind kind)
{
    // Snapshot for the same reason as components(): removeAll and endSeriesBefore free properties
    // while iterating.
    std::vector<icalproperty*> out;
    for (icalproperty* p = icalcomponent_get_first_property(c, kind); p; p = icalcomponent_get_next_property(c, kind))
        out.push_back(p);
    return out;
}

void removeAll(icalcomponent* c, icalproperty_kind kind)
{
    for (icalproperty* p : properties(c, kind)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

// One VCALENDAR from a text (the first, when a text holds several).
struct Calendar {
    // Owns the whole parsed tree. `vcalendar` points into it and is valid only while `root` is
    // alive.
    ComponentPtr root;
    icalcomponent* vcalendar = nullptr;
    QString error;
};

Calendar parse(const QByteArray& text)
{
    ical::quietLibical();
    // On failure `root` stays empty and `vcalendar` null, so callers must check `error` before
    // touching either.
    Calendar out;
    ical::ParsedCalendars parsed = ical::parseCalendars(text);
    if (parsed.calendars.empty()) {
        out.error = parsed.error.isEmpty() ? QStringLiteral("not an iCalendar file") : parsed.error;
        return out;
    }
    out.root = std::move(parsed.root);
    // Any further calendars in the text stay owned by `root` but are never looked at by the
    // appointment functions.
    out.vcalendar = parsed.calendars.front();
    return out;
}

Calendar newCalendar()
{
    ical::quietLibical();
    Calendar out;
    // For a new calendar the root is itself the VCALENDAR, so both fields point at the same
    // component.
    out.root.reset(icalcomponent_new_vcalendar());
    out.vcalendar = out.root.get();
    icalcomponent_add_property(out.vcalendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(out.vcalendar, icalproperty_new_prodid("-//Orvane//Orvane 2003 for Linux//EN"));
    return out;
}

icalcomponent* findMaster(icalcomponent* cal, const QString& uid)
{
    // Returns the first VEVENT without a RECURRENCE-ID. An empty `uid` matches any UID, which lets
    // a caller open a one-event file without knowing its UID.
    for (icalcomponent* e : components(cal, ICAL_VEVENT_COMPONENT))
        if (!isOverride(e) && (uid.isEmpty() || uidOf(e) == uid))
            return e;
    return nullptr;
}

QString tzidOf(icalproperty* p)
{
    icalparameter* tz = p ? icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER) : nullptr;
    // An empty string means a floating or UTC value; wallOf tells these apart through
    // icaltime_is_utc.
    return tz ? utf8(icalparameter_get_tzid(tz)) : QString();
}

icaltimetype timeValue(icalproperty* p)
{
    icalvalue* v = p ? icalproperty_get_value(p) : nullptr;
    // Missing property or value gives libical's null time, which wallOf rejects as no date.
    if (!v)
        return icaltime_null_time();
    const icalvalue_kind k = icalvalue_isa(v);
    // Other value kinds, such as PERIOD in an RDATE, are read as no time rather than misread.
    if (k == ICAL_DATETIME_VALUE || k == ICAL_DATE_VALUE)
        return icalvalue_get_datetime(v);
    return icaltime_null_time();
}

QDate dateOf(const icaltimetype& t)
{
    return QDate(t.year, t.month, t.day);
}

QTime timeOf(const icaltimetype& t)
{
    // QTime rejects second 60, so a leap second is clamped to 59 instead of making the time
    // invalid.
    return QTime(t.hour, t.minute, std::clamp(t.second, 0, 59));
}

QTimeZone zoneNamed(const QString& zone)
{
    // A default QTimeZone is invalid, which convertWall and untilText treat as "leave the reading
    // alone".
    if (zone.isEmpty())
        return {};
    if (zone == QLatin1String("UTC"))
        return QTimeZone::utc();
    // Any other name is looked up as an IANA zone id; an unknown one yields an invalid zone that
    // callers check.
    return QTimeZone(zone.toUtf8());
}

// A wall reading of `from`'s zone as read on the clock of `to` ("" floating:
// as it stands).
std::pair<QDate, QTime> convertWall(const QDate& d, const QTime& t, const QString& from, const QString& to)
{
    // Floating on either side, or the same zone, means there is nothing to convert.
    if (from == to || from.isEmpty() || to.isEmpty())
        return {d, t};
    const QTimeZone a = zoneNamed(from);
    const QTimeZone b = zoneNamed(to);
    if (!a.isValid() || !b.isValid())
        return {d, t};
    // Example: 18:00 in America/New_York in winter (UTC-5), read in Europe/London (UTC+0), becomes
    // 23:00 on the same date.
    const QDateTime moved = QDateTime(d, t, a).toTimeZone(b);
    return {moved.date(), moved.time()};
}

icaltimetype wallValue(const QDate& d, const QTime& t)
{
    // Starting from the null time leaves the zone pointer null, so the value is floating until a
    // caller sets a zone.
    icaltimetype v = icaltime_null_time();
    v.year = d.year();
    v.month = d.month();
    v.day = d.day();
    v.hour = t.hour();
    v.minute = t.minute();
    v.second = t.second();
    v.is_date = 0;
    return v;
}

// A DTSTART-like property of `kind` for a date, or a time of `zone`.
icalproperty* timeProperty(icalproperty_kind kind, const QDate& d, const std::optional<QTime>& t, const QString& zone)
{
    icaltimetype v = t ? wallValue(d, *t) : ical::dateValue(d.year(), d.month(), d.day());
    // UTC times get the UTC zone so that libical writes them with a trailing Z. Named zones are
    // instead marked by the TZID parameter added below.
    if (t && zone == QLatin1String("UTC"))
        v = icaltime_convert_to_zone(v, icaltimezone_get_utc_timezone());
    icalproperty* p = icalproperty_new(kind);
    icalproperty_set_value(p, t ? icalvalue_new_datetime(v) : icalvalue_new_date(v));
    // Date values carry VALUE=DATE explicitly; all-day starts and ends are always written this
    // way.
    if (!t)
        icalproperty_add_parameter(p, icalparameter_new_value(ICAL_VALUE_DATE));
    if (t && !zone.isEmpty() && zone != QLatin1String("UTC"))
        icalproperty_add_parameter(p, icalparameter_new_tzid(zone.toUtf8().constData()));
    return p;
}

// The clock reading of a time property in the zone `zone` of the event.
struct Wall {
    QDate date;
    // Unset for a date-only (all-day) value; appointmentOf uses exactly this to set allDay.
    std::optional<QTime> time;
    QString zone; // the property's own: zone name, "UTC" or "" floating
};

Wall wallOf(icalproperty* p)
{
    Wall w;
    const icaltimetype t = timeValue(p);
    // Out-of-range parts would make QDate invalid anyway. Returning an empty Wall lets callers
    // test `date.isValid()` once.
    if (icaltime_is_null_time(t) || t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31)
        return w;
    w.date = dateOf(t);
    if (t.is_date)
        return w;
    w.time = timeOf(t);
    // The zone is "UTC" when the value itself is UTC, else the TZID parameter, which is empty for
    // floating values.
    if (icaltime_is_utc(t))
        w.zone = QStringLiteral("UTC");
    else
        w.zone = tzidOf(p);
    return w;
}

// ---- reminders ---------------------------------------------------------------

// The lead of an alarm this program edits (a DISPLAY or AUDIO alarm at or
// before the start, relative to it), else nothing: the alarm is kept as is.
std::optional<int> editableAlarmLead(icalcomponent* alarm)
{
    // Only ACTION:DISPLAY alarms pass here. Other actions are left untouched by setFields and are
    // not shown as reminders.
    icalproperty* action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
    if (!action || icalproperty_get_action(action) != ICAL_ACTION_DISPLAY)
        return std::nullopt;
    icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    // Alarms with REPEAT cannot be expressed as a plain lead in minutes, so they are kept as they
    // are.
    if (!trigger || icalcomponent_get_first_property(alarm, ICAL_REPEAT_PROPERTY))
        return std::nullopt;
    if (icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
        related && icalparameter_get_related(related) == ICAL_RELATED_END)
        return std::nullopt;
    const icaltriggertype t = icalproperty_get_trigger(trigger);
    // A trigger at a fixed moment has a non-null time and is not a lead.
    if (!icaltime_is_null_time(t.time) || icaldurationtype_is_bad_duration(t.duration))
        return std::nullopt;
    const int seconds = icaldurationtype_as_int(t.duration);
    // Only leads at or before the start in whole minutes are accepted. Example: -PT15M gives -900
    // seconds and a lead of 15; PT5M (after the start) or -PT90S gives nothing.
    if (seconds > 0 || seconds % 60 != 0)
        return std::nullopt;
    return -seconds / 60;
}

// When an alarm that reminds is due, read fully (see AlarmTrigger); nothing
// for an alarm of another kind (EMAIL, PROCEDURE) or without a usable TRIGGER.
std::optional<AlarmTrigger> reminderTrigger(icalcomponent* alarm)
{
    icalproperty* action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
    if (!action)
        return std::nullopt;
    // AUDIO alarms also count here, unlike in editableAlarmLead: this reader lists what fires, not
    // what can be edited.
    if (const icalproperty_action a = icalproperty_get_action(action);
        a != ICAL_ACTION_DISPLAY && a != ICAL_ACTION_AUDIO)
        return std::nullopt;
    icalproperty* property = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    if (!property)
        return std::nullopt;
    const icaltriggertype t = icalproperty_get_trigger(property);
    AlarmTrigger trigger;
    if (!icaltime_is_null_time(t.time)) {
        // A moment: UTC as written; one without "Z" is read on the home's
        // clock, a bare date as its midnight.
        if (!icaltime_is_valid_time(t.time))
            return std::nullopt;
        trigger.from = AlarmTrigger::From::Moment;
        const QTime time = t.time.is_date ? QTime(0, 0) : timeOf(t.time);
        // The moment is built as UTC in every case; `floating` tells the reader to take its wall
        // reading on the local clock instead.
        trigger.moment = QDateTime(dateOf(t.time), time, QTimeZone::utc());
        trigger.floating = t.time.is_date || !icaltime_is_utc(t.time);
        if (!trigger.moment.isValid())
            return std::nullopt;
    } else {
        if (icaldurationtype_is_bad_duration(t.duration))
            return std::nullopt;
        // Relative offsets keep their sign: negative is before the anchor, positive after. The
        // anchor is the start unless RELATED=END.
        trigger.offsetSeconds = icaldurationtype_as_int(t.duration);
        if (icalparameter* related = icalproperty_get_first_parameter(property, ICAL_RELATED_PARAMETER);
            related && icalparameter_get_related(related) == ICAL_RELATED_END)
            trigger.from = AlarmTrigger::From::End;
    }
    // REPEAT counts only with a DURATION between the repetitions.
    icalproperty* repeat = icalcomponent_get_first_property(alarm, ICAL_REPEAT_PROPERTY);
    icalproperty* every = icalcomponent_get_first_property(alarm, ICAL_DURATION_PROPERTY);
    // A REPEAT without a DURATION, a zero or bad DURATION, or a non-positive count leaves the
    // trigger as a single alarm.
    if (repeat && every) {
        const int times = icalproperty_get_repeat(repeat);
        const icaldurationtype d = icalproperty_get_duration(every);
        const int seconds = icaldurationtype_is_bad_duration(d) ? 0 : icaldurationtype_as_int(d);
        if (times > 0 && seconds > 0) {
            // The repeat count is capped at kMaxAlarmRepeats so a huge REPEAT cannot flood the
            // reminders.
            trigger.repeat = std::min(times, kMaxAlarmRepeats);
            trigger.repeatSeconds = seconds;
        }
    }
    return trigger;
}

icalcomponent* newAlarm(int minutes, const QString& title)
{
    icalcomponent* alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    // The alarm text is the appointment's title, the same trimmed and cut title that goes into
    // SUMMARY.
    icalcomponent_add_property(alarm, icalproperty_new_description(title.toUtf8().constData()));
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    // The lead becomes a negative duration, so the alarm fires before the start. Example: 10
    // minutes gives -600 seconds, written -PT10M.
    trigger.duration = icaldurationtype_from_int(-minutes * 60);
    if (minutes == 0)
        trigger.duration.is_neg = 0;
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    return alarm;
}

// ---- repeat rules --------------------------------------------------------------

int nthOf(const QDate& d)
{
    // Days 1-7 give 1, 8-14 give 2, up to 22-28 giving 4. Days 29-31 give -1, the last such
    // weekday, since a fifth one is not in every month.
    const int n = (d.day() - 1) / 7 + 1;
    return n >= 5 ? -1 : n;
}

// UNTIL of a rule whose last day is `until`, for a start of this kind.
QString untilText(const QDate& until, bool allDay, const QString& zone)
{
    // An all-day rule ends on the date itself. A floating rule ends at 23:59:59 on that wall
    // clock, without Z.
    if (allDay)
        return until.toString(QStringLiteral("yyyyMMdd"));
    const QTime last(23, 59, 59);
    if (zone.isEmpty())
        return until.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("T235959");
    const QTimeZone z = zoneNamed(zone);
    // A zoned rule ends at 23:59:59 local, sent to UTC. Example: until 10 March in Europe/Berlin
    // (UTC+1) gives 20240310T225959Z. An unknown zone reads that moment as UTC.
    const QDateTime utc = z.isValid() ? QDateTime(until, last, z).toUTC() : QDateTime(until, last, QTimeZone::utc());
    return utc.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

QString ruleText(const Appointment& a)
{
    const Repeat& r = a.repeat;
    QStringList parts;
    // Zero or negative `every` is treated as 1 and so writes no INTERVAL.
    const int every = std::max(1, r.every);
    switch (r.kind) {
    case RepeatKind::None:
    case RepeatKind::Other:
        // No rule text is written for None. For Other, setFields never calls this, so a foreign
        // RRULE stays untouched.
        return {};
    case RepeatKind::Daily:
        parts << QStringLiteral("FREQ=DAILY");
        break;
    case RepeatKind::Weekdays:
        parts << QStringLiteral("FREQ=WEEKLY") << QStringLiteral("BYDAY=MO,TU,WE,TH,FR");
        break;
    case RepeatKind::Weekly: {
        QList<int> days = r.weekdays;
        // A weekly rule without chosen days repeats on the start's weekday.
        if (days.isEmpty())
            days << weekdayOf(a.startDate);
        std::sort(days.begin(), days.end());
        // Sorting and removing duplicates gives one stable BYDAY list, however the days were
        // picked.
        days.erase(std::unique(days.begin(), days.end()), days.end());
        QStringList names;
        for (int d : days)
            names << QString::fromLatin1(dayName(d));
        parts << QStringLiteral("FREQ=WEEKLY") << QStringLiteral("BYDAY=") + names.join(QLatin1Char(','));
        break;
    }
    case RepeatKind::MonthlyByDate:
        parts << QStringLiteral("FREQ=MONTHLY") << QStringLiteral("BYMONTHDAY=%1").arg(a.startDate.day());
        break;
    case RepeatKind::MonthlyByWeekday:
        parts << QStringLiteral("FREQ=MONTHLY")
              << QStringLiteral("BYDAY=%1%2")
                     .arg(nthOf(a.startDate))
                     .arg(QString::fromLatin1(dayName(weekdayOf(a.startDate))));
        break;
    case RepeatKind::Yearly:
        parts << QStringLiteral("FREQ=YEARLY");
        break;
    }
    if (every > 1)
        parts.insert(1, QStringLiteral("INTERVAL=%1").arg(every));
    // COUNT wins when both are set. A rule with neither COUNT nor a valid `until` runs on without
    // end.
    if (r.count > 0)
        parts << QStringLiteral("COUNT=%1").arg(r.count);
    else if (r.until.isValid())
        parts << QStringLiteral("UNTIL=") + untilText(r.until, a.allDay, a.zone);
    return parts.join(QLatin1Char(';'));
}

QList<int> byDays(const icalrecurrencetype& rule, QList<int>* positions)
{
    QList<int> days;
    // The by_day array ends at the first ICAL_RECURRENCE_ARRAY_MAX or after ICAL_BY_DAY_SIZE
    // entries.
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        // libical: 1 Sunday .. 7 Saturday; calendar weekday: 0 Monday.
        const int dow = int(icalrecurrencetype_day_day_of_week(rule.by_day[i]));
        // The shift maps libical's numbering to 0 Monday: Sunday 1 gives 6, Monday 2 gives 0,
        // Saturday 7 gives 5.
        days << (dow + 5) % 7;
        if (positions)
            *positions << icalrecurrencetype_day_position(rule.by_day[i]);
    }
    return days;
}

Repeat repeatOf(icalproperty* p, const Wall& start)
{
    Repeat r;
    if (!p)
        return r;
    const icalrecurrencetype rule = icalproperty_get_rrule(p);
    // The rule text is kept until the end. It survives only when the rule stays Other, which
    // RepeatText then shows verbatim.
    r.otherRule = utf8(icalproperty_get_value_as_string(p));
    r.kind = RepeatKind::Other;
    r.every = std::max<int>(1, rule.interval);
    r.count = std::max(0, rule.count);
    if (!icaltime_is_null_time(rule.until)) {
        // A date-only, floating, or floating-start UNTIL keeps its own date. A UTC UNTIL on a
        // zoned start is read on the start's clock, so 20240310T225959Z in Europe/Berlin is 10
        // March.
        if (rule.until.is_date || !icaltime_is_utc(rule.until) || start.zone.isEmpty())
            r.until = dateOf(rule.until);
        else {
            const QTimeZone z = zoneNamed(start.zone);
            QDateTime u(dateOf(rule.until), timeOf(rule.until), QTimeZone::utc());
            r.until = (z.isValid() ? u.toTimeZone(z) : u).date();
        }
    }
    const bool onlyDayLimits = ical::emptyBy(rule.by_second) && ical::emptyBy(rule.by_minute) &&
                               ical::emptyBy(rule.by_hour) && ical::emptyBy(rule.by_year_day) &&
                               ical::emptyBy(rule.by_week_no) && ical::emptyBy(rule.by_set_pos) &&
                               ical::emptyBy(rule.by_month);
    // Rules limited by hour, month, set position and the like, or using RSCALE, cannot be shown by
    // the simple kinds and stay Other.
    if (!onlyDayLimits || rule.rscale) {
        r.every = 1;
        return r;
    }
    QList<int> positions;
    const QList<int> days = byDays(rule, &positions);
    // An empty positions list also counts as "no positions".
    const bool noPositions = std::all_of(positions.begin(), positions.end(), [](int n) { return n == 0; });
    const bool noMonthDay = ical::emptyBy(rule.by_month_day);
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
        if (days.isEmpty() && noMonthDay)
            r.kind = RepeatKind::Daily;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        if (!noMonthDay || !noPositions)
            break;
        // Monday to Friday with interval 1 is Weekdays. With a larger interval the same days fall
        // through to Weekly with all five days.
        if (r.every == 1 && QSet<int>(days.begin(), days.end()) == QSet<int>{0, 1, 2, 3, 4})
            r.kind = RepeatKind::Weekdays;
        else {
            r.kind = RepeatKind::Weekly;
            r.weekdays = days;
            std::sort(r.weekdays.begin(), r.weekdays.end());
            // A weekly rule on only the start's weekday is stored with no days, matching what
            // ruleText writes for an empty list.
            if (r.weekdays == QList<int>{weekdayOf(start.date)})
                r.weekdays.clear();
        }
        break;
    case ICAL_MONTHLY_RECURRENCE:
        // Monthly by date accepts no BYMONTHDAY, which means the start's day, or a single
        // BYMONTHDAY equal to it. Any other day list stays Other.
        if (days.isEmpty() && (noMonthDay || (ical::countBy(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE) == 1 &&
                                              rule.by_month_day[0] == start.date.day())))
            r.kind = RepeatKind::MonthlyByDate;
        else if (noMonthDay && days.size() == 1 && days.front() == weekdayOf(start.date) &&
                 positions.front() == nthOf(start.date))
            r.kind = RepeatKind::MonthlyByWeekday;
        break;
    case ICAL_YEARLY_RECURRENCE:
        if (days.isEmpty() && noMonthDay)
            r.kind = RepeatKind::Yearly;
        break;
    default:
        break;
    }
    if (r.kind != RepeatKind::Other)
        r.otherRule.clear();
    else
        r.every = 1;
    return r;
}

// ---- VTIMEZONE ---------------------------------------------------------------

bool hasTimezone(icalcomponent* cal, const QString& tzid)
{
    // Matched by TZID text only. Any VTIMEZONE already present is trusted as is and never
    // regenerated.
    for (icalcomponent* z : components(cal, ICAL_VTIMEZONE_COMPONENT))
        if (ical::propertyText(z, ICAL_TZID_PROPERTY, icalproperty_get_tzid) == tzid)
            return true;
    return false;
}

// The yearly rule of a zone change on `local` (the clock before it): the
// nth (or last) weekday of its month.
QString yearlyRule(const QDate& local)
{
    // Uses "last" when no further such weekday fits in the month. Example: 25 October in a 31-day
    // month gives 25+7=32 > 31, so -1. This differs from nthOf, which only gives -1 from day 29.
    const int nth = local.day() + 7 > local.daysInMonth() ? -1 : (local.day() - 1) / 7 + 1;
    return QStringLiteral("FREQ=YEARLY;BYMONTH=%1;BYDAY=%2%3")
        .arg(local.month())
        .arg(nth)
        .arg(QString::fromLatin1(dayName(weekdayOf(local))));
}

// The day of `year` a yearly rule made by yearlyRule gives.
QDate ruleDay(int year, int month, int nth, int weekday)
{
    if (nth > 0) {
        QDate d(year, month, 1);
        // A positive nth finds the month's first matching weekday, then adds whole weeks. Example:
        // 2nd Sunday when the 1st is a Sunday gives the 8th.
        while (weekdayOf(d) != weekday)
            d = d.addDays(1);
        return d.addDays(7 * (nth - 1));
    }
    // A negative nth walks back from the month's last day to the first matching weekday.
    QDate d(year, month, QDate(year, month, 1).daysInMonth());
    while (weekdayOf(d) != weekday)
        d = d.addDays(-1);
    return d;
}

// A VTIMEZONE for a zone-database name, read from the system's zone
// database: the zone's changes from the year before `year` on. Changes that
// keep to the nth (or last) weekday of their month every year, as every
// zone's present rules do, are written as two parts with yearly rules;
// others each as a part of its own, for thirty years.
icalcomponent* makeTimezone(const QString& tzid, int year)
{
    const QTimeZone zone = zoneNamed(tzid);
    // Unknown zones give no VTIMEZONE; the event then keeps a TZID with no definition.
    if (!zone.isValid())
        return nullptr;
    icalcomponent* vtz = icalcomponent_new_vtimezone();
    icalcomponent_add_property(vtz, icalproperty_new_tzid(tzid.toUtf8().constData()));
    // An X-LIC-LOCATION property carrying the zone name is added beside the TZID.
    icalproperty* location = icalproperty_new_x(tzid.toUtf8().constData());
    icalproperty_set_x_name(location, "X-LIC-LOCATION");
    icalcomponent_add_property(vtz, location);
    // Transitions are read from 1 January of the year before `year` to 31 December thirty years
    // after, both UTC.
    const QDateTime from(QDate(year - 1, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime to(QDate(year + 30, 12, 31), QTime(0, 0), QTimeZone::utc());
    const QTimeZone::OffsetDataList changes = zone.transitions(from, to);
    auto addPart = [&](const QDateTime& local, int before, int after, bool daylight, const QString& abbreviation,
                       const QString& rule) {
        icalcomponent* part = daylight ? icalcomponent_new_xdaylight() : icalcomponent_new_xstandard();
        // DTSTART is the local clock just before the change, as a floating value, which is how a
        // VTIMEZONE part's onset is given.
        icalcomponent_add_property(part, icalproperty_new_dtstart(wallValue(local.date(), local.time())));
        icalcomponent_add_property(part, icalproperty_new_tzoffsetfrom(before));
        icalcomponent_add_property(part, icalproperty_new_tzoffsetto(after));
        if (!abbreviation.isEmpty())
            icalcomponent_add_property(part, icalproperty_new_tzname(abbreviation.toUtf8().constData()));
        if (!rule.isEmpty())
            icalcomponent_add_property(part, icalproperty_new_rrule(
                                                 icalrecurrencetype_from_string(rule.toUtf8().constData())));
        icalcomponent_add_component(vtz, part);
    };
    if (changes.isEmpty()) {
        // A zone with no changes in the window gets one STANDARD part with equal offsets from and
        // to, dated 1970-01-01.
        const int offset = zone.offsetFromUtc(from);
        addPart(QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc()), offset, offset, false,
                zone.abbreviation(from), {});
        return vtz;
    }
    struct Change {
        QDateTime local; // the clock reading before the change
        int before = 0;
        int after = 0;
        bool daylight = false;
        QString abbreviation;
    };
    std::vector<Change> list;
    // The offset one second before the first change is taken as the offset in force before it.
    int before = zone.offsetFromUtc(changes.front().atUtc.addSecs(-1));
    for (const QTimeZone::OffsetData& c : changes) {
        // The local reading is taken on the offset before the change. Example: 01:00Z with a +1h
        // offset reads 02:00, the wall clock at which a European spring change happens.
        const QDateTime local = c.atUtc.toOffsetFromUtc(before);
        // The local reading is stored in a UTC-labelled QDateTime only to hold the wall date and
        // time unchanged.
        list.push_back({QDateTime(local.date(), local.time(), QTimeZone::utc()), before, c.offsetFromUtc,
                        c.daylightTimeOffset != 0, c.abbreviation});
        // Each change's new offset becomes the `before` of the next.
        before = c.offsetFromUtc;
    }
    // Two changes a year, each on the same weekday rule, time and offsets.
    bool yearly = list.size() >= 4 && list.size() % 2 == 0;
    for (size_t i = 2; yearly && i < list.size(); ++i) {
        // Even entries are compared with the first change and odd entries with the second. The
        // same offsets, local time and month are required, and the day must follow the nth-weekday
        // rule worked out from that first pair.
        const Change& a = list[i % 2];
        const Change& b = list[i];
        const QDate d = b.local.date();
        yearly = b.before == a.before && b.after == a.after && b.local.time() == a.local.time() &&
                 d.month() == a.local.date().month() &&
                 ruleDay(d.year(), d.month(),
                         a.local.date().day() + 7 > a.local.date().daysInMonth() ? -1 : (a.local.date().day() - 1) / 7 + 1,
                         weekdayOf(a.local.date())) == d;
    }
    if (yearly) {
        // Only the first pair is written, each with its RRULE, and it then stands for every later
        // year.
        for (size_t i = 0; i < 2; ++i)
            addPart(list[i].local, list[i].before, list[i].after, list[i].daylight, list[i].abbreviation,
                    yearlyRule(list[i].local.date()));
        return vtz;
    }
    // Irregular zones list every change in the window as its own part, with no RRULE.
    for (const Change& c : list)
        addPart(c.local, c.before, c.after, c.daylight, c.abbreviation, {});
    return vtz;
}

void addTimezone(icalcomponent* cal, const QString& tzid, int year)
{
    // Floating and UTC times need no VTIMEZONE, and a zone already defined in the calendar is left
    // alone.
    if (tzid.isEmpty() || tzid == QLatin1String("UTC") || hasTimezone(cal, tzid))
        return;
    // `year` picks the window in which makeTimezone reads the zone's changes.
    if (icalcomponent* vtz = makeTimezone(tzid, year))
        icalcomponent_add_component(cal, vtz);
}

// The zones the calendar's events name that it has no VTIMEZONE for.
void addMissingTimezones(icalcomponent* cal)
{
    for (icalcomponent* e : components(cal, ICAL_VEVENT_COMPONENT))
        for (icalproperty_kind k : {ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY, ICAL_RECURRENCEID_PROPERTY})
            if (icalproperty* p = icalcomponent_get_first_property(e, k)) {
                const Wall w = wallOf(p);
                if (w.time && !w.zone.isEmpty() && w.date.isValid())
                    addTimezone(cal, w.zone, w.date.year());
            }
}

// ---- setting an event's fields -----------------------------------------------

void setText(icalcomponent* e, icalproperty_kind kind, const QString& value)
{
    // All earlier copies go first, so an empty value removes the field entirely.
    removeAll(e, kind);
    if (value.isEmpty())
        return;
    icalproperty* p = icalproperty_new(kind);
    icalproperty_set_value(p, icalvalue_new_text(value.toUtf8().constData()));
    icalcomponent_add_property(e, p);
}

void stamp(icalcomponent* e, const QDateTime& nowUtc, bool raiseSequence)
{
    // The input is taken to UTC first, then written as a UTC time so DTSTAMP and LAST-MODIFIED end
    // in Z.
    const QDateTime u = nowUtc.toUTC();
    icaltimetype t = wallValue(u.date(), u.time());
    t = icaltime_convert_to_zone(t, icaltimezone_get_utc_timezone());
    t.zone = icaltimezone_get_utc_timezone();
    removeAll(e, ICAL_DTSTAMP_PROPERTY);
    removeAll(e, ICAL_LASTMODIFIED_PROPERTY);
    icalcomponent_add_property(e, icalproperty_new_dtstamp(t));
    icalcomponent_add_property(e, icalproperty_new_lastmodified(t));
    if (!raiseSequence)
        return;
    // Example: SEQUENCE:3 becomes 4; a negative SEQUENCE becomes 1; a missing one becomes 1.
    int sequence = 1; // a missing SEQUENCE is 0
    if (icalproperty* p = icalcomponent_get_first_property(e, ICAL_SEQUENCE_PROPERTY))
        sequence = std::max(0, icalproperty_get_sequence(p)) + 1;
    // Any duplicate SEQUENCE properties are removed, so exactly one remains.
    removeAll(e, ICAL_SEQUENCE_PROPERTY);
    icalcomponent_add_property(e, icalproperty_new_sequence(sequence));
}

// Puts the fields of `a` (not its repeat rule) on the event `e`.
void setFields(icalcomponent* e, const Appointment& a, bool withRule)
{
    setText(e, ICAL_SUMMARY_PROPERTY, a.title.trimmed().left(kMaxTitle));
    setText(e, ICAL_LOCATION_PROPERTY, a.location.trimmed());
    setText(e, ICAL_DESCRIPTION_PROPERTY, a.notes);
    // DURATION is removed with DTSTART and DTEND, so DTEND is the only end the event carries
    // afterwards.
    removeAll(e, ICAL_DTSTART_PROPERTY);
    removeAll(e, ICAL_DTEND_PROPERTY);
    removeAll(e, ICAL_DURATION_PROPERTY);
    if (a.allDay) {
        icalcomponent_add_property(e, timeProperty(ICAL_DTSTART_PROPERTY, a.startDate, std::nullopt, {}));
        // DTEND of an all-day event is exclusive. Example: 3 to 5 March writes DTSTART 3 March and
        // DTEND 6 March, and an end before the start collapses to one day.
        const QDate last = a.endDate.isValid() && a.endDate >= a.startDate ? a.endDate : a.startDate;
        icalcomponent_add_property(e, timeProperty(ICAL_DTEND_PROPERTY, last.addDays(1), std::nullopt, {}));
    } else {
        icalcomponent_add_property(e, timeProperty(ICAL_DTSTART_PROPERTY, a.startDate, a.startTime, a.zone));
        QDate endDate = a.endDate.isValid() ? a.endDate : a.startDate;
        QTime endTime = a.endTime.isValid() ? a.endTime : a.startTime;
        // Start and end are compared as wall readings in the same zone; UTC is only a neutral
        // label here. An end before the start becomes the start, giving a zero-length event.
        if (QDateTime(endDate, endTime, QTimeZone::utc()) < QDateTime(a.startDate, a.startTime, QTimeZone::utc()))
            endDate = a.startDate, endTime = a.startTime;
        icalcomponent_add_property(e, timeProperty(ICAL_DTEND_PROPERTY, endDate, endTime, a.zone));
    }
    // Other leaves any existing RRULE as it was, because this code cannot rewrite a rule it only
    // shows. None removes the RRULE and adds nothing back.
    if (withRule && a.repeat.kind != RepeatKind::Other) {
        removeAll(e, ICAL_RRULE_PROPERTY);
        const QString rule = ruleText(a);
        if (!rule.isEmpty()) {
            const icalrecurrencetype r = icalrecurrencetype_from_string(rule.toUtf8().constData());
            icalcomponent_add_property(e, icalproperty_new_rrule(r));
        }
    }
    // The alarms this program edits are replaced; the others stay.
    for (icalcomponent* alarm : components(e, ICAL_VALARM_COMPONENT))
        if (editableAlarmLead(alarm)) {
            icalcomponent_remove_component(e, alarm);
            icalcomponent_free(alarm);
        }
    std::vector<int> leads = a.reminders;
    std::sort(leads.begin(), leads.end());
    leads.erase(std::unique(leads.begin(), leads.end()), leads.end());
    // Negative leads are dropped. Each remaining distinct lead gets one DISPLAY alarm.
    for (int minutes : leads)
        if (minutes >= 0)
            icalcomponent_add_component(e, newAlarm(minutes, a.title.trimmed().left(kMaxTitle)));
}

Appointment appointmentOf(icalcomponent* e)
{
    Appointment a;
    a.uid = uidOf(e);
    a.title = ical::propertyText(e, ICAL_SUMMARY_PROPERTY, icalproperty_get_summary);
    a.location = ical::propertyText(e, ICAL_LOCATION_PROPERTY, icalproperty_get_location);
    a.notes = ical::propertyText(e, ICAL_DESCRIPTION_PROPERTY, icalproperty_get_description);
    const Wall start = wallOf(icalcomponent_get_first_property(e, ICAL_DTSTART_PROPERTY));
    a.allDay = !start.time.has_value();
    a.startDate = start.date;
    a.zone = start.zone;
    const Wall end = wallOf(icalcomponent_get_first_property(e, ICAL_DTEND_PROPERTY));
    if (a.allDay) {
        a.endDate = a.startDate;
        // The exclusive DTEND is turned back into the last day, so DTEND 6 March gives endDate 5
        // March. An end on or before the start means one day.
        if (end.date.isValid() && end.date > a.startDate)
            a.endDate = end.date.addDays(-1);
        else if (icalproperty* d = icalcomponent_get_first_property(e, ICAL_DURATION_PROPERTY)) {
            // With a DURATION of whole days, P3D gives 259200 / 86400 = 3, so the end is the start
            // plus 2. The span is capped at 3660 days.
            const int days = icaldurationtype_as_int(icalproperty_get_duration(d)) / 86400;
            if (days > 1)
                a.endDate = a.startDate.addDays(std::min(days, 3660) - 1);
        }
    } else {
        a.startTime = *start.time;
        a.endDate = a.startDate;
        a.endTime = a.startTime;
        if (end.date.isValid() && end.time) {
            // An end in another zone is read on the start's clock, so start and end share one zone
            // in the Appointment.
            const auto [d, t] = convertWall(end.date, *end.time, end.zone, start.zone);
            a.endDate = d;
            a.endTime = t;
        } else if (icalproperty* d = icalcomponent_get_first_property(e, ICAL_DURATION_PROPERTY)) {
            // The duration is clamped to between zero and 3660 days. It is added to the wall
            // reading through a UTC label, so a DST change in between does not shift the end.
            const int seconds = std::clamp(icaldurationtype_as_int(icalproperty_get_duration(d)), 0, 3660 * 86400);
            const QDateTime s(a.startDate, a.startTime, QTimeZone::utc());
            a.endDate = s.addSecs(seconds).date();
            a.endTime = s.addSecs(seconds).time();
        }
    }
    // The start's Wall is passed so a UTC UNTIL can be read on the start's clock.
    a.repeat = repeatOf(icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY), start);
    for (icalcomponent* alarm : components(e, ICAL_VALARM_COMPONENT))
        if (const std::optional<int> lead = editableAlarmLead(alarm))
            a.reminders.push_back(*lead);
    // Reminders come back sorted and without duplicates, matching what setFields writes.
    std::sort(a.reminders.begin(), a.reminders.end());
    a.reminders.erase(std::unique(a.reminders.begin(), a.reminders.end()), a.reminders.end());
    return a;
}

// ---- occurrences -----------------------------------------------------------------

// The RECURRENCE-ID (or EXDATE) value of the instance of `day` of a master.
icalproperty* instanceProperty(icalproperty_kind kind, icalcomponent* master, const QDate& day)
{
    const Wall start = wallOf(icalcomponent_get_first_property(master, ICAL_DTSTART_PROPERTY));
    // The instance on `day` carries the master's time and zone, so the RECURRENCE-ID or EXDATE
    // names the same moment the series produces. An all-day master gives a date value.
    return timeProperty(kind, day, start.time, start.zone);
}

QDate recurrenceDay(icalcomponent* override)
{
    // The override's RECURRENCE-ID is read on its own clock. An override written in another zone
    // near midnight could fall on a different date.
    return wallOf(icalcomponent_get_first_property(override, ICAL_RECURRENCEID_PROPERTY)).date;
}

std::vector<icalcomponent*> overridesOf(icalcomponent* cal, const QString& uid)
{
    std::vector<icalcomponent*> out;
    // UIDs are compared exactly; an override whose UID differs from the master's is not found.
    for (icalcomponent* e : components(cal, ICAL_VEVENT_COMPONENT))
        if (isOverride(e) && uidOf(e) == uid)
            out.push_back(e);
    return out;
}

QSet<qint64> excludedDays(icalcomponent* master)
{
    QSet<qint64> out;
    for (icalproperty* p : properties(master, ICAL_EXDATE_PROPERTY)) {
        const Wall w = wallOf(p);
        if (w.date.isValid())
            out.insert(w.date.toJulianDay());
    }
    return out;
}

// The days the master's RRULE starts an instance on, up to `day`
// (EXDATEs and RDATEs aside, as COUNT counts them).
std::vector<QDate> ruleDaysUpTo(icalcomponent* master, const QDate& day)
{
    std::vector<QDate> out;
    icalproperty* dtstart = icalcomponent_get_first_property(master, ICAL_DTSTART_PROPERTY);
    const Wall start = wallOf(dtstart);
    icalproperty* rrule = icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY);
    if (!rrule || !start.date.isValid() || !day.isValid())
        return out;
    icalrecurrencetype rule = icalproperty_get_rrule(rrule);
    // RSCALE is cleared, so the rule is walked in the Gregorian calendar.
    rule.rscale = nullptr;
    // Walked on the event's own clock (its time of day stays), the end of
    // the rule read there too.
    icaltimetype first = timeValue(dtstart);
    // With the zone dropped, the iterator steps on the wall clock, so a 09:00 series stays at
    // 09:00 across DST changes.
    first.zone = nullptr;
    // A UTC UNTIL is turned into the event's local wall reading. It can then be compared with the
    // zone-less steps instead of mixing clocks.
    if (!icaltime_is_null_time(rule.until) && !rule.until.is_date && icaltime_is_utc(rule.until) && start.time &&
        !start.zone.isEmpty()) {
        const QTimeZone z = zoneNamed(start.zone);
        if (z.isValid()) {
            const QDateTime wall =
                QDateTime(dateOf(rule.until), timeOf(rule.until), QTimeZone::utc()).toTimeZone(z);
            rule.until = wallValue(wall.date(), wall.time());
        }
    }
    // The UNTIL zone is dropped too, so both ends of the comparison are zone-less.
    rule.until.zone = nullptr;
    icalrecur_iterator* it = icalrecur_iterator_new(rule, first);
    if (!it)
        return out;
    // COUNT is still honoured by the iterator itself. The list therefore holds the rule's own
    // instances, which EditOccurrence counts to split a COUNT.
    for (int steps = 0; steps < kMaxInstanceSteps; ++steps) {
        const icaltimetype t = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(t))
            break;
        const QDate d = dateOf(t);
        // Steps come in ascending order, so the first date past `day` ends the walk.
        if (d > day)
            break;
        out.push_back(d);
    }
    // Freed on every path that reaches here. The earlier return only happens when no iterator
    // exists.
    icalrecur_iterator_free(it);
    return out;
}

// Whether the master's own rule (or RDATEs) starts an instance on `day`.
bool seriesHasDay(icalcomponent* master, const QDate& day)
{
    const Wall start = wallOf(icalcomponent_get_first_property(master, ICAL_DTSTART_PROPERTY));
    // Nothing occurs before the first day, or on unreadable dates.
    if (!start.date.isValid() || !day.isValid() || day < start.date)
        return false;
    // An EXDATE on `day` wins even over the first day and RDATEs.
    if (excludedDays(master).contains(day.toJulianDay()))
        return false;
    // DTSTART is always an instance, even when the rule's own pattern would skip it.
    if (day == start.date)
        return true;
    for (icalproperty* p : properties(master, ICAL_RDATE_PROPERTY))
        if (wallOf(p).date == day)
            return true;
    const std::vector<QDate> days = ruleDaysUpTo(master, day);
    // The last generated day up to `day` equals `day` only when the rule lands on it. Example: a
    // weekly Monday rule checked for a Wednesday stops at the Monday before.
    return !days.empty() && days.back() == day;
}

struct Series {
    Calendar cal;
    // Points into `cal.root`; valid only while this Series lives.
    icalcomponent* master = nullptr;
    QString error;
};

Series openSeries(const QByteArray& text, const QString& uid)
{
    Series s;
    s.cal = parse(text);
    if (!s.cal.error.isEmpty()) {
        s.error = s.cal.error;
        return s;
    }
    // An empty `uid` opens the file's first master, whatever its UID.
    s.master = findMaster(s.cal.vcalendar, uid);
    if (!s.master)
        s.error = QStringLiteral("there is no event with the UID %1").arg(uid);
    return s;
}

bool occursOn(icalcomponent* cal, icalcomponent* master, const QString& uid, const QDate& day)
{
    // An override on `day` counts even when the series itself skips that day, for instance through
    // an EXDATE.
    for (icalcomponent* o : overridesOf(cal, uid))
        if (recurrenceDay(o) == day)
            return true;
    return seriesHasDay(master, day);
}

// Ends the series before `day`: UNTIL the moment before that day's instance
// (COUNT dropped), and the overrides from that day on removed.
void endSeriesBefore(icalcomponent* cal, icalcomponent* master, const QString& uid, const QDate& day)
{
    icalproperty* rrule = icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY);
    const Wall start = wallOf(icalcomponent_get_first_property(master, ICAL_DTSTART_PROPERTY));
    if (rrule) {
        icalrecurrencetype rule = icalproperty_get_rrule(rrule);
        // COUNT is cleared because a rule may hold COUNT or UNTIL, not both, and UNTIL now marks
        // the end.
        rule.count = 0;
        if (!start.time) {
            // For all-day series, UNTIL is the date before `day`.
            rule.until = ical::dateValue(day.addDays(-1).year(), day.addDays(-1).month(), day.addDays(-1).day());
        } else {
            // A floating or UTC series reads the instance as a UTC-labelled wall reading. A named
            // zone converts the local start to UTC below.
            QDateTime instance(day, *start.time, QTimeZone::utc());
            if (!start.zone.isEmpty() && start.zone != QLatin1String("UTC")) {
                const QTimeZone z = zoneNamed(start.zone);
                if (z.isValid())
                    instance = QDateTime(day, *start.time, z).toUTC();
            }
            // Example: a 09:00 Europe/Berlin series split on 10 June (UTC+2) gives the instance
            // 07:00Z and UNTIL 06:59:59Z, which excludes the 10th and keeps the 9th.
            const QDateTime last = instance.addSecs(-1);
            icaltimetype u = wallValue(last.date(), last.time());
            // A floating series needs a floating UNTIL, one second before the wall start; zoned
            // and UTC series get a UTC one.
            if (start.zone.isEmpty()) {
                u.zone = nullptr;
            } else {
                u.zone = icaltimezone_get_utc_timezone();
            }
            rule.until = u;
        }
        icalproperty_set_rrule(rrule, rule);
    }
    // RDATEs on or after the split day would add instances after UNTIL, so they go too.
    for (icalproperty* p : properties(master, ICAL_RDATE_PROPERTY))
        if (wallOf(p).date >= day) {
            icalcomponent_remove_property(master, p);
            icalproperty_free(p);
        }
    // The overrides from the split day on are removed from the calendar and freed; earlier ones
    // stay with the old series.
    for (icalcomponent* o : overridesOf(cal, uid))
        if (recurrenceDay(o) >= day) {
            icalcomponent_remove_component(cal, o);
            icalcomponent_free(o);
        }
}

bool isFirstDay(icalcomponent* master, const QDate& day)
{
    return wallOf(icalcomponent_get_first_property(master, ICAL_DTSTART_PROPERTY)).date == day;
}

bool hasRule(icalcomponent* master)
{
    // Either an RRULE or any RDATE makes the event a series for the scope rules.
    return icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY) ||
           icalcomponent_get_first_property(master, ICAL_RDATE_PROPERTY);
}

QByteArray newSeriesText(const Appointment& a, const QDateTime& nowUtc)
{
    // An empty previous text makes WriteAppointment start a fresh calendar, so the new series
    // stands alone in its own file.
    return WriteAppointment(a, {}, nowUtc);
}

} // namespace

// ---- public: texts -------------------------------------------------------------

QString CheckAppointment(const Appointment& a)
{
    // Checks run in order and the first failure is returned; an empty string means the appointment
    // can be saved.
    if (a.title.trimmed().isEmpty())
        return QStringLiteral("An appointment needs a title.");
    if (!a.startDate.isValid())
        return QStringLiteral("An appointment needs a start date.");
    if (!a.allDay && !a.startTime.isValid())
        return QStringLiteral("An appointment needs a start time, or is all day.");
    // An empty zone is floating and needs no check. Any other name must be known to the system's
    // zone database.
    if (!a.zone.isEmpty() && !zoneNamed(a.zone).isValid())
        return QStringLiteral("\"%1\" is not a time zone this computer knows.").arg(a.zone);
    if (a.allDay && a.endDate.isValid() && a.endDate < a.startDate)
        return QStringLiteral("The last day is before the first.");
    // Compared as wall readings, as setFields does. An end without a valid date or time is not
    // checked here, and setFields fills it from the start.
    if (!a.allDay && a.endDate.isValid() && a.endTime.isValid() &&
        QDateTime(a.endDate, a.endTime, QTimeZone::utc()) < QDateTime(a.startDate, a.startTime, QTimeZone::utc()))
        return QStringLiteral("The end is before the start.");
    // Limits apply only to the simple kinds. None and Other skip them, and Other's rule is never
    // rewritten.
    if (a.repeat.kind != RepeatKind::None && a.repeat.kind != RepeatKind::Other) {
        if (a.repeat.every < 1 || a.repeat.every > 999)
            return QStringLiteral("An appointment repeats every 1 to 999 days, weeks, months or years.");
        if (a.repeat.count < 0 || a.repeat.count > 9999)
            return QStringLiteral("An appointment repeats at most 9999 times.");
        if (a.repeat.until.isValid() && a.repeat.until < a.startDate)
            return QStringLiteral("The repeat ends before the appointment begins.");
        for (int d : a.repeat.weekdays)
            if (d < 0 || d > 6)
                return QStringLiteral("A weekday is 0 (Monday) to 6 (Sunday).");
    }
    // 60 * 24 * 28 = 40320 minutes, four weeks; ParseReminder enforces the same upper bound.
    for (int m : a.reminders)
        if (m < 0 || m > 60 * 24 * 28)
            return QStringLiteral("A reminder comes at most four weeks before the start.");
    return {};
}

QString ReminderText(int minutes)
{
    // Zero or less reads as "at the start", matching newAlarm's zero lead.
    if (minutes <= 0)
        return QStringLiteral("at the start");
    auto unit = [](int n, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    QStringList parts;
    // Whole days win, then whole hours, else hours and minutes. Examples: 2880 gives "2 days
    // before", 120 "2 hours before", 90 "1 hour 30 minutes before", 45 "45 minutes before".
    if (minutes % 1440 == 0)
        parts << unit(minutes / 1440, "day", "days");
    else if (minutes % 60 == 0)
        parts << unit(minutes / 60, "hour", "hours");
    else {
        if (minutes >= 60)
            parts << unit(minutes / 60, "hour", "hours");
        parts << unit(minutes % 60, "minute", "minutes");
    }
    return parts.join(QLatin1Char(' ')) + QStringLiteral(" before");
}

std::optional<int> ParseReminder(const QString& text)
{
    // One to five digits, with an optional unit of m, h, d or w in either case and surrounding
    // spaces allowed; no unit means minutes. The pattern compiles once.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,5})\\s*([mhdw]?)\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int n = m.captured(1).toInt();
    const QString unit = m.captured(2).toLower();
    // Example: "2h" gives 120 and "1 D" gives 1440. The largest product, 99999 weeks, still fits
    // in an int, so the check below cannot be fooled by overflow.
    const int minutes = unit == QLatin1String("h")   ? n * 60
                        : unit == QLatin1String("d") ? n * 1440
                        : unit == QLatin1String("w") ? n * 10080
                                                     : n;
    // Example: "4w" gives 40320 and passes; "5w" gives 50400 and is refused.
    if (minutes > 60 * 24 * 28)
        return std::nullopt;
    return minutes;
}

QString RepeatText(const Appointment& a)
{
    const Repeat& r = a.repeat;
    // The C locale keeps day names in English whatever the system language.
    const QLocale c = QLocale::c();
    auto every = [&](const char* one, const char* many) {
        return r.every <= 1 ? QStringLiteral("Every %1").arg(QLatin1String(one))
                            : QStringLiteral("Every %1 %2").arg(r.every).arg(QLatin1String(many));
    };
    QString text;
    switch (r.kind) {
    case RepeatKind::None:
        return QStringLiteral("Once");
    case RepeatKind::Other:
        return QStringLiteral("By the rule %1").arg(r.otherRule);
    case RepeatKind::Daily:
        text = every("day", "days");
        break;
    case RepeatKind::Weekdays:
        text = QStringLiteral("Every weekday");
        break;
    case RepeatKind::Weekly: {
        QList<int> days = r.weekdays;
        if (days.isEmpty() && a.startDate.isValid())
            days << weekdayOf(a.startDate);
        QStringList names;
        for (int d : days)
            names << c.dayName(d + 1);
        text = every("week", "weeks") + QStringLiteral(" on ") + names.join(QStringLiteral(", "));
        break;
    }
    case RepeatKind::MonthlyByDate:
        text = every("month", "months") + QStringLiteral(" on day %1").arg(a.startDate.day());
        break;
    case RepeatKind::MonthlyByWeekday: {
        // Entry 0 is "last", so nthOf's -1 for days 29-31 maps to it.
        static const char* nth[] = {"last", "first", "second", "third", "fourth"};
        const int n = nthOf(a.startDate);
        text = every("month", "months") + QStringLiteral(" on the %1 %2")
                                               .arg(QLatin1String(nth[n < 0 ? 0 : n]))
                                               .arg(c.dayName(a.startDate.dayOfWeek()));
        break;
    }
    case RepeatKind::Yearly:
        text = every("year", "years");
        break;
    }
    // COUNT wins over `until`, as in ruleText.
    if (r.count > 0)
        text += QStringLiteral(", %1 times").arg(r.count);
    else if (r.until.isValid())
        text += QStringLiteral(" until ") + r.until.toString(QStringLiteral("dd/MM/yyyy"));
    return text;
}

std::optional<Appointment> ReadAppointment(const QByteArray& text, const QString& uid, QString* error)
{
    const Calendar cal = parse(text);
    if (!cal.error.isEmpty()) {
        if (error)
            *error = cal.error;
        return std::nullopt;
    }
    icalcomponent* master = findMaster(cal.vcalendar, uid);
    if (!master) {
        // `error` is optional; each failure returns nothing and fills it only when given.
        if (error)
            *error = uid.isEmpty() ? QStringLiteral("it holds no event") : QStringLiteral("it holds no event %1").arg(uid);
        return std::nullopt;
    }
    Appointment a = appointmentOf(master);
    // A master without a usable DTSTART cannot be shown, so it is refused here rather than
    // returned with an invalid date.
    if (!a.startDate.isValid()) {
        if (error)
            *error = QStringLiteral("the event has no readable start");
        return std::nullopt;
    }
    return a;
}

QByteArray WriteAppointment(const Appointment& a, const QByteArray& previous, const QDateTime& nowUtc)
{
    // A previous text that does not parse is replaced by a fresh calendar holding only this
    // appointment.
    Calendar cal = previous.isEmpty() ? newCalendar() : parse(previous);
    if (!cal.error.isEmpty())
        cal = newCalendar();
    icalcomponent* master = findMaster(cal.vcalendar, a.uid);
    const bool fresh = master == nullptr;
    // An appointment whose UID is not yet in the text becomes a new VEVENT with that UID.
    if (fresh) {
        master = icalcomponent_new_vevent();
        icalcomponent_add_property(master, icalproperty_new_uid(a.uid.toUtf8().constData()));
        icalcomponent_add_component(cal.vcalendar, master);
    }
    setFields(master, a, true);
    // A new event keeps no SEQUENCE; an edited one has its SEQUENCE raised by one.
    stamp(master, nowUtc, !fresh);
    if (fresh) {
        // CREATED takes the same moment as the DTSTAMP just written.
        icaltimetype created = timeValue(icalcomponent_get_first_property(master, ICAL_DTSTAMP_PROPERTY));
        icalcomponent_add_property(master, icalproperty_new_created(created));
    }
    // The appointment's zone gets a definition for its start year. Then any zone another event in
    // the file names is filled in as well.
    if (!a.allDay)
        addTimezone(cal.vcalendar, a.zone, a.startDate.year());
    addMissingTimezones(cal.vcalendar);
    return textOf(cal.vcalendar);
}

bool IsOccurrenceDay(const QByteArray& text, const QString& uid, const QDate& day)
{
    const Series s = openSeries(text, uid);
    // The master's own UID is used, so an empty `uid` still finds that master's overrides.
    return s.error.isEmpty() && occursOn(s.cal.vcalendar, s.master, uidOf(s.master), day);
}

std::optional<Appointment> OccurrenceAppointment(const QByteArray& text, const QString& uid, const QDate& day)
{
    const Series s = openSeries(text, uid);
    if (!s.error.isEmpty())
        return std::nullopt;
    const QString id = uidOf(s.master);
    for (icalcomponent* o : overridesOf(s.cal.vcalendar, id))
        if (recurrenceDay(o) == day) {
            // An override is returned as written, with no repeat rule of its own.
            Appointment a = appointmentOf(o);
            a.repeat = {};
            return a;
        }
    if (!seriesHasDay(s.master, day))
        return std::nullopt;
    Appointment a = appointmentOf(s.master);
    // Example: a master on 1 to 2 March asked for 8 March shifts by 7 days, giving 8 to 9 March
    // with the master's times.
    const qint64 shift = a.startDate.daysTo(day);
    a.startDate = day;
    a.endDate = a.endDate.addDays(shift);
    a.repeat = {};
    return a;
}

// Whether `s` opened and holds an occurrence on `day` (else why not in
// `error`); widens `scope` to the whole event where the change reaches all of
// it: an event without a rule, or "following" from its first day.
static bool checkOccurrence(const Series& s, const QDate& day, OccurrenceScope& scope, QString* error)
{
    if (!s.error.isEmpty()) {
        *error = s.error;
        return false;
    }
    // Scope All needs no occurrence on `day`, since it touches the whole event.
    if (scope != OccurrenceScope::All && !occursOn(s.cal.vcalendar, s.master, uidOf(s.master), day)) {
        *error = QStringLiteral("the event has no occurrence on %1").arg(day.toString(Qt::ISODate));
        return false;
    }
    // Callers see the widened scope through the reference and then take the whole-event path.
    if (!hasRule(s.master) || (scope == OccurrenceScope::Following && isFirstDay(s.master, day)))
        scope = OccurrenceScope::All;
    return true;
}

SeriesChange EditOccurrence(const QByteArray& text, const QString& uid, const QDate& day, OccurrenceScope scope,
                            const Appointment& changed, const QDateTime& nowUtc)
{
    SeriesChange out;
    Series s = openSeries(text, uid);
    if (!checkOccurrence(s, day, scope, &out.error))
        return out;
    const QString id = uidOf(s.master);
    if (scope == OccurrenceScope::All) {
        // The master's UID is forced onto the change, so WriteAppointment edits that master
        // instead of adding a new event.
        Appointment a = changed;
        a.uid = id;
        out.text = WriteAppointment(a, text, nowUtc);
        return out;
    }
    if (scope == OccurrenceScope::This) {
        icalcomponent* o = nullptr;
        for (icalcomponent* c : overridesOf(s.cal.vcalendar, id))
            if (recurrenceDay(c) == day)
                o = c;
        if (!o) {
            // A new override starts as a copy of the master without its rule.
            o = icalcomponent_new_clone(s.master);
            for (icalproperty_kind k : {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY,
                                        ICAL_EXRULE_PROPERTY, ICAL_CREATED_PROPERTY})
                removeAll(o, k);
            // The RECURRENCE-ID uses the master's start time on `day`, so it names the instance
            // the series would have produced.
            icalcomponent_add_property(o, instanceProperty(ICAL_RECURRENCEID_PROPERTY, s.master, day));
            icalcomponent_add_component(s.cal.vcalendar, o);
        }
        Appointment a = changed;
        a.repeat = {};
        setFields(o, a, false);
        // setFields without a rule leaves any RRULE an existing override carries, so it is removed
        // here.
        removeAll(o, ICAL_RRULE_PROPERTY);
        stamp(o, nowUtc, true);
        // Only the new zone is added here; unlike WriteAppointment, other events' zones are not
        // filled in.
        if (!a.allDay)
            addTimezone(s.cal.vcalendar, a.zone, a.startDate.year());
        out.text = textOf(s.cal.vcalendar);
        return out;
    }
    // This and the following: the old series ends the day before, a new one
    // (with its own UID) begins. A series of N times keeps N in all: given
    // the series' own count, the new one has the occurrences left.
    Appointment next = changed;
    // Only an unchanged count is split. Example: COUNT=10 with the change on the 4th instance
    // gives 3 days before, so the new series keeps 7.
    if (next.repeat.count > 0 && next.repeat.count == appointmentOf(s.master).repeat.count) {
        const std::vector<QDate> before = ruleDaysUpTo(s.master, day.addDays(-1));
        // At least one occurrence is kept even when the rule has already produced all of its count
        // before `day`.
        next.repeat.count = std::max(1, next.repeat.count - static_cast<int>(before.size()));
    }
    endSeriesBefore(s.cal.vcalendar, s.master, id, day);
    // The cut master's SEQUENCE is raised, like any other change to it.
    stamp(s.master, nowUtc, true);
    out.text = textOf(s.cal.vcalendar);
    // The new series gets a fresh UID and is returned as a separate text for its own file.
    next.uid = NewAppointmentUid();
    out.newUid = next.uid;
    out.newSeries = newSeriesText(next, nowUtc);
    return out;
}

SeriesChange DeleteOccurrence(const QByteArray& text, const QString& uid, const QDate& day, OccurrenceScope scope,
                              const QDateTime& nowUtc)
{
    SeriesChange out;
    Series s = openSeries(text, uid);
    if (!checkOccurrence(s, day, scope, &out.error))
        return out;
    const QString id = uidOf(s.master);
    if (scope == OccurrenceScope::All) {
        // The whole event goes; other events a file may hold stay.
        icalcomponent* cal = s.cal.vcalendar;
        // The master and every override with this UID go. The VTIMEZONEs they used are left in
        // place.
        for (icalcomponent* e : components(cal, ICAL_VEVENT_COMPONENT))
            if (uidOf(e) == id) {
                icalcomponent_remove_component(cal, e);
                icalcomponent_free(e);
            }
        // With no VEVENT, VTODO or VJOURNAL left, `text` stays empty; put then deletes the file.
        if (components(cal, ICAL_VEVENT_COMPONENT).empty() && components(cal, ICAL_VTODO_COMPONENT).empty() &&
            components(cal, ICAL_VJOURNAL_COMPONENT).empty())
            return out; // empty text: the file goes
        out.text = textOf(cal);
        return out;
    }
    if (scope == OccurrenceScope::This) {
        // Any override on that day is removed first, so the EXDATE below is not outweighed by
        // occursOn's override check.
        for (icalcomponent* o : overridesOf(s.cal.vcalendar, id))
            if (recurrenceDay(o) == day) {
                icalcomponent_remove_component(s.cal.vcalendar, o);
                icalcomponent_free(o);
            }
        // A second EXDATE for a day already excluded is not added.
        if (!excludedDays(s.master).contains(day.toJulianDay()))
            icalcomponent_add_property(s.master, instanceProperty(ICAL_EXDATE_PROPERTY, s.master, day));
    } else {
        // "Following" from a later day cuts the series before `day`; from its first day,
        // checkOccurrence has already turned it into All.
        endSeriesBefore(s.cal.vcalendar, s.master, id, day);
    }
    // The master is stamped with a raised SEQUENCE, whether an EXDATE was added or the series was
    // cut.
    stamp(s.master, nowUtc, true);
    out.text = textOf(s.cal.vcalendar);
    return out;
}

std::vector<EventAlarms> ReadEventAlarms(const QByteArray& text)
{
    std::vector<EventAlarms> out;
    ical::quietLibical();
    ical::ParsedCalendars parsed = ical::parseCalendars(text);
    // Every calendar in the text is read, not only the first as parse() does.
    for (icalcomponent* cal : parsed.calendars)
        for (icalcomponent* e : components(cal, ICAL_VEVENT_COMPONENT)) {
            EventAlarms a;
            for (icalcomponent* alarm : components(e, ICAL_VALARM_COMPONENT))
                if (std::optional<AlarmTrigger> t = reminderTrigger(alarm);
                    t && std::find(a.triggers.begin(), a.triggers.end(), *t) == a.triggers.end())
                    a.triggers.push_back(std::move(*t));
            a.uid = uidOf(e);
            // Overrides always get an entry, even with no triggers, each with the day it replaces.
            if (isOverride(e))
                a.recurrenceDay = recurrenceDay(e);
            else if (a.triggers.empty())
                continue; // a master without alarms needs no entry
            out.push_back(std::move(a));
        }
    return out;
}

// ---- public: folders -------------------------------------------------------------

QString AppointmentFileName(const QString& uid)
{
    // A UID of allowed characters only, not starting with a dot and at most 200 characters, is
    // used as the file name. Other UIDs, including any with a slash, become their SHA-1 in hex (40
    // characters).
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9@_+=-][A-Za-z0-9@._+=-]{0,199}$"));
    if (safe.match(uid).hasMatch())
        return uid + QStringLiteral(".ics");
    return QString::fromLatin1(QCryptographicHash::hash(uid.toUtf8(), QCryptographicHash::Sha1).toHex()) +
           QStringLiteral(".ics");
}

QString NewAppointmentUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@orvane");
}

QString AppointmentPath(const QString& folder, const QString& uid)
{
    const QString named = QDir(folder).filePath(AppointmentFileName(uid));
    // A file already named after the UID wins without being opened.
    if (QFileInfo::exists(named))
        return named;
    // Files another tool wrote may be named otherwise: the one holding the UID.
    const QByteArray needle = uid.toUtf8();
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.ics"), QStringLiteral("*.ICS")}, QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) {
        const platform::BytesRead read = platform::readFileBytes(f.absoluteFilePath(), kMaxSubscriptionBytes);
        // A cheap byte search rules files out before any of them is parsed.
        if (!read.ok || !read.bytes.contains(needle))
            continue;
        // The UID must belong to a VEVENT in the file's first calendar; a mere mention elsewhere
        // in the text is not enough.
        const Calendar cal = parse(read.bytes);
        if (cal.error.isEmpty())
            for (icalcomponent* e : components(cal.vcalendar, ICAL_VEVENT_COMPONENT))
                if (uidOf(e) == uid)
                    return f.absoluteFilePath();
    }
    // When no file holds the UID, the path named after it is returned; SaveAppointment creates the
    // file there.
    return named;
}

WritableCalendar FindWritableCalendar(const QString& programFolder, const QString& name)
{
    WritableCalendar out;
    QString message;
    // A list that fails to read is not reported separately; the search then simply finds no
    // calendar.
    const SubscriptionList list = SubscriptionList::Read(programFolder, &message);
    const Subscription* s = list.find(name);
    if (!s) {
        out.error = QStringLiteral("no calendar named \"%1\"").arg(name.trimmed());
        return out;
    }
    if (!s->writable) {
        out.error = QStringLiteral("the calendar \"%1\" is subscribed to and cannot be written to").arg(s->name);
        return out;
    }
    // The source of a writable calendar must be an existing directory.
    if (!QFileInfo(s->source).isDir()) {
        out.error = QStringLiteral("the folder of the calendar \"%1\" is missing: %2").arg(s->name, s->source);
        return out;
    }
    out.calendar = *s;
    return out;
}

QString FreeCalendarFolder(const QString& root, const QString& name, const std::vector<Subscription>& items)
{
    QString slug = name.trimmed().toLower();
    // Runs of anything but lowercase letters and digits become single dashes, and edge dashes are
    // trimmed. Example: "  Work & Home " gives "work-home".
    slug.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    slug.remove(QRegularExpression(QStringLiteral("^-+|-+$")));
    slug = slug.left(40);
    if (slug.isEmpty())
        slug = QStringLiteral("calendar");
    // Tries slug, then slug-2 up to slug-999, skipping any path a subscription already uses or
    // that exists on disk. An empty result means none was free.
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = root + QLatin1Char('/') + (n == 1 ? slug : QStringLiteral("%1-%2").arg(slug).arg(n));
        const bool used = std::any_of(items.begin(), items.end(), [&](const Subscription& o) {
            return QDir::cleanPath(o.source) == QDir::cleanPath(candidate);
        });
        if (!used && !QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}

QString CreateLocalCalendar(const QString& programFolder, const QString& name, const QColor& colour,
                            Subscription* made)
{
    const QString root = platform::writablePathFor(platform::resolvePath(programFolder, kMyCalendarsFolder));
    Subscription s;
    s.name = name.trimmed();
    // An invalid colour falls back to blue.
    s.colour = colour.isValid() ? colour : QColor(Qt::blue);
    s.writable = true;
    QString message;
    QString folder;
    const bool ok = SubscriptionList::Apply(
        programFolder,
        [&](std::vector<Subscription>& items, QString* why) {
            // The folder is chosen inside the callback, against the list Apply passes in, so the
            // names it checks are the ones being saved.
            folder = FreeCalendarFolder(root, name, items);
            s.source = folder;
            if (const QString problem = CheckSubscription(s, items); !problem.isEmpty()) {
                *why = problem;
                return false;
            }
            // Returning false with a reason makes Apply fail; the list is not changed then.
            if (folder.isEmpty() || !QDir().mkpath(folder)) {
                *why = QStringLiteral("The folder %1 could not be made.").arg(folder.isEmpty() ? root : folder);
                return false;
            }
            // The new folder is restricted to its owner: read, write and enter.
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            items.push_back(s);
            return true;
        },
        &message);
    if (!ok)
        return message.isEmpty() ? QStringLiteral("The calendar could not be made.") : message;
    // `made` is filled only after the list has been saved.
    if (made)
        *made = s;
    return {};
}

QByteArray LoadEventText(const QString& folder, const QString& uid)
{
    const QString path = AppointmentPath(folder, uid);
    // An empty result stands for both "no file" and "unreadable"; callers report both as a missing
    // appointment.
    if (!QFileInfo::exists(path))
        return {};
    platform::BytesRead read = platform::readFileBytes(path, kMaxSubscriptionBytes);
    return read.ok ? read.bytes : QByteArray();
}

std::optional<Appointment> LoadAppointment(const QString& folder, const QString& uid, QString* error)
{
    const QByteArray text = LoadEventText(folder, uid);
    if (text.isEmpty()) {
        if (error)
            *error = QStringLiteral("there is no appointment %1").arg(uid);
        return std::nullopt;
    }
    return ReadAppointment(text, uid, error);
}

namespace {

// Writes `text` to `path` (an empty text removes the file); "" or why not.
QString put(const QString& path, const QByteArray& text)
{
    // An empty text removes the file; a file already gone counts as done.
    if (text.isEmpty()) {
        if (QFileInfo::exists(path) && !QFile::remove(path))
            return QStringLiteral("%1 could not be removed").arg(path);
        return {};
    }
    // New or replaced files are written with owner-only permissions, 0600.
    const QString error = platform::writeFileAtomic(path, text, 0600);
    return error.isEmpty() ? QString() : QStringLiteral("%1 could not be saved: %2").arg(path, error);
}

} // namespace

QString SaveAppointment(const QString& folder, Appointment& a, const QDateTime& nowUtc)
{
    if (const QString problem = CheckAppointment(a); !problem.isEmpty())
        return problem;
    // The folder lock is taken only after validation and the folder check. It is held until
    // return, across the read and the write.
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("the calendar's folder %1 is missing").arg(folder);
    const platform::FileLock lock(folder);
    if (!lock.locked())
        return lock.error();
    // A new appointment gets its UID here, and the caller's Appointment keeps it.
    if (a.uid.isEmpty())
        a.uid = NewAppointmentUid();
    const QString path = AppointmentPath(folder, a.uid);
    QByteArray previous;
    if (QFileInfo::exists(path)) {
        const platform::BytesRead read = platform::readFileBytes(path, kMaxSubscriptionBytes);
        // An existing file that cannot be read is reported rather than replaced, since replacing
        // it would lose its other contents.
        if (!read.ok)
            return QStringLiteral("%1 could not be read: %2").arg(path, read.error);
        previous = read.bytes;
    }
    return put(path, WriteAppointment(a, previous, nowUtc));
}

QString ChangeOccurrence(const QString& folder, const QString& uid, const QDate& day, OccurrenceScope scope,
                         const Appointment& changed, const QDateTime& nowUtc, QString* newUid)
{
    // `changed` is validated even for a delete-like change, before the lock is taken.
    if (const QString problem = CheckAppointment(changed); !problem.isEmpty())
        return problem;
    const platform::FileLock lock(folder);
    if (!lock.locked())
        return lock.error();
    const QString path = AppointmentPath(folder, uid);
    const QByteArray text = LoadEventText(folder, uid);
    if (text.isEmpty())
        return QStringLiteral("there is no appointment %1").arg(uid);
    const SeriesChange change = EditOccurrence(text, uid, day, scope, changed, nowUtc);
    if (!change.error.isEmpty())
        return change.error;
    if (!change.newSeries.isEmpty()) {
        // The new series first: a stop between the two writes leaves a
        // duplicate rather than a loss.
        const QString next = QDir(folder).filePath(AppointmentFileName(change.newUid));
        if (const QString error = put(next, change.newSeries); !error.isEmpty())
            return error;
        // `newUid` is set only after the new series has been written.
        if (newUid)
            *newUid = change.newUid;
    }
    // An empty text here, possible only from a delete, would remove the file; EditOccurrence
    // always returns text on success.
    return put(path, change.text);
}

QString DeleteAppointment(const QString& folder, const QString& uid, const QDate& day, OccurrenceScope scope,
                          const QDateTime& nowUtc)
{
    const platform::FileLock lock(folder);
    if (!lock.locked())
        return lock.error();
    const QString path = AppointmentPath(folder, uid);
    const QByteArray text = LoadEventText(folder, uid);
    if (text.isEmpty())
        return QStringLiteral("there is no appointment %1").arg(uid);
    const SeriesChange change = DeleteOccurrence(text, uid, day, scope, nowUtc);
    if (!change.error.isEmpty())
        return change.error;
    // Deleting the whole event may give an empty text, and put then removes the file.
    return put(path, change.text);
}

CalendarImport ImportIntoCalendar(const QString& folder, const QByteArray& text, const QDateTime& nowUtc,
                                  const std::function<bool(int)>& take)
{
    CalendarImport out;
    ical::quietLibical();
    ical::ParsedCalendars parsed = ical::parseCalendars(text);
    if (parsed.calendars.empty()) {
        out.error = parsed.error.isEmpty() ? QStringLiteral("not an iCalendar file") : parsed.error;
        return out;
    }
    if (!QFileInfo(folder).isDir()) {
        out.error = QStringLiteral("the calendar's folder %1 is missing").arg(folder);
        return out;
    }
    const platform::FileLock lock(folder);
    if (!lock.locked()) {
        out.error = lock.error();
        return out;
    }
    // Positions count every top-level component except VTIMEZONEs, in order across all calendars,
    // starting at 1; `take` chooses by this number.
    int position = 0;
    for (icalcomponent* cal : parsed.calendars) {
        // The events grouped by UID, master and overrides together.
        std::vector<std::pair<QString, std::vector<icalcomponent*>>> groups;
        std::vector<icalcomponent*> chosen;
        for (icalcomponent* c = icalcomponent_get_first_component(cal, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(cal, ICAL_ANY_COMPONENT)) {
            const icalcomponent_kind kind = icalcomponent_isa(c);
            if (kind == ICAL_VTIMEZONE_COMPONENT)
                continue;
            ++position;
            // A null `take` imports every event.
            if (kind == ICAL_VEVENT_COMPONENT && (!take || take(position)))
                chosen.push_back(c);
        }
        for (icalcomponent* e : chosen) {
            QString uid = uidOf(e);
            if (uid.isEmpty()) {
                // A UID is added to the parsed event itself, so its copy below carries it.
                uid = NewAppointmentUid();
                icalcomponent_add_property(e, icalproperty_new_uid(uid.toUtf8().constData()));
            }
            if (!icalcomponent_get_first_property(e, ICAL_DTSTART_PROPERTY)) {
                out.notes << QStringLiteral("\"%1\" has no start; it was passed over.")
                                 .arg(ical::shortName(
                                     ical::propertyText(e, ICAL_SUMMARY_PROPERTY, icalproperty_get_summary)));
                continue;
            }
            // Groups keep first-seen order, and a master with its overrides shares one group and
            // one file.
            auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == uid; });
            if (it == groups.end())
                groups.push_back({uid, {e}});
            else
                it->second.push_back(e);
        }
        const std::vector<icalcomponent*> zones = components(cal, ICAL_VTIMEZONE_COMPONENT);
        for (const auto& [uid, events] : groups) {
            Calendar one = newCalendar();
            QSet<QString> named;
            for (icalcomponent* e : events)
                for (icalproperty_kind k : {ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY, ICAL_RECURRENCEID_PROPERTY,
                                            ICAL_EXDATE_PROPERTY, ICAL_RDATE_PROPERTY})
                    for (icalproperty* p : properties(e, k))
                        if (const QString tz = tzidOf(p); !tz.isEmpty())
                            named.insert(tz);
            // Only VTIMEZONEs that the group's properties name are copied, so each file carries
            // just the zones it needs.
            for (icalcomponent* z : zones)
                if (named.contains(ical::propertyText(z, ICAL_TZID_PROPERTY, icalproperty_get_tzid)))
                    icalcomponent_add_component(one.vcalendar, icalcomponent_new_clone(z));
            for (icalcomponent* e : events) {
                icalcomponent* copy = icalcomponent_new_clone(e);
                // Events without DTSTAMP get one with no SEQUENCE change. Events that have one
                // keep their own.
                if (!icalcomponent_get_first_property(copy, ICAL_DTSTAMP_PROPERTY))
                    stamp(copy, nowUtc, false);
                icalcomponent_add_component(one.vcalendar, copy);
            }
            // Zones named but not defined in the source are generated from the system database.
            addMissingTimezones(one.vcalendar);
            const QString path = AppointmentPath(folder, uid);
            // A file already at that path is replaced. A failed write is noted and the next group
            // goes on.
            if (const QString error = put(path, textOf(one.vcalendar)); !error.isEmpty()) {
                out.notes << error;
                continue;
            }
            ++out.events;
        }
    }
    return out;
}

IcalImportResult ImportICalendarSplit(EventBook& book, const QString& path, const IcalFileRead& read,
                                      const IcalCalendarTarget& calendar)
{
    // When nothing is routed to the calendar, or the read did not succeed, the whole file goes to
    // the book as before. The calendar name is attached only on success.
    if (read.status != IcalImportStatus::Imported || read.parsed.forCalendar.empty()) {
        IcalImportResult result = ImportICalendarRead(book, path, read);
        if (result.status == IcalImportStatus::Imported)
            result.calendar = calendar.name;
        return result;
    }
    QSet<int> routed;
    QSet<QString> uids;
    for (const IcalCalendarEvent& e : read.parsed.forCalendar)
        routed.insert(e.component);
    // All UIDs of the routed events are collected. Then every component sharing one of those UIDs
    // is routed too, so a series is never split between calendar and book.
    for (const auto& [component, uid] : read.parsed.eventUids)
        if (routed.contains(component) && !uid.isEmpty())
            uids.insert(uid);
    for (const auto& [component, uid] : read.parsed.eventUids)
        if (!uid.isEmpty() && uids.contains(uid))
            routed.insert(component);
    // `take` is given the same component numbers that `routed` holds.
    const CalendarImport put = ImportIntoCalendar(calendar.folder, read.text, calendar.nowUtc,
                                                  [&](int component) { return routed.contains(component); });
    // A failed calendar write stops the whole import; nothing goes into the book then.
    if (!put.error.isEmpty()) {
        IcalImportResult failed;
        failed.path = path;
        failed.status = IcalImportStatus::WriteFailed;
        failed.error = put.error;
        failed.components = read.parsed.components;
        return failed;
    }
    // The scheme's share: the file without what went into the calendar.
    IcalFileRead rest = read;
    // Routed components are removed from the candidates and from the report lines, so the book
    // neither imports nor reports them.
    std::erase_if(rest.parsed.candidates, [&](const IcalCandidate& c) { return routed.contains(c.component); });
    std::erase_if(rest.parsed.skipped, [&](const IcalReportLine& l) { return routed.contains(l.component); });
    IcalImportResult result = ImportICalendarRead(book, path, rest);
    result.calendar = calendar.name;
    // The result carries the number of files written to the calendar and its notes.
    result.intoCalendar = put.events;
    result.notes << put.notes;
    return result;
}

} // namespace events
