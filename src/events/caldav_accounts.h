#pragma once
// CalDAV accounts and the syncing of their calendars.
//
// An account (Data\CalDAV.ini: a name, the server's address, the user name
// and, for scripts, a password command) is only how to reach the server;
// each of its calendars the user turned on is a writable entry of the
// calendar list (Writable=1, Account= the account's name, Remote= the
// collection's address) whose source is a folder of its own under
// Data\My Calendars, one "<uid>.ics" per event, which SyncFolder keeps in
// step with the server. The password is never written to a file: it is
// kept in the desktop's secret store, or given at each sync by the
// account's password command.

#include "events/appointments.h"
#include "events/caldav_client.h"
#include "events/caldav_sync.h"
#include "events/subscriptions.h"

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class SecretStore;
}

namespace events {

inline const QString kCalDavFile = QStringLiteral("Data\\CalDAV.ini");
inline constexpr int kDefaultSyncMinutes = 15;

struct CalDavAccount {
    QString name;            // unique, compared case-insensitively
    QString address;         // the server's address as the user gave it (no user:password part)
    QString user;
    QString passwordCommand; // "" : the password is in the secret store
    int syncMinutes = kDefaultSyncMinutes;
};

// The stored accounts; a missing file is none. `message` tells of a file
// that could not be read.
[[nodiscard]] std::vector<CalDavAccount> ReadCalDavAccounts(const QString& programFolder, QString* message = nullptr);
[[nodiscard]] const CalDavAccount* FindCalDavAccount(const std::vector<CalDavAccount>& accounts, const QString& name);

// The name the account's password is kept under in the secret store.
[[nodiscard]] QString CalDavSecretKey(const CalDavAccount& account);

// The account's password: from its command (run each time), else from the
// secret store, which is asked once per process: the password found is kept
// in memory (never in a file) until ForgetAccountPassword, which a refused
// password and a new one stored call. `error` says why there is none.
struct AccountPassword {
    QString password;
    QString error;
};
using SecretStoreMaker = std::function<std::unique_ptr<platform::SecretStore>()>;
[[nodiscard]] AccountPassword PasswordForAccount(const CalDavAccount& account, const SecretStoreMaker& store);
void ForgetAccountPassword(const CalDavAccount& account);

// A client for the account's server with its user name and `password`.
[[nodiscard]] std::unique_ptr<platform::DavClient> ClientForAccount(const CalDavAccount& account,
                                                                   const QString& password);

// Stores the account and makes one writable calendar, named
// "<account>/<display name>", for each of `calendars` (each with a folder of
// its own under Data\My Calendars and the server's colour). False with
// `message` when the name is taken or a list could not be saved; `added`
// gets the calendars' names.
[[nodiscard]] bool AddCalDavAccount(const QString& programFolder, const CalDavAccount& account,
                                    const std::vector<CalDavCalendar>& calendars, QStringList* added,
                                    QString* message);

// Removes the account and its calendars from the lists; the calendars'
// folders stay on disk (they may hold changes never sent). `store` (may be
// null) loses the password. False with `message` when there is no such account.
[[nodiscard]] bool RemoveCalDavAccount(const QString& programFolder, const QString& name,
                                       platform::SecretStore* store, QString* message);

// Syncs the named writable calendar with its server, and records the
// moment (lastRefresh) or the reason it failed (lastError) in the calendar
// list. Runs in the calling thread and waits for the server.
[[nodiscard]] SyncOutcome SyncCalendar(const QString& programFolder, const QString& calendarName,
                                       const SecretStoreMaker& store, const QDateTime& nowUtc);

// The names of the calendars that sync with a server (all of an account's
// when `account` is given).
[[nodiscard]] QStringList SyncedCalendars(const QString& programFolder, const QString& account = {});

// Background sync for the window: at start, every `interval` minutes, after
// a local change (seen in the calendar's folder a few seconds after it is
// made, or asked for by RequestSync) and on syncNow(), each in a worker
// thread (never the caller's), one calendar at a time.
class CalDavScheduler : public QObject {
    Q_OBJECT
public:
    using Now = std::function<QDateTime()>;
    CalDavScheduler(QString programFolder, SecretStoreMaker store, Now nowUtc, QObject* parent = nullptr);
    ~CalDavScheduler() override;

    // Syncs every synced calendar now, and then every `minutes` (0: only when asked).
    void start(int minutes = kDefaultSyncMinutes);
    void setIntervalMinutes(int minutes);
    // How long the folders stay quiet after a change before it is synced (3 s).
    void setSettleMs(int ms);
    // Syncs the named calendar (every synced one when empty) as soon as the worker is free.
    void syncNow(const QString& calendarName = {});
    [[nodiscard]] bool busy() const;

signals:
    void syncStarted(const QString& calendarName);
    void syncFinished(const QString& calendarName, const events::SyncOutcome& outcome);

private:
    void pump();
    void watchFolders();
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Asks the running window's scheduler of `programFolder` (if any) to sync
// the named calendar soon: the code that writes a calendar's files calls
// this after each change. Safe from any thread; does nothing when no
// scheduler runs (the next sync then takes the change).
void RequestSync(const QString& programFolder, const QString& calendarName);

} // namespace events
Q_DECLARE_METATYPE(events::SyncOutcome)
