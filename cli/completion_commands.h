#pragma once
// orvane-cli completion bash|zsh|fish: the shell's completion script, made
// from the command table, so that it names every command and option there is
// (the package installs the three scripts made by the build).

#include "cli_common.h"

namespace cli {

int runCompletion(Context& ctx);

} // namespace cli
