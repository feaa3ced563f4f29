#pragma once
// Two-way sync of a calendar folder (one "<uid>.ics" per event) with a
// CalDAV collection.
//
// What was last synced is kept in the folder's hidden ".sync-state" (never
// read as an event: it does not end in .ics): per file, the item's address on
// the server, its ETag and a hash of the content synced. A file whose content
// no longer has that hash was changed here; a file without an entry is new;
// an entry without its file was deleted here. Nothing has to tell the sync
// about a local change: whoever writes the folder just writes its files, and
// changes made offline wait on disk for the next sync.
//
// The server's changes come from sync-collection (RFC 6578) when the server
// offers it, else from comparing its getctag and each item's ETag. Every
// write is conditional: a new event is put with If-None-Match: *, a changed
// one with If-Match, a deletion with If-Match. When the same event changed on
// both sides (or the server answers 412 Precondition Failed), both are kept:
// the server's version stays in the calendar, and the local version becomes a
// copy with a new UID whose title says it is a conflict copy.
//
// The state is saved as the work goes on, so a sync stopped at any moment
// (killed, offline, the server gone) loses nothing and the next one takes
// up where it stopped. Files are written whole and atomically under the
// folder's lock.

#include "platform/webdav.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace events {

inline const QString kSyncStateFile = QStringLiteral(".sync-state");

struct SyncOptions {
    // Ask for sync-collection reports; off: getctag and ETags only.
    bool useSyncCollection = true;
};

struct SyncOutcome {
    bool ok = false;
    QString error;               // why the sync stopped ("" when ok)
    bool certificateError = false;
    bool authenticationFailed = false;
    int downloaded = 0;          // events taken from the server (new or changed)
    int removedHere = 0;         // events deleted here because the server deleted them
    int uploaded = 0;            // events sent to the server (new or changed)
    int removedThere = 0;        // events deleted on the server because they were deleted here
    QStringList conflicts;       // one sentence per conflict copy made
    QStringList notSent;         // one sentence per file here that is not a whole calendar
    int requests = 0;            // requests sent to the server
    bool usedSyncCollection = false;
};

// Syncs `folder` with the collection at `collection` through `client` (whose
// credentials are set). The folder is made when missing.
[[nodiscard]] SyncOutcome SyncFolder(platform::DavClient& client, const QString& folder, const QUrl& collection,
                                     const SyncOptions& options = {});

// The file an event of `uid` is kept in: "<uid>.ics" when the UID is safe
// as a file name, else the hex SHA-1 of the UID and ".ics".
[[nodiscard]] QString VdirFileName(const QString& uid);

// The first UID of the calendar text's events; "" when none.
[[nodiscard]] QString EventUid(const QByteArray& ics);

// A copy of the calendar text whose events take `newUid` and whose titles
// end in " (conflict copy)"; `title` gets the first event's new title.
[[nodiscard]] QByteArray ConflictCopy(const QByteArray& ics, const QString& newUid, QString* title = nullptr);

// Whether two calendar texts hold the same events, whatever their line
// folding, property order, PRODID and DTSTAMP.
[[nodiscard]] bool SameEvents(const QByteArray& a, const QByteArray& b);

} // namespace events
