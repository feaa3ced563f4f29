/*
 * Returns the English names of calendar_days.cpp as QString, and pads numbers to two digits. When
 * a lookup gives nullptr, the caller's current text comes back instead.
 */
#include "calendar/calendar_arith.h"

namespace calendar {

namespace {

// A null name means the index was out of range, so `current` is returned untouched: MonthName(13,
// "x") gives "x".
QString named(const char* name, const QString& current)
{
    return name ? QString::fromLatin1(name) : current;
}

} // namespace

QString DayName(int nameIndex, const QString& current) { return named(DayNameText(nameIndex), current); }
QString ShortDayName(int nameIndex, const QString& current) { return named(ShortDayNameText(nameIndex), current); }
QString ShortDayNameMon(int weekday, const QString& current) { return named(ShortDayNameMonText(weekday), current); }
QString ShortMonthName(int month, const QString& current) { return named(ShortMonthNameText(month), current); }
QString MonthName(int month, const QString& current) { return named(MonthNameText(month), current); }

QString TwoDigits(int n)
{
    return n <= 9 ? QLatin1String("0") + QString::number(n) : QString::number(n);
}

} // namespace calendar
