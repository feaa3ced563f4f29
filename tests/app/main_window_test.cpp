// The main window offscreen on a copy of the shipped program folder at a
// fixed clock: the page order, the tick's header clock across a minute, the
// tray menu, and Esc hiding the window.

#include "app/file_operations.h"
#include "app/resources/app_resources.h"
#include "app/startup.h"
#include "app/ui/calendar_page.h"
#include "app/ui/info_pages.h"
#include "app/ui/main_window.h"
#include "app/ui/mini_view_page.h"
#include "app/ui/month_grid_view.h"
#include "app/ui/page_tab_rows.h"
#include "app/astronomy_page.h"
#include "astro/ui/astronomy_view.h"
#include "astro/ui/sundial_page.h"
#include "personal/ui/contacts_page.h"
#include "personal/ui/on_this_day_page.h"
#include "personal/ui/quotation_editor.h"
#include "worldtime/location_files.h"
#include "worldtime/ui/location_page.h"
#include "worldtime/ui/world_map_view.h"
#include "app/ui/preferences_page.h"
#include "window_fixture.h"
#include "app/ui/tray_icon.h"
#include "platform/autostart.h"
#include "print/ui/reports_page.h"
#include "platform/clock.h"
#include "platform/fake_desktop.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/registry_store.h"
#include "platform/sound_player.h"
#include "tools/desktop_utilities.h"
#include "personal/diary.h"
#include "events/event_schemes.h"
#include "worldtime/location_editor.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QSpinBox>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTextBrowser>
#include <QScrollBar>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QLabel>
#include <QApplication>

#include <gtest/gtest.h>

namespace {

class WindowTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_EQ(startUp(), std::nullopt);
    }

    std::unique_ptr<app::TForm1> makeWindow(bool tray = false) { return newWindow(tray); }
};

} // namespace

TEST_F(WindowTest, SeventeenPagesInOrder)
{
    auto w = makeWindow();
    const QStringList expected = {"Calendar", "Moon Phases", "Events", "Astronomy", "On This Day", "Location",
                                  "Sundial", "Clocks", "Conversions", "Reports", "Event Editor", "Contacts",
                                  "Mini-View", "Preferences", "Image Catalog", "Help", "About"};
    EXPECT_TRUE(w->programFontFamilies().contains("OV Fixed Font 8"));
    ASSERT_EQ(w->pages()->count(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(w->pages()->tabText(i), expected[i]) << i;
    EXPECT_EQ(w->size(), QSize(576, 452));
    w->pages()->setCurrentIndex(app::kMiniViewPage);
    EXPECT_EQ(w->width(), 260);
    w->pages()->setCurrentIndex(0);
    EXPECT_EQ(w->width(), 576);
}

// Only the Calendar, Mini-View and Preferences pages are made with the
// window; another page is made when first shown or needed, and then shows
// what the window shows: the day chosen meanwhile, the last tick's lines.
TEST_F(WindowTest, PagesAreMadeWhenFirstShown)
{
    auto w = newWindow(false, false);
    const std::vector<int> atStart = {app::kCalendarPage, app::kMiniViewPage, app::kPreferencesPage};
    for (int i = 0; i < app::kPageCount; ++i)
        EXPECT_EQ(w->pageMade(i), std::find(atStart.begin(), atStart.end(), i) != atStart.end()) << i;
    EXPECT_EQ(w->findChild<personal::OnThisDayPage*>(), nullptr);
    EXPECT_EQ(w->findChild<astro::SundialPage*>(), nullptr);
    // The tick, a new day and a settings change run without them.
    m_clock.set(QDateTime(QDate(2003, 12, 1), QTime(15, 0, 0)));
    w->Timer1Timer();
    w->selectDate({2003, 7, 4});
    w->preferencesPage()->fullRefreshRequested();

    w->pages()->setCurrentIndex(app::kOnThisDayPage);
    ASSERT_TRUE(w->pageMade(app::kOnThisDayPage));
    auto* onThisDay = w->findChild<personal::OnThisDayPage*>();
    ASSERT_NE(onThisDay, nullptr);
    EXPECT_TRUE(onThisDay->isVisible() || !w->isVisible());
    EXPECT_EQ(onThisDay->date(), (platform::CivilDate{2003, 7, 4}));
    auto* about = qobject_cast<app::AboutPage*>(w->page(app::kAboutPage));
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(about->systemLine().isEmpty());
    // The About page's picture is decoded only while the page is shown.
    EXPECT_FALSE(about->pictureHeld());
    w->show();
    w->pages()->setCurrentIndex(app::kAboutPage);
    EXPECT_TRUE(about->pictureHeld());
    w->pages()->setCurrentIndex(app::kOnThisDayPage);
    EXPECT_FALSE(about->pictureHeld());
    // So are the Image Catalog's thumbnails; its selection stays.
    w->pages()->setCurrentIndex(app::kImageCatalogPage);
    auto* catalog = w->findChild<app::ImageCatalogPage*>();
    ASSERT_NE(catalog, nullptr);
    catalog->showFolder("Backgrounds");
    catalog->selectFile("Mars.JPG");
    w->pages()->setCurrentIndex(app::kAboutPage);
    EXPECT_TRUE(catalog->shownFiles().isEmpty());
    w->pages()->setCurrentIndex(app::kImageCatalogPage);
    EXPECT_TRUE(catalog->shownFiles().contains("Mars.JPG"));
    EXPECT_TRUE(catalog->useSelectedFor(app::UserPicture::MoonPhases));
    EXPECT_TRUE(m_startup->settings().astro.moonPhaseImage.endsWith("Backgrounds/Mars.JPG"));
    // A page is made once; its signals reach the window from then on.
    EXPECT_EQ(w->page(app::kOnThisDayPage), onThisDay);
    emit onThisDay->dateChosen({2003, 8, 9});
    EXPECT_EQ(w->selectedDate().date(), (platform::CivilDate{2003, 8, 9}));
    auto* sundial = qobject_cast<astro::SundialPage*>(w->page(app::kSundialPage));
    ASSERT_NE(sundial, nullptr);
    EXPECT_FALSE(w->pageMade(app::kLocationPage));
    // The Sundial's place menu needs the Location page's pickers: made then.
    emit sundial->placeMenuOpening();
    EXPECT_TRUE(w->pageMade(app::kLocationPage));
}

// Once a widget has a style sheet, Qt keeps a style-sheet style with its
// parsed rules and per-widget caches for as long as any widget has one. With
// every page visited and the Calendar shown again, none has; the Mini-View's
// single row of tabs carries its sheet (the selected tab white on navy) only
// while it is shown.
TEST_F(WindowTest, NoStyleSheetOutlivesTheMiniView)
{
    auto w = newWindow(false, false);
    w->show();
    for (int i = 0; i < app::kPageCount; ++i)
        w->pages()->setCurrentIndex(i);
    w->pages()->setCurrentIndex(app::kMiniViewPage);
    EXPECT_FALSE(w->pages()->tabBar()->styleSheet().isEmpty());
    w->pages()->setCurrentIndex(app::kCalendarPage);
    QStringList styled;
    for (const QWidget* child : w->findChildren<QWidget*>())
        if (!child->styleSheet().isEmpty())
            styled << child->objectName() + QStringLiteral(" (") + QLatin1String(child->metaObject()->className()) + ')';
    EXPECT_TRUE(styled.isEmpty()) << styled.join(", ").toStdString();
}

TEST_F(WindowTest, HeaderClockChangesAtTheMinute)
{
    m_startup->settings().worldtime.clock24Hour = true;
    auto w = makeWindow();
    // The first tick is a full refresh.
    EXPECT_EQ(w->headerClockText(), "Monday, 1 December 2003 at 14:59");
    m_clock.set(QDateTime(QDate(2003, 12, 1), QTime(14, 59, 59)));
    w->Timer1Timer();
    EXPECT_EQ(w->headerClockText(), "Monday, 1 December 2003 at 14:59");
    m_clock.set(QDateTime(QDate(2003, 12, 1), QTime(15, 0, 0)));
    w->Timer1Timer();
    EXPECT_EQ(w->headerClockText(), "Monday, 1 December 2003 at 15:00");
    EXPECT_EQ(w->trayToolTip(), "Orvane 2003");
}

TEST_F(WindowTest, TrayMenuEndsWithTheProgramItems)
{
    auto w = makeWindow();
    QStringList items;
    for (QAction* a : w->trayMenu()->actions())
        if (!a->isSeparator())
            items << a->text();
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items.mid(items.size() - 3), QStringList({"Orvane 2003", "About Orvane ...", "Exit"}));
}

TEST_F(WindowTest, TrayClickOpensByTheOneClickSetting)
{
    for (const bool oneClick : {false, true}) {
        SCOPED_TRACE(oneClick);
        m_startup->settings().window.oneClick = oneClick;
        auto w = makeWindow(true);
        w->trayClicked(false);
        EXPECT_EQ(w->isVisible(), oneClick);
        w->hide();
        w->trayClicked(true);
        EXPECT_EQ(w->isVisible(), !oneClick);
    }
}

TEST_F(WindowTest, EscHidesOrMinimisesAndCloseQuitsWithoutATray)
{
    auto withTray = makeWindow(true);
    withTray->Details1Click();
    QTest::keyClick(withTray.get(), Qt::Key_Escape);
    EXPECT_FALSE(withTray->isVisible());
    EXPECT_TRUE(withTray->hiddenByClose());
    withTray->Details1Click();
    withTray->close();
    EXPECT_FALSE(withTray->isVisible());
    EXPECT_FALSE(m_startup->stopping());

    // Without a tray nothing could bring a hidden window back: closing it
    // ends the program as "Exit" does.
    auto noTray = makeWindow(false);
    noTray->Details1Click();
    noTray->close();
    EXPECT_TRUE(m_startup->stopping());
}

// Notices go to the desktop's notification service, tray or not; where no
// service answers and there is no tray, the news brings the Help page
// forward instead.
TEST_F(WindowTest, NoticesReachTheNotificationServiceWithoutATray)
{
    m_startup->settings().events.remindEvents = true;
    m_clock.set(QDateTime(QDate(2003, 12, 25), QTime(23, 59, 59)));
    auto w = makeWindow(false);
    m_desktop.notifications.shown.clear(); // the first tick's reminder of Christmas Day
    m_clock.set(QDateTime(QDate(2003, 12, 26), QTime(0, 0, 0)));
    w->Timer1Timer();
    ASSERT_EQ(m_desktop.notifications.shown.size(), 1U);
    EXPECT_EQ(m_desktop.notifications.shown[0].title, "Today's Events - Friday, 26 December 2003");
    EXPECT_FALSE(m_desktop.notifications.shown[0].clickable);

    auto* tray = w->findChild<app::TrayIcon*>();
    ASSERT_NE(tray, nullptr);
    ASSERT_TRUE(tray->showNews("Orvane Newsletter (1/12/2003) ready for viewing!", "Click the balloon"));
    ASSERT_EQ(m_desktop.notifications.shown.size(), 2U);
    EXPECT_TRUE(m_desktop.notifications.shown[1].clickable);
    // The service reports a click on another notice, then on the news.
    w->pages()->setCurrentIndex(app::kCalendarPage);
    m_desktop.notifications.onClicked(1);
    EXPECT_EQ(w->pages()->currentIndex(), app::kCalendarPage);
    m_desktop.notifications.onClicked(2);
    EXPECT_EQ(w->pages()->currentIndex(), app::kHelpPage);

    m_desktop.notifications.serviceAnswers = false;
    EXPECT_FALSE(tray->notify("Today's Events", "Boxing Day"));
}

namespace {

QDateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

} // namespace

TEST_F(WindowTest, ClockJumpAndMidnightShowTodayAgain)
{
    auto w = makeWindow();
    w->selectDate({2003, 6, 14});
    ASSERT_EQ(w->selectedDate().date(), (platform::CivilDate{2003, 6, 14}));

    // A tick a second later leaves the chosen date alone.
    m_clock.set(at(2003, 12, 1, 14, 59, 59));
    w->Timer1Timer();
    EXPECT_EQ(w->selectedDate().date(), (platform::CivilDate{2003, 6, 14}));

    // The clock put forward by 5 minutes: today again.
    m_clock.set(at(2003, 12, 1, 15, 5, 0));
    w->Timer1Timer();
    EXPECT_EQ(w->selectedDate().date(), (platform::CivilDate{2003, 12, 1}));

    // Midnight: the calendar moves to the new day.
    m_clock.set(at(2003, 12, 1, 23, 59, 59));
    w->Timer1Timer();
    w->selectDate({2003, 6, 14});
    m_clock.set(at(2003, 12, 2, 0, 0, 0));
    w->Timer1Timer();
    EXPECT_EQ(w->selectedDate().date(), (platform::CivilDate{2003, 12, 2}));
    EXPECT_EQ(w->lastPanel().grid.selectedCell, w->lastPanel().grid.todayCell);
}

// The pages that act between ticks hold no clock: the window gives them the
// moment of each tick, so "today" of the Reports page's year box follows the
// tick into the new year.
TEST_F(WindowTest, ThePagesTakeTheTicksMoment)
{
    auto w = makeWindow();
    auto* reports = qobject_cast<print::ReportsPage*>(w->page(app::kReportsPage));
    ASSERT_NE(reports, nullptr);
    m_clock.set(at(2003, 12, 31, 23, 59, 59));
    w->Timer1Timer();
    m_clock.set(at(2004, 1, 1, 0, 0, 0));
    w->Timer1Timer();
    reports->showDate({2003, 6, 14});
    reports->YearRightClick();
    EXPECT_EQ(reports->selectedDate(), (platform::CivilDate{2004, 1, 1}));
}

TEST_F(WindowTest, ChimeOnTheHourOnly)
{
    m_startup->settings().shell.chime = app::Chime::Cuckoo;
    auto w = makeWindow();
    m_sounds.played.clear();
    m_clock.set(at(2003, 12, 1, 14, 59, 59));
    w->Timer1Timer();
    m_clock.set(at(2003, 12, 1, 15, 0, 0));
    w->Timer1Timer();
    m_clock.set(at(2003, 12, 1, 15, 0, 1));
    w->Timer1Timer();
    ASSERT_EQ(m_sounds.played.size(), 1);
    EXPECT_TRUE(m_sounds.played[0].endsWith("Sounds/CUCKOO.WAV", Qt::CaseInsensitive)) << m_sounds.played[0].toStdString();
}

TEST_F(WindowTest, PickedDateFillsThePageAndMonthStepsKeepTheDayInTheMonth)
{
    // Ten days after a Monday reference in a common year.
    m_startup->settings().calendar.statisticsFromToday = false;
    m_startup->settings().calendar.statisticsDate = QDate(2002, 2, 4);
    m_startup->settings().personal.showQuotes = false;
    auto w = makeWindow();
    w->selectDate({2002, 2, 14});
    app::CalendarPage* page = w->calendarPage();
    EXPECT_EQ(page->statisticsLine(1), "Days: 10, Weekends: 1, Working Days: 9 (1 Week, 4 Days), Day: 45-320");
    EXPECT_TRUE(page->statisticsLine(2).startsWith("[4/2/2002] Mon: 2, Tue: 2")) << page->statisticsLine(2).toStdString();
    EXPECT_EQ(page->picker()->date(), QDate(2002, 2, 14));
    EXPECT_FALSE(page->sunLine().isEmpty());
    EXPECT_FALSE(page->moonLine().isEmpty());

    w->selectDate({2003, 1, 31});
    QTest::mouseClick(page->findChild<QToolButton*>("+M"), Qt::LeftButton);
    EXPECT_EQ(w->selectedDate().date(), (platform::CivilDate{2003, 2, 28}));
    EXPECT_EQ(page->picker()->date(), QDate(2003, 2, 28));
    EXPECT_EQ(w->miniViewPage()->picker()->date(), QDate(2003, 2, 28));

    // A grid click on a day of the shown month selects it; one on a day of
    // the next month selects nothing.
    const calendar::MonthGrid& grid = w->lastPanel().grid;
    const int firstCell = grid.leadingCells + 1;
    w->LeftButtonCal(firstCell + 9);
    EXPECT_EQ(w->selectedDate().date(), (platform::CivilDate{2003, 2, 10}));
    w->LeftButtonCal(42);
    EXPECT_EQ(w->selectedDate().date(), (platform::CivilDate{2003, 2, 10}));
}

TEST_F(WindowTest, SaveSettingsWritesThePreferencesAndTheLogOnStart)
{
    auto w = makeWindow();
    app::PreferencesPage* prefs = w->preferencesPage();
    prefs->findChild<QCheckBox*>("24 Hour Clock")->setChecked(true);
    prefs->findChild<QCheckBox*>("Run at Startup")->setChecked(true);
    prefs->findChild<QComboBox*>("MiniCalendarBox")->setCurrentIndex(3);
    EXPECT_EQ(w->calendarPage()->sidePanel(), 3);
    QTest::mouseClick(prefs->findChild<QPushButton*>("BitBtnApply"), Qt::LeftButton);

    app::Settings reread;
    (void)app::readSettings(m_folder, reread);
    EXPECT_TRUE(reread.worldtime.clock24Hour);
    EXPECT_TRUE(reread.shell.runAtStartup);
    EXPECT_EQ(reread.calendar.miniCalendar, calendar::MiniCalendar::DailyDiary);
    EXPECT_TRUE(m_autostart.isRegistered());
    EXPECT_EQ(prefs->useCountText(), "Times Used: 8");

    prefs->findChild<QCheckBox*>("Run at Startup")->setChecked(false);
    w->BitBtnApplyClick();
    EXPECT_FALSE(m_autostart.isRegistered());
}

TEST_F(WindowTest, DailyAlarmRingsAndSnoozes)
{
    app::Settings& s = m_startup->settings();
    s.alarm.on = true;
    s.alarm.useTime = true;
    s.alarm.useDate = false;
    s.alarm.hours = 15;
    s.alarm.sound = events::AlarmSound::DrumRoll;
    auto w = makeWindow();
    m_sounds.played.clear();
    m_boxes.choices = {1}; // "Snooze 5"
    m_clock.set(at(2003, 12, 1, 15, 0, 0));
    w->Timer1Timer();
    ASSERT_EQ(m_boxes.shownButtons.size(), 1);
    EXPECT_EQ(m_boxes.shownButtons[0], (std::vector<QString>{"Cancel", "Snooze 5", "Snooze 10"}));
    EXPECT_EQ(m_boxes.shown.back().text, "Your Orvane alarm call is ready!");
    EXPECT_TRUE(m_sounds.played.contains(platform::resolvePath(m_folder, "Sounds\\DRUM.WAV")));
    EXPECT_EQ(s.alarm.minutes, 5);
    EXPECT_TRUE(s.alarm.on);
    // The note reaches the desktop's notification service as well.
    ASSERT_EQ(m_desktop.notifications.shown.size(), 1U);
    EXPECT_EQ(m_desktop.notifications.shown[0].text, "Your Orvane alarm call is ready!");
}

TEST_F(WindowTest, SnapshotsAreWrittenAndOffered)
{
    auto w = makeWindow();
    m_boxes.answers = {platform::MessageAnswer::Cancel, platform::MessageAnswer::Cancel};
    const QString jpeg = w->takeSnapshot(true);
    const QString bmp = w->takeSnapshot(false);
    EXPECT_TRUE(jpeg.endsWith("Snapshots/OVSNAP_011203_145958.JPG")) << jpeg.toStdString();
    EXPECT_TRUE(bmp.endsWith(".BMP"));
    EXPECT_FALSE(QImage(jpeg).isNull());
    EXPECT_EQ(QImage(bmp).size(), w->size());
    ASSERT_GE(m_boxes.shown.size(), 2);
    EXPECT_TRUE(m_boxes.shown[m_boxes.shown.size() - 2].text.startsWith(
        "Snapshot successfully taken in JPEG format!\r\rImage can be found at the following location: \r"));
    EXPECT_TRUE(m_boxes.shown.back().text.endsWith("\r\rClick the OK button below to view the snapshot."));
}

TEST_F(WindowTest, AMissingMonthPictureStopsWithTheFileMessage)
{
    auto w = makeWindow();
    const QString picture = platform::resolvePath(m_folder, "Seasons_Nature_01\\February.JPG");
    ASSERT_TRUE(QFile::remove(picture));
    w->selectDate({2004, 2, 10});
    EXPECT_EQ(w->stoppedWith(), 1);
    ASSERT_FALSE(m_boxes.shown.empty());
    EXPECT_TRUE(m_boxes.shown.back().text.startsWith("OV File missing! \r"));
}

TEST_F(WindowTest, InformationPages)
{
    auto w = makeWindow();
    auto* about = w->findChild<app::AboutPage*>();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->versionText(), "v1.15 (Build 1), 1st December 2003");
    EXPECT_TRUE(about->systemVersionText().startsWith("v1.15 (Build 1), "));
    EXPECT_TRUE(about->systemVersionText().endsWith(", 1st December 2003"));
    // The system line with the probe's uptime of one hour.
    EXPECT_TRUE(about->systemLine().endsWith(" Uptime: 1 Hour 0 Mins")) << about->systemLine().toStdString();

    QTemporaryDir backup;
    const QString ini = backup.filePath("DATA.INI");
    EXPECT_EQ(app::LastBackupText(ini), "Last Backup: Not Known");
    platform::IniFile record = platform::IniFile::load(ini);
    record.writeString("Data Backup", "Date: ", "12/12/2026");
    record.writeString("Data Backup", "Time: ", "18:30:00");
    ASSERT_EQ(record.save(), "");
    EXPECT_EQ(app::LastBackupText(ini), "Last Backup: 12/12/2026 - 18:30:00");

    // The catalogue sets a page picture from a JPEG and refuses a bitmap.
    auto* catalog = w->findChild<app::ImageCatalogPage*>();
    ASSERT_NE(catalog, nullptr);
    m_boxes.shown.clear();
    catalog->showFolder("Backgrounds");
    ASSERT_TRUE(catalog->shownFiles().contains("Mars.JPG"));
    catalog->selectFile("FM3.BMP");
    EXPECT_FALSE(catalog->useSelectedFor(app::UserPicture::Astronomy));
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, "Not a recognized file type!");
    catalog->selectFile("Mars.JPG");
    EXPECT_TRUE(catalog->useSelectedFor(app::UserPicture::Astronomy));
    EXPECT_TRUE(m_startup->settings().astro.astronomyImage.endsWith("Backgrounds/Mars.JPG"));
}

TEST_F(WindowTest, UnhandledErrorStopsWithItsMessage)
{
    auto w = makeWindow();
    w->AppException("Access violation");
    EXPECT_EQ(w->stoppedWith(), 1);
    EXPECT_TRUE(m_startup->stopping());
    EXPECT_FALSE(m_startup->libraryLoaded());
    ASSERT_FALSE(m_boxes.shown.empty());
    EXPECT_EQ(m_boxes.shown.back().kind, platform::MessageKind::Error);
    EXPECT_EQ(m_boxes.shown.back().text, "Access violation");
    // A stopped window's tick does nothing.
    const QString header = w->headerClockText();
    m_clock.set(at(2003, 12, 1, 15, 0, 0));
    w->Timer1Timer();
    EXPECT_EQ(w->headerClockText(), header);
}

TEST_F(WindowTest, TodaysEventsAreRemindedOnceADay)
{
    m_startup->settings().events.remindEvents = true;
    m_clock.set(at(2003, 12, 25, 23, 59, 59));
    auto w = makeWindow();
    std::vector<std::pair<QString, QString>> shown;
    w->notify = [&](const QString& title, const QString& text) { shown.emplace_back(title, text); };
    m_clock.set(at(2003, 12, 26, 0, 0, 0));
    w->Timer1Timer();
    m_clock.set(at(2003, 12, 26, 0, 0, 1));
    w->Timer1Timer();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].first, "Today's Events - Friday, 26 December 2003");
    EXPECT_TRUE(shown[0].second.contains("Boxing Day")) << shown[0].second.toStdString();

    // Off: nothing.
    m_startup->settings().events.remindEvents = false;
    m_clock.set(at(2003, 12, 27, 0, 0, 0));
    w->Timer1Timer();
    EXPECT_EQ(shown.size(), 1U);
}

TEST_F(WindowTest, WeeklyDiaryNotesAcrossTheNewYearAreSaved)
{
    m_startup->settings().calendar.miniCalendar = calendar::MiniCalendar::WeeklyDiary;
    auto w = makeWindow();
    w->selectDate({2003, 12, 31});
    app::CalendarPage* page = w->calendarPage();
    // Monday 29 December 2003 to Sunday 4 January 2004.
    auto* monday = page->findChild<QLineEdit*>("weekNote0");
    auto* sunday = page->findChild<QLineEdit*>("weekNote6");
    ASSERT_TRUE(monday && sunday);
    monday->setText("Monday in 2003");
    sunday->setText("Sunday in 2004");
    QTest::mouseClick(page->findChild<QToolButton*>("diarySave"), Qt::LeftButton);
    personal::Diary reread(m_folder);
    reread.readDiary();
    EXPECT_EQ(reread.Note({2003, 12, 29}), "Monday in 2003");
    EXPECT_EQ(reread.Note({2004, 1, 4}), "Sunday in 2004");
}

TEST_F(WindowTest, DateAlarmRingsOnceAndDisarms)
{
    app::Settings& s = m_startup->settings();
    s.alarm.on = true;
    s.alarm.useDate = true;
    s.alarm.useTime = false;
    s.alarm.day = 2;
    s.alarm.month = 12;
    s.alarm.year = 2003;
    auto w = makeWindow();
    m_clock.set(at(2003, 12, 1, 23, 59, 59));
    w->Timer1Timer();
    const size_t before = m_boxes.shown.size();
    m_clock.set(at(2003, 12, 2, 0, 0, 0));
    w->Timer1Timer();
    m_clock.set(at(2003, 12, 2, 0, 0, 1));
    w->Timer1Timer();
    ASSERT_EQ(m_boxes.shown.size(), before + 1);
    EXPECT_EQ(m_boxes.shown.back().text, "Your Orvane alarm call is ready!");
    EXPECT_FALSE(s.alarm.on);
}

// The manual is let go while the Help page is hidden and comes back where it was.
TEST_F(WindowTest, TheManualComesBackWhereItWasAfterThePageWasHidden)
{
    app::HelpPage help(m_folder);
    help.resize(600, 400);
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    auto* browser = help.findChild<QTextBrowser*>("manual");
    ASSERT_NE(browser, nullptr);
    help.showTopic(QStringLiteral("HDKReports"));
    QCoreApplication::processEvents();
    const int scrolled = browser->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    const QString text = browser->toPlainText();
    help.hide();
    EXPECT_TRUE(browser->document()->isEmpty());
    help.show();
    EXPECT_EQ(browser->toPlainText(), text);
    EXPECT_EQ(browser->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(help.shownTopic(), "HDKReports");
}

TEST_F(WindowTest, TheNewsletterIsSealedAndLinksFromItAreChecked)
{
    app::HelpPage help(m_folder);
    help.resize(600, 400);
    help.show();
    platform::FakeMessageBoxes warnings;
    platform::FakeUrlOpener urls;
    help.boxes = &warnings;
    help.urls = &urls;
    const QList<QUrl>& opened = urls.opened;
    auto* browser = help.findChild<QTextBrowser*>("manual");
    ASSERT_NE(browser, nullptr);
    ASSERT_FALSE(help.showsNewsletter());

    // Pictures and style sheets named by the newsletter, remote or local, are
    // never fetched.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString remote = QStringLiteral("http://127.0.0.1:%1/track.png").arg(server.serverPort());
    const QUrl local = QUrl::fromLocalFile(m_folder + "Backgrounds/Mars.JPG");
    ASSERT_TRUE(QFileInfo(local.toLocalFile()).isFile());
    help.showNewsletter("<html><head><link rel=\"stylesheet\" href=\"" + remote + "\"></head><body>"
                        "<img src=\"" + remote + "\"><img src=\"" + local.toString() + "\">Quetzal news</body></html>");
    QTest::qWait(100);
    EXPECT_TRUE(help.showsNewsletter());
    EXPECT_TRUE(browser->toPlainText().contains("Quetzal"));
    EXPECT_FALSE(server.waitForNewConnection(200));
    EXPECT_TRUE(browser->document()->resource(QTextDocument::ImageResource, local).isNull());
    EXPECT_TRUE(browser->document()->resource(QTextDocument::ImageResource, QUrl(remote)).isNull());

    // Only web, mail and telephone addresses leave the program.
    for (const char* hostile : {"file:///etc/passwd", "smb://server/share", "javascript:alert(1)",
                                "ftp://example.com/x", "data:text/html,<b>x</b>", "../../../../etc/shadow"}) {
        warnings.shown.clear();
        help.followLink(QUrl(QString::fromUtf8(hostile)));
        EXPECT_EQ(warnings.shown.size(), 1u) << hostile;
        EXPECT_TRUE(help.showsNewsletter()) << hostile;
    }
    EXPECT_TRUE(opened.isEmpty());
    warnings.shown.clear();
    help.followLink(QUrl("https://example.com/news"));
    help.followLink(QUrl("mailto:news@example.com"));
    EXPECT_EQ(opened, QList<QUrl>({QUrl("https://example.com/news"), QUrl("mailto:news@example.com")}));
    EXPECT_TRUE(warnings.shown.empty());

    // A link to the manual, or the Manual button, shows the manual again, which
    // loads its own pages.
    help.followLink(QUrl("OVMANUAL.html#HDKAlarm"));
    EXPECT_FALSE(help.showsNewsletter());
    EXPECT_TRUE(browser->source().toLocalFile().endsWith("Help/OVMANUAL.html"));
    EXPECT_FALSE(browser->toPlainText().contains("Quetzal"));
    help.showNewsletter("<p>Again</p>");
    help.findChild<QPushButton*>("backToManual")->click();
    EXPECT_FALSE(help.showsNewsletter());
    EXPECT_FALSE(browser->toPlainText().contains("Again"));
}

TEST_F(WindowTest, StartsAndTicksWithoutAHomePlace)
{
    // The memorised places with none in the home slot "8" (each record is
    // 15 lines and a blank after a count line and a blank).
    const QString path = platform::resolvePath(m_folder, "Data\\Memorised Locations.TXT");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromLatin1(file.readAll()).split("\r\n");
    file.close();
    int homes = 0;
    for (qsizetype i = 16; i < lines.size(); i += 16)
        if (lines[i] == "8") {
            lines[i] = "3";
            ++homes;
        }
    ASSERT_EQ(homes, 1);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join("\r\n").toLatin1());
    file.close();

    app::StartupInputs in;
    in.programFolder = m_folder;
    in.programPath = "/usr/bin/orvane";
    in.librarySearch = astro::AstroLibrarySearch{{}, QFileInfo(ORVANE_ASTRO_MODULE_PATH).absolutePath(), {}};
    m_startup = std::make_unique<app::Startup>(in, app::StartupServices{&m_boxes, &m_sounds, &m_registry, &m_autostart});
    m_boxes.shown.clear();
    ASSERT_EQ(m_startup->run(m_clock.now()), std::nullopt);
    // The first memorised place stands in as home, and the user is told so once.
    ASSERT_EQ(m_startup->context().homeState(), app::HomeState::Ready);
    EXPECT_EQ(m_startup->home()->record.City, "Cairo");
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, app::NoHomeLocationText(m_startup->home()->record));
    m_startup->settings().worldtime.clock24Hour = true;

    auto w = makeWindow();
    // Every page shown once, across a minute, with the stand-in's sky.
    for (int page = 0; page < app::kPageCount; ++page) {
        SCOPED_TRACE(page);
        w->pages()->setCurrentIndex(page);
        w->Timer1Timer();
    }
    m_clock.set(at(2003, 12, 1, 15, 0, 0));
    w->Timer1Timer();
    EXPECT_EQ(w->headerClockText(), "Monday, 1 December 2003 at 15:00");
    w->selectDate({2003, 6, 14});
    EXPECT_EQ(w->selectedDate().date(), (platform::CivilDate{2003, 6, 14}));
    EXPECT_EQ(w->stoppedWith(), std::nullopt);
    EXPECT_EQ(m_boxes.shown.size(), 1u);
}

// A start shows today's month at once: a picture of another month may be
// missing without stopping the start, and the Preferences page's sample
// calendar shows the month the Calendar page shows.
TEST_F(WindowTest, AStartNeedsOnlyTheShownMonthsPicture)
{
    m_clock.set(at(2003, 11, 15, 10, 0, 0));
    m_startup->settings().window.pageIndex = app::kCalendarPage; // the start page refreshes as it is built
    ASSERT_TRUE(QFile::remove(platform::resolvePath(m_folder, "Seasons_Nature_01\\January.JPG")));
    auto w = makeWindow();
    EXPECT_EQ(w->stoppedWith(), std::nullopt);
    for (const platform::Message& m : m_boxes.shown)
        EXPECT_NE(m.kind, platform::MessageKind::Error) << m.text.toStdString();
    EXPECT_EQ(w->selectedDate().date(), (platform::CivilDate{2003, 11, 15}));
    auto* sample = w->preferencesPage()->findChild<app::MonthGridView*>("sampleCalendar");
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->grid().leadingCells, w->lastPanel().grid.leadingCells);
    EXPECT_EQ(sample->grid().todayCell, w->lastPanel().grid.todayCell);
    EXPECT_NE(sample->grid().todayCell, -1);
}

// A stop for a missing file while the window is being built, before the
// event loop runs, still ends the program with exit code 1 once the loop
// starts.
TEST_F(WindowTest, AStopWhileTheWindowIsBuiltEndsTheEventLoop)
{
    m_clock.set(at(2003, 11, 15, 10, 0, 0));
    ASSERT_TRUE(QFile::remove(platform::resolvePath(m_folder, "Seasons_Nature_01\\November.JPG")));
    auto w = makeWindow();
    EXPECT_EQ(w->stoppedWith(), 1);
    ASSERT_FALSE(m_boxes.shown.empty());
    EXPECT_TRUE(m_boxes.shown.back().text.startsWith("OV File missing! \r"));
    EXPECT_FALSE(w->isVisible());
    QObject hangGuard; // only against a hang: a loop that never ends fails with 99
    QTimer::singleShot(20000, &hangGuard, [] { QApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 1);
}

// The Sundial page's place menu makes the chosen place the home, writes it,
// and the Location page shows that place.
TEST_F(WindowTest, SundialPlaceMenuMakesTheChosenPlaceHome)
{
    auto w = makeWindow();
    auto* sundial = w->findChild<astro::SundialPage*>();
    auto* location = w->findChild<worldtime::LocationPage*>();
    ASSERT_TRUE(sundial && location);
    // The shipped memorised places in file order: Cairo first, Tokyo last.
    for (const auto& [entry, city] : {std::pair{0, "Cairo"}, std::pair{7, "Tokyo"}}) {
        SCOPED_TRACE(city);
        const QList<QAction*> actions = sundial->placeMenu()->actions();
        ASSERT_EQ(actions.size(), 8);
        actions[entry]->trigger();
        const std::vector<worldtime::LocationRecord> memorised =
            worldtime::ReadRegion(m_folder, worldtime::Region::Memorised).records;
        ASSERT_EQ(memorised.size(), 8u);
        EXPECT_EQ(memorised[static_cast<std::size_t>(entry)].City, city);
        EXPECT_EQ(memorised[static_cast<std::size_t>(entry)].Slot, "8");
        ASSERT_TRUE(m_startup->context().home());
        EXPECT_EQ(m_startup->context().home()->record.City, city);
        ASSERT_TRUE(location->shown());
        EXPECT_EQ(location->shown()->City, city);
        EXPECT_TRUE(sundial->placeMenu()->actions()[entry]->isChecked());
    }
}

// The side panel's buttons of the Calendar page fill the small grid with
// the month they name.
TEST_F(WindowTest, SidePanelButtonsShowTheirMonth)
{
    auto w = makeWindow();
    app::CalendarPage* page = w->calendarPage();
    for (const auto& [button, choice, title] : {std::tuple{"Previous Month", 1, "November 2003"},
                                                std::tuple{"Next Two Months", 2, "January 2004"},
                                                std::tuple{"Previous Month", 1, "November 2003"}}) {
        SCOPED_TRACE(button);
        auto* b = page->findChild<QAbstractButton*>(button);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(page->sidePanel(), choice);
        EXPECT_EQ(w->lastPanel().miniTitle, title);
        EXPECT_EQ(int(m_startup->settings().calendar.miniCalendar), choice);
    }
}

// Back on today by the Today button or a right click on the grid, the sun
// line is today's at once, not the previous date's until the next minute.
TEST_F(WindowTest, BackOnTodayTheSunLineIsTodaysAtOnce)
{
    m_startup->settings().astro.solarEvent = false;
    auto w = makeWindow();
    app::CalendarPage* page = w->calendarPage();
    const QString today = page->sunLine();
    ASSERT_FALSE(today.isEmpty());
    auto* grid = page->findChild<app::MonthGridView*>("monthGrid");
    ASSERT_NE(grid, nullptr);
    const std::vector<std::pair<const char*, std::function<void()>>> returns = {
        {"Today button", [&] { QTest::mouseClick(page->findChild<QToolButton*>("Today"), Qt::LeftButton); }},
        {"right click", [&] { QTest::mouseClick(grid, Qt::RightButton, {}, grid->rect().center()); }},
    };
    for (const auto& [how, goBack] : returns) {
        SCOPED_TRACE(how);
        w->selectDate({2003, 6, 14});
        ASSERT_NE(page->sunLine(), today);
        goBack();
        EXPECT_EQ(w->selectedDate().date(), (platform::CivilDate{2003, 12, 1}));
        EXPECT_EQ(page->sunLine(), today);
        EXPECT_EQ(w->miniViewPage()->sunLine(), today);
    }
}

// A left click on a band of the Calendar page opens the colour grid where
// the user clicked, over the Calendar page; a colour chosen paints the band.
TEST_F(WindowTest, BandColourGridOpensAtTheClick)
{
    auto w = makeWindow();
    w->Details1Click();
    w->pages()->setCurrentIndex(app::kCalendarPage);
    auto* band = w->calendarPage()->findChild<QFrame*>("topBand");
    ASSERT_NE(band, nullptr);
    const QPoint click(30, 4);
    QTest::mousePress(band, Qt::LeftButton, {}, click);
    QWidget* grid = w->preferencesPage()->bandColourGrid();
    EXPECT_TRUE(grid->isVisible());
    EXPECT_TRUE(grid->isWindow());
    // Where the click was (give or take the pop-up's frame).
    EXPECT_LE((grid->geometry().topLeft() - band->mapToGlobal(click)).manhattanLength(), 8);
    EXPECT_EQ(w->pages()->currentIndex(), app::kCalendarPage);

    // The tenth colour of the grid is red: the band's text turns red.
    const QList<QToolButton*> colours = grid->findChildren<QToolButton*>();
    ASSERT_EQ(colours.size(), 16);
    QTest::mouseClick(colours[9], Qt::LeftButton);
    EXPECT_EQ(band->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    grid->hide();
}

// Every Preferences control with an effect on the window shows it at once.
TEST_F(WindowTest, PreferencesTakeEffectAtOnce)
{
    m_startup->settings().window.autoCentre = false;
    auto w = makeWindow();
    app::PreferencesPage* prefs = w->preferencesPage();
    auto* sundial = w->findChild<astro::SundialPage*>();
    auto* astronomy = w->findChild<astro::AstronomyView*>();
    auto* quoteEditor = w->findChild<personal::QuotationEditor*>();
    auto* tray = w->findChild<app::TrayIcon*>();
    ASSERT_TRUE(sundial && astronomy && quoteEditor && tray);

    // Each check box and the state it shows, which follows the box both ways.
    const std::vector<std::pair<const char*, std::function<bool()>>> boxes = {
        {"24 Hour Clock", [&] { return !w->headerClockText().endsWith("m"); }},
        {"Week Start: Sunday", [&] { return w->lastPanel().headers.value(0) == "Su"; }},
        {"Always On Top", [&] { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }},
        {"Hide Title Bar", [&] { return w->windowFlags().testFlag(Qt::FramelessWindowHint); }},
        {"Use Enlarged Sundial", [&] { return sundial->enlarged(); }},
        {"Disable Sundial", [&] { return !sundial->map()->dayNightEnabled(); }},
        {"Real-Time Astronomy", [&] { return astronomy->realTime(); }},
        {"Countdown Solar Event", [&] { return w->lastPanel().sunLineKind == app::SunLineKind::Countdown; }},
        {"Show Quotations", [&] { return w->calendarPage()->statisticsLine(2).startsWith('"'); }},
        {"Hide Quotation Editor", [&] { return !quoteEditor->isVisible(); }},
        {"Hide Desk Icons", [&] { return !m_desktop.icons.calls.empty() && m_desktop.icons.calls.back(); }},
        {"Show Saints", [&] { return w->calendarPage()->eventLine().contains("; Saint: "); }},
        {"Night-Day Icon", [&] { return tray->iconName() != "NADICON"; }},
    };
    for (const auto& [name, shown] : boxes) {
        SCOPED_TRACE(name);
        auto* box = prefs->findChild<QCheckBox*>(name);
        ASSERT_NE(box, nullptr);
        const bool start = box->isChecked();
        for (const bool on : {!start, start}) {
            box->setChecked(on);
            EXPECT_EQ(shown(), on);
        }
    }

    // "Auto-Centre View" centres the window when ticked.
    w->move(0, 0);
    prefs->findChild<QCheckBox*>("Auto-Centre View")->setChecked(true);
    const QRect free = w->screen()->availableGeometry();
    EXPECT_EQ(w->pos(), QPoint(free.x() + (free.width() - w->width()) / 2, free.y() + (free.height() - w->height()) / 2));

    // Each list and a text it shows, which changes with the choice.
    auto* contacts = w->findChild<personal::ContactsPage*>();
    ASSERT_NE(contacts, nullptr);
    const std::vector<std::pair<const char*, std::function<QString()>>> lists = {
        {"MiniCalendarBox", [&]() -> QString { return QString::number(w->calendarPage()->sidePanel()) + w->lastPanel().miniTitle; }},
        {"pictureSet", [&]() -> QString { return w->lastPanel().picturePath; }},
        {"twilightType", [&]() -> QString { return astronomy->lineLabel(astro::AstronomyLine::Twilight)->text(); }},
        {"daylightType", [&]() -> QString {
             return w->calendarPage()->sunLine() + (w->calendarPage()->findChild<QWidget*>("daylightSaving")->isHidden() ? "" : " DST");
         }},
        {"distanceType", [&]() -> QString { return astronomy->lineLabel(astro::AstronomyLine::SunDistance)->text(); }},
        {"favouriteContact", [&]() -> QString {
             for (const char* b : {"PersonalBut", "BusinessBut", "AllBut"})
                 if (contacts->findChild<QToolButton*>(b)->isChecked())
                     return QString::fromLatin1(b);
             return QString();
         }},
    };
    for (const auto& [name, shown] : lists) {
        SCOPED_TRACE(name);
        auto* list = prefs->findChild<QComboBox*>(name);
        ASSERT_NE(list, nullptr);
        const QString before = shown();
        list->setCurrentIndex((list->currentIndex() + 1) % list->count());
        EXPECT_NE(shown(), before);
    }
}

// The appearance controls show the scheme in force, and "Save Scheme" stores
// what they show: a first scheme (no scheme stored) and a stored scheme
// naming a family alias at the start-up size 8.
TEST_F(WindowTest, AppearanceControlsShowTheSchemeInForce)
{
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        if (stored) {
            platform::IniFile ini = platform::IniFile::load(m_folder + "OV600.INI");
            for (int n = 1; n <= 11; ++n) {
                ini.writeString("Fonts", QStringLiteral("Font Name: %1").arg(n), n == 1 || n == 11 ? "Sans Serif" : "");
                ini.writeInteger("Fonts", QStringLiteral("Font Size: %1").arg(n), n == 1 || n == 11 ? 8 : 0);
            }
            ini.writeString("Fonts", "Font Name: 12", "CurrentPosition");
            ini.writeInteger("Fonts", "Font Size: 12", 2);
            ASSERT_EQ(ini.save(), "");
            app::StartupInputs in;
            in.programFolder = m_folder;
            in.programPath = "/usr/bin/orvane";
            in.librarySearch = astro::AstroLibrarySearch{{}, QFileInfo(ORVANE_ASTRO_MODULE_PATH).absolutePath(), {}};
            m_startup = std::make_unique<app::Startup>(in, app::StartupServices{&m_boxes, &m_sounds, &m_registry, &m_autostart});
            ASSERT_EQ(m_startup->run(m_clock.now()), std::nullopt);
            ASSERT_FALSE(m_startup->appearanceSchemesMissing());
        }
        auto w = makeWindow();
        app::PreferencesPage* prefs = w->preferencesPage();
        auto* font = prefs->findChild<QComboBox*>("ComboBox1");
        auto* size = prefs->findChild<QSpinBox*>("Edit1");
        auto* schemes = prefs->findChild<QComboBox*>("ComboBox3");
        ASSERT_TRUE(font && size && schemes);
        const QString family = w->appearance().fontName();
        if (stored)
            EXPECT_EQ(family, "Sans Serif");
        else // a first scheme names a family the font list holds
            EXPECT_TRUE(QFontDatabase::families().contains(family)) << family.toStdString();
        EXPECT_EQ(font->currentText(), family);
        EXPECT_EQ(size->value(), 8);
        EXPECT_EQ(schemes->currentText(), family + " (8)");

        QTest::mouseClick(prefs->findChild<QPushButton*>("Button3"), Qt::LeftButton);
        const platform::IniFile saved = platform::IniFile::load(m_folder + "OV600.INI");
        EXPECT_EQ(saved.readString("Fonts", "Font Name: 11", ""), font->currentText());
        EXPECT_EQ(saved.readInteger("Fonts", "Font Size: 11", 0), size->value());
    }
}

// Without a tray every command of the tray menu is reached from the window:
// its menu button carries the same menu, each desktop utility does its work
// from there, and Ctrl+Q ends the program as "Exit" does.
TEST_F(WindowTest, TrayCommandsAreReachedFromTheWindowWithoutATray)
{
    for (const tools::UtilityItem& item : tools::UtilityItems())
        for (const tools::ProgramCommand& c : tools::CandidatesFor(item.id))
            m_desktop.processes.installed.insert(c.program, "/usr/bin/" + c.program);
    m_desktop.processes.installed.insert("eject", "/usr/bin/eject");
    m_desktop.probes.drives = {"/dev/sr0"};
    auto w = makeWindow(false);
    w->Details1Click();
    QMenu* menu = w->menuButton()->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(w->menuButton()->isVisible());
    QStringList items;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            items << a->text();
    EXPECT_EQ(items.mid(items.size() - 3), QStringList({"Orvane 2003", "About Orvane ...", "Exit"}));

    const auto effects = [this] {
        return m_desktop.processes.started.size() + m_desktop.screenSaver.inhibitCalls.size() +
               std::size_t(m_desktop.screenSaver.activations) + m_desktop.power.requests.size() +
               m_desktop.icons.calls.size() + std::size_t(m_desktop.urls.opened.size()) + m_boxes.shown.size();
    };
    for (const tools::UtilityItem& item : tools::UtilityItems()) {
        SCOPED_TRACE(item.caption.toStdString());
        QAction* action = menu->findChild<QAction*>(item.caption, Qt::FindDirectChildrenOnly);
        if (!action)
            for (QAction* a : menu->actions())
                if (a->objectName() == item.caption)
                    action = a;
        ASSERT_NE(action, nullptr);
        if (!tools::DesktopUtilities::visible(item.id, 1080))
            continue;
        EXPECT_TRUE(action->isEnabled());
        const std::size_t before = effects() + action->isChecked();
        action->trigger();
        if (item.id == tools::Utility::RunProgram) {
            QWidgetList run;
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->objectName() == "RunProgramDialog")
                    run << t;
            ASSERT_EQ(run.size(), 1);
            EXPECT_TRUE(run[0]->isVisible());
            run[0]->hide();
        } else {
            EXPECT_NE(effects() + action->isChecked(), before);
        }
    }

    // The Mini-View's narrow window has its own copy of the button.
    w->pages()->setCurrentIndex(app::kMiniViewPage);
    EXPECT_FALSE(w->menuButton()->isVisible());
    auto* mini = w->findChild<QToolButton*>("miniViewMenuButton");
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->isVisible());
    EXPECT_EQ(mini->menu(), menu);

    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTimer::singleShot(0, w.get(), [&] {
        QWidget* focus = QApplication::focusWidget();

        QTest::keyClick(focus ? focus : w.get(), Qt::Key_Q, Qt::ControlModifier);
    });
    // A second event ends the loop should the shortcut not.
    QTimer::singleShot(0, w.get(), [] { QTimer::singleShot(0, [] { QApplication::exit(7); }); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(m_startup->stopping());
}

// Every page's name is in view at once, in rows across the window, and the
// selected page's tab is marked; the tab row is reached with Tab and moved
// with the arrows.
TEST_F(WindowTest, EveryTabIsInViewInRows)
{
    auto w = makeWindow();
    w->Details1Click();
    for (const int page : {int(app::kCalendarPage), int(app::kAboutPage), int(app::kPreferencesPage)}) {
        w->pages()->setCurrentIndex(page);
        QApplication::processEvents();
        const app::PageTabRows* rows = w->tabRows();
        EXPECT_GE(rows->rowCount(), 2);
        std::vector<QRect> seen;
        for (int i = 0; i < app::kPageCount; ++i) {
            SCOPED_TRACE(i);
            const QToolButton* tab = rows->button(i);
            ASSERT_NE(tab, nullptr);
            EXPECT_EQ(tab->text(), app::PageNames()[i]);
            EXPECT_TRUE(tab->isVisible());
            const QRect r(tab->mapTo(w.get(), QPoint(0, 0)), tab->size());
            EXPECT_TRUE(w->rect().contains(r)) << r.x() << "," << r.y();
            QFont bold = tab->font();
            bold.setBold(true);
            EXPECT_GE(tab->width(), QFontMetrics(bold).horizontalAdvance(tab->text()));
            for (const QRect& other : seen)
                EXPECT_FALSE(other.intersects(r));
            seen.push_back(r);
            EXPECT_EQ(tab->isChecked(), i == page);
        }
        // The header clock keeps its whole text beside the tabs.
        const auto* clock = w->findChild<QLabel*>("headerClock");
        EXPECT_GE(clock->width(), clock->sizeHint().width());
    }
    w->tabRows()->button(app::kContactsPage)->click();
    EXPECT_EQ(w->pages()->currentIndex(), app::kContactsPage);
    w->tabRows()->setFocus();
    QTest::keyClick(w->tabRows(), Qt::Key_Right);
    EXPECT_EQ(w->pages()->currentIndex(), app::kMiniViewPage);
    // The narrow Mini-View keeps one scrolling row with its tab in view.
    EXPECT_FALSE(w->tabRows()->button(0)->isVisible());
    EXPECT_TRUE(w->pages()->tabBar()->isVisible());
    QTest::keyClick(w->tabRows(), Qt::Key_Left);
    EXPECT_EQ(w->pages()->currentIndex(), app::kContactsPage);
    EXPECT_FALSE(w->pages()->tabBar()->isVisible());
}

// Another program (orvane-cli) saves while the window is open. The diary's
// week view shows the note it set, a Save without typing keeps it, and a
// note typed in the window is neither replaced by the one on disk nor lost
// by the save; "Save Settings" with nothing changed keeps the scheme and the
// home it chose, and the window takes them up.
TEST_F(WindowTest, SavesKeepWhatAnotherProgramSavedMeanwhile)
{
    m_startup->settings().calendar.miniCalendar = calendar::MiniCalendar::WeeklyDiary;
    auto w = makeWindow();
    w->selectDate({2003, 12, 17}); // Monday 15 to Sunday 21 December
    app::CalendarPage* page = w->calendarPage();
    const auto box = [page](int i) { return page->findChild<QLineEdit*>(QStringLiteral("weekNote%1").arg(i)); };
    ASSERT_TRUE(box(0) && box(2) && box(3));
    const auto cliSets = [this](const platform::CivilDate& d, const QString& text) {
        personal::Diary cli(m_folder);
        cli.readDiary();
        ASSERT_EQ(cli.storeNotes({{d, text}}), "");
    };
    const auto onDisk = [this](const platform::CivilDate& d) {
        personal::Diary reread(m_folder);
        reread.readDiary();
        return reread.Note(d);
    };
    const auto save = [page] { QTest::mouseClick(page->findChild<QToolButton*>("diarySave"), Qt::LeftButton); };

    cliSets({2003, 12, 17}, "from the CLI");
    save();
    EXPECT_EQ(onDisk({2003, 12, 17}), "from the CLI");
    EXPECT_EQ(box(2)->text(), "from the CLI");

    box(0)->setText("typed here");
    cliSets({2003, 12, 15}, "the CLI's Monday");
    cliSets({2003, 12, 18}, "the CLI's Thursday");
    w->Timer1Timer();
    EXPECT_EQ(box(3)->text(), "the CLI's Thursday");
    EXPECT_EQ(box(0)->text(), "typed here");
    save();
    EXPECT_EQ(onDisk({2003, 12, 15}), "typed here");
    EXPECT_EQ(onDisk({2003, 12, 18}), "the CLI's Thursday");

    // orvane-cli scheme-use 3 and home-set on a memorised place.
    events::SchemeList schemes = events::SchemeListOf(m_startup->settings().events);
    schemes.chosen = 3;
    ASSERT_EQ(events::WriteSchemeChoice(m_folder, schemes), "");
    const worldtime::LocationFile memorised = worldtime::ReadLocationFile(
        platform::resolvePath(m_folder, worldtime::RegionFileName(worldtime::Region::Memorised)),
        worldtime::RecordLines(worldtime::Region::Memorised));
    ASSERT_GT(memorised.records.size(), 4U);
    QString error;
    const worldtime::MemorisedChange home = worldtime::ChangeMemorised(
        m_folder, int(worldtime::Region::Memorised),
        [&](std::vector<worldtime::LocationRecord> stored, worldtime::LocationKeys keys) {
            return worldtime::UseLocation(memorised.records[4], std::move(stored), keys);
        },
        &error);
    ASSERT_TRUE(error.isEmpty() && !home.refused) << error.toStdString();

    w->BitBtnApplyClick();
    for (const auto& [file, section] : {std::pair{"OV600.INI", "Settings"}, std::pair{"Data/SCHEMES.INI", "Location"}}) {
        SCOPED_TRACE(file);
        const platform::IniFile ini = platform::IniFile::load(m_folder + file);
        EXPECT_EQ(ini.readInteger(section, "Scheme Chosen:", 0), 3);
        EXPECT_EQ(ini.readInteger(section, "Location Code:", -1), home.keys.locationCode);
        EXPECT_EQ(ini.readInteger(section, "Mem Location:", -1), home.keys.memLocation);
    }
    EXPECT_EQ(m_startup->settings().events.schemeChosen, 3);
    EXPECT_EQ(m_startup->settings().worldtime.locationCode, home.keys.locationCode);
    EXPECT_EQ(w->findChild<QComboBox*>("SchemeBox")->currentIndex(), 2);
}
