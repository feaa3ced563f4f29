/*
 * Reads /proc/uptime and /proc/meminfo whole and hands the text to parsers that take text, so
 * tests can give their own; the Linux probes only join a read to a parse. A file that cannot be
 * opened reads as empty text, which each parser turns into nothing.
 */
#include "platform/system_probes.h"

#include "platform/system_info.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>

namespace platform {

namespace {

QString readWhole(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromLatin1(f.readAll());
}

} // namespace

std::optional<std::uint64_t> UptimeMillisecondsOf(const QString& procUptime)
{
    // The first blank-separated field: "350735.47 234388.90" gives 350735.47 seconds, about
    // 350735470 ms.
    const QString first = procUptime.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).trimmed();
    bool ok = false;
    const double seconds = first.toDouble(&ok);
    // Negative or non-finite values are refused because converting them to an unsigned integer is
    // undefined.
    if (!ok || !std::isfinite(seconds) || seconds < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(seconds * 1000.0);
}

std::optional<std::uint64_t> MemAvailableBytesOf(const QString& procMeminfo)
{
    // MultilineOption lets ^ match at every line start, since MemAvailable is not the first line
    // of the text.
    static const QRegularExpression line(QStringLiteral("^MemAvailable:\\s*(\\d+)\\s*kB"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(procMeminfo);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qulonglong kib = m.captured(1).toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    // 8011452 kB gives 8203726848 bytes.
    return static_cast<std::uint64_t>(kib) * 1024U;
}

std::optional<std::uint64_t> LinuxSystemProbes::uptimeMilliseconds() const
{
    return UptimeMillisecondsOf(readWhole(QStringLiteral("/proc/uptime")));
}

std::optional<std::uint64_t> LinuxSystemProbes::freeMemoryBytes() const
{
    return MemAvailableBytesOf(readWhole(QStringLiteral("/proc/meminfo")));
}

QStringList LinuxSystemProbes::opticalDrives() const
{
    return OpticalDrives();
}

} // namespace platform
