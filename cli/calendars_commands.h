#pragma once

#include "cli_common.h"

namespace cli {

// calendars [list] | add NAME SOURCE [--colour C] [--refresh MINUTES] |
// remove NAME | refresh [NAME] | on NAME | off NAME | reminders NAME on|off:
// the subscribed calendars (files, folders of .ics files, http(s):// and
// webcal:// addresses), their status and whether their own alarms remind.
int runCalendars(Context& ctx);
[[nodiscard]] std::vector<OptionSpec> calendarsOptions();

// agenda FROM TO: every occurrence between two dates (YYYY-MM-DD, both
// included) of the chosen scheme's active events and of the subscribed
// calendars that are on, in time order, the day's own events first.
int runAgenda(Context& ctx);
[[nodiscard]] std::vector<OptionSpec> agendaOptions();

} // namespace cli
