// orvane-cli astro, moonphases and moonimage on a copy of the shipped
// program folder (home: London).

#include "cli_runner.h"
#include "factory_home.h"

#include "platform/program_folder.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class AstroPageCli : public FactoryHomeTest {};

QStringList linesOf(const QString& out)
{
    QStringList lines = out.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

TEST_F(AstroPageCli, PrintsTheAstronomyPageAtAFixedMoment)
{
    const CliRun r = runCli(at("2003-07-07 14:30:00", {"astro", "--12h", "--distance-unit", "1", "--twilight", "1"}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 23) << r.out.toStdString();
    EXPECT_EQ(lines[0], "Monday, 7 July 2003 at 2:30 pm");
    EXPECT_EQ(lines[1], "Week: 28, Days Gone: 188, Days Left: 177; Star Sign: Cancer");
    EXPECT_EQ(lines[2], QString::fromUtf8("London, England [51.51° N, 0.13° W], TZ: +00.00, DST: Active"));
    EXPECT_TRUE(lines[3].startsWith("Sunrise: 4:5")) << lines[3].toStdString();
    EXPECT_TRUE(lines[5].contains(", Nautical Twilight: (")) << lines[5].toStdString();
    EXPECT_TRUE(lines[10].endsWith(" kilometres")) << lines[10].toStdString();
    EXPECT_EQ(lines[14], "Age of Moon: 7 days 18 hours 51 mins ");
    EXPECT_EQ(lines[18], "Current Phase: First Quarter");
    EXPECT_EQ(lines[22], "Next Phase - Full Moon:  Sun,  13  Jul  at  8:21 pm");
    for (const QString& l : lines)
        EXPECT_FALSE(l.isEmpty());

    int code = -1;
    const QJsonObject o = runCliJson(at("2003-07-07 14:30:00", {"astro", "--24h"}), &code);
    ASSERT_EQ(code, 0);
    const QJsonArray json = o["lines"].toArray();
    ASSERT_EQ(json.size(), 23);
    EXPECT_EQ(json[0].toObject()["top"].toInt(), 4);
    EXPECT_EQ(json[0].toObject()["text"].toString(), "Monday, 7 July 2003 at 14:30");
    EXPECT_EQ(json[22].toObject()["top"].toInt(), 384);
    EXPECT_TRUE(o["moonPicture"].toObject()["waxing"].toBool());
}

TEST_F(AstroPageCli, RefusesBadOptionsAndAMissingHome)
{
    EXPECT_EQ(runCli(at("2003-07-07 14:30:00", {"astro", "--24h", "--12h"})).exitCode, 2);
    EXPECT_EQ(runCli(at("2003-07-07 14:30:00", {"astro", "--distance-unit", "4"})).exitCode, 2);
    EXPECT_EQ(runCli(at("2003-07-07 14:30:00", {"astro", "--twilight", "x"})).exitCode, 2);

    ASSERT_TRUE(QFile::remove(platform::resolvePath(m_dir.path(), "Data\\TimeZones.TXT")));
    const CliRun missing = runCli(at("2003-07-07 14:30:00", {"astro"}));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith("OV File missing!")) << missing.err.toStdString();
    EXPECT_TRUE(missing.err.contains("TimeZones.TXT"));
}

TEST_F(AstroPageCli, MoonPhasesMonthAndYearViews)
{
    const CliRun month = runCli(at("2003-07-07 14:30:00", {"moonphases", "2003-12", "--24h"}));
    ASSERT_EQ(month.exitCode, 0) << month.err.toStdString();
    const QStringList lines = linesOf(month.out);
    ASSERT_EQ(lines.size(), 15 * 4 + 14); // four lines a slot, a blank line between slots
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"Full Moon: ", "Mon", "08  Dec", "2003  at  20:37"}));
    EXPECT_EQ(lines.mid(20, 4), (QStringList{"", "", "", ""})); // slot 5: December has four phases
    EXPECT_EQ(lines.mid(25, 4), (QStringList{"Full Moon: ", "Wed", "07  Jan", "2004  at  15:40"}));

    int code = -1;
    const QJsonObject year = runCliJson(at("2003-07-07 14:30:00", {"moonphases", "2003-01", "--year-view"}), &code);
    ASSERT_EQ(code, 0);
    const QJsonArray slotList = year["slots"].toArray();
    ASSERT_EQ(slotList.size(), 15);
    QStringList dates;
    for (const QJsonValue& v : slotList)
        dates << v.toObject()["date"].toString();
    EXPECT_EQ(dates, (QStringList{"2003-01-18", "2003-02-16", "2003-03-18", "2003-04-16", "",
                                  "2003-05-16", "2003-06-14", "2003-07-13", "2003-08-12", "",
                                  "2003-09-10", "2003-10-10", "2003-11-09", "2003-12-08", ""}));
    EXPECT_EQ(slotList[4].toObject()["picture"].toString(), "Backgrounds/MOON5.BMP");

    EXPECT_EQ(runCli(at("2003-07-07 14:30:00", {"moonphases", "2003-12-01"})).exitCode, 2);
}

TEST_F(AstroPageCli, WritesTheMoonPicture)
{
    const QString out = QDir(m_dir.path()).filePath("moon.png");
    const CliRun r = runCli(at("2003-07-07 14:30:00", {"moonimage", "--percent", "20", "--tilt", "23.75", "--waning",
                                                       "--out", out}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QImage image(out);
    ASSERT_EQ(image.size(), QSize(102, 102));
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0x252563u); // the sky in the turned corner

    EXPECT_EQ(runCli(at("2003-07-07 14:30:00", {"moonimage", "--percent", "101", "--tilt", "0", "--out", out})).exitCode, 2);
    EXPECT_EQ(runCli(at("2003-07-07 14:30:00", {"moonimage", "--percent", "50", "--tilt", "0"})).exitCode, 2);
    ASSERT_TRUE(QFile::remove(platform::resolvePath(m_dir.path(), "Moons\\Rightmoon.bmp")));
    const CliRun missing = runCli(at("2003-07-07 14:30:00", {"moonimage", "--percent", "50", "--tilt", "0", "--out", out}));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("Rightmoon.bmp")) << missing.err.toStdString();
}

TEST_F(AstroPageCli, LoadsNoModulePlantedInTheDataFolder)
{
    const QString marker = m_dir.filePath("planted-module-ran");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVANE_PLANTED_MODULE_PATH), m_dir.filePath("ZIZIV_OZ_32B.so")));
    qputenv("ORVANE_PLANTED_MARKER", QFile::encodeName(marker));
    const CliRun r = runCli(at("2003-07-07 14:30:00", {"astro"}));
    qunsetenv("ORVANE_PLANTED_MARKER");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Sunrise")) << r.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(marker));
}
