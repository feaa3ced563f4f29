/*
 * Keeps one event file, the store read from it and that store's occurrences for the display year
 * in step. Every change takes the file's lock, rereads the file through catchUp when another
 * program saved it, builds a new store on a copy, writes it through store() and reads it back, so
 * m_store and m_stamp always match the file as last read or written. The calculated dates are
 * cached in m_dates until the year or seasons change. A failed read sets m_readOk false, and
 * store() then refuses every write.
 */
#include "events/event_book.h"

#include "platform/text_file.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace events {

void EventBook::setDisplayYear(int year)
{
    // The cached dates are dropped only on a real change of year; the occurrences are not rerun
    // here, so the caller runs runOccurrences or ReadEvents afterwards.
    if (year != m_year)
        m_dates.reset();
    m_year = year;
}

void EventBook::setSeasons(SeasonSource source, bool southernHemisphere)
{
    m_seasons = std::move(source);
    m_southern = southernHemisphere;
    // Always dropped: a new season source or hemisphere can move any calculated date.
    m_dates.reset();
}

const CalculatedDates& EventBook::calculatedDates()
{
    // Worked out lazily on first use after a reset, then reused by every occurrence pass until the
    // next reset.
    if (!m_dates)
        m_dates = ComputeCalculatedDates(m_year, m_seasons);
    return *m_dates;
}

ReadEventsResult EventBook::ReadEvents()
{
    ReadEventsResult result;
    result.path = m_path;
    // The stamp taken here is what changedOnDisk compares against, so a write followed by this
    // read stops the book's own save from looking like another program's.
    m_stamp = platform::fileStamp(m_path);
    result.file = ReadEventFile(m_path);
    m_readOk = result.file.ok;
    // A save rewrites the count, completes a cut record and cuts long
    // fields: the file as it was is kept first. A store of more than 200
    // events alone loses nothing when written.
    const EventFileRead& f = result.file;
    // Only a damaged file that still read asks for a backup; a file that could not be read is
    // never written, so it needs none.
    m_keepCopy = f.ok && (f.countUnreadable || f.countWrong || f.truncated || f.fieldsCut || f.dropped);
    if (f.ok && !f.intact()) {
        // The damage sentences are set once for a run of damaged reads; an intact or failed read
        // clears them, so damage found later is said again.
        if (!m_damageSaid)
            m_notice = EventReadProblems(f);
        m_damageSaid = true;
    } else {
        m_notice.clear();
        m_damageSaid = false;
    }
    if (!result.file.ok)
        result.status = result.file.exists ? ReadStatus::Unreadable : ReadStatus::FileMissing;
    else
        result.status = ReadStatus::Read;
    m_store = result.file.store;
    // Runs on whatever store the read produced, including the store of a failed read.
    runOccurrences();
    return result;
}

QStringList EventBook::takeReadNotice()
{
    if (m_notice.isEmpty())
        return {};
    QStringList notice{QStringLiteral("The event file %1 could not be read as it stood:").arg(m_path)};
    notice << m_notice;
    // m_keepCopy is still set here because no save has run since the damaged read.
    if (m_keepCopy)
        notice << QStringLiteral("The file as it is will be kept as a .BAK copy when the events are next saved.");
    // Cleared so the next call returns an empty list until a read finds new damage.
    m_notice.clear();
    return notice;
}

void EventBook::runOccurrences()
{
    m_table = OccurrencePass(m_store, calculatedDates(), m_southern);
}

OccurrenceTable EventBook::sortedOccurrences() const
{
    // Copied so the load-order table used by occurrences() and setActive's active count stays as
    // it is.
    OccurrenceTable sorted = m_table;
    SortOccurrences(sorted);
    return sorted;
}

namespace {

bool sameFields(const TEventRecord& a, const TEventRecord& b)
{
    // Every one of the kRecordFields fields must match; this is how a record is found again after
    // a reread, since indexes can shift.
    for (int f = 0; f < kRecordFields; ++f)
        if (a.field(f) != b.field(f))
            return false;
    return true;
}

} // namespace

bool EventBook::changedOnDisk() const
{
    // A missing file counts as unchanged, so catchUp keeps the events in memory rather than
    // reading an empty store.
    return platform::fileStamp(m_path) != m_stamp && QFileInfo(m_path).isFile();
}

bool EventBook::catchUp(EventChange& change, int* index, bool byName)
{
    // Nothing to read again when the file is as read, or when no file is
    // there now (the write then makes it, or says what is in the way): the
    // events in memory are never swapped for an empty store.
    if (!changedOnDisk())
        return true;
    std::optional<TEventRecord> target;
    // The record is copied before ReadEvents replaces m_store, so it can still be looked up in the
    // new store.
    if (index && *index >= 0 && *index < m_store.EventCount())
        target = m_store.Events[static_cast<size_t>(*index)];
    // Kept for the fallback by place, which is used only when the reread file holds as many events
    // as before.
    const int countBefore = m_store.EventCount();
    ReadEvents();
    change.reloaded = true;
    if (!m_readOk) {
        change.writeError = QStringLiteral("The event file %1 was changed by another program and cannot be read now; "
                                           "nothing was changed.")
                                .arg(m_path);
        return false;
    }
    if (!target)
        return true;
    const auto& events = m_store.Events;
    const auto it = std::find_if(events.begin(), events.end(),
                                 [&](const TEventRecord& r) { return sameFields(r, *target); });
    if (it != events.end()) {
        *index = static_cast<int>(it - events.begin());
        return true;
    }
    if (byName) {
        // Changed there too: it is the event of the same name when just one
        // has it, else the one in its place when no event was added or
        // deleted there.
        const auto named = [&](const TEventRecord& r) { return r.Name == target->Name; };
        if (std::count_if(events.begin(), events.end(), named) == 1) {
            *index = static_cast<int>(std::find_if(events.begin(), events.end(), named) - events.begin());
            return true;
        }
        // With no event of that name left and the count unchanged, *index stays as it was, so the
        // edit replaces the record now in that place.
        if (m_store.EventCount() == countBefore && std::none_of(events.begin(), events.end(), named)) {
            return true;
        }
    }
    change.writeError = QStringLiteral("Another program changed or deleted this event in the meantime; the "
                                       "events have been read again and nothing was changed.");
    return false;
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
    // When the backup cannot be made, the write is not attempted and the damaged file stays
    // untouched.
    if (m_keepCopy) {
        change.writeError = platform::keepCopy(m_path);
        if (!change.writeError.isEmpty())
            return change;
    }
    change.writeError = WriteEventFile(m_path, next);
    if (!change.writeError.isEmpty())
        return change;
    // Reading back refreshes the stamp, the store, the occurrences and the keep-copy flag from
    // what was actually written.
    ReadEvents();
    return change;
}

std::unique_ptr<platform::FileLock> EventBook::beginChange(EventChange& change, int* index)
{
    auto lock = std::make_unique<platform::FileLock>(m_path);
    if (!lock->locked()) {
        change.writeError = lock->error();
        return nullptr;
    }
    // On failure the lock is released here as the unique_ptr goes; on success the caller keeps it
    // in scope through its call to store().
    if (!catchUp(change, index))
        return nullptr;
    return lock;
}

QString EventBook::WriteEventsToDisk()
{
    EventChange change;
    const auto lock = beginChange(change, nullptr);
    if (!lock)
        return change.writeError;
    // Writes m_store as catchUp left it, which is the reread content when another program saved
    // the file meanwhile.
    return store(m_store, true, -1).writeError;
}

EventChange EventBook::saveEvent(const EventEditorInput& input, EditorMode mode, int editIndex)
{
    EventChange change;
    // An event saved as the editor showed it writes nothing: a change
    // another program made to it meanwhile stays.
    bool unchanged = false;
    if (mode == EditorMode::Edit && editIndex >= 0 && editIndex < m_store.EventCount()) {
        const TEventRecord& shown = m_store.Events[static_cast<size_t>(editIndex)];
        // The record is rebuilt from the editor input with the shown record's Active value, so
        // only the edited fields are compared.
        unchanged = sameFields(BuildRecord(input, mode, shown.Active), shown);
    }
    // Locked here rather than through beginChange because catchUp needs byName, which is passed
    // only when the edit changes something.
    const auto lock = std::make_unique<platform::FileLock>(m_path);
    if (!lock->locked()) {
        change.writeError = lock->error();
        return change;
    }
    // An unchanged edit is looked for by its fields alone; if they are gone, the write is skipped
    // and the other program's version stays.
    if (!catchUp(change, mode == EditorMode::Edit ? &editIndex : nullptr, !unchanged)) {
        if (!m_readOk)
            return change;
        // A lost edited record is not an error once the reread worked, so the reason set by
        // catchUp is dropped.
        change.writeError.clear();
        if (unchanged)
            return change;
        // The event edited here is no longer to be found: it is added as
        // typed, so neither the user's event nor the other program's is lost.
        mode = EditorMode::New;
        editIndex = -1;
    }
    if (unchanged) {
        change.position = editIndex;
        return change;
    }
    // Kept because store() returns a new EventChange, which would otherwise lose the reread flag.
    const bool reloaded = change.reloaded;
    // After a switch to New, this check can still refuse with StoreFull or DuplicateName against
    // the reread store.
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
        // Example: names A, B, B, C with the saved record at index 2 count A and the B at index 1,
        // so the position is 2.
        if (other < name || (other == name && i < saved))
            ++position;
    }
    SortEventsByName(next);
    change = store(std::move(next), false, position);
    change.reloaded = change.reloaded || reloaded;
    return change;
}

EventChange EventBook::DeleteEvent(int index)
{
    EventChange change;
    const auto lock = beginChange(change, &index);
    if (!lock)
        return change;
    const bool reloaded = change.reloaded;
    if (index < 0 || index >= m_store.EventCount()) {
        change.refusal = EditorRefusal::NoSuchEvent;
        return change;
    }
    change.refusal = CheckDelete(m_store.Events[static_cast<size_t>(index)]);
    if (change.refusal != EditorRefusal::None)
        return change;
    EventStore next = m_store;
    RemoveEventRecord(next, index);
    // When the store becomes empty the position is -1, so no line is selected.
    const int position = std::min(index, next.EventCount() - 1);
    change = store(std::move(next), false, position);
    change.reloaded = change.reloaded || reloaded;
    return change;
}

EventChange EventBook::setActive(int index, bool on)
{
    EventChange change;
    const auto lock = beginChange(change, &index);
    if (!lock)
        return change;
    const bool reloaded = change.reloaded;
    if (index < 0 || index >= m_store.EventCount()) {
        change.refusal = EditorRefusal::NoSuchEvent;
        return change;
    }
    const TEventRecord& rec = m_store.Events[static_cast<size_t>(index)];
    // Only ticking a record that is not yet active is checked against the limit; reticking an
    // active record or unticking always passes.
    if (on && !IsActive(rec))
        change.refusal = CheckTick(on, m_table.ActiveCount);
    if (change.refusal != EditorRefusal::None)
        return change;
    EventStore next = m_store;
    next.Events[static_cast<size_t>(index)].Active = on ? kTrueText : kFalseText;
    change = store(std::move(next), true, index);
    change.reloaded = change.reloaded || reloaded;
    return change;
}

EventChange EventBook::addEvents(const std::vector<TEventRecord>& records)
{
    EventChange change;
    const auto lock = beginChange(change, nullptr);
    if (!lock)
        return change;
    const bool reloaded = change.reloaded;
    EventStore next = m_store;
    // The records get no CheckSave here, so the store limit and duplicate names are not enforced
    // on an import.
    next.Events.insert(next.Events.end(), records.begin(), records.end());
    SortEventsByName(next);
    change = store(std::move(next), true, -1);
    change.reloaded = change.reloaded || reloaded;
    return change;
}

} // namespace events
