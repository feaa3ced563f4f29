/*
 * Keeps the diary: one text file per decade, one line per day, with a decade loaded only when
 * first used. Each decade is cached in m_decades with the stamp of its file. Note reads through
 * decade(), which loads a file on first use and adds its problems to m_problems; readDiary clears
 * the cache and loads only the main decade. storeEdits passes only the changed edits on to
 * storeNotes. storeNotes groups the notes by decade and, for each file, takes its lock, reloads it
 * when another program saved it, writes the notes over the stored lines, keeps a copy after an
 * irregular load, and writes the file atomically. refresh drops cached decades whose file changed,
 * so the next read loads them again.
 */
#include "personal/diary.h"

#include "calendar/calendar_arith.h"
#include "platform/file_lock.h"
#include "platform/private_folder.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFileInfo>

namespace personal {

QString DiaryFileName(int decade)
{
    if (decade == kDiaryMainDecade)
        return QStringLiteral("DATA\\DIARY.TXT");
    return QStringLiteral("DATA\\DIARY%1.TXT").arg(decade);
}

int DiaryLine(const platform::CivilDate& d)
{
    const int row = calendar::DayOfYear(d.year, d.month, d.day);
    return (row - 1) * kDiaryYearsPerFile + (d.year - DiaryDecadeOf(d.year)) + 1;
}

std::array<platform::CivilDate, 7> DiaryWeek(const platform::CivilDate& selected)
{
    const long long days =
        platform::daysFromCivil(selected.year, static_cast<unsigned>(selected.month), static_cast<unsigned>(selected.day));
    // Subtracting the weekday from the day count gives the week's first day, and the seven
    // following day counts give the dates.
    const long long monday = days - calendar::WeekdayOf(selected.year, selected.month, selected.day);
    std::array<platform::CivilDate, 7> week{};
    for (int i = 0; i < 7; ++i)
        week[static_cast<std::size_t>(i)] = platform::civilFromDays(monday + i);
    return week;
}

QString DiaryHeading(const platform::CivilDate& d)
{
    const int weekday = calendar::WeekdayOf(d.year, d.month, d.day);
    return calendar::DayName(calendar::NameIndexOfWeekday(weekday)) + QStringLiteral(", %1 ").arg(d.day)
           + calendar::MonthName(d.month) + QLatin1Char(' ') + QString::number(d.year);
}

QString DiaryCounterCaption(const QString& heading, const QString& note)
{
    return heading + QStringLiteral(" (%1/%2)").arg(note.size()).arg(kDiaryNoteLength);
}

bool DiaryEdit::changed() const
{
    // Both texts are compared as they would be stored, so a difference that storage removes (CR LF
    // against LF, text past the limit) does not count as a change.
    return platform::limitField(ToStoredLine(text)) != platform::limitField(ToStoredLine(shown));
}

QString Diary::filePath(int decade) const
{
    return platform::resolvePath(m_folder, DiaryFileName(decade));
}

LoadReport Diary::readDiary()
{
    // Clearing the cache and the problems makes a new read report only what it finds now.
    m_decades.clear();
    m_problems.clear();
    decade(kDiaryMainDecade);
    LoadReport report;
    report.problems = m_problems;
    // Only the main decade's state is reported here. Decades loaded later keep their own flags.
    report.irregular = m_decades[kDiaryMainDecade].keepCopyBeforeWrite;
    return report;
}

Diary::Decade& Diary::decade(int first) const
{
    auto it = m_decades.find(first);
    if (it != m_decades.end())
        return it->second;
    // The entry is created first so that load fills it in place. The const method can do this only
    // through the mutable cache.
    Decade& d = m_decades[first];
    const LoadReport r = load(first, d);
    m_problems << r.problems;
    d.keepCopyBeforeWrite = r.irregular;
    return d;
}

LoadReport Diary::load(int first, Decade& d) const
{
    LoadReport report;
    const QString path = filePath(first);
    // The stamp is taken before the read, so a save by another program in between shows up later
    // as a changed stamp. This causes an extra reload rather than being missed.
    d.stamp = platform::fileStamp(path);
    const platform::ReadResult read = platform::readTextFile(path);
    if (!read.ok) {
        // Something that is not a file in its place (a folder, a pipe) is
        // said and kept, as an unreadable file is; only a missing file is a
        // new user's empty diary.
        if (read.exists || QFileInfo::exists(path))
            report.add(read.exists ? read.error : NotAFileText(path), true);
        // Set only when a file is there but could not be read. storeNotes then refuses to write
        // over it.
        d.notReadWhole = read.exists;
        return report;
    }
    const QStringList lines = platform::splitLines(read.text);
    const QString name = QFileInfo(path).fileName();
    const qsizetype n = lines.size();
    int cut = 0;
    int damaged = 0;
    for (qsizetype i = 0; i < n && i < kDiaryFileLines; ++i) {
        const QString& line = lines.at(i);
        // A line with control characters is not a note (random bytes, a
        // file of another kind): it reads as an empty day.
        if (HoldsControlCharacters(line)) {
            ++damaged;
            continue;
        }
        if (line.size() > kDiaryNoteLength)
            ++cut;
        // Empty notes are not stored, so the vector grows only up to the last note. Note reads any
        // index past its end as an empty day.
        if (QString note = platform::limitField(line); !note.isEmpty()) {
            if (d.lines.size() <= static_cast<std::size_t>(i))
                d.lines.resize(static_cast<std::size_t>(i) + 1);
            d.lines[static_cast<std::size_t>(i)] = std::move(note);
        }
    }
    // An empty file is not reported. A short file is not irregular, because rewriting it only adds
    // empty lines.
    if (n < kDiaryFileLines && n > 0)
        report.add(QStringLiteral("%1 has %2 of %3 lines; the missing notes are empty.")
                       .arg(name)
                       .arg(n)
                       .arg(kDiaryFileLines),
                   false);
    bool extra = false;
    // Only a non-empty line past the last day counts, so empty trailing lines are not reported.
    for (qsizetype i = kDiaryFileLines; i < n && !extra; ++i)
        extra = !lines.at(i).isEmpty();
    if (extra)
        report.add(QStringLiteral("%1 has %2 lines; the lines after line %3 are ignored.")
                       .arg(name)
                       .arg(n)
                       .arg(kDiaryFileLines),
                   true);
    if (damaged > 0)
        report.add(UnreadableRecordsText(path, damaged, QStringLiteral("note(s)")), true);
    if (cut > 0)
        report.add(QStringLiteral("%1: %2 note(s) longer than 255 characters were cut to 255.").arg(name).arg(cut),
                   true);
    return report;
}

QString Diary::Note(const platform::CivilDate& d) const
{
    if (!DiaryHasPlace(d))
        return {};
    const std::vector<QString>& lines = decade(DiaryDecadeOf(d.year)).lines;
    const auto at = static_cast<std::size_t>(DiaryLine(d) - 1);
    return at < lines.size() ? lines[at] : QString();
}

QString Diary::storeEdits(const std::vector<DiaryEdit>& edits)
{
    std::vector<DiaryNote> notes;
    for (const DiaryEdit& e : edits)
        if (e.changed())
            notes.push_back({e.date, e.text});
    // When nothing changed, nothing is written and the result is empty.
    return notes.empty() ? QString() : storeNotes(notes);
}

bool Diary::refresh()
{
    bool any = false;
    for (auto it = m_decades.begin(); it != m_decades.end();) {
        const QString path = filePath(it->first);
        // A file gone since it was read is not taken as an empty diary: the
        // notes in memory stay until a file is there again.
        if (platform::fileStamp(path) != it->second.stamp && QFileInfo(path).isFile()) {
            it = m_decades.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    return any;
}

QString Diary::storeNotes(const std::vector<DiaryNote>& notes)
{
    std::map<int, std::vector<const DiaryNote*>> byDecade;
    for (const DiaryNote& note : notes) {
        // A note whose date has no place in any file is left out without a report.
        if (DiaryHasPlace(note.date))
            byDecade[DiaryDecadeOf(note.date.year)].push_back(&note);
    }
    QStringList errors;
    for (const auto& [first, list] : byDecade) {
        const QString path = filePath(first);
        // The lock is held over the whole reread, change and write of this file. A failure is
        // collected, and the other decades are still written.
        const platform::FileLock lock(path);
        if (!lock.locked()) {
            errors << lock.error();
            continue;
        }
        // Another program saved the file since it was read: it is read
        // again, so that only the days given here change.
        if (const auto it = m_decades.find(first);
            it != m_decades.end() && platform::fileStamp(path) != it->second.stamp && QFileInfo(path).isFile())
            m_decades.erase(it);
        Decade& d = decade(first);
        if (d.notReadWhole) {
            errors << NotReadWholeText(path);
            continue;
        }
        // The work is done on a copy, so the cache is unchanged when the write fails. Resizing to
        // the full length writes every day's line.
        std::vector<QString> lines = d.lines;
        lines.resize(kDiaryFileLines);
        for (const DiaryNote* note : list)
            lines[static_cast<std::size_t>(DiaryLine(note->date) - 1)] = platform::limitField(ToStoredLine(note->text));
        // The copy is kept before the first rewrite after an irregular load. When keeping the copy
        // fails, the file is not written.
        if (d.keepCopyBeforeWrite) {
            if (const QString err = KeepCopy(path); !err.isEmpty()) {
                errors << err;
                continue;
            }
        }
        platform::makePrivateFolder(QFileInfo(path).absolutePath());
        const QString err = platform::writeTextFileAtomic(path, QStringList(lines.begin(), lines.end()));
        if (!err.isEmpty()) {
            errors << err;
            continue;
        }
        // The cache, the flag and the stamp change only after a successful write. The new stamp
        // stops this program's own save from looking like another program's.
        d.lines = std::move(lines);
        d.keepCopyBeforeWrite = false;
        d.stamp = platform::fileStamp(path);
    }
    // One reason per failed file, one per line; the result is empty when every file was written.
    return errors.join(QLatin1Char('\n'));
}

} // namespace personal
