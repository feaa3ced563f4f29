#pragma once
// Asking the user at the terminal for a secret, without showing it.

#include <QString>

#include <optional>

namespace platform {

// Writes `prompt` to the terminal and reads one line with echo off. When
// the standard input is not a terminal, reads its first line without a
// prompt (a password handed in by a script). Nothing when the input ends
// before a line.
[[nodiscard]] std::optional<QString> ReadSecretLine(const QString& prompt);

} // namespace platform
