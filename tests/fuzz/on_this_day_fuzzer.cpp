// Reads any bytes as a day file and as OTHISDAY.TXT (the source of the day
// files) for a day chosen by the first byte.
#include "fuzz_files.h"
#include "personal/on_this_day.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int dayNumber = size > 0 ? 1 + (data[0] * 366 / 256) : 1;
    const personal::OnThisDayFile file = personal::OnThisDayFileOfNumber(dayNumber);
    QString relative = file.name();
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    (void)fuzz::Put(relative, data, size);
    (void)fuzz::Put(QStringLiteral("Data/OTHISDAY.TXT"), data, size);
    const personal::OnThisDayText day = personal::LoadOnThisDay(fuzz::Folder(), file);
    (void)day.needsScrollBar();
    (void)personal::OnThisDaySourceLines(fuzz::Folder(), file);
    return 0;
}
