#pragma once
// The "File Operations" commands on the user's files: back the Data folder up
// to a removable volume or to the per-user backup folder (with one
// "Previous" generation), put the event schemes back to the factory state,
// and put all settings and data back to the factory state.
//
// The window's part:
//  - the Help page's "File Operations" button shows FileOperationsDialog
//    (src/app/ui/help_buttons.h), which calls Execute();
//  - at start-up, when Startup::showOccasionMessages() returns `runBackup`,
//    call Execute(FileCommand::BackupToHardDisk, now) without the dialog;
//  - after a backup, a non-empty `backupLabel` of the result goes to
//    HelpPage::setBackupLabel();
//  - a result with `exitCode` set (both restores) means the program must end
//    now with that code: the timers are already stopped through
//    `stopTimers`, so unload the astronomy library and quit.

#include "app/settings.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace platform {
class MessageBoxService;
class SystemProbes;
} // namespace platform

namespace app {

// The commands in the order "Execute" looks at them.
enum class FileCommand { None, RestoreAllPreferences, RestoreEventSchemes, BackupToFloppy, BackupToHardDisk };

struct FileOperationResult {
    bool backedUp = false;        // a backup was written and its record updated
    QString backupLabel;          // "Last Backup: " + date + " - " + time after a backup
    std::optional<int> exitCode;  // the program must end (the restores)
};

// The texts of the commands, "\r" for a line break.
[[nodiscard]] QString BackupFailedText();
[[nodiscard]] QString LastBackupQuestionText(const QString& date, const QString& time);
[[nodiscard]] QString NoBackupQuestionText();
// The Help page's backup label from the backup record (DATA.INI of the
// backup folder); "Last Backup: Not Known" when there is none.
[[nodiscard]] QString LastBackupText(const QString& dataIniPath);
// The same of the user's backup folder.
[[nodiscard]] QString LastBackupText();

// Copies the folder `source` with all its contents into the folder
// `destination` (so "Backups/Data" copied into the program folder lands in
// the program folder's "Data"; a sub-folder already there under another
// letter case is used). Existing files are overwritten, each whole through a
// temporary file; files only in the destination stay. Returns an empty
// string on success, else the reason for the first failure.
[[nodiscard]] QString copyFolderInto(const QString& source, const QString& destination);
// One file copied over another, through a temporary file; false on failure.
bool copyFileOver(const QString& source, const QString& destination);

class FileOperations {
public:
    // `backupFolder`: the hard-disk backup (platform::userBackupFolder()).
    FileOperations(QString programFolder, Settings& settings, platform::MessageBoxService& boxes,
                   QString backupFolder);

    // Runs one command; FileCommand::None does nothing.
    FileOperationResult Execute(FileCommand command, const QDateTime& now);

    FileOperationResult backupToHardDisk(const QDateTime& now);
    FileOperationResult backupToFloppy(const QDateTime& now);
    FileOperationResult restoreEventSchemes();
    FileOperationResult restoreAllPreferences();

    [[nodiscard]] const QString& backupFolder() const { return m_backupFolder; }

    // Finds the removable volume the floppy backup goes to; none: there is
    // no volume to back up to.
    platform::SystemProbes* probes = nullptr;
    // Closes the quotations file before the data files are replaced.
    std::function<void()> closeQuotes;
    // Sets the stopping flag and stops both timers before the closing message.
    std::function<void()> stopTimers;

private:
    FileOperationResult backupInto(const QString& target, const QString& previous, bool hardDisk,
                                   const QDateTime& now);
    FileOperationResult closeDown(const QString& message);

    QString m_folder;
    Settings& m_settings;
    platform::MessageBoxService& m_boxes;
    QString m_backupFolder;
};

} // namespace app
