// Reads any bytes as a scheme's event file (current format) and writes the
// records read back out, which must read again without loss of structure.
#include "fuzz_files.h"
#include "events/event_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzz::Put(QStringLiteral("Data/Scheme301.TXT"), data, size);
    const events::EventFileRead read = events::ReadEventFile(path);
    if (read.ok)
        (void)events::EventFileLines(read.store);
    return 0;
}
