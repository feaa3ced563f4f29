#pragma once

#include "cli_common.h"

namespace cli {

// clockface --png FILE [--size N] [--24] [--digits]: the analog clock
// control at --now, grabbed offscreen and written as a PNG picture. Needs
// a QApplication (main.cpp makes one for this command).
int runClockFace(Context& ctx);
[[nodiscard]] std::vector<OptionSpec> clockFaceOptions();

} // namespace cli
