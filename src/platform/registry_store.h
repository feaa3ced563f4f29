#pragma once
// The per-user store that stands in for the registry: values kept under
// their Windows key paths ("HKEY_LOCAL_MACHINE\Software\Orvane\" "Path"), so
// that tools reading the registry layout find the same names.
//
// Key paths and value names match without regard to letter case, as the
// registry's do.

#include <QString>

#include <map>
#include <utility>

namespace platform {

enum class RegistryRoot { LocalMachine, CurrentUser };

// The statuses of a registry read or write.
enum class RegistryStatus {
    Found = 0,          // the value was read (or written)
    ValueMissing = 1,   // the key is there (or was created) but holds no such value
    KeyNotOpenable = 2, // the store cannot be read or written
};

struct RegistryRead {
    RegistryStatus status = RegistryStatus::KeyNotOpenable;
    QString value; // empty unless Found
};

class RegistryStore {
public:
    virtual ~RegistryStore() = default;
    [[nodiscard]] virtual RegistryRead read(RegistryRoot root, const QString& key, const QString& name) const = 0;
    // Writes one text value, creating the key. Found on success,
    // KeyNotOpenable when the store cannot be written.
    virtual RegistryStatus write(RegistryRoot root, const QString& key, const QString& name,
                                 const QString& value) = 0;
    // Deletes one value; false when the store cannot be written.
    virtual bool remove(RegistryRoot root, const QString& key, const QString& name) = 0;
};

// `RegRead`: a text value under the local machine.
[[nodiscard]] RegistryRead RegRead(const RegistryStore& store, const QString& key, const QString& name);
// `RegRead2`: a text value under the current user.
[[nodiscard]] RegistryRead RegRead2(const RegistryStore& store, const QString& key, const QString& name);
// The writer: one text value under the local machine; KeyNotOpenable when
// the store cannot be written (the program ignores that).
RegistryStatus RegWrite(RegistryStore& store, const QString& key, const QString& name, const QString& value);

// The section of a key: "Program" for the program's own record
// ("Software\Orvane" of the local machine), else the root and the key path
// ("HKEY_CURRENT_USER\Software\X"); a trailing backslash of the key path is
// dropped, so "Software\Orvane\" and "Software\Orvane" are one key.
[[nodiscard]] QString registrySectionName(RegistryRoot root, const QString& key);

// $XDG_CONFIG_HOME/Orvane/program.ini, or ~/.config/Orvane/program.ini when
// `xdgConfigHome` is empty.
[[nodiscard]] QString defaultRegistryPath(const QString& xdgConfigHome, const QString& homeDir);
// The same from the environment.
[[nodiscard]] QString defaultRegistryPath();

// Keys as sections and values as "name=value" lines of one INI-kind file;
// each write rewrites the file whole and atomically. A file that exists but
// cannot be read makes every call report KeyNotOpenable.
class IniRegistryStore final : public RegistryStore {
public:
    explicit IniRegistryStore(QString path) : m_path(std::move(path)) {}
    [[nodiscard]] const QString& path() const { return m_path; }
    [[nodiscard]] RegistryRead read(RegistryRoot root, const QString& key, const QString& name) const override;
    RegistryStatus write(RegistryRoot root, const QString& key, const QString& name, const QString& value) override;
    bool remove(RegistryRoot root, const QString& key, const QString& name) override;

private:
    QString m_path;
};

// In memory, for tests. `broken` makes every call report KeyNotOpenable.
class FakeRegistryStore final : public RegistryStore {
public:
    [[nodiscard]] RegistryRead read(RegistryRoot root, const QString& key, const QString& name) const override;
    RegistryStatus write(RegistryRoot root, const QString& key, const QString& name, const QString& value) override;
    bool remove(RegistryRoot root, const QString& key, const QString& name) override;

    bool broken = false;
    // (section, lower-case name) -> value; sections as registrySectionName, lower case.
    std::map<std::pair<QString, QString>, QString> values;
};

} // namespace platform
