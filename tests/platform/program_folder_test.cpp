#include "platform/program_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

TEST(ProgramFolder, ResolvesNamesWithoutRegardToCase)
{
    QTemporaryDir dir;
    touch(dir.filePath("Data/Scheme301.TXT"));
    touch(dir.filePath("Data/diary.txt"));
    const QString root = QDir(dir.path()).absolutePath();

    EXPECT_EQ(resolvePath(dir.path(), "DATA\\DIARY.TXT"), root + "/Data/diary.txt");
    EXPECT_EQ(resolvePath(dir.path(), "data/scheme301.txt"), root + "/Data/Scheme301.TXT");
    // New names are kept as spelled, under the existing folder's spelling.
    EXPECT_EQ(resolvePath(dir.path(), "DATA\\New File.TXT"), root + "/Data/New File.TXT");
    EXPECT_EQ(resolvePath(dir.path(), "Snapshots\\OVSNAP_1.BMP"), root + "/Snapshots/OVSNAP_1.BMP");
    // Under a file, the rest is kept as spelled; names beyond ASCII match in any case.
    EXPECT_EQ(resolvePath(dir.path(), "DATA\\DIARY.TXT\\Part"), root + "/Data/diary.txt/Part");
    touch(dir.filePath(QString::fromUtf8("Donn\u00e9es/\u00c9t\u00e9.txt")));
    EXPECT_EQ(resolvePath(dir.path(), QString::fromUtf8("DONN\u00c9ES\\\u00e9T\u00c9.TXT")),
              root + QString::fromUtf8("/Donn\u00e9es/\u00c9t\u00e9.txt"));
    // A name can never climb out of the folder.
    EXPECT_EQ(resolvePath(dir.path(), "..\\..\\etc\\passwd"), root + "/etc/passwd");
    // Of several spellings on disk, the first in code order; an exact one first of all.
    touch(dir.filePath("Data/notes.txt"));
    touch(dir.filePath("Data/NOTES.txt"));
    touch(dir.filePath("Data/Notes.TXT"));
    EXPECT_EQ(resolvePath(dir.path(), "DATA\\noTES.Txt"), root + "/Data/NOTES.txt");
    EXPECT_EQ(resolvePath(dir.path(), "DATA\\notes.txt"), root + "/Data/notes.txt");
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(ProgramFolder, ChoosesHomeThenPortableThenUserFolder)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath("bin");
    const QString factory = dir.filePath("factory");
    touch(factory + "/OV600.INI");
    touch(factory + "/Data/TimeZones.TXT");
    touch(factory + "/Data/CONTACTS.TXT");
    QDir().mkpath(exe);

    ProgramFolderInputs in;
    in.executableDir = exe;
    in.homeDir = dir.filePath("home");
    in.factoryDir = factory;

    in.orvaneHome = dir.filePath("custom");
    EXPECT_EQ(resolveProgramFolder(in).folder, QDir(dir.filePath("custom")).absolutePath() + "/");

    // No Data folder beside the program: the user's folders, seeded once
    // with the records and settings only.
    in.orvaneHome.clear();
    ProgramFolderResult user = resolveProgramFolder(in);
    EXPECT_EQ(user.folder, dir.filePath("home") + "/.local/share/Orvane/");
    EXPECT_TRUE(user.seeded);
    EXPECT_TRUE(QFile::exists(user.folder + "Data/CONTACTS.TXT"));
    EXPECT_FALSE(QFile::exists(user.folder + "Data/TimeZones.TXT"));
    const QString config = dir.filePath("home") + "/.config/Orvane/";
    EXPECT_EQ(resolvePath(user.folder, "OV600.INI"), config + "OV600.INI");
    // The user's own changes survive the next start.
    put(config + "OV600.INI", "mine");
    ProgramFolderResult again = resolveProgramFolder(in);
    EXPECT_FALSE(again.seeded);
    EXPECT_EQ(contentOf(config + "OV600.INI"), "mine");

    in.xdgDataHome = dir.filePath("xdg");
    EXPECT_EQ(resolveProgramFolder(in).folder, dir.filePath("xdg") + "/Orvane/");

    // A writable program folder with its own Data folder is a portable install.
    QDir().mkpath(exe + "/DATA");
    EXPECT_EQ(resolveProgramFolder(in).folder, exe + "/");
}

// The user's folders hold only what the user changes: the manual, pictures
// and place lists are read from the installation (so an upgrade reaches
// them), a save under a shared name lands in the user's folder, and a whole
// copy an earlier version made is tidied without losing a changed file.
TEST(ProgramFolder, SharedFilesAreReadFromTheInstallation)
{
    QTemporaryDir dir;
    const QString factory = dir.filePath("factory");
    put(factory + "/Help/OVMANUAL.html", "manual 1");
    put(factory + "/Backgrounds/Mars.JPG", "mars");
    put(factory + "/Backgrounds/Seashore.JPG", "sea");
    put(factory + "/Data/Europe.TXT", "europe");
    put(factory + "/Data/DIARY.TXT", "diary");
    put(factory + "/OV600.INI", "settings");

    // An earlier version's whole copy, with one picture and the settings changed.
    const QString data = dir.filePath("xdg") + "/Orvane/";
    const QString config = dir.filePath("cfg") + "/Orvane/";
    for (const char* name : {"Help/OVMANUAL.html", "Backgrounds/Mars.JPG", "Data/Europe.TXT", "Data/DIARY.TXT"})
        ASSERT_TRUE(QFile::copy(factory + "/" + name, (QDir().mkpath(QFileInfo(data + name).absolutePath()), data + name)));
    put(data + "Backgrounds/Seashore.JPG", "my own picture");
    put(data + "OV600.INI", "my settings");

    ProgramFolderInputs in;
    in.homeDir = dir.filePath("home");
    in.xdgDataHome = dir.filePath("xdg");
    in.xdgConfigHome = dir.filePath("cfg");
    in.factoryDir = factory;
    const ProgramFolderResult r = resolveProgramFolder(in);
    ASSERT_EQ(r.folder, data);

    EXPECT_FALSE(QFile::exists(data + "Help/OVMANUAL.html")); // untouched copy dropped
    EXPECT_FALSE(QFile::exists(data + "Backgrounds/Mars.JPG"));
    EXPECT_EQ(contentOf(resolvePath(data, "Backgrounds\\Seashore.JPG")), "my own picture");
    EXPECT_EQ(contentOf(resolvePath(data, "OV600.INI")), "my settings");
    EXPECT_EQ(resolvePath(data, "OV600.INI"), config + "OV600.INI");
    EXPECT_EQ(contentOf(resolvePath(data, "DATA\\DIARY.TXT")), "diary");

    // An upgrade's new manual reaches the user.
    put(factory + "/Help/OVMANUAL.html", "manual 2");
    EXPECT_EQ(contentOf(resolvePath(data, "Help\\OVMANUAL.html")), "manual 2");

    // A save of a shared file is the user's copy from then on.
    const QString europe = resolvePath(data, "Data\\Europe.TXT");
    EXPECT_EQ(europe, QDir::cleanPath(factory + "/Data/Europe.TXT"));
    EXPECT_EQ(writablePathFor(europe), data + "Data/Europe.TXT");
    put(writablePathFor(europe), "my europe");
    EXPECT_EQ(contentOf(resolvePath(data, "Data\\Europe.TXT")), "my europe");
    EXPECT_EQ(contentOf(factory + "/Data/Europe.TXT"), "europe");
}
