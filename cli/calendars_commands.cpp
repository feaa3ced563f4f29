// orvane-cli calendars and agenda: the subscribed calendars and the
// occurrences of the scheme's events and the subscriptions together.

#include "calendars_commands.h"

#include "appointment_commands.h"
#include "caldav_commands.h"

#include "events_commands.h"
#include "program_setup.h"

#include "calendar/year_range.h"
#include "events/subscription_credentials.h"
#include "events/subscriptions.h"
#include "platform/clock.h"
#include "platform/secret_store.h"
#include "print/report_input.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>

namespace cli {

namespace {

using events::Subscription;
using events::SubscriptionKind;
using events::SubscriptionList;

// New calendars take the first of these not yet used (then the first).
constexpr const char* kNewCalendarColours[] = {"Blue", "Green", "Maroon", "Purple", "Teal", "Olive", "Navy", "Red"};

QString colourName(const QColor& colour)
{
    for (const print::NamedColour& c : print::ReportColourList())
        if (QColor::fromRgb(c.colour.rgb()) == colour)
            return QString::fromLatin1(c.name);
    return colour.name().toUpper();
}

QColor parseColour(const QString& text)
{
    if (const std::optional<print::Colour> named = print::ReportColourNamed(text))
        return QColor::fromRgb(named->rgb());
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (hex.match(text.trimmed()).hasMatch())
        return QColor(text.trimmed());
    QStringList names;
    for (const print::NamedColour& c : print::ReportColourList())
        names << QString::fromLatin1(c.name);
    throw UsageError{QStringLiteral("--colour takes one of %1, or #rrggbb").arg(names.join(QStringLiteral(", ")))};
}

QColor newColour(const std::vector<Subscription>& list)
{
    for (const char* name : kNewCalendarColours) {
        const QColor c = parseColour(QString::fromLatin1(name));
        if (std::none_of(list.begin(), list.end(), [&](const Subscription& s) { return s.colour == c; }))
            return c;
    }
    return parseColour(QString::fromLatin1(kNewCalendarColours[0]));
}

QString kindName(SubscriptionKind kind)
{
    switch (kind) {
    case SubscriptionKind::File:
        return QStringLiteral("file");
    case SubscriptionKind::Folder:
        return QStringLiteral("folder");
    case SubscriptionKind::Address:
        return QStringLiteral("address");
    }
    return {};
}

QString refreshText(const QDateTime& utc)
{
    return utc.isValid() ? utc.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'")) : QStringLiteral("never");
}

QString nameArgument(const Invocation& inv, const char* what)
{
    if (inv.positional.size() != 2)
        throw UsageError{QStringLiteral("calendars %1 takes one calendar name").arg(QLatin1String(what))};
    return inv.positional.at(1);
}

// The reason on stderr, exit 1.
int failed(const QString& message)
{
    printError(message);
    return kExitStop;
}

int list(Context& ctx, const QString& folder)
{
    QString message;
    const SubscriptionList subscriptions = SubscriptionList::Read(folder, &message);
    if (!message.isEmpty())
        printError(message);
    if (ctx.json()) {
        QJsonArray items;
        for (const Subscription& s : subscriptions.items())
            items.append(QJsonObject{
                {QStringLiteral("name"), s.name},
                {QStringLiteral("source"), events::ShownSource(s.source)},
                {QStringLiteral("user"), s.user},
                {QStringLiteral("kind"), kindName(s.kind())},
                {QStringLiteral("colour"), colourName(s.colour)},
                {QStringLiteral("on"), s.on},
                {QStringLiteral("refreshMinutes"), s.refreshMinutes},
                {QStringLiteral("events"), events::ShownEventCount(s)},
                {QStringLiteral("lastRefresh"), jsonMoment(s.lastRefresh.toUTC())},
                {QStringLiteral("lastError"), s.lastError},
                {QStringLiteral("writable"), s.writable},
                {QStringLiteral("reminders"), s.remindsAhead()},
                {QStringLiteral("account"), s.account},
                {QStringLiteral("remote"), s.remote},
            });
        printJson(QJsonObject{{QStringLiteral("calendars"), items}});
        return kExitOk;
    }
    if (subscriptions.items().empty())
        printLine(QStringLiteral("No subscribed calendars."));
    for (const Subscription& s : subscriptions.items()) {
        QString line = QStringLiteral("%1\t%2\t%3\t%4 events\tlast refresh %5")
                           .arg(s.name, s.on ? QStringLiteral("on") : QStringLiteral("off"),
                                events::ShownSource(s.source))
                           .arg(events::ShownEventCount(s))
                           .arg(refreshText(s.lastRefresh));
        if (!s.remote.isEmpty())
            line = QStringLiteral("%1\t%2\taccount %3 (%4)\t%5 events\tlast sync %6")
                       .arg(s.name, s.on ? QStringLiteral("on") : QStringLiteral("off"), s.account, s.remote)
                       .arg(s.eventCount)
                       .arg(refreshText(s.lastRefresh));
        if (!s.lastError.isEmpty())
            line += QStringLiteral("\terror: ") + s.lastError;
        printLine(line);
    }
    return kExitOk;
}

// Refreshes one calendar or all, prints each result; exit 1 when one failed.
int refresh(Context& ctx, const QString& folder, const QString& name)
{
    const platform::FixedClock clock(ctx.now());
    events::SubscriptionRefresher refresher(folder, clock);
    bool allOk = true;
    QJsonArray results;
    QObject::connect(&refresher, &events::SubscriptionRefresher::refreshed,
                     [&](const QString& n, bool ok, bool changed, const QString& error) {
                         allOk = allOk && ok;
                         const SubscriptionList after = SubscriptionList::Read(folder);
                         const Subscription* s = after.find(n);
                         const int count = s ? s->eventCount : 0;
                         results.append(QJsonObject{{QStringLiteral("name"), n},
                                                    {QStringLiteral("ok"), ok},
                                                    {QStringLiteral("changed"), changed},
                                                    {QStringLiteral("events"), count},
                                                    {QStringLiteral("error"), error}});
                         if (ctx.json())
                             return;
                         if (ok) {
                             printLine(QStringLiteral("%1: %2 events%3")
                                           .arg(n)
                                           .arg(count)
                                           .arg(changed ? QString() : QStringLiteral(" (unchanged)")));
                             if (!error.isEmpty())
                                 printError(QStringLiteral("%1: %2").arg(n, error));
                         } else
                             printError(QStringLiteral("%1: the refresh failed: %2").arg(n, error));
                     });
    refresher.refreshNow(name);
    refresher.waitForAll();
    if (ctx.json())
        printJson(QJsonObject{{QStringLiteral("refreshed"), results}});
    return allOk ? kExitOk : kExitStop;
}

int add(Context& ctx, const QString& folder)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() != 3)
        throw UsageError{QStringLiteral("calendars add takes a name and a source: NAME FILE|FOLDER|ADDRESS")};
    Subscription s;
    s.name = inv.positional.at(1).trimmed();
    s.source = inv.positional.at(2).trimmed();
    const bool address = s.source.contains(QLatin1String("://"));
    if (!address) {
        const QFileInfo info(s.source);
        if (!info.exists())
            return failed(QStringLiteral("no such file or folder: %1").arg(s.source));
        s.source = info.absoluteFilePath();
    }
    std::optional<QColor> colour;
    if (inv.has(QStringLiteral("colour")))
        colour = parseColour(inv.value(QStringLiteral("colour")));
    if (inv.has(QStringLiteral("refresh"))) {
        bool ok = false;
        s.refreshMinutes = inv.value(QStringLiteral("refresh")).toInt(&ok);
        if (!ok || s.refreshMinutes < 1 || s.refreshMinutes > 525600)
            throw UsageError{QStringLiteral("--refresh takes minutes, 1-525600")};
    }
    // Who the server is told is there: the address's user:password part,
    // --user and --password-command. A password is never written to a file.
    const events::AddressParts parts = events::SplitAddressCredentials(s.source);
    const QString user = inv.value(QStringLiteral("user")).trimmed();
    const QString command = inv.value(QStringLiteral("password-command")).trimmed();
    if ((inv.has(QStringLiteral("user")) || inv.has(QStringLiteral("password-command"))) && !address)
        throw UsageError{QStringLiteral("--user and --password-command are for addresses")};
    if (inv.has(QStringLiteral("password-command")) && command.isEmpty())
        throw UsageError{QStringLiteral("--password-command takes a command")};
    if (!user.isEmpty() && !parts.user.isEmpty() && user != parts.user)
        throw UsageError{QStringLiteral("the address names the user %1 and --user %2").arg(parts.user, user)};
    if (!command.isEmpty() && parts.hasPassword)
        throw UsageError{QStringLiteral("give the password either in the address or by --password-command")};
    s.passwordCommand = command;
    if (!command.isEmpty() || !user.isEmpty()) {
        s.source = parts.address;
        s.user = user.isEmpty() ? parts.user : user;
    }
    std::unique_ptr<platform::SecretStore> secrets;
    if (parts.hasPassword) {
        // Checked before anything is kept, so that a refused calendar leaves
        // no password behind.
        Subscription probe = s;
        if (const QString problem = events::CheckSubscription(probe, SubscriptionList::Read(folder).items());
            !problem.isEmpty())
            return failed(problem);
        secrets = platform::DesktopSecretStore();
        if (const QString error = events::MoveCredentialsToStore(s, *secrets); !error.isEmpty())
            return failed(QStringLiteral("The calendar was not added: its password could not be kept in the desktop's"
                                         " secret store (%1), and it is never written to a file. Give it with"
                                         " --user U --password-command CMD instead, a command whose output is the"
                                         " password.")
                              .arg(error));
    }
    QString message;
    const bool added = SubscriptionList::Apply(
        folder,
        [&](std::vector<Subscription>& items, QString* why) {
            s.colour = colour ? *colour : newColour(items);
            if (const QString problem = events::CheckSubscription(s, items); !problem.isEmpty()) {
                *why = problem;
                return false;
            }
            items.push_back(s);
            return true;
        },
        &message);
    if (!added) {
        if (secrets)
            (void)events::ForgetCredentials(s, SubscriptionList::Read(folder).items(), *secrets);
        return failed(message);
    }
    const int result = refresh(ctx, folder, s.name);
    if (result == kExitOk)
        return result;
    // A calendar whose first look failed is not kept: the user sees why and
    // adds it again once the source answers.
    QString removeMessage;
    if (events::RemoveSubscription(folder, s.name, &removeMessage)) {
        if (!s.user.isEmpty() && s.passwordCommand.isEmpty()) {
            if (!secrets)
                secrets = platform::DesktopSecretStore();
            (void)events::ForgetCredentials(s, SubscriptionList::Read(folder).items(), *secrets);
        }
        printError(QStringLiteral("The calendar \"%1\" was not added.").arg(s.name));
    }
    return result;
}

int change(const QString& folder, const QString& name, const std::function<void(std::vector<Subscription>&,
                                                                                   std::vector<Subscription>::iterator)>& edit)
{
    QString message;
    const bool ok = SubscriptionList::Apply(
        folder,
        [&](std::vector<Subscription>& items, QString* why) {
            const auto it = std::find_if(items.begin(), items.end(), [&](const Subscription& s) {
                return s.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
            });
            if (it == items.end()) {
                *why = QStringLiteral("no calendar named \"%1\"").arg(name);
                return false;
            }
            edit(items, it);
            return true;
        },
        &message);
    return ok ? kExitOk : failed(message);
}

} // namespace

std::vector<OptionSpec> calendarsOptions()
{
    return {{QStringLiteral("colour"), true},
            {QStringLiteral("refresh"), true},
            {QStringLiteral("user"), true},
            {QStringLiteral("password-command"), true},
            {QStringLiteral("calendars"), true},
            {QStringLiteral("every"), true}};
}

int runCalendars(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    const QString sub = inv.positional.value(0, QStringLiteral("list")).toLower();
    const std::optional<QString> folder = ctx.programFolder();
    if (!folder)
        return kExitStop;
    if (sub == QLatin1String("list")) {
        if (inv.positional.size() > 1)
            throw UsageError{QStringLiteral("calendars list takes nothing more")};
        return list(ctx, *folder);
    }
    if (sub == QLatin1String("add"))
        return add(ctx, *folder);
    if (sub == QLatin1String("sync"))
        return runCalDavSync(ctx, inv.positional.mid(1));
    if (sub == QLatin1String("account"))
        return runCalDavAddFrom(ctx, inv.positional.mid(1));
    if (sub == QLatin1String("refresh")) {
        if (inv.positional.size() > 2)
            throw UsageError{QStringLiteral("calendars refresh takes at most one calendar name")};
        const QString name = inv.positional.value(1);
        if (!name.isEmpty() && !SubscriptionList::Read(*folder).find(name))
            return failed(QStringLiteral("no calendar named \"%1\"").arg(name));
        return refresh(ctx, *folder, name);
    }
    if (sub == QLatin1String("new-local") || sub == QLatin1String("new")) {
        const QString name = nameArgument(inv, "new-local");
        const QColor colour = inv.has(QStringLiteral("colour")) ? parseColour(inv.value(QStringLiteral("colour")))
                                                                 : newColour(SubscriptionList::Read(*folder).items());
        return runNewLocalCalendar(ctx, *folder, name, colour);
    }
    if (sub == QLatin1String("remove")) {
        const QString name = nameArgument(inv, "remove");
        const std::optional<Subscription> removed = [&]() -> std::optional<Subscription> {
            const SubscriptionList before = SubscriptionList::Read(*folder);
            if (const Subscription* s = before.find(name))
                return *s;
            return std::nullopt;
        }();
        QString message;
        if (!events::RemoveSubscription(*folder, name, &message))
            return failed(message);
        // Its password leaves the secret store with it.
        if (removed && !removed->user.isEmpty() && removed->passwordCommand.isEmpty()) {
            const std::unique_ptr<platform::SecretStore> secrets = platform::DesktopSecretStore();
            if (const QString error =
                    events::ForgetCredentials(*removed, SubscriptionList::Read(*folder).items(), *secrets);
                !error.isEmpty())
                printError(QStringLiteral("The password of \"%1\" could not be removed from the secret store: %2")
                               .arg(removed->name, error));
        }
        if (ctx.json())
            printJson(QJsonObject{{QStringLiteral("removed"), removed ? removed->name : name}});
        return kExitOk;
    }
    if (sub == QLatin1String("on") || sub == QLatin1String("off")) {
        const bool on = sub == QLatin1String("on");
        QString changed;
        const int rc = change(*folder, nameArgument(inv, on ? "on" : "off"),
                              [on, &changed](std::vector<Subscription>&, auto it) {
                                  it->on = on;
                                  changed = it->name;
                              });
        if (rc == kExitOk && ctx.json())
            printJson(QJsonObject{{QStringLiteral("name"), changed}, {QStringLiteral("on"), on}});
        return rc;
    }
    if (sub == QLatin1String("reminders")) {
        // calendars reminders NAME on|off: a subscribed calendar's own alarms
        // remind ahead (the user's own calendars always do).
        const QString state = inv.positional.value(2).toLower();
        if (inv.positional.size() != 3 || (state != QLatin1String("on") && state != QLatin1String("off")))
            throw UsageError{QStringLiteral("calendars reminders takes a calendar name and on or off")};
        const bool on = state == QLatin1String("on");
        QString changed;
        QString refused;
        const int rc = change(*folder, inv.positional.at(1), [&](std::vector<Subscription>&, auto it) {
            changed = it->name;
            if (it->writable) {
                if (!on)
                    refused = QStringLiteral("\"%1\" is one of your own calendars: its reminders are always shown")
                                  .arg(it->name);
                return;
            }
            it->reminders = on;
        });
        if (rc != kExitOk)
            return rc;
        if (!refused.isEmpty())
            return failed(refused);
        if (ctx.json())
            printJson(QJsonObject{{QStringLiteral("name"), changed}, {QStringLiteral("reminders"), on}});
        return kExitOk;
    }
    throw UsageError{
        QStringLiteral("calendars takes list, add, account, new-local, remove, refresh, sync, on, off or reminders")};
}

// ---- agenda ------------------------------------------------------------------

namespace {

QDate parseDay(const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed(), Qt::ISODate);
    if (!d.isValid() || text.trimmed().size() != 10)
        throw UsageError{QStringLiteral("agenda takes two dates, YYYY-MM-DD")};
    if (!calendar::InYearRange(d.year()))
        throw UsageError{QStringLiteral("agenda's dates lie in the years %1-%2")
                             .arg(calendar::kFirstYear)
                             .arg(calendar::kLastYear)};
    return d;
}

struct AgendaItem {
    QDate date;
    std::optional<QTime> time;
    QDateTime end;
    QString name;
    QString calendar;
    bool scheme = false;
    QString uid;
};

} // namespace

std::vector<OptionSpec> agendaOptions()
{
    return {{QStringLiteral("scheme"), true}};
}

int runAgenda(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() != 2)
        throw UsageError{QStringLiteral("agenda takes two dates: FROM TO (YYYY-MM-DD)")};
    const QDate from = parseDay(inv.positional.at(0));
    const QDate to = parseDay(inv.positional.at(1));
    if (to < from)
        throw UsageError{QStringLiteral("agenda's second date is not before its first")};
    if (from.addYears(10) < to)
        throw UsageError{QStringLiteral("agenda covers at most ten years")};

    std::optional<ProgramSetup> home = readHome(ctx);
    if (!home)
        return kExitStop;
    const std::optional<SchemeEventsBetween> scheme = ReadSchemeEventsBetween(ctx, from, to);
    if (!scheme)
        return kExitStop;

    std::vector<AgendaItem> items;
    for (const SchemeEventDay& d : scheme->days)
        items.push_back({d.date, std::nullopt, {}, d.name, scheme->schemeName, true, {}});
    events::SubscribedCalendars& subscribed = home->context().subscribed();
    for (const events::SubscribedOccurrence& o : subscribed.running(from, to))
        items.push_back({o.date, o.time, o.end, o.name, o.calendar, false, o.uid});
    // Each note once, however many years the dates cover.
    QStringList notes;
    for (int y = from.year(); y <= to.year(); ++y)
        notes << subscribed.notes(y);
    notes.removeDuplicates();
    for (const QString& note : notes)
        printError(note);
    // The day's own events first, then the all-day and timed occurrences.
    std::stable_sort(items.begin(), items.end(), [](const AgendaItem& a, const AgendaItem& b) {
        if (a.date != b.date)
            return a.date < b.date;
        if (a.scheme != b.scheme)
            return a.scheme;
        if (a.time.has_value() != b.time.has_value())
            return !a.time.has_value();
        return a.time && *a.time < *b.time;
    });

    const QString endFormat = QStringLiteral("yyyy-MM-dd HH:mm");
    if (ctx.json()) {
        const app::AppContext& context = home->context();
        auto moment = [&](const QDateTime& local) {
            return jsonMoment(local.date(), local.time(), context.homeOffsetAt(local));
        };
        QJsonArray list;
        for (const AgendaItem& i : items)
            list.append(QJsonObject{
                {QStringLiteral("date"), jsonDate(i.date)},
                {QStringLiteral("time"), i.time ? QJsonValue(i.time->toString(QStringLiteral("HH:mm"))) : QJsonValue()},
                {QStringLiteral("end"), i.end.isValid() ? QJsonValue(i.end.toString(endFormat)) : QJsonValue()},
                {QStringLiteral("allDay"), !i.time.has_value()},
                // Timed: the moments on the home's clock with its offset;
                // all day: the first day and the day after the last.
                {QStringLiteral("startTime"), i.time ? moment(QDateTime(i.date, *i.time)) : QJsonValue()},
                {QStringLiteral("endTime"), i.time && i.end.isValid() ? moment(i.end) : QJsonValue()},
                {QStringLiteral("endDate"), !i.time && i.end.isValid() ? jsonDate(i.end.date()) : QJsonValue()},
                {QStringLiteral("name"), i.name},
                {QStringLiteral("calendar"), i.calendar},
                {QStringLiteral("source"), i.scheme ? QStringLiteral("scheme") : QStringLiteral("subscription")},
                {QStringLiteral("uid"), i.uid},
            });
        printJson(QJsonObject{{QStringLiteral("items"), list}});
        return kExitOk;
    }
    for (const AgendaItem& i : items) {
        QString when = i.time ? i.time->toString(QStringLiteral("HH:mm")) : QStringLiteral("all day");
        if (i.time && i.end.isValid())
            when += QLatin1Char('-') +
                    (i.end.date() == i.date ? i.end.toString(QStringLiteral("HH:mm")) : i.end.toString(endFormat));
        else if (!i.time && i.end.isValid() && i.end.date() > i.date.addDays(1))
            when += QStringLiteral(" to ") + i.end.date().addDays(-1).toString(Qt::ISODate);
        printLine(QStringLiteral("%1  %2  %3  [%4]").arg(i.date.toString(Qt::ISODate), when, i.name, i.calendar));
    }
    return kExitOk;
}

} // namespace cli
