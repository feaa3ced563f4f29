// The module's computations against the worked examples of Meeus,
// Astronomical Algorithms, 2nd ed., and against the reference tables.

#include "almanac.h"
#include "astro_reference.h"
#include "ephemeris.h"
#include "oz_math.h"
#include "time_scales.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace oz;

namespace {

constexpr double kArcsec = 1.0 / 3600.0;

} // namespace

TEST(Ephemeris, MatchesMeeusWorkedExamples)
{
    // Example 22.a, 1987 April 10 0h TD.
    const Nutation n = nutationAt(2446895.5);
    EXPECT_NEAR(n.longitudeDeg / kArcsec, -3.788, 0.01);
    EXPECT_NEAR(n.obliquityDeg / kArcsec, 9.443, 0.01);
    EXPECT_NEAR(n.trueObliquityDeg, 23.0 + 26.0 / 60 + 36.850 / 3600, 0.02 * kArcsec);
    // Example 12.a and 12.b, 1987 April 10 0h UT: 13h10m46.3668s mean, 13h10m46.1351s apparent.
    EXPECT_NEAR(meanSiderealDeg(2446895.5), (13 + 10 / 60.0 + 46.3668 / 3600) * 15, 1e-6);
    EXPECT_NEAR(apparentSiderealDeg(2446895.5, n), (13 + 10 / 60.0 + 46.1351 / 3600) * 15, 2e-5);

    // Example 25.b, 1992 October 13.0 TD: apparent longitude 199°54'21.818",
    // latitude +0.72", R = 0.99760775; α 198.378178°, δ -7.783871°.
    const Nutation n25 = nutationAt(2448908.5);
    const Ecliptic sun = apparentSun(2448908.5, n25);
    EXPECT_NEAR(sun.longitudeDeg, 199.0 + 54.0 / 60 + 21.818 / 3600, 0.5 * kArcsec);
    EXPECT_NEAR(sun.latitudeDeg / kArcsec, 0.72, 0.15); // the truncated B series
    EXPECT_NEAR(sun.distance, 0.99760775, 2e-7);
    const Equatorial sunEq = toEquatorial(sun, n25.trueObliquityDeg);
    EXPECT_NEAR(sunEq.rightAscensionDeg, 198.378178, 1e-4);
    EXPECT_NEAR(sunEq.declinationDeg, -7.783871, 1e-4);

    // Example 47.a, 1992 April 12 0h TD: apparent λ 133.167265°, β -3.229126°,
    // Δ 368409.7 km.
    const Nutation n47 = nutationAt(2448724.5);
    const Ecliptic moon = apparentMoon(2448724.5, n47);
    EXPECT_NEAR(moon.longitudeDeg, 133.167265, 2e-5);
    EXPECT_NEAR(moon.latitudeDeg, -3.229126, 2e-6);
    EXPECT_NEAR(moon.distance, 368409.7, 0.1);
}

TEST(TimeScales, DeltaTFollowsThePolynomialModel)
{
    struct Case { double year, seconds, tolerance; };
    constexpr Case kCases[] = {{1800.0, 13.72, 0.01}, {1900.0, -2.79, 0.01}, {1950.0, 29.07, 0.01},
                               {2000.0, 63.86, 0.01}, {2020.0, 71.6, 0.1}, {1753.0, 13.6, 0.5}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.year);
        EXPECT_NEAR(deltaTSeconds(c.year), c.seconds, c.tolerance);
    }
    // Continuous at the joins of the pieces (no jump above a second).
    for (double y : {1600.0, 1700.0, 1800.0, 1860.0, 1900.0, 1920.0, 1941.0, 1961.0, 1986.0, 2005.0, 2050.0, 2150.0})
        EXPECT_NEAR(deltaTSeconds(y - 1e-9), deltaTSeconds(y), 1.0) << y;
}

TEST(TimeScales, JulianDatesRoundTripEveryDay)
{
    EXPECT_DOUBLE_EQ(julianDateAtMidnight({2000, 1, 1}), 2451544.5);
    EXPECT_DOUBLE_EQ(julianDateAtMidnight({1957, 10, 4}) + 0.81, 2436116.31); // example 7.a
    for (long long d = daysFromCivil({1000, 1, 1}); d <= daysFromCivil({3000, 12, 31}); ++d) {
        const CivilDate date = civilFromDays(d);
        const DateAndTime back = dateOfJulianDate(julianDateAtMidnight(date) + 0.75);
        ASSERT_EQ(back.date, date);
        ASSERT_NEAR(back.dayFraction, 0.75, 1e-6);
    }
}

TEST(TimeScales, DayCountsMatchTheStandardCalendar)
{
    // The module keeps its own civil-date arithmetic; it must agree with the
    // standard library's proleptic Gregorian calendar day by day, across
    // both sides of the epoch and a 400-year cycle beyond the program's range.
    using namespace std::chrono;
    for (sys_days d = sys_days{year{-400} / January / 1}; d <= sys_days{year{3200} / December / 31}; d += days{1}) {
        const year_month_day ymd{d};
        const CivilDate date{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                             static_cast<int>(static_cast<unsigned>(ymd.day()))};
        ASSERT_EQ(daysFromCivil(date), d.time_since_epoch().count()) << static_cast<int>(ymd.year());
        ASSERT_EQ(civilFromDays(d.time_since_epoch().count()), date);
    }
}

TEST(Phases, MatchMeeusExamplesAndAlternate)
{
    // Example 49.a: the new moon of February 1977, JDE 2443192.65118.
    EXPECT_NEAR(moonPhaseJDE(-283.0), 2443192.65118, 1e-5);
    // Example 49.b: the first last quarter of 2044, JDE 2467636.49186.
    EXPECT_NEAR(moonPhaseJDE(544.75), 2467636.49186, 1e-5);
    // The phases come in order new, first quarter, full, last quarter, 6-9 days apart.
    PhaseEvent p = firstPhaseAtOrAfter(julianDateAtMidnight({1753, 1, 1}));
    for (int i = 0; i < 4 * 13 * 400; ++i) {
        const PhaseEvent q = firstPhaseAtOrAfter(p.jdUT + 1e-6);
        ASSERT_EQ(q.kind, (p.kind + 1) % 4);
        ASSERT_GT(q.jdUT - p.jdUT, 5.8);
        ASSERT_LT(q.jdUT - p.jdUT, 8.6);
        p = q;
    }
}

TEST(Seasons, MatchMeeusExample)
{
    // Example 27.a: the June solstice of 1962 at JDE 2437837.39245 (about a
    // minute later than the refined instant computed here).
    const double jde = seasonJDUT(1962, 1) + deltaTDays(2437837.39245);
    EXPECT_NEAR(jde, 2437837.39245, 1.5 / 1440.0);
    // The instant is where the complete series puts the Sun at 90 degrees;
    // the shortened one differs there by a fraction of an arcsecond.
    EXPECT_NEAR(apparentSunComplete(jde, nutationAt(jde)).longitudeDeg, 90.0, 0.01 * kArcsec);
    EXPECT_NEAR(apparentSun(jde, nutationAt(jde)).longitudeDeg, 90.0, 2 * kArcsec);
}

// The fast longitude the seasons are found with is the complete series'
// longitude, less the shortened radius in the aberration: the same to
// 0.1 milliarcsecond (2 ms of the Sun's motion) from 1000 to 3000.
TEST(Seasons, FastLongitudeIsTheCompleteSeries)
{
    for (double jd = 2086302.5; jd < 2817152.5; jd += 7304.37) {
        const Nutation n = nutationAt(jd);
        const double complete = apparentSunComplete(jd, n).longitudeDeg;
        EXPECT_NEAR(signedDeg(apparentSunLongitudeComplete(jd, n) - complete), 0.0, 1e-4 * kArcsec) << jd;
    }
}

// Solstices in TT from the JPL ephemeris
// (data/astro/seasons_published.csv), to the second.
TEST(Seasons, AgreeWithTheJplEphemerisWithinSeconds)
{
    std::ifstream file(std::string(ORVANE_ASTRO_REFERENCE_DIR) + "/seasons_published.csv");
    ASSERT_TRUE(file.good());
    std::string line;
    int compared = 0;
    double worst = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("year", 0) == 0)
            continue;
        std::stringstream fields(line);
        std::string cell;
        std::getline(fields, cell, ',');
        const int year = std::stoi(cell);
        for (int selector = 0; selector < 4 && std::getline(fields, cell, ','); ++selector) {
            if (cell.empty())
                continue;
            int month = 0, day = 0, h = 0, m = 0, sec = 0;
            ASSERT_EQ(std::sscanf(cell.c_str(), "%d-%d %d:%d:%d", &month, &day, &h, &m, &sec), 5) << line;
            const double published = julianDateAtMidnight({year, month, day}) + (h * 3600 + m * 60 + sec) / 86400.0;
            const double ut = seasonJDUT(year, selector);
            const double errorSeconds = (ut + deltaTDays(ut) - published) * 86400.0;
            worst = std::max(worst, std::fabs(errorSeconds));
            EXPECT_LT(std::fabs(errorSeconds), 5.0) << year << " season " << selector;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 2);
    RecordProperty("worstSeconds", std::to_string(worst));
}

TEST(Geodesic, MatchesMeeusAndHandlesDegenerateCases)
{
    // Example 11.c: Paris to Washington, 6181.63 km.
    const double paris[2] = {48 + 50 / 60.0 + 11 / 3600.0, -(2 + 20 / 60.0 + 14 / 3600.0)};
    const double washington[2] = {38 + 55 / 60.0 + 17 / 3600.0, 77 + 3 / 60.0 + 56 / 3600.0};
    EXPECT_NEAR(geodesicDistanceKm(paris[0], paris[1], washington[0], washington[1]), 6181.63, 0.05);
    EXPECT_NEAR(geodesicDistanceKm(washington[0], washington[1], paris[0], paris[1]), 6181.63, 0.05);
    EXPECT_EQ(geodesicDistanceKm(10, 20, 10, 20), 0.0);
    // Antipodes and poles give finite half-meridian-sized distances.
    EXPECT_NEAR(geodesicDistanceKm(0, 0, 0, 180), 20004.0, 5.0);
    EXPECT_NEAR(geodesicDistanceKm(90, 0, -90, 0), 20004.0, 5.0);
    EXPECT_NEAR(geodesicDistanceKm(90, 0, 90, 120), 0.0, 1e-6);
}

TEST(Illumination, MatchesMeeusExample)
{
    // Example 48.a, 1992 April 12 0h TD: k = 0.6786, χ = 285.0°.
    const double jdUT = 2448724.5 - deltaTDays(2448724.5);
    const Illumination ill = moonIllumination(jdUT);
    EXPECT_NEAR(ill.fraction, 0.6786, 0.0005);
    EXPECT_NEAR(ill.brightLimbDeg, 285.0, 0.1);
    EXPECT_NEAR(ill.phaseAngleDeg, 69.0756, 0.01);
}

TEST(LocalTime, DaylightSavingShiftFollowsTheFlags)
{
    struct Case { DstInputs dst; double standardHour; int shift; };
    const Case kCases[] = {
        {{1, false, false, false, false}, 3.0, 1},   // all year
        {{2, true, true, false, false}, 3.0, 0},     // never
        {{-1, true, false, false, false}, 3.0, 0},   // an unknown mode never shifts
        {{0, true, false, false, false}, 23.5, 1},   // a summer date
        {{0, false, false, false, false}, 12.0, 0},  // a winter date
        {{0, true, true, false, false}, 1.5, 0},     // start day, before 02:00
        {{0, true, true, false, false}, 2.0, 1},     // start day, from 02:00
        {{0, true, true, false, true}, 1.0, 1},      // start day at offset 0: from 01:00
        {{0, true, true, false, true}, 0.5, 0},
        {{0, false, false, true, false}, 1.9, 1},    // end day, before 02:00
        {{0, false, false, true, false}, 2.0, 0},
        {{0, false, false, true, false}, -0.5, 1},   // the evening before the end day
        {{0, true, true, false, false}, -0.5, 0},    // the evening before the start day
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.standardHour);
        EXPECT_EQ(dstShiftHours(c.dst, c.standardHour), c.shift);
    }
}

TEST(LocalTime, RoundsToTheMinuteInsideTheDay)
{
    EXPECT_EQ(roundToClockMinute(6.0 + 29.4 / 3600), (ClockMinute{6, 0}));
    EXPECT_EQ(roundToClockMinute(6.0 + 30.0 / 3600), (ClockMinute{6, 1}));
    EXPECT_EQ(roundToClockMinute(23.0 + 59.6 / 60), (ClockMinute{23, 59}));
    EXPECT_EQ(roundToClockMinute(0.2 / 60), (ClockMinute{0, 0}));
}

TEST(RiseSet, DaylightSavingMovesTheClockAndTheWindow)
{
    // Greenwich, 2003-06-21: the same instants one hour later on the clock.
    LocalDay standard{{2003, 6, 21}, 0.0, {2, false, false, false, false}};
    LocalDay summer{{2003, 6, 21}, 0.0, {0, true, false, false, false}};
    const DayEvents a = findDayEvents(Body::Sun, standard, 51.4779, 0.0);
    const DayEvents b = findDayEvents(Body::Sun, summer, 51.4779, 0.0);
    ASSERT_TRUE(a.rise && b.rise && a.set && b.set);
    EXPECT_DOUBLE_EQ(a.rise->jdUT, b.rise->jdUT);
    EXPECT_NEAR(clockHourOnDate(b.rise->jdUT, summer) - clockHourOnDate(a.rise->jdUT, standard), 1.0, 1e-9);
    // Published: sunrise 03:43, sunset 20:21 GMT.
    EXPECT_EQ(roundToClockMinute(clockHourOnDate(a.rise->jdUT, standard)), (ClockMinute{3, 43}));
    EXPECT_EQ(roundToClockMinute(clockHourOnDate(a.set->jdUT, standard)), (ClockMinute{20, 21}));
}

TEST(ReferenceTables, SampleIsWithinTheTolerances)
{
    // Every 5th row of each table; the benchmark measures all of them.
    const astroref::AccuracyReport r = astroref::measure(ORVANE_ASTRO_REFERENCE_DIR, 5);
    astroref::print(r, stdout);
    EXPECT_LE(r.sunRise.worst, 1.0);
    EXPECT_LE(r.sunTransit.worst, 1.0);
    EXPECT_LE(r.sunSet.worst, 1.0);
    EXPECT_LE(r.moonRise.worst, 2.0);
    EXPECT_LE(r.moonTransit.worst, 2.0);
    EXPECT_LE(r.moonSet.worst, 2.0);
    EXPECT_LE(r.sunAltitude.worst, 0.05);
    EXPECT_LE(r.sunAzimuth.worst, 0.05);
    EXPECT_LE(r.moonAltitude.worst, 0.1);
    EXPECT_LE(r.moonAzimuth.worst, 0.1);
    EXPECT_LE(r.moonFraction.worst, 0.005);
    EXPECT_LE(r.phases1900to2100.worst, 1.0);
    EXPECT_LE(r.phasesAll.worst, 2.0);
    EXPECT_LE(r.seasonsAll.worst, 2.0);
    // Unrounded instants of equinoxes and solstices: the clock minute adds up
    // to half a minute of rounding on top.
    EXPECT_LE(r.seasonsSec.worst, 60.0);
    EXPECT_EQ(r.eventPresenceMismatches, 0);
    // Constant day and night of the Sun at 70° and 80° are always found; the
    // Moon may graze the horizon for minutes where the two models differ.
    EXPECT_LE(r.polarMismatches, r.polarRows / 200);
    for (const std::string& e : r.polarExamples)
        EXPECT_EQ(e.rfind("sun", 0), std::string::npos) << e;
}

TEST(RiseSet, PolarDaysGiveTheEveningSetAndTheMorningRise)
{
    // Days at 64-71 N and S on which the Sun can set twice in one civil day
    // (once just after midnight, ending the previous day's daylight, and again
    // late in the evening): the day's set is the one after the transit, its
    // rise the one before it, as the reference computes them.
    std::ifstream file(std::string(ORVANE_ASTRO_REFERENCE_DIR) + "/polar_days.csv");
    ASSERT_TRUE(file.good());
    std::string line;
    std::getline(file, line);
    int rows = 0, twoSets = 0, grazing = 0;
    double worstSet = 0.0, worstRise = 0.0;
    std::string worstRow;
    while (std::getline(file, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string cell; std::getline(ss, cell, ',');)
            f.push_back(cell);
        if (line.back() == ',')
            f.emplace_back();
        ASSERT_EQ(f.size(), 11u) << line;
        LocalDay day;
        day.date = {std::stoi(f[1].substr(0, 4)), std::stoi(f[1].substr(5, 2)), std::stoi(f[1].substr(8, 2))};
        day.utcOffsetHours = std::stod(f[4]);
        day.dst = {2, false, false, false, false};
        const DayEvents ev = findDayEvents(Body::Sun, day, std::stod(f[2]), std::stod(f[3]));
        ++rows;
        if (std::stoi(f[8]) > 1)
            ++twoSets;
        auto minuteOf = [&](const std::optional<SkyEvent>& e) { return clockHourOnDate(e->jdUT, day) * 60.0; };
        // The day a polar day or night begins or ends holds one grazing event
        // only, within seconds of not happening at all: not compared.
        if (std::stoi(f[8]) == 0 || std::stoi(f[9]) == 0)
            continue;
        // Likewise a dip below the horizon of a few minutes' depth on the eve
        // of a polar day: the two computations may differ on whether it
        // happens at all, but not on which event is the day's.
        if (!ev.rise && !ev.set) {
            ++grazing;
            continue;
        }
        if (!f[6].empty()) {
            ASSERT_TRUE(ev.set.has_value()) << line;
            const double error = std::fabs(minuteOf(ev.set) - std::stod(f[6]));
            EXPECT_LE(error, 2.0) << line;
            if (error > worstSet) {
                worstSet = error;
                worstRow = line;
            }
        }
        if (!f[7].empty()) {
            ASSERT_TRUE(ev.rise.has_value()) << line;
            const double error = std::fabs(minuteOf(ev.rise) - std::stod(f[7]));
            EXPECT_LE(error, 2.0) << line;
            worstRise = std::max(worstRise, error);
        }
    }
    EXPECT_GT(twoSets, 5); // the table holds the days that matter
    EXPECT_LE(grazing, 3);
    std::printf("polar days: %d rows, %d with two sets; worst set %.2f min (%s), worst rise %.2f min\n", rows,
                twoSets, worstSet, worstRow.c_str(), worstRise);
}
