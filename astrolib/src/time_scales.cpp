/*
 * Converts between proleptic Gregorian dates, signed day counts from 1 January 1970 and Julian
 * dates, and estimates ΔT. daysFromCivil and civilFromDays are inverses built on a year that
 * starts in March, so the leap day is the last day of each shifted year. The Julian date functions
 * only add or remove the fixed Julian date of the 1970 epoch from those day counts. deltaTDays
 * turns a Julian date into a decimal year and deltaTSeconds picks the polynomial piece for that
 * year.
 */
#include "time_scales.h"

#include <cmath>

namespace oz {

bool isLeapYear(int year) noexcept
{
    // Centuries are leap years only when divisible by 400: 1900 is not, 2000 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) noexcept
{
    constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returning 0 here makes isValidDate reject every day of such a month, since it needs day >=
    // 1.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : kLengths[month - 1];
}

bool isValidDate(const CivilDate& d, int firstYear, int lastYear) noexcept
{
    return d.year >= firstYear && d.year <= lastYear && d.month >= 1 && d.month <= 12 && d.day >= 1
           && d.day <= daysInMonth(d.year, d.month);
}

// Hinnant's algorithms for the proleptic Gregorian calendar, valid for any
// year; the era is a 400-year cycle of 146097 days.
long long daysFromCivil(const CivilDate& d) noexcept
{
    const auto m = static_cast<unsigned>(d.month);
    // January and February count as months 11 and 12 of the previous year, so 2024-02-29 lies in
    // shifted year 2023.
    const long long y = static_cast<long long>(d.year) - (m <= 2);
    // Rounds the era toward minus infinity for negative years: y = -1 gives (-400) / 400 = -1, not
    // 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto dd = static_cast<unsigned>(d.day);
    const auto yoe = static_cast<unsigned>(y - era * 400);                  // [0, 399]
    // Days since 1 March of the shifted year: March gives 0, and January (shifted month 10) gives
    // (1530 + 2) / 5 = 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + dd - 1; // [0, 365]
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;             // [0, 146096]
    // 719468 is the day count of 1970-01-01 from 0000-03-01, so 1970-01-01 (era 4, doe 135080)
    // returns 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

CivilDate civilFromDays(long long z) noexcept
{
    z += 719468;
    // Floor division again, so day counts before 0000-03-01 land in a negative era.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);                    // [0, 146096]
    // Subtracting one day per 4-year, adding one per 100-year and subtracting one per 400-year
    // boundary lets the division by 365 give the year; the last day of the era, doe 146096, gives
    // 145999 / 365 = 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365; // [0, 399]
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
    const unsigned mp = (5 * doy + 2) / 153;                                     // [0, 11]
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;                             // [1, 31]
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;                                // [1, 12]
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// JD of 1970-01-01 00:00.
constexpr double kUnixEpochJD = 2440587.5;

double julianDateAtMidnight(const CivilDate& d) noexcept
{
    return static_cast<double>(daysFromCivil(d)) + kUnixEpochJD;
}

DateAndTime dateOfJulianDate(double jd) noexcept
{
    // floor rather than truncation, so a moment before 1970 falls on the earlier day and the
    // fraction stays non-negative.
    const double days = std::floor(jd - kUnixEpochJD);
    DateAndTime r;
    r.date = civilFromDays(static_cast<long long>(days));
    r.dayFraction = jd - kUnixEpochJD - days;
    // Rounding can make the difference exactly 1.0 for a value just below a midnight; resetting it
    // keeps the fraction in [0, 1).
    if (r.dayFraction >= 1.0)
        r.dayFraction = 0.0;
    return r;
}

double deltaTSeconds(double y) noexcept
{
    // Before -500 and from 2150 on, a parabola in centuries from 1820.
    if (y < -500.0) {
        const double u = (y - 1820.0) / 100.0;
        return -20.0 + 32.0 * u * u;
    }
    if (y < 500.0) {
        const double u = y / 100.0;
        return 10583.6 + u * (-1014.41 + u * (33.78311 + u * (-5.952053 + u * (-0.1798452 + u * (0.022174192 + u * 0.0090316521)))));
    }
    if (y < 1600.0) {
        const double u = (y - 1000.0) / 100.0;
        return 1574.2 + u * (-556.01 + u * (71.23472 + u * (0.319781 + u * (-0.8503463 + u * (-0.005050998 + u * 0.0083572073)))));
    }
    if (y < 1700.0) {
        const double t = y - 1600.0;
        return 120.0 + t * (-0.9808 + t * (-0.01532 + t / 7129.0));
    }
    if (y < 1800.0) {
        const double t = y - 1700.0;
        return 8.83 + t * (0.1603 + t * (-0.0059285 + t * (0.00013336 - t / 1174000.0)));
    }
    if (y < 1860.0) {
        const double t = y - 1800.0;
        return 13.72 + t * (-0.332447 + t * (0.0068612 + t * (0.0041116 + t * (-0.00037436 + t * (0.0000121272 + t * (-0.0000001699 + t * 0.000000000875))))));
    }
    if (y < 1900.0) {
        const double t = y - 1860.0;
        return 7.62 + t * (0.5737 + t * (-0.251754 + t * (0.01680668 + t * (-0.0004473624 + t / 233174.0))));
    }
    if (y < 1920.0) {
        const double t = y - 1900.0;
        return -2.79 + t * (1.494119 + t * (-0.0598939 + t * (0.0061966 - t * 0.000197)));
    }
    if (y < 1941.0) {
        const double t = y - 1920.0;
        return 21.20 + t * (0.84493 + t * (-0.076100 + t * 0.0020936));
    }
    if (y < 1961.0) {
        const double t = y - 1950.0;
        return 29.07 + t * (0.407 + t * (-1.0 / 233.0 + t / 2547.0));
    }
    if (y < 1986.0) {
        const double t = y - 1975.0;
        return 45.45 + t * (1.067 + t * (-1.0 / 260.0 - t / 718.0));
    }
    if (y < 2005.0) {
        const double t = y - 2000.0;
        return 63.86 + t * (0.3345 + t * (-0.060374 + t * (0.0017275 + t * (0.000651814 + t * 0.00002373599))));
    }
    if (y < 2050.0) {
        const double t = y - 2000.0;
        return 62.92 + t * (0.32217 + t * 0.005589);
    }
    const double u = (y - 1820.0) / 100.0;
    // The linear term vanishes at 2150, where both branches give -20 + 32 × 3.3² = 328.48 s.
    if (y < 2150.0)
        return -20.0 + 32.0 * u * u - 0.5628 * (2150.0 - y);
    return -20.0 + 32.0 * u * u;
}

double deltaTDays(double jdUT) noexcept
{
    // 2451544.5 is the Julian date of 2000-01-01 00:00 and 365.2425 days is the mean Gregorian
    // year.
    const double year = 2000.0 + (jdUT - 2451544.5) / 365.2425;
    return deltaTSeconds(year) / 86400.0;
}

} // namespace oz
