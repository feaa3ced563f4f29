#pragma once
// The contacts book: up to 150 people or firms in Data\CONTACTS.TXT.
//
// The file holds the number of contacts, an empty line, then for each
// contact its 21 fields one per line followed by an empty line (CR LF line
// ends). In memory the records keep file order; record numbers start at 1
// and an empty record 0 sits before the first one (it sorts as the smallest
// surname). The list shown on the page holds the records that pass the
// filter, each line remembering its record number.
//
// Every change is written at once, whole and atomically. When the write
// fails the book is left as it was before the change and the reason is
// returned, so the page can keep the typed fields and let the user retry.

#include "personal/data_file.h"
#include "platform/file_lock.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace personal {

inline constexpr int kMaxContacts = 150;
inline constexpr int kContactFieldCount = 21;
inline constexpr int kContactAddressLines = 6;

// The page's filter buttons; stored as the Favourite Contact setting.
enum class ContactFilter { Personal = 0, Business = 1, All = 2 };

struct Contact {
    QString title;
    QString surname;
    QString firstName;
    QString company;
    QString jobTitle;
    QString website;
    std::array<QString, kContactAddressLines> address{};
    QString home;       // home telephone
    QString mobile;     // mobile telephone
    QString work;       // work telephone
    QString extension;
    QString fax;
    QString email1;
    QString email2;
    QString notes;      // as stored: one line, line breaks as kLineBreakMark
    QString type = QStringLiteral("0"); // "0" Personal, "1" Business

    [[nodiscard]] bool isPersonal() const { return type == QLatin1String("0"); }
    [[nodiscard]] bool isBusiness() const { return type == QLatin1String("1"); }
    bool operator==(const Contact&) const = default;
};

// The 21 fields in file order.
[[nodiscard]] std::array<QString, kContactFieldCount> ContactFields(const Contact& c);
[[nodiscard]] Contact ContactFromFields(const std::array<QString, kContactFieldCount>& fields);

// The record as it is stored: every field cut to 255 characters and free of
// line breaks (those of the notes become kLineBreakMark, any other field's
// become blanks).
[[nodiscard]] Contact StoredContact(Contact c);

// List entry: surname + ", " + first name.
[[nodiscard]] QString ListEntryText(const Contact& c);

// The postal address for the clipboard: title + " " + first name + " " +
// surname, the company when `withCompany`, then the six address lines, each
// line ended by CR LF.
[[nodiscard]] QString AddressText(const Contact& c, bool withCompany);

// The lines of one contact in the export file, ending with an empty line:
// name line, company, job title, six address lines, "Tel. " home,
// "Mob. " mobile, "Work: " work, "Ext. " extension, "Fax. " fax, e-mail 1,
// e-mail 2, "Web: " web site, notes, "".
[[nodiscard]] QStringList ExportLines(const Contact& c);

// Program folder + "DIAGNOSTICS\CONTACTS.TXT".
[[nodiscard]] QString ContactsExportPath(const QString& programFolder);

// Program folder + "Data\CONTACTS.TXT".
[[nodiscard]] QString ContactsFilePath(const QString& programFolder);

enum class ContactStatus {
    Ok,
    Full,           // 150 contacts exist: nothing changed
    NoSuchRecord,   // the record number is not 1 to the number of contacts
    WriteFailed,    // the file could not be written: nothing changed
};

struct ContactChange {
    ContactStatus status = ContactStatus::Ok;
    std::optional<int> listIndex; // the list line to select (0-based); none when the list has no fitting line
    QString error;                // the reason when WriteFailed
};

class ContactBook {
public:
    ContactBook() = default;
    // `filePath`: the contacts file, usually ContactsFilePath(programFolder).
    explicit ContactBook(QString filePath) : m_path(std::move(filePath)) {}

    [[nodiscard]] const QString& filePath() const { return m_path; }

    // Reads the whole file into the table and fills the list with the
    // records that pass `filter`. A missing or unreadable file reads as an
    // empty table. Damage is repaired as far as it can be and reported: a
    // count that is not a number or larger than the records present (the
    // records present are read), fields over 255 characters (cut), notes
    // spread over several lines (joined), lines past the counted records
    // (ignored).
    LoadReport ReadContacts(ContactFilter filter);

    // Writes the table in the file format. After a load that was not sound
    // the file is first kept as CONTACTS.BAK. A file that is there but could
    // not be read whole is not written over. Returns an empty string on
    // success, else the reason (the file is then unchanged).
    [[nodiscard]] QString WriteContacts();

    [[nodiscard]] int count() const { return static_cast<int>(m_records.size()) - 1; }
    [[nodiscard]] bool isFull() const { return count() >= kMaxContacts; }
    // Record 0 (the empty one) to count(); any other number gives record 0.
    [[nodiscard]] const Contact& record(int number) const;
    [[nodiscard]] ContactFilter filter() const { return m_filter; }

    // List line (0-based) -> record number.
    [[nodiscard]] const std::vector<int>& listMap() const { return m_listMap; }
    [[nodiscard]] QStringList listEntries() const;

    // The status text under the list for the list line `listIndex` (0-based):
    // " n of m Personal Contacts; Total: T", "... Business ..." or
    // " n of m Total Contacts". Empty for a line outside the list.
    [[nodiscard]] QString statusText(int listIndex) const;

    // "Save Contact" after "New Contact": appends the contact, sorts the
    // table by surname, writes the file and selects the new contact's line
    // (the record with its surname and the highest record number). Full when
    // 150 contacts exist.
    ContactChange addContact(const Contact& contact);

    // "Save Contact" after "Edit Contact": overwrites the record and writes
    // the file; the table is not re-sorted. Selects the record's line when it
    // still passes the filter. A contact saved as it was shown writes
    // nothing. When another program changed the contact meanwhile, the text
    // typed here wins: it goes to the contact of the same name (when only
    // one has it) or in its place (when that program added or deleted
    // none); when it cannot be found it is added as a new contact.
    ContactChange editContact(int recordNumber, const Contact& contact);

    // "Delete Contact" answered Yes: copies the last record over this one,
    // writes the file and selects the first line. With no contacts nothing
    // happens (Ok, nothing selected).
    ContactChange deleteContact(int recordNumber);

    // Writes every contact, in table order and whatever the filter, to
    // `exportPath` (its folder is created when missing). Returns an empty
    // string on success, else the reason.
    [[nodiscard]] QString exportContacts(const QString& exportPath) const;

    // Another program saved the file since it was read or written here.
    [[nodiscard]] bool changedOnDisk() const;

private:
    void fillList();
    [[nodiscard]] QString commit(std::vector<Contact> records);
    // Called under the file's lock before a change: reads the file again when
    // another program saved it since it was read, and finds `*recordNumber`'s
    // contact in it. False when that contact is no longer there.
    // With `sameName`, a contact changed there is looked for by its name,
    // then by its place.
    bool catchUp(int* recordNumber, bool sameName = false);
    [[nodiscard]] std::optional<int> listIndexOf(int recordNumber) const;
    [[nodiscard]] static Contact emptyRecord()
    {
        Contact c;
        c.type.clear();
        return c;
    }

    QString m_path;
    platform::FileStamp m_stamp; // the file as last read or written
    std::vector<Contact> m_records{emptyRecord()}; // [0] is the empty record
    std::vector<int> m_listMap;
    ContactFilter m_filter = ContactFilter::Personal;
    bool m_keepCopyBeforeWrite = false;
    bool m_notReadWhole = false; // the file is there but could not be read: it is never written over
};

} // namespace personal
