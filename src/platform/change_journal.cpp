#include "platform/change_journal.h"

#include "platform/file_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kHeader[] = "Orvane unfinished change";
constexpr char kEnd[] = "end";
// A journal names a few files; anything larger is not one of ours.
constexpr qint64 kMaxJournalBytes = 1 << 20;

std::mutex& folderMutex()
{
    static std::mutex m;
    return m;
}

QString& journalFolder()
{
    static QString folder;
    return folder;
}

QString errnoText(const QString& what)
{
    return what + QLatin1String(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

void syncFolderOf(const QByteArray& path)
{
    const QString dir = QFileInfo(QFile::decodeName(path)).absolutePath();
    const int dfd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// True when `temporary` is a new version the program makes for `target`:
// ".NAME.chg-XXXXXX" in the same folder as NAME.
bool isNewVersionOf(const QByteArray& temporary, const QByteArray& target)
{
    const QFileInfo t(QFile::decodeName(temporary));
    const QFileInfo f(QFile::decodeName(target));
    if (!t.isAbsolute() || !f.isAbsolute() || t.absolutePath() != f.absolutePath() || f.fileName().isEmpty())
        return false;
    const QString prefix = QLatin1Char('.') + f.fileName() + QLatin1String(".chg-");
    static const QRegularExpression suffix(QStringLiteral("^[A-Za-z0-9]{6}$"));
    return t.fileName().startsWith(prefix) && suffix.match(t.fileName().mid(prefix.size())).hasMatch();
}

struct Parsed {
    bool complete = false;
    std::vector<std::pair<QByteArray, QByteArray>> renames;
};

std::optional<Parsed> parse(const QByteArray& bytes)
{
    Parsed p;
    // Killed while the journal was being written, before its first line
    // was whole: no rename was made.
    if (bytes.size() <= qsizetype(sizeof kHeader) && QByteArray(kHeader).append('\n').startsWith(bytes))
        return p;
    // What follows the last line break is a line the kill cut short.
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.first() != kHeader)
        return std::nullopt;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        if (line == kEnd) {
            p.complete = true;
            break;
        }
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() != 2)
            return std::nullopt;
        const QByteArray temporary = QByteArray::fromPercentEncoding(parts.at(0));
        const QByteArray target = QByteArray::fromPercentEncoding(parts.at(1));
        if (!isNewVersionOf(temporary, target))
            return std::nullopt;
        p.renames.emplace_back(temporary, target);
    }
    return p;
}

bool isRegularFile(const QByteArray& path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Repairs one journal; `fd` is open on it and locked.
void repair(const QString& journal, int fd, JournalRepair& out)
{
    const QString shown = QDir::toNativeSeparators(journal);
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, n);
        if (bytes.size() > kMaxJournalBytes)
            break;
    }
    const std::optional<Parsed> parsed = bytes.size() <= kMaxJournalBytes ? parse(bytes) : std::nullopt;
    if (!parsed) {
        // Not a journal this program wrote: left alone.
        out.problems << QStringLiteral("%1 is not a record of an unfinished change and was left as it is.").arg(shown);
        return;
    }
    QStringList targets;
    for (const auto& r : parsed->renames)
        targets << QFile::decodeName(r.second);
    const FileLock lock(targets);
    if (!lock.locked()) {
        out.problems << lock.error();
        return;
    }
    bool ok = true;
    for (const auto& [temporary, target] : parsed->renames) {
        if (!isRegularFile(temporary))
            continue; // renamed before the kill, or never written
        if (parsed->complete) {
            if (::rename(temporary.constData(), target.constData()) != 0) {
                ok = false;
                out.problems << errnoText(QStringLiteral("Cannot complete the change of ")
                                          + QDir::toNativeSeparators(QFile::decodeName(target)));
                continue;
            }
        } else {
            ::unlink(temporary.constData());
        }
        syncFolderOf(target);
    }
    if (!ok)
        return; // kept, so that the next start tries again
    ::unlink(QFile::encodeName(journal).constData());
    syncFolderOf(QFile::encodeName(journal));
    if (parsed->complete)
        ++out.completed;
    else
        ++out.undone;
}

} // namespace

void setChangeJournalFolder(const QString& folder)
{
    const std::lock_guard guard(folderMutex());
    journalFolder() = folder;
}

QString changeJournalFolder()
{
    const std::lock_guard guard(folderMutex());
    return journalFolder();
}

JournalRepair completeUnfinishedChanges(const QString& folder)
{
    JournalRepair out;
    // The journals: ".changes-" and six ASCII letters or digits. The folder's
    // entries are read directly, as every command that finds its folder does
    // this; what is not a regular file is passed over below.
    QStringList entries;
    if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* e = ::readdir(dir)) {
            static constexpr char kPrefix[] = ".changes-";
            const char* raw = e->d_name;
            if (std::strncmp(raw, kPrefix, sizeof kPrefix - 1) != 0)
                continue;
            const char* tail = raw + sizeof kPrefix - 1;
            int n = 0;
            while (n < 6 && ((tail[n] >= 'A' && tail[n] <= 'Z') || (tail[n] >= 'a' && tail[n] <= 'z') ||
                             (tail[n] >= '0' && tail[n] <= '9')))
                ++n;
            if (n == 6 && tail[6] == 0)
                entries << QString::fromLatin1(raw);
        }
        ::closedir(dir);
    }
    std::sort(entries.begin(), entries.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& entry : entries) {
        const QString journal = QDir(folder).filePath(entry);
        const int fd = ::open(QFile::encodeName(journal).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            continue;
        }
        // A writer at work holds its journal's lock until its change is
        // done; its journal is gone then.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMs);
        bool locked = false;
        while (!(locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0) && (errno == EWOULDBLOCK || errno == EINTR)
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!locked) {
            out.problems << QStringLiteral("%1 is in use by another program; it was left as it is.")
                                .arg(QDir::toNativeSeparators(journal));
        } else if (::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            repair(journal, fd, out);
        }
        ::close(fd);
    }
    return out;
}

namespace detail {

ChangeJournal::~ChangeJournal()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString ChangeJournal::begin(const QString& folder, const std::vector<std::pair<QByteArray, QByteArray>>& renames)
{
    QByteArray text = QByteArray(kHeader) + '\n';
    for (const auto& [temporary, target] : renames)
        text += temporary.toPercentEncoding("/") + '\t' + target.toPercentEncoding("/") + '\n';
    text += QByteArray(kEnd) + '\n';
    m_path = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".changes-XXXXXX")));
    m_fd = ::mkostemp(m_path.data(), O_CLOEXEC);
    if (m_fd < 0)
        return errnoText(QStringLiteral("Cannot write ") + QDir::toNativeSeparators(QFile::decodeName(m_path)));
    ::flock(m_fd, LOCK_EX);
    if (!writeAll(m_fd, text) || ::fsync(m_fd) != 0) {
        const QString err = errnoText(QStringLiteral("Cannot write ") + QDir::toNativeSeparators(QFile::decodeName(m_path)));
        end();
        return err;
    }
    syncFolderOf(m_path);
    return {};
}

void ChangeJournal::stepDone(int renamesDone)
{
    static const int killAt = [] {
        bool ok = false;
        const int n = qEnvironmentVariableIntValue("ORVANE_TEST_KILL_AFTER_RENAME", &ok);
        return ok ? n : -1;
    }();
    if (killAt >= 0 && renamesDone == killAt)
        ::kill(::getpid(), SIGKILL);
}

void ChangeJournal::end()
{
    if (m_fd < 0)
        return;
    ::unlink(m_path.constData());
    ::close(m_fd);
    m_fd = -1;
}

} // namespace detail

} // namespace platform
