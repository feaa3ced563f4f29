// The program touches only its own files and never loses a record to a file
// it could not read or may not replace: the program folder it is given must
// be one, leftovers of killed saves are recognised by their exact names,
// oversize, read-only and damaged files are refused or kept, and a change of
// several files killed between its renames is completed at the next start.
#include "cli_runner.h"

#include "platform/ini_file.h"
#include "platform/program_folder.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Result of one run. crashed is set when the process died instead of exiting, which is how the
// kill-between-renames test tells a deliberate kill from a normal exit.
struct RunResult {
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
};

// Runs orvane-cli with extra environment variables (and ORVANE_NOW removed).
RunResult runWith(const QStringList& args, const QMap<QString, QString>& env = {})
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // Removing ORVANE_NOW and ORVANE_HOME keeps the caller's environment from choosing the time or
    // the folder. Entries in env are inserted after the removal, so a test can still set
    // ORVANE_HOME itself.
    e.remove("ORVANE_NOW");
    e.remove("ORVANE_HOME");
    for (auto it = env.cbegin(); it != env.cend(); ++it)
        e.insert(it.key(), it.value());
    p.setProcessEnvironment(e);
    p.start(QStringLiteral(ORVANE_CLI_PATH), args);
    // Waits at most 30 s; a run still going then is read as it stands rather than blocking the
    // suite.
    p.waitForFinished(30000);
    return {p.exitCode(), p.exitStatus() == QProcess::CrashExit, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A missing file reads as "<missing>" rather than as empty, so an expectation fails if a file
    // disappears instead of being emptied.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are created first, so tests can write into subfolders that the factory copy
    // lacks.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Sets the modification time back by seconds, so planted files look old. The tests use 7200, two
// hours.
void age(const QString& path, int seconds)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
}

// Every file name below `folder`, relative to it.
QStringList namesIn(const QString& folder)
{
    QStringList names;
    // Hidden files are included because every leftover name starts with a dot. Sorting makes
    // before/after comparisons independent of directory order.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

// The program folder is a "home" subfolder of the temporary folder. That leaves room beside it for
// the non-program folders and the plain file some tests point the program at.
class OwnFiles : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_EQ(platform::copyTreeMissing(QStringLiteral(ORVANE_FACTORY_HOME), home()), QString());
    }
    QString home() const { return m_dir.path() + QStringLiteral("/home"); }
    QString path(const QString& name) const { return home() + QLatin1Char('/') + name; }
    QStringList withHome(const QStringList& args) const
    {
        // Fixed moment for every command run on the copy.
        return QStringList{"--home-dir", home(), "--now", "2003-06-15 12:00:00"} + args;
    }

    QTemporaryDir m_dir;
};

// One command that changes each kind of data file.
struct Save {
    const char* file;
    QStringList args;
};
// One saving command per data file, including the settings file. The too-large and read-only tests
// loop over it and restore each file before the next entry.
const Save kSaves[] = {
    {"Data/CONTACTS.TXT", {"contact-add", "--surname", "Delta"}},
    {"Data/DIARY.TXT", {"diary", "2004-02-29", "--set", "A note"}},
    {"Data/QUOTES.DAT", {"quote-add", "--text", "Nothing is lost."}},
    {"Data/Scheme301.TXT", {"event-add", "--name", "Test", "--day", "5th", "--month", "March"}},
    {"OV600.INI", {"scheme-use", "2"}},
};

TEST_F(OwnFiles, AFolderWithoutTheProgramsFilesIsRefusedAndLeftAsItIs)
{
    // An ordinary folder, with files that look like the program's leftovers.
    const QString ordinary = m_dir.path() + QStringLiteral("/ordinary");
    // Names shaped like temporary files, but in an ordinary folder. If the refusal check failed, a
    // sweep of leftovers would delete them.
    writeFile(ordinary + "/Documents/thesis/.thesis.odt.tmp-a1b2c3", "chapter one");
    writeFile(ordinary + "/.keep-Q1w2E3", "kept");
    age(ordinary + "/Documents/thesis/.thesis.odt.tmp-a1b2c3", 7200);
    age(ordinary + "/.keep-Q1w2E3", 7200);
    // A regular file, used as a program folder path to check that a non-folder is refused too.
    writeFile(m_dir.path() + "/a-file", "not a folder");
    struct Case {
        QString home;
        QStringList args;
        QString named; // the path the stop names
    };
    // Four homes: a folder without Data, the file-system root (with a read-only command), a path
    // that does not exist, and a plain file. For the first two the error names the missing Data
    // folder; for the last two it names the home itself.
    const Case cases[] = {
        {ordinary, {"contact-add", "--surname", "S"}, ordinary + "/Data"},
        // The root of the file system: a command that only reads, so that
        // nothing could be written there even if the check failed.
        {QStringLiteral("/"), {"contacts"}, QStringLiteral("/Data")},
        {m_dir.path() + "/nonexistent/orvane", {"contact-add", "--surname", "S"}, m_dir.path() + "/nonexistent/orvane"},
        {m_dir.path() + "/a-file", {"contact-add", "--surname", "S"}, m_dir.path() + "/a-file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home.toStdString());
        const QStringList before = namesIn(ordinary);
        QElapsedTimer timer;
        timer.start();
        // The folder is given through ORVANE_HOME, not --home-dir, so this path of choosing a home
        // is checked too.
        const RunResult r = runWith(c.args, {{"ORVANE_HOME", c.home}});
        // The refusal must come within 5 s, so nothing may scan or search the given folder first;
        // this matters most for the root.
        EXPECT_LT(timer.elapsed(), 5000);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.startsWith("OV File missing! \n" + c.named + "\nPlease re-install Orvane"))
            << r.err.toStdString();
        // Checked on every case, so no run may add or remove files in the ordinary folder.
        EXPECT_EQ(namesIn(ordinary), before);
    }
    // Neither a Data folder nor the nonexistent path may be created as a side effect of the
    // refusal.
    EXPECT_FALSE(QFileInfo::exists(ordinary + "/Data"));
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + "/nonexistent"));
    EXPECT_EQ(readAll(ordinary + "/Documents/thesis/.thesis.odt.tmp-a1b2c3"), "chapter one");
    EXPECT_EQ(readAll(m_dir.path() + "/a-file"), "not a folder");
}

TEST_F(OwnFiles, OnlyTheExactLeftoversOfTheProgramsOwnSavesAreRemoved)
{
    // Exact leftover names: a dot, one of the program's own file names in its own folder, then
    // .tmp- or .chg- and six characters.
    const QStringList leftovers{"Data/.CONTACTS.TXT.tmp-AbC123", ".OV600.INI.tmp-Qq1234", "Data/.SCHEMES.INI.chg-Zz9876"};
    // Each differs from a leftover in one way: a foreign file name, no .tmp/.chg part, seven or
    // five trailing characters, no leading dot, or a program file name in a folder it does not
    // live in.
    const QStringList others{"Documents/.thesis.odt.tmp-a1b2c3", "Data/.keep-Q1w2E3", "Data/.notes.txt.tmp-1234567",
                             "Data/.CONTACTS.TXT.tmp-AbC12", "Data/CONTACTS.TXT.tmp-AbC123", "Backups/.OV600.INI.tmp-Qq1234"};
    for (const QString& name : leftovers + others) {
        writeFile(path(name), "x");
        age(path(name), 7200);
    }
    // An ordinary saving command is enough to trigger the removal of leftovers.
    ASSERT_EQ(runWith(withHome({"contact-add", "--surname", "Swept"})).exitCode, 0);
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFileInfo::exists(path(name))) << name.toStdString();
    for (const QString& name : others)
        EXPECT_TRUE(QFileInfo::exists(path(name))) << name.toStdString();
}

TEST_F(OwnFiles, AFileTooLargeToReadIsNeverWrittenOver)
{
    // 2 GiB set by resize. The existing comment expects this to take no disk, so the loop stays
    // cheap.
    constexpr qint64 kSize = 2LL * 1024 * 1024 * 1024; // sparse: no disk is used
    for (const Save& save : kSaves) {
        SCOPED_TRACE(save.file);
        const QString file = path(QLatin1String(save.file));
        {
            QFile f(file);
            // Resizing by name enlarges the copied file in place; its first bytes stay the
            // original contents.
            ASSERT_TRUE(f.resize(kSize));
        }
        const QStringList before = namesIn(home());
        QElapsedTimer timer;
        timer.start();
        const RunResult r = runWith(withHome(save.args));
        // The refusal must come within 10 s, so the file cannot have been read in full before
        // being turned down.
        EXPECT_LT(timer.elapsed(), 10000);
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
        // Either message is accepted: the file may be refused at reading or at the point of
        // replacing it.
        EXPECT_TRUE(r.err.contains("too large") || r.err.contains("not written over")) << r.err.toStdString();
        EXPECT_EQ(QFileInfo(file).size(), kSize);
        // No temporary or backup file may be left next to the oversize one.
        EXPECT_EQ(namesIn(home()), before);
        QFile::remove(file);
        // The factory file is put back so later commands in the loop find a normal file here. The
        // owner's write bit is added in case the copy kept read-only permissions.
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVANE_FACTORY_HOME) + "/" + save.file, file));
        QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner);
    }
}

TEST_F(OwnFiles, AReadOnlyFileIsSaidToBeSoAndNothingChanges)
{
    for (const Save& save : kSaves) {
        SCOPED_TRACE(save.file);
        const QString file = path(QLatin1String(save.file));
        const QByteArray bytes = readAll(file);
        // 0444 removes every write bit, so the save must fail before the file is replaced.
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
        const QStringList before = namesIn(home());
        const RunResult r = runWith(withHome(save.args));
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains("read-only")) << r.err.toStdString();
        EXPECT_EQ(readAll(file), bytes);
        // The program must not add a write bit back to get its save through.
        EXPECT_EQ(QFileInfo(file).permissions() & QFileDevice::WriteOwner, 0);
        EXPECT_EQ(namesIn(home()), before);
        // Write access is restored so later saves in the loop, which may also touch this file, are
        // not refused for it.
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    }
}

// A new scheme changes three files, renamed one after another. Killed after
// the journal is written and after each rename, the next command completes
// the change: both settings files list seven schemes and the event file of
// the seventh is there.
TEST_F(OwnFiles, AChangeOfSeveralFilesKilledAfterAnyRenameIsCompletedAtTheNextStart)
{
    const auto schemeCount = [&](const QString& file, const QString& section) {
        // Defaults to -1, so a missing file or key fails the comparison instead of passing.
        return platform::IniFile::load(path(file)).readInteger(section, "Scheme Count:", -1);
    };
    const QString factory = QStringLiteral(ORVANE_FACTORY_HOME);
    // Step 0 kills the run after the journal is written; steps 1 to 3 kill it after each of the
    // three renames. The value reaches the program through ORVANE_TEST_KILL_AFTER_RENAME.
    for (int step = 0; step <= 3; ++step) {
        SCOPED_TRACE(step);
        // Each step starts from a fresh factory copy, with six schemes, so an earlier step's
        // completed change cannot hide a failure.
        QDir(home()).removeRecursively();
        ASSERT_EQ(platform::copyTreeMissing(factory, home()), QString());
        ASSERT_EQ(schemeCount("OV600.INI", "Settings"), 6);
        const RunResult killed =
            runWith(withHome({"scheme-new", "Killed"}), {{"ORVANE_TEST_KILL_AFTER_RENAME", QString::number(step)}});
        ASSERT_TRUE(killed.crashed) << killed.err.toStdString();

        // Any later command must first complete the change. Here the command reads scheme 7, so it
        // fails if that scheme's file is missing.
        const RunResult next = runWith(withHome({"events", "--scheme", "7"}));
        EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
        EXPECT_FALSE(next.err.contains("OV File missing")) << next.err.toStdString();
        EXPECT_EQ(schemeCount("OV600.INI", "Settings"), 7);
        EXPECT_EQ(schemeCount("Data/SCHEMES.INI", "Location"), 7);
        EXPECT_TRUE(QFileInfo(path("Data/Scheme307.TXT")).isFile());
        // Journal files (.changes-*) and per-file change copies (.chg-*) must all be gone from
        // Data and from the home once the change is completed.
        const QStringList left = QDir(path("Data")).entryList({".changes-*", ".*.chg-*"}, QDir::Files | QDir::Hidden)
                                 + QDir(home()).entryList({".*.chg-*"}, QDir::Files | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
    }
}

TEST_F(OwnFiles, RecordsThatDoNotReadAsRecordsAreSaidOnceKeptAndNeverWrittenBack)
{
    // 4096 random bytes from a fixed seed, so the damaged contents are the same on every run.
    QByteArray noise(4096, '\0');
    QRandomGenerator rng(35);
    for (char& c : noise)
        c = static_cast<char>(rng.bounded(256));
    struct Case {
        const char* file;
        QStringList read;
        QStringList write;
        const char* bak;
    };
    const Case cases[] = {
        {"Data/CONTACTS.TXT", {"contacts", "--filter", "all"}, {"contact-add", "--surname", "Delta"}, "Data/CONTACTS.BAK"},
        {"DATA/DIARY.TXT", {"diary", "2004-02-29"}, {"diary", "2004-02-29", "--set", "Kept"}, "DATA/DIARY.BAK"},
        {"Data/QUOTES.DAT", {"quote", "--index", "1"}, {"quote-add", "--text", "Kept"}, "Data/QUOTES.BAK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Paths are resolved against the home by platform::resolvePath; the diary's path is
        // written as DATA/ here.
        const QString file = platform::resolvePath(home(), QString::fromLatin1(c.file));
        writeFile(file, noise);
        const RunResult read = runWith(withHome(c.read));
        EXPECT_TRUE(read.err.contains("could not be read")) << read.err.toStdString();
        EXPECT_TRUE(read.err.contains(QFileInfo(file).fileName())) << read.err.toStdString();
        // Reading reports the damaged file once and names it, not once per record or per attempt.
        EXPECT_EQ(read.err.count("could not be read"), 1) << read.err.toStdString();
        const RunResult write = runWith(withHome(c.write));
        EXPECT_EQ(write.exitCode, 0) << write.err.toStdString();
        // The write succeeds, and the unreadable bytes are kept unchanged in the .BAK file.
        EXPECT_EQ(readAll(platform::resolvePath(home(), QString::fromLatin1(c.bak))), noise);
        // What was written back reads as records again.
        const RunResult again = runWith(withHome(c.read));
        // After the write, the file is made only of records the program can read back.
        EXPECT_FALSE(again.err.contains("could not be read")) << again.err.toStdString();
    }
    const RunResult contacts = runWith(withHome({"contacts", "--filter", "all"}));
    // Only the one contact added after the damage is listed; nothing from the noise was kept as a
    // record.
    EXPECT_EQ(contacts.out.count('\n'), 1) << contacts.out.toStdString();
    EXPECT_TRUE(contacts.out.contains("Delta"));
}

TEST_F(OwnFiles, TextFromFilesReachesTheTerminalWithoutItsControlCharacters)
{
    // A calendar whose summary sets the window title, rings the bell, clears
    // the screen and carries a C1 control sequence introducer.
    const QByteArray summary = "Party\x1b]0;owned\x07\x1b[2J\xc2\x9b" "31m";
    writeFile(m_dir.path() + "/evil.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n"
                                          "UID:1@test\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20260310\r\n"
                                          "SUMMARY:" + summary + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // The calendar is added to the home so its summary reaches the agenda through a stored file.
    ASSERT_EQ(runWith(withHome({"calendars", "add", "Evil", m_dir.path() + "/evil.ics"})).exitCode, 0);
    const RunResult r = runWith(withHome({"agenda", "2026-03-10", "2026-03-10"}));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Control characters come out in caret notation, and the C1 character as M- plus caret
    // notation, so their text stays visible but inert.
    EXPECT_TRUE(r.out.contains("Party^[]0;owned^G^[[2JM-^[31m")) << r.out.toStdString();
    // Nothing in either stream may be a control character other than newline or tab, and nothing
    // in 0x7F–0x9F.
    for (const QChar c : r.out + r.err)
        EXPECT_TRUE(c.unicode() >= 0x20 ? !(c.unicode() >= 0x7F && c.unicode() <= 0x9F) : (c == '\n' || c == '\t'))
            << int(c.unicode());
    // A value typed on the command line and said back in an error: on
    // standard error too.
    const RunResult usage = runWith({"convert", "temperature", "\x1b[31mred", "Centigrade"});
    // Exit code 2 marks a usage error; the bad argument is still echoed, escaped.
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.err.contains("^[[31mred")) << usage.err.toStdString();
    EXPECT_FALSE(usage.err.contains(QChar(0x1b)));
}

TEST(InputRefusals, NumbersDatesAndArgumentsThatAreNotWhatTheySeemAreRefused)
{
    // Values a lenient parser would accept as numbers: NaN and infinity spellings, an overflowing
    // exponent, the empty string, and a number with trailing text. Each must be refused as a usage
    // error.
    for (const char* value : {"nan", "inf", "-inf", "NaN", "abc", "1e400", "", "12abc"}) {
        SCOPED_TRACE(value);
        const RunResult r = runWith({"convert", "temperature", value, "Centigrade"});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains("not a number")) << r.err.toStdString();
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(runWith({"convert", "temperature", "100", "Centigrade"}).exitCode, 0);

    // One second before 1753 and the first second of 2151 lie just outside the supported range.
    // Each is checked both as --now and as ORVANE_NOW.
    for (const char* now : {"1752-12-31 23:59:59", "2151-01-01 00:00:00"}) {
        SCOPED_TRACE(now);
        const RunResult r = runWith({"--now", now, "clocks"});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains("outside")) << r.err.toStdString();
        const RunResult env = runWith({"clocks"}, {{"ORVANE_NOW", now}});
        EXPECT_EQ(env.exitCode, 2);
    }

    // A Windows-1252 byte in an argument under a UTF-8 locale is refused,
    // not read as U+FFFD.
    QProcess sh;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("LC_ALL", "C.UTF-8");
    sh.setProcessEnvironment(e);
    // The shell builds the third argument with printf's octal escape for byte 0x96, which is not
    // valid UTF-8. $0 carries the CLI path, and exec runs it under LC_ALL=C.UTF-8.
    sh.start("/bin/sh", {"-c", "exec \"$0\" convert temperature \"$(printf '1\\226')\" Centigrade", ORVANE_CLI_PATH});
    ASSERT_TRUE(sh.waitForFinished(30000));
    EXPECT_EQ(sh.exitCode(), 2);
    const QString err = QString::fromUtf8(sh.readAllStandardError());
    EXPECT_TRUE(err.contains("argument 3 is not text in the encoding of the locale")) << err.toStdString();
}

} // namespace
