#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <QCryptographicHash>

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef ORVANE_FACTORY_SOURCE_DIR
#define ORVANE_FACTORY_SOURCE_DIR ""
#endif
#ifndef ORVANE_FACTORY_INSTALL_DIR
#define ORVANE_FACTORY_INSTALL_DIR ""
#endif

namespace platform {

namespace {

QString withSlash(QString path)
{
    path = QDir::cleanPath(QDir(path).absolutePath());
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

bool hasDataFolder(const QString& dir)
{
    if (dir.isEmpty())
        return false;
    const QFileInfo data(resolvePath(dir, QStringLiteral("Data")));
    return data.isDir();
}

bool isWritableDir(const QString& dir)
{
    return ::access(QFile::encodeName(dir).constData(), W_OK | X_OK) == 0;
}

QString resolveIn(const QString& folder, const QString& name);

// The Linux layout of a user's program folder: records, settings and the
// shared factory copy. Registered by resolveProgramFolder; resolvePath asks
// for the folder it is given.
struct Layout {
    QString data;    // with a trailing '/'
    QString config;  // with a trailing '/'
    QString factory; // without one; may be empty
};

std::mutex& layoutsMutex()
{
    static std::mutex m;
    return m;
}

std::vector<Layout>& layouts()
{
    static std::vector<Layout> list;
    return list;
}

void registerLayout(const Layout& layout)
{
    const std::lock_guard guard(layoutsMutex());
    for (Layout& l : layouts())
        if (l.data == layout.data) {
            l = layout;
            return;
        }
    layouts().push_back(layout);
}

std::optional<Layout> layoutOf(const QString& folder)
{
    const std::lock_guard guard(layoutsMutex());
    if (layouts().empty())
        return std::nullopt;
    const QString key = withSlash(folder);
    for (const Layout& l : layouts())
        if (l.data == key)
            return l;
    return std::nullopt;
}

QStringList nameParts(const QString& name)
{
    QString spelled = name;
    spelled.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts;
    for (const QString& p : spelled.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (p != QLatin1String(".") && p != QLatin1String(".."))
            parts << p;
    return parts;
}

// The program folder's own settings files: "*.INI" at its top.
bool isSettingsName(const QStringList& parts)
{
    return parts.size() == 1 && parts.first().endsWith(QLatin1String(".ini"), Qt::CaseInsensitive);
}

// What the user does not change: read from the factory copy until the user
// has a copy of their own.
bool isSharedName(const QStringList& parts)
{
    if (parts.isEmpty())
        return false;
    static const QStringList kFolders{QStringLiteral("Help"),
                                      QStringLiteral("Backgrounds"),
                                      QStringLiteral("Moons"),
                                      QStringLiteral("Seasons_Nature_01"),
                                      QStringLiteral("Seasons_Nature_02"),
                                      QStringLiteral("Seasons_Nature_03"),
                                      QStringLiteral("Sounds"),
                                      QStringLiteral("Backups"),
                                      QStringLiteral("OV 2003 URLs")};
    static const QStringList kFiles{QStringLiteral("TIPS.TXT"), QStringLiteral("OV5FONT.FON")};
    static const QStringList kDataFiles{
        QStringLiteral("TimeZones.TXT"), QStringLiteral("Zones.TXT"),         QStringLiteral("OTHISDAY.TXT"),
        QStringLiteral("UK.TXT"),        QStringLiteral("Europe.TXT"),        QStringLiteral("North America.TXT"),
        QStringLiteral("South America.TXT"), QStringLiteral("Africa.TXT"),    QStringLiteral("Middle East.TXT"),
        QStringLiteral("Asia.TXT"),      QStringLiteral("Australasia.TXT"),   QStringLiteral("Caribbean.TXT")};
    if (kFolders.contains(parts.first(), Qt::CaseInsensitive))
        return true;
    if (parts.size() == 1)
        return kFiles.contains(parts.first(), Qt::CaseInsensitive);
    return parts.size() == 2 && parts.first().compare(QLatin1String("Data"), Qt::CaseInsensitive) == 0 &&
           kDataFiles.contains(parts.at(1), Qt::CaseInsensitive);
}

QByteArray digestOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result();
}

// Makes `target` as `info` is: the folder, or a writable copy of the file
// unless one is there already. The reason when it cannot.
QString placeMissing(const QFileInfo& info, const QString& target)
{
    if (info.isDir())
        return QDir().mkpath(target) ? QString() : QLatin1String("Cannot create ") + target;
    if (QFileInfo::exists(target))
        return {};
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!QFile::copy(info.absoluteFilePath(), target))
        return QLatin1String("Cannot copy ") + info.absoluteFilePath() + QLatin1String(" to ") + target;
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    return {};
}

// Copies the records and settings a user's folders need from the factory
// copy, leaving what is there untouched.
QString seedUserFolders(const QString& factory, const QString& data, const QString& config)
{
    QDirIterator it(factory, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir src(factory);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString rel = src.relativeFilePath(info.absoluteFilePath());
        const QStringList parts = nameParts(rel);
        if (isSharedName(parts))
            continue;
        const QString target = (isSettingsName(parts) ? config : data) + rel;
        if (const QString err = placeMissing(info, target); !err.isEmpty())
            return err;
    }
    return {};
}

// A folder an earlier version filled with the whole factory copy: settings
// files move to the settings folder (where it has none of its own), and the
// copies of shared files that are still the factory's are dropped; every
// file the user changed stays where it is and is read from there.
void tidyEarlierCopy(const QString& factory, const QString& data, const QString& config)
{
    const QString marker = data + QStringLiteral(".layout");
    if (QFileInfo::exists(marker))
        return;
    const QDir own(data);
    for (const QFileInfo& info : own.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (!isSettingsName({info.fileName()}))
            continue;
        const QString target = config + info.fileName();
        if (!QFileInfo::exists(target))
            (void)QFile::rename(info.absoluteFilePath(), target);
        else if (digestOf(target) == digestOf(info.absoluteFilePath()))
            (void)QFile::remove(info.absoluteFilePath());
    }
    if (!factory.isEmpty()) {
        QDirIterator it(data, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QStringList emptied;
        while (it.hasNext()) {
            it.next();
            const QString rel = own.relativeFilePath(it.filePath());
            if (!isSharedName(nameParts(rel)))
                continue;
            const QString factoryCopy = resolveIn(factory, rel);
            if (QFileInfo(factoryCopy).isFile() && digestOf(factoryCopy) == digestOf(it.filePath())) {
                (void)QFile::remove(it.filePath());
                emptied << QFileInfo(it.filePath()).absolutePath();
            }
        }
        // Folders left empty go too (deepest first); rmdir keeps any that are not.
        std::sort(emptied.begin(), emptied.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
        emptied.removeDuplicates();
        for (QString dir : emptied)
            while (dir.startsWith(data) && withSlash(dir) != data && QDir().rmdir(dir))
                dir = QFileInfo(dir).absolutePath();
    }
    QFile f(marker);
    if (f.open(QIODevice::WriteOnly))
        f.write("2\n");
}

QString findFactoryDir(const QString& exeDir)
{
    QStringList candidates;
    const QString env = qEnvironmentVariable("ORVANE_FACTORY_DIR");
    if (!env.isEmpty())
        candidates << env;
    if (!exeDir.isEmpty())
        candidates << exeDir + QLatin1String("/../share/orvane/home");
    candidates << QStringLiteral(ORVANE_FACTORY_INSTALL_DIR) << QStringLiteral(ORVANE_FACTORY_SOURCE_DIR);
    for (const QString& c : candidates) {
        if (!c.isEmpty() && QFileInfo(c).isDir())
            return QDir::cleanPath(QDir(c).absolutePath());
    }
    return {};
}

} // namespace

ProgramFolderResult resolveProgramFolder(const ProgramFolderInputs& in)
{
    ProgramFolderResult r;
    if (!in.orvaneHome.isEmpty()) {
        r.folder = withSlash(in.orvaneHome);
        return r;
    }
    if (hasDataFolder(in.executableDir) && isWritableDir(in.executableDir)) {
        r.folder = withSlash(in.executableDir);
        return r;
    }
    QString base = in.xdgDataHome;
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = in.homeDir + QLatin1String("/.local/share");
    QString configBase = in.xdgConfigHome;
    if (configBase.isEmpty() || !QDir::isAbsolutePath(configBase))
        configBase = in.homeDir + QLatin1String("/.config");
    const QString folder = withSlash(base + QLatin1String("/Orvane"));
    const QString config = withSlash(configBase + QLatin1String("/Orvane"));
    // The user's own folders are private: records and settings are nobody
    // else's to read.
    for (const QString& dir : {folder, config}) {
        const bool existed = QFileInfo(dir).isDir();
        if (!QDir().mkpath(dir)) {
            r.error = QLatin1String("Cannot create the program folder ") + dir;
            return r;
        }
        if (!existed)
            QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    tidyEarlierCopy(in.factoryDir, folder, config);
    const bool fresh = !hasDataFolder(folder);
    if (!in.factoryDir.isEmpty()) {
        if (fresh) {
            const QString err = seedUserFolders(in.factoryDir, folder, config);
            if (!err.isEmpty()) {
                r.error = err;
                return r;
            }
            r.seeded = true;
        } else {
            // A settings file missing (or added by an upgrade) is the factory's.
            for (const QFileInfo& info : QDir(in.factoryDir).entryInfoList(QDir::Files))
                if (isSettingsName({info.fileName()}) && !QFileInfo::exists(config + info.fileName()) &&
                    QFile::copy(info.absoluteFilePath(), config + info.fileName()))
                    QFile::setPermissions(config + info.fileName(),
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    registerLayout({folder, config, in.factoryDir});
    r.folder = folder;
    return r;
}

ProgramFolderResult resolveProgramFolder()
{
    ProgramFolderInputs in;
    in.orvaneHome = qEnvironmentVariable("ORVANE_HOME");
    in.executableDir = RunningProgramFolder();
    in.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    in.xdgConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    in.homeDir = QDir::homePath();
    in.factoryDir = findFactoryDir(in.executableDir);
    return resolveProgramFolder(in);
}

namespace {

// The entry of `dirPath` whose name is `name` in any case; of several, the
// first in the order of their UTF-16 code units, as a sorted listing has it.
// Read straight from the directory: this runs for every name a command looks
// up that is not spelt as on disk, and a sorted listing of file information
// costs many times more.
std::optional<QString> entryNamed(const QString& dirPath, const QString& name)
{
    DIR* dir = ::opendir(QFile::encodeName(dirPath).constData());
    if (!dir)
        return std::nullopt;
    std::optional<QString> best;
    while (const dirent* e = ::readdir(dir)) {
        const char* raw = e->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        const QString entry = QFile::decodeName(raw);
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && (!best || entry.compare(*best) < 0))
            best = entry;
    }
    ::closedir(dir);
    return best;
}

bool statExists(const QByteArray& path)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0;
}

// Each name is asked of the file system directly, as the bytes it is stored
// under, once: every file a command reads is looked up here. A name found
// under the path shows that the path is a folder; under anything else
// (nothing, a file) no name is found and no folder can be listed, so the
// rest is kept as spelled.
QString resolveIn(const QString& folder, const QString& name)
{
    QString path = QDir::cleanPath(QDir::isAbsolutePath(folder) ? folder : QDir(folder).absolutePath());
    QString spelled = name;
    spelled.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = spelled.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    bool matching = true;
    QByteArray bytes = QFile::encodeName(path);
    for (const QString& part : parts) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            continue;
        QString chosen = part;
        if (matching) {
            if (!statExists(bytes + '/' + QFile::encodeName(part))) {
                if (const std::optional<QString> entry = entryNamed(path, part))
                    chosen = *entry;
                else
                    matching = false;
            }
        }
        path += QLatin1Char('/') + chosen;
        if (matching)
            bytes = QFile::encodeName(path);
    }
    return path;
}

} // namespace

QString resolvePath(const QString& folder, const QString& name)
{
    const std::optional<Layout> layout = layoutOf(folder);
    if (!layout)
        return resolveIn(folder, name);
    const QStringList parts = nameParts(name);
    if (isSettingsName(parts))
        return resolveIn(layout->config, name);
    const QString own = resolveIn(layout->data, name);
    if (layout->factory.isEmpty() || !isSharedName(parts) || QFileInfo::exists(own))
        return own;
    const QString shared = resolveIn(layout->factory, name);
    return QFileInfo::exists(shared) ? shared : own;
}

QString settingsFolderOf(const QString& programFolder)
{
    const std::optional<Layout> layout = layoutOf(programFolder);
    return layout ? layout->config : withSlash(programFolder);
}

QString writablePathFor(const QString& path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const std::lock_guard guard(layoutsMutex());
    for (const Layout& l : layouts()) {
        if (l.factory.isEmpty())
            continue;
        const QString factory = withSlash(l.factory);
        if (clean.startsWith(factory)) {
            const QStringList parts = nameParts(clean.mid(factory.size()));
            const QString base = isSettingsName(parts) ? l.config : l.data;
            return QDir::cleanPath(base + QLatin1Char('/') + clean.mid(factory.size()));
        }
    }
    return clean;
}

QString copyTreeMissing(const QString& from, const QString& to)
{
    const QDir src(from);
    if (!src.exists())
        return QLatin1String("Folder not found: ") + from;
    if (!QDir().mkpath(to))
        return QLatin1String("Cannot create ") + to;
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString rel = src.relativeFilePath(info.absoluteFilePath());
        const QString target = QDir(to).filePath(rel);
        if (const QString err = placeMissing(info, target); !err.isEmpty())
            return err;
    }
    return {};
}

QString userBackupFolder(const QString& orvaneHome)
{
    const QString home = orvaneHome.isEmpty() ? qEnvironmentVariable("ORVANE_HOME") : orvaneHome;
    if (!home.isEmpty())
        return QDir::cleanPath(home + QStringLiteral("/../OV2003 BACKUP"));
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/Orvane/OV2003 BACKUP"));
}

namespace {
QString& runningFolderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

void SetRunningProgramFolder(const QString& folder)
{
    runningFolderOverride() = folder;
}

QString RunningProgramFolder()
{
    if (!runningFolderOverride().isEmpty())
        return runningFolderOverride();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    return self.symLinkTarget().isEmpty() ? QString() : QFileInfo(self.symLinkTarget()).absolutePath();
}

} // namespace platform
