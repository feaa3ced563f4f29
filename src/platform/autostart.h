#pragma once
// The program's entry in the session's start-up list (the Run key's value
// "Orvane 2001" on Windows): an XDG autostart entry on Linux, named by the
// program's desktop id and showing the program's own name.

#include <QString>
#include <QStringList>

#include <utility>

namespace platform {

// The desktop id the package installs the menu entry under; the autostart
// entry and a menu entry of our own use it too, so that the desktop matches
// the running window with its launcher.
inline constexpr char kDesktopId[] = "org.orvane.Orvane";
inline constexpr char kDesktopEntryName[] = "Orvane 2003";
// The entry earlier versions wrote; replaced (removed) when the entry is
// written or removed.
inline constexpr char kEarlierAutostartName[] = "Orvane 2001";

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

// The text of a desktop entry that starts `programPath` ("Name=Orvane 2003").
// The path is quoted as the desktop entry format asks when it holds blanks or
// reserved characters.
[[nodiscard]] QString autostartEntryText(const QString& programPath);
// The program path of an entry's Exec line, quotes undone; empty when none.
[[nodiscard]] QString autostartProgramOf(const QString& entryText);

// "org.orvane.Orvane.desktop" in a folder.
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
    // Whether the applications menu already has the program's entry (the
    // installed package's), so that no second one is written.
    [[nodiscard]] virtual bool menuEntryInstalled() const = 0;
    // The menu entry of our own (a copy run from elsewhere than the package);
    // false when it could not be written.
    virtual bool createMenuEntry(const QString& programPath) = 0;
    // Whether the session has a desktop folder to put a launcher in.
    [[nodiscard]] virtual bool desktopAvailable() const = 0;
    // A launcher on the desktop, made only when the user says yes.
    virtual bool createDesktopLauncher(const QString& programPath) = 0;
};

// The entry of a shortcut ("Name=Orvane 2003"), without the autostart key.
[[nodiscard]] QString shortcutEntryText(const QString& programPath);

// "org.orvane.Orvane.desktop" in the applications folder and on the desktop.
class XdgShortcuts final : public Shortcuts {
public:
    XdgShortcuts(QString applicationsFolder, QString desktopFolder, QStringList systemApplicationFolders = {})
        : m_applications(std::move(applicationsFolder)), m_desktop(std::move(desktopFolder)),
          m_systemApplications(std::move(systemApplicationFolders))
    {
    }
    // The user's folders ($XDG_DATA_HOME/applications, the XDG desktop
    // folder) and the system's ($XDG_DATA_DIRS/applications).
    [[nodiscard]] static XdgShortcuts forUser();
    [[nodiscard]] bool menuEntryInstalled() const override;
    bool createMenuEntry(const QString& programPath) override;
    [[nodiscard]] bool desktopAvailable() const override;
    bool createDesktopLauncher(const QString& programPath) override;

private:
    QString m_applications;
    QString m_desktop;
    QStringList m_systemApplications;
};

class FakeShortcuts final : public Shortcuts {
public:
    [[nodiscard]] bool menuEntryInstalled() const override { return installed; }
    bool createMenuEntry(const QString& programPath) override
    {
        menuEntries.append(programPath);
        return true;
    }
    [[nodiscard]] bool desktopAvailable() const override { return desktop; }
    bool createDesktopLauncher(const QString& programPath) override
    {
        launchers.append(programPath);
        return true;
    }
    bool installed = false;
    bool desktop = false;
    QStringList menuEntries;
    QStringList launchers;
};

} // namespace platform
