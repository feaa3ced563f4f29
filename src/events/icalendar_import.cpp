#include "events/icalendar.h"

#include "calendar/calendar_arith.h"
#include "events/event_book.h"
#include "events/event_file.h"
#include "events/ical_wrapper.h"
#include "events/occurrences.h"
#include "platform/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>

namespace events {

using namespace ical;

namespace {

constexpr std::array<int, 12> kLongestMonth{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The record fields our own export writes beside dated instances: a user
// record's DAY, or a calculated record's CODE.
struct RecordProperty {
    int day = 0;
    std::optional<int> code;
    int weekday = 0;
    int month = 0; // 1-12
    int weekend = 0;
    std::optional<int> category;
    std::optional<int> year;
};

std::optional<RecordProperty> parseRecordProperty(const QString& text)
{
    RecordProperty r;
    bool haveDay = false, haveWeekday = false, haveMonth = false;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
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
        } else if (key == QLatin1String("WEEKEND") && value >= 0 && value <= kLastWeekendRule) {
            r.weekend = value;
        } else if (key == QLatin1String("YEAR")) {
            r.year = value;
        } else if (key == QLatin1String("CODE") && value >= kFirstCalculationCode && value <= kLastCalculationCode) {
            r.code = value;
        } else if (key == QLatin1String("CATEGORY") && value >= 0 && value < kCategoryCount) {
            r.category = value;
        } else {
            return std::nullopt;
        }
    }
    // A user record needs its day, a calculated one its code, never both.
    if (haveDay == r.code.has_value() || !haveWeekday || !haveMonth || (r.code && r.year))
        return std::nullopt;
    return r;
}

QString monthName(int month)
{
    static const char* const names[12] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

// Why a yearly rule does not fit the event record; empty when it fits, with
// `in` filled.
QString mapRule(const icalrecurrencetype& r, const icaltimetype& start, EventEditorInput& in)
{
    if (r.freq == ICAL_NO_RECURRENCE)
        return QStringLiteral("its RRULE cannot be read");
    if (r.freq != ICAL_YEARLY_RECURRENCE)
        return QStringLiteral("it repeats %1; events here repeat once a year or happen once")
            .arg(QString::fromLatin1(icalrecur_freq_to_string(r.freq)).toLower());
    if (r.interval > 1)
        return QStringLiteral("it repeats every %1 years; events here repeat every year").arg(r.interval);
    if (r.count != 0 || !icaltime_is_null_time(r.until))
        return QStringLiteral("its repetition ends (COUNT or UNTIL); events here repeat for ever or happen once");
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
    const int month = months == 1 ? icalrecurrencetype_month_month(r.by_month[0]) : start.month;
    if (month < 1 || month > 12)
        return QStringLiteral("its month cannot be read");

    if (days == 0) {
        if (monthDays > 1)
            return QStringLiteral("it falls on several days of the month");
        const int day = monthDays == 1 ? r.by_month_day[0] : start.day;
        if (day < 1)
            return QStringLiteral("it counts days from the end of the month");
        if (day > kLongestMonth[static_cast<size_t>(month - 1)])
            return QStringLiteral("%1 %2 does not exist").arg(day).arg(monthName(month));
        in.day = day;
        in.weekday = kFixedDateWeekday;
        in.month = month - 1;
        return {};
    }
    if (days > 1)
        return QStringLiteral("it falls on several weekdays");
    if (monthDays > 0)
        return QStringLiteral("it joins a weekday and a day of the month");
    if (months == 0)
        return QStringLiteral("it counts weekdays through the whole year (BYDAY without BYMONTH)");
    const int position = icalrecurrencetype_day_position(r.by_day[0]);
    const int dow = static_cast<int>(icalrecurrencetype_day_day_of_week(r.by_day[0])); // 1 Sunday ... 7 Saturday
    if (dow < 1 || dow > 7)
        return QStringLiteral("its weekday cannot be read");
    const int weekday = calendar::WeekdayOfPlatformDay(dow);
    if (position == 0)
        return QStringLiteral("it falls on every %1 of the month").arg(QString::fromLatin1(kByDayNames[weekday]));
    if (position != -1 && (position < 1 || position > 4))
        return QStringLiteral("the weekday's position %1 cannot be held (1st-4th or last)").arg(position);
    in.day = position == -1 ? 0 : position;
    in.weekday = weekday;
    in.month = month - 1;
    return {};
}

// The properties an event's dates are read from: when libical could not
// read one of them, guessing around it would store a wrong event.
constexpr const char* kDateProperties[] = {"DTSTART", "DTEND", "DURATION", "RRULE", "RDATE", "EXDATE", "EXRULE",
                                           "RECURRENCE-ID", "X-ORVANE-RECORD"};

void mapEvent(icalcomponent* c, int index, IcalParseResult& out, QStringList& emptyProperties)
{
    const QString name = propertyText(c, ICAL_SUMMARY_PROPERTY, icalproperty_get_summary);
    const QString label = QStringLiteral("VEVENT %1 ").arg(index) +
                          (name.trimmed().isEmpty() ? QStringLiteral("(no name)") : quoted(shortName(name)));
    const auto skip = [&](const QString& why) { out.skipped.push_back({index, label + QStringLiteral(": ") + why}); };

    IcalCandidate base;
    base.component = index;
    base.label = label;
    base.input.name = name;
    base.input.category = 0;
    base.uid = propertyText(c, ICAL_UID_PROPERTY, icalproperty_get_uid);
    out.eventUids.emplace_back(index, base.uid);
    // What a writable calendar keeps and a scheme cannot, said once per event.
    const auto forCalendar = [&](const QString& why) {
        if (out.forCalendar.empty() || out.forCalendar.back().component != index)
            out.forCalendar.push_back({index, why});
    };
    const auto skipRule = [&](const QString& why) {
        skip(why);
        forCalendar(why);
    };
    std::optional<RecordProperty> record;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        const char* xname = icalproperty_get_x_name(p);
        const char* xvalue = icalproperty_get_x(p);
        if (!xname || !xvalue)
            continue;
        if (qstricmp(xname, kActiveProperty) == 0)
            base.active = QByteArray(xvalue).trimmed().toUpper() != "FALSE";
        else if (qstricmp(xname, kRecordProperty) == 0)
            record = parseRecordProperty(QString::fromUtf8(xvalue));
    }
    // A cancelled event (as a switched-off one is exported) is stored switched off.
    if (icalproperty* status = icalcomponent_get_first_property(c, ICAL_STATUS_PROPERTY);
        status && icalproperty_get_status(status) == ICAL_STATUS_CANCELLED)
        base.active = false;
    bool haveCategory = false;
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
    const std::optional<icaltimetype> start = readDate(icalproperty_get_dtstart(startProp));
    if (!start) {
        skip(QStringLiteral("its start date cannot be read"));
        return;
    }
    // libical turns what it cannot read into X-LIC-ERROR. An empty property
    // ("LOCATION:", "RRULE:") is passed over as if it were not there; a date
    // or rule that cannot be read leaves the event out.
    for (icalproperty* error = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); error;
         error = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY)) {
        const char* raw = icalproperty_get_xlicerror(error);
        const QString text = QString::fromUtf8(raw ? raw : "");
        if (text.startsWith(QLatin1String("No value for "))) {
            const QString emptyName = text.mid(13).section(QLatin1Char(' '), 0, 0).toUpper();
            if (!emptyName.isEmpty() && !emptyProperties.contains(emptyName))
                emptyProperties << emptyName;
            continue;
        }
        for (const char* property : kDateProperties) {
            static const QRegularExpression word(QStringLiteral("[A-Z-]+"));
            for (QRegularExpressionMatchIterator it = word.globalMatch(text.toUpper()); it.hasNext();) {
                if (it.next().captured() == QLatin1String(property)) {
                    skip(QStringLiteral("its %1 cannot be read").arg(QLatin1String(property)));
                    return;
                }
            }
        }
    }
    if (!record) {
        if (!icalproperty_get_dtstart(startProp).is_date)
            forCalendar(QStringLiteral("it has a time of day"));
        if (!propertyText(c, ICAL_LOCATION_PROPERTY, icalproperty_get_location).trimmed().isEmpty())
            forCalendar(QStringLiteral("it has a place (LOCATION)"));
        if (icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT))
            forCalendar(QStringLiteral("it has alarms (VALARM)"));
        if (icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY))
            forCalendar(QStringLiteral("it changes one occurrence of a series (RECURRENCE-ID)"));
    }
    // Our own record beside its dated instances (or its yearly rule): the
    // record itself, calculated or not, whatever years the dates cover.
    if (record) {
        IcalCandidate cand = base;
        cand.input.weekday = record->weekday;
        cand.input.month = record->month - 1;
        cand.input.weekendRule = record->weekend;
        if (record->category)
            cand.input.category = *record->category;
        if (record->code) {
            cand.calculation = record->code;
            cand.input.day = *record->code;
            // A season is stored under its plain name whatever hemisphere
            // wrote the file.
            const QString plain = PlainSeasonName(*record->code);
            if (!plain.isEmpty())
                cand.input.name = plain;
        } else {
            cand.input.day = record->day;
            cand.input.oneOff = record->year.has_value();
            cand.input.year = record->year.value_or(kPerpetualYear);
        }
        out.candidates.push_back(cand);
        return;
    }
    if (countProperties(c, ICAL_EXDATE_PROPERTY) > 0 || countProperties(c, ICAL_EXRULE_PROPERTY) > 0) {
        skipRule(QStringLiteral("it leaves dates out (EXDATE or EXRULE), which an event here cannot"));
        return;
    }
    const int rules = countProperties(c, ICAL_RRULE_PROPERTY);
    const int rdates = countProperties(c, ICAL_RDATE_PROPERTY);
    if (rules > 1) {
        skipRule(QStringLiteral("it has more than one RRULE"));
        return;
    }
    if (rules == 1) {
        if (rdates > 0) {
            skipRule(QStringLiteral("it joins an RRULE and further dates (RDATE)"));
            return;
        }
        IcalCandidate cand = base;
        const icalrecurrencetype rule =
            icalproperty_get_rrule(icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY));
        const QString why = mapRule(rule, *start, cand.input);
        if (!why.isEmpty()) {
            // A rule that cannot be read stays out of a calendar too.
            if (rule.freq == ICAL_NO_RECURRENCE)
                skip(why);
            else
                skipRule(why);
            return;
        }
        cand.input.oneOff = false;
        cand.input.year = kPerpetualYear;
        out.candidates.push_back(cand);
        return;
    }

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
    std::sort(dates.begin(), dates.end(), before);
    dates.erase(std::unique(dates.begin(), dates.end(), same), dates.end());
    bool distinctYears = true;
    for (size_t i = 1; i < dates.size(); ++i)
        distinctYears = distinctYears && dates[i].year != dates[i - 1].year;
    for (const icaltimetype& d : dates) {
        IcalCandidate cand = base;
        cand.singleDate = dates.size() == 1;
        cand.input.day = d.day;
        cand.input.weekday = kFixedDateWeekday;
        cand.input.month = d.month - 1;
        cand.input.oneOff = true;
        cand.input.year = d.year;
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

// The one yearly rule that `dates` (sorted, one a year in consecutive years)
// follow: a fixed date, or the 1st-4th or last weekday of a month. Fills
// `in`; false when they follow none.
bool yearlyRuleOf(const std::vector<QDate>& dates, EventEditorInput& in)
{
    if (dates.size() < 2)
        return false;
    for (size_t i = 1; i < dates.size(); ++i)
        if (dates[i].year() != dates[i - 1].year() + 1 || dates[i].month() != dates[0].month())
            return false;
    const QDate& first = dates.front();
    in.month = first.month() - 1;
    if (std::all_of(dates.begin(), dates.end(), [&](const QDate& d) { return d.day() == first.day(); })) {
        in.day = first.day();
        in.weekday = kFixedDateWeekday;
        return true;
    }
    if (!std::all_of(dates.begin(), dates.end(), [&](const QDate& d) { return d.dayOfWeek() == first.dayOfWeek(); }))
        return false;
    // libical's numbering (1 Sunday .. 7 Saturday) to the calendar's.
    in.weekday = calendar::WeekdayOfPlatformDay(first.dayOfWeek() % 7 + 1);
    const int position = (first.day() - 1) / 7 + 1;
    if (position <= 4 &&
        std::all_of(dates.begin(), dates.end(), [&](const QDate& d) { return (d.day() - 1) / 7 + 1 == position; })) {
        in.day = position;
        return true;
    }
    if (std::all_of(dates.begin(), dates.end(), [](const QDate& d) { return d.day() + 7 > d.daysInMonth(); })) {
        in.day = 0; // the last such weekday of the month
        return true;
    }
    return false;
}

// Several events of one name with one date each, as calendars that list
// each year's holiday as an event of its own write them: one yearly event
// when the dates follow one yearly rule, else one one-off event per date
// under a name of its own, as a list of dates (RDATE) gives.
void joinDatesOfOneName(std::vector<IcalCandidate>& candidates)
{
    QHash<QString, std::vector<size_t>> byName;
    for (size_t i = 0; i < candidates.size(); ++i)
        if (candidates[i].singleDate && !candidates[i].input.name.trimmed().isEmpty())
            byName[candidates[i].input.name].push_back(i);
    std::vector<IcalCandidate> out;
    out.reserve(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
        const IcalCandidate& c = candidates[i];
        const auto group = c.singleDate ? byName.constFind(c.input.name) : byName.constEnd();
        if (group == byName.constEnd() || group->size() < 2) {
            out.push_back(c);
            continue;
        }
        if (group->front() != i)
            continue; // placed with the first of its name
        std::vector<QDate> dates;
        for (size_t j : *group) {
            const EventEditorInput& in = candidates[j].input;
            dates.emplace_back(in.year, in.month + 1, in.day);
        }
        std::sort(dates.begin(), dates.end());
        dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
        IcalCandidate joined = c;
        joined.uid.clear(); // no one event of the file is this record
        joined.singleDate = false;
        if (yearlyRuleOf(dates, joined.input)) {
            joined.input.oneOff = false;
            joined.input.year = kPerpetualYear;
            out.push_back(joined);
            continue;
        }
        bool distinctYears = true;
        for (size_t k = 1; k < dates.size(); ++k)
            distinctYears = distinctYears && dates[k].year() != dates[k - 1].year();
        for (const QDate& d : dates) {
            IcalCandidate dated = joined;
            dated.input.day = d.day();
            dated.input.weekday = kFixedDateWeekday;
            dated.input.month = d.month() - 1;
            dated.input.oneOff = true;
            dated.input.year = d.year();
            if (dates.size() > 1)
                dated.input.name = c.input.name + (distinctYears ? QStringLiteral(" (%1)").arg(d.year())
                                                                 : QStringLiteral(" (%1/%2/%3)")
                                                                       .arg(d.day(), 2, 10, QLatin1Char('0'))
                                                                       .arg(d.month(), 2, 10, QLatin1Char('0'))
                                                                       .arg(d.year()));
            out.push_back(dated);
        }
    }
    candidates = std::move(out);
}

// The record of a calculated event read from our own export, stored
// switched off until the plan switches it on.
TEventRecord calculatedRecord(const IcalCandidate& c)
{
    TEventRecord r = BuildRecord(c.input, EditorMode::New);
    r.Day = QString::number(c.calculation.value_or(0));
    r.Weekday = QString::number(std::clamp(c.input.weekday, 0, kFixedDateWeekday));
    r.Calculated = kTrueText;
    r.OneOff = kFalseText;
    r.Year = QString::number(kPerpetualYear);
    return r;
}

// The same event: the same name, kind and rule (day or code, weekday,
// month, weekend rule, and for a one-off event its year). The tick and the
// category may differ.
bool sameNameAndRule(const TEventRecord& a, const TEventRecord& b)
{
    const auto number = [](const QString& field) { return FieldValue(field); };
    const auto weekday = [](const TEventRecord& r) {
        return std::min(FieldValue(r.Weekday).value_or(kFixedDateWeekday), kFixedDateWeekday);
    };
    if (a.Name != b.Name || IsCalculated(a) != IsCalculated(b) || number(a.Day) != number(b.Day))
        return false;
    if (IsCalculated(a))
        return true; // the code is the rule
    return weekday(a) == weekday(b) && number(a.Month) == number(b.Month) &&
           number(a.WeekendRule).value_or(0) == number(b.WeekendRule).value_or(0) && IsOneOff(a) == IsOneOff(b) &&
           (!IsOneOff(a) || number(a.Year) == number(b.Year));
}

} // namespace

LongestLine LongestUnfoldedLine(const QByteArray& text)
{
    // A line that starts with a blank or a tab continues the one before it
    // (without that first character).
    LongestLine longest;
    qsizetype current = 0;
    int currentStart = 0;
    int lineNumber = 0;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start <= n) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = n;
        qsizetype length = end - start;
        if (length > 0 && text.at(end - 1) == '\r')
            --length;
        ++lineNumber;
        const bool continues = length > 0 && (text.at(start) == ' ' || text.at(start) == '\t');
        if (continues && lineNumber > 1) {
            current += length - 1;
        } else {
            current = length;
            currentStart = lineNumber;
        }
        if (current > longest.bytes)
            longest = {current, currentStart};
        start = end + 1;
    }
    return longest;
}

IcalParseResult ParseICalendar(const QByteArray& text)
{
    quietLibical();
    IcalParseResult out;
    QByteArray body = text;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    body = body.trimmed();
    if (!body.left(15).toUpper().startsWith("BEGIN:VCALENDAR")) {
        out.error = QStringLiteral("not an iCalendar file: it does not begin with BEGIN:VCALENDAR");
        return out;
    }
    if (body.contains('\0')) {
        out.error = QStringLiteral("not an iCalendar file: it holds NUL bytes");
        return out;
    }
    // The parser's time grows with the square of a line's length: a longer
    // line than any real calendar holds is refused before it is parsed.
    if (const LongestLine longest = LongestUnfoldedLine(body); longest.bytes > kMaxICalendarLineBytes) {
        out.error = QStringLiteral("line %1 is longer than %2 MB once unfolded; the file is not read")
                        .arg(longest.lineNumber)
                        .arg(kMaxICalendarLineBytes / (1024 * 1024));
        return out;
    }
    ical::ParsedCalendars parsedText = ical::parseCalendars(body);
    if (parsedText.calendars.empty()) {
        out.error = parsedText.error;
        return out;
    }
    const ComponentPtr root = std::move(parsedText.root);
    const std::vector<icalcomponent*>& calendars = parsedText.calendars;
    out.isCalendar = true;
    QStringList emptyProperties;
    for (icalcomponent* cal : calendars) {
        for (icalcomponent* c = icalcomponent_get_first_component(cal, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(cal, ICAL_ANY_COMPONENT)) {
            const icalcomponent_kind kind = icalcomponent_isa(c);
            if (kind == ICAL_VTIMEZONE_COMPONENT)
                continue; // time zone definitions serve the events; nothing to import
            const int index = ++out.components;
            if (kind == ICAL_VEVENT_COMPONENT) {
                mapEvent(c, index, out, emptyProperties);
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
    if (!emptyProperties.isEmpty())
        out.notes << QStringLiteral("Empty properties were passed over (%1).").arg(emptyProperties.join(QStringLiteral(", ")));
    joinDatesOfOneName(out.candidates);
    return out;
}

IcalImportPlan PlanICalendarImport(const EventStore& store, int activeCount,
                                   const std::vector<IcalCandidate>& candidates)
{
    IcalImportPlan plan;
    EventStore work = store;
    int active = activeCount;
    QStringList uids = EventUids(work);
    for (const IcalCandidate& c : candidates) {
        const auto skip = [&](const QString& why) {
            plan.skipped.push_back({c.component, c.label + QStringLiteral(": ") + why});
        };
        if (c.input.oneOff && !calendar::InYearRange(c.input.year)) {
            skip(QStringLiteral("its year %1 is outside %2-%3").arg(c.input.year).arg(calendar::kFirstYear).arg(calendar::kLastYear));
            continue;
        }
        TEventRecord record = c.calculation ? calculatedRecord(c) : BuildRecord(c.input, EditorMode::New);
        // Already here: an event this program exported from a record the
        // scheme holds, or one with the same name and rule.
        const bool known = (!c.uid.isEmpty() && uids.contains(c.uid)) ||
                           std::any_of(work.Events.begin(), work.Events.end(),
                                       [&](const TEventRecord& r) { return sameNameAndRule(r, record); });
        if (known) {
            skip(QStringLiteral("it is already in this scheme"));
            continue;
        }
        EditorRefusal refusal = EditorRefusal::None;
        if (c.calculation) {
            if (work.EventCount() >= kMaxEvents)
                refusal = EditorRefusal::StoreFull;
            else if (record.Name.isEmpty())
                refusal = EditorRefusal::NoName;
            else if (std::any_of(work.Events.begin(), work.Events.end(),
                                 [&](const TEventRecord& r) { return r.Name == record.Name; }))
                refusal = EditorRefusal::DuplicateName;
        } else {
            refusal = CheckSave(work, c.input, EditorMode::New);
        }
        if (refusal != EditorRefusal::None) {
            QString why = EditorMessage(refusal);
            why.replace(QLatin1Char('\r'), QLatin1Char(' '));
            if (refusal == EditorRefusal::DuplicateName && !c.label.endsWith(quoted(shortName(c.input.name))))
                why += QStringLiteral(" (") + quoted(shortName(c.input.name)) + QLatin1Char(')');
            skip(why);
            continue;
        }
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
        uids = EventUids(work);
        plan.records.push_back(record);
    }
    return plan;
}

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
        if (!calendar.isEmpty())
            lines << QStringLiteral("Put %1 event%2 into the calendar \"%3\" with their times, places, alarms and"
                                    " repeat rules.")
                         .arg(intoCalendar)
                         .arg(intoCalendar == 1 ? "" : "s")
                         .arg(calendar);
        break;
    }
    for (const QString& s : skipped)
        lines << QStringLiteral("Left out ") + s;
    for (const QString& s : switchedOff)
        lines << QStringLiteral("Switched off ") + s;
    lines << notes;
    return lines;
}

IcalFileRead ReadICalendarFile(const QString& path)
{
    IcalFileRead result;
    QFile file;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        result.error = QStringLiteral("no such file");
        return result;
    }
    if (info.size() > kMaxICalendarBytes) {
        result.error = QStringLiteral("the file is larger than %1 MB").arg(kMaxICalendarBytes / (1024 * 1024));
        return result;
    }
    if (!platform::openRegularFile(file, path, &result.error))
        return result;
    const QByteArray bytes = platform::readUpTo(file, kMaxICalendarBytes + 1);
    if (bytes.size() > kMaxICalendarBytes) {
        result.error = QStringLiteral("the file is larger than %1 MB").arg(kMaxICalendarBytes / (1024 * 1024));
        return result;
    }

    result.parsed = ParseICalendar(bytes);
    result.text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    if (!result.parsed.isCalendar) {
        result.status = IcalImportStatus::NotICalendar;
        result.error = result.parsed.error;
        return result;
    }
    result.status = IcalImportStatus::Imported;
    return result;
}

IcalImportResult ImportICalendarFile(EventBook& book, const QString& path)
{
    return ImportICalendarRead(book, path, ReadICalendarFile(path));
}

IcalImportResult ImportICalendarRead(EventBook& book, const QString& path, const IcalFileRead& read)
{
    IcalImportResult result;
    result.path = path;
    if (read.status != IcalImportStatus::Imported) {
        result.status = read.status;
        result.error = read.error;
        return result;
    }
    const IcalParseResult& parsed = read.parsed;
    result.components = parsed.components;
    IcalImportPlan plan = PlanICalendarImport(book.store(), book.occurrences().ActiveCount, parsed.candidates);

    // One line per component left out, in file order (a component of
    // several dates counts once, at its first reason).
    std::vector<IcalReportLine> skipped = parsed.skipped;
    skipped.insert(skipped.end(), plan.skipped.begin(), plan.skipped.end());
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
    if (!plan.records.empty()) {
        const EventChange change = book.addEvents(plan.records);
        if (!change.writeError.isEmpty()) {
            result.status = IcalImportStatus::WriteFailed;
            result.error = change.writeError;
            return result;
        }
    }
    result.imported = static_cast<int>(plan.records.size());
    result.notes = parsed.notes;
    result.switchedOn = plan.switchedOn;
    result.switchedOff = plan.switchedOff;
    return result;
}

} // namespace events
