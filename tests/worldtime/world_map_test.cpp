// The day/night world map: the sampling walk and its calls, the even
// columns between sampled ones, smoothing, which colours are darkened, and
// the whole map at an equinox with the built astronomy module.

#include "astro/astro_library.h"
#include "worldtime/world_map.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using namespace worldtime;

namespace {

// Records every question and answers from a rule.
struct CountingSampler {
    explicit CountingSampler(std::function<bool(int, int)> r) : rule(std::move(r)) {}
    std::function<bool(int, int)> rule;
    std::map<int, std::vector<int>> latitudesByLongitude;
    int calls = 0;
    SunUpSampler sampler()
    {
        return [this](int lat, int lon) {
            ++calls;
            latitudesByLongitude[lon].push_back(lat);
            return rule(lat, lon);
        };
    }
};

// The first row (from 2) whose state differs from the row above; 0 when none.
int firstChange(const DayGrid& g, int column)
{
    for (int r = 2; r <= kDayGridRows; ++r)
        if (g.day(column, r) != g.day(column, r - 1))
            return r;
    return 0;
}

const astro::AstroLibrary& module()
{
    static astro::AstroLibrary* library = [] {
        auto* lib = new astro::AstroLibrary;
        (void)lib->loadFile(QStringLiteral(ORVANE_ASTRO_MODULE_PATH));
        return lib;
    }();
    return *library;
}

} // namespace

TEST(WorldMap, AColumnWithoutChangeMakesOnlyItsTwentyOneSamples)
{
    CountingSampler s([](int, int) { return true; });
    const DayGrid g = SampleDayGrid(s.sampler());
    EXPECT_EQ(s.calls, 181 * 21);
    ASSERT_EQ(s.latitudesByLongitude.size(), 181u); // 180 W, 178 W, ... 180 E
    const std::vector<int> walk = {90, 81, 72, 63, 54, 45, 36, 27, 18, 9, 0,
                                   -9, -18, -27, -36, -45, -54, -63, -72, -81, -90};
    for (const auto& [lon, lats] : s.latitudesByLongitude) {
        SCOPED_TRACE(lon);
        EXPECT_EQ(lon % 2, 0);
        EXPECT_EQ(lats, walk);
    }
    for (int c = 1; c <= kDayGridColumns; ++c)
        for (int r = 1; r <= kDayGridRows; ++r)
            ASSERT_TRUE(g.day(c, r)) << c << "," << r;
}

TEST(WorldMap, TheFirstChangeIsRefinedDegreeByDegree)
{
    // Day south of 40 N everywhere: the walk meets the change at 36 N.
    CountingSampler s([](int lat, int) { return lat <= 40; });
    const DayGrid g = SampleDayGrid(s.sampler());
    const std::vector<int> walk = {90, 81, 72, 63, 54, 45, 36, 37, 38, 39, 40, 41, 42, 43, 44};
    EXPECT_EQ(s.latitudesByLongitude.at(0), walk);
    EXPECT_EQ(s.calls, 181 * 15);
    for (const int c : {1, 2, 181, 360, 361}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(firstChange(g, c), 51); // row 51 is 40 N
        EXPECT_TRUE(g.day(c, kDayGridRows));
    }
}

TEST(WorldMap, EvenColumnsSplitAtTheRoundedMeanBoundary)
{
    // Night north of a latitude that depends on the column: the boundary
    // row of sampled column i is `rowOf[i]`.
    const std::map<int, int> rowOf = {{1, 10}, {3, 11}, {5, 14}, {7, 12}, {9, 12}};
    CountingSampler s([&](int lat, int lon) {
        const int column = 181 - lon;
        const auto it = rowOf.find(column);
        const int boundary = it == rowOf.end() ? 60 : it->second;
        return lat <= 91 - boundary;
    });
    const DayGrid g = SampleDayGrid(s.sampler());
    for (const auto& [column, row] : rowOf)
        EXPECT_EQ(firstChange(g, column), row) << column;
    EXPECT_EQ(firstChange(g, 2), 10); // (10 + 11) / 2 = 10.5: to the even 10
    EXPECT_EQ(firstChange(g, 4), 12); // (11 + 14) / 2 = 12.5: to the even 12
    EXPECT_EQ(firstChange(g, 6), 13); // (14 + 12) / 2 = 13
    EXPECT_EQ(firstChange(g, 8), 12);
    EXPECT_EQ(firstChange(g, 10), 36); // (12 + 60) / 2
}

TEST(WorldMap, ASouthPoleAloneInDaylightDoesNotStripeTheNight)
{
    // The Sun just south of the equator: the south pole sees it, the north
    // pole does not, so night-side columns change state only at their last
    // row. West of them (120 W and beyond) a band of columns is lit south of
    // 45 N, so that a boundary row from there is at hand.
    CountingSampler s([](int lat, int lon) {
        if (lon >= 120)
            return lat <= 45;
        return lat == -90 || std::abs(lon) < 90;
    });
    const DayGrid g = SampleDayGrid(s.sampler());
    // Even columns inside the night side (119 W is the one beside the lit
    // band): night from pole to pole, not lit from row 46 down.
    for (int c = 64; c <= 90; c += 2) {
        SCOPED_TRACE(c);
        for (int r = 1; r <= 180; ++r)
            ASSERT_FALSE(g.day(c, r)) << r;
    }
    for (int c = 100; c <= 260; ++c)
        EXPECT_TRUE(g.day(c, 91)) << c;
}

TEST(WorldMap, SmoothingRemovesSpecksAndKeepsEdges)
{
    DayGrid grid;
    for (int c = 1; c <= kDayGridColumns; ++c)
        for (int r = 1; r <= kDayGridRows; ++r)
            grid.set(c, r, c > 180);
    PixelDayGrid pixels = StretchDayGrid(grid, kMapWidth, kMapHeight);
    ASSERT_EQ(pixels.day.size(), std::size_t{kMapWidth * kMapHeight});
    EXPECT_FALSE(pixels.at(283, 200)); // column 180 still night
    EXPECT_TRUE(pixels.at(284, 200));  // 284 * 360 / 567 = 180.3: column 181
    pixels.day[100 * kMapWidth + 50] = 1; // a speck of day in the night
    pixels.day[300 * kMapWidth + 400] = 0; // a speck of night in the day
    MedianSmooth(pixels);
    EXPECT_FALSE(pixels.at(50, 100));
    EXPECT_TRUE(pixels.at(400, 300));
    EXPECT_FALSE(pixels.at(283, 200));
    EXPECT_TRUE(pixels.at(284, 200));
}

TEST(WorldMap, OnlyPureSeaAndLandAreDarkened)
{
    const QRgb colours[] = {qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(0, 0, 0),  qRgb(255, 255, 255),
                            qRgb(0, 0, 254), qRgb(1, 255, 0), qRgb(255, 0, 0), qRgb(0, 255, 255)};
    QImage map(kMapWidth, kMapHeight, QImage::Format_RGB32);
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x)
            map.setPixel(x, y, colours[(x + y) % 8]);

    const QImage night = DayNightMap(map, [](int, int) { return false; });
    const QImage day = DayNightMap(map, [](int, int) { return true; });
    ASSERT_EQ(night.size(), map.size());
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x) {
            const QRgb before = map.pixel(x, y) & 0xFFFFFF;
            const QRgb expected = before == 0x0000FF ? 0x000080u : before == 0x00FF00 ? 0x008000u : before;
            ASSERT_EQ(night.pixel(x, y) & 0xFFFFFF, expected) << x << "," << y;
            ASSERT_EQ(day.pixel(x, y) & 0xFFFFFF, before) << x << "," << y;
        }
    // Nothing to shade without a picture, and nothing is asked.
    int calls = 0;
    EXPECT_TRUE(DayNightMap(QImage(), [&](int, int) { return ++calls > 0; }).isNull());
    EXPECT_EQ(calls, 0);
}

TEST(WorldMap, EquinoxAtNoonUtcCentresTheNightOnLongitude180)
{
    ASSERT_TRUE(module().loaded());
    // 21 March 2003 12:00 UTC, the day after the March equinox (01:00 UTC).
    const std::optional<double> jd = module().gregToJul(3, 2003, 21.5);
    ASSERT_TRUE(jd);
    const DayGrid g = SampleDayGrid(LibrarySunSampler(module(), *jd, 0.0, false));
    // Along the equator (row 91): the night's two edges, as longitudes west.
    std::vector<int> nightLongitudes;
    for (int c = 1; c <= 360; ++c)
        if (!g.day(c, 91))
            nightLongitudes.push_back(LongitudeOfColumn(c));
    ASSERT_FALSE(nightLongitudes.empty());
    // The night spans 180 W down to about 90 W and 180 E up to about 90 E.
    int westEdge = 180, eastEdge = -180;
    for (const int lon : nightLongitudes) {
        if (lon > 0)
            westEdge = std::min(westEdge, lon);
        else
            eastEdge = std::max(eastEdge, lon);
    }
    EXPECT_NEAR(westEdge, 90, 3);
    EXPECT_NEAR(eastEdge, -90, 3);
    // Centre of the night: half-way round from the middle of the day.
    EXPECT_NEAR((westEdge + (360 + eastEdge)) / 2.0, 180.0, 3.0);
    EXPECT_NEAR(nightLongitudes.size(), 180u, 4u);

    // The same on the shipped picture: the Pacific at the edges is dark, the
    // Gulf of Guinea at the centre is not.
    const QImage map = LoadWorldMap(QStringLiteral(ORVANE_FACTORY_HOME));
    ASSERT_EQ(map.size(), QSize(kMapWidth, kMapHeight));
    const QImage shaded = DayNightMap(map, LibrarySunSampler(module(), *jd, 0.0, false));
    EXPECT_EQ(shaded.pixel(5, 203) & 0xFFFFFF, 0x000080u);
    EXPECT_EQ(shaded.pixel(561, 203) & 0xFFFFFF, 0x000080u);
    EXPECT_EQ(shaded.pixel(283, 203) & 0xFFFFFF, 0x0000FFu);
}

TEST(WorldMap, AFailingModuleLeavesThePlainMap)
{
    const astro::AstroLibrary unloaded;
    const SunUpSampler sampler = LibrarySunSampler(unloaded, 2452720.0, 0.0, false);
    EXPECT_TRUE(sampler(0, 0));
    EXPECT_TRUE(sampler(-90, 180));
}

// The map's moment: the home's zone gives its offset at the very minute,
// the change of clocks included; without a zone, or in the "always" and
// "never" modes, the record's offset and the rule's flag stand.
TEST(WorldMap, HomeOffsetComesFromItsZoneAtTheMoment)
{
    const PlaceZone london(QStringLiteral("Europe/London"));
    const PlaceZone newYork(QStringLiteral("America/New_York"));
    const PlaceZone chatham(QStringLiteral("Pacific/Chatham"));
    ASSERT_TRUE(london.valid() && newYork.valid() && chatham.valid());
    struct Case {
        const PlaceZone* zone;
        double standard;
        DaylightMode mode;
        QDateTime clock;
        bool ruleDst;
        HomeClockOffset expected;
    } const cases[] = {
        {&london, 0, DaylightMode::Automatic, QDateTime(QDate(1970, 1, 1), QTime(12, 0)), false, {1, false}}, // British Standard Time
        {&newYork, -5, DaylightMode::Automatic, QDateTime(QDate(2027, 3, 14), QTime(1, 59)), false, {-5, false}},
        {&newYork, -5, DaylightMode::Automatic, QDateTime(QDate(2027, 3, 14), QTime(3, 0)), true, {-4, false}},
        // Chatham's summer time ends at 03:45 local: an hour the rule's 02:00 would miss.
        {&chatham, 12.75, DaylightMode::Automatic, QDateTime(QDate(2027, 4, 4), QTime(2, 30)), false, {13.75, false}},
        {&chatham, 12.75, DaylightMode::Automatic, QDateTime(QDate(2027, 4, 4), QTime(4, 0)), true, {12.75, false}},
        {&newYork, -5, DaylightMode::None, QDateTime(QDate(2027, 7, 1), QTime(12, 0)), false, {-5, false}},
        {&newYork, -5, DaylightMode::Manual, QDateTime(QDate(2027, 1, 1), QTime(12, 0)), true, {-5, true}},
        {nullptr, 0, DaylightMode::Automatic, QDateTime(QDate(1970, 1, 1), QTime(12, 0)), false, {0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock.toString(Qt::ISODate).toStdString());
        const PlaceZone none;
        EXPECT_EQ(HomeClockOffsetAt(c.zone ? *c.zone : none, c.standard, c.mode, c.clock, c.ruleDst), c.expected);
    }
}
