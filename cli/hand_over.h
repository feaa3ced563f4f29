#pragma once
// What orvane-cli's programs tell each other when one hands a command line
// over to the next: orvane-cli (the front, without Qt) to orvane-cli-core
// (QtCore), and that to orvane-cli-full.

namespace cli {

// The folder of the program the user started, in the environment of the
// program it hands over to, so that the latter finds the same program
// folder, factory copy, astronomy module and next program.
inline constexpr char kHandedOverFolder[] = "ORVANE_CLI_PROGRAM_DIR";

} // namespace cli
