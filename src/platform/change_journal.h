#pragma once
// The intent record of a change to several files.
//
// Renaming one file after another cannot be atomic: a writer killed between
// two renames would leave some files new and others old (a scheme named in
// the settings without its event file). So before the first rename a writer
// records which finished new versions go where, in a small journal file
// (".changes-XXXXXX" in the program's Data folder), holds an exclusive lock
// on it while it renames, and removes it when every file is in place. A
// journal left by a writer that is gone is completed at the next start of
// the window or orvane-cli: every new version still waiting beside its file
// is renamed into place. A journal that was not written to its end belongs
// to a writer killed before any rename: its new versions are removed.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace platform {

// The folder that takes the journals of new changes (the program's Data
// folder). Until it is set, a journal goes beside the first file changed.
void setChangeJournalFolder(const QString& folder);
[[nodiscard]] QString changeJournalFolder();

struct JournalRepair {
    int completed = 0;   // unfinished changes completed
    int undone = 0;      // changes given up before their first rename
    QStringList problems; // what could not be repaired, one sentence each
};

// Completes or undoes what killed writers left unfinished in `folder`, under
// the locks of the files concerned. A journal whose writer is still at work
// is waited for. Only the program's own journal names are looked at, and a
// journal only ever renames a new version (".NAME.chg-XXXXXX") over the
// file NAME beside it.
JournalRepair completeUnfinishedChanges(const QString& folder);

namespace detail {

// The journal of one change, kept by writeFilesAtomic.
class ChangeJournal {
public:
    ChangeJournal() = default;
    ~ChangeJournal();
    ChangeJournal(const ChangeJournal&) = delete;
    ChangeJournal& operator=(const ChangeJournal&) = delete;

    // Writes and syncs the journal of the renames (new version, file) in
    // `folder`. Returns an empty string on success, else the reason.
    [[nodiscard]] QString begin(const QString& folder, const std::vector<std::pair<QByteArray, QByteArray>>& renames);
    // Called after each rename, counting from 1 (and with 0 once the
    // journal is written). For the tests of killed changes only: when
    // ORVANE_TEST_KILL_AFTER_RENAME names this step, the process is killed
    // here, as a power cut or a kill -9 would end it.
    static void stepDone(int renamesDone);
    // The change is over (done or undone): the journal goes.
    void end();

private:
    QByteArray m_path;
    int m_fd = -1;
};

} // namespace detail

} // namespace platform
