/*
 * Replaces several files of one folder so that each changes whole. Every file first goes to a
 * hidden temporary from mkstemp, and the folder's file system is synced once. The temporaries are
 * then renamed over their targets in order, and the folder is fsynced. On failure it returns the
 * errno text prefixed by the file or folder, after unlinking the temporaries not yet renamed.
 */
#include "platform/bulk_write.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString why(const QString& what)
{
    // Callers invoke this right after the failing call and before any cleanup, since unlink or
    // close could overwrite errno.
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte write is treated as failure too, so the loop cannot spin forever.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

QString writeFolderFiles(const QString& folder, const std::vector<std::pair<QString, QByteArray>>& files)
{
    // An empty list succeeds without touching the disk.
    if (files.empty())
        return {};
    const QByteArray dir = QFile::encodeName(folder);
    std::vector<std::pair<QByteArray, QByteArray>> renames; // temporary -> target
    auto dropTemporaries = [&renames] {
        for (const auto& [temporary, target] : renames)
            ::unlink(temporary.constData());
    };
    for (const auto& [name, bytes] : files) {
        const QByteArray target = dir + '/' + QFile::encodeName(name);
        QByteArray temporary = dir + "/." + QFile::encodeName(name) + ".bulk-XXXXXX";
        // mkstemp fills in the X's in place, so temporary then holds the real name that is
        // unlinked or renamed.
        const int fd = ::mkstemp(temporary.data());
        if (fd < 0) {
            const QString reason = why(name);
            dropTemporaries();
            return reason;
        }
        ::fchmod(fd, 0600);
        const bool ok = writeAll(fd, bytes);
        ::close(fd);
        // Recorded before ok is checked, so a temporary that failed mid-write is removed as well.
        renames.emplace_back(temporary, target);
        if (!ok) {
            const QString reason = why(name);
            dropTemporaries();
            return reason;
        }
    }
    // One flush of the folder's file system for every new file.
    const int dirFd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        const QString reason = why(folder);
        dropTemporaries();
        return reason;
    }
    // A single syncfs stands in for one fsync per file.
    if (::syncfs(dirFd) != 0) {
        const QString reason = why(folder);
        ::close(dirFd);
        dropTemporaries();
        return reason;
    }
    for (size_t i = 0; i < renames.size(); ++i) {
        if (::rename(renames[i].first.constData(), renames[i].second.constData()) != 0) {
            const QString reason = why(QFile::decodeName(renames[i].second));
            // Only temporaries from i onward are dropped; earlier renames keep their new contents.
            for (size_t j = i; j < renames.size(); ++j)
                ::unlink(renames[j].first.constData());
            ::fsync(dirFd);
            ::close(dirFd);
            return reason;
        }
    }
    ::fsync(dirFd);
    ::close(dirFd);
    return {};
}

} // namespace platform
