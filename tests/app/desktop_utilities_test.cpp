// The desktop utilities with the process starter, D-Bus and power calls
// replaced: which program each item would start, which items show, the
// toggles with their captions and ticks, and the power questions.

#include "app/desktop_utilities.h"

#include "platform/autostart.h"
#include "platform/message_box.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using app::Utility;

// One recorded call to the replaced process starter: the resolved program path and its arguments,
// compared whole by the tests.
struct Started {
    QString program;
    QStringList args;
};

// Builds the utilities over a temporary home and swaps each system hook for a lambda that records
// its call and reports success, so tests see exactly what would have been started, inhibited or
// powered.
class UtilitiesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The home folder is given with a trailing slash, and "/usr/bin/orvane" is the program
        // path that later shows up as the autostart entry and the created shortcut.
        m_u = std::make_unique<app::DesktopUtilities>(m_settings, m_boxes, m_dir.path() + "/home/",
                                                      "/usr/bin/orvane");
        // A name resolves to "/usr/bin/<name>" only when the test has put it in m_installed; the
        // empty string stands for not found, which makes items unavailable. Example: with
        // m_installed = {"eject"}, "eject" resolves to "/usr/bin/eject".
        m_u->findProgram = [this](const QString& name) {
            return m_installed.contains(name) ? "/usr/bin/" + name : QString();
        };
        m_u->startDetached = [this](const QString& p, const QStringList& a) {
            m_started.push_back({p, a});
            return true;
        };
        // Each call's argument is kept in order, so {true, false} means inhibited once and then
        // released once.
        m_u->inhibitScreenSaver = [this](bool on) {
            m_inhibits.push_back(on);
            return true;
        };
        m_u->power = [this](app::PowerAction a) {
            m_power.push_back(a);
            return true;
        };
        // Returns the test's drive list, which is empty until a test fills it, so ejecting starts
        // nothing by default.
        m_u->opticalDrives = [this] { return m_drives; };
        m_u->showDesktopIcons = [this](bool hidden) { m_iconCalls.push_back(hidden); };
        // The fakes are fixture members declared before m_u, so they are built before it and
        // destroyed after it.
        m_u->shortcuts = &m_shortcuts;
        m_u->autostart = &m_autostart;
    }

    QTemporaryDir m_dir;
    app::Settings m_settings;
    platform::FakeMessageBoxes m_boxes;
    platform::FakeShortcuts m_shortcuts;
    platform::FakeAutostart m_autostart;
    std::unique_ptr<app::DesktopUtilities> m_u;
    // Program names the fake lookup treats as installed; empty by default, so every item that
    // needs a program is unavailable unless a test adds names.
    QSet<QString> m_installed;
    QStringList m_drives;
    std::vector<Started> m_started;
    std::vector<bool> m_inhibits;
    std::vector<app::PowerAction> m_power;
    std::vector<bool> m_iconCalls;
};

TEST_F(UtilitiesTest, EachItemStartsTheFirstInstalledProgramOfItsTable)
{
    // Several items have two candidates installed here (two calculators, two terminals); the
    // expected paths show the one listed first in the item's table wins.
    m_installed = {"kcalc", "xcalc", "xdg-open", "konsole", "xterm", "gimp", "pavucontrol", "gnome-control-center",
                   "baobab", "sol"};
    // Each case pairs an item with the full path and arguments it must start; the file-manager
    // item opens QDir::homePath(), not the home given to the constructor.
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
    // The started list is cleared per case so the single-call check applies to that item alone.
    for (const auto& c : cases) {
        m_started.clear();
        EXPECT_TRUE(m_u->available(c.item)) << c.program;
        m_u->run(c.item);
        ASSERT_EQ(m_started.size(), 1u) << c.program;
        EXPECT_EQ(m_started[0].program, c.program);
        EXPECT_EQ(m_started[0].args, c.args) << c.program;
    }
    // Not installed (or no Linux equivalent): disabled, and nothing starts.
    m_started.clear();
    // None of these items' programs are in m_installed, so each is unavailable and run() on it
    // starts nothing; the list is checked once after the loop.
    for (const Utility item : {Utility::Notepad, Utility::MediaPlayer, Utility::PhoneDialer, Utility::Wordpad,
                               Utility::AddRemovePrograms}) {
        EXPECT_FALSE(m_u->available(item));
        m_u->run(item);
    }
    EXPECT_TRUE(m_started.empty());
    // Restarting goes through the power hook, not a found program, so it stays available with
    // nothing installed.
    EXPECT_TRUE(m_u->available(Utility::RestartWindows));
}

TEST_F(UtilitiesTest, VisibilityOnHighAndLowScreens)
{
    // visible() is static and takes a screen height; these items are hidden at every height
    // tested, even 768.
    for (const Utility item : {Utility::Scandisk, Utility::MicrosoftConfig32, Utility::PhoneDialer}) {
        EXPECT_FALSE(app::DesktopUtilities::visible(item, 768));
        EXPECT_FALSE(app::DesktopUtilities::visible(item, 480));
    }
    // These show at 768 but not at 599, so their cut-off lies between those heights.
    for (const Utility item : {Utility::FreeCell, Utility::DiskCleanup, Utility::Solitaire, Utility::Wordpad,
                               Utility::RunProgram, Utility::InternetProperties}) {
        EXPECT_TRUE(app::DesktopUtilities::visible(item, 768));
        EXPECT_FALSE(app::DesktopUtilities::visible(item, 599));
    }
    // These two stay visible at 480, the smallest height checked.
    EXPECT_TRUE(app::DesktopUtilities::visible(Utility::VolumeControl, 480));
    EXPECT_TRUE(app::DesktopUtilities::visible(Utility::Calculator, 480));
}

TEST_F(UtilitiesTest, ScreenSaverToggleAndActivate)
{
    // Only the screen-saver program is installed, so Activate can find it; Prevent needs no
    // program and works through the inhibit hook.
    m_installed = {"xdg-screensaver"};
    EXPECT_FALSE(m_u->checked(Utility::PreventScreenSaver));
    m_u->run(Utility::PreventScreenSaver);
    EXPECT_TRUE(m_u->checked(Utility::PreventScreenSaver));
    EXPECT_FALSE(m_u->screenSaverAllowed());
    EXPECT_EQ(m_inhibits, std::vector<bool>{true});

    int hidden = 0;
    // Counts how often the hook runs before the screen saver starts; it must run exactly once per
    // activation.
    m_u->beforeScreenSaver = [&] { ++hidden; };
    // Activation first releases the inhibit (the recorded false), clears the tick and then starts
    // the screen-saver program with "activate".
    m_u->run(Utility::ActivateScreenSaver);
    EXPECT_EQ(m_inhibits, (std::vector<bool>{true, false}));
    EXPECT_FALSE(m_u->checked(Utility::PreventScreenSaver));
    EXPECT_EQ(hidden, 1);
    ASSERT_EQ(m_started.size(), 1u);
    EXPECT_EQ(m_started[0].program, "/usr/bin/xdg-screensaver");
    EXPECT_EQ(m_started[0].args, QStringList{"activate"});

    // The tick and flag change even when the desktop cannot be told.
    m_u->inhibitScreenSaver = [](bool) { return false; };
    // The hook now reports failure, yet the tick must still turn on, and endSession() must still
    // release the flag so the screen saver is allowed again.
    m_u->run(Utility::PreventScreenSaver);
    EXPECT_TRUE(m_u->checked(Utility::PreventScreenSaver));
    m_u->endSession();
    EXPECT_TRUE(m_u->screenSaverAllowed());
}

TEST_F(UtilitiesTest, DesktopIconsCaptionFlagAndAction)
{
    // The caption names the action the next run will take, so it reads "Show" while icons are
    // hidden.
    EXPECT_EQ(m_u->caption(Utility::HideDesktopIcons), "Hide Desktop Icons");
    m_u->run(Utility::HideDesktopIcons);
    EXPECT_TRUE(m_settings.shell.hideIcons);
    EXPECT_EQ(m_u->caption(Utility::HideDesktopIcons), "Show Desktop Icons");
    m_u->run(Utility::HideDesktopIcons);
    EXPECT_FALSE(m_u->iconsHidden());
    EXPECT_EQ(m_u->caption(Utility::HideDesktopIcons), "Hide Desktop Icons");
    // The hook gets the new hidden state on each run: true after the first, false after the
    // second.
    EXPECT_EQ(m_iconCalls, (std::vector<bool>{true, false}));
}

TEST_F(UtilitiesTest, EjectChoosesTheDriveByModifier)
{
    // The modifier pair is two flags: the first asks for the second drive, the second for the
    // third, and when both are set the first wins. With one drive any choice gives that drive;
    // with none the result is empty.
    const QStringList three = {"/dev/sr0", "/dev/sr1", "/dev/sr2"};
    EXPECT_EQ(app::ChooseOpticalDrive(three, {}), "/dev/sr0");
    EXPECT_EQ(app::ChooseOpticalDrive(three, {true, false}), "/dev/sr1");
    EXPECT_EQ(app::ChooseOpticalDrive(three, {false, true}), "/dev/sr2");
    EXPECT_EQ(app::ChooseOpticalDrive(three, {true, true}), "/dev/sr1");
    EXPECT_EQ(app::ChooseOpticalDrive({"/dev/sr0"}, {true, false}), "/dev/sr0");
    EXPECT_EQ(app::ChooseOpticalDrive({"/dev/sr0"}, {false, true}), "/dev/sr0");
    EXPECT_EQ(app::ChooseOpticalDrive({}, {}), "");

    // With no drives reported, eject is not started even though the program is installed.
    m_installed = {"eject"};
    m_u->run(Utility::EjectCd, {false, true});
    EXPECT_TRUE(m_started.empty()); // no drive
    // With two drives the second flag's third drive does not exist, and /dev/sr1 is the drive
    // ejected.
    m_drives = {"/dev/sr0", "/dev/sr1"};
    m_u->run(Utility::EjectCd, {false, true});
    ASSERT_EQ(m_started.size(), 1u);
    EXPECT_EQ(m_started[0].program, "/usr/bin/eject");
    EXPECT_EQ(m_started[0].args, QStringList{"/dev/sr1"});
}

TEST_F(UtilitiesTest, RestartAndTurnOffAskAsSet)
{
    // restartPrompt makes Restart ask first; runAtStartup makes it register the program for
    // autostart, which the check below shows happens before the question is answered.
    m_settings.shell.restartPrompt = true;
    m_settings.shell.timesOvUsed = 1;
    m_settings.shell.runAtStartup = true;
    m_boxes.answers = {platform::MessageAnswer::No};
    m_u->run(Utility::RestartWindows);
    EXPECT_TRUE(m_power.empty());
    EXPECT_EQ(m_autostart.program, "/usr/bin/orvane"); // registered before the question
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, "Are you sure you want to restart your computer?");

    // The queued No was used by the restart question, so this question gets the fake's default
    // answer and the power-off goes ahead.
    m_u->run(Utility::TurnOffComputer);
    EXPECT_EQ(m_boxes.shown.back().text, "Are you sure you want to turn off your computer?");
    EXPECT_EQ(m_power, std::vector<app::PowerAction>{app::PowerAction::PowerOff});

    // With the prompt setting off, restart reboots at once and shows no box.
    m_settings.shell.restartPrompt = false;
    m_boxes.shown.clear();
    m_u->run(Utility::RestartWindows);
    EXPECT_TRUE(m_boxes.shown.empty());
    EXPECT_EQ(m_power.back(), app::PowerAction::Reboot);
}

TEST_F(UtilitiesTest, CreateShortcutsCopiesTheLinksFolder)
{
    // The links folder is made inside the home given to the constructor, with one launcher file to
    // copy.
    const QString home = m_dir.path() + "/home/";
    ASSERT_TRUE(QDir().mkpath(home + "OV 2003 URLs"));
    QFile link(home + "OV 2003 URLs/NASA.desktop");
    ASSERT_TRUE(link.open(QIODevice::WriteOnly));
    link.write("[Desktop Entry]\n");
    link.close();

    // A favourites folder that does not exist still lets the desktop shortcut be made, but the
    // links copy is skipped with a message.
    m_u->favoritesFolder = m_dir.path() + "/missing";
    m_u->run(Utility::CreateShortcuts);
    EXPECT_EQ(m_shortcuts.created, QStringList{"/usr/bin/orvane"});
    EXPECT_EQ(m_boxes.shown.back().text, "Orvane Internet links not copied as Favorites folder not found!");

    const QString favorites = m_dir.path() + "/Favorites";
    ASSERT_TRUE(QDir().mkpath(favorites));
    m_u->favoritesFolder = favorites;
    // With the folder present, the links folder is copied into it under its own name, and the
    // message gives the target; its line breaks are carriage returns.
    m_u->run(Utility::CreateShortcuts);
    EXPECT_TRUE(QFileInfo::exists(favorites + "/OV 2003 URLs/NASA.desktop"));
    EXPECT_EQ(m_boxes.shown.back().text, "Orvane Internet links copied successfully to\r" + favorites +
                                             "\r\rLinks appear inside the OV 2003 URL's folder.");
}

TEST_F(UtilitiesTest, RunLineIsSplitWithoutAShell)
{
    m_installed = {"gedit"};
    // The line is split into words with double quotes grouping, and no shell sees it: the quoted
    // name stays one argument and ";", "rm", "-rf", "x" reach the program as plain arguments.
    EXPECT_TRUE(m_u->runCommandLine("gedit \"my notes.txt\" ; rm -rf x"));
    ASSERT_EQ(m_started.size(), 1u);
    EXPECT_EQ(m_started[0].program, "/usr/bin/gedit");
    EXPECT_EQ(m_started[0].args, (QStringList{"my notes.txt", ";", "rm", "-rf", "x"}));
    // A program the lookup cannot find, or a line of only spaces, returns false and starts
    // nothing.
    EXPECT_FALSE(m_u->runCommandLine("nosuchprogram"));
    EXPECT_FALSE(m_u->runCommandLine("   "));
}

TEST_F(UtilitiesTest, ShiftSystemPropertiesMakesLaunchersAndStartsNothing)
{
    m_installed = {"gnome-disks", "baobab", "gnome-control-center"};
    m_u->desktopFolder = m_dir.path() + "/Desktop";
    // With the first modifier flag set, the item writes one launcher per found tool into
    // desktopFolder instead of starting the settings program.
    m_u->run(Utility::SystemProperties, {true, false});
    EXPECT_TRUE(m_started.empty());
    EXPECT_TRUE(QFileInfo::exists(m_dir.path() + "/Desktop/gnome-disks.desktop"));
    EXPECT_TRUE(QFileInfo::exists(m_dir.path() + "/Desktop/baobab.desktop"));
}

} // namespace

TEST_F(UtilitiesTest, TheWebSiteItemOpensOnlyAWebAddress)
{
    std::vector<QUrl> opened;
    // Records each address the item would open; it must stay empty for every refused address.
    m_u->openUrl = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    // File, script and ftp addresses are each refused with one box whose text starts "This address
    // is not opened:\r"; the box list is cleared per address so the count is one each time.
    for (const char* site : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/x"}) {
        m_u->productSite = QUrl(QString::fromLatin1(site));
        m_boxes.shown.clear();
        m_u->run(Utility::InternetExplorer);
        ASSERT_EQ(m_boxes.shown.size(), 1u) << site;
        EXPECT_TRUE(m_boxes.shown[0].text.startsWith("This address is not opened:\r")) << site;
    }
    EXPECT_TRUE(opened.empty());
    // An https address passes and is handed to openUrl unchanged.
    m_u->productSite = QUrl("https://orvane.invalid/");
    m_u->run(Utility::InternetExplorer);
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl("https://orvane.invalid/")});
}
