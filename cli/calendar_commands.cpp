// orvane-cli month and easter.

#include "calendar_commands.h"

#include "calendar/calendar_arith.h"
#include "calendar/date_navigation.h"
#include "calendar/easter.h"
#include "calendar/month_grid.h"
#include "calendar/month_text.h"
#include "calendar/year_range.h"

#include <QJsonArray>

namespace cli {

namespace {

QJsonArray toJsonArray(const std::array<int, 6>& values)
{
    QJsonArray a;
    for (int v : values)
        a.append(v);
    return a;
}

} // namespace

int runMonth(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() > 1)
        throw UsageError{QStringLiteral("month takes one date, YYYY-MM[-DD]")};
    const QDate today = ctx.now().date();
    const platform::CivilDate todayCivil{today.year(), today.month(), today.day()};
    platform::CivilDate selected = todayCivil;
    if (!inv.positional.isEmpty()) {
        const YearMonthDay ymd = parseYearMonth(inv.positional.first());
        // Without a day, today's day number lowered to the month's length.
        const int day = ymd.day.value_or(std::min(today.day(), calendar::DaysInMonth(ymd.year, ymd.month)));
        selected = {ymd.year, ymd.month, day};
    } else if (!calendar::InYearRange(today.year())) {
        throw UsageError{QStringLiteral("today's year %1 is outside %2-%3")
                             .arg(today.year())
                             .arg(calendar::kFirstYear)
                             .arg(calendar::kLastYear)};
    }
    const bool sundayFirst = inv.has(QStringLiteral("sunday"));
    const calendar::MonthGrid grid = calendar::FillMonthGrid(selected, todayCivil, sundayFirst);
    if (ctx.json()) {
        printJson(monthGridJson(grid, selected, sundayFirst));
        return kExitOk;
    }
    printMonthGrid(selected, sundayFirst);
    return kExitOk;
}

QJsonObject monthGridJson(const calendar::MonthGrid& grid, const platform::CivilDate& selected, bool sundayFirst)
{
    const calendar::MonthLayout& l = grid.layout;
    const QString title = calendar::MonthName(selected.month) + QLatin1Char(' ') + QString::number(selected.year);
    const QStringList headers = calendar::GridHeaders(sundayFirst);
    QJsonObject o;
    o[QStringLiteral("title")] = title;
    o[QStringLiteral("headers")] = QJsonArray::fromStringList(headers);
    o[QStringLiteral("janFirst")] = l.JanFirst;
    o[QStringLiteral("firstWeekday")] = l.FirstWeekday;
    o[QStringLiteral("monthLength")] = l.MonthLength;
    o[QStringLiteral("prevMonthLength")] = l.PrevMonthLength;
    o[QStringLiteral("firstShownDay")] = l.FirstShownDay;
    o[QStringLiteral("weekNumbers")] = toJsonArray(l.WeekNumbers);
    o[QStringLiteral("selected")] = QJsonObject{{QStringLiteral("year"), selected.year},
                                                {QStringLiteral("month"), selected.month},
                                                {QStringLiteral("day"), selected.day},
                                                {QStringLiteral("date"), jsonDate(selected.year, selected.month, selected.day)}};
    o[QStringLiteral("selectedCell")] = grid.selectedCell + 1;
    o[QStringLiteral("todayCell")] = grid.todayCell < 0 ? QJsonValue() : QJsonValue(grid.todayCell + 1);
    QJsonArray cells;
    for (const calendar::GridCell& c : grid.cells) {
        cells.append(QJsonObject{{QStringLiteral("text"), c.text()},
                                 {QStringLiteral("colour"), calendar::CellColourName(c.colour)},
                                 {QStringLiteral("date"), jsonDate(c.year, c.month, c.day)},
                                 {QStringLiteral("monthName"), calendar::MonthName(c.month)},
                                 {QStringLiteral("year"), c.year}});
    }
    o[QStringLiteral("cells")] = cells;
    return o;
}

void printMonthGrid(const platform::CivilDate& selected, bool sundayFirst)
{
    for (const std::string& line : calendar::MonthTextLines(selected.month, selected.year, sundayFirst))
        printLine(QString::fromLatin1(line));
}

int runEaster(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() != 1)
        throw UsageError{QStringLiteral("easter takes one year, YYYY")};
    const int year = parseYear(inv.positional.first());
    const calendar::DayMonth easter = calendar::EasterSunday(year);
    const int janFirst = calendar::FirstWeekdayOfYear(year);
    const int easterDoy = calendar::DayOfYear(year, easter.month, easter.day);
    const auto feasts = calendar::EasterFeasts(easterDoy, year, janFirst);
    const calendar::DayOfYearDate advent = calendar::AdventSunday(janFirst, year);

    if (ctx.json()) {
        QJsonArray list;
        for (std::size_t i = 0; i < feasts.size(); ++i) {
            list.append(QJsonObject{{QStringLiteral("offset"), calendar::kEasterFeastOffsets[i]},
                                    {QStringLiteral("date"), jsonDate(year, feasts[i].month, feasts[i].day)},
                                    {QStringLiteral("day"), feasts[i].day},
                                    {QStringLiteral("month"), feasts[i].month},
                                    {QStringLiteral("weekday"), feasts[i].weekday}});
        }
        printJson(QJsonObject{
            {QStringLiteral("easter"),
             QJsonObject{{QStringLiteral("date"), jsonDate(year, easter.month, easter.day)},
                         {QStringLiteral("day"), easter.day},
                         {QStringLiteral("month"), easter.month}}},
            {QStringLiteral("feasts"), list},
            {QStringLiteral("year"), year},
            {QStringLiteral("advent"), QJsonObject{{QStringLiteral("date"), jsonDate(year, advent.month, advent.day)},
                                                   {QStringLiteral("day"), advent.day},
                                                   {QStringLiteral("month"), advent.month},
                                                   {QStringLiteral("weekday"), advent.weekday}}}});
        return kExitOk;
    }

    auto dateText = [](int weekday, int day, int month) {
        return calendar::DayName(calendar::NameIndexOfWeekday(weekday)) + QLatin1Char(' ') + QString::number(day)
               + QLatin1Char(' ') + calendar::MonthName(month);
    };
    printLine(QStringLiteral("Easter Sunday %1: ").arg(year) + dateText(6, easter.day, easter.month));
    for (std::size_t i = 0; i < feasts.size(); ++i) {
        const int offset = calendar::kEasterFeastOffsets[i];
        const QString sign = offset > 0 ? QStringLiteral("+") : QString();
        printLine(QStringLiteral("%1%2: ").arg(sign).arg(offset)
                  + dateText(feasts[i].weekday, feasts[i].day, feasts[i].month));
    }
    printLine(QStringLiteral("First Sunday of Advent: ") + dateText(advent.weekday, advent.day, advent.month));
    return kExitOk;
}

int runNav(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() != 2)
        throw UsageError{QStringLiteral("nav takes a command (+D, -D, +M, -M, month=N, year=N, monthstep=+1|-1) and a date")};
    const QString command = inv.positional.at(0);
    const YearMonthDay ymd = parseYearMonth(inv.positional.at(1));
    if (!ymd.day)
        throw UsageError{QStringLiteral("nav needs a whole date, YYYY-MM-DD")};
    const platform::CivilDate from{ymd.year, ymd.month, *ymd.day};
    auto number = [&](const QString& text, int low, int high) {
        bool ok = false;
        const int v = text.toInt(&ok);
        if (!ok || v < low || v > high)
            throw UsageError{QStringLiteral("\"%1\" is not a number from %2 to %3").arg(text).arg(low).arg(high)};
        return v;
    };
    platform::CivilDate to;
    if (command == QLatin1String("+D"))
        to = calendar::NextDay(from);
    else if (command == QLatin1String("-D"))
        to = calendar::PrevDay(from);
    else if (command == QLatin1String("+M"))
        to = calendar::NextMonth(from);
    else if (command == QLatin1String("-M"))
        to = calendar::PrevMonth(from);
    else if (command.startsWith(QLatin1String("month=")))
        to = calendar::WithMonth(from, number(command.mid(6), 1, 12));
    else if (command.startsWith(QLatin1String("year=")))
        to = calendar::WithYear(from, number(command.mid(5), calendar::kFirstYear, calendar::kLastYear));
    else if (command == QLatin1String("monthstep=+1"))
        to = calendar::MonthChooser(from, from.month + 1);
    else if (command == QLatin1String("monthstep=-1"))
        to = calendar::MonthChooser(from, from.month - 1);
    else
        throw UsageError{QStringLiteral("unknown navigation command \"%1\"").arg(command)};
    const QString text = QStringLiteral("%1-%2-%3")
                             .arg(to.year, 4, 10, QLatin1Char('0'))
                             .arg(to.month, 2, 10, QLatin1Char('0'))
                             .arg(to.day, 2, 10, QLatin1Char('0'));
    if (ctx.json())
        printJson(QJsonObject{{QStringLiteral("date"), text}});
    else
        printLine(text);
    return kExitOk;
}

} // namespace cli
