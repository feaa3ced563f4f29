// Bringing subscribed calendars up to date in a thread of their own.
//
// The caller's thread only reads the list and hands each refresh over; the
// worker thread reads files and folders, fetches addresses, checks what came
// and writes the cached copy and the list's status. The end of each refresh
// is posted back to the caller's thread as `refreshed`.

#include "events/subscriptions.h"

#include "platform/clock.h"
#include "events/subscription_credentials.h"

#include "platform/file_lock.h"
#include "platform/private_folder.h"
#include "platform/http_fetch.h"
#include "platform/secret_store.h"
#include "platform/text_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <utility>

namespace events {

namespace {

struct Outcome {
    bool ok = false;
    bool changed = false;
    QString error;
    int eventCount = 0;
    QString etag;
    QString lastModified;
    bool validators = false; // etag and lastModified are to be stored
    QString source;          // the entry's source once its password was moved to the secret store
};

QByteArray digest(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

} // namespace

struct SubscriptionRefresher::Impl {
    QString folder;
    int timeoutMs = 30000;
    int maxRedirects = 5;
    const platform::Clock* clock = nullptr;

    QThread thread;
    QObject* context = nullptr;             // lives in `thread`
    platform::HttpFetch* fetch = nullptr;   // made in `thread` on first use
    QHash<QString, QByteArray> lastDigest;  // worker thread only: what each file or folder last held
    std::unique_ptr<platform::SecretStore> secrets; // worker thread only, made on first use

    int pending = 0;                        // caller's thread only
    QSet<QString> running;                  // lower-case names being refreshed
    QHash<QString, QDateTime> lastTry;      // when refreshDue last started each (UTC)
    // Files and folders of the calendars that are on, watched so that what
    // another program writes there (an appointment added from the command
    // line, a folder synced by another tool) is read again once it settles.
    QFileSystemWatcher* watcher = nullptr;  // caller's thread only
    QHash<QString, QString> nameOfPath;     // watched path -> its calendar's name
    QSet<QString> touched;                  // calendars changed on disk, waiting to settle
    QTimer* settle = nullptr;

    // Worker thread.
    void refreshOne(const Subscription& s, const QDateTime& at, const std::function<void(const Outcome&)>& done);
    void store(const Subscription& s, const QDateTime& at, const Outcome& outcome) const;
    platform::SecretStore* secretStore();
    void securePassword(Subscription& s);
};

platform::SecretStore* SubscriptionRefresher::Impl::secretStore()
{
    if (!secrets)
        secrets = platform::DesktopSecretStore();
    return secrets.get();
}

// An entry written with its password in the address (by an earlier
// version): the password moves to the secret store and the entry keeps the
// address without it. Where the store cannot take it, the entry stays as it
// is (its password is not lost) and is tried again at the next refresh.
void SubscriptionRefresher::Impl::securePassword(Subscription& s)
{
    if (!SplitAddressCredentials(s.source).hasPassword)
        return;
    Subscription moved = s;
    if (!MoveCredentialsToStore(moved, *secretStore()).isEmpty())
        return;
    QString message;
    const bool changed = SubscriptionList::Apply(
        folder,
        [&](std::vector<Subscription>& list, QString*) {
            for (Subscription& item : list) {
                if (item.name.compare(s.name, Qt::CaseInsensitive) != 0 || item.source != s.source)
                    continue;
                item.source = moved.source;
                item.user = moved.user;
                return true;
            }
            return false;
        },
        &message);
    if (changed)
        s = moved;
}

SubscriptionRefresher::SubscriptionRefresher(QString programFolder, const platform::Clock& clock, QObject* parent)
    : QObject(parent), d(std::make_unique<Impl>())
{
    d->folder = std::move(programFolder);
    d->clock = &clock;
    d->context = new QObject;
    d->context->moveToThread(&d->thread);
    QObject::connect(&d->thread, &QThread::finished, d->context, &QObject::deleteLater);
    d->thread.setObjectName(QStringLiteral("calendar refresh"));
    d->thread.start();
    d->watcher = new QFileSystemWatcher(this);
    d->settle = new QTimer(this);
    d->settle->setSingleShot(true);
    d->settle->setInterval(1000);
    const auto changedOnDisk = [this](const QString& path) {
        if (const auto it = d->nameOfPath.constFind(path); it != d->nameOfPath.constEnd()) {
            d->touched.insert(*it);
            d->settle->start();
        }
    };
    connect(d->watcher, &QFileSystemWatcher::fileChanged, this, changedOnDisk);
    connect(d->watcher, &QFileSystemWatcher::directoryChanged, this, changedOnDisk);
    connect(d->settle, &QTimer::timeout, this, [this] {
        const QSet<QString> names = std::exchange(d->touched, {});
        for (const QString& name : names)
            refreshNow(name);
    });
}

SubscriptionRefresher::~SubscriptionRefresher()
{
    // A fetch still running is abandoned: its cached copy and the list are
    // only written once a whole answer has been checked.
    d->thread.quit();
    d->thread.wait();
}

void SubscriptionRefresher::setTimeoutMs(int ms)
{
    d->timeoutMs = std::max(1, ms);
}

void SubscriptionRefresher::setMaxRedirects(int count)
{
    d->maxRedirects = std::max(0, count);
}

bool SubscriptionRefresher::busy() const
{
    return d->pending > 0;
}

void SubscriptionRefresher::refreshNow(const QString& name)
{
    const SubscriptionList list = SubscriptionList::Read(d->folder);
    const QDateTime at = d->clock->now().toUTC();
    for (const Subscription& s : list.items()) {
        if (!name.isEmpty() && s.name.compare(name.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        const QString key = s.name.toLower();
        if (d->running.contains(key))
            continue;
        d->running.insert(key);
        ++d->pending;
        QPointer<SubscriptionRefresher> self(this);
        Impl* impl = d.get();
        QMetaObject::invokeMethod(d->context, [impl, self, s, at, key] {
            impl->refreshOne(s, at, [impl, self, s, at, key](const Outcome& outcome) {
                impl->store(s, at, outcome);
                QMetaObject::invokeMethod(
                    self.data(),
                    [self, s, key, outcome] {
                        if (!self)
                            return;
                        self->d->running.remove(key);
                        --self->d->pending;
                        emit self->refreshed(s.name, outcome.ok, outcome.changed, outcome.error);
                    },
                    Qt::QueuedConnection);
            });
        }, Qt::QueuedConnection);
    }
}

void SubscriptionRefresher::refreshDue(const QDateTime& nowUtc)
{
    const SubscriptionList list = SubscriptionList::Read(d->folder);
    watchSources(list);
    for (const Subscription& s : list.items()) {
        if (!s.on || s.kind() != SubscriptionKind::Address)
            continue;
        // A failed refresh keeps lastRefresh; it is tried again after the
        // interval like any other, not at every tick.
        const bool due = !s.lastRefresh.isValid() ||
                         s.lastRefresh.secsTo(nowUtc.toUTC()) >= qint64(s.refreshMinutes) * 60 ||
                         s.lastRefresh > nowUtc.toUTC().addDays(1); // a clock set back
        // Nor is one that failed tried again before its interval has passed.
        const QDateTime tried = d->lastTry.value(s.name.toLower());
        const bool triedLately = tried.isValid() && tried <= nowUtc.toUTC() &&
                                 tried.secsTo(nowUtc.toUTC()) < qint64(s.refreshMinutes) * 60;
        if (due && !triedLately && !d->running.contains(s.name.toLower())) {
            d->lastTry.insert(s.name.toLower(), nowUtc.toUTC());
            refreshNow(s.name);
        }
    }
}

void SubscriptionRefresher::watchSources(const SubscriptionList& list)
{
    QHash<QString, QString> wanted;
    for (const Subscription& s : list.items())
        if (s.on && s.kind() != SubscriptionKind::Address)
            wanted.insert(QDir::cleanPath(s.source), s.name);
    const QStringList watched = d->watcher->files() + d->watcher->directories();
    for (const QString& path : watched)
        if (!wanted.contains(path))
            d->watcher->removePath(path);
    // A file replaced whole leaves the watch behind with the old file: it is
    // watched again here, as is a folder made since.
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it)
        if (!watched.contains(it.key()) && QFileInfo::exists(it.key()))
            d->watcher->addPath(it.key());
    d->nameOfPath = std::move(wanted);
}

void SubscriptionRefresher::waitForAll()
{
    while (d->pending > 0) {
        QEventLoop loop;
        QObject::connect(this, &SubscriptionRefresher::refreshed, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        loop.exec();
    }
}

void SubscriptionRefresher::Impl::refreshOne(const Subscription& given, const QDateTime& at,
                                             const std::function<void(const Outcome&)>& finished)
{
    Subscription s = given;
    securePassword(s);
    // The entry's status is stored under the source it has now.
    const std::function<void(const Outcome&)> done = [finished, source = s.source](const Outcome& o) {
        Outcome named = o;
        named.source = source;
        finished(named);
    };
    Q_UNUSED(at);
    auto check = [](const QByteArray& text, Outcome& o) {
        const std::shared_ptr<const ParsedCalendar> parsed = ParsedCalendar::parse(text);
        if (!parsed->error().isEmpty()) {
            o.error = QStringLiteral("Refused: %1.").arg(parsed->error());
            return false;
        }
        o.eventCount = parsed->eventCount();
        return true;
    };
    if (s.kind() != SubscriptionKind::Address) {
        Outcome o;
        const SourceText source = ReadSubscriptionSource(folder, s);
        if (!source.error.isEmpty()) {
            o.error = source.error;
        } else if (check(source.text, o)) {
            o.ok = true;
            if (!source.skipped.isEmpty())
                o.error = QStringLiteral("Skipped ") + source.skipped.join(QStringLiteral("; "));
            const QByteArray sum = digest(source.text);
            const QString key = s.name.toLower() + QLatin1Char('\n') + s.source;
            o.changed = lastDigest.value(key) != sum;
            lastDigest.insert(key, sum);
        }
        done(o);
        return;
    }

    const FetchCredentials credentials = CredentialsForFetch(s, [this] { return secretStore(); });
    if (!credentials.error.isEmpty()) {
        Outcome o;
        o.error = credentials.error;
        done(o);
        return;
    }
    if (!fetch)
        fetch = new platform::HttpFetch(context);
    const QString cache = SubscriptionCachePath(folder, s);
    platform::HttpRequest request;
    request.url = QUrl(FetchAddress(s.source));
    request.maxBytes = kMaxSubscriptionBytes;
    request.timeoutMs = timeoutMs;
    request.maxRedirects = maxRedirects;
    request.user = credentials.user;
    request.password = credentials.password;
    const bool haveCopy = QFileInfo::exists(cache);
    if (haveCopy) {
        request.etag = s.etag.toUtf8();
        request.lastModified = s.lastModified.toUtf8();
    }
    fetch->get(request, [this, s, cache, haveCopy, check, done](const platform::HttpResponse& r) {
        Outcome o;
        switch (r.outcome) {
        case platform::HttpResponse::Outcome::Failed:
            o.error = r.error;
            break;
        case platform::HttpResponse::Outcome::NotModified:
            if (!haveCopy) {
                o.error = QStringLiteral("the server sent no calendar (304 Not Modified)");
                break;
            }
            o.ok = true;
            o.eventCount = s.eventCount;
            o.etag = QString::fromUtf8(r.etag.isEmpty() ? s.etag.toUtf8() : r.etag);
            o.lastModified = QString::fromUtf8(r.lastModified.isEmpty() ? s.lastModified.toUtf8() : r.lastModified);
            o.validators = true;
            break;
        case platform::HttpResponse::Outcome::Ok: {
            if (!check(r.body, o))
                break;
            platform::makePrivateFolder(QFileInfo(cache).absolutePath());
            const platform::FileLock lock(cache);
            if (!lock.locked()) {
                o.error = lock.error();
                break;
            }
            const platform::BytesRead old = platform::readFileBytes(cache, kMaxSubscriptionBytes);
            o.changed = !old.ok || old.bytes != r.body;
            if (o.changed) {
                const QString error = platform::writeFileAtomic(cache, r.body);
                if (!error.isEmpty()) {
                    o.error = QStringLiteral("the copy could not be saved: %1").arg(error);
                    o.changed = false;
                    break;
                }
            }
            o.ok = true;
            o.etag = QString::fromUtf8(r.etag);
            o.lastModified = QString::fromUtf8(r.lastModified);
            o.validators = true;
            break;
        }
        }
        done(o);
    });
}

void SubscriptionRefresher::Impl::store(const Subscription& s, const QDateTime& at, const Outcome& outcome) const
{
    QString message;
    (void)SubscriptionList::Apply(
        folder,
        [&](std::vector<Subscription>& list, QString*) {
            // Only the entry refreshed, and only while it still names the
            // same source: a rename or a new source in the meantime wins.
            for (Subscription& item : list) {
                const QString& source = outcome.source.isEmpty() ? s.source : outcome.source;
                if (item.name.compare(s.name, Qt::CaseInsensitive) != 0 || item.source != source)
                    continue;
                if (outcome.ok) {
                    item.eventCount = outcome.eventCount;
                    item.lastRefresh = at;
                    item.lastError = outcome.error; // a folder's files passed over, if any
                    if (outcome.validators) {
                        item.etag = outcome.etag;
                        item.lastModified = outcome.lastModified;
                    }
                } else {
                    item.lastError = outcome.error;
                }
                return true;
            }
            return false;
        },
        &message);
}

} // namespace events
