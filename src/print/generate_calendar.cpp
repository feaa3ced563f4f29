#include "print/generate_calendar.h"

#include "calendar/calendar_arith.h"
#include "calendar/month_layout.h"
#include "print/print_colours.h"

namespace print {

void GenerateCalendar(int janFirst, int month, std::array<int, 6>& weekNumbers, CalendarCells& cells, int year,
                      bool sundayFirst)
{
    const calendar::MonthLayout layout = calendar::MonthLayoutOf(month, year, sundayFirst);
    weekNumbers = layout.WeekNumbers;
    // The 1st's weekday from the caller's 1 January, as the layouts pass it.
    const int firstWeekday = calendar::FirstWeekdayOfMonth(year, month, janFirst);
    const int leading = sundayFirst ? firstWeekday + 1 : firstWeekday;
    std::size_t cell = 0;
    for (int day = layout.PrevMonthLength - leading + 1; day <= layout.PrevMonthLength; ++day)
        cells[cell++] = {QString::number(day).rightJustified(2, QLatin1Char(' ')), kSilver};
    for (int day = 1; day <= layout.MonthLength && cell < cells.size(); ++day) {
        const int nameIndex = calendar::NameIndexOfWeekday(calendar::WeekdayOfMonthDay(firstWeekday, day));
        cells[cell++] = {QString::number(day), nameIndex == 0 || nameIndex == 6 ? kRed : kBlack};
    }
    for (int day = 1; cell < cells.size(); ++day)
        cells[cell++] = {QString::number(day), kSilver};
}

std::array<QString, 7> ReportWeekdayHeadings(bool sundayFirst)
{
    if (sundayFirst)
        return {QStringLiteral("Su"), QStringLiteral("Mo"), QStringLiteral("Tu"), QStringLiteral("We"),
                QStringLiteral("Th"), QStringLiteral("Fr"), QStringLiteral("Sa")};
    return {QStringLiteral("Mo"), QStringLiteral("Tu"), QStringLiteral("We"), QStringLiteral("Th"),
            QStringLiteral("Fr"), QStringLiteral("Sa"), QStringLiteral("Su")};
}

} // namespace print
