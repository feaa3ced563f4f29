// Locks of data files, saves through symbolic links, saves of several files
// as one change, kept copies and the sweep of leftovers.
#include "platform/change_journal.h"
#include "platform/file_lock.h"
#include "platform/ini_file.h"
#include "platform/text_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// True when another open of `path` (as another program would make) could
// take the lock now.
bool freeForOthers(const QString& path)
{
    const QFileInfo info(path);
    const QByteArray name = QFile::encodeName(info.exists() ? path : info.absolutePath());
    const int fd = ::open(name.constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

} // namespace

TEST(FileLock, HeldFromReadToWriteAndMovedToTheFileASaveRenamesIntoPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("EVENTS.TXT");
    {
        // No file yet: its folder is locked until a save makes the file.
        const FileLock lock(path);
        ASSERT_TRUE(lock.locked());
        EXPECT_FALSE(freeForOthers(path));
        EXPECT_FALSE(QFileInfo::exists(path)); // locking creates nothing
        ASSERT_EQ(writeFileAtomic(path, "one"), QString());
        EXPECT_FALSE(freeForOthers(path));
        {
            // Taken again in the same program: no wait.
            const FileLock inner(path, 0);
            EXPECT_TRUE(inner.locked());
        }
        ASSERT_EQ(writeFileAtomic(path, "two"), QString());
        EXPECT_FALSE(freeForOthers(path));
    }
    EXPECT_TRUE(freeForOthers(path));
    EXPECT_TRUE(freeForOthers(dir.path() + "/MISSING.TXT"));

    // Held by another program: given up with a message after the wait.
    const int other = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    const FileLock refused(path, 0);
    EXPECT_FALSE(refused.locked());
    EXPECT_TRUE(refused.error().contains("in use by another program")) << refused.error().toStdString();
    ::close(other);
    EXPECT_TRUE(FileLock(path, 0).locked());

    // A folder or a named pipe in the way is never opened (a pipe would
    // block): the folder around it is locked, and the save then says why.
    ASSERT_TRUE(QDir(dir.path()).mkdir("FOLDER.TXT"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("PIPE.TXT")).constData(), 0600), 0);
    for (const char* name : {"FOLDER.TXT", "PIPE.TXT"}) {
        const FileLock inTheWay(dir.filePath(name), 0);
        EXPECT_TRUE(inTheWay.locked()) << name;
        EXPECT_FALSE(writeFileAtomic(dir.filePath(name), "x").isEmpty()) << name;
    }
}

TEST(FileLock, AStampChangesWithEverySave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("A.TXT");
    EXPECT_FALSE(fileStamp(path).exists);
    ASSERT_EQ(writeFileAtomic(path, "same"), QString());
    const FileStamp first = fileStamp(path);
    EXPECT_EQ(fileStamp(path), first);
    ASSERT_EQ(writeFileAtomic(path, "same"), QString());
    EXPECT_NE(fileStamp(path), first);
}

TEST(TextFile, SavesThroughSymbolicLinksAndKeepsTheLink)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("synced"));
    const QString target = dir.filePath("synced/CONTACTS.TXT");
    const QString link = dir.filePath("CONTACTS.TXT");
    writeRaw(target, "old");
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::link("synced/CONTACTS.TXT", link)); // relative, as links into a synced folder often are

    ASSERT_EQ(writeFileAtomic(link, "new"), QString());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(target), "new");
    EXPECT_EQ(modeOf(target), 0600u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // only the link: no temporary beside it

    // A link to a file not there yet: the save makes the file the link names.
    const QString dangling = dir.filePath("QUOTES.DAT");
    ASSERT_TRUE(QFile::link(dir.filePath("synced/QUOTES.DAT"), dangling));
    ASSERT_EQ(writeFileAtomic(dangling, "q"), QString());
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_EQ(readAll(dir.filePath("synced/QUOTES.DAT")), "q");
}

TEST(TextFile, SeveralFilesChangeTogetherOrNotAtAll)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("OV600.INI");
    const QString b = dir.filePath("Data/SCHEMES.INI");
    writeRaw(a, "a old");

    // The second cannot be written (no Data folder): the first is unchanged.
    int failed = -1;
    EXPECT_FALSE(writeFilesAtomic({{a, "a new"}, {b, "b new"}}, &failed).isEmpty());
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(readAll(a), "a old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"OV600.INI"});

    ASSERT_TRUE(QDir(dir.path()).mkdir("Data"));
    EXPECT_EQ(writeFilesAtomic({{a, "a new"}, {b, "b new"}}, &failed), QString());
    EXPECT_EQ(failed, -1);
    EXPECT_EQ(readAll(a), "a new");
    EXPECT_EQ(readAll(b), "b new");
}

// Journals as a killed writer leaves them: written to their end (the
// change is completed), cut short before any rename (it is undone), and one
// that names a file other than the new version's own (left alone).
TEST(ChangeJournal, UnfinishedChangesAreCompletedOrUndoneAndForeignOnesLeftAlone)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("OV600.INI");
    const QString b = dir.filePath("SCHEMES.INI");
    const auto entry = [](const QString& temporary, const QString& target) {
        return QFile::encodeName(temporary).toPercentEncoding("/") + '\t'
               + QFile::encodeName(target).toPercentEncoding("/") + '\n';
    };
    struct Case {
        const char* what;
        bool complete;
        bool foreign;
        QByteArray aAfter, bAfter;
        bool journalLeft;
    };
    const Case cases[] = {
        {"killed after the first rename", true, false, "a new", "b new", false},
        {"killed while the journal was written", false, false, "a old", "b old", false},
        {"a journal naming another file", true, true, "a old", "b old", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeRaw(a, c.complete && !c.foreign ? "a new" : "a old"); // the first rename was made
        writeRaw(b, "b old");
        const QString aNew = dir.filePath(".OV600.INI.chg-Aa1111");
        const QString bNew = dir.filePath(".SCHEMES.INI.chg-Bb2222");
        writeRaw(bNew, "b new");
        QByteArray journal = "Orvane unfinished change\n" + entry(aNew, a);
        journal += c.foreign ? entry(bNew, dir.filePath("elsewhere.txt")) : entry(bNew, b);
        if (c.complete)
            journal += "end\n";
        else
            journal += "en"; // the kill came while the last line was written
        writeRaw(dir.filePath(".changes-Jj3333"), journal);

        const JournalRepair repair = completeUnfinishedChanges(dir.path());
        EXPECT_EQ(readAll(a), c.aAfter);
        EXPECT_EQ(readAll(b), c.bAfter);
        EXPECT_EQ(QFileInfo::exists(dir.filePath(".changes-Jj3333")), c.journalLeft);
        EXPECT_EQ(QFileInfo::exists(bNew), c.foreign);
        EXPECT_EQ(repair.problems.isEmpty(), !c.foreign);
        QFile::remove(bNew);
        QFile::remove(dir.filePath(".changes-Jj3333"));
    }
    // Files named almost as a journal are not one.
    const QString bNew = dir.filePath(".SCHEMES.INI.chg-Bb2222");
    writeRaw(bNew, "b new");
    const QByteArray journal = "Orvane unfinished change\n" + entry(bNew, b) + "end\n";
    for (const char* name : {".changes-Jj333", ".changes-Jj33333", ".changes-Jj-333", "changes-Jj3333", ".Changes-Jj3333"}) {
        SCOPED_TRACE(name);
        writeRaw(dir.filePath(name), journal);
        EXPECT_TRUE(completeUnfinishedChanges(dir.path()).problems.isEmpty());
        EXPECT_EQ(readAll(b), "b old");
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(name)));
        QFile::remove(dir.filePath(name));
    }
}

TEST(TextFile, KeptCopiesAreExactKeepTheModeAndNeverLoseAnOlderCopy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("DIARY2010.TXT");
    const QString bak = dir.filePath("DIARY2010.BAK");
    writeRaw(path, QByteArray("first\r\n\xff\x00 raw", 14));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    ASSERT_EQ(keepCopy(path), QString());
    EXPECT_EQ(readAll(bak), readAll(path));
    EXPECT_EQ(modeOf(bak), 0600u);
    ASSERT_EQ(keepCopy(path), QString()); // the same again: nothing moves
    EXPECT_FALSE(QFileInfo::exists(bak + "1"));

    // A later copy of other contents pushes the older copies down; the
    // oldest of three goes.
    for (const char* text : {"second", "third", "fourth"}) {
        writeRaw(path, text);
        ASSERT_EQ(keepCopy(path), QString());
    }
    EXPECT_EQ(readAll(bak), "fourth");
    EXPECT_EQ(readAll(bak + "1"), "third");
    EXPECT_EQ(readAll(bak + "2"), "second");
    EXPECT_FALSE(QFileInfo::exists(bak + "3"));
    EXPECT_EQ(keepCopy(dir.filePath("MISSING.TXT")), QString());
}

TEST(TextFile, LeftoversOfKilledSavesAndCopiesAreSweptAtStartUp)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("On This Day/001 - 031 January"));
    const auto leftover = [&](const QString& name, int ageSeconds) {
        writeRaw(dir.filePath(name), "x");
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    };
    ASSERT_TRUE(QDir(dir.path()).mkpath("Data"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("Photos"));
    leftover(".OV600.INI.tmp-abc123", 60);
    leftover("Data/.Scheme307.TXT.chg-Ab12Cd", 60);
    leftover("On This Day/001 - 031 January/.001JAN01.TXT.tmp-q1w2e3", 60);
    leftover(".CONTACTS.TXT.tmp-fresh1", 0);
    // Not the program's: another program's names, and any name in a folder
    // the program does not save in.
    leftover(".keep-Xy12Ab", 60);
    leftover(".notes.txt.tmp-1234567", 60);
    leftover("Photos/.OV600.INI.tmp-abc123", 60);
    writeRaw(dir.filePath("OV600.INI"), "kept");

    removeLeftovers(dir.path());
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{".CONTACTS.TXT.tmp-fresh1", ".keep-Xy12Ab", ".notes.txt.tmp-1234567", "OV600.INI"}));
    EXPECT_TRUE(QDir(dir.filePath("On This Day/001 - 031 January")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QDir(dir.filePath("Data")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Photos/.OV600.INI.tmp-abc123")));
}

TEST(IniFile, TwoWritersOfOneFileKeepEachOthersKeys)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("OV600.INI");
    writeRaw(path, "[Settings]\r\nTimes OV Used: =4\r\n");
    IniFile first = IniFile::load(path);
    IniFile second = IniFile::load(path);
    first.writeInteger("Settings", "Scheme Count: ", 7);
    second.writeInteger("Settings", "Times OV Used: ", 5);
    ASSERT_EQ(first.save(), QString());
    ASSERT_EQ(second.save(), QString()); // read again, its own changes made again on top

    const IniFile now = IniFile::load(path);
    EXPECT_EQ(now.readInteger("Settings", "Times OV Used: ", 0), 5);
    EXPECT_EQ(now.readInteger("Settings", "Scheme Count: ", 0), 7);
}
