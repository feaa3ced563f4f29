/*
 * Implements the helpers shared by the data files: storing multi-line text on one line and reading
 * it back, stripping control characters, writing a batch of files through temporary files and
 * renames, and a three-way line merge. ToStoredLine first drops control characters (CR and LF are
 * kept) and then turns each line break into kLineBreakMark; FromStoredLine turns each mark back
 * into LF. MergeEditedLines matches the shown lines against the edited lines and against the lines
 * on disk with a longest-common-subsequence search. Lines matched on both sides become anchors,
 * and each stretch between two anchors is settled on its own. The remaining functions only build
 * report texts.
 */
#include "personal/data_file.h"

#include "platform/file_lock.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace personal {

QString ToStoredLine(const QString& text)
{
    // The recursion goes one level deep: the cleaned text has no control characters left, so the
    // second call goes straight to the loop.
    if (HoldsControlCharacters(text, true))
        return ToStoredLine(WithoutControlCharacters(text, true));
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // CR LF counts as one break because its LF is skipped. So "a", CR, LF, "b" gives "a", one
        // mark, "b", and a lone CR or LF also gives one mark.
        if (c == QLatin1Char('\r')) {
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QChar(kLineBreakMark);
        } else if (c == QLatin1Char('\n')) {
            out += QChar(kLineBreakMark);
        } else {
            out += c;
        }
    }
    return out;
}

QString FromStoredLine(const QString& stored)
{
    QString out = stored;
    // Every pilcrow becomes LF, including one the user typed, so such a text does not read back as
    // it was typed.
    out.replace(QChar(kLineBreakMark), QLatin1Char('\n'));
    return out;
}

QString KeptCopyPath(const QString& path)
{
    return platform::keptCopyPath(path);
}

QString KeepCopy(const QString& path)
{
    return platform::keepCopy(path);
}

BatchWriteResult WriteTextFilesAtomic(const std::vector<std::pair<QString, QStringList>>& files)
{
    BatchWriteResult result;
    // The umask can only be read by setting it, so it is put back at once. It is used to give the
    // temporary file the mode a newly created file would have (0666 minus the mask), because
    // mkostemp creates it with 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    QString lastFolder;
    for (const auto& [named, lines] : files) {
        const QString path = platform::saveTarget(named);
        const QFileInfo info(path);
        if (info.exists() && !info.isFile()) {
            result.error = QLatin1String("Cannot write ") + QDir::toNativeSeparators(path)
                           + QLatin1String(": a folder or other non-file is in the way");
            break;
        }
        QByteArray bytes;
        for (const QString& line : lines) {
            bytes += line.toUtf8();
            bytes += "\r\n";
        }
        // The temporary name is hidden and sits in the target's own folder, so the rename stays on
        // one file system and replaces the old file in a single step.
        QByteArray tmpName = QFile::encodeName(info.absolutePath() + QLatin1String("/.") + info.fileName()
                                               + QLatin1String(".tmp-XXXXXX"));
        const int fd = ::mkostemp(tmpName.data(), O_CLOEXEC);
        if (fd < 0) {
            result.error = QLatin1String("Cannot write ") + QDir::toNativeSeparators(path) + QLatin1String(": ")
                           + QString::fromLocal8Bit(std::strerror(errno));
            break;
        }
        ::fchmod(fd, 0666 & ~mask);
        const char* data = bytes.constData();
        qsizetype left = bytes.size();
        bool ok = true;
        // The loop resumes after a partial write and retries after EINTR. Any other error stops it
        // and marks the file as failed.
        while (left > 0) {
            const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                ok = false;
                break;
            }
            data += n;
            left -= n;
        }
        // Synced before the rename, as every save is: a crash after the
        // rename never leaves an empty or partial day file in its place.
        ok = ok && ::fsync(fd) == 0;
        // close is called whatever happened before, so the descriptor is never leaked. Its failure
        // also fails the file.
        ok = ::close(fd) == 0 && ok;
        // On any failure the temporary file is removed, the target keeps its old content, and the
        // batch stops. Files renamed earlier in the batch stay written.
        if (!ok || std::rename(tmpName.constData(), QFile::encodeName(path).constData()) != 0) {
            result.error = QLatin1String("Cannot write ") + QDir::toNativeSeparators(path) + QLatin1String(": ")
                           + QString::fromLocal8Bit(std::strerror(errno));
            ::unlink(tmpName.constData());
            break;
        }
        lastFolder = info.absolutePath();
        ++result.written;
    }
    // This also runs after a failure, so the files already renamed are made durable. syncfs
    // flushes the whole file system that holds the last folder written.
    if (!lastFolder.isEmpty()) {
        const int dfd = ::open(QFile::encodeName(lastFolder).constData(), O_RDONLY | O_DIRECTORY);
        if (dfd >= 0) {
            ::syncfs(dfd);
            ::close(dfd);
        }
    }
    return result;
}

namespace {

// A tab never counts. CR and LF count only without `lineBreaks`. Control characters are C0 (below
// 0x20), DEL (0x7F) and C1 (0x80 to 0x9F).
bool isControl(char16_t u, bool lineBreaks)
{
    if (u == u'\t' || (lineBreaks && (u == u'\r' || u == u'\n')))
        return false;
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

} // namespace

bool HoldsControlCharacters(const QString& text, bool lineBreaks)
{
    for (const QChar c : text)
        if (isControl(c.unicode(), lineBreaks))
            return true;
    return false;
}

QString WithoutControlCharacters(const QString& text, bool lineBreaks)
{
    // Returns the text untouched when there is nothing to strip.
    if (!HoldsControlCharacters(text, lineBreaks))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!isControl(c.unicode(), lineBreaks))
            out += c;
    return out;
}

namespace {

// For each line of `a`, the line of `b` it is matched with in a longest
// common subsequence of the two, or -1.
std::vector<qsizetype> matchLines(const QStringList& a, const QStringList& b)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    // common[i][j] is the length of the longest common subsequence of a from i and b from j. The
    // extra last row and column stay 0. For a = [x, y] and b = [y], common[0][0] is 1.
    std::vector<std::vector<int>> common(size_t(n + 1), std::vector<int>(size_t(m + 1), 0));
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            common[size_t(i)][size_t(j)] = a.at(i) == b.at(j)
                                               ? common[size_t(i + 1)][size_t(j + 1)] + 1
                                               : std::max(common[size_t(i + 1)][size_t(j)], common[size_t(i)][size_t(j + 1)]);
    std::vector<qsizetype> match(size_t(n), -1);
    qsizetype i = 0;
    qsizetype j = 0;
    // Equal lines are matched. Otherwise the side whose skip keeps the longer common length steps;
    // on a tie, a's line is skipped.
    while (i < n && j < m) {
        if (a.at(i) == b.at(j)) {
            match[size_t(i)] = j;
            ++i;
            ++j;
        } else if (common[size_t(i + 1)][size_t(j)] >= common[size_t(i)][size_t(j + 1)]) {
            ++i;
        } else {
            ++j;
        }
    }
    return match;
}

} // namespace

QStringList MergeEditedLines(const QStringList& shown, const QStringList& edited, const QStringList& onDisk)
{
    // Shortcuts: with no edit by the user the disk wins, and when the disk is unchanged or already
    // equals the edit, the edit wins.
    if (edited == shown)
        return onDisk;
    if (onDisk == shown || onDisk == edited)
        return edited;
    const std::vector<qsizetype> mine = matchLines(shown, edited);
    const std::vector<qsizetype> theirs = matchLines(shown, onDisk);
    QStringList out;
    qsizetype i0 = 0;
    qsizetype j0 = 0;
    qsizetype k0 = 0;
    // Settles the stretch from the previous anchor up to, but not including, the current anchor in
    // each of the three lists.
    const auto part = [&](qsizetype i1, qsizetype j1, qsizetype k1) {
        const QStringList base = shown.mid(i0, i1 - i0);
        const QStringList own = edited.mid(j0, j1 - j0);
        const QStringList other = onDisk.mid(k0, k1 - k0);
        if (own == base) {
            out << other;
        } else if (other == base || other == own) {
            out << own;
        } else {
            out << own;
            // When both sides kept the stretch's line count, the user's lines simply replace the
            // other program's. Otherwise, lines from the other program that are in neither base
            // nor own follow. For example, base [a], own [b], other [a, c] gives b, c.
            if (!(own.size() == base.size() && other.size() == base.size())) {
                for (const QString& line : other)
                    if (!base.contains(line) && !own.contains(line))
                        out << line;
            }
        }
    };
    // Only a shown line matched in both edited and on-disk becomes an anchor. The matches rise on
    // each side, so the stretches never overlap.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const qsizetype j = mine[size_t(i)];
        const qsizetype k = theirs[size_t(i)];
        if (j < 0 || k < 0)
            continue;
        part(i, j, k);
        out << shown.at(i);
        i0 = i + 1;
        j0 = j + 1;
        k0 = k + 1;
    }
    // The stretch after the last anchor, up to the ends of all three lists.
    part(shown.size(), edited.size(), onDisk.size());
    return out;
}

QString UnreadableRecordsText(const QString& path, int count, const QString& records)
{
    const QFileInfo info(path);
    // The multi-argument arg fills %2, %3 and %4 with the record word, the path and the kept
    // copy's file name.
    return QStringLiteral("%1 %2 of %3 could not be read and are left out; the file as it is will be kept as %4 when "
                          "it is next saved.")
        .arg(count)
        .arg(records, QDir::toNativeSeparators(path), QFileInfo(KeptCopyPath(path)).fileName());
}

QString NotReadWholeText(const QString& path)
{
    return QDir::toNativeSeparators(path)
           + QLatin1String(" could not be read whole, so it is not written over; nothing was changed.");
}

QString NotAFileText(const QString& path)
{
    return QLatin1String("Cannot read ") + QDir::toNativeSeparators(path) + QLatin1String(": not a regular file");
}

} // namespace personal
