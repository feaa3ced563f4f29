#include "platform/registry_store.h"

#include "platform/ini_file.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace platform {

namespace {

QString rootName(RegistryRoot root)
{
    return root == RegistryRoot::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                              : QStringLiteral("HKEY_CURRENT_USER");
}

std::pair<QString, QString> fakeKey(RegistryRoot root, const QString& key, const QString& name)
{
    return {registrySectionName(root, key).toLower(), name.trimmed().toLower()};
}

// The store's file as an IniFile; nothing when the path holds something
// that is not a readable file.
std::optional<IniFile> openStore(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return std::nullopt;
    IniFile file = IniFile::load(path);
    if (!file.loadError().isEmpty())
        return std::nullopt;
    return file;
}

} // namespace

QString registrySectionName(RegistryRoot root, const QString& key)
{
    QString path = key.trimmed();
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    // The program's own record is kept under its own name.
    if (root == RegistryRoot::LocalMachine && path.compare(QLatin1String("Software\\Orvane"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Program");
    return path.isEmpty() ? rootName(root) : rootName(root) + QLatin1Char('\\') + path;
}

QString defaultRegistryPath(const QString& xdgConfigHome, const QString& homeDir)
{
    const QString base = xdgConfigHome.isEmpty() ? homeDir + QStringLiteral("/.config") : xdgConfigHome;
    return QDir::cleanPath(base + QStringLiteral("/Orvane/program.ini"));
}

QString defaultRegistryPath()
{
    return defaultRegistryPath(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
}

RegistryRead RegRead(const RegistryStore& store, const QString& key, const QString& name)
{
    return store.read(RegistryRoot::LocalMachine, key, name);
}

RegistryRead RegRead2(const RegistryStore& store, const QString& key, const QString& name)
{
    return store.read(RegistryRoot::CurrentUser, key, name);
}

RegistryStatus RegWrite(RegistryStore& store, const QString& key, const QString& name, const QString& value)
{
    return store.write(RegistryRoot::LocalMachine, key, name, value);
}

// A key that is absent counts as created: the registry creates it on open,
// and an empty key reads the same as no key, so nothing is written.
RegistryRead IniRegistryStore::read(RegistryRoot root, const QString& key, const QString& name) const
{
    const std::optional<IniFile> file = openStore(m_path);
    if (!file)
        return {RegistryStatus::KeyNotOpenable, {}};
    const QString section = registrySectionName(root, key);
    if (!file->contains(section, name))
        return {RegistryStatus::ValueMissing, {}};
    return {RegistryStatus::Found, file->readString(section, name)};
}

RegistryStatus IniRegistryStore::write(RegistryRoot root, const QString& key, const QString& name,
                                       const QString& value)
{
    std::optional<IniFile> file = openStore(m_path);
    if (!file || !QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return RegistryStatus::KeyNotOpenable;
    file->writeString(registrySectionName(root, key), name, value);
    return file->save().isEmpty() ? RegistryStatus::Found : RegistryStatus::KeyNotOpenable;
}

bool IniRegistryStore::remove(RegistryRoot root, const QString& key, const QString& name)
{
    std::optional<IniFile> file = openStore(m_path);
    if (!file)
        return false;
    file->deleteKey(registrySectionName(root, key), name);
    return file->save().isEmpty();
}

RegistryRead FakeRegistryStore::read(RegistryRoot root, const QString& key, const QString& name) const
{
    if (broken)
        return {RegistryStatus::KeyNotOpenable, {}};
    const auto it = values.find(fakeKey(root, key, name));
    if (it == values.end())
        return {RegistryStatus::ValueMissing, {}};
    return {RegistryStatus::Found, it->second};
}

RegistryStatus FakeRegistryStore::write(RegistryRoot root, const QString& key, const QString& name,
                                        const QString& value)
{
    if (broken)
        return RegistryStatus::KeyNotOpenable;
    values[fakeKey(root, key, name)] = value;
    return RegistryStatus::Found;
}

bool FakeRegistryStore::remove(RegistryRoot root, const QString& key, const QString& name)
{
    if (broken)
        return false;
    values.erase(fakeKey(root, key, name));
    return true;
}

} // namespace platform
