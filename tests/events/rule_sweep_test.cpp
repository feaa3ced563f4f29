// The hand-written walk of the common repeat rules against libical's own
// recurrence iterator: the same rules, expanded year by year over decades,
// must give the same instances.

#include "events/simple_rules.h"
#include "events/subscriptions.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <cstring>

#include <libical/ical.h>

namespace events {
namespace {

constexpr int kFirstYear = 1990;
constexpr int kLastYear = 2040;

struct SweepRule {
    const char* what;
    const char* zone;    // "" for a floating or UTC time or a date
    const char* dtstart; // the value as written
    const char* rrule;
};

// Instances in UTC ("YYYY-MM-DD HH:MM"), a floating time as written, a date alone.
QString instanceText(const QDate& date, const std::optional<QTime>& time)
{
    return date.toString(Qt::ISODate) + (time ? time->toString(QStringLiteral(" HH:mm")) : QString());
}

// The UTC moment of a zone's clock reading (`wall`, written as UTC) as RFC 5545
// reads it: a repeated reading is its first occurrence, a skipped one takes
// the offset before the change.
QDateTime rfcUtc(const QTimeZone& zone, const QDateTime& wall)
{
    const int before = zone.offsetFromUtc(wall.addDays(-1));
    const int after = zone.offsetFromUtc(wall.addDays(1));
    for (const int offset : {before, after})
        if (zone.offsetFromUtc(wall.addSecs(-offset)) == offset)
            return wall.addSecs(-offset);
    return wall.addSecs(-before);
}

// Every instance of the rule in [kFirstYear, kLastYear], by libical's iterator.
QStringList iteratorInstances(const SweepRule& r, int firstYear = kFirstYear, int lastYear = kLastYear)
{
    icaltimetype start = icaltime_from_string(r.dtstart);
    icalrecurrencetype rule = icalrecurrencetype_from_string(r.rrule);
    const bool zoned = *r.zone != '\0';
    icaltimetype until = icaltime_null_time();
    if (zoned) {
        // The iterator compares UNTIL with clock readings; a zone's UNTIL is
        // a UTC moment, compared here after the conversion.
        until = rule.until;
        rule.until = icaltime_null_time();
    }
    const QTimeZone zone(r.zone);
    QStringList out;
    icalrecur_iterator* it = icalrecur_iterator_new(rule, start);
    if (!it)
        return {QStringLiteral("no iterator")};
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(it)) {
        const QDate date(t.year, t.month, t.day);
        if (date.year() > lastYear + 1)
            break;
        if (t.is_date) {
            if (date.year() >= firstYear && date.year() <= lastYear)
                out << instanceText(date, std::nullopt);
            continue;
        }
        QDateTime at(date, QTime(t.hour, t.minute, t.second), Qt::UTC);
        if (zoned) {
            at = rfcUtc(zone, at);
            if (!icaltime_is_null_time(until) &&
                at > QDateTime(QDate(until.year, until.month, until.day),
                               QTime(until.hour, until.minute, until.second), Qt::UTC))
                break;
        }
        if (at.date().year() >= firstYear && at.date().year() <= lastYear)
            out << instanceText(at.date(), at.time());
    }
    icalrecur_iterator_free(it);
    return out;
}

// Expands the rule year by year as a subscribed calendar and compares every
// instance with libical's iterator.
void expectSameAsLibical(const SweepRule& r, int firstYear = kFirstYear, int lastYear = kLastYear)
{
    QByteArray start = QByteArray("DTSTART") + (*r.zone ? QByteArray(";TZID=") + r.zone : QByteArray()) +
                       (std::strlen(r.dtstart) == 8 ? ";VALUE=DATE:" : ":") + r.dtstart;
    const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:sweep@test\r\n"
                            "SUMMARY:Sweep\r\n" + start + "\r\nRRULE:" + r.rrule +
                            "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const std::shared_ptr<const ParsedCalendar> parsed = ParsedCalendar::parse(text);
    ASSERT_TRUE(parsed->error().isEmpty()) << parsed->error().toStdString();
    const ToHomeTime utc = [](const QDateTime& t) { return t.toUTC(); };
    QStringList walked;
    for (int year = firstYear; year <= lastYear; ++year) {
        const Expansion e = parsed->expand(year, utc, QStringLiteral("Sweep"), Qt::blue);
        EXPECT_TRUE(e.notes.isEmpty()) << e.notes.join(QLatin1Char('\n')).toStdString();
        for (const SubscribedOccurrence& o : e.items)
            walked << instanceText(o.date, o.time);
    }

    const QStringList expected = iteratorInstances(r, firstYear, lastYear);
    ASSERT_FALSE(expected.isEmpty());
    const qsizetype common = std::min(walked.size(), expected.size());
    qsizetype i = 0;
    while (i < common && walked[i] == expected[i])
        ++i;
    EXPECT_EQ(walked.size(), expected.size());
    if (i < common)
        ADD_FAILURE() << "instance " << i << ": walked " << walked[i].toStdString() << ", libical "
                      << expected[i].toStdString();
}

TEST(RuleSweep, SimpleRulesAgreeWithLibicalForDecades)
{
    const SweepRule rules[] = {
        {"daily, floating", "", "19900101T090000", "FREQ=DAILY"},
        {"every third day, all-day, begun before the years swept", "", "19750105", "FREQ=DAILY;INTERVAL=3"},
        {"daily at 02:30 in New York (skipped each spring)", "America/New_York", "19891231T023000", "FREQ=DAILY"},
        {"daily at 01:30 in New York (repeated each autumn), until a UTC moment", "America/New_York",
         "19900101T013000", "FREQ=DAILY;UNTIL=20301103T063000Z"},
        {"every seventh day at 02:30 in Sydney, counted", "Australia/Sydney", "19900101T023000",
         "FREQ=DAILY;INTERVAL=7;COUNT=2000"},
        {"weekly on three weekdays, UTC", "", "19900103T180000Z", "FREQ=WEEKLY;BYDAY=MO,WE,FR"},
        {"fortnightly on Tuesday and Sunday, weeks from Sunday", "", "19760106", "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,SU;WKST=SU"},
        {"fortnightly on Tuesday and Sunday, weeks from Monday", "", "19760106", "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,SU"},
        {"weekly, counted, in London", "Europe/London", "19950326T003000", "FREQ=WEEKLY;COUNT=1500"},
        {"weekends until a date", "", "19900106", "FREQ=WEEKLY;BYDAY=SA,SU;UNTIL=20200101"},
        {"monthly on the 31st (short months have none)", "", "19900131", "FREQ=MONTHLY"},
        {"monthly on the 1st, 15th and last day in New York", "America/New_York", "19900101T080000",
         "FREQ=MONTHLY;BYMONTHDAY=1,15,-1"},
        {"every other month on the last Friday, floating", "", "19900126T170000", "FREQ=MONTHLY;INTERVAL=2;BYDAY=-1FR"},
        {"second and fourth Tuesday, counted", "", "19900109T120000Z", "FREQ=MONTHLY;BYDAY=2TU,4TU;COUNT=900"},
        {"every Monday of every third month", "", "19800107", "FREQ=MONTHLY;INTERVAL=3;BYDAY=MO"},
        {"yearly on 29 February", "", "19920229", "FREQ=YEARLY"},
        {"fourth Thursday of November", "", "19901122", "FREQ=YEARLY;BYMONTH=11;BYDAY=4TH"},
        {"last Sunday of March and October at 01:00 in Berlin", "Europe/Berlin", "19900325T010000",
         "FREQ=YEARLY;BYMONTH=3,10;BYDAY=-1SU"},
        {"first and last day of January and July, every other year, until", "", "19900101T060000Z",
         "FREQ=YEARLY;INTERVAL=2;BYMONTH=1,7;BYMONTHDAY=1,-1;UNTIL=20251231T235959Z"},
        {"yearly on a month day of the first month", "", "19900213T100000", "FREQ=YEARLY;BYMONTHDAY=13;COUNT=40"},
        {"yearly in a named month", "", "19900210", "FREQ=YEARLY;BYMONTH=2"},
        {"every fourth year until a date", "", "19880704", "FREQ=YEARLY;INTERVAL=4;UNTIL=20330101"},
    };
    for (const SweepRule& r : rules) {
        SCOPED_TRACE(r.what);
        const icalrecurrencetype rule = icalrecurrencetype_from_string(r.rrule);
        ASSERT_TRUE(IsSimpleRule(rule)) << "the rule would not take the hand-written walk";
        expectSameAsLibical(r);
    }
}

// Rules whose weekday positions and days meet only now and then are left to
// libical: the check that passes over rules no date meets must let them
// through, and what they give is libical's.
TEST(RuleSweep, RarelyMetRulesAreLeftToLibical)
{
    const SweepRule rules[] = {
        {"a fifth Monday on the 29th", "", "19900129", "FREQ=MONTHLY;BYDAY=5MO;BYMONTHDAY=29,30,31"},
        {"the last Sunday on the last day of the year", "", "19901230T100000Z", "FREQ=YEARLY;BYDAY=-1SU;BYYEARDAY=-1,-2"},
        {"Friday the 13th in February", "", "19980213", "FREQ=YEARLY;BYMONTH=2;BYDAY=FR;BYMONTHDAY=13"},
        {"the first Monday that is the first of June", "", "19920601", "FREQ=YEARLY;BYMONTH=6;BYDAY=1MO;BYMONTHDAY=1"},
        {"the second-last Sunday of a leap February", "Europe/Berlin", "20040222T120000",
         "FREQ=MONTHLY;BYMONTH=2;BYDAY=-2SU;BYMONTHDAY=22,23"},
    };
    for (const SweepRule& r : rules) {
        SCOPED_TRACE(r.what);
        ASSERT_FALSE(IsSimpleRule(icalrecurrencetype_from_string(r.rrule)));
        expectSameAsLibical(r);
    }
}

// Rules by the hour within limits are walked by hand too (libical steps
// through every hour between two instances): two years of them, as libical
// gives them.
TEST(RuleSweep, HourRulesWithinLimitsAgreeWithLibical)
{
    const SweepRule rules[] = {
        {"hourly on Mondays at 9, 10 and 14, floating", "", "20260105T090000", "FREQ=HOURLY;BYDAY=MO;BYHOUR=9,10,14"},
        {"every fifth hour on weekends", "", "20260103T070000Z", "FREQ=HOURLY;INTERVAL=5;BYDAY=SA,SU"},
        {"hourly at :15 and :45 on the 1st, UTC", "", "20260101T001500Z", "FREQ=HOURLY;BYMONTHDAY=1;BYMINUTE=15,45"},
        {"every third hour in February in Berlin, counted", "Europe/Berlin", "20260201T020000",
         "FREQ=HOURLY;INTERVAL=3;BYMONTH=2,3;COUNT=480"},
    };
    for (const SweepRule& r : rules) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(IsSubDailyRule(icalrecurrencetype_from_string(r.rrule)));
        expectSameAsLibical(r, 2026, 2027);
    }
}

} // namespace
} // namespace events
