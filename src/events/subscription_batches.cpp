// Reading a calendar text's events in batches (see subscription_batches.h).

#include "events/subscription_batches.h"

#include <algorithm>

namespace events::detail {

namespace {

bool lineIs(const char* line, qsizetype length, const char* word)
{
    const qsizetype n = qsizetype(qstrlen(word));
    if (length < n || qstrnicmp(line, word, size_t(n)) != 0)
        return false;
    // Only blanks may follow the name.
    for (qsizetype i = n; i < length; ++i)
        if (line[i] != '\r' && line[i] != ' ' && line[i] != '\t')
            return false;
    return true;
}

} // namespace

std::vector<CalendarPart> SplitCalendarText(const QByteArray& body)
{
    std::vector<CalendarPart> parts;
    int depth = 0;          // components open
    qsizetype eventStart = -1;
    int eventDepth = 0;     // depth at which the open VEVENT began
    qsizetype pos = 0;
    while (pos < body.size()) {
        qsizetype end = body.indexOf('\n', pos);
        end = end < 0 ? body.size() : end + 1;
        const char* line = body.constData() + pos;
        const qsizetype length = end - pos - (body.at(end - 1) == '\n' ? 1 : 0);
        const bool begins = length >= 6 && qstrnicmp(line, "BEGIN:", 6) == 0;
        const bool ends = length >= 4 && qstrnicmp(line, "END:", 4) == 0;
        if (depth == 0) {
            if (begins && lineIs(line, length, "BEGIN:VCALENDAR")) {
                parts.emplace_back();
                parts.back().frame.append(line, end - pos);
                depth = 1;
            } else if (length > 0 && !(length == 1 && line[0] == '\r')) {
                return {}; // text between calendars: read whole
            }
            pos = end;
            continue;
        }
        if (begins) {
            if (depth == 1 && eventStart < 0 && lineIs(line, length, "BEGIN:VEVENT")) {
                eventStart = pos;
                eventDepth = depth + 1;
            }
            ++depth;
        } else if (ends) {
            --depth;
            if (eventStart >= 0 && depth + 1 == eventDepth) {
                if (!lineIs(line, length, "END:VEVENT"))
                    return {};
                parts.back().events.emplace_back(eventStart, end);
                eventStart = -1;
                pos = end;
                continue;
            }
            if (depth == 0 && !lineIs(line, length, "END:VCALENDAR"))
                return {};
        }
        if (eventStart < 0)
            parts.back().frame.append(line, end - pos);
        pos = end;
    }
    if (depth != 0 || eventStart >= 0)
        return {};
    for (CalendarPart& p : parts)
        if (!p.frame.endsWith('\n'))
            p.frame += "\r\n";
    return parts;
}

BatchRead ReadEventsInBatches(const QByteArray& body, const CalendarReader& startCalendar,
                              const EventReader& event, qsizetype batchFromBytes, qsizetype eventsPerBatch)
{
    BatchRead out;
    auto readCalendar = [&](icalcomponent* events, icalcomponent* zones, bool* used) {
        for (icalcomponent* c = icalcomponent_get_first_component(events, ICAL_VEVENT_COMPONENT); c;
             c = icalcomponent_get_next_component(events, ICAL_VEVENT_COMPONENT))
            event(c, zones, used);
    };
    const std::vector<CalendarPart> parts =
        body.size() >= batchFromBytes ? SplitCalendarText(body) : std::vector<CalendarPart>{};
    if (parts.empty()) {
        // Small, or shaped so that only libical knows how to read it: whole.
        ical::ParsedCalendars parsed = ical::parseCalendars(body);
        if (parsed.calendars.empty()) {
            out.error = parsed.error;
            return out;
        }
        bool used = false;
        for (icalcomponent* cal : parsed.calendars) {
            startCalendar(cal, &used);
            readCalendar(cal, cal, &used);
        }
        if (used)
            out.kept.push_back(std::move(parsed.root));
        return out;
    }
    QString firstError;
    int read = 0;
    for (const CalendarPart& part : parts) {
        ical::ParsedCalendars frame = ical::parseCalendars(part.frame);
        if (frame.calendars.empty()) {
            firstError = frame.error;
            continue;
        }
        ++read;
        icalcomponent* calendar = frame.calendars.front();
        bool used = false;
        startCalendar(calendar, &used);
        // Events written inside the frame's own lines (none, as split) and
        // then the batches.
        readCalendar(calendar, calendar, &used);
        const size_t perBatch = size_t(std::max<qsizetype>(1, eventsPerBatch));
        for (size_t i = 0; i < part.events.size(); i += perBatch) {
            QByteArray batch = "BEGIN:VCALENDAR\r\n";
            const size_t last = std::min(part.events.size(), i + perBatch);
            for (size_t j = i; j < last; ++j) {
                const auto [from, to] = part.events[j];
                batch.append(body.constData() + from, to - from);
                if (!batch.endsWith('\n'))
                    batch += "\r\n";
            }
            batch += "END:VCALENDAR\r\n";
            ical::ParsedCalendars events = ical::parseCalendars(batch);
            for (icalcomponent* cal : events.calendars)
                readCalendar(cal, calendar, &used);
        }
        if (used)
            out.kept.push_back(std::move(frame.root));
    }
    if (read == 0)
        out.error = firstError;
    return out;
}

} // namespace events::detail
