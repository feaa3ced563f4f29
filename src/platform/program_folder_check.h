#pragma once
// The checks made on a program folder before anything in it is read or
// written, by the window and by orvane-cli alike.

#include "platform/change_journal.h"

#include <QString>

namespace platform {

// A folder the program was told to use (ORVANE_HOME, --home-dir) is used only
// when it holds the program's files: it must be a folder, not the root of
// the file system, and hold a Data folder (any letter case). Anything else
// (a missing path, a file, an ordinary folder) is never filled with the
// program's files. Returns the path the "OV File missing!" stop names (the
// folder itself when it is not one, else its Data folder), or "" when the
// folder is fit.
[[nodiscard]] QString MissingFromProgramFolder(const QString& folder);

// Readies a checked program folder for changes: journals of new changes of
// several files go to its Data folder, and what changes killed in an earlier
// run left unfinished there is completed (see completeUnfinishedChanges).
JournalRepair PrepareProgramFolder(const QString& folder);

} // namespace platform
