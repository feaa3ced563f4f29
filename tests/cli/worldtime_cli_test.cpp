// orvane-cli's location commands on a copy of the shipped program folder.

#include "cli_runner.h"
#include "factory_home.h"

#include "platform/ini_file.h"
#include "platform/program_folder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class WorldtimeCli : public FactoryHomeTest {};

} // namespace

TEST_F(WorldtimeCli, ListsRegionsAndShowsARecord)
{
    int code = -1;
    // runCliJson parses standard output as JSON and stores the exit code in code.
    const QJsonObject uk = runCliJson(withHome({"locations", "United Kingdom"}), &code);
    ASSERT_EQ(code, 0);
    EXPECT_GE(uk["cities"].toArray().size(), 30);
    EXPECT_TRUE(uk["cities"].toArray().contains(QJsonValue("Edinburgh")));

    const CliRun london = runCli(withHome({"location", "10", "1"}));
    ASSERT_EQ(london.exitCode, 0) << london.err.toStdString();
    EXPECT_TRUE(london.out.startsWith("City: London\nCountry: England\n"));
    // Coordinates print with two decimals and a hemisphere letter, with the degree sign in UTF-8.
    EXPECT_TRUE(london.out.endsWith(QString::fromUtf8("London, England [51.51° N, 0.13° W]\n")));
}

TEST_F(WorldtimeCli, DstShowsTheRuleDaysAndTheClockHour)
{
    int code = -1;
    const QJsonObject spring = runCliJson({"dst", "--rule", "0 6 3 0 6 10", "2003-03-30", "2"}, &code);
    ASSERT_EQ(code, 0);
    // The days are one-based days of the year: 30 March 2003 is day 89 and 26 October 2003 is day
    // 299.
    EXPECT_EQ(spring["start"].toInt(), 89);
    EXPECT_EQ(spring["end"].toInt(), 299);
    // The clock hour 2 on the switching day is reported as 3.
    EXPECT_EQ(spring["hour"].toInt(), 3);
    const QJsonObject newYear = runCliJson({"dst", "--rule", "none", "2003-12-31", "23", "--mode", "1"});
    // Hour 23 on the last day of the year, in mode 1, moves over into 2004-01-01 and sets "moved".
    EXPECT_EQ(newYear["date"].toString(), "2004-01-01");
    EXPECT_TRUE(newYear["moved"].toBool());
    // Exit code 2 marks a usage error: a rule of three numbers, and an hour of 24 below it.
    EXPECT_EQ(runCli({"dst", "--rule", "0 6 3", "2003-03-30", "2"}).exitCode, 2);
    EXPECT_EQ(runCli({"dst", "--rule", "none", "2003-03-30", "24"}).exitCode, 2);
}

TEST_F(WorldtimeCli, HomeSetUsesAMemorisedPlaceOrRefuses)
{
    const CliRun again = runCli(withHome({"home-set", "10", "1"}));
    // Choosing the current home again fails with exit code 1 and a message, not a usage error.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("already the default home location!")) << again.err.toStdString();

    const CliRun tokyo = runCli(withHome({"home-set", "Memorised Locations", "7"}));
    ASSERT_EQ(tokyo.exitCode, 0) << tokyo.err.toStdString();
    EXPECT_EQ(tokyo.out, QString::fromUtf8("New home location for Orvane chosen!\nTokyo, Japan [35.69° N, 139.69° E]\n"));
    // The place chosen with index 7 is reported as slot 8.
    EXPECT_TRUE(runCli(withHome({"location", "10", "7"})).out.contains("Slot: 8"));
    // Both settings files name the new home, so the window's next read of
    // either agrees with the other.
    const platform::IniFile ov600 = platform::IniFile::load(m_dir.filePath("OV600.INI"));
    const platform::IniFile schemes = platform::IniFile::load(m_dir.filePath("Data/SCHEMES.INI"));
    // Each of the four keys must read the same from OV600.INI [Settings] and SCHEMES.INI
    // [Location].
    for (const char* key : {"Location Code:", "Continent:", "Mem Location:", "Mem Continent:"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(ov600.readString("Settings", key), schemes.readString("Location", key));
    }

    const CliRun notFavourite = runCli(withHome({"home-set", "0", "0"}));
    EXPECT_EQ(notFavourite.exitCode, 1);
    EXPECT_TRUE(notFavourite.err.contains("is not in your favourites!"));
}

TEST_F(WorldtimeCli, MissingRegionFileStopsWithTheProgramsMessage)
{
    ASSERT_TRUE(QFile::remove(m_dir.filePath("Data/UK.TXT")));
    const CliRun r = runCli(withHome({"locations", "0"}));
    EXPECT_EQ(r.exitCode, 1);
    // The message keeps the space before its line break.
    EXPECT_TRUE(r.err.startsWith("OV File missing! \n")) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith("UK.TXT\nPlease re-install Orvane\n"));
}

TEST_F(WorldtimeCli, ClocksShowTheEightPlacesAtAFixedMoment)
{
    int code = -1;
    // The seconds of --now are dropped: 10:58:30 shows as 10:58 in the times below.
    const QJsonObject o = runCliJson(withHome({"--now", "2026-12-12 10:58:30", "clocks"}), &code);
    ASSERT_EQ(code, 0);
    const QJsonArray places = o["places"].toArray();
    ASSERT_EQ(places.size(), 8);
    // A place that is not found stays an empty object, so its expectations fail instead of
    // crashing.
    QJsonObject london, sydney;
    for (const QJsonValue& p : places) {
        if (p["caption"].toString() == "London, England")
            london = p.toObject();
        if (p["caption"].toString() == "Sydney, Australia")
            sydney = p.toObject();
    }
    EXPECT_EQ(london["difference"].toString(), "0 hrs 0 mins");
    EXPECT_EQ(london["dateTime"].toString(), "Sat 12 Dec 2026, 10:58");
    EXPECT_EQ(london["dayState"].toString(), "day");
    // Only the hour and the tens of minutes of sunrise are pinned down.
    EXPECT_TRUE(london["sunLine"].toString().startsWith("07:5"));
    EXPECT_TRUE(london["sunrise"].toString().startsWith("2026-12-12T07:5")) << london["sunrise"].toString().toStdString();
    EXPECT_TRUE(london["sunrise"].toString().endsWith("+00:00"));
    EXPECT_EQ(london["time"].toString(), "2026-12-12T10:58:00+00:00");
    EXPECT_EQ(london["zoneCaption"].toString(), "TZ: +00.00, 0 miles");
    // Sydney keeps summer time in December: 11 hours ahead, evening.
    EXPECT_TRUE(sydney["inDst"].toBool());
    EXPECT_EQ(sydney["time"].toString(), "2026-12-12T21:58:00+11:00");
    EXPECT_EQ(sydney["offsetSeconds"].toInt(), 11 * 3600);
    EXPECT_EQ(sydney["difference"].toString(), "+11 hrs 0 mins");
    EXPECT_EQ(sydney["dateTime"].toString(), "Sat 12 Dec 2026, 21:58");
    EXPECT_EQ(sydney["dayState"].toString(), "night");
    EXPECT_EQ(sydney["difHour"].toInt(), 11);
    // The caption shows the standard offset of +10.00, while the time above carries +11:00 with
    // summer time.
    EXPECT_TRUE(sydney["zoneCaption"].toString().startsWith("TZ: +10.00, 105"));
}

TEST_F(WorldtimeCli, ClocksAndTheHomeOfADamagedMemorisedFileAreSaid)
{
    // No places at all: the clocks say so; the home commands use Greenwich
    // and say that too.
    QFile file(m_dir.filePath("Data/Memorised Locations.TXT"));
    // Overwriting the memorised places with unreadable bytes leaves the file with no usable
    // places.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("\x01\xfe garbage");
    file.close();
    const CliRun clocks = runCli(withHome({"--now", "2026-12-12 10:58:30", "clocks"}));
    EXPECT_EQ(clocks.exitCode, 0);
    EXPECT_TRUE(clocks.err.endsWith("Memorised Locations.TXT holds no places\n")) << clocks.err.toStdString();
    const CliRun astro = runCli(withHome({"--now", "2003-07-07 14:30:00", "astro"}));
    EXPECT_EQ(astro.exitCode, 0);
    EXPECT_TRUE(astro.err.contains("Greenwich, England is used as home")) << astro.err.toStdString();
}
