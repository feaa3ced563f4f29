// A subscribed iCalendar file in the window: its occurrences on the
// Calendar page's lines, the month grids' marks, the Events page's list, the
// month report with events and the day's reminder, and the "Calendars"
// dialog switching it off again.

#include "app/app_context.h"
#include "app/ui/calendar_page.h"
#include "app/ui/mini_view_page.h"
#include "app/ui/month_grid_view.h"
#include "app/selected_date.h"
#include "events/subscriptions.h"
#include "events/ui/calendars_dialog.h"
#include "events/ui/events_page.h"
#include "print/report_gather.h"
#include "print/ui/reports_page.h"
#include "window_fixture.h"

#include "../print/report_page_reader.h"

#include <QFile>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QToolButton>

namespace {

// Two all-day events (all-day, so that no zone moves them): "Board day" on
// Wednesday 10 December 2003 and "Team lunch" weekly on the 3rd and the 10th;
// and "Carols" at 12:30 UTC on Wednesday the 17th.
const char* const kFixture = "BEGIN:VCALENDAR\r\n"
                             "VERSION:2.0\r\n"
                             "PRODID:-//Orvane tests//Fixture//EN\r\n"
                             "BEGIN:VEVENT\r\n"
                             "UID:board@example.org\r\n"
                             "DTSTAMP:20031101T000000Z\r\n"
                             "DTSTART;VALUE=DATE:20031210\r\n"
                             "DTEND;VALUE=DATE:20031211\r\n"
                             "SUMMARY:Board day\r\n"
                             "END:VEVENT\r\n"
                             "BEGIN:VEVENT\r\n"
                             "UID:lunch@example.org\r\n"
                             "DTSTAMP:20031101T000000Z\r\n"
                             "DTSTART;VALUE=DATE:20031203\r\n"
                             "RRULE:FREQ=WEEKLY;COUNT=2\r\n"
                             "SUMMARY:Team lunch\r\n"
                             "END:VEVENT\r\n"
                             "BEGIN:VEVENT\r\n"
                             "UID:carols@example.org\r\n"
                             "DTSTAMP:20031101T000000Z\r\n"
                             "DTSTART:20031217T123000Z\r\n"
                             "DURATION:PT1H\r\n"
                             "SUMMARY:Carols\r\n"
                             "END:VEVENT\r\n"
                             "END:VCALENDAR\r\n";

const QColor kTeal(0, 128, 128);

class SubscribedWindowTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        const QString ics = m_dir.path() + "/family.ics";
        QFile f(ics);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kFixture);
        f.close();
        QString message;
        ASSERT_TRUE(events::SubscriptionList::Apply(
            m_folder,
            [&](std::vector<events::Subscription>& list, QString*) {
                events::Subscription s;
                s.name = QStringLiteral("Family");
                s.source = ics;
                s.colour = kTeal;
                list.push_back(s);
                return true;
            },
            &message))
            << message.toStdString();
        ASSERT_EQ(startUp(), std::nullopt);
    }

    // The window reads the calendars in a worker thread and shows them when
    // they are in: waits for that.
    void waitForCalendars()
    {
        QElapsedTimer waited;
        waited.start();
        while (m_startup->context().subscribed().loading() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(m_startup->context().subscribed().loading());
    }

    static QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
    {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
    }
};

// The grid cell (0-41) holding `day` of the grid's own month.
int cellOf(const calendar::MonthGrid& grid, int day)
{
    return grid.leadingCells + day - 1;
}

} // namespace

TEST_F(SubscribedWindowTest, OccurrencesShowOnTheCalendarEventsPageGridsAndReport)
{
    auto w = newWindow();
    waitForCalendars();
    // Monday 1 December: the scheme's St Andrew's Day keeps the event line;
    // the lunch on the 3rd comes before the scheme's next event.
    EXPECT_TRUE(w->calendarPage()->eventLine().startsWith("Event - St Andrew's Day"))
        << w->calendarPage()->eventLine().toStdString();
    EXPECT_EQ(w->calendarPage()->nextEventLine(), "Next event in 2 days >> Team lunch (Family): Wed, 03 Dec, 2003");

    w->selectDate({2003, 12, 3});
    EXPECT_TRUE(w->calendarPage()->eventLine().startsWith("Event - Team lunch (Family): Wed, 03 Dec, 2003"))
        << w->calendarPage()->eventLine().toStdString();

    // The grids of the Calendar page and the Mini-View mark a day by one
    // rule: the scheme's own event days in the scheme's colour (St Andrew's
    // Day, Christmas...), the 3rd, 10th and 17th in the calendar's, no other.
    auto* calendarGrid = w->findChild<app::MonthGridView*>("monthGrid");
    ASSERT_NE(calendarGrid, nullptr);
    int schemeDays = 0;
    for (const char* name : {"monthGrid", "miniMonthGrid"}) {
        auto* grid = w->findChild<app::MonthGridView*>(name);
        ASSERT_NE(grid, nullptr) << name;
        const auto& marks = grid->dayMarks();
        for (int day = 1; day <= 31; ++day) {
            const int cell = cellOf(grid->grid(), day);
            QStringList named = calendarGrid->cellName(cell + 1).split(QStringLiteral(", "));
            named.removeFirst();
            named.removeAll(QStringLiteral("today"));
            const bool subscribed = day == 3 || day == 10 || day == 17;
            schemeDays += named.isEmpty() ? 0 : 1;
            EXPECT_EQ(marks[static_cast<std::size_t>(cell)],
                      !named.isEmpty() ? app::kSchemeEventMark : subscribed ? kTeal : QColor())
                << name << ", day " << day;
        }
    }
    EXPECT_GE(schemeDays, 2 * 4);

    // The Events page lists the year's occurrences beside the scheme's rows.
    auto* eventsPage = qobject_cast<events::EventsPage*>(w->page(app::kEventsPage));
    ASSERT_NE(eventsPage, nullptr);
    eventsPage->showSubscribed(true);
    ASSERT_EQ(eventsPage->subscribedRowCount(), 4);
    EXPECT_EQ(eventsPage->subscribedRow(0), (QStringList{"Wed 03 Dec", "all day", "Team lunch", "Family"}));
    EXPECT_EQ(eventsPage->subscribedRow(3), (QStringList{"Wed 17 Dec", "12:30", "Carols", "Family"}));
    // It starts at the selected day's first occurrence.
    EXPECT_EQ(eventsPage->findChild<QTableView*>("subscribedList")->currentIndex().row(), 0);
    w->selectDate({2003, 12, 4});
    EXPECT_EQ(eventsPage->findChild<QTableView*>("subscribedList")->currentIndex().row(), 1);
    QStringList tenth{eventsPage->subscribedRow(1)[2], eventsPage->subscribedRow(2)[2]};
    tenth.sort();
    EXPECT_EQ(tenth, (QStringList{"Board day", "Team lunch"}));

    // The month report with events prints them after the scheme's rows.
    auto* reports = qobject_cast<print::ReportsPage*>(w->page(app::kReportsPage));
    ASSERT_NE(reports, nullptr);
    print::ReportInput in;
    in.calendar = reporttest::InputFor(2003, 12, 3);
    const print::ReportInfo* report = print::ReportOfSlot(2);
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->layout, print::ReportLayout::OneMonthWithEvents);
    (void)print::GatherReportInput(in, *report, 3, {2003, 12, 1, 15, 0, 0, 0}, reports->sources());
    const auto texts = print::ItemsOf<print::TextItem>(
        reporttest::ComposePage([&](print::TPreviewMetafileCanvas& c) { print::DrawReport(c, *report, in); }));
    EXPECT_NE(reporttest::FindText(texts, "Board day (Family)"), nullptr);
    EXPECT_NE(reporttest::FindText(texts, "Team lunch (Family)"), nullptr);
    EXPECT_NE(reporttest::FindText(texts, "St Andrew's Day (Sco)"), nullptr);
}

TEST_F(SubscribedWindowTest, TheDaysReminderNamesTheSubscribedEvents)
{
    m_startup->settings().events.remindEvents = true;
    m_clock.set(at(2003, 12, 9, 23, 59, 59));
    auto w = newWindow();
    waitForCalendars();
    std::vector<QString> shown;
    w->notify = [&](const QString&, const QString& text) { shown.push_back(text); };
    m_clock.set(at(2003, 12, 10));
    w->Timer1Timer();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_TRUE(shown[0].contains("Board day (Family)")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("Team lunch (Family)")) << shown[0].toStdString();
}

TEST_F(SubscribedWindowTest, TheCalendarsDialogSwitchesACalendarOffInTheWindow)
{
    auto w = newWindow();
    waitForCalendars();
    w->selectDate({2003, 12, 3});
    ASSERT_TRUE(w->calendarPage()->eventLine().startsWith("Event - Team lunch"));

    auto* button = w->findChild<QToolButton*>("calendarsButton");
    ASSERT_NE(button, nullptr);
    button->click();
    auto* dialog = w->findChild<events::CalendarsDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->selectedName(), "Family");
    ASSERT_TRUE(dialog->setSelectedOn(false));
    waitForCalendars();
    EXPECT_TRUE(w->calendarPage()->eventLine().startsWith("Event - N/A"))
        << w->calendarPage()->eventLine().toStdString();
    EXPECT_FALSE(w->lastPanel().dayMarks[static_cast<std::size_t>(cellOf(w->lastPanel().grid, 3))].isValid());
    dialog->close();
}

TEST_F(SubscribedWindowTest, ANewDaylightSavingModeMovesTheTimesAtOnce)
{
    // London in December is on UTC: 12:30. Daylight saving all year puts
    // the home's clocks an hour ahead, and the line follows without a restart.
    m_startup->settings().worldtime.clock24Hour = true;
    auto w = newWindow();
    waitForCalendars();
    w->selectDate({2003, 12, 17});
    ASSERT_TRUE(w->calendarPage()->eventLine().startsWith("Event - Carols (Family, 12:30)"))
        << w->calendarPage()->eventLine().toStdString();
    app::AppContext& ctx = m_startup->context();
    ctx.settings().worldtime.daylight = worldtime::DaylightMode::Manual;
    ctx.setHome(ctx.home());
    w->DateTimePicker1Change();
    EXPECT_TRUE(w->calendarPage()->eventLine().startsWith("Event - Carols (Family, 13:30)"))
        << w->calendarPage()->eventLine().toStdString();
}
