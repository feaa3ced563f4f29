/*
 * Converts the event store to and from iCalendar text through libical. Export writes one VEVENT
 * per record: a yearly RRULE where the record's date fits one, else the dates the program's own
 * occurrence rules give in the chosen years. It adds X- properties for a user record's fields and
 * for a switched-off state. Import runs in three steps: ParseICalendar turns each VEVENT into
 * editor inputs or a skip line, PlanICalendarImport checks them against the store as successive
 * saves and caps the switched-on count, and ImportICalendarFile reads the file, merges the report
 * and adds the records to the book.
 */
#include "events/icalendar.h"

#include "events/event_book.h"
#include "events/event_file.h"
#include "events/occurrences.h"
#include "platform/clock.h"
#include "platform/text_file.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <libical/ical.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

namespace events {

namespace {

// Month lengths by month index 0-11, in a common year and in a leap year. Export uses the shortest
// to know that a fixed day exists every year, and import uses the longest to know that it exists
// in some year.
constexpr std::array<int, 12> kShortestMonth{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::array<int, 12> kLongestMonth{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const char* const kActiveProperty = "X-ORVANE-ACTIVE";
const char* const kRecordProperty = "X-ORVANE-RECORD";
const char* const kByDayNames[7] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

// The deleter that lets ComponentPtr free a whole component tree; a null pointer is ignored.
struct ComponentFree {
    void operator()(icalcomponent* c) const
    {
        if (c)
            icalcomponent_free(c);
    }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentFree>;

// libical stops the process on some errors unless told not to.
void quietLibical()
{
    icalerror_set_errors_are_fatal(0);
}

icaltimetype dateValue(int year, int month, int day)
{
    icaltimetype t = icaltime_null_date();
    t.year = year;
    t.month = month;
    t.day = day;
    t.is_date = 1;
    return t;
}

void addX(icalcomponent* event, const char* name, const QString& value)
{
    icalproperty* p = icalproperty_new_x(value.toUtf8().constData());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(event, p);
}

// One dated instance of a record. Order and equality look only at the date, so two instances on
// one day with different names compare equal.
struct Dated {
    int year = 0;
    int month = 0; // 1-12
    int day = 0;
    QString name;  // the name as the lists show it that year
    auto operator<=>(const Dated& o) const
    {
        if (year != o.year)
            return year <=> o.year;
        if (month != o.month)
            return month <=> o.month;
        return day <=> o.day;
    }
    bool operator==(const Dated& o) const { return year == o.year && month == o.month && day == o.day; }
};

// The date of one record in a year by the display's own rules (weekend
// shifts, "Last", clamping), whatever its Active field.
std::optional<Dated> dateIn(const TEventRecord& record, int year, const CalculatedDates& dates, bool southern)
{
    // The occurrence pass runs on a store holding only this record, forced active so that a
    // switched-off record is dated too. `year` only labels the result; the date comes from
    // `dates`, so the caller must pass that year's calculated dates.
    EventStore one;
    one.Events.push_back(record);
    one.Events.front().Active = kTrueText;
    const OccurrenceTable table = OccurrencePass(one, dates, southern);
    // front() relies on the pass giving one entry for the one record; an undated entry means the
    // record has no day that year.
    const TEventOccurrence& e = table.entries.front();
    if (!e.dated())
        return std::nullopt;
    return Dated{year, e.OccMonth, e.OccDay, e.Name};
}

QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// A name for a report line: one line, at most 60 characters.
QString shortName(const QString& name)
{
    QString s = name.simplified();
    for (QChar& c : s) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    if (s.size() > 60)
        s = s.left(57) + QStringLiteral("...");
    return s;
}

// The UID is a hash of what identifies the record, so exporting the same store again gives the
// same UIDs. A calculated event is identified by its code, plus its name unless the code is a
// season's, whose name changes by year. A user event is identified by its name. The first 32 hex
// digits of the SHA-1 form the UID, and a clash within one export adds -2, -3 and so on, in record
// order.
QString uidFor(const TEventRecord& r, QSet<QString>& used)
{
    QString identity;
    if (IsCalculated(r)) {
        const std::optional<int> code = FieldValue(r.Day);
        // A code that cannot be read is hashed as 0, with the name added.
        identity = QStringLiteral("calculated:%1:").arg(code.value_or(0));
        if (!code || !IsSeasonCode(*code))
            identity += r.Name;
    } else {
        identity = QStringLiteral("event:") + r.Name;
    }
    const QByteArray hash = QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha1).toHex().left(32);
    QString uid = QString::fromLatin1(hash) + QStringLiteral("@orvane");
    for (int n = 2; used.contains(uid); ++n)
        uid = QString::fromLatin1(hash) + QStringLiteral("-%1@orvane").arg(n);
    used.insert(uid);
    return uid;
}

} // namespace

// Reversed years are swapped, so 2030-2025 exports 2025-2030. A record that cannot be written adds
// one reason line to notExported and is not counted in `exported`.
IcalExportResult ExportICalendar(const EventStore& store, const IcalExportOptions& options)
{
    // Called first, so that libical errors on odd records do not end the process.
    quietLibical();
    IcalExportResult result;
    const int first = std::min(options.firstYear, options.lastYear);
    const int last = std::max(options.firstYear, options.lastYear);

    // Each year's calculated dates are computed once and reused across records. References
    // returned by datesOf stay valid as the std::map grows.
    std::map<int, CalculatedDates> datesByYear;
    const auto datesOf = [&](int year) -> const CalculatedDates& {
        auto it = datesByYear.find(year);
        if (it == datesByYear.end())
            it = datesByYear.emplace(year, ComputeCalculatedDates(year, options.seasons)).first;
        return it->second;
    };

    ComponentPtr cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid("-//Orvane//Orvane 2003 events//EN"));
    icalcomponent_add_property(cal.get(), icalproperty_new_calscale("GREGORIAN"));

    // Without a valid stamp from the caller, the current time in UTC is used. Every VEVENT of one
    // export shares this one DTSTAMP.
    const QDateTime stamp = options.stamp.isValid() ? options.stamp : platform::SystemClock().now().toUTC();
    const icaltimetype dtstamp =
        icaltime_from_timet_with_zone(static_cast<time_t>(stamp.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());

    QSet<QString> uids;
    for (const TEventRecord& r : store.Events) {
        const auto leaveOut = [&](const QString& why) {
            result.notExported << quoted(shortName(r.Name)) + QStringLiteral(": ") + why;
        };
        std::vector<Dated> instances; // dated instances, or the one date of a one-off event
        std::optional<Dated> start;   // DTSTART of a yearly rule
        QString rrule;
        QString summary = r.Name;
        QString recordText;           // X-ORVANE-RECORD of a user event

        // Calculated events never get an RRULE: each year in the range is dated by the program's
        // rules, and every dated year is listed.
        if (IsCalculated(r)) {
            for (int y = first; y <= last; ++y) {
                if (std::optional<Dated> d = dateIn(r, y, datesOf(y), options.southernHemisphere))
                    instances.push_back(*d);
            }
            if (instances.empty()) {
                leaveOut(QStringLiteral("no date in %1-%2").arg(first).arg(last));
                continue;
            }
            // A name that varies between years makes SUMMARY fall back to a name without the
            // yearly part.
            const bool oneName = std::all_of(instances.begin(), instances.end(),
                                             [&](const Dated& d) { return d.name == instances.front().name; });
            summary = instances.front().name;
            if (!oneName) {
                // A season's name carries the time of that year's moment:
                // over several years it is given without it.
                const std::optional<int> code = FieldValue(r.Day);
                // chopped(2) drops the season prefix's last two characters. A code that cannot be
                // read falls back to the record's name.
                summary = code ? SeasonNamePrefix(*code, options.southernHemisphere).chopped(2) : r.Name;
            }
        } else if (IsUserEvent(r)) {
            const std::optional<int> day = FieldValue(r.Day);
            const std::optional<int> weekday = FieldValue(r.Weekday);
            const std::optional<int> month = FieldValue(r.Month);
            // Day must be 0-31 and the stored month 0-11, because the record's month is 0-based.
            // Weekday has only a lower bound here, since values from kFixedDateWeekday up select
            // the fixed-date branches below.
            if (!day || !weekday || !month || *day < 0 || *day > 31 || *weekday < 0 || *month < 0 || *month > 11) {
                leaveOut(QStringLiteral("its day, weekday or month cannot be read"));
                continue;
            }
            // A weekend rule that cannot be read counts as 0. Only rules 1-4 take the listed-dates
            // branch at the end.
            const int rule = FieldValue(r.WeekendRule).value_or(0);
            const int m = *month + 1;
            // A one-off event gives one DTSTART in its own year, even when that year lies outside
            // the export range.
            if (IsOneOff(r)) {
                const std::optional<int> year = FieldValue(r.Year);
                if (!year || *year < kFirstCalendarYear || *year > kLastCalendarYear) {
                    leaveOut(QStringLiteral("its year cannot be read"));
                    continue;
                }
                std::optional<Dated> d = dateIn(r, *year, datesOf(*year), options.southernHemisphere);
                if (!d) {
                    leaveOut(QStringLiteral("no date in %1").arg(*year));
                    continue;
                }
                instances.push_back(*d);
            } else if (*weekday < kFixedDateWeekday) {
                const int position = *day >= 1 && *day <= 4 ? *day : -1; // "Last" and 5th-31st: the last
                rrule = QStringLiteral("FREQ=YEARLY;BYMONTH=%1;BYDAY=%2%3")
                            .arg(m)
                            .arg(position)
                            .arg(QLatin1String(kByDayNames[*weekday]));
                start = dateIn(r, first, datesOf(first), options.southernHemisphere);
            } else if ((rule < 1 || rule > 4) && *day >= 1 && *day <= kShortestMonth[static_cast<size_t>(*month)]) {
                rrule = QStringLiteral("FREQ=YEARLY;BYMONTH=%1;BYMONTHDAY=%2").arg(m).arg(*day);
                start = Dated{first, m, *day, r.Name};
            } else {
                // Moved off weekends, or a day some months lack: the dates
                // the program shows.
                for (int y = first; y <= last; ++y) {
                    if (std::optional<Dated> d = dateIn(r, y, datesOf(y), options.southernHemisphere))
                        instances.push_back(*d);
                }
            }
            // This also catches a weekday rule whose first-year date could not be found.
            if (!start && instances.empty()) {
                leaveOut(QStringLiteral("no date in %1-%2").arg(first).arg(last));
                continue;
            }
            // The record's own fields are written beside its dates so that a re-import can restore
            // the record. Weekday is capped at kFixedDateWeekday, the month is written 1-12, and a
            // weekend rule outside 0-4 is written as 0, which are the ranges parseRecordProperty
            // accepts. When the VEVENT also has an RRULE, import takes only WEEKEND from this
            // text.
            recordText = QStringLiteral("DAY=%1 WEEKDAY=%2 MONTH=%3 WEEKEND=%4")
                             .arg(*day)
                             .arg(std::min(*weekday, kFixedDateWeekday))
                             .arg(m)
                             .arg(rule >= 0 && rule <= 4 ? rule : 0);
            if (IsOneOff(r))
                recordText += QStringLiteral(" YEAR=%1").arg(r.Year.trimmed());
        } else {
            leaveOut(QStringLiteral("neither a calculated nor a user event"));
            continue;
        }

        // The VEVENT is created only after every check that can skip the record, and `cal` takes
        // it over at the end of the loop body.
        icalcomponent* ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(ev, icalproperty_new_uid(uidFor(r, uids).toUtf8().constData()));
        icalcomponent_add_property(ev, icalproperty_new_dtstamp(dtstamp));
        icalcomponent_add_property(ev, icalproperty_new_summary(summary.toUtf8().constData()));
        // DTSTART is the rule's first-year date, else the first listed instance. The listed
        // instances are in year order, and the rest become RDATEs.
        const Dated& dtstart = start ? *start : instances.front();
        icalcomponent_add_property(ev, icalproperty_new_dtstart(dateValue(dtstart.year, dtstart.month, dtstart.day)));
        if (!rrule.isEmpty()) {
            const icalrecurrencetype recur = icalrecurrencetype_from_string(rrule.toLatin1().constData());
            icalcomponent_add_property(ev, icalproperty_new_rrule(recur));
        }
        // The loop starts at 1 because instance 0 is already DTSTART. VALUE=DATE marks each RDATE
        // as a whole day.
        for (size_t i = 1; i < instances.size(); ++i) {
            icaldatetimeperiodtype dtp;
            dtp.time = dateValue(instances[i].year, instances[i].month, instances[i].day);
            dtp.period = icalperiodtype_null_period();
            icalproperty* p = icalproperty_new_rdate(dtp);
            icalproperty_add_parameter(p, icalparameter_new_value(ICAL_VALUE_DATE));
            icalcomponent_add_property(ev, p);
        }
        // A category that cannot be read is looked up as -1, and no CATEGORIES property is written
        // when the name is empty.
        const QString category = CategoryName(FieldValue(r.Category).value_or(-1));
        if (!category.isEmpty())
            icalcomponent_add_property(ev, icalproperty_new_categories(category.toUtf8().constData()));
        // TRANSPARENT means the events do not mark the time as busy in a calendar.
        icalcomponent_add_property(ev, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        // Only a switched-off record gets the ACTIVE property; import sets the candidate's flag
        // only when the property is present.
        if (!IsActive(r))
            addX(ev, kActiveProperty, QStringLiteral("FALSE"));
        if (!recordText.isEmpty())
            addX(ev, kRecordProperty, recordText);
        icalcomponent_add_component(cal.get(), ev);
        ++result.exported;
    }

    // The _r form returns a buffer the caller owns. It is copied into the QByteArray and then
    // freed.
    char* text = icalcomponent_as_ical_string_r(cal.get());
    result.text = QByteArray(text ? text : "");
    icalmemory_free_buffer(text);
    return result;
}

namespace {

// The record fields our own export writes beside dated instances.
struct RecordProperty {
    int day = 0;
    int weekday = 0;
    int month = 0; // 1-12
    int weekend = 0;
    std::optional<int> year;
};

// Reads "DAY=n WEEKDAY=n MONTH=n WEEKEND=n [YEAR=n]" in any order, with keys in any case. A part
// with no '=', a value that is not a number, an unknown key or a value out of range rejects the
// whole text. DAY, WEEKDAY and MONTH must all appear, WEEKEND defaults to 0, and a repeated key
// overwrites the earlier value. For example, "DAY=3 WEEKDAY=0 MONTH=5" gives a perpetual record.
std::optional<RecordProperty> parseRecordProperty(const QString& text)
{
    RecordProperty r;
    bool haveDay = false, haveWeekday = false, haveMonth = false;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // eq <= 0 rejects a part with no '=' and a part that starts with one.
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return std::nullopt;
        const QString key = part.left(eq).toUpper();
        bool ok = false;
        const int value = part.mid(eq + 1).toInt(&ok);
        if (!ok)
            return std::nullopt;
        if (key == QLatin1String("DAY") && value >= 0 && value <= 31) {
            r.day = value;
            haveDay = true;
        } else if (key == QLatin1String("WEEKDAY") && value >= 0 && value <= kFixedDateWeekday) {
            r.weekday = value;
            haveWeekday = true;
        } else if (key == QLatin1String("MONTH") && value >= 1 && value <= 12) {
            r.month = value;
            haveMonth = true;
        } else if (key == QLatin1String("WEEKEND") && value >= 0 && value <= 4) {
            r.weekend = value;
        } else if (key == QLatin1String("YEAR")) {
            // YEAR is not range-checked here; PlanICalendarImport refuses one-off years outside
            // the calendar's range.
            r.year = value;
        } else {
            return std::nullopt;
        }
    }
    if (!haveDay || !haveWeekday || !haveMonth)
        return std::nullopt;
    return r;
}

bool emptyBy(const short* list)
{
    return list[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

int countBy(const short* list, int size)
{
    int n = 0;
    while (n < size && list[n] != ICAL_RECURRENCE_ARRAY_MAX)
        ++n;
    return n;
}

QString monthName(int month)
{
    static const char* const names[12] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

std::optional<icaltimetype> readDate(const icaltimetype& t)
{
    if (icaltime_is_null_time(t) || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.year < 1)
        return std::nullopt;
    return t;
}

// Why a yearly rule does not fit the event record; empty when it fits, with
// `in` filled.
QString mapRule(const icalrecurrencetype& r, const icaltimetype& start, EventEditorInput& in)
{
    // A rule with no frequency is reported as one that cannot be read.
    if (r.freq == ICAL_NO_RECURRENCE)
        return QStringLiteral("its RRULE cannot be read");
    if (r.freq != ICAL_YEARLY_RECURRENCE)
        return QStringLiteral("it repeats %1; events here repeat once a year or happen once")
            .arg(QString::fromLatin1(icalrecur_freq_to_string(r.freq)).toLower());
    // Only intervals above 1 are refused, so 0 and 1 both pass as every year.
    if (r.interval > 1)
        return QStringLiteral("it repeats every %1 years; events here repeat every year").arg(r.interval);
    if (r.count != 0 || !icaltime_is_null_time(r.until))
        return QStringLiteral("its repetition ends (COUNT or UNTIL); events here repeat for ever or happen once");
    // Unused BY lists start with the end mark, so any rule part the record has no field for
    // refuses the rule. An RSCALE counts only when it is a non-empty string.
    if (!emptyBy(r.by_second) || !emptyBy(r.by_minute) || !emptyBy(r.by_hour) || !emptyBy(r.by_year_day) ||
        !emptyBy(r.by_week_no) || !emptyBy(r.by_set_pos) || (r.rscale && *r.rscale))
        return QStringLiteral("its rule uses parts an event here cannot hold (BYSETPOS, BYWEEKNO, BYYEARDAY, "
                              "times or RSCALE)");
    const int months = countBy(r.by_month, ICAL_BY_MONTH_SIZE);
    const int days = countBy(r.by_day, ICAL_BY_DAY_SIZE);
    const int monthDays = countBy(r.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    if (months > 1)
        return QStringLiteral("it falls in several months a year");
    if (months == 1 && icalrecurrencetype_month_is_leap(r.by_month[0]))
        return QStringLiteral("it names a leap month");
    // Without BYMONTH, the month comes from DTSTART.
    const int month = months == 1 ? icalrecurrencetype_month_month(r.by_month[0]) : start.month;
    if (month < 1 || month > 12)
        return QStringLiteral("its month cannot be read");

    // With no BYDAY, the rule is a fixed day of the month, taken from BYMONTHDAY or else from
    // DTSTART's day.
    if (days == 0) {
        if (monthDays > 1)
            return QStringLiteral("it falls on several days of the month");
        const int day = monthDays == 1 ? r.by_month_day[0] : start.day;
        // A negative BYMONTHDAY counts back from the month's end, which a record cannot hold.
        if (day < 1)
            return QStringLiteral("it counts days from the end of the month");
        // The leap-year length is used, so 29 February is accepted. BYMONTH=2;BYMONTHDAY=30 is
        // refused as "30 February does not exist".
        if (day > kLongestMonth[static_cast<size_t>(month - 1)])
            return QStringLiteral("%1 %2 does not exist").arg(day).arg(monthName(month));
        // The record's month is 0-based, so BYMONTH=1 is stored as 0.
        in.day = day;
        in.weekday = kFixedDateWeekday;
        in.month = month - 1;
        return {};
    }
    if (days > 1)
        return QStringLiteral("it falls on several weekdays");
    if (monthDays > 0)
        return QStringLiteral("it joins a weekday and a day of the month");
    // BYDAY is kept only with BYMONTH, because the weekday is counted within one month.
    if (months == 0)
        return QStringLiteral("it counts weekdays through the whole year (BYDAY without BYMONTH)");
    const int position = icalrecurrencetype_day_position(r.by_day[0]);
    // (dow + 5) % 7 moves libical's numbering to Monday 0: Monday 2 gives 0, and Sunday 1 gives 6.
    const int dow = static_cast<int>(icalrecurrencetype_day_day_of_week(r.by_day[0])); // 1 Sunday ... 7 Saturday
    if (dow < 1 || dow > 7)
        return QStringLiteral("its weekday cannot be read");
    // Position 0, as in plain BYDAY=MO, means every such weekday of the month.
    if (position == 0)
        return QStringLiteral("it falls on every %1 of the month").arg(QString::fromLatin1(kByDayNames[(dow + 5) % 7]));
    if (position != -1 && (position < 1 || position > 4))
        return QStringLiteral("the weekday's position %1 cannot be held (1st-4th or last)").arg(position);
    // Position -1 ("last") is stored as day 0, and positions 1-4 as themselves. For example,
    // BYMONTH=11;BYDAY=4TH gives day 4, weekday 3 and month 10.
    in.day = position == -1 ? 0 : position;
    in.weekday = (dow + 5) % 7;
    in.month = month - 1;
    return {};
}

QString propertyText(icalcomponent* c, icalproperty_kind kind, const char* (*get)(const icalproperty*))
{
    icalproperty* p = icalcomponent_get_first_property(c, kind);
    const char* text = p ? get(p) : nullptr;
    return text ? QString::fromUtf8(text) : QString();
}

int countProperties(icalcomponent* c, icalproperty_kind kind)
{
    return icalcomponent_count_properties(c, kind);
}

// Turns one VEVENT into either candidates or a single skip line, never both, because every skip
// returns before a candidate is pushed. All candidates start from `base`, which carries the name,
// label, category and active flag. `index` ties each output to the component's report number.
void mapEvent(icalcomponent* c, int index, IcalParseResult& out)
{
    const QString name = propertyText(c, ICAL_SUMMARY_PROPERTY, icalproperty_get_summary);
    const QString label = QStringLiteral("VEVENT %1 ").arg(index) +
                          (name.trimmed().isEmpty() ? QStringLiteral("(no name)") : quoted(shortName(name)));
    const auto skip = [&](const QString& why) { out.skipped.push_back({index, label + QStringLiteral(": ") + why}); };

    IcalCandidate base;
    base.component = index;
    base.label = label;
    base.input.name = name;
    // The category stays 0 unless a CATEGORIES value matches one.
    base.input.category = 0;
    std::optional<RecordProperty> record;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        const char* xname = icalproperty_get_x_name(p);
        const char* xvalue = icalproperty_get_x(p);
        if (!xname || !xvalue)
            continue;
        // X- names are compared without case. Any ACTIVE value except FALSE (trimmed, any case)
        // counts as on.
        if (qstricmp(xname, kActiveProperty) == 0)
            base.active = QByteArray(xvalue).trimmed().toUpper() != "FALSE";
        else if (qstricmp(xname, kRecordProperty) == 0)
            record = parseRecordProperty(QString::fromUtf8(xvalue));
    }
    bool haveCategory = false;
    // The first value, across all CATEGORIES properties, that names a category wins. It is matched
    // by CategoryOfName, then case-insensitively against each CategoryName, and later values are
    // ignored.
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_CATEGORIES_PROPERTY); p && !haveCategory;
         p = icalcomponent_get_next_property(c, ICAL_CATEGORIES_PROPERTY)) {
        const char* text = icalproperty_get_categories(p);
        for (const QString& each : QString::fromUtf8(text ? text : "").split(QLatin1Char(','))) {
            std::optional<int> cat = CategoryOfName(each.trimmed());
            for (int i = 0; !cat && i < kCategoryCount; ++i) {
                if (CategoryName(i).compare(each.trimmed(), Qt::CaseInsensitive) == 0)
                    cat = i;
            }
            if (cat) {
                base.input.category = *cat;
                haveCategory = true;
                break;
            }
        }
    }

    icalproperty* startProp = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
    if (!startProp) {
        skip(QStringLiteral("it has no start date (DTSTART)"));
        return;
    }
    // A DTSTART with a time of day still passes; only its year, month and day are used later.
    const std::optional<icaltimetype> start = readDate(icalproperty_get_dtstart(startProp));
    if (!start) {
        skip(QStringLiteral("its start date cannot be read"));
        return;
    }
    // libical turns what it cannot read into X-LIC-ERROR; guessing around a
    // lost RRULE would store a wrong event.
    if (icalproperty* error = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY)) {
        const char* text = icalproperty_get_xlicerror(error);
        skip(QStringLiteral("part of it cannot be read (%1)").arg(shortName(QString::fromUtf8(text ? text : ""))));
        return;
    }
    // Excluded dates are refused whether the dates come from an RRULE or from RDATEs.
    if (countProperties(c, ICAL_EXDATE_PROPERTY) > 0 || countProperties(c, ICAL_EXRULE_PROPERTY) > 0) {
        skip(QStringLiteral("it leaves dates out (EXDATE or EXRULE), which an event here cannot"));
        return;
    }
    const int rules = countProperties(c, ICAL_RRULE_PROPERTY);
    const int rdates = countProperties(c, ICAL_RDATE_PROPERTY);
    if (rules > 1) {
        skip(QStringLiteral("it has more than one RRULE"));
        return;
    }
    if (rules == 1) {
        if (rdates > 0) {
            skip(QStringLiteral("it joins an RRULE and further dates (RDATE)"));
            return;
        }
        // With one RRULE the candidate becomes a perpetual yearly event, and DTSTART's year is
        // dropped.
        IcalCandidate cand = base;
        const QString why =
            mapRule(icalproperty_get_rrule(icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY)), *start, cand.input);
        if (!why.isEmpty()) {
            skip(why);
            return;
        }
        cand.input.oneOff = false;
        cand.input.year = kPerpetualYear;
        // The RRULE decides the date, and only the weekend rule, which an RRULE cannot carry,
        // comes from the record property.
        if (record)
            cand.input.weekendRule = record->weekend;
        out.candidates.push_back(cand);
        return;
    }

    // Our own record beside its dated instances: the record itself.
    if (record) {
        // The record property replaces DTSTART and any RDATEs. Its fields were range-checked when
        // parsed, and YEAR decides between one-off and perpetual.
        IcalCandidate cand = base;
        cand.input.day = record->day;
        cand.input.weekday = record->weekday;
        cand.input.month = record->month - 1;
        cand.input.weekendRule = record->weekend;
        cand.input.oneOff = record->year.has_value();
        cand.input.year = record->year.value_or(kPerpetualYear);
        out.candidates.push_back(cand);
        return;
    }

    // Otherwise each date, DTSTART and every RDATE, becomes a one-off event. An RDATE period
    // counts by its start date.
    std::vector<icaltimetype> dates{*start};
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype dtp = icalproperty_get_rdate(p);
        std::optional<icaltimetype> d = readDate(dtp.time);
        if (!d)
            d = readDate(dtp.period.start);
        if (!d) {
            skip(QStringLiteral("one of its dates (RDATE) cannot be read"));
            return;
        }
        dates.push_back(*d);
    }
    const auto before = [](const icaltimetype& a, const icaltimetype& b) {
        return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
    };
    const auto same = [](const icaltimetype& a, const icaltimetype& b) {
        return a.year == b.year && a.month == b.month && a.day == b.day;
    };
    // Sorting and removing duplicates means a DTSTART that is repeated as an RDATE gives one
    // event.
    std::sort(dates.begin(), dates.end(), before);
    dates.erase(std::unique(dates.begin(), dates.end(), same), dates.end());
    // distinctYears is true when no two dates share a year, so the year alone tells the dates
    // apart.
    bool distinctYears = true;
    for (size_t i = 1; i < dates.size(); ++i)
        distinctYears = distinctYears && dates[i].year != dates[i - 1].year;
    for (const icaltimetype& d : dates) {
        IcalCandidate cand = base;
        cand.input.day = d.day;
        cand.input.weekday = kFixedDateWeekday;
        cand.input.month = d.month - 1;
        cand.input.oneOff = true;
        cand.input.year = d.year;
        // For example, "Fair" on 3 May 2024 and 3 May 2025 gives "Fair (2024)" and "Fair (2025)".
        // Two dates in 2024 give "Fair (03/05/2024)" and so on, day first. A single date keeps the
        // plain name.
        if (dates.size() > 1) {
            // One one-off event per date, each under a name of its own.
            cand.input.name = name + (distinctYears ? QStringLiteral(" (%1)").arg(d.year)
                                                    : QStringLiteral(" (%1/%2/%3)")
                                                          .arg(d.day, 2, 10, QLatin1Char('0'))
                                                          .arg(d.month, 2, 10, QLatin1Char('0'))
                                                          .arg(d.year));
        }
        out.candidates.push_back(cand);
    }
}

} // namespace

// When isCalendar is false, nothing else is filled in. Otherwise `components` counts every
// calendar child except VTIMEZONE, numbered from 1 in file order, and each one gives candidates or
// a skip line.
IcalParseResult ParseICalendar(const QByteArray& text)
{
    quietLibical();
    IcalParseResult out;
    QByteArray body = text;
    // The three-byte prefix tested here is dropped, so that the BEGIN:VCALENDAR test sees the
    // first text.
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    body = body.trimmed();
    // The test ignores case, and leading whitespace was trimmed above.
    if (!body.left(15).toUpper().startsWith("BEGIN:VCALENDAR")) {
        out.error = QStringLiteral("not an iCalendar file: it does not begin with BEGIN:VCALENDAR");
        return out;
    }
    // A NUL would end the text that constData() hands to the parser early, so such a text is
    // refused.
    if (body.contains('\0')) {
        out.error = QStringLiteral("not an iCalendar file: it holds NUL bytes");
        return out;
    }
    // `root` owns the parsed tree, and the calendar pointers below point into it.
    ComponentPtr root(icalparser_parse_string(body.constData()));
    if (!root) {
        out.error = QStringLiteral("not an iCalendar file: no calendar could be read from it");
        return out;
    }
    std::vector<icalcomponent*> calendars;
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        calendars.push_back(root.get());
    } else {
        for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            calendars.push_back(c);
    }
    if (calendars.empty()) {
        out.error = QStringLiteral("not an iCalendar file: it holds no VCALENDAR");
        return out;
    }
    out.isCalendar = true;
    for (icalcomponent* cal : calendars) {
        // Only the calendars' direct children are counted, so components nested inside a VEVENT
        // are not.
        for (icalcomponent* c = icalcomponent_get_first_component(cal, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(cal, ICAL_ANY_COMPONENT)) {
            const icalcomponent_kind kind = icalcomponent_isa(c);
            if (kind == ICAL_VTIMEZONE_COMPONENT)
                continue; // time zone definitions serve the events; nothing to import
            // The running count is also the component's number in the report.
            const int index = ++out.components;
            if (kind == ICAL_VEVENT_COMPONENT) {
                mapEvent(c, index, out);
                continue;
            }
            const char* kindName = icalcomponent_kind_to_string(kind);
            const QString summary = propertyText(c, ICAL_SUMMARY_PROPERTY, icalproperty_get_summary);
            QString label = QString::fromLatin1(kindName && *kindName ? kindName : "component") +
                            QStringLiteral(" %1").arg(index);
            if (!summary.trimmed().isEmpty())
                label += QLatin1Char(' ') + quoted(shortName(summary));
            out.skipped.push_back({index, label + QStringLiteral(": not an event (VEVENT)")});
        }
    }
    return out;
}

// Checks the candidates in order against a working copy of the store that grows with each accepted
// record. A second candidate with an accepted name is therefore refused as a duplicate, just as a
// second save would be. The store itself is not changed, and `plan.records` holds what to add.
IcalImportPlan PlanICalendarImport(const EventStore& store, int activeCount,
                                   const std::vector<IcalCandidate>& candidates)
{
    IcalImportPlan plan;
    EventStore work = store;
    int active = activeCount;
    for (const IcalCandidate& c : candidates) {
        const auto skip = [&](const QString& why) {
            plan.skipped.push_back({c.component, c.label + QStringLiteral(": ") + why});
        };
        // The year range is checked before CheckSave so that the message names the range.
        if (c.input.oneOff && (c.input.year < kFirstCalendarYear || c.input.year > kLastCalendarYear)) {
            skip(QStringLiteral("its year %1 is outside %2-%3").arg(c.input.year).arg(kFirstCalendarYear).arg(kLastCalendarYear));
            continue;
        }
        const EditorRefusal refusal = CheckSave(work, c.input, EditorMode::New);
        if (refusal != EditorRefusal::None) {
            QString why = EditorMessage(refusal);
            // Carriage returns in the editor's message become spaces, so the report stays on one
            // line.
            why.replace(QLatin1Char('\r'), QLatin1Char(' '));
            // The candidate's name is added when the label does not show it, as with a dated copy
            // "Fair (2024)" under the label of "Fair".
            if (refusal == EditorRefusal::DuplicateName && !c.label.endsWith(quoted(shortName(c.input.name))))
                why += QStringLiteral(" (") + quoted(shortName(c.input.name)) + QLatin1Char(')');
            skip(why);
            continue;
        }
        TEventRecord record = BuildRecord(c.input, EditorMode::New);
        // A candidate marked active is switched on while the running count is under
        // kMaxActiveEvents. Past that it is stored switched off and listed. An inactive candidate
        // keeps BuildRecord's Active field.
        if (c.active) {
            if (active < kMaxActiveEvents) {
                record.Active = kTrueText;
                ++active;
                ++plan.switchedOn;
            } else {
                plan.switchedOff << quoted(shortName(record.Name)) + QStringLiteral(": stored switched off: ") +
                                        EditorMessage(EditorRefusal::TooManyActive);
            }
        }
        work.Events.push_back(record);
        plan.records.push_back(record);
    }
    return plan;
}

// Unreadable and NotICalendar give only one line, the path and the error. WriteFailed and Imported
// go on to add the left-out and switched-off lines. For example: "Imported 1 event (1 switched on)
// from a.ics; 2 of 3 components left out."
QStringList IcalImportResult::reportLines() const
{
    QStringList lines;
    switch (status) {
    case IcalImportStatus::Unreadable:
    case IcalImportStatus::NotICalendar:
        lines << QStringLiteral("%1: %2").arg(path, error);
        return lines;
    case IcalImportStatus::WriteFailed:
        lines << QStringLiteral("Nothing imported: %1").arg(error);
        break;
    case IcalImportStatus::Imported:
        lines << QStringLiteral("Imported %1 event%2 (%3 switched on) from %4; %5 of %6 component%7 left out.")
                     .arg(imported)
                     .arg(imported == 1 ? "" : "s")
                     .arg(switchedOn)
                     .arg(QFileInfo(path).fileName())
                     .arg(skipped.size())
                     .arg(components)
                     .arg(components == 1 ? "" : "s");
        break;
    }
    for (const QString& s : skipped)
        lines << QStringLiteral("Left out ") + s;
    for (const QString& s : switchedOff)
        lines << QStringLiteral("Switched off ") + s;
    return lines;
}

IcalImportResult ImportICalendarFile(EventBook& book, const QString& path)
{
    IcalImportResult result;
    result.path = path;
    QFile file(path);
    const QFileInfo info(path);
    // These early returns leave `status` at its default and set only `error`.
    if (!info.exists() || !info.isFile()) {
        result.error = QStringLiteral("no such file");
        return result;
    }
    // The size is checked before reading and again on the bytes read, since the file can grow in
    // between. Reading one byte past the limit shows that it has.
    if (info.size() > kMaxICalendarBytes) {
        // The limit is shown in whole MB, rounded down.
        result.error = QStringLiteral("the file is larger than %1 MB").arg(kMaxICalendarBytes / (1024 * 1024));
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const QByteArray bytes = platform::readUpTo(file, kMaxICalendarBytes + 1);
    if (bytes.size() > kMaxICalendarBytes) {
        result.error = QStringLiteral("the file is larger than %1 MB").arg(kMaxICalendarBytes / (1024 * 1024));
        return result;
    }

    const IcalParseResult parsed = ParseICalendar(bytes);
    if (!parsed.isCalendar) {
        result.status = IcalImportStatus::NotICalendar;
        result.error = parsed.error;
        return result;
    }
    result.components = parsed.components;
    // The plan uses the book's store and active count as they are now; nothing is written before
    // AddEvents.
    IcalImportPlan plan = PlanICalendarImport(book.store(), book.occurrences().ActiveCount, parsed.candidates);

    // One line per component left out, in file order (a component of
    // several dates counts once, at its first reason).
    std::vector<IcalReportLine> skipped = parsed.skipped;
    skipped.insert(skipped.end(), plan.skipped.begin(), plan.skipped.end());
    // The stable sort keeps the parse reasons before the plan reasons for one component, and the
    // loop keeps only each component's first line.
    std::stable_sort(skipped.begin(), skipped.end(),
                     [](const IcalReportLine& a, const IcalReportLine& b) { return a.component < b.component; });
    int previous = -1;
    for (const IcalReportLine& s : skipped) {
        if (s.component == previous)
            continue;
        previous = s.component;
        result.skipped << s.text;
    }

    result.status = IcalImportStatus::Imported;
    // With nothing to add, the book is not written and the status is still Imported.
    if (!plan.records.empty()) {
        const EventChange change = book.AddEvents(plan.records);
        // A failed write returns before imported, switchedOn and switchedOff are set. The skip
        // lines gathered above stay in the result.
        if (!change.writeError.isEmpty()) {
            result.status = IcalImportStatus::WriteFailed;
            result.error = change.writeError;
            return result;
        }
    }
    result.imported = static_cast<int>(plan.records.size());
    result.switchedOn = plan.switchedOn;
    result.switchedOff = plan.switchedOff;
    return result;
}

// The export takes the book's seasons and hemisphere. The function returns writeFileAtomic's
// result, and `result`, when not null, receives the export even when the write fails.
QString ExportICalendarFile(EventBook& book, const QString& path, int firstYear, int lastYear, const QDateTime& stamp,
                            IcalExportResult* result)
{
    IcalExportOptions options;
    options.firstYear = firstYear;
    options.lastYear = lastYear;
    options.seasons = book.seasons();
    options.southernHemisphere = book.southernHemisphere();
    options.stamp = stamp;
    IcalExportResult exported = ExportICalendar(book.store(), options);
    const QString error = platform::writeFileAtomic(path, exported.text);
    if (result)
        *result = std::move(exported);
    return error;
}

} // namespace events
