// orvane-cli worldmap and clockface on a copy of the shipped program
// folder (home: London): the day/night map and the analog clock as PNG
// pictures.

#include "cli_runner.h"
#include "factory_home.h"

#include "platform/program_folder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ClockCli : public FactoryHomeTest {
protected:
    QString out(const QString& name) const { return path(name); }
};

QRgb rgb(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

constexpr QRgb kNightSea = 0x000080;
constexpr QRgb kSea = 0x0000FF;
constexpr QRgb kTeal = 0x008080;

} // namespace

TEST_F(ClockCli, WorldMapAtTheEquinoxIsDarkOnTheFarSide)
{
    // 21 March 2003 12:00 in London is 12:00 UTC (summer time starts on 30 March).
    const QString png = out("equinox.png");
    const CliRun r = runCli(at("2003-03-21 12:00:00", {"worldmap", "--png", png}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("equinox.png: 567 x 407, night ")) << r.out.toStdString();
    const QImage map(png);
    ASSERT_EQ(map.size(), QSize(567, 407));
    EXPECT_EQ(rgb(map, 5, 203), kNightSea);   // the Pacific near 177 W
    EXPECT_EQ(rgb(map, 561, 203), kNightSea); // and near 176 E
    EXPECT_EQ(rgb(map, 283, 203), kSea);      // the Gulf of Guinea at noon

    // In July the London clock runs an hour ahead: 13:00 there is 12:00 UTC.
    int code = -1;
    const QJsonObject o = runCliJson(at("2003-07-07 13:00:00", {"worldmap", "--png", out("july.png")}), &code);
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(o["dstNow"].toBool());
    EXPECT_GT(o["moduleCalls"].toInt(), 181 * 9);
    EXPECT_NEAR(o["nightPercent"].toDouble(), 50.0, 3.0);
    const QImage july(out("july.png"));
    EXPECT_EQ(rgb(july, 5, 203), kNightSea);
    EXPECT_EQ(rgb(july, 283, 203), kSea);
    EXPECT_EQ(rgb(july, 283, 400), 0x008000u); // Antarctica in the polar night
    EXPECT_EQ(rgb(july, 283, 5), kSea);         // the Arctic in the polar day
}

TEST_F(ClockCli, WorldMapRefusesBadCallsAndAMissingPicture)
{
    expectUsageError(at("2003-03-21 12:00:00", {"worldmap"}));
    expectUsageError(at("2003-03-21 12:00:00", {"worldmap", "--png", out("x.png"), "extra"}));

    ASSERT_TRUE(QFile::remove(platform::resolvePath(m_dir.path(), "Backgrounds\\World Map 2.bmp")));
    const CliRun missing = runCli(at("2003-03-21 12:00:00", {"worldmap", "--png", out("x.png")}));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith("OV File missing!")) << missing.err.toStdString();
    EXPECT_TRUE(missing.err.contains("World Map 2.bmp"));
    EXPECT_FALSE(QFile::exists(out("x.png")));
}

TEST_F(ClockCli, ClockFaceShowsTheHandsAtNow)
{
    const QString png = out("face.png");
    int code = -1;
    const QJsonObject o = runCliJson(at("2003-07-07 03:00:45", {"clockface", "--png", png}), &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(o["time"].toString(), "03:00:45");
    const QImage face(png);
    ASSERT_EQ(face.size(), QSize(150, 150));
    EXPECT_EQ(rgb(face, 75 + 15, 75), kTeal); // hour hand to the right
    EXPECT_EQ(rgb(face, 75, 75 - 20), kTeal); // minute hand up
    EXPECT_EQ(rgb(face, 75 - 30, 75), 0u);    // second hand (45 s) to the left, a black line

    // On the 24-hour dial 18:00 points left; the size is chosen.
    ASSERT_EQ(runCli(at("2003-07-07 18:00:00", {"clockface", "--png", png, "--24", "--size", "200"})).exitCode, 0);
    const QImage dial24(png);
    ASSERT_EQ(dial24.size(), QSize(200, 200));
    EXPECT_EQ(rgb(dial24, 100 - 15, 100), kTeal);
    EXPECT_NE(rgb(dial24, 100, 100 + 20), kTeal); // not down, where 6 o'clock is on 12 hours
}

TEST_F(ClockCli, ClockFaceRefusesBadOptions)
{
    expectUsageError(at("2003-07-07 03:00:45", {"clockface"}));
    expectUsageError(at("2003-07-07 03:00:45", {"clockface", "--png", out("f.png"), "--size", "0"}));
    expectUsageError(at("2003-07-07 03:00:45", {"clockface", "--png", out("f.png"), "--size", "big"}));
    expectUsageError({"--now", "2003-07-07 25:00:00", "clockface", "--png", out("f.png")});
    EXPECT_FALSE(QFile::exists(out("f.png")));
}
