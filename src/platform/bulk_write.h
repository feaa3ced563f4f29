#pragma once
// Writing many small files of one folder at once, each whole and
// atomically, with one flush to disk for all of them instead of one per
// file (a calendar's thousand events in a second, not a quarter of a
// minute). Each file is written to a hidden temporary beside it
// (".NAME.bulk-XXXXXX"), all are flushed to disk together, then each is
// renamed over its file and the folder is flushed: a crash leaves every file
// either old or new, never cut, and at most some hidden temporaries.

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace platform {

// `files`: names inside `folder` and their new contents. "" when all were
// written, else the reason (the files renamed before the failure keep their
// new contents, the others their old ones).
[[nodiscard]] QString writeFolderFiles(const QString& folder,
                                       const std::vector<std::pair<QString, QByteArray>>& files);

} // namespace platform
