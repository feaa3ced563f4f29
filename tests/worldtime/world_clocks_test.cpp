/*
 * Checks the clock arithmetic behind the world-clock view, with times of day held as fractions of
 * a day and hours as decimals. TimeDifferenceText, ClockDifferenceOf and SplitHours turn two clock
 * readings into signed or day-wrapped hours and minutes, rounding minutes so that 60 carries into
 * the hour. HighlightLocation places a time among the sun bounds of a day, including a day whose
 * set falls after midnight. ComputerStrip and PlaceStrip build the 24 hour cells compared side by
 * side, with the current cell carrying the minutes.
 */
#include "worldtime/world_clocks.h"

#include <gtest/gtest.h>

using namespace worldtime;
using platform::CivilDate;

TEST(WorldClocks, TimeDifferences)
{
    const CivilDate today{2003, 12, 31};
    const CivilDate tomorrow{2004, 1, 1};
    // The difference reads as a minus b, with each place's date counted, so a reading just after
    // midnight on the next day is ahead of one just before it.
    struct Case { PlaceTime a; PlaceTime b; DifferenceStyle style; const char* text; };
    const Case kCases[] = {
        {{16.5 / 24, today}, {11.0 / 24, today}, DifferenceStyle::Short, "+5 hrs 30 mins"},
        {{11.0 / 24, today}, {16.5 / 24, today}, DifferenceStyle::Long, "-5 hours, 30 mins"},
        {{0.4, today}, {0.4, today}, DifferenceStyle::Short, "0 hrs 0 mins"},
        // Across midnight, and across New Year.
        {{0.5 / 24, tomorrow}, {23.5 / 24, today}, DifferenceStyle::Short, "+1 hrs 0 mins"},
        {{23.5 / 24, today}, {0.5 / 24, tomorrow}, DifferenceStyle::Long, "-1 hours, 0 mins"},
        // Minutes that round to 60 carry into the hour.
        {{(5 + 59.7 / 60) / 24, today}, {0, today}, DifferenceStyle::Short, "+6 hrs 0 mins"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(TimeDifferenceText(c.a, c.b, c.style), c.text);
}

TEST(WorldClocks, ClockDifferencesAndSplitHours)
{
    // The difference is wrapped into a day: 1.0 - 23.0 = -22 becomes 2, and 11.0 - 16.5 = -5.5
    // becomes 18.5, that is 18 hours 30.
    EXPECT_EQ(ClockDifferenceOf(16.5, 11.0), (ClockDifference{5, 30}));
    EXPECT_EQ(ClockDifferenceOf(1.0, 23.0), (ClockDifference{2, 0}));
    EXPECT_EQ(ClockDifferenceOf(11.0, 16.5), (ClockDifference{18, 30}));
    // 59.9 minutes rounds to 60 and carries, giving one whole hour.
    EXPECT_EQ(ClockDifferenceOf(10 + 59.9 / 60, 10), (ClockDifference{1, 0}));
    EXPECT_EQ(ClockDifferenceOf(std::nan(""), 1), (ClockDifference{0, 0}));
    EXPECT_EQ(SplitHours(5.75), (HourMinute{5, 45}));
    // The rounded minutes carry into hour 24, which is not wrapped back to 0.
    EXPECT_EQ(SplitHours(23.999), (HourMinute{24, 0}));
}

TEST(WorldClocks, DayStates)
{
    // The bounds, in order as these values show, are twilight start, sunrise, sunset, twilight
    // end, and a flag that makes the whole day daylight.
    const SunBounds london{6.0 / 24, 7.0 / 24, 17.0 / 24, 18.0 / 24, false};
    struct Case { double hour; DayState state; };
    // Exactly at sunrise (7.0) the state is already Day.
    const Case kCases[] = {{5.5, DayState::Night},          {6.5, DayState::MorningTwilight}, {7.0, DayState::Day},
                           {12, DayState::Day},             {17.5, DayState::EveningTwilight}, {18.5, DayState::Night}};
    for (const Case& c : kCases)
        EXPECT_EQ(HighlightLocation(c.hour / 24, london), c.state) << c.hour;

    // No twilight bounds: sunrise and sunset alone decide.
    const SunBounds summer{std::nullopt, 3.0 / 24, 22.0 / 24, std::nullopt, false};
    EXPECT_EQ(HighlightLocation(2.0 / 24, summer), DayState::Night);
    EXPECT_EQ(HighlightLocation(12.0 / 24, summer), DayState::Day);
    // Polar day and night.
    EXPECT_EQ(HighlightLocation(0.1, SunBounds{{}, {}, {}, {}, true}), DayState::Day);
    // With no bounds and the flag off, every time is Night.
    EXPECT_EQ(HighlightLocation(0.5, SunBounds{}), DayState::Night);

    // Midsummer near the polar circle: the day's set (00:04) comes before its
    // rise (02:55); at 23:30 the Sun is up, as its altitude says.
    const auto h = [](int hour, int minute) { return (hour + minute / 60.0) / 24; };
    // The set comes before the rise, so Day runs from 02:55 through midnight to 00:04. With no
    // twilight bounds, the gap between set and rise counts as evening twilight.
    const SunBounds dip{std::nullopt, h(2, 55), h(0, 4), std::nullopt, false};
    EXPECT_EQ(HighlightLocation(h(23, 30), dip), DayState::Day);
    EXPECT_EQ(HighlightLocation(h(0, 2), dip), DayState::Day);
    EXPECT_EQ(HighlightLocation(h(1, 0), dip), DayState::EveningTwilight); // a twilight night
    // Evening twilight ends at 00:40 and morning twilight starts at 02:10, so 01:00 lies between
    // them and is Night.
    const SunBounds deeper{h(2, 10), h(2, 55), h(0, 4), h(0, 40), false};
    EXPECT_EQ(HighlightLocation(h(0, 20), deeper), DayState::EveningTwilight);
    EXPECT_EQ(HighlightLocation(h(1, 0), deeper), DayState::Night);
    EXPECT_EQ(HighlightLocation(h(2, 30), deeper), DayState::MorningTwilight);
    EXPECT_EQ(HighlightLocation(h(23, 30), deeper), DayState::Day);
}

TEST(WorldClocks, CompareStrips)
{
    // Cells are whole hours, except that the current cell carries the computer's minutes: cell 14
    // reads 14:25.
    const HourStrip computer = ComputerStrip(14, 25);
    EXPECT_EQ(computer.cells[0], "00:00");
    EXPECT_EQ(computer.cells[14], "14:25");
    EXPECT_EQ(computer.currentCell, 14);
    // Each cell i is hour i shifted by the difference: cell 0 is 05:30, cell 23 is 23 + 5 = 28,
    // which wraps to 04:30. Only current cell 14 shows the place's own minute 55.
    const HourStrip india = PlaceStrip(14, ClockDifference{5, 30}, 55);
    EXPECT_EQ(india.cells[0], "05:30");
    EXPECT_EQ(india.cells[14], "19:55");
    EXPECT_EQ(india.cells[23], "04:30");

    // Part-hour zones: the current cell is the place's real time, its hour
    // carrying the minutes (computer 12:20, differences as the clocks take them).
    struct Case {
        const char* zone;
        ClockDifference d;
        const char* now;    // the place's time at computer 12:20
        const char* at13;   // at computer 13:00
    };
    const Case cases[] = {
        {"+05.30", {5, 30}, "17:50", "18:30"},
        {"+05.45", {5, 45}, "18:05", "18:45"},
        {"+09.30", {9, 30}, "21:50", "22:30"},
        {"-03.30", {20, 30}, "08:50", "09:30"},
        {"+12.75", {12, 45}, "01:05", "01:45"},
    };
    for (const Case& c : cases) {
        // Adding the difference's minutes to the computer's 20 gives the place's minute, for
        // example (20 + 45) % 60 = 5, so +05.45 shows 18:05. -03.30 is given as its day-wrapped 20
        // hours 30, and +12.75 as 12 hours 45.
        const int placeMinute = (20 + c.d.difMinute) % 60;
        const HourStrip strip = PlaceStrip(12, c.d, placeMinute);
        EXPECT_EQ(strip.cells[12], c.now) << c.zone;
        EXPECT_EQ(strip.cells[13], c.at13) << c.zone;
    }
}
