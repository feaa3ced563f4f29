// The conventions orvane-cli shares with its neighbours: --version, help for
// each command, --help that is an option's value, shell completion.

#include "cli_runner.h"
#include "factory_home.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

class CliConventions : public FactoryHomeTest {};

// Runs orvane-cli in `folder` with ORVANE_HOME pointing at the copy.
CliRun runIn(const QString& folder, const QString& home, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVANE_HOME", home);
    env.insert("ORVANE_NOW", "2026-12-13 10:00:00");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(ORVANE_CLI_PATH), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QStringList commandNames()
{
    QStringList names;
    static const QRegularExpression line(QStringLiteral("^  ([a-z-]+)"));
    for (const QString& l : runCli({"--help"}).out.split('\n'))
        if (const auto m = line.match(l); m.hasMatch())
            names << m.captured(1);
    return names;
}

} // namespace

TEST_F(CliConventions, VersionAndHelpOfEachCommand)
{
    const CliRun version = runCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith("orvane-cli 1.15")) << version.out.toStdString();

    const QStringList names = commandNames();
    ASSERT_GT(names.size(), 40);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const CliRun help = runCli({"help", name});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.out.startsWith("usage: orvane-cli ")) << help.out.toStdString();
        const QString example = help.out.section("\nexample:\n  ", 1).trimmed();
        EXPECT_TRUE(example.startsWith("orvane-cli ") && QProcess::splitCommand(example).contains(name))
            << help.out.toStdString();
        EXPECT_EQ(runCli({name, "--help"}).out, help.out);
    }
    expectUsageError({"help", "fly"});
}

// Every command's example runs as written on a fresh program folder, in the
// help's order (the later examples use what the earlier ones made).
TEST_F(CliConventions, EveryExampleRuns)
{
    QTemporaryDir work;
    for (const QString& name : commandNames()) {
        const QString help = runCli({"help", name}).out;
        const QString example = help.section("\nexample:\n  ", 1).trimmed();
        QStringList args = QProcess::splitCommand(example);
        ASSERT_FALSE(args.isEmpty()) << name.toStdString();
        args.removeFirst();
        const CliRun r = runIn(work.path(), path(""), args);
        // These need a calendar server and its account: here they stop with
        // the reason (exit 1), never with a usage error.
        static const QStringList needServer = {QStringLiteral("caldav-add"), QStringLiteral("caldav-remove")};
        EXPECT_EQ(r.exitCode, needServer.contains(name) ? 1 : 0) << example.toStdString() << "\n" << r.err.toStdString();
    }
}

TEST_F(CliConventions, HelpAsAnOptionsValueIsThatValue)
{
    const CliRun set = runCli(withHome({"diary", "2026-12-13", "--set", "--help"}));
    EXPECT_EQ(set.exitCode, 0) << set.err.toStdString();
    EXPECT_TRUE(runCli(withHome({"diary", "2026-12-13"})).out.contains("--help"));
}

// The bash script completes commands, options and names with blanks.
TEST_F(CliConventions, BashCompletesCommandsOptionsAndNames)
{
    const QString script = runCli({"completion", "bash"}).out;
    ASSERT_TRUE(script.contains("complete -F _orvane_cli orvane-cli"));
    struct Case {
        QStringList words;
        const char* expected;
    };
    const Case cases[] = {
        {{"orvane-cli", "moon"}, "moonphases"},
        {{"orvane-cli", "month", "--s"}, "--sunday"},
        {{"orvane-cli", "report", "12"}, "12\\ Month\\ Calendar"},
        {{"orvane-cli", "--json", "locations", "United"}, "United\\ Kingdom"},
    };
    QTemporaryDir dir;
    QFile file(dir.filePath("orvane-cli.bash"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script.toUtf8());
    file.close();
    for (const Case& c : cases) {
        QString words;
        for (const QString& w : c.words)
            words += " '" + w + "'";
        QProcess bash;
        bash.start("bash", {"-c", QString("source '%1'; COMP_WORDS=(%2); COMP_CWORD=%3; _orvane_cli; "
                                          "printf '%s\\n' \"${COMPREPLY[@]}\"")
                                      .arg(file.fileName(), words)
                                      .arg(c.words.size() - 1)});
        ASSERT_TRUE(bash.waitForFinished(10000));
        const QStringList replies = QString::fromUtf8(bash.readAllStandardOutput()).split('\n');
        EXPECT_TRUE(replies.contains(c.expected)) << c.words.join(' ').toStdString() << ": "
                                                   << replies.join(',').toStdString();
    }
    for (const char* shell : {"zsh", "fish"})
        EXPECT_EQ(runCli({"completion", shell}).exitCode, 0);
}
