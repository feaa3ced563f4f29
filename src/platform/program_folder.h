#pragma once
// The program folder: the one folder every data path and settings file is
// joined to, and the resolver that turns the program's own names for files
// ("DATA\DIARY.TXT", "Data\Scheme301.TXT") into real paths.

#include <QString>

namespace platform {

struct ProgramFolderResult {
    QString folder;     // absolute, always ending in '/'; empty on failure
    QString error;      // reason when folder is empty
    bool seeded = false; // true when this call filled a new folder from the factory copy
};

struct ProgramFolderInputs {
    QString orvaneHome;      // value of ORVANE_HOME (empty: not set)
    QString executableDir;   // folder of the running program
    QString xdgDataHome;     // value of XDG_DATA_HOME (empty: not set)
    QString xdgConfigHome;   // value of XDG_CONFIG_HOME (empty: not set)
    QString homeDir;         // the user's home folder
    QString factoryDir;      // the installed factory copy of the program folder (may be empty)
};

// Picks the program folder:
//  1. ORVANE_HOME when set: every file in that one folder;
//  2. else the executable's folder when it holds a "Data" folder (any letter
//     case) and is writable (a portable install): likewise;
//  3. else the user's folders, laid out as a Linux program keeps its files:
//     the user's records in $XDG_DATA_HOME/Orvane (default
//     ~/.local/share/Orvane, the folder returned), the settings files (the
//     program folder's own *.INI) in $XDG_CONFIG_HOME/Orvane (default
//     ~/.config/Orvane), and what the user does not change (the manual,
//     pictures, sounds, place lists, factory copies) read from the installed
//     factory copy, so that an upgrade reaches it. Only the records and the
//     settings are copied to the user's folders, the first time; a file the
//     program saves under a shared name is saved in the user's folder
//     (copied on first write) and read from there afterwards. A folder an
//     earlier version filled with a whole copy is tidied once: copies the
//     user never changed are dropped, changed ones kept, settings moved.
[[nodiscard]] ProgramFolderResult resolveProgramFolder(const ProgramFolderInputs& in);

// The folder the settings files of `programFolder` are kept in: its own
// settings folder under the Linux layout, else the program folder itself.
[[nodiscard]] QString settingsFolderOf(const QString& programFolder);

// Where a save of `path` must go: a path into the shared factory copy of a
// program folder laid out as above becomes the same name in the user's
// folder; any other path is returned as it is.
[[nodiscard]] QString writablePathFor(const QString& path);

// The same, with the inputs taken from the environment and the running
// program. The factory copy is looked for in ORVANE_FACTORY_DIR, beside the
// installed program (../share/orvane/home) and in the source tree the
// program was built from.
[[nodiscard]] ProgramFolderResult resolveProgramFolder();

// The folder of the running program's file; "" when it cannot be told.
[[nodiscard]] QString RunningProgramFolder();
// Makes RunningProgramFolder() answer `folder` from now on: a program that
// another one hands its work to finds the files the first one would (a
// portable installation's Data folder, the factory copy, the module).
void SetRunningProgramFolder(const QString& folder);

// Turns a name as the program spells it (backslashes or slashes, any letter
// case) into a path under `folder`. Each component that exists is matched
// without regard to letter case (an exact match wins); the remaining
// components are used as spelled. Returns an absolute path with '/'
// separators. ".." and "." components are dropped so that a name can never
// leave the folder. For a program folder with the Linux layout, settings
// files resolve into its settings folder and shared files the user has no
// copy of into the factory copy.
[[nodiscard]] QString resolvePath(const QString& folder, const QString& name);

// The per-user folder that takes the place of the Windows folder's
// "OV2003 BACKUP": $XDG_DATA_HOME/Orvane/OV2003 BACKUP (default
// ~/.local/share/Orvane/OV2003 BACKUP). With ORVANE_HOME set it lies beside
// that folder instead ("<ORVANE_HOME>/../OV2003 BACKUP"), so that tests and
// copies of the program folder keep their backups apart.
// `orvaneHome` given (the CLI's --home-dir) stands for ORVANE_HOME.
[[nodiscard]] QString userBackupFolder(const QString& orvaneHome = QString());

// Copies the files and folders of `from` into `to`, creating folders as
// needed and leaving files that already exist untouched. Returns an empty
// string on success, else the reason.
[[nodiscard]] QString copyTreeMissing(const QString& from, const QString& to);

} // namespace platform
