// The window started offscreen on a copy of the shipped program folder in
// which one file read at start-up is damaged, in each of a table of ways: the
// start either stops with its message and exit status 1, or goes on with a
// sound default, walks every page and ticks; it never crashes or hangs (a
// named pipe read with a blocking open would hang the test until its time
// limit).

#include "app/resources/app_resources.h"
#include "app/startup.h"
#include "app/ui/main_window.h"
#include "platform/autostart.h"
#include "platform/clock.h"
#include "platform/fake_desktop.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/registry_store.h"
#include "platform/sound_player.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

enum class Damage { Empty, Truncated, RandomBytes, Folder, NamedPipe, DanglingLink, Utf16, HugeCount, Oversize };

struct DamageKind {
    Damage damage;
    const char* name;
};

constexpr DamageKind kDamages[] = {
    {Damage::Empty, "empty"},
    {Damage::Truncated, "truncated"},
    {Damage::RandomBytes, "random bytes"},
    {Damage::Folder, "a folder"},
    {Damage::NamedPipe, "a named pipe"},
    {Damage::DanglingLink, "a dangling symlink"},
    {Damage::Utf16, "UTF-16"},
    {Damage::HugeCount, "a huge count"},
    {Damage::Oversize, "over the size limit"},
};

// Damages the file at `path` (which exists); false when the damage could not be made.
bool damageFile(const QString& path, Damage damage)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray original = file.readAll();
    file.close();
    auto rewrite = [&](const QByteArray& bytes) {
        QFile out(path);
        return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
    };
    switch (damage) {
    case Damage::Empty:
        return rewrite({});
    case Damage::Truncated:
        return rewrite(original.left(original.size() / 2));
    case Damage::RandomBytes: {
        QRandomGenerator random(20031115);
        QByteArray bytes(4096, Qt::Uninitialized);
        for (char& c : bytes)
            c = char(random.bounded(256));
        return rewrite(bytes);
    }
    case Damage::Folder:
        return QFile::remove(path) && QDir().mkdir(path);
    case Damage::NamedPipe:
        return QFile::remove(path) && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case Damage::DanglingLink:
        return QFile::remove(path) && QFile::link(path + ".gone", path);
    case Damage::Utf16: {
        const QString text = QStringDecoder(QStringDecoder::Utf8)(original);
        QStringEncoder encode(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        return rewrite(encode(text));
    }
    case Damage::HugeCount: {
        const qsizetype end = original.indexOf('\n');
        return rewrite("4294967297\r\n" + (end < 0 ? QByteArray() : original.mid(end + 1)));
    }
    case Damage::Oversize:
        // Sparse: costs no disk space.
        return rewrite(original) && QFile(path).resize(qint64(200) << 20);
    }
    return false;
}

// The files whose loss the user would notice without a word: when one of
// them cannot be read at all, the start says so. (TIPS.TXT is not among
// them: its tips are an extra, and without it the tips window has none.)
bool mustBeSaid(const QString& file, Damage damage)
{
    const bool unreadable = damage == Damage::Folder || damage == Damage::NamedPipe || damage == Damage::Oversize;
    if (file == "Data\\DIARY.TXT" || file == "Data\\CONTACTS.TXT")
        return unreadable;
    if (file == "Moons\\Leftmoon.bmp")
        return unreadable || damage == Damage::Empty || damage == Damage::RandomBytes;
    return false;
}

// Puts the factory's copy of `file` back in `folder`, whatever the damage
// left there (a folder, a pipe, a link, a sparse file).
void restoreFile(const QString& folder, const QString& file)
{
    const QString path = platform::resolvePath(folder, file);
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink()) {
        ASSERT_TRUE(QDir(path).removeRecursively()) << path.toStdString();
    } else if (info.exists() || info.isSymLink()) {
        ASSERT_TRUE(QFile::remove(path)) << path.toStdString();
    }
    ASSERT_TRUE(QFile::copy(platform::resolvePath(ORVANE_FACTORY_HOME, file), path)) << path.toStdString();
    ASSERT_TRUE(QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
}

class DamagedStart : public testing::TestWithParam<const char*> {
protected:
    // One copy of the factory folder for the whole run: each case damages
    // one file and puts it back afterwards.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_folder = s_dir->path() + "/home/";
        s_copyError = platform::copyTreeMissing(ORVANE_FACTORY_HOME, s_folder);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        app::initResources();
        ASSERT_EQ(s_copyError, "");
    }

    // Starts on the copy with `file` damaged; checks the outcome.
    void startWith(const QString& file, const DamageKind& kind)
    {
        SCOPED_TRACE(kind.name);
        const QString folder = s_folder;
        ASSERT_EQ(app::writeUseCount(folder, 7), "");
        const QString path = platform::resolvePath(folder, file);
        ASSERT_TRUE(damageFile(path, kind.damage)) << path.toStdString();
        struct Restore {
            QString folder, file;
            ~Restore() { restoreFile(folder, file); }
        } restore{folder, file};

        platform::FakeMessageBoxes boxes;
        platform::FakeSoundPlayer sounds;
        platform::FakeRegistryStore registry;
        platform::FakeAutostart autostart;
        platform::FakeDesktop desktop;
        platform::FixedClock clock{QDateTime(QDate(2003, 11, 15), QTime(10, 0, 0))};
        app::StartupInputs in;
        in.programFolder = folder;
        in.programPath = "/usr/bin/orvane";
        in.librarySearch = astro::AstroLibrarySearch{{}, QFileInfo(ORVANE_ASTRO_MODULE_PATH).absolutePath(), {}};
        app::Startup startup(in, app::StartupServices{&boxes, &sounds, &registry, &autostart});
        if (const std::optional<int> stopped = startup.run(clock.now())) {
            // The stop of a required file: its message names the file.
            EXPECT_EQ(*stopped, 1);
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].kind, platform::MessageKind::Error);
            EXPECT_TRUE(boxes.shown[0].text.contains(QFileInfo(path).fileName())) << boxes.shown[0].text.toStdString();
            return;
        }
        {
            app::TForm1 window(startup.context(), startup, clock, desktop.desktop(), app::WindowOptions{false, false});
            for (int page = 0; page < app::kPageCount; ++page) {
                window.pages()->setCurrentIndex(page);
                window.Timer1Timer();
            }
            clock.set(QDateTime(QDate(2003, 11, 15), QTime(10, 1, 0)));
            window.Timer1Timer();
            EXPECT_EQ(window.stoppedWith(), std::nullopt);
        }
        // At most one message for the one damaged file, never an error box;
        // a file the user would miss is said.
        if (mustBeSaid(file, kind.damage)) {
            EXPECT_EQ(boxes.shown.size(), 1u);
            if (!boxes.shown.empty()) {
                EXPECT_TRUE(boxes.shown[0].text.contains(QFileInfo(path).fileName())) << boxes.shown[0].text.toStdString();
            }
        }
        EXPECT_LE(boxes.shown.size(), 1u);
        for (const platform::Message& m : boxes.shown)
            EXPECT_NE(m.kind, platform::MessageKind::Error) << m.text.toStdString();
    }

    static inline QTemporaryDir* s_dir = nullptr;
    static inline QString s_folder;
    static inline QString s_copyError;
};

} // namespace

TEST_P(DamagedStart, StopsWithItsMessageOrStartsOnADefault)
{
    const QString file = QString::fromUtf8(GetParam());
    for (const DamageKind& kind : kDamages)
        startWith(file, kind);
}

// Every file the window reads while it starts.
INSTANTIATE_TEST_SUITE_P(StartupFiles, DamagedStart,
                         testing::Values("OV600.INI", "OV2002.INI", "OV2003.INI", "OV2003UP.INI", "OVCLOCK.INI",
                                         "news.ini", "Data\\SCHEMES.INI", "Data\\TimeZones.TXT",
                                         "Data\\Memorised Locations.TXT", "Data\\User Defined.TXT", "Data\\UK.TXT",
                                         "Data\\Scheme301.TXT", "Data\\QUOTES.DAT", "Data\\DIARY.TXT",
                                         "Data\\CONTACTS.TXT", "TIPS.TXT", "OV5FONT.FON",
                                         "Seasons_Nature_01\\November.JPG", "Backgrounds\\OV 2001 About.JPG",
                                         "Backgrounds\\Mars.JPG", "Backgrounds\\Lunar Surface.JPG",
                                         "Backgrounds\\Seashore.JPG", "Backgrounds\\World Map 2.bmp",
                                         "Moons\\Leftmoon.bmp"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             QString name = QString::fromUtf8(param.param);
                             name.remove(QRegularExpression("[^A-Za-z0-9]"));
                             return name.toStdString();
                         });
