#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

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
    const QString folder = withSlash(base + QLatin1String("/Orvane"));
    if (!QDir().mkpath(folder)) {
        r.error = QLatin1String("Cannot create the program folder ") + folder;
        return r;
    }
    if (!hasDataFolder(folder) && !in.factoryDir.isEmpty()) {
        const QString err = copyTreeMissing(in.factoryDir, folder);
        if (!err.isEmpty()) {
            r.error = err;
            return r;
        }
        r.seeded = true;
    }
    r.folder = folder;
    return r;
}

ProgramFolderResult resolveProgramFolder()
{
    ProgramFolderInputs in;
    in.orvaneHome = qEnvironmentVariable("ORVANE_HOME");
    in.executableDir = RunningProgramFolder();
    in.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    in.homeDir = QDir::homePath();
    in.factoryDir = findFactoryDir(in.executableDir);
    return resolveProgramFolder(in);
}

QString resolvePath(const QString& folder, const QString& name)
{
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    QString spelled = name;
    spelled.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = spelled.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    bool matching = true;
    for (const QString& part : parts) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            continue;
        QString chosen = part;
        if (matching) {
            const QDir dir(path);
            if (!dir.exists()) {
                matching = false;
            } else if (!QFileInfo::exists(dir.filePath(part))) {
                const QStringList entries =
                    dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
                bool found = false;
                for (const QString& e : entries) {
                    if (e.compare(part, Qt::CaseInsensitive) == 0) {
                        chosen = e;
                        found = true;
                        break;
                    }
                }
                if (!found)
                    matching = false;
            }
        }
        path += QLatin1Char('/') + chosen;
    }
    return path;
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
        if (info.isDir()) {
            if (!QDir().mkpath(target))
                return QLatin1String("Cannot create ") + target;
        } else if (!QFileInfo::exists(target)) {
            QDir().mkpath(QFileInfo(target).absolutePath());
            if (!QFile::copy(info.absoluteFilePath(), target))
                return QLatin1String("Cannot copy ") + info.absoluteFilePath() + QLatin1String(" to ") + target;
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        }
    }
    return {};
}

QString userBackupFolder()
{
    const QString home = qEnvironmentVariable("ORVANE_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home + QStringLiteral("/../OV2003 BACKUP"));
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/Orvane/OV2003 BACKUP"));
}

QString RunningProgramFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    return self.symLinkTarget().isEmpty() ? QString() : QFileInfo(self.symLinkTarget()).absolutePath();
}

} // namespace platform
