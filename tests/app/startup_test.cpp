// Start-up on a fresh copy of the shipped program folder: the first start,
// the second, the stops with their exact messages and exit codes, and the
// entry's refusals.

#include "app/startup.h"

#include "personal/on_this_day.h"
#include "platform/autostart.h"
#include "platform/ini_file.h"
#include "platform/instance_guard.h"
#include "platform/message_box.h"
#include "events/event_file.h"
#include "platform/program_folder.h"
#include "platform/registry_store.h"
#include "platform/sound_player.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

namespace {

// Each test works on its own temporary copy of the factory program folder, and every outside
// effect goes to a fake that records what was asked of it and replies with queued answers; those
// effects are message boxes, sounds, the registry, autostart and shortcuts. A test usually sets
// the stored use count, builds a Startup and calls run with a fixed clock. Only when run returned
// no exit code does the test go on to showOccasionMessages. It then checks the use count read back
// from OV600.INI and the fakes' records. The fixed time kNow lies after 2000, so the system-date
// check does not stop these starts.
const QDateTime kNow(QDate(2003, 12, 1), QTime(9, 30, 0));

class StartupTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A temporary folder that could not be made would leave every path below pointing nowhere,
        // so SetUp stops here.
        ASSERT_TRUE(m_dir.isValid());
        // The trailing slash is needed: the tests build paths as m_folder + "OV600.INI" with no
        // separator of their own.
        m_folder = m_dir.path() + "/home/";
        // copyTreeMissing returns an empty string on success and error text otherwise, so a failed
        // copy shows its reason in the assertion.
        ASSERT_EQ(platform::copyTreeMissing(ORVANE_FACTORY_HOME, m_folder), "");
        // The shipped use count is that of a program never started.
        setUseCount(0);
    }

    void setUseCount(int count)
    {
        // writeUseCount keeps the same convention: empty text means the count was written.
        ASSERT_EQ(app::writeUseCount(m_folder, count), "");
    }

    [[nodiscard]] int storedUseCount() const
    {
        // Reads the key that startup counts with; the default of -1 lets a test tell a missing key
        // from a stored 0.
        return platform::IniFile::load(m_folder + "OV600.INI").readInteger("Settings", "Times OV Used:", -1);
    }

    // systemOffset is given to Startup as the machine's UTC offset in hours; the second-start test
    // sets it equal to the home zone, or 5.5 hours off it, to choose between its two messages.
    std::unique_ptr<app::Startup> makeStartup(double systemOffset = 0)
    {
        app::StartupInputs in;
        in.programFolder = m_folder;
        // programPath is the value later expected in the registry's Path entry and in the menu
        // entry made on a first run.
        in.programPath = "/usr/bin/orvane";
        // The astro module is searched for in the folder holding the built module, so a normal
        // start finds it; the missing-module test searches only the program folder instead.
        in.librarySearch = astro::AstroLibrarySearch{{}, QFileInfo(ORVANE_ASTRO_MODULE_PATH).absolutePath(), {}};
        in.systemUtcOffsetHours = systemOffset;
        // The services are raw pointers to the fixture's fakes, so a Startup must not outlive the
        // fixture; every test here keeps its Startup local to the test body.
        return std::make_unique<app::Startup>(
            in, app::StartupServices{&m_boxes, &m_sounds, &m_registry, &m_autostart, &m_shortcuts});
    }

    // Removed with its contents when the fixture is destroyed, so no test sees another test's
    // files.
    QTemporaryDir m_dir;
    QString m_folder;
    // Records every message shown, in order, in shown, and takes its replies from answers, which a
    // test fills before the question is asked.
    platform::FakeMessageBoxes m_boxes;
    platform::FakeSoundPlayer m_sounds;
    platform::FakeRegistryStore m_registry;
    platform::FakeAutostart m_autostart;
    // installed and desktop tell startup whether a package menu entry and a desktop folder exist;
    // menuEntries and launchers record what the start created.
    platform::FakeShortcuts m_shortcuts;
};

// Returns a SHA-1 of the whole file, or an empty array when the file cannot be opened; tests
// compare digests before and after a start to show that a file was left untouched.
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
    // run returns no value when the start goes on and an exit code when it stops; here it must go
    // on.
    ASSERT_EQ(startup->run(kNow), std::nullopt);
    EXPECT_TRUE(startup->libraryLoaded());
    EXPECT_EQ(storedUseCount(), 1); // written at once, before any message
    // This first run leaves the program's record in the registry, holding the path it was started
    // from and its version.
    EXPECT_EQ(platform::RegRead(m_registry, "Software\\Orvane\\", "Path").value, "/usr/bin/orvane");
    EXPECT_EQ(platform::RegRead(m_registry, "Software\\Orvane\\", "Version").value, "v1.15");
    // The day-note folder is created on the first run, and the shipped events are loaded into the
    // book.
    EXPECT_TRUE(QFileInfo::exists(platform::resolvePath(m_folder, "On This Day")));
    EXPECT_GT(startup->book().store().EventCount(), 0);
    // A copy not installed by the package gets its menu entry; no desktop
    // folder, so no question about a launcher.
    EXPECT_EQ(m_shortcuts.menuEntries, QStringList{"/usr/bin/orvane"});
    EXPECT_TRUE(m_shortcuts.launchers.isEmpty());

    // showOccasionMessages works from the use count that run just stored; count 1 without the font
    // flag is the Installed occasion, which carries no exit code.
    const app::OccasionResult r = startup->showOccasionMessages();
    EXPECT_EQ(r.occasion, app::Occasion::Installed);
    EXPECT_EQ(r.exitCode, std::nullopt);
    ASSERT_EQ(m_boxes.shown.size(), 1U);
    EXPECT_EQ(m_boxes.shown[0].text,
              "Orvane 2003, v1.15 successfully installed!\rBuild 1, Monday 1st December 2003.");
    // The installed message comes with one sound, the drum file from the program's Sounds folder.
    ASSERT_EQ(m_sounds.played.size(), 1);
    EXPECT_TRUE(m_sounds.played[0].endsWith("/Sounds/DRUM.WAV")) << m_sounds.played[0].toStdString();
}

// The first run's launchers: no second menu entry beside the package's, and a
// desktop launcher only when asked for and answered yes.
TEST_F(StartupTest, FirstRunMakesOnlyTheLaunchersTheUserHasNot)
{
    // packageEntry and desktopFolder set up the fake shortcuts; answer is the queued reply; the
    // last three fields are the expected numbers of menu entries, desktop launchers and launcher
    // questions.
    struct Case {
        bool packageEntry, desktopFolder;
        platform::MessageAnswer answer;
        int menuEntries, launchers, questions;
    };
    // The rows in order: a package entry prevents a second menu entry; without one the run makes
    // its own; a desktop folder brings the question, and only a Yes makes the launcher.
    const Case cases[] = {
        {true, false, platform::MessageAnswer::Yes, 0, 0, 0},
        {false, false, platform::MessageAnswer::Yes, 1, 0, 0},
        {true, true, platform::MessageAnswer::No, 0, 0, 1},
        {true, true, platform::MessageAnswer::Yes, 0, 1, 1},
    };
    for (const Case& c : cases) {
        // The trace prints the row's flags and answer as digits, so a failing row can be told
        // apart.
        SCOPED_TRACE(testing::Message() << c.packageEntry << c.desktopFolder << int(c.answer));
        // Each pass is reset to look like a first run: count 0, no registry record, no messages,
        // one queued answer and fresh shortcuts.
        setUseCount(0);
        m_registry.values.clear();
        m_boxes.shown.clear();
        m_boxes.answers = {c.answer};
        m_shortcuts = platform::FakeShortcuts{};
        m_shortcuts.installed = c.packageEntry;
        m_shortcuts.desktop = c.desktopFolder;
        // Day file number 1 is deleted so that every pass starts without the day file an earlier
        // pass may have made.
        QFile::remove(personal::OnThisDayPath(m_folder, personal::OnThisDayFileOfNumber(1)));
        ASSERT_EQ(makeStartup()->run(kNow), std::nullopt);
        EXPECT_EQ(m_shortcuts.menuEntries.size(), c.menuEntries);
        EXPECT_EQ(m_shortcuts.launchers.size(), c.launchers);
        int questions = 0;
        // A question is recognised by its exact text, so other messages shown on the run are not
        // counted.
        for (const platform::Message& m : m_boxes.shown)
            questions += m.text == app::DesktopLauncherQuestionText() ? 1 : 0;
        EXPECT_EQ(questions, c.questions);
    }
}

// A program folder made afresh for a user whose record says the program ran
// before: no launchers again, but the folder gets its day files.
TEST_F(StartupTest, AFreshFolderOfAKnownUserGetsItsDayFiles)
{
    // A normal first run makes the menu entry, the day files and the registry record.
    ASSERT_EQ(makeStartup()->run(kNow), std::nullopt);
    ASSERT_TRUE(QDir(m_folder + "On This Day").removeRecursively());
    // Setting the count back to 0 while the registry keeps its record gives the next run a
    // fresh-looking folder for a known user.
    setUseCount(0);
    ASSERT_EQ(makeStartup()->run(kNow), std::nullopt);
    const personal::OnThisDayFile day = personal::OnThisDayFileOf(2003, 7, 4);
    const personal::OnThisDayText shown = personal::LoadOnThisDay(m_folder, day);
    // The day's text must come with fromSource false and yet equal the source lines; on failure
    // the loader's error text is printed.
    EXPECT_FALSE(shown.fromSource) << shown.error.toStdString();
    EXPECT_EQ(shown.lines, personal::OnThisDaySourceLines(m_folder, day));
    EXPECT_EQ(m_shortcuts.menuEntries.size(), 1); // made on the first run only
}

TEST_F(StartupTest, ADamagedUseCountIsNoFirstRunAndCostsNoDayNotes)
{
    // A normal first run, so the day files exist before a note is saved.
    ASSERT_EQ(makeStartup()->run(kNow), std::nullopt);
    const personal::OnThisDayFile day = personal::OnThisDayFileOf(2003, 12, 1);
    // A user's note in today's day file; the damaged-count starts below must not replace it.
    ASSERT_EQ(personal::SaveOnThisDay(m_folder, day, {"my own note"}), "");

    // "Times OV Used" unreadable; with or without the program's record.
    for (const bool recordKept : {true, false}) {
        SCOPED_TRACE(recordKept ? "record kept" : "record gone");
        platform::IniFile ini = platform::IniFile::load(m_folder + "OV600.INI");
        // Text that cannot be read as a number where the count belongs.
        ini.writeString("Settings", "Times OV Used: ", "#garbage");
        ASSERT_EQ(ini.save(), "");
        if (!recordKept) {
            // remove returning true shows that the Path value written by the first run was there
            // to remove.
            ASSERT_TRUE(m_registry.remove(platform::RegistryRoot::LocalMachine, "Software\\Orvane\\", "Path"));
        }
        ASSERT_EQ(makeStartup()->run(kNow), std::nullopt);
        // The note survives whether or not the record is kept, so a damaged count is not treated
        // as a first run that rewrites the day files.
        EXPECT_EQ(personal::LoadOnThisDay(m_folder, day).lines, QStringList{"my own note"});
        EXPECT_EQ(m_shortcuts.menuEntries.size(), 1); // made on the first run only
    }
}

TEST_F(StartupTest, FontInstallStartEndsWithRestartMessage)
{
    auto startup = makeStartup();
    ASSERT_EQ(startup->run(kNow), std::nullopt);
    // true passes the font-install flag; with count 1 that is InstalledRestart, which ends the
    // start with exit code 1 and unloads the astronomy library.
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
    // Each pass runs once to learn the home zone, then starts again with the system offset equal
    // to that zone or 5.5 hours away from it.
    for (const bool zoneDiffers : {false, true}) {
        SCOPED_TRACE(zoneDiffers);
        setUseCount(1);
        m_boxes.shown.clear();
        // This first Startup is used only to read the home place and its UTC offset; its run also
        // raises the count, hence the reset below.
        auto startup = makeStartup();
        ASSERT_EQ(startup->run(kNow), std::nullopt);
        ASSERT_TRUE(startup->home());
        auto withOffset = makeStartup(startup->home()->utcOffsetHours() + (zoneDiffers ? 5.5 : 0));
        // The learning run raised the count to 2, so it is set back to 1 for the run that is
        // checked.
        setUseCount(1);
        ASSERT_EQ(withOffset->run(kNow), std::nullopt);
        EXPECT_EQ(storedUseCount(), 2);
        // One Yes is queued for the location question, and a Yes opens page 5.
        m_boxes.answers = {platform::MessageAnswer::Yes};
        const app::OccasionResult r = withOffset->showOccasionMessages();
        EXPECT_EQ(r.openPage, 5);
        ASSERT_FALSE(m_boxes.shown.empty());
        // The question is the last message shown, so earlier messages on the same start do not
        // disturb the checks.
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
    // The message below shows this path with forward slashes, appended to the program folder.
    ASSERT_TRUE(QFile::remove(platform::resolvePath(m_folder, "Data/Scheme301.TXT")));
    // Count 6 keeps the start from being a first run, so the error is the only message.
    setUseCount(6);
    auto startup = makeStartup();
    // A missing required file ends the start with exit code 1 and leaves the library unloaded.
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
    // Count 6 makes this a later start, so no first-run launchers are made.
    setUseCount(6);
    platform::IniFile ini = platform::IniFile::load(m_folder + "OV600.INI");
    // A user picture that does not exist and one left empty must both fall back to the shipped
    // backgrounds.
    ini.writeString("Pictures", "Moon Phase Image ", "/nowhere/moon.jpg");
    ini.writeString("Pictures", "Astronomy Image ", "");
    ASSERT_EQ(ini.save(), "");
    {
        auto startup = makeStartup();
        ASSERT_EQ(startup->run(kNow), std::nullopt);
        EXPECT_EQ(startup->settings().astro.moonPhaseImage,
                  platform::resolvePath(m_folder, "Backgrounds\\Lunar Surface.JPG"));
        EXPECT_EQ(startup->settings().astro.astronomyImage, platform::resolvePath(m_folder, "Backgrounds\\Mars.JPG"));
        EXPECT_TRUE(m_shortcuts.menuEntries.isEmpty()); // not a first run
    }
    // With the reserve picture gone too, the program stops as for any missing file.
    ASSERT_TRUE(QFile::remove(platform::resolvePath(m_folder, "Backgrounds\\Mars.JPG")));
    auto startup = makeStartup();
    // The astronomy image still falls back to Mars.JPG, which is now gone, so the start stops with
    // exit code 1 and its message names that path with forward slashes.
    EXPECT_EQ(startup->run(kNow), 1);
    EXPECT_TRUE(m_boxes.shown.back().text.contains("Backgrounds/Mars.JPG"));
}

TEST_F(StartupTest, MissingAstronomyModuleStops)
{
    // Built by hand, with no program path and a library search confined to the program folder,
    // where the copy holds no module.
    app::StartupInputs in;
    in.programFolder = m_folder;
    in.librarySearch = astro::AstroLibrarySearch{m_folder, {}, {}};
    app::Startup startup(in, app::StartupServices{&m_boxes, &m_sounds, &m_registry, &m_autostart});
    EXPECT_EQ(startup.run(kNow), 1);
    ASSERT_EQ(m_boxes.shown.size(), 1U);
    // The message names the searched folder and the module's file name, in the same form as for
    // other missing files.
    EXPECT_TRUE(m_boxes.shown[0].text.startsWith("OV File missing! \r" + m_folder));
    EXPECT_TRUE(m_boxes.shown[0].text.endsWith("ZIZIV_OZ_32B.so\rPlease re-install Orvane"));
}

TEST_F(StartupTest, SystemDateBefore2000StopsBeforeAnySettingsFile)
{
    // Digest of the settings file before the start, to show that the refused start wrote nothing
    // to it.
    const QByteArray before = digestOf(m_folder + "OV600.INI");
    auto startup = makeStartup();
    // One second before 2000 is already refused with exit code 1.
    EXPECT_EQ(startup->run(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))), 1);
    ASSERT_EQ(m_boxes.shown.size(), 1U);
    EXPECT_EQ(m_boxes.shown[0].text, "Your PC System date is before 2000 AD! \rPlease change your system date to "
                                     "the correct year!\r\rOrvane will now close down.");
    EXPECT_FALSE(startup->libraryLoaded());
    EXPECT_EQ(digestOf(m_folder + "OV600.INI"), before);
    // The registry record is not written either, so the date check comes before every write.
    EXPECT_TRUE(m_registry.values.empty());
}

TEST_F(StartupTest, UpgradeMessageComesBeforeTheOccasion)
{
    // Count 4 becomes 5 on this run, which is the CheckEventScheme occasion.
    setUseCount(4);
    platform::IniFile up = platform::IniFile::load(m_folder + "OV2003UP.INI");
    // The copy-data upgrade flag marks this as the first start after an upgrade.
    up.writeBool("Upgrade", "Copy Data: ", true);
    ASSERT_EQ(up.save(), "");
    auto startup = makeStartup();
    ASSERT_EQ(startup->run(kNow), std::nullopt);
    const app::OccasionResult r = startup->showOccasionMessages();
    // Exactly two messages: the upgrade notice first, then the occasion's question.
    ASSERT_EQ(m_boxes.shown.size(), 2U);
    EXPECT_EQ(m_boxes.shown[0].text, "Upgrade to Orvane 2003, v1.15 successful.\rBuild 1, Monday 1st December 2003.");
    EXPECT_EQ(m_boxes.shown[1].text, "Remember to change your events list to match your country!\rOrvane defaults "
                                     "to Great Britain for events.\r\rDo you wish to change your event scheme?");
    // Page 10 is what the event-scheme question opens here; the flag check after it reads with a
    // default of true, so a missing key would fail too and the flag must be present and false.
    EXPECT_EQ(r.openPage, 10);
    // The flag is cleared: the next start says nothing of an upgrade.
    EXPECT_FALSE(platform::IniFile::load(m_folder + "OV2003UP.INI").readBool("Upgrade", "Copy Data:", true));
}

// The first start after an upgrade (either flag) converts the earlier
// version's event schemes before the events are read; other starts leave
// them alone.
TEST_F(StartupTest, UpgradeConvertsEarlierEventSchemes)
{
    // what names the pass; file and key set one upgrade flag, or none; converted says whether the
    // earlier scheme must replace the current one.
    struct Case {
        const char* what;
        const char* file;
        const char* key;
        bool converted;
    };
    const Case cases[] = {
        {"stage", "OV2002.INI", "Stage: ", true},
        {"copy data", "OV2003UP.INI", "Copy Data: ", true},
        {"no upgrade", nullptr, nullptr, false},
    };
    // An earlier-version scheme file holding a single event named Mum.
    const QByteArray earlier = "1\r\n\r\nMum\r\n4\r\n7\r\n2\r\n0\r\n0\r\nTrue\r\nFalse\r\n\r\n";
    const QString factory = m_folder + "Data/Scheme306.TXT";
    // The shipped current scheme is read once, so each pass can restore it before starting.
    QFile original(factory);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray factoryBytes = original.readAll();
    original.close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are rewritten on each pass, so a conversion from an earlier pass cannot
        // decide the result of a later one.
        QFile old(m_folder + "Data/Scheme 06.txt");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write(earlier);
        old.close();
        QFile current(factory);
        ASSERT_TRUE(current.open(QIODevice::WriteOnly | QIODevice::Truncate));
        current.write(factoryBytes);
        current.close();
        if (c.file) {
            platform::IniFile ini = platform::IniFile::load(m_folder + c.file);
            ini.writeBool("Upgrade", c.key, true);
            ASSERT_EQ(ini.save(), "");
        }
        // Scheme 6 chosen (the schemes file's choice is the one in force).
        platform::IniFile schemes = platform::IniFile::load(m_folder + "Data/SCHEMES.INI");
        schemes.writeInteger("Location", "Scheme Chosen: ", 6);
        ASSERT_EQ(schemes.save(), "");

        auto startup = makeStartup();
        ASSERT_EQ(startup->run(kNow), std::nullopt);
        const events::EventFileRead file = events::ReadEventFile(factory);
        ASSERT_TRUE(file.ok);
        // Mum as the first event shows that the current file now holds the converted events; the
        // no-upgrade pass expects the shipped file, which does not start with Mum.
        const bool holdsMum = !file.store.Events.empty() && file.store.Events.front().Name == "Mum";
        EXPECT_EQ(holdsMum, c.converted);
        if (c.converted) {
            // The converted file holds only the earlier file's one event.
            EXPECT_EQ(file.store.Events.size(), 1u);
            // The events read are the converted ones.
            const auto& read = startup->context().book().store().Events;
            EXPECT_TRUE(std::any_of(read.begin(), read.end(), [](const auto& e) { return e.Name == "Mum"; }));
        }
    }
}

TEST(Occasions, ChosenByUseCount)
{
    struct Case { int count; bool font; app::Occasion occasion; };
    // Each row is a use count, the font-install flag and the expected occasion; among the rows
    // shown, the flag changes the result only at count 1.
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
    // A second copy is refused with exit code 0, after one notification to the running copy and
    // one warning.
    EXPECT_EQ(app::EntryRefusal(running, false, boxes), 0);
    EXPECT_EQ(running.notificationsSent, 1);
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].kind, platform::MessageKind::Warning);
    EXPECT_EQ(boxes.shown[0].text, "Orvane is already running!\rPlease click the icon in your Tray area.");

    platform::FakeInstanceGuard alone;
    // A held Shift key also refuses with 0, and shows its own message.
    EXPECT_EQ(app::EntryRefusal(alone, true, boxes), 0);
    EXPECT_EQ(boxes.shown.back().text, "Orvane has not been loaded as the Shift key was depressed!\rClick on the Ok "
                                       "button below to return to your desktop.");
    // With no other copy and no Shift there is no refusal and no message, so the count of shown
    // boxes stays at two.
    EXPECT_EQ(app::EntryRefusal(alone, false, boxes), std::nullopt);
    EXPECT_EQ(boxes.shown.size(), 2U);

    // Without a tray there is no icon to click: the running copy comes
    // forward by itself and this start leaves without a word.
    platform::FakeInstanceGuard runningNoTray;
    runningNoTray.anotherRunning = true;
    // The fourth argument, false, says there is no tray.
    EXPECT_EQ(app::EntryRefusal(runningNoTray, false, boxes, false), 0);
    EXPECT_EQ(runningNoTray.notificationsSent, 1);
    EXPECT_EQ(boxes.shown.size(), 2U);
}

TEST_F(StartupTest, WithoutAHomePlaceAStandInIsUsedAndSaidOnce)
{
    setUseCount(7);
    const QString memorised = platform::resolvePath(m_folder, "Data\\Memorised Locations.TXT");
    QFile file(memorised);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray shipped = file.readAll();
    file.close();
    QByteArray noHomeSlot = shipped;
    // The pattern must occur exactly once, so the replacement changes a single line of the shipped
    // file.
    ASSERT_EQ(noHomeSlot.count("\r\n8\r\n"), 1);
    noHomeSlot.replace("\r\n8\r\n", "\r\n3\r\n");

    struct Case {
        const char* name;
        QByteArray content;
        const char* place;
        double latitude;
    };
    const Case cases[] = {
        {"no home slot", noHomeSlot, "Cairo, Egypt [30.06° N, 31.25° E]", 30.06},
        {"empty", QByteArray(), "Greenwich, England [51.48° N, 0.00° W]", 51.48},
        {"a count and no places", "1\r\n\r\n", "Greenwich, England [51.48° N, 0.00° W]", 51.48},
        {"no place that reads as one", "8\r\n\r\n\x01\xfe\r\nzz\r\n91\r\nQ\r\n", "", 51.48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        m_boxes.shown.clear();
        auto startup = makeStartup();
        ASSERT_EQ(startup->run(kNow), std::nullopt);
        EXPECT_EQ(startup->context().homeState(), app::HomeState::Ready);
        ASSERT_TRUE(startup->home().has_value());
        EXPECT_DOUBLE_EQ(startup->home()->latitudeNorthDeg(), c.latitude);
        EXPECT_TRUE(startup->context().sky().sunDay({2003, 12, 1}).has_value());
        ASSERT_EQ(m_boxes.shown.size(), 1u);
        EXPECT_EQ(m_boxes.shown[0].kind, platform::MessageKind::Warning);
        EXPECT_EQ(m_boxes.shown[0].text, app::NoHomeLocationText(startup->home()->record));
        // Skipped for the case whose expected place is empty.
        if (*c.place) {
            EXPECT_TRUE(m_boxes.shown[0].text.contains(QString::fromUtf8(c.place)))
                << m_boxes.shown[0].text.toStdString();
        }
        // The user's file is left as it is.
        EXPECT_EQ(digestOf(memorised), QCryptographicHash::hash(c.content, QCryptographicHash::Sha1));
    }
}

TEST_F(StartupTest, RequiredFilesThatCannotBeReadStopAsMissingOnes)
{
    setUseCount(7);
    // Both required data files are damaged three ways in turn, and each damage must stop the start
    // exactly as a missing file would.
    for (const char* name : {"Data\\TimeZones.TXT", "Data\\Memorised Locations.TXT"}) {
        SCOPED_TRACE(name);
        const QString path = platform::resolvePath(m_folder, QString::fromLatin1(name));
        const QByteArray before = digestOf(path);
        // damage 0 puts a folder in the file's place, 1 a named pipe, and 2 a copy grown to 200
        // MiB (200 << 20 = 209,715,200 bytes).
        for (int damage = 0; damage < 3; ++damage) {
            SCOPED_TRACE(damage);
            // The real file is moved aside and put back after each pass, so every pass starts from
            // the shipped file.
            const QString moved = path + ".orig";
            ASSERT_TRUE(QFile::rename(path, moved));
            if (damage == 0)
                ASSERT_TRUE(QDir().mkdir(path));
            else if (damage == 1)
                ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            else
                ASSERT_TRUE(QFile::copy(moved, path) && QFile(path).resize(qint64(200) << 20)); // over the size limit
            m_boxes.shown.clear();
            auto startup = makeStartup();
            EXPECT_EQ(startup->run(kNow), 1);
            ASSERT_EQ(m_boxes.shown.size(), 1u);
            QString shown = QString::fromLatin1(name);
            // The message shows the path with forward slashes, so the expected text converts the
            // backslashes.
            shown.replace('\\', '/');
            EXPECT_EQ(m_boxes.shown[0].text, app::FileErrorText(m_folder + shown));
            // A folder must be removed with rmdir; the pipe and the grown copy are removed as
            // files.
            ASSERT_TRUE(damage == 0 ? QDir().rmdir(path) : QFile::remove(path));
            ASSERT_TRUE(QFile::rename(moved, path));
        }
        // After all three passes the shipped file is byte for byte as it was.
        EXPECT_EQ(digestOf(path), before);
    }
}

TEST_F(StartupTest, AnUnreadableEventFileOrUnsavableSettingsAreSaidOnce)
{
    setUseCount(7);
    const QString scheme = platform::resolvePath(m_folder, "Data\\Scheme301.TXT");
    // 200 MiB, that is 209,715,200 bytes, which the reader reports as too large.
    const qint64 tooLarge = qint64(200) << 20;
    ASSERT_TRUE(QFile(scheme).resize(tooLarge));
    {
        auto startup = makeStartup();
        // An unreadable event file does not stop the start; it is reported once, as a warning.
        ASSERT_EQ(startup->run(kNow), std::nullopt);
        ASSERT_EQ(m_boxes.shown.size(), 1u);
        EXPECT_EQ(m_boxes.shown[0].kind, platform::MessageKind::Warning);
        EXPECT_TRUE(m_boxes.shown[0].text.startsWith("Your events could not be read!\rFile too large: "));
        EXPECT_TRUE(m_boxes.shown[0].text.endsWith("\r\rNo events are shown, and the file is left as it is."));
        // The oversized file is neither truncated nor replaced.
        EXPECT_EQ(QFileInfo(scheme).size(), tooLarge);
    }

    // The settings file cannot be saved (not a file the program can read
    // and replace): the use count is not kept, and the user hears why.
    ASSERT_TRUE(QFile::remove(scheme));
    // ORVANE_FACTORY_HOME is a string literal here, joined to the relative path at compile time;
    // the shipped scheme is restored so that only the settings problem remains.
    ASSERT_TRUE(QFile::copy(ORVANE_FACTORY_HOME "/Data/Scheme301.TXT", scheme));
    const QString settings = m_folder + "OV600.INI";
    ASSERT_TRUE(QFile::remove(settings));
    // A named pipe in place of OV600.INI, so the start goes on without a saved use count.
    ASSERT_EQ(::mkfifo(QFile::encodeName(settings).constData(), 0600), 0);
    m_boxes.shown.clear();
    auto startup = makeStartup();
    ASSERT_EQ(startup->run(kNow), std::nullopt);
    ASSERT_FALSE(m_boxes.shown.empty());
    EXPECT_EQ(m_boxes.shown.back().kind, platform::MessageKind::Warning);
    EXPECT_TRUE(m_boxes.shown.back().text.startsWith("Orvane cannot save its settings!\r"));
    EXPECT_TRUE(m_boxes.shown.back().text.endsWith("\r\rChanges made while it runs may not be kept."));
    // Counted across all messages: the save failure must be reported exactly once.
    EXPECT_EQ(std::count_if(m_boxes.shown.begin(), m_boxes.shown.end(),
                            [](const platform::Message& m) { return m.text.contains("cannot save its settings"); }),
              1);
}

TEST_F(StartupTest, UnreadableSettingsAndQuotationsAreSaidOnceAndKept)
{
    setUseCount(7);
    // file is damaged in place; pipe chooses a named pipe over an oversized copy; said is the
    // start of the expected warning.
    struct Case {
        const char* file;
        bool pipe; // else a file over the size limit
        const char* said;
    };
    const Case cases[] = {
        {"OV2002.INI", false, "Some settings could not be read!\rFile too large: "},
        // The use count cannot be saved either: said once, by the same message.
        {"OV600.INI", false, "Some settings could not be read!\rFile too large: "},
        {"Data\\QUOTES.DAT", true, "Your quotations could not all be read!\rCannot read "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = platform::resolvePath(m_folder, QString::fromLatin1(c.file));
        const QString kept = path + ".orig";
        // The original is kept aside under .orig and restored after the pass.
        ASSERT_TRUE(QFile::rename(path, kept));
        if (c.pipe)
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::copy(kept, path) && QFile(path).resize(qint64(200) << 20));
        // Taken before the start, so the damaged file's kind and size can be shown unchanged after
        // it.
        const QFileInfo before(path);
        m_boxes.shown.clear();
        auto startup = makeStartup();
        ASSERT_EQ(startup->run(kNow), std::nullopt);
        // Exactly one warning, even for OV600.INI, where both reading and saving fail.
        ASSERT_EQ(m_boxes.shown.size(), 1u);
        EXPECT_EQ(m_boxes.shown[0].kind, platform::MessageKind::Warning);
        EXPECT_TRUE(m_boxes.shown[0].text.startsWith(QString::fromLatin1(c.said))) << m_boxes.shown[0].text.toStdString();
        const QFileInfo after(path);
        // The start neither replaces the pipe with a file nor rewrites the oversized copy.
        EXPECT_EQ(after.isFile(), before.isFile());
        EXPECT_EQ(after.size(), before.size());
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::rename(kept, path));
    }
}
