// The Help page's support buttons and the utilities menu offscreen: the
// "File Operations" dialog's Execute, the diagnostics button's report and
// question, and the menu's disabled, hidden and ticked items.

#include "app/news_check.h"
#include "app/ui/drive_panel.h"
#include "app/ui/help_buttons.h"
#include "app/ui/utilities_menu.h"

#include "platform/fake_desktop.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"

#include <QAction>
#include <QLineEdit>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The fixed moment handed to HelpSupportButtons; the backup label expected in
// FileOperationsExecute is this value written out, "Monday, 01 December 2003 - 09:30:00", so
// changing it means changing that string too.
const QDateTime kNow(QDate(2003, 12, 1), QTime(9, 30, 0));

// Builds file operations, the news check and the support buttons over one home folder inside a
// temporary directory, all sharing the same settings and fake message boxes.
class HelpButtonsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path() + "/home/";
        // copyTreeMissing answers with an empty string when it succeeds. The backup test later
        // expects Data/CONTACTS.TXT to turn up in the backup folder.
        ASSERT_EQ(platform::copyTreeMissing(ORVANE_FACTORY_HOME, m_folder), "");
        // The backup target is a "backup" folder beside home, not inside it, so the test can look
        // for copied files under m_dir.path() + "/backup".
        m_ops = std::make_unique<app::FileOperations>(m_folder, m_settings, m_boxes, m_dir.path() + "/backup");
        m_news = std::make_unique<app::NewsCheck>(m_folder, m_boxes, m_network, app::NewsAddresses{});
        m_buttons = std::make_unique<app::HelpSupportButtons>(*m_ops, *m_news, m_settings, m_boxes, nullptr, m_folder,
                                                              kNow);
        // Replacing gatherFacts gives the diagnostics report fixed facts, a 1024 x 768 x 32
        // screen, instead of whatever the test machine reports.
        m_buttons->gatherFacts = [this] {
            app::DiagnosticFacts f;
            f.programFolder = m_folder;
            f.video = {1024, 768, 32};
            return f;
        };
        // With urls pointing at the fake opener, opened files are only recorded in m_urls.files
        // and nothing is launched.
        m_buttons->urls = &m_urls;
    }

    QTemporaryDir m_dir;
    QString m_folder;
    app::Settings m_settings;
    platform::FakeMessageBoxes m_boxes;
    platform::FakeNetworkState m_network;
    std::unique_ptr<app::FileOperations> m_ops;
    std::unique_ptr<app::NewsCheck> m_news;
    std::unique_ptr<app::HelpSupportButtons> m_buttons;
    platform::FakeUrlOpener m_urls;
    // A reference bound when the fixture is built. m_urls is declared above it, so it exists by
    // then; moving m_urls below this line would bind the reference to a member not yet
    // constructed.
    QStringList& m_opened = m_urls.files;
};

TEST_F(HelpButtonsTest, FileOperationsExecute)
{
    QStringList labels;
    // Records every label the buttons announce, so the end of the test can check that a cancelled
    // automatic backup adds none.
    QObject::connect(m_buttons.get(), &app::HelpSupportButtons::backupLabelChanged,
                     [&](const QString& t) { labels << t; });
    QTest::mouseClick(m_buttons->findChild<QPushButton*>("fileOperationsButton"), Qt::LeftButton);
    app::FileOperationsDialog* d = m_buttons->dialog();
    ASSERT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), "File Operations");
    EXPECT_EQ(d->chosen(), app::FileCommand::BackupToHardDisk);

    // Nothing ticked: nothing runs and the dialog stays.
    d->tick(app::FileCommand::None);
    QTest::mouseClick(d->findChild<QPushButton*>("executeButton"), Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    // With the tick cleared, Execute does nothing: no message box is shown and the dialog stays
    // open, so the test can go on to pick a command in the same dialog.
    EXPECT_TRUE(m_boxes.shown.empty());

    // Choosing the hard disk and pressing Execute runs the backup: the dialog closes, one label
    // arrives, and the copied file exists.
    d->findChild<QRadioButton*>("hardDiskRadio")->setChecked(true);
    QTest::mouseClick(d->findChild<QPushButton*>("executeButton"), Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(labels, QStringList{"Last Backup: Monday, 01 December 2003 - 09:30:00"});
    EXPECT_TRUE(QFileInfo::exists(m_dir.path() + "/backup/Data/CONTACTS.TXT"));

    // The automatic backup runs without showing the dialog; Cancel ends it.
    m_boxes.shown.clear();
    // One queued Cancel answers the single box the automatic backup shows, which ends it with no
    // new label.
    m_boxes.answers = {platform::MessageAnswer::Cancel};
    m_buttons->runAutomaticBackup();
    EXPECT_FALSE(d->isVisible());
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(labels.size(), 1);
}

TEST_F(HelpButtonsTest, DiagnosticsWritesTheReportAndOpensItOnOk)
{
    // With no answer queued, the click shows the saved-report box and opens the report file, so
    // exactly one existing file is recorded.
    QTest::mouseClick(m_buttons->findChild<QPushButton*>("diagnosticsButton"), Qt::LeftButton);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, app::DiagnosticsSavedText(m_folder));
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_TRUE(QFileInfo(m_opened[0]).isFile());

    // After a Cancel answer the report is still written (a non-empty result), but nothing more is
    // opened and m_opened stays at one.
    m_boxes.answers = {platform::MessageAnswer::Cancel};
    EXPECT_FALSE(m_buttons->writeDiagnostics().isEmpty());
    EXPECT_EQ(m_opened.size(), 1);
}

TEST(UtilitiesMenuTest, ItemsFollowAvailabilityVisibilityAndTicks)
{
    app::Settings settings;
    platform::FakeMessageBoxes boxes;
    platform::FakeDesktop fakes;
    // Only kcalc is installed, so Calculator is enabled while Notepad is disabled and carries the
    // "not available" tooltip.
    fakes.processes.installed.insert("kcalc", "/usr/bin/kcalc");
    tools::DesktopUtilities u(settings.tools, boxes, fakes.desktop(), "/tmp/none/", "/usr/bin/orvane");
    app::UtilitiesMenu menu(u);
    QMenu tray;
    menu.addTo(&tray);
    // The number given to update decides visibility: at 768 FreeCell shows, at 480 it is hidden.
    menu.update(768);
    EXPECT_TRUE(menu.action(&tray, tools::Utility::Calculator)->isEnabled());
    EXPECT_FALSE(menu.action(&tray, tools::Utility::Notepad)->isEnabled());
    EXPECT_EQ(menu.action(&tray, tools::Utility::Notepad)->toolTip(), "Text Editor is not available on this computer.");
    EXPECT_FALSE(menu.action(&tray, tools::Utility::Scandisk)->isVisible());
    EXPECT_TRUE(menu.action(&tray, tools::Utility::FreeCell)->isVisible());
    menu.update(480);
    EXPECT_FALSE(menu.action(&tray, tools::Utility::FreeCell)->isVisible());

    // Triggering Calculator starts the program at the path registered for kcalc.
    menu.action(&tray, tools::Utility::Calculator)->trigger();
    ASSERT_EQ(fakes.processes.started.size(), 1u);
    EXPECT_EQ(fakes.processes.started[0].program, "/usr/bin/kcalc");
    menu.action(&tray, tools::Utility::PreventScreenSaver)->trigger();
    EXPECT_TRUE(menu.action(&tray, tools::Utility::PreventScreenSaver)->isChecked());

    bool hidden = false;
    // The signal carries true once the icons are hidden, and the item's text then offers to show
    // them again.
    QObject::connect(&menu, &app::UtilitiesMenu::desktopIconsChanged, [&](bool h) { hidden = h; });
    menu.action(&tray, tools::Utility::HideDesktopIcons)->trigger();
    EXPECT_TRUE(hidden);
    EXPECT_EQ(menu.action(&tray, tools::Utility::HideDesktopIcons)->text(), "Show Desktop Icons");

    menu.action(&tray, tools::Utility::RunProgram)->trigger();
    app::RunProgramDialog* run = menu.runDialog();
    EXPECT_TRUE(run->isVisible());
    // The whole line is given to the dialog; running it hides the dialog and starts a second
    // process.
    run->line()->setText("kcalc --help");
    run->run();
    EXPECT_FALSE(run->isVisible());
    EXPECT_EQ(fakes.processes.started.size(), 2u);
}

TEST(DrivePanelTest, SecondToggleHidesWithoutRefilling)
{
    QWidget page;
    page.resize(576, 400);
    auto* panel = new app::DrivePanel(&page);
    platform::FakeSystemProbes probes;
    // One volume, 1,000,000,000 bytes in total with 250,000,000 free: the used share is
    // 750,000,000 / 1,000,000,000 = 75%, free 25%, as in the expected line.
    probes.volumes = {{"/", 1000000000, 250000000}};
    panel->probes = &probes;
    // Bound to the live counter, so fills still reads 1 after the second toggle, showing that
    // hiding did not read the volumes again.
    const int& fills = probes.volumeReads;
    page.show();
    EXPECT_FALSE(panel->isVisible());
    panel->toggle();
    EXPECT_TRUE(panel->isVisible());
    ASSERT_EQ(panel->count(), 1);
    EXPECT_EQ(panel->item(0)->text(), "/, Free Space:  250,000,000, Total Space: 1,000,000,000,  Used: 75%, Free: 25%");
    panel->toggle();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(fills, 1);
}

} // namespace

namespace {

// Pictures for the documentation: run with --gtest_also_run_disabled_tests
// and ORVANE_SCREENS_DIR set to the folder to write them to.
TEST_F(HelpButtonsTest, DISABLED_Screens)
{
    const QString out = qEnvironmentVariable("ORVANE_SCREENS_DIR");
    // The test fails at once unless the output folder is named in the environment.
    ASSERT_FALSE(out.isEmpty());
    m_buttons->resize(576, m_buttons->sizeHint().height());
    m_buttons->show();
    EXPECT_TRUE(m_buttons->grab().save(out + "/help-support-buttons.png"));
    m_buttons->showFileOperations();
    EXPECT_TRUE(m_buttons->dialog()->grab().save(out + "/file-operations.png"));

    platform::FakeDesktop fakes;
    // Registering these programs under /usr/bin lets the menu items that look for them be drawn as
    // found.
    for (const char* name : {"gnome-calculator", "xdg-open", "sol", "totem", "gnome-terminal", "gnome-text-editor",
                             "gnome-control-center", "baobab", "pavucontrol", "gnome-software", "xdg-screensaver"})
        fakes.processes.installed.insert(name, QStringLiteral("/usr/bin/") + name);
    tools::DesktopUtilities u(m_settings.tools, m_boxes, fakes.desktop(), m_folder, "/usr/bin/orvane");
    app::UtilitiesMenu menu(u);
    QMenu tray;
    menu.addTo(&tray);
    // These entries are added only for the picture; the menu does not use them.
    tray.addAction("Orvane 2003");
    tray.addAction("About Orvane ...");
    tray.addAction("Exit");
    menu.update(768);
    // The menu is sized to its items before grab so the whole menu is captured.
    tray.adjustSize();
    EXPECT_TRUE(tray.grab().save(out + "/tray-utilities-menu.png"));
    app::RunProgramDialog* run = menu.runDialog();
    run->show();
    EXPECT_TRUE(run->grab().save(out + "/run-program.png"));
}

} // namespace
