#include "service_commands.h"

#include "app/file_operations.h"
#include "app/diagnostics.h"
#include "app/settings.h"
#include "platform/message_box.h"
#include "platform/process_launcher.h"
#include "platform/program_folder.h"
#include "platform/registry_store.h"

#include <QJsonObject>

namespace cli {

namespace {

// Answers every question with OK (or Yes) and keeps the boxes' texts.
class AnsweringBoxes final : public platform::MessageBoxService {
public:
    platform::MessageAnswer show(const platform::Message& message) override
    {
        shown.push_back(message);
        return message.kind == platform::MessageKind::Question ? platform::MessageAnswer::Yes
                                                               : platform::MessageAnswer::Ok;
    }
    int choose(const platform::Message& message, const std::vector<QString>&) override
    {
        shown.push_back(message);
        return 0;
    }
    std::vector<platform::Message> shown;
};

} // namespace

#ifndef ORVANE_CLI_LEAN
// Run by orvane-cli-full alone: the report describes the display through QtGui.
int runDiagnostics(Context& ctx)
{
    const std::optional<QString> folder = ctx.programFolder();
    if (!folder)
        return kExitStop;
    const platform::IniRegistryStore registry(platform::defaultRegistryPath());
    platform::SystemProcessLauncher processes;
    app::DiagnosticFacts facts = app::GatherDiagnosticFacts(*folder, &registry, &processes);
    app::AddScreenFacts(facts);
    const app::DiagnosticsResult r = app::WriteDiagnostics(facts);
    if (r.reportPath.isEmpty()) {
        printError(r.error);
        return kExitStop;
    }
    if (ctx.json())
        printJson({{QStringLiteral("path"), r.reportPath}});
    else
        printLine(r.reportPath);
    return kExitOk;
}

#endif

int runBackup(Context& ctx)
{
    const std::optional<QString> folder = ctx.programFolder();
    if (!folder)
        return kExitStop;
    const QDateTime now = ctx.now();
    app::Settings settings;
    AnsweringBoxes boxes;
    app::FileOperations ops(*folder, settings, boxes, platform::userBackupFolder(ctx.invocation().homeDir));
    const bool floppy = ctx.invocation().has(QStringLiteral("floppy"));
    const app::FileOperationResult r =
        floppy ? ops.backupToFloppy(now) : ops.backupToHardDisk(now);
    const QString last = boxes.shown.empty() ? QString() : platform::screenText(boxes.shown.back().text);
    if (!r.backedUp) {
        printError(last.isEmpty() ? app::BackupFailedText() : last);
        return kExitStop;
    }
    if (ctx.json())
        printJson({{QStringLiteral("message"), last}, {QStringLiteral("label"), r.backupLabel}});
    else
        printLine(last);
    return kExitOk;
}

int runRestore(Context& ctx)
{
    const QStringList& pos = ctx.invocation().positional;
    if (pos.size() != 1 || (pos.first() != QLatin1String("schemes") && pos.first() != QLatin1String("all")))
        throw UsageError{QStringLiteral("restore takes schemes or all")};
    const std::optional<QString> folder = ctx.programFolder();
    if (!folder)
        return kExitStop;
    app::Settings settings;
    (void)app::readSettings(*folder, settings);
    AnsweringBoxes boxes;
    app::FileOperations ops(*folder, settings, boxes, platform::userBackupFolder(ctx.invocation().homeDir));
    const app::FileOperationResult r =
        pos.first() == QLatin1String("schemes") ? ops.restoreEventSchemes() : ops.restoreAllPreferences();
    const QString last = boxes.shown.empty() ? QString() : platform::screenText(boxes.shown.back().text);
    // A restore that was made ends the window; one that failed changed nothing.
    if (!r.exitCode) {
        printError(last);
        return kExitStop;
    }
    if (ctx.json())
        printJson({{QStringLiteral("message"), last}});
    else
        printLine(last);
    return kExitOk;
}

} // namespace cli
