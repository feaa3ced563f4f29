// Parses any bytes as an iCalendar file and plans their import into an
// empty store; then reads them as a subscribed calendar and expands two
// years of it (every repeat rule walked within its bounds) in a zone with
// daylight saving.
#include "fuzz_files.h"
#include "events/icalendar.h"
#include "events/subscriptions.h"

#include <QTimeZone>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    const events::IcalParseResult parsed = events::ParseICalendar(bytes);
    if (parsed.isCalendar)
        (void)events::PlanICalendarImport(events::EventStore{}, 0, parsed.candidates);

    static const QTimeZone home("Europe/Berlin");
    const events::ToHomeTime toHome = [](const QDateTime& utc) { return utc.toTimeZone(home); };
    const auto calendar = events::ParsedCalendar::parse(bytes);
    for (int year : {2026, 2027}) {
        const events::Expansion e = calendar->expand(year, toHome, QStringLiteral("Fuzz"), Qt::blue);
        if (e.items.size() > size_t(events::kMaxOccurrencesPerYear))
            __builtin_trap();
        for (const events::SubscribedOccurrence& o : e.items)
            if (o.date.year() != year)
                __builtin_trap();
    }
    return 0;
}
