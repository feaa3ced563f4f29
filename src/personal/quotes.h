#pragma once
// The book of quotations: Data\QUOTES.DAT, records of 768 bytes one after
// another with no header. Each record has three fields of 256 bytes: a
// length byte (0-255) and 255 character bytes, of which only the first
// length-byte ones count (the rest is padding, written as zeros). The fields
// are the quotation, its author and a free type name. Texts are written as
// UTF-8 cut to 255 bytes at a character boundary; fields of older files in
// Windows-1252 are read as such.
//
// The book is held in memory for the whole run with a current position; every
// change rewrites the file whole and atomically. A change whose write fails
// leaves the book and the file as they were.

#include "personal/data_file.h"
#include "platform/file_lock.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

class QRandomGenerator;

namespace personal {

inline constexpr int kQuoteFieldBytes = 256;
inline constexpr int kQuoteRecordBytes = 3 * kQuoteFieldBytes; // 768
inline constexpr int kQuoteTextBytes = kQuoteFieldBytes - 1;   // 255

struct Quote {
    QString quotation;
    QString author;
    QString type;
    bool operator==(const Quote&) const = default;
};

enum class QuoteField { Author, Type };

// One record of 768 bytes.
[[nodiscard]] QByteArray EncodeQuoteRecord(const Quote& q);
// A record from its 768 bytes; fewer bytes read as empty fields.
[[nodiscard]] Quote DecodeQuoteRecord(QByteArrayView record);

// The header quotation: the quotation between two double-quote characters.
[[nodiscard]] QString HeaderQuotation(const Quote& q);

// Program folder + "Data\QUOTES.DAT".
[[nodiscard]] QString QuotesFilePath(const QString& programFolder);

enum class QuoteDelete {
    Deleted,       // the current record was removed
    AbandonedNew,  // the editor's unsaved new quotation was dropped; the current record is shown again
    OnlyOne,       // fewer than 2 quotations: "You cannot delete the only remaining quotation"
    WriteFailed,   // nothing changed
};

class QuoteBook {
public:
    // Reads the file; a missing file is created empty and the editor holds a
    // new, unsaved quotation. A size that is not a multiple of 768 reads the
    // whole records and reports the rest (the next save first keeps the file
    // as QUOTES.BAK). The position is 0.
    LoadReport Open(const QString& path);

    [[nodiscard]] const QString& filePath() const { return m_path; }
    [[nodiscard]] int count() const { return static_cast<int>(m_records.size()); }
    [[nodiscard]] int position() const { return m_position; }
    // The editor holds a new quotation that is not saved yet.
    [[nodiscard]] bool holdsNew() const { return m_new; }

    // The record at the position; empty when the book is empty.
    [[nodiscard]] Quote current() const;
    [[nodiscard]] Quote record(int index) const;

    // position + 1 + "/" + count ("3/120"; "1/0" for an empty book).
    [[nodiscard]] QString counterText() const;

    // Each returns false, changing nothing, when there is nowhere to go:
    // an empty book, previous at the first record, next at the last.
    bool showRecord(int index);
    bool First();
    bool Previous();
    bool Next();
    bool Last();
    // "Random": an index with equal chance among 0 to count - 1, shown; none
    // for an empty book.
    std::optional<int> Random(QRandomGenerator& rng);

    // "New": the editor is cleared for a new quotation.
    void New();
    // "Save": appends a new quotation and makes it current, or overwrites the
    // current record. Returns an empty string on success, else the reason.
    // A quotation saved as it was shown writes nothing (the book is read
    // again when another program saved it). Changed here and by another
    // program meanwhile, the text typed here wins; when the quotation is
    // no longer to be found it is added.
    [[nodiscard]] QString Save(const Quote& q);
    // "Insert": puts the quotation at the current position, moving that
    // record and all after it one place on; the inserted one is current.
    [[nodiscard]] QString Insert(const Quote& q);
    // "Delete" answered Yes.
    QuoteDelete Delete(QString* error = nullptr);

    // The first record from `from` on whose author or type equals `text`
    // exactly (letter case counts).
    [[nodiscard]] std::optional<int> Find(QuoteField field, const QString& text, int from) const;

    // "Search Quotations By Author" / "By Type" answered with `text`: an
    // unsaved new quotation (`editor`, the fields as typed) is saved first,
    // then the first match from record 0 on is shown. None when nothing
    // matches ("Record not found in database!"; the current quotation stays)
    // or when the new quotation could not be saved (`error` says why).
    std::optional<int> Search(QuoteField field, const QString& text, const Quote& editor, QString* error = nullptr);
    // "Next ..": the next match after the current record, shown; none when
    // there is no further match.
    std::optional<int> searchNext(QuoteField field, const QString& text);

    // Another program saved the file since it was read or written here.
    [[nodiscard]] bool changedOnDisk() const;
    // Reads the file again when another program saved it, keeping the
    // quotation shown when it is still there (else the same place).
    void refresh();

private:
    [[nodiscard]] QString write(const std::vector<Quote>& records);

    // Called under the file's lock before a change: reads the file again
    // when another program saved it since it was read. The reason when the
    // quotation shown is no longer there.
    // With `keepPlace`, a quotation changed there is the one in its place
    // when that program added or deleted none.
    [[nodiscard]] QString catchUp(bool keepPlace = false);

    QString m_path;
    platform::FileStamp m_stamp; // the file as last read or written
    std::vector<Quote> m_records;
    int m_position = 0;
    bool m_new = false;
    bool m_keepCopyBeforeWrite = false;
    bool m_notReadWhole = false; // there but not read to its end: never written over
};

} // namespace personal
