#pragma once

#include "cli_common.h"

namespace cli {

// worldmap --png FILE: the Sundial page's day/night map at --now for the
// home location, written as a PNG picture.
int runWorldMap(Context& ctx);
[[nodiscard]] std::vector<OptionSpec> worldMapOptions();

// Writes `image` to `path` as PNG, whole or not at all; false (after
// printing why) when it cannot. Shared by the picture commands.
[[nodiscard]] bool writePng(const QImage& image, const QString& path);

} // namespace cli
