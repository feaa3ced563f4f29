// orvane-cli events-export and events-import on copies of the shipped
// program folder: a round trip into an empty scheme, the report of what was
// left out, and the exit statuses.

#include "cli_runner.h"

#include "platform/program_folder.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class IcalCli : public testing::Test {
protected:
    void SetUp() override
    {
        // Both homes start identical, so after SetUp they differ only in the event file rewritten
        // below. This lets the round-trip test compare their listings line for line.
        for (QTemporaryDir* d : {&m_home, &m_empty})
            ASSERT_EQ(platform::copyTreeMissing(QStringLiteral(ORVANE_FACTORY_HOME), d->path()), QString());
        // Overwrites the copied event file of scheme 301 with a short one. This is the empty
        // scheme that events are imported into.
        QFile f(m_empty.filePath("Data/Scheme301.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("3.00\r\n0\r\n\r\n");
    }
    static QStringList in(const QTemporaryDir& home, QStringList args)
    {
        // Every command runs at one fixed moment, so listings from the two homes can be compared.
        // The export test expects this year, 2026, in the range it reports.
        return QStringList{"--home-dir", home.path(), "--now", "2026-03-01 10:00:00"} + args;
    }
    QString ics(const QString& name) const { return m_files.filePath(name); }
    QTemporaryDir m_home;
    QTemporaryDir m_empty;
    QTemporaryDir m_files;
};

} // namespace

TEST_F(IcalCli, ExportThenImportIntoAnEmptySchemeListsTheSameEvents)
{
    const CliRun exported = runCli(in(m_home, {"events-export", ics("s.ics")}));
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_TRUE(exported.out.startsWith("Exported ")) << exported.out.toStdString();
    EXPECT_TRUE(exported.out.contains("2026-2026"));

    const CliRun imported = runCli(in(m_empty, {"events-import", ics("s.ics")}));
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    // " 0 of " in the report is the count of components left out, out of the total read.
    EXPECT_TRUE(imported.out.contains(" 0 of ")) << imported.out.toStdString(); // nothing left out

    // The same lists in the exported year and in a year the file lists no
    // dates for: calculated events came back as calculated.
    for (const QString& year : {QStringLiteral("2026"), QStringLiteral("2031")}) {
        // Each year is listed both in the default order and with --by-date, so both orderings must
        // survive the round trip.
        for (const QString& order : {QString(), QStringLiteral("--by-date")}) {
            QStringList args{"events", year};
            if (!order.isEmpty())
                args << order;
            const CliRun a = runCli(in(m_home, args));
            const CliRun b = runCli(in(m_empty, args));
            EXPECT_EQ(a.exitCode, 0);
            EXPECT_FALSE(a.out.isEmpty());
            // The imported home must print exactly what the original prints, including for 2031,
            // which the file only reaches through recurrence.
            EXPECT_EQ(b.out, a.out) << year.toStdString() << order.toStdString();
        }
    }

    // Importing the same file again leaves every event out as already
    // there, still exit 0, and the event file as it was.
    const QByteArray before = [&] {
        // Snapshot of the event file before the second import. Comparing it afterwards shows a
        // duplicate import writes nothing.
        QFile f(m_empty.filePath("Data/Scheme301.TXT"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QJsonObject again = runCliJson(in(m_empty, {"events-import", ics("s.ics")}));
    EXPECT_EQ(again.value("imported").toInt(), 0);
    // Every component of the file is reported as left out, so the left-out list is as long as the
    // component count.
    EXPECT_EQ(again.value("leftOut").toArray().size(), again.value("components").toInt());
    EXPECT_TRUE(again.value("leftOut").toArray().at(0).toString().endsWith("it is already in this scheme"));
    QFile after(m_empty.filePath("Data/Scheme301.TXT"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(IcalCli, ExitStatusesAndReport)
{
    QFile junk(ics("junk.ics"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a calendar\n");
    junk.close();
    // A file without calendar structure is refused with exit 1, not 2, because it is a bad input
    // file rather than bad arguments.
    const CliRun notCal = runCli(in(m_empty, {"events-import", ics("junk.ics")}));
    EXPECT_EQ(notCal.exitCode, 1);
    EXPECT_TRUE(notCal.err.contains("not an iCalendar file")) << notCal.err.toStdString();
    EXPECT_EQ(runCli(in(m_empty, {"events-import", ics("missing.ics")})).exitCode, 1);

    QFile mixed(ics("mixed.ics"));
    ASSERT_TRUE(mixed.open(QIODevice::WriteOnly));
    // Two events: a weekly repeating evening event, and an all-day event on 4 July 2026. Only the
    // second can be imported.
    mixed.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n"
                "BEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Gym\r\nDTSTART:20260105T180000\r\n"
                "RRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n"
                "BEGIN:VEVENT\r\nUID:b\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Party\r\nDTSTART;VALUE=DATE:20260704\r\n"
                "END:VEVENT\r\nEND:VCALENDAR\r\n");
    mixed.close();
    const CliRun r = runCli(in(m_empty, {"events-import", ics("mixed.ics")}));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The summary counts one imported event; the recurring one is named with its position and the
    // reason it was skipped.
    EXPECT_TRUE(r.out.contains("Imported 1 event (1 switched on)")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Left out VEVENT 1 \"Gym\": it repeats weekly")) << r.out.toStdString();
    EXPECT_TRUE(runCli(in(m_empty, {"events", "2026"})).out.contains("Party: Sat 04 Jul, 2026"));

    // A reversed range and a range before the supported years are both usage errors.
    expectUsageError(in(m_home, {"events-export", ics("x.ics"), "--years", "2027-2026"}));
    expectUsageError(in(m_home, {"events-export", ics("x.ics"), "--years", "1700-1800"}));
    expectUsageError(in(m_home, {"events-import"}));
    // In JSON the report echoes the requested range unchanged.
    const QJsonObject years = runCliJson(in(m_home, {"events-export", ics("y.ics"), "--years", "2026-2030"}));
    EXPECT_EQ(years.value("years").toString(), "2026-2030");
}
