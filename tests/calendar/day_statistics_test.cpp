#include "calendar/day_statistics.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace calendar;
using platform::CivilDate;

namespace {

int daysBetween(const CivilDate& a, const CivilDate& b)
{
    return static_cast<int>(platform::daysFromCivil(b.year, static_cast<unsigned>(b.month), static_cast<unsigned>(b.day))
                            - platform::daysFromCivil(a.year, static_cast<unsigned>(a.month), static_cast<unsigned>(a.day)));
}

DayStatistics stats(const CivilDate& reference, const CivilDate& selected)
{
    return DayStatisticsOf(reference, selected, daysBetween(reference, selected));
}

} // namespace

TEST(DayStatistics, PublishedExampleAndTheReferenceDateItself)
{
    // 14 February, ten days after a Monday reference (4 February 2002).
    const DayStatistics ten = stats({2002, 2, 4}, {2002, 2, 14});
    EXPECT_EQ(ten.firstLine, "Days: 10, Weekends: 1, Working Days: 9 (1 Week, 4 Days), Day: 45-320");
    EXPECT_EQ(ten.secondLine, "[4/2/2002] Mon: 2, Tue: 2, Wed: 2, Thu: 2, Fri: 1, Sat: 1, Sun: 1 [14/2/2002]");

    struct Case { CivilDate date; const char* first; };
    const Case kCases[] = {
        {{2003, 5, 14}, "Days: 0, Weekends: 0, Working Days: 1 (0 Weeks, 1 Day), Day: 134-231"},  // a Wednesday
        {{2003, 5, 17}, "Days: 0, Weekends: 0, Working Days: 0 (0 Weeks, 0 Days), Day: 137-228"}, // a Saturday
        {{2003, 5, 18}, "Days: 0, Weekends: 0, Working Days: 0 (0 Weeks, 0 Days), Day: 138-227"}, // a Sunday
        {{2003, 1, 1}, "Days: 0, Weekends: 0, Working Days: 1 (0 Weeks, 1 Day), Day: 1-364"},
        {{2004, 1, 1}, "Days: 0, Weekends: 0, Working Days: 1 (0 Weeks, 1 Day), Day: 1-365"},
        {{2003, 12, 31}, "Days: 0, Weekends: 0, Working Days: 1 (0 Weeks, 1 Day), Day: 365-0"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(stats(c.date, c.date).firstLine, c.first) << c.date.day << "/" << c.date.month;
}

TEST(DayStatistics, LabelsFollowTheLargestCountAndDirection)
{
    // 365 days after a Monday: 53 Mondays and Tuesdays, 52 of the others,
    // and the two-letter labels.
    const DayStatistics year = stats({2003, 1, 6}, {2004, 1, 6});
    EXPECT_EQ(year.days, 365);
    EXPECT_EQ(year.secondLine, "[6/1/2003] Mo: 53, Tu: 53, We: 52, Th: 52, Fr: 52, Sa: 52, Su: 52 [6/1/2004]");

    // A selected date before the reference counts the same range backwards.
    const DayStatistics back = stats({2002, 2, 14}, {2002, 2, 4});
    EXPECT_EQ(back.days, -10);
    EXPECT_EQ(back.counts, stats({2002, 2, 4}, {2002, 2, 14}).counts);

    // Hundreds: no blank after the commas; thousands: none after the colons.
    EXPECT_TRUE(stats({1900, 1, 1}, {1905, 1, 1}).secondLine.contains("Mo: 261,Tu: 261,"));
    const DayStatistics long_ = stats({1753, 1, 1}, {2150, 12, 31});
    EXPECT_TRUE(long_.secondLine.startsWith("[1/1/1753] Mo:20767,Tu:20767,We:20767,Th:20767,Fr:20766,")) << long_.secondLine.toStdString();
    // 998 or more Saturdays drop the week breakdown.
    EXPECT_FALSE(long_.firstLine.contains("("));
    EXPECT_TRUE(long_.firstLine.endsWith(", Day: 365-0"));
}

#include "calendar/month_picture.h"

TEST(MonthPicture, SetsHemispheresAndReloads)
{
    EXPECT_EQ(MonthPictureName(2, 1, 51.5), "Seasons_Nature_02\\January.JPG");
    EXPECT_EQ(MonthPictureName(7, 12, 51.5), "Seasons_Nature_01\\December.JPG");
    EXPECT_EQ(MonthPictureName(1, 1, -33.9), "Seasons_Nature_01\\July.JPG");
    EXPECT_EQ(MonthPictureName(1, 7, -33.9), "Seasons_Nature_01\\January.JPG");
    EXPECT_EQ(MonthPictureName(3, 12, -0.1), "Seasons_Nature_03\\June.JPG");

    MonthPictureState state;
    EXPECT_TRUE(state.needsReload(1));   // 31 January
    EXPECT_FALSE(state.needsReload(1));  // another day of January
    EXPECT_TRUE(state.needsReload(2));   // 1 February
    EXPECT_EQ(state.ShownPictureMonth(), 2);
}
