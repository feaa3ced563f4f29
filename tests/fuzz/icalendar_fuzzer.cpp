// Parses any bytes as an iCalendar file and plans their import into an
// empty store.
#include "fuzz_files.h"
#include "events/icalendar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const events::IcalParseResult parsed = events::ParseICalendar(fuzz::Bytes(data, size));
    if (parsed.isCalendar)
        (void)events::PlanICalendarImport(events::EventStore{}, 0, parsed.candidates);
    return 0;
}
