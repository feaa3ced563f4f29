#include "cli_common.h"

#include "astro/astro_library.h"
#include "calendar/calendar_arith.h"
#include "calendar/year_range.h"
#include "platform/clock.h"
#include "platform/program_folder.h"
#include "platform/program_folder_check.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

#include <QStringDecoder>

#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>

namespace cli {

namespace {

void writeStdout(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

} // namespace

QDateTime Context::now()
{
    if (!m_now) {
        platform::ClockChoice choice = platform::clockFromEnvironment(m_inv.nowText);
        if (!choice.clock)
            throw UsageError{choice.error};
        const QDateTime now = choice.clock->now();
        // A moment given to the program lies in its range of dates, as
        // every date given to it does.
        if (!m_inv.nowText.isEmpty() || qEnvironmentVariableIsSet("ORVANE_NOW")) {
            if (!calendar::InYearRange(now.date().year()))
                throw UsageError{QStringLiteral("%1 %2 is outside %3-01-01 to %4-12-31")
                                     .arg(m_inv.nowText.isEmpty() ? QStringLiteral("ORVANE_NOW") : QStringLiteral("--now"),
                                          m_inv.nowText.isEmpty() ? qEnvironmentVariable("ORVANE_NOW") : m_inv.nowText)
                                     .arg(calendar::kFirstYear)
                                     .arg(calendar::kLastYear)};
        }
        m_now = now;
    }
    return *m_now;
}

std::optional<QString> Context::programFolder()
{
    if (m_folder)
        return m_folder;
    QString folder;
    if (!m_inv.homeDir.isEmpty()) {
        platform::ProgramFolderInputs in;
        in.orvaneHome = m_inv.homeDir;
        folder = platform::resolveProgramFolder(in).folder;
    } else {
        const platform::ProgramFolderResult r = platform::resolveProgramFolder();
        if (r.folder.isEmpty()) {
            printError(r.error);
            return std::nullopt;
        }
        folder = r.folder;
    }
    // A folder without the program's files is refused as the window refuses
    // it, before anything in it is read or written.
    if (const QString missing = platform::MissingFromProgramFolder(folder); !missing.isEmpty()) {
        printFileMissing(missing);
        return std::nullopt;
    }
    // Changes of several files that a killed program left half done are
    // completed before anything is read.
    for (const QString& problem : platform::PrepareProgramFolder(folder).problems)
        printError(QStringLiteral("warning: ") + problem);
    m_folder = folder;
    return m_folder;
}

QString terminalText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\r') {
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QLatin1Char('\n');
        } else if (c == u'\n' || c == u'\t') {
            out += QChar(c);
        } else if (c < 0x20) {
            out += QLatin1Char('^') + QChar(char16_t(c + 0x40));
        } else if (c == 0x7F) {
            out += QLatin1String("^?");
        } else if (c >= 0x80 && c <= 0x9F) {
            out += QLatin1String("M-^") + QChar(char16_t(c - 0x80 + 0x40));
        } else {
            out += QChar(c);
        }
    }
    return out;
}

std::optional<QString> decodeArgument(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    bool ascii = true;
    for (const char b : bytes)
        ascii = ascii && static_cast<unsigned char>(b) < 0x80;
    if (ascii)
        return text;
    const char* codeset = ::nl_langinfo(CODESET);
    const QByteArray encoding = codeset ? QByteArray(codeset).toUpper() : QByteArray("UTF-8");
    if (encoding == "UTF-8" || encoding == "UTF8")
        return utf8.hasError() ? std::nullopt : std::optional<QString>(text);
    // Another encoding (ISO-8859-1, a Windows code page ...): converted to
    // UTF-8 by the C library; bytes that are not text in it are refused.
    iconv_t cd = ::iconv_open("UTF-8", codeset);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    QByteArray in = bytes;
    QByteArray converted(in.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    size_t inLeft = static_cast<size_t>(in.size());
    char* outPtr = converted.data();
    size_t outLeft = static_cast<size_t>(converted.size());
    const size_t done = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    ::iconv_close(cd);
    if (done == static_cast<size_t>(-1) || inLeft != 0)
        return std::nullopt;
    converted.truncate(converted.size() - qsizetype(outLeft));
    QStringDecoder check(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = check(converted);
    return check.hasError() ? std::nullopt : std::optional<QString>(text);
}

void Context::printMessageOnce(const QString& text)
{
    if (m_said.contains(text))
        return;
    m_said << text;
    printMessage(text);
}

void printLine(const QString& line)
{
    writeStdout(terminalText(line).toUtf8() + '\n');
}

QJsonValue jsonDate(const QDate& date)
{
    if (!date.isValid())
        return QJsonValue();
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QJsonValue jsonDate(int year, int month, int day)
{
    return jsonDate(QDate(year, month, day));
}

QJsonValue jsonMoment(const QDate& date, const QTime& time, int offsetSeconds)
{
    if (!date.isValid() || !time.isValid())
        return QJsonValue();
    const int minutes = std::abs(offsetSeconds) / 60;
    return jsonDate(date).toString() + QLatin1Char('T') + time.toString(QStringLiteral("HH:mm:ss"))
           + (offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
           + QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QJsonValue jsonMoment(const QDateTime& moment)
{
    if (!moment.isValid())
        return QJsonValue();
    return jsonMoment(moment.date(), moment.time(), moment.offsetFromUtc());
}

void printJson(const QJsonObject& object)
{
    // Every object names the version of the output's form (docs/json.md), so
    // that a script can tell when a later version changes it.
    QJsonObject versioned = object;
    versioned.insert(QStringLiteral("version"), kJsonVersion);
    writeStdout(QJsonDocument(versioned).toJson(QJsonDocument::Compact) + '\n');
}

void printError(const QString& message)
{
    const QByteArray bytes = terminalText(QStringLiteral("orvane-cli: ") + message).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

void printMessage(const QString& text)
{
    for (const QString& line : text.split(QLatin1Char('\r'))) {
        if (line.isEmpty())
            std::fputc('\n', stderr); // the message's blank line, as in its box
        else
            printError(line);
    }
}

void printFileMissing(const QString& path)
{
    const QString text = QStringLiteral("OV File missing! \n") + path + QStringLiteral("\nPlease re-install Orvane\n");
    const QByteArray bytes = terminalText(text).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

bool loadAstroModule(astro::AstroLibrary& lib, const QString& folder, bool required)
{
    const astro::AstroLoadResult r = lib.load(astro::defaultAstroLibrarySearch(folder));
    if (r.status == astro::AstroLoadStatus::Loaded)
        return true;
    if (r.status == astro::AstroLoadStatus::FileMissing) {
        printFileMissing(r.path);
        return false;
    }
    printError(QStringLiteral("astronomy module %1 does not load: %2").arg(r.path, r.error));
    return !required;
}

Invocation parseArguments(const QStringList& args, const std::vector<Command>& table)
{
    Invocation inv;
    const Command* command = nullptr;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            inv.help = true;
            continue;
        }
        if (a == QLatin1String("--version")) {
            inv.version = true;
            continue;
        }
        if (a.startsWith(QLatin1String("--")) && a.size() > 2) {
            QString name = a.mid(2);
            QString value;
            bool hasInlineValue = false;
            if (const qsizetype eq = name.indexOf(QLatin1Char('=')); eq >= 0) {
                value = name.mid(eq + 1);
                name = name.left(eq);
                hasInlineValue = true;
            }
            auto takeValue = [&]() -> QString {
                if (hasInlineValue)
                    return value;
                if (i + 1 >= args.size())
                    throw UsageError{QStringLiteral("option --%1 needs a value").arg(name)};
                return args.at(++i);
            };
            if (name == QLatin1String("json")) {
                inv.json = true;
            } else if (name == QLatin1String("home-dir")) {
                inv.homeDir = takeValue();
            } else if (name == QLatin1String("now")) {
                inv.nowText = takeValue();
                if (inv.nowText.isEmpty())
                    throw UsageError{QStringLiteral("option --now needs a value")};
            } else {
                // Command options may come before the command name only when
                // the command is already known; look it up lazily.
                const OptionSpec* option = nullptr;
                if (command) {
                    for (const OptionSpec& o : command->options)
                        if (o.name == name)
                            option = &o;
                }
                if (!option && !command && inv.command == QLatin1String("help"))
                    throw UsageError{QStringLiteral("help takes a command's name, not an option")};
                if (!option)
                    throw UsageError{QStringLiteral("unknown option --%1").arg(name)};
                const QString given = option->takesValue ? takeValue() : QString();
                inv.options.insert(name, given);
                inv.allValues[name] << given;
            }
            continue;
        }
        if (!command && inv.command.isEmpty()) {
            if (a == QLatin1String("help")) {
                inv.command = a;
                continue;
            }
            for (const Command& c : table)
                if (c.name == a)
                    command = &c;
            if (!command)
                throw UsageError{QStringLiteral("unknown command \"%1\" (orvane-cli --help lists them)").arg(a)};
            inv.command = a;
            continue;
        }
        inv.positional << a;
    }
    if (inv.command == QLatin1String("help")) {
        if (inv.positional.size() > 1)
            throw UsageError{QStringLiteral("help takes one command's name")};
        if (!inv.positional.isEmpty()) {
            bool known = false;
            for (const Command& c : table)
                known = known || c.name == inv.positional.first();
            if (!known)
                throw UsageError{QStringLiteral("unknown command \"%1\" (orvane-cli --help lists them)")
                                     .arg(inv.positional.first())};
        }
        return inv;
    }
    if (!command && !inv.help && !inv.version)
        throw UsageError{QStringLiteral("no command given (try --help)")};
    return inv;
}

namespace {

// Dates and years are read by hand rather than by a regular expression,
// whose compilation cost more than many a command. As the pattern that did
// it, "\d" is an ASCII digit and the end may be one line break.
QStringView withoutFinalLineBreak(QStringView text)
{
    return text.endsWith(u'\n') ? text.chopped(1) : text;
}

// The value of `min` to `max` ASCII digits at `pos` (as many as there are),
// moving past them; false when there are fewer than `min`.
bool readDigits(QStringView text, qsizetype& pos, int min, int max, int& value)
{
    value = 0;
    int count = 0;
    while (count < max && pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++count;
    }
    return count >= min;
}

bool readDash(QStringView text, qsizetype& pos)
{
    if (pos >= text.size() || text[pos] != u'-')
        return false;
    ++pos;
    return true;
}

} // namespace

YearMonthDay parseYearMonth(const QString& text)
{
    // YYYY-M[M] or YYYY-M[M]-D[D].
    const QStringView t = withoutFinalLineBreak(text);
    qsizetype pos = 0;
    YearMonthDay r;
    int day = 0;
    bool hasDay = false;
    bool ok = readDigits(t, pos, 4, 4, r.year) && readDash(t, pos) && readDigits(t, pos, 1, 2, r.month);
    if (ok && pos < t.size()) {
        hasDay = true;
        ok = readDash(t, pos) && readDigits(t, pos, 1, 2, day) && pos == t.size();
    }
    if (!ok)
        throw UsageError{QStringLiteral("expected a date as YYYY-MM or YYYY-MM-DD, got \"%1\"").arg(text)};
    if (!calendar::InYearRange(r.year))
        throw UsageError{
            QStringLiteral("year %1 is outside %2-%3").arg(r.year).arg(calendar::kFirstYear).arg(calendar::kLastYear)};
    if (r.month < 1 || r.month > 12)
        throw UsageError{QStringLiteral("month %1 is outside 1-12").arg(r.month)};
    if (hasDay) {
        if (day < 1 || day > calendar::DaysInMonth(r.year, r.month))
            throw UsageError{QStringLiteral("day %1 does not exist in %2-%3").arg(day).arg(r.year).arg(r.month)};
        r.day = day;
    }
    return r;
}

int parseYear(const QString& text)
{
    const QStringView t = withoutFinalLineBreak(text);
    qsizetype pos = 0;
    int year = 0;
    if (!readDigits(t, pos, 4, 4, year) || pos != t.size())
        throw UsageError{QStringLiteral("expected a year as YYYY, got \"%1\"").arg(text)};
    if (!calendar::InYearRange(year))
        throw UsageError{
            QStringLiteral("year %1 is outside %2-%3").arg(year).arg(calendar::kFirstYear).arg(calendar::kLastYear)};
    return year;
}

} // namespace cli
