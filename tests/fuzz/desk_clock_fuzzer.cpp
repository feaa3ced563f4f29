// Reads any bytes as OVCLOCK.INI and places the clock from what was read.
#include "fuzz_files.h"
#include "tools/desk_clock_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)fuzz::Put(QStringLiteral("OVCLOCK.INI"), data, size);
    const tools::DeskClockSettings s = tools::ReadDeskClockSettings(fuzz::Folder());
    (void)tools::CompactClockSize(s.clockSize, 200);
    return 0;
}
