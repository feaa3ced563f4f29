// The analog clock face's arithmetic: its layout for a control size, the
// time the hands show after the offsets, and the hands' polygons.

#include "tools/analog_clock_geometry.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace tools;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr auto k12 = TAnalogClockMode::acmHours12;
constexpr auto k24 = TAnalogClockMode::acmHours24;

} // namespace

TEST(AnalogClockGeometry, LaysOutTheFaceForItsSize)
{
    // Digit font metrics: average width 5, height 13 (dw = 8, dh = 9).
    struct Case { int width, height; bool digits; ClockGeometry expected; };
    const Case kCases[] = {
        {150, 150, false, {75, 75, 75, 9, 8, 9, 52}},  // the default control
        {150, 150, true, {75, 75, 75, 9, 8, 9, 48}},   // digits take their half width instead of the large tick
        {80, 80, false, {40, 40, 40, 6, 8, 9, 20}},    // small: the band is never below 6
        {200, 90, false, {100, 45, 45, 6, 8, 9, 25}},  // under 96 in one direction: band 6
        {300, 300, false, {150, 150, 150, 18, 8, 9, 118}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.digits ? " digits" : ""));
        EXPECT_EQ(ComputeClockGeometry(c.width, c.height, 5, 13, c.digits, 4), c.expected);
    }
    // 1.6 x 7 = 11.2 and 2/3 x 17 = 11.33: both rounded down; 1.6 x 8 = 12.8 up.
    EXPECT_EQ(ComputeClockGeometry(150, 150, 7, 17, true, 4).dw, 11);
    EXPECT_EQ(ComputeClockGeometry(150, 150, 7, 17, true, 4).dh, 11);
    EXPECT_EQ(ComputeClockGeometry(150, 150, 8, 16, true, 4).dw, 13);
}

TEST(AnalogClockGeometry, HandsAtTwelveOnTheDefaultFace)
{
    const ClockGeometry g = ComputeClockGeometry(150, 150, 5, 13, false, 4);
    ASSERT_EQ(g.r, 52);
    // Hour hand: length 0.73 x 52 = 37.96, cut to 37 above the centre; half
    // width 0.09 x 52 = 4.68 cut to 4 each side; tail 2.5 x 4.68 = 11.7
    // behind the centre, cut to 11.
    EXPECT_EQ(HandPolygon(g, 0.0, 0.73 * g.r, 0.09 * g.r),
              QPolygon({QPoint(71, 75), QPoint(75, 38), QPoint(79, 75), QPoint(75, 86), QPoint(71, 75)}));
    // Minute hand: 0.95 x 52 = 49.4, tip 49 above the centre.
    EXPECT_EQ(HandPolygon(g, 0.0, 0.95 * g.r, 0.07 * g.r).at(1), QPoint(75, 26));
    // A second hand without width is a line from the centre.
    EXPECT_EQ(HandPolygon(g, kPi / 2, 0.95 * g.r, 0.0), QPolygon({QPoint(75, 75), QPoint(124, 75)}));
    // Offsets are cut toward zero on both sides of the centre.
    EXPECT_EQ(PointAt(g, kPi * 1.25, 10.0), QPoint(75 - 7, 75 + 7));
}

TEST(AnalogClockGeometry, TicksSitOnTheMiddleOfTheBand)
{
    const ClockGeometry g = ComputeClockGeometry(150, 150, 5, 13, false, 4);
    // R + band div 2 = 52 + 4 = 56 from the centre.
    EXPECT_EQ(TickCentre(g, 0), QPoint(75, 19));
    EXPECT_EQ(TickCentre(g, 15), QPoint(131, 75));
    EXPECT_EQ(TickCentre(g, 30), QPoint(75, 131));
    EXPECT_EQ(TickCentre(g, 45), QPoint(19, 75));
}

TEST(AnalogClockGeometry, ShownTimeAddsTheOffsets)
{
    struct Case { int difHour, difMinute, hour, minute; ShownTime shown; };
    const Case kCases[] = {
        {2, 0, 23, 30, {25, 30, 7}},    // past midnight the hour goes on counting
        {-1, 0, 0, 10, {23, 10, 7}},    // -50 minutes wrap to 1390
        {0, -15, 12, 0, {11, 45, 7}},
        {0, 20, 5, 50, {6, 10, 7}},
        {-11, -59, 0, 0, {12, 1, 7}},   // the lowest total still wraps into the day
        {5, 30, 20, 45, {26, 15, 7}},   // a half-hour zone
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << " dif " << c.difHour << ":" << c.difMinute);
        EXPECT_EQ(ShownTimeOf(c.difHour, c.difMinute, c.hour, c.minute, 7), c.shown);
    }
}

TEST(AnalogClockGeometry, HourHandFollowsTheDial)
{
    // 25:30 on the 12-hour dial: half-way between 1 and 2 (45 degrees).
    EXPECT_NEAR(HourAngle(25, 30, k12), kPi / 4, 1e-12);
    // On the 24-hour dial 25:30 is 1:30, a sixteenth of the turn.
    EXPECT_NEAR(HourAngle(25, 30, k24), kPi / 8, 1e-12);
    EXPECT_NEAR(HourAngle(15, 0, k24), 2 * kPi * 15 / 24, 1e-12);
    EXPECT_NEAR(MinuteAngle(45), 1.5 * kPi, 1e-12);
    EXPECT_NEAR(SecondAngle(15), 0.5 * kPi, 1e-12);
}

TEST(AnalogClockGeometry, OffsetsAreStoredModuloTheDialKeepingTheirSign)
{
    EXPECT_EQ(StoredDifHour(30, k24), 6);
    EXPECT_EQ(StoredDifHour(-13, k12), -1);
    EXPECT_EQ(StoredDifHour(-5, k12), -5);
    EXPECT_EQ(StoredDifHour(12, k12), 0);
    EXPECT_EQ(StoredDifHour(13, k24), 13);
    EXPECT_EQ(StoredDifMinute(75), 15);
    EXPECT_EQ(StoredDifMinute(-75), -15);
}

TEST(AnalogClockGeometry, DialNumbers)
{
    EXPECT_EQ(DialNumber(0, k12), "12");
    EXPECT_EQ(DialNumber(3, k12), "3");
    EXPECT_EQ(DialNumber(0, k24), "0");
    EXPECT_EQ(DialNumber(6, k24), "12");
    EXPECT_EQ(DialNumber(11, k24), "22");
}
