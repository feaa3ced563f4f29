#pragma once
// Facts about the computer the texts name: the system's own name (from
// /etc/os-release) and the processor (from /proc/cpuinfo). The parsers take
// the files' text, so tests give their own.

#include <QString>
#include <QStringList>

#include <vector>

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

// Total memory in bytes from a /proc/meminfo text ("MemTotal: N kB"); 0 when absent.
[[nodiscard]] qint64 MemoryTotalBytesOf(const QString& meminfo);
[[nodiscard]] qint64 MemoryTotalBytes();

// A mounted local file system: its mount point and sizes in bytes.
struct Volume {
    QString root;       // mount point, ending in '/'
    qint64 total = 0;   // 0 when it cannot be read
    qint64 free = 0;    // bytes available to the user
    bool removable = false;
};
// The mounted local file systems in the order the system lists them:
// pseudo, memory and network file systems and read-only images (squashfs,
// snaps) are left out; one line per device.
[[nodiscard]] std::vector<Volume> LocalVolumes();
// The root of the first mounted, writable removable volume (under /media or
// /run/media, or on a device the kernel marks removable); empty when none.
[[nodiscard]] QString FirstRemovableVolume();

// True when a /proc/bus/input/devices text lists a device with a mouse handler.
[[nodiscard]] bool MousePresentOf(const QString& inputDevices);
[[nodiscard]] bool MousePresent();
// The number of sound cards in a /proc/asound/cards text.
[[nodiscard]] int SoundCardCountOf(const QString& asoundCards);
[[nodiscard]] int SoundCardCount();
// The default printer of CUPS lpoptions texts ("Default name" lines;
// the first text that names one wins); empty when none does.
[[nodiscard]] QString DefaultPrinterOf(const QStringList& lpoptionsTexts);
// From ~/.cups/lpoptions, then /etc/cups/lpoptions, then $PRINTER.
[[nodiscard]] QString DefaultPrinter();
// The optical drives' device files (/dev/sr0, /dev/sr1 ...) in order.
[[nodiscard]] QStringList OpticalDrives();

} // namespace platform
