#include "platform/file_lock.h"

#include "platform/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

struct Held {
    int fd = -1; // -1: nothing to lock (the folder does not exist)
    dev_t device = 0;
    ino_t inode = 0;
    int count = 0;
};

std::mutex& registryMutex()
{
    static std::mutex m;
    return m;
}

// Locks held by this process, by save target.
std::map<QString, Held>& registry()
{
    static std::map<QString, Held> r;
    return r;
}

QString absoluteClean(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Opens what locks `target`: the file when it exists, else its folder (also
// when something other than a file is in the way: the save then says so).
// Returns -1 with errno set on failure; -2 when the folder does not exist.
int openLockable(const QString& target, struct stat& st)
{
    const QByteArray name = QFile::encodeName(target);
    if (::stat(name.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        // O_NONBLOCK: a FIFO put in place after the stat never blocks the open.
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0 && ::fstat(fd, &st) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    const QByteArray dir = QFile::encodeName(QFileInfo(target).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? -2 : -1;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True while `target` is still what `st` describes: the same file, or still
// no file when its folder was locked.
bool stillCurrent(const QString& target, const struct stat& st)
{
    struct stat now {};
    const bool isFile = ::stat(QFile::encodeName(target).constData(), &now) == 0 && S_ISREG(now.st_mode);
    if (S_ISDIR(st.st_mode))
        return !isFile;
    return isFile && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
}

QString inUseText(const QString& target)
{
    return QDir::toNativeSeparators(target)
           + QLatin1String(" is in use by another program; nothing was changed. Please try again.");
}

QString lockErrorText(const QString& target)
{
    return QLatin1String("Cannot lock ") + QDir::toNativeSeparators(target) + QLatin1String(": ")
           + QString::fromLocal8Bit(std::strerror(errno));
}

// Takes the lock of `target` for this process. Called with the registry
// mutex released (the wait may be long); returns the entry to record.
std::optional<Held> acquire(const QString& target, int waitMs, QString& error)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        struct stat st {};
        const int fd = openLockable(target, st);
        if (fd == -2)
            return Held{-1, 0, 0, 1};
        if (fd < 0) {
            error = lockErrorText(target);
            return std::nullopt;
        }
        {
            // A folder (or a file under another name) this process holds
            // already: share its lock instead of waiting for itself.
            const std::lock_guard guard(registryMutex());
            for (const auto& [key, held] : registry()) {
                if (held.fd >= 0 && held.device == st.st_dev && held.inode == st.st_ino) {
                    ::close(fd);
                    const int copy = ::fcntl(held.fd, F_DUPFD_CLOEXEC, 0);
                    return Held{copy, st.st_dev, st.st_ino, 1};
                }
            }
        }
        bool granted = false;
        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                granted = true;
                break;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) {
                error = lockErrorText(target);
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                error = inUseText(target);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!granted) {
            ::close(fd);
            return std::nullopt;
        }
        if (stillCurrent(target, st))
            return Held{fd, st.st_dev, st.st_ino, 1};
        // Replaced (or created) while waiting: lock what is there now.
        ::close(fd);
    }
}

void release(const QString& key)
{
    const std::lock_guard guard(registryMutex());
    auto it = registry().find(key);
    if (it == registry().end())
        return;
    if (--it->second.count > 0)
        return;
    if (it->second.fd >= 0)
        ::close(it->second.fd);
    registry().erase(it);
}

} // namespace

QString saveTarget(const QString& path)
{
    // A save into the shared factory copy goes to the user's own folder.
    QString current = writablePathFor(absoluteClean(path));
    if (current != absoluteClean(path))
        QDir().mkpath(QFileInfo(current).absolutePath());
    for (int hops = 0; hops < 40; ++hops) {
        const QByteArray name = QFile::encodeName(current);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(name.constData(), buffer, sizeof buffer - 1);
        if (n <= 0)
            return current;
        const QString link = QFile::decodeName(QByteArray(buffer, n));
        current = QDir::cleanPath(QDir::isAbsolutePath(link)
                                      ? link
                                      : QFileInfo(current).absolutePath() + QLatin1Char('/') + link);
    }
    return current;
}

FileStamp fileStamp(const QString& path)
{
    FileStamp s;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

FileLock::FileLock(const QString& path, int waitMs)
{
    take({path}, waitMs);
}

FileLock::FileLock(const QStringList& paths, int waitMs)
{
    take(paths, waitMs);
}

void FileLock::take(const QStringList& paths, int waitMs)
{
    QStringList targets;
    for (const QString& p : paths)
        targets << saveTarget(p);
    targets.sort();
    targets.removeDuplicates();
    for (const QString& target : targets) {
        {
            const std::lock_guard guard(registryMutex());
            auto it = registry().find(target);
            if (it != registry().end()) {
                ++it->second.count;
                m_held << target;
                continue;
            }
        }
        std::optional<Held> held = acquire(target, waitMs, m_error);
        if (!held) {
            for (const QString& key : m_held)
                release(key);
            m_held.clear();
            return;
        }
        const std::lock_guard guard(registryMutex());
        registry()[target] = *held;
        m_held << target;
    }
}

FileLock::~FileLock()
{
    for (const QString& key : m_held)
        release(key);
}

namespace detail {

bool handOverLock(const QString& target, int fd)
{
    const std::lock_guard guard(registryMutex());
    auto it = registry().find(absoluteClean(target));
    if (it == registry().end())
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    if (it->second.fd >= 0)
        ::close(it->second.fd);
    it->second.fd = fd;
    it->second.device = st.st_dev;
    it->second.inode = st.st_ino;
    return true;
}

} // namespace detail

} // namespace platform
