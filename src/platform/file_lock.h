#pragma once
// Advisory locks that keep two programs from changing one data file at once,
// and the stamp that tells whether a file changed since it was read.
//
// A read-change-write of a data file holds the file's lock from before the
// read until after the write, so a second writer waits for the first and then
// reads its result. The lock is an flock() on the file itself. Saves replace
// a file by renaming a new one over it, so once the lock is granted the path
// is looked at again, and when it names another file by then, that file is
// locked instead. A path with no file yet locks its folder, until a save
// creates the file. Locks are counted within the process: taking a lock the
// process already holds returns at once, so a writer may lock a file that
// its caller has locked for the whole cycle.

#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace platform {

// How long a lock is waited for before the change is given up with a message.
inline constexpr int kLockWaitMs = 30000;

class FileLock {
public:
    // Locks `path` (its target when it is a symbolic link).
    explicit FileLock(const QString& path, int waitMs = kLockWaitMs);
    // Locks every path, always in the same order, so that two holders of
    // overlapping sets never wait for each other.
    explicit FileLock(const QStringList& paths, int waitMs = kLockWaitMs);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    [[nodiscard]] bool locked() const { return m_error.isEmpty(); }
    // Why a lock could not be taken ("... is in use by another program").
    [[nodiscard]] const QString& error() const { return m_error; }

private:
    void take(const QStringList& paths, int waitMs);
    QStringList m_held; // lock keys of this holder
    QString m_error;
};

// The file a save of `path` replaces: the path itself, or the file its
// symbolic links lead to (which may not exist yet).
[[nodiscard]] QString saveTarget(const QString& path);

// What identifies one version of a file on disk. Every save renames a new
// file into place, so a save by anyone changes the stamp.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
[[nodiscard]] FileStamp fileStamp(const QString& path);

namespace detail {
// Called by a save that renamed the temporary file `fd` over `target`: when
// this process holds the lock of `target`, the lock moves to the new file
// (whose descriptor already holds an exclusive flock) and true is returned;
// the descriptor then belongs to the lock.
bool handOverLock(const QString& target, int fd);
} // namespace detail

} // namespace platform
