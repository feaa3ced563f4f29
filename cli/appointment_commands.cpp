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

int failed(const QString& message)
{
    printError(message);
    return kExitStop;
}

// "YYYY-MM-DD HH:MM" or "YYYY-MM-DD"; nothing in the time for a date alone.
std::pair<QDate, std::optional<QTime>> parseWhen(const QString& text, const char* option)
{
    const QString t = text.trimmed();
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid() || t.left(10).size() != 10)
        throw UsageError{QStringLiteral("--%1 takes \"YYYY-MM-DD HH:MM\" or YYYY-MM-DD").arg(QLatin1String(option))};
    if (t.size() == 10)
        return {d, std::nullopt};
    const QTime time = QTime::fromString(t.mid(10).trimmed().replace(QLatin1Char('T'), QString()), QStringLiteral("HH:mm"));
    if (!time.isValid())
        throw UsageError{QStringLiteral("--%1 takes \"YYYY-MM-DD HH:MM\" or YYYY-MM-DD").arg(QLatin1String(option))};
    return {d, time};
}

QDate parseDate(const QString& text, const QString& what)
{
    const QDate d = QDate::fromString(text.trimmed(), Qt::ISODate);
    if (!d.isValid() || text.trimmed().size() != 10)
        throw UsageError{QStringLiteral("%1 takes a date, YYYY-MM-DD").arg(what)};
    return d;
}

int positiveNumber(const QString& text, const char* option, int most)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || n > most)
        throw UsageError{QStringLiteral("--%1 takes a number, 1-%2").arg(QLatin1String(option)).arg(most)};
    return n;
}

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

} // namespace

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

int runAppointmentAdd(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() != 1)
        throw UsageError{QStringLiteral("appointment-add takes one calendar name")};
    if (!inv.has(QStringLiteral("title")) || inv.value(QStringLiteral("title")).trimmed().isEmpty())
        throw UsageError{QStringLiteral("appointment-add needs --title")};
    if (!inv.has(QStringLiteral("start")))
        throw UsageError{QStringLiteral("appointment-add needs --start \"YYYY-MM-DD HH:MM\"")};
    if (inv.has(QStringLiteral("until")) && inv.has(QStringLiteral("count")))
        throw UsageError{QStringLiteral("give --until or --count, not both")};
    if (inv.has(QStringLiteral("end")) && inv.has(QStringLiteral("all-day")) &&
        parseWhen(inv.value(QStringLiteral("end")), "end").second)
        throw UsageError{QStringLiteral("an all-day appointment's --end is a date, YYYY-MM-DD")};

    Appointment a;
    a.title = inv.value(QStringLiteral("title")).trimmed();
    const auto [startDate, startTime] = parseWhen(inv.value(QStringLiteral("start")), "start");
    a.startDate = startDate;
    a.allDay = inv.has(QStringLiteral("all-day")) || !startTime;
    a.location = inv.value(QStringLiteral("location"));
    a.notes = inv.value(QStringLiteral("notes"));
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
        if (inv.has(QStringLiteral("end"))) {
            const QString end = inv.value(QStringLiteral("end")).trimmed();
            const QTime timeOnly = QTime::fromString(end, QStringLiteral("HH:mm"));
            if (timeOnly.isValid()) {
                a.endDate = a.startDate;
                a.endTime = timeOnly;
            } else {
                const auto [d, t] = parseWhen(end, "end");
                a.endDate = d;
                a.endTime = t ? *t : QTime(0, 0);
            }
        }
    }
    a.repeat = parseRepeat(inv.value(QStringLiteral("repeat")));
    if (inv.has(QStringLiteral("every")))
        a.repeat.every = positiveNumber(inv.value(QStringLiteral("every")), "every", 999);
    if (inv.has(QStringLiteral("until")))
        a.repeat.until = parseDate(inv.value(QStringLiteral("until")), QStringLiteral("--until"));
    if (inv.has(QStringLiteral("count")))
        a.repeat.count = positiveNumber(inv.value(QStringLiteral("count")), "count", 9999);
    if (a.repeat.kind == RepeatKind::None &&
        (inv.has(QStringLiteral("every")) || inv.has(QStringLiteral("until")) || inv.has(QStringLiteral("count"))))
        throw UsageError{QStringLiteral("--every, --until and --count go with --repeat")};
    for (const QString& lead : inv.value(QStringLiteral("remind")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const std::optional<int> minutes = events::ParseReminder(lead);
        if (!minutes)
            throw UsageError{QStringLiteral("--remind takes leads such as 0, 15m, 1h, 1d (at most 4 weeks)")};
        a.reminders.push_back(*minutes);
    }
    std::sort(a.reminders.begin(), a.reminders.end());
    a.reminders.erase(std::unique(a.reminders.begin(), a.reminders.end()), a.reminders.end());

    std::optional<ProgramSetup> setup = readHome(ctx);
    if (!setup)
        return kExitStop;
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
        if (a.uid.isEmpty() || a.uid.contains(QLatin1Char('\n')) || a.uid.size() > 255)
            throw UsageError{QStringLiteral("--uid takes one line of at most 255 characters")};
    }
    const QString name = inv.positional.at(0).trimmed();
    const std::vector<events::Subscription> all = events::SubscriptionList::Read(setup->folder()).items();
    if (std::none_of(all.begin(), all.end(), [](const events::Subscription& s) { return s.writable; })) {
        // The first calendar of one's own is made on first use.
        if (const QString error = events::CreateLocalCalendar(setup->folder(), name, QColor(0, 0, 255)); !error.isEmpty())
            return failed(error);
        printError(QStringLiteral("A local calendar \"%1\" was made for it.").arg(name));
    }
    const events::WritableCalendar calendar = events::FindWritableCalendar(setup->folder(), name);
    if (!calendar.error.isEmpty())
        return failed(calendar.error);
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

int runAppointments(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() > 2)
        throw UsageError{QStringLiteral("appointments takes at most two dates: FROM TO (YYYY-MM-DD)")};
    const QDate today = ctx.now().date();
    const QDate from = inv.positional.size() > 0 ? parseDate(inv.positional.at(0), QStringLiteral("appointments"))
                                                 : today;
    const QDate to = inv.positional.size() > 1 ? parseDate(inv.positional.at(1), QStringLiteral("appointments"))
                                               : from.addDays(30);
    if (to < from)
        throw UsageError{QStringLiteral("appointments' second date is not before its first")};
    if (from.addYears(10) < to)
        throw UsageError{QStringLiteral("appointments covers at most ten years")};
    std::optional<ProgramSetup> setup = readHome(ctx);
    if (!setup)
        return kExitStop;
    events::SubscribedCalendars& shown = setup->context().subscribed();
    QStringList writable;
    for (const events::Subscription& s : shown.subscriptions())
        if (s.writable)
            writable << s.name;
    QJsonArray list;
    if (writable.isEmpty() && !ctx.json())
        printLine(QStringLiteral("No calendars of your own: make one with calendars new-local NAME."));
    for (const events::SubscribedOccurrence& o : shown.running(from, to)) {
        if (!writable.contains(o.calendar))
            continue;
        if (ctx.json()) {
            // Timed: moments of the home's clock with its offset; all day:
            // the first day and the day after the last.
            auto moment = [&](const QDateTime& local) {
                return jsonMoment(local.date(), local.time(), setup->context().homeOffsetAt(local));
            };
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
    const std::optional<QString> folder = ctx.programFolder();
    if (!folder)
        return kExitStop;
    const events::WritableCalendar calendar = events::FindWritableCalendar(*folder, inv.positional.at(0));
    if (!calendar.error.isEmpty())
        return failed(calendar.error);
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
    const platform::BytesRead read = platform::readFileBytes(inv.positional.at(1), events::kMaxSubscriptionBytes);
    if (!read.ok)
        return failed(QStringLiteral("%1 could not be read: %2").arg(inv.positional.at(1), read.error));
    const events::CalendarImport result =
        events::ImportIntoCalendar(calendar.calendar.source, read.bytes, ctx.now().toUTC());
    if (!result.error.isEmpty())
        return failed(result.error);
    for (const QString& note : result.notes)
        printError(note);
    if (ctx.json())
        printJson(QJsonObject{{QStringLiteral("imported"), result.events},
                              {QStringLiteral("notes"), QJsonArray::fromStringList(result.notes)}});
    else
        printLine(QStringLiteral("%1 events put into \"%2\".").arg(result.events).arg(calendar.calendar.name));
    return kExitOk;
}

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

} // namespace cli
