// Converts any bytes, as a downloaded newsletter, from RTF to HTML.
#include "fuzz_files.h"
#include "app/rtf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)app::RtfToHtml(fuzz::Bytes(data, size));
    return 0;
}
