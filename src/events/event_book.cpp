#include "events/event_book.h"

#include <algorithm>

namespace events {

void EventBook::setDisplayYear(int year)
{
    if (year != m_year)
        m_dates.reset();
    m_year = year;
}

void EventBook::setSeasons(SeasonSource source, bool southernHemisphere)
{
    m_seasons = std::move(source);
    m_southern = southernHemisphere;
    m_dates.reset();
}

const CalculatedDates& EventBook::calculatedDates()
{
    if (!m_dates)
        m_dates = ComputeCalculatedDates(m_year, m_seasons);
    return *m_dates;
}

ReadEventsResult EventBook::ReadEvents()
{
    ReadEventsResult result;
    result.path = m_path;
    result.file = ReadEventFile(m_path);
    m_readOk = result.file.ok;
    if (!result.file.ok)
        result.status = result.file.exists ? ReadStatus::Unreadable : ReadStatus::FileMissing;
    else
        result.status = ReadStatus::Read;
    m_store = result.file.store;
    RunOccurrences();
    return result;
}

void EventBook::RunOccurrences()
{
    m_table = OccurrencePass(m_store, calculatedDates(), m_southern);
}

OccurrenceTable EventBook::sortedOccurrences() const
{
    OccurrenceTable sorted = m_table;
    SortOccurrences(sorted);
    return sorted;
}

EventChange EventBook::store(EventStore next, bool plainSeasonNames, int position)
{
    EventChange change;
    change.position = position;
    if (!m_readOk) {
        change.writeError = QStringLiteral("The event file %1 was not read, so it is not written over.").arg(m_path);
        return change;
    }
    if (plainSeasonNames)
        ResetSeasonNames(next);
    change.writeError = WriteEventFile(m_path, next);
    if (!change.writeError.isEmpty())
        return change;
    ReadEvents();
    return change;
}

QString EventBook::WriteEventsToDisk()
{
    return store(m_store, true, -1).writeError;
}

EventChange EventBook::SaveEvent(const EventEditorInput& input, EditorMode mode, int editIndex)
{
    EventChange change;
    change.refusal = CheckSave(m_store, input, mode, editIndex);
    if (change.refusal != EditorRefusal::None)
        return change;

    EventStore next = m_store;
    if (mode == EditorMode::Edit) {
        TEventRecord& target = next.Events[static_cast<size_t>(editIndex)];
        target = BuildRecord(input, mode, target.Active);
    } else {
        next.Events.push_back(BuildRecord(input, mode));
    }
    // Where the stable name sort puts the saved record: after every smaller
    // name and after the equal names that stood before it.
    const size_t saved = mode == EditorMode::Edit ? static_cast<size_t>(editIndex) : next.Events.size() - 1;
    const QString& name = next.Events[saved].Name;
    int position = 0;
    for (size_t i = 0; i < next.Events.size(); ++i) {
        const QString& other = next.Events[i].Name;
        if (other < name || (other == name && i < saved))
            ++position;
    }
    SortEventsByName(next);
    return store(std::move(next), false, position);
}

EventChange EventBook::DeleteEvent(int index)
{
    EventChange change;
    if (index < 0 || index >= m_store.EventCount()) {
        change.refusal = EditorRefusal::NoSuchEvent;
        return change;
    }
    change.refusal = CheckDelete(m_store.Events[static_cast<size_t>(index)]);
    if (change.refusal != EditorRefusal::None)
        return change;
    EventStore next = m_store;
    RemoveEventRecord(next, index);
    const int position = std::min(index, next.EventCount() - 1);
    return store(std::move(next), false, position);
}

EventChange EventBook::SetActive(int index, bool on)
{
    EventChange change;
    if (index < 0 || index >= m_store.EventCount()) {
        change.refusal = EditorRefusal::NoSuchEvent;
        return change;
    }
    const TEventRecord& rec = m_store.Events[static_cast<size_t>(index)];
    if (on && !IsActive(rec))
        change.refusal = CheckTick(on, m_table.ActiveCount);
    if (change.refusal != EditorRefusal::None)
        return change;
    EventStore next = m_store;
    next.Events[static_cast<size_t>(index)].Active = on ? kTrueText : kFalseText;
    return store(std::move(next), true, index);
}

EventChange EventBook::AddEvents(const std::vector<TEventRecord>& records)
{
    EventStore next = m_store;
    next.Events.insert(next.Events.end(), records.begin(), records.end());
    SortEventsByName(next);
    return store(std::move(next), true, -1);
}

} // namespace events
