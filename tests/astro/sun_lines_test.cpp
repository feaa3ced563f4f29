#include "astro/astro_time.h"
#include "astro/moon.h"
#include "astro/moon_lines.h"
#include "astro/sun_lines.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace astro;

namespace {

// A winter day in London: rise 07:58, transit 12:03, set 16:09.
SunDayTimes winterDay()
{
    SunDayTimes d;
    d.riseHour = 7; d.riseMinute = 58;
    d.transitHour = 12; d.transitMinute = 3;
    d.setHour = 16; d.setMinute = 9;
    d.riseAzimuth = 128.4;
    d.setAzimuth = 231.6;
    d.note = "(Day length 8h 11m)";
    return d;
}

SunDayTimes constantDay(bool above)
{
    SunDayTimes d;
    d.status = above ? 1 : 2;
    d.above = above;
    d.riseHour = d.transitHour = d.setHour = OZ_NO_EVENT_HOUR;
    return d;
}

double at(int hour, int minute, double second = 0) { return (hour + minute / 60.0 + second / 3600.0) / 24.0; }

} // namespace

TEST(SunLines, RiseTransitAndSetInFullAndCompactForm)
{
    SunDayTimes day = winterDay();
    EXPECT_EQ(SunRiseSetText(day, true).full, "Sunrise: 07:58, Transit: 12:03 (Day length 8h 11m), Sunset: 16:09");
    EXPECT_EQ(SunRiseSetText(day, true).compact, "Rise: 07:58, Transit: 12:03, Set: 16:09");
    EXPECT_EQ(SunRiseSetText(day, false).full,
              "Sunrise: 7:58 am, Transit: 12:03 pm (Day length 8h 11m), Sunset: 4:09 pm");

    // The day a polar night begins: the Sun rises but does not set.
    day.setHour = OZ_NO_EVENT_HOUR;
    day.setMinute = 0;
    day.note.clear();
    EXPECT_EQ(SunRiseSetText(day, true).full, "Sunrise: 07:58, Transit: 12:03, Sunset: N/A");
    EXPECT_EQ(SunRiseSetText(day, true).compact, "Rise: 07:58, Transit: 12:03, Set: N/A");

    EXPECT_EQ(SunRiseSetText(constantDay(true), true).full, "The Sun is constantly above the horizon!");
    EXPECT_EQ(SunRiseSetText(constantDay(true), true).compact, "Sun constantly above the horizon!");
    EXPECT_EQ(SunRiseSetText(constantDay(false), false).full, "The Sun is constantly below the horizon!");
    EXPECT_EQ(SunRiseSetText(constantDay(false), false).compact, "Sun constantly below the horizon!");
}

TEST(SunLines, CountdownToTheNextSunEvent)
{
    struct Case {
        double now;
        bool use24h;
        const char* text;
    };
    const Case kCases[] = {
        {at(7, 0), true, "The sun will rise in 0 hrs 58 mins time (07:58)"},
        // 59.6 minutes round to 60, which carry into the hour.
        {at(6, 58, 24), true, "The sun will rise in 1 hr 0 mins time (07:58)"},
        {at(6, 57), true, "The sun will rise in 1 hr 1 min time (07:58)"},
        {at(7, 58), true, "The sun will rise in 0 hrs 0 mins time (07:58)"},
        {at(7, 59), true, "The sun is at Transit in 4 hrs 4 mins time (12:03)"},
        {at(15, 8), false, "The sun will set in 1 hr 1 min time (4:09 pm)"},
        {at(16, 9), true, "The sun will set in 0 hrs 0 mins time (16:09)"},
        {at(18, 10), true, "The sun set 2 hrs 1 min ago (16:09)"},
        {at(23, 59), false, "The sun set 7 hrs 50 mins ago (4:09 pm)"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SunCountdownText(winterDay(), c.now, c.use24h), c.text);
    }
    EXPECT_EQ(SunCountdownText(constantDay(true), at(12, 0), true), "Sun constantly above the horizon!");
    EXPECT_EQ(SunCountdownText(constantDay(false), at(12, 0), true), "Sun constantly below the horizon!");

    // No sunrise today (a polar day ends at the next sunset): count to the transit.
    SunDayTimes noRise = winterDay();
    noRise.riseHour = OZ_NO_EVENT_HOUR;
    EXPECT_EQ(SunCountdownText(noRise, at(1, 0), true), "The sun is at Transit in 11 hrs 3 mins time (12:03)");
}

TEST(SunLines, CountdownWhenTheDaysSetComesBeforeItsRise)
{
    // Midsummer near the polar circle: the Sun sets at 00:04 (the previous
    // evening's daylight ending), rises at 02:55 and sets again at 00:05 the
    // next night. The count always goes to the next event in time.
    SunDayTimes today;
    today.riseHour = 2; today.riseMinute = 55;
    today.transitHour = 13; today.transitMinute = 29;
    today.setHour = 0; today.setMinute = 4;
    SunDayTimes tomorrow = today;
    tomorrow.riseMinute = 57;
    tomorrow.setMinute = 5;
    struct Case {
        double now;
        const char* text;
    };
    const Case kCases[] = {
        {at(0, 2), "The sun will set in 0 hrs 2 mins time (00:04)"},
        {at(1, 0), "The sun will rise in 1 hr 55 mins time (02:55)"},
        {at(12, 0), "The sun is at Transit in 1 hr 29 mins time (13:29)"},
        {at(23, 30), "The sun will set in 0 hrs 35 mins time (00:05)"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SunCountdownText(today, c.now, true, &tomorrow), c.text);
    }
    // Without the next day's times the line says when the Sun last set.
    EXPECT_EQ(SunCountdownText(today, at(23, 30), true), "The sun set 23 hrs 26 mins ago (00:04)");
    // An ordinary day is unchanged by the next day's times.
    const SunDayTimes winter = winterDay();
    EXPECT_EQ(SunCountdownText(winter, at(18, 10), true, &winter), "The sun set 2 hrs 1 min ago (16:09)");
}

TEST(SunLines, AltitudeAtTransitWithTheEquationOfTime)
{
    // The equation of time of 13 October 1992, 0.22852 h.
    const SunExtrasResult extras =
        SunExtras(0, DistanceUnit::Miles, TwilightType::Civil, 2448908.5L, 51.5, -7.8, 81.5);
    EXPECT_EQ(SunTransitText(29.34, static_cast<double>(extras.equationOfTimeHours)),
              "Sun's Altitude at Transit: 29.3\u00B0 (180.0\u00B0), Time Eq: 13 mins 42 secs");

    struct Case {
        double minutes; // equation of time in minutes
        const char* timeEq;
    };
    const Case kCases[] = {
        {1 + 1.5 / 60, "1 min 1 sec"},
        {-(4 + 51.7 / 60), "-4 mins 51 secs"},
        {-(1 + 30.2 / 60), "-1 min 30 secs"},
        // Within a minute before zero the sign stays with the minutes.
        {-0.5, "-0 mins 30 secs"},
        {0.5, "0 mins 30 secs"},
        {16.4, "16 mins 23 secs"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.timeEq);
        const QString text = SunTransitText(61.06, c.minutes / 60);
        EXPECT_EQ(text, QStringLiteral("Sun's Altitude at Transit: 61.1\u00B0 (180.0\u00B0), Time Eq: ") + c.timeEq);
    }
}

TEST(SunLines, AzimuthsAtRiseAndSet)
{
    EXPECT_EQ(SunAzimuthsText(winterDay()), "Azimuth at rise: 128.4\u00B0 SE, Azimuth at set: 231.6\u00B0 SW");
    EXPECT_EQ(SunAzimuthsText(constantDay(true)), "Azimuth at rise: N/A, Azimuth at set: N/A");
    EXPECT_EQ(SunAzimuthsText(constantDay(false)), "Azimuth at rise: N/A, Azimuth at set: N/A");
    SunDayTimes noSet = winterDay();
    noSet.setHour = OZ_NO_EVENT_HOUR;
    EXPECT_EQ(SunAzimuthsText(noSet), "Azimuth at rise: 128.4\u00B0 SE, Azimuth at set: N/A");
}

TEST(SunLines, TwilightBoundsAndTheirNotAvailableRules)
{
    struct Case {
        int riseHour, riseMinute, setHour, setMinute;
        double length;
        const char* lengthText;
        TwilightType type;
        bool use24h;
        const char* text;
        double start, end; // stored bounds, fractions of the day
    };
    const Case kCases[] = {
        {7, 58, 16, 9, 38 / 60.0, "(0h 38m)", TwilightType::Civil, true,
         "Twilight Start: 07:20, Civil Twilight: (0h 38m), Twilight End: 16:47", at(7, 20), at(16, 47)},
        {7, 58, 16, 9, 38 / 60.0, "(0h 38m)", TwilightType::Nautical, false,
         "Twilight Start: 7:20 am, Nautical Twilight: (0h 38m), Twilight End: 4:47 pm", at(7, 20), at(16, 47)},
        // A start before midnight: the hour cut toward zero would read 0.
        {0, 30, 23, 0, 0.8, "(0h 48m)", TwilightType::Astronomical, true,
         "Twilight Start: N/A, Astronomical Twilight: (0h 48m), Twilight End: 23:48", 0, at(23, 48)},
        // An end at or after midnight, also when the minutes carry into 24:00.
        {3, 10, 23, 30, 0.6, "(0h 36m)", TwilightType::Civil, true,
         "Twilight Start: 02:34, Civil Twilight: (0h 36m), Twilight End: N/A", at(2, 34), 1.0},
        {3, 10, 23, 30, 0.4999, "(0h 30m)", TwilightType::Civil, true,
         "Twilight Start: 02:40, Civil Twilight: (0h 30m), Twilight End: N/A", at(2, 40), 1.0},
        {6, 0, 18, 0, 0, "(0h 0m)", TwilightType::Civil, true, "Twilight Start: N/A, Twilight End: N/A", 0, 1.0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        SunDayTimes day = winterDay();
        day.riseHour = c.riseHour; day.riseMinute = c.riseMinute;
        day.setHour = c.setHour; day.setMinute = c.setMinute;
        const TwilightLine line = SunTwilightText(day, c.length, c.lengthText, c.type, c.use24h);
        EXPECT_EQ(line.text, c.text);
        EXPECT_NEAR(line.start, c.start, 1e-4);
        EXPECT_NEAR(line.end, c.end, 1e-4);
    }

    // A polar day has no twilight; a polar night with a twilight at noon has
    // neither bound on the day's clock.
    const SunExtrasResult polarDay = SunExtras(1, DistanceUnit::Miles, TwilightType::Civil, 2452811.5, 78.2, 23.4, 180);
    EXPECT_EQ(SunTwilightText(constantDay(true), static_cast<double>(polarDay.twilightHours), polarDay.twilightText,
                              TwilightType::Civil, true)
                  .text,
              "Twilight Start: N/A, Twilight End: N/A");
    EXPECT_EQ(SunTwilightText(constantDay(false), 2.5, "(2h 30m)", TwilightType::Civil, true).text,
              "Twilight Start: N/A, Civil Twilight: (2h 30m), Twilight End: N/A");
}

TEST(SunLines, PositionWithItsTrend)
{
    const PositionTexts sun = PositionText("Sun", 201.34, 12.04, 11.9);
    EXPECT_EQ(sun.line, "Sun's Azimuth: 201.3\u00B0 SSW, Sun's Altitude: 12.0\u00B0 (Down)");
    EXPECT_EQ(sun.azimuthLabel, "201.3\u00B0 SSW");
    EXPECT_EQ(sun.altitudeLabel, "12.0\u00B0 Down");
    const PositionTexts moon = PositionText("Moon", 95.0, -3.24, -3.1);
    EXPECT_EQ(moon.line, "Moon's Azimuth: 95.0\u00B0 E, Moon's Altitude: -3.2\u00B0 (Up)");
    EXPECT_EQ(moon.altitudeLabel, "-3.2\u00B0 Up");
    EXPECT_EQ(TrendWord(10, 10), "Down"); // not higher is not rising
}

TEST(SunLines, OrbitalEventsDistancesAndJulianDate)
{
    const platform::TDateTime newYear = platform::encodeDate(2003, 1, 1);
    const QString perihelion = PerihelionText(NextPerihelion(newYear), DistanceUnit::Kilometres, true);
    EXPECT_TRUE(perihelion.startsWith("Next Perihelion: Fri, 3 January 2003 at 18:51:42, Distance: 147,1"))
        << perihelion.toStdString();
    EXPECT_TRUE(perihelion.endsWith(" kilometres"));
    // Seconds are cut, not rounded: 09:58:38.7 shows 9:58:38.
    EXPECT_TRUE(AphelionText(NextAphelion(newYear), DistanceUnit::Miles, false)
                    .startsWith("Next Aphelion: Sat, 5 July 2003 at 9:58:38 am, Distance: 94,"));

    const QString apogee = ApogeeText(NextApogee(platform::encodeDate(1988, 10, 2)), DistanceUnit::Kilometres, true);
    EXPECT_TRUE(QRegularExpression("^Next Apogee: Fri, 7 October 1988 at 20:30:11, Distance: 40\\d,\\d{3}\\.\\d\\d kilometres$")
                    .match(apogee)
                    .hasMatch())
        << apogee.toStdString();
    EXPECT_TRUE(PerigeeText(NextPerigee(newYear), DistanceUnit::Kilometres, false)
                    .startsWith("Next Perigee: Thu, 23 January 2003 at 10:40:26 pm, Distance: 3"));

    // J2000: 0.983328 AU, nine decimals.
    EXPECT_TRUE(QRegularExpression("^Sun's Distance to Earth: 0\\.98332[78]\\d{3} AU$")
                    .match(SunDistanceLine(36526.5, DistanceUnit::AstronomicalUnits))
                    .hasMatch());
    // 12 April 1992: 368409.7 km.
    const QString moon = MoonDistanceLine(JDToDateTime(2448724.5L), DistanceUnit::Kilometres);
    EXPECT_TRUE(QRegularExpression("^Moon's Distance to Earth: 368,409\\.(6[5-9]|7[0-4]) kilometres$").match(moon).hasMatch())
        << moon.toStdString();
    EXPECT_EQ(JulianDateText(2452828.1041667), "Julian Date: 2452828.104167");
    EXPECT_EQ(JulianDateText(2461386.95772), "Julian Date: 2461386.957720");
    EXPECT_EQ(JulianDateText(0.5), "Julian Date: 0.500000"); // padded to seven characters at least
}
