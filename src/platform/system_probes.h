#pragma once
// Figures of the running system read at each call: uptime, free memory, the
// optical drives and the mounted volumes.

#include "platform/system_info.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

class SystemProbes {
public:
    virtual ~SystemProbes() = default;
    // Milliseconds since the system started; nothing when unknown.
    [[nodiscard]] virtual std::optional<std::uint64_t> uptimeMilliseconds() const = 0;
    // Bytes of memory available to programs; nothing when unknown.
    [[nodiscard]] virtual std::optional<std::uint64_t> freeMemoryBytes() const = 0;
    // The optical drives' device files, empty when there is none.
    [[nodiscard]] virtual QStringList opticalDrives() const = 0;
    // The mounted local file systems, as LocalVolumes() lists them.
    [[nodiscard]] virtual std::vector<Volume> localVolumes() const = 0;
    // The root of the first writable removable volume; "" when none is mounted.
    [[nodiscard]] virtual QString removableVolume() const = 0;
};

// Milliseconds since the system started from the text of /proc/uptime
// ("350735.47 234388.90"); nothing when the text does not start with a
// non-negative number.
[[nodiscard]] std::optional<std::uint64_t> UptimeMillisecondsOf(const QString& procUptime);
// Bytes of the "MemAvailable:" line of /proc/meminfo ("MemAvailable:
// 8011452 kB"); nothing when the line is missing or unreadable.
[[nodiscard]] std::optional<std::uint64_t> MemAvailableBytesOf(const QString& procMeminfo);

// Reads /proc/uptime, /proc/meminfo and the block devices at each call.
class LinuxSystemProbes final : public SystemProbes {
public:
    [[nodiscard]] std::optional<std::uint64_t> uptimeMilliseconds() const override;
    [[nodiscard]] std::optional<std::uint64_t> freeMemoryBytes() const override;
    [[nodiscard]] QStringList opticalDrives() const override;
    [[nodiscard]] std::vector<Volume> localVolumes() const override { return LocalVolumes(); }
    [[nodiscard]] QString removableVolume() const override { return FirstRemovableVolume(); }
};

} // namespace platform
