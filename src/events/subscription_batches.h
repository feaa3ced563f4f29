#pragma once
// Reading a large calendar text a few hundred events at a time: libical's
// tree of a whole 100,000-event calendar is some 2 KB an event, held at
// once beside what is read from it. Each VCALENDAR's own lines (its
// properties and VTIMEZONEs) are parsed once as its frame; its events are
// parsed in batches and each batch's tree is freed once read. Only a frame
// whose zones are in use is kept, never the events' trees.

#include "events/ical_wrapper.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace events::detail {

// A VCALENDAR of the text: its lines without the events, and where each
// VEVENT block lies in the text ([from, to) in bytes).
struct CalendarPart {
    QByteArray frame;
    std::vector<std::pair<qsizetype, qsizetype>> events;
};
// The text's VCALENDARs; empty when its BEGIN and END lines do not pair up
// (then it is read whole, as libical reads it).
[[nodiscard]] std::vector<CalendarPart> SplitCalendarText(const QByteArray& body);

struct BatchRead {
    std::vector<ical::ComponentPtr> kept; // frames whose zones events use
    QString error;                        // nothing could be read: why
};
// Calls `startCalendar(calendar, &used)` before each VCALENDAR's events
// (`calendar` holds its properties and zones) and `event(vevent, calendar,
// &used)` for each of its VEVENTs, where `calendar` is the VCALENDAR whose
// zones the event names; either sets `used` when it keeps a pointer into the
// calendar. Texts of at least `batchFromBytes` are read `eventsPerBatch`
// events at a time.
using CalendarReader = std::function<void(icalcomponent* calendar, bool* used)>;
using EventReader = std::function<void(icalcomponent* event, icalcomponent* calendar, bool* used)>;
inline constexpr qsizetype kBatchFromBytes = 256 * 1024;
inline constexpr qsizetype kEventsPerBatch = 256;
[[nodiscard]] BatchRead ReadEventsInBatches(const QByteArray& body, const CalendarReader& startCalendar,
                                            const EventReader& event, qsizetype batchFromBytes = kBatchFromBytes,
                                            qsizetype eventsPerBatch = kEventsPerBatch);

} // namespace events::detail
