/*
 * Turns the event store into iCalendar text through libical and writes it to a file. EventUids
 * gives each record a UID made only from the record. ExportICalendar then walks the store in order
 * and picks one of two shapes per record: a yearly RRULE with its DTSTART, or the dates the
 * display would show, found by dateIn, as DTSTART plus RDATEs. Each VEVENT goes into one VCALENDAR
 * that is serialised at the end. ExportICalendarFile fills the options from the book, so the dates
 * follow the book's season source and hemisphere, and writes the text under a file lock.
 */
#include "events/icalendar.h"

#include "calendar/year_range.h"
#include "events/event_book.h"
#include "events/ical_wrapper.h"
#include "events/occurrences.h"
#include "platform/file_lock.h"
#include "platform/text_file.h"

#include <QCryptographicHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace events {

using namespace ical;

namespace {

// The fewest days each month can have, February counting 28. A fixed day above this entry, such as
// 29 February or 31 April, is missing in some years, so it cannot be a BYMONTHDAY rule and is
// exported as dated instances.
constexpr std::array<int, 12> kShortestMonth{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Ordering and equality compare only year, month and day; name takes no part.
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
    // Runs the record alone through the display's occurrence pass, so weekend shifts and clamping
    // match the lists exactly.
    EventStore one;
    one.Events.push_back(record);
    // Forced on so a switched-off record still gets its date. The store's own record is not
    // touched, only this copy.
    one.Events.front().Active = kTrueText;
    // year is only written into the result, so the caller must pass dates computed for that same
    // year.
    const OccurrenceTable table = OccurrencePass(one, dates, southern);
    const TEventOccurrence& e = table.entries.front();
    if (!e.dated())
        return std::nullopt;
    return Dated{year, e.OccMonth, e.OccDay, e.Name};
}

} // namespace

QStringList EventUids(const EventStore& store)
{
    // A calculated event is known by its code (a season by nothing else: its
    // name follows the hemisphere), a user event by its name, which the
    // editor keeps unique. Two records that still come out alike are told
    // apart by a number, in store order.
    QStringList uids;
    // UIDs already handed out, so a duplicate identity gets a numbered suffix.
    QSet<QString> used;
    for (const TEventRecord& r : store.Events) {
        QString identity;
        if (IsCalculated(r)) {
            const std::optional<int> code = FieldValue(r.Day);
            // A missing code reads as 0, so such a record's identity still carries its name.
            identity = QStringLiteral("calculated:%1:").arg(code.value_or(0));
            if (!code || !IsSeasonCode(*code))
                identity += r.Name;
        } else {
            identity = QStringLiteral("event:") + r.Name;
        }
        // The first 32 hex characters of the SHA-1 of the identity. The same name or code always
        // yields the same UID.
        const QByteArray hash = QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha1).toHex().left(32);
        QString uid = QString::fromLatin1(hash) + QStringLiteral("@orvane");
        // Worked example: two user records both named "X" give the same hash. The first gets
        // hash@orvane and the second hash-2@orvane, so the result depends on store order.
        for (int n = 2; used.contains(uid); ++n)
            uid = QString::fromLatin1(hash) + QStringLiteral("-%1@orvane").arg(n);
        used.insert(uid);
        uids << uid;
    }
    return uids;
}

IcalExportResult ExportICalendar(const EventStore& store, const IcalExportOptions& options)
{
    quietLibical();
    IcalExportResult result;
    // Years given in reverse, 2005 and 2003, still cover 2003 to 2005.
    const int first = std::min(options.firstYear, options.lastYear);
    const int last = std::max(options.firstYear, options.lastYear);

    // Calculated dates are computed once per year and shared by every record that needs that year.
    std::map<int, CalculatedDates> datesByYear;
    const auto datesOf = [&](int year) -> const CalculatedDates& {
        auto it = datesByYear.find(year);
        if (it == datesByYear.end())
            it = datesByYear.emplace(year, ComputeCalculatedDates(year, options.seasons)).first;
        return it->second;
    };

    // cal owns the calendar; each VEVENT added to it below becomes part of it and is freed with
    // it.
    ComponentPtr cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid("-//Orvane//Orvane 2003 events//EN"));
    icalcomponent_add_property(cal.get(), icalproperty_new_calscale("GREGORIAN"));

    // The caller passes the moment of the export (model code reads no clock);
    // without one the stamp is the start of the Unix epoch.
    const QDateTime stamp = options.stamp.isValid() ? options.stamp : QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    const icaltimetype dtstamp =
        icaltime_from_timet_with_zone(static_cast<time_t>(stamp.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());

    const QStringList uids = EventUids(store);
    for (size_t index = 0; index < store.Events.size(); ++index) {
        const TEventRecord& r = store.Events[index];
        // Records one report line per skipped record; each caller continues straight after, so no
        // VEVENT is written.
        const auto leaveOut = [&](const QString& why) {
            result.notExported << quoted(shortName(r.Name)) + QStringLiteral(": ") + why;
        };
        if (!IsActive(r) && !options.includeSwitchedOff) {
            leaveOut(QStringLiteral("switched off"));
            continue;
        }
        std::vector<Dated> instances; // dated instances, or the one date of a one-off event
        std::optional<Dated> start;   // DTSTART of a yearly rule
        QString rrule;
        QString summary = r.Name;
        QString recordText;           // X-ORVANE-RECORD: the record's own fields
        // An unreadable or out-of-range category is written as 0 in the record text.
        const int category = std::clamp(FieldValue(r.Category).value_or(0), 0, kCategoryCount - 1);

        if (IsCalculated(r)) {
            const std::optional<int> code = FieldValue(r.Day);
            if (!code || *code < kFirstCalculationCode || *code > kLastCalculationCode) {
                leaveOut(QStringLiteral("its calculation code cannot be read"));
                continue;
            }
            // One instance per year in the range that the display dates. Years without a date are
            // simply left out.
            for (int y = first; y <= last; ++y) {
                if (std::optional<Dated> d = dateIn(r, y, datesOf(y), options.southernHemisphere))
                    instances.push_back(*d);
            }
            if (instances.empty()) {
                leaveOut(QStringLiteral("no date in %1-%2").arg(first).arg(last));
                continue;
            }
            // A season goes under its plain name in the hemisphere's words:
            // the time of the moment differs from year to year.
            if (IsSeasonCode(*code))
                summary = SeasonNamePrefix(*code, options.southernHemisphere).chopped(2);
            // A missing field gets a default and each field is clamped, so the text always parses
            // back. MONTH is stored 0-11 and written 1-12.
            const int weekday = FieldValue(r.Weekday).value_or(kFixedDateWeekday);
            const int month = FieldValue(r.Month).value_or(0);
            const int rule = FieldValue(r.WeekendRule).value_or(0);
            recordText = QStringLiteral("CODE=%1 WEEKDAY=%2 MONTH=%3 WEEKEND=%4 CATEGORY=%5")
                             .arg(*code)
                             .arg(std::clamp(weekday, 0, kFixedDateWeekday))
                             .arg(std::clamp(month, 0, 11) + 1)
                             .arg(std::clamp(rule, 0, kLastWeekendRule))
                             .arg(category);
        } else if (IsUserEvent(r)) {
            const std::optional<int> day = FieldValue(r.Day);
            const std::optional<int> weekday = FieldValue(r.Weekday);
            const std::optional<int> month = FieldValue(r.Month);
            // Day 0-31, weekday at least 0 and month 0-11 are the only shapes the branches below
            // can turn into dates.
            if (!day || !weekday || !month || *day < 0 || *day > 31 || *weekday < 0 || *month < 0 || *month > 11) {
                leaveOut(QStringLiteral("its day, weekday or month cannot be read"));
                continue;
            }
            const int rule = FieldValue(r.WeekendRule).value_or(0);
            const int m = *month + 1;
            if (IsOneOff(r)) {
                const std::optional<int> year = FieldValue(r.Year);
                // A one-off event gets exactly one instance, so it gets no RDATE.
                if (!year || !calendar::InYearRange(*year)) {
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
                // Worked example: day 2, month index 4 gives BYMONTH=5 and BYDAY=2 followed by the
                // weekday's name. Day 0 or 9 gives -1, the last such weekday.
                const int position = *day >= 1 && *day <= 4 ? *day : -1; // "Last" and 5th-31st: the last
                rrule = QStringLiteral("FREQ=YEARLY;BYMONTH=%1;BYDAY=%2%3")
                            .arg(m)
                            .arg(position)
                            .arg(QLatin1String(kByDayNames[*weekday]));
                // DTSTART is the rule's real date in the first year; it stays empty if the display
                // gives none then.
                start = dateIn(r, first, datesOf(first), options.southernHemisphere);
            } else if ((rule < 1 || rule > kLastWeekendRule) && *day >= 1 && *day <= kShortestMonth[static_cast<size_t>(*month)]) {
                rrule = QStringLiteral("FREQ=YEARLY;BYMONTH=%1;BYMONTHDAY=%2").arg(m).arg(*day);
                // Needs no dateIn: with no weekend rule the date is the same every year.
                start = Dated{first, m, *day, r.Name};
            } else {
                // Moved off weekends, or a day some months lack: the dates
                // the program shows.
                for (int y = first; y <= last; ++y) {
                    if (std::optional<Dated> d = dateIn(r, y, datesOf(y), options.southernHemisphere))
                        instances.push_back(*d);
                }
            }
            // Either a rule start or at least one instance is needed for DTSTART.
            if (!start && instances.empty()) {
                leaveOut(QStringLiteral("no date in %1-%2").arg(first).arg(last));
                continue;
            }
            recordText = QStringLiteral("DAY=%1 WEEKDAY=%2 MONTH=%3 WEEKEND=%4 CATEGORY=%5")
                             .arg(*day)
                             .arg(std::min(*weekday, kFixedDateWeekday))
                             .arg(m)
                             .arg(rule >= 0 && rule <= kLastWeekendRule ? rule : 0)
                             .arg(category);
            // The year text is written as stored, trimmed. It was already checked to lie within
            // the year range.
            if (IsOneOff(r))
                recordText += QStringLiteral(" YEAR=%1").arg(r.Year.trimmed());
        } else {
            leaveOut(QStringLiteral("neither a calculated nor a user event"));
            continue;
        }

        icalcomponent* ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(ev, icalproperty_new_uid(uids[static_cast<qsizetype>(index)].toUtf8().constData()));
        icalcomponent_add_property(ev, icalproperty_new_dtstamp(dtstamp));
        icalcomponent_add_property(ev, icalproperty_new_summary(summary.toUtf8().constData()));
        // Instances are gathered in rising year order, so DTSTART is the earliest date and the
        // others follow as RDATEs.
        const Dated& dtstart = start ? *start : instances.front();
        icalcomponent_add_property(ev, icalproperty_new_dtstart(dateValue(dtstart.year, dtstart.month, dtstart.day)));
        if (!rrule.isEmpty()) {
            const icalrecurrencetype recur = icalrecurrencetype_from_string(rrule.toLatin1().constData());
            icalcomponent_add_property(ev, icalproperty_new_rrule(recur));
        }
        for (size_t i = 1; i < instances.size(); ++i) {
            icaldatetimeperiodtype dtp;
            dtp.time = dateValue(instances[i].year, instances[i].month, instances[i].day);
            dtp.period = icalperiodtype_null_period();
            icalproperty* p = icalproperty_new_rdate(dtp);
            // VALUE=DATE marks each RDATE as a whole day, matching the date-only DTSTART.
            icalproperty_add_parameter(p, icalparameter_new_value(ICAL_VALUE_DATE));
            icalcomponent_add_property(ev, p);
        }
        // Looks up the raw category, not the clamped one, so an unreadable category adds no
        // CATEGORIES.
        const QString categoryName = CategoryName(FieldValue(r.Category).value_or(-1));
        if (!categoryName.isEmpty())
            icalcomponent_add_property(ev, icalproperty_new_categories(categoryName.toUtf8().constData()));
        icalcomponent_add_property(ev, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        // Only reachable for a switched-off record when includeSwitchedOff is set.
        if (!IsActive(r))
            icalcomponent_add_property(ev, icalproperty_new_status(ICAL_STATUS_CANCELLED));
        addX(ev, kActiveProperty, IsActive(r) ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        addX(ev, kRecordProperty, recordText);
        icalcomponent_add_component(cal.get(), ev);
        ++result.exported;
    }

    // libical allocates the string; it is copied and freed here. A null result gives empty text.
    char* text = icalcomponent_as_ical_string_r(cal.get());
    result.text = QByteArray(text ? text : "");
    icalmemory_free_buffer(text);
    return result;
}

QString ExportICalendarFile(EventBook& book, const QString& path, int firstYear, int lastYear, const QDateTime& stamp,
                            IcalExportResult* result, bool includeSwitchedOff)
{
    IcalExportOptions options;
    options.firstYear = firstYear;
    options.lastYear = lastYear;
    // Taken from the book so the exported dates are the ones its display shows.
    options.seasons = book.seasons();
    options.southernHemisphere = book.southernHemisphere();
    options.stamp = stamp;
    options.includeSwitchedOff = includeSwitchedOff;
    IcalExportResult exported = ExportICalendar(book.store(), options);
    // Written under the file's lock, so two exports to one file never mix.
    const platform::FileLock lock(path);
    // If the lock cannot be taken, nothing is written and the lock's error is returned.
    const QString error = lock.locked() ? platform::writeFileAtomic(path, exported.text) : lock.error();
    // The export result is handed back even when writing failed.
    if (result)
        *result = std::move(exported);
    return error;
}

} // namespace events
