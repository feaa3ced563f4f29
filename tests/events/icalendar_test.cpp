// iCalendar export and import: round trips of the shipped schemes, a second
// reader (Python's icalendar package) on the exported file, what import takes
// and leaves out, and hostile files.

#include "events/event_book.h"
#include "events/event_file.h"
#include "events/icalendar.h"

#include "event_test_support.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace events;
using namespace events::test;

namespace {

constexpr int kYear = 2026;

QString factoryScheme(int n)
{
    return QStringLiteral(ORVANE_FACTORY_HOME "/Data/Scheme3%1.TXT").arg(n, 2, 10, QLatin1Char('0'));
}

QStringList texts(const std::vector<EventListLine>& lines)
{
    QStringList out;
    for (const EventListLine& l : lines)
        out << QStringLiteral("%1 [%2]").arg(l.text).arg(l.category);
    return out;
}

class IcalTest : public testing::Test {
protected:
    // A book over `path` for kYear with the fixed seasons.
    static void openBook(EventBook& book, const QString& path)
    {
        book.setEventFile(path);
        book.setDisplayYear(kYear);
        book.setSeasons(fakeSeasons(), false);
        ASSERT_EQ(book.ReadEvents().status, ReadStatus::Read);
    }
    // A fresh scheme holding `records` (none: an empty scheme).
    QString scheme(const QString& name, const std::vector<TEventRecord>& records = {})
    {
        const QString path = m_dir.filePath(name);
        EventStore store;
        store.Events = records;
        EXPECT_EQ(WriteEventFile(path, store), "");
        return path;
    }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }
    static IcalExportOptions years(int first, int last)
    {
        IcalExportOptions o;
        o.firstYear = first;
        o.lastYear = last;
        o.seasons = fakeSeasons();
        o.stamp = QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
        o.includeSwitchedOff = true;
        return o;
    }
    QTemporaryDir m_dir;
};

QByteArray calendar(const QByteArray& body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

QByteArray vevent(const QByteArray& lines)
{
    return "BEGIN:VEVENT\r\nUID:x@test\r\nDTSTAMP:20260101T000000Z\r\n" + lines + "END:VEVENT\r\n";
}

} // namespace

// The records ordered by name, one line of fields each.
QStringList byName(EventStore store)
{
    SortEventsByName(store);
    QStringList out;
    for (const TEventRecord& r : store.Events)
        out << r.fields().join(QLatin1Char('|'));
    return out;
}

// Each of the six shipped schemes, exported for 2026-2033 (eight years, so
// that every day off standing in for a weekend holiday has a date to
// export) and imported into an empty scheme, comes back record for record (calculated events as
// calculated, with their ticks and categories) and lists the same lines.
// Imported again, into the copy or into the scheme it came from, it adds
// nothing and leaves the event file as it was.
TEST_F(IcalTest, EachShippedSchemeComesBackAsItWasAndOnlyOnce)
{
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const QString source = m_dir.filePath(QStringLiteral("source%1.TXT").arg(n));
        ASSERT_TRUE(QFile::copy(factoryScheme(n), source));
        EventBook original;
        openBook(original, source);
        ASSERT_GT(original.store().EventCount(), 0);
        const QString ics = m_dir.filePath(QStringLiteral("scheme%1.ics").arg(n));
        IcalExportResult exported;
        ASSERT_EQ(ExportICalendarFile(original, ics, kYear, kYear + 7, QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC),
                                      &exported, true),
                  "");
        EXPECT_EQ(exported.exported, original.store().EventCount());
        EXPECT_TRUE(exported.notExported.isEmpty()) << exported.notExported.join('\n').toStdString();

        EventBook copy;
        openBook(copy, scheme(QStringLiteral("empty%1.TXT").arg(n)));
        const IcalImportResult imported = ImportICalendarFile(copy, ics);
        ASSERT_EQ(imported.status, IcalImportStatus::Imported) << imported.error.toStdString();
        EXPECT_TRUE(imported.skipped.isEmpty()) << imported.skipped.join('\n').toStdString();
        EXPECT_TRUE(imported.switchedOff.isEmpty());
        EXPECT_EQ(byName(copy.store()), byName(original.store()));
        EXPECT_EQ(texts(copy.occurrences().nameOrderLines), texts(original.occurrences().nameOrderLines));
        EXPECT_EQ(texts(DateOrderLines(copy.sortedOccurrences())), texts(DateOrderLines(original.sortedOccurrences())));

        for (EventBook* again : {&copy, &original}) {
            const QByteArray before = fileBytes(again->eventFile());
            const IcalImportResult second = ImportICalendarFile(*again, ics);
            ASSERT_EQ(second.status, IcalImportStatus::Imported);
            EXPECT_EQ(second.imported, 0);
            ASSERT_EQ(second.skipped.size(), original.store().EventCount());
            EXPECT_TRUE(second.skipped.front().endsWith(": it is already in this scheme"))
                << second.skipped.front().toStdString();
            EXPECT_EQ(fileBytes(again->eventFile()), before);
        }
    }
}

// Over several years, whatever dates the file lists, each record comes back
// exactly: a weekend-moved date, a day some years lack, the fifth Monday
// (held as a day number, not as "Last"), a one-off event, a switched-off
// calculated event and a season written in southern words.
TEST_F(IcalTest, SeveralYearsRestoreEveryRecord)
{
    TEventRecord fifth = weekdayEvent("Fifth Monday June", 5, 0, 6);
    const std::vector<TEventRecord> records{
        fixedEvent("Boxing Day", 26, 12, 2),           // Sat 2026 -> Mon 28, Sun 2027 -> Mon 27
        fixedEvent("Leap Day", 29, 2, 0, false, 7),    // switched off, 28 Feb in common years
        oneOff(weekdayEvent("Last Monday May 2027", 0, 0, 5), 2027),
        fifth,
        calculatedEvent("Easter Sunday", 40, false, 15),
        calculatedEvent("Spring Begins", 47, true, 1),
    };
    EventStore store;
    store.Events = records;
    IcalExportOptions options = years(2026, 2028);
    options.southernHemisphere = true;
    const IcalExportResult exported = ExportICalendar(store, options);
    ASSERT_EQ(exported.exported, 6);
    EXPECT_TRUE(exported.text.contains("RDATE;VALUE=DATE:20271227\r\n")) << exported.text.toStdString();
    EXPECT_TRUE(exported.text.contains("DTSTART;VALUE=DATE:20270531\r\n")); // the one-off's own date
    EXPECT_TRUE(exported.text.contains("SUMMARY:Autumn Begins\r\n"));      // the season by hemisphere, no time
    EXPECT_TRUE(exported.text.contains("X-ORVANE-RECORD:CODE=40 WEEKDAY=7 MONTH=1 WEEKEND=0 CATEGORY=15\r\n"));
    EXPECT_EQ(ExportICalendar(store, years(2030, 2030)).text.count("UID:"), 6);
    // The UIDs follow the records, not the moment or the years.
    const auto uidLines = [](const QByteArray& text) {
        QByteArrayList out;
        for (const QByteArray& line : text.split('\n'))
            if (line.startsWith("UID:"))
                out << line;
        return out;
    };
    IcalExportOptions later = years(2030, 2030);
    later.stamp = later.stamp.addYears(3);
    EXPECT_EQ(uidLines(ExportICalendar(store, later).text), uidLines(exported.text));

    EventBook book;
    openBook(book, scheme("empty.TXT"));
    const QString ics = writeFile("several.ics", exported.text);
    const IcalImportResult imported = ImportICalendarFile(book, ics);
    ASSERT_EQ(imported.status, IcalImportStatus::Imported);
    EXPECT_EQ(imported.imported, 6);
    EXPECT_EQ(imported.switchedOn, 4);
    EXPECT_EQ(byName(ReadEventFile(book.eventFile()).store), byName(store));
}

// An event already in the scheme is not added again: the UID this program
// gives one of its records (even after the record's date was changed), or
// the same name and rule under another program's UID.
TEST_F(IcalTest, ImportLeavesOutEventsAlreadyInTheScheme)
{
    EventStore exportedFrom;
    exportedFrom.Events = {fixedEvent("Anna", 3, 3), calculatedEvent("Whit Sunday", 45)};
    const QByteArray ours = ExportICalendar(exportedFrom, years(2026, 2026)).text;
    const QByteArray foreign =
        calendar(vevent("SUMMARY:Anna\r\nDTSTART;VALUE=DATE:20260303\r\nRRULE:FREQ=YEARLY\r\n") +
                 vevent("SUMMARY:Bert\r\nDTSTART;VALUE=DATE:20260202\r\nRRULE:FREQ=YEARLY\r\n"));

    EventBook book;
    TEventRecord moved = fixedEvent("Anna", 4, 3);
    openBook(book, scheme("held.TXT", {moved, calculatedEvent("Whit Sunday", 45)}));
    const IcalImportResult first = ImportICalendarFile(book, writeFile("ours.ics", ours));
    EXPECT_EQ(first.imported, 0);
    EXPECT_EQ(first.skipped, QStringList({"VEVENT 1 \"Anna\": it is already in this scheme",
                                          "VEVENT 2 \"Whit Sunday\": it is already in this scheme"}));

    EventBook other;
    openBook(other, scheme("other.TXT", {fixedEvent("Anna", 3, 3)}));
    const IcalImportResult second = ImportICalendarFile(other, writeFile("foreign.ics", foreign));
    EXPECT_EQ(second.imported, 1);
    EXPECT_EQ(second.skipped, QStringList{"VEVENT 1 \"Anna\": it is already in this scheme"});
    const IcalImportResult third = ImportICalendarFile(other, writeFile("foreign.ics", foreign));
    EXPECT_EQ(third.imported, 0);
    EXPECT_EQ(other.store().EventCount(), 2);
}

// A second, independent reader: Python's icalendar package (with dateutil
// to expand the yearly rules) reads the exported file, and the dates it finds
// in 2026 are the dates the program lists for 2026.
TEST_F(IcalTest, PythonIcalendarReadsTheSameDates)
{
    QString python;
    for (const QString& candidate : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
        QProcess p;
        p.start(candidate, {"-c", "import icalendar, dateutil.rrule"});
        if (p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
            python = candidate;
            break;
        }
    }
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with the icalendar package (python3-icalendar) is not installed";

    EventBook book;
    openBook(book, factoryScheme(1));
    const QString ics = m_dir.filePath("scheme1.ics");
    ASSERT_EQ(ExportICalendarFile(book, ics, kYear, kYear + 1, QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC)), "");

    const char* script = R"(
import sys, datetime, icalendar
from dateutil.rrule import rrulestr
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
assert cal.get('VERSION') == '2.0'
uids = set()
lo, hi = datetime.date(2026, 1, 1), datetime.date(2026, 12, 31)
for ev in cal.walk('VEVENT'):
    uid = str(ev['UID']); assert uid not in uids; uids.add(uid)
    assert 'DTSTAMP' in ev
    assert str(ev['X-ORVANE-RECORD']).split()[0].split('=')[0] in ('DAY', 'CODE')
    if str(ev.get('X-ORVANE-ACTIVE', '')) == 'FALSE':
        continue
    start = ev['DTSTART'].dt
    dates = [start]
    rdates = ev.get('RDATE', [])
    for r in (rdates if isinstance(rdates, list) else [rdates]):
        dates += [p.dt for p in r.dts]
    if 'RRULE' in ev:
        rule = rrulestr(ev['RRULE'].to_ical().decode(), dtstart=datetime.datetime.combine(start, datetime.time()))
        dates = [d.date() for d in rule.between(datetime.datetime(2026, 1, 1), datetime.datetime(2026, 12, 31), inc=True)]
    for d in dates:
        if lo <= d <= hi:
            print('%s\t%s' % (str(ev['SUMMARY']), d.isoformat()))
)";
    QProcess p;
    p.start(python, {"-c", script, ics});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList fromPython = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);

    QStringList fromProgram;
    const OccurrenceTable& table = book.occurrences();
    for (int i = 0; i < table.entryCount(); ++i) {
        const TEventOccurrence& e = table.entries[static_cast<size_t>(i)];
        if (!e.dated())
            continue;
        // A season's time belongs to the display; the file names it plainly.
        QString name = e.Name;
        name.remove(QRegularExpression(QStringLiteral(" \\(\\d\\d:\\d\\d\\)$")));
        fromProgram << QStringLiteral("%1\t%2").arg(name, QDate(kYear, e.OccMonth, e.OccDay).toString(Qt::ISODate));
    }
    fromPython.sort();
    fromProgram.sort();
    EXPECT_EQ(fromPython, fromProgram);
    EXPECT_GT(fromProgram.size(), 20);
}

// Components that fit the event record, each with the record it gives.
TEST_F(IcalTest, ImportTakesYearlyRulesAndSingleDates)
{
    struct Case {
        const char* lines;
        QStringList fields; // Name Day Weekday Month WeekendRule Category OneOff Year
    };
    const std::vector<Case> cases{
        {"SUMMARY:Mum\r\nDTSTART;VALUE=DATE:19600704\r\nRRULE:FREQ=YEARLY\r\nCATEGORIES:Birthday\r\n",
         {"Mum", "4", "7", "6", "0", "2", "False", "2002"}},
        {"SUMMARY:Spring Bank\r\nDTSTART:20260525T090000\r\nRRULE:FREQ=YEARLY;BYMONTH=5;BYDAY=-1MO\r\n",
         {"Spring Bank", "0", "0", "4", "0", "0", "False", "2002"}},
        {"SUMMARY:Thanks\r\nDTSTART;VALUE=DATE:20261126\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYMONTH=11;BYDAY=4TH\r\n"
         "CATEGORIES:Work,public holiday\r\n",
         {"Thanks", "4", "3", "10", "0", "14", "False", "2002"}},
        {"SUMMARY:Dentist\r\nDTSTART;TZID=Europe/London:20270312T143000\r\nDTEND;TZID=Europe/London:20270312T150000\r\n",
         {"Dentist", "12", "7", "2", "0", "0", "True", "2027"}},
        {"SUMMARY:Fair\r\nDTSTART;VALUE=DATE:20260301\r\nRRULE:FREQ=YEARLY;BYMONTH=9;BYMONTHDAY=14\r\n",
         {"Fair", "14", "7", "8", "0", "0", "False", "2002"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const IcalParseResult parsed = ParseICalendar(calendar(vevent(c.lines)));
        ASSERT_TRUE(parsed.isCalendar);
        ASSERT_TRUE(parsed.skipped.empty()) << parsed.skipped.front().text.toStdString();
        const IcalImportPlan plan = PlanICalendarImport({}, 0, parsed.candidates);
        ASSERT_EQ(plan.records.size(), 1u);
        const TEventRecord& r = plan.records.front();
        EXPECT_EQ(QStringList({r.Name, r.Day, r.Weekday, r.Month, r.WeekendRule, r.Category, r.OneOff, r.Year}),
                  c.fields);
        EXPECT_EQ(r.Active, kTrueText);
        EXPECT_EQ(r.Calculated, kFalseText);
    }
}

// Files of other programs: an empty optional property or rule is passed
// over with one note in our words; a calendar with one event per holiday per
// year gives each name once, as a yearly event when the dates follow one
// yearly rule, else as dated one-off events.
TEST_F(IcalTest, ImportIsLenientAndJoinsOneEventPerYear)
{
    QByteArray body = vevent("SUMMARY:Fair\r\nLOCATION:\r\nRRULE:\r\nDTSTART;VALUE=DATE:20260301\r\n");
    const struct {
        const char* name;
        std::vector<const char*> dates;
    } holidays[] = {
        {"Christmas Day", {"20251225", "20261225", "20271225"}},
        {"Thanksgiving", {"20251127", "20261126", "20271125"}},
        {"Memorial Day", {"20250526", "20260525", "20270531"}},
        {"Good Friday", {"20250418", "20260403"}},
    };
    for (const auto& h : holidays)
        for (const char* d : h.dates)
            body += vevent(QByteArray("SUMMARY:") + h.name + "\r\nDTSTART;VALUE=DATE:" + d + "\r\n");
    const IcalParseResult parsed = ParseICalendar(calendar(body));
    ASSERT_TRUE(parsed.isCalendar);
    EXPECT_TRUE(parsed.skipped.empty()) << parsed.skipped.front().text.toStdString();
    ASSERT_EQ(parsed.notes.size(), 1);
    EXPECT_EQ(parsed.notes.front(), "Empty properties were passed over (LOCATION, RRULE).");
    EXPECT_FALSE(parsed.notes.front().contains("Removing"));
    const IcalImportPlan plan = PlanICalendarImport({}, 0, parsed.candidates);
    EXPECT_TRUE(plan.skipped.empty()) << plan.skipped.front().text.toStdString();
    QStringList got;
    for (const TEventRecord& r : plan.records)
        got << QStringList({r.Name, r.Day, r.Weekday, r.Month, r.OneOff, r.Year}).join(' ');
    // Name Day Weekday Month OneOff Year
    EXPECT_EQ(got, QStringList({"Fair 1 7 2 True 2026", "Christmas Day 25 7 11 False 2002",
                                "Thanksgiving 4 3 10 False 2002", "Memorial Day 0 0 4 False 2002",
                                "Good Friday (2025) 18 7 3 True 2025", "Good Friday (2026) 3 7 3 True 2026"}));
}

// Switched-off events stay out of an export unless asked for; then they are
// cancelled for other programs and come back switched off.
TEST_F(IcalTest, SwitchedOffEventsAreExportedOnlyWhenAsked)
{
    EventStore store;
    store.Events = {fixedEvent("On", 1, 6), fixedEvent("Off", 3, 3, 0, false)};
    IcalExportOptions options = years(kYear, kYear);
    options.includeSwitchedOff = false;
    const IcalExportResult some = ExportICalendar(store, options);
    EXPECT_EQ(some.exported, 1);
    EXPECT_EQ(some.notExported, QStringList{"\"Off\": switched off"});
    EXPECT_FALSE(some.text.contains("SUMMARY:Off"));

    const IcalExportResult all = ExportICalendar(store, years(kYear, kYear));
    EXPECT_EQ(all.exported, 2);
    EXPECT_EQ(all.text.count("STATUS:CANCELLED"), 1);
    const qsizetype off = all.text.indexOf("SUMMARY:Off");
    const qsizetype begin = all.text.lastIndexOf("BEGIN:VEVENT", off);
    EXPECT_GT(all.text.indexOf("STATUS:CANCELLED", begin), begin);
    EXPECT_LT(all.text.indexOf("STATUS:CANCELLED", begin), all.text.indexOf("END:VEVENT", off));
    const IcalParseResult back = ParseICalendar(all.text);
    ASSERT_EQ(back.candidates.size(), 2u);
    for (const IcalCandidate& c : back.candidates)
        EXPECT_EQ(c.active, c.input.name == "On") << c.input.name.toStdString();
}

// The program's own record property wins over the dates beside it; one it
// cannot read in full (a bad value, an unknown key, a day and a code at
// once) is ignored and the event read like any other program's.
TEST_F(IcalTest, OwnRecordPropertyIsTakenOnlyWhenWhole)
{
    struct Case {
        const char* record;
        QStringList fields; // Name Day Weekday Month WeekendRule Category Calculated OneOff Year
    };
    const std::vector<Case> cases{
        {"CODE=40 WEEKDAY=7 MONTH=1 WEEKEND=0 CATEGORY=15",
         {"Feast", "40", "7", "0", "0", "15", "True", "False", "2002"}},
        {"CODE=48 WEEKDAY=7 MONTH=1 WEEKEND=0 CATEGORY=1", // a season keeps its plain name
         {"Summer Begins", "48", "7", "0", "0", "1", "True", "False", "2002"}},
        {"DAY=9 WEEKDAY=2 MONTH=12 WEEKEND=3", {"Feast", "9", "2", "11", "3", "0", "False", "False", "2002"}},
        {"DAY=0 WEEKDAY=4 MONTH=2 WEEKEND=0 CATEGORY=5 YEAR=2030",
         {"Feast", "0", "4", "1", "0", "5", "False", "True", "2030"}},
        {"CODE=99 WEEKDAY=7 MONTH=1 WEEKEND=0", {"Feast", "4", "7", "3", "0", "0", "False", "True", "2026"}},
        {"DAY=4 CODE=40 WEEKDAY=7 MONTH=1", {"Feast", "4", "7", "3", "0", "0", "False", "True", "2026"}},
        {"CODE=40 WEEKDAY=7 MONTH=1 COLOUR=2", {"Feast", "4", "7", "3", "0", "0", "False", "True", "2026"}},
        {"DAY=4 WEEKDAY=7", {"Feast", "4", "7", "3", "0", "0", "False", "True", "2026"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const IcalParseResult parsed = ParseICalendar(calendar(vevent(
            QByteArray("SUMMARY:Feast\r\nDTSTART;VALUE=DATE:20260404\r\nX-ORVANE-RECORD:") + c.record + "\r\n")));
        ASSERT_TRUE(parsed.skipped.empty()) << parsed.skipped.front().text.toStdString();
        const IcalImportPlan plan = PlanICalendarImport({}, 0, parsed.candidates);
        ASSERT_EQ(plan.records.size(), 1u);
        const TEventRecord& r = plan.records.front();
        EXPECT_EQ(QStringList({r.Name, r.Day, r.Weekday, r.Month, r.WeekendRule, r.Category, r.Calculated, r.OneOff,
                               r.Year}),
                  c.fields);
    }
}

// Components that do not fit: one report line each, naming the component
// and why; nothing else is stored for them.
TEST_F(IcalTest, ImportReportsWhatDoesNotFit)
{
    struct Case {
        QByteArray component;
        const char* reason;
    };
    const std::vector<Case> cases{
        {vevent("SUMMARY:Gym\r\nDTSTART;VALUE=DATE:20260105\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\n"), "repeats weekly"},
        {vevent("SUMMARY:Rent\r\nDTSTART;VALUE=DATE:20260101\r\nRRULE:FREQ=MONTHLY\r\n"), "repeats monthly"},
        {vevent("SUMMARY:Games\r\nDTSTART;VALUE=DATE:20260101\r\nRRULE:FREQ=YEARLY;INTERVAL=4\r\n"), "every 4 years"},
        {vevent("SUMMARY:Course\r\nDTSTART;VALUE=DATE:20260101\r\nRRULE:FREQ=YEARLY;COUNT=3\r\n"), "repetition ends"},
        {vevent("SUMMARY:Two\r\nDTSTART;VALUE=DATE:20260101\r\nRRULE:FREQ=YEARLY;BYMONTH=5;BYDAY=2MO,4MO\r\n"),
         "several weekdays"},
        {vevent("SUMMARY:Fifth\r\nDTSTART;VALUE=DATE:20260101\r\nRRULE:FREQ=YEARLY;BYMONTH=5;BYDAY=5FR\r\n"),
         "position 5"},
        {vevent("SUMMARY:End\r\nDTSTART;VALUE=DATE:20260101\r\nRRULE:FREQ=YEARLY;BYMONTH=5;BYMONTHDAY=-1\r\n"),
         "end of the month"},
        {vevent("SUMMARY:Nope\r\nDTSTART;VALUE=DATE:20260101\r\nRRULE:FREQ=YEARLY;BYMONTH=4;BYMONTHDAY=31\r\n"),
         "31 April does not exist"},
        {vevent("SUMMARY:Skip\r\nDTSTART;VALUE=DATE:20260101\r\nRRULE:FREQ=YEARLY\r\nEXDATE;VALUE=DATE:20270101\r\n"),
         "EXDATE"},
        {vevent("SUMMARY:Undated\r\n"), "no start date"},
        {vevent("SUMMARY:Lost rule\r\nDTSTART;VALUE=DATE:20260101\r\nRRULE:garbage\r\n"), "cannot be read"},
        {vevent("DTSTART;VALUE=DATE:20260101\r\n"), "You must give your event a name!"},
        {vevent("SUMMARY:Old\r\nDTSTART;VALUE=DATE:17000101\r\n"), "year 1700 is outside 1753-2150"},
        {"BEGIN:VTODO\r\nUID:t@test\r\nSUMMARY:Milk\r\nEND:VTODO\r\n", "VTODO 1 \"Milk\": not an event"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component.toStdString());
        const QString path = writeFile("case.ics", calendar(c.component));
        EventBook book;
        openBook(book, scheme("empty.TXT"));
        const IcalImportResult r = ImportICalendarFile(book, path);
        ASSERT_EQ(r.status, IcalImportStatus::Imported);
        EXPECT_EQ(r.imported, 0);
        ASSERT_EQ(r.skipped.size(), 1);
        EXPECT_TRUE(r.skipped.front().contains(QString::fromUtf8(c.reason))) << r.skipped.front().toStdString();
        EXPECT_EQ(book.store().EventCount(), 0);
        EXPECT_TRUE(r.reportLines().at(1).startsWith("Left out ")) << r.reportLines().join('\n').toStdString();
    }
}

// A name already stored is left out with the editor's message; the events
// that fit are added beside the stored ones, the store sorted by name.
TEST_F(IcalTest, ImportKeepsStoredEventsAndRefusesDuplicateNames)
{
    EventBook book;
    openBook(book, scheme("two.TXT", {fixedEvent("Zoo", 1, 6), fixedEvent("Anna", 3, 3, 0, false)}));
    const QString path = writeFile(
        "dup.ics", calendar(vevent("SUMMARY:Anna\r\nDTSTART;VALUE=DATE:20260101\r\nRRULE:FREQ=YEARLY\r\n") +
                            vevent("SUMMARY:Bert\r\nDTSTART;VALUE=DATE:20260202\r\nRRULE:FREQ=YEARLY\r\n")));
    const IcalImportResult r = ImportICalendarFile(book, path);
    ASSERT_EQ(r.status, IcalImportStatus::Imported);
    EXPECT_EQ(r.imported, 1);
    EXPECT_EQ(r.skipped, QStringList{"VEVENT 1 \"Anna\": Duplicate event name!"});
    const std::vector<TEventRecord> onDisk = ReadEventFile(book.eventFile()).store.Events;
    ASSERT_EQ(onDisk.size(), 3u);
    EXPECT_EQ(QStringList({onDisk[0].Name, onDisk[1].Name, onDisk[2].Name}), QStringList({"Anna", "Bert", "Zoo"}));
    EXPECT_EQ(onDisk[0].Day, "3"); // the stored Anna, untouched
}

// Hostile files: not iCalendar (the event file is left byte for byte),
// a missing file, a huge line, and ten thousand events (the store stops at
// 200 and 50 active, one report line for each event left out).
TEST_F(IcalTest, HostileFilesNeverBreakTheLimits)
{
    EventBook book;
    const QString store = scheme("store.TXT", {fixedEvent("Kept", 1, 1)});
    openBook(book, store);
    const QByteArray before = fileBytes(store);

    for (const QByteArray& junk : {QByteArray("hello\r\nworld\r\n"), QByteArray(), QByteArray("\x00\x01\x02", 3),
                                   QByteArray("BEGIN:VCALENDAR\r\n\x00garbage", 26), QByteArray("BEGIN:VCARD\r\nEND:VCARD\r\n")}) {
        const IcalImportResult r = ImportICalendarFile(book, writeFile("junk.ics", junk));
        EXPECT_EQ(r.status, IcalImportStatus::NotICalendar) << junk.toHex().toStdString();
        EXPECT_TRUE(r.reportLines().front().contains("not an iCalendar file"));
    }
    EXPECT_EQ(ImportICalendarFile(book, m_dir.filePath("missing.ics")).status, IcalImportStatus::Unreadable);
    EXPECT_EQ(fileBytes(store), before);

    // A line over 1 MB once unfolded, whole or folded, is refused before
    // the parser (whose time grows with the square of its length) sees it.
    QByteArray folded = "SUMMARY:x";
    for (int i = 0; i < 1100; ++i)
        folded += "\r\n " + QByteArray(1000, 'f');
    for (const QByteArray& longLine : {"SUMMARY:" + QByteArray(3 * 1024 * 1024, 'H'), folded}) {
        const IcalImportResult r = ImportICalendarFile(
            book, writeFile("long.ics", calendar(vevent(longLine + "\r\nDTSTART;VALUE=DATE:20260101\r\n"))));
        EXPECT_EQ(r.status, IcalImportStatus::NotICalendar);
        EXPECT_TRUE(r.reportLines().front().endsWith("line 7 is longer than 1 MB once unfolded; the file is not read"))
            << r.reportLines().front().toStdString();
    }
    EXPECT_EQ(fileBytes(store), before);
    // A named pipe in the file's place is refused at once, not waited on.
    const QString pipe = m_dir.filePath("pipe.ics");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(ImportICalendarFile(book, pipe).status, IcalImportStatus::Unreadable);

    // A name and an unknown property of just under 1 MB each.
    const QByteArray huge = vevent("SUMMARY:" + QByteArray(1000 * 1000, 'H') + "\r\nDTSTART;VALUE=DATE:20260101\r\n" +
                                   "X-JUNK:" + QByteArray(1000 * 1000, 'j') + "\r\n");
    const IcalImportResult big = ImportICalendarFile(book, writeFile("huge.ics", calendar(huge)));
    ASSERT_EQ(big.status, IcalImportStatus::Imported);
    EXPECT_EQ(big.imported, 1);
    ASSERT_EQ(book.store().EventCount(), 2);
    EXPECT_EQ(book.store().Events[0].Name.size(), 255);
    for (const QString& line : big.reportLines())
        EXPECT_LT(line.size(), 300);

    QByteArray many;
    for (int i = 0; i < 10000; ++i)
        many += vevent(QByteArray("SUMMARY:Event ") + QByteArray::number(10000 + i) +
                       "\r\nDTSTART;VALUE=DATE:20260315\r\nRRULE:FREQ=YEARLY\r\n");
    const IcalImportResult r = ImportICalendarFile(book, writeFile("many.ics", calendar(many)));
    ASSERT_EQ(r.status, IcalImportStatus::Imported);
    EXPECT_EQ(r.components, 10000);
    EXPECT_EQ(r.imported, kMaxEvents - 2);
    EXPECT_EQ(r.skipped.size(), 10000 - (kMaxEvents - 2));
    EXPECT_TRUE(r.skipped.back().endsWith("Maximum of 200 stored events!"));
    EXPECT_EQ(book.store().EventCount(), kMaxEvents);
    EXPECT_EQ(book.occurrences().ActiveCount, kMaxActiveEvents);
    EXPECT_EQ(r.switchedOn, kMaxActiveEvents - 2);
    EXPECT_EQ(r.switchedOff.size(), kMaxEvents - kMaxActiveEvents);
    const EventFileRead onDisk = ReadEventFile(store);
    EXPECT_TRUE(onDisk.intact());
    EXPECT_EQ(onDisk.store.EventCount(), kMaxEvents);
}
