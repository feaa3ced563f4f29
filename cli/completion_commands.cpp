/*
 * Writes a shell completion script for bash, zsh or fish, built from the command table so it
 * follows the commands and options registered there. words() gathers the command names, each
 * command's "--" options, the region captions and the report captions. bashScript, zshScript and
 * fishScript then set these into script text, quoting names that contain spaces or quotes so each
 * stays one candidate. runCompletion accepts exactly one shell name and prints the matching script
 * without its final newline.
 */
#include "completion_commands.h"

#include "print/report_table.h"
#include "worldtime/location_files.h"

#include <QStringList>

namespace cli {

namespace {

// Words the shells complete: the commands, each command's options, and the
// region and report names that commands take as arguments.
struct Words {
    // The command names, in table order; the scripts offer them first and after help.
    QStringList commands;
    std::vector<std::pair<QString, QStringList>> options; // command -> "--name" list
    // The region captions, offered after locations, location and home-set.
    QStringList regions;
    // The report captions, offered after report; several contain spaces, such as "12 Month
    // Calendar".
    QStringList reports;
};

// Builds every list fresh from commands(), worldtime and print::Reports() on each call. A command
// with no options still gets an entry with an empty list; bash and zsh skip such entries, and fish
// emits nothing for them.
Words words()
{
    Words w;
    for (const Command& c : commands()) {
        w.commands << c.name;
        QStringList opts;
        // For example, riseset yields "--lat --lon --tz --dst --moon". Under ORVANE_CLI_LEAN, FULL
        // entries carry no options, so their lists here would be empty.
        for (const OptionSpec& o : c.options)
            opts << QStringLiteral("--") + o.name;
        w.options.emplace_back(c.name, opts);
    }
    // Indexes 0 to kRegionCount-1 are tried; an index for which RegionFromIndex gives no region
    // adds no caption.
    for (int i = 0; i < worldtime::kRegionCount; ++i)
        if (const auto region = worldtime::RegionFromIndex(i))
            w.regions << worldtime::RegionCaption(*region);
    for (const print::ReportInfo& r : print::Reports())
        w.reports << r.caption;
    return w;
}

// A word in single quotes for the shells (a quote inside closes, escapes and
// reopens).
QString quoted(const QString& word)
{
    QString out = word;
    // Single quotes cannot be escaped inside single quotes, so each one closes the quoting, adds
    // an escaped quote and reopens. For example, O'Brien becomes 'O'\''Brien'.
    out.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

// Quotes each word and joins them with spaces. This makes list=(...) in bash and zsh hold one
// element per name, so "12 Month Calendar" stays a single candidate.
QString quotedList(const QStringList& list)
{
    QStringList out;
    for (const QString& word : list)
        out << quoted(word);
    return out.join(QLatin1Char(' '));
}

// Offered together with the commands while no command word has been typed; --home-dir and --now
// take a value, and the scripts skip that value when looking for the command.
const QString kGlobal = QStringLiteral("--home-dir --now --json --help --version");
// Kept space-separated for fish's __fish_seen_subcommand_from. bash and zsh get it with spaces
// turned into "|", giving the case pattern locations|location|home-set.
const QString kRegionCommands = QStringLiteral("locations location home-set");
// The forms of the appointment command.
const QString kAppointmentForms = QStringLiteral("add edit delete");

// The script finds the command by scanning the words before the cursor. It skips any word starting
// with "-" and also the word after --home-dir or --now, so "--now 2024-01-01 day" finds day. A
// directory is completed after --home-dir and a file after --png, --pdf or --out. With no command
// yet, the commands and global options are offered; a word starting with "-" gets that command's
// options plus --json and --help. Other words get the list matching the command, escaped with
// printf %q.
QString bashScript(const Words& w)
{
    QString s = QStringLiteral(
        "# bash completion for orvane-cli\n"
        "_orvane_cli()\n"
        "{\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} cmd= i opts= list=\n"
        "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        "        case ${COMP_WORDS[i]} in\n"
        "            --home-dir|--now) ((i++)) ;;\n"
        "            -*) ;;\n"
        "            *) cmd=${COMP_WORDS[i]}; break ;;\n"
        "        esac\n"
        "    done\n"
        "    case $prev in\n"
        "        --home-dir) COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n"
        "        --png|--pdf|--out) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
        "    esac\n"
        "    if [[ -z $cmd ]]; then\n"
        "        COMPREPLY=($(compgen -W \"%1 %2\" -- \"$cur\"))\n"
        "        return\n"
        "    fi\n"
        "    case $cmd in\n")
                    .arg(w.commands.join(QLatin1Char(' ')), kGlobal);
    // Adds one case branch per command with options; a command without any leaves opts empty, so
    // only --json and --help are offered for it.
    for (const auto& [name, opts] : w.options)
        if (!opts.isEmpty())
            s += QStringLiteral("        %1) opts=\"%2\" ;;\n").arg(name, opts.join(QLatin1Char(' ')));
    // The multi-argument arg fills %1 to %5 in a single pass and leaves '%q' alone, since it only
    // replaces %-digit markers. A "%" followed by a digit inside a substituted caption is
    // therefore not substituted again.
    s += QStringLiteral(
             "    esac\n"
             "    if [[ $cur == -* ]]; then\n"
             "        COMPREPLY=($(compgen -W \"$opts --json --help\" -- \"$cur\"))\n"
             "        return\n"
             "    fi\n"
             "    case $cmd in\n"
             "        help) COMPREPLY=($(compgen -W \"%1\" -- \"$cur\")); return ;;\n"
             "        %2) list=(%3) ;;\n"
             "        report) list=(%4) ;;\n"
             "        appointment) list=(%5) ;;\n"
             "        *) return ;;\n"
             "    esac\n"
             "    local word\n"
             "    COMPREPLY=()\n"
             "    for word in \"${list[@]}\"; do\n"
             "        [[ $word == \"$cur\"* ]] && COMPREPLY+=(\"$(printf '%q' \"$word\")\")\n"
             "    done\n"
             "}\n"
             "complete -F _orvane_cli orvane-cli\n")
             .arg(w.commands.join(QLatin1Char(' ')), QString(kRegionCommands).replace(QLatin1Char(' '), QLatin1Char('|')),
                  quotedList(w.regions), quotedList(w.reports), kAppointmentForms);
    // The text ends with a newline, which runCompletion removes before printing.
    return s;
}

// Follows the same steps as the bash script. zsh's words array starts at 1 with the program name,
// so the command search starts at index 2 and stops before CURRENT, the cursor word. compadd does
// the prefix matching itself, so no manual filtering loop is needed here.
QString zshScript(const Words& w)
{
    QString s = QStringLiteral(
        "#compdef orvane-cli\n"
        "# zsh completion for orvane-cli\n"
        "local -a cmds opts list\n"
        "cmds=(%1)\n"
        "local cmd i\n"
        "for (( i = 2; i < CURRENT; i++ )); do\n"
        "    case ${words[i]} in\n"
        "        --home-dir|--now) (( i++ )) ;;\n"
        "        -*) ;;\n"
        "        *) cmd=${words[i]}; break ;;\n"
        "    esac\n"
        "done\n"
        "case ${words[CURRENT-1]} in\n"
        "    --home-dir) _files -/; return ;;\n"
        "    --png|--pdf|--out) _files; return ;;\n"
        "esac\n"
        "if [[ -z $cmd ]]; then\n"
        "    compadd -- $cmds %2\n"
        "    return\n"
        "fi\n"
        "case $cmd in\n")
                    .arg(w.commands.join(QLatin1Char(' ')), kGlobal);
    // As in bash, commands without options get no branch and leave opts empty.
    for (const auto& [name, opts] : w.options)
        if (!opts.isEmpty())
            s += QStringLiteral("    %1) opts=(%2) ;;\n").arg(name, opts.join(QLatin1Char(' ')));
    // The help branch offers the command names from cmds, set at the top of the script.
    s += QStringLiteral(
             "esac\n"
             "if [[ ${words[CURRENT]} == -* ]]; then\n"
             "    compadd -- $opts --json --help\n"
             "    return\n"
             "fi\n"
             "case $cmd in\n"
             "    help) compadd -- $cmds ;;\n"
             "    %1) list=(%2); compadd -- $list ;;\n"
             "    report) list=(%3); compadd -- $list ;;\n"
             "    appointment) list=(%4); compadd -- $list ;;\n"
             "esac\n")
             .arg(QString(kRegionCommands).replace(QLatin1Char(' '), QLatin1Char('|')), quotedList(w.regions),
                  quotedList(w.reports), kAppointmentForms);
    // Ends with a newline that runCompletion drops.
    return s;
}

// Instead of a script function, fish gets one complete line per rule. "-f" turns off file
// completion for every word, and options are declared with -l and the name without its dashes. A
// -a value is one string that fish splits into candidates, so the command list is quoted as a
// whole.
QString fishScript(const Words& w)
{
    QString s = QStringLiteral("# fish completion for orvane-cli\n"
                               "complete -c orvane-cli -f\n"
                               "complete -c orvane-cli -l home-dir -r -a '(__fish_complete_directories)'\n"
                               "complete -c orvane-cli -l now -r\n"
                               "complete -c orvane-cli -l json\n"
                               "complete -c orvane-cli -s h -l help\n"
                               "complete -c orvane-cli -l version\n");
    // Only offered while no subcommand has been typed.
    s += QStringLiteral("complete -c orvane-cli -n __fish_use_subcommand -a %1\n")
             .arg(quoted(w.commands.join(QLatin1Char(' '))));
    s += QStringLiteral("complete -c orvane-cli -n '__fish_seen_subcommand_from help' -a %1\n")
             .arg(quoted(w.commands.join(QLatin1Char(' '))));
    // Each option becomes its own line limited to that command; mid(2) strips the leading "--", so
    // --lat becomes -l lat.
    for (const auto& [name, opts] : w.options)
        for (const QString& o : opts)
            s += QStringLiteral("complete -c orvane-cli -n '__fish_seen_subcommand_from %1' -l %2\n")
                     .arg(name, o.mid(2));
    // The caption is quoted twice so that the inner quotes survive into the -a string and a name
    // with spaces stays one candidate. For example, North America becomes ''\''North America'\'''.
    for (const QString& region : w.regions)
        s += QStringLiteral("complete -c orvane-cli -n '__fish_seen_subcommand_from %1' -a %2\n")
                 .arg(kRegionCommands, quoted(quoted(region)));
    // The three forms are one -a string, which fish splits at the spaces.
    s += QStringLiteral("complete -c orvane-cli -n '__fish_seen_subcommand_from appointment' -a %1\n")
             .arg(quoted(kAppointmentForms));
    // Report captions are quoted twice like the regions, because captions such as "12 Month
    // Calendar" contain spaces.
    for (const QString& report : w.reports)
        s += QStringLiteral("complete -c orvane-cli -n '__fish_seen_subcommand_from report' -a %1\n")
                 .arg(quoted(quoted(report)));
    return s;
}

} // namespace

// Exactly one positional argument is accepted, or a UsageError is raised. Every script ends in
// "\n", and chopped(1) drops that last character before printLine.
int runCompletion(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() != 1)
        throw UsageError{QStringLiteral("completion takes one shell: bash, zsh or fish")};
    // The shell name is matched exactly and in lower case; anything else, such as "Bash", is
    // reported with the name that was given.
    const QString shell = inv.positional.first();
    const Words w = words();
    if (shell == QLatin1String("bash"))
        printLine(bashScript(w).chopped(1));
    else if (shell == QLatin1String("zsh"))
        printLine(zshScript(w).chopped(1));
    else if (shell == QLatin1String("fish"))
        printLine(fishScript(w).chopped(1));
    else
        throw UsageError{QStringLiteral("completion takes bash, zsh or fish, got \"%1\"").arg(shell)};
    return kExitOk;
}

} // namespace cli
