#pragma once
// The diary: one note of up to 255 characters for every day from 1 January
// 1753 to 31 December 2150.
//
// The notes of 2000-2009 live in DATA\DIARY.TXT; every other decade has a
// file of the same layout named by its first year (DATA\DIARY1990.TXT for
// 1990-1999, DATA\DIARY2010.TXT for 2010-2019, ...), created by the first
// save of one of its notes. Each file has 3,660 lines: for day of the year
// 1 to 366 in turn, ten lines, the notes of that day in the decade's years in
// order. Row 366 of a common year is never shown and stays as read.
//
// DIARY.TXT is read at start-up; the other files when a date of their decade
// is first asked for. Notes are stored on one line: line breaks become
// kLineBreakMark, and the text is cut to 255 characters.

#include "personal/data_file.h"
#include "calendar/year_range.h"
#include "platform/date_time.h"
#include "platform/file_lock.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <vector>

namespace personal {

inline constexpr int kDiaryYearsPerFile = 10;
inline constexpr int kDiaryRows = 366;
inline constexpr int kDiaryFileLines = kDiaryRows * kDiaryYearsPerFile; // 3,660
inline constexpr int kDiaryMainDecade = 2000; // the decade of DIARY.TXT
inline constexpr int kDiaryNoteLength = 255;

// The date has a note: its year is 1753 to 2150.
[[nodiscard]] constexpr bool DiaryHasPlace(const platform::CivilDate& d) noexcept
{
    return calendar::InYearRange(d.year);
}

// First year of the decade file holding `year` (2003 -> 2000).
[[nodiscard]] constexpr int DiaryDecadeOf(int year) noexcept
{
    return year - ((year % 10) + 10) % 10;
}

// The decade file's name as the program spells it: "DATA\DIARY.TXT" for
// 2000, "DATA\DIARY" + first year + ".TXT" for any other decade.
[[nodiscard]] QString DiaryFileName(int decade);

// 1-based line of a date's note in its decade's file:
// (day of year - 1) * 10 + (year - decade) + 1.
[[nodiscard]] int DiaryLine(const platform::CivilDate& d);

// The Monday-to-Sunday week holding `selected`, Monday first.
[[nodiscard]] std::array<platform::CivilDate, 7> DiaryWeek(const platform::CivilDate& selected);

// Weekday name, ", ", day, month name and year: "Monday, 5 May 2003".
[[nodiscard]] QString DiaryHeading(const platform::CivilDate& d);

// The caption while a daily note is typed: heading + " (" + characters + "/255)".
[[nodiscard]] QString DiaryCounterCaption(const QString& heading, const QString& note);

struct DiaryNote {
    platform::CivilDate date;
    QString text;
};

// A note as an editor showed it (`shown`, the stored text it was given) and
// as it stands in the editor now (`text`).
struct DiaryEdit {
    platform::CivilDate date;
    QString shown;
    QString text;
    // The user changed the note: its stored form differs from what was shown.
    [[nodiscard]] bool changed() const;
};

class Diary {
public:
    Diary() = default;
    explicit Diary(QString programFolder) : m_folder(std::move(programFolder)) {}

    // Start-up: forgets every note and reads DATA\DIARY.TXT. A missing or
    // short file leaves the missing notes empty; lines past 3,660 and notes
    // over 255 characters are reported (the next save keeps the file as
    // DIARY.BAK before it rewrites it).
    LoadReport readDiary();

    // The note of a date; empty for a date without a place. Reads the
    // date's decade file the first time it is needed.
    [[nodiscard]] QString Note(const platform::CivilDate& d) const;

    // Stores each note at its date (one line, cut to 255 characters) and
    // rewrites the file of every decade touched, whole and atomically.
    // Notes of dates without a place are ignored. A decade whose file could
    // not be written keeps its old notes; the reasons are returned, empty
    // when every file was written.
    [[nodiscard]] QString storeNotes(const std::vector<DiaryNote>& notes);

    // An editor's save: only the notes the user changed are stored, each on
    // the file as it is on disk under its lock, so a note another program
    // saved meanwhile for a day left alone here stays. Returns the reasons as
    // storeNotes does.
    [[nodiscard]] QString storeEdits(const std::vector<DiaryEdit>& edits);

    // Forgets the decade files that another program saved since they were
    // read, so that Note() gives what is on disk. True when one was.
    bool refresh();

    // Problems met by every read so far (DIARY.TXT and the decade files).
    [[nodiscard]] const QStringList& problems() const { return m_problems; }

    // The path of a decade's file in the program folder.
    [[nodiscard]] QString filePath(int decade) const;

private:
    struct Decade {
        // The notes by line, up to the last line that holds one: most days of a
        // decade have none, and a full-length vector of empty strings is held
        // for every decade read.
        std::vector<QString> lines;
        bool keepCopyBeforeWrite = false;
        bool notReadWhole = false; // there but unreadable: never written over
        platform::FileStamp stamp; // the file as last read or written
    };
    Decade& decade(int first) const;
    LoadReport load(int first, Decade& d) const;

    QString m_folder;
    // Decade files read so far, by first year. A cache: reading a date fills it.
    mutable std::map<int, Decade> m_decades;
    mutable QStringList m_problems;
};

} // namespace personal
