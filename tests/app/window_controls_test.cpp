// Controls of the main window that reach beyond their own page, offscreen on
// a copy of the shipped program folder: the Calendar page's location button
// with the drive space panel, every help button's topic in the manual, the
// new-version line, the moon panel's empty slots and the window titles.

#include "app/page_index.h"
#include "app/resources/app_resources.h"
#include "app/startup.h"
#include "app/ui/application_names.h"
#include "app/ui/calendar_page.h"
#include "app/ui/drive_panel.h"
#include "app/ui/info_pages.h"
#include "app/ui/main_window.h"
#include "platform/autostart.h"
#include "platform/clock.h"
#include "platform/fake_desktop.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/registry_store.h"
#include "platform/sound_player.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class WindowControlsTest : public WindowFixture {
protected:
    std::unique_ptr<app::TForm1> makeWindow()
    {
        EXPECT_EQ(startUp(), std::nullopt);
        return newWindow();
    }

    template <typename W>
    static W* child(const QObject& parent, const char* name)
    {
        W* w = parent.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

};

void pressRight(QWidget* w)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), w->mapToGlobal(QPointF(4, 4)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

TEST_F(WindowControlsTest, LocationButtonOpensThePlacesAndItsRightButtonTheDriveSpace)
{
    m_desktop.probes.volumes = {{"/", 1000000000, 250000000}, {"/home/", 4000000000, 1000000000}};
    auto w = makeWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    app::CalendarPage* page = w->calendarPage();
    auto* button = child<QToolButton>(*page, "locationButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());

    // Left: the menu of the eight memorised places, the home checked.
    button->click();
    QMenu* menu = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(top); m && m->isVisible())
            menu = m;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 8);
    int checked = 0;
    for (const QAction* a : menu->actions())
        checked += a->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
    menu->close();

    // Right: the drive panel at its place, filled; again: hidden, not refilled.
    app::DrivePanel* panel = page->drivePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    pressRight(button);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->geometry(), QRect(0, std::min(355, page->height() - 51), std::min(567, page->width()), 51));
    ASSERT_EQ(panel->count(), 2);
    EXPECT_EQ(panel->item(0)->text(), "/, Free Space:  250,000,000, Total Space: 1,000,000,000,  Used: 75%, Free: 25%");
    const int reads = m_desktop.probes.volumeReads;
    pressRight(button);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(m_desktop.probes.volumeReads, reads);
}

// Each help button opens the Help page with the manual at its topic, and
// the manual has that topic.
TEST_F(WindowControlsTest, EveryHelpButtonReachesItsTopicInTheManual)
{
    struct Case {
        int page;
        const char* button;
        const char* topic;
    };
    const Case cases[] = {
        {app::kReportsPage, "HelpButton", "HDKReports"},
        {app::kConversionsPage, "HelpBut", "HDKConversions"},
        {app::kSundialPage, "sundialHelpButton", "HDKSundial"},
        // The diary's save button while the moon phases show.
        {app::kCalendarPage, "diarySave", "HDKDiary"},
    };
    QFile manualFile(m_folder + "Help/OVMANUAL.html");
    ASSERT_TRUE(manualFile.open(QIODevice::ReadOnly));
    const QByteArray manual = manualFile.readAll();
    auto w = makeWindow();
    w->calendarPage()->setSidePanel(0);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto* help = w->findChild<app::HelpPage*>();
    ASSERT_NE(help, nullptr);
    auto* browser = child<QTextBrowser>(*help, "manual");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        EXPECT_TRUE(manual.contains(QByteArray("name=\"") + c.topic + "\""));
        w->pages()->setCurrentIndex(c.page);
        help->showManual();
        auto* button = child<QAbstractButton>(*w->pages()->widget(c.page), c.button);
        ASSERT_NE(button, nullptr);
        button->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(w->pages()->currentIndex(), app::kHelpPage);
        EXPECT_EQ(help->shownTopic(), c.topic);
        // Scrolled to the topic, which lies below the manual's beginning.
        EXPECT_GT(browser->verticalScrollBar()->value(), 0);
    }
}

TEST_F(WindowControlsTest, NewVersionLineWhenTheNewsNamesALaterVersion)
{
    struct Case {
        const char* version;
        const char* build;
        const char* shown;
    };
    const Case cases[] = {
        {"1.16", "1", "New version of Orvane ready for download - v1.16 (Build 1), 1st March 2004"},
        {"1.15", "2", "New version of Orvane ready for download - v1.15 (Build 2), 1st March 2004"},
        {"1.15", "1", ""},
        {"1.10", "9", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        platform::IniFile news = platform::IniFile::load(m_folder + "news.ini");
        news.writeString("Latest", "Version", c.version);
        news.writeString("Latest", "Build", c.build);
        news.writeString("Latest", "Date", "1st March 2004");
        ASSERT_EQ(news.save(), "");
        auto w = makeWindow();
        auto* about = w->findChild<app::AboutPage*>();
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->newVersionLine(), c.shown);
        EXPECT_EQ(child<QLabel>(*about, "newVersionLine")->isHidden(), QString(c.shown).isEmpty());
    }
}

// A month with four phases leaves its fifth slot empty: no picture there.
TEST_F(WindowControlsTest, MoonPanelShowsNothingInAnEmptySlot)
{
    auto w = makeWindow();
    const app::CalendarPage* page = w->calendarPage();
    int emptySlots = 0;
    for (int month = 1; month <= 12; ++month) {
        w->selectDate({2003, month, 15});
        for (int slot = 1; slot <= 5; ++slot) {
            SCOPED_TRACE(month * 10 + slot);
            const auto* text = child<QLabel>(*page, QStringLiteral("phaseText%1").arg(slot).toLatin1().constData());
            const auto* picture =
                child<QLabel>(*page, QStringLiteral("phasePicture%1").arg(slot).toLatin1().constData());
            const bool empty = text->text().isEmpty();
            emptySlots += empty ? 1 : 0;
            EXPECT_EQ(picture->pixmap().isNull(), empty);
        }
    }
    EXPECT_GT(emptySlots, 0);
}

// Qt appends the application's display name to every window title unless
// none is set: the program sets none, so titles stay its own texts.
TEST_F(WindowControlsTest, WindowTitlesCarryNoAddedName)
{
    const QString before = QCoreApplication::applicationName();
    app::NameApplication();
    EXPECT_EQ(QCoreApplication::applicationName(), "Orvane 2003");
    // Without a display name of its own, the display name follows the name.
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "probe");
    QCoreApplication::setApplicationName(before);

    auto w = makeWindow();
    EXPECT_EQ(w->windowTitle(), "Orvane 2003");
}

} // namespace
