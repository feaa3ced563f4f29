// orvane-cli appointment-add, appointments, appointment-delete,
// appointment-import and calendars new-local: the user's own appointments in
// writable calendars.

#include "appointment_commands.h"

#include "program_setup.h"

#include "events/appointments.h"
#include "events/subscriptions.h"
#include "platform/text_file.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>

namespace cli {

namespace {

using events::Appointment;
using events::RepeatKind;

// Reports a failure that happens after the options were accepted, and returns kExitStop. Mistakes
// in the options throw UsageError instead.
int failed(const QString& message)
{
    printError(message);
    return kExitStop;
}

// "YYYY-MM-DD HH:MM" or "YYYY-MM-DD"; nothing in the time for a date alone.
std::pair<QDate, std::optional<QTime>> parseWhen(const QString& text, const char* option)
{
    // The first ten characters must form an ISO date. Text of exactly ten characters is a date
    // alone. Otherwise the rest is trimmed, every 'T' is removed and the remainder is read as
    // HH:mm, so "2027-03-05T09:30" becomes "09:30".
    const QString t = text.trimmed();
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    // The length check rejects shorter dates such as "2027-3-5", whose left(10) has fewer than ten
    // characters.
    if (!d.isValid() || t.left(10).size() != 10)
        throw UsageError{QStringLiteral("--%1 takes \"YYYY-MM-DD HH:MM\" or YYYY-MM-DD").arg(QLatin1String(option))};
    if (t.size() == 10)
        return {d, std::nullopt};
    const QTime time = QTime::fromString(t.mid(10).trimmed().replace(QLatin1Char('T'), QString()), QStringLiteral("HH:mm"));
    if (!time.isValid())
        throw UsageError{QStringLiteral("--%1 takes \"YYYY-MM-DD HH:MM\" or YYYY-MM-DD").arg(QLatin1String(option))};
    return {d, time};
}

// Unlike parseWhen, the whole trimmed text must be a ten-character ISO date, with nothing after
// it.
QDate parseDate(const QString& text, const QString& what)
{
    const QDate d = QDate::fromString(text.trimmed(), Qt::ISODate);
    if (!d.isValid() || text.trimmed().size() != 10)
        throw UsageError{QStringLiteral("%1 takes a date, YYYY-MM-DD").arg(what)};
    return d;
}

// Accepts 1 to most, inclusive. Text that is not a number, or is out of range, throws an error
// naming the option and its range.
int positiveNumber(const QString& text, const char* option, int most)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || n > most)
        throw UsageError{QStringLiteral("--%1 takes a number, 1-%2").arg(QLatin1String(option)).arg(most)};
    return n;
}

// Matching ignores case. Empty text or "none" returns the Repeat as default-constructed. Any other
// unknown word throws.
events::Repeat parseRepeat(const QString& text)
{
    static const QStringList days = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    events::Repeat r;
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("daily"))
        r.kind = RepeatKind::Daily;
    else if (t == QLatin1String("weekdays"))
        r.kind = RepeatKind::Weekdays;
    else if (t == QLatin1String("weekly"))
        r.kind = RepeatKind::Weekly;
    else if (t.startsWith(QLatin1String("weekly:"))) {
        r.kind = RepeatKind::Weekly;
        // Each day is matched on its first two letters in upper case, giving an index from 0 (MO)
        // to 6 (SU). Repeats are dropped and the list is sorted, so "weekly:we,Mon,we" gives [0,
        // 2].
        for (const QString& d : t.mid(7).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const int index = days.indexOf(d.trimmed().toUpper().left(2));
            if (index < 0)
                throw UsageError{QStringLiteral("--repeat weekly: takes days such as MO,WE")};
            if (!r.weekdays.contains(index))
                r.weekdays << index;
        }
        std::sort(r.weekdays.begin(), r.weekdays.end());
    } else if (t == QLatin1String("monthly"))
        r.kind = RepeatKind::MonthlyByDate;
    else if (t == QLatin1String("monthly-nth"))
        r.kind = RepeatKind::MonthlyByWeekday;
    else if (t == QLatin1String("yearly"))
        r.kind = RepeatKind::Yearly;
    else if (!t.isEmpty() && t != QLatin1String("none"))
        throw UsageError{QStringLiteral(
            "--repeat takes daily, weekdays, weekly, weekly:MO,WE, monthly, monthly-nth, yearly or none")};
    return r;
}

// An empty scope means All, the same as "all".
events::OccurrenceScope parseScope(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("this"))
        return events::OccurrenceScope::This;
    if (t == QLatin1String("following"))
        return events::OccurrenceScope::Following;
    if (t == QLatin1String("all") || t.isEmpty())
        return events::OccurrenceScope::All;
    throw UsageError{QStringLiteral("--scope takes this, following or all")};
}

// A timed appointment's end from --end: a time alone is that of the start
// day, else a date with or without a time (midnight then).
void setTimedEnd(events::Appointment& a, const QString& given)
{
    // "HH:mm" alone sets the end on the start date. Anything else goes through parseWhen, where a
    // date alone means midnight. For example, "--end 2027-03-06" ends at 2027-03-06 00:00.
    const QString end = given.trimmed();
    const QTime timeOnly = QTime::fromString(end, QStringLiteral("HH:mm"));
    if (timeOnly.isValid()) {
        a.endDate = a.startDate;
        a.endTime = timeOnly;
        return;
    }
    const auto [d, t] = parseWhen(end, "end");
    a.endDate = d;
    a.endTime = t ? *t : QTime(0, 0);
}

// For a timed occurrence this gives its start time, then "-HH:mm", or the full end date and time
// when the end falls on another day. For an all-day occurrence the end is exclusive, so a span
// from 3 March with end 6 March reads "all day to 2027-03-05".
QString whenText(const events::SubscribedOccurrence& o)
{
    QString when = o.time ? o.time->toString(QStringLiteral("HH:mm")) : QStringLiteral("all day");
    if (o.time && o.end.isValid())
        when += QLatin1Char('-') + (o.end.date() == o.date ? o.end.toString(QStringLiteral("HH:mm"))
                                                           : o.end.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    else if (!o.time && o.end.isValid() && o.end.date() > o.date.addDays(1))
        when += QStringLiteral(" to ") + o.end.date().addDays(-1).toString(Qt::ISODate);
    return when;
}

// The leads of every --remind given, each a number of minutes ("15") or a
// list such as "0,15m,1h,1d"; "none" for no reminders. Nothing when no
// --remind was given.
std::optional<std::vector<int>> remindersGiven(const Invocation& inv)
{
    // With no --remind this returns nullopt, so an edit keeps the old reminders. "--remind none"
    // instead gives an empty list and clears them.
    if (!inv.has(QStringLiteral("remind")))
        return std::nullopt;
    std::vector<int> leads;
    for (const QString& given : inv.values(QStringLiteral("remind"))) {
        // "none" adds nothing, but other --remind values given alongside it still add their leads.
        if (given.trimmed().compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
            continue;
        const QStringList parts = given.split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Text made only of commas, such as ",", has no parts and is rejected.
        if (parts.isEmpty())
            throw UsageError{QStringLiteral("--remind takes leads such as 15, 0, 15m, 1h, 1d (at most 4 weeks) or none")};
        for (const QString& lead : parts) {
            const std::optional<int> minutes = events::ParseReminder(lead);
            if (!minutes)
                throw UsageError{
                    QStringLiteral("--remind takes leads such as 15, 0, 15m, 1h, 1d (at most 4 weeks) or none")};
            leads.push_back(*minutes);
        }
    }
    // The leads from every --remind are merged, sorted ascending and stripped of repeats. A lead
    // given twice is kept once.
    std::sort(leads.begin(), leads.end());
    leads.erase(std::unique(leads.begin(), leads.end()), leads.end());
    return leads;
}

} // namespace

// all-day is the only entry whose flag is false.
std::vector<OptionSpec> appointmentAddOptions()
{
    return {{QStringLiteral("uid"), true},
            {QStringLiteral("title"), true},   {QStringLiteral("start"), true},   {QStringLiteral("end"), true},
            {QStringLiteral("all-day"), false}, {QStringLiteral("zone"), true},    {QStringLiteral("location"), true},
            {QStringLiteral("notes"), true},   {QStringLiteral("repeat"), true},  {QStringLiteral("every"), true},
            {QStringLiteral("until"), true},   {QStringLiteral("count"), true},   {QStringLiteral("remind"), true}};
}

std::vector<OptionSpec> appointmentDeleteOptions()
{
    return {{QStringLiteral("occurrence"), true}, {QStringLiteral("scope"), true}};
}

namespace {

// The appointment of the options given put into the writable calendar `name`.
int addAppointment(Context& ctx, const QString& name, const QString& command)
{
    const Invocation& inv = ctx.invocation();
    // All checks on the options come before readHome, so a usage error reads and writes nothing.
    if (!inv.has(QStringLiteral("title")) || inv.value(QStringLiteral("title")).trimmed().isEmpty())
        throw UsageError{QStringLiteral("%1 needs --title").arg(command)};
    if (!inv.has(QStringLiteral("start")))
        throw UsageError{QStringLiteral("%1 needs --start \"YYYY-MM-DD HH:MM\"").arg(command)};
    if (inv.has(QStringLiteral("until")) && inv.has(QStringLiteral("count")))
        throw UsageError{QStringLiteral("give --until or --count, not both")};
    // This rejection applies only when --all-day is given explicitly. When the start is a date
    // alone, the time in --end is dropped further down.
    if (inv.has(QStringLiteral("end")) && inv.has(QStringLiteral("all-day")) &&
        parseWhen(inv.value(QStringLiteral("end")), "end").second)
        throw UsageError{QStringLiteral("an all-day appointment's --end is a date, YYYY-MM-DD")};

    Appointment a;
    a.title = inv.value(QStringLiteral("title")).trimmed();
    const auto [startDate, startTime] = parseWhen(inv.value(QStringLiteral("start")), "start");
    a.startDate = startDate;
    // The appointment is all-day when --all-day is given or when --start has no time.
    a.allDay = inv.has(QStringLiteral("all-day")) || !startTime;
    a.location = inv.value(QStringLiteral("location"));
    a.notes = inv.value(QStringLiteral("notes"));
    // An all-day appointment ends on its start date unless --end names another date. Only the date
    // part of --end is used.
    if (a.allDay) {
        a.endDate = a.startDate;
        if (inv.has(QStringLiteral("end")))
            a.endDate = parseWhen(inv.value(QStringLiteral("end")), "end").first;
    } else {
        a.startTime = *startTime;
        // An hour unless told otherwise; an end given as a time alone is that day's.
        const QDateTime s(a.startDate, a.startTime, QTimeZone::utc());
        a.endDate = s.addSecs(3600).date();
        a.endTime = s.addSecs(3600).time();
        if (inv.has(QStringLiteral("end")))
            setTimedEnd(a, inv.value(QStringLiteral("end")));
    }
    a.repeat = parseRepeat(inv.value(QStringLiteral("repeat")));
    if (inv.has(QStringLiteral("every")))
        a.repeat.every = positiveNumber(inv.value(QStringLiteral("every")), "every", 999);
    if (inv.has(QStringLiteral("until")))
        a.repeat.until = parseDate(inv.value(QStringLiteral("until")), QStringLiteral("--until"));
    if (inv.has(QStringLiteral("count")))
        a.repeat.count = positiveNumber(inv.value(QStringLiteral("count")), "count", 9999);
    // --every, --until and --count are parsed before this check. Their own format errors therefore
    // come first, even when --repeat is missing.
    if (a.repeat.kind == RepeatKind::None &&
        (inv.has(QStringLiteral("every")) || inv.has(QStringLiteral("until")) || inv.has(QStringLiteral("count"))))
        throw UsageError{QStringLiteral("--every, --until and --count go with --repeat")};
    // With no --remind, the appointment has no reminders.
    a.reminders = remindersGiven(inv).value_or(std::vector<int>{});

    std::optional<ProgramSetup> setup = readHome(ctx);
    if (!setup)
        return kExitStop;
    // Only a timed appointment gets a zone. It takes --zone if given, else the home zone if that
    // is valid, and otherwise none.
    if (!a.allDay) {
        if (inv.has(QStringLiteral("zone")))
            a.zone = inv.value(QStringLiteral("zone")).trimmed();
        else if (setup->home().zone.valid())
            a.zone = setup->home().zone.id();
    }
    if (const QString problem = events::CheckAppointment(a); !problem.isEmpty())
        return failed(problem);
    if (inv.has(QStringLiteral("uid"))) {
        a.uid = inv.value(QStringLiteral("uid")).trimmed();
        // A given UID must be non-empty, a single line and at most 255 characters. This is checked
        // after CheckAppointment.
        if (a.uid.isEmpty() || a.uid.contains(QLatin1Char('\n')) || a.uid.size() > 255)
            throw UsageError{QStringLiteral("--uid takes one line of at most 255 characters")};
    }
    const std::vector<events::Subscription> all = events::SubscriptionList::Read(setup->folder()).items();
    // A local calendar named `name` is created, in blue, only when no writable calendar exists at
    // all. If others exist but none is called `name`, FindWritableCalendar reports the error.
    if (std::none_of(all.begin(), all.end(), [](const events::Subscription& s) { return s.writable; })) {
        // The first calendar of one's own is made on first use.
        if (const QString error = events::CreateLocalCalendar(setup->folder(), name, QColor(0, 0, 255)); !error.isEmpty())
            return failed(error);
        printError(QStringLiteral("A local calendar \"%1\" was made for it.").arg(name));
    }
    const events::WritableCalendar calendar = events::FindWritableCalendar(setup->folder(), name);
    if (!calendar.error.isEmpty())
        return failed(calendar.error);
    // An explicit UID that already has an event file in the calendar fails, so the existing file
    // is not overwritten.
    if (inv.has(QStringLiteral("uid")) && QFileInfo::exists(events::AppointmentPath(calendar.calendar.source, a.uid)))
        return failed(QStringLiteral("the calendar \"%1\" already holds an event %2").arg(calendar.calendar.name, a.uid));
    if (const QString error = events::SaveAppointment(calendar.calendar.source, a, ctx.now().toUTC());
        !error.isEmpty())
        return failed(error);
    if (ctx.json())
        printJson(QJsonObject{{QStringLiteral("uid"), a.uid}, {QStringLiteral("calendar"), calendar.calendar.name}});
    else
        printLine(a.uid);
    return kExitOk;
}

} // namespace

// The calendar name is the single positional argument. Everything else is shared with "appointment
// add".
int runAppointmentAdd(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() != 1)
        throw UsageError{QStringLiteral("appointment-add takes one calendar name")};
    return addAppointment(ctx, inv.positional.at(0).trimmed(), QStringLiteral("appointment-add"));
}

int runAppointments(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() > 2)
        throw UsageError{QStringLiteral("appointments takes at most two dates: FROM TO (YYYY-MM-DD)")};
    // Without arguments the range runs from today for 30 days. With one date it runs from that
    // date for 30 days.
    const QDate today = ctx.now().date();
    const QDate from = inv.positional.size() > 0 ? parseDate(inv.positional.at(0), QStringLiteral("appointments"))
                                                 : today;
    const QDate to = inv.positional.size() > 1 ? parseDate(inv.positional.at(1), QStringLiteral("appointments"))
                                               : from.addDays(30);
    if (to < from)
        throw UsageError{QStringLiteral("appointments' second date is not before its first")};
    // The range may be at most ten years. from + 10 years equal to `to` is still accepted.
    if (from.addYears(10) < to)
        throw UsageError{QStringLiteral("appointments covers at most ten years")};
    std::optional<ProgramSetup> setup = readHome(ctx);
    if (!setup)
        return kExitStop;
    // Only occurrences whose calendar name is in the writable list are shown. The occurrences come
    // from all shown calendars in the program context.
    events::SubscribedCalendars& shown = setup->context().subscribed();
    QStringList writable;
    for (const events::Subscription& s : shown.subscriptions())
        if (s.writable)
            writable << s.name;
    QJsonArray list;
    // The hint that there are no own calendars is printed only in text mode. JSON output just gets
    // an empty list.
    if (writable.isEmpty() && !ctx.json())
        printLine(QStringLiteral("No calendars of your own: make one with calendars new-local NAME."));
    for (const events::SubscribedOccurrence& o : shown.running(from, to)) {
        if (!writable.contains(o.calendar))
            continue;
        if (ctx.json()) {
            // Timed: moments of the home's clock with its offset; all day:
            // the first day and the day after the last.
            auto moment = [&](const QDateTime& local) {
                // The offset is the home clock's offset at that local moment, so times on either
                // side of a daylight change carry different offsets.
                return jsonMoment(local.date(), local.time(), setup->context().homeOffsetAt(local));
            };
            // end is null when the occurrence has none. For an all-day occurrence it is the end
            // date, the day after the last.
            QJsonObject item{{QStringLiteral("start"), o.time ? moment(QDateTime(o.date, *o.time)) : jsonDate(o.date)},
                             {QStringLiteral("end"), !o.end.isValid() ? QJsonValue()
                                                     : o.time         ? moment(o.end)
                                                                      : jsonDate(o.end.date())},
                             {QStringLiteral("date"), jsonDate(o.date)},
                             {QStringLiteral("allDay"), o.allDay()},
                             {QStringLiteral("title"), o.name},
                             {QStringLiteral("calendar"), o.calendar},
                             {QStringLiteral("uid"), o.uid},
                             {QStringLiteral("occurrence"), jsonDate(o.instanceDate)}};
            list.append(item);
            continue;
        }
        // One line per occurrence: the date, whenText, the title, the calendar name in brackets
        // and the UID, which the edit and delete forms take.
        printLine(QStringLiteral("%1  %2  %3  [%4]  %5")
                      .arg(o.date.toString(Qt::ISODate), whenText(o), o.name, o.calendar, o.uid));
    }
    if (ctx.json())
        printJson(QJsonObject{{QStringLiteral("appointments"), list}});
    return kExitOk;
}

int runAppointmentDelete(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() != 2)
        throw UsageError{QStringLiteral("appointment-delete takes a calendar name and a UID")};
    // "--scope all" without --occurrence is allowed. "this" or "following" without a date is
    // rejected. With --occurrence the scope defaults to this.
    if (inv.has(QStringLiteral("scope")) && !inv.has(QStringLiteral("occurrence")) &&
        parseScope(inv.value(QStringLiteral("scope"))) != events::OccurrenceScope::All)
        throw UsageError{QStringLiteral("--scope this or following needs --occurrence YYYY-MM-DD")};
    const events::OccurrenceScope scope = inv.has(QStringLiteral("occurrence"))
                                              ? parseScope(inv.has(QStringLiteral("scope")) ? inv.value(QStringLiteral("scope"))
                                                                                        : QStringLiteral("this"))
                                              : events::OccurrenceScope::All;
    const QDate day = inv.has(QStringLiteral("occurrence"))
                          ? parseDate(inv.value(QStringLiteral("occurrence")), QStringLiteral("--occurrence"))
                          : QDate();
    // Only the program folder is needed here, not the full home setup that readHome loads.
    const std::optional<QString> folder = ctx.programFolder();
    if (!folder)
        return kExitStop;
    const events::WritableCalendar calendar = events::FindWritableCalendar(*folder, inv.positional.at(0));
    if (!calendar.error.isEmpty())
        return failed(calendar.error);
    // With no --occurrence, the day is an invalid QDate and the scope is All.
    if (const QString error = events::DeleteAppointment(calendar.calendar.source, inv.positional.at(1).trimmed(), day,
                                                        scope, ctx.now().toUTC());
        !error.isEmpty())
        return failed(error);
    if (ctx.json())
        printJson(QJsonObject{{QStringLiteral("deleted"), inv.positional.at(1).trimmed()}});
    return kExitOk;
}

int runAppointmentImport(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() != 2)
        throw UsageError{QStringLiteral("appointment-import takes a calendar name and an iCalendar file")};
    const std::optional<QString> folder = ctx.programFolder();
    if (!folder)
        return kExitStop;
    const events::WritableCalendar calendar = events::FindWritableCalendar(*folder, inv.positional.at(0));
    if (!calendar.error.isEmpty())
        return failed(calendar.error);
    // The file is read only up to kMaxSubscriptionBytes, the same limit used for subscribed
    // calendars.
    const platform::BytesRead read = platform::readFileBytes(inv.positional.at(1), events::kMaxSubscriptionBytes);
    if (!read.ok)
        return failed(QStringLiteral("%1 could not be read: %2").arg(inv.positional.at(1), read.error));
    const events::CalendarImport result =
        events::ImportIntoCalendar(calendar.calendar.source, read.bytes, ctx.now().toUTC());
    if (!result.error.isEmpty())
        return failed(result.error);
    // Notes from the import go to the error output in both text and JSON modes. JSON output also
    // lists them.
    for (const QString& note : result.notes)
        printError(note);
    if (ctx.json())
        printJson(QJsonObject{{QStringLiteral("imported"), result.events},
                              {QStringLiteral("notes"), QJsonArray::fromStringList(result.notes)}});
    else
        printLine(QStringLiteral("%1 events put into \"%2\".").arg(result.events).arg(calendar.calendar.name));
    return kExitOk;
}

// CreateLocalCalendar fills `made`, and its source folder is what gets printed.
int runNewLocalCalendar(Context& ctx, const QString& folder, const QString& name, const QColor& colour)
{
    events::Subscription made;
    if (const QString error = events::CreateLocalCalendar(folder, name, colour, &made); !error.isEmpty())
        return failed(error);
    if (ctx.json())
        printJson(QJsonObject{{QStringLiteral("name"), made.name}, {QStringLiteral("folder"), made.source}});
    else
        printLine(made.source);
    return kExitOk;
}

namespace {

// The writable calendar holding the appointment `uid` (only `named` when
// given), or why none can be chosen: no calendar holds it, or several do.
events::WritableCalendar calendarHolding(const QString& programFolder, const QString& uid, const QString& named)
{
    // A named calendar must itself hold the UID. Otherwise every writable calendar is searched.
    // The first one that holds it is chosen, but a second holder turns the result into an error.
    // For example, "Work" and "Home" both holding it gives an error listing both names.
    events::WritableCalendar out;
    if (!named.isEmpty()) {
        out = events::FindWritableCalendar(programFolder, named);
        if (out.error.isEmpty() && events::LoadEventText(out.calendar.source, uid).isEmpty())
            out.error = QStringLiteral("the calendar \"%1\" holds no appointment %2").arg(out.calendar.name, uid);
        return out;
    }
    QStringList holders;
    const events::SubscriptionList list = events::SubscriptionList::Read(programFolder);
    for (const events::Subscription& s : list.items()) {
        if (!s.writable || events::LoadEventText(s.source, uid).isEmpty())
            continue;
        if (holders.isEmpty())
            out.calendar = s;
        holders << QLatin1Char('"') + s.name + QLatin1Char('"');
    }
    if (holders.isEmpty())
        out.error = QStringLiteral("no calendar of your own holds an appointment %1").arg(uid);
    else if (holders.size() > 1)
        out.error = QStringLiteral("the calendars %1 each hold an appointment %2: name one with --calendar")
                        .arg(holders.join(QStringLiteral(", ")), uid);
    return out;
}

// The options each form of `appointment` takes.
const QStringList& formOptions(const QString& form)
{
    // Any form other than add or edit gets the delete list. runAppointment has already limited the
    // form to these three.
    static const QStringList fields = {"title", "start", "end", "all-day", "zone", "location", "notes",
                                       "repeat", "every", "until", "count", "remind"};
    static const QStringList add = QStringList{"calendar", "uid"} + fields;
    static const QStringList edit = QStringList{"calendar", "occurrence", "scope"} + fields;
    static const QStringList remove = {"calendar", "occurrence", "scope"};
    return form == QLatin1String("add") ? add : form == QLatin1String("edit") ? edit : remove;
}

// The options of `appointment edit` applied to `a`: only those given change.
void applyEdits(events::Appointment& a, const Invocation& inv, const QString& homeZone)
{
    const auto has = [&](const char* o) { return inv.has(QLatin1String(o)); };
    const auto value = [&](const char* o) { return inv.value(QLatin1String(o)); };
    if (has("title")) {
        if (value("title").trimmed().isEmpty())
            throw UsageError{QStringLiteral("--title takes a text")};
        a.title = value("title").trimmed();
    }
    if (has("location"))
        a.location = value("location");
    if (has("notes"))
        a.notes = value("notes");

    // The start: a date alone moves the day and keeps the kind and the
    // time; a date and a time make a timed appointment. Without --end the
    // length stays.
    const bool wasAllDay = a.allDay;
    // The old length is taken before the start moves. An all-day appointment counts as 3600
    // seconds, so turning it into a timed one gives an hour. For example, a timed 09:00 to 10:30
    // is 5400 seconds, and moving it to 14:00 ends it at 15:30.
    const qint64 lengthDays = a.startDate.daysTo(a.endDate);
    const qint64 lengthSecs = wasAllDay ? 3600
                                        : QDateTime(a.startDate, a.startTime, QTimeZone::utc())
                                              .secsTo(QDateTime(a.endDate, a.endTime, QTimeZone::utc()));
    // This is checked before anything changes, so a rejected edit leaves `a` as it was.
    if (has("all-day") && has("start") && parseWhen(value("start"), "start").second)
        throw UsageError{QStringLiteral("an all-day appointment's --start is a date, YYYY-MM-DD")};
    if (has("start")) {
        const auto [d, t] = parseWhen(value("start"), "start");
        a.startDate = d;
        // A date alone moves the day but keeps the time, and keeps the appointment all-day if it
        // was.
        if (t) {
            a.allDay = false;
            a.startTime = *t;
        }
    }
    if (has("all-day"))
        a.allDay = true;
    // Becoming or staying all-day clears the times and the zone. An all-day appointment keeps its
    // span in days; a timed one that turns all-day lasts one day. For example, 3 to 5 March moved
    // to 10 March ends on 12 March.
    if (a.allDay) {
        a.startTime = QTime();
        a.endTime = QTime();
        a.zone.clear();
        a.endDate = wasAllDay ? a.startDate.addDays(lengthDays) : a.startDate;
        if (has("end")) {
            const auto [d, t] = parseWhen(value("end"), "end");
            if (t)
                throw UsageError{QStringLiteral("an all-day appointment's --end is a date, YYYY-MM-DD")};
            a.endDate = d;
        }
        if (has("zone"))
            throw UsageError{QStringLiteral("an all-day appointment has no zone; --zone goes with a time")};
    } else {
        // The end is rebuilt from the kept length in UTC, and --end overrides it. Without --zone,
        // an appointment that was all-day takes the home zone, which may be empty; a timed one
        // keeps its zone.
        const QDateTime end = QDateTime(a.startDate, a.startTime, QTimeZone::utc()).addSecs(lengthSecs);
        a.endDate = end.date();
        a.endTime = end.time();
        if (has("end"))
            setTimedEnd(a, value("end"));
        if (has("zone"))
            a.zone = value("zone").trimmed();
        else if (wasAllDay)
            a.zone = homeZone;
    }

    if (has("repeat")) {
        // For example, "--repeat weekly" on a weekly series with no weekdays keeps its every and
        // its until.
        const events::Repeat given = parseRepeat(value("repeat"));
        // A new kind starts afresh; the same kind keeps its every, end and count.
        // (The weekdays are compared element by element: QList's own == hands
        // two empty lists' null data to memcmp.)
        if (given.kind != a.repeat.kind
            || !std::equal(given.weekdays.begin(), given.weekdays.end(), a.repeat.weekdays.begin(),
                           a.repeat.weekdays.end()))
            a.repeat = given;
    }
    if (has("every"))
        a.repeat.every = positiveNumber(value("every"), "every", 999);
    if (has("until") && has("count"))
        throw UsageError{QStringLiteral("give --until or --count, not both")};
    // --until none clears the end date. Either end resets the other, because the two exclude each
    // other.
    if (has("until")) {
        a.repeat.until = value("until").trimmed().compare(QLatin1String("none"), Qt::CaseInsensitive) == 0
                             ? QDate()
                             : parseDate(value("until"), QStringLiteral("--until"));
        a.repeat.count = 0;
    }
    if (has("count")) {
        a.repeat.count = positiveNumber(value("count"), "count", 9999);
        a.repeat.until = QDate();
    }
    // This check looks at the kind after the edit. So "--count 3" on a repeating series passes,
    // but "--repeat none --count 3" throws.
    if (a.repeat.kind == RepeatKind::None && (has("every") || has("until") || has("count")))
        throw UsageError{QStringLiteral("--every, --until and --count go with --repeat")};
    // The reminders are replaced only when --remind is given.
    if (const std::optional<std::vector<int>> leads = remindersGiven(inv))
        a.reminders = *leads;
}

int editAppointment(Context& ctx, const QString& uid)
{
    const Invocation& inv = ctx.invocation();
    if (inv.has(QStringLiteral("scope")) && !inv.has(QStringLiteral("occurrence")))
        throw UsageError{QStringLiteral("--scope needs --occurrence YYYY-MM-DD")};
    // With no --occurrence the whole series is edited in place. With one, the scope defaults to
    // this.
    const bool oneDay = inv.has(QStringLiteral("occurrence"));
    const QDate day = oneDay ? parseDate(inv.value(QStringLiteral("occurrence")), QStringLiteral("--occurrence"))
                             : QDate();
    const events::OccurrenceScope scope =
        oneDay ? parseScope(inv.has(QStringLiteral("scope")) ? inv.value(QStringLiteral("scope")) : QStringLiteral("this"))
               : events::OccurrenceScope::All;
    // A single occurrence carries no repeat, so the repeat options are refused for scope this.
    if (scope == events::OccurrenceScope::This &&
        (inv.has(QStringLiteral("repeat")) || inv.has(QStringLiteral("every")) || inv.has(QStringLiteral("until")) ||
         inv.has(QStringLiteral("count"))))
        throw UsageError{QStringLiteral("one occurrence does not repeat: --repeat, --every, --until and --count go"
                                        " with --scope following or all")};
    static const QStringList fields = {"title", "start", "end", "all-day", "zone", "location", "notes",
                                       "repeat", "every", "until", "count", "remind"};
    // At least one field option must be given. Only --calendar, --occurrence and --scope counts as
    // nothing to change.
    if (std::none_of(fields.begin(), fields.end(), [&](const QString& o) { return inv.has(o); }))
        throw UsageError{QStringLiteral("appointment edit needs something to change: --title, --start, --end,"
                                        " --all-day, --zone, --location, --notes, --repeat, --every, --until,"
                                        " --count or --remind")};
    // Checked before anything is read, so that a mistyped option changes nothing.
    (void)remindersGiven(inv);

    std::optional<ProgramSetup> setup = readHome(ctx);
    if (!setup)
        return kExitStop;
    // An empty --calendar makes calendarHolding search every writable calendar for the UID.
    const events::WritableCalendar holder =
        calendarHolding(setup->folder(), uid, inv.value(QStringLiteral("calendar")).trimmed());
    if (!holder.error.isEmpty())
        return failed(holder.error);
    const QString folder = holder.calendar.source;
    const QByteArray text = events::LoadEventText(folder, uid);
    QString error;
    // The master is the series as stored. Its own fields are the base for an edit of the whole
    // series.
    const std::optional<Appointment> master = events::ReadAppointment(text, uid, &error);
    if (!master)
        return failed(error.isEmpty() ? QStringLiteral("the appointment %1 could not be read").arg(uid) : error);
    // The home zone, or an empty string when the home zone is not valid. applyEdits uses it when
    // an all-day appointment becomes timed.
    const QString homeZone = setup->home().zone.valid() ? setup->home().zone.id() : QString();
    QString newUid;
    if (!oneDay) {
        Appointment a = *master;
        applyEdits(a, inv, homeZone);
        if (const QString problem = events::CheckAppointment(a); !problem.isEmpty())
            return failed(problem);
        if (const QString e = events::SaveAppointment(folder, a, ctx.now().toUTC()); !e.isEmpty())
            return failed(e);
    } else {
        // The occurrence must exist even for scope all, so a wrong date fails before anything is
        // written.
        const std::optional<Appointment> instance = events::OccurrenceAppointment(text, uid, day);
        if (!instance)
            return failed(QStringLiteral("the appointment %1 has no occurrence on %2").arg(uid, day.toString(Qt::ISODate)));
        Appointment a;
        if (scope == events::OccurrenceScope::All) {
            // The whole series: its own fields, not those of one occurrence's
            // override; a --start moves it by as many days as it moves that
            // occurrence.
            a = *master;
            applyEdits(a, inv, homeZone);
            if (inv.has(QStringLiteral("start"))) {
                // Trace: a weekly series starting 1 March, --occurrence 15 March, --start 17
                // March. After applyEdits the start is 17 March, so the shift is 2 and the series
                // now starts on 3 March. The end keeps the length in days measured after the
                // edits.
                const qint64 shift = day.daysTo(a.startDate);
                const qint64 length = a.startDate.daysTo(a.endDate);
                a.startDate = master->startDate.addDays(shift);
                a.endDate = a.startDate.addDays(length);
            }
        } else {
            // The occurrence's fields (its override's when it has one), with
            // the series' repeat for this and the following ones.
            a = *instance;
            // The occurrence is kept under the series' UID. Scope this drops the repeat; scope
            // following carries the series' repeat.
            a.uid = master->uid;
            a.repeat = scope == events::OccurrenceScope::This ? events::Repeat{} : master->repeat;
            applyEdits(a, inv, homeZone);
        }
        // ChangeOccurrence may fill newUid, which the output below reports.
        if (const QString e = events::ChangeOccurrence(folder, uid, day, scope, a, ctx.now().toUTC(), &newUid);
            !e.isEmpty())
            return failed(e);
    }
    // Text output prints nothing unless a new UID was made.
    if (ctx.json()) {
        QJsonObject out{{QStringLiteral("uid"), uid}, {QStringLiteral("calendar"), holder.calendar.name}};
        if (!newUid.isEmpty())
            out.insert(QStringLiteral("newUid"), newUid);
        printJson(out);
    } else if (!newUid.isEmpty()) {
        // This and the following occurrences are a series of their own now.
        printLine(newUid);
    }
    return kExitOk;
}

// This takes the same scope rules as runAppointmentDelete. The calendar is found by which one
// holds the UID, not given as a positional name.
int deleteAppointment(Context& ctx, const QString& uid)
{
    const Invocation& inv = ctx.invocation();
    if (inv.has(QStringLiteral("scope")) && !inv.has(QStringLiteral("occurrence")) &&
        parseScope(inv.value(QStringLiteral("scope"))) != events::OccurrenceScope::All)
        throw UsageError{QStringLiteral("--scope this or following needs --occurrence YYYY-MM-DD")};
    const bool oneDay = inv.has(QStringLiteral("occurrence"));
    const events::OccurrenceScope scope =
        oneDay ? parseScope(inv.has(QStringLiteral("scope")) ? inv.value(QStringLiteral("scope")) : QStringLiteral("this"))
               : events::OccurrenceScope::All;
    const QDate day = oneDay ? parseDate(inv.value(QStringLiteral("occurrence")), QStringLiteral("--occurrence"))
                             : QDate();
    const std::optional<QString> folder = ctx.programFolder();
    if (!folder)
        return kExitStop;
    const events::WritableCalendar holder =
        calendarHolding(*folder, uid, inv.value(QStringLiteral("calendar")).trimmed());
    if (!holder.error.isEmpty())
        return failed(holder.error);
    if (const QString error = events::DeleteAppointment(holder.calendar.source, uid, day, scope, ctx.now().toUTC());
        !error.isEmpty())
        return failed(error);
    if (ctx.json())
        printJson(QJsonObject{{QStringLiteral("deleted"), uid}, {QStringLiteral("calendar"), holder.calendar.name}});
    return kExitOk;
}

} // namespace

// The union of the options of all three forms: calendar first, then the add options, then
// occurrence and scope. runAppointment then checks each form against its own list.
std::vector<OptionSpec> appointmentOptions()
{
    std::vector<OptionSpec> options = appointmentAddOptions();
    options.insert(options.begin(), {QStringLiteral("calendar"), true});
    for (const OptionSpec& o : appointmentDeleteOptions())
        options.push_back(o);
    return options;
}

int runAppointment(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    // value(0) is empty when no form is given, so a missing form gets the same error as an unknown
    // one.
    const QString form = inv.positional.value(0);
    if (form != QLatin1String("add") && form != QLatin1String("edit") && form != QLatin1String("delete"))
        throw UsageError{QStringLiteral("appointment takes add, edit or delete")};
    // Each option given must belong to the chosen form. "appointment delete --title x" is rejected
    // here before anything runs.
    for (auto it = inv.options.constBegin(); it != inv.options.constEnd(); ++it)
        if (!formOptions(form).contains(it.key()))
            throw UsageError{QStringLiteral("appointment %1 does not take --%2").arg(form, it.key())};
    if (form == QLatin1String("add")) {
        // For add, the only positional argument is the form itself. The calendar comes from
        // --calendar.
        if (inv.positional.size() != 1)
            throw UsageError{QStringLiteral("appointment add takes its calendar as --calendar NAME, nothing more")};
        if (inv.value(QStringLiteral("calendar")).trimmed().isEmpty())
            throw UsageError{QStringLiteral("appointment add needs --calendar NAME")};
        return addAppointment(ctx, inv.value(QStringLiteral("calendar")).trimmed(), QStringLiteral("appointment add"));
    }
    // edit and delete take exactly one non-empty UID after the form.
    if (inv.positional.size() != 2 || inv.positional.at(1).trimmed().isEmpty())
        throw UsageError{QStringLiteral("appointment %1 takes one UID (as appointments lists them)").arg(form)};
    const QString uid = inv.positional.at(1).trimmed();
    return form == QLatin1String("edit") ? editAppointment(ctx, uid) : deleteAppointment(ctx, uid);
}

} // namespace cli
