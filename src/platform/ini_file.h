#pragma once
// Settings files of the INI kind: "[Section]" lines and "key=value" lines.
//
// Sections and keys match ignoring letter case and the blanks around them, so
// "Day:" and "Day: " are one key. When a section or key appears twice, the
// first one counts. Values are read trimmed of surrounding blanks.
//
// Rewriting keeps the file as it was: comments, blank lines, lines without
// "=", unknown sections and keys stay verbatim. Only a changed key's line is
// replaced (keeping its own spelling of the key); a new key goes after the
// last non-blank line of its section, a new section at the end of the file.
// A key written for the first time is spelled exactly as given ("Day: =5").

#include "platform/file_lock.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace platform {

class IniFile {
public:
    // An empty file not bound to any path; save() fails.
    IniFile() = default;

    // Reads `path`. A missing path reads as an empty file that save() may
    // create. A path that exists but cannot be read (I/O error, larger than
    // the text-file limit) also reads as empty, and save() then refuses to
    // write so that the user's file is never replaced by an empty one.
    // Never throws; any content parses.
    [[nodiscard]] static IniFile load(const QString& path);

    [[nodiscard]] const QString& path() const { return m_path; }
    // Why the existing file could not be read; empty when it was read or missing.
    [[nodiscard]] const QString& loadError() const { return m_loadError; }
    [[nodiscard]] bool isModified() const { return m_modified; }

    [[nodiscard]] bool contains(const QString& section, const QString& key) const;

    // The value trimmed of blanks; `fallback` when the key is absent.
    [[nodiscard]] QString readString(const QString& section, const QString& key,
                                     const QString& fallback = {}) const;
    // A decimal integer with an optional sign; `fallback` when the key is
    // absent, empty, not a number or outside the range of int.
    [[nodiscard]] int readInteger(const QString& section, const QString& key, int fallback) const;
    // Any integer other than 0 is true; `fallback` when the value is not an integer.
    [[nodiscard]] bool readBool(const QString& section, const QString& key, bool fallback) const;
    // "dd/mm/yyyy" (one- or two-digit day and month, four-digit year), whatever
    // the locale; `fallback` when absent or not a valid date of that form.
    [[nodiscard]] QDate readDate(const QString& section, const QString& key, const QDate& fallback) const;

    // Writes change memory only; save() puts them on disk. Line breaks are
    // removed from sections, keys and values so that no write can add a line.
    // A write is ignored when the section or key is blank, the section
    // contains ']', or the key contains '=' or starts with '[' or ';' (none
    // of them could be read back).
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value); // "1" / "0"
    void writeDate(const QString& section, const QString& key, const QDate& value); // "dd/mm/yyyy"; an invalid date as ""
    // Removes the key's first line from the section; a duplicate further down
    // then becomes the key, as it would after a reload.
    void deleteKey(const QString& section, const QString& key);

    // The file as save() would write it, one entry per line.
    [[nodiscard]] QStringList lines() const;

    // Writes the whole file atomically as UTF-8 with CR LF line ends when it
    // was modified (an unmodified file is left alone). Returns an empty string
    // on success, else the reason; refuses when the file could not be read.
    // The file's lock is held for the save; when another writer saved the
    // file since it was read, it is read again and this file's writes are
    // made again on it, so neither writer undoes the other's keys.
    [[nodiscard]] QString save();

    // Saves several files, and `others` (whole contents of other files), as
    // one change: all of them or none (see writeFilesAtomic), under the locks
    // of all of them. `failed` gets the index of the file that failed (an
    // index past `files` names one of `others`), -1 when none did.
    [[nodiscard]] static QString saveTogether(const std::vector<IniFile*>& files,
                                              const std::vector<std::pair<QString, QByteArray>>& others = {},
                                              int* failed = nullptr);

private:
    struct Line {
        QString text;
        qsizetype equals = -1; // position of the first '=' of a key line, else -1
    };
    // Normalised names hashed here, not by QHash: the string hash of the Qt
    // of Debian 12 leaves the upper halves of the AVX registers in use, and
    // every switch between SSE and AVX code after it costs some hundred
    // cycles on processors with VAES; a start-up reads some 700 names.
    struct NameHash {
        std::size_t operator()(const QString& name) const noexcept;
    };
    using NameIndex = std::unordered_map<QString, qsizetype, NameHash>;
    struct Section {
        std::vector<Line> lines; // lines[0] is the "[...]" line, except in the leading part
        NameIndex keys;          // normalised key -> index into lines (first one wins)
        bool hasHeader = false;
    };

    void parse(const QString& text);
    void indexKeys(Section& section);
    [[nodiscard]] const Line* findLine(const QString& section, const QString& key) const;
    [[nodiscard]] Section& sectionForWrite(const QString& cleanSection);

    // One write or delete made since the file was read, kept to be made again
    // on a newer version of the file.
    struct Change {
        QString section;
        QString key;
        QString value;
        bool remove = false;
    };
    [[nodiscard]] QString refreshForSave();
    void markSaved();

    QString m_path;
    FileStamp m_stamp;
    std::vector<Change> m_changes;
    QString m_loadError;
    bool m_modified = false;
    // m_sections[0] holds the lines before the first section; it has no name
    // and its keys cannot be read.
    std::vector<Section> m_sections{Section{}};
    NameIndex m_sectionIndex; // normalised name -> index (first one wins)
};

} // namespace platform
