#pragma once
// TDateTime: a date and time as a count of days since 30 December 1899 00:00,
// the fraction being the time of day. For days before the epoch the whole
// part counts days back and the fraction is still the time of day
// (-1.25 is 29 December 1899 06:00), so encoding subtracts the time.
//
// formatDateTime renders the pattern letters the program's texts use, in
// English: d dd ddd dddd, m mm mmm mmmm (minutes when they follow an hour),
// yy yyyy, h hh, n nn, s ss, z zzz, am/pm a/p ampm (12-hour clock), and
// literals in single or double quotes. Letters are not case-sensitive;
// any other character is copied as it is.

#include "platform/civil_days.h"

#include <QDateTime>
#include <QString>

namespace platform {

using TDateTime = double;

// Days from 1 January 1970 to 30 December 1899.
inline constexpr long long kDelphiEpochDays = daysFromCivil(1899, 12, 30);

struct DateTimeParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, msec = 0;
    auto operator<=>(const DateTimeParts&) const = default;
};

[[nodiscard]] constexpr TDateTime encodeDate(int year, int month, int day) noexcept
{
    return static_cast<TDateTime>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day))
                                  - kDelphiEpochDays);
}

[[nodiscard]] TDateTime encodeDateTime(const DateTimeParts& p) noexcept;
// Splits a TDateTime into its parts, rounding to the millisecond.
[[nodiscard]] DateTimeParts decodeDateTime(TDateTime t) noexcept;

[[nodiscard]] TDateTime fromQDateTime(const QDateTime& dt) noexcept; // its local date and time
// A Qt date, or a moment with its milliseconds, as the models take them.
[[nodiscard]] CivilDate CivilDateOf(const QDate& date);
[[nodiscard]] DateTimeParts DateTimePartsOf(const QDateTime& moment);
[[nodiscard]] QDateTime toQDateTime(TDateTime t);                    // as local time

[[nodiscard]] QString formatDateTime(const QString& pattern, TDateTime t);
[[nodiscard]] QString formatDateTime(const QString& pattern, const DateTimeParts& p);

} // namespace platform
