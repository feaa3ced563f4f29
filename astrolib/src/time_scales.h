#pragma once
// Calendar dates, Julian dates and the difference between dynamical and
// universal time.

#include <compare>

namespace oz {

struct CivilDate {
    int year = 0;
    int month = 0; // 1-12
    int day = 0;   // 1-31
    auto operator<=>(const CivilDate&) const = default;
};

[[nodiscard]] bool isLeapYear(int year) noexcept;
[[nodiscard]] int daysInMonth(int year, int month) noexcept; // 0 for a month outside 1-12

// True when the date exists in the proleptic Gregorian calendar and its year
// lies in [firstYear, lastYear].
[[nodiscard]] bool isValidDate(const CivilDate& d, int firstYear, int lastYear) noexcept;

// Days from 1 January 1970 of a proleptic Gregorian date (any year).
[[nodiscard]] long long daysFromCivil(const CivilDate& d) noexcept;
[[nodiscard]] CivilDate civilFromDays(long long days) noexcept;

// Julian date of 00:00 of a date (Meeus ch. 7, proleptic Gregorian).
[[nodiscard]] double julianDateAtMidnight(const CivilDate& d) noexcept;

struct DateAndTime {
    CivilDate date;
    double dayFraction = 0.0; // [0, 1)
};
// The date and time of day of a Julian date (any finite value whose year
// fits an int).
[[nodiscard]] DateAndTime dateOfJulianDate(double jd) noexcept;

// ΔT = TT - UT in seconds for a decimal year, from the polynomials of
// Espenak and Meeus (2006, "Five Millennium Canon of Solar Eclipses").
[[nodiscard]] double deltaTSeconds(double decimalYear) noexcept;
// ΔT in days at a Julian date (UT).
[[nodiscard]] double deltaTDays(double jdUT) noexcept;

} // namespace oz
