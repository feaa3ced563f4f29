#pragma once
// The calendar facts of calendar_days.h, and their names as QString.

#include "calendar/calendar_days.h"

#include <QString>

namespace calendar {

// Name lookups. An index out of range returns `current` unchanged (the text
// the caller's destination already held).
[[nodiscard]] QString DayName(int nameIndex, const QString& current = {});
[[nodiscard]] QString ShortDayName(int nameIndex, const QString& current = {});
[[nodiscard]] QString ShortDayNameMon(int weekday, const QString& current = {});
[[nodiscard]] QString ShortMonthName(int month, const QString& current = {});
[[nodiscard]] QString MonthName(int month, const QString& current = {});

// A number in decimal with a leading "0" when it is at most 9 (7 -> "07").
[[nodiscard]] QString TwoDigits(int n);

} // namespace calendar
