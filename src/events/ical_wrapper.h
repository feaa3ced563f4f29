#pragma once
// The small layer over libical shared by the iCalendar export and import:
// ownership of components, the library's error mode, date values, the
// program's own X- properties, and the lookups on rules and properties.
// Also the short event names the report lines quote.

#include <QByteArray>
#include <QString>

#include <libical/ical.h>

#include <memory>
#include <optional>
#include <vector>

namespace events::ical {

// The program's own properties: the record's tick, and its fields written
// beside its dated instances (see icalendar.h).
inline constexpr const char* kActiveProperty = "X-ORVANE-ACTIVE";
inline constexpr const char* kRecordProperty = "X-ORVANE-RECORD";
// BYDAY names by calendar weekday (Monday 0).
inline constexpr const char* kByDayNames[7] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

struct ComponentFree {
    void operator()(icalcomponent* c) const
    {
        if (c)
            icalcomponent_free(c);
    }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentFree>;

// A text parsed into its VCALENDAR components: the root itself when it is
// one, else the calendars it holds. On failure `calendars` is empty and
// `error` says why ("not an iCalendar file: ...").
struct ParsedCalendars {
    ComponentPtr root;
    std::vector<icalcomponent*> calendars;
    QString error;
};
[[nodiscard]] ParsedCalendars parseCalendars(const QByteArray& body);

// libical stops the process on some errors unless told not to; call before
// any other libical call.
void quietLibical();

// A DATE value (no time of day).
[[nodiscard]] icaltimetype dateValue(int year, int month, int day);

// Adds the X- property `name` with `value` (UTF-8) to `event`.
void addX(icalcomponent* event, const char* name, const QString& value);

// A BY... list of a rule: empty, and the number of entries before the end mark.
[[nodiscard]] bool emptyBy(const short* list);
[[nodiscard]] int countBy(const short* list, int size);

// The date of `t` when it is one (month 1-12, day 1-31, year from 1), else nothing.
[[nodiscard]] std::optional<icaltimetype> readDate(const icaltimetype& t);

// The text of the first property of `kind`, empty when there is none.
[[nodiscard]] QString propertyText(icalcomponent* c, icalproperty_kind kind,
                                   const char* (*get)(const icalproperty*));
[[nodiscard]] int countProperties(icalcomponent* c, icalproperty_kind kind);

// The name in double quotes.
[[nodiscard]] QString quoted(const QString& name);
// A name for a report line: one line, at most 60 characters.
[[nodiscard]] QString shortName(const QString& name);

} // namespace events::ical
