// Start-up on a fresh copy of the shipped program folder: the first start,
// the second, the stops with their exact messages and exit codes, and the
// entry's refusals.

#include "app/startup.h"

#include "personal/on_this_day.h"
#include "platform/autostart.h"
#include "platform/ini_file.h"
#include "platform/instance_guard.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/registry_store.h"
#include "platform/sound_player.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2003, 12, 1), QTime(9, 30, 0));

class StartupTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path() + "/home/";
        ASSERT_EQ(platform::copyTreeMissing(ORVANE_FACTORY_HOME, m_folder), "");
        // The shipped use count is that of a program never started.
        setUseCount(0);
    }

    void setUseCount(int count)
    {
        ASSERT_EQ(app::writeUseCount(m_folder, count), "");
    }

    [[nodiscard]] int storedUseCount() const
    {
        return platform::IniFile::load(m_folder + "OV600.INI").readInteger("Settings", "Times OV Used:", -1);
    }

    std::unique_ptr<app::Startup> makeStartup(double systemOffset = 0)
    {
        app::StartupInputs in;
        in.programFolder = m_folder;
        in.programPath = "/usr/bin/orvane";
        in.librarySearch = astro::AstroLibrarySearch{{}, QFileInfo(ORVANE_ASTRO_MODULE_PATH).absolutePath(), {}};
        in.systemUtcOffsetHours = systemOffset;
        return std::make_unique<app::Startup>(
            in, app::StartupServices{&m_boxes, &m_sounds, &m_registry, &m_autostart, &m_shortcuts});
    }

    QTemporaryDir m_dir;
    QString m_folder;
    platform::FakeMessageBoxes m_boxes;
    platform::FakeSoundPlayer m_sounds;
    platform::FakeRegistryStore m_registry;
    platform::FakeAutostart m_autostart;
    platform::FakeShortcuts m_shortcuts;
};

QByteArray digestOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

} // namespace

TEST_F(StartupTest, FirstStartCountsOneAndSaysInstalled)
{
    auto startup = makeStartup();
    ASSERT_EQ(startup->run(kNow), std::nullopt);
    EXPECT_TRUE(startup->libraryLoaded());
    EXPECT_EQ(storedUseCount(), 1); // written at once, before any message
    EXPECT_EQ(platform::RegRead(m_registry, "Software\\Orvane\\", "Path").value, "/usr/bin/orvane");
    EXPECT_EQ(platform::RegRead(m_registry, "Software\\Orvane\\", "Version").value, "v1.15");
    EXPECT_TRUE(QFileInfo::exists(platform::resolvePath(m_folder, "On This Day")));
    EXPECT_GT(startup->book().store().EventCount(), 0);
    EXPECT_EQ(m_shortcuts.created, QStringList{"/usr/bin/orvane"});

    const app::OccasionResult r = startup->showOccasionMessages();
    EXPECT_EQ(r.occasion, app::Occasion::Installed);
    EXPECT_EQ(r.exitCode, std::nullopt);
    ASSERT_EQ(m_boxes.shown.size(), 1U);
    EXPECT_EQ(m_boxes.shown[0].text,
              "Orvane 2003, v1.15 successfully installed!\rBuild 1, Monday 1st December 2003.");
    ASSERT_EQ(m_sounds.played.size(), 1);
    EXPECT_TRUE(m_sounds.played[0].endsWith("/Sounds/DRUM.WAV")) << m_sounds.played[0].toStdString();
}

TEST_F(StartupTest, ADamagedUseCountIsNoFirstRunAndCostsNoDayNotes)
{
    ASSERT_EQ(makeStartup()->run(kNow), std::nullopt);
    const personal::OnThisDayFile day = personal::OnThisDayFileOf(2003, 12, 1);
    ASSERT_EQ(personal::SaveOnThisDay(m_folder, day, {"my own note"}), "");

    // "Times OV Used" unreadable; with or without the program's record.
    for (const bool recordKept : {true, false}) {
        SCOPED_TRACE(recordKept ? "record kept" : "record gone");
        platform::IniFile ini = platform::IniFile::load(m_folder + "OV600.INI");
        ini.writeString("Settings", "Times OV Used: ", "#garbage");
        ASSERT_EQ(ini.save(), "");
        if (!recordKept) {
            ASSERT_TRUE(m_registry.remove(platform::RegistryRoot::LocalMachine, "Software\\Orvane\\", "Path"));
        }
        ASSERT_EQ(makeStartup()->run(kNow), std::nullopt);
        EXPECT_EQ(personal::LoadOnThisDay(m_folder, day).lines, QStringList{"my own note"});
        EXPECT_EQ(m_shortcuts.created.size(), 1); // made on the first run only
    }
}

TEST_F(StartupTest, FontInstallStartEndsWithRestartMessage)
{
    auto startup = makeStartup();
    ASSERT_EQ(startup->run(kNow), std::nullopt);
    const app::OccasionResult r = startup->showOccasionMessages(true);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(startup->stopping());
    EXPECT_FALSE(startup->libraryLoaded());
    ASSERT_EQ(m_boxes.shown.size(), 1U);
    EXPECT_TRUE(m_boxes.shown[0].text.endsWith(
        "\rPlease click on the OK Button below and then double-click the 2003 shortcut on your desktop."));
    // The next start counts 2 and asks about the location instead.
    auto next = makeStartup();
    ASSERT_EQ(next->run(kNow), std::nullopt);
    EXPECT_EQ(next->showOccasionMessages().occasion, app::Occasion::CheckLocation);
}

TEST_F(StartupTest, SecondStartAsksAboutTheHomeLocation)
{
    setUseCount(1);
    for (const bool zoneDiffers : {false, true}) {
        SCOPED_TRACE(zoneDiffers);
        setUseCount(1);
        m_boxes.shown.clear();
        auto startup = makeStartup();
        ASSERT_EQ(startup->run(kNow), std::nullopt);
        ASSERT_TRUE(startup->home());
        auto withOffset = makeStartup(startup->home()->utcOffsetHours() + (zoneDiffers ? 5.5 : 0));
        setUseCount(1);
        ASSERT_EQ(withOffset->run(kNow), std::nullopt);
        EXPECT_EQ(storedUseCount(), 2);
        m_boxes.answers = {platform::MessageAnswer::Yes};
        const app::OccasionResult r = withOffset->showOccasionMessages();
        EXPECT_EQ(r.openPage, 5);
        ASSERT_FALSE(m_boxes.shown.empty());
        const QString text = m_boxes.shown.back().text;
        EXPECT_TRUE(text.startsWith(zoneDiffers
                                        ? "Your Windows time zone does not match your selected home time zone!\r"
                                        : "Remember to change you location to match your position on Earth!\r"))
            << text.toStdString();
        EXPECT_TRUE(text.contains("\rCurrent Location: "));
        EXPECT_TRUE(text.endsWith("\r\rDo you wish to check your home location?"));
        EXPECT_EQ(m_boxes.shown.back().kind, platform::MessageKind::Question);
    }
    // No: nothing opens.
    setUseCount(1);
    auto startup = makeStartup();
    ASSERT_EQ(startup->run(kNow), std::nullopt);
    m_boxes.answers = {platform::MessageAnswer::No};
    EXPECT_EQ(startup->showOccasionMessages().openPage, -1);
}

TEST_F(StartupTest, MissingSchemeFileStopsWithItsPath)
{
    ASSERT_TRUE(QFile::remove(platform::resolvePath(m_folder, "Data/Scheme301.TXT")));
    setUseCount(6);
    auto startup = makeStartup();
    EXPECT_EQ(startup->run(kNow), 1);
    EXPECT_TRUE(startup->stopping());
    EXPECT_FALSE(startup->libraryLoaded());
    ASSERT_EQ(m_boxes.shown.size(), 1U);
    EXPECT_EQ(m_boxes.shown[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(m_boxes.shown[0].text,
              "OV File missing! \r" + m_folder + "Data/Scheme301.TXT\rPlease re-install Orvane");
    EXPECT_EQ(storedUseCount(), 6); // the stop came before the count was written
}

TEST_F(StartupTest, MissingUserPicturesFallBackToTheProgramsOwn)
{
    setUseCount(6);
    platform::IniFile ini = platform::IniFile::load(m_folder + "OV600.INI");
    ini.writeString("Pictures", "Moon Phase Image ", "/nowhere/moon.jpg");
    ini.writeString("Pictures", "Astronomy Image ", "");
    ASSERT_EQ(ini.save(), "");
    {
        auto startup = makeStartup();
        ASSERT_EQ(startup->run(kNow), std::nullopt);
        EXPECT_EQ(startup->settings().astro.moonPhaseImage,
                  platform::resolvePath(m_folder, "Backgrounds\\Lunar Surface.JPG"));
        EXPECT_EQ(startup->settings().astro.astronomyImage, platform::resolvePath(m_folder, "Backgrounds\\Mars.JPG"));
        EXPECT_TRUE(m_shortcuts.created.isEmpty()); // not a first run
    }
    // With the reserve picture gone too, the program stops as for any missing file.
    ASSERT_TRUE(QFile::remove(platform::resolvePath(m_folder, "Backgrounds\\Mars.JPG")));
    auto startup = makeStartup();
    EXPECT_EQ(startup->run(kNow), 1);
    EXPECT_TRUE(m_boxes.shown.back().text.contains("Backgrounds/Mars.JPG"));
}

TEST_F(StartupTest, MissingAstronomyModuleStops)
{
    app::StartupInputs in;
    in.programFolder = m_folder;
    in.librarySearch = astro::AstroLibrarySearch{m_folder, {}, {}};
    app::Startup startup(in, app::StartupServices{&m_boxes, &m_sounds, &m_registry, &m_autostart});
    EXPECT_EQ(startup.run(kNow), 1);
    ASSERT_EQ(m_boxes.shown.size(), 1U);
    EXPECT_TRUE(m_boxes.shown[0].text.startsWith("OV File missing! \r" + m_folder));
    EXPECT_TRUE(m_boxes.shown[0].text.endsWith("ZIZIV_OZ_32B.so\rPlease re-install Orvane"));
}

TEST_F(StartupTest, SystemDateBefore2000StopsBeforeAnySettingsFile)
{
    const QByteArray before = digestOf(m_folder + "OV600.INI");
    auto startup = makeStartup();
    EXPECT_EQ(startup->run(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))), 1);
    ASSERT_EQ(m_boxes.shown.size(), 1U);
    EXPECT_EQ(m_boxes.shown[0].text, "Your PC System date is before 2000 AD! \rPlease change your system date to "
                                     "the correct year!\r\rOrvane will now close down.");
    EXPECT_FALSE(startup->libraryLoaded());
    EXPECT_EQ(digestOf(m_folder + "OV600.INI"), before);
    EXPECT_TRUE(m_registry.values.empty());
}

TEST_F(StartupTest, UpgradeMessageComesBeforeTheOccasion)
{
    setUseCount(4);
    platform::IniFile up = platform::IniFile::load(m_folder + "OV2003UP.INI");
    up.writeBool("Upgrade", "Copy Data: ", true);
    ASSERT_EQ(up.save(), "");
    auto startup = makeStartup();
    ASSERT_EQ(startup->run(kNow), std::nullopt);
    const app::OccasionResult r = startup->showOccasionMessages();
    ASSERT_EQ(m_boxes.shown.size(), 2U);
    EXPECT_EQ(m_boxes.shown[0].text, "Upgrade to Orvane 2003, v1.15 successful.\rBuild 1, Monday 1st December 2003.");
    EXPECT_EQ(m_boxes.shown[1].text, "Remember to change your events list to match your country!\rOrvane defaults "
                                     "to Great Britain for events.\r\rDo you wish to change your event scheme?");
    EXPECT_EQ(r.openPage, 10);
    // The flag is cleared: the next start says nothing of an upgrade.
    EXPECT_FALSE(platform::IniFile::load(m_folder + "OV2003UP.INI").readBool("Upgrade", "Copy Data:", true));
}

TEST(Occasions, ChosenByUseCount)
{
    struct Case { int count; bool font; app::Occasion occasion; };
    const Case cases[] = {
        {1, false, app::Occasion::Installed},     {1, true, app::Occasion::InstalledRestart},
        {2, false, app::Occasion::CheckLocation}, {2, true, app::Occasion::CheckLocation},
        {3, false, app::Occasion::None},          {5, false, app::Occasion::CheckEventScheme},
        {21, false, app::Occasion::AutomaticBackup}, {42, false, app::Occasion::AutomaticBackup},
        {44, false, app::Occasion::InternetLinks},   {63, false, app::Occasion::AutomaticBackup},
        {22, false, app::Occasion::None},         {0, false, app::Occasion::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(app::OccasionFor(c.count, c.font), c.occasion);
    }
}

TEST(ProgramEntry, RefusesASecondCopyAndShift)
{
    platform::FakeMessageBoxes boxes;
    platform::FakeInstanceGuard running;
    running.anotherRunning = true;
    EXPECT_EQ(app::EntryRefusal(running, false, boxes), 0);
    EXPECT_EQ(running.notificationsSent, 1);
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].kind, platform::MessageKind::Warning);
    EXPECT_EQ(boxes.shown[0].text, "Orvane is already running!\rPlease click the icon in your Tray area.");

    platform::FakeInstanceGuard alone;
    EXPECT_EQ(app::EntryRefusal(alone, true, boxes), 0);
    EXPECT_EQ(boxes.shown.back().text, "Orvane has not been loaded as the Shift key was depressed!\rClick on the Ok "
                                       "button below to return to your desktop.");
    EXPECT_EQ(app::EntryRefusal(alone, false, boxes), std::nullopt);
    EXPECT_EQ(boxes.shown.size(), 2U);
}
