#include "personal/contacts.h"

#include "platform/file_lock.h"
#include "platform/private_folder.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace personal {

namespace {

// Lines of one record in the file: 21 fields and the empty line after them.
constexpr int kLinesPerRecord = kContactFieldCount + 1;
constexpr int kNotesField = 19; // 0-based
constexpr int kTypeField = 20;
// How far past its place the type line of a record is looked for when the
// notes were written over several lines.
constexpr int kMaxExtraNoteLines = 64;

QString noLineBreaks(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return out;
}

bool isTypeLine(const QString& line)
{
    return line == QLatin1String("0") || line == QLatin1String("1");
}

QString nameLine(const Contact& c)
{
    return c.title + QLatin1Char(' ') + c.firstName + QLatin1Char(' ') + c.surname;
}

} // namespace

std::array<QString, kContactFieldCount> ContactFields(const Contact& c)
{
    return {c.title,      c.surname,    c.firstName,  c.company,    c.jobTitle, c.website,   c.address[0],
            c.address[1], c.address[2], c.address[3], c.address[4], c.address[5], c.home,    c.mobile,
            c.work,       c.extension,  c.fax,        c.email1,     c.email2,   c.notes,     c.type};
}

Contact ContactFromFields(const std::array<QString, kContactFieldCount>& f)
{
    Contact c;
    c.title = f[0];
    c.surname = f[1];
    c.firstName = f[2];
    c.company = f[3];
    c.jobTitle = f[4];
    c.website = f[5];
    for (int i = 0; i < kContactAddressLines; ++i)
        c.address[static_cast<std::size_t>(i)] = f[static_cast<std::size_t>(6 + i)];
    c.home = f[12];
    c.mobile = f[13];
    c.work = f[14];
    c.extension = f[15];
    c.fax = f[16];
    c.email1 = f[17];
    c.email2 = f[18];
    c.notes = f[19];
    c.type = f[20];
    return c;
}

Contact StoredContact(Contact c)
{
    auto fields = ContactFields(c);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const QString oneLine =
            i == kNotesField ? ToStoredLine(fields[i]) : WithoutControlCharacters(noLineBreaks(fields[i]));
        fields[i] = platform::limitField(oneLine);
    }
    return ContactFromFields(fields);
}

QString ListEntryText(const Contact& c)
{
    return c.surname + QLatin1String(", ") + c.firstName;
}

QString AddressText(const Contact& c, bool withCompany)
{
    const QLatin1String crLf("\r\n");
    QString text = nameLine(c) + crLf;
    if (withCompany)
        text += c.company + crLf;
    for (const QString& line : c.address)
        text += line + crLf;
    return text;
}

QStringList ExportLines(const Contact& c)
{
    QStringList lines{nameLine(c), c.company, c.jobTitle};
    for (const QString& line : c.address)
        lines << line;
    lines << QLatin1String("Tel. ") + c.home << QLatin1String("Mob. ") + c.mobile
          << QLatin1String("Work: ") + c.work << QLatin1String("Ext. ") + c.extension
          << QLatin1String("Fax. ") + c.fax << c.email1 << c.email2 << QLatin1String("Web: ") + c.website
          << c.notes << QString();
    return lines;
}

QString ContactsExportPath(const QString& programFolder)
{
    return platform::resolvePath(programFolder, QStringLiteral("DIAGNOSTICS\\CONTACTS.TXT"));
}

QString ContactsFilePath(const QString& programFolder)
{
    return platform::resolvePath(programFolder, QStringLiteral("Data\\CONTACTS.TXT"));
}

LoadReport ContactBook::ReadContacts(ContactFilter filter)
{
    LoadReport report;
    m_filter = filter;
    m_records.assign(1, emptyRecord());
    m_keepCopyBeforeWrite = false;
    m_notReadWhole = false;

    m_stamp = platform::fileStamp(m_path);
    const platform::ReadResult read = platform::readTextFile(m_path);
    if (!read.ok) {
        // Something that is not a file in its place (a folder, a pipe) is
        // said and kept, as an unreadable file is; only a missing file is a
        // new user's empty book.
        if (read.exists || QFileInfo::exists(m_path)) {
            report.add(read.exists ? read.error : NotAFileText(m_path), true);
            m_keepCopyBeforeWrite = true;
            m_notReadWhole = read.exists;
        }
        fillList();
        return report;
    }
    const QStringList lines = platform::splitLines(read.text);
    const qsizetype n = lines.size();
    if (n == 0) {
        fillList();
        return report;
    }

    bool countOk = false;
    const int declared = lines.first().trimmed().toInt(&countOk);
    if (!countOk || declared < 0)
        report.add(QStringLiteral("The number of contacts (\"%1\") is not a count; every contact the file holds is read.")
                       .arg(platform::limitField(lines.first())),
                   false);
    const bool counted = countOk && declared >= 0;

    // Trailing empty lines hold no contact, whatever the count says.
    qsizetype end = n;
    while (end > 2 && lines.at(end - 1).isEmpty())
        --end;
    qsizetype pos = 2;
    int cutFields = 0;
    int unreadable = 0;
    int consumed = 0; // records read, the damaged ones included
    while ((!counted || consumed < declared) && pos < end) {
        std::array<QString, kContactFieldCount> fields;
        for (int i = 0; i < kNotesField; ++i)
            fields[static_cast<std::size_t>(i)] = pos + i < n ? lines.at(pos + i) : QString();
        const qsizetype notesLine = pos + kNotesField;
        const qsizetype typeLine = pos + kTypeField;
        const qsizetype blankLine = typeLine + 1;
        qsizetype next = blankLine + 1;
        const int number = consumed + 1;

        if (typeLine >= n) {
            report.add(QStringLiteral("Contact %1 is incomplete: the file ends inside it.").arg(number), false);
            for (int i = kNotesField; i < kContactFieldCount; ++i) {
                const qsizetype at = pos + i;
                fields[static_cast<std::size_t>(i)] = at < n ? lines.at(at) : QString();
            }
        } else if (blankLine >= n || lines.at(blankLine).isEmpty()) {
            fields[kNotesField] = lines.at(notesLine);
            fields[kTypeField] = lines.at(typeLine);
        } else {
            // The record is not followed by its empty line: notes written
            // over several lines push the type down. Look for the type line
            // followed by an empty line and join the lines before it.
            qsizetype found = -1;
            for (qsizetype t = typeLine + 1; t < n && t <= typeLine + kMaxExtraNoteLines; ++t) {
                if (isTypeLine(lines.at(t)) && (t + 1 >= n || lines.at(t + 1).isEmpty())) {
                    found = t;
                    break;
                }
            }
            if (found >= 0) {
                fields[kNotesField] = lines.mid(notesLine, found - notesLine).join(QChar(kLineBreakMark));
                fields[kTypeField] = lines.at(found);
                next = found + 2;
                report.add(QStringLiteral("The notes of contact %1 were written over several lines and are joined.")
                               .arg(number),
                           true);
            } else {
                fields[kNotesField] = lines.at(notesLine);
                fields[kTypeField] = lines.at(typeLine);
                next = blankLine;
                while (next < n && !lines.at(next).isEmpty())
                    ++next;
                ++next;
                report.add(QStringLiteral("Contact %1 is not followed by an empty line; the lines up to the next "
                                          "empty line are skipped.")
                               .arg(number),
                           true);
            }
        }
        // A record with control characters in a field (random bytes, a file
        // of another kind) does not read as a contact: it is left out and
        // never written back as one.
        bool damaged = false;
        for (const QString& f : fields)
            damaged = damaged || HoldsControlCharacters(f);
        if (damaged) {
            ++unreadable;
            ++consumed;
            pos = next;
            continue;
        }
        for (QString& f : fields) {
            if (f.size() > platform::kMaxFieldLength) {
                f = platform::limitField(f);
                ++cutFields;
            }
        }
        m_records.push_back(ContactFromFields(fields));
        ++consumed;
        pos = next;
    }

    if (unreadable > 0)
        report.add(UnreadableRecordsText(m_path, unreadable, QStringLiteral("contact(s)")), true);
    if (cutFields > 0)
        report.add(QStringLiteral("%1 field(s) longer than 255 characters were cut to 255.").arg(cutFields), true);
    if (counted && consumed < declared)
        report.add(QStringLiteral("The file names %1 contacts but holds %2.").arg(declared).arg(consumed), false);
    if (pos < n) {
        bool extra = false;
        for (qsizetype i = pos; i < n && !extra; ++i)
            extra = !lines.at(i).isEmpty();
        if (extra)
            report.add(QStringLiteral("Lines after contact %1 (the last one counted) are ignored.").arg(count()),
                       true);
    }
    if (count() > kMaxContacts)
        report.add(QStringLiteral("The file holds %1 contacts, more than %2: no contact can be added until some are "
                                  "deleted.")
                       .arg(count())
                       .arg(kMaxContacts),
                   false);
    m_keepCopyBeforeWrite = report.irregular;
    fillList();
    return report;
}

QString ContactBook::WriteContacts()
{
    if (m_notReadWhole)
        return NotReadWholeText(m_path);
    QStringList lines{QString::number(count()), QString()};
    lines.reserve(2 + count() * kLinesPerRecord);
    for (std::size_t i = 1; i < m_records.size(); ++i) {
        for (const QString& f : ContactFields(StoredContact(m_records[i])))
            lines << f;
        lines << QString();
    }
    if (m_keepCopyBeforeWrite) {
        if (const QString err = KeepCopy(m_path); !err.isEmpty())
            return err;
    }
    platform::makePrivateFolder(QFileInfo(m_path).absolutePath());
    const platform::FileLock lock(m_path);
    if (!lock.locked())
        return lock.error();
    const QString err = platform::writeTextFileAtomic(m_path, lines);
    if (err.isEmpty()) {
        m_keepCopyBeforeWrite = false;
        m_stamp = platform::fileStamp(m_path);
    }
    return err;
}

const Contact& ContactBook::record(int number) const
{
    if (number < 0 || number >= static_cast<int>(m_records.size()))
        return m_records.front();
    return m_records[static_cast<std::size_t>(number)];
}

QStringList ContactBook::listEntries() const
{
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(m_listMap.size()));
    for (int number : m_listMap)
        entries << ListEntryText(record(number));
    return entries;
}

QString ContactBook::statusText(int listIndex) const
{
    const int m = static_cast<int>(m_listMap.size());
    if (listIndex < 0 || listIndex >= m)
        return {};
    const QString head = QStringLiteral(" %1 of %2 ").arg(listIndex + 1).arg(m);
    switch (m_filter) {
    case ContactFilter::Personal: return head + QStringLiteral("Personal Contacts; Total: %1").arg(count());
    case ContactFilter::Business: return head + QStringLiteral("Business Contacts; Total: %1").arg(count());
    case ContactFilter::All: break;
    }
    return head + QLatin1String("Total Contacts");
}

void ContactBook::fillList()
{
    m_listMap.clear();
    for (int i = 1; i <= count(); ++i) {
        const Contact& c = m_records[static_cast<std::size_t>(i)];
        if (m_filter == ContactFilter::All || (m_filter == ContactFilter::Personal && c.isPersonal())
            || (m_filter == ContactFilter::Business && c.isBusiness()))
            m_listMap.push_back(i);
    }
}

std::optional<int> ContactBook::listIndexOf(int recordNumber) const
{
    for (std::size_t i = 0; i < m_listMap.size(); ++i) {
        if (m_listMap[i] == recordNumber)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

QString ContactBook::commit(std::vector<Contact> records)
{
    std::swap(m_records, records);
    const QString err = WriteContacts();
    if (!err.isEmpty()) {
        std::swap(m_records, records);
        return err;
    }
    fillList();
    return {};
}

bool ContactBook::changedOnDisk() const
{
    return platform::fileStamp(m_path) != m_stamp && QFileInfo(m_path).isFile();
}

bool ContactBook::catchUp(int* recordNumber, bool sameName)
{
    // Nothing to read again when the file is as read, or when no file is
    // there now (the write then makes it, or says what is in the way): the
    // contacts in memory are never swapped for an empty book.
    if (!changedOnDisk())
        return true;
    // Another program saved the file since it was read: the change is made
    // on what the file holds now, to the same contact when it is still there.
    std::optional<Contact> target;
    if (recordNumber && *recordNumber >= 1 && *recordNumber <= count())
        target = m_records[static_cast<std::size_t>(*recordNumber)];
    const int countBefore = count();
    (void)ReadContacts(m_filter);
    if (!recordNumber || !target)
        return true;
    for (int i = 1; i <= count(); ++i) {
        if (m_records[static_cast<std::size_t>(i)] == *target) {
            *recordNumber = i;
            return true;
        }
    }
    if (!sameName)
        return false;
    // The contact was changed there too. It is the one of the same name when
    // just one has it, else the one in its place when no contact was added
    // or deleted there.
    int named = 0;
    for (int i = 1; i <= count(); ++i) {
        const Contact& c = m_records[static_cast<std::size_t>(i)];
        if (c.surname == target->surname && c.firstName == target->firstName) {
            if (named != 0)
                return false;
            named = i;
        }
    }
    if (named != 0) {
        *recordNumber = named;
        return true;
    }
    return count() == countBefore;
}

ContactChange ContactBook::addContact(const Contact& contact)
{
    const platform::FileLock lock(m_path);
    if (!lock.locked())
        return {ContactStatus::WriteFailed, std::nullopt, lock.error()};
    (void)catchUp(nullptr);
    if (isFull())
        return {ContactStatus::Full, std::nullopt, {}};
    std::vector<Contact> records = m_records;
    records.push_back(StoredContact(contact));
    // Bubble sort from record 0 on, swapping neighbours while the earlier
    // surname is greater by character codes (capitals before small letters);
    // equal surnames keep their order, so the new contact stays the last of
    // its surname.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (std::size_t i = 0; i + 1 < records.size(); ++i) {
            if (QString::compare(records[i].surname, records[i + 1].surname, Qt::CaseSensitive) > 0) {
                std::swap(records[i], records[i + 1]);
                swapped = true;
            }
        }
    }
    const QString surname = StoredContact(contact).surname;
    if (QString err = commit(std::move(records)); !err.isEmpty())
        return {ContactStatus::WriteFailed, std::nullopt, err};
    std::optional<int> select;
    for (std::size_t i = 0; i < m_listMap.size(); ++i) {
        if (record(m_listMap[i]).surname == surname && (!select || m_listMap[i] > m_listMap[*select]))
            select = static_cast<int>(i);
    }
    return {ContactStatus::Ok, select, {}};
}

ContactChange ContactBook::editContact(int recordNumber, const Contact& contact)
{
    const platform::FileLock lock(m_path);
    if (!lock.locked())
        return {ContactStatus::WriteFailed, std::nullopt, lock.error()};
    // What the editor showed: a contact saved unchanged writes nothing, so a
    // change another program made to it meanwhile stays.
    const Contact shown = record(recordNumber);
    const bool unchanged = recordNumber >= 1 && recordNumber <= count() && StoredContact(contact) == shown;
    if (!catchUp(&recordNumber, !unchanged)) {
        // Changed or deleted there and not changed here: nothing to save.
        if (unchanged)
            return {ContactStatus::Ok, std::nullopt, {}};
        // Not to be found any more: the contact as typed is added, so that
        // neither the user's text nor the other program's contact is lost.
        return addContact(contact);
    }
    if (recordNumber < 1 || recordNumber > count())
        return {ContactStatus::NoSuchRecord, std::nullopt, {}};
    if (unchanged)
        return {ContactStatus::Ok, listIndexOf(recordNumber), {}};
    std::vector<Contact> records = m_records;
    records[static_cast<std::size_t>(recordNumber)] = StoredContact(contact);
    if (QString err = commit(std::move(records)); !err.isEmpty())
        return {ContactStatus::WriteFailed, std::nullopt, err};
    return {ContactStatus::Ok, listIndexOf(recordNumber), {}};
}

ContactChange ContactBook::deleteContact(int recordNumber)
{
    const platform::FileLock lock(m_path);
    if (!lock.locked())
        return {ContactStatus::WriteFailed, std::nullopt, lock.error()};
    if (!catchUp(&recordNumber))
        return {ContactStatus::NoSuchRecord, std::nullopt, {}};
    if (count() == 0)
        return {ContactStatus::Ok, std::nullopt, {}};
    if (recordNumber < 1 || recordNumber > count())
        return {ContactStatus::NoSuchRecord, std::nullopt, {}};
    std::vector<Contact> records = m_records;
    records[static_cast<std::size_t>(recordNumber)] = records.back();
    records.pop_back();
    if (QString err = commit(std::move(records)); !err.isEmpty())
        return {ContactStatus::WriteFailed, std::nullopt, err};
    return {ContactStatus::Ok, m_listMap.empty() ? std::nullopt : std::optional<int>(0), {}};
}

QString ContactBook::exportContacts(const QString& exportPath) const
{
    QStringList lines;
    for (std::size_t i = 1; i < m_records.size(); ++i)
        lines << ExportLines(m_records[i]);
    QDir().mkpath(QFileInfo(exportPath).absolutePath());
    return platform::writeTextFileAtomic(exportPath, lines);
}

} // namespace personal
