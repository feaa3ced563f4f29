// The table of orvane-cli's commands.

#include "appointment_commands.h"
#include "astro_commands.h"
#include "astro_page_commands.h"
#include "caldav_commands.h"
#include "calendar_commands.h"
#include "calendars_commands.h"
#include "cli_common.h"
#include "clock_commands.h"
#include "completion_commands.h"
#include "day_commands.h"
#include "events_commands.h"
#include "personal_commands.h"
#include "report_commands.h"
#include "service_commands.h"
#include "worldmap_commands.h"
#include "worldtime_commands.h"

// Which program runs a command: orvane-cli itself links QtCore alone, so
// that the text commands start as fast as the system's own tools. A command
// that needs more (pictures, fonts and printing through QtGui, the network,
// the secret store, libical, the subscribed calendars) is written
// FULL(run, options) below: orvane-cli hands it over, arguments unchanged,
// to orvane-cli-full, which runs every command. A new command that needs any
// of those must be FULL, or the test Architecture.CliTextCommandsLoadQtCoreAlone
// fails.
#ifdef ORVANE_CLI_LEAN
#define FULL(run, ...) std::vector<OptionSpec>{}, nullptr
#else
// In the build without ORVANE_CLI_LEAN, FULL only swaps its arguments into the order the table's
// entries use, options first and then the run function. For example, FULL(runMoonImage,
// moonImageOptions()) becomes moonImageOptions(), runMoonImage, and FULL(runCalDavRemove, {})
// becomes {}, runCalDavRemove. The options are taken as __VA_ARGS__ because a braced list such as
// {{"years", true}, {"all", false}} has commas the preprocessor would otherwise split into several
// arguments. With ORVANE_CLI_LEAN the same entry keeps its name and synopsis but gets no options
// and a null run function.
#define FULL(run, ...) __VA_ARGS__, run
#endif

namespace cli {

// Gives every caller the one table, built on the first call as a function-local static and
// returned by const reference, so no copy is made. The completion scripts walk it in this order.
// Each brace entry gives, in order, the command name, the synopsis shown as its usage, a list of
// OptionSpec pairs, and the function that runs it. In the pairs, options shown with a value in the
// synopsis (--lat L, --tz H) carry true, and bare flags (--sunday, --moon) carry false.
const std::vector<Command>& commands()
{
    // The synopsis strings are adjacent literals joined by the compiler into one text. Options
    // come either inline or from helpers such as dayOptions(), which keeps a command's option
    // names next to the code that reads them. An entry written with FULL must place the run
    // function first inside the macro, unlike the plain entries.
    static const std::vector<Command> table = {
        {QStringLiteral("month"), QStringLiteral("month [YYYY-MM[-DD]] [--sunday]"),
         {{QStringLiteral("sunday"), false}}, runMonth},
        {QStringLiteral("easter"), QStringLiteral("easter YYYY"), {}, runEaster},
        {QStringLiteral("nav"), QStringLiteral("nav +D|-D|+M|-M|month=N|year=N|monthstep=+1|-1 YYYY-MM-DD"), {}, runNav},
        {QStringLiteral("day"),
         QStringLiteral("day [YYYY-MM-DD] [--ref YYYY-MM-DD] [--shift|--ctrl|--alt] [--from-grid]"
                        "  (the Calendar page for the date at --now; date not given: today)"),
         dayOptions(), runDay},
        {QStringLiteral("tick"), QStringLiteral("tick  (the texts the clock tick writes at --now)"), {}, runTick},
        {QStringLiteral("riseset"),
         QStringLiteral("riseset YYYY-MM-DD [--lat L --lon W --tz H] [--dst 0|1] [--moon]"
                        "  (latitude N+, longitude W+; place not given: Greenwich 51.4779 N 0.0 W, tz 0)"),
         {{QStringLiteral("lat"), true}, {QStringLiteral("lon"), true}, {QStringLiteral("tz"), true},
          {QStringLiteral("dst"), true}, {QStringLiteral("moon"), false}},
         runRiseSet},
        {QStringLiteral("phases"), QStringLiteral("phases YYYY-MM [--tz H]  (tz not given: 0, Greenwich)"),
         {{QStringLiteral("tz"), true}}, runPhases},
        {QStringLiteral("seasons"), QStringLiteral("seasons YYYY [--tz H]  (tz not given: 0, Greenwich)"),
         {{QStringLiteral("tz"), true}}, runSeasons},
        {QStringLiteral("nowtimes"),
         QStringLiteral("nowtimes YYYY-MM-DDTHH:MM:SS [--lat L --lon W --tz H]"
                        "  (place not given: Greenwich 51.4779 N 0.0 W, tz 0)"),
         {{QStringLiteral("lat"), true}, {QStringLiteral("lon"), true}, {QStringLiteral("tz"), true}},
         runNowTimes},
        {QStringLiteral("astro"),
         QStringLiteral("astro [--24h|--12h] [--distance-unit 0-3] [--twilight 0-2]"
                        "  (the Astronomy page at --now for the home location)"),
         astroPageOptions(), runAstroPage},
        {QStringLiteral("moonphases"),
         QStringLiteral("moonphases YYYY-MM [--year-view] [--24h|--12h]"
                        "  (the fifteen slots of the Moon Phases page, four lines each)"),
         moonPhasesOptions(), runMoonPhases},
        {QStringLiteral("moonimage"),
         QStringLiteral("moonimage --percent P --tilt T [--waning] --out FILE.png  (the live Moon picture)"),
         FULL(runMoonImage, moonImageOptions())},
        {QStringLiteral("locations"), QStringLiteral("locations REGION (0-10 or its name)"), {}, runLocations},
        {QStringLiteral("location"), QStringLiteral("location REGION INDEX"), {}, runLocation},
        {QStringLiteral("dst"), QStringLiteral("dst --rule \"S W M S W M\"|none YYYY-MM-DD HOUR [--mode 0|1|2]"),
         {{QStringLiteral("rule"), true}, {QStringLiteral("mode"), true}}, runDst},
        {QStringLiteral("home-set"), QStringLiteral("home-set REGION INDEX"), {}, runHomeSet},
        {QStringLiteral("clocks"), QStringLiteral("clocks  (the eight world places at --now, the home's clock)"), {},
         runClocks},
        {QStringLiteral("worldmap"),
         QStringLiteral("worldmap --png FILE  (the Sundial page's day/night map at --now for the home location)"),
         FULL(runWorldMap, worldMapOptions())},
        {QStringLiteral("clockface"),
         QStringLiteral("clockface --png FILE [--size N] [--24] [--digits]  (the analog clock at --now, drawn offscreen)"),
         FULL(runClockFace, clockFaceOptions())},
        {QStringLiteral("onthisday"), QStringLiteral("onthisday [YYYY-MM-DD]  (the day file's path, then its lines)"),
         {}, runOnThisDay},
        {QStringLiteral("diary"), QStringLiteral("diary YYYY-MM-DD [--week] [--set TEXT]"),
         {{QStringLiteral("week"), false}, {QStringLiteral("set"), true}}, runDiary},
        {QStringLiteral("contacts"), QStringLiteral("contacts [--filter personal|business|all]"),
         {{QStringLiteral("filter"), true}}, runContacts},
        {QStringLiteral("contact-add"),
         QStringLiteral("contact-add --surname S [--first-name F] [--title T] [--company C] [--job-title J]"
                        " [--website W] [--address1..6 A] [--home N] [--mobile N] [--work N] [--extension N]"
                        " [--fax N] [--email1 E] [--email2 E] [--notes TEXT] [--type personal|business]"),
         contactFieldOptions(), runContactAdd},
        {QStringLiteral("contact-edit"), QStringLiteral("contact-edit N [the options of contact-add]"),
         contactFieldOptions(), runContactEdit},
        {QStringLiteral("contact-delete"), QStringLiteral("contact-delete N"), {{QStringLiteral("filter"), true}},
         runContactDelete},
        {QStringLiteral("contacts-export"), QStringLiteral("contacts-export  (writes DIAGNOSTICS/CONTACTS.TXT)"), {},
         runContactsExport},
        {QStringLiteral("quote"), QStringLiteral("quote [--random|--index N|--author A|--type T]  (N from 1)"),
         {{QStringLiteral("random"), false}, {QStringLiteral("index"), true}, {QStringLiteral("author"), true},
          {QStringLiteral("type"), true}},
         runQuote},
        {QStringLiteral("quote-add"), QStringLiteral("quote-add --text TEXT [--author A] [--type T]  (appended to QUOTES.DAT)"),
         {{QStringLiteral("text"), true}, {QStringLiteral("author"), true}, {QStringLiteral("type"), true}},
         runQuoteAdd},
        {QStringLiteral("starsign"), QStringLiteral("starsign YYYY-MM-DD"), {}, runStarSign},
        {QStringLiteral("convert"),
         QStringLiteral("convert temperature|distance|volume|weight|area|velocity VALUE UNIT [--precision 0-9]"
                        "  (UNIT as captioned, e.g. \"Tonnes (Metric)\")"),
         {{QStringLiteral("precision"), true}}, runConvert},
        {QStringLiteral("events"),
         QStringLiteral("events [YYYY] [--by-date] [--scheme N]  (the Event Editor's list of the year's active events;"
                        " year not given: that of --now; scheme not given: the chosen one)"),
         {{QStringLiteral("by-date"), false}, {QStringLiteral("scheme"), true}}, runEvents},
        {QStringLiteral("event-add"),
         QStringLiteral("event-add --name TEXT --day Last|1st..31st --month January..December|1-12"
                        " [--weekday Monday..Sunday|N/A] [--weekend 0-5] [--category 0-19|NAME]"
                        " [--year YYYY (one-off)] [--scheme N]  (stored switched off)"),
         eventDialogOptions(), runEventAdd},
        {QStringLiteral("event-edit"),
         QStringLiteral("event-edit EVENT [--name ...] [--day ...] [--weekday ...] [--month ...] [--weekend 0-5]"
                        " [--category ...] [--year YYYY | --perpetual] [--scheme N]"
                        "  (EVENT: a stored event's name, or its position in the editor's list)"),
         eventDialogOptions(), runEventEdit},
        {QStringLiteral("event-delete"), QStringLiteral("event-delete EVENT [--scheme N]"),
         {{QStringLiteral("scheme"), true}}, runEventDelete},
        {QStringLiteral("event-active"), QStringLiteral("event-active EVENT on|off [--scheme N]"),
         {{QStringLiteral("scheme"), true}}, runEventActive},
        {QStringLiteral("events-export"),
         QStringLiteral("events-export FILE [--years A-B] [--all] [--scheme N]  (the scheme's events that are on as"
                        " iCalendar, each with its own fields for this program; calculated and weekend-moved dates for"
                        " the years given, default the year of --now; --all: the switched-off ones too, as cancelled)"),
         FULL(runEventsExport,
              {{QStringLiteral("years"), true}, {QStringLiteral("all"), false}, {QStringLiteral("scheme"), true}})},
        {QStringLiteral("events-import"),
         QStringLiteral("events-import FILE [--scheme N] [--calendar NAME]  (adds the iCalendar events that fit;"
                        " with --calendar, those a scheme cannot hold (a time of day, a place, alarms, weekly, daily"
                        " or monthly rules, an end, exceptions) go whole into that calendar of your own; reports what"
                        " was left out)"),
         FULL(runEventsImport, {{QStringLiteral("scheme"), true}, {QStringLiteral("calendar"), true}})},
        {QStringLiteral("calendars"),
         QStringLiteral("calendars [list] | add NAME SOURCE [--colour C] [--refresh MINUTES] [--user U]"
                        " [--password-command CMD] | account NAME URL --user U [--password-command CMD] [--calendars A,B] |"
                        " new-local NAME [--colour C] | remove NAME | refresh [NAME] | sync [NAME] | on NAME | off NAME |"
                        " reminders NAME on|off  (subscribed calendars: an .ics file, a folder of .ics files, an http(s):// or webcal:// address; C: a"
                        " colour name such as Blue, or #rrggbb; a password given in the address is kept in the"
                        " desktop's secret store, never in a file; CMD: a command whose output is the password;"
                        " reminders: whether a subscribed calendar's own alarms remind ahead, your own calendars'"
                        " always do)"),
         FULL(runCalendars, calendarsOptions())},
        {QStringLiteral("caldav-add"),
         QStringLiteral("caldav-add NAME URL --user U [--password-command CMD] [--calendars A,B] [--every MINUTES]"
                        "  (finds the account's calendars, lists them and keeps those chosen, all when not told, in"
                        " two-way sync as NAME/Calendar; the password is asked for and kept in the desktop's secret"
                        " store, or is CMD's output each time; plain http:// only to this computer)"),
         FULL(runCalDavAdd, caldavAddOptions())},
        {QStringLiteral("caldav-remove"),
         QStringLiteral("caldav-remove NAME  (forgets the account, its calendars and its password; the calendars'"
                        " folders stay)"),
         FULL(runCalDavRemove, {})},
        {QStringLiteral("sync"),
         QStringLiteral("sync [NAME]  (syncs the calendars kept with a server: all, an account's or one; exit 1 with"
                        " the reason when a sync fails)"),
         FULL(runSync, {})},
        {QStringLiteral("agenda"),
         QStringLiteral("agenda FROM TO [--scheme N]  (YYYY-MM-DD; the scheme's active events and the subscribed"
                        " calendars that are on, in time order)"),
         FULL(runAgenda, agendaOptions())},
        {QStringLiteral("appointment-add"),
         QStringLiteral("appointment-add CALENDAR [--uid U] --title T --start \"YYYY-MM-DD HH:MM\" [--end \"YYYY-MM-DD HH:MM\"|HH:MM"
                        " |--all-day [--end YYYY-MM-DD]] [--zone Z] [--location L] [--notes N]"
                        " [--repeat daily|weekdays|weekly|weekly:MO,WE|monthly|monthly-nth|yearly] [--every N]"
                        " [--until YYYY-MM-DD|--count N] [--remind 0,15m,1h,1d,...]  (an appointment in a calendar of"
                        " your own; Z: a zone name such as Europe/Berlin, default the home's; an hour long unless"
                        " --end says otherwise; prints its UID; the first calendar of your own is made here when you have none)"),
         FULL(runAppointmentAdd, appointmentAddOptions())},
        {QStringLiteral("appointment"),
         QStringLiteral("appointment add --calendar NAME --title T --start \"YYYY-MM-DD HH:MM\" [the options of"
                        " appointment-add] | edit UID [--occurrence YYYY-MM-DD [--scope this|following|all]] [--title T]"
                        " [--start ...] [--end ...|--all-day] [--zone Z] [--location L] [--notes N] [--repeat ...]"
                        " [--every N] [--until YYYY-MM-DD|--count N] [--remind MINUTES]... | delete UID [--occurrence"
                        " YYYY-MM-DD [--scope this|following|all]]  (UID as appointments lists it; edit changes only"
                        " the options given, of the whole appointment or, with --occurrence, of that day's occurrence,"
                        " it and the following ones, or all; --remind may be given several times, each minutes such"
                        " as 15, a list such as 15m,1h,1d, or none; --calendar NAME picks the calendar when several"
                        " hold the UID)"),
         FULL(runAppointment, appointmentOptions())},
        {QStringLiteral("appointments"),
         QStringLiteral("appointments [FROM [TO]]  (YYYY-MM-DD; the occurrences of your own calendars' appointments,"
                        " with calendar and UID; default: 30 days from today)"),
         FULL(runAppointments, {})},
        {QStringLiteral("appointment-delete"),
         QStringLiteral("appointment-delete CALENDAR UID [--occurrence YYYY-MM-DD [--scope this|following|all]]"
                        "  (the whole appointment, or of a series the occurrence of that day, it and the following"
                        " ones, or all)"),
         FULL(runAppointmentDelete, appointmentDeleteOptions())},
        {QStringLiteral("appointment-import"),
         QStringLiteral("appointment-import CALENDAR FILE  (the events of an iCalendar file put into a calendar of your"
                        " own as they are: times, zones, places, alarms and repeat rules kept)"),
         FULL(runAppointmentImport, {})},
        {QStringLiteral("scheme-new"),
         QStringLiteral("scheme-new NAME  (a copy of the chosen scheme's events, then chosen)"), {}, runSchemeNew},
        {QStringLiteral("scheme-use"),
         QStringLiteral("scheme-use N  (chooses scheme N and stores the choice in both settings files)"), {},
         runSchemeUse},
        {QStringLiteral("diagnostics"),
         QStringLiteral("diagnostics  (writes DIAGNOSTICS/DIAGNOSE.TXT as the Help page's button does; prints its path)"),
         FULL(runDiagnostics, {})},
        {QStringLiteral("backup"),
         QStringLiteral("backup [--floppy]  (backs the Data folder up without the questions; exit 1 when it fails)"),
         {{QStringLiteral("floppy"), false}}, runBackup},
        {QStringLiteral("restore"),
         QStringLiteral("restore schemes|all  (puts the event schemes, or all settings and data, back to the factory"
                        " state without the question; exit 1 when it fails, and nothing is changed then)"),
         {}, runRestore},
        {QStringLiteral("report"),
         QStringLiteral("report NAME [--year Y] [--month M] [--months N] [--dpi 300|360] [--font FAMILY] [--left CM]"
                        " [--top CM] [--sunday] [--24h|--12h] [--colour NAME] [--paper a4|letter|legal]"
                        " (--pdf FILE | --png FILE | --dump)"
                        "  (NAME: the report button's caption, e.g. \"12 Month Calendar\")"),
         FULL(runReport, reportOptions())},
        {QStringLiteral("completion"),
         QStringLiteral("completion bash|zsh|fish  (the shell's completion script for orvane-cli)"),
         FULL(runCompletion, {})},
    };
    // The reference stays valid for the rest of the program because the table is static.
    return table;
}

} // namespace cli
