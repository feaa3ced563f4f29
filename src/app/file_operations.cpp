/*
 * Runs the restore and backup commands. Execute hands each FileCommand to its own member. The two
 * restores read the factory copies under Backups into memory, write them all at once under file
 * locks, and then close the program through closeDown, which stops the caller's timers and returns
 * exit code 1. Both backups go through backupInto. It copies the Data folder into a backup folder
 * next to a DATA.INI record of the date and time; the hard-disk backup first keeps the old backup
 * in "Previous". Every outcome is told through the message box service.
 */
#include "app/file_operations.h"

#include "platform/system_probes.h"
#include "platform/date_time.h"
#include "platform/file_lock.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/system_info.h"
#include "platform/text_file.h"
#include "version.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <utility>

namespace app {

namespace {

// The record's section and keys; the keys keep their trailing space, and LastBackupText reads the
// same keys.
const QString kRecordSection = QStringLiteral("Data Backup");
const QString kDateKey = QStringLiteral("Date: ");
const QString kTimeKey = QStringLiteral("Time: ");
const QString kTitle = QString::fromLatin1(orvane::kProgramName);
const QString kRestoreTitle = QStringLiteral("Restore Settings");

// The formats are in the pattern language of platform::formatDateTime. The same date and time
// texts go into the record, the result label and the messages, so all three agree.
QString dateText(const QDateTime& now)
{
    return platform::formatDateTime(QStringLiteral("dddd, dd mmmm yyyy"), platform::fromQDateTime(now));
}

QString timeText(const QDateTime& now)
{
    return platform::formatDateTime(QStringLiteral("hh:nn:ss"), platform::fromQDateTime(now));
}

// A folder's entry of the given name, matched without regard to letter case
// (an exact match wins); the name as given when there is none.
QString entryIn(const QString& folder, const QString& name)
{
    // An exact name is tried first, so the folder is listed only when needed. For a folder holding
    // "data", the name "Data" gives the path ending in "data". A name with no match still yields a
    // path, so callers can create it.
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return dir.filePath(name);
}

// Writes the date and time of a successful backup into its record.
bool writeRecord(const QString& recordPath, const QString& date, const QString& time)
{
    // Sets only the two keys of the "Data Backup" section; success means save returned no error
    // text.
    platform::IniFile ini = platform::IniFile::load(recordPath);
    ini.writeString(kRecordSection, kDateKey, date);
    ini.writeString(kRecordSection, kTimeKey, time);
    return ini.save().isEmpty();
}

QString copyTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return QStringLiteral("Cannot create ") + to;
    const QDir src(from);
    // Hidden and system entries are included and names are sorted, so copies run in a fixed order;
    // the first failure stops the copy, and what was already copied stays.
    const QStringList entries =
        src.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : entries) {
        const QFileInfo info(src.filePath(name));
        // Targets are matched case-insensitively, so a file overwrites an existing one spelled in
        // another case instead of being placed beside it.
        const QString target = entryIn(to, name);
        // A folder that is a symbolic link is neither followed nor copied; other entries that
        // count as files go through copyFileOver.
        if (info.isDir() && !info.isSymLink()) {
            const QString err = copyTree(info.filePath(), target);
            if (!err.isEmpty())
                return err;
        } else if (info.isFile()) {
            if (!copyFileOver(info.filePath(), target))
                return QStringLiteral("Cannot copy ") + info.filePath() + QStringLiteral(" to ") + target;
        }
    }
    return {};
}

} // namespace

QString BackupFailedText()
{
    return QStringLiteral("Unable to backup data files - Please check for disk space.");
}

QString LastBackupQuestionText(const QString& date, const QString& time)
{
    return QStringLiteral("Last OV2003 backup on hard-disk: ") + date + QStringLiteral(" - ") + time +
           QStringLiteral("\r") + QStringLiteral("Click the OK button to overwrite this previous backup of your data.");
}

QString NoBackupQuestionText()
{
    return QStringLiteral("No backup of Orvane data found on hard-disk!\rClick the OK button to backup your Orvane data.");
}

QString LastBackupText(const QString& dataIniPath)
{
    if (!QFileInfo(dataIniPath).isFile())
        return QStringLiteral("Last Backup: Not Known");
    const platform::IniFile ini = platform::IniFile::load(dataIniPath);
    return QStringLiteral("Last Backup: ") + ini.readString(kRecordSection, QStringLiteral("Date: "), {}) +
           QStringLiteral(" - ") + ini.readString(kRecordSection, QStringLiteral("Time: "), {});
}

QString LastBackupText()
{
    return LastBackupText(platform::userBackupFolder() + QStringLiteral("/DATA.INI"));
}

bool copyFileOver(const QString& source, const QString& target)
{
    // A copy over a shared file of the installation becomes the user's own.
    const QString destination = platform::writablePathFor(target);
    QDir().mkpath(QFileInfo(destination).absolutePath());
    QFile in;
    if (!platform::openRegularFile(in, source))
        return false;
    // The data goes to a ".ovcopy" file beside the destination, which is replaced by a rename only
    // after the data was flushed and the file closed without error; every failure removes the
    // temporary file and leaves the destination as it was.
    const QString temp = destination + QStringLiteral(".ovcopy");
    QFile::remove(temp);
    {
        QFile out(temp);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        char buffer[64 * 1024];
        for (;;) {
            // read returns 0 at the end of the file and a negative count on error; a write shorter
            // than what was read counts as a failure.
            const qint64 n = in.read(buffer, sizeof buffer);
            if (n < 0 || (n > 0 && out.write(buffer, n) != n)) {
                out.close();
                QFile::remove(temp);
                return false;
            }
            if (n == 0)
                break;
        }
        if (!out.flush()) {
            out.close();
            QFile::remove(temp);
            return false;
        }
        out.close();
        // Closing can still fail while writing out buffered data, so the error state is checked
        // after close as well as after flush.
        if (out.error() != QFileDevice::NoError) {
            QFile::remove(temp);
            return false;
        }
    }
    // On POSIX systems std::rename replaces an existing destination in one step.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(destination).constData()) != 0) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

QString copyFolderInto(const QString& source, const QString& destination)
{
    // Copies the folder itself as a subfolder of destination, merging into a subfolder of the same
    // name in any letter case: "/p/Data" into "/b" fills "/b/Data". Files that are only in that
    // subfolder stay.
    const QFileInfo src(source);
    if (!src.isDir())
        return QStringLiteral("Folder not found: ") + source;
    if (!QDir().mkpath(destination))
        return QStringLiteral("Cannot create ") + destination;
    return copyTree(src.absoluteFilePath(), entryIn(destination, src.fileName()));
}

FileOperations::FileOperations(QString programFolder, Settings& settings, platform::MessageBoxService& boxes,
                               QString backupFolder)
    : m_folder(std::move(programFolder)), m_settings(settings), m_boxes(boxes),
      m_backupFolder(std::move(backupFolder))
{
    // Adds the '/' only when it is missing, so "/opt/ov" and "/opt/ov/" give the same folder.
    if (!m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
}

FileOperationResult FileOperations::Execute(FileCommand command, const QDateTime& now)
{
    // FileCommand::None leaves the default result: no exit code and no backup.
    switch (command) {
    case FileCommand::RestoreAllPreferences:
        return restoreAllPreferences();
    case FileCommand::RestoreEventSchemes:
        return restoreEventSchemes();
    case FileCommand::BackupToFloppy:
        return backupToFloppy(now);
    case FileCommand::BackupToHardDisk:
        return backupToHardDisk(now);
    case FileCommand::None:
        break;
    }
    return {};
}

FileOperationResult FileOperations::closeDown(const QString& message)
{
    // The timers are stopped, when a callback was set, before the warning box waits for the user;
    // the result carries exit code 1 and nothing else.
    if (stopTimers)
        stopTimers();
    m_boxes.show({platform::MessageKind::Warning, kTitle, message});
    FileOperationResult r;
    r.exitCode = 1;
    return r;
}

namespace {

// Adds every file of the folder `from` (and of its folders) to `files`, each
// bound for the file of the same place in `to` (letter case as found there).
QString gatherFactoryFiles(const QString& from, const QString& to, std::vector<std::pair<QString, QByteArray>>& files)
{
    const QDir src(from);
    if (!src.exists())
        return QStringLiteral("Folder not found: ") + QDir::toNativeSeparators(from);
    // Target folders are created while gathering, but file contents are only read into memory
    // here, and nothing is written until restoreTogether. The first folder that cannot be made, or
    // the first file that cannot be read, ends the gathering with its error.
    const QStringList entries = src.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name);
    for (const QString& name : entries) {
        const QFileInfo info(src.filePath(name));
        const QString target = entryIn(to, name);
        if (info.isDir() && !info.isSymLink()) {
            if (!QDir().mkpath(target))
                return QStringLiteral("Cannot create ") + QDir::toNativeSeparators(target);
            if (QString err = gatherFactoryFiles(info.filePath(), target, files); !err.isEmpty())
                return err;
        } else if (info.isFile()) {
            platform::BytesRead read = platform::readFileBytes(info.filePath());
            if (!read.ok)
                return read.error;
            files.emplace_back(target, std::move(read.bytes));
        }
    }
    return {};
}

// Writes the restored files as one change under their locks: every file or
// none. Returns an empty string on success, else the reason.
QString restoreTogether(const std::vector<std::pair<QString, QByteArray>>& files)
{
    QStringList paths;
    for (const auto& f : files)
        paths << f.first;
    // All target paths are locked together, and the lock object stays in scope until the write
    // returns; when the paths cannot be locked, nothing is written and the lock's error is
    // returned.
    const platform::FileLock lock(paths);
    if (!lock.locked())
        return lock.error();
    return platform::writeFilesAtomic(files);
}

QString restoreFailedText(const QString& what, const QString& reason)
{
    return what + QStringLiteral(" could not be restored!\r") + reason + QStringLiteral("\r\rNothing was changed.");
}

} // namespace

FileOperationResult FileOperations::restoreAllPreferences()
{
    const platform::MessageAnswer a = m_boxes.show(
        {platform::MessageKind::Question, kRestoreTitle,
         QStringLiteral("Are you sure you want to restore the default settings?\r\rPlease note - all settings will "
                        "default to the factory setting!")});
    // Any answer but Yes changes nothing and returns the default result.
    if (a != platform::MessageAnswer::Yes)
        return {};
    // The factory Data folder over the Data folder (files only there stay)
    // and the four settings files, all read first and then written as one
    // change: a failure anywhere leaves every file as it was and is said,
    // and the program goes on.
    std::vector<std::pair<QString, QByteArray>> files;
    const QString data = entryIn(m_folder, QStringLiteral("Data"));
    QString error;
    if (!QDir().mkpath(data))
        error = QStringLiteral("Cannot create ") + QDir::toNativeSeparators(data);
    if (error.isEmpty())
        error = gatherFactoryFiles(platform::resolvePath(m_folder, QStringLiteral("Backups/Data")), data, files);
    const QString factory = platform::resolvePath(m_folder, QStringLiteral("Backups/INI"));
    // The factory INI files are found in Backups/INI in any letter case, but they are written
    // under these exact names in the program folder.
    for (const QString& name : {QStringLiteral("OV600.INI"), QStringLiteral("OV2002.INI"), QStringLiteral("OV2003.INI"),
                               QStringLiteral("OVCLOCK.INI")}) {
        if (!error.isEmpty())
            break;
        platform::BytesRead read = platform::readFileBytes(entryIn(factory, name));
        if (!read.ok)
            error = read.error;
        else
            files.emplace_back(platform::resolvePath(m_folder, name), std::move(read.bytes));
    }
    if (error.isEmpty())
        error = restoreTogether(files);
    if (!error.isEmpty()) {
        m_boxes.show({platform::MessageKind::Error, kRestoreTitle, restoreFailedText(QStringLiteral("The settings"), error)});
        return {};
    }
    // closeQuotes, when set, runs only after a successful restore and before closeDown stops the
    // timers.
    if (closeQuotes)
        closeQuotes();
    return closeDown(QStringLiteral("Initial file settings restored! Orvane will now close down. \rClick Ok and then "
                                    "double-click the Orvane icon on your desktop."));
}

FileOperationResult FileOperations::restoreEventSchemes()
{
    const platform::MessageAnswer a = m_boxes.show(
        {platform::MessageKind::Question, kRestoreTitle,
         QStringLiteral("Are you sure you want to restore the original event schemes?\r\rPlease note - all memorised "
                        "events will return to the factory setting!")});
    if (a != platform::MessageAnswer::Yes)
        return {};
    // One name for each of the ten scheme slots. Only the first six carry a name, and the empty
    // ones clear the names of slots 7 to 10; kFactoryCount matches the six named slots.
    static const char* const kNames[events::kMaxSchemes] = {"Great Britain", "U.S.A.", "Australasia", "Europe",
                                                         "Canada",        "World",  "",            "",
                                                         "",              ""};
    constexpr int kFactoryCount = 6;
    const QString factory = platform::resolvePath(m_folder, QStringLiteral("Backups/Data"));
    const QString data = platform::resolvePath(m_folder, QStringLiteral("Data"));
    std::vector<std::pair<QString, QByteArray>> files;
    QString error;
    // Scheme 1 gets the factory "Scheme301.TXT", or "Scheme300.TXT" when the
    // factory folder lacks it; schemes 2 to 9 their own; scheme 10 is not touched.
    for (int n = 301; n <= 309 && error.isEmpty(); ++n) {
        const QString name = QStringLiteral("Scheme%1.TXT").arg(n);
        QString source = entryIn(factory, name);
        // Only scheme 1 has a fallback: for 302 to 309 a missing factory file is an error, and
        // nothing is written.
        if (n == 301 && !QFileInfo(source).isFile())
            source = entryIn(factory, QStringLiteral("Scheme300.TXT"));
        platform::BytesRead read = platform::readFileBytes(source);
        if (!read.ok)
            error = read.error;
        else
            files.emplace_back(entryIn(data, name), std::move(read.bytes));
    }
    // The names, the count and the choice in OV600.INI, and in
    // Data\SCHEMES.INI as well: that file is read over OV600.INI, so the
    // restored list would not count at the next start without it.
    platform::IniFile ov600 = platform::IniFile::load(platform::resolvePath(m_folder, QStringLiteral("OV600.INI")));
    platform::IniFile schemes = platform::IniFile::load(entryIn(data, QStringLiteral("SCHEMES.INI")));
    // Both files get the same values. Only the section for the count and the choice differs,
    // "Settings" in OV600.INI and "Location" in SCHEMES.INI, while the names go to "Events" in
    // both.
    for (platform::IniFile* ini : {&ov600, &schemes}) {
        const QString section = ini == &ov600 ? QStringLiteral("Settings") : QStringLiteral("Location");
        ini->writeInteger(section, QStringLiteral("Scheme Count: "), kFactoryCount);
        ini->writeInteger(section, QStringLiteral("Scheme Chosen: "), 1);
        for (int i = 0; i < events::kMaxSchemes; ++i)
            ini->writeString(QStringLiteral("Events"), QStringLiteral("Scheme Name: %1").arg(i + 1),
                             QString::fromLatin1(kNames[i]));
    }
    // The INI edits above exist only in memory. They and the scheme files are saved together,
    // under one lock covering every path, and only when every scheme file was read.
    if (error.isEmpty()) {
        QStringList paths{ov600.path(), schemes.path()};
        for (const auto& f : files)
            paths << f.first;
        const platform::FileLock lock(paths);
        error = lock.locked() ? platform::IniFile::saveTogether({&ov600, &schemes}, files) : lock.error();
    }
    if (!error.isEmpty()) {
        m_boxes.show(
            {platform::MessageKind::Error, kRestoreTitle, restoreFailedText(QStringLiteral("The event schemes"), error)});
        return {};
    }
    // The settings in memory change only after the files were written, so a failed restore leaves
    // both the disk and the settings as they were.
    for (int i = 0; i < events::kMaxSchemes; ++i)
        m_settings.events.schemeNames[static_cast<size_t>(i)] = QString::fromLatin1(kNames[i]);
    m_settings.events.schemeCount = kFactoryCount;
    m_settings.events.schemeChosen = 1;
    return closeDown(QStringLiteral("All event schemes now restored! Orvane will now close down. \rClick Ok and then "
                                    "double-click the Orvane icon on your desktop."));
}

FileOperationResult FileOperations::backupToFloppy(const QDateTime& now)
{
    const platform::MessageAnswer ready = m_boxes.show(
        {platform::MessageKind::WarningOkCancel, kTitle,
         QStringLiteral("Please ensure you have a ready formatted floppy\rdisk in the drive and click Ok to continue")});
    if (ready != platform::MessageAnswer::Ok)
        return {};
    // Without a probe, or when it finds no removable volume, the backup stops before anything is
    // copied, with the same message as a failed copy.
    const QString volume = probes ? probes->removableVolume() : QString();
    if (volume.isEmpty()) {
        m_boxes.show({platform::MessageKind::Error, kTitle, BackupFailedText()});
        return {};
    }
    // The floppy backup goes into "OV2003 BACKUP" on that volume and keeps no earlier generation.
    return backupInto(QDir(volume).filePath(QStringLiteral("OV2003 BACKUP")), {}, false, now);
}

FileOperationResult FileOperations::backupToHardDisk(const QDateTime& now)
{
    // The hard-disk backup keeps one earlier generation in the "Previous" folder inside the backup
    // folder.
    return backupInto(m_backupFolder, QDir(m_backupFolder).filePath(QStringLiteral("Previous")), true, now);
}

FileOperationResult FileOperations::backupInto(const QString& target, const QString& previous, bool hardDisk,
                                               const QDateTime& now)
{
    // The results are not checked here; a folder that cannot be made shows up later as a failed
    // copy.
    QDir().mkpath(target);
    if (hardDisk)
        QDir().mkpath(previous);

    const QString record = entryIn(target, QStringLiteral("DATA.INI"));
    const QString emptyRecord = platform::resolvePath(m_folder, QStringLiteral("Backups/INI/DATA.INI"));
    const bool found = QFileInfo(record).isFile();
    QString question;
    if (found) {
        const platform::IniFile ini = platform::IniFile::load(record);
        // When the record lacks a key, the current date or time is shown in its place.
        question = LastBackupQuestionText(ini.readString(kRecordSection, kDateKey, dateText(now)),
                                          ini.readString(kRecordSection, kTimeKey, timeText(now)));
    } else {
        question = NoBackupQuestionText();
        // For the floppy only, a note naming the factory INI folder and the target is shown before
        // the question.
        if (!hardDisk)
            m_boxes.show({platform::MessageKind::Information, kTitle,
                          platform::resolvePath(m_folder, QStringLiteral("Backups/INI")) + QStringLiteral("\r") +
                              target});
        // A new record starts as a copy of the empty record in Backups/INI, made before the user
        // answers the question.
        copyFileOver(emptyRecord, record);
    }
    if (m_boxes.show({platform::MessageKind::WarningOkCancel, kTitle, question}) != platform::MessageAnswer::Ok)
        return {};

    const QString source = platform::resolvePath(m_folder, QStringLiteral("Data"));
    QString failure;
    if (hardDisk && found) {
        // Keep one generation: the backup about to be replaced goes to
        // "Previous" first. When that copy fails the current backup is left
        // alone, so a good backup is never overwritten without its copy.
        if (!copyFileOver(record, entryIn(previous, QStringLiteral("DATA.INI"))))
            failure = QStringLiteral("record");
        else if (QFileInfo(entryIn(target, QStringLiteral("Data"))).isDir())
            failure = copyFolderInto(entryIn(target, QStringLiteral("Data")), previous);
    }
    // Data is copied only after the previous generation was kept, or when there was none to keep;
    // "Previous" then holds the old DATA.INI and, when the backup had one, the old "Data" folder.
    if (failure.isEmpty())
        failure = copyFolderInto(source, target);

    const QString date = dateText(now);
    const QString time = timeText(now);
    // The record is dated only after the copy succeeded, so its date changes only for a complete
    // copy of Data.
    if (failure.isEmpty() && !writeRecord(record, date, time))
        failure = QStringLiteral("record");
    // A failure in keeping the previous generation, in copying Data, or in writing the record
    // gives the same disk-space message; copies already made stay.
    if (!failure.isEmpty()) {
        m_boxes.show({platform::MessageKind::Error, kTitle, BackupFailedText()});
        return {};
    }

    FileOperationResult r;
    r.backedUp = true;
    // The label has the same form that LastBackupText builds from the record, so the caller can
    // show it without reading DATA.INI again.
    r.backupLabel = QStringLiteral("Last Backup: ") + date + QStringLiteral(" - ") + time;
    if (hardDisk)
        m_boxes.show({platform::MessageKind::Information, kTitle,
                      QStringLiteral("Data files successfully backed up to your Windows drive.\r") + target +
                          QStringLiteral("\r") + QStringLiteral("\r") + date + QStringLiteral(" - ") + time});
    else
        m_boxes.show({platform::MessageKind::Information, kTitle,
                      QStringLiteral("Data files successfully backed up to floppy disk.\r") + date +
                          QStringLiteral(" - ") + time});
    return r;
}

} // namespace app
