/*
 * Keeps a settings file in memory as its original lines, grouped into sections, with hash indexes
 * from normalised section and key names to line positions, so lookups are cheap and untouched
 * lines are written back verbatim. load() reads the file and parse() splits its text into
 * sections. The read methods go through findLine(). The write methods edit lines in place and also
 * record each call in m_changes. Saving takes the file lock, then refreshForSave() compares the
 * stamp taken at load and, when another writer saved in between, reloads the file and replays the
 * recorded changes on it before writing. markSaved() clears the record and takes the new stamp
 * once the write has succeeded.
 */
#include "platform/ini_file.h"

#include "platform/file_lock.h"
#include "platform/text_file.h"

#include <climits>
#include <cstdint>
#include <iterator>
#include <optional>

namespace platform {

namespace {

// Trimmed and case-folded. Names are nearly always ASCII, which is folded
// here directly: the general Unicode folding costs several times more, and
// every read and every parsed key goes through this.
QString normalise(QStringView name)
{
    // Blanks are trimmed first, so "  Day: " becomes "day:". Only A to Z are mapped; every other
    // ASCII unit is copied as it is.
    name = name.trimmed();
    // Sized to the trimmed name up front, since ASCII folding maps each unit to exactly one output
    // unit.
    QString out(name.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // The first unit at or above 0x80 abandons the partly filled buffer and folds the whole
        // trimmed name the general way.
        if (c >= 0x80)
            return name.toString().toCaseFolded();
        dst[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
    }
    return out;
}

// A name normalised as normalise() does, for looking it up: a short ASCII
// name is folded into this buffer and looked up without a copy on the heap
// (every read of a setting looks up a section and a key); any other is
// normalised as usual.
class NameBuffer {
public:
    NameBuffer() = default;
    // Copying is deleted because m_text may point into m_chars without owning it, and a copy's
    // m_text would still refer to the original's array.
    NameBuffer(const NameBuffer&) = delete;
    NameBuffer& operator=(const NameBuffer&) = delete;

    // Valid while this buffer lives.
    [[nodiscard]] const QString& normalised(QStringView name)
    {
        name = name.trimmed();
        // Up to 96 code units fit the array. A longer name takes the allocating path through
        // normalise().
        if (name.size() <= qsizetype(std::size(m_chars))) {
            for (qsizetype i = 0; i < name.size(); ++i) {
                const char16_t c = name[i].unicode();
                if (c >= 0x80) {
                    // A non-ASCII unit hands the trimmed name to normalise() for full folding, and
                    // the partly written array is ignored.
                    m_text = normalise(name);
                    return m_text;
                }
                m_chars[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
            }
            // fromRawData wraps the array without copying, so the result stays valid only while
            // this buffer lives and until the next call overwrites m_chars.
            m_text = QString::fromRawData(reinterpret_cast<const QChar*>(m_chars), name.size());
            return m_text;
        }
        m_text = normalise(name);
        return m_text;
    }

private:
    char16_t m_chars[96];
    QString m_text;
};

QString withoutLineBreaks(const QString& text)
{
    // Text with no CR or LF is returned as it is, so the common case builds no new string.
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString out = text;
    out.remove(QLatin1Char('\r'));
    out.remove(QLatin1Char('\n'));
    return out;
}

bool isBlank(const QString& line)
{
    return QStringView(line).trimmed().isEmpty();
}

// Decimal digits with an optional leading sign; nothing else.
std::optional<int> parseInteger(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    // One leading '+' or '-' is allowed. A lone sign or empty text leaves no digits, and the next
    // check returns nullopt.
    if (!text.isEmpty() && (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-'))) {
        negative = text[0] == QLatin1Char('-');
        i = 1;
    }
    if (i == text.size())
        return std::nullopt;
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        // Stops once the magnitude passes INT_MAX + 1. This keeps the qint64 from overflowing on
        // long digit runs and still lets "-2147483648" through, whose magnitude is exactly INT_MAX
        // + 1.
        if (magnitude > qint64(INT_MAX) + 1)
            return std::nullopt;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    // A magnitude of INT_MAX + 1 fits only when negative, so "+2147483648" is refused here.
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    return static_cast<int>(value);
}

// A run of minDigits..maxDigits ASCII digits, else -1.
int parseDigits(QStringView text, qsizetype minDigits, qsizetype maxDigits)
{
    // The length bound also bounds the value: callers ask for at most four digits, so the int
    // cannot overflow.
    if (text.size() < minDigits || text.size() > maxDigits)
        return -1;
    int value = 0;
    for (QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return -1;
        value = value * 10 + (ch.unicode() - u'0');
    }
    return value;
}

// "dd/mm/yyyy": day and month of one or two digits, the year of four.
QDate parseDate(QStringView text)
{
    // Only the first two '/' split the text. A third one lands in the year part, where its
    // non-digit makes parseDigits() fail.
    const qsizetype first = text.indexOf(QLatin1Char('/'));
    if (first < 0)
        return {};
    const qsizetype second = text.indexOf(QLatin1Char('/'), first + 1);
    if (second < 0)
        return {};
    const int day = parseDigits(text.mid(0, first), 1, 2);
    const int month = parseDigits(text.mid(first + 1, second - first - 1), 1, 2);
    const int year = parseDigits(text.mid(second + 1), 4, 4);
    if (day < 0 || month < 0 || year < 0)
        return {};
    return QDate(year, month, day); // invalid for 31/02, 29/02 of a common year, year 0 ...
}

} // namespace

std::size_t IniFile::NameHash::operator()(const QString& name) const noexcept
{
    // FNV-1a over the UTF-16 code units: names are a few dozen characters.
    std::uint64_t h = 14695981039346656037ULL;
    // Each whole UTF-16 code unit is mixed in, rather than byte by byte, so equal normalised names
    // always hash equal.
    const char16_t* chars = reinterpret_cast<const char16_t*>(name.constData());
    for (qsizetype i = 0; i < name.size(); ++i) {
        h ^= chars[i];
        h *= 1099511628211ULL;
    }
    // Where size_t is 32 bits wide, only the low bits of the 64-bit hash are kept.
    return std::size_t(h);
}

IniFile IniFile::load(const QString& path)
{
    IniFile file;
    file.m_path = path;
    // The stamp lets refreshForSave() detect a save by another writer after this load.
    file.m_stamp = fileStamp(path);
    const ReadResult read = readTextFile(path);
    // A missing file (neither ok nor existing) gives an empty file and no error. A file that
    // exists but could not be read records the reason, and that reason blocks every later save.
    if (read.ok)
        file.parse(read.text);
    else if (read.exists)
        file.m_loadError = read.error;
    return file;
}

void IniFile::parse(const QString& text)
{
    // Lines before the first header go to m_sections[0], which has no header, so key lines there
    // are kept but never indexed.
    const QStringList rawLines = splitLines(text);
    for (const QString& raw : rawLines) {
        const QStringView trimmed = QStringView(raw).trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            // close cannot be 0 here, since index 0 holds '['. The name is what lies between the
            // brackets, so "[ Main ] x" is named "main" and the text after ']' stays only in the
            // raw line.
            if (close > 0) {
                Section section;
                section.hasHeader = true;
                section.lines.push_back(Line{raw, -1});
                const QString name = normalise(trimmed.mid(1, close - 1));
                // A repeated section name keeps pointing to the first section. The later section's
                // lines are still stored and written back, but its keys cannot be reached by name.
                m_sectionIndex.emplace(name, qsizetype(m_sections.size())); // the first one stays
                m_sections.push_back(std::move(section));
                continue;
            }
            // "[" without "]" is kept as an ordinary line that is not a key.
            m_sections.back().lines.push_back(Line{raw, -1});
            continue;
        }
        // A ';' comment is never a key, even when it contains '='. The position is taken in the
        // raw line, not the trimmed one, so readers can slice the raw text directly: for "  a = 1"
        // it is 4.
        const qsizetype equals = trimmed.startsWith(QLatin1Char(';')) ? -1 : raw.indexOf(QLatin1Char('='));
        Section& current = m_sections.back();
        current.lines.push_back(Line{raw, equals});
        if (equals < 0 || !current.hasHeader)
            continue;
        const QString key = normalise(QStringView(raw).left(equals));
        // A line such as "=5" has an empty key; it is kept but not indexed.
        if (!key.isEmpty())
            current.keys.emplace(key, qsizetype(current.lines.size()) - 1); // the first one stays
    }
}

void IniFile::indexKeys(Section& section)
{
    // Rebuilds the whole index because an erase shifts every later line down by one. Duplicates
    // are resolved again, with the earliest remaining line winning.
    section.keys.clear();
    for (qsizetype i = 0; i < qsizetype(section.lines.size()); ++i) {
        const Line& line = section.lines[size_t(i)];
        if (line.equals < 0)
            continue;
        const QString key = normalise(QStringView(line.text).left(line.equals));
        if (!key.isEmpty())
            section.keys.emplace(key, i); // the first one stays
    }
}

const IniFile::Line* IniFile::findLine(const QString& section, const QString& key) const
{
    // Both names are folded into local buffers, so a typical lookup allocates nothing. The section
    // is found before the key name is folded.
    NameBuffer sectionName;
    const auto s = m_sectionIndex.find(sectionName.normalised(section));
    if (s == m_sectionIndex.end())
        return nullptr;
    const Section& sec = m_sections[size_t(s->second)];
    NameBuffer keyName;
    const auto k = sec.keys.find(keyName.normalised(key));
    if (k == sec.keys.end())
        return nullptr;
    return &sec.lines[size_t(k->second)];
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    return findLine(section, key) != nullptr;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    const Line* line = findLine(section, key);
    if (!line)
        return fallback;
    // Everything after the first '=' is the value, so "a = b=c " reads as "b=c".
    return QStringView(line->text).mid(line->equals + 1).trimmed().toString();
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const
{
    const Line* line = findLine(section, key);
    if (!line)
        return fallback;
    // An empty or non-numeric value falls back exactly as an absent key does.
    return parseInteger(QStringView(line->text).mid(line->equals + 1).trimmed()).value_or(fallback);
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const
{
    const Line* line = findLine(section, key);
    if (!line)
        return fallback;
    const std::optional<int> value = parseInteger(QStringView(line->text).mid(line->equals + 1).trimmed());
    // For example, "2" reads true, "0" reads false, and "yes" or "" give the fallback.
    return value ? *value != 0 : fallback;
}

QDate IniFile::readDate(const QString& section, const QString& key, const QDate& fallback) const
{
    const Line* line = findLine(section, key);
    if (!line)
        return fallback;
    const QDate date = parseDate(QStringView(line->text).mid(line->equals + 1).trimmed());
    return date.isValid() ? date : fallback;
}

IniFile::Section& IniFile::sectionForWrite(const QString& cleanSection)
{
    // Existing sections are matched by normalised name, so a write to " Main" reuses a section
    // read from "[main]".
    const QString name = normalise(cleanSection);
    if (const auto it = m_sectionIndex.find(name); it != m_sectionIndex.end())
        return m_sections[size_t(it->second)];
    // A blank line before a new section, unless the file is empty or already ends blank.
    Section& last = m_sections.back();
    // When no section exists yet, last is m_sections[0]. An entirely empty file therefore gets no
    // leading blank line.
    if (!last.lines.empty() && !isBlank(last.lines.back().text))
        last.lines.push_back(Line{QString(), -1});
    Section section;
    section.hasHeader = true;
    // The header is spelled as given, with line breaks removed and blanks kept.
    section.lines.push_back(Line{QLatin1Char('[') + cleanSection + QLatin1Char(']'), -1});
    m_sectionIndex.emplace(name, qsizetype(m_sections.size()));
    m_sections.push_back(std::move(section));
    return m_sections.back();
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // Recorded before any check, so a replay in refreshForSave() passes through the same filters.
    // Ignored writes are recorded too.
    m_changes.push_back(Change{section, key, value, false});
    const QString cleanSection = withoutLineBreaks(section);
    const QString cleanKey = withoutLineBreaks(key);
    const QStringView trimmedKey = QStringView(cleanKey).trimmed();
    if (QStringView(cleanSection).trimmed().isEmpty() || cleanSection.contains(QLatin1Char(']')))
        return;
    if (trimmedKey.isEmpty() || cleanKey.contains(QLatin1Char('=')) || trimmedKey.startsWith(QLatin1Char('['))
        || trimmedKey.startsWith(QLatin1Char(';')))
        return;
    const QString cleanValue = withoutLineBreaks(value);

    Section& sec = sectionForWrite(cleanSection);
    const QString keyName = normalise(cleanKey);
    if (const auto it = sec.keys.find(keyName); it != sec.keys.end()) {
        Line& line = sec.lines[size_t(it->second)];
        // Keep the line's own spelling of the key; only the value changes.
        QString text = line.text.left(line.equals + 1) + cleanValue;
        // For "  Day = 4" the kept prefix is "  Day =", so writing 5 gives "  Day =5". An
        // identical result leaves m_modified untouched, and save() then leaves the file alone.
        if (text != line.text) {
            line.text = std::move(text);
            m_modified = true;
        }
        return;
    }
    // After the section's last non-blank line, so that blank separator lines
    // stay at its end. Only blank lines follow, so no key index moves.
    size_t at = sec.lines.size();
    // The condition at > 1 stops before the header at index 0. With the lines "[Main]", "a=1", "",
    // "" the loop moves at from 4 to 2, so the new key lands right after "a=1".
    while (at > 1 && isBlank(sec.lines[at - 1].text))
        --at;
    // The stored position is cleanKey.size(), which is where the '=' just appended sits, since the
    // key was checked to contain no '='.
    sec.lines.insert(sec.lines.begin() + qsizetype(at), Line{cleanKey + QLatin1Char('=') + cleanValue, cleanKey.size()});
    sec.keys.emplace(keyName, qsizetype(at));
    m_modified = true;
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeDate(const QString& section, const QString& key, const QDate& value)
{
    // Years outside 1..9999 cannot be written as four digits. An empty value is written instead,
    // and readDate() reads that back as its fallback.
    if (!value.isValid() || value.year() < 1 || value.year() > 9999) {
        writeString(section, key, QString());
        return;
    }
    const QLatin1Char zero('0');
    // Zero-padding keeps the form parseDate() accepts: a one-digit day or month gets a leading
    // zero, and a year below 1000 is padded to four digits.
    writeString(section, key,
                QStringLiteral("%1/%2/%3")
                    .arg(value.day(), 2, 10, zero)
                    .arg(value.month(), 2, 10, zero)
                    .arg(value.year(), 4, 10, zero));
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    // Recorded for replay even when no matching line is found, as writeString() does.
    m_changes.push_back(Change{section, key, {}, true});
    const auto s = m_sectionIndex.find(normalise(section));
    if (s == m_sectionIndex.end())
        return;
    Section& sec = m_sections[size_t(s->second)];
    const auto k = sec.keys.find(normalise(key));
    if (k == sec.keys.end())
        return;
    // The section's header line stays, even when its last key goes.
    sec.lines.erase(sec.lines.begin() + k->second);
    // Reindexing is needed because the erase shifts every later line index.
    indexKeys(sec);
    m_modified = true;
}

QStringList IniFile::lines() const
{
    // Sections come in stored order with m_sections[0] first, so the output matches the file read,
    // line for line, apart from edits.
    QStringList out;
    for (const Section& section : m_sections) {
        for (const Line& line : section.lines)
            out.append(line.text);
    }
    return out;
}

QString IniFile::refreshForSave()
{
    // Returns the reason the file must not be written, or an empty string when the in-memory lines
    // may be written.
    if (m_path.isEmpty())
        return QStringLiteral("Cannot save a settings file that has no name");
    if (!m_loadError.isEmpty())
        return QLatin1String("Not saved, to keep the existing file: ") + m_loadError;
    // An unchanged stamp means nobody saved since load() or the last markSaved(), so the in-memory
    // lines are current.
    if (fileStamp(m_path) == m_stamp)
        return {};
    // Another writer saved the file since it was read: its changes are kept
    // and this file's own changes are made again on top of them.
    IniFile fresh = load(m_path);
    if (!fresh.m_loadError.isEmpty())
        return QLatin1String("Not saved, to keep the existing file: ") + fresh.m_loadError;
    // The replay keeps the original order. Each replayed call records itself again in
    // fresh.m_changes, so the list survives the move and is replayed again if this save fails
    // later. fresh is marked modified only where a replay actually changed a line.
    for (const Change& c : m_changes) {
        if (c.remove)
            fresh.deleteKey(c.section, c.key);
        else
            fresh.writeString(c.section, c.key, c.value);
    }
    *this = std::move(fresh);
    return {};
}

void IniFile::markSaved()
{
    // Runs only after a successful write. The stamp is taken of the file just written, so the next
    // save does not mistake this program's own write for another writer's.
    m_modified = false;
    m_changes.clear();
    m_stamp = fileStamp(m_path);
}

QString IniFile::save()
{
    // Without a path, or after a load error, refreshForSave() returns its error at once. This
    // check comes before the modified check, so such a save fails even when nothing was edited.
    if (m_path.isEmpty() || !m_loadError.isEmpty())
        return refreshForSave();
    if (!m_modified)
        return {};
    // The lock is held from the stamp check through the write, so another writer using the same
    // lock cannot save in between.
    const FileLock lock(m_path);
    if (!lock.locked())
        return lock.error();
    if (QString error = refreshForSave(); !error.isEmpty())
        return error;
    // A replay onto a newer file may change nothing, for example when the other writer set the
    // same values. In that case nothing is written.
    if (!m_modified)
        return {};
    QString error = writeTextFileAtomic(m_path, lines());
    if (error.isEmpty())
        markSaved();
    return error;
}

QString IniFile::saveTogether(const std::vector<IniFile*>& files,
                              const std::vector<std::pair<QString, QByteArray>>& others, int* failed)
{
    // failed stays -1 for a lock failure, which belongs to no single file.
    if (failed)
        *failed = -1;
    QStringList paths;
    for (const IniFile* f : files)
        paths << f->m_path;
    for (const auto& other : others)
        paths << other.first;
    // All paths are locked together before any refresh, so each file's stamp check and its write
    // happen under the same lock.
    const FileLock lock(paths);
    if (!lock.locked())
        return lock.error();
    std::vector<std::pair<QString, QByteArray>> contents;
    std::vector<int> order; // index into files (or files.size() + index into others) of each content
    std::vector<IniFile*> written;
    for (size_t i = 0; i < files.size(); ++i) {
        IniFile* f = files[i];
        // A refresh error stops everything before any byte is written, and failed names that
        // file's index.
        if (QString error = f->refreshForSave(); !error.isEmpty()) {
            if (failed)
                *failed = int(i);
            return error;
        }
        if (!f->m_modified)
            continue;
        // The bytes are built here as UTF-8 with CR LF line ends, the form save() promises,
        // because writeFilesAtomic takes raw contents.
        QByteArray bytes;
        for (const QString& line : f->lines()) {
            bytes += line.toUtf8();
            bytes += "\r\n";
        }
        contents.emplace_back(f->m_path, std::move(bytes));
        order.push_back(int(i));
        written.push_back(f);
    }
    for (size_t i = 0; i < others.size(); ++i) {
        contents.push_back(others[i]);
        order.push_back(int(files.size() + i));
    }
    // at is the failing position in contents, and order maps it back to the caller's numbering.
    // With files A unmodified and B modified plus one other X, contents is B, X and order is 1, 2,
    // so a failure of X (at 1) reports 2, one past files.
    int at = -1;
    if (QString error = writeFilesAtomic(contents, &at); !error.isEmpty()) {
        if (failed && at >= 0)
            *failed = order[size_t(at)];
        return error;
    }
    // Only files actually written are marked saved, and only after every write succeeded. Files
    // that were refreshed but not modified keep their recorded changes.
    for (IniFile* f : written)
        f->markSaved();
    return {};
}

} // namespace platform
