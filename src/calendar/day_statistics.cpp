#include "calendar/day_statistics.h"

#include "calendar/calendar_arith.h"

#include <cstdlib>

namespace calendar {

namespace {

QString bracket(const platform::CivilDate& d)
{
    return QStringLiteral("[%1/%2/%3]").arg(d.day).arg(d.month).arg(d.year);
}

} // namespace

DayStatistics DayStatisticsOf(const platform::CivilDate& reference, const platform::CivilDate& selected, int days)
{
    DayStatistics s;
    s.days = days;
    const int span = std::abs(days);
    const platform::CivilDate& start = days >= 0 ? reference : selected;
    const int startWeekday = WeekdayOf(start.year, start.month, start.day);
    // The weekday i places after the start's falls (span - i) div 7 + 1 times.
    for (int i = 0; i < 7; ++i)
        s.counts[static_cast<std::size_t>((startWeekday + i) % 7)] = span < i ? 0 : (span - i) / 7 + 1;
    s.workingDays = s.counts[0] + s.counts[1] + s.counts[2] + s.counts[3] + s.counts[4];
    const int saturdays = s.counts[5];
    const bool selectedIsSaturday = WeekdayOf(selected.year, selected.month, selected.day) == 5;
    s.weekendFigure = days == 0 && selectedIsSaturday ? 0 : saturdays;

    QString first = QStringLiteral("Days: %1, Weekends: %2, Working Days: %3").arg(days).arg(s.weekendFigure).arg(s.workingDays);
    if (saturdays < 998) {
        const int weeks = s.workingDays / 5;
        const int rest = s.workingDays % 5;
        first += QStringLiteral(" (%1%2%3%4)")
                     .arg(weeks)
                     .arg(weeks == 1 ? QStringLiteral(" Week, ") : QStringLiteral(" Weeks, "))
                     .arg(rest)
                     .arg(rest == 1 ? QStringLiteral(" Day") : QStringLiteral(" Days"));
    }
    const int doy = DayOfYear(selected.year, selected.month, selected.day);
    first += QStringLiteral(", Day: %1-%2").arg(doy).arg(DaysLeftInYear(selected.year, doy));
    s.firstLine = first;

    int largest = 0;
    for (int c : s.counts)
        largest = std::max(largest, c);
    static const char* const kLong[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const kShort[7] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
    const bool twoLetters = largest >= 10;
    const QString separator = largest >= 100 ? QStringLiteral(",") : QStringLiteral(", ");
    const QString colon = largest >= 1000 ? QStringLiteral(":") : QStringLiteral(": ");
    QString second = bracket(reference) + QLatin1Char(' ');
    for (int i = 0; i < 7; ++i) {
        second += QString::fromLatin1(twoLetters ? kShort[i] : kLong[i]) + colon + QString::number(s.counts[static_cast<std::size_t>(i)]);
        if (i < 6)
            second += separator;
    }
    second += QLatin1Char(' ') + bracket(selected);
    s.secondLine = second;
    return s;
}

} // namespace calendar
