#pragma once
// Shared plumbing of orvane-cli: option parsing, the clock, the program
// folder and output.
//
// Conventions of every command: --home-dir DIR (the program folder),
// --now "YYYY-MM-DD HH:MM:SS", --json (one JSON object on stdout). Exit 0 on
// success, 2 on a usage error (message on stderr starting "orvane-cli: "),
// 1 where the program itself would stop.

#include <QDateTime>
#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace astro {
class AstroLibrary;
}
#include <optional>
#include <vector>

namespace cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitStop = 1;
inline constexpr int kExitUsage = 2;
// The version of the --json output's form, in every object as "version".
inline constexpr int kJsonVersion = 1;

struct OptionSpec {
    QString name;      // without the leading "--"
    bool takesValue = false;
};

struct Invocation {
    QString command;
    QStringList positional;
    QMap<QString, QString> options; // name -> value ("" for flags); the last one given
    QMap<QString, QStringList> allValues; // name -> every value given, in order
    bool json = false;
    // --help or -h where an option may stand (never the value of another
    // option): the command's own help, or the usage when no command is named.
    bool help = false;
    bool version = false; // --version
    QString homeDir;
    QString nowText;

    [[nodiscard]] bool has(const QString& name) const { return options.contains(name); }
    [[nodiscard]] QString value(const QString& name) const { return options.value(name); }
    // Every value of an option a command takes several times (--remind 15 --remind 60).
    [[nodiscard]] QStringList values(const QString& name) const { return allValues.value(name); }
};

// A usage error: the message (without the "orvane-cli: " prefix).
struct UsageError {
    QString message;
};

// Thrown by a command of orvane-cli-core, before it has written anything,
// when the command line needs what only orvane-cli-full links (a day of a
// folder whose subscribed or own calendars are on): the command line is
// then handed over to that program whole.
struct NeedsFullProgram {};

class Context {
public:
    explicit Context(Invocation inv) : m_inv(std::move(inv)) {}

    [[nodiscard]] const Invocation& invocation() const { return m_inv; }
    [[nodiscard]] bool json() const { return m_inv.json; }

    // The current moment from --now, ORVANE_NOW or the computer's clock;
    // throws UsageError when the text is not a date and time.
    [[nodiscard]] QDateTime now();

    // The program folder (--home-dir, else as the window program finds it);
    // on failure prints the reason and returns nothing. A folder without the
    // program's files gets the "OV File missing!" stop. The first call
    // completes the changes of several files left unfinished there.
    [[nodiscard]] std::optional<QString> programFolder();

    // printMessage, but a message already said in this run is not said again.
    void printMessageOnce(const QString& text);

private:
    Invocation m_inv;
    std::optional<QDateTime> m_now;
    QStringList m_said;
    std::optional<QString> m_folder;
};

// A text as it may reach the terminal: a line break (CR LF, LF or a lone
// CR) becomes LF and a tab stays; every other control character, which a
// terminal would obey (escape sequences, bell, window titles), is shown
// instead, as ^X (DEL as ^?) and M-^X for the C1 controls.
[[nodiscard]] QString terminalText(const QString& text);

// One command-line argument decoded in the locale's encoding (its
// LC_CTYPE); nothing when its bytes are not text in that encoding.
[[nodiscard]] std::optional<QString> decodeArgument(const QByteArray& bytes);

// Output helpers: UTF-8 on stdout, one text per line, through terminalText.
void printLine(const QString& line);
void printJson(const QJsonObject& object);

// Typed values of the --json output: dates as "YYYY-MM-DD", moments as
// "YYYY-MM-DDTHH:MM:SS+HH:MM" with the offset from UTC in force there
// (a null JSON value for an invalid date or time).
[[nodiscard]] QJsonValue jsonDate(const QDate& date);
[[nodiscard]] QJsonValue jsonDate(int year, int month, int day);
[[nodiscard]] QJsonValue jsonMoment(const QDate& date, const QTime& time, int offsetSeconds);
[[nodiscard]] QJsonValue jsonMoment(const QDateTime& moment); // with the moment's own offset
void printError(const QString& message); // "orvane-cli: " + message on stderr
// A message of the window ("\r" for a line break): each line as printError,
// a blank line as a blank line.
void printMessage(const QString& text);
// The program's stop for a missing required file: "OV File missing! " + path +
// "Please re-install Orvane", on stderr, one text per line.
void printFileMissing(const QString& path);

// Loads the astronomy module as the program does: from the program folder
// (`folder`, may be empty), else beside orvane-cli or its installed folder.
// A missing file prints the program's "OV File missing!" stop and returns
// false. A file that does not load prints why; it returns false when the
// module is `required`, true otherwise (the caller goes on without it).
[[nodiscard]] bool loadAstroModule(astro::AstroLibrary& lib, const QString& folder, bool required);

struct Command {
    QString name;
    QString synopsis;                 // shown by --help and `help COMMAND`
    std::vector<OptionSpec> options;  // command-specific options
    std::function<int(Context&)> run;
};

// The table of commands (defined in commands.cpp).
[[nodiscard]] const std::vector<Command>& commands();

// Parses argv (without the program name) for the given command table.
// "help" in the command's place names the command whose help is wanted as
// its one positional argument (inv.command is then "help"). Throws UsageError.
[[nodiscard]] Invocation parseArguments(const QStringList& args, const std::vector<Command>& table);

// Parses "YYYY-MM" or "YYYY-MM-DD"; throws UsageError.
struct YearMonthDay {
    int year = 0;
    int month = 0;
    std::optional<int> day;
};
[[nodiscard]] YearMonthDay parseYearMonth(const QString& text);
[[nodiscard]] int parseYear(const QString& text);

} // namespace cli
