#pragma once
// The program folder set up for a command by the window's own loader
// (app/context_loader.h): the settings, and where the command needs them the
// home location, the astronomy module and the event book. What could not be
// read is said on stderr as the window says it, and the command goes on (or
// stops) as the window would.

#include "cli_common.h"

#include "app/app_context.h"

#include <memory>
#include <optional>

namespace cli {

class ProgramSetup {
public:
    // The whole context, for the model code that takes one.
    [[nodiscard]] app::AppContext& context() { return *m_context; }
    [[nodiscard]] const QString& folder() const { return m_context->programFolder(); }
    [[nodiscard]] app::Settings& settings() { return m_context->settings(); }
    [[nodiscard]] const app::Settings& settings() const { return m_context->settings(); }
    // The home location; only after readHome().
    [[nodiscard]] const worldtime::HomeLocation& home() const { return *m_context->home(); }
    [[nodiscard]] astro::AstroLibrary& library() { return m_context->library(); }
    [[nodiscard]] events::EventBook& book() { return m_context->book(); }

private:
    friend std::optional<ProgramSetup> readSettings(Context& ctx);
    explicit ProgramSetup(std::unique_ptr<app::AppContext> context) : m_context(std::move(context)) {}
    std::unique_ptr<app::AppContext> m_context; // held apart: the sky points into it
};

// The program folder and its settings. Settings files that are there but
// cannot be read are said with the window's message (once per run) and
// count as empty, as in the window. Nothing when there is no program
// folder (the reason printed).
[[nodiscard]] std::optional<ProgramSetup> readSettings(Context& ctx);

// The same and the home location. Nothing when the program would stop (its
// message printed); a stand-in home is said and used.
[[nodiscard]] std::optional<ProgramSetup> readHome(Context& ctx);

// The same and the astronomy module, which is required (loadAstroModule).
[[nodiscard]] std::optional<ProgramSetup> readHomeAndModule(Context& ctx);

} // namespace cli
