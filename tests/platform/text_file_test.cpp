#include "platform/text_file.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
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
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(TextFile, DecodesUtf8OrWindows1252)
{
    EXPECT_EQ(decodeText("Caf\xC3\xA9 \xE2\x82\xAC"), QString::fromUtf8("Café €"));
    EXPECT_EQ(decodeText("\xEF\xBB\xBFplain"), "plain");
    // Not valid UTF-8: every byte is a Windows-1252 character.
    EXPECT_EQ(decodeText("Caf\xE9 \x80 \x93x\x94"), QString::fromUtf8("Café € “x”"));
    EXPECT_EQ(encodeWindows1252(QString::fromUtf8("Café € ✓")), QByteArray("Caf\xE9 \x80 ?"));
}

TEST(TextFile, SplitsEveryKindOfLineEnd)
{
    EXPECT_EQ(splitLines("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(splitLines("a\r\n\r\nb\r\n"), (QStringList{"a", "", "b"}));
    EXPECT_EQ(splitLines(""), QStringList{});
    // The lines one at a time are the same lines.
    for (const QString text : {"a\r\nb\nc\rd", "a\r\n\r\nb\r\n", "", "\n", "\r\r\n", "x", "x\r"}) {
        QStringList seen;
        forEachLine(text, [&seen](QStringView line) { seen << line.toString(); });
        EXPECT_EQ(seen, splitLines(text)) << text.toStdString();
    }
    EXPECT_EQ(limitField(QString(300, 'x')).size(), kMaxFieldLength);
}

TEST(TextFile, WritesWholeFilesWithCrLfAndReplacesAtomically)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("DIARY.TXT");
    writeRaw(path, "old contents\n");
    ASSERT_EQ(writeTextFileAtomic(path, {"one", QString::fromUtf8("twö"), ""}), QString());
    EXPECT_EQ(readAll(path), QByteArray("one\r\ntw\xC3\xB6\r\n\r\n"));
    const ReadResult r = readTextFile(path);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(splitLines(r.text), (QStringList{"one", QString::fromUtf8("twö"), ""}));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"DIARY.TXT"});
}

TEST(TextFile, FailuresAreReportedAndLeaveTheOldFile)
{
    QTemporaryDir dir;
    // A folder where the file should be.
    const QString blocked = dir.filePath("CONTACTS.TXT");
    ASSERT_TRUE(QDir().mkpath(blocked));
    EXPECT_FALSE(writeTextFileAtomic(blocked, {"x"}).isEmpty());
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_FALSE(readTextFile(blocked).ok);

    // A missing folder.
    EXPECT_FALSE(writeTextFileAtomic(dir.filePath("missing/file.txt"), {"x"}).isEmpty());

    // A file over the size limit is refused, not truncated.
    const QString big = dir.filePath("big.txt");
    writeRaw(big, QByteArray(2000, 'a'));
    const ReadResult r = readTextFile(big, 1000);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.exists);
    EXPECT_FALSE(readTextFile(dir.filePath("none.txt")).exists);
}

TEST(TextFile, ASaveSweepsOnlyTheLeftoversOfKilledSaves)
{
    QTemporaryDir dir;
    const auto age = [&](const QString& name, int seconds) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
    };
    writeRaw(dir.filePath(".EVENTS.DAT.tmp-abc123"), "killed");
    age(".EVENTS.DAT.tmp-abc123", 60);
    writeRaw(dir.filePath(".EVENTS.DAT.tmp-fresh1"), "just begun");
    writeRaw(dir.filePath(".EVENTS.DAT.tmp-held01"), "being written");
    age(".EVENTS.DAT.tmp-held01", 60);
    writeRaw(dir.filePath(".QUOTES.DAT.tmp-other1"), "another file's");
    age(".QUOTES.DAT.tmp-other1", 60);
    ASSERT_TRUE(QDir(dir.path()).mkdir(".EVENTS.DAT.tmp-folder"));
    ASSERT_TRUE(QFile::link(dir.filePath("QUOTES.DAT"), dir.filePath(".EVENTS.DAT.tmp-link01")));
    writeRaw(dir.filePath("QUOTES.DAT"), "kept");

    // A save in progress elsewhere holds the lock on its temporary file.
    const int held = ::open(QFile::encodeName(dir.filePath(".EVENTS.DAT.tmp-held01")).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_EQ(writeTextFileAtomic(dir.filePath("EVENTS.DAT"), {"new"}), QString());
    ::close(held);

    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, QStringList({".EVENTS.DAT.tmp-folder", ".EVENTS.DAT.tmp-fresh1", ".EVENTS.DAT.tmp-held01",
                                 ".EVENTS.DAT.tmp-link01", ".QUOTES.DAT.tmp-other1", "EVENTS.DAT", "QUOTES.DAT"}));
    EXPECT_EQ(readAll(dir.filePath("QUOTES.DAT")), "kept");
}

TEST(TextFile, ReadUpToStopsAtTheLimitOrTheEnd)
{
    const QByteArray data(300000, 'x');
    for (const qint64 limit : {qint64(0), qint64(1), qint64(4096), qint64(299999), qint64(300000), qint64(64) << 20}) {
        QBuffer device;
        device.setData(data);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        EXPECT_EQ(readUpTo(device, limit).size(), std::min<qint64>(limit, data.size())) << limit;
    }
}

TEST(TextFile, ReadsWholeFilesAndTellsWhyNot)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("FOLDER.TXT");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pipe = dir.filePath("PIPE.TXT");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0); // read, it would wait for a writer
    writeRaw(dir.filePath("EMPTY.TXT"), "");
    writeRaw(dir.filePath("TEN.TXT"), "0123456789");
    struct Case {
        QString path;
        qint64 maxBytes;
        bool ok;
        bool exists;
        QString text;
        const char* errorStart;
    } const cases[] = {
        {dir.filePath("MISSING.TXT"), kMaxTextFileBytes, false, false, {}, "File not found: "},
        {folder, kMaxTextFileBytes, false, false, {}, "File not found: "},
        {pipe, kMaxTextFileBytes, false, false, {}, "File not found: "},
        {dir.filePath("EMPTY.TXT"), kMaxTextFileBytes, true, true, {}, ""},
        {dir.filePath("TEN.TXT"), 10, true, true, "0123456789", ""},
        {dir.filePath("TEN.TXT"), 9, false, true, {}, "File too large: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const ReadResult r = readTextFile(c.path, c.maxBytes);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.exists, c.exists);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.error.left(qsizetype(std::strlen(c.errorStart))), QLatin1String(c.errorStart));
        const BytesRead bytes = readFileBytes(c.path, c.maxBytes);
        EXPECT_EQ(bytes.ok, c.ok);
        EXPECT_EQ(QString::fromLatin1(bytes.bytes), c.text);
    }
    // A file that says it holds nothing but does (as the kernel's own files
    // do) is read to its end.
    const BytesRead status = readFileBytes(QStringLiteral("/proc/self/status"));
    ASSERT_TRUE(status.ok) << status.error.toStdString();
    EXPECT_TRUE(status.bytes.contains("\nPid:"));
}
