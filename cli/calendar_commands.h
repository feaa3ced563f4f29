#pragma once

#include "cli_common.h"

#include "calendar/month_grid.h"

#include <QJsonObject>

namespace cli {

// month YYYY-MM[-DD] [--sunday]: the month grid with its week numbers.
int runMonth(Context& ctx);
// The grid of `selected`'s month as `month` prints it: the title, the
// headers and six rows of days with their week numbers; and as its JSON object.
void printMonthGrid(const platform::CivilDate& selected, bool sundayFirst);
[[nodiscard]] QJsonObject monthGridJson(const calendar::MonthGrid& grid, const platform::CivilDate& selected,
                                        bool sundayFirst);
// easter YYYY: Easter Sunday, its fourteen feasts and the first Sunday of Advent.
int runEaster(Context& ctx);
// nav COMMAND YYYY-MM-DD: the date a navigation command moves to.
int runNav(Context& ctx);

} // namespace cli
