// The data files survive the program being killed at any moment while it
// saves, and a save that cannot be done (read-only folder, full disk, a
// folder where the file should be) says why and changes nothing.
#include "cli_runner.h"

#include "platform/program_folder.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using Snapshot = QMap<QString, QByteArray>; // relative path -> bytes, every file of the folder

Snapshot snapshotOf(const QString& folder)
{
    Snapshot s;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        s.insert(QDir(folder).relativeFilePath(path), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return s;
}

// A file the save's temporary file was written to before the rename; a killed
// save may leave one behind, next to the untouched file.
bool isSaveTemporary(const QString& name) { return name.contains(QLatin1String(".tmp-")); }

// Puts the folder back to `s`: files written since are restored or removed;
// the leftovers of killed saves stay, for the next save to sweep.
void restore(const QString& folder, const Snapshot& s)
{
    const Snapshot now = snapshotOf(folder);
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!s.contains(it.key()) && !isSaveTemporary(it.key()))
            QFile::remove(QDir(folder).filePath(it.key()));
    for (auto it = s.cbegin(); it != s.cend(); ++it) {
        if (now.value(it.key()) == it.value() && now.contains(it.key()))
            continue;
        QFile f(QDir(folder).filePath(it.key()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(it.value());
    }
}

struct SaveCommand {
    const char* what;
    QStringList args;
};

class CrashSafeSave : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_EQ(platform::copyTreeMissing(QStringLiteral(ORVANE_FACTORY_HOME), home()), QString());
    }
    QString home() const { return m_dir.path() + QStringLiteral("/home"); }
    QStringList withHome(const QStringList& args) const
    {
        return QStringList{"--home-dir", home(), "--now", "2003-06-15 12:00:00"} + args;
    }

    QTemporaryDir m_dir;
};

const SaveCommand kSaves[] = {
    {"events", {"event-add", "--name", "Kill Test", "--day", "5th", "--month", "March"}},
    {"contacts", {"contact-add", "--surname", "Killer", "--first-name", "Ann", "--email1", "ann@example.com"}},
    {"diary", {"diary", "2004-02-29", "--set", "Saved whole or not at all"}},
    {"quotations", {"quote-add", "--text", "Nothing is lost.", "--author", "Anon", "--type", "Test"}},
};

TEST_F(CrashSafeSave, EveryFileIsTheOldOrTheNewVersionWhateverMomentTheSaveIsKilled)
{
    constexpr int kRoundsEach = 75;
    QRandomGenerator rng(20031215);
    int rounds = 0, changed = 0;
    QSet<QString> leftovers;
    for (const SaveCommand& save : kSaves) {
        SCOPED_TRACE(save.what);
        const Snapshot before = snapshotOf(home());
        // The new version: the same command run to its end.
        QElapsedTimer timer;
        timer.start();
        const CliRun whole = runCli(withHome(save.args));
        const qint64 fullMs = std::max<qint64>(timer.elapsed(), 5);
        ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
        const Snapshot after = snapshotOf(home());
        ASSERT_NE(before, after);

        for (int round = 0; round < kRoundsEach; ++round) {
            restore(home(), before);
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove("ORVANE_NOW");
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(ORVANE_CLI_PATH), withHome(save.args));
            ASSERT_TRUE(p.waitForStarted(10000));
            // Anywhere from the start to a little after the usual end.
            QThread::usleep(rng.bounded(static_cast<quint32>(fullMs * 1200)));
            p.kill(); // SIGKILL
            p.waitForFinished(10000);
            ++rounds;

            const Snapshot now = snapshotOf(home());
            bool isNew = false;
            for (auto it = now.cbegin(); it != now.cend(); ++it) {
                if (!before.contains(it.key()) && !after.contains(it.key())) {
                    EXPECT_TRUE(isSaveTemporary(it.key())) << "round " << round << ": " << it.key().toStdString();
                    leftovers.insert(it.key());
                    continue;
                }
                const bool old = before.contains(it.key()) && before.value(it.key()) == it.value();
                const bool fresh = after.contains(it.key()) && after.value(it.key()) == it.value();
                EXPECT_TRUE(old || fresh) << "round " << round << ": " << it.key().toStdString()
                                          << " is neither the old nor the new version (" << it.value().size()
                                          << " bytes)";
                isNew = isNew || (fresh && !old);
            }
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                EXPECT_TRUE(now.contains(it.key()) || !after.contains(it.key()))
                    << "round " << round << ": " << it.key().toStdString() << " vanished";
            changed += isNew ? 1 : 0;
            if (HasFailure())
                return;
        }
        restore(home(), before);
        // Once they are some seconds old, the next save removes what the
        // killed saves left behind.
        QDirIterator old(home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (old.hasNext()) {
            QFile f(old.next());
            if (isSaveTemporary(f.fileName()) && f.open(QIODevice::ReadWrite))
                f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
        }
        ASSERT_EQ(runCli(withHome(save.args)).exitCode, 0);
        for (const QString& name : snapshotOf(home()).keys())
            EXPECT_FALSE(isSaveTemporary(name)) << name.toStdString() << " was left behind";
        restore(home(), before);
    }
    EXPECT_GE(rounds, 300);
    // Some kills came after the save and some before it.
    EXPECT_GT(changed, 0);
    EXPECT_LT(changed, rounds);
    RecordProperty("rounds", rounds);
    RecordProperty("saved", changed);
    RecordProperty("leftover_temporaries", static_cast<int>(leftovers.size()));
    std::printf("kill rounds %d, saved before the kill %d, leftover temporaries swept %d\n", rounds, changed,
                static_cast<int>(leftovers.size()));
}

// What killed saves and copies of other files left behind is removed by the
// next command that changes data, not by one that only reads.
TEST_F(CrashSafeSave, ACommandThatWritesSweepsTheLeftoversOfEveryFile)
{
    const QStringList leftovers{"Data/.CONTACTS.TXT.tmp-AbC123", "Data/.SCHEMES.INI.chg-XyZ789", ".OV600.INI.tmp-Qq1234"};
    for (const QString& name : leftovers) {
        QFile f(home() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half a save");
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(runCli(withHome({"contacts"})).exitCode, 0);
    for (const QString& name : leftovers)
        EXPECT_TRUE(QFileInfo::exists(home() + "/" + name)) << name.toStdString();
    ASSERT_EQ(runCli(withHome({"quote-add", "--text", "Swept"})).exitCode, 0);
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFileInfo::exists(home() + "/" + name)) << name.toStdString();
}

TEST_F(CrashSafeSave, AFolderWhereTheFileShouldBeIsReportedAndKept)
{
    struct Case {
        const char* file;
        QStringList args;
    };
    const Case cases[] = {
        {"Data/CONTACTS.TXT", kSaves[1].args},
        {"DATA/DIARY.TXT", kSaves[2].args},
        {"Data/QUOTES.DAT", kSaves[3].args},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = QDir(home()).filePath(QString::fromLatin1(c.file));
        const QString real = QFileInfo::exists(path) ? path : platform::resolvePath(home() + "/", QString::fromLatin1(c.file).replace('/', '\\'));
        QFile::remove(real);
        ASSERT_TRUE(QDir().mkpath(real));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVANE_FACTORY_HOME) + "/OVCLOCK.INI", real + "/keep.txt"));
        const Snapshot before = snapshotOf(home());
        const CliRun r = runCli(withHome(c.args));
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.startsWith("orvane-cli: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QFileInfo(real).fileName(), Qt::CaseInsensitive)) << r.err.toStdString();
        EXPECT_TRUE(QFileInfo(real).isDir());
        EXPECT_EQ(snapshotOf(home()), before);
        QDir(real).removeRecursively();
    }
}

// Mounts a small tmpfs at `dir` (root only); false when that is not possible.
bool mountTmpfs(const QString& dir, const QString& size)
{
    if (::geteuid() != 0)
        return false;
    QProcess p;
    p.start(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=" + size, "orvane-test", dir});
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
bool remount(const QString& dir, const QString& options)
{
    QProcess p;
    p.start(QStringLiteral("mount"), {"-o", "remount," + options, dir});
    return p.waitForFinished(10000) && p.exitCode() == 0;
}
void unmount(const QString& dir)
{
    QProcess p;
    p.start(QStringLiteral("umount"), {dir});
    p.waitForFinished(10000);
}

TEST_F(CrashSafeSave, AReadOnlyProgramFolderIsReportedAndNothingIsLost)
{
    const QString ro = m_dir.path() + QStringLiteral("/ro");
    ASSERT_TRUE(QDir().mkpath(ro));
    bool mounted = false;
    if (::geteuid() == 0) {
        // Permissions do not stop root: a read-only mount does.
        if (!mountTmpfs(ro, "16m"))
            GTEST_SKIP() << "running as root and mount does not work here";
        mounted = true;
    }
    ASSERT_EQ(platform::copyTreeMissing(QStringLiteral(ORVANE_FACTORY_HOME), ro), QString());
    if (mounted) {
        if (!remount(ro, "ro")) {
            unmount(ro);
            GTEST_SKIP() << "cannot remount read-only";
        }
    } else {
        QDirIterator it(ro, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        QStringList all{ro};
        while (it.hasNext())
            all << it.next();
        for (const QString& p : all)
            ::chmod(QFile::encodeName(p).constData(), QFileInfo(p).isDir() ? 0555 : 0444);
    }
    const Snapshot before = snapshotOf(ro);
    for (const SaveCommand& save : kSaves) {
        SCOPED_TRACE(save.what);
        const CliRun r = runCli(QStringList{"--home-dir", ro, "--now", "2003-06-15 12:00:00"} + save.args);
        EXPECT_NE(r.exitCode, 0) << r.out.toStdString();
        EXPECT_TRUE(r.err.startsWith("orvane-cli: ")) << r.err.toStdString();
        EXPECT_GT(r.err.size(), 20) << r.err.toStdString();
    }
    EXPECT_EQ(snapshotOf(ro), before);
    if (mounted) {
        unmount(ro);
    } else {
        QDirIterator it(ro, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        ::chmod(QFile::encodeName(ro).constData(), 0755);
        while (it.hasNext()) {
            const QString p = it.next();
            ::chmod(QFile::encodeName(p).constData(), 0755);
        }
    }
}

TEST_F(CrashSafeSave, AFullDiskIsReportedAndNothingIsLost)
{
    const QString small = m_dir.path() + QStringLiteral("/full");
    ASSERT_TRUE(QDir().mkpath(small));
    if (!mountTmpfs(small, "16m"))
        GTEST_SKIP() << "a small tmpfs needs root and a working mount";
    ASSERT_EQ(platform::copyTreeMissing(QStringLiteral(ORVANE_FACTORY_HOME), small), QString());
    // Fill what is left, so that no file can be written whole.
    {
        QFile fill(small + QStringLiteral("/fill"));
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (fill.write(block) == block.size() && fill.flush()) {
        }
    }
    const Snapshot before = snapshotOf(small);
    for (const SaveCommand& save : kSaves) {
        SCOPED_TRACE(save.what);
        const CliRun r = runCli(QStringList{"--home-dir", small, "--now", "2003-06-15 12:00:00"} + save.args);
        EXPECT_NE(r.exitCode, 0) << r.out.toStdString();
        EXPECT_TRUE(r.err.startsWith("orvane-cli: ")) << r.err.toStdString();
        EXPECT_GT(r.err.size(), 20) << r.err.toStdString();
    }
    Snapshot now = snapshotOf(small);
    for (auto it = now.begin(); it != now.end();)
        it = isSaveTemporary(it.key()) ? (ADD_FAILURE() << "left behind: " << it.key().toStdString(), now.erase(it)) : std::next(it);
    EXPECT_EQ(now, before);
    unmount(small);
}

} // namespace
