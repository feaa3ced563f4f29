#pragma once

#include "cli_common.h"

namespace cli {

// diagnostics: writes DIAGNOSTICS/DIAGNOSE.TXT (with its file copies) as the
// Help page's button does and prints its path. The screen lines stay empty
// (no display is asked for).
int runDiagnostics(Context& ctx);

// backup [--floppy]: "Backup Data to Hard Disk" (or to the first mounted
// removable volume) without the questions; prints the confirmation text.
// Exit 1 with the failure message when it fails.
int runBackup(Context& ctx);
// restore schemes|all: "Restore Original Event Schemes" or "Restore All
// Preferences" without the question; exit 1 with the reason when nothing
// could be restored.
int runRestore(Context& ctx);

} // namespace cli
