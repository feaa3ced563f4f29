/*
 * Builds the help texts of orvane-cli: the general usage that lists every command's synopsis, and
 * a single command's help page. The help page is put together from the command's synopsis and
 * option table, plus a fixed description and example kept per command name. Both read the command
 * table through commands(), while the descriptions sit in a map built once on first use and keyed
 * by the same names as the table. A synopsis is split at the first place where two spaces are
 * followed by an opening bracket: the part before it is the usage line, and the bracketed rest
 * becomes a remark printed under the description. A command absent from the map still gets its
 * help page, with empty description and example lines.
 */
#include "command_help.h"

#include "cli_common.h"

#include <QHash>
#include <QRegularExpression>

namespace cli {

namespace {

// One command's description and example as pointers to string literals; they are turned into
// QString from UTF-8 only when handed out.
struct HelpText {
    const char* description;
    const char* example;
};

// What each command does, in a sentence or two, and one example that runs
// as written on a fresh program folder.
const QHash<QString, HelpText>& helpTexts()
{
    // A function-local static, built on the first call and reused afterwards. The keys must match
    // Command::name exactly. A command missing here gets an empty description and example, with no
    // error raised.
    static const QHash<QString, HelpText> texts = {
        {QStringLiteral("month"), {"Prints a month as the Calendar page's grid lays it out (Monday first unless --sunday).",
                                   "orvane-cli month 2003-11"}},
        {QStringLiteral("easter"), {"Prints the date of Easter Sunday of a year.", "orvane-cli easter 2027"}},
        {QStringLiteral("nav"), {"Prints the day the Calendar page's navigation buttons or pickers lead to from a date.",
                                 "orvane-cli nav +M 2003-01-31"}},
        {QStringLiteral("day"), {"Prints the Calendar page's day panel for a date: the date lines, events, feasts, "
                                 "season, sun and moon.",
                                 "orvane-cli --now \"2003-11-15 10:00:00\" day"}},
        {QStringLiteral("tick"), {"Prints the texts the once-a-second clock tick writes at the current moment.",
                                  "orvane-cli --now \"2003-11-15 10:00:00\" tick"}},
        {QStringLiteral("riseset"), {"Prints sunrise, transit and sunset (and with --moon the Moon's) for a day and a place.",
                                     "orvane-cli riseset 2003-11-15 --lat 51.5 --lon 0.13 --tz 0 --moon"}},
        {QStringLiteral("phases"), {"Prints the Moon's phases of a month.", "orvane-cli phases 2003-11 --tz 1"}},
        {QStringLiteral("seasons"), {"Prints the equinoxes and solstices of a year.", "orvane-cli seasons 2027"}},
        {QStringLiteral("nowtimes"), {"Prints the sun's and moon's figures at a local moment and place.",
                                      "orvane-cli nowtimes 2003-11-15T10:00:00 --lat 51.5 --lon 0.13"}},
        {QStringLiteral("astro"), {"Prints the Astronomy page for the home location at the current moment.",
                                   "orvane-cli --now \"2003-11-15 10:00:00\" astro --24h"}},
        {QStringLiteral("moonphases"), {"Prints the Moon Phases page of a month or, with --year-view, of its year.",
                                        "orvane-cli moonphases 2003-11"}},
        {QStringLiteral("moonimage"), {"Draws the live Moon picture lit by a percentage and tilted, as a PNG file.",
                                       "orvane-cli moonimage --percent 82 --tilt 20 --out moon.png"}},
        {QStringLiteral("locations"), {"Lists the places of a region's location file.", "orvane-cli locations Europe"}},
        {QStringLiteral("location"), {"Prints one place of a region: its coordinates, offset and daylight-saving rule.",
                                      "orvane-cli location Europe 3"}},
        {QStringLiteral("dst"), {"Tells whether daylight saving is in force at a local date and hour under a rule.",
                                 "orvane-cli dst --rule \"3 0 5 10 0 5\" 2027-07-01 12"}},
        {QStringLiteral("home-set"), {"Makes a region's place the home location, as the Home Location dialog does.",
                                     "orvane-cli home-set 10 4"}},
        {QStringLiteral("clocks"), {"Prints the eight world clocks and the home's clock at the current moment.",
                                    "orvane-cli --now \"2027-03-14 02:30:00\" clocks"}},
        {QStringLiteral("worldmap"), {"Draws the day/night world map of the Sundial page as a PNG file.",
                                      "orvane-cli worldmap --png map.png"}},
        {QStringLiteral("clockface"), {"Draws the analog clock face at the current moment as a PNG file.",
                                       "orvane-cli clockface --png clock.png --size 200"}},
        {QStringLiteral("onthisday"), {"Prints the On This Day notes of a day.", "orvane-cli onthisday 2003-11-15"}},
        {QStringLiteral("diary"), {"Prints a day's diary note, or its week with --week; --set replaces the note.",
                                   "orvane-cli diary 2026-12-16 --set \"Dentist at 9\""}},
        {QStringLiteral("contacts"), {"Lists the contacts, all or only the personal or business ones.",
                                      "orvane-cli contacts --filter business"}},
        {QStringLiteral("contact-add"), {"Adds a contact to the contacts book.",
                                         "orvane-cli contact-add --surname Smith --first-name Ann --mobile 0123"}},
        {QStringLiteral("contact-edit"), {"Changes the fields given of contact N (as numbered by contacts).",
                                          "orvane-cli contact-edit 1 --email1 ann@example.org"}},
        {QStringLiteral("contact-delete"), {"Deletes contact N (as numbered by contacts).", "orvane-cli contact-delete 1"}},
        {QStringLiteral("contacts-export"), {"Writes the contacts book as a text file and prints its path.",
                                             "orvane-cli contacts-export"}},
        {QStringLiteral("quote"), {"Prints a quotation: the first, a random one, the Nth, or the next by an author or of a type.",
                                   "orvane-cli quote --random"}},
        {QStringLiteral("quote-add"), {"Adds a quotation.", "orvane-cli quote-add --text \"Know thyself.\" --author Socrates"}},
        {QStringLiteral("starsign"), {"Prints the star sign of a birthday.", "orvane-cli starsign 1990-07-30"}},
        {QStringLiteral("convert"), {"Converts a value between units, as the Conversions page shows it.",
                                     "orvane-cli convert temperature 100 Centigrade"}},
        {QStringLiteral("events"), {"Lists a year's active events of an event scheme, as the Event Editor does.",
                                    "orvane-cli events 2027 --by-date"}},
        {QStringLiteral("event-add"), {"Adds an event to an event scheme (switched off until event-active turns it on).",
                                       "orvane-cli event-add --name \"Ann's birthday\" --day 30th --month July"}},
        {QStringLiteral("event-edit"), {"Changes the fields given of a stored event.",
                                        "orvane-cli event-edit \"Ann's birthday\" --day 31st"}},
        {QStringLiteral("event-delete"), {"Deletes a stored event.", "orvane-cli event-delete \"Ann's birthday\""}},
        {QStringLiteral("event-active"), {"Switches a stored event on or off.",
                                          "orvane-cli event-active \"Ash Wednesday\" off"}},
        {QStringLiteral("events-export"), {"Writes an event scheme's events as an iCalendar file.",
                                           "orvane-cli events-export events.ics --years 2027-2028"}},
        {QStringLiteral("events-import"), {"Adds the events of an iCalendar file to an event scheme and reports what did "
                                           "not fit.",
                                           "orvane-cli events-import events.ics"}},
        {QStringLiteral("calendars"), {"Lists, adds, removes, refreshes or switches subscribed calendars and their reminders, or makes a "
                                       "calendar of your own.",
                                       "orvane-cli calendars add Holidays events.ics --colour Blue"}},
        {QStringLiteral("caldav-add"), {"Adds a CalDAV account: its calendars are kept in two-way sync with the server.",
                                        "orvane-cli caldav-add Work https://dav.example.org/ --user ann --password-command \"pass show dav\" "
                                        "--calendars Home"}},
        {QStringLiteral("caldav-remove"), {"Forgets a CalDAV account, its calendars and its password.",
                                           "orvane-cli caldav-remove Work"}},
        {QStringLiteral("sync"), {"Syncs the calendars kept with a CalDAV server now.", "orvane-cli sync"}},
        {QStringLiteral("agenda"), {"Lists the events and subscribed occurrences between two days in time order.",
                                    "orvane-cli agenda 2027-01-01 2027-01-31"}},
        {QStringLiteral("appointment-add"), {"Adds an appointment to a calendar of your own, with its reminders.",
                                             "orvane-cli appointment-add Home --uid dentist-1 --title Dentist --start"
                                             " \"2027-03-10 14:30\" --repeat weekly --remind 15m"}},
        {QStringLiteral("appointment"), {"Adds, changes or deletes an appointment of a calendar of your own: the "
                                         "whole series, or one occurrence, it and the following ones, or all.",
                                         "orvane-cli appointment add --calendar Home --title Dentist --start"
                                         " \"2027-03-10 14:30\" --repeat weekly --remind 15 --remind 1440"}},
        {QStringLiteral("appointments"), {"Lists the appointments of your own calendars between two days.",
                                          "orvane-cli appointments 2027-03-01 2027-03-31"}},
        {QStringLiteral("appointment-delete"), {"Deletes an appointment, or one occurrence of a series, it and the "
                                                "following ones, or all.",
                                                "orvane-cli appointment-delete Home dentist-1 --occurrence 2027-03-17 --scope this"}},
        {QStringLiteral("appointment-import"), {"Puts the events of an iCalendar file into a calendar of your own, "
                                                "times, places and alarms kept.",
                                                "orvane-cli appointment-import Home events.ics"}},
        {QStringLiteral("scheme-new"), {"Makes a new event scheme from a copy of the chosen one and chooses it.",
                                        "orvane-cli scheme-new Family"}},
        {QStringLiteral("scheme-use"), {"Chooses event scheme N.", "orvane-cli scheme-use 3"}},
        {QStringLiteral("diagnostics"), {"Writes the diagnostics report and prints its path.", "orvane-cli diagnostics"}},
        {QStringLiteral("backup"), {"Backs the Data folder up.", "orvane-cli backup"}},
        {QStringLiteral("restore"), {"Puts the event schemes, or all settings and data, back as they came.",
                                     "orvane-cli restore schemes"}},
        {QStringLiteral("completion"), {"Prints the completion script of a shell (the package installs all three).",
                                        "orvane-cli completion bash"}},
        {QStringLiteral("report"), {"Draws a printed report as a PDF or PNG file, or dumps its drawing.",
                                    "orvane-cli report \"12 Month Calendar\" --year 2027 --pdf year.pdf"}},
    };
    // Returns a reference to the one static map, so lookups never copy the table.
    return texts;
}

// The synopsis without its closing remark in brackets: the usage line.
QString usagePart(const QString& synopsis)
{
    // The remark starts where two spaces are followed by "(". For example, a synopsis "foo X
    // (bar)" gives the usage "foo X". A synopsis without that marker is its own usage line whole.
    const qsizetype remark = synopsis.indexOf(QLatin1String("  ("));
    return remark < 0 ? synopsis : synopsis.left(remark);
}

QString remarkPart(const QString& synopsis)
{
    // Searches exactly as usagePart does, so the two parts split the synopsis at the same point.
    // The +3 skips the two spaces and the bracket, and one closing bracket at the very end is
    // dropped: "foo X  (bar)" gives "bar". A remark without a closing bracket is kept as it is.
    const qsizetype remark = synopsis.indexOf(QLatin1String("  ("));
    if (remark < 0)
        return {};
    QString text = synopsis.mid(remark + 3);
    if (text.endsWith(QLatin1Char(')')))
        text.chop(1);
    return text;
}

} // namespace

QString globalUsageLine()
{
    // The global options of every command. commandHelpLines spells the same prefix out itself, so
    // a change here must also be made there.
    return QStringLiteral("usage: orvane-cli [--home-dir DIR] [--now \"YYYY-MM-DD HH:MM:SS\"] [--json] COMMAND ...");
}

QStringList usageLines()
{
    // The two usage lines come first, then "commands:" and each command's whole synopsis, remark
    // included, indented by two spaces in the table's order.
    QStringList lines{globalUsageLine(),
                      QStringLiteral("       orvane-cli help COMMAND | COMMAND --help | --version"),
                      QStringLiteral("commands:")};
    for (const Command& c : commands())
        lines << QStringLiteral("  ") + c.synopsis;
    return lines;
}

QString commandDescription(const QString& name)
{
    const auto it = helpTexts().constFind(name);
    // An unknown name yields a null QString, which the help page shows as an empty line.
    return it == helpTexts().constEnd() ? QString() : QString::fromUtf8(it->description);
}

QString commandExample(const QString& name)
{
    const auto it = helpTexts().constFind(name);
    // Looked up like the description. An unknown name gives an empty example line, not a missing
    // one.
    return it == helpTexts().constEnd() ? QString() : QString::fromUtf8(it->example);
}

QStringList commandHelpLines(const Command& command)
{
    QStringList lines;
    // Only the usage part of the synopsis goes on this line; the remark is moved below the
    // description.
    lines << QStringLiteral("usage: orvane-cli [--home-dir DIR] [--now \"YYYY-MM-DD HH:MM:SS\"] [--json] ")
                 + usagePart(command.synopsis);
    lines << QString();
    // This line is added even when the command has no description, leaving a blank line in its
    // place.
    lines << commandDescription(command.name);
    // The remark is wrapped in brackets again on a line of its own, and only when it is not empty.
    // A synopsis ending in "  ()" therefore prints no remark line.
    if (const QString remark = remarkPart(command.synopsis); !remark.isEmpty())
        lines << QStringLiteral("(") + remark + QStringLiteral(")");
    lines << QString() << QStringLiteral("options:");
    // Each of the command's own options is shown as "--name", with " VALUE" added when it takes a
    // value, in the table's order. For example, clockface shows "  --png VALUE" and "  --24".
    for (const OptionSpec& o : command.options)
        lines << QStringLiteral("  --") + o.name + (o.takesValue ? QStringLiteral(" VALUE") : QString());
    // The global options are listed after the command's own for every command, whether or not that
    // command reads them.
    lines << QStringLiteral("  --home-dir DIR   the program folder to use");
    lines << QStringLiteral("  --now \"YYYY-MM-DD HH:MM:SS\"   the moment to use instead of the clock");
    lines << QStringLiteral("  --json   one JSON object on standard output");
    lines << QStringLiteral("  --help, -h   this help");
    // The example heading and its indented line are always printed, even when the map has no
    // example for the command.
    lines << QString() << QStringLiteral("example:") << QStringLiteral("  ") + commandExample(command.name);
    return lines;
}

} // namespace cli
