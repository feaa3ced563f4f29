/*
 * Keeps a book of quotations stored as fixed-size binary records of three length-prefixed fields:
 * quotation, author and type. QuoteBook holds the records in memory along with the position shown.
 * Open() reads the file, and the navigation methods only move the position. Save, Insert and
 * Delete take the file's lock and first catch up with any change another program saved. They then
 * write the whole book atomically and adopt the new records only after the write succeeds.
 */
#include "personal/quotes.h"

#include "platform/file_lock.h"
#include "platform/private_folder.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <QRandomGenerator>

namespace personal {

namespace {

// Far above any real book (about 87,000 quotations), low enough that a
// hostile file cannot exhaust memory.
constexpr qint64 kMaxQuotesBytes = 64LL * 1024 * 1024;

// Each field is a length byte, then the UTF-8 text cut to kQuoteTextBytes, then zero bytes up to
// kQuoteTextBytes, so every field takes 1 + kQuoteTextBytes bytes whatever its text.
void appendField(QByteArray& out, const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > kQuoteTextBytes) {
        qsizetype n = kQuoteTextBytes;
        // Never cut inside a character: step back over continuation bytes.
        while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80)
            --n;
        // Example: when bytes[n] is the second byte of a two-byte character, n steps back by one
        // and that character is dropped whole.
        bytes.truncate(n);
    }
    out.append(static_cast<char>(bytes.size()));
    out.append(bytes);
    out.append(kQuoteTextBytes - bytes.size(), '\0');
}

// Reads the length byte at the field's start and decodes that many bytes after it; a record too
// short to hold the whole field gives an empty string.
QString field(QByteArrayView record, int index)
{
    const qsizetype start = static_cast<qsizetype>(index) * kQuoteFieldBytes;
    if (record.size() < start + kQuoteFieldBytes)
        return {};
    const int length = static_cast<unsigned char>(record[start]);
    return platform::decodeText(record.sliced(start + 1, length).toByteArray());
}

} // namespace

QByteArray EncodeQuoteRecord(const Quote& q)
{
    QByteArray out;
    out.reserve(kQuoteRecordBytes);
    // A quotation may hold line breaks; no field holds another control
    // character, which would make the record read as damage.
    appendField(out, WithoutControlCharacters(q.quotation, true));
    appendField(out, WithoutControlCharacters(q.author, true));
    appendField(out, WithoutControlCharacters(q.type, true));
    return out;
}

// The field order is the one EncodeQuoteRecord writes: quotation, author, type.
Quote DecodeQuoteRecord(QByteArrayView record)
{
    return {field(record, 0), field(record, 1), field(record, 2)};
}

QString HeaderQuotation(const Quote& q)
{
    return QLatin1Char('"') + q.quotation + QLatin1Char('"');
}

QString QuotesFilePath(const QString& programFolder)
{
    return platform::resolvePath(programFolder, QStringLiteral("Data\\QUOTES.DAT"));
}

// Every member is reset before reading, so a failed open leaves an empty book at position 0. A
// missing file is created empty. A file that cannot be opened or read, or is over the size limit,
// is marked so that write() refuses to replace it.
LoadReport QuoteBook::Open(const QString& path)
{
    LoadReport report;
    m_path = path;
    m_records.clear();
    m_position = 0;
    m_new = false;
    m_keepCopyBeforeWrite = false;
    m_notReadWhole = false;

    m_stamp = platform::fileStamp(path);
    const QFileInfo info(path);
    // exists() follows the link, so this case is a link whose target is missing, and nothing is
    // created through it.
    if (!info.exists() && info.isSymLink()) {
        // A link to a file that is not there (a synced folder not mounted):
        // reading creates nothing; a save creates the file the link names.
        m_new = true;
        report.add(QStringLiteral("%1 is a link to %2, which does not exist.")
                       .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(info.symLinkTarget())),
                   false);
        return report;
    }
    if (!info.exists()) {
        m_new = true;
        platform::makePrivateFolder(info.absolutePath());
        if (const QString err = platform::writeFileAtomic(path, {}); !err.isEmpty())
            report.add(err, false);
        return report;
    }
    QFile f;
    if (QString why; !platform::openRegularFile(f, path, &why)) {
        report.add(why, true);
        m_keepCopyBeforeWrite = true;
        m_notReadWhole = true;
        return report;
    }
    const QByteArray bytes = platform::readUpTo(f, kMaxQuotesBytes);
    const QString name = info.fileName();
    if (f.error() != QFileDevice::NoError) {
        report.add(QLatin1String("Cannot read ") + QDir::toNativeSeparators(path) + QLatin1String(": ")
                       + f.errorString(),
                   true);
        m_keepCopyBeforeWrite = true;
        m_notReadWhole = true;
        return report;
    }
    // Data remains beyond the limit: the part before it is still read, but the file is never
    // written over.
    if (!f.atEnd()) {
        report.add(QStringLiteral("%1 is larger than %2 bytes; only the quotations before that are read, and the "
                                  "file is not written over.")
                       .arg(name)
                       .arg(kMaxQuotesBytes),
                   true);
        m_notReadWhole = true;
    }
    // Only whole records count. For example, if the file holds two and a half records' worth of
    // bytes, two records are read and the leftover half is reported below.
    const qsizetype whole = bytes.size() / kQuoteRecordBytes;
    m_records.reserve(static_cast<std::size_t>(whole));
    int damaged = 0;
    for (qsizetype i = 0; i < whole; ++i) {
        Quote q = DecodeQuoteRecord(QByteArrayView(bytes).sliced(i * kQuoteRecordBytes, kQuoteRecordBytes));
        // A record with control characters in a field does not read as a
        // quotation: it is left out and never written back as one.
        if (HoldsControlCharacters(q.quotation, true) || HoldsControlCharacters(q.author, true)
            || HoldsControlCharacters(q.type, true)) {
            ++damaged;
            continue;
        }
        m_records.push_back(std::move(q));
    }
    if (damaged > 0)
        report.add(UnreadableRecordsText(path, damaged, QStringLiteral("quotation(s)")), true);
    if (const qsizetype rest = bytes.size() % kQuoteRecordBytes; rest != 0)
        report.add(QStringLiteral("%1 ends with %2 bytes that are not a whole quotation; they are ignored.")
                       .arg(name)
                       .arg(rest),
                   true);
    // Any irregular finding makes the first write keep a copy of the file before it replaces the
    // file.
    m_keepCopyBeforeWrite = report.irregular;
    return report;
}

Quote QuoteBook::current() const
{
    return record(m_position);
}

Quote QuoteBook::record(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return m_records[static_cast<std::size_t>(index)];
}

QString QuoteBook::counterText() const
{
    // Shown as 1-based: position 0 of 12 gives "1/12", and an empty book gives "1/0".
    return QStringLiteral("%1/%2").arg(m_position + 1).arg(count());
}

bool QuoteBook::showRecord(int index)
{
    if (index < 0 || index >= count())
        return false;
    m_position = index;
    return true;
}

bool QuoteBook::First()
{
    return showRecord(0);
}

bool QuoteBook::Previous()
{
    return m_position > 0 && showRecord(m_position - 1);
}

bool QuoteBook::Next()
{
    return m_position + 1 < count() && showRecord(m_position + 1);
}

// On an empty book count() - 1 is -1, which showRecord() refuses.
bool QuoteBook::Last()
{
    return showRecord(count() - 1);
}

std::optional<int> QuoteBook::Random(QRandomGenerator& rng)
{
    if (count() == 0)
        return std::nullopt;
    // bounded(count()) returns 0 to count() - 1, so the index is always in range.
    const int index = static_cast<int>(rng.bounded(count()));
    showRecord(index);
    return index;
}

void QuoteBook::New()
{
    // Only marks that the editor holds a new quotation; Save() appends it.
    m_new = true;
}

// Writes `records` but leaves m_records alone; callers adopt the records only on success, so a
// failed write changes nothing in memory.
QString QuoteBook::write(const std::vector<Quote>& records)
{
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(records.size()) * kQuoteRecordBytes);
    for (const Quote& q : records)
        bytes += EncodeQuoteRecord(q);
    if (m_notReadWhole)
        return NotReadWholeText(m_path);
    if (m_keepCopyBeforeWrite) {
        if (const QString err = KeepCopy(m_path); !err.isEmpty())
            return err;
    }
    platform::makePrivateFolder(QFileInfo(m_path).absolutePath());
    const platform::FileLock lock(m_path);
    if (!lock.locked())
        return lock.error();
    const QString err = platform::writeFileAtomic(m_path, bytes);
    if (err.isEmpty()) {
        m_keepCopyBeforeWrite = false;
        // The fresh stamp keeps this program's own write from looking like another program's
        // change.
        m_stamp = platform::fileStamp(m_path);
    }
    return err;
}

bool QuoteBook::changedOnDisk() const
{
    // Only a regular file whose stamp differs from the last one read or written counts as changed.
    return platform::fileStamp(m_path) != m_stamp && QFileInfo(m_path).isFile();
}

QString QuoteBook::catchUp(bool keepPlace)
{
    // Nothing to read again when the file is as read, or when no file is
    // there now (the write then makes it, or says what is in the way).
    if (!changedOnDisk())
        return {};
    // Another program saved the file since it was read: the change is made
    // on what it holds now, at the quotation shown when it is still there.
    const bool holdsNew = m_new;
    const int position = m_position;
    const int countBefore = count();
    std::optional<Quote> shown;
    if (m_position >= 0 && m_position < count())
        shown = m_records[static_cast<std::size_t>(m_position)];
    (void)Open(m_path);
    m_new = holdsNew;
    if (holdsNew || !shown)
        return {};
    for (int i = 0; i < count(); ++i) {
        // The first equal record becomes the position, so an earlier duplicate wins.
        if (m_records[static_cast<std::size_t>(i)] == *shown) {
            m_position = i;
            return {};
        }
    }
    // Changed there too: it is the one in its place when that program added
    // or deleted none.
    if (keepPlace && count() == countBefore) {
        m_position = position;
        return {};
    }
    return QStringLiteral("Another program changed or deleted this quotation in the meantime; the quotations have "
                          "been read again and nothing was changed.");
}

// When the shown quotation is gone, the old position is clamped to the new size: position 5 in a
// book that now holds 3 becomes 2, and an empty book gives 0.
void QuoteBook::refresh()
{
    const int position = m_position;
    if (!catchUp(false).isEmpty())
        m_position = std::clamp(position, 0, std::max(count() - 1, 0));
}

QString QuoteBook::Save(const Quote& q)
{
    const platform::FileLock lock(m_path);
    if (!lock.locked())
        return lock.error();
    // The round trip gives the form a write stores, cut to length and with control characters
    // removed, so the comparison and the stored record match the file.
    const Quote stored = DecodeQuoteRecord(EncodeQuoteRecord(q));
    // A quotation saved as it was shown writes nothing: a change another
    // program made to it meanwhile stays, and is shown.
    const bool unchanged = !m_new && m_position >= 0 && m_position < count()
                           && stored == m_records[static_cast<std::size_t>(m_position)];
    if (unchanged) {
        refresh();
        return {};
    }
    // Changed here and there: the text typed here wins. When the quotation
    // cannot be found any more it is added, so nothing is lost.
    if (!catchUp(true).isEmpty())
        m_new = true;
    std::vector<Quote> records = m_records;
    int position = m_position;
    // m_new is set when catchUp(true) failed because the quotation changed on disk and the count
    // moved; the edit is then appended rather than written over another record. An empty book
    // (position 0, count 0) also appends.
    if (m_new || m_position >= count()) {
        records.push_back(stored);
        position = static_cast<int>(records.size()) - 1;
    } else {
        records[static_cast<std::size_t>(m_position)] = stored;
    }
    if (QString err = write(records); !err.isEmpty())
        return err;
    m_records = std::move(records);
    m_position = position;
    m_new = false;
    return {};
}

QString QuoteBook::Insert(const Quote& q)
{
    const platform::FileLock lock(m_path);
    if (!lock.locked())
        return lock.error();
    if (QString err = catchUp(); !err.isEmpty())
        return err;
    std::vector<Quote> records = m_records;
    // The quotation goes in before the one shown and becomes the one shown; min() covers a
    // position at the end.
    const int position = std::min(m_position, count());
    records.insert(records.begin() + position, DecodeQuoteRecord(EncodeQuoteRecord(q)));
    if (QString err = write(records); !err.isEmpty())
        return err;
    m_records = std::move(records);
    m_position = position;
    m_new = false;
    return {};
}

QuoteDelete QuoteBook::Delete(QString* error)
{
    if (count() < 2)
        return QuoteDelete::OnlyOne;
    // An unsaved new quotation is dropped without writing anything.
    if (m_new) {
        m_new = false;
        return QuoteDelete::AbandonedNew;
    }
    const platform::FileLock lock(m_path);
    QString err = lock.locked() ? catchUp() : lock.error();
    if (!err.isEmpty()) {
        if (error)
            *error = err;
        return QuoteDelete::WriteFailed;
    }
    // Counted again after the catch-up, since the file may now hold fewer quotations.
    if (count() < 2)
        return QuoteDelete::OnlyOne;
    std::vector<Quote> records = m_records;
    records.erase(records.begin() + m_position);
    if (err = write(records); !err.isEmpty()) {
        if (error)
            *error = err;
        return QuoteDelete::WriteFailed;
    }
    m_records = std::move(records);
    // Deleting the last of five (position 4) leaves position 3; otherwise the next quotation moves
    // into the shown place.
    m_position = std::min(m_position, count() - 1);
    return QuoteDelete::Deleted;
}

std::optional<int> QuoteBook::Find(QuoteField which, const QString& text, int from) const
{
    // A negative start counts from 0; the whole field is compared exactly, and the first match
    // wins.
    for (int i = std::max(from, 0); i < count(); ++i) {
        const Quote& q = m_records[static_cast<std::size_t>(i)];
        if ((which == QuoteField::Author ? q.author : q.type) == text)
            return i;
    }
    return std::nullopt;
}

std::optional<int> QuoteBook::Search(QuoteField which, const QString& text, const Quote& editor, QString* error)
{
    // A new quotation is saved first, so the search also covers it; if that save fails, nothing is
    // searched.
    if (m_new) {
        if (QString err = Save(editor); !err.isEmpty()) {
            if (error)
                *error = err;
            return std::nullopt;
        }
    }
    const std::optional<int> found = Find(which, text, 0);
    if (found)
        showRecord(*found);
    return found;
}

std::optional<int> QuoteBook::searchNext(QuoteField which, const QString& text)
{
    // Continues after the shown quotation and stops at the end, without wrapping.
    const std::optional<int> found = Find(which, text, m_position + 1);
    if (found)
        showRecord(*found);
    return found;
}

} // namespace personal
