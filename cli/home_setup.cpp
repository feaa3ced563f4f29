#include "home_setup.h"

namespace cli {

std::optional<HomeSetup> readHome(Context& ctx)
{
    const std::optional<QString> folder = ctx.programFolder();
    if (!folder)
        return std::nullopt;
    HomeSetup s;
    s.folder = *folder;
    (void)app::readSettings(s.folder, s.settings);
    const worldtime::HomeLocationRead read = worldtime::ReadHomeLocation(s.folder);
    if (!read.home) {
        printFileMissing(read.path);
        return std::nullopt;
    }
    // A stand-in home: the commands answer for it, and say so.
    if (read.problem == worldtime::HomeLocationProblem::NoHome)
        printError(read.error);
    s.home = *read.home;
    return s;
}

} // namespace cli
