// Subscribed calendars: a source of 5,000 events, 500 of them repeating
// (weekly with a date left out, monthly on the last Friday, every thirty
// days, yearly), in three zones and all-day: some 8,000 occurrences a year,
// under the bound of 10,000. Targets: a year expanded in under 50 ms from the read
// calendar; the lines of a day from the expanded year in under 1 ms. For
// comparison, reading and expanding the text together.

#include "events/subscriptions.h"
#include "worldtime/home_time.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Builds a calendar text of 5,000 events with CRLF line ends. Every tenth event (i % 10 == 0)
// repeats. Of the rest, those with i % 3 == 0 are all-day and the others are timed in a zone.
// Event dates run through 2027 by i % 365, so i = 400 falls on day 35, 5 February 2027.
QByteArray bigCalendar()
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n";
    const char* zones[] = {"Europe/Berlin", "America/New_York", "Europe/London"};
    for (int i = 0; i < 5000; ++i) {
        const QDate day = QDate(2027, 1, 1).addDays(i % 365);
        const QByteArray date = day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        text += "BEGIN:VEVENT\r\nUID:" + QByteArray::number(i) + "@bench\r\nSUMMARY:Event " + QByteArray::number(i) + "\r\n";
        if (i % 10 == 0) {
            // The 500 repeating ones, begun the year before.
            const QByteArray start = QDate(2026, 1 + i % 12, 1 + i % 28).toString(QStringLiteral("yyyyMMdd")).toLatin1();
            // The repeating start is month 1 + i % 12, day 1 + i % 28 of 2026, at 09:30 in zone i
            // % 3, for one hour. For example, i = 130 starts on 19 November 2026 in New York.
            text += "DTSTART;TZID=" + QByteArray(zones[i % 3]) + ":" + start + "T093000\r\nDURATION:PT1H\r\n";
            // The kind comes from i / 10 % 25, so each block of 250 events has 2 weekly, 5
            // monthly, 1 thirty-day and 17 yearly series. For example, i = 70 gives 7, the
            // every-30-days rule that stops after 20 occurrences.
            switch (i / 10 % 25) {
            case 0:
            case 1:
                // The EXDATE names the DTSTART value itself, so the series' first instance is
                // taken out.
                text += "RRULE:FREQ=WEEKLY;BYDAY=TU\r\nEXDATE;TZID=" + QByteArray(zones[i % 3]) + ":" + start +
                        "T093000\r\n";
                break;
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
                text += "RRULE:FREQ=MONTHLY;BYDAY=-1FR\r\n";
                break;
            case 7:
                text += "RRULE:FREQ=DAILY;INTERVAL=30;COUNT=20\r\n";
                break;
            default:
                text += "RRULE:FREQ=YEARLY\r\n";
                break;
            }
        } else if (i % 3 == 0) {
            // In this branch i % 3 is 0, so 1 + i % 3 is 1 and DTEND is the next day. The
            // date-valued end is exclusive, which makes each of these a one-day event.
            text += "DTSTART;VALUE=DATE:" + date + "\r\nDTEND;VALUE=DATE:" +
                    day.addDays(1 + i % 3).toString(QStringLiteral("yyyyMMdd")).toLatin1() + "\r\n";
        } else {
            // Here i % 3 is 1 or 2, so the zone is New York or London. The event starts at (10 + i
            // % 12):15 and ends at (11 + i % 12):00 on the same date. For example, i = 23 runs
            // 21:15 to 22:00, and the latest start is 21:15, so none crosses midnight.
            text += "DTSTART;TZID=" + QByteArray(zones[i % 3]) + ":" + date + "T" +
                    QByteArray::number(10 + i % 12) + "1500\r\nDTEND;TZID=" + QByteArray(zones[i % 3]) + ":" + date +
                    "T" + QByteArray::number(11 + i % 12) + "0000\r\n";
        }
        text += "END:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

// The home clock in London with automatic daylight saving, passed to all three benchmarks as the
// conversion to home time.
events::ToHomeTime london()
{
    worldtime::HomeLocation home;
    home.zone = worldtime::PlaceZone(QStringLiteral("Europe/London"));
    return worldtime::HomeWallClock(home, worldtime::DaylightMode::Automatic);
}

// The calendar is parsed once before the loop, so the timed part is only expand() for 2027. The
// counter reports the occurrence count from the last iteration.
void BM_ExpandAYearOfTheReadCalendar(benchmark::State& state)
{
    const auto parsed = events::ParsedCalendar::parse(bigCalendar());
    const events::ToHomeTime toHome = london();
    size_t count = 0;
    for (auto _ : state) {
        const events::Expansion e = parsed->expand(2027, toHome, QStringLiteral("Bench"), Qt::blue);
        count = e.items.size();
        benchmark::DoNotOptimize(e.items.data());
    }
    state.counters["occurrences"] = double(count);
}
BENCHMARK(BM_ExpandAYearOfTheReadCalendar)->Unit(benchmark::kMillisecond);

// Unlike the benchmark above, every iteration parses the whole text again before expanding. The
// bytes counter gives the size of the input for comparison.
void BM_ReadAndExpandAYear(benchmark::State& state)
{
    const QByteArray text = bigCalendar();
    const events::ToHomeTime toHome = london();
    for (auto _ : state) {
        const events::Expansion e = events::ExpandCalendar(text, 2027, toHome, QStringLiteral("Bench"), Qt::blue);
        benchmark::DoNotOptimize(e.items.data());
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ReadAndExpandAYear)->Unit(benchmark::kMillisecond);

void BM_ADaysLinesFromTheExpandedYear(benchmark::State& state)
{
    // The calendar is written to a temporary folder and listed there as a subscription named
    // "Bench". SubscribedCalendars then reads it the same way it reads a user's subscriptions.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.ics"));
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(bigCalendar());
    }
    QDir().mkpath(dir.filePath(QStringLiteral("Data")));
    (void)events::SubscriptionList::Apply(
        dir.path(),
        [&](std::vector<events::Subscription>& list, QString*) {
            events::Subscription s;
            s.name = QStringLiteral("Bench");
            s.source = file;
            s.colour = Qt::blue;
            list.push_back(s);
            return true;
        },
        nullptr);
    events::SubscribedCalendars calendars(dir.path(), london());
    (void)calendars.year(2027);
    QDate day(2027, 1, 1);
    size_t lines = 0;
    for (auto _ : state) {
        const std::vector<events::SubscribedOccurrence> items = calendars.onDay(day);
        lines = items.size();
        benchmark::DoNotOptimize(items.data());
        // The day moves forward each iteration so that different dates are looked up. After 31
        // December it wraps to 2 January, not 1 January.
        day = day.addDays(1);
        if (day.year() != 2027)
            day = QDate(2027, 1, 2);
    }
    // The number of lines on the last day looked up.
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_ADaysLinesFromTheExpandedYear)->Unit(benchmark::kMicrosecond);

} // namespace
