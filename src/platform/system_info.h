#pragma once
// Facts about the computer the texts name: the system's own name (from
// /etc/os-release) and the processor (from /proc/cpuinfo). The parsers take
// the files' text, so tests give their own.

#include <QString>

namespace platform {

// PRETTY_NAME of an os-release text, else NAME (+ " " + VERSION), else
// "Linux". Quotes and shell escapes of the values are undone.
[[nodiscard]] QString SystemNameOf(const QString& osRelease);
// The system's name now (/etc/os-release, then /usr/lib/os-release).
[[nodiscard]] QString SystemName();

// The first "model name" of a /proc/cpuinfo text with its blanks folded,
// + ", " + the number of processors when more than one ("Intel(R) Xeon(R)
// CPU @ 2.20GHz, 2 processors"); empty when there is none.
[[nodiscard]] QString ProcessorOf(const QString& cpuinfo);
[[nodiscard]] QString Processor();

} // namespace platform
