#pragma once
// The program's entry in the session's start-up list (the Run key's value
// "Orvane 2001" on Windows): an XDG autostart entry on Linux.

#include <QString>
#include <QStringList>

#include <utility>

namespace platform {

inline constexpr char kAutostartName[] = "Orvane 2001";

class Autostart {
public:
    virtual ~Autostart() = default;
    [[nodiscard]] virtual bool isRegistered() const = 0;
    // Registers `programPath` to start at log-on; false when it cannot be written.
    virtual bool registerProgram(const QString& programPath) = 0;
    // Removes the entry; true when there is none afterwards.
    virtual bool unregister() = 0;
};

// $XDG_CONFIG_HOME/autostart, or ~/.config/autostart when `xdgConfigHome` is empty.
[[nodiscard]] QString autostartFolder(const QString& xdgConfigHome, const QString& homeDir);
[[nodiscard]] QString autostartFolder();

// The text of a desktop entry that starts `programPath` ("Name=Orvane 2001").
// The path is quoted as the desktop entry format asks when it holds blanks or
// reserved characters.
[[nodiscard]] QString autostartEntryText(const QString& programPath);
// The program path of an entry's Exec line, quotes undone; empty when none.
[[nodiscard]] QString autostartProgramOf(const QString& entryText);

// "Orvane 2001.desktop" in a folder.
class XdgAutostart final : public Autostart {
public:
    explicit XdgAutostart(QString folder) : m_folder(std::move(folder)) {}
    [[nodiscard]] QString entryPath() const;
    [[nodiscard]] bool isRegistered() const override;
    bool registerProgram(const QString& programPath) override;
    bool unregister() override;

private:
    QString m_folder;
};

class FakeAutostart final : public Autostart {
public:
    [[nodiscard]] bool isRegistered() const override { return !program.isEmpty(); }
    bool registerProgram(const QString& programPath) override
    {
        if (!writable)
            return false;
        program = programPath;
        return true;
    }
    bool unregister() override
    {
        if (!writable)
            return false;
        program.clear();
        return true;
    }
    QString program; // empty: not registered
    bool writable = true;
};

// Shortcuts that start the program: a desktop entry in the applications
// menu and a launcher on the desktop, made on the first run.
class Shortcuts {
public:
    virtual ~Shortcuts() = default;
    // Creates both; false when either could not be written.
    virtual bool create(const QString& programPath) = 0;
};

// The entry of a shortcut ("Name=Orvane 2003"), without the autostart key.
[[nodiscard]] QString shortcutEntryText(const QString& programPath);

// "Orvane 2003.desktop" in the applications folder and on the desktop.
class XdgShortcuts final : public Shortcuts {
public:
    XdgShortcuts(QString applicationsFolder, QString desktopFolder)
        : m_applications(std::move(applicationsFolder)), m_desktop(std::move(desktopFolder))
    {
    }
    // The user's folders ($XDG_DATA_HOME/applications, the XDG desktop folder).
    [[nodiscard]] static XdgShortcuts forUser();
    bool create(const QString& programPath) override;

private:
    QString m_applications;
    QString m_desktop;
};

class FakeShortcuts final : public Shortcuts {
public:
    bool create(const QString& programPath) override
    {
        created.append(programPath);
        return true;
    }
    QStringList created;
};

} // namespace platform
