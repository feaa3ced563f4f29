// The Astronomy page and the home-location queries, with the built
// astronomy module loaded as the program loads it; the home read from a
// program folder.

#include "astro/astro_library.h"
#include "app/astronomy_page.h"
#include "worldtime/home_sky.h"
#include "platform/program_folder.h"
#include "worldtime/home_location.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace astro;
using namespace app;
using namespace worldtime;
using platform::DateTimeParts;

namespace {

// "Last Sunday in March" to "Last Sunday in October".
constexpr worldtime::DSTRule kEuropeanRule{true, 0, 6, 3, 0, 6, 10};

// Takes signed degrees, north and west positive. The record's text fields hold the magnitude to
// two decimals plus a hemisphere letter, so Tromso's -18.96 becomes "18.96" and "E". The numeric
// part keeps the signed values with the offset, zone line and rule. The default rule {} leaves a
// place without daylight saving.
worldtime::HomeLocation homeOf(const char* city, const char* country, double latitudeNorth, double longitudeWest,
                               double utcOffset, const char* zoneLine, worldtime::DSTRule rule = {})
{
    worldtime::HomeLocation h;
    h.record.City = city;
    h.record.Country = country;
    h.record.Latitude = QString::number(std::fabs(latitudeNorth), 'f', 2);
    h.record.NS = latitudeNorth < 0 ? "S" : "N";
    h.record.Longitude = QString::number(std::fabs(longitudeWest), 'f', 2);
    h.record.WE = longitudeWest < 0 ? "E" : "W";
    h.numeric = {latitudeNorth, longitudeWest, utcOffset, zoneLine, rule};
    return h;
}

const worldtime::HomeLocation kLondon = homeOf("London", "England", 51.51, 0.13, 0, "(+00.00) London", kEuropeanRule);
const worldtime::HomeLocation kTromso = homeOf("Tromso", "Norway", 69.65, -18.96, 1, "(+01.00) Oslo", kEuropeanRule);
// Longyearbyen gets no rule, so its clock never adds the summer hour; Tromso shares the zone line
// but follows the European rule.
const worldtime::HomeLocation kLongyearbyen = homeOf("Longyearbyen", "Svalbard", 78.22, -15.65, 1, "(+01.00) Oslo");

// The astronomy module is loaded once for the whole suite and shared through s_library. Every test
// here that calls the module needs SetUpTestSuite to have run first.
class AstronomyPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_library = new AstroLibrary;
        ASSERT_EQ(s_library->loadFile(QStringLiteral(ORVANE_ASTRO_MODULE_PATH)).status, AstroLoadStatus::Loaded);
    }
    static void TearDownTestSuite()
    {
        delete s_library;
        s_library = nullptr;
    }
    static AstroLibrary* s_library;
};
AstroLibrary* AstronomyPageTest::s_library = nullptr;

// Twenty-four-hour times and kilometres keep the expected texts fixed. Real time stays off unless
// asked for.
AstronomySettings settings24h(bool realTime = false)
{
    AstronomySettings s;
    s.use24h = true;
    s.distanceUnit = DistanceUnit::Kilometres;
    s.realTime = realTime;
    return s;
}

} // namespace

TEST_F(AstronomyPageTest, LinesTopToBottomAtAFixedMoment)
{
    const HomeSky sky(s_library, kLondon, worldtime::DaylightMode::Automatic);
    AstronomyPage page(sky, settings24h());
    // By the later test's comments, the second flag says whether the page is showing.
    page.refresh({2003, 7, 7, 14, 30, 0, 0}, true, true);

    const std::vector<AstronomyPageLine> lines = page.lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kAstronomyLineCount));
    // Lines step down by 14 within a group. The larger steps to 72, 172, 286 and 384 separate the
    // sun, position, moon and next-phase groups.
    const int kTops[] = {4, 18, 32, 72, 86, 100, 114, 128, 142, 172, 186, 200,
                         214, 228, 242, 256, 286, 300, 314, 328, 342, 356, 384};
    // Each line's expected start, or the whole line where it is fixed.
    const char* kLines[] = {
        "^Monday, 7 July 2003 at 14:30$",
        "^Week: 28, Days Gone: 188, Days Left: 177; Star Sign: Cancer$",
        "^London, England \\[51.51\u00B0 N, 0.13\u00B0 W\\], TZ: \\+00.00, DST: Active$",
        "^Sunrise: 04:5\\d, Transit: 13:0\\d \\(Day length 16h \\d\\dm\\), Sunset: 21:\\d\\d$",
        "^Azimuth at rise: 5\\d\\.\\d\u00B0 NE, Azimuth at set: 30\\d\\.\\d\u00B0 NW$",
        "^Twilight Start: 04:\\d\\d, Civil Twilight: \\(0h 4\\dm\\), Twilight End: 22:\\d\\d$",
        "^Sun's Altitude at Transit: 61\\.\\d\u00B0 \\(180\\.0\u00B0\\), Time Eq: -4 mins \\d\\d secs$",
        "^Next Perihelion: Sun, 4 January 2004 at 01:05:\\d\\d, Distance: 147,\\d{3},\\d{3}\\.\\d\\d kilometres$",
        "^Next Aphelion: Sun, 4 July 2004 at ",
        "^Julian Date: 2452828\\.104167$",
        "^Sun's Distance to Earth: 152,\\d{3},\\d{3}\\.\\d\\d kilometres$",
        "^Sun's Azimuth: 21\\d\\.\\d\u00B0 SW, Sun's Altitude: 5\\d\\.\\d\u00B0 \\(Down\\)$",
        "^Moon's Illuminated Fraction: 5\\d\\.\\d\\d%, Moon's Angle Of Tilt: \\d+\\.\\d\\d\u00B0$",
        "^Moon's Azimuth: 10\\d\\.\\d\u00B0 ESE, Moon's Altitude: \\d\\.\\d\u00B0 \\(Up\\)$",
        "^Age of Moon: 7 days 18 hours 51 mins $",
        "^Moon's Distance to Earth: 3\\d\\d,\\d{3}\\.\\d\\d kilometres$",
        "^Moonset: 00:4\\d, Moonrise: 13:4\\d, Transit: 19:3\\d$",
        "^Azimuth at set: 2\\d\\d\\.\\d\u00B0 W, Azimuth at rise: \\d\\d\\.\\d\u00B0 E$",
        "^Current Phase: First Quarter$",
        "^Moon's Altitude at Transit: \\d\\d\\.\\d\u00B0 \\(180\\.0\u00B0\\)$",
        "^Next Perigee: Thu, 10 July 2003 at 22:05:\\d\\d, Distance: 36\\d,\\d{3}\\.\\d\\d kilometres$",
        "^Next Apogee: Tue, 22 July 2003 at 19:37:\\d\\d, Distance: 40\\d,\\d{3}\\.\\d\\d kilometres$",
        "^Next Phase - Full Moon:  Sun,  13  Jul  at  20:21$",
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].text.toStdString());
        EXPECT_EQ(lines[i].top, kTops[i]);
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(kLines[i])).match(lines[i].text).hasMatch()) << kLines[i];
    }
    // text() of a line gives the same string that lines() holds at that line's position.
    EXPECT_EQ(page.text(AstronomyLine::NextPhase), lines.back().text);

    // The page keeps the day's bounds and the Moon picture's inputs.
    EXPECT_NEAR(page.sunBounds().sunrise, 4.9 / 24, 0.01);
    EXPECT_NEAR(page.sunBounds().twilightEnd, 22.05 / 24, 0.01);
    EXPECT_TRUE(page.moonPictureDue());
    EXPECT_TRUE(page.moonPicture().waxing);
    // The picture's percent agrees with the "5x%" illuminated fraction in the Moon line above.
    EXPECT_NEAR(page.moonPicture().percent, 55, 2);
}

TEST_F(AstronomyPageTest, EachLineChangesOnItsOwnSchedule)
{
    const HomeSky sky(s_library, kLondon, worldtime::DaylightMode::Automatic);
    AstronomyPage page(sky, settings24h());
    page.refresh({2003, 7, 7, 14, 30, 0, 0}, true, true);
    const std::vector<AstronomyPageLine> first = page.lines();
    // The enum value indexes the first snapshot, so each line compares against its own text from
    // 14:30:00.
    const auto changed = [&](AstronomyLine line) { return page.text(line) != first[static_cast<std::size_t>(line)].text; };

    // A tick within the minute changes nothing.
    page.refresh({2003, 7, 7, 14, 30, 1, 0}, false, true);
    for (int i = 0; i < kAstronomyLineCount; ++i)
        EXPECT_FALSE(changed(static_cast<AstronomyLine>(i))) << i;
    EXPECT_FALSE(page.moonPictureDue());

    // The next minute: the minute lines, but the distances only while the
    // page is showing and the day's lines not at all.
    page.refresh({2003, 7, 7, 14, 31, 0, 0}, false, false);
    for (const AstronomyLine l : {AstronomyLine::DateTime, AstronomyLine::JulianDate, AstronomyLine::SunPosition,
                                  AstronomyLine::MoonPosition, AstronomyLine::MoonAge})
        EXPECT_TRUE(changed(l)) << static_cast<int>(l);
    for (const AstronomyLine l : {AstronomyLine::SunDistance, AstronomyLine::MoonDistance, AstronomyLine::Twilight,
                                  AstronomyLine::MoonTimes, AstronomyLine::SunTransit, AstronomyLine::Perigee})
        EXPECT_FALSE(changed(l)) << static_cast<int>(l);
    // The picture was due at 14:30 and is due again at 14:35, but not at 14:30:01 or 14:31.
    EXPECT_FALSE(page.moonPictureDue()); // minute 31
    page.refresh({2003, 7, 7, 14, 32, 0, 0}, false, true);
    EXPECT_TRUE(changed(AstronomyLine::SunDistance));
    EXPECT_TRUE(changed(AstronomyLine::MoonDistance));
    page.refresh({2003, 7, 7, 14, 35, 0, 0}, false, true);
    EXPECT_TRUE(page.moonPictureDue());

    // Real-Time Astronomy: every tick rewrites the clock lines with seconds;
    // the distances follow only while the page is showing.
    AstronomyPage live(sky, settings24h(true));
    live.refresh({2003, 7, 7, 14, 30, 0, 0}, true, true);
    EXPECT_EQ(live.text(AstronomyLine::DateTime), "Monday, 7 July 2003 at 14:30:00");
    const QString moonDistance = live.text(AstronomyLine::MoonDistance);
    live.refresh({2003, 7, 7, 14, 30, 7, 0}, false, false);
    EXPECT_EQ(live.text(AstronomyLine::DateTime), "Monday, 7 July 2003 at 14:30:07");
    // Seven seconds add 7/86400 ≈ 0.000081 day to 2452828.104167.
    EXPECT_EQ(live.text(AstronomyLine::JulianDate), "Julian Date: 2452828.104248");
    EXPECT_EQ(live.text(AstronomyLine::MoonDistance), moonDistance);
    live.refresh({2003, 7, 7, 14, 30, 8, 0}, false, true);
    EXPECT_NE(live.text(AstronomyLine::MoonDistance), moonDistance);
    // Switched off, the line loses its seconds at once.
    live.setRealTime(false, {2003, 7, 7, 14, 30, 9, 0});
    EXPECT_EQ(live.text(AstronomyLine::DateTime), "Monday, 7 July 2003 at 14:30");
    live.refresh({2003, 7, 7, 14, 30, 10, 0}, false, true);
    // 0.104259 is the value for 14:30:08, written by the last real-time refresh. Without real
    // time, a tick inside the minute rewrites nothing, so the :10 refresh leaves it.
    EXPECT_EQ(live.text(AstronomyLine::JulianDate), "Julian Date: 2452828.104259");

    // The orbital lines move on once their instant has passed.
    AstronomyPage nearPerigee(sky, settings24h());
    // At 22:05:00 the perigee of 22:05 and some seconds still counts as next. A minute later, even
    // with both flags false, the line moves to the following perigee.
    nearPerigee.refresh({2003, 7, 10, 22, 5, 0, 0}, true, true);
    const QString perigee = nearPerigee.text(AstronomyLine::Perigee);
    EXPECT_TRUE(perigee.startsWith("Next Perigee: Thu, 10 July 2003 at 22:05:")) << perigee.toStdString();
    nearPerigee.refresh({2003, 7, 10, 22, 6, 0, 0}, false, false);
    EXPECT_TRUE(nearPerigee.text(AstronomyLine::Perigee).startsWith("Next Perigee: Wed, 6 August 2003"))
        << nearPerigee.text(AstronomyLine::Perigee).toStdString();
}

TEST_F(AstronomyPageTest, PolarDayAndNight)
{
    struct Case {
        const char* name;
        worldtime::HomeLocation home;
        DateTimeParts now;
        const char* sunTimes;
        const char* twilightPattern;
    };
    // At midsummer Tromso keeps the Sun up, so both twilight times read N/A and no civil twilight
    // length is given. At midwinter a civil twilight length still appears. Further north,
    // Longyearbyen gets none.
    const Case kCases[] = {
        {"Tromso, midsummer", kTromso, {2003, 6, 21, 12, 0, 0, 0}, "The Sun is constantly above the horizon!",
         "^Twilight Start: N/A, Twilight End: N/A$"},
        // The Sun stays below the horizon but civil twilight comes at noon.
        {"Tromso, midwinter", kTromso, {2003, 12, 21, 12, 0, 0, 0}, "The Sun is constantly below the horizon!",
         "^Twilight Start: N/A, Civil Twilight: \\(\\d+h \\d+m\\), Twilight End: N/A$"},
        {"Longyearbyen, midwinter", kLongyearbyen, {2003, 12, 21, 12, 0, 0, 0},
         "The Sun is constantly below the horizon!", "^Twilight Start: N/A, Twilight End: N/A$"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const HomeSky sky(s_library, c.home, worldtime::DaylightMode::Automatic);
        AstronomyPage page(sky, settings24h());
        page.refresh(c.now, true, true);
        EXPECT_EQ(page.text(AstronomyLine::SunTimes), c.sunTimes);
        EXPECT_EQ(page.text(AstronomyLine::SunAzimuths), "Azimuth at rise: N/A, Azimuth at set: N/A");
        EXPECT_TRUE(QRegularExpression(c.twilightPattern).match(page.text(AstronomyLine::Twilight)).hasMatch())
            << page.text(AstronomyLine::Twilight).toStdString();
        // With no rise or set, the transit line is left empty rather than filled with N/A.
        EXPECT_TRUE(page.text(AstronomyLine::SunTransit).isEmpty());
        // The rest of the page is still there.
        EXPECT_TRUE(page.text(AstronomyLine::MoonTimes).contains("Moon")) << page.text(AstronomyLine::MoonTimes).toStdString();
        EXPECT_FALSE(page.text(AstronomyLine::NextPhase).isEmpty());
    }
}

TEST_F(AstronomyPageTest, MoonAgeAndPhasesOnTheHomeClock)
{
    // The new moon of 29 June 2003 came at 18:39 UT, 19:39 on London's
    // summer clock: seven minutes later the Moon is seven minutes old.
    const HomeSky london(s_library, kLondon, worldtime::DaylightMode::Automatic);
    // 18:39 UT plus the summer hour is 19:39, so at 19:46 the span is 0 days, 0 hours, 7 minutes.
    EXPECT_EQ(MoonAge(london, {2003, 6, 29, 19, 46, 0, 0}), (MoonAgeSpan{0, 0, 7}));
    // A minute before it: since the new moon of 31 May 2003, 04:20 UT.
    EXPECT_EQ(MoonAge(london, {2003, 6, 29, 19, 38, 0, 0}), (MoonAgeSpan{29, 14, 18}));

    // A transit at 00:46 leads the day: the Moon then stands due south.
    const std::optional<MoonTimesTexts> january = MoonTimesText(london, {2003, 1, 19}, true, false);
    ASSERT_TRUE(january.has_value());
    EXPECT_EQ(january->longForm, "Transit: 00:46, Moonset: 09:05, Moonrise: 17:31");
    EXPECT_TRUE(january->transitShown);

    // Index 1 is July's full moon. Automatic mode shows it at 20:21, one hour past the 19:21 that
    // None leaves as the module gave it.
    const std::optional<MonthPhases> july = london.phases(7, 2003, true);
    ASSERT_TRUE(july.has_value());
    ASSERT_EQ(july->phases.size(), 4u);
    EXPECT_EQ(july->phases[1], (ClockPhase{FullMoon, {2003, 7, 13}, 20, 21}));
    ASSERT_TRUE(july->next.has_value());
    EXPECT_EQ(july->next->date, (platform::CivilDate{2003, 8, 5}));
    // Without daylight saving the module's standard times stand.
    const HomeSky never(s_library, kLondon, worldtime::DaylightMode::None);
    EXPECT_EQ(never.phases(7, 2003, true)->phases[1], (ClockPhase{FullMoon, {2003, 7, 13}, 19, 21}));

    // Slot 5 falls on 7 January 2004, past the December asked for. The twelve-hour form gives
    // "08:37 pm".
    const MoonPhaseSlots shown = MoonPhaseDisplayB(london.phaseSource(false), 12, 2003, false);
    EXPECT_EQ(shown[0].lines[3], "2003  at  08:37 pm");
    EXPECT_EQ(shown[5].date, (platform::CivilDate{2004, 1, 7}));
}

TEST(PhasesOnClock, AnHourAddedAt23MovesThePhaseToTheNextDay)
{
    // The two phases and next are filled by hand, so no module is needed. July lies inside the
    // European rule's March-to-October span, so each gets the summer hour.
    OzMoonPhasesResult r{};
    r.count = 2;
    r.phases[0] = {FullMoon, 13, 7, 2003, 19, 21, "19:21"};
    r.phases[1] = {NewMoon, 31, 7, 2003, 23, 53, "23:53"};
    r.next = {FirstQuarter, 5, 8, 2003, 7, 28, "07:28"};
    const MonthPhases m = PhasesOnClock(r, kEuropeanRule, worldtime::DaylightMode::Automatic);
    ASSERT_EQ(m.phases.size(), 2u);
    EXPECT_EQ(m.phases[0], (ClockPhase{FullMoon, {2003, 7, 13}, 20, 21}));
    // 23:53 plus an hour crosses midnight, so the new moon moves to 00:53 on 1 August. With None
    // it stays on 31 July at 23:53.
    EXPECT_EQ(m.phases[1], (ClockPhase{NewMoon, {2003, 8, 1}, 0, 53}));
    EXPECT_EQ(m.next, (ClockPhase{FirstQuarter, {2003, 8, 5}, 8, 28}));
    EXPECT_EQ(PhasesOnClock(r, kEuropeanRule, worldtime::DaylightMode::None).phases[1], (ClockPhase{NewMoon, {2003, 7, 31}, 23, 53}));

    // The phase after 31 July then reads as the next: 1 August.
    const NextPhaseTexts next = NextPhaseText(1, m, {2003, 7, 31}, 23, 59, true);
    EXPECT_EQ(next.line, "Next Phase - New Moon: Fri, 1 Aug at 00:53");
}

TEST(HomeLocation, ReadsTheMemorisedHomeWithItsZoneOrSaysWhyNot)
{
    QTemporaryDir dir;
    // An empty string back means the factory Data tree was copied into the temporary folder.
    ASSERT_EQ(platform::copyTreeMissing(QStringLiteral(ORVANE_FACTORY_HOME) + "/Data", dir.path() + "/Data"), QString());
    const worldtime::HomeLocationRead read = worldtime::ReadHomeLocation(dir.path());
    ASSERT_TRUE(read.home.has_value()) << read.error.toStdString();
    EXPECT_EQ(read.problem, worldtime::HomeLocationProblem::None);
    EXPECT_EQ(read.home->record.City, "London");
    EXPECT_NEAR(read.home->latitudeNorthDeg(), 51.51, 1e-9);
    EXPECT_NEAR(read.home->longitudeWestDeg(), 0.13, 1e-9);
    EXPECT_EQ(read.home->utcOffsetHours(), 0);
    // 30 March is day 31 + 28 + 30 = 89. 26 October is day 273 + 26 = 299, counting 1 January as
    // day 1.
    EXPECT_EQ(read.home->dstDaysIn(2003), (worldtime::DSTDays{89, 299})); // 30 March, 26 October

    // The backslash path is resolved inside the folder. Removing the zone file then gives
    // ZonesMissing, with that path reported.
    const QString zones = platform::resolvePath(dir.path(), "Data\\TimeZones.TXT");
    ASSERT_TRUE(QFile::remove(zones));
    const worldtime::HomeLocationRead noZones = worldtime::ReadHomeLocation(dir.path());
    EXPECT_FALSE(noZones.home.has_value());
    EXPECT_EQ(noZones.problem, worldtime::HomeLocationProblem::ZonesMissing);
    EXPECT_EQ(noZones.path, zones);

    const QString memorised = platform::resolvePath(dir.path(), "Data\\Memorised Locations.TXT");
    QFile file(memorised);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The zone file is still gone, yet a memorised file with these bytes reports NoHome. A problem
    // with the memorised file is reported ahead of the missing zones.
    file.write("0\r\n\r\n");
    file.close();
    EXPECT_EQ(worldtime::ReadHomeLocation(dir.path()).problem, worldtime::HomeLocationProblem::NoHome);
    ASSERT_TRUE(QFile::remove(memorised));
    const worldtime::HomeLocationRead none = worldtime::ReadHomeLocation(dir.path());
    EXPECT_EQ(none.problem, worldtime::HomeLocationProblem::MemorisedMissing);
    EXPECT_EQ(none.path, memorised);
}

namespace {

// What a screen reader hears for the live Moon picture.
TEST(MoonPictureDescription, PhaseAndLitPart)
{
    // The cases sit on the boundaries. 0.4 % and even -3 % read as a new moon at 0 %. 99.6 %
    // rounds to 100 % as full. 50.3 % waxing and 49 % waning read as quarters, while 20 % and 82.2
    // % fall in the crescent and gibbous bands.
    const struct {
        bool waxing;
        double percent;
        const char* said;
    } cases[] = {
        {true, 0.4, "New moon, 0 % lit"},       {true, 20, "Waxing crescent, 20 % lit"},
        {true, 50.3, "First quarter, 50 % lit"}, {true, 82.2, "Waxing gibbous, 82 % lit"},
        {false, 99.6, "Full moon, 100 % lit"},   {false, 70, "Waning gibbous, 70 % lit"},
        {false, 49, "Last quarter, 49 % lit"},   {false, 12, "Waning crescent, 12 % lit"},
        {false, -3, "New moon, 0 % lit"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoonPictureDescription({c.waxing, 0.0, c.percent}), c.said) << c.percent;
}

} // namespace
