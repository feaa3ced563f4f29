#pragma once

#include "cli_common.h"

#include <QColor>

namespace cli {

// appointment-add CALENDAR --title T --start "YYYY-MM-DD HH:MM" [--end ...|--all-day]
// [--zone Z] [--location L] [--notes N] [--repeat KIND] [--every N]
// [--until DATE|--count N] [--remind 15m,1h,1d]: an appointment in a
// writable calendar; prints its UID.
int runAppointmentAdd(Context& ctx);
[[nodiscard]] std::vector<OptionSpec> appointmentAddOptions();

// appointments [FROM [TO]]: the occurrences of the writable calendars'
// appointments between two days (default: 30 days from today).
int runAppointments(Context& ctx);

// appointment-delete CALENDAR UID [--occurrence DATE --scope this|following|all]
int runAppointmentDelete(Context& ctx);
[[nodiscard]] std::vector<OptionSpec> appointmentDeleteOptions();

// appointment-import CALENDAR FILE: the events of an iCalendar file put into
// a writable calendar as they are (times, places, alarms, rules).
int runAppointmentImport(Context& ctx);

// appointment add --calendar NAME [the options of appointment-add],
// appointment edit UID [--occurrence DATE [--scope this|following|all]]
// [the options of appointment-add]: the options given change, and
// appointment delete UID [--occurrence DATE [--scope ...]]. Edit and delete
// find the appointment by its UID in the writable calendars (--calendar NAME
// when several hold it).
int runAppointment(Context& ctx);
[[nodiscard]] std::vector<OptionSpec> appointmentOptions();

// calendars new-local NAME: a local writable calendar.
int runNewLocalCalendar(Context& ctx, const QString& folder, const QString& name, const QColor& colour);

} // namespace cli
