#pragma once
// On This Day: a short list of historical happenings for each calendar day.
//
// The texts are delivered as Data\OTHISDAY.TXT: 366 blocks of 10 lines in
// the order of a leap year. At the first start they are split into one day
// file per day under "On This Day\" in twelve month folders, for example
// On This Day\183 - 213 July\186JUL04.TXT. A day's number is its place in a
// leap year, "001" to "366": 29 February is always 060 and 1 March 061.
//
// Saving a day keeps the file as it was before the first save in a ".BAK"
// file of the same name; restoring puts that copy back.

#include "platform/file_lock.h"

#include <QString>
#include <QStringList>

namespace personal {

inline constexpr int kOnThisDayDays = 366;
inline constexpr int kOnThisDayLinesPerDay = 10;
inline constexpr int kOnThisDaySourceLines = kOnThisDayDays * kOnThisDayLinesPerDay; // 3,660
// A text box of more lines than this gets a vertical scroll bar.
inline constexpr int kOnThisDayVisibleLines = 18;

// Day number 1-366 of a date: the day of the year in leap years and before
// 1 March, otherwise the day of the year plus 1.
[[nodiscard]] int OnThisDayNumber(int year, int month, int day);

// "001 - 031 January" ... "336 - 366 December"; empty for a month outside 1-12.
[[nodiscard]] QString OnThisDayMonthFolder(int month);
// "JAN" ... "DEC"; empty for a month outside 1-12.
[[nodiscard]] QString OnThisDayMonthCode(int month);

struct OnThisDayFile {
    int dayNumber = 0;  // 1-366
    int month = 0;      // 1-12
    int dayOfMonth = 0; // 1-31

    // "186JUL04.TXT"
    [[nodiscard]] QString fileName() const;
    // "On This Day\183 - 213 July\186JUL04.TXT"
    [[nodiscard]] QString name() const;
};

[[nodiscard]] OnThisDayFile OnThisDayFileOf(int year, int month, int day);
// The day file of a day number 1-366 (leap-year order); out-of-range numbers
// are clamped.
[[nodiscard]] OnThisDayFile OnThisDayFileOfNumber(int dayNumber);

// The day file's path in the program folder (letter case as found on disk).
[[nodiscard]] QString OnThisDayPath(const QString& programFolder, const OnThisDayFile& file);
// The same path with the extension ".BAK".
[[nodiscard]] QString OnThisDayBackupPath(const QString& programFolder, const OnThisDayFile& file);

struct SplitReport {
    int daysWritten = 0;      // day files created
    int daysKept = 0;         // day files that were there already and were left alone
    QStringList problems;     // what the source lacked or could not be read
    QString error;            // the first day file or folder that could not be written
};

// `SplitOnThisDay`: creates "On This Day" and its twelve month folders and
// writes every day file with the next 10 lines of Data\OTHISDAY.TXT (empty
// lines where the source is missing or short). A day file that exists is
// never written over, so a second run (a settings file taken for a first
// run) costs no notes.
SplitReport SplitOnThisDay(const QString& programFolder);

struct OnThisDayText {
    bool found = false;      // the day file exists
    bool fromSource = false; // the day file is missing or unreadable: `lines` are the day's block of OTHISDAY.TXT
    QString path;            // the day file's path
    QStringList lines;       // the lines the text box shows
    QString error;           // why the day file could not be read (empty when it was)
    QString damage;          // lines left out because they do not read as notes (empty when none was)
    platform::FileStamp stamp; // the day file as read (or its absence)
    // More than 18 lines: the text box shows a vertical scroll bar.
    [[nodiscard]] bool needsScrollBar() const { return lines.size() > kOnThisDayVisibleLines; }
};

// The day file's lines. When the day file is missing or cannot be read, the
// day's 10 lines of Data\OTHISDAY.TXT are shown instead (empty lines when
// that is missing too) and `error` says what was wrong; nothing is written
// until the user saves the day.
[[nodiscard]] OnThisDayText LoadOnThisDay(const QString& programFolder, const OnThisDayFile& file);

// The day's block of 10 lines in Data\OTHISDAY.TXT (empty lines where the
// file is missing or short).
[[nodiscard]] QStringList OnThisDaySourceLines(const QString& programFolder, const OnThisDayFile& file);

// Saves the text box's lines: on the first save of the day (no ".BAK" yet)
// the day file is copied to the ".BAK" file, then the lines are written to
// the day file whole and atomically. Returns an empty string on success,
// else the reason (the day file is then unchanged). The day file is locked
// for the whole save. When `shown` is given and the day file on disk is no
// longer that version (another program saved it since it was shown),
// nothing is written and `changedOnDisk` is set.
[[nodiscard]] QString SaveOnThisDay(const QString& programFolder, const OnThisDayFile& file,
                                    const QStringList& lines, const platform::FileStamp* shown = nullptr,
                                    bool* changedOnDisk = nullptr);

// An editor's save of a day: `shown` the lines the editor was given,
// `edited` the lines as the user left them. Nothing is written when the
// user changed nothing. Otherwise the day file is read again under its lock
// and, when another program saved it since it was shown, the user's changes
// are made on what it holds now (MergeEditedLines: the user's lines win
// where both changed, nothing else is lost), then saved as SaveOnThisDay
// does. `now` gets the lines the day holds afterwards (on success). Returns
// an empty string on success, else the reason (the day file is then
// unchanged).
[[nodiscard]] QString SaveOnThisDayEdit(const QString& programFolder, const OnThisDayFile& file,
                                        const QStringList& shown, const QStringList& edited, QStringList* now);

enum class RestoreStatus { Restored, NoBackup, Failed };
struct RestoreResult {
    RestoreStatus status = RestoreStatus::Failed;
    OnThisDayText day;   // the restored day when Restored
    QString error;       // the reason when Failed
};

// Puts the ".BAK" file back as the day file (one rename: the day file is
// replaced or left as it was). NoBackup when there is none: the page shows
// "No On This Day record to restore!".
[[nodiscard]] RestoreResult RestoreOnThisDay(const QString& programFolder, const OnThisDayFile& file);

// The "Chronicle" page of a day: base address + two-digit day + "-" + "Jan"
// ... "Dec" + ".HTM" for a base that names a folder of day pages; a base
// that is a search (it holds a query, "...?q=on+this+day+") gets the day
// and the month's name as search words instead ("4+July"), as a page name
// would make the search look for "04-Jul.HTM".
[[nodiscard]] QString ChronicleAddress(const QString& baseAddress, int month, int day);

} // namespace personal
