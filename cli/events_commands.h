#pragma once

#include "cli_common.h"

#include <QDate>

#include <optional>
#include <vector>

namespace cli {

// events [YEAR] [--by-date] [--scheme N]: the Event Editor tab's event list
// of the display year (default: the year of --now) for the chosen scheme.
int runEvents(Context& ctx);
// event-add --name ... : the New Event dialog's "Save".
int runEventAdd(Context& ctx);
// event-edit EVENT ... : "Edit Event" and "Save".
int runEventEdit(Context& ctx);
// event-delete EVENT: "Delete Event".
int runEventDelete(Context& ctx);
// event-active EVENT on|off: ticking or unticking in the editor's list.
int runEventActive(Context& ctx);
// scheme-new NAME: "New Event Scheme".
int runSchemeNew(Context& ctx);
// scheme-use N: picking scheme N in the chooser, and storing the choice.
int runSchemeUse(Context& ctx);

// events-export FILE [--years A-B] [--scheme N]: the store as iCalendar,
// each record's own fields beside its dated instances for the years given
// (default: the year of --now).
int runEventsExport(Context& ctx);
// events-import FILE [--scheme N]: what fits the event record is added to
// the scheme; the report lists what was left out. Exit 0 even with left-out
// events, 1 when the file cannot be read or is not iCalendar.
int runEventsImport(Context& ctx);

// The chosen scheme's (or --scheme N's) active events dated between two
// days, both included, in date order: the scheme's name and the events.
// Nothing when the program would stop (the reason printed).
struct SchemeEventDay {
    QDate date;
    QString name;
};
struct SchemeEventsBetween {
    QString schemeName;
    std::vector<SchemeEventDay> days;
};
[[nodiscard]] std::optional<SchemeEventsBetween> ReadSchemeEventsBetween(Context& ctx, const QDate& from,
                                                                         const QDate& to);

// Options of the event dialog shared by event-add and event-edit.
[[nodiscard]] std::vector<OptionSpec> eventDialogOptions();

} // namespace cli
