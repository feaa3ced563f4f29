#pragma once
// The event store of the current scheme together with its file and the
// occurrences of the display year: `ReadEvents`, `WriteEventsToDisk` and the
// editor's save, delete and tick, as the main window runs them.
//
// Every change is made on a copy of the store, written whole and atomically,
// and only then read back from the file; when the write fails the store and
// the file stay as they were. A file that exists but cannot be read is never
// written over.
//
// Each change holds the file's lock from its check to its write. When another
// program saved the file since it was read, the file is read again first and
// the change is made on what it holds now: a new event is added to it, and a
// change of one event finds that event again by its fields (refused, with the
// store read again, when it is no longer there). When a read had to leave out
// or change anything, the first save keeps the file as it was (see KeepCopy).

#include "events/calculated_events.h"
#include "events/event_editor.h"
#include "events/event_file.h"
#include "events/occurrences.h"
#include "platform/file_lock.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace events {

enum class ReadStatus {
    Read,        // the file was read (see `file` for anything left out)
    FileMissing, // no file at the path: the program's missing-file stop
    Unreadable,  // a file is there but could not be read; the store is empty and writes are refused
};

struct ReadEventsResult {
    ReadStatus status = ReadStatus::FileMissing;
    QString path;
    EventFileRead file; // what the read found (flags for a damaged file)
};

struct EventChange {
    EditorRefusal refusal = EditorRefusal::None; // a refusal: nothing was stored
    QString writeError;   // the file could not be written: nothing was stored
    int position = -1;    // 0-based store position to select afterwards
    bool reloaded = false; // the file had changed on disk and was read again: the lists need filling again
    [[nodiscard]] bool ok() const { return refusal == EditorRefusal::None && writeError.isEmpty(); }
};

class EventBook {
public:
    // The current scheme's event file.
    void setEventFile(const QString& path) { m_path = path; }
    [[nodiscard]] const QString& eventFile() const { return m_path; }

    // The display year and where its seasons come from; the calculated
    // dates are worked out again when either changes.
    void setDisplayYear(int year);
    void setSeasons(SeasonSource source, bool southernHemisphere);
    [[nodiscard]] int displayYear() const { return m_year; }
    [[nodiscard]] const SeasonSource& seasons() const { return m_seasons; }
    [[nodiscard]] bool southernHemisphere() const { return m_southern; }

    // Reads the whole file into the store and runs the occurrence pass.
    ReadEventsResult ReadEvents();
    // What the last reads of a damaged file could not take as it stood, once
    // per damaged file: the sentences, then empty until a read finds new damage.
    [[nodiscard]] QStringList takeReadNotice();
    // The occurrence pass again on the store in memory (a new display year
    // without a change of file).
    void runOccurrences();

    [[nodiscard]] const EventStore& store() const { return m_store; }
    // The occurrence table in load order.
    [[nodiscard]] const OccurrenceTable& occurrences() const { return m_table; }
    // The occurrence table sorted by date.
    [[nodiscard]] OccurrenceTable sortedOccurrences() const;
    [[nodiscard]] const CalculatedDates& calculatedDates();

    // Season names made plain, the store written, then read back.
    QString WriteEventsToDisk();

    // The New Event dialog's "Save" (`Button2Click`): checks, fill, sort by
    // name, write, read back. `editIndex` is the record edited (Edit mode).
    // `position` is where the saved record is afterwards. An edit that
    // changes nothing writes nothing. When another program changed the
    // edited event meanwhile, the edit wins: it goes to the event of the
    // same name, or in its place; when it cannot be found it is added.
    EventChange saveEvent(const EventEditorInput& input, EditorMode mode, int editIndex = -1);
    // `DeleteEvent`: refused for calculated records. `position` is the same
    // line, or the last one when the deleted record was last.
    EventChange DeleteEvent(int index);
    // Another program saved the event file since it was read or written here.
    [[nodiscard]] bool changedOnDisk() const;
    // Ticks or unticks a record; ticking a 51st active record is refused.
    EventChange setActive(int index, bool on);
    // Adds records already checked by the caller (an import): appended,
    // sorted by name, season names made plain, written, read back.
    EventChange addEvents(const std::vector<TEventRecord>& records);

private:
    EventChange store(EventStore next, bool plainSeasonNames, int position);
    // Called under the file's lock: reads the file again when another program
    // changed it, and finds the record `*index` referred to. False (the
    // reason in `change`) when that record is gone.
    // With `byName`, an event changed there is looked for by its name, then
    // by its place.
    bool catchUp(EventChange& change, int* index, bool byName = false);
    // The start of every change: the file's lock, held until the returned
    // object goes, and catchUp. Nothing (the reason in `change`) when the
    // lock cannot be had or the record is gone.
    std::unique_ptr<platform::FileLock> beginChange(EventChange& change, int* index);

    platform::FileStamp m_stamp;   // the file as last read
    bool m_keepCopy = false;       // the next save keeps the file as it was first
    QStringList m_notice;          // damage not said yet
    bool m_damageSaid = false;     // the damage of the file as read was said

    QString m_path;
    int m_year = 2003;
    SeasonSource m_seasons;
    bool m_southern = false;
    std::optional<CalculatedDates> m_dates;
    bool m_readOk = false;
    EventStore m_store;
    OccurrenceTable m_table;
};

} // namespace events
