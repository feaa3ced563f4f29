#include "platform/system_info.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QStringList>

#include <algorithm>
#include <set>

namespace platform {

namespace {

QString readSmallFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // These files are a few kilobytes; more is not one of them.
    return QString::fromUtf8(f.read(1 << 20));
}

// A value of an os-release line: quoted with ' or ", backslash escapes inside "".
QString unquoted(const QString& raw)
{
    const QString v = raw.trimmed();
    if (v.size() >= 2 && v.front() == QLatin1Char('\'') && v.back() == QLatin1Char('\''))
        return v.mid(1, v.size() - 2);
    if (v.size() >= 2 && v.front() == QLatin1Char('"') && v.back() == QLatin1Char('"')) {
        QString out;
        const QString inner = v.mid(1, v.size() - 2);
        for (qsizetype i = 0; i < inner.size(); ++i) {
            if (inner[i] == QLatin1Char('\\') && i + 1 < inner.size())
                ++i;
            out += inner[i];
        }
        return out;
    }
    return v;
}

} // namespace

QString SystemNameOf(const QString& osRelease)
{
    QString pretty, name, version;
    for (const QString& line : osRelease.split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = unquoted(line.mid(eq + 1)).simplified();
        if (key == QLatin1String("PRETTY_NAME"))
            pretty = value;
        else if (key == QLatin1String("NAME"))
            name = value;
        else if (key == QLatin1String("VERSION"))
            version = value;
    }
    if (!pretty.isEmpty())
        return pretty;
    if (!name.isEmpty())
        return version.isEmpty() ? name : name + QLatin1Char(' ') + version;
    return QStringLiteral("Linux");
}

QString SystemName()
{
    QString text = readSmallFile(QStringLiteral("/etc/os-release"));
    if (text.isEmpty())
        text = readSmallFile(QStringLiteral("/usr/lib/os-release"));
    return SystemNameOf(text);
}

QString ProcessorOf(const QString& cpuinfo)
{
    QString model;
    int processors = 0;
    for (const QString& line : cpuinfo.split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        const QString key = line.left(colon).trimmed();
        if (key == QLatin1String("processor"))
            ++processors;
        else if (model.isEmpty() && (key == QLatin1String("model name") || key == QLatin1String("Model")))
            model = line.mid(colon + 1).simplified();
    }
    if (model.isEmpty())
        return {};
    return processors > 1 ? model + QStringLiteral(", %1 processors").arg(processors) : model;
}

QString Processor()
{
    return ProcessorOf(readSmallFile(QStringLiteral("/proc/cpuinfo")));
}

qint64 MemoryTotalBytesOf(const QString& meminfo)
{
    for (const QString& line : meminfo.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("MemTotal:")))
            continue;
        const QStringList parts = line.mid(9).simplified().split(QLatin1Char(' '));
        bool ok = false;
        const qint64 value = parts.value(0).toLongLong(&ok);
        if (!ok || value < 0)
            return 0;
        const QString unit = parts.value(1).toLower();
        if (unit == QLatin1String("kb"))
            return value * 1024;
        if (unit == QLatin1String("mb"))
            return value * 1024 * 1024;
        return value;
    }
    return 0;
}

qint64 MemoryTotalBytes()
{
    return MemoryTotalBytesOf(readSmallFile(QStringLiteral("/proc/meminfo")));
}

namespace {

bool isLocalFileSystem(const QByteArray& type)
{
    static const std::set<QByteArray> kSkipped = {
        "tmpfs",  "devtmpfs", "proc",     "sysfs",     "cgroup",     "cgroup2",    "devpts",   "mqueue",
        "debugfs", "tracefs", "securityfs", "pstore",  "bpf",        "configfs",   "fusectl",  "hugetlbfs",
        "autofs", "binfmt_misc", "efivarfs", "ramfs",  "overlay",    "squashfs",   "nsfs",     "rpc_pipefs",
        "nfs",    "nfs4",     "cifs",     "smb3",      "smbfs",      "sshfs",      "fuse.sshfs", "fuse.gvfsd-fuse",
        "fuse.portal", "9p",  "iso9660",  "udf",       "none"};
    return !type.isEmpty() && !kSkipped.count(type) && !type.startsWith("fuse.snapfuse");
}

// The kernel's removable flag of a block device ("/dev/sdb1" -> /sys/block/sdb/removable).
bool deviceRemovable(const QByteArray& device)
{
    if (!device.startsWith("/dev/"))
        return false;
    const QString name = QFileInfo(QString::fromLocal8Bit(device)).canonicalFilePath().section(QLatin1Char('/'), -1);
    QString disk = name;
    while (!disk.isEmpty() && !QFileInfo::exists(QStringLiteral("/sys/block/") + disk))
        disk.chop(1);
    if (disk.isEmpty())
        return false;
    return readSmallFile(QStringLiteral("/sys/block/") + disk + QStringLiteral("/removable")).trimmed() ==
           QLatin1String("1");
}

QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

std::vector<Volume> LocalVolumes()
{
    std::vector<Volume> out;
    std::set<QByteArray> devices;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (!isLocalFileSystem(s.fileSystemType()) || devices.count(s.device()))
            continue;
        devices.insert(s.device());
        Volume v;
        v.root = withSlash(s.rootPath());
        if (s.isValid() && s.isReady()) {
            v.total = std::max<qint64>(0, s.bytesTotal());
            v.free = std::max<qint64>(0, s.bytesAvailable());
        }
        v.removable = v.root.startsWith(QLatin1String("/media/")) || v.root.startsWith(QLatin1String("/run/media/")) ||
                      deviceRemovable(s.device());
        out.push_back(v);
    }
    return out;
}

QString FirstRemovableVolume()
{
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid() || !s.isReady() || s.isReadOnly() || !isLocalFileSystem(s.fileSystemType()))
            continue;
        const QString root = withSlash(s.rootPath());
        if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/")) ||
            (root != QLatin1String("/") && deviceRemovable(s.device())))
            return root;
    }
    return {};
}

bool MousePresentOf(const QString& inputDevices)
{
    for (const QString& line : inputDevices.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("H: Handlers=")))
            continue;
        const QStringList handlers = line.mid(12).simplified().split(QLatin1Char(' '));
        for (const QString& h : handlers)
            if (h.startsWith(QLatin1String("mouse")))
                return true;
    }
    return false;
}

bool MousePresent()
{
    return MousePresentOf(readSmallFile(QStringLiteral("/proc/bus/input/devices")));
}

int SoundCardCountOf(const QString& asoundCards)
{
    // Each card's first line starts with its number: " 0 [PCH            ]: HDA-Intel - ..."
    int count = 0;
    for (const QString& line : asoundCards.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.isEmpty() || !t.front().isDigit())
            continue;
        qsizetype i = 0;
        while (i < t.size() && t[i].isDigit())
            ++i;
        if (t.mid(i).trimmed().startsWith(QLatin1Char('[')))
            ++count;
    }
    return count;
}

int SoundCardCount()
{
    return SoundCardCountOf(readSmallFile(QStringLiteral("/proc/asound/cards")));
}

QString DefaultPrinterOf(const QStringList& lpoptionsTexts)
{
    for (const QString& text : lpoptionsTexts) {
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const QStringList parts = line.simplified().split(QLatin1Char(' '));
            if (parts.size() >= 2 && parts[0].compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0)
                return parts[1].section(QLatin1Char('/'), 0, 0);
        }
    }
    return {};
}

QString DefaultPrinter()
{
    const QString fromFiles = DefaultPrinterOf({readSmallFile(QDir::homePath() + QStringLiteral("/.cups/lpoptions")),
                                                readSmallFile(QStringLiteral("/etc/cups/lpoptions"))});
    if (!fromFiles.isEmpty())
        return fromFiles;
    return qEnvironmentVariable("PRINTER");
}

QStringList OpticalDrives()
{
    QStringList out;
    const QStringList names = QDir(QStringLiteral("/sys/block")).entryList({QStringLiteral("sr*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& n : names)
        out.append(QStringLiteral("/dev/") + n);
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return out;
}

} // namespace platform
