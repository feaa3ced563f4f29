#pragma once
// The event files of the Data folder: "Scheme301.TXT" ... "Scheme310.TXT" in
// the "3.00" format, and the earlier format ("Scheme 01.txt" ...) with its
// conversion.
//
// "3.00" format, one field per line, CR LF line ends:
//   "3.00" / the record count / "" / then per record its eleven fields and
//   one empty line.
// Earlier format: the record count / a line not used / then per record eight
// fields (Name ... Calculated) and one empty line.

#include "events/event_record.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace events {

inline const QString kEventFileVersion = QStringLiteral("3.00");

// "Data\Scheme301.TXT" ... "Data\Scheme310.TXT"; any scheme outside 1-10 is 1.
[[nodiscard]] QString EventFileName(int scheme);
// "Data\Scheme 01.txt" ... "Data\Scheme 10.txt"; any scheme outside 1-10 is 1.
[[nodiscard]] QString EarlierEventFileName(int scheme);

// Records kept from one file at most: far above the 200 of the store, low
// enough that a hostile file cannot exhaust memory.
inline constexpr int kMaxEventsRead = 2000;

struct EventFileRead {
    bool exists = false;    // a file is at the path
    bool ok = false;        // it was read (false: missing, unreadable, too large)
    QString error;          // why not, when !ok
    EventStore store;       // the records read

    // What was wrong with a file that was read; the sound records are kept.
    int promised = 0;              // the count on line 2 (-1: not a number or below 0)
    bool countUnreadable = false;  // line 2 was not a count
    bool countWrong = false;       // line 2 is a count other than the number of records present
    bool overLimit = false;        // more than 200 records present: all are kept, none can be added
    bool truncated = false;        // the file ends before the promised records or inside a record
    bool fieldsCut = false;        // a field longer than 255 characters was cut
    bool dropped = false;          // more than kMaxEventsRead records: the rest were not read

    // Sound: nothing was left out or changed.
    [[nodiscard]] bool intact() const
    {
        return ok && !countUnreadable && !countWrong && !overLimit && !truncated && !fieldsCut && !dropped;
    }
};

// Reads a "3.00" file. Line 1 is not looked at. Every whole record present is
// read, whatever line 2 says (up to kMaxEventsRead); a partial last record is
// left out. Fields are cut to 255 characters. Never throws.
[[nodiscard]] EventFileRead ReadEventFile(const QString& path);

// What a read could not take as it stood, one sentence each (the reason of
// a failed read alone); empty for an intact file.
[[nodiscard]] QStringList EventReadProblems(const EventFileRead& read);

// The lines of a "3.00" file for the store, as they are written.
[[nodiscard]] QStringList EventFileLines(const EventStore& store);

// Writes the store whole and atomically. Line breaks inside a field, which
// would shift every following line, are written as blanks. Returns an empty
// string on success, else the reason (the old file is then unchanged).
[[nodiscard]] QString WriteEventFile(const QString& path, const EventStore& store);

// The plain name of a season code 47-50 ("Spring Begins" ... "Winter
// Begins"); empty for any other code.
[[nodiscard]] QString PlainSeasonName(int code);

// Gives every calculated season record (code 47-50) its plain name, as
// `WriteEventsToDisk` does before writing.
void ResetSeasonNames(EventStore& store);

// Category of an earlier-format record by its name (exact text): 15 for the
// twenty religious feasts, 14 for the thirty-two national holidays, 1 for
// the six astronomical dates, 0 for any other name.
[[nodiscard]] int EarlierNameCategory(const QString& name);

struct EarlierFileRead {
    bool ok = false;
    QString error;
    EventStore store;        // records with their three added fields
    bool truncated = false;  // the file ended before the promised records
};

// Reads a file of the earlier format and completes each record: Category by
// name, OneOff "False", Year "2002". Same tolerance as ReadEventFile.
[[nodiscard]] EarlierFileRead ReadEarlierEventFile(const QString& path);

struct ConversionReport {
    std::vector<int> converted;  // scheme numbers whose file was written
    QStringList problems;        // files that could not be read or written
};

// The conversion at the first start after an upgrade: for schemes 1-10,
// when "Data\Scheme nn.txt" exists and its first line is not "3.00", it is
// read in the earlier format and written as "Data\Scheme3nn.TXT". The old
// file stays. A file that cannot be read is not converted.
[[nodiscard]] ConversionReport ConvertEarlierEventFiles(const QString& programFolder);

} // namespace events
