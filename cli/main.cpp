// orvane-cli: the scriptable companion that prints the texts the window shows.

#include "cli_common.h"
#include "command_help.h"
#include "platform/display_session.h"
#include "platform/numbers.h"
#include "version.h"
#include "platform/text_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <langinfo.h>
#include <memory>
#include <optional>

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

} // namespace

int main(int argc, char* argv[])
{
    std::unique_ptr<QCoreApplication> app;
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
    return cli::kExitUsage;
}
