// The window's notices on a real notification server (dunst on a private
// session bus, started by run_with_notification_server.sh) on a desktop
// without a tray: the day's reminder arrives with the program's name, and a
// click on the news notice opens the Help page; an appointment's reminder
// arrives at its moment, and one missed while the program was closed once
// at the start; the reminder's "Snooze 5 min" and "Dismiss" buttons, chosen
// in the server's own menu, show it again five minutes later (after a
// restart too, or as missed when the program was closed then) or close it.

#include "window_fixture.h"

#include "app/page_index.h"
#include "app/ui/tray_icon.h"
#include "events/appointments.h"
#include "platform/linux_desktop.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QDBusMessage dunstCall(const QString& method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                          QStringLiteral("/org/freedesktop/Notifications"),
                                          QStringLiteral("org.dunstproject.cmd0"), method);
}

QString field(const QVariantMap& notice, const char* name)
{
    const QVariant v = notice.value(QLatin1String(name));
    return v.canConvert<QDBusVariant>() ? v.value<QDBusVariant>().variant().toString() : v.toString();
}

// The notices the server took, closed first so that its history has them.
QList<QVariantMap> serverHistory()
{
    QDBusConnection::sessionBus().call(dunstCall(QStringLiteral("NotificationCloseAll")));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(dunstCall(QStringLiteral("NotificationListHistory")));
    QList<QVariantMap> out;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return out;
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QVariantMap notice;
        list >> notice;
        out << notice;
    }
    list.endArray();
    return out;
}

// The server's menu of a notice's buttons (run_with_notification_server.sh)
// picks the line containing `label` and logs the lines it was offered.
QString runtimeFile(const char* name)
{
    return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(QString::fromLatin1(name));
}

void pickInServerMenu(const QString& label)
{
    QFile pick(runtimeFile("menu_pick"));
    ASSERT_TRUE(pick.open(QIODevice::WriteOnly | QIODevice::Truncate));
    pick.write(label.toUtf8());
}

QString serverMenuLog()
{
    QFile log(runtimeFile("menu.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

class NotificationServerTest : public WindowFixture {
protected:
    std::unique_ptr<app::TForm1> windowWithoutTray()
    {
        const platform::Desktop fakes = m_desktop.desktop();
        const platform::Desktop desktop{fakes.processes, fakes.urls,  fakes.screenSaver, fakes.power,
                                        fakes.icons,     fakes.probes, fakes.network,    m_notifications};
        m_desktop.probes.uptime = 3600000;
        m_desktop.probes.freeMemory = 512ULL << 20;
        return std::make_unique<app::TForm1>(m_startup->context(), *m_startup, m_clock, desktop,
                                             app::WindowOptions{false, false});
    }

    // A local calendar "Home" with one appointment of a half hour.
    void addAppointment(const char* title, const QDate& day, const QTime& time, int lead)
    {
        if (m_home.name.isEmpty()) {
            ASSERT_EQ(events::CreateLocalCalendar(m_startup->context().programFolder(), QStringLiteral("Home"),
                                                  Qt::blue, &m_home),
                      QString());
        }
        events::Appointment a;
        a.title = QString::fromLatin1(title);
        a.startDate = a.endDate = day;
        a.startTime = time;
        a.endTime = time.addSecs(1800);
        a.reminders = {lead};
        ASSERT_EQ(events::SaveAppointment(m_home.source, a, QDateTime(QDate(2003, 12, 1), QTime(0, 0), Qt::UTC)),
                  QString());
    }

    static int count(const QString& summary)
    {
        int n = 0;
        for (const QVariantMap& notice : serverHistory())
            n += field(notice, "summary") == summary ? 1 : 0;
        return n;
    }

    platform::SessionNotifications m_notifications;
    events::Subscription m_home;
};

TEST_F(NotificationServerTest, TheDaysReminderReachesTheServerWithoutATray)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    ASSERT_EQ(startUp(), std::nullopt);
    m_startup->settings().events.remindEvents = true;
    m_clock.set(QDateTime(QDate(2003, 12, 25), QTime(23, 59, 59)));
    auto w = windowWithoutTray();
    m_clock.set(QDateTime(QDate(2003, 12, 26), QTime(0, 0, 0)));
    w->Timer1Timer();

    QVariantMap reminder;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const QVariantMap& n : serverHistory())
            if (field(n, "summary") == "Today's Events - Friday, 26 December 2003")
                reminder = n;
        return !reminder.isEmpty();
    }, 5000));
    EXPECT_EQ(field(reminder, "appname"), "Orvane 2003");
    EXPECT_TRUE(field(reminder, "body").contains("Boxing Day")) << field(reminder, "body").toStdString();
}

TEST_F(NotificationServerTest, AClickOnTheNewsNoticeOpensTheHelpPage)
{
    ASSERT_EQ(startUp(), std::nullopt);
    auto w = windowWithoutTray();
    w->pages()->setCurrentIndex(app::kCalendarPage);
    auto* tray = w->findChild<app::TrayIcon*>();
    ASSERT_NE(tray, nullptr);
    ASSERT_TRUE(tray->showNews("Orvane Newsletter (1/12/2003) ready for viewing!",
                               "Click the balloon to read this latest Orvane newsletter."));
    // The server's own "click": the default action of the notice on show.
    QDBusMessage click = dunstCall(QStringLiteral("NotificationAction"));
    click << uint(0);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QDBusConnection::sessionBus().call(click);
        return w->pages()->currentIndex() == app::kHelpPage;
    }, 5000));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(NotificationServerTest, AppointmentRemindersArriveOnTimeAndMissedOnesAtTheStart)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    ASSERT_EQ(startUp(), std::nullopt);
    addAppointment("Late call", QDate(2003, 12, 25), QTime(20, 0), 0); // due while the program was closed
    addAppointment("Dentist", QDate(2003, 12, 26), QTime(10, 0), 15);
    m_clock.set(QDateTime(QDate(2003, 12, 26), QTime(8, 0, 0)));
    auto w = windowWithoutTray();
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(QStringLiteral("Missed: Late call")) == 1; }, 5000));
    m_clock.set(QDateTime(QDate(2003, 12, 26), QTime(9, 44, 59)));
    w->Timer1Timer();
    EXPECT_EQ(count(QStringLiteral("Reminder: Dentist")), 0);
    m_clock.set(QDateTime(QDate(2003, 12, 26), QTime(9, 45, 0)));
    w->Timer1Timer();
    m_clock.set(QDateTime(QDate(2003, 12, 26), QTime(9, 45, 1)));
    w->Timer1Timer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(QStringLiteral("Reminder: Dentist")) == 1; }, 5000));
    EXPECT_EQ(count(QStringLiteral("Missed: Late call")), 1);
}

// A snoozed reminder is kept on disk: the program started again before its
// new moment shows it then, and one started after it shows it once as
// missed.
TEST_F(NotificationServerTest, AReminderSnoozedOnItsNoticeComesBackFiveMinutesLaterAndADismissedOneDoesNot)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    ASSERT_EQ(startUp(), std::nullopt);
    enum class Restart { None, BeforeTheMoment, AfterTheMoment };
    struct Case {
        const char* title;
        QTime start;
        const char* button;
        const char* key;
        Restart restart;
        int noticesFiveMinutesLater;
        int missedNotices;
    };
    const Case cases[] = {
        // Titles of their own: the server's history is shared by every test.
        {"Optician", QTime(10, 0), "Snooze 5 min", "snooze", Restart::None, 2, 0},
        {"Physio", QTime(11, 0), "Snooze 5 min", "snooze", Restart::BeforeTheMoment, 2, 0},
        {"Haircut", QTime(12, 0), "Snooze 5 min", "snooze", Restart::AfterTheMoment, 1, 1},
        {"Dinner", QTime(19, 0), "Dismiss", "dismiss", Restart::None, 1, 0},
    };
    for (const Case& c : cases)
        addAppointment(c.title, QDate(2003, 12, 26), c.start, 15);
    m_clock.set(QDateTime(QDate(2003, 12, 26), QTime(8, 0, 0)));
    auto w = windowWithoutTray();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto* tray = w->findChild<app::TrayIcon*>();
        ASSERT_NE(tray, nullptr);
        const QString summary = QStringLiteral("Reminder: ") + QString::fromLatin1(c.title);
        const QDateTime due(QDate(2003, 12, 26), c.start.addSecs(-15 * 60));
        QDBusConnection::sessionBus().call(dunstCall(QStringLiteral("NotificationCloseAll")));
        QFile::remove(runtimeFile("menu.log"));
        pickInServerMenu(QString::fromLatin1(c.button));
        m_clock.set(due);
        w->Timer1Timer();

        // The user acts on the notice on screen; the server offers its
        // buttons in its menu, and the pick comes back as ActionInvoked.
        QSignalSpy answered(tray, &app::TrayIcon::noticeAction);
        m_clock.set(due.addSecs(30));
        QDBusMessage act = dunstCall(QStringLiteral("NotificationAction"));
        act << uint(0);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            if (answered.isEmpty())
                QDBusConnection::sessionBus().call(act); // once the notice is on screen
            return QTest::qWaitFor([&] { return !answered.isEmpty(); }, 300);
        }, 5000));
        ASSERT_EQ(answered.count(), 1);
        EXPECT_EQ(answered.at(0).at(1).toString(), QString::fromLatin1(c.key));
        const QString menu = serverMenuLog();
        EXPECT_TRUE(menu.contains("Snooze 5 min") && menu.contains("Dismiss")) << menu.toStdString();

        if (c.restart != Restart::None) {
            // The program closes and starts again (before or after the new moment).
            w.reset();
            m_clock.set(due.addSecs(c.restart == Restart::BeforeTheMoment ? 2 * 60 : 20 * 60));
            w = windowWithoutTray();
            QApplication::processEvents();
        }
        if (c.restart != Restart::AfterTheMoment) {
            m_clock.set(due.addSecs(5 * 60 + 29));
            w->Timer1Timer();
            EXPECT_EQ(count(summary), 1);
            m_clock.set(due.addSecs(5 * 60 + 30));
            w->Timer1Timer();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return count(summary) == c.noticesFiveMinutesLater; }, 5000))
            << count(summary);
        const QString missed = QStringLiteral("Missed: ") + QString::fromLatin1(c.title);
        EXPECT_TRUE(QTest::qWaitFor([&] { return count(missed) == c.missedNotices; }, 5000)) << count(missed);
        // Shown once: the minutes after bring nothing more.
        m_clock.set(due.addSecs(25 * 60));
        w->Timer1Timer();
        EXPECT_EQ(count(summary), c.noticesFiveMinutesLater);
        EXPECT_EQ(count(missed), c.missedNotices);
    }
}

} // namespace
