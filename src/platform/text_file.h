#pragma once
// Reading and writing the program's plain-text data files.
//
// Files are read as UTF-8 when they are valid UTF-8 and otherwise as
// Windows-1252 (the encoding of files written by older installations).
// They are written as UTF-8 with CR LF line ends, whole and atomically: the
// text goes to a temporary file in the same folder, is flushed to disk and
// then renamed over the old file, so a crash mid-write leaves the old file.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFile;
#include <utility>
#include <vector>

class QIODevice;

namespace platform {

// Longest text a record field holds (a length byte and 255 characters).
inline constexpr int kMaxFieldLength = 255;

// Cuts a field to kMaxFieldLength characters (counting UTF-16 code units,
// never splitting a surrogate pair).
[[nodiscard]] QString limitField(const QString& text);

// Decodes bytes as UTF-8 when valid, else as Windows-1252. A leading UTF-8
// byte-order mark is dropped.
[[nodiscard]] QString decodeText(const QByteArray& bytes);

// Encodes one character as Windows-1252; characters outside it become '?'.
[[nodiscard]] QByteArray encodeWindows1252(const QString& text);

struct ReadResult {
    bool ok = false;         // false: missing, unreadable or larger than the limit
    bool exists = false;     // the path names an existing file
    QString text;
    QString error;           // human-readable reason when !ok
};

// Default size limit for data files: far above any real file, low enough
// that a hostile file cannot exhaust memory.
inline constexpr qint64 kMaxTextFileBytes = 64LL * 1024 * 1024;

// Reads from `device` until its end or until `limit` bytes are read. The
// buffer grows with what the device holds, not with the limit, so a generous
// limit costs nothing on a small file.
[[nodiscard]] QByteArray readUpTo(QIODevice& device, qint64 limit);

// Opens `path` read-only when it is a regular file (symbolic links
// followed). A named pipe, a device or a folder is refused at once, without
// the open blocking on it. False with the reason in `error` otherwise.
[[nodiscard]] bool openRegularFile(QFile& file, const QString& path, QString* error = nullptr);

struct BytesRead {
    bool ok = false;   // false: missing, not a regular file, unreadable or larger than the limit
    QByteArray bytes;
    QString error;     // human-readable reason when !ok
};

// Reads a whole regular file (a picture, a font) of at most `maxBytes`.
[[nodiscard]] BytesRead readFileBytes(const QString& path, qint64 maxBytes = kMaxTextFileBytes);

// Reads and decodes a whole file. Never throws.
[[nodiscard]] ReadResult readTextFile(const QString& path, qint64 maxBytes = kMaxTextFileBytes);

// Splits text into lines at CR LF, LF or a lone CR. A final line ending does
// not produce an extra empty line.
[[nodiscard]] QStringList splitLines(const QString& text);

// Calls `f` with each line of `text` as splitLines splits it, without
// copying the lines: for files of which a command needs only a few lines.
template <typename F>
void forEachLine(QStringView text, F&& f)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c > u'\r') // most characters, told apart by one test
            continue;
        if (c == u'\n' || c == u'\r') {
            f(text.sliced(start, i - start));
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        f(text.sliced(start));
}

// Writes bytes whole and atomically (temporary file, fsync, rename, fsync of
// the folder). A symbolic link is written through: the file it leads to is
// replaced, by a temporary file beside it, and the link stays. Returns an
// empty string on success, else the reason. `mode` (permission bits) is
// given to the new file; -1 keeps the mode of the file replaced. A file the
// user made read-only (no write permission for anyone) or one larger than
// kMaxTextFileBytes (never read whole, so its contents would be lost) is
// not replaced: the reason says so.
[[nodiscard]] QString writeFileAtomic(const QString& path, const QByteArray& bytes, int mode = -1);

// Why writeFileAtomic would refuse to replace the existing file `path`
// (read-only, too large); empty when it would not (a missing file too).
[[nodiscard]] QString replaceRefusal(const QString& path);

// Writes several files as one change: every new version is written and
// synced first (".NAME.chg-XXXXXX"), the renames are recorded in a journal
// (see change_journal.h), then all are renamed into place; when a rename
// fails, the files already replaced get their old contents back, so either
// every file changes or none does; a writer killed between two renames
// leaves a journal that the next start completes. Returns an empty string
// on success, else the reason (and the index of the file that failed in
// `failed`, when given).
[[nodiscard]] QString writeFilesAtomic(const std::vector<std::pair<QString, QByteArray>>& files,
                                       int* failed = nullptr);

// A temporary file of a save that nobody holds and that was last written this
// many seconds ago or more is a leftover of a killed save.
inline constexpr int kLeftoverAgeSeconds = 2;

// Removes the leftover temporary files of killed saves of dir/fileName. A
// successful save calls it; a save in progress in another process is never
// touched.
void removeLeftoverTemporaries(const QString& dir, const QString& fileName);

// Removes the leftovers of killed saves (".NAME.tmp-XXXXXX"; ".NAME.chg-XXXXXX"
// of changes killed before their journal was written) in the folders the
// program saves in: `folder`, Data, Data/Calendars, DIAGNOSTICS and the month
// folders of On This Day, as above: only those nobody holds and that are
// some seconds old. No other folder is looked at and no other name is
// touched. Run at start-up, after completeUnfinishedChanges (Data/Calendars
// holds the kept copies of subscribed calendars).
void removeLeftovers(const QString& folder);

// Joins lines with CR LF (each line, the last included, ends with CR LF),
// encodes as UTF-8 and writes atomically. Returns an empty string on success,
// else the reason.
[[nodiscard]] QString writeTextFileAtomic(const QString& path, const QStringList& lines);

// The copy kept of `path`: the same folder and name with the extension
// ".BAK" ("Data/DIARY2010.TXT" -> "Data/DIARY2010.BAK").
[[nodiscard]] QString keptCopyPath(const QString& path);

// How many copies are kept: ".BAK", ".BAK1" and ".BAK2".
inline constexpr int kKeptCopies = 3;

// Copies `path` to keptCopyPath(path) byte for byte, with the file's mode,
// written and synced through a temporary file and a rename (an earlier copy
// survives a failure). An earlier copy that differs is not lost: it becomes
// ".BAK1" (and ".BAK1" becomes ".BAK2"). A missing `path` needs no copy and
// succeeds. A file that may not be replaced (see writeFileAtomic) is
// refused with the same reason, without being read. Returns an empty string
// on success, else the reason.
[[nodiscard]] QString keepCopy(const QString& path);

} // namespace platform
