// Helpers shared by the fuzz targets: a program folder in a temporary
// directory, created once per process, into which each input is written
// under the name the reader opens.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace fuzz {

inline const QString& Folder()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        return dir.path();
    }();
    return path;
}

// Writes `data` to `relative` (with '/' separators) inside the folder and
// returns the full path.
inline QString Put(const QString& relative, const std::uint8_t* data, std::size_t size)
{
    const QString path = Folder() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return path;
}

inline QByteArray Bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

} // namespace fuzz
