// Reads any bytes as an event file of the earlier format.
#include "fuzz_files.h"
#include "events/event_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzz::Put(QStringLiteral("Data/Scheme1.TXT"), data, size);
    const events::EarlierFileRead read = events::ReadEarlierEventFile(path);
    if (read.ok)
        (void)events::EventFileLines(read.store);
    return 0;
}
