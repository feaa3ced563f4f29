// Backup and restore on a fresh copy of the shipped program folder, with the
// hard-disk backup in a temporary folder and the removable volume faked.

#include "app/file_operations.h"

#include "platform/fake_desktop.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

using platform::MessageAnswer;
using platform::MessageKind;

// Fixed timestamps make every label and message deterministic; the first falls on a Monday and the
// second on a Friday, as the expected texts show.
const QDateTime kFirst(QDate(2003, 12, 1), QTime(9, 30, 5));
const QDateTime kSecond(QDate(2004, 3, 5), QTime(18, 4, 0));

// Returns the marker "<missing>" when the file cannot be opened, so a missing file never compares
// equal to an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Truncates before writing. A failing ASSERT here ends only this helper, not the calling test.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Works on a fresh copy of the shipped folder, with the hard-disk backup target inside the
// temporary folder and not yet created.
class BackupTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path() + "/home/";
        // The backup path has no trailing slash, unlike m_folder, so paths under it are joined
        // with "/".
        m_backup = m_dir.path() + "/OV2003 BACKUP";
        ASSERT_EQ(platform::copyTreeMissing(ORVANE_FACTORY_HOME, m_folder), "");
        m_ops = std::make_unique<app::FileOperations>(m_folder, m_settings, m_boxes, m_backup);
        // The fake probes report no removable volume until a test sets one.
        m_ops->probes = &m_probes;
        // Counters of how often the operations stop the timers and close the quotations window;
        // successful restores call these, refused or failed ones must not.
        m_ops->stopTimers = [this] { ++m_stops; };
        m_ops->closeQuotes = [this] { ++m_quotesClosed; };
    }

    [[nodiscard]] QString record(const QString& folder, const QString& key) const
    {
        return platform::IniFile::load(folder + "/DATA.INI").readString("Data Backup", key, "<none>");
    }

    QTemporaryDir m_dir;
    QString m_folder;
    QString m_backup;
    app::Settings m_settings;
    platform::FakeMessageBoxes m_boxes;
    std::unique_ptr<app::FileOperations> m_ops;
    int m_stops = 0;
    platform::FakeSystemProbes m_probes; // no removable volume unless a test mounts one
    int m_quotesClosed = 0;
};

TEST_F(BackupTest, FirstAndSecondHardDiskBackupKeepOnePreviousGeneration)
{
    // With no earlier record the first box asks whether to back up; no answer is queued, so the
    // fake's default lets it proceed to the information box.
    const app::FileOperationResult first = m_ops->Execute(app::FileCommand::BackupToHardDisk, kFirst);
    ASSERT_TRUE(first.backedUp);
    EXPECT_EQ(first.backupLabel, "Last Backup: Monday, 01 December 2003 - 09:30:05");
    ASSERT_EQ(m_boxes.shown.size(), 2u);
    EXPECT_EQ(m_boxes.shown[0].kind, MessageKind::WarningOkCancel);
    EXPECT_EQ(m_boxes.shown[0].text,
              "No backup of Orvane data found on hard-disk!\rClick the OK button to backup your Orvane data.");
    EXPECT_EQ(m_boxes.shown[1].kind, MessageKind::Information);
    EXPECT_EQ(m_boxes.shown[1].text, "Data files successfully backed up to your Windows drive.\r" + m_backup +
                                         "\r\rMonday, 01 December 2003 - 09:30:05");
    EXPECT_EQ(record(m_backup, "Date: "), "Monday, 01 December 2003");
    EXPECT_EQ(record(m_backup, "Time: "), "09:30:05");
    // Both the contacts and a scheme file are copied into the backup's Data folder byte for byte.
    EXPECT_EQ(readAll(m_backup + "/Data/CONTACTS.TXT"), readAll(m_folder + "Data/CONTACTS.TXT"));
    EXPECT_EQ(readAll(m_backup + "/Data/Scheme301.TXT"), readAll(m_folder + "Data/Scheme301.TXT"));

    // The user's data change; the second backup names the first one and
    // moves it to "Previous".
    const QByteArray firstContacts = readAll(m_folder + "Data/CONTACTS.TXT");
    writeAll(m_folder + "Data/CONTACTS.TXT", "changed\r\n");
    m_boxes.shown.clear();
    // The second backup asks with the first one's date, moves the first backup to Previous and
    // writes the new one, so one earlier generation is kept.
    const app::FileOperationResult second = m_ops->backupToHardDisk(kSecond);
    ASSERT_TRUE(second.backedUp);
    ASSERT_FALSE(m_boxes.shown.empty());
    EXPECT_EQ(m_boxes.shown[0].text, "Last OV2003 backup on hard-disk: Monday, 01 December 2003 - 09:30:05\r"
                                     "Click the OK button to overwrite this previous backup of your data.");
    EXPECT_EQ(record(m_backup, "Date: "), "Friday, 05 March 2004");
    EXPECT_EQ(record(m_backup + "/Previous", "Date: "), "Monday, 01 December 2003");
    EXPECT_EQ(readAll(m_backup + "/Previous/Data/CONTACTS.TXT"), firstContacts);
    EXPECT_EQ(readAll(m_backup + "/Data/CONTACTS.TXT"), "changed\r\n");
}

TEST_F(BackupTest, CancelLeavesOnlyTheFolderAndEmptyRecord)
{
    // Cancelling the first question still leaves the backup folder and its DATA.INI, but no date
    // is recorded and no Data is copied.
    m_boxes.answers = {MessageAnswer::Cancel};
    const app::FileOperationResult r = m_ops->backupToHardDisk(kFirst);
    EXPECT_FALSE(r.backedUp);
    EXPECT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(m_backup + "/DATA.INI"));
    EXPECT_EQ(record(m_backup, "Date: "), "<none>");
    EXPECT_FALSE(QFileInfo::exists(m_backup + "/Data"));
}

TEST_F(BackupTest, FailedCopyIsReportedAndRecordUnchanged)
{
    // A file where the backup's Data folder must go makes the copy fail.
    ASSERT_TRUE(QDir().mkpath(m_backup));
    // A plain file named Data sits where the backup's Data folder must be created, so the copy
    // fails: the second box is an error, no label is returned and no date recorded.
    writeAll(m_backup + "/Data", "in the way");
    const app::FileOperationResult r = m_ops->backupToHardDisk(kFirst);
    EXPECT_FALSE(r.backedUp);
    EXPECT_TRUE(r.backupLabel.isEmpty());
    ASSERT_EQ(m_boxes.shown.size(), 2u);
    EXPECT_EQ(m_boxes.shown[1].kind, MessageKind::Error);
    EXPECT_EQ(m_boxes.shown[1].text, "Unable to backup data files - Please check for disk space.");
    EXPECT_EQ(record(m_backup, "Date: "), "<none>");
}

TEST_F(BackupTest, FailedPreviousCopyKeepsTheCurrentBackup)
{
    ASSERT_TRUE(m_ops->backupToHardDisk(kFirst).backedUp);
    ASSERT_TRUE(QDir().mkpath(m_backup + "/Previous"));
    // Blocking Previous/Data makes moving the first backup aside fail; the current backup must
    // then keep its date and its old contacts, so Previous is written before the current backup is
    // replaced.
    writeAll(m_backup + "/Previous/Data", "in the way");
    writeAll(m_folder + "Data/CONTACTS.TXT", "changed\r\n");
    m_boxes.shown.clear();
    EXPECT_FALSE(m_ops->backupToHardDisk(kSecond).backedUp);
    EXPECT_EQ(m_boxes.shown.back().text, app::BackupFailedText());
    EXPECT_EQ(record(m_backup, "Date: "), "Monday, 01 December 2003");
    EXPECT_NE(readAll(m_backup + "/Data/CONTACTS.TXT"), "changed\r\n");
}

TEST_F(BackupTest, RemovableVolumeBackup)
{
    // None mounted: the warning, then the failure.
    EXPECT_FALSE(m_ops->backupToFloppy(kFirst).backedUp);
    // Without a removable volume the floppy warning is shown and then the failure text, two boxes
    // in all.
    ASSERT_EQ(m_boxes.shown.size(), 2u);
    EXPECT_EQ(m_boxes.shown[0].text,
              "Please ensure you have a ready formatted floppy\rdisk in the drive and click Ok to continue");
    EXPECT_EQ(m_boxes.shown[1].text, app::BackupFailedText());

    const QString volume = m_dir.path() + "/media/stick/";
    ASSERT_TRUE(QDir().mkpath(volume));
    // With the fake volume mounted, the backup goes into "OV2003 BACKUP" at its root.
    m_probes.removable = volume;
    m_boxes.shown.clear();
    const app::FileOperationResult r = m_ops->Execute(app::FileCommand::BackupToFloppy, kFirst);
    ASSERT_TRUE(r.backedUp);
    const QString target = volume + "OV2003 BACKUP";
    // Four boxes in order: the floppy warning, a box naming the source settings folder and the
    // target, the no-backup question and the success message.
    ASSERT_EQ(m_boxes.shown.size(), 4u);
    EXPECT_EQ(m_boxes.shown[1].text, m_folder + "Backups/INI\r" + target);
    EXPECT_EQ(m_boxes.shown[2].text, app::NoBackupQuestionText());
    // The floppy warning and the backup question are warnings with OK and Cancel.
    EXPECT_EQ(m_boxes.shown[0].kind, MessageKind::WarningOkCancel);
    EXPECT_EQ(m_boxes.shown[2].kind, MessageKind::WarningOkCancel);
    EXPECT_EQ(m_boxes.shown[3].text,
              "Data files successfully backed up to floppy disk.\rMonday, 01 December 2003 - 09:30:05");
    EXPECT_EQ(record(target, "Time: "), "09:30:05");
    EXPECT_EQ(readAll(target + "/Data/DIARY.TXT"), readAll(m_folder + "Data/DIARY.TXT"));

    // The next one names the volume's own record.
    m_boxes.shown.clear();
    // The second removable backup reads the volume's own DATA.INI, so its question names the first
    // backup's date and time.
    ASSERT_TRUE(m_ops->backupToFloppy(kSecond).backedUp);
    EXPECT_EQ(m_boxes.shown[1].text, app::LastBackupQuestionText("Monday, 01 December 2003", "09:30:05"));
}

TEST_F(BackupTest, RestoreEventSchemes)
{
    // Answering No ends the restore with exit code 0 and stops no timers.
    m_boxes.answers = {MessageAnswer::No};
    EXPECT_FALSE(m_ops->restoreEventSchemes().exitCode);
    EXPECT_EQ(m_stops, 0);

    writeAll(m_folder + "Data/Scheme301.TXT", "mine");
    writeAll(m_folder + "Data/Scheme305.TXT", "mine");
    // A name set beyond the factory schemes must be cleared by the restore.
    m_settings.events.schemeNames[7] = "Old";
    m_boxes.shown.clear();
    // On success the exit code is 1, the signal to close down, and the timers are stopped once.
    const app::FileOperationResult r = m_ops->Execute(app::FileCommand::RestoreEventSchemes, kFirst);
    ASSERT_EQ(r.exitCode, 1);
    EXPECT_EQ(m_stops, 1);
    ASSERT_EQ(m_boxes.shown.size(), 2u);
    EXPECT_EQ(m_boxes.shown[0].title, "Restore Settings");
    EXPECT_EQ(m_boxes.shown[1].text, "All event schemes now restored! Orvane will now close down. \rClick Ok and then "
                                     "double-click the Orvane icon on your desktop.");
    // Scheme 1 receives the factory "Scheme301.TXT" after "Scheme300.TXT".
    EXPECT_EQ(readAll(m_folder + "Data/Scheme301.TXT"), readAll(m_folder + "Backups/Data/Scheme301.TXT"));
    EXPECT_EQ(readAll(m_folder + "Data/Scheme305.TXT"), readAll(m_folder + "Backups/Data/Scheme305.TXT"));
    // The factory set has six schemes; the count and choice go to both the settings and OV600.INI,
    // and the key for slot 10 is written even though only six schemes exist.
    EXPECT_EQ(m_settings.events.schemeCount, 6);
    EXPECT_EQ(m_settings.events.schemeChosen, 1);
    EXPECT_EQ(m_settings.events.schemeNames[1], "U.S.A.");
    EXPECT_EQ(m_settings.events.schemeNames[7], "");
    const platform::IniFile ini = platform::IniFile::load(m_folder + "OV600.INI");
    EXPECT_EQ(ini.readInteger("Settings", "Scheme Count:", 0), 6);
    EXPECT_EQ(ini.readInteger("Settings", "Scheme Chosen:", 0), 1);
    EXPECT_EQ(ini.readString("Events", "Scheme Name: 6"), "World");
    EXPECT_TRUE(ini.contains("Events", "Scheme Name: 10"));
}

TEST_F(BackupTest, RestoreAllPreferencesKeepsUserOnlyFiles)
{
    writeAll(m_folder + "Data/CONTACTS.TXT", "mine");
    // Extra.TXT has no factory copy; the restore replaces files from Backups but must leave it in
    // place.
    writeAll(m_folder + "Data/Extra.TXT", "only mine");
    writeAll(m_folder + "OV2003.INI", "[Prefs 2003]\r\n");
    const app::FileOperationResult r = m_ops->Execute(app::FileCommand::RestoreAllPreferences, kFirst);
    ASSERT_EQ(r.exitCode, 1);
    // This restore closes the quotations window once.
    EXPECT_EQ(m_quotesClosed, 1);
    EXPECT_EQ(m_boxes.shown.back().text, "Initial file settings restored! Orvane will now close down. \rClick Ok and "
                                         "then double-click the Orvane icon on your desktop.");
    EXPECT_EQ(readAll(m_folder + "Data/CONTACTS.TXT"), readAll(m_folder + "Backups/Data/CONTACTS.TXT"));
    EXPECT_EQ(readAll(m_folder + "Data/Extra.TXT"), "only mine");
    // Settings files are restored from Backups/INI.
    EXPECT_EQ(readAll(m_folder + "OV2003.INI"), readAll(m_folder + "Backups/INI/OV2003.INI"));
}

// A restore that cannot be made whole is said, changes no file and does not
// close the program down.
TEST_F(BackupTest, ARestoreThatFailsSaysSoAndChangesNothing)
{
    // User changes the restore would overwrite; each case must leave them and OV600.INI as they
    // are.
    writeAll(m_folder + "Data/Scheme301.TXT", "mine");
    writeAll(m_folder + "Data/CONTACTS.TXT", "mine");
    const QByteArray ov600 = readAll(m_folder + "OV600.INI");
    // Each case gives a name for SCOPED_TRACE, the command to run and how to spoil the folder
    // first.
    struct Case {
        const char* what;
        app::FileCommand command;
        std::function<void()> spoil;
    };
    // The spoilings accumulate: the second case runs with the first case's read-only scheme file
    // still in place.
    const Case cases[] = {
        {"a read-only scheme file", app::FileCommand::RestoreEventSchemes,
         [&] { QFile::setPermissions(m_folder + "Data/Scheme305.TXT", QFileDevice::ReadOwner); }},
        {"a factory settings file missing", app::FileCommand::RestoreAllPreferences,
         [&] { QFile::remove(m_folder + "Backups/INI/OV2002.INI"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        m_boxes.shown.clear();
        const app::FileOperationResult r = m_ops->Execute(c.command, kFirst);
        EXPECT_FALSE(r.exitCode);
        EXPECT_EQ(m_stops, 0);
        ASSERT_EQ(m_boxes.shown.size(), 2u);
        // The second box is the error, and nothing is stopped or written before it.
        EXPECT_EQ(m_boxes.shown[1].kind, MessageKind::Error);
        EXPECT_TRUE(m_boxes.shown[1].text.contains("could not be restored!")) << m_boxes.shown[1].text.toStdString();
        EXPECT_TRUE(m_boxes.shown[1].text.endsWith("Nothing was changed."));
        EXPECT_EQ(readAll(m_folder + "Data/Scheme301.TXT"), "mine");
        EXPECT_EQ(readAll(m_folder + "Data/CONTACTS.TXT"), "mine");
        EXPECT_EQ(readAll(m_folder + "OV600.INI"), ov600);
    }
    // Neither failed restore closes the quotations window.
    EXPECT_EQ(m_quotesClosed, 0);
}

TEST(CopyFolderInto, UsesTheFolderOfAnotherLetterCaseAndReportsAMissingSource)
{
    QTemporaryDir dir;
    // The source folder is "Data" and the target already holds "DATA", differing only in letter
    // case.
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/from/Data/sub"));
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/to/DATA"));
    writeAll(dir.path() + "/from/Data/sub/a.txt", "new");
    writeAll(dir.path() + "/to/DATA/b.txt", "kept");
    // The copy goes into the existing "DATA" folder and merges: new subfolders and files are
    // added, files already there are kept, and no second "Data" folder is made. An empty string
    // means success.
    EXPECT_EQ(app::copyFolderInto(dir.path() + "/from/Data", dir.path() + "/to"), "");
    EXPECT_EQ(readAll(dir.path() + "/to/DATA/sub/a.txt"), "new");
    EXPECT_EQ(readAll(dir.path() + "/to/DATA/b.txt"), "kept");
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/to/Data"));
    // A missing source gives a non-empty error text.
    EXPECT_NE(app::copyFolderInto(dir.path() + "/nothing", dir.path() + "/to"), "");
}

} // namespace
