/*
 * Implements the libical helpers that the iCalendar export and import share: the error mode, DATE
 * values, X- properties, BY-list lookups, property text and the parse of a text into its
 * calendars. parseCalendars owns the parsed tree through ComponentPtr. The calendar pointers it
 * lists point into that tree and are valid only while `root` lives.
 */
#include "events/ical_wrapper.h"

namespace events::ical {

void quietLibical()
{
    // Passing 0 turns libical's fatal errors off for the library calls that follow.
    icalerror_set_errors_are_fatal(0);
}

icaltimetype dateValue(int year, int month, int day)
{
    // Starting from the null date leaves the time fields zero, and is_date makes the value a
    // whole-day DATE.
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

bool emptyBy(const short* list)
{
    // Unused BY entries hold ICAL_RECURRENCE_ARRAY_MAX, so a list whose first entry holds it is
    // empty.
    return list[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

int countBy(const short* list, int size)
{
    int n = 0;
    // Counting stops at the end mark or at `size`: {1, 5, end mark} gives 2, and a full list with
    // no mark gives `size`.
    while (n < size && list[n] != ICAL_RECURRENCE_ARRAY_MAX)
        ++n;
    return n;
}

std::optional<icaltimetype> readDate(const icaltimetype& t)
{
    // Only the ranges are checked, not the month's length, so 31 February passes.
    if (icaltime_is_null_time(t) || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.year < 1)
        return std::nullopt;
    return t;
}

QString propertyText(icalcomponent* c, icalproperty_kind kind, const char* (*get)(const icalproperty*))
{
    icalproperty* p = icalcomponent_get_first_property(c, kind);
    // A missing property and a null text both give an empty string.
    const char* text = p ? get(p) : nullptr;
    return text ? QString::fromUtf8(text) : QString();
}

int countProperties(icalcomponent* c, icalproperty_kind kind)
{
    return icalcomponent_count_properties(c, kind);
}

QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString shortName(const QString& name)
{
    // simplified() folds runs of whitespace, line breaks included, into single spaces, and any
    // other control character then becomes a space.
    QString s = name.simplified();
    for (QChar& c : s) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    // A longer name keeps 57 characters plus three dots, so it ends at exactly 60.
    if (s.size() > 60)
        s = s.left(57) + QStringLiteral("...");
    return s;
}

ParsedCalendars parseCalendars(const QByteArray& body)
{
    ParsedCalendars out;
    // `root` owns the whole parsed tree and frees it, so the pointers in `calendars` must not
    // outlive it.
    out.root.reset(icalparser_parse_string(body.constData()));
    if (!out.root) {
        out.error = QStringLiteral("not an iCalendar file: no calendar could be read from it");
        return out;
    }
    // A text holding one calendar parses to that calendar itself; otherwise the root's direct
    // VCALENDAR children are collected.
    if (icalcomponent_isa(out.root.get()) == ICAL_VCALENDAR_COMPONENT) {
        out.calendars.push_back(out.root.get());
    } else {
        for (icalcomponent* c = icalcomponent_get_first_component(out.root.get(), ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(out.root.get(), ICAL_VCALENDAR_COMPONENT))
            out.calendars.push_back(c);
    }
    if (out.calendars.empty())
        out.error = QStringLiteral("not an iCalendar file: it holds no VCALENDAR");
    return out;
}

} // namespace events::ical
