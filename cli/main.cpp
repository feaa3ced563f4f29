// orvane-cli-core (a private shared library) and orvane-cli-full (a
// program): the scriptable companion that prints the texts the window shows.
// orvane-cli (cli/front/) prints a month itself and hands every other command
// line to orvane-cli-core, which it loads into its own process and calls
// through one C function; that one runs the commands needing QtCore alone and
// starts orvane-cli-full for the others.

#include "cli_common.h"
#include "command_help.h"
#include "hand_over.h"
#include "platform/display_session.h"
#include "platform/numbers.h"
#include "version.h"
#include "platform/text_file.h"

#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#ifndef ORVANE_CLI_LEAN
#include <QGuiApplication>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <langinfo.h>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

void printUsage()
{
    for (const QString& line : cli::usageLines())
        cli::printLine(line);
}

// --help, --version and "help COMMAND": answered before any command runs.
// Returns the exit status, or nothing when a command is to run.
std::optional<int> answerHelp(const cli::Invocation& inv)
{
    if (inv.version && inv.command.isEmpty()) {
        cli::printLine(QStringLiteral("orvane-cli %1 (%2 %3)")
                           .arg(QLatin1String(orvane::kVersionNumber), QLatin1String(orvane::kProgramName),
                                QLatin1String(orvane::kBuildText)));
        return cli::kExitOk;
    }
    QString name;
    if (inv.command == QLatin1String("help"))
        name = inv.positional.value(0);
    else if (inv.help)
        name = inv.command;
    else
        return std::nullopt;
    if (name.isEmpty()) {
        printUsage();
        return cli::kExitOk;
    }
    for (const cli::Command& c : cli::commands())
        if (c.name == name)
            for (const QString& line : cli::commandHelpLines(c))
                cli::printLine(line);
    return cli::kExitOk;
}

using cli::kHandedOverFolder;

#ifdef ORVANE_CLI_LEAN
// orvane-cli-full: beside orvane-cli (the build tree, a portable copy), else
// in the module's folder of the installation.
QString fullProgramPath()
{
    const QString name = QStringLiteral("orvane-cli-full");
    const QString exeDir = platform::RunningProgramFolder();
    QStringList candidates;
    if (!exeDir.isEmpty())
        candidates << exeDir + QLatin1Char('/') + name
                   << QDir::cleanPath(exeDir + QLatin1Char('/') + QStringLiteral(ORVANE_CLI_FULL_RELATIVE_DIR)) +
                          QLatin1Char('/') + name;
    candidates << QStringLiteral(ORVANE_CLI_FULL_INSTALL_DIR) + QLatin1Char('/') + name;
    for (const QString& c : candidates)
        if (QFileInfo(c).isExecutable() && QFileInfo(c).isFile())
            return c;
    return candidates.last();
}

// Whether the arguments name a command that orvane-cli-full runs (itself,
// or after "help"): such a command goes there whole, before any parsing, so
// that its options, usage errors and help are that program's.
bool runsInFullProgram(const QStringList& args)
{
    bool afterHelp = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--home-dir") || a == QLatin1String("--now")) {
            ++i;
            continue;
        }
        if (a.startsWith(QLatin1Char('-')))
            continue;
        if (!afterHelp && a == QLatin1String("help")) {
            afterHelp = true;
            continue;
        }
        for (const cli::Command& c : cli::commands())
            if (c.name == a)
                return !c.run;
        return false;
    }
    return false;
}

// Replaces this process with orvane-cli-full; returns only when it cannot.
int handOver(char* argv[])
{
    const QString path = fullProgramPath();
    qputenv(kHandedOverFolder, platform::RunningProgramFolder().toLocal8Bit());
    std::fflush(stdout);
    std::fflush(stderr);
    const QByteArray file = QFile::encodeName(path);
    ::execv(file.constData(), argv);
    const int error = errno;
    cli::printError(QStringLiteral("this command is run by %1, which does not start: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    return cli::kExitStop;
}
#endif

#ifndef ORVANE_CLI_LEAN
// What the command needs besides the core: reports measure text with the
// font system (a QGuiApplication); clockface paints a picture with the
// desktop's palette and font (a QGuiApplication, always on the offscreen
// platform, so that the picture does not depend on the display); the
// diagnostics report describes the display when the session has one.
enum class AppKind { Core, Fonts, Picture, Display };

AppKind appKindFor(int argc, char* argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    try {
        const QString command = cli::parseArguments(args, cli::commands()).command;
        if (command == QLatin1String("report"))
            return AppKind::Fonts;
        if (command == QLatin1String("clockface"))
            return AppKind::Picture;
        if (command == QLatin1String("diagnostics"))
            return AppKind::Display;
    } catch (const cli::UsageError&) {
    }
    return AppKind::Core;
}
#endif

int run(int argc, char* argv[])
{
    std::unique_ptr<QCoreApplication> app;
    // Started by orvane-cli (or by this program's lean build): that program's
    // folder is where the program folder, the factory copy and the module are
    // looked for.
    if (const QByteArray folder = qgetenv(kHandedOverFolder); !folder.isEmpty()) {
        platform::SetRunningProgramFolder(QString::fromLocal8Bit(folder));
        qunsetenv(kHandedOverFolder);
    }
#ifdef ORVANE_CLI_LEAN
    app = std::make_unique<QCoreApplication>(argc, argv);
#else
    const AppKind kind = appKindFor(argc, argv);
    if (kind != AppKind::Core) {
        if (kind == AppKind::Display)
            platform::PrepareOptionalDisplay();
        else if (kind == AppKind::Picture || qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // The folder Qt falls back to without XDG_RUNTIME_DIR, named here so
        // that standard error carries no warning about it.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            const QByteArray runtimeDir = "/tmp/runtime-" + qgetenv("USER").replace('/', '_');
            if (QDir().mkpath(QString::fromLocal8Bit(runtimeDir))) {
                QFile::setPermissions(QString::fromLocal8Bit(runtimeDir),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
                qputenv("XDG_RUNTIME_DIR", runtimeDir);
            }
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
#endif
    platform::UseProgramNumberFormat();
    // The arguments in the locale's encoding, as the shell passed them; one
    // that is not text in it is refused rather than read with characters
    // replaced.
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        const std::optional<QString> arg = cli::decodeArgument(QByteArray(argv[i]));
        if (!arg) {
            cli::printError(QStringLiteral("argument %1 is not text in the encoding of the locale (%2)")
                                .arg(i)
                                .arg(QString::fromLatin1(::nl_langinfo(CODESET))));
            return cli::kExitUsage;
        }
        args << *arg;
    }
#ifdef ORVANE_CLI_LEAN
    if (runsInFullProgram(args))
        return handOver(argv);
#endif
    try {
        cli::Invocation inv = cli::parseArguments(args, cli::commands());
        if (const std::optional<int> status = answerHelp(inv))
            return *status;
        if (inv.version)
            throw cli::UsageError{QStringLiteral("--version takes no command")};
        for (const cli::Command& c : cli::commands()) {
            if (c.name == inv.command) {
                // Commands that change data files also remove what saves
                // and copies killed earlier left in the program folder, as
                // the window does when it starts.
                static const QStringList kWriting{
                    QStringLiteral("home-set"),     QStringLiteral("diary"),        QStringLiteral("contact-add"),
                    QStringLiteral("contact-edit"), QStringLiteral("quote-add"),    QStringLiteral("event-add"),
                    QStringLiteral("event-edit"),   QStringLiteral("event-delete"), QStringLiteral("event-active"),
                    QStringLiteral("events-import"), QStringLiteral("scheme-new"),  QStringLiteral("scheme-use"),
                    QStringLiteral("contact-delete"), QStringLiteral("restore")};
                const bool writes = kWriting.contains(inv.command);
                cli::Context ctx(std::move(inv));
                const int status = c.run(ctx);
                // Only after a command that found its folder, so no error is printed twice.
                if (writes && status == cli::kExitOk)
                    if (const std::optional<QString> folder = ctx.programFolder())
                        platform::removeLeftovers(*folder);
                return status;
            }
        }
    } catch (const cli::UsageError& e) {
        cli::printError(e.message);
        return cli::kExitUsage;
    }
#ifdef ORVANE_CLI_LEAN
    catch (const cli::NeedsFullProgram&) {
        return handOver(argv);
    }
#endif
    return cli::kExitUsage;
}

} // namespace

#ifdef ORVANE_CLI_LEAN
// The one entry point the library exports, called by orvane-cli with its own
// arguments. Only C types cross: the caller carries its own C++ library.
extern "C" __attribute__((visibility("default"))) int orvane_cli_core_main(int argc, char* argv[]) noexcept
{
    return run(argc, argv);
}
#else
int main(int argc, char* argv[])
{
    return run(argc, argv);
}
#endif
