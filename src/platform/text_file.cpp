#include "platform/text_file.h"

#include "platform/change_journal.h"
#include "platform/file_lock.h"
#include "platform/private_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Windows-1252 code points for bytes 0x80-0x9F; 0 marks the five unassigned
// bytes, which are decoded as their C1 control characters.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString decodeWindows1252(const QByteArray& bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        if (b >= 0x80 && b <= 0x9F && kCp1252High[b - 0x80] != 0)
            c = kCp1252High[b - 0x80];
        dst[i] = QChar(c);
    }
    return out;
}

QString errnoText(const QString& what, const QString& path, int error = errno)
{
    return what + QLatin1String(" ") + QDir::toNativeSeparators(path) + QLatin1String(": ")
           + QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString limitField(const QString& text)
{
    if (text.size() <= kMaxFieldLength)
        return text;
    qsizetype n = kMaxFieldLength;
    if (text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

QString decodeText(const QByteArray& bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(view);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(view.toByteArray());
}

QByteArray encodeWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.append(static_cast<char>(c));
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i) {
            if (kCp1252High[i] == c && c != 0) {
                mapped = static_cast<char>(0x80 + i);
                break;
            }
        }
        out.append(mapped);
    }
    return out;
}

QByteArray readUpTo(QIODevice& device, qint64 limit)
{
    // QIODevice::read(n) allocates n bytes before it reads: ask for what the
    // device says it holds (at least a page, at most a megabyte at a time).
    QByteArray bytes;
    while (bytes.size() < limit) {
        const qint64 hint = std::clamp<qint64>(device.bytesAvailable(), 4096, 1 << 20);
        const QByteArray chunk = device.read(std::min<qint64>(hint, limit - bytes.size()));
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    return bytes;
}

bool openRegularFile(QFile& file, const QString& path, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = QLatin1String("Cannot read ") + QDir::toNativeSeparators(path) + QLatin1String(": ") + why;
        return false;
    };
    // Opened without blocking, so a named pipe with no writer cannot hold
    // the program; only then is the kind of file looked at, on the file
    // actually opened.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(QLatin1String("not a regular file"));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file.setFileName(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    return true;
}

namespace {

// Reads the regular file open on `fd` (of `size` bytes when looked at) to
// its end, at most `maxBytes`: with plain reads into one buffer, for every
// file the program reads comes through here.
BytesRead readOpenFile(int fd, qint64 size, const QString& path, qint64 maxBytes)
{
    BytesRead r;
    const auto tooLarge = [&] { r.error = QLatin1String("File too large: ") + QDir::toNativeSeparators(path); };
    if (size > maxBytes) {
        tooLarge();
        return r;
    }
    // One more byte than the file holds, so that its end is seen at once
    // when it has not grown meanwhile.
    QByteArray bytes(qsizetype(std::max<qint64>(size, 0)) + 1, Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes) {
                tooLarge();
                return r;
            }
            bytes.resize(qsizetype(std::min<qint64>(filled * 2, maxBytes + 1)));
        }
        const ssize_t n = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            r.error = errnoText(QStringLiteral("Cannot read"), path);
            return r;
        }
        if (n == 0)
            break;
        filled += n;
    }
    if (filled > maxBytes) {
        tooLarge();
        return r;
    }
    bytes.truncate(qsizetype(filled));
    r.bytes = std::move(bytes);
    r.ok = true;
    return r;
}

// The file at `path` opened for reading, without blocking, so that a named
// pipe with no writer cannot hold the program: its descriptor and size.
struct OpenedFile {
    enum class Outcome { Open, NotOpened, NotRegular } outcome = Outcome::NotOpened;
    int fd = -1;  // closed with the struct
    qint64 size = 0;
    int error = 0; // errno of a file that could not be opened

    explicit OpenedFile(const QString& path)
    {
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            error = errno;
            return;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            outcome = Outcome::NotRegular;
            return;
        }
        outcome = Outcome::Open;
        size = st.st_size;
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    ~OpenedFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

BytesRead readFileBytes(const QString& path, qint64 maxBytes)
{
    const OpenedFile file(path);
    if (file.outcome == OpenedFile::Outcome::Open)
        return readOpenFile(file.fd, file.size, path, maxBytes);
    BytesRead r;
    if (file.outcome == OpenedFile::Outcome::NotOpened)
        r.error = errnoText(QStringLiteral("Cannot read"), path, file.error);
    else
        r.error =
            QLatin1String("Cannot read ") + QDir::toNativeSeparators(path) + QLatin1String(": not a regular file");
    return r;
}

ReadResult readTextFile(const QString& path, qint64 maxBytes)
{
    ReadResult r;
    const OpenedFile file(path);
    if (file.outcome == OpenedFile::Outcome::NotOpened) {
        // Missing, or there but not to be read.
        struct stat st {};
        r.exists = ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
    } else {
        r.exists = file.outcome == OpenedFile::Outcome::Open; // a folder, a pipe or a device is no file to read
    }
    if (!r.exists) {
        r.error = QLatin1String("File not found: ") + QDir::toNativeSeparators(path);
        return r;
    }
    if (file.outcome == OpenedFile::Outcome::NotOpened) {
        r.error = errnoText(QStringLiteral("Cannot read"), path, file.error);
        return r;
    }
    const BytesRead read = readOpenFile(file.fd, file.size, path, maxBytes);
    if (!read.ok) {
        r.error = read.error;
        return r;
    }
    r.text = decodeText(read.bytes);
    r.ok = true;
    return r;
}

QStringList splitLines(const QString& text)
{
    // Every file the program reads line by line comes through here: the
    // characters are read in place, and most are told apart by one test.
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i];
        if (c > u'\r')
            continue;
        if (c == u'\n' || c == u'\r') {
            lines.append(QString(text.constData() + start, i - start));
            if (c == u'\r' && i + 1 < n && chars[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(QString(text.constData() + start, n - start));
    return lines;
}

namespace {

// Removes the files of `dir` named as `name` matches that nobody holds and
// that were last written kLeftoverAgeSeconds ago or more. A writer holds an
// exclusive lock on its temporary file from creation to rename, so one that
// can be locked and is some seconds old belongs to a writer that is gone.
void sweep(const QString& dir, const QString& glob, const QRegularExpression& name)
{
    const QStringList candidates = QDir(dir).entryList({glob}, QDir::Files | QDir::Hidden | QDir::System);
    const time_t now = ::time(nullptr);
    for (const QString& entry : candidates) {
        if (!name.match(entry).hasMatch())
            continue;
        const QByteArray full = QFile::encodeName(dir + QLatin1Char('/') + entry);
        const int fd = ::open(full.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime >= kLeftoverAgeSeconds
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(full.constData());
        ::close(fd);
    }
}

// The suffix mkostemp() puts on the program's temporary names.
const QString kTemporarySuffix = QStringLiteral("[A-Za-z0-9]{6}");

} // namespace

void removeLeftoverTemporaries(const QString& dir, const QString& fileName)
{
    // A save killed before its rename leaves ".NAME.tmp-XXXXXX" behind.
    const QRegularExpression exact(QLatin1String("^") + QRegularExpression::escape(QLatin1Char('.') + fileName)
                                   + QLatin1String("\\.tmp-") + kTemporarySuffix + QLatin1String("$"));
    sweep(dir, QLatin1Char('.') + fileName + QLatin1String(".tmp-??????"), exact);
}

static QStringList leftoverFolders(const QString& folder)
{
    // The program folder itself (the settings files), Data and its
    // Calendars, DIAGNOSTICS and the month folders of On This Day: the only
    // places the program saves files in. Other folders, and other files of these, are never looked at.
    QStringList folders{folder};
    const QDir top(folder);
    const QStringList subfolders = top.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& sub : subfolders) {
        if (sub.compare(QLatin1String("Data"), Qt::CaseInsensitive) == 0) {
            folders << top.filePath(sub);
            // The kept copies of subscribed calendars.
            const QDir data(top.filePath(sub));
            for (const QString& inData : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
                if (inData.compare(QLatin1String("Calendars"), Qt::CaseInsensitive) == 0)
                    folders << data.filePath(inData);
        } else if (sub.compare(QLatin1String("DIAGNOSTICS"), Qt::CaseInsensitive) == 0) {
            folders << top.filePath(sub);
        } else if (sub.compare(QLatin1String("On This Day"), Qt::CaseInsensitive) == 0) {
            const QDir days(top.filePath(sub));
            static const QRegularExpression month(QStringLiteral("^\\d{3} - \\d{3} [A-Za-z]+$"));
            for (const QString& m : days.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
                if (month.match(m).hasMatch())
                    folders << days.filePath(m);
        }
    }
    return folders;
}

void removeLeftovers(const QString& folder)
{
    // ".NAME.tmp-XXXXXX" of killed saves and ".NAME.chg-XXXXXX" of changes
    // of several files killed before their journal was written (the ones
    // a journal names are dealt with by completeUnfinishedChanges first).
    static const QRegularExpression tmp(QLatin1String("^\\..+\\.tmp-") + kTemporarySuffix + QLatin1String("$"));
    static const QRegularExpression chg(QLatin1String("^\\..+\\.chg-") + kTemporarySuffix + QLatin1String("$"));
    for (const QString& dir : leftoverFolders(folder)) {
        sweep(dir, QStringLiteral(".*.tmp-??????"), tmp);
        sweep(dir, QStringLiteral(".*.chg-??????"), chg);
    }
}

namespace {

// A new version of one file, written and synced beside it, not yet renamed.
struct PreparedFile {
    QString path;   // as the caller named it
    QString target; // the file replaced (the end of its symbolic links)
    QByteArray tmpName;
    int fd = -1;
};

// Why an existing file must not be replaced: the user made it read-only, or
// it is larger than any data file the program reads whole (so what would
// replace it was made without its contents). Empty when it may be replaced.
QString replaceRefusal(const QString& path, const struct stat& st)
{
    const QString shown = QDir::toNativeSeparators(path);
    if ((st.st_mode & 0222) == 0)
        return shown + QLatin1String(" is read-only; nothing was changed.");
    if (st.st_size > kMaxTextFileBytes)
        return shown + QStringLiteral(" is too large to be read whole (%1 MB, more than %2 MB), so it is not "
                                      "written over; nothing was changed.")
                           .arg(st.st_size / (1024 * 1024))
                           .arg(kMaxTextFileBytes / (1024 * 1024));
    return {};
}

void discard(PreparedFile& f)
{
    if (f.fd >= 0) {
        ::close(f.fd);
        ::unlink(f.tmpName.constData());
        f.fd = -1;
    }
}

QString prepare(PreparedFile& f, const QByteArray& bytes, int newMode = -1, const char* kind = ".tmp-")
{
    // A symbolic link is saved through: its target is replaced, beside the
    // target, and the link stays.
    f.target = saveTarget(f.path);
    const QByteArray targetName = QFile::encodeName(f.target);
    struct stat old {};
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return QLatin1String("Cannot write ") + QDir::toNativeSeparators(f.path)
               + QLatin1String(": a folder or other non-file is in the way");
    if (exists)
        if (QString refusal = replaceRefusal(f.path, old); !refusal.isEmpty())
            return refusal;
    const QFileInfo info(f.target);
    f.tmpName = QFile::encodeName(info.absolutePath() + QLatin1String("/.") + info.fileName()
                                  + QLatin1String(kind) + QLatin1String("XXXXXX"));
    f.fd = ::mkostemp(f.tmpName.data(), O_CLOEXEC);
    if (f.fd < 0)
        return errnoText(QStringLiteral("Cannot write"), f.path);
    // Marks the temporary file as in use while this process lives.
    ::flock(f.fd, LOCK_EX);

    // Keep the permissions of the file being replaced; new files hold the
    // user's data and are the user's alone (0600, less the umask).
    mode_t mode = 0600;
    if (newMode >= 0) {
        mode = mode_t(newMode) & 07777;
    } else if (exists) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::fchmod(f.fd, mode);

    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(f.fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const QString err = errnoText(QStringLiteral("Cannot write"), f.path);
            discard(f);
            return err;
        }
        data += n;
        left -= n;
    }
    if (::fsync(f.fd) != 0) {
        const QString err = errnoText(QStringLiteral("Cannot write"), f.path);
        discard(f);
        return err;
    }
    return {};
}

// Renames the prepared file into place. The temporary file's lock is held
// until the rename is done, so a sweep by another writer never takes it for
// a leftover; when this process holds the file's lock, the lock moves on to
// the new file.
QString commit(PreparedFile& f)
{
    if (::rename(f.tmpName.constData(), QFile::encodeName(f.target).constData()) != 0) {
        const QString err = errnoText(QStringLiteral("Cannot replace"), f.path);
        discard(f);
        return err;
    }
    if (!detail::handOverLock(f.target, f.fd))
        ::close(f.fd);
    f.fd = -1;
    return {};
}

void syncFolder(const QString& dir)
{
    const int dfd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

void finish(const PreparedFile& f)
{
    const QFileInfo info(f.target);
    removeLeftoverTemporaries(info.absolutePath(), info.fileName());
    syncFolder(info.absolutePath());
}

} // namespace

QString replaceRefusal(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(saveTarget(path)).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return replaceRefusal(path, st);
}

QString writeFileAtomic(const QString& path, const QByteArray& bytes, int mode)
{
    PreparedFile f{path, {}, {}, -1};
    if (QString err = prepare(f, bytes, mode); !err.isEmpty())
        return err;
    if (QString err = commit(f); !err.isEmpty())
        return err;
    finish(f);
    return {};
}

bool makePrivateFolder(const QString& folder)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo(path).isDir())
        return true;
    // The missing folders, outermost first.
    QStringList missing;
    for (QString p = path; !p.isEmpty() && !QFileInfo::exists(p); p = QFileInfo(p).path()) {
        missing.prepend(p);
        if (QFileInfo(p).path() == p)
            break;
    }
    for (const QString& p : missing) {
        const QByteArray name = QFile::encodeName(p);
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return QFileInfo(path).isDir();
}

QString writeFilesAtomic(const std::vector<std::pair<QString, QByteArray>>& files, int* failed)
{
    if (failed)
        *failed = -1;
    // One file needs no journal: its rename is the whole change.
    const bool journaled = files.size() > 1;
    std::vector<PreparedFile> prepared(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        prepared[i].path = files[i].first;
        if (QString err = prepare(prepared[i], files[i].second, -1, journaled ? ".chg-" : ".tmp-"); !err.isEmpty()) {
            for (size_t j = 0; j < i; ++j)
                discard(prepared[j]);
            if (failed)
                *failed = int(i);
            return err;
        }
    }
    // What each file held before, to put back when a later rename fails.
    std::vector<std::optional<QByteArray>> before(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        QFile old(prepared[i].target);
        if (!old.exists())
            continue;
        if (!old.open(QIODevice::ReadOnly)) {
            const QString err = QLatin1String("Cannot read ") + QDir::toNativeSeparators(prepared[i].path)
                                + QLatin1String(": ") + old.errorString();
            for (PreparedFile& f : prepared)
                discard(f);
            if (failed)
                *failed = int(i);
            return err;
        }
        before[i] = old.readAll();
    }
    // The renames are recorded before the first one is made, so that a
    // writer killed between two of them leaves a change the next start
    // completes instead of a mix of old and new files.
    detail::ChangeJournal journal;
    if (journaled) {
        std::vector<std::pair<QByteArray, QByteArray>> renames;
        for (const PreparedFile& f : prepared)
            renames.emplace_back(f.tmpName, QFile::encodeName(f.target));
        QString folder = changeJournalFolder();
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = QFileInfo(prepared.front().target).absolutePath();
        if (QString err = journal.begin(folder, renames); !err.isEmpty()) {
            for (PreparedFile& f : prepared)
                discard(f);
            if (failed)
                *failed = 0;
            return err;
        }
        detail::ChangeJournal::stepDone(0);
    }
    for (size_t i = 0; i < prepared.size(); ++i) {
        const QString err = commit(prepared[i]);
        if (err.isEmpty()) {
            if (journaled)
                detail::ChangeJournal::stepDone(int(i) + 1);
            continue;
        }
        for (size_t j = i + 1; j < prepared.size(); ++j)
            discard(prepared[j]);
        for (size_t j = i; j-- > 0;) {
            if (before[j])
                (void)writeFileAtomic(prepared[j].target, *before[j]);
            else
                ::unlink(QFile::encodeName(prepared[j].target).constData());
        }
        journal.end();
        if (failed)
            *failed = int(i);
        return err;
    }
    for (const PreparedFile& f : prepared)
        finish(f);
    journal.end();
    return {};
}

QString keptCopyPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > slash + 1 ? path.left(dot) : path;
    return stem + QLatin1String(".BAK");
}

QString keepCopy(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    const QString failed = QLatin1String("Cannot keep a copy of ") + QDir::toNativeSeparators(path);
    // A file that may not be replaced needs no copy, and one too large to
    // read is not read into memory to make one: the save is refused here.
    if (struct stat st {}; ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
        if (QString refusal = replaceRefusal(path, st); !refusal.isEmpty())
            return refusal;
    QFile source;
    if (QString why; !openRegularFile(source, path, &why))
        return failed + QLatin1String(": ") + why;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return failed + QLatin1String(": ") + source.errorString();
    struct stat st {};
    // The copy stays writable by its owner, so that the next copy may replace it.
    const int mode = ::fstat(source.handle(), &st) == 0 ? int((st.st_mode & 07777) | S_IWUSR) : -1;
    source.close();

    const QString target = keptCopyPath(path);
    QFile earlier(target);
    if (earlier.exists()) {
        if (earlier.open(QIODevice::ReadOnly) && earlier.readAll() == bytes && earlier.error() == QFileDevice::NoError)
            return {};
        earlier.close();
        // The earlier copy may hold what the new one lacks: it moves down
        // one place (".BAK" to ".BAK1" ...) and the oldest of the few kept
        // copies goes.
        for (int n = kKeptCopies - 1; n >= 1; --n) {
            const QString from = n == 1 ? target : target + QString::number(n - 1);
            const QString to = target + QString::number(n);
            if (QFileInfo::exists(from)
                && std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
                return failed + QLatin1String(": ") + QString::fromLocal8Bit(std::strerror(errno));
        }
    }
    if (const QString err = writeFileAtomic(target, bytes, mode); !err.isEmpty())
        return failed + QLatin1String(": ") + err;
    return {};
}

QString writeTextFileAtomic(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes.append(line.toUtf8());
        bytes.append("\r\n", 2);
    }
    return writeFileAtomic(path, bytes);
}

} // namespace platform
