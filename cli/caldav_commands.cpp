// orvane-cli caldav-add, caldav-remove and the syncing of CalDAV calendars.

#include "caldav_commands.h"

#include "events/caldav_accounts.h"
#include "events/subscription_credentials.h"
#include "platform/secret_store.h"
#include "platform/terminal_input.h"

#include <QJsonArray>

namespace cli {

namespace {

int failed(const QString& message)
{
    printError(message);
    return kExitStop;
}

events::SecretStoreMaker desktopStore()
{
    return [] { return platform::DesktopSecretStore(); };
}

QJsonObject outcomeJson(const QString& name, const events::SyncOutcome& o)
{
    QJsonArray conflicts;
    for (const QString& c : o.conflicts)
        conflicts.append(c);
    QJsonArray notSent;
    for (const QString& n : o.notSent)
        notSent.append(n);
    return QJsonObject{{QStringLiteral("name"), name},
                       {QStringLiteral("ok"), o.ok},
                       {QStringLiteral("error"), o.error},
                       {QStringLiteral("downloaded"), o.downloaded},
                       {QStringLiteral("uploaded"), o.uploaded},
                       {QStringLiteral("deletedHere"), o.removedHere},
                       {QStringLiteral("deletedOnServer"), o.removedThere},
                       {QStringLiteral("conflicts"), conflicts},
                       {QStringLiteral("notSent"), notSent}};
}

// Syncs the calendars named, prints each outcome (with --json: into
// `into` when given, else as its own object); exit 1 when one failed.
int syncCalendars(Context& ctx, const QString& folder, const QStringList& names, QJsonArray* into = nullptr)
{
    bool allOk = true;
    QJsonArray results;
    for (const QString& name : names) {
        const events::SyncOutcome o = events::SyncCalendar(folder, name, desktopStore(), ctx.now().toUTC());
        allOk = allOk && o.ok;
        results.append(outcomeJson(name, o));
        if (ctx.json())
            continue;
        if (o.ok)
            printLine(QStringLiteral("%1: synced (%2 received, %3 sent, %4 deleted here, %5 deleted on the server)")
                          .arg(name)
                          .arg(o.downloaded)
                          .arg(o.uploaded)
                          .arg(o.removedHere)
                          .arg(o.removedThere));
        else
            printError(QStringLiteral("%1: the sync failed: %2").arg(name, o.error));
        for (const QString& c : o.conflicts + o.notSent)
            printError(QStringLiteral("%1: %2").arg(name, c));
    }
    if (into)
        *into = results;
    else if (ctx.json())
        printJson(QJsonObject{{QStringLiteral("synced"), results}});
    return allOk ? kExitOk : kExitStop;
}

int addAccount(Context& ctx, const QStringList& args)
{
    const Invocation& inv = ctx.invocation();
    if (args.size() != 2)
        throw UsageError{QStringLiteral("caldav-add takes a name and the server's address: NAME URL")};
    const std::optional<QString> folder = ctx.programFolder();
    if (!folder)
        return kExitStop;
    events::CalDavAccount account;
    account.name = args.at(0).trimmed();
    const events::AddressParts parts = events::SplitAddressCredentials(args.at(1));
    account.address = parts.address;
    account.user = inv.value(QStringLiteral("user")).trimmed();
    if (account.user.isEmpty())
        account.user = parts.user;
    if (account.user.isEmpty())
        throw UsageError{QStringLiteral("caldav-add needs --user U")};
    if (parts.hasPassword)
        throw UsageError{QStringLiteral("give the password by --password-command or when asked, never in the address")};
    account.passwordCommand = inv.value(QStringLiteral("password-command")).trimmed();
    if (inv.has(QStringLiteral("password-command")) && account.passwordCommand.isEmpty())
        throw UsageError{QStringLiteral("--password-command takes a command")};
    if (inv.has(QStringLiteral("every"))) {
        bool ok = false;
        account.syncMinutes = inv.value(QStringLiteral("every")).toInt(&ok);
        if (!ok || account.syncMinutes < 0 || account.syncMinutes > 10080)
            throw UsageError{QStringLiteral("--every takes minutes, 0-10080 (0: only when asked)")};
    }
    if (const QString refusal = platform::DavAddressRefusal(QUrl(account.address)); !refusal.isEmpty())
        return failed(refusal);
    if (events::FindCalDavAccount(events::ReadCalDavAccounts(*folder), account.name))
        return failed(QStringLiteral("There is already an account named \"%1\".").arg(account.name));

    // The password: from the command, else asked for (and kept in the secret store).
    QString password;
    if (!account.passwordCommand.isEmpty()) {
        const events::AccountPassword p = events::PasswordForAccount(account, {});
        if (!p.error.isEmpty())
            return failed(p.error);
        password = p.password;
    } else {
        const std::optional<QString> typed =
            platform::ReadSecretLine(QStringLiteral("Password for %1 at %2: ").arg(account.user, account.address));
        if (!typed)
            return failed(QStringLiteral("no password was given"));
        password = *typed;
    }

    const std::unique_ptr<platform::DavClient> client = events::ClientForAccount(account, password);
    const events::CalDavDiscovery found = events::DiscoverCalendars(*client, QUrl(account.address));
    if (!found.error.isEmpty())
        return failed(QStringLiteral("The account was not added: %1.").arg(found.error));
    if (found.calendars.empty())
        return failed(QStringLiteral("The account was not added: the server lists no calendars of events for %1.")
                          .arg(account.user));

    // Which calendars are on: --calendars a,b (display names), else all.
    std::vector<events::CalDavCalendar> chosen;
    if (inv.has(QStringLiteral("calendars"))) {
        const QStringList wanted = inv.value(QStringLiteral("calendars")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& w : wanted) {
            const auto it = std::find_if(found.calendars.begin(), found.calendars.end(), [&](const auto& c) {
                return c.displayName.compare(w.trimmed(), Qt::CaseInsensitive) == 0;
            });
            if (it == found.calendars.end()) {
                QStringList names;
                for (const auto& c : found.calendars)
                    names << c.displayName;
                return failed(QStringLiteral("The server has no calendar \"%1\"; it has: %2")
                                  .arg(w.trimmed(), names.join(QStringLiteral(", "))));
            }
            chosen.push_back(*it);
        }
    } else {
        chosen = found.calendars;
    }

    std::unique_ptr<platform::SecretStore> secrets;
    if (account.passwordCommand.isEmpty()) {
        secrets = platform::DesktopSecretStore();
        if (const QString error = secrets->write(events::CalDavSecretKey(account), password); !error.isEmpty())
            return failed(QStringLiteral("The account was not added: its password could not be kept in the desktop's"
                                         " secret store (%1), and it is never written to a file. Give it with"
                                         " --password-command CMD instead, a command whose output is the password.")
                              .arg(error));
    }
    QStringList added;
    QString message;
    if (!events::AddCalDavAccount(*folder, account, chosen, &added, &message)) {
        if (secrets)
            (void)secrets->remove(events::CalDavSecretKey(account));
        return failed(message);
    }
    if (!ctx.json()) {
        for (const events::CalDavCalendar& c : found.calendars) {
            const bool on = std::any_of(chosen.begin(), chosen.end(), [&](const auto& o) { return o.url == c.url; });
            printLine(QStringLiteral("%1\t%2\t%3\t%4")
                          .arg(on ? QStringLiteral("on") : QStringLiteral("off"), c.displayName,
                               c.colour.isValid() ? c.colour.name().toUpper() : QStringLiteral("-"),
                               c.url.toString(QUrl::RemoveUserInfo)));
        }
    } else {
        QJsonArray list;
        for (const events::CalDavCalendar& c : found.calendars)
            list.append(QJsonObject{
                {QStringLiteral("displayName"), c.displayName},
                {QStringLiteral("colour"), c.colour.isValid() ? c.colour.name().toUpper() : QString()},
                {QStringLiteral("address"), c.url.toString(QUrl::RemoveUserInfo)},
                {QStringLiteral("on"), std::any_of(chosen.begin(), chosen.end(), [&](const auto& o) { return o.url == c.url; })},
            });
        QJsonArray names;
        for (const QString& n : added)
            names.append(n);
        QJsonArray synced;
        const int result = syncCalendars(ctx, *folder, added, &synced);
        printJson(QJsonObject{{QStringLiteral("account"), account.name},
                              {QStringLiteral("calendars"), list},
                              {QStringLiteral("added"), names},
                              {QStringLiteral("synced"), synced}});
        return result;
    }
    // The first sync fills the calendars' folders.
    return syncCalendars(ctx, *folder, added);
}

} // namespace

std::vector<OptionSpec> caldavAddOptions()
{
    return {{QStringLiteral("user"), true},
            {QStringLiteral("password-command"), true},
            {QStringLiteral("calendars"), true},
            {QStringLiteral("every"), true}};
}

int runCalDavAdd(Context& ctx)
{
    return addAccount(ctx, ctx.invocation().positional);
}

int runCalDavAddFrom(Context& ctx, const QStringList& args)
{
    return addAccount(ctx, args);
}

int runCalDavRemove(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() != 1)
        throw UsageError{QStringLiteral("caldav-remove takes an account's name")};
    const std::optional<QString> folder = ctx.programFolder();
    if (!folder)
        return kExitStop;
    const QString name = inv.positional.at(0);
    const std::vector<events::CalDavAccount> accounts = events::ReadCalDavAccounts(*folder);
    const events::CalDavAccount* account = events::FindCalDavAccount(accounts, name);
    if (!account)
        return failed(QStringLiteral("no account named \"%1\"").arg(name));
    const QStringList calendars = events::SyncedCalendars(*folder, account->name);
    std::unique_ptr<platform::SecretStore> secrets;
    if (account->passwordCommand.isEmpty())
        secrets = platform::DesktopSecretStore();
    QString message;
    if (!events::RemoveCalDavAccount(*folder, name, secrets.get(), &message))
        return failed(message);
    if (ctx.json()) {
        printJson(QJsonObject{{QStringLiteral("removed"), account->name},
                              {QStringLiteral("calendars"), QJsonArray::fromStringList(calendars)}});
        return kExitOk;
    }
    if (!calendars.isEmpty())
        printLine(QStringLiteral("Removed %1; the folders of its calendars (%2) stay in %3.")
                      .arg(account->name, calendars.join(QStringLiteral(", ")), events::kMyCalendarsFolder));
    return kExitOk;
}

int runCalDavSync(Context& ctx, const QStringList& args)
{
    if (args.size() > 1)
        throw UsageError{QStringLiteral("sync takes at most one calendar or account name")};
    const std::optional<QString> folder = ctx.programFolder();
    if (!folder)
        return kExitStop;
    QStringList names;
    if (args.isEmpty()) {
        names = events::SyncedCalendars(*folder);
    } else if (events::FindCalDavAccount(events::ReadCalDavAccounts(*folder), args.at(0))) {
        names = events::SyncedCalendars(*folder, args.at(0));
    } else {
        const events::SubscriptionList list = events::SubscriptionList::Read(*folder);
        const events::Subscription* s = list.find(args.at(0));
        if (!s || s->remote.isEmpty())
            return failed(QStringLiteral("no calendar or account named \"%1\" syncs with a server").arg(args.at(0)));
        names << s->name;
    }
    if (names.isEmpty() && !ctx.json()) {
        printLine(QStringLiteral("No calendars sync with a server."));
        return kExitOk;
    }
    return syncCalendars(ctx, *folder, names);
}

int runSync(Context& ctx)
{
    return runCalDavSync(ctx, ctx.invocation().positional);
}

} // namespace cli
