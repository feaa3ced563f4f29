// The Moon Phases, Astronomy and Sundial pages offscreen, with the built
// astronomy module and a copy of the shipped program folder, London as home.

#include "app/astronomy_page.h"
#include "astro/astro_library.h"
#include "astro/ui/astronomy_view.h"
#include "astro/ui/moon_phases_page.h"
#include "astro/ui/sundial_page.h"
#include "platform/fake_desktop.h"
#include "platform/fake_dialogs.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "worldtime/location_files.h"
#include "worldtime/ui/world_map_view.h"
#include "worldtime/home_sky.h"
#include "worldtime/world_map.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace astro;
using app::AstronomyPage;
using app::AstronomySettings;
using worldtime::HomeSky;

namespace {

// "Last Sunday in March" to "Last Sunday in October".
constexpr worldtime::DSTRule kEuropeanRule{true, 0, 6, 3, 0, 6, 10};

worldtime::HomeLocation london()
{
    worldtime::HomeLocation h;
    h.record.City = "London";
    h.record.Country = "England";
    h.record.Latitude = "51.51";
    h.record.NS = "N";
    h.record.Longitude = "0.13";
    h.record.WE = "W";
    h.numeric = {51.51, 0.13, 0, "(+00.00) London", kEuropeanRule};
    return h;
}

class SkyPagesTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_library = new AstroLibrary;
        ASSERT_EQ(s_library->loadFile(QStringLiteral(ORVANE_ASTRO_MODULE_PATH)).status, AstroLoadStatus::Loaded);
        // The pages only read the program folder: one copy serves every test.
        s_home = new QTemporaryDir;
        s_folder = s_home->path() + "/home/";
        ASSERT_EQ(platform::copyTreeMissing(ORVANE_FACTORY_HOME, s_folder), "");
    }
    static void TearDownTestSuite()
    {
        delete s_library;
        s_library = nullptr;
        delete s_home;
        s_home = nullptr;
    }
    [[nodiscard]] static QString file(const char* name) { return platform::resolvePath(s_folder, name); }

    static AstroLibrary* s_library;
    static QTemporaryDir* s_home;
    static QString s_folder;
    QTemporaryDir m_dir;
    const QString& m_folder = s_folder;
    HomeSky m_sky{s_library, london(), worldtime::DaylightMode::Automatic};
    platform::FakeMessageBoxes m_boxes;
};
AstroLibrary* SkyPagesTest::s_library = nullptr;
QTemporaryDir* SkyPagesTest::s_home = nullptr;
QString SkyPagesTest::s_folder;

QLabel* slotLine(QWidget& page, int slot, int line)
{
    return page.findChild<QLabel*>(QStringLiteral("slot%1line%2").arg(slot).arg(line));
}

} // namespace

TEST_F(SkyPagesTest, MonthViewSlotClickReportsItsDateAndEmptySlotsNothing)
{
    MoonPhasesPage page(m_folder, &m_boxes);
    page.resize(576, 400);
    page.setPhaseSource(m_sky.phaseSource(true), true);
    page.showMonth(12, 2003);
    page.show();
    ASSERT_FALSE(page.yearView());

    // December 2003 has four principal phases, so slot 5 is empty; slots
    // 6-10 are January 2004.
    EXPECT_EQ(page.slotTexts(1),
              (QStringList{"Full Moon: ", "Mon", "08  Dec", "2003  at  20:37"}));
    EXPECT_EQ(page.slotTexts(5), (QStringList{"", "", "", ""}));
    EXPECT_EQ(page.slotTexts(6)[2], "07  Jan");
    EXPECT_EQ(page.slotTexts(6)[3].left(4), "2004");

    QSignalSpy chosen(&page, &MoonPhasesPage::dateChosen);
    QTest::mouseClick(slotLine(page, 6, 2), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<platform::CivilDate>(), (platform::CivilDate{2004, 1, 7}));

    QTest::mouseClick(slotLine(page, 5, 1), Qt::LeftButton); // empty
    QTest::mouseClick(page.findChild<QWidget*>("phaseSlot5"), Qt::LeftButton);
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(page.findChild<QWidget*>("phaseSlot5")->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(page.findChild<QWidget*>("phaseSlot6")->cursor().shape(), Qt::PointingHandCursor);

    // December rolls into January and February of the next year.
    EXPECT_EQ(page.findChild<QLabel*>("viewCaption")->text(), "December 2003 - February 2004");
}

TEST_F(SkyPagesTest, YearViewListsTheFullMoonsAndOpeningThePageShowsTheMonthView)
{
    MoonPhasesPage page(m_folder, &m_boxes);
    page.setPhaseSource(m_sky.phaseSource(true), true);
    page.showMonth(5, 2004);
    page.show();
    QTest::mouseClick(page.findChild<QToolButton*>("yearViewButton"), Qt::LeftButton);
    ASSERT_TRUE(page.yearView());

    // 2004 has thirteen full moons (two in July): slots 1-4, 6-9, 11-15.
    const std::vector<platform::CivilDate> expected = {
        {2004, 1, 7},  {2004, 2, 6},  {2004, 3, 6},  {2004, 4, 5},   {2004, 5, 4},   {2004, 6, 3},  {2004, 7, 2},
        {2004, 7, 31}, {2004, 8, 30}, {2004, 9, 28}, {2004, 10, 28}, {2004, 11, 26}, {2004, 12, 26}};
    const int kFilled[] = {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 15};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(kFilled[i]);
        const MoonPhaseSlot& s = page.shownSlots()[static_cast<std::size_t>(kFilled[i] - 1)];
        ASSERT_TRUE(s.date.has_value());
        EXPECT_EQ(*s.date, expected[i]);
        EXPECT_EQ(page.slotTexts(kFilled[i])[0], "Full Moon: ");
        EXPECT_EQ(page.slotTexts(kFilled[i])[3].left(10), "2004  at  ");
    }
    EXPECT_TRUE(page.shownSlots()[4].empty());
    EXPECT_TRUE(page.shownSlots()[9].empty());

    QSignalSpy chosen(&page, &MoonPhasesPage::dateChosen);
    QTest::mouseClick(slotLine(page, 9, 3), Qt::LeftButton); // the second July full moon
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<platform::CivilDate>(), (platform::CivilDate{2004, 7, 31}));

    page.hide();
    page.show();
    EXPECT_FALSE(page.yearView());
    EXPECT_EQ(page.slotTexts(1)[2].right(3), "May");
}

TEST_F(SkyPagesTest, AstronomyLinesSitAtTheirPlacesInTheProgramFont)
{
    ASSERT_GE(QFontDatabase::addApplicationFont(file("OV5FONT.FON")), 0);
    AstronomySettings settings;
    settings.use24h = true;
    AstronomyPage model(m_sky, settings);
    model.refresh({2003, 7, 7, 14, 30, 0, 0}, true, true);
    AstronomyView view(model, &m_boxes);
    view.resize(576, 400);
    view.show();
    view.showLines();

    const int kTops[] = {4,   18,  32,  72,  86,  100, 114, 128, 142, 172, 186, 200,
                         214, 228, 242, 256, 286, 300, 314, 328, 342, 356, 384};
    for (int i = 0; i < kAstronomyLineCount; ++i) {
        SCOPED_TRACE(i);
        const auto line = static_cast<AstronomyLine>(i);
        const QLabel* label = view.lineLabel(line);
        const int size = AstronomyLinePixelSize(line);
        // The text's centre line lies where a line of that size written at
        // its top would have it, and the line is centred across the page.
        EXPECT_NEAR(label->geometry().center().y(), kTops[i] + size / 2, 1);
        EXPECT_EQ(label->geometry().left(), 0);
        EXPECT_EQ(label->width(), view.width());
        EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
        EXPECT_EQ(label->text(), model.text(line));
        EXPECT_EQ(label->font().family(), "OV Fixed Font 8");
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(QFontInfo(label->font()).family(), "OV Fixed Font 8");
        // White on the picture whatever the desktop's colours.
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));
    }
    EXPECT_EQ(view.lineLabel(AstronomyLine::DateTime)->text(), "Monday, 7 July 2003 at 14:30");
    EXPECT_EQ(view.lineLabel(AstronomyLine::NextPhase)->font().pixelSize(), 17);
    EXPECT_EQ(view.lineLabel(AstronomyLine::Apogee)->font().pixelSize(), 11);
    EXPECT_EQ(view.lineLabel(AstronomyLine::SunTimes)->font().pixelSize(), 13);

    // A tick with "Real-Time Astronomy" on: the view shows the new seconds
    // once the window asks it to.
    QSignalSpy toggled(&view, &AstronomyView::realTimeChanged);
    // The options' thumbnail of the picture is made only while they are open.
    QImage sky(40, 30, QImage::Format_RGB32);
    sky.fill(Qt::darkBlue);
    view.setPicture(sky);
    const auto* thumbnail = view.findChild<QLabel*>("thumbnail");
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_TRUE(thumbnail->pixmap().isNull());
    view.showOptions(true);
    EXPECT_FALSE(thumbnail->pixmap().isNull());
    view.showOptions(false);
    EXPECT_TRUE(thumbnail->pixmap().isNull());
    view.showOptions(true);
    QTest::mouseClick(view.findChild<QWidget*>("realTimeAstronomy"), Qt::LeftButton);
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_TRUE(toggled.at(0).at(0).toBool());
    settings.realTime = true;
    AstronomyPage realTime(m_sky, settings);
    realTime.refresh({2003, 7, 7, 14, 30, 0, 0}, true, true);
    realTime.refresh({2003, 7, 7, 14, 30, 17, 0}, false, true);
    AstronomyView second(realTime, &m_boxes);
    EXPECT_EQ(second.lineLabel(AstronomyLine::DateTime)->text(), "Monday, 7 July 2003 at 14:30:17");
    view.setRealTime(false); // from the Preferences page: no signal back
    EXPECT_EQ(toggled.count(), 1);
    EXPECT_FALSE(view.realTime());
}

TEST_F(SkyPagesTest, WebButtonsOpenTheNewsFileAddresses)
{
    AstronomyPage model(m_sky, {});
    AstronomyView view(model, &m_boxes);
    platform::FakeUrlOpener urls;
    view.urls = &urls;
    const QList<QUrl>& opened = urls.opened;
    view.setWebAddresses(QUrl("https://sky.example/"), QUrl("https://nasa.example/"));
    view.show();
    QTest::mouseClick(view.findChild<QToolButton*>("skyButton"), Qt::LeftButton);
    QTest::mouseClick(view.findChild<QToolButton*>("nasaButton"), Qt::LeftButton);
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("https://sky.example/"), QUrl("https://nasa.example/")}));
}

TEST_F(SkyPagesTest, ThePictureDialogTakesJpegPicturesOnly)
{
    // A ".jpg" name that holds no picture is refused like any other type.
    const QString fake = m_dir.path() + "/not a picture.jpg";
    {
        QFile f(fake);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plain text");
    }
    AstronomyPage model(m_sky, {});
    AstronomyView astronomy(model, &m_boxes);
    MoonPhasesPage moon(m_folder, &m_boxes);
    platform::FakeFileDialogs files;
    astronomy.fileDialogs = &files;
    moon.fileDialogs = &files;
    struct Page {
        QWidget* widget;
        std::function<void(const QImage&)> setPicture;
        std::function<const QImage&()> picture;
        QString startFolder;
    };
    const Page pages[] = {
        {&astronomy, [&](const QImage& i) { astronomy.setPicture(i); }, [&]() -> const QImage& { return astronomy.picture(); },
         QString()},
        {&moon, [&](const QImage& i) { moon.setPicture(i); }, [&]() -> const QImage& { return moon.picture(); },
         platform::resolvePath(m_folder, QStringLiteral("Backgrounds"))},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.widget->objectName().toStdString());
        m_boxes.shown.clear();
        files.asked.clear();
        const QImage old(file("Backgrounds\\Mars.JPG"));
        page.setPicture(old);
        QSignalSpy chosen(page.widget, SIGNAL(pictureChosen(QString)));
        auto* change = page.widget->findChild<QPushButton*>("changePictureButton");
        page.widget->show();

        for (const QString& refused : {file("Backgrounds\\World Map 2.bmp"), fake}) {
            files.answer = refused;
            change->click();
        }
        ASSERT_EQ(files.asked.size(), 2u);
        EXPECT_EQ(files.asked[0].kind, platform::FakeFileDialogs::Kind::Open);
        EXPECT_EQ(files.asked[0].filter, "JPEG files (*.jpg *.JPG)");
        EXPECT_EQ(files.asked[0].start, page.startFolder);
        ASSERT_EQ(m_boxes.shown.size(), 2u);
        EXPECT_EQ(m_boxes.shown[0].text, "Not a recognized file type!");
        EXPECT_EQ(m_boxes.shown[1].text, "Not a recognized file type!");
        EXPECT_EQ(page.picture(), old);
        EXPECT_EQ(chosen.count(), 0);

        files.answer.clear(); // cancelled
        change->click();
        EXPECT_EQ(m_boxes.shown.size(), 2u);

        const QString lunar = file("Backgrounds\\Lunar Surface.JPG");
        files.answer = lunar;
        change->click();
        ASSERT_EQ(chosen.count(), 1);
        EXPECT_EQ(chosen.at(0).at(0).toString(), lunar);
        EXPECT_EQ(page.picture(), QImage(lunar));
        EXPECT_EQ(m_boxes.shown.size(), 2u);
    }
}

namespace {

std::vector<worldtime::WorldPlaceView> eightPlaces()
{
    std::vector<worldtime::WorldPlaceView> views(8);
    for (int i = 0; i < 8; ++i) {
        worldtime::WorldPlaceView& v = views[static_cast<std::size_t>(i)];
        v.caption = QStringLiteral("City %1, Land").arg(i + 1);
        v.clockZoneCaption = QStringLiteral("TZ: +0%1.00; +%1 hrs 0 mins").arg(i);
        v.twilight = QStringLiteral("Twilight: 06:12, 18:40");
        v.sunrise = QStringLiteral("06:45  12:10  17:36");
        v.date = QStringLiteral("Mon 1 Dec 2003");
        v.time = QStringLiteral("15:0%1").arg(i);
        v.dayState = i % 2 ? worldtime::DayState::Night : worldtime::DayState::Day;
        v.inDst = i == 2;
    }
    return views;
}

} // namespace

TEST_F(SkyPagesTest, SundialPanelsMenuAndClicks)
{
    SundialPage page(m_folder);
    page.resize(576, 400);
    page.show();
    page.showPlaces(eightPlaces(), 7);
    page.showClock("Monday, 1 December 2003 at 15:00:00");

    EXPECT_EQ(page.panelTexts(3), (QStringList{"City 3, Land", "TZ: +02.00; +2 hrs 0 mins", "Twilight: 06:12, 18:40",
                                               "06:45  12:10  17:36", "Mon 1 Dec 2003, 15:02"}));
    EXPECT_TRUE(page.findChild<QLabel*>("place3line1")->font().underline());
    EXPECT_FALSE(page.findChild<QLabel*>("place4line1")->font().underline());
    EXPECT_EQ(page.findChild<QLabel*>("sundialCaption")->text(), "Monday, 1 December 2003 at 15:00:00");
    EXPECT_EQ(page.findChild<QLabel*>("sundialDateLine")->text(), "Monday, 1 December 2003 at 15:00:00");
    // Each panel in its place's day-state colours: day (1) white, night (2)
    // black, the home (8) grey.
    auto background = [&](int i) {
        QWidget* panel = page.findChild<QWidget*>(QStringLiteral("placePanel%1").arg(i));
        return panel->grab().toImage().pixel(panel->width() - 4, panel->height() / 2) & 0xFFFFFF;
    };
    EXPECT_EQ(background(1), 0xFFFFFFu);
    EXPECT_EQ(background(2), 0x000000u);
    EXPECT_EQ(background(8), 0x808080u);

    // A press on any caption of a panel compares that place.
    QSignalSpy clicked(&page, &SundialPage::placeClicked);
    QTest::mouseClick(page.findChild<QLabel*>("place6line4"), Qt::LeftButton);
    QTest::mouseClick(page.findChild<QWidget*>("placePanel2"), Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 6);
    EXPECT_EQ(clicked.at(1).at(0).toInt(), 2);

    // The place menu: the eight captions, the home checked; a choice is
    // reported by its number.
    const QList<QAction*> entries = page.placeMenu()->actions();
    ASSERT_EQ(entries.size(), 8);
    EXPECT_EQ(entries[0]->text(), "City 1, Land");
    EXPECT_TRUE(entries[7]->isChecked());
    EXPECT_FALSE(entries[0]->isChecked());
    QSignalSpy chosen(&page, &SundialPage::placeChosen);
    entries[4]->trigger();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 5);

    // Fewer places than eight: the rest are cleared and not pressable.
    const auto all = eightPlaces();
    page.showPlaces(std::vector<worldtime::WorldPlaceView>(all.begin(), all.begin() + 3), 0);
    EXPECT_EQ(page.panelTexts(5), (QStringList{"", "", "", "", ""}));
    EXPECT_FALSE(page.placeMenu()->actions()[5]->isVisible());
    QTest::mouseClick(page.findChild<QWidget*>("placePanel5"), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 2);
}

TEST_F(SkyPagesTest, EnlargedViewGivesThePageToTheMap)
{
    SundialPage page(m_folder);
    page.resize(576, 400);
    page.show();
    const int normalHeight = page.map()->height();
    EXPECT_GE(normalHeight, 240);
    QSignalSpy changed(&page, &SundialPage::enlargedChanged);

    QTest::mouseClick(page.findChild<QToolButton*>("enlargedViewButton"), Qt::LeftButton);
    EXPECT_TRUE(page.enlarged());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.at(0).at(0).toBool());
    EXPECT_FALSE(page.findChild<QWidget*>("placePanel1")->isVisible());
    EXPECT_FALSE(page.findChild<QWidget*>("placePanel8")->isVisible());
    EXPECT_FALSE(page.findChild<QWidget*>("sundialDateLine")->isVisible());
    EXPECT_TRUE(page.findChild<QWidget*>("sundialCaption")->isVisible()); // the date and time stay on top
    EXPECT_GT(page.map()->height(), 360);

    QTest::mouseClick(page.findChild<QToolButton*>("normalViewButton"), Qt::LeftButton);
    EXPECT_FALSE(page.enlarged());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(page.findChild<QWidget*>("placePanel8")->isVisible());
    EXPECT_EQ(page.map()->height(), normalHeight);

    page.setEnlarged(false); // no change, no signal
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(SkyPagesTest, TheMapIsRedrawnOnlyWhileThePageShows)
{
    SundialPage page(m_folder);
    int calls = 0;
    page.map()->setSamplerSource([&](const QDateTime&) -> worldtime::SunUpSampler {
        return [&](int, int lon) {
            ++calls;
            return lon < 0;
        };
    });
    const QDateTime now(QDate(2003, 3, 21), QTime(12, 0, 30));
    EXPECT_FALSE(page.UpdateDayNightMap(now));
    EXPECT_EQ(calls, 0);
    page.show();
    page.SundialTabSheetShow(now);
    EXPECT_TRUE(page.map()->recomputeRequested());
    ASSERT_TRUE(page.UpdateDayNightMap(now));
    EXPECT_GT(calls, 0);
    // The shipped map, its night (west) half darkened.
    EXPECT_EQ(page.map()->shownMap().size(), QSize(567, 407));
    page.SundialTabSheetShow(now.addSecs(60));
    EXPECT_FALSE(page.map()->recomputeRequested());

    // Hidden, the page holds no map; shown again, the same shaded map is back
    // without waiting for the next recomputation.
    const QImage shaded = page.map()->shownMap();
    page.hide();
    EXPECT_TRUE(page.map()->shownMap().isNull());
    page.show();
    EXPECT_EQ(page.map()->shownMap(), shaded);
    EXPECT_FALSE(page.map()->recomputeRequested());
}

// A background given by its file is held decoded only while its page shows,
// and the page looks the same as with the picture held for good.
TEST_F(SkyPagesTest, PagePicturesAreDecodedOnlyWhileShown)
{
    AstronomyPage model(m_sky, {});
    AstronomyView astronomy(model, &m_boxes);
    MoonPhasesPage moon(m_folder, &m_boxes);
    const QString mars = file("Backgrounds\\Mars.JPG");
    struct Page {
        QWidget* widget;
        std::function<void(const QString&)> setFile;
        std::function<void(const QImage&)> setPicture;
        std::function<const QImage&()> picture;
    };
    const Page pages[] = {
        {&astronomy, [&](const QString& f) { astronomy.setPictureFile(f); },
         [&](const QImage& i) { astronomy.setPicture(i); }, [&]() -> const QImage& { return astronomy.picture(); }},
        {&moon, [&](const QString& f) { moon.setPictureFile(f); }, [&](const QImage& i) { moon.setPicture(i); },
         [&]() -> const QImage& { return moon.picture(); }},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.widget->metaObject()->className());
        page.widget->resize(576, 400);
        page.setPicture(QImage(mars));
        page.widget->show();
        const QImage held = page.widget->grab().toImage();
        page.widget->hide();
        EXPECT_FALSE(page.picture().isNull()); // given as a picture: kept

        page.setFile(mars);
        EXPECT_TRUE(page.picture().isNull()); // hidden: not decoded
        for (int showing = 0; showing < 2; ++showing) {
            page.widget->show();
            EXPECT_EQ(page.widget->grab().toImage(), held);
            EXPECT_EQ(page.picture(), QImage(mars));
            page.widget->hide();
            EXPECT_TRUE(page.picture().isNull());
        }

        // A file that cannot be read leaves the dark sky, as no picture does.
        page.setPicture(QImage());
        page.widget->show();
        const QImage dark = page.widget->grab().toImage();
        page.widget->hide();
        page.setFile(file("Backgrounds\\no such picture.jpg"));
        page.widget->show();
        EXPECT_EQ(page.widget->grab().toImage(), dark);
        page.widget->hide();
    }
}

// Pictures of the three pages for the documentation, at 1 December 2003,
// 15:00 in London:
//   ORVANE_SCREENS_DIR=docs/screens astro_ui_tests --gtest_also_run_disabled_tests --gtest_filter='*Screens*'
TEST_F(SkyPagesTest, DISABLED_Screens)
{
    const QString out = qEnvironmentVariable("ORVANE_SCREENS_DIR");
    ASSERT_FALSE(out.isEmpty());
    ASSERT_GE(QFontDatabase::addApplicationFont(file("OV5FONT.FON")), 0);
    const QDateTime now(QDate(2003, 12, 1), QTime(15, 0, 0));
    const QString clock = "Monday, 1 December 2003 at 15:00:00";

    MoonPhasesPage moon(m_folder, &m_boxes);
    moon.resize(576, 400);
    moon.setPicture(QImage(file("Backgrounds\\Lunar Surface.JPG")));
    moon.setPhaseSource(m_sky.phaseSource(false), false);
    moon.showMonth(12, 2003);
    moon.show();
    EXPECT_TRUE(moon.grab().save(out + "/moon-phases.png"));
    moon.MoonLeft();
    EXPECT_TRUE(moon.grab().save(out + "/moon-phases-year.png"));

    AstronomySettings settings;
    settings.distanceUnit = DistanceUnit::Kilometres;
    AstronomyPage model(m_sky, settings);
    model.refresh({2003, 12, 1, 15, 0, 0, 0}, true, true);
    AstronomyView astronomy(model, &m_boxes);
    astronomy.resize(576, 400);
    astronomy.setPicture(QImage(file("Backgrounds\\Mars.JPG")));
    astronomy.show();
    astronomy.showLines();
    EXPECT_TRUE(astronomy.grab().save(out + "/astronomy.png"));
    astronomy.showOptions(true);
    EXPECT_TRUE(astronomy.grab().save(out + "/astronomy-options.png"));

    const QStringList zones = worldtime::ReadTimeZones(m_folder);
    const worldtime::LocationFile memorised = worldtime::ReadRegion(m_folder, worldtime::Region::Memorised);
    const std::vector<worldtime::WorldPlace> places = worldtime::WorldPlacesOf(memorised.records, zones, 2003);
    worldtime::WorldClockSettings ws;
    ws.use24h = true;
    const auto views = worldtime::UpdateWorldClocks(places, now, ws, s_library);
    int selected = -1;
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i].home)
            selected = static_cast<int>(i);
    SundialPage sundial(m_folder);
    sundial.resize(576, 400);
    const std::optional<double> jd = m_sky.julianDate({2003, 12, 1}, 15, 0, 0);
    ASSERT_TRUE(jd);
    sundial.map()->setSamplerSource([&](const QDateTime&) {
        return worldtime::LibrarySunSampler(*s_library, *jd, 0, false);
    });
    sundial.show();
    sundial.showPlaces(views, selected);
    sundial.showClock(clock);
    ASSERT_TRUE(sundial.UpdateDayNightMap(now));
    EXPECT_TRUE(sundial.grab().save(out + "/sundial.png"));
    sundial.setEnlarged(true);
    EXPECT_TRUE(sundial.grab().save(out + "/sundial-enlarged.png"));
}

TEST_F(SkyPagesTest, WebButtonsRefuseAddressesThatAreNotWebPages)
{
    AstronomyPage model(m_sky, {});
    AstronomyView view(model, &m_boxes);
    platform::FakeUrlOpener urls;
    view.urls = &urls;
    const QList<QUrl>& opened = urls.opened;
    view.setWebAddresses(QUrl("file:///etc/passwd"), QUrl("javascript:alert(1)"));
    view.show();
    const std::size_t before = m_boxes.shown.size();
    QTest::mouseClick(view.findChild<QToolButton*>("skyButton"), Qt::LeftButton);
    QTest::mouseClick(view.findChild<QToolButton*>("nasaButton"), Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(m_boxes.shown.size(), before + 2);
    EXPECT_TRUE(m_boxes.shown.back().text.startsWith("This address is not opened:\r"));
}
