#include "events/event_file.h"

#include "platform/program_folder.h"
#include "platform/text_file.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace events {

namespace {

constexpr int kEarlierRecordFields = 8;

// The twenty religious feasts and thirty-two national holidays of earlier
// installations, spelled as those files spell them ("Remebrance", "Jubillee").
constexpr std::array<const char*, 20> kReligiousNames = {
    "Advent Sunday",        "All Saints Day",      "All Souls Day",       "Ascension Day",
    "Ash Wednesday",        "Christmas Day",       "Corpus Christi",      "Easter Saturday",
    "Easter Sunday",        "Epiphany",            "Good Friday",         "Maundy Thursday",
    "Palm Sunday",          "Remebrance Day (Can)", "Remembrance Day (UK)", "Shrove Tuesday",
    "The Assumption",       "The Immaculate Conception", "Trinity Sunday", "Whit Monday"};

constexpr std::array<const char*, 32> kNationalNames = {
    "August Bank Holiday (Eng)", "August Holiday (Sco)",      "Boxing Day (UK)",
    "Boxing Day Holiday (UK)",   "Christmas Day Holiday (UK)", "Easter Monday",
    "Golden Jubillee (UK)",      "June Holiday (Eire)",       "May Day Bank Holiday (Eng)",
    "New Year Holiday (UK)",     "October Holiday (Eire)",    "Orangeman's Day (NI)",
    "Spring Bank - Jubillee (UK)", "ANZAC Day (NZ)",          "Australia Day (Aus)",
    "Canada Day (Can)",          "Columbus Day (US)",         "Commonwealth Day (Can)",
    "Father's Day (US)",         "Flag Day (US)",             "Independence Day (US)",
    "Labor Day (US)",            "Martin Luther King Day (US)", "Memorial Day (US)",
    "Presidents' Day (US)",      "Thanksgiving (Can)",        "Thanksgiving (US)",
    "US DST Begins (02:00, US)", "US DST Ends (02:00, US)",   "Veterans Day",
    "Victoria Day (Can)",        "Waitangi Day (NZ)"};

constexpr std::array<const char*, 6> kAstronomyNames = {"BST Begins",    "BST Ends",      "Spring Begins",
                                                        "Autumn Begins", "Winter Begins", "Summer Begins"};

template <size_t N>
bool listed(const std::array<const char*, N>& names, const QString& name)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == QLatin1String(n); });
}

QString twoDigitScheme(int scheme)
{
    const int n = scheme >= 1 && scheme <= 10 ? scheme : 1;
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A field as stored: at most 255 characters, no line break.
QString storedField(const QString& text)
{
    QString t = platform::limitField(text);
    for (QChar& c : t) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return t;
}

struct RecordScan {
    std::vector<TEventRecord> records;
    int promised = 0;
    bool countUnreadable = false;
    bool countWrong = false;
    bool overLimit = false;
    bool truncated = false;
    bool fieldsCut = false;
    bool dropped = false;
};

// Reads groups of `fieldCount` lines plus one separator, starting at line
// `first`, to the end of the file: the count on line `countLine` is only
// compared, never trusted, so a count that is too low costs no record on the
// next save. At most kMaxEventsRead records are kept.
RecordScan scanRecords(const QStringList& lines, qsizetype countLine, qsizetype first, int fieldCount)
{
    RecordScan scan;
    const std::optional<int> count =
        countLine < lines.size() ? FieldValue(lines.at(countLine)) : std::optional<int>{};
    const qsizetype stride = fieldCount + 1;
    // Whole groups present: the last one may lack its separator line.
    const qsizetype rest = lines.size() > first ? lines.size() - first : 0;
    const qsizetype available = (rest + 1) / stride;
    // A partial group at the end holds a record that cannot be read whole.
    const bool partial = rest - available * stride > 0
                         && std::any_of(lines.cbegin() + first + available * stride, lines.cend(),
                                        [](const QString& l) { return !l.isEmpty(); });
    if (!count || *count < 0) {
        scan.promised = -1;
        scan.countUnreadable = true;
    } else {
        scan.promised = *count;
        scan.countWrong = *count != available;
        scan.truncated = *count > available;
    }
    scan.truncated = scan.truncated || partial;
    scan.overLimit = available > kMaxEvents;
    qsizetype wanted = available;
    if (wanted > kMaxEventsRead) {
        scan.dropped = true;
        wanted = kMaxEventsRead;
    }
    scan.records.reserve(static_cast<size_t>(wanted));
    for (qsizetype r = 0; r < wanted; ++r) {
        TEventRecord rec;
        const qsizetype at = first + r * stride;
        for (int f = 0; f < fieldCount; ++f) {
            const QString& text = lines.at(at + f);
            if (text.size() > platform::kMaxFieldLength)
                scan.fieldsCut = true;
            rec.field(f) = platform::limitField(text);
        }
        scan.records.push_back(std::move(rec));
    }
    return scan;
}

} // namespace

QString EventFileName(int scheme)
{
    return QStringLiteral("Data\\Scheme3") + twoDigitScheme(scheme) + QStringLiteral(".TXT");
}

QString EarlierEventFileName(int scheme)
{
    return QStringLiteral("Data\\Scheme ") + twoDigitScheme(scheme) + QStringLiteral(".txt");
}

EventFileRead ReadEventFile(const QString& path)
{
    EventFileRead r;
    const platform::ReadResult file = platform::readTextFile(path);
    r.exists = file.exists;
    if (!file.ok) {
        r.error = file.error;
        return r;
    }
    r.ok = true;
    const QStringList lines = platform::splitLines(file.text);
    RecordScan scan = scanRecords(lines, 1, 3, kRecordFields);
    r.store.Events = std::move(scan.records);
    r.promised = scan.promised;
    r.countUnreadable = scan.countUnreadable;
    r.countWrong = scan.countWrong;
    r.overLimit = scan.overLimit;
    r.truncated = scan.truncated;
    r.fieldsCut = scan.fieldsCut;
    r.dropped = scan.dropped;
    return r;
}

QStringList EventReadProblems(const EventFileRead& read)
{
    QStringList problems;
    if (!read.ok)
        return {read.error};
    const int n = read.store.EventCount();
    // "one event", "2 events": a file cut short often holds a single one.
    const auto events = [](int count) {
        return count == 1 ? QStringLiteral("one event") : QStringLiteral("%1 events").arg(count);
    };
    if (read.countUnreadable && n == 0)
        problems << QStringLiteral("It holds neither an event count nor any event.");
    else if (read.countUnreadable)
        problems << (n == 1 ? QStringLiteral("Its event count is not a number; the one event it holds was read.")
                            : QStringLiteral("Its event count is not a number; the %1 events it holds were read.").arg(n));
    else if (read.countWrong && n == 0)
        problems << QStringLiteral("It says it holds %1 but holds none.").arg(events(read.promised));
    else if (read.countWrong)
        problems << (n == 1 ? QStringLiteral("It says it holds %1 but holds one; it was read.").arg(events(read.promised))
                            : QStringLiteral("It says it holds %1 but holds %2; all %2 were read.")
                                  .arg(events(read.promised))
                                  .arg(n));
    if (read.truncated)
        problems << QStringLiteral("It ends before its last event; that event could not be read.");
    if (read.dropped)
        problems << QStringLiteral("It holds more than %1 events; only the first %1 were read.").arg(kMaxEventsRead);
    else if (read.overLimit)
        problems << QStringLiteral("It holds %1 events, more than %2: no event can be added until some are deleted.")
                        .arg(n)
                        .arg(kMaxEvents);
    if (read.fieldsCut)
        problems << QStringLiteral("Texts longer than 255 characters were cut to 255.");
    return problems;
}

QStringList EventFileLines(const EventStore& store)
{
    QStringList lines;
    lines.reserve(3 + store.EventCount() * (kRecordFields + 1));
    lines << kEventFileVersion << QString::number(store.EventCount()) << QString();
    for (const TEventRecord& rec : store.Events) {
        for (int f = 0; f < kRecordFields; ++f)
            lines << storedField(rec.field(f));
        lines << QString();
    }
    return lines;
}

QString WriteEventFile(const QString& path, const EventStore& store)
{
    return platform::writeTextFileAtomic(path, EventFileLines(store));
}

QString PlainSeasonName(int code)
{
    switch (code) {
    case 47: return QStringLiteral("Spring Begins");
    case 48: return QStringLiteral("Summer Begins");
    case 49: return QStringLiteral("Autumn Begins");
    case 50: return QStringLiteral("Winter Begins");
    default: return {};
    }
}

void ResetSeasonNames(EventStore& store)
{
    for (TEventRecord& rec : store.Events) {
        // Only calculated records: a user record never has its name replaced.
        if (!IsCalculated(rec))
            continue;
        const QString plain = PlainSeasonName(FieldValue(rec.Day).value_or(0));
        if (!plain.isEmpty())
            rec.Name = plain;
    }
}

int EarlierNameCategory(const QString& name)
{
    if (listed(kReligiousNames, name))
        return kCategoryReligious;
    if (listed(kNationalNames, name))
        return kCategoryPublicHoliday;
    if (listed(kAstronomyNames, name))
        return kCategoryAstronomy;
    return 0;
}

EarlierFileRead ReadEarlierEventFile(const QString& path)
{
    EarlierFileRead r;
    const platform::ReadResult file = platform::readTextFile(path);
    if (!file.ok) {
        r.error = file.error;
        return r;
    }
    r.ok = true;
    const QStringList lines = platform::splitLines(file.text);
    RecordScan scan = scanRecords(lines, 0, 2, kEarlierRecordFields);
    r.truncated = scan.truncated;
    for (TEventRecord& rec : scan.records) {
        rec.Category = QString::number(EarlierNameCategory(rec.Name));
        rec.OneOff = kFalseText;
        rec.Year = QString::number(kPerpetualYear);
    }
    r.store.Events = std::move(scan.records);
    return r;
}

ConversionReport ConvertEarlierEventFiles(const QString& programFolder)
{
    ConversionReport report;
    for (int n = 1; n <= 10; ++n) {
        const QString oldPath = platform::resolvePath(programFolder, EarlierEventFileName(n));
        if (!QFileInfo(oldPath).isFile())
            continue;
        const platform::ReadResult head = platform::readTextFile(oldPath);
        if (!head.ok) {
            report.problems << head.error;
            continue;
        }
        const QStringList lines = platform::splitLines(head.text);
        if (!lines.isEmpty() && lines.first() == kEventFileVersion)
            continue;
        const EarlierFileRead old = ReadEarlierEventFile(oldPath);
        if (!old.ok) {
            report.problems << old.error;
            continue;
        }
        // The count written is the number of records converted, so that the
        // new file never promises more than it holds.
        const QString error =
            WriteEventFile(platform::resolvePath(programFolder, EventFileName(n)), old.store);
        if (!error.isEmpty()) {
            report.problems << error;
            continue;
        }
        report.converted.push_back(n);
    }
    return report;
}

} // namespace events
