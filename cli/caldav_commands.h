#pragma once

#include "cli_common.h"

namespace cli {

// caldav-add NAME URL --user U [--password-command CMD] [--calendars A,B]
// [--every MINUTES]: finds the account's calendars, lists them and adds
// those chosen (all when not told) as calendars kept in two-way sync,
// each named "NAME/Display name", then syncs them once. The password is
// asked for and kept in the desktop's secret store, or given by CMD each time.
int runCalDavAdd(Context& ctx);
int runCalDavAddFrom(Context& ctx, const QStringList& args);
[[nodiscard]] std::vector<OptionSpec> caldavAddOptions();

// caldav-remove NAME: forgets the account, its calendars and its password
// (the calendars' folders stay).
int runCalDavRemove(Context& ctx);

// sync [NAME] (also calendars sync [NAME]): syncs every calendar kept with a
// server, an account's, or the one named; exit 1 with the reason when one fails.
int runSync(Context& ctx);
int runCalDavSync(Context& ctx, const QStringList& args);

} // namespace cli
