#include "personal/star_sign.h"
#include "personal/tips.h"

#include "calendar/calendar_arith.h"
#include "test_files.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace personal;

TEST(StarSign, FollowsTheTableInCommonAndLeapYears)
{
    struct Case {
        int year, dayOfYear;
        const char* sign;
    };
    const Case kCases[] = {
        {2003, 60, "Pisces"},     // 1 March
        {2004, 60, "Pisces"},     // 29 February
        {2003, 80, "Aries"},      // 21 March
        {2004, 80, "Pisces"},     // 20 March
        {2004, 81, "Aries"},      // 21 March
        {2003, 356, "Capricorn"}, // 22 December
        {2003, 355, "Sagittarius"},
        {2004, 356, "Sagittarius"}, // 21 December
        {2004, 357, "Capricorn"},
        {2004, 366, "Capricorn"},
        {2003, 1, "Capricorn"},
        {2003, 20, "Capricorn"},
        {2003, 21, "Aquarius"},
        {2003, 0, ""},
        {2003, 366, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.dayOfYear);
        EXPECT_EQ(StarSign(c.year, c.dayOfYear), c.sign);
    }
    // The calendar dates of the table hold in both kinds of year.
    struct Start {
        int month, day;
        const char* sign;
    };
    const Start kStarts[] = {{1, 21, "Aquarius"}, {2, 20, "Pisces"},  {3, 21, "Aries"},      {4, 21, "Taurus"},
                             {5, 22, "Gemini"},   {6, 22, "Cancer"},  {7, 24, "Leo"},        {8, 24, "Virgo"},
                             {9, 24, "Libra"},    {10, 24, "Scorpio"}, {11, 23, "Sagittarius"}, {12, 22, "Capricorn"}};
    for (int year : {2003, 2004}) {
        for (const Start& s : kStarts) {
            SCOPED_TRACE(s.sign);
            EXPECT_EQ(StarSign(year, calendar::DayOfYear(year, s.month, s.day)), s.sign);
            const int before = calendar::DayOfYear(year, s.month, s.day) - 1;
            EXPECT_NE(StarSign(year, before), s.sign);
        }
    }
}

TEST(StarSign, HoroscopeAddresses)
{
    EXPECT_EQ(HoroscopeAddress("https://example.org/stars/", 0),
              "https://example.org/stars/capricorndailyhoroscope.html");
    EXPECT_EQ(HoroscopeAddress("https://example.org/stars/", 11),
              "https://example.org/stars/sagittariusdailyhoroscope.html");
    EXPECT_EQ(HoroscopeAddress("", 3), "");
    EXPECT_EQ(HoroscopeAddress("https://example.org/", 12), "");
    EXPECT_EQ(HoroscopeAddress(" https://example.org/{sign}/today ", 3), "https://example.org/aries/today");
    EXPECT_EQ(HoroscopeAddress("https://example.org/{PAGE}.htm", 4), "https://example.org/taurusdailyhoroscope.htm");

    QTemporaryDir dir;
    EXPECT_EQ(HoroscopeBaseAddress(dir.path()), "");
    testfiles::writeBytes(dir.filePath("OV2002.INI"),
                          "[Horoscope]\r\nStarsign: =2\r\nAddress: =http://stars.example/daily/\r\n");
    EXPECT_EQ(HoroscopeBaseAddress(dir.path()), "http://stars.example/daily/");
}

TEST(Tips, ARandomLineOrNothing)
{
    QTemporaryDir dir;
    QRandomGenerator rng(7);
    EXPECT_EQ(ReadTips(TipsFilePath(dir.path())), QStringList());
    EXPECT_EQ(RandomTip({}, rng), "");
    testfiles::writeBytes(dir.filePath("TIPS.TXT"), "one\r\ntwo\r\nthree\r\n");
    const QStringList tips = ReadTips(TipsFilePath(dir.path()));
    ASSERT_EQ(tips, (QStringList{"one", "two", "three"}));
    QStringList seen;
    for (int i = 0; i < 100; ++i) {
        const QString tip = RandomTip(tips, rng);
        ASSERT_TRUE(tips.contains(tip));
        if (!seen.contains(tip))
            seen << tip;
    }
    EXPECT_EQ(seen.size(), 3);
}
