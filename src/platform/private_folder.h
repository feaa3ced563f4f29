#pragma once
// Folders made for the user's data.

#include <QString>

namespace platform {

// Makes `folder` and any missing folder above it; the ones made here are
// the user's alone (0700), as the files of the user's data in them are.
// False when it could not be made.
bool makePrivateFolder(const QString& folder);

} // namespace platform
