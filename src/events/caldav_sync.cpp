#include "events/caldav_sync.h"

#include "events/appointments.h"
#include "events/caldav_client.h"
#include "platform/bulk_write.h"
#include "platform/file_lock.h"
#include "platform/private_folder.h"
#include "platform/text_file.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <map>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unordered_map>

namespace events {

namespace {

constexpr qint64 kMaxEventFileBytes = 4 * 1024 * 1024;
// The state is saved after this many writes to the server, so that a sync
// stopped in the middle repeats little.
constexpr int kSaveEvery = 20;

QString hashOf(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

struct Entry {
    QString href;  // decoded path on the server
    QString etag;
    QString hash;  // of the content last synced
    QString stamp; // the file's stamp when it last had that content: the
                   // same stamp means the same content, without reading it
};

QString stampText(const struct stat& st)
{
    char text[96];
    const int n = std::snprintf(text, sizeof text, "%llu:%llu:%lld:%lld", static_cast<unsigned long long>(st.st_dev),
                                static_cast<unsigned long long>(st.st_ino), static_cast<long long>(st.st_size),
                                static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec);
    return QString::fromLatin1(text, n);
}

QString stampOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return stampText(st);
}

struct State {
    QString collection;
    QString syncToken;
    QString ctag;
    std::map<QString, Entry> files; // by file name
};

// The files of `s` by their address on the server.
std::unordered_map<QString, QString> filesByHref(const State& s)
{
    std::unordered_map<QString, QString> out;
    out.reserve(s.files.size());
    for (const auto& [name, e] : s.files)
        out.emplace(e.href, name);
    return out;
}

State readState(const QString& folder)
{
    State s;
    const platform::BytesRead read = platform::readFileBytes(folder + QLatin1Char('/') + kSyncStateFile);
    if (!read.ok)
        return s;
    const QJsonObject o = QJsonDocument::fromJson(read.bytes).object();
    s.collection = o.value(QLatin1String("collection")).toString();
    s.syncToken = o.value(QLatin1String("syncToken")).toString();
    s.ctag = o.value(QLatin1String("ctag")).toString();
    const QJsonObject files = o.value(QLatin1String("files")).toObject();
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QJsonObject e = it.value().toObject();
        s.files[it.key()] = Entry{e.value(QLatin1String("href")).toString(), e.value(QLatin1String("etag")).toString(),
                                  e.value(QLatin1String("hash")).toString(), e.value(QLatin1String("stamp")).toString()};
    }
    return s;
}

QByteArray stateText(const State& s)
{
    QJsonObject files;
    for (const auto& [name, e] : s.files)
        files.insert(name, QJsonObject{{QStringLiteral("href"), e.href},
                                       {QStringLiteral("etag"), e.etag},
                                       {QStringLiteral("hash"), e.hash},
                                       {QStringLiteral("stamp"), e.stamp}});
    const QJsonObject o{{QStringLiteral("version"), 1},
                        {QStringLiteral("collection"), s.collection},
                        {QStringLiteral("syncToken"), s.syncToken},
                        {QStringLiteral("ctag"), s.ctag},
                        {QStringLiteral("files"), files}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QString writeState(const QString& folder, const State& s)
{
    return platform::writeFileAtomic(folder + QLatin1Char('/') + kSyncStateFile, stateText(s), 0600);
}

// The folder's event files: each one's stamp, and its content and hash
// where the stamp differs from the one recorded in `known` (only those are read).
struct LocalFile {
    QString stamp;
    QString hash;     // "" : unchanged since `known`'s entry (not read)
    QByteArray bytes;
};
// `listed` is false when the folder itself could not be read (then nothing
// may be taken as deleted here).
std::map<QString, LocalFile> scanFolder(const QString& folder, const std::map<QString, Entry>& known, QString* error,
                                        bool* listed)
{
    *listed = false;
    std::map<QString, LocalFile> out;
    // Only the names and stamps are looked at for the files whose stamp is
    // the one recorded: a folder of a thousand events unchanged since the
    // last sync costs a thousand stat() calls and nothing more.
    const QByteArray encoded = QFile::encodeName(folder);
    DIR* dir = ::opendir(encoded.constData());
    if (!dir) {
        if (error && error->isEmpty())
            *error = QStringLiteral("%1 could not be read: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return out;
    }
    *listed = true;
    const int dirFd = ::dirfd(dir);
    while (const struct dirent* d = ::readdir(dir)) {
        const qsizetype length = static_cast<qsizetype>(std::strlen(d->d_name));
        // "*.ics", any case; a name starting with a dot is a save's temporary file.
        if (length < 5 || d->d_name[0] == '.' || qstrnicmp(d->d_name + length - 4, ".ics", 4) != 0)
            continue;
        struct stat st {};
        if (::fstatat(dirFd, d->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
            continue;
        const QString name = QFile::decodeName(QByteArray(d->d_name, length));
        const QString path = folder + QLatin1Char('/') + name;
        LocalFile f;
        f.stamp = stampText(st);
        const auto entry = known.find(name);
        if (entry != known.end() && !f.stamp.isEmpty() && f.stamp == entry->second.stamp) {
            out[name] = f;
            continue;
        }
        const platform::BytesRead read = platform::readFileBytes(path, kMaxEventFileBytes);
        if (!read.ok) {
            if (error && error->isEmpty())
                *error = QStringLiteral("%1 could not be read: %2").arg(name, read.error);
            continue;
        }
        f.bytes = read.bytes;
        f.hash = QString::fromLatin1(QCryptographicHash::hash(read.bytes, QCryptographicHash::Sha256).toHex());
        out[name] = f;
    }
    ::closedir(dir);
    return out;
}

std::optional<QByteArray> readEvent(const QString& path)
{
    if (!QFile::exists(path))
        return std::nullopt;
    const platform::BytesRead read = platform::readFileBytes(path, kMaxEventFileBytes);
    if (!read.ok)
        return QByteArray();
    return read.bytes;
}

QStringList unfoldedLines(const QByteArray& ics)
{
    QStringList lines;
    for (const QString& raw : platform::splitLines(QString::fromUtf8(ics))) {
        if ((raw.startsWith(QLatin1Char(' ')) || raw.startsWith(QLatin1Char('\t'))) && !lines.isEmpty())
            lines.back() += raw.mid(1);
        else
            lines << raw;
    }
    return lines;
}

QString propertyName(const QString& line)
{
    qsizetype end = 0;
    while (end < line.size() && line[end] != QLatin1Char(':') && line[end] != QLatin1Char(';'))
        ++end;
    return line.left(end).toUpper();
}

QString propertyValue(const QString& line)
{
    // The value follows the first colon that is not inside a quoted parameter.
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('"'))
            quoted = !quoted;
        else if (line[i] == QLatin1Char(':') && !quoted)
            return line.mid(i + 1);
    }
    return {};
}

QByteArray folded(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        const QByteArray bytes = line.toUtf8();
        qsizetype start = 0;
        bool first = true;
        while (start < bytes.size()) {
            qsizetype len = std::min<qsizetype>(first ? 75 : 74, bytes.size() - start);
            // Never split a UTF-8 sequence.
            while (start + len < bytes.size() && (static_cast<unsigned char>(bytes[start + len]) & 0xC0) == 0x80)
                --len;
            if (!first)
                out += ' ';
            out += bytes.mid(start, len) + "\r\n";
            start += len;
            first = false;
        }
        if (bytes.isEmpty())
            out += "\r\n";
    }
    return out;
}

} // namespace

QString VdirFileName(const QString& uid)
{
    // The same name the appointment editor gives the event's file.
    return AppointmentFileName(uid);
}

QString EventUid(const QByteArray& ics)
{
    int depth = 0;
    for (const QString& line : unfoldedLines(ics)) {
        const QString name = propertyName(line);
        if (name == QLatin1String("BEGIN") && propertyValue(line).trimmed().toUpper() == QLatin1String("VEVENT"))
            depth = 1;
        else if (name == QLatin1String("END") && propertyValue(line).trimmed().toUpper() == QLatin1String("VEVENT"))
            depth = 0;
        else if (depth == 1 && name == QLatin1String("UID"))
            return propertyValue(line).trimmed();
    }
    return {};
}

QByteArray ConflictCopy(const QByteArray& ics, const QString& newUid, QString* title)
{
    QStringList out;
    QStringList stack;
    bool hadSummary = false;
    QString firstTitle;
    for (const QString& line : unfoldedLines(ics)) {
        const QString name = propertyName(line);
        const QString value = propertyValue(line).trimmed().toUpper();
        if (name == QLatin1String("BEGIN")) {
            stack << value;
            if (value == QLatin1String("VEVENT"))
                hadSummary = false;
            out << line;
            continue;
        }
        if (name == QLatin1String("END")) {
            if (value == QLatin1String("VEVENT") && !hadSummary) {
                out << QStringLiteral("SUMMARY:(conflict copy)");
                if (firstTitle.isEmpty())
                    firstTitle = QStringLiteral("(conflict copy)");
            }
            if (!stack.isEmpty())
                stack.removeLast();
            out << line;
            continue;
        }
        const bool inEvent = !stack.isEmpty() && stack.back() == QLatin1String("VEVENT");
        if (inEvent && name == QLatin1String("UID")) {
            out << QStringLiteral("UID:") + newUid;
        } else if (inEvent && name == QLatin1String("SUMMARY")) {
            hadSummary = true;
            const QString changed = line + QStringLiteral(" (conflict copy)");
            if (firstTitle.isEmpty())
                firstTitle = propertyValue(changed);
            out << changed;
        } else {
            out << line;
        }
    }
    if (title)
        *title = firstTitle;
    return folded(out);
}

bool SameEvents(const QByteArray& a, const QByteArray& b)
{
    auto normal = [](const QByteArray& ics) {
        QStringList lines;
        for (const QString& line : unfoldedLines(ics)) {
            const QString name = propertyName(line);
            if (line.trimmed().isEmpty() || name == QLatin1String("DTSTAMP") || name == QLatin1String("PRODID"))
                continue;
            lines << line.trimmed();
        }
        lines.sort();
        return lines;
    };
    return normal(a) == normal(b);
}

namespace {

QString shownTitle(const QByteArray& ics)
{
    for (const QString& line : unfoldedLines(ics))
        if (propertyName(line) == QLatin1String("SUMMARY"))
            return propertyValue(line).trimmed();
    return QStringLiteral("(untitled)");
}

class Syncer {
public:
    Syncer(platform::DavClient& client, QString folder, QUrl collection, SyncOptions options)
        : m_client(client), m_folder(std::move(folder)), m_collection(std::move(collection)), m_options(options)
    {
    }

    SyncOutcome run();

private:
    bool fail(const platform::DavResponse& r)
    {
        m_out.error = DavFailure(r);
        m_out.certificateError = r.certificateError;
        m_out.authenticationFailed = r.status == 401;
        return false;
    }
    bool fail(const QString& why)
    {
        m_out.error = why;
        return false;
    }
    QString path(const QString& file) const { return m_folder + QLatin1Char('/') + file; }
    // The state is about to change: the next save() writes it.
    State& changing()
    {
        m_dirty = true;
        return m_state;
    }
    bool save()
    {
        // Saved only when it changed: a sync with nothing to do writes nothing.
        m_unsaved = 0;
        if (!m_dirty)
            return true;
        if (const QString e = platform::writeFileAtomic(path(kSyncStateFile), stateText(m_state), 0600); !e.isEmpty())
            return fail(QStringLiteral("the sync state could not be saved: %1").arg(e));
        m_dirty = false;
        return true;
    }
    bool counted()
    {
        return ++m_unsaved < kSaveEvery || save();
    }
    bool writeEvent(const QString& file, const QByteArray& bytes)
    {
        if (const QString e = platform::writeFileAtomic(path(file), bytes); !e.isEmpty())
            return fail(QStringLiteral("%1 could not be written: %2").arg(file, e));
        return true;
    }
    using Writes = std::vector<std::pair<QString, QByteArray>>;
    // Keeps `local` as a conflict copy beside the server's version (written
    // now, or added to `pending`); the copy is sent to the server as a new
    // event later in this sync.
    bool keepConflictCopy(const QByteArray& local, Writes* pending = nullptr)
    {
        const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QString title;
        const QByteArray copy = ConflictCopy(local, uid, &title);
        const QString file = VdirFileName(uid);
        if (pending)
            pending->emplace_back(file, copy);
        else if (!writeEvent(file, copy))
            return false;
        m_out.conflicts << QStringLiteral("\"%1\" was changed here and on the server: the server's version is kept, "
                                          "and yours as \"%2\".")
                               .arg(shownTitle(local), title);
        return true;
    }
    bool readRemote(bool* full, std::vector<DavEntry>* items, QString* newToken, QString* newCtag);
    // Takes the server's changes into the folder; `token` and `ctag` are
    // what the server's side is known by once they are in.
    bool applyRemote(const std::vector<DavEntry>& fetched, const std::set<QString>& gone, const QString& token,
                     const QString& ctag);
    bool sendLocal();
    // A write refused with 412: the server's version wins, the local one is kept as a copy.
    bool resolvePrecondition(const QString& file, const QString& href, const QByteArray& local);

    platform::DavClient& m_client;
    QString m_folder;
    QUrl m_collection;
    SyncOptions m_options;
    State m_state;
    SyncOutcome m_out;
    int m_unsaved = 0;
    bool m_dirty = false; // m_state differs from the state file
};

bool Syncer::readRemote(bool* full, std::vector<DavEntry>* items, QString* newToken, QString* newCtag)
{
    // The events' data comes in the listing itself when most of what is
    // listed is wanted: at the first sync (nothing known here yet) and for
    // the changes since a sync-token. A full listing of a calendar already
    // known asks for the ETags alone, and only what changed is read after.
    const bool nothingKnown = m_state.files.empty();
    if (m_options.useSyncCollection) {
        auto report = [this](const QString& token, bool withData) {
            CollectionChanges changes = SyncCollection(m_client, m_collection, token, withData);
            if (withData && changes.response.tooLarge) // read in batches instead
                changes = SyncCollection(m_client, m_collection, token, false);
            return changes;
        };
        CollectionChanges changes = report(m_state.syncToken, nothingKnown || !m_state.syncToken.isEmpty());
        if (changes.tokenInvalid) {
            // The server forgot the token: everything is compared again.
            changing().syncToken.clear();
            changes = report(QString(), nothingKnown);
        }
        if (!changes.response.error.isEmpty() || changes.response.status == 401)
            return fail(changes.response);
        if (changes.response.status == 207 && !changes.syncToken.isEmpty()) {
            m_out.usedSyncCollection = true;
            *full = m_state.syncToken.isEmpty();
            *items = std::move(changes.items);
            *newToken = changes.syncToken;
            return true;
        }
        // No sync-collection here: the ctag and ETags tell instead.
    }
    const CollectionTags tags = ReadCollectionTags(m_client, m_collection, false);
    if (tags.response.status != 207)
        return fail(tags.response);
    *newCtag = tags.ctag;
    if (!tags.ctag.isEmpty() && tags.ctag == m_state.ctag) {
        *full = false;
        return true;
    }
    CollectionChanges listing;
    if (nothingKnown) {
        listing = QueryCollection(m_client, m_collection);
        // Too large for one answer, or a server that will not answer this
        // query: the listing and the reads in batches.
        if (listing.response.tooLarge ||
            (listing.response.error.isEmpty() && listing.response.status != 207 && listing.response.status != 401))
            listing = ListCollection(m_client, m_collection);
    } else {
        listing = ListCollection(m_client, m_collection);
    }
    if (listing.response.status != 207 || !listing.response.error.isEmpty())
        return fail(listing.response);
    *full = true;
    *items = std::move(listing.items);
    return true;
}

bool Syncer::applyRemote(const std::vector<DavEntry>& fetched, const std::set<QString>& gone, const QString& token,
                         const QString& ctag)
{
    auto noteServerState = [&] {
        if (m_state.syncToken != token || m_state.ctag != ctag) {
            changing().syncToken = token;
            m_state.ctag = ctag;
        }
    };
    if (fetched.empty() && gone.empty()) { // nothing to take: the folder is not touched
        noteServerState();
        return save();
    }
    const platform::FileLock lock(m_folder);
    if (!lock.locked())
        return fail(lock.error());
    // Whether `file` holds something other than what was last synced as `known`.
    auto current = [this](const QString& file, const std::optional<Entry>& known) -> std::optional<QByteArray> {
        if (known && !known->stamp.isEmpty() && stampOf(path(file)) == known->stamp)
            return std::nullopt; // unchanged: not even read
        return readEvent(path(file));
    };
    const std::unordered_map<QString, QString> byHref = filesByHref(m_state);
    auto knownAs = [this, &byHref](const QString& href, QString* file) -> const Entry* {
        const auto it = byHref.find(href);
        if (it == byHref.end())
            return nullptr;
        const auto entry = m_state.files.find(it->second);
        if (entry == m_state.files.end())
            return nullptr;
        *file = it->second;
        return &entry->second;
    };
    Writes writes;
    std::map<QString, Entry> written;
    for (const DavEntry& item : fetched) {
        if (item.calendarData.isEmpty())
            continue;
        QString file;
        const Entry* known = knownAs(item.path, &file);
        const std::optional<Entry> before = known ? std::optional<Entry>(*known) : std::nullopt;
        if (!known) {
            QString uid = EventUid(item.calendarData);
            if (uid.isEmpty())
                uid = hashOf(item.path.toUtf8()).left(40);
            file = VdirFileName(uid);
            // Another item already holds that file name: this one takes the
            // name of its address.
            if (m_state.files.count(file) || written.count(file))
                file = QStringLiteral("%1.ics").arg(hashOf(item.path.toUtf8()).left(40));
        }
        if (const std::optional<QByteArray> here = current(file, before)) {
            const bool changedHere = !before || hashOf(*here) != before->hash;
            if (changedHere && !SameEvents(*here, item.calendarData) && !keepConflictCopy(*here, &writes))
                return false;
        }
        writes.emplace_back(file, item.calendarData);
        written[file] = Entry{item.path, item.etag, hashOf(item.calendarData), {}};
        ++m_out.downloaded;
    }
    // Every file at once, with one flush to disk.
    if (const QString e = platform::writeFolderFiles(m_folder, writes); !e.isEmpty())
        return fail(QStringLiteral("the calendar's files could not be written: %1").arg(e));
    for (auto& [file, entry] : written) {
        entry.stamp = stampOf(path(file));
        changing().files[file] = entry;
    }
    for (const QString& href : gone) {
        QString file;
        const Entry* known = knownAs(href, &file);
        if (!known)
            continue;
        const bool exists = QFileInfo::exists(path(file));
        const std::optional<QByteArray> here = current(file, *known);
        if (here && exists && hashOf(*here) != known->hash) {
            // Changed here, deleted there: the change is kept and sent again as a new event.
            changing().files.erase(file);
            continue;
        }
        if (exists && !QFile::remove(path(file)))
            return fail(QStringLiteral("%1 could not be deleted").arg(file));
        changing().files.erase(file);
        if (exists)
            ++m_out.removedHere;
    }
    // Every change the listing named is in the folder now: the next sync
    // asks from here, in the same write of the state. (Local changes are
    // told by their files' hashes, never by the token, so a sending stopped
    // later loses nothing by it.)
    noteServerState();
    return save();
}

bool Syncer::resolvePrecondition(const QString& file, const QString& href, const QByteArray& local)
{
    platform::DavRequest get;
    get.url = ItemUrl(m_collection, href);
    const platform::DavResponse r = m_client.send(get);
    if (r.status == 404) {
        // Gone meanwhile: the local version is sent again as new at the next sync.
        changing().files.erase(file);
        return true;
    }
    if (!r.ok())
        return fail(r);
    const platform::FileLock lock(m_folder);
    if (!lock.locked())
        return fail(lock.error());
    // What the file holds now (it may have changed since it was sent); an
    // empty version is a deletion refused: nothing to keep then.
    QByteArray mine = local;
    if (!local.isEmpty())
        if (const std::optional<QByteArray> now = readEvent(path(file)); now && !now->isEmpty())
            mine = *now;
    if (!mine.isEmpty() && !SameEvents(mine, r.body) && !keepConflictCopy(mine))
        return false;
    if (!writeEvent(file, r.body))
        return false;
    changing().files[file] = Entry{href, QString::fromUtf8(r.etag), hashOf(r.body), stampOf(path(file))};
    ++m_out.downloaded;
    return true;
}

bool Syncer::sendLocal()
{
    // Conflict copies made while sending are sent in a second round.
    for (int round = 0; round < 3; ++round) {
        QString unreadable;
        std::map<QString, LocalFile> files;
        {
            const platform::FileLock lock(m_folder);
            if (!lock.locked())
                return fail(lock.error());
            bool listed = false;
            files = scanFolder(m_folder, m_state.files, &unreadable, &listed);
            if (!listed)
                return fail(unreadable);
        }
        bool sentAny = false;
        for (const auto& [file, local] : files) {
            if (local.hash.isEmpty())
                continue; // the same stamp as when it was last synced
            const QByteArray& bytes = local.bytes;
            // A file cut short or not a calendar at all stays here, unsent:
            // the server would refuse it and stop the sync, or keep it.
            if (const QString fault = CalendarTextFault(bytes); !fault.isEmpty()) {
                if (round == 0)
                    m_out.notSent << QStringLiteral("%1 was not sent: %2").arg(file, fault);
                continue;
            }
            const QString& hash = local.hash;
            const auto known = m_state.files.find(file);
            if (known != m_state.files.end() && known->second.hash == hash) {
                known->second.stamp = local.stamp; // read again, found the same
                m_dirty = true;
                continue;
            }
            sentAny = true;
            platform::DavRequest put;
            put.method = "PUT";
            put.body = bytes;
            put.contentType = "text/calendar; charset=utf-8";
            QString href;
            if (known != m_state.files.end()) {
                href = known->second.href;
                put.headers = {{"If-Match", known->second.etag.toUtf8()}};
                if (known->second.etag.isEmpty())
                    put.headers = {{"If-Match", "*"}};
            } else {
                href = m_collection.path(QUrl::FullyDecoded);
                if (!href.endsWith(QLatin1Char('/')))
                    href += QLatin1Char('/');
                href += file;
                put.headers = {{"If-None-Match", "*"}};
            }
            put.url = ItemUrl(m_collection, href);
            const platform::DavResponse r = m_client.send(put);
            if (r.ok()) {
                changing().files[file] = Entry{href, QString::fromUtf8(r.etag), hash, local.stamp};
                ++m_out.uploaded;
            } else if (r.error.isEmpty() && r.status == 412) {
                if (!resolvePrecondition(file, href, bytes))
                    return false;
            } else if (r.error.isEmpty() && r.status == 404 && known != m_state.files.end()) {
                // Deleted on the server meanwhile: sent again as new in the next round.
                changing().files.erase(known);
            } else {
                save();
                return fail(r);
            }
            if (!counted())
                return false;
        }
        // Deleted here: deleted there, unless changed there meanwhile.
        std::vector<QString> deleted;
        for (const auto& [file, entry] : m_state.files)
            if (!files.count(file) && !QFile::exists(path(file)))
                deleted.push_back(file);
        for (const QString& file : deleted) {
            const Entry entry = m_state.files[file];
            platform::DavRequest del;
            del.method = "DELETE";
            del.url = ItemUrl(m_collection, entry.href);
            if (!entry.etag.isEmpty())
                del.headers = {{"If-Match", entry.etag.toUtf8()}};
            const platform::DavResponse r = m_client.send(del);
            if (r.ok() || (r.error.isEmpty() && (r.status == 404 || r.status == 410))) {
                changing().files.erase(file);
                if (r.ok())
                    ++m_out.removedThere;
            } else if (r.error.isEmpty() && r.status == 412) {
                // Changed there since: the server's version comes back.
                if (!resolvePrecondition(file, entry.href, QByteArray()))
                    return false;
            } else {
                save();
                return fail(r);
            }
            if (!counted())
                return false;
        }
        if (!sentAny)
            break;
    }
    return save();
}

SyncOutcome Syncer::run()
{
    const int requestsBefore = m_client.requestsSent();
    auto finish = [&]() {
        m_out.requests = m_client.requestsSent() - requestsBefore;
        return m_out;
    };
    if (!platform::makePrivateFolder(m_folder) && !QFileInfo(m_folder).isDir()) {
        fail(QStringLiteral("the folder %1 could not be made").arg(m_folder));
        return finish();
    }
    // One sync of a folder at a time (the window's and a script's): the
    // state file's lock is held throughout; the event files are locked only
    // for their short reads and writes, so the window can save meanwhile.
    const QString statePath = m_folder + QLatin1Char('/') + kSyncStateFile;
    if (!QFileInfo::exists(statePath)) {
        if (const QString e = writeState(m_folder, State()); !e.isEmpty()) {
            fail(QStringLiteral("the sync state could not be saved: %1").arg(e));
            return finish();
        }
    }
    const platform::FileLock syncLock(statePath);
    if (!syncLock.locked()) {
        fail(QStringLiteral("another sync of this calendar is still running (%1)").arg(syncLock.error()));
        return finish();
    }
    m_state = readState(m_folder);
    const QString collection = m_collection.toString(QUrl::RemoveUserInfo);
    if (m_state.collection != collection) {
        // Another collection (or none) was synced here before: start afresh.
        m_state = State();
        m_state.collection = collection;
        m_dirty = true;
    }

    bool full = false;
    std::vector<DavEntry> items;
    QString newToken;
    QString newCtag;
    if (!readRemote(&full, &items, &newToken, &newCtag))
        return finish();

    // What changed there, from what is known here. What came with its data
    // in the listing is taken as it is; the rest is read in batches.
    std::set<QString> listed;
    std::set<QString> gone;
    QStringList wanted;
    FetchedItems fetched;
    {
        const std::unordered_map<QString, QString> byHref = filesByHref(m_state);
        for (DavEntry& item : items) {
            if (item.status == 404 || item.status == 410) {
                gone.insert(item.path);
                continue;
            }
            listed.insert(item.path);
            const auto known = byHref.find(item.path);
            if (known != byHref.end() && !item.etag.isEmpty() && m_state.files.at(known->second).etag == item.etag)
                continue;
            if (!item.calendarData.isEmpty())
                fetched.items.push_back(std::move(item));
            else
                wanted << item.path;
        }
        if (full)
            for (const auto& [file, entry] : m_state.files)
                if (!listed.count(entry.href))
                    gone.insert(entry.href);
    }
    if (!wanted.isEmpty()) {
        FetchedItems read = FetchItems(m_client, m_collection, wanted);
        if (!read.response.error.isEmpty())
            return (fail(read.response), finish());
        for (DavEntry& item : read.items)
            fetched.items.push_back(std::move(item));
    }
    if (!applyRemote(fetched.items, gone, newToken, newCtag) || !sendLocal())
        return finish();
    if (!save())
        return finish();
    m_out.ok = true;
    return finish();
}

} // namespace

SyncOutcome SyncFolder(platform::DavClient& client, const QString& folder, const QUrl& collection,
                       const SyncOptions& options)
{
    Syncer syncer(client, folder, collection, options);
    return syncer.run();
}

} // namespace events
