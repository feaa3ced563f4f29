/*
 * Tests the dates of movable feasts, seasons and a few fixed-by-rule holidays worked out for a
 * given year, each known by a number code. Every case asks ComputeCalculatedDates for a year and
 * reads one code through of(), which gives an empty optional when the code has no date that year.
 * Season codes need a source function, which is called with the weekday of 1 January and whose
 * answers are checked before use; the other codes need none. SeasonName and CalculationDescription
 * give the texts shown for a code.
 */
#include "events/calculated_events.h"

#include "event_test_support.h"

#include <gtest/gtest.h>

using namespace events;

// Worked case: Easter 2003 falls on 20 April (code 40), so code 33, 47 days before, is 4 March,
// and code 46, 60 days after, is 19 June.
TEST(CalculatedEvents, EasterFeastsAndAdventFallOnTheirDates)
{
    struct Case { int year, code, month, day, weekday; };
    // weekday: 0 Monday ... 6 Sunday
    const Case cases[] = {
        {2003, 33, 3, 4, 1},   {2003, 34, 3, 5, 2},   {2003, 35, 3, 30, 6},  {2003, 36, 4, 13, 6},
        {2003, 37, 4, 17, 3},  {2003, 38, 4, 18, 4},  {2003, 39, 4, 19, 5},  {2003, 40, 4, 20, 6},
        {2003, 41, 4, 21, 0},  {2003, 42, 5, 29, 3},  {2003, 43, 6, 8, 6},   {2003, 44, 6, 9, 0},
        {2003, 45, 6, 15, 6},  {2003, 46, 6, 19, 3},  {2003, 51, 11, 30, 6},
        {2000, 34, 3, 8, 2},   {2000, 41, 4, 24, 0},  {2000, 46, 6, 22, 3},  {2000, 51, 12, 3, 6},
        {2026, 38, 4, 3, 4},   {2026, 41, 4, 6, 0},   {2026, 42, 5, 14, 3},  {2026, 44, 5, 25, 0},
        {1753, 40, 4, 22, 6},  {2150, 40, 4, 12, 6},
        // The Monday before 25 May, whatever weekday 1 May is.
        {2026, 52, 5, 18, 0},  {2027, 52, 5, 24, 0},  {2028, 52, 5, 22, 0},  {2029, 52, 5, 21, 0},
        {2031, 52, 5, 19, 0},  {2032, 52, 5, 24, 0},
        // 1 February when a Friday, else the first Monday of February.
        {2024, 53, 2, 5, 0},   {2025, 53, 2, 3, 0},   {2026, 53, 2, 2, 0},   {2027, 53, 2, 1, 0},
        {2030, 53, 2, 1, 4},   {2036, 53, 2, 1, 4},
        // Matariki: the first and last Fridays the law lists.
        {2022, 54, 6, 24, 4},  {2041, 54, 7, 19, 4},  {2052, 54, 6, 21, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << " code " << c.code);
        // No season source is given, as none of these codes is a season.
        const CalculatedDates dates = ComputeCalculatedDates(c.year, {});
        // of() gives an empty optional for a code with no date in that year.
        ASSERT_TRUE(dates.of(c.code).has_value());
        EXPECT_EQ(dates.of(c.code)->month, c.month);
        EXPECT_EQ(dates.of(c.code)->day, c.day);
        EXPECT_EQ(dates.of(c.code)->weekday, c.weekday);
    }
    // No Matariki before the law or past the years it fixes.
    EXPECT_FALSE(ComputeCalculatedDates(2021, {}).of(kMatarikiCode).has_value());
    // 2053 lies past the last year the law fixes, so it has no Matariki.
    EXPECT_FALSE(ComputeCalculatedDates(2053, {}).of(kMatarikiCode).has_value());
}

TEST(CalculatedEvents, SeasonsComeFromTheSourceAndAreCheckedBeforeUse)
{
    const CalculatedDates dates = ComputeCalculatedDates(2003, test::fakeSeasons());
    ASSERT_TRUE(dates.of(47));
    // The fields are month, day, weekday, hour and minute: weekday 4 is Friday, and 1, 0 is 01:00.
    EXPECT_EQ(*dates.of(47), (CalculatedDate{3, 21, 4, 1, 0}));   // Friday 01:00
    EXPECT_EQ(*dates.of(48), (CalculatedDate{6, 21, 5, 19, 10})); // Saturday
    EXPECT_EQ(*dates.of(49), (CalculatedDate{9, 23, 1, 10, 47})); // Tuesday
    EXPECT_EQ(*dates.of(50), (CalculatedDate{12, 22, 0, 7, 4}));  // Monday

    // No source, a source that knows nothing, and answers that are no date or time.
    EXPECT_FALSE(ComputeCalculatedDates(2003, {}).of(47));
    // A source that answers nothing leaves the season codes empty.
    const SeasonSource none = [](int, int, int) { return std::optional<SeasonMoment>{}; };
    EXPECT_FALSE(ComputeCalculatedDates(2003, none).of(50));
    // The selector picks one bad answer per season from the table; each must be rejected.
    const SeasonSource wild = [](int, int selector, int) {
        const SeasonMoment bad[4] = {{0, 1, 0}, {31, 1, 0}, {23, 24, 0}, {22, 7, -1}};
        return std::optional<SeasonMoment>(bad[selector]);
    };
    const CalculatedDates odd = ComputeCalculatedDates(2003, wild);
    for (int code = 47; code <= 50; ++code)
        EXPECT_FALSE(odd.of(code)) << code;
    // A bad season source has no effect on Easter.
    EXPECT_TRUE(odd.of(40));

    // The source is asked with the weekday of 1 January (2003: Wednesday).
    int asked = -1;
    (void)ComputeCalculatedDates(2003, [&](int, int, int janFirst) {
        asked = janFirst;
        return std::optional<SeasonMoment>{};
    });
    EXPECT_EQ(asked, 2);

    // Codes outside the range have no date even with a source, nor does 54 in a year before the
    // law.
    for (int code : {0, 32, 54, -47})
        EXPECT_FALSE(dates.of(code)) << code;
}

TEST(CalculatedEvents, SeasonNamesFollowTheHemisphere)
{
    struct Case { int code; bool southern; const char* name; };
    const Case cases[] = {
        {47, false, "Spring Begins (06:05)"}, {48, false, "Summer Begins (06:05)"},
        {49, false, "Autumn Begins (06:05)"}, {50, false, "Winter Begins (06:05)"},
        {47, true, "Autumn Begins (06:05)"},  {48, true, "Winter Begins (06:05)"},
        {49, true, "Spring Begins (06:05)"},  {50, true, "Summer Begins (06:05)"},
        {46, false, ""},                      {51, true, ""},
    };
    // The southern hemisphere swaps the names: code 47 is spring in the north and autumn in the
    // south. Codes 46 and 51 are not seasons, so the name is empty, and hour 6 and minute 5 are
    // shown as 06:05.
    for (const Case& c : cases)
        EXPECT_EQ(SeasonName(c.code, c.southern, 6, 5), QString::fromLatin1(c.name)) << c.code << c.southern;
}

TEST(CalculatedEvents, EditorDescriptions)
{
    EXPECT_EQ(CalculationDescription(33), "47 days before Easter Sunday");
    // A single day is written in the singular.
    EXPECT_EQ(CalculationDescription(39), "1 day before Easter Sunday");
    EXPECT_EQ(CalculationDescription(40),
              "First Sunday after the the first full moon on or after the March equinox");
    EXPECT_EQ(CalculationDescription(46), "60 days after Easter Sunday");
    EXPECT_EQ(CalculationDescription(50), "December Solstice");
    EXPECT_EQ(CalculationDescription(51), "Sunday occurring 4 weeks before Christmas Day");
    // Codes without a calculation, such as 32 and 55, have an empty description.
    EXPECT_EQ(CalculationDescription(32), "");
    EXPECT_EQ(CalculationDescription(52), "Monday before 25 May");
    EXPECT_EQ(CalculationDescription(54), "Matariki: the Friday fixed by law (2022-2052)");
    EXPECT_EQ(CalculationDescription(55), "");
}
