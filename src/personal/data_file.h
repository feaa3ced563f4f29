#pragma once
// Helpers shared by the personal data files: the report of what a load could
// not take as it stood, one-line storage of texts typed on several lines, and
// the copy kept of a file before it is first rewritten after such a load.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace personal {

// What reading a data file could not take as it stood, one sentence per
// problem. `irregular` marks a file whose next rewrite would drop or change
// some of its content (lines past the expected end, fields cut, an unreadable
// file); the first save then keeps a copy of the file (KeepCopy) before it
// replaces it.
struct LoadReport {
    QStringList problems;
    bool irregular = false;

    [[nodiscard]] bool ok() const { return problems.isEmpty(); }
    void add(const QString& problem, bool makesIrregular)
    {
        problems << problem;
        irregular = irregular || makesIrregular;
    }
};

// The mark that stands for a line break in a text stored on one line of a
// data file: the pilcrow, visible in any text editor and in Windows-1252.
inline constexpr char16_t kLineBreakMark = 0x00B6;

// A text typed on several lines as one stored line: every line break (CR LF,
// LF or a lone CR) becomes kLineBreakMark. Never returns a line break.
[[nodiscard]] QString ToStoredLine(const QString& text);
// The inverse: every kLineBreakMark becomes "\n". For any text without a
// pilcrow of its own, FromStoredLine(ToStoredLine(t)) is t with its line
// breaks written as "\n".
[[nodiscard]] QString FromStoredLine(const QString& stored);

// The copy kept of `path` and the keeping of it: platform::keptCopyPath and
// platform::keepCopy (".BAK", with ".BAK1" and ".BAK2" for older copies).
[[nodiscard]] QString KeptCopyPath(const QString& path);
[[nodiscard]] QString KeepCopy(const QString& path);

// Writes many small text files (lines with CR LF, UTF-8) as one batch: each
// file goes to a temporary file in its folder and is renamed over the old
// one, so every file is either old or new whole; one sync of the file system
// at the end makes the batch durable (instead of two syncs per file).
// Stops at the first failure. Returns the number of files written and the
// reason of the failure (empty on success).
struct BatchWriteResult {
    int written = 0;
    QString error;
};
[[nodiscard]] BatchWriteResult WriteTextFilesAtomic(const std::vector<std::pair<QString, QStringList>>& files);

// True when `text` holds a control character other than a tab (C0, DEL or
// C1): no field the program or the user writes has one, so a record that
// does is damage (random bytes, a file of another kind), not data.
// With `lineBreaks`, CR and LF are allowed too (fields that hold several
// lines, as a quotation does).
[[nodiscard]] bool HoldsControlCharacters(const QString& text, bool lineBreaks = false);
// `text` without those control characters: what is stored of a text typed
// or given on the command line, so that no record is ever written that
// would not read back as one.
[[nodiscard]] QString WithoutControlCharacters(const QString& text, bool lineBreaks = false);

// Three-way merge of a list of lines an editor showed (`shown`), the lines
// as the user left them (`edited`) and the lines the file holds now
// (`onDisk`, saved meanwhile by another program). Lines kept by both sides
// anchor the merge; between anchors a part changed on one side only takes
// that side's lines. A part changed on both sides takes the user's lines
// (the user's edit wins); when that part was not only rewritten line for
// line, the lines the other program added there that the user has not got
// are kept after them, so that nothing the other program added is lost.
[[nodiscard]] QStringList MergeEditedLines(const QStringList& shown, const QStringList& edited,
                                           const QStringList& onDisk);

// The report of records that do not read as records: they are left out, and
// the file as it is will be kept (".BAK") before it is next written.
// `records`: "contact(s)", "note(s)" ...
[[nodiscard]] QString UnreadableRecordsText(const QString& path, int count, const QString& records);

// The refusal of a save over a file that is there but could not be read
// whole (too large, unreadable): what would be written lacks its records,
// so the file is left as it is.
[[nodiscard]] QString NotReadWholeText(const QString& path);

// "Cannot read PATH: not a regular file", for a folder or a pipe found where
// a data file belongs.
[[nodiscard]] QString NotAFileText(const QString& path);

} // namespace personal
