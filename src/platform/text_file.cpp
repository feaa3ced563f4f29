#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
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

QString errnoText(const QString& what, const QString& path)
{
    return what + QLatin1String(" ") + QDir::toNativeSeparators(path) + QLatin1String(": ")
           + QString::fromLocal8Bit(std::strerror(errno));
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

BytesRead readFileBytes(const QString& path, qint64 maxBytes)
{
    BytesRead r;
    QFile f;
    if (!openRegularFile(f, path, &r.error))
        return r;
    if (f.size() > maxBytes) {
        r.error = QLatin1String("File too large: ") + QDir::toNativeSeparators(path);
        return r;
    }
    QByteArray bytes = readUpTo(f, maxBytes + 1);
    if (bytes.size() > maxBytes) {
        r.error = QLatin1String("File too large: ") + QDir::toNativeSeparators(path);
        return r;
    }
    if (f.error() != QFileDevice::NoError) {
        r.error = QLatin1String("Cannot read ") + QDir::toNativeSeparators(path) + QLatin1String(": ")
                  + f.errorString();
        return r;
    }
    r.bytes = std::move(bytes);
    r.ok = true;
    return r;
}

ReadResult readTextFile(const QString& path, qint64 maxBytes)
{
    ReadResult r;
    QFileInfo info(path);
    r.exists = info.exists() && info.isFile();
    if (!r.exists) {
        r.error = QLatin1String("File not found: ") + QDir::toNativeSeparators(path);
        return r;
    }
    const BytesRead read = readFileBytes(path, maxBytes);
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
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

void removeLeftoverTemporaries(const QString& dir, const QString& fileName)
{
    // A save killed before its rename leaves ".NAME.tmp-XXXXXX" behind. A
    // writer holds an exclusive lock on its temporary file from creation to
    // rename, so one that can be locked and was last written some seconds ago
    // belongs to a writer that is gone.
    const QStringList leftovers = QDir(dir).entryList(
        {QLatin1Char('.') + fileName + QLatin1String(".tmp-??????")}, QDir::Files | QDir::Hidden | QDir::System);
    const time_t now = ::time(nullptr);
    for (const QString& name : leftovers) {
        const QByteArray full = QFile::encodeName(dir + QLatin1Char('/') + name);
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

QString writeFileAtomic(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return QLatin1String("Cannot write ") + QDir::toNativeSeparators(path)
               + QLatin1String(": a folder or other non-file is in the way");
    const QString dir = info.absolutePath();
    const QByteArray tmpl = QFile::encodeName(dir + QLatin1String("/.") + info.fileName()
                                              + QLatin1String(".tmp-XXXXXX"));
    QByteArray tmpName = tmpl;
    const int fd = ::mkostemp(tmpName.data(), O_CLOEXEC);
    if (fd < 0)
        return errnoText(QStringLiteral("Cannot write"), path);
    // Marks the temporary file as in use while this process lives.
    ::flock(fd, LOCK_EX);

    // Keep the permissions of the file being replaced; new files get 0644
    // less the umask, as an ordinary open() would.
    mode_t mode = 0644;
    if (info.exists()) {
        mode = 0;
        const QFileDevice::Permissions p = info.permissions();
        if (p & QFileDevice::ReadOwner) mode |= 0400;
        if (p & QFileDevice::WriteOwner) mode |= 0200;
        if (p & QFileDevice::ReadGroup) mode |= 0040;
        if (p & QFileDevice::WriteGroup) mode |= 0020;
        if (p & QFileDevice::ReadOther) mode |= 0004;
        if (p & QFileDevice::WriteOther) mode |= 0002;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::fchmod(fd, mode);

    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const QString err = errnoText(QStringLiteral("Cannot write"), path);
            ::close(fd);
            ::unlink(tmpName.constData());
            return err;
        }
        data += n;
        left -= n;
    }
    if (::fsync(fd) != 0) {
        const QString err = errnoText(QStringLiteral("Cannot write"), path);
        ::close(fd);
        ::unlink(tmpName.constData());
        return err;
    }
    // The lock is held until the rename is done, so a sweep by another
    // writer never takes this file for a leftover.
    if (::rename(tmpName.constData(), QFile::encodeName(path).constData()) != 0) {
        const QString err = errnoText(QStringLiteral("Cannot replace"), path);
        ::close(fd);
        ::unlink(tmpName.constData());
        return err;
    }
    ::close(fd);
    removeLeftoverTemporaries(dir, info.fileName());
    const int dfd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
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
