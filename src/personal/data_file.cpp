#include "personal/data_file.h"

#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace personal {

QString ToStoredLine(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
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
    out.replace(QChar(kLineBreakMark), QLatin1Char('\n'));
    return out;
}

QString KeptCopyPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > slash + 1 ? path.left(dot) : path;
    return stem + QLatin1String(".BAK");
}

QString KeepCopy(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    const QString target = KeptCopyPath(path);
    QTemporaryFile tmp(info.absolutePath() + QLatin1String("/.keep-XXXXXX"));
    if (!tmp.open())
        return QLatin1String("Cannot keep a copy of ") + QDir::toNativeSeparators(path) + QLatin1String(": ")
               + tmp.errorString();
    QFile source;
    if (QString why; !platform::openRegularFile(source, path, &why))
        return QLatin1String("Cannot keep a copy of ") + QDir::toNativeSeparators(path) + QLatin1String(": ") + why;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            break;
        if (tmp.write(chunk) != chunk.size())
            return QLatin1String("Cannot keep a copy of ") + QDir::toNativeSeparators(path) + QLatin1String(": ")
                   + tmp.errorString();
    }
    if (source.error() != QFileDevice::NoError || !tmp.flush())
        return QLatin1String("Cannot keep a copy of ") + QDir::toNativeSeparators(path);
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return QLatin1String("Cannot keep a copy of ") + QDir::toNativeSeparators(path) + QLatin1String(" as ")
               + QDir::toNativeSeparators(target);
    tmp.setAutoRemove(false);
    return {};
}

BatchWriteResult WriteTextFilesAtomic(const std::vector<std::pair<QString, QStringList>>& files)
{
    BatchWriteResult result;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    QString lastFolder;
    for (const auto& [path, lines] : files) {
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
        QByteArray tmpName = QFile::encodeName(info.absolutePath() + QLatin1String("/.") + info.fileName()
                                               + QLatin1String(".tmp-XXXXXX"));
        const int fd = ::mkstemp(tmpName.data());
        if (fd < 0) {
            result.error = QLatin1String("Cannot write ") + QDir::toNativeSeparators(path) + QLatin1String(": ")
                           + QString::fromLocal8Bit(std::strerror(errno));
            break;
        }
        ::fchmod(fd, 0666 & ~mask);
        const char* data = bytes.constData();
        qsizetype left = bytes.size();
        bool ok = true;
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
        ok = ::close(fd) == 0 && ok;
        if (!ok || std::rename(tmpName.constData(), QFile::encodeName(path).constData()) != 0) {
            result.error = QLatin1String("Cannot write ") + QDir::toNativeSeparators(path) + QLatin1String(": ")
                           + QString::fromLocal8Bit(std::strerror(errno));
            ::unlink(tmpName.constData());
            break;
        }
        lastFolder = info.absolutePath();
        ++result.written;
    }
    if (!lastFolder.isEmpty()) {
        const int dfd = ::open(QFile::encodeName(lastFolder).constData(), O_RDONLY | O_DIRECTORY);
        if (dfd >= 0) {
            ::syncfs(dfd);
            ::close(dfd);
        }
    }
    return result;
}

} // namespace personal
