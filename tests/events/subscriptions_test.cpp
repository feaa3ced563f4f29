// Subscribed calendars: the stored list, expansion of iCalendar texts for a
// year, the year cache and the refresh of files and folders.

#include "events/subscriptions.h"
#include "platform/clock.h"

#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <thread>

namespace events {
namespace {

// Home time in the tests: UTC itself, or a fixed offset.
ToHomeTime fixedOffset(int seconds)
{
    // The lambda captures the offset by value, so the returned function stays usable after this
    // call; with 7200, 14:00 UTC becomes 16:00 at +02:00, and with 0 a UTC time is left as it is.
    return [seconds](const QDateTime& utc) { return utc.toOffsetFromUtc(seconds); };
}

QByteArray calendar(const QByteArray& body)
{
    // Wraps the given components in the VCALENDAR lines that every text handed to ExpandCalendar
    // in these tests begins and ends with.
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body;
    if (!text.endsWith("\r\n"))
        text += "\r\n";
    text += "END:VCALENDAR\r\n";
    // Bodies are written with bare \n line ends; every \n becomes \r\n as iCalendar lines end, and
    // the second replace turns any \r\r\n (a line end that was already \r\n before the first
    // replace) back into a single \r\n.
    return text.replace("\n", "\r\n").replace("\r\r\n", "\r\n");
}

QByteArray event(const QByteArray& lines)
{
    // The UID is a hash of the event's own lines, so distinct events almost surely get distinct
    // UIDs while two identical calls give the same UID; the trailing newline keeps concatenated
    // events on separate lines.
    return "BEGIN:VEVENT\nUID:" + QByteArray::number(qHash(lines)) + "@test\n" + lines + "\nEND:VEVENT\n";
}

// "YYYY-MM-DD HH:MM" or "YYYY-MM-DD" per occurrence, in order.
QStringList starts(const Expansion& e)
{
    // Builds the comparison form used by most expectations: one string per occurrence, in the
    // order the expansion returns them.
    QStringList out;
    for (const SubscribedOccurrence& o : e.items)
        out << o.date.toString(Qt::ISODate) + (o.time ? o.time->toString(QStringLiteral(" HH:mm")) : QString());
    return out;
}

QCoreApplication& app()
{
    // QCoreApplication keeps references to argc and argv for its lifetime, so they are static here
    // and outlive the object created below.
    static int argc = 1;
    static char name[] = "subscriptions_test";
    static char* argv[] = {name, nullptr};
    // Only the first call creates the application; later tests reuse it, and it is kept until the
    // process ends.
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    return *QCoreApplication::instance();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates missing parent folders, so paths such as Data/Calendars.ini or a file inside a vdir
    // folder can be written directly.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed open records a fatal failure and returns from this helper only; the calling test
    // carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Truncate makes a rewrite replace the old bytes entirely, which the tests that change a file
    // on disk rely on.
    f.write(bytes);
}

bool add(const QString& folder, const QString& name, const QString& source, QString* message = nullptr)
{
    // Appends one entry through SubscriptionList::Apply, whose callback either edits the list and
    // returns true or sets the reason and returns false to refuse the change.
    return SubscriptionList::Apply(
        folder,
        [&](std::vector<Subscription>& list, QString* why) {
            Subscription s;
            s.name = name;
            s.source = source;
            // Every entry added here gets this colour, which the list test reads back to check
            // that colours are stored.
            s.colour = QColor(0x80, 0, 0);
            // Checked against the entries already in the list, so a second name differing only in
            // case, a relative path or an ftp address is refused before anything is written.
            if (const QString problem = CheckSubscription(s, list); !problem.isEmpty()) {
                *why = problem;
                return false;
            }
            list.push_back(s);
            return true;
        },
        message);
}

// ---- expansion --------------------------------------------------------------

struct ExpandCase {
    // Label printed with a failure so the failing case can be told apart within the loop.
    const char* what;
    // One or more VEVENT components without the VCALENDAR wrapper, which calendar() adds.
    QByteArray events;
    int year;
    // Expected occurrence starts in the form starts() produces, in order; empty when nothing falls
    // in the year.
    QStringList expected;
};

TEST(ExpandCalendar, FollowsRulesDatesAndExceptions)
{
    // Worked examples: the weekly rule's COUNT=5 yields 4, 6, 11, 13 and 18 January, and EXDATE
    // removes the 6th, leaving four; the counted daily rule starts on 30 December 2026, so two of
    // its four days fall in 2027; the yearly 29 February appears in 2028 but not in 2027.
    const ExpandCase cases[] = {
        {"a single timed event in UTC", event("SUMMARY:One\nDTSTART:20270310T090000Z\nDTEND:20270310T100000Z"), 2027,
         {"2027-03-10 09:00"}},
        {"another year's event is not shown", event("SUMMARY:One\nDTSTART:20260310T090000Z"), 2027, {}},
        {"an all-day event", event("SUMMARY:Day\nDTSTART;VALUE=DATE:20270704\nDTEND;VALUE=DATE:20270705"), 2027,
         {"2027-07-04"}},
        {"floating time is home time", event("SUMMARY:F\nDTSTART:20270101T083000"), 2027, {"2027-01-01 08:30"}},
        {"weekly on two weekdays, a date left out",
         event("SUMMARY:W\nDTSTART:20270104T180000Z\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE;COUNT=5\nEXDATE:20270106T180000Z"),
         2027,
         {"2027-01-04 18:00", "2027-01-11 18:00", "2027-01-13 18:00", "2027-01-18 18:00"}},
        {"monthly on the last Friday", event("SUMMARY:M\nDTSTART;VALUE=DATE:20270129\nRRULE:FREQ=MONTHLY;BYDAY=-1FR;COUNT=3"),
         2027, {"2027-01-29", "2027-02-26", "2027-03-26"}},
        {"yearly on 29 February falls in leap years only",
         event("SUMMARY:L\nDTSTART;VALUE=DATE:20240229\nRRULE:FREQ=YEARLY"), 2028, {"2028-02-29"}},
        {"yearly on 29 February, a common year", event("SUMMARY:L\nDTSTART;VALUE=DATE:20240229\nRRULE:FREQ=YEARLY"),
         2027, {}},
        {"RDATE adds a date", event("SUMMARY:R\nDTSTART:20270105T100000Z\nRDATE:20270207T110000Z"), 2027,
         {"2027-01-05 10:00", "2027-02-07 11:00"}},
        {"a rule begun years before the year shown",
         event("SUMMARY:Y\nDTSTART;VALUE=DATE:19900515\nRRULE:FREQ=YEARLY"), 2027, {"2027-05-15"}},
        {"a counted daily rule ends within the year",
         event("SUMMARY:C\nDTSTART:20261230T120000Z\nRRULE:FREQ=DAILY;COUNT=4"), 2027,
         {"2027-01-01 12:00", "2027-01-02 12:00"}},
        {"a cancelled event is not shown", event("SUMMARY:X\nSTATUS:CANCELLED\nDTSTART:20270310T090000Z"), 2027, {}},
        {"30 February never comes", event("SUMMARY:F\nDTSTART;VALUE=DATE:20270101\nRRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30"),
         2027, {"2027-01-01"}},
    };
    for (const ExpandCase& c : cases) {
        // With a zero offset, UTC times appear unchanged, and a floating 08:30 stays 08:30.
        const Expansion e = ExpandCalendar(calendar(c.events), c.year, fixedOffset(0), QStringLiteral("Cal"), Qt::red);
        EXPECT_TRUE(e.error.isEmpty()) << c.what << ": " << e.error.toStdString();
        EXPECT_EQ(starts(e), c.expected) << c.what;
    }
}

TEST(ExpandCalendar, OverriddenAndCancelledInstances)
{
    // All three components share one UID: the series runs 1 to 4 March, one override moves the 2nd
    // to 13:00 and another cancels the 3rd.
    const QByteArray text = calendar(
        "BEGIN:VEVENT\nUID:series@test\nSUMMARY:Standup\nDTSTART:20270301T090000Z\nDTEND:20270301T091500Z\n"
        "RRULE:FREQ=DAILY;COUNT=4\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:series@test\nRECURRENCE-ID:20270302T090000Z\nSUMMARY:Standup (moved)\n"
        "DTSTART:20270302T130000Z\nDTEND:20270302T131500Z\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:series@test\nRECURRENCE-ID:20270303T090000Z\nSTATUS:CANCELLED\nSUMMARY:Standup\n"
        "DTSTART:20270303T090000Z\nEND:VEVENT\n");
    const Expansion e = ExpandCalendar(text, 2027, fixedOffset(0), QStringLiteral("Work"), Qt::blue);
    // The expected result keeps the 1st and 4th at 09:00, shows the 2nd at its new time and drops
    // the 3rd.
    ASSERT_EQ(starts(e), (QStringList{"2027-03-01 09:00", "2027-03-02 13:00", "2027-03-04 09:00"}));
    // Items are in time order, so index 1 is the moved instance, and it carries the override's
    // summary and end rather than the series'.
    EXPECT_EQ(e.items[1].name, QStringLiteral("Standup (moved)"));
    EXPECT_EQ(e.items[1].end.time(), QTime(13, 15));
    EXPECT_EQ(e.items[0].calendar, QStringLiteral("Work"));
    // eventCount counts the three components read, not the occurrences shown.
    EXPECT_EQ(e.eventCount, 3);
}

TEST(ExpandCalendar, ZonesAreTurnedIntoHomeTime)
{
    // 09:00 in New York is 14:00 UTC in winter and 13:00 UTC in summer; the
    // home is two hours east of UTC all year.
    const QByteArray text = calendar(event("SUMMARY:NY\nDTSTART;TZID=America/New_York:20270308T090000\n"
                                           "RRULE:FREQ=WEEKLY;COUNT=3"));
    // Worked numbers: on 8 March 2027 New York is still on winter time, so 09:00 there is 14:00
    // UTC and 16:00 at +02:00; from 14 March it is on summer time, so the 15th and 22nd give 13:00
    // UTC and 15:00 at home.
    const Expansion e = ExpandCalendar(text, 2027, fixedOffset(7200), QStringLiteral("Z"), Qt::blue);
    EXPECT_EQ(starts(e), (QStringList{"2027-03-08 16:00", "2027-03-15 15:00", "2027-03-22 15:00"}));

    // A zone known only by the calendar's own VTIMEZONE (a fixed +0530).
    const QByteArray own = calendar(
        "BEGIN:VTIMEZONE\nTZID:My Own Zone\nBEGIN:STANDARD\nDTSTART:19700101T000000\nTZOFFSETFROM:+0530\n"
        "TZOFFSETTO:+0530\nEND:STANDARD\nEND:VTIMEZONE\n" +
        event("SUMMARY:Own\nDTSTART;TZID=My Own Zone:20270610T103000"));
    // 10:30 at +05:30 is 05:00 UTC, which a zero home offset shows unchanged.
    EXPECT_EQ(starts(ExpandCalendar(own, 2027, fixedOffset(0), QStringLiteral("Z"), Qt::blue)),
              QStringList{"2027-06-10 05:00"});

    // A folder's files joined: each file's zone of one name is its own.
    auto file = [](const QByteArray& offset, const QByteArray& summary) {
        // Each generated file defines its own zone named Office with its own fixed offset.
        return calendar("BEGIN:VTIMEZONE\nTZID:Office\nBEGIN:STANDARD\nDTSTART:19700101T000000\nTZOFFSETFROM:" + offset +
                        "\nTZOFFSETTO:" + offset + "\nEND:STANDARD\nEND:VTIMEZONE\n" +
                        event("SUMMARY:" + summary + "\nDTSTART;TZID=Office:20270610T120000"));
    };
    // Three calendars concatenated in one text: 12:00 at +03:00 is 09:00 UTC, 12:00 at -03:00 is
    // 15:00 UTC, so the third file must use its own +0300 rather than the -0300 defined before it.
    const Expansion joined = ExpandCalendar(file("+0300", "East") + file("-0300", "West") + file("+0300", "East again"),
                                            2027, fixedOffset(0), QStringLiteral("Z"), Qt::blue);
    ASSERT_EQ(starts(joined), (QStringList{"2027-06-10 09:00", "2027-06-10 09:00", "2027-06-10 15:00"}));
    // The 15:00 occurrence sorts last, and it is the one from the -0300 file.
    EXPECT_EQ(joined.items[2].name, QStringLiteral("West"));

    // A zone of its own that changes every hour would have libical walk
    // millions of changes for one offset: its times are home times, said once.
    const QByteArray hourly = calendar(
        "BEGIN:VTIMEZONE\nTZID:Restless\nBEGIN:STANDARD\nDTSTART:19701024T030000\n"
        "RRULE:FREQ=HOURLY;BYMONTH=10;BYDAY=-1SU\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nEND:STANDARD\n"
        "END:VTIMEZONE\n" +
        event("SUMMARY:Weekly\nDTSTART;TZID=Restless:20270607T090000\nRRULE:FREQ=WEEKLY;COUNT=2\n"
              "EXDATE;TZID=Restless:20270614T090000"));
    // The second weekly instance is removed by EXDATE, so one occurrence remains, shown at 09:00
    // as given.
    const Expansion restless = ExpandCalendar(hourly, 2027, fixedOffset(0), QStringLiteral("Z"), Qt::blue);
    EXPECT_EQ(starts(restless), QStringList{"2027-06-07 09:00"});
    // Exactly one note is made, and it names the zone whose times were taken as home times.
    ASSERT_EQ(restless.notes.size(), 1);
    EXPECT_TRUE(restless.notes[0].contains("Restless")) << restless.notes[0].toStdString();
}

TEST(ExpandCalendar, MultiDayEventsCoverTheirDays)
{
    // Three ranges: an all-day trip of three days, a night crossing midnight, and an event ending
    // exactly at midnight.
    const QByteArray text = calendar(event("SUMMARY:Trip\nDTSTART;VALUE=DATE:20270429\nDTEND;VALUE=DATE:20270502") +
                                     event("SUMMARY:Night\nDTSTART:20270601T220000Z\nDTEND:20270602T060000Z") +
                                     event("SUMMARY:Late\nDTSTART:20270603T230000Z\nDTEND:20270604T000000Z"));
    const Expansion e = ExpandCalendar(text, 2027, fixedOffset(0), QStringLiteral("Z"), Qt::blue);
    // Checks the count before items are indexed below, so a short result fails here rather than
    // reading out of range.
    ASSERT_EQ(e.items.size(), 3U);
    const SubscribedOccurrence& trip = e.items[0];
    // Trip covers 29 April to 1 May: its exclusive DTEND of 2 May leaves that day out.
    EXPECT_TRUE(trip.allDay());
    EXPECT_FALSE(trip.covers(QDate(2027, 4, 28)));
    EXPECT_TRUE(trip.covers(QDate(2027, 4, 29)));
    EXPECT_TRUE(trip.covers(QDate(2027, 5, 1)));
    EXPECT_FALSE(trip.covers(QDate(2027, 5, 2))); // the end is exclusive
    // 22:00 to 06:00 the next morning covers both days, so 2 June counts.
    EXPECT_TRUE(e.items[1].covers(QDate(2027, 6, 2)));
    // Ending at 00:00 on 4 June takes up no time on that day.
    EXPECT_FALSE(e.items[2].covers(QDate(2027, 6, 4))); // ends at midnight
}

struct RefusedCase {
    // Label printed with a failure.
    const char* what;
    // Raw text passed to ExpandCalendar as it is, without calendar() wrapping it.
    QByteArray text;
};

TEST(ExpandCalendar, RefusesWhatIsNotACalendar)
{
    // The NUL case gives its length explicitly (17 + 1 + 2 + 15 = 35 bytes) because a char pointer
    // alone would end at the embedded \0; the nesting case opens 5000 levels before closing any.
    const RefusedCase cases[] = {
        {"empty", ""},
        {"a web page", "<html><body>Not found</body></html>"},
        {"NUL bytes", QByteArray("BEGIN:VCALENDAR\r\n\0\r\nEND:VCALENDAR\r\n", 35)},
        {"deep nesting", "BEGIN:VCALENDAR\r\n" + QByteArray("BEGIN:X\r\n").repeated(5000) +
                             QByteArray("END:X\r\n").repeated(5000) + "END:VCALENDAR\r\n"},
    };
    for (const RefusedCase& c : cases) {
        // Each text must yield an error and no occurrences, not a partial result.
        const Expansion e = ExpandCalendar(c.text, 2027, fixedOffset(0), QStringLiteral("Z"), Qt::blue);
        EXPECT_FALSE(e.error.isEmpty()) << c.what;
        EXPECT_TRUE(e.items.empty()) << c.what;
    }
}

TEST(ExpandCalendar, HostileRulesAreBounded)
{
    // Each would give far more occurrences, or walk far longer, than any
    // real calendar: the expansion keeps the bound and says so.
    const QByteArray text = calendar(
        event("SUMMARY:Every second\nDTSTART:20270101T000000Z\nRRULE:FREQ=SECONDLY;COUNT=2147483647") +
        event("SUMMARY:Every minute\nDTSTART:20000101T000000Z\nRRULE:FREQ=MINUTELY;COUNT=1000000") +
        event("SUMMARY:Minutes within days\nDTSTART:20000101T000000Z\nRRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=29") +
        event("SUMMARY:Seconds at three\nDTSTART:20000101T000000Z\nRRULE:FREQ=SECONDLY;BYHOUR=3;BYMINUTE=0") +
        event("SUMMARY:30 February\nDTSTART:20000101T000000Z\nRRULE:FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30") +
        event("SUMMARY:Far\nDTSTART:99991231T000000Z\nRRULE:FREQ=DAILY;UNTIL=999991231T000000Z") +
        event("SUMMARY:Bad date\nDTSTART:20270230T000000Z") +
        event("SUMMARY:Year 99999\nDTSTART;VALUE=DATE:99999101"));
    const Expansion e = ExpandCalendar(text, 2027, fixedOffset(0), QStringLiteral("Z"), Qt::blue);
    // Unlike the refused texts above, these are valid calendars, so a bounded result is expected
    // instead of an error.
    EXPECT_TRUE(e.error.isEmpty()) << e.error.toStdString();
    EXPECT_TRUE(e.hitBound);
    // The result holds exactly kMaxOccurrencesPerYear items, and the first, at midnight on 1
    // January, comes from the secondly rule.
    EXPECT_EQ(e.items.size(), size_t(kMaxOccurrencesPerYear));
    EXPECT_EQ(e.items.front().date, QDate(2027, 1, 1));
    EXPECT_FALSE(e.notes.isEmpty());
}

// Rules no date can ever meet pass every cheap check of their parts alone,
// and libical's iterator would search centuries (seconds each) for their
// first date: they are recognised before any walk, show DTSTART and say why.
TEST(ExpandCalendar, RulesNoDateMeetsAreRecognisedBeforeAnyWalk)
{
    // Each rule is valid part by part, yet no date satisfies all of its parts together.
    const char* never[] = {
        "FREQ=MONTHLY;BYDAY=5MO;BYMONTHDAY=1",                        // the fifth Monday on the 1st
        "FREQ=YEARLY;BYMONTH=4;BYDAY=5FR;BYMONTHDAY=1",               // in April
        "FREQ=YEARLY;BYDAY=53MO;BYYEARDAY=1",                         // the 53rd Monday on New Year's Day
        "FREQ=MONTHLY;BYDAY=-5SU;BYMONTHDAY=-1;BYMONTH=2",            // the last of February as its fifth-last Sunday
        "FREQ=HOURLY;BYMONTH=10;BYDAY=-1SU",                          // a position libical never meets by the hour
        "FREQ=DAILY;BYDAY=1MO",                                       // nor by the day
        "FREQ=MONTHLY;BYDAY=MO;BYSETPOS=6",                           // no month has six Mondays
        "FREQ=YEARLY;BYWEEKNO=53;BYMONTH=6",                          // week 53 in June
    };
    QByteArray events;
    for (const char* rule : never)
        events += event(QByteArray("SUMMARY:") + rule + "\nDTSTART:20270105T090000Z\nRRULE:" + rule);
    const Expansion e = ExpandCalendar(calendar(events), 2027, fixedOffset(0), QStringLiteral("Z"), Qt::blue);
    // One occurrence per rule, each at DTSTART, and nothing else.
    EXPECT_EQ(starts(e), QStringList(std::size(never), QStringLiteral("2027-01-05 09:00")));
    ASSERT_EQ(e.notes.size(), qsizetype(std::size(never)));
    // Each of these rules produces one note, with the wording checked below.
    for (const QString& note : e.notes)
        EXPECT_TRUE(note.contains(QLatin1String("names no day that exists"))) << note.toStdString();
}

// A large calendar is parsed a few hundred events at a time: what it shows is
// what the same events read whole show, also where an override and its series
// fall in different batches and zones come from each calendar's own lines.
TEST(ExpandCalendar, LargeCalendarsReadInBatchesShowTheSame)
{
    // A fixed +05:30 zone: 09:00 there is 03:30 UTC, and 10:00 is 04:30.
    const QByteArray zone =
        "BEGIN:VTIMEZONE\nTZID:Own\nBEGIN:STANDARD\nDTSTART:19700101T000000\nTZOFFSETFROM:+0530\n"
        "TZOFFSETTO:+0530\nEND:STANDARD\nEND:VTIMEZONE\n";
    // The series carries a VALARM, a component nested inside the VEVENT, which a split into
    // batches has to keep inside its event.
    const QByteArray series =
        "BEGIN:VEVENT\nUID:series@test\nSUMMARY:Series\nDTSTART;TZID=Own:20270104T090000\n"
        "RRULE:FREQ=WEEKLY;COUNT=4\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT5M\nEND:VALARM\nEND:VEVENT\n";
    // The override sits after all the filler, far from its series, and moves the 11 January
    // instance to 10:00 on the 12th.
    const QByteArray moved = "BEGIN:VEVENT\nUID:series@test\nRECURRENCE-ID;TZID=Own:20270111T090000\n"
                             "SUMMARY:Moved\nDTSTART;TZID=Own:20270112T100000\nEND:VEVENT\n";
    // In the second calendar, whose X-WR-TIMEZONE is New York: 12:00 on 1 March 2027 is winter
    // time there, so 17:00 UTC.
    const QByteArray floating = "BEGIN:VEVENT\nUID:floating@test\nSUMMARY:Floating\nDTSTART:20270301T120000\nEND:VEVENT\n";
    // One-off events of another year between them, each some 500 bytes.
    QByteArray filler;
    // The 700 fillers all fall in 2030, so they add size and components but nothing to the 2027
    // result.
    for (int i = 0; i < 700; ++i)
        filler += event("SUMMARY:Filler " + QByteArray::number(i) + "\nDESCRIPTION:" + QByteArray(440, 'x') +
                        "\nDTSTART;VALUE=DATE:20300101");
    auto text = [&](const QByteArray& between) {
        // The filler goes into both calendars, so the large text holds 1400 extra components.
        return calendar(zone + series + between + moved) +
               calendar("X-WR-TIMEZONE:America/New_York\n" + between + floating);
    };
    const QByteArray large = text(filler);
    // Makes sure the filler has made the text larger than 512 KiB.
    ASSERT_GT(large.size(), 512 * 1024);
    const Expansion whole = ExpandCalendar(text(QByteArray()), 2027, fixedOffset(0), QStringLiteral("Z"), Qt::blue);
    const Expansion batched = ExpandCalendar(large, 2027, fixedOffset(0), QStringLiteral("Z"), Qt::blue);
    // The series gives 4, 18 and 25 January at 03:30, the moved instance 12 January at 04:30, and
    // the floating event 17:00 on 1 March.
    const QStringList expected{"2027-01-04 03:30", "2027-01-12 04:30", "2027-01-18 03:30", "2027-01-25 03:30",
                               "2027-03-01 17:00"};
    EXPECT_EQ(starts(whole), expected);
    EXPECT_EQ(starts(batched), expected);
    // The difference of exactly 1400 shows that every filler component in both calendars was
    // counted.
    EXPECT_EQ(batched.eventCount, whole.eventCount + 1400);
    ASSERT_EQ(batched.items.size(), 5U);
    EXPECT_EQ(batched.items[1].name, QStringLiteral("Moved"));

    // A text whose components do not pair up is read whole, as libical reads it.
    QByteArray unpaired = large;
    // Every closing END:VEVENT just before END:VCALENDAR is removed, in both calendars, so BEGIN
    // and END lines no longer pair up.
    unpaired.replace("END:VEVENT\r\nEND:VCALENDAR", "END:VCALENDAR");
    const Expansion lenient = ExpandCalendar(unpaired, 2027, fixedOffset(0), QStringLiteral("Z"), Qt::blue);
    EXPECT_TRUE(lenient.error.isEmpty()) << lenient.error.toStdString();
}

// Calendars as other programs write them: superseded versions, overrides
// named as a time on an all-day series, repeated instances, a calendar-wide
// zone for floating times, minute rules, an end before the start.
TEST(ExpandCalendar, CalendarsFromOtherProducers)
{
    // Unlike event(), this adds no UID, since these cases need several components to share one
    // UID.
    auto vevent = [](const QByteArray& lines) { return "BEGIN:VEVENT\n" + lines + "\nEND:VEVENT\n"; };
    QStringList everyTwentyMinutes;
    // Two days of 8 hours with 3 starts each give 48 expected entries, from 09:00 to 16:40 on 4
    // and 5 January.
    for (int day : {4, 5})
        for (int hour = 9; hour <= 16; ++hour)
            for (int minute : {0, 20, 40})
                everyTwentyMinutes << QStringLiteral("2027-01-%1 %2:%3 Tour")
                                          .arg(day, 2, 10, QLatin1Char('0'))
                                          .arg(hour, 2, 10, QLatin1Char('0'))
                                          .arg(minute, 2, 10, QLatin1Char('0'));
    // Worked examples: the all-day series with an override given as a time in a named zone keeps 9
    // and 23 April and moves the 16th to the 17th; in Brussels, 20:00 in January is 19:00 UTC and
    // 12:00 in July is 10:00 UTC, while the all-day Fair keeps its date.
    const ExpandCase cases[] = {
        {"only the highest SEQUENCE of a UID counts",
         vevent("UID:s@x\nSEQUENCE:1\nSUMMARY:Old\nDTSTART:20270301T090000Z\nRRULE:FREQ=DAILY;COUNT=3") +
             vevent("UID:s@x\nSEQUENCE:2\nSUMMARY:New\nDTSTART:20270301T090000Z\nRRULE:FREQ=DAILY;COUNT=3\n"
                    "EXDATE:20270302T090000Z"),
         2027, {"2027-03-01 09:00 New", "2027-03-03 09:00 New"}},
        {"the later version may come first in the file",
         vevent("UID:s@x\nSEQUENCE:5\nSUMMARY:New\nDTSTART:20270301T100000Z") +
             vevent("UID:s@x\nSEQUENCE:4\nSUMMARY:Old\nDTSTART:20270301T090000Z"),
         2027, {"2027-03-01 10:00 New"}},
        {"a cancelled later version hides the event",
         vevent("UID:s@x\nSEQUENCE:0\nSUMMARY:Meeting\nDTSTART:20270301T090000Z") +
             vevent("UID:s@x\nSEQUENCE:1\nSTATUS:CANCELLED\nSUMMARY:Meeting\nDTSTART:20270301T090000Z"),
         2027, {}},
        {"of one instance's overrides the latest counts, and a repeated one once",
         vevent("UID:o@x\nSUMMARY:Series\nDTSTART:20270301T090000Z\nRRULE:FREQ=DAILY;COUNT=3") +
             vevent("UID:o@x\nSEQUENCE:0\nRECURRENCE-ID:20270302T090000Z\nSUMMARY:Moved A\nDTSTART:20270302T100000Z") +
             vevent("UID:o@x\nSEQUENCE:1\nRECURRENCE-ID:20270302T090000Z\nSUMMARY:Moved B\nDTSTART:20270302T110000Z") +
             vevent("UID:o@x\nRECURRENCE-ID:20270303T090000Z\nSUMMARY:Twice\nDTSTART:20270303T120000Z") +
             vevent("UID:o@x\nRECURRENCE-ID:20270303T090000Z\nSUMMARY:Twice\nDTSTART:20270303T120000Z"),
         2027, {"2027-03-01 09:00 Series", "2027-03-02 11:00 Moved B", "2027-03-03 12:00 Twice"}},
        {"an all-day series' override named as a time in a zone",
         vevent("UID:a@x\nSUMMARY:Bins\nDTSTART;VALUE=DATE:20200409\nRRULE:FREQ=WEEKLY;COUNT=3") +
             vevent("UID:a@x\nRECURRENCE-ID;TZID=GMT Standard Time:20200416T000000\nSUMMARY:Bins late\n"
                    "DTSTART;VALUE=DATE:20200417"),
         2020, {"2020-04-09 Bins", "2020-04-17 Bins late", "2020-04-23 Bins"}},
        {"an all-day series' override and date left out named as UTC times",
         vevent("UID:a@x\nSUMMARY:Gym\nDTSTART;VALUE=DATE:20200914\nRRULE:FREQ=WEEKLY;COUNT=3\n"
                "EXDATE:20200914T000000Z") +
             vevent("UID:a@x\nRECURRENCE-ID:20200921T000000Z\nSUMMARY:Gym moved\nDTSTART;VALUE=DATE:20200922"),
         2020, {"2020-09-22 Gym moved", "2020-09-28 Gym"}},
        {"an RDATE equal to DTSTART, to a rule's instance or to another RDATE adds nothing",
         vevent("UID:r@x\nSUMMARY:R\nDTSTART:20270105T100000Z\nRRULE:FREQ=DAILY;COUNT=2\n"
                "RDATE:20270105T100000Z,20270106T100000Z,20270110T100000Z\nRDATE:20270110T100000Z"),
         2027, {"2027-01-05 10:00 R", "2027-01-06 10:00 R", "2027-01-10 10:00 R"}},
        {"floating times in a calendar that names its zone",
         "X-WR-TIMEZONE:Europe/Brussels\n" +
             vevent("UID:f@x\nSUMMARY:Concert\nDTSTART:20270115T200000\nDTEND:20270115T220000") +
             vevent("UID:g@x\nSUMMARY:Fair\nDTSTART;VALUE=DATE:20270710") +
             vevent("UID:h@x\nSUMMARY:Talk\nDTSTART:20270710T120000\nRRULE:FREQ=DAILY;COUNT=2"),
         2027, {"2027-01-15 19:00 Concert", "2027-07-10 Fair", "2027-07-10 10:00 Talk", "2027-07-11 10:00 Talk"}},
        {"a minute rule within hours", vevent("UID:m@x\nSUMMARY:Tour\nDTSTART:20270104T090000Z\n"
                                             "RRULE:FREQ=MINUTELY;INTERVAL=20;BYHOUR=9,10,11,12,13,14,15,16;"
                                             "UNTIL=20270105T235959Z"),
         2027, everyTwentyMinutes},
        {"UNTIL before DTSTART: the start alone",
         vevent("UID:u@x\nSUMMARY:U\nDTSTART:20270310T090000Z\nRRULE:FREQ=WEEKLY;UNTIL=20270101T000000Z") +
             vevent("UID:v@x\nSUMMARY:V\nDTSTART:20270311T090000Z\n"
                    "RRULE:FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=1;UNTIL=20270101T000000Z"),
         2027, {"2027-03-10 09:00 U", "2027-03-11 09:00 V"}},
    };
    for (const ExpandCase& c : cases) {
        // Wrapped and expanded exactly like the earlier table, but compared with each occurrence's
        // name appended, since several cases depend on which version's summary wins.
        const Expansion e = ExpandCalendar(calendar(c.events), c.year, fixedOffset(0), QStringLiteral("Cal"), Qt::red);
        EXPECT_TRUE(e.error.isEmpty()) << c.what << ": " << e.error.toStdString();
        QStringList named;
        for (const SubscribedOccurrence& o : e.items)
            named << o.date.toString(Qt::ISODate) + (o.time ? o.time->toString(QStringLiteral(" HH:mm")) : QString()) +
                         QLatin1Char(' ') + o.name;
        EXPECT_EQ(named, c.expected) << c.what;
        // None of these producer quirks may make a note, unlike the bounded and impossible rules
        // above.
        EXPECT_TRUE(e.notes.isEmpty()) << c.what << ": " << e.notes.join(QLatin1Char('\n')).toStdString();
    }
}

// ---- the list ---------------------------------------------------------------

TEST(SubscriptionList, KeepsEntriesAndRefusesBadOnes)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    QString message;
    // An https address and an absolute file path are both accepted.
    ASSERT_TRUE(add(folder, QStringLiteral("Work"), QStringLiteral("https://example.org/work.ics"), &message))
        << message.toStdString();
    ASSERT_TRUE(add(folder, QStringLiteral("Family"), QStringLiteral("/home/user/family.ics")));
    // A name differing only in case is refused, and the message quotes the name as already stored,
    // "Work".
    EXPECT_FALSE(add(folder, QStringLiteral("work"), QStringLiteral("/x.ics"), &message));
    EXPECT_EQ(message, QStringLiteral("There is already a calendar named \"Work\"."));
    // A relative path and an ftp address are refused as sources.
    EXPECT_FALSE(add(folder, QStringLiteral("Rel"), QStringLiteral("relative/x.ics"), &message));
    EXPECT_FALSE(add(folder, QStringLiteral("Ftp"), QStringLiteral("ftp://example.org/x.ics"), &message));

    // Only the two accepted entries were stored, in the order they were added.
    const SubscriptionList list = SubscriptionList::Read(folder);
    ASSERT_EQ(list.items().size(), 2U);
    // Lookup by name ignores case, so "WORK" finds "Work".
    const Subscription* work = list.find(QStringLiteral("WORK"));
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->kind(), SubscriptionKind::Address);
    EXPECT_EQ(work->colour, QColor(0x80, 0, 0));
    // Entries added without a refresh interval get kDefaultRefreshMinutes.
    EXPECT_EQ(work->refreshMinutes, kDefaultRefreshMinutes);
    EXPECT_EQ(list.find(QStringLiteral("Family"))->kind(), SubscriptionKind::File);
    // A webcal address is fetched as https with the same host and path.
    EXPECT_EQ(FetchAddress(QStringLiteral("webcal://example.org/a.ics")), QStringLiteral("https://example.org/a.ics"));
}

TEST(SubscriptionList, DamagedFileIsReadLenientlyAndNeverReplacedWhenUnreadable)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Data/Calendars.ini");
    // Three sections: the first has a bad colour and a negative interval, the second has no Name,
    // and the third repeats the first's name in another case, followed by stray non-UTF-8 bytes.
    writeFile(path, "[Calendar 1]\nName=Good\nSource=/a.ics\nColour=nonsense\nRefreshMinutes=-5\n"
                    "[Calendar 2]\nSource=/b.ics\n[Calendar 3]\nName=good\nSource=/c.ics\n\xff\xfe garbage\n");
    QString message;
    const SubscriptionList list = SubscriptionList::Read(dir.path(), &message);
    // Only the first section survives, with its colour replaced by a valid one and its interval by
    // the default.
    ASSERT_EQ(list.items().size(), 1U);
    EXPECT_TRUE(list.items()[0].colour.isValid());
    EXPECT_EQ(list.items()[0].refreshMinutes, kDefaultRefreshMinutes);
    // The message counts the two sections that were not taken.
    EXPECT_TRUE(message.contains(QStringLiteral("2 entries"))) << message.toStdString();

    // A list that cannot be read (here: a folder in its place) is not overwritten.
    QTemporaryDir other;
    // A folder stands at the list's path, so the list cannot be read as a file.
    QDir().mkpath(other.path() + QStringLiteral("/Data/Calendars.ini"));
    // Apply refuses rather than writing a new list over something it could not read, and the
    // folder stays.
    EXPECT_FALSE(add(other.path(), QStringLiteral("New"), QStringLiteral("/n.ics"), &message));
    EXPECT_TRUE(QFileInfo(other.path() + QStringLiteral("/Data/Calendars.ini")).isDir());

    // Nor is one whose text holds no calendar section at all (bytes of
    // something else in its place); an empty file is an empty list.
    QTemporaryDir garbled;
    const QString garbledPath = garbled.path() + QStringLiteral("/Data/Calendars.ini");
    // Bytes with no section header at all: reading gives an empty list with a message, and an add
    // must not replace them.
    const QByteArray noise("\x89PNG\r\n\x1a\n\x01\x02 not a list = at all\n");
    writeFile(garbledPath, noise);
    EXPECT_TRUE(SubscriptionList::Read(garbled.path(), &message).items().empty());
    EXPECT_FALSE(message.isEmpty());
    EXPECT_FALSE(add(garbled.path(), QStringLiteral("New"), QStringLiteral("/n.ics"), &message));
    QFile kept(garbledPath);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The file still holds exactly the bytes it had, with nothing added.
    EXPECT_EQ(kept.readAll(), noise);
    // A text of only blank lines and a ; comment counts as an empty list, so an add to it
    // succeeds.
    writeFile(garbledPath, "\n; a comment\n\n");
    EXPECT_TRUE(add(garbled.path(), QStringLiteral("New"), QStringLiteral("/n.ics"), &message)) << message.toStdString();
}

TEST(SubscriptionList, TwoWritersKeepEachOthersEntries)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    QDir().mkpath(folder + QStringLiteral("/Data"));
    // Each thread adds this many entries with distinct names, so the final count reveals any lost
    // update.
    constexpr int kEach = 15;
    auto writer = [&](const QString& prefix) {
        // Each add reads, changes and writes the list through Apply while the other thread does
        // the same.
        for (int i = 0; i < kEach; ++i)
            EXPECT_TRUE(add(folder, prefix + QString::number(i), QStringLiteral("/x%1.ics").arg(i)));
    };
    std::thread a(writer, QStringLiteral("A"));
    std::thread b(writer, QStringLiteral("B"));
    a.join();
    b.join();
    // Thirty entries means neither writer's changes were lost to the other's.
    EXPECT_EQ(SubscriptionList::Read(folder).items().size(), size_t(2 * kEach));
}

// ---- files, folders, the year cache -----------------------------------------

TEST(SubscribedCalendars, FileAndVdirFolderAreShownByDay)
{
    // Makes sure one QCoreApplication exists before the calendars are built.
    app();
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString file = folder + QStringLiteral("/family.ics");
    // Dentist at 09:00 UTC is 10:00 at the +01:00 home; the Holiday runs 9 to 11 March.
    writeFile(file, calendar(event("SUMMARY:Dentist\nDTSTART:20270310T090000Z\nDTEND:20270310T093000Z") +
                             event("SUMMARY:Holiday\nDTSTART;VALUE=DATE:20270309\nDTEND;VALUE=DATE:20270312")));
    const QString vdir = folder + QStringLiteral("/work");
    // A folder calendar: each .ics file in it is read, and hidden files and other extensions are
    // left out without a note.
    writeFile(vdir + QStringLiteral("/a.ics"), calendar(event("SUMMARY:Review\nDTSTART:20270310T080000Z")));
    writeFile(vdir + QStringLiteral("/b.ics"), calendar(event("SUMMARY:Lunch\nDTSTART:20270310T120000Z")));
    // Lunch at 12:00 UTC shows as 13:00; the hidden file's 13:00 UTC event would show as 14:00 and
    // must not appear.
    writeFile(vdir + QStringLiteral("/.hidden.ics"), calendar(event("SUMMARY:State\nDTSTART:20270310T130000Z")));
    writeFile(vdir + QStringLiteral("/notes.txt"), "not a calendar");
    writeFile(vdir + QStringLiteral("/broken.ics"), "<html></html>");
    // Cut short (a full disk, a copy stopped halfway): read before b.ics, it
    // must not swallow it.
    writeFile(vdir + QStringLiteral("/a-cut.ics"), calendar(event("SUMMARY:Cut\nDTSTART:20270310T070000Z")).left(60));
    ASSERT_TRUE(add(folder, QStringLiteral("Family"), file));
    ASSERT_TRUE(add(folder, QStringLiteral("Work"), vdir));
    // The same file under a third name, switched off below, so Dentist appearing once shows that
    // an off calendar is not read.
    ASSERT_TRUE(add(folder, QStringLiteral("Off"), file));
    ASSERT_TRUE(SubscriptionList::Apply(
        folder,
        [](std::vector<Subscription>& list, QString*) {
            // Edits the last entry, "Off", and writes the list back.
            list.back().on = false;
            return true;
        },
        nullptr));

    // Read at construction, with home one hour east of UTC.
    SubscribedCalendars calendars(folder, fixedOffset(3600));
    QStringList lines;
    for (const SubscribedOccurrence& o : calendars.onDay(QDate(2027, 3, 10)))
        lines << (o.time ? o.time->toString(QStringLiteral("HH:mm ")) : QStringLiteral("all day ")) + o.name + " / " +
                     o.calendar;
    // The all-day Holiday sorts before timed occurrences, and the timed ones are in time order
    // across both calendars.
    EXPECT_EQ(lines, (QStringList{"all day Holiday / Family", "09:00 Review / Work", "10:00 Dentist / Family",
                                  "13:00 Lunch / Work"}));
    // 9 March is inside the range, so the Holiday starting on it is the single occurrence found.
    EXPECT_EQ(calendars.between(QDate(2027, 3, 1), QDate(2027, 3, 9)).size(), 1U);
    // Four occurrences in 2027: the Holiday counts once although it covers three days.
    EXPECT_EQ(calendars.year(2027).size(), 4U);
    EXPECT_TRUE(calendars.year(2026).empty());
    // The notes name only the two .ics files that failed; notes.txt and .hidden.ics get none.
    EXPECT_EQ(calendars.notes(2027),
              (QStringList{"Calendar \"Work\": skipped a-cut.ics: not an iCalendar file: it is cut short: it does not "
                           "end with END:VCALENDAR",
                           "Calendar \"Work\": skipped broken.ics: not an iCalendar file: it does not begin with "
                           "BEGIN:VCALENDAR"}));
}

// Read in the background: nothing (or what was read before) is shown until
// the worker is done; then its years are there at once, and a read that a
// later one supersedes is never taken.
TEST(SubscribedCalendars, BackgroundReadTakesOverWhenDone)
{
    app();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("family.ics"));
    writeFile(file, calendar(event("SUMMARY:Dentist\nDTSTART:20270310T090000Z")));
    ASSERT_TRUE(add(dir.path(), QStringLiteral("Family"), file));

    // With readNow false nothing is read at construction, so the day is empty until a background
    // read finishes.
    SubscribedCalendars calendars(dir.path(), fixedOffset(0), /*readNow=*/false);
    EXPECT_TRUE(calendars.onDay(QDate(2027, 3, 10)).empty());
    // Starts a read of the given years, runs an event loop until its callback quits it, and
    // returns how often the callback ran.
    auto waitReady = [&calendars](std::vector<int> years) {
        int calls = 0;
        QEventLoop loop;
        calendars.reloadInBackground(
            [&] {
                ++calls;
                loop.quit();
            },
            std::move(years));
        // loading() is true as soon as a read has been started and false again once the loop has
        // ended.
        EXPECT_TRUE(calendars.loading());
        // A 20-second timer ends the loop if the callback never comes, so the test fails instead
        // of hanging.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_FALSE(calendars.loading());
        return calls;
    };
    EXPECT_EQ(waitReady({2027}), 1);
    ASSERT_EQ(calendars.onDay(QDate(2027, 3, 10)).size(), 1U);

    // Changed on disk: the old occurrence shows while the new is read.
    writeFile(file, calendar(event("SUMMARY:Dentist moved\nDTSTART:20270311T090000Z")));
    int superseded = 0;
    // This first read is superseded by the one waitReady starts, so its callback must never run.
    calendars.reloadInBackground([&superseded] { ++superseded; }, {2027});
    // While the new read runs, the occurrence already read is still shown.
    EXPECT_EQ(calendars.onDay(QDate(2027, 3, 10)).size(), 1U);
    // Only the second read's callback ran, and after it the occurrence moved from the 10th to the
    // 11th under its new name.
    EXPECT_EQ(waitReady({2027}), 1);
    EXPECT_EQ(superseded, 0);
    EXPECT_TRUE(calendars.onDay(QDate(2027, 3, 10)).empty());
    ASSERT_EQ(calendars.onDay(QDate(2027, 3, 11)).size(), 1U);
    EXPECT_EQ(calendars.onDay(QDate(2027, 3, 11)).front().name, QStringLiteral("Dentist moved"));

    // Gone before its worker is done: the worker is waited for, nothing is called.
    {
        // Destroyed at the end of this block while its read may still be running.
        SubscribedCalendars leaving(dir.path(), fixedOffset(0), false);
        leaving.reloadInBackground([] { ADD_FAILURE() << "called after the end"; }, {2027});
    }
    // Delivers any queued events, so a callback that came late would be called here and fail the
    // test.
    QCoreApplication::processEvents();
}

TEST(SubscribedCalendars, HostileSourcesLeaveTheOthersWhole)
{
    app();
    QTemporaryDir dir;
    const QString folder = dir.path();
    writeFile(folder + QStringLiteral("/good.ics"),
              calendar(event("SUMMARY:Dentist\nDTSTART:20270310T090000Z") +
                       event("SUMMARY:Weekly\nDTSTART:20270101T120000Z\nRRULE:FREQ=WEEKLY")));
    // The flood rule is capped; its first occurrences fall within the early hours of 1 January.
    writeFile(folder + QStringLiteral("/flood.ics"),
              calendar(event("SUMMARY:Tick\nDTSTART:20270101T000000Z\nRRULE:FREQ=SECONDLY;COUNT=2147483647")));
    // 100000 unclosed BEGIN lines and no END at all; this calendar must fail alone.
    writeFile(folder + QStringLiteral("/nest.ics"), "BEGIN:VCALENDAR\r\n" + QByteArray("BEGIN:X\r\n").repeated(100000));
    ASSERT_TRUE(add(folder, QStringLiteral("Flood"), folder + QStringLiteral("/flood.ics")));
    ASSERT_TRUE(add(folder, QStringLiteral("Good"), folder + QStringLiteral("/good.ics")));
    ASSERT_TRUE(add(folder, QStringLiteral("Nest"), folder + QStringLiteral("/nest.ics")));

    SubscribedCalendars calendars(folder, fixedOffset(0));
    const std::vector<SubscribedOccurrence>& year = calendars.year(2027);
    // The weekly rule starts on Friday 1 January 2027, and that year has 53 Fridays, so Good gives
    // 1 + 53 occurrences.
    EXPECT_EQ(std::count_if(year.begin(), year.end(), [](const SubscribedOccurrence& o) { return o.calendar == "Good"; }),
              1 + 53);
    // The capped flood plus Good's 54; the nested calendar adds nothing.
    EXPECT_EQ(year.size(), size_t(kMaxOccurrencesPerYear) + 54);
    // 10 March is a Wednesday and lies past the flood's hours, so only the Dentist falls on it.
    const std::vector<SubscribedOccurrence> day = calendars.onDay(QDate(2027, 3, 10));
    ASSERT_EQ(day.size(), 1U);
    EXPECT_EQ(day[0].name, QStringLiteral("Dentist"));
    const QStringList notes = calendars.notes(2027);
    // The cap is reported as a note, not as an error that hides the calendar.
    EXPECT_TRUE(notes.contains(
        QStringLiteral("Calendar \"Flood\" has more than 10000 occurrences in 2027; only the first are shown.")))
        << notes.join('\n').toStdString();
    // Only the start of the nested calendar's note is checked; the rest is the reason the reader
    // gives.
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](const QString& n) {
        return n.startsWith(QStringLiteral("Calendar \"Nest\" could not be read: "));
    })) << notes.join('\n').toStdString();
}

TEST(SubscriptionRefresher, FileRefreshRecordsStatusAndKeepsCountOnFailure)
{
    app();
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString file = folder + QStringLiteral("/c.ics");
    writeFile(file, calendar(event("SUMMARY:A\nDTSTART:20270310T090000Z") + event("SUMMARY:B\nDTSTART:20270311T090000Z")));
    ASSERT_TRUE(add(folder, QStringLiteral("C"), file));

    const QDateTime at(QDate(2027, 1, 2), QTime(3, 4, 5), Qt::UTC);
    // A fixed clock, so the recorded lastRefresh can be compared exactly.
    platform::FixedClock clock(at);
    SubscriptionRefresher refresher(folder, clock);
    // Each refreshed signal is kept as name, ok, changed and error.
    std::vector<std::tuple<QString, bool, bool, QString>> seen;
    QObject::connect(&refresher, &SubscriptionRefresher::refreshed,
                     [&](const QString& n, bool ok, bool changed, const QString& error) {
                         seen.emplace_back(n, ok, changed, error);
                     });
    refresher.refreshNow();
    // Blocks until the refresh started above is done, so its signal and stored status can be
    // checked at once.
    refresher.waitForAll();
    ASSERT_EQ(seen.size(), 1U);
    // The first refresh succeeds and counts as a change, since nothing had been read before.
    EXPECT_TRUE(std::get<1>(seen[0]));
    EXPECT_TRUE(std::get<2>(seen[0]));
    // The status is read back from the stored list, not taken from the signal.
    Subscription s = SubscriptionList::Read(folder).items().at(0);
    EXPECT_EQ(s.eventCount, 2);
    EXPECT_EQ(s.lastRefresh, at);
    EXPECT_TRUE(s.lastError.isEmpty());

    // The file turns into something else: refused, the last good status stays.
    writeFile(file, "<html>moved</html>");
    // The clock moves a day on, so an overwritten lastRefresh would show.
    clock.set(at.addDays(1));
    // The lower-case name still finds the entry stored as "C".
    refresher.refreshNow(QStringLiteral("c"));
    refresher.waitForAll();
    ASSERT_EQ(seen.size(), 2U);
    // The failure is reported, but the event count and last refresh time keep the values of the
    // last good read.
    EXPECT_FALSE(std::get<1>(seen[1]));
    s = SubscriptionList::Read(folder).items().at(0);
    EXPECT_EQ(s.eventCount, 2);
    EXPECT_EQ(s.lastRefresh, at);
    // Only lastError changes, and it gives the reason the file was refused.
    EXPECT_TRUE(s.lastError.contains(QStringLiteral("not an iCalendar file"))) << s.lastError.toStdString();
}

// Another program adds an event to a folder calendar that is on (the command
// line, a sync tool): once the minute's look has started watching, it is read
// again by itself and reported changed.
TEST(SubscriptionRefresher, AFolderChangedByAnotherProgramIsReadAgain)
{
    app();
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString vdir = folder + QStringLiteral("/mine");
    writeFile(vdir + QStringLiteral("/a.ics"), calendar(event("SUMMARY:A\nDTSTART:20270310T090000Z")));
    ASSERT_TRUE(add(folder, QStringLiteral("Mine"), vdir));
    // The refresher here is driven by refreshDue with this clock's time rather than by refreshNow.
    platform::FixedClock clock(QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5), Qt::UTC));
    SubscriptionRefresher refresher(folder, clock);
    QStringList changed;
    // Only a successful refresh that reports a change records the calendar's name.
    QObject::connect(&refresher, &SubscriptionRefresher::refreshed,
                     [&](const QString& n, bool ok, bool c, const QString&) {
                         if (ok && c)
                             changed << n;
                     });
    // Runs the due refreshes for this time, after which the folder is watched.
    refresher.refreshDue(clock.now());
    // Written by the test as another program would, after watching has begun.
    writeFile(vdir + QStringLiteral("/b.ics"), calendar(event("SUMMARY:B\nDTSTART:20270311T090000Z")));
    QElapsedTimer waited;
    waited.start();
    // Processes events in 50 ms slices for up to 10 seconds, stopping at the first reported
    // change.
    while (changed.isEmpty() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Exactly one changed refresh of "Mine" is expected by the time the loop stops.
    EXPECT_EQ(changed, QStringList{"Mine"});
}

} // namespace
} // namespace events
