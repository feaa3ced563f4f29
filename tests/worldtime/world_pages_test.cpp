// The Location page, the Clock Faces page and the Compare Locations window
// offscreen on a copy of the shipped program folder at a fixed clock: the
// clocks' times for their cities, the editor's save paths and the files
// they write, "Store", "Original Store" and "Use" with their messages, the
// place menu and the compare window's hour strips.

#include "astro/astro_library.h"
#include "platform/fake_desktop.h"
#include "platform/clock.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "tools/ui/analog_clock.h"
#include "worldtime/location_files.h"
#include "worldtime/ui/caption_label.h"
#include "worldtime/ui/clock_faces_page.h"
#include "worldtime/ui/compare_locations.h"
#include "worldtime/ui/location_editor_dialog.h"
#include "worldtime/ui/location_page.h"
#include "worldtime/ui/world_state.h"

#include <QAction>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::MessageAnswer;
using platform::MessageKind;
using namespace worldtime;

// The shipped memorised places, in file order.
enum Place { Cairo, London, LosAngeles, Moscow, NewYork, Rio, Sydney, Tokyo };

class WorldPagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = m_dir.path() + "/home/";
        ASSERT_EQ(platform::copyTreeMissing(ORVANE_FACTORY_HOME, m_folder), "");
        m_library.loadFile(ORVANE_ASTRO_MODULE_PATH);
        ASSERT_TRUE(m_library.loaded());
    }

    // The state as the window keeps it: the shipped "Location" keys, the
    // 24-hour clock.
    void start(const QDateTime& now)
    {
        m_clock.set(now);
        m_state = std::make_unique<WorldState>(m_folder, m_clock, &m_library);
        WorldClockSettings s;
        s.use24h = true;
        m_state->setSettings(s);
        m_state->setKeys(readKeys());
        m_state->UpdateWorldLocations(now);
    }

    [[nodiscard]] LocationKeys readKeys() const
    {
        const platform::IniFile ini = platform::IniFile::load(m_folder + "Data/SCHEMES.INI");
        LocationKeys k;
        k.locationCode = ini.readInteger("Location", "Location Code: ", -1);
        k.continent = ini.readInteger("Location", "Continent: ", -1);
        k.memLocation = ini.readInteger("Location", "Mem Location: ", -1);
        k.memContinent = ini.readInteger("Location", "Mem Continent: ", -1);
        return k;
    }

    [[nodiscard]] std::vector<LocationRecord> file(Region region) const
    {
        return ReadRegion(m_folder, region).records;
    }

    [[nodiscard]] QStringList texts() const
    {
        QStringList out;
        for (const platform::Message& m : m_boxes.shown)
            out << m.text;
        return out;
    }

    static void click(QWidget* parent, const char* name)
    {
        auto* b = parent->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    QTemporaryDir m_dir;
    QString m_folder;
    astro::AstroLibrary m_library;
    platform::FixedClock m_clock{QDateTime(QDate(2026, 7, 1), QTime(12, 0))};
    platform::FakeMessageBoxes m_boxes;
    std::unique_ptr<WorldState> m_state;
};

TEST_F(WorldPagesTest, ClockFacesShowEachCitysTimeAtAFixedClock)
{
    // 1 July, 12:00 in London (summer time, UTC+1).
    start(QDateTime(QDate(2026, 7, 1), QTime(12, 0)));
    ClockFacesPage page(*m_state);
    page.resize(576, 400);
    page.show();

    struct Row {
        Place place;
        const char* time;
        int difHour; // what the clock adds to the computer's time, 0-23
        const char* zone;
    };
    const Row rows[] = {
        {London, "12:00", 0, "TZ: +00.00; 0 hrs 0 mins"},
        {Cairo, "14:00", 2, "TZ: +02.00; +2 hrs 0 mins"},      // Egyptian summer time
        {LosAngeles, "04:00", 16, "TZ: -08.00; -8 hrs 0 mins"}, // Pacific daylight time
        {Moscow, "14:00", 2, "TZ: +03.00; +2 hrs 0 mins"},      // no daylight saving
        {NewYork, "07:00", 19, "TZ: -05.00; -5 hrs 0 mins"},
        {Rio, "08:00", 20, "TZ: -03.00; -4 hrs 0 mins"},
        {Sydney, "21:00", 9, "TZ: +10.00; +9 hrs 0 mins"},      // southern winter: standard time
        {Tokyo, "20:00", 8, "TZ: +09.00; +8 hrs 0 mins"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.time);
        EXPECT_EQ(page.caption(r.place, 1)->text(), QString::fromLatin1(r.time));
        EXPECT_EQ(page.caption(r.place, 3)->text(), QString::fromLatin1(r.zone));
        EXPECT_EQ(page.caption(r.place, 2)->text(), "Wed 1 Jul 2026");
        tools::TAnalogClock* clock = page.clock(r.place);
        // Stored modulo the 12-hour dial; the hands show the place's time.
        EXPECT_EQ(clock->DifHour(), r.difHour % 12);
        EXPECT_EQ(clock->DifMinute(), 0);
        const tools::ShownTime shown = clock->shownTime();
        EXPECT_EQ(shown.hour % 12, QString::fromLatin1(r.time).left(2).toInt() % 12);
        EXPECT_EQ(shown.minute, 0);
    }
    // Captions: the home in grey; summer-time places underlined.
    const auto ground = [](const QWidget* w) { return w->palette().color(QPalette::Window); };
    EXPECT_EQ(ground(page.caption(London, 0)), QColor(128, 128, 128));
    EXPECT_TRUE(page.caption(London, 0)->font().underline());
    EXPECT_TRUE(page.caption(London, 0)->font().bold());
    EXPECT_FALSE(page.caption(Tokyo, 0)->font().underline());
    // Tokyo at 20:00 in July: after dusk, white on black.
    EXPECT_EQ(ground(page.caption(Tokyo, 0)), QColor(Qt::black));
    EXPECT_EQ(page.caption(Tokyo, 0)->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_TRUE(page.caption(Tokyo, 0)->autoFillBackground());
    // Cairo at 14:00: daylight, black on white.
    EXPECT_EQ(ground(page.caption(Cairo, 0)), QColor(Qt::white));

    QSignalSpy clicked(&page, &ClockFacesPage::placeClicked);
    QTest::mouseClick(page.findChild<CaptionLabel*>("TimeZoneC8"), Qt::LeftButton);
    QTest::mouseClick(page.findChild<CaptionLabel*>("CityC3"), Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), Tokyo);
    EXPECT_EQ(clicked.at(1).at(0).toInt(), LosAngeles);
}

TEST_F(WorldPagesTest, PlacesAheadRollOverTheYearAtNewYear)
{
    // 31 December 23:30 in London: Cairo and Moscow are in the new year.
    start(QDateTime(QDate(2026, 12, 31), QTime(23, 30)));
    ClockFacesPage page(*m_state);
    page.show();
    EXPECT_EQ(page.caption(Cairo, 1)->text(), "01:30");
    EXPECT_EQ(page.caption(Cairo, 2)->text(), "Fri 1 Jan 2027");
    EXPECT_EQ(page.caption(Moscow, 2)->text(), "Fri 1 Jan 2027");
    EXPECT_EQ(page.caption(NewYork, 1)->text(), "18:30");
    EXPECT_EQ(page.caption(NewYork, 2)->text(), "Thu 31 Dec 2026");
    // Sydney is in summer time: +11 hours.
    EXPECT_EQ(page.caption(Sydney, 1)->text(), "10:30");
    EXPECT_EQ(page.clock(Sydney)->DifHour(), 11);
    EXPECT_EQ(page.clock(Sydney)->shownTime().hour % 12, 10);
    EXPECT_EQ(page.clock(Sydney)->shownTime().minute, 30);
}

TEST_F(WorldPagesTest, HalfHourZonesMoveTheMinuteHand)
{
    // Moscow moved to India's zone (+05.50) and Tokyo to Nepal's (+05.75).
    std::vector<LocationRecord> memorised = file(Region::Memorised);
    memorised[Moscow].TimeZone = "23";
    memorised[Tokyo].TimeZone = "24";
    ASSERT_EQ(WriteLocationFile(m_folder + "Data/Memorised Locations.TXT", memorised), "");
    start(QDateTime(QDate(2026, 1, 15), QTime(12, 0)));
    ClockFacesPage page(*m_state);
    page.show();
    EXPECT_EQ(page.caption(Moscow, 1)->text(), "17:30");
    EXPECT_EQ(page.caption(Moscow, 3)->text(), "TZ: +05.50; +5 hrs 30 mins");
    EXPECT_EQ(page.clock(Moscow)->DifHour(), 5);
    EXPECT_EQ(page.clock(Moscow)->DifMinute(), 30);
    EXPECT_EQ(page.clock(Moscow)->shownTime().hour % 12, 5);
    EXPECT_EQ(page.clock(Moscow)->shownTime().minute, 30);
    EXPECT_EQ(page.caption(Tokyo, 1)->text(), "17:45");
    EXPECT_EQ(page.clock(Tokyo)->DifMinute(), 45);
    // Los Angeles, 8 hours behind: the dial takes 16 hours on, modulo 12.
    EXPECT_EQ(page.caption(LosAngeles, 1)->text(), "04:00");
    EXPECT_EQ(page.clock(LosAngeles)->DifHour(), 4);
    EXPECT_EQ(page.clock(LosAngeles)->shownTime().hour % 12, 4);
}

TEST_F(WorldPagesTest, LocationRowsAndCaptionClicks)
{
    start(QDateTime(QDate(2026, 7, 1), QTime(12, 0)));
    LocationPage page(*m_state, m_boxes);
    page.resize(576, 400);
    page.show();
    // The pickers show "Continent: " 10 and "Location Code: " 1: London.
    EXPECT_EQ(page.region(), static_cast<int>(Region::Memorised));
    ASSERT_TRUE(page.shown());
    EXPECT_EQ(page.shown()->City, "London");
    EXPECT_EQ(page.findChild<QComboBox*>("StartDay")->currentText(), "Last");
    EXPECT_EQ(page.findChild<QComboBox*>("StartWeekday")->currentText(), "Sunday");
    EXPECT_EQ(page.findChild<QComboBox*>("StartMonth")->currentText(), "March");
    EXPECT_FALSE(page.findChild<QPushButton*>("Store")->isEnabled());
    EXPECT_FALSE(page.findChild<QPushButton*>("Edit")->isEnabled());

    const QString london = page.rowText(London);
    EXPECT_TRUE(london.startsWith("London, England\n51.51° N, 0.13° W\nTZ: +00.00, 0 miles\n")) << london.toStdString();
    EXPECT_TRUE(london.endsWith("Wed 1 Jul 2026, 12:00\n0 hrs 0 mins")) << london.toStdString();
    const QString tokyo = page.rowText(Tokyo);
    EXPECT_TRUE(QRegularExpression("\\nTZ: \\+09\\.00, 59\\d\\d miles\\n").match(tokyo).hasMatch()) << tokyo.toStdString();
    EXPECT_TRUE(tokyo.endsWith("Wed 1 Jul 2026, 20:00\n+8 hrs 0 mins")) << tokyo.toStdString();

    // Moscow has no rule: every rule picker reads "N/A".
    page.setPickers(static_cast<int>(Region::Memorised), Moscow);
    for (const char* name : {"StartDay", "StartWeekday", "StartMonth", "EndDay", "EndWeekday", "EndMonth"})
        EXPECT_EQ(page.findChild<QComboBox*>(name)->currentText(), "N/A") << name;

    QSignalSpy clicked(&page, &LocationPage::placeClicked);
    QTest::mouseClick(page.findChild<CaptionLabel*>("Time8"), Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), Tokyo);
}

// The page names where the shown place's time comes from: its zone where
// Zones.TXT names one the system has, else "rule".
TEST_F(WorldPagesTest, LocationShowsWhereThePlacesTimeComesFrom)
{
    start(QDateTime(QDate(2026, 7, 1), QTime(12, 0)));
    LocationPage page(*m_state, m_boxes);
    auto* source = page.findChild<QLineEdit*>("TimeSource");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->text(), "Europe/London");
    page.setPickers(static_cast<int>(Region::Memorised), Moscow);
    EXPECT_EQ(source->text(), "Europe/Moscow");

    // A place the file does not name, and a zone the system does not have.
    QFile zones(m_folder + "Data/Zones.TXT");
    ASSERT_TRUE(zones.open(QIODevice::WriteOnly | QIODevice::Truncate));
    zones.write("Memorised Locations.TXT\tMoscow\tRussia\tNowhere/Atlantis\r\n");
    zones.close();
    start(QDateTime(QDate(2026, 7, 1), QTime(12, 0)));
    LocationPage again(*m_state, m_boxes);
    source = again.findChild<QLineEdit*>("TimeSource");
    EXPECT_EQ(source->text(), "rule");
    again.setPickers(static_cast<int>(Region::Memorised), Moscow);
    EXPECT_EQ(source->text(), "rule");
}

// A new day reads the places again but keeps their zones, with the readings
// worked out, until Zones.TXT changes on disk.
TEST_F(WorldPagesTest, ZonesAreKeptUntilTheZoneFileChanges)
{
    start(QDateTime(QDate(2026, 7, 1), QTime(12, 0)));
    const PlaceZone newYork = m_state->places()[NewYork].zone;
    ASSERT_TRUE(newYork.valid());
    m_state->UpdateWorldLocations(QDateTime(QDate(2026, 7, 2), QTime(0, 0)));
    EXPECT_TRUE(m_state->places()[NewYork].zone.sharesReadingsWith(newYork));

    QFile zones(m_folder + "Data/Zones.TXT");
    ASSERT_TRUE(zones.open(QIODevice::WriteOnly | QIODevice::Truncate));
    zones.write("Memorised Locations.TXT\tLondon\tEngland\tEurope/London\r\n");
    zones.close();
    m_state->UpdateWorldLocations(QDateTime(QDate(2026, 7, 2), QTime(0, 1)));
    EXPECT_FALSE(m_state->places()[NewYork].zone.valid());
    EXPECT_EQ(m_state->places()[London].zone.id(), "Europe/London");
}

TEST_F(WorldPagesTest, NewLocationReplacesTheOldestUserDefinedOne)
{
    start(QDateTime(QDate(2026, 7, 1), QTime(12, 0)));
    LocationPage page(*m_state, m_boxes);
    page.show();
    QPushButton* newButton = page.findChild<QPushButton*>("New");
    QTest::mouseClick(newButton, Qt::LeftButton);
    LocationEditorDialog* editor = page.editor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), "Add A New User Defined Location");
    EXPECT_EQ(editor->findChild<QComboBox*>("TimeZone")->currentIndex(), 15);
    EXPECT_TRUE(editor->findChild<QRadioButton*>("NoRule")->isChecked());
    EXPECT_FALSE(editor->findChild<QComboBox*>("StartDay")->isEnabled());

    const std::vector<LocationRecord> before = file(Region::UserDefined);

    // A refused latitude keeps the window open and writes nothing.
    editor->findChild<QLineEdit*>("City")->setText("Zanzibar");
    editor->findChild<QLineEdit*>("Country")->setText("Tanzania");
    editor->findChild<QLineEdit*>("Latitude")->setText("90.5");
    editor->findChild<QLineEdit*>("Longitude")->setText("39.19");
    editor->findChild<QComboBox*>("NS")->setCurrentIndex(1);
    editor->findChild<QComboBox*>("WE")->setCurrentIndex(1);
    click(editor, "Save");
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, "Latitude must be between 0 and 90");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(file(Region::UserDefined), before);

    // Without a rule: the question, then "No" to the favourites question.
    editor->findChild<QLineEdit*>("Latitude")->setText("6.16");
    m_boxes.shown.clear();
    m_boxes.answers = {MessageAnswer::Yes, MessageAnswer::No};
    click(editor, "Save");
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(m_boxes.shown.size(), 3u);
    EXPECT_EQ(m_boxes.shown[0].title, "Windows Time Zone Difference");
    EXPECT_TRUE(m_boxes.shown[0].text.startsWith("You have not selected a Daylight Saving Time Rule!\r"));
    EXPECT_EQ(m_boxes.shown[1].text, "Do you wish to add this location to your favourites?");
    EXPECT_EQ(m_boxes.shown[2].text,
              "New location added to your User Defined list!\rSelect User Defined Location as your Continent to "
              "access it.\rYour new city will then appear in the Location list for you to use.");
    EXPECT_TRUE(editor->findChild<QLineEdit*>("City")->text().isEmpty());

    const std::vector<LocationRecord> after = file(Region::UserDefined);
    ASSERT_EQ(after.size(), 8u);
    QStringList cities;
    for (const LocationRecord& r : after)
        cities << r.City;
    // Ushuaia (age 1) gave way; the list stays sorted.
    EXPECT_EQ(cities, QStringList({"Ben Nevis", "Greenwich Obs.", "Mount Everest", "North Cape", "Stonehenge",
                                   "Tromso", "Uluru", "Zanzibar"}));
    EXPECT_EQ(after[7].Slot, "8");
    EXPECT_EQ(after[7].NS, "S");
    EXPECT_EQ(after[7].WE, "E");
    EXPECT_EQ(after[7].TimeZone, "16");
    EXPECT_EQ(after[7].DST, "No");
    EXPECT_EQ(after[0].Slot, "3"); // Ben Nevis: 4 - 1
    EXPECT_EQ(after[1].Slot, "7"); // Greenwich Obs.: 8 - 1
}

TEST_F(WorldPagesTest, NewLocationWithARuleGoesToTheFavourites)
{
    start(QDateTime(QDate(2026, 7, 1), QTime(12, 0)));
    LocationPage page(*m_state, m_boxes);
    page.show();
    page.New();
    LocationEditorDialog* editor = page.editor();
    editor->findChild<QLineEdit*>("City")->setText("Bergen");
    editor->findChild<QLineEdit*>("Country")->setText("Norway");
    editor->findChild<QLineEdit*>("Latitude")->setText("60.39");
    editor->findChild<QLineEdit*>("Longitude")->setText("5.32");
    editor->findChild<QComboBox*>("WE")->setCurrentIndex(1);
    // The quick fill acts only once the rule is chosen.
    click(editor, "UkBegins");
    EXPECT_EQ(editor->findChild<QComboBox*>("StartDay")->currentText(), "N/A");
    editor->findChild<QRadioButton*>("Rule")->setChecked(true);
    click(editor, "UkEnds");
    EXPECT_EQ(editor->findChild<QComboBox*>("EndMonth")->currentText(), "October");

    // Yes to the favourites: the page shows the new city among the
    // user-defined ones and offers the Replace Favourite window.
    m_boxes.answers = {MessageAnswer::Yes};
    click(editor, "Save");
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(page.region(), static_cast<int>(Region::UserDefined));
    ASSERT_TRUE(page.shown());
    EXPECT_EQ(page.shown()->City, "Bergen");
    EXPECT_EQ(page.shown()->DST, "Yes");
    EXPECT_EQ(page.shown()->DSTStartMonth, "3");
    EXPECT_EQ(page.shown()->DSTEndMonth, "10");
    ReplaceFavouriteDialog* replace = page.replaceFavourite();
    ASSERT_TRUE(replace->isVisible());
    EXPECT_EQ(replace->rows()->count(), 8);
    EXPECT_EQ(replace->chosenRow(), 0);
    EXPECT_FALSE(replace->rows()->item(London)->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(replace->rows()->item(Tokyo)->text(), "Tokyo, Japan\n35.69° N, 139.69° E; TZ: +09.00");
    // The home row cannot be chosen.
    replace->choose(London);
    EXPECT_EQ(replace->chosenRow(), 0);
    replace->choose(Moscow);

    // "Replace" with No to the home question: Moscow's place is Bergen's.
    QSignalSpy changed(m_state.get(), &WorldState::homeChanged);
    m_boxes.answers = {MessageAnswer::No};
    click(replace, "Replace");
    EXPECT_FALSE(replace->isVisible());
    EXPECT_EQ(m_boxes.shown.back().text, "Do you wish to use this place as your home location?");
    EXPECT_EQ(changed.count(), 1);
    const std::vector<LocationRecord> memorised = file(Region::Memorised);
    ASSERT_EQ(memorised.size(), 8u);
    EXPECT_EQ(memorised[0].City, "Bergen");
    EXPECT_EQ(memorised[0].Slot, "2"); // Moscow's slot line
    EXPECT_EQ(memorised[2].City, "London");
    // The home moved to position 3; the page shows the user-defined list.
    const LocationKeys keys = readKeys();
    EXPECT_EQ(keys.memLocation, 3);
    EXPECT_EQ(keys.continent, static_cast<int>(Region::UserDefined));
    EXPECT_EQ(m_state->places()[0].caption, "Bergen, Norway");

    // Storing it again is refused before the window opens; a favourite
    // cannot be edited.
    replace->hide();
    m_boxes.shown.clear();
    page.Store();
    page.Edit();
    EXPECT_EQ(texts(), QStringList({"City chosen already in favourites! Please choose another city.",
                                    "You cannot edit a location which resides in your 8 favoured locations!"}));
    EXPECT_FALSE(replace->isVisible());
    EXPECT_FALSE(page.editor()->isVisible());
}

// The editor's zone: preset from the nearest shipped place once the
// coordinates are in, refused when unknown or at odds with the time zone
// line, stored in User Zones.TXT, and then the place's time comes from it;
// None in the editor puts a place back on its rule.
TEST_F(WorldPagesTest, ZoneChosenInTheEditorGivesThePlaceItsTime)
{
    start(QDateTime(QDate(2026, 7, 1), QTime(12, 0)));
    LocationPage page(*m_state, m_boxes);
    page.show();
    page.New();
    LocationEditorDialog* editor = page.editor();
    auto* zoneId = editor->findChild<QComboBox*>("ZoneId");
    auto* zoneLine = editor->findChild<QComboBox*>("TimeZone");
    ASSERT_NE(zoneId, nullptr);
    EXPECT_EQ(zoneId->currentText(), LocationEditorDialog::kNoZone);
    EXPECT_TRUE(zoneId->findText("Australia/Lord_Howe") > 0);

    editor->findChild<QLineEdit*>("City")->setText("Katoomba");
    editor->findChild<QLineEdit*>("Country")->setText("Australia");
    editor->findChild<QLineEdit*>("Latitude")->setText("33.71");
    editor->findChild<QComboBox*>("NS")->setCurrentIndex(1);
    editor->findChild<QComboBox*>("WE")->setCurrentIndex(1);
    auto* longitude = editor->findChild<QLineEdit*>("Longitude");
    longitude->setText("150.31");
    emit longitude->editingFinished();
    EXPECT_EQ(zoneId->currentText(), "Australia/Sydney"); // Sydney is the nearest shipped place
    EXPECT_EQ(ZoneOffset(zoneLine->currentText()), 10.0);

    struct Refusal {
        const char* zone;
        const char* line; // the time zone line's start
        const char* message;
    } const refusals[] = {
        {"Nowhere/Atlantis", "(+10.00)",
         "The zone \"Nowhere/Atlantis\" is not in this computer's zone database!\rPlease choose a zone from the "
         "list, or None."},
        {"Europe/London", "(+10.00)",
         "The standard time of the zone Europe/London differs from the chosen time zone!\rPlease choose a "
         "matching time zone, or None."},
    };
    const std::vector<LocationRecord> before = file(Region::UserDefined);
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.zone);
        editor->setZoneId(r.zone);
        zoneLine->setCurrentIndex(zoneLine->findText(r.line, Qt::MatchStartsWith));
        m_boxes.shown.clear();
        click(editor, "Save");
        EXPECT_EQ(texts(), QStringList{r.message});
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(file(Region::UserDefined), before);
    }

    // Saved with Sydney's zone (no question about the missing rule: the zone
    // has the daylight saving) and put among the favourites in Moscow's place.
    editor->setZoneId("Australia/Sydney");
    m_boxes.shown.clear();
    m_boxes.answers = {MessageAnswer::Yes, MessageAnswer::No};
    click(editor, "Save");
    ASSERT_FALSE(editor->isVisible());
    EXPECT_EQ(m_boxes.shown.front().text, "Do you wish to add this location to your favourites?");
    QFile stored(m_folder + "Data/User Zones.TXT");
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), "User Defined.TXT\tKatoomba\tAustralia\tAustralia/Sydney\r\n");
    stored.close();
    EXPECT_EQ(page.findChild<QLineEdit*>("TimeSource")->text(), "Australia/Sydney");
    page.replaceFavourite()->choose(Moscow);
    click(page.replaceFavourite(), "Replace");
    ASSERT_EQ(m_state->places()[1].caption, "Katoomba, Australia"); // sorted by city
    EXPECT_EQ(m_state->places()[1].zone.id(), "Australia/Sydney");
    // 12:00 in London on 1 July is 21:00 in Sydney's winter.
    EXPECT_EQ(m_state->views()[1].time, "21:00");

    // Editing Uluru shows the zone it has; None puts it on its rule.
    page.setPickers(static_cast<int>(Region::UserDefined),
                    static_cast<int>(ListCities(m_folder, Region::UserDefined).indexOf("Uluru")));
    ASSERT_EQ(page.shown()->City, "Uluru");
    EXPECT_EQ(page.findChild<QLineEdit*>("TimeSource")->text(), "Australia/Darwin");
    page.Edit();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(zoneId->currentText(), "Australia/Darwin");
    editor->setZoneId(QString());
    m_boxes.answers = {MessageAnswer::Yes};
    click(editor, "Save");
    ASSERT_FALSE(editor->isVisible());
    EXPECT_EQ(ZoneIndex::Read(m_folder).zoneIdOf(*page.shown()), "");
    EXPECT_EQ(page.findChild<QLineEdit*>("TimeSource")->text(), "rule");
}

TEST_F(WorldPagesTest, StoreAndUseARegionCity)
{
    start(QDateTime(QDate(2026, 7, 1), QTime(12, 0)));
    LocationPage page(*m_state, m_boxes);
    page.setSystemUtcOffsetHours(0);
    page.show();
    page.setPickers(static_cast<int>(Region::UnitedKingdom), 0);
    ASSERT_EQ(page.shown()->City, "Aberdeen");
    EXPECT_FALSE(page.findChild<QPushButton*>("Edit")->isEnabled());
    QTest::mouseClick(page.findChild<QPushButton*>("Store"), Qt::LeftButton);
    ReplaceFavouriteDialog* replace = page.replaceFavourite();
    ASSERT_TRUE(replace->isVisible());
    EXPECT_EQ(replace->chosenRow(), Cairo);

    // "Replace", then Yes: Aberdeen takes Cairo's place and becomes the home.
    QSignalSpy changed(m_state.get(), &WorldState::homeChanged);
    m_boxes.answers = {MessageAnswer::Yes};
    click(replace, "Replace");
    EXPECT_EQ(texts(), QStringList({"Do you wish to use this place as your home location?",
                                    "New home location for Orvane chosen!\rAberdeen, Scotland [57.14° N, 2.10° W]"}))
        << texts().join(" | ").toStdString();
    EXPECT_EQ(changed.count(), 2); // the places, then the home
    const std::vector<LocationRecord> memorised = file(Region::Memorised);
    ASSERT_EQ(memorised.size(), 8u);
    EXPECT_EQ(memorised[0].City, "Aberdeen");
    EXPECT_EQ(memorised[0].Slot, "8");
    EXPECT_EQ(memorised[1].City, "London");
    EXPECT_EQ(memorised[1].Slot, "3"); // Cairo's slot line went to Aberdeen, then to London
    EXPECT_EQ(readKeys(), (LocationKeys{0, 0, 1, 0}));
    EXPECT_EQ(m_state->selected(), 0);
}

TEST_F(WorldPagesTest, EditKeepsTheAgeAndRefusesOtherRegions)
{
    start(QDateTime(QDate(2026, 7, 1), QTime(12, 0)));
    LocationPage page(*m_state, m_boxes);
    page.show();
    page.setPickers(static_cast<int>(Region::UnitedKingdom), 0);
    page.Edit();
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, "You can only edit your user defined locations! Please choose another city.");
    EXPECT_FALSE(page.editor()->isVisible());

    page.setPickers(static_cast<int>(Region::UserDefined), 4); // Stonehenge, age 6
    ASSERT_EQ(page.shown()->City, "Stonehenge");
    QTest::mouseClick(page.findChild<QPushButton*>("Edit"), Qt::LeftButton);
    LocationEditorDialog* editor = page.editor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), "Edit User Defined Location");
    EXPECT_TRUE(editor->findChild<QLineEdit*>("City")->isReadOnly());
    editor->findChild<QLineEdit*>("Country")->setText("Wiltshire");
    m_boxes.shown.clear();
    click(editor, "Save");
    ASSERT_FALSE(m_boxes.shown.empty());
    EXPECT_EQ(m_boxes.shown.back().text, "Location amended in your User-Defined locations!");
    const std::vector<LocationRecord> after = file(Region::UserDefined);
    ASSERT_EQ(after.size(), 8u);
    EXPECT_EQ(after[4].City, "Stonehenge");
    EXPECT_EQ(after[4].Country, "Wiltshire");
    EXPECT_EQ(after[4].Slot, "6");
    EXPECT_EQ(page.shown()->Country, "Wiltshire");
}

TEST_F(WorldPagesTest, UseRefusalsWriteNothing)
{
    start(QDateTime(QDate(2026, 7, 1), QTime(12, 0)));
    LocationPage page(*m_state, m_boxes);
    page.show();
    const std::vector<LocationRecord> before = file(Region::Memorised);
    QSignalSpy changed(m_state.get(), &WorldState::homeChanged);

    page.setPickers(static_cast<int>(Region::Memorised), London);
    QTest::mouseClick(page.findChild<QPushButton*>("Use"), Qt::LeftButton);
    page.setPickers(static_cast<int>(Region::UnitedKingdom), 0);
    page.Use();
    EXPECT_EQ(texts(), QStringList({"Your chosen city is already the default home location!\rPlease choose another city.",
                                    "Your chosen city is not in your favourites!\rPlease either click the Memorise And "
                                    "Use button or choose another city."}));
    EXPECT_EQ(file(Region::Memorised), before);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(readKeys(), (LocationKeys{1, 10, 2, 10}));
}

TEST_F(WorldPagesTest, PlaceMenuMakesTheChosenPlaceHome)
{
    start(QDateTime(QDate(2026, 7, 1), QTime(12, 0)));
    LocationPage page(*m_state, m_boxes);
    page.setSystemUtcOffsetHours(0);
    platform::FakeProcessLauncher processes;
    page.processes = &processes;
    page.show();
    const QList<QAction*> entries = page.placeMenu()->actions();
    ASSERT_EQ(entries.size(), 8);
    EXPECT_TRUE(entries[London]->isChecked());
    EXPECT_EQ(entries[Tokyo]->text(), "Tokyo, Japan");

    QSignalSpy changed(m_state.get(), &WorldState::homeChanged);
    QSignalSpy chosen(&page, &LocationPage::placeChosen);
    m_boxes.answers = {MessageAnswer::Ok, MessageAnswer::Yes};
    entries[Tokyo]->trigger();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), Tokyo);
    ASSERT_EQ(m_boxes.shown.size(), 2u);
    EXPECT_EQ(m_boxes.shown[0].text, "New home location for Orvane chosen!\rTokyo, Japan [35.69° N, 139.69° E]");
    EXPECT_EQ(m_boxes.shown[1].title, "Windows Time Zone Difference");
    EXPECT_EQ(m_boxes.shown[1].text, "Your Windows time zone does not match your selected home time zone!\rDo you "
                                     "wish to change the Windows time zone?");
    ASSERT_EQ(processes.started.size(), 1u);
    EXPECT_EQ(processes.started[0].program, "gnome-control-center");
    EXPECT_EQ(processes.started[0].arguments, QStringList{"datetime"});
    EXPECT_EQ(changed.count(), 1);

    // Tokyo took slot 8, London Tokyo's old slot 6.
    const std::vector<LocationRecord> memorised = file(Region::Memorised);
    EXPECT_EQ(memorised[Tokyo].Slot, "8");
    EXPECT_EQ(memorised[London].Slot, "6");
    EXPECT_EQ(readKeys(), (LocationKeys{7, 10, 8, 10}));
    EXPECT_EQ(m_state->selected(), Tokyo);
    // The pickers stay on the place just made the home.
    ASSERT_TRUE(page.shown());
    EXPECT_EQ(page.shown()->City, "Tokyo");
    EXPECT_EQ(page.city(), Tokyo);
    const QList<QAction*> now = page.placeMenu()->actions();
    for (int i = 0; i < now.size(); ++i)
        EXPECT_EQ(now[i]->isChecked(), i == Tokyo) << i;
    // Choosing the home again is refused and changes nothing.
    m_boxes.shown.clear();
    now[Tokyo]->trigger();
    EXPECT_EQ(texts(), QStringList({"Your chosen city is already the default home location!\rPlease choose another city."}));
    EXPECT_EQ(chosen.count(), 1);
    // The computer's clock now counts as Tokyo's: London reads 04:00, and
    // the differences read from Tokyo.
    EXPECT_TRUE(page.rowText(London).endsWith("Wed 1 Jul 2026, 04:00\n-8 hrs 0 mins")) << page.rowText(London).toStdString();
}

TEST_F(WorldPagesTest, CompareWindowClocksAndHourStrips)
{
    start(QDateTime(QDate(2026, 7, 1), QTime(12, 34)));
    CompareLocations compare(*m_state);
    compare.showPlace(Tokyo);
    ASSERT_TRUE(compare.isVisible());
    EXPECT_TRUE(compare.topPanel(0)->text().startsWith("London, England\n"));
    EXPECT_TRUE(compare.topPanel(0)->text().endsWith("Wed 1 Jul 2026, 12:34"));
    EXPECT_TRUE(compare.topPanel(1)->text().endsWith("Wed 1 Jul 2026, 20:34"));
    EXPECT_EQ(compare.lowerPanel(0)->text(), "0 hours, 0 mins");
    EXPECT_EQ(compare.lowerPanel(1)->text(), "+8 hours, 0 mins");
    EXPECT_EQ(compare.leftClock()->DifHour(), 0);
    EXPECT_EQ(compare.rightClock()->DifHour(), 8);
    EXPECT_EQ(compare.rightClock()->shownTime().hour % 12, 8);
    EXPECT_EQ(compare.rightClock()->shownTime().minute, 34);

    EXPECT_EQ(compare.stripHeader(0)->text(), "London, England");
    EXPECT_EQ(compare.stripHeader(1)->text(), "Tokyo, Japan");
    for (int k = 0; k < 24; ++k) {
        SCOPED_TRACE(k);
        const QString mine = QString::asprintf("%02d:%s", k, k == 12 ? "34" : "00");
        const QString theirs = QString::asprintf("%02d:%s", (k + 8) % 24, k == 12 ? "34" : "00");
        EXPECT_EQ(compare.cell(0, k)->text(), mine);
        EXPECT_EQ(compare.cell(1, k)->text(), theirs);
        const bool current = k == 12;
        for (int s = 0; s < 2; ++s)
            EXPECT_EQ(compare.cell(s, k)->palette().color(QPalette::Window) == QColor(0, 0, 128), current);
    }
    // The compared column takes Tokyo's evening colours (after dusk: night).
    EXPECT_EQ(compare.findChild<QFrame*>("ComparedColumn")->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(compare.findChild<QLabel*>("ComparedTop")->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(compare.findChild<QFrame*>("SelectedColumn")->palette().color(QPalette::Window), QColor(128, 128, 128));

    // Comparing Los Angeles: 16 hours on, shown as -8.
    compare.showPlace(LosAngeles);
    EXPECT_EQ(compare.lowerPanel(1)->text(), "-8 hours, 0 mins");
    EXPECT_EQ(compare.cell(1, 0)->text(), "16:00");
    EXPECT_EQ(compare.cell(1, 12)->text(), "04:34");
}

// On a day either place changes its clocks the compared strip shows the
// change where it falls: each cell is the place's time at that hour of
// London's clock.
TEST_F(WorldPagesTest, CompareStripsShowAChangeOfClocksWhereItFalls)
{
    struct Case {
        QDateTime now; // London's clock
        Place place;
        int changeCell;        // the first cell after the place's change
        int before, after;     // hours the place is ahead of London, mod 24, either side
    } const cases[] = {
        // New York goes onto summer time at 07:00 UTC (02:00 EST) on 14 March 2027.
        {QDateTime(QDate(2027, 3, 14), QTime(10, 0)), NewYork, 7, 19, 20},
        // Sydney's summer time ends at 16:00 UTC (03:00 AEDT) on 4 April 2027,
        // 17:00 in London: 02:00 comes twice.
        {QDateTime(QDate(2027, 4, 3), QTime(12, 0)), Sydney, 17, 10, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        start(c.now);
        CompareLocations compare(*m_state);
        compare.showPlace(c.place);
        for (int k = 0; k < 24; ++k) {
            SCOPED_TRACE(k);
            const int hour = (k + (k < c.changeCell ? c.before : c.after)) % 24;
            EXPECT_EQ(compare.cell(1, k)->text(), QString::asprintf("%02d:00", hour));
        }
    }
}

} // namespace

namespace {

// Pictures of the pages and windows for the documentation, at 1 July 2026,
// 12:34 in London:
//   ORVANE_SCREENS_DIR=docs/screens worldtime_ui_tests --gtest_also_run_disabled_tests --gtest_filter='*Screens*'
TEST_F(WorldPagesTest, DISABLED_Screens)
{
    const QString out = qEnvironmentVariable("ORVANE_SCREENS_DIR");
    ASSERT_FALSE(out.isEmpty());
    start(QDateTime(QDate(2026, 7, 1), QTime(12, 34)));

    LocationPage location(*m_state, m_boxes);
    location.resize(576, 400);
    location.show();
    EXPECT_LE(location.layout()->minimumSize().width(), 576);
    EXPECT_LE(location.layout()->minimumSize().height(), 400);
    EXPECT_TRUE(location.grab().save(out + "/location.png"));

    ClockFacesPage clocks(*m_state);
    clocks.resize(576, 400);
    clocks.show();
    EXPECT_LE(clocks.layout()->minimumSize().width(), 576);
    EXPECT_LE(clocks.layout()->minimumSize().height(), 400);
    EXPECT_TRUE(clocks.grab().save(out + "/clocks.png"));

    CompareLocations compare(*m_state);
    compare.showPlace(Tokyo);
    compare.adjustSize();
    EXPECT_TRUE(compare.grab().save(out + "/compare-locations.png"));

    location.setPickers(static_cast<int>(Region::UserDefined), 4);
    location.Edit();
    location.editor()->adjustSize();
    EXPECT_TRUE(location.editor()->grab().save(out + "/location-editor.png"));
    location.editor()->hide();

    location.setPickers(static_cast<int>(Region::UnitedKingdom), 0);
    location.Store();
    location.replaceFavourite()->adjustSize();
    EXPECT_TRUE(location.replaceFavourite()->grab().save(out + "/replace-favourite.png"));
}

} // namespace
