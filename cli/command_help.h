#pragma once
// The help orvane-cli prints: the usage with every command's synopsis
// (--help), and each command's own help (help COMMAND, COMMAND --help) with
// what it does, its options and an example. The manual page is made from the
// same texts in the build.

#include <QString>
#include <QStringList>

namespace cli {

struct Command;

[[nodiscard]] QString globalUsageLine();
[[nodiscard]] QStringList usageLines();
[[nodiscard]] QStringList commandHelpLines(const Command& command);
[[nodiscard]] QString commandDescription(const QString& name);
[[nodiscard]] QString commandExample(const QString& name);

} // namespace cli
