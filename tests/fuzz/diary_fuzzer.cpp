// Reads any bytes as DIARY.TXT and as a decade file, then reads notes of
// days in both decades.
#include "fuzz_files.h"
#include "personal/diary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)fuzz::Put(QStringLiteral("Data/DIARY.TXT"), data, size);
    (void)fuzz::Put(QStringLiteral("Data/DIARY2010.TXT"), data, size);
    personal::Diary diary(fuzz::Folder());
    (void)diary.readDiary();
    for (const platform::CivilDate d : {platform::CivilDate{2000, 1, 1}, platform::CivilDate{2003, 6, 15},
                                        platform::CivilDate{2009, 12, 31}, platform::CivilDate{2012, 2, 29}})
        (void)diary.Note(d);
    return 0;
}
