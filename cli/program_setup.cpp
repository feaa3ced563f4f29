#include "program_setup.h"

#include "app/context_loader.h"

namespace cli {

std::optional<ProgramSetup> readSettings(Context& ctx)
{
    const std::optional<QString> folder = ctx.programFolder();
    if (!folder)
        return std::nullopt;
    app::LoadedContext loaded = app::loadContext(*folder);
    if (const QString message = app::unreadableSettingsMessage(loaded.settings); !message.isEmpty())
        ctx.printMessageOnce(message);
    return ProgramSetup(std::move(loaded.context));
}

std::optional<ProgramSetup> readHome(Context& ctx)
{
    std::optional<ProgramSetup> s = readSettings(ctx);
    if (!s)
        return std::nullopt;
    const worldtime::HomeLocationRead read = app::loadHome(s->context());
    if (!read.home) {
        printFileMissing(read.path);
        return std::nullopt;
    }
    // A stand-in home: the commands answer for it, and say so.
    if (read.problem == worldtime::HomeLocationProblem::NoHome)
        printError(read.error);
    return s;
}

std::optional<ProgramSetup> readHomeAndModule(Context& ctx)
{
    std::optional<ProgramSetup> s = readHome(ctx);
    if (!s || !loadAstroModule(s->library(), s->folder(), true))
        return std::nullopt;
    return s;
}

} // namespace cli
