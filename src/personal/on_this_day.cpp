/*
 * Maps calendar dates to On This Day day files, splits the delivered OTHISDAY.TXT into those files
 * on first start, and reads, saves, merges and restores one day at a time. A date becomes an
 * OnThisDayFile (day number in leap-year order, month, day of month), and the folder, file and
 * backup names all follow from it. Saves and restores change the day file only while they hold its
 * lock. SaveOnThisDayEdit reads the day again under that lock, merges the user's lines into it and
 * then goes through SaveOnThisDay, which makes a one-time backup before its atomic write.
 */
#include "personal/on_this_day.h"

#include "calendar/calendar_arith.h"
#include "personal/data_file.h"
#include "platform/private_folder.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace personal {

namespace {

// First day number of each month in a leap year.
constexpr int kFirstDayNumber[13] = {0, 1, 32, 61, 92, 122, 153, 183, 214, 245, 275, 306, 336};

// The top folder under the program folder; day files and their backups sit in month folders below
// it.
const QString kTopFolder = QStringLiteral("On This Day");

// The dot must come after the last '/' and must not be the first character of that part, so
// "a.b/c" and "x/.hidden" stay whole; names built by OnThisDayFile::name() use backslashes, so the
// slash index there is -1.
QString withoutExtension(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash + 1 ? path.left(dot) : path;
}

} // namespace


// In leap years, and before 1 March in any year, the day of the year is kept; later dates in
// common years move up by one so that 060 is skipped. Example: 1 March 2003 is day 60 of its year
// and so becomes 061.
int OnThisDayNumber(int year, int month, int day)
{
    const int doy = calendar::DayOfYear(year, month, day);
    return calendar::LeapYear(year) || month < 3 ? doy : doy + 1;
}

QString OnThisDayMonthFolder(int month)
{
    if (month < 1 || month > 12)
        return {};
    // A month's last number is the next month's first minus one, and December ends at 366. For
    // July that is 214 - 1 = 213, giving "183 - 213 " followed by the month's name.
    const int last = month == 12 ? kOnThisDayDays : kFirstDayNumber[month + 1] - 1;
    return QStringLiteral("%1 - %2 ")
               .arg(kFirstDayNumber[month], 3, 10, QLatin1Char('0'))
               .arg(last, 3, 10, QLatin1Char('0'))
           + calendar::MonthName(month);
}

QString OnThisDayMonthCode(int month)
{
    if (month < 1 || month > 12)
        return {};
    return calendar::ShortMonthName(month).toUpper();
}

QString OnThisDayFile::fileName() const
{
    // The three-digit padding keeps every name the same width, so day 7 becomes "007" and the
    // names sort by day number.
    return QStringLiteral("%1").arg(dayNumber, 3, 10, QLatin1Char('0')) + OnThisDayMonthCode(month)
           + calendar::TwoDigits(dayOfMonth) + QLatin1String(".TXT");
}

QString OnThisDayFile::name() const
{
    return kTopFolder + QLatin1Char('\\') + OnThisDayMonthFolder(month) + QLatin1Char('\\') + fileName();
}

OnThisDayFile OnThisDayFileOf(int year, int month, int day)
{
    return {OnThisDayNumber(year, month, day), month, day};
}

OnThisDayFile OnThisDayFileOfNumber(int dayNumber)
{
    // Walks down from December to the first month that starts at or before n. Example: 186 passes
    // the starts 336 through 214 and stops at July (183), so the day is 186 - 183 + 1 = 4. The
    // clamp keeps n at 1 or more, so the walk never goes below January.
    const int n = std::clamp(dayNumber, 1, kOnThisDayDays);
    int month = 12;
    while (kFirstDayNumber[month] > n)
        --month;
    return {n, month, n - kFirstDayNumber[month] + 1};
}

QString OnThisDayPath(const QString& programFolder, const OnThisDayFile& file)
{
    return platform::resolvePath(programFolder, file.name());
}

QString OnThisDayBackupPath(const QString& programFolder, const OnThisDayFile& file)
{
    // The backup's name is the day file's name with ".BAK" in place of its extension, resolved the
    // same way, so it lies beside the day file.
    const QString spelled = withoutExtension(file.name()) + QLatin1String(".BAK");
    return platform::resolvePath(programFolder, spelled);
}

namespace {

QString sourcePath(const QString& programFolder)
{
    return platform::resolvePath(programFolder, QStringLiteral("Data\\OTHISDAY.TXT"));
}

QStringList dayBlock(const QStringList& source, int dayNumber)
{
    QStringList day;
    for (int i = 0; i < kOnThisDayLinesPerDay; ++i) {
        const qsizetype at = static_cast<qsizetype>(dayNumber - 1) * kOnThisDayLinesPerDay + i;
        day << (at < source.size() ? source.at(at) : QString());
    }
    return day;
}

} // namespace

SplitReport SplitOnThisDay(const QString& programFolder)
{
    SplitReport report;
    // A missing or unreadable source does not stop the split: `lines` stays empty, and each new
    // day file gets empty lines.
    const platform::ReadResult read = platform::readTextFile(sourcePath(programFolder));
    QStringList lines;
    if (read.ok) {
        lines = platform::splitLines(read.text);
        if (lines.size() < kOnThisDaySourceLines)
            report.problems << QStringLiteral("OTHISDAY.TXT has %1 of %2 lines; the missing lines are empty.")
                                   .arg(lines.size())
                                   .arg(kOnThisDaySourceLines);
        else if (lines.size() > kOnThisDaySourceLines)
            report.problems << QStringLiteral("OTHISDAY.TXT has %1 lines; the lines after line %2 are not used.")
                                   .arg(lines.size())
                                   .arg(kOnThisDaySourceLines);
    } else {
        report.problems << read.error + QLatin1String("; every day file has 10 empty lines.");
    }

    // All twelve month folders are made before any day file is written, so a folder that cannot be
    // made ends the split with no day file written.
    for (int month = 1; month <= 12; ++month) {
        const QString folder =
            platform::resolvePath(programFolder, kTopFolder + QLatin1Char('\\') + OnThisDayMonthFolder(month));
        if (!platform::makePrivateFolder(folder)) {
            report.error = QLatin1String("Cannot create ") + QDir::toNativeSeparators(folder);
            return report;
        }
    }
    std::vector<std::pair<QString, QStringList>> files;
    files.reserve(kOnThisDayDays);
    for (int n = 1; n <= kOnThisDayDays; ++n) {
        // A day file that is there holds the user's notes (or is the one
        // written by an earlier first run): it is never written over.
        const QString path = OnThisDayPath(programFolder, OnThisDayFileOfNumber(n));
        // exists() follows a link, so a link to a missing file is caught only by isSymLink(); such
        // a day is counted as kept and is never written through the link.
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
            ++report.daysKept;
            continue;
        }
        files.emplace_back(path, dayBlock(lines, n));
    }
    // Every day file still to be made is written in one batch, and the report takes the batch's
    // count and error.
    const BatchWriteResult written = WriteTextFilesAtomic(files);
    report.daysWritten = written.written;
    report.error = written.error;
    return report;
}

OnThisDayText LoadOnThisDay(const QString& programFolder, const OnThisDayFile& file)
{
    OnThisDayText day;
    day.path = OnThisDayPath(programFolder, file);
    // The stamp is taken before the read, and a later save compares it with the file on disk.
    day.stamp = platform::fileStamp(day.path);
    const platform::ReadResult read = platform::readTextFile(day.path);
    day.found = read.exists;
    // On a failed read the page falls back to the day's block of OTHISDAY.TXT, while `found` still
    // tells a file that exists but cannot be read apart from a missing one.
    if (!read.ok) {
        day.error = read.error;
        day.fromSource = true;
        day.lines = OnThisDaySourceLines(programFolder, file);
        return day;
    }
    // A line with control characters does not read as a note (random
    // bytes, a file of another kind): it is left out, so that a save never
    // writes it back; the day as it was is kept by the save's backup.
    int damaged = 0;
    for (const QString& line : platform::splitLines(read.text)) {
        if (HoldsControlCharacters(line))
            ++damaged;
        else
            day.lines << line;
    }
    if (damaged > 0)
        day.damage = QStringLiteral("%1 line(s) of %2 could not be read and are left out; the day as it was is kept "
                                    "as %3 when it is first saved.")
                         .arg(damaged)
                         .arg(QDir::toNativeSeparators(day.path),
                              QDir::toNativeSeparators(OnThisDayBackupPath(programFolder, file)));
    return day;
}

QStringList OnThisDaySourceLines(const QString& programFolder, const OnThisDayFile& file)
{
    const platform::ReadResult read = platform::readTextFile(sourcePath(programFolder));
    return dayBlock(read.ok ? platform::splitLines(read.text) : QStringList(), file.dayNumber);
}

QString SaveOnThisDay(const QString& programFolder, const OnThisDayFile& file, const QStringList& lines,
                      const platform::FileStamp* shown, bool* changedOnDisk)
{
    const QString path = OnThisDayPath(programFolder, file);
    const QString backup = OnThisDayBackupPath(programFolder, file);
    if (changedOnDisk)
        *changedOnDisk = false;
    platform::makePrivateFolder(QFileInfo(path).absolutePath());
    const platform::FileLock lock(path);
    if (!lock.locked())
        return lock.error();
    // The stamp is checked only once the lock is held, so no other save that takes this lock can
    // change the file between the check and the write.
    if (shown && platform::fileStamp(path) != *shown) {
        if (changedOnDisk)
            *changedOnDisk = true;
        return QStringLiteral("The notes of this day were changed by another program since they were shown");
    }
    // A day file that may not be replaced gets no backup either.
    if (QString refusal = platform::replaceRefusal(path); !refusal.isEmpty())
        return refusal;
    // The backup holds the day as it was before its first save; later saves
    // leave it alone. It is a copy, not the renamed day file, so a failed
    // write still leaves the day file.
    if (QFileInfo(path).isFile() && !QFileInfo(backup).isFile()) {
        QFile source;
        if (QString why; !platform::openRegularFile(source, path, &why))
            return why;
        const QByteArray bytes = source.readAll();
        if (source.error() != QFileDevice::NoError)
            return QLatin1String("Cannot read ") + QDir::toNativeSeparators(path);
        // The backup is as private as the day file.
        struct stat st {};
        // The day file's permission bits are passed to the backup, or -1 when fstat fails.
        const int mode = ::fstat(source.handle(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        if (const QString err = platform::writeFileAtomic(backup, bytes, mode); !err.isEmpty())
            return err;
    }
    // Lines that would not read back as notes are never written.
    QStringList clean;
    for (const QString& line : lines)
        clean << WithoutControlCharacters(line);
    return platform::writeTextFileAtomic(path, clean);
}

QString SaveOnThisDayEdit(const QString& programFolder, const OnThisDayFile& file, const QStringList& shown,
                          const QStringList& edited, QStringList* now)
{
    const QString path = OnThisDayPath(programFolder, file);
    platform::makePrivateFolder(QFileInfo(path).absolutePath());
    const platform::FileLock lock(path);
    if (!lock.locked())
        return lock.error();
    // The day is read again under the lock, so the merge works on the file as it is now rather
    // than as it was shown.
    const OnThisDayText onDisk = LoadOnThisDay(programFolder, file);
    // A day shown from OTHISDAY.TXT (its day file missing or unreadable) is
    // written by a save even unchanged: that is how the day file is made.
    if (edited == shown && !onDisk.fromSource) {
        if (now)
            *now = onDisk.lines;
        return {};
    }
    // The merged lines may include lines from disk and are cleaned again. They are saved without a
    // stamp because they already take in what the file holds now.
    QStringList merged = MergeEditedLines(shown, edited, onDisk.lines);
    for (QString& line : merged)
        line = WithoutControlCharacters(line);
    if (QString err = SaveOnThisDay(programFolder, file, merged); !err.isEmpty())
        return err;
    if (now)
        *now = std::move(merged);
    return {};
}

RestoreResult RestoreOnThisDay(const QString& programFolder, const OnThisDayFile& file)
{
    RestoreResult r;
    const QString path = OnThisDayPath(programFolder, file);
    const QString backup = OnThisDayBackupPath(programFolder, file);
    // Without a backup nothing is locked or touched.
    if (!QFileInfo(backup).isFile()) {
        r.status = RestoreStatus::NoBackup;
        return r;
    }
    const platform::FileLock lock(path);
    if (!lock.locked()) {
        r.error = lock.error();
        return r;
    }
    // A single rename moves the backup over the day file. After it no backup remains, so the day's
    // next save makes a new one from the restored file.
    if (std::rename(QFile::encodeName(backup).constData(), QFile::encodeName(path).constData()) != 0) {
        r.error = QLatin1String("Cannot restore ") + QDir::toNativeSeparators(path) + QLatin1String(" from ")
                  + QDir::toNativeSeparators(backup);
        return r;
    }
    r.status = RestoreStatus::Restored;
    // The day is read back, so the page shows what is now on disk, with its stamp.
    r.day = LoadOnThisDay(programFolder, file);
    return r;
}

QString ChronicleAddress(const QString& baseAddress, int month, int day)
{
    // Only the presence of a '?' anywhere in the base is tested; any base that holds one takes the
    // search form.
    if (baseAddress.contains(QLatin1Char('?')))
        return baseAddress + QString::number(day) + QLatin1Char('+') + calendar::MonthName(month);
    return baseAddress + calendar::TwoDigits(day) + QLatin1Char('-') + calendar::ShortMonthName(month)
           + QLatin1String(".HTM");
}

} // namespace personal
