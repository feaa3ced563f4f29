/*
 * Keeps the CalDAV accounts in one file under the program folder, links them to the calendars they
 * sync in the subscription list, and runs those syncs. Every change to the accounts file goes
 * through applyAccounts, which reads, edits and writes the whole file while holding both a process
 * mutex and a file lock. Adding an account writes its calendars to the list first and the account
 * after. Removing an account goes the other way and may also delete its stored secret. Passwords
 * come from a password command each time, or from a secret store whose answers are cached in
 * memory by key. CalDavScheduler queues calendar names from its timer, from folder changes or from
 * RequestSync, and runs SyncCalendar for one calendar at a time on a worker thread.
 */
#include "events/caldav_accounts.h"

#include "platform/file_lock.h"
#include "platform/private_folder.h"
#include "platform/program_folder.h"
#include "platform/secret_store.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QFileInfo>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>

namespace events {

namespace {

QString accountsPath(const QString& folder)
{
    return platform::resolvePath(folder, kCalDavFile);
}

// Carriage returns and line feeds become spaces, so a value can never break into a new key line or
// section header in the written file.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.trimmed();
}

// Keys are looked up in lower case. A section without a name or an address is dropped, and so is a
// later section whose name matches an earlier one regardless of case, so the first one wins.
std::vector<CalDavAccount> parseAccounts(const QString& text)
{
    const std::vector<QHash<QString, QString>> sections = ReadListSections(text);
    std::vector<CalDavAccount> out;
    for (const auto& s : sections) {
        CalDavAccount a;
        a.name = s.value(QStringLiteral("name"));
        a.address = s.value(QStringLiteral("address"));
        a.user = s.value(QStringLiteral("user"));
        a.passwordCommand = s.value(QStringLiteral("passwordcommand"));
        bool ok = false;
        const int minutes = s.value(QStringLiteral("syncminutes")).toInt(&ok);
        // A missing or non-numeric value, or one outside 0 to 10080 (a week in minutes), falls
        // back to the default. For example, "abc" or 20000 both give kDefaultSyncMinutes.
        a.syncMinutes = ok && minutes >= 0 && minutes <= 10080 ? minutes : kDefaultSyncMinutes;
        if (a.name.isEmpty() || a.address.isEmpty() || FindCalDavAccount(out, a.name))
            continue;
        out.push_back(a);
    }
    return out;
}

// Sections are numbered from 1 in list order and written as UTF-8 with CRLF line ends. The keys
// match what parseAccounts reads back, and PasswordCommand is written only when it is set.
QByteArray accountsText(const std::vector<CalDavAccount>& accounts)
{
    QStringList lines;
    lines << QStringLiteral("; CalDAV accounts. Their calendars are listed in Calendars.ini (Account=).")
          << QStringLiteral("; Passwords are never kept here: they are in the desktop's secret store.");
    int n = 0;
    for (const CalDavAccount& a : accounts) {
        lines << QString() << QStringLiteral("[Account %1]").arg(++n);
        lines << QStringLiteral("Name=") + oneLine(a.name) << QStringLiteral("Address=") + oneLine(a.address)
              << QStringLiteral("User=") + oneLine(a.user);
        if (!a.passwordCommand.isEmpty())
            lines << QStringLiteral("PasswordCommand=") + oneLine(a.passwordCommand);
        lines << QStringLiteral("SyncMinutes=%1").arg(a.syncMinutes);
    }
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// Locks the accounts' file, reads it, lets `change` edit the accounts and
// writes them whole when it returns true.
bool applyAccounts(const QString& programFolder,
                   const std::function<bool(std::vector<CalDavAccount>&, QString*)>& change, QString* message)
{
    // The mutex orders threads of this process, and the file lock orders other processes; the
    // mutex is always taken first.
    static std::mutex threads;
    const std::lock_guard turn(threads);
    const QString path = accountsPath(programFolder);
    // The folder is made before the lock is taken, so the very first save also has somewhere to
    // go.
    platform::makePrivateFolder(QFileInfo(path).absolutePath());
    const platform::FileLock lock(path);
    if (!lock.locked()) {
        *message = lock.error();
        return false;
    }
    const platform::ReadResult read = platform::readTextFile(path, 1024 * 1024);
    // A file that does not exist yet counts as an empty list. A file that exists but cannot be
    // read stops the change here, so it is never overwritten with nothing.
    if (!read.ok && read.exists) {
        *message = QStringLiteral("%1 could not be read: %2").arg(kCalDavFile, read.error);
        return false;
    }
    std::vector<CalDavAccount> accounts = read.ok ? parseAccounts(read.text) : std::vector<CalDavAccount>();
    // When change refuses, nothing is written and change has already filled in message.
    if (!change(accounts, message))
        return false;
    // The whole file is replaced atomically, readable and writable by its owner only (0600).
    if (const QString error = platform::writeFileAtomic(path, accountsText(accounts), 0600); !error.isEmpty()) {
        *message = QStringLiteral("%1 could not be saved: %2").arg(kCalDavFile, error);
        return false;
    }
    return true;
}


} // namespace

// Unlike applyAccounts, message may be null here. A missing file gives an empty list and no
// message.
std::vector<CalDavAccount> ReadCalDavAccounts(const QString& programFolder, QString* message)
{
    const platform::ReadResult read = platform::readTextFile(accountsPath(programFolder), 1024 * 1024);
    if (!read.ok) {
        if (read.exists && message)
            *message = QStringLiteral("%1 could not be read: %2").arg(kCalDavFile, read.error);
        return {};
    }
    return parseAccounts(read.text);
}

// The name asked for is trimmed and compared without regard to case. The returned pointer points
// into accounts and is valid only while that vector stays unchanged.
const CalDavAccount* FindCalDavAccount(const std::vector<CalDavAccount>& accounts, const QString& name)
{
    for (const CalDavAccount& a : accounts)
        if (a.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

// Two accounts with the same user and address get the same key and so share one stored secret;
// RemoveCalDavAccount relies on this.
QString CalDavSecretKey(const CalDavAccount& account)
{
    return QStringLiteral("caldav %1 %2").arg(account.user, account.address);
}

namespace {

// The passwords read from the secret store in this process, by their key:
// a sync every quarter of an hour (and one per calendar of an account)
// asks the store once, not each time. Syncs run in worker threads.
std::mutex& passwordsMutex()
{
    static std::mutex m;
    return m;
}

std::map<QString, QString>& knownPasswords()
{
    static std::map<QString, QString> passwords;
    return passwords;
}

} // namespace

// The next PasswordForAccount call for this key reads the secret store again.
void ForgetAccountPassword(const CalDavAccount& account)
{
    const std::lock_guard lock(passwordsMutex());
    knownPasswords().erase(CalDavSecretKey(account));
}

// A password command takes precedence and is run on every call, and its result is never cached.
// Otherwise the cache is tried first, then the store. The cache lock is released before the store
// is asked, so a slow store does not block other syncs. Two threads may then both read the store,
// and both write the same value.
AccountPassword PasswordForAccount(const CalDavAccount& account, const SecretStoreMaker& store)
{
    AccountPassword out;
    if (!account.passwordCommand.isEmpty()) {
        const platform::CommandSecret secret = platform::RunPasswordCommand(account.passwordCommand);
        if (secret.ok)
            out.password = secret.secret;
        else
            out.error = QStringLiteral("the password command failed: %1").arg(secret.error);
        return out;
    }
    const QString key = CalDavSecretKey(account);
    {
        const std::lock_guard lock(passwordsMutex());
        if (const auto known = knownPasswords().find(key); known != knownPasswords().end()) {
            out.password = known->second;
            return out;
        }
    }
    // An empty store maker counts the same as a store that could not be opened.
    const std::unique_ptr<platform::SecretStore> secrets = store ? store() : nullptr;
    if (!secrets) {
        out.error = QStringLiteral("no secret store is available for the password");
        return out;
    }
    const platform::SecretLookup found = secrets->read(key);
    // Only a found secret is cached. A missing entry and an unreachable store give different
    // errors and are asked again next time.
    switch (found.outcome) {
    case platform::SecretLookup::Outcome::Found: {
        out.password = found.secret;
        const std::lock_guard lock(passwordsMutex());
        knownPasswords()[key] = found.secret;
        break;
    }
    case platform::SecretLookup::Outcome::Missing:
        out.error = QStringLiteral("no password is kept for %1 at %2").arg(account.user, account.address);
        break;
    case platform::SecretLookup::Outcome::Unavailable:
        out.error = QStringLiteral("the secret store cannot be reached: %1").arg(found.error);
        break;
    }
    return out;
}

std::unique_ptr<platform::DavClient> ClientForAccount(const CalDavAccount& account, const QString& password)
{
    auto client = std::make_unique<platform::DavClient>();
    client->setCredentials(account.user, password);
    // Caps how many bytes one server answer may bring.
    client->setMaxBytes(kMaxSubscriptionBytes);
    return client;
}

bool AddCalDavAccount(const QString& programFolder, const CalDavAccount& account,
                      const std::vector<CalDavCalendar>& calendars, QStringList* added, QString* message)
{
    QString why;
    // A "/" is refused because each calendar's name is built as account/calendar.
    if (account.name.trimmed().isEmpty() || account.name.contains(QLatin1Char('/'))) {
        *message = QStringLiteral("An account needs a name without \"/\".");
        return false;
    }
    if (const QString refusal = platform::DavAddressRefusal(QUrl(account.address)); !refusal.isEmpty()) {
        *message = refusal;
        return false;
    }
    // The folders for the new calendars are made under the writable location of the program's
    // calendars folder.
    const QString root = platform::writablePathFor(platform::resolvePath(programFolder, kMyCalendarsFolder));
    // The calendars first: an account is stored only with its calendars.
    const bool listed = SubscriptionList::Apply(
        programFolder,
        [&](std::vector<Subscription>& items, QString* refusal) {
            for (const CalDavCalendar& c : calendars) {
                Subscription s;
                // Account "Work" and calendar "Personal" give "Work/Personal"; the calendar's part
                // is cut to 40 characters.
                s.name = QStringLiteral("%1/%2").arg(account.name.trimmed(), c.displayName.left(40));
                // A folder no other calendar uses.
                const QString folder = FreeCalendarFolder(root, account.name + QLatin1Char('-') + c.displayName, items);
                s.source = folder;
                // Dark cyan is used when the server gave no valid colour.
                s.colour = c.colour.isValid() ? c.colour : QColor(Qt::darkCyan);
                s.writable = true;
                s.account = account.name.trimmed();
                // Any user information in the URL is dropped, so credentials never reach the
                // subscription list.
                s.remote = c.url.toString(QUrl::RemoveUserInfo);
                // The check runs against items, which already holds the calendars pushed earlier
                // in this loop, so calendars of one account are also checked against each other.
                if (const QString bad = CheckSubscription(s, items); !bad.isEmpty()) {
                    *refusal = bad;
                    return false;
                }
                if (!platform::makePrivateFolder(folder)) {
                    *refusal = QStringLiteral("The folder %1 could not be made.").arg(folder);
                    return false;
                }
                items.push_back(s);
                if (added)
                    *added << s.name;
            }
            return true;
        },
        &why);
    if (!listed) {
        *message = why;
        return false;
    }
    // The duplicate check ignores case, and the stored name is trimmed.
    const bool stored = applyAccounts(
        programFolder,
        [&](std::vector<CalDavAccount>& accounts, QString* refusal) {
            if (FindCalDavAccount(accounts, account.name)) {
                *refusal = QStringLiteral("There is already an account named \"%1\".").arg(account.name.trimmed());
                return false;
            }
            CalDavAccount a = account;
            a.name = a.name.trimmed();
            accounts.push_back(a);
            return true;
        },
        message);
    if (!stored && added) {
        // The calendars go again: an account refused leaves nothing behind.
        QString ignored;
        for (const QString& name : *added)
            (void)RemoveSubscription(programFolder, name, &ignored);
        added->clear();
    }
    return stored;
}

// The account is taken out of its file first. Its writable calendars then leave the list (their
// folders are not touched here), and its cached password is dropped. The return value reflects the
// list update; the account is already gone even when that update fails.
bool RemoveCalDavAccount(const QString& programFolder, const QString& name, platform::SecretStore* store,
                         QString* message)
{
    CalDavAccount removed;
    const bool done = applyAccounts(
        programFolder,
        [&](std::vector<CalDavAccount>& accounts, QString* refusal) {
            const auto it = std::find_if(accounts.begin(), accounts.end(), [&](const CalDavAccount& a) {
                return a.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
            });
            if (it == accounts.end()) {
                *refusal = QStringLiteral("no account named \"%1\"").arg(name.trimmed());
                return false;
            }
            removed = *it;
            accounts.erase(it);
            return true;
        },
        message);
    if (!done)
        return false;
    const bool listed = SubscriptionList::Apply(
        programFolder,
        [&](std::vector<Subscription>& items, QString*) {
            std::erase_if(items, [&](const Subscription& s) {
                return s.writable && s.account.compare(removed.name, Qt::CaseInsensitive) == 0;
            });
            return true;
        },
        message);
    ForgetAccountPassword(removed);
    if (store && removed.passwordCommand.isEmpty()) {
        // This read happens after the removal, so the removed account is not counted among the
        // others. A secret still used by another store-backed account with the same user and
        // address is kept.
        const std::vector<CalDavAccount> others = ReadCalDavAccounts(programFolder);
        const bool shared = std::any_of(others.begin(), others.end(), [&](const CalDavAccount& a) {
            return a.passwordCommand.isEmpty() && CalDavSecretKey(a) == CalDavSecretKey(removed);
        });
        if (!shared)
            (void)store->remove(CalDavSecretKey(removed));
    }
    return listed;
}

// An empty account name selects the synced calendars of every account.
QStringList SyncedCalendars(const QString& programFolder, const QString& account)
{
    QStringList out;
    const SubscriptionList list = SubscriptionList::Read(programFolder);
    for (const Subscription& s : list.items())
        if (s.writable && !s.account.isEmpty() && !s.remote.isEmpty() &&
            (account.isEmpty() || s.account.compare(account, Qt::CaseInsensitive) == 0))
            out << s.name;
    return out;
}

// The list and the accounts are read fresh on each call. Every failure is recorded in the list as
// well as returned. s points into this local copy, so the later edit finds its item again by name.
SyncOutcome SyncCalendar(const QString& programFolder, const QString& calendarName, const SecretStoreMaker& store,
                         const QDateTime& nowUtc)
{
    SyncOutcome out;
    const SubscriptionList list = SubscriptionList::Read(programFolder);
    const Subscription* s = list.find(calendarName);
    if (!s || !s->writable || s->remote.isEmpty()) {
        out.error = QStringLiteral("no calendar named \"%1\" syncs with a server").arg(calendarName);
        return out;
    }
    const std::vector<CalDavAccount> accounts = ReadCalDavAccounts(programFolder);
    const CalDavAccount* account = FindCalDavAccount(accounts, s->account);
    if (!account) {
        out.error = QStringLiteral("the account \"%1\" is not known").arg(s->account);
    } else {
        const AccountPassword password = PasswordForAccount(*account, store);
        if (!password.error.isEmpty()) {
            out.error = password.error;
        } else {
            const std::unique_ptr<platform::DavClient> client = ClientForAccount(*account, password.password);
            out = SyncFolder(*client, s->source, QUrl(s->remote));
            // A password refused is asked of the store again next time.
            if (out.authenticationFailed)
                ForgetAccountPassword(*account);
        }
    }
    // The outcome joins the list: when it last synced, or why not.
    const int events = static_cast<int>(QDir(s->source).entryList({QStringLiteral("*.ics")}, QDir::Files).size());
    // The event count is taken after the sync, and only a successful sync stores it.
    QString ignored;
    (void)SubscriptionList::Apply(
        programFolder,
        [&](std::vector<Subscription>& items, QString*) {
            for (Subscription& item : items)
                if (item.name.compare(calendarName, Qt::CaseInsensitive) == 0) {
                    // On success, lastError holds the items that were not sent, joined with "; ",
                    // and is empty when everything was sent. On failure, only lastError changes,
                    // and the earlier refresh time and count stay.
                    if (out.ok) {
                        item.lastRefresh = nowUtc.toUTC();
                        item.lastError = out.notSent.join(QStringLiteral("; "));
                        item.eventCount = events;
                    } else {
                        item.lastError = out.error;
                    }
                    return true;
                }
            // False is returned when the calendar has left the list during the sync.
            return false;
        },
        &ignored);
    return out;
}

// ---- background sync ----------------------------------------------------

namespace {

// Guards the registry, which RequestSync may read from any thread.
std::mutex& registryMutex()
{
    static std::mutex m;
    return m;
}

// Pairs each program folder with the schedulers for it. A QPointer turns null once its scheduler
// is destroyed.
std::vector<std::pair<QString, QPointer<CalDavScheduler>>>& registry()
{
    static std::vector<std::pair<QString, QPointer<CalDavScheduler>>> r;
    return r;
}

} // namespace

// What a calendar folder's events look like on disk: their names, sizes and
// times. The sync's own writes (its state file) do not change it.
QString folderPrint(const QString& folder)
{
    QString print;
    // Files are sorted by name, so an unchanged folder always prints the same string. Only *.ics
    // files count, which is why the sync's own state file does not count.
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name);
    for (const QFileInfo& f : files)
        print += QStringLiteral("%1 %2 %3\n").arg(f.fileName()).arg(f.size()).arg(f.lastModified().toMSecsSinceEpoch());
    return print;
}

// All the scheduler's state lives here and is touched only in the scheduler's thread. The worker
// gets copies of what it needs.
struct CalDavScheduler::Impl {
    QString folder;
    SecretStoreMaker store;
    Now now;
    // Repeats a full sync at the interval set in setIntervalMinutes.
    QTimer timer;
    // The calendars' folders are watched: a change made there (by the
    // window, a script or another program) is synced a few seconds later.
    QFileSystemWatcher watcher;
    // A single-shot timer that each directory change restarts, so a burst of changes leads to one
    // check after the last change.
    QTimer settle;
    std::map<QString, QString> folderOf;   // calendar -> its folder
    std::map<QString, QString> lastPrint;  // calendar -> folderPrint after its last sync
    std::deque<QString> queue; // calendar names; "" : every one
    // At most one sync runs at a time. This pointer is non-null from the start of a sync until its
    // answer has been handled.
    QThread* worker = nullptr;
};

CalDavScheduler::CalDavScheduler(QString programFolder, SecretStoreMaker store, Now nowUtc, QObject* parent)
    : QObject(parent), d(std::make_unique<Impl>())
{
    d->folder = std::move(programFolder);
    d->store = std::move(store);
    d->now = std::move(nowUtc);
    // Each timer tick syncs every synced calendar.
    connect(&d->timer, &QTimer::timeout, this, [this] { syncNow(); });
    d->settle.setSingleShot(true);
    d->settle.setInterval(3000);
    connect(&d->watcher, &QFileSystemWatcher::directoryChanged, this, [this] { d->settle.start(); });
    // A calendar that has never synced has an empty lastPrint, so any .ics file in its folder
    // marks it as changed.
    connect(&d->settle, &QTimer::timeout, this, [this] {
        // (syncNow looks at the folders again: the names are taken first.)
        QStringList changed;
        for (const auto& [name, folder] : d->folderOf)
            if (folderPrint(folder) != d->lastPrint[name])
                changed << name;
        for (const QString& name : changed)
            syncNow(name);
    });
    const std::lock_guard lock(registryMutex());
    // Registration lets RequestSync reach this scheduler by its program folder.
    registry().emplace_back(d->folder, QPointer<CalDavScheduler>(this));
}

CalDavScheduler::~CalDavScheduler()
{
    {
        const std::lock_guard lock(registryMutex());
        // The scheduler leaves the registry before it waits, so RequestSync cannot find it any
        // more. Entries of schedulers already gone are cleared at the same time.
        std::erase_if(registry(), [this](const auto& e) { return e.second == this || e.second.isNull(); });
    }
    if (d->worker) {
        // A sync in progress finishes (its state stays whole); nothing waits for its answer.
        d->worker->wait();
        delete d->worker;
    }
}

void CalDavScheduler::start(int minutes)
{
    // The interval is set first, then one sync of every calendar starts at once.
    setIntervalMinutes(minutes);
    syncNow();
}

void CalDavScheduler::setIntervalMinutes(int minutes)
{
    d->timer.stop();
    // A value of 0 or less stops periodic syncs. 15 minutes gives 900000 ms.
    if (minutes > 0)
        d->timer.start(minutes * 60 * 1000);
}

void CalDavScheduler::setSettleMs(int ms)
{
    d->settle.setInterval(ms);
}

void CalDavScheduler::syncNow(const QString& calendarName)
{
    // The folders are watched again on each call, so calendars added or removed since the last
    // call are picked up.
    watchFolders();
    const QStringList names = calendarName.isEmpty() ? SyncedCalendars(d->folder) : QStringList{calendarName};
    // An empty name expands into the current list of names, and a name already waiting is not
    // queued twice.
    for (const QString& name : names)
        if (std::find(d->queue.begin(), d->queue.end(), name) == d->queue.end())
            d->queue.push_back(name);
    pump();
}

// Rebuilds the watch from the list: every writable calendar that has a remote is mapped. Only
// folders that exist are watched, but folderOf keeps them all. The old paths are removed before
// the new ones are added.
void CalDavScheduler::watchFolders()
{
    const SubscriptionList list = SubscriptionList::Read(d->folder);
    std::map<QString, QString> folders;
    for (const Subscription& s : list.items())
        if (s.writable && !s.remote.isEmpty())
            folders[s.name] = s.source;
    if (!d->watcher.directories().isEmpty())
        d->watcher.removePaths(d->watcher.directories());
    for (const auto& [name, folder] : folders)
        if (QFileInfo(folder).isDir())
            d->watcher.addPath(folder);
    d->folderOf = std::move(folders);
}

bool CalDavScheduler::busy() const
{
    // True while a sync is running or names are still waiting.
    return d->worker != nullptr || !d->queue.empty();
}

void CalDavScheduler::pump()
{
    // Returns at once while a worker runs; the worker's answer calls pump again.
    if (d->worker || d->queue.empty())
        return;
    const QString name = d->queue.front();
    d->queue.pop_front();
    emit syncStarted(name);
    const QString folder = d->folder;
    const SecretStoreMaker store = d->store;
    // The time is taken when the sync is dispatched. A missing clock falls back to the current UTC
    // time.
    const QDateTime now = d->now ? d->now() : QDateTime::currentDateTimeUtc();
    const auto watched = d->folderOf.find(name);
    // A calendar that is not mapped gets an empty folder, and then no print is taken.
    const QString calendarFolder = watched != d->folderOf.end() ? watched->second : QString();
    // The destructor waits for the worker, so `self` outlives it; an answer
    // posted to a scheduler being destroyed is dropped with it. The folder's
    // look after the sync is taken in the worker too (a stat of each of its
    // files), never in the window's thread.
    CalDavScheduler* self = this;
    d->worker = QThread::create([folder, store, now, name, calendarFolder, self] {
        // Runs in the worker thread, reading only the copies captured above.
        const SyncOutcome outcome = SyncCalendar(folder, name, store, now);
        const QString print = calendarFolder.isEmpty() ? QString() : folderPrint(calendarFolder);
        // The answer is queued onto the scheduler's own thread, where its members may be touched.
        QMetaObject::invokeMethod(
            self,
            [self, name, outcome, calendarFolder, print] {
                // The thread's function may still be returning when this runs, so it is waited for
                // before it is deleted.
                self->d->worker->wait();
                delete self->d->worker;
                self->d->worker = nullptr;
                // The print is kept only if the calendar still maps to the folder that was
                // printed, since watchFolders may have remapped it during the sync.
                if (const auto it = self->d->folderOf.find(name);
                    it != self->d->folderOf.end() && it->second == calendarFolder)
                    self->d->lastPrint[name] = print;
                emit self->syncFinished(name, outcome);
                // Starts the next queued calendar, if any.
                self->pump();
            },
            Qt::QueuedConnection);
    });
    d->worker->start();
}

// May be called from any thread. Each matching scheduler gets a queued call, and the captured
// QPointer is checked again on arrival because the scheduler may have been destroyed in between.
void RequestSync(const QString& programFolder, const QString& calendarName)
{
    const std::lock_guard lock(registryMutex());
    for (const auto& [folder, scheduler] : registry())
        if (folder == programFolder && scheduler)
            QMetaObject::invokeMethod(
                scheduler.data(), [s = scheduler, calendarName] { if (s) s->syncNow(calendarName); },
                Qt::QueuedConnection);
}

} // namespace events
