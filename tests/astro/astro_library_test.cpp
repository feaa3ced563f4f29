// The loader: finds the module, resolves every export by name, and reports
// a missing or broken module the way start-up needs.

#include "astro/astro_library.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace astro;

namespace {

const QString kBuiltModule = QStringLiteral(ORVANE_ASTRO_MODULE_PATH);

} // namespace

TEST(AstroModule, ExportsEveryNameTheProgramLooksUp)
{
    void* handle = dlopen(QFile::encodeName(kBuiltModule).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    for (const char* name : {"RiseAndSet", "NowTimes", "GregToJul", "JulToGreg", "DateDifference", "FirstEquinox",
                             "EarthDistance", "CalcNextMoonPhases", "CalcMoonsFraction", "AstroExtras",
                             "AstroExtras2"})
        EXPECT_NE(dlsym(handle, name), nullptr) << name;
    // The computations inside stay hidden.
    EXPECT_EQ(dlsym(handle, "_ZN2oz12findDayEventsENS_4BodyERKNS_8LocalDayEdd"), nullptr);
    dlclose(handle);
}

TEST(AstroLibrary, LoadsFromTheFirstFolderThatHoldsTheFile)
{
    QTemporaryDir programFolder;
    QTemporaryDir other;
    ASSERT_TRUE(programFolder.isValid() && other.isValid());
    // Letter case of the file name does not matter in the program folder.
    const QString copy = programFolder.filePath(QStringLiteral("ziziv_oz_32b.so"));
    ASSERT_TRUE(QFile::copy(kBuiltModule, copy));

    AstroLibrary lib;
    AstroLoadResult r = lib.load({programFolder.path(), other.path(), QString()});
    EXPECT_EQ(r.status, AstroLoadStatus::Loaded);
    EXPECT_EQ(r.path, copy);
    EXPECT_TRUE(lib.loaded());

    // Not in the program folder: the running program's folder is next.
    r = lib.load({other.path(), QFileInfo(kBuiltModule).absolutePath(), QString()});
    EXPECT_EQ(r.status, AstroLoadStatus::Loaded);
    EXPECT_EQ(QFileInfo(r.path).canonicalFilePath(), QFileInfo(kBuiltModule).canonicalFilePath());
}

TEST(AstroLibrary, TypedCallsReachTheModule)
{
    AstroLibrary lib;
    ASSERT_EQ(lib.loadFile(kBuiltModule).status, AstroLoadStatus::Loaded);
    EXPECT_EQ(lib.gregToJul(1, 2000, 1.5), 2451545.0);
    EXPECT_EQ(lib.dateDifference(4, 2, 2003, 14, 2, 2003), 10);
    const auto greg = lib.julToGreg(2451545.0);
    ASSERT_TRUE(greg);
    EXPECT_EQ(greg->year, 2000);
    const auto season = lib.firstEquinox(2003, 0, 1, 0.0, 2);
    ASSERT_TRUE(season);
    EXPECT_EQ(season->day, 21);
    EXPECT_TRUE(lib.earthDistance(1, 0, 0, 0, 1));
    EXPECT_TRUE(lib.calcMoonsFraction(2451545.0));
    EXPECT_TRUE(lib.astroExtras(2451545.0));
    EXPECT_TRUE(lib.astroExtras2(2451545.0));
    OzRiseSetRequest q{};
    q.body = OZ_BODY_MOON;
    q.day = 1;
    q.month = 1;
    q.year = 2003;
    EXPECT_TRUE(lib.riseAndSet(q));
    OzNowRequest n{0, 3, 2451545.0, 0, 0, 0};
    EXPECT_TRUE(lib.nowTimes(n));
    OzMoonPhasesRequest p{0, 1, 2003, 1, 0, 0, 0};
    EXPECT_TRUE(lib.calcNextMoonPhases(p));
    // A failure inside the module is an empty answer, not a crash.
    EXPECT_FALSE(lib.gregToJul(13, 2003, 1.0));
    q.latitudeDeg = 100;
    EXPECT_FALSE(lib.riseAndSet(q));

    lib.unload();
    EXPECT_FALSE(lib.loaded());
    EXPECT_FALSE(lib.gregToJul(1, 2000, 1.5));
}

TEST(AstroLibrary, NeverLoadsAModulePlantedInTheDataFolder)
{
    // The module beside the running program (this test's folder) is the one
    // taken; the data folder's copy is never even opened.
    QTemporaryDir data;
    const QString planted = data.filePath(QString::fromLatin1(kAstroLibraryFileName));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVANE_PLANTED_MODULE_PATH), planted));
    const QString marker = data.filePath(QStringLiteral("planted-module-ran"));
    qputenv("ORVANE_PLANTED_MARKER", QFile::encodeName(marker));
    AstroLibrary lib;
    const AstroLoadResult r = lib.load(defaultAstroLibrarySearch(data.path() + QLatin1Char('/')));
    qunsetenv("ORVANE_PLANTED_MARKER");
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_NE(r.path, planted);
}

TEST(AstroLibrary, MissingFileReportsWhereItWasExpected)
{
    QTemporaryDir programFolder;
    QTemporaryDir empty;
    AstroLibrary lib;
    const AstroLoadResult r = lib.load({programFolder.path(), empty.path(), QString()});
    EXPECT_EQ(r.status, AstroLoadStatus::FileMissing);
    EXPECT_EQ(r.path, QDir(programFolder.path()).filePath(QString::fromLatin1(kAstroLibraryFileName)));
    EXPECT_FALSE(lib.loaded());
}

TEST(AstroLibrary, BrokenFileLeavesTheLibraryUnloaded)
{
    QTemporaryDir programFolder;
    const QString path = programFolder.filePath(QString::fromLatin1(kAstroLibraryFileName));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a shared object\n");
    }
    AstroLibrary lib;
    const AstroLoadResult r = lib.load({programFolder.path(), QFileInfo(kBuiltModule).absolutePath(), QString()});
    EXPECT_EQ(r.status, AstroLoadStatus::NotLoadable);
    EXPECT_EQ(r.path, path);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(lib.loaded());
    EXPECT_FALSE(lib.dateDifference(1, 1, 2003, 2, 1, 2003));

    // A shared object without the exports is not loadable either.
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVANE_FOREIGN_MODULE_PATH), path));
    const AstroLoadResult foreign = lib.load({programFolder.path(), QString(), QString()});
    EXPECT_EQ(foreign.status, AstroLoadStatus::NotLoadable);
    EXPECT_TRUE(foreign.error.contains(QStringLiteral("RiseAndSet")));
}
