// The desktop utilities over the fake desktop services: which program each item would start, which items show, the
// toggles with their captions and ticks, and the power questions.

#include "tools/desktop_utilities.h"

#include "platform/autostart.h"
#include "platform/fake_desktop.h"
#include "platform/message_box.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using tools::Utility;

// Builds a DesktopUtilities over fake settings, message boxes and desktop services, with a home
// folder inside the temporary directory and /usr/bin/orvane as the program's own path.
class UtilitiesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test before anything is built on a temporary directory that failed.
        ASSERT_TRUE(m_dir.isValid());
        m_u = std::make_unique<tools::DesktopUtilities>(m_settings, m_boxes, m_fakes.desktop(),
                                                        m_dir.path() + "/home/", "/usr/bin/orvane");
        // The shortcut and autostart fakes are attached after construction through public
        // pointers, so they must outlive m_u.
        m_u->shortcuts = &m_shortcuts;
        m_u->autostart = &m_autostart;
    }
    // The programs found on the PATH, in /usr/bin.
    void install(const QStringList& names)
    {
        // Each call replaces the whole set of installed programs, so it describes the entire PATH.
        m_fakes.processes.installed.clear();
        for (const QString& n : names)
            m_fakes.processes.installed.insert(n, "/usr/bin/" + n);
    }

    QTemporaryDir m_dir;
    tools::ToolSettings m_settings;
    platform::FakeMessageBoxes m_boxes;
    platform::FakeShortcuts m_shortcuts;
    platform::FakeAutostart m_autostart;
    platform::FakeDesktop m_fakes;
    // m_u is declared after every fake it refers to, so it is destroyed before them.
    std::unique_ptr<tools::DesktopUtilities> m_u;
    // These references point into the fakes' recordings, so a test can read or clear what was
    // started, inhibited, requested, probed or hidden.
    std::vector<platform::FakeProcessLauncher::Start>& m_started = m_fakes.processes.started;
    std::vector<bool>& m_inhibits = m_fakes.screenSaver.inhibitCalls;
    std::vector<platform::PowerAction>& m_power = m_fakes.power.requests;
    QStringList& m_drives = m_fakes.probes.drives;
    std::vector<bool>& m_iconCalls = m_fakes.icons.calls;
};

TEST_F(UtilitiesTest, EachItemStartsTheFirstInstalledProgramOfItsTable)
{
    // Alternatives are installed together (kcalc and xcalc, konsole and xterm), and the expected
    // program is the one listed first in the item's own table, for example kcalc rather than
    // xcalc.
    install({"kcalc", "xcalc", "xdg-open", "konsole", "xterm", "gimp", "pavucontrol", "gnome-control-center",
                   "baobab", "sol"});
    const struct {
        Utility item;
        const char* program;
        QStringList args;
    } cases[] = {
        {Utility::Calculator, "/usr/bin/kcalc", {}},
        {Utility::Explorer, "/usr/bin/xdg-open", {QDir::homePath()}},
        {Utility::MsDosPrompt, "/usr/bin/konsole", {}},
        {Utility::Paintbrush, "/usr/bin/gimp", {}},
        {Utility::VolumeControl, "/usr/bin/pavucontrol", {}},
        {Utility::DisplaySettings, "/usr/bin/gnome-control-center", {"display"}},
        {Utility::SetDateTime, "/usr/bin/gnome-control-center", {"datetime"}},
        {Utility::SystemProperties, "/usr/bin/gnome-control-center", {"info-overview"}},
        {Utility::DiskCleanup, "/usr/bin/baobab", {}},
        {Utility::FreeCell, "/usr/bin/sol", {"--variation", "freecell"}},
    };
    for (const auto& c : cases) {
        // Cleared for each item, so the count below is the number of processes started by one run.
        m_started.clear();
        EXPECT_TRUE(m_u->available(c.item)) << c.program;
        m_u->run(c.item);
        ASSERT_EQ(m_started.size(), 1u) << c.program;
        EXPECT_EQ(m_started[0].program, c.program);
        EXPECT_EQ(m_started[0].arguments, c.args) << c.program;
    }
    // Not installed (or no Linux equivalent): disabled, and nothing starts.
    m_started.clear();
    // These items have no installed program, so each reports unavailable and run starts nothing.
    for (const Utility item : {Utility::Notepad, Utility::MediaPlayer, Utility::PhoneDialer, Utility::Wordpad,
                               Utility::AddRemovePrograms}) {
        EXPECT_FALSE(m_u->available(item));
        m_u->run(item);
    }
    EXPECT_TRUE(m_started.empty());
    // Restart needs no installed program, so it stays available even with these programs
    // installed.
    EXPECT_TRUE(m_u->available(Utility::RestartWindows));
}

TEST_F(UtilitiesTest, VisibilityOnHighAndLowScreens)
{
    // These three are hidden at any screen height.
    for (const Utility item : {Utility::Scandisk, Utility::MicrosoftConfig32, Utility::PhoneDialer}) {
        EXPECT_FALSE(tools::DesktopUtilities::visible(item, 768));
        EXPECT_FALSE(tools::DesktopUtilities::visible(item, 480));
    }
    // These six show at a height of 768 but not at 599.
    for (const Utility item : {Utility::FreeCell, Utility::DiskCleanup, Utility::Solitaire, Utility::Wordpad,
                               Utility::RunProgram, Utility::InternetProperties}) {
        EXPECT_TRUE(tools::DesktopUtilities::visible(item, 768));
        EXPECT_FALSE(tools::DesktopUtilities::visible(item, 599));
    }
    EXPECT_TRUE(tools::DesktopUtilities::visible(Utility::VolumeControl, 480));
    EXPECT_TRUE(tools::DesktopUtilities::visible(Utility::Calculator, 480));
}

TEST_F(UtilitiesTest, ScreenSaverToggleAndActivate)
{
    // Ticking Prevent Screen Saver records one inhibit call, with true.
    install({"xdg-screensaver"});
    EXPECT_FALSE(m_u->checked(Utility::PreventScreenSaver));
    m_u->run(Utility::PreventScreenSaver);
    EXPECT_TRUE(m_u->checked(Utility::PreventScreenSaver));
    EXPECT_FALSE(m_u->screenSaverAllowed());
    EXPECT_EQ(m_inhibits, std::vector<bool>{true});

    int hidden = 0;
    // Activating calls beforeScreenSaver once before the screen saver starts. It also lifts the
    // inhibit (a false call) and clears the tick.
    m_u->beforeScreenSaver = [&] { ++hidden; };
    m_u->run(Utility::ActivateScreenSaver);
    EXPECT_EQ(m_inhibits, (std::vector<bool>{true, false}));
    EXPECT_FALSE(m_u->checked(Utility::PreventScreenSaver));
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(m_fakes.screenSaver.activations, 1);

    // The tick and flag change even when the desktop cannot be told.
    m_fakes.screenSaver.answer = false;
    m_u->run(Utility::PreventScreenSaver);
    EXPECT_TRUE(m_u->checked(Utility::PreventScreenSaver));
    // endSession allows the screen saver again even though the desktop refused the last inhibit.
    m_u->endSession();
    EXPECT_TRUE(m_u->screenSaverAllowed());
}

TEST_F(UtilitiesTest, DesktopIconsCaptionFlagAndAction)
{
    // The caption follows m_settings.hideIcons, and each run passes the new state to the icon
    // fake.
    EXPECT_EQ(m_u->caption(Utility::HideDesktopIcons), "Hide Desktop Icons");
    m_u->run(Utility::HideDesktopIcons);
    EXPECT_TRUE(m_settings.hideIcons);
    EXPECT_EQ(m_u->caption(Utility::HideDesktopIcons), "Show Desktop Icons");
    m_u->run(Utility::HideDesktopIcons);
    EXPECT_FALSE(m_u->iconsHidden());
    EXPECT_EQ(m_u->caption(Utility::HideDesktopIcons), "Hide Desktop Icons");
    EXPECT_EQ(m_iconCalls, (std::vector<bool>{true, false}));
}

TEST_F(UtilitiesTest, EjectChoosesTheDriveByModifier)
{
    const QStringList three = {"/dev/sr0", "/dev/sr1", "/dev/sr2"};
    // The first flag (the one the SystemProperties test passes as Shift) picks the second drive.
    // The second flag alone picks the third, and both together act like the first. A request
    // beyond the list falls back to the last drive, and an empty list gives "".
    EXPECT_EQ(tools::ChooseOpticalDrive(three, {}), "/dev/sr0");
    EXPECT_EQ(tools::ChooseOpticalDrive(three, {true, false}), "/dev/sr1");
    EXPECT_EQ(tools::ChooseOpticalDrive(three, {false, true}), "/dev/sr2");
    EXPECT_EQ(tools::ChooseOpticalDrive(three, {true, true}), "/dev/sr1");
    EXPECT_EQ(tools::ChooseOpticalDrive({"/dev/sr0"}, {true, false}), "/dev/sr0");
    EXPECT_EQ(tools::ChooseOpticalDrive({"/dev/sr0"}, {false, true}), "/dev/sr0");
    EXPECT_EQ(tools::ChooseOpticalDrive({}, {}), "");

    install({"eject"});
    // The drive list comes from the probe fake. It is empty here, so nothing is started.
    m_u->run(Utility::EjectCd, {false, true});
    EXPECT_TRUE(m_started.empty()); // no drive
    m_drives = {"/dev/sr0", "/dev/sr1"};
    // Asking for the third of two drives gives the last one, /dev/sr1.
    m_u->run(Utility::EjectCd, {false, true});
    ASSERT_EQ(m_started.size(), 1u);
    EXPECT_EQ(m_started[0].program, "/usr/bin/eject");
    EXPECT_EQ(m_started[0].arguments, QStringList{"/dev/sr1"});
}

TEST_F(UtilitiesTest, RestartAndTurnOffAskAsSet)
{
    m_settings.restartPrompt = true;
    // Autostart is registered before the restart question is asked, so a No still leaves it
    // registered while no power request is made.
    m_u->firstRunWithLogOnStart = [] { return true; };
    m_boxes.answers = {platform::MessageAnswer::No};
    m_u->run(Utility::RestartWindows);
    EXPECT_TRUE(m_power.empty());
    EXPECT_EQ(m_autostart.program, "/usr/bin/orvane"); // registered before the question
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, "Are you sure you want to restart your computer?");

    // The single queued No has been used, and this test expects the turn-off question to be
    // accepted, so PowerOff is requested.
    m_u->run(Utility::TurnOffComputer);
    EXPECT_EQ(m_boxes.shown.back().text, "Are you sure you want to turn off your computer?");
    EXPECT_EQ(m_power, std::vector<platform::PowerAction>{platform::PowerAction::PowerOff});

    // With restartPrompt off, restart asks nothing and requests Reboot directly.
    m_settings.restartPrompt = false;
    m_boxes.shown.clear();
    m_u->run(Utility::RestartWindows);
    EXPECT_TRUE(m_boxes.shown.empty());
    EXPECT_EQ(m_power.back(), platform::PowerAction::Reboot);
}

TEST_F(UtilitiesTest, CreateShortcutsCopiesTheLinksFolder)
{
    const QString home = m_dir.path() + "/home/";
    ASSERT_TRUE(QDir().mkpath(home + "OV 2003 URLs"));
    QFile link(home + "OV 2003 URLs/NASA.desktop");
    ASSERT_TRUE(link.open(QIODevice::WriteOnly));
    link.write("[Desktop Entry]\n");
    link.close();

    // With no Favorites folder, the menu entry and the launcher are still created, and only the
    // link copy is reported as failed.
    m_u->favoritesFolder = m_dir.path() + "/missing";
    m_u->run(Utility::CreateShortcuts);
    // Asked for by name: the menu entry and the desktop launcher.
    EXPECT_EQ(m_shortcuts.menuEntries, QStringList{"/usr/bin/orvane"});
    EXPECT_EQ(m_shortcuts.launchers, QStringList{"/usr/bin/orvane"});
    EXPECT_EQ(m_boxes.shown.back().text, "Orvane Internet links not copied as Favorites folder not found!");

    const QString favorites = m_dir.path() + "/Favorites";
    ASSERT_TRUE(QDir().mkpath(favorites));
    m_u->favoritesFolder = favorites;
    // With a Favorites folder, the whole "OV 2003 URLs" folder is copied into it. The message
    // separates its lines with "\r".
    m_u->run(Utility::CreateShortcuts);
    EXPECT_TRUE(QFileInfo::exists(favorites + "/OV 2003 URLs/NASA.desktop"));
    EXPECT_EQ(m_boxes.shown.back().text, "Orvane Internet links copied successfully to\r" + favorites +
                                             "\r\rLinks appear inside the OV 2003 URL's folder.");
}

TEST_F(UtilitiesTest, RunLineIsSplitWithoutAShell)
{
    install({"gedit"});
    // The line is split only at blanks outside quotes. The ";" and the rm command become plain
    // arguments to gedit, because no shell runs them.
    EXPECT_TRUE(m_u->runCommandLine("gedit \"my notes.txt\" ; rm -rf x"));
    ASSERT_EQ(m_started.size(), 1u);
    EXPECT_EQ(m_started[0].program, "/usr/bin/gedit");
    EXPECT_EQ(m_started[0].arguments, (QStringList{"my notes.txt", ";", "rm", "-rf", "x"}));
    // A program not found on the PATH, or a blank line, returns false.
    EXPECT_FALSE(m_u->runCommandLine("nosuchprogram"));
    EXPECT_FALSE(m_u->runCommandLine("   "));
}

TEST_F(UtilitiesTest, ShiftSystemPropertiesMakesLaunchersAndStartsNothing)
{
    install({"gnome-disks", "baobab", "gnome-control-center"});
    m_u->desktopFolder = m_dir.path() + "/Desktop";
    // With the Shift flag, the installed disk tools get launchers in desktopFolder and no program
    // is started.
    m_u->run(Utility::SystemProperties, {true, false});
    EXPECT_TRUE(m_started.empty());
    EXPECT_TRUE(QFileInfo::exists(m_dir.path() + "/Desktop/gnome-disks.desktop"));
    EXPECT_TRUE(QFileInfo::exists(m_dir.path() + "/Desktop/baobab.desktop"));
}

} // namespace

TEST_F(UtilitiesTest, TheWebSiteItemOpensOnlyAWebAddress)
{
    // Reference into the URL fake's record of opened addresses.
    const QList<QUrl>& opened = m_fakes.urls.opened;
    // The file, javascript and ftp addresses each show one refusal message and open nothing. Of
    // the four addresses tried, only the https one reaches the URL fake.
    for (const char* site : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/x"}) {
        m_u->productSite = QUrl(QString::fromLatin1(site));
        m_boxes.shown.clear();
        m_u->run(Utility::InternetExplorer);
        ASSERT_EQ(m_boxes.shown.size(), 1u) << site;
        EXPECT_TRUE(m_boxes.shown[0].text.startsWith("This address is not opened:\r")) << site;
    }
    EXPECT_TRUE(opened.empty());
    m_u->productSite = QUrl("https://orvane.example.org/");
    m_u->run(Utility::InternetExplorer);
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://orvane.example.org/")});
}
