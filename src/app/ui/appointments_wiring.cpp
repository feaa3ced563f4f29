/*
 * Wires the main window to the user's appointments and their reminders. connectAppointments makes
 * the AppointmentActions and the AppointmentReminders and sends the Calendar page, the mini view
 * and Ctrl+Shift+N to a new appointment on the selected day; the other three methods return early
 * until it has run. rebuildAppointmentReminders sets m_homeClock, which turns a UTC moment into
 * the home place's wall time, and then shows what is already due. Each notice shown is kept in
 * m_reminderNotices under its id until one of its buttons answers it.
 */
#include "app/ui/main_window.h"

#include "app/app_context.h"
#include "app/startup.h"
#include "app/ui/calendar_page.h"
#include "app/ui/mini_view_page.h"
#include "app/ui/tray_icon.h"
#include "events/reminders.h"
#include "events/subscriptions.h"
#include "events/ui/appointment_dialog.h"
#include "events/ui/calendars_dialog.h"
#include "events/ui/events_page.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "worldtime/home_time.h"

#include <QAction>

// The user's own appointments in the window: "New Appointment..." on the
// Calendar page (the grid's day menu, its button, Ctrl+Shift+N) and on the
// Events page, the appointments listed there, and their reminders, which
// the tick shows through the desktop's notification service (or the
// window's own box where no service answers).

namespace app {

namespace {

// The buttons of a reminder's notice.
constexpr const char* kSnoozeKey = "snooze";
// Each key is also the action id that reminderNoticeAnswered compares the answered button against.
constexpr const char* kDismissKey = "dismiss";
// Used on both paths: the notice's snooze button and the window's own box.
constexpr int kSnoozeMinutes = 5;

// Gives an empty zone id when there is no home place or when its zone is not valid.
QString homeZoneOf(const AppContext& ctx)
{
    return ctx.home() && ctx.home()->zone.valid() ? ctx.home()->zone.id() : QString();
}

} // namespace

void TForm1::connectAppointments()
{
    // The lambda hands the actions the current moment in UTC at each call, not the moment this
    // connection was made.
    m_appointmentActions = new events::AppointmentActions(
        m_ctx.programFolder(), [this] { return actionMoment().toUTC(); }, homeZoneOf(m_ctx),
        m_startup.services().boxes, m_startup.services().textDialogs, this);
    m_appointmentActions->setObjectName(QStringLiteral("appointmentActions"));
    connect(m_appointmentActions, &events::AppointmentActions::changed, this, &TForm1::subscriptionsChanged);
    if (m_eventsPage)
        m_eventsPage->setAppointmentActions(m_appointmentActions);
    // The home zone is set again before each new appointment, since the home place can change
    // after connectAppointments has run.
    const auto newOnSelectedDay = [this] {
        m_appointmentActions->setHomeZone(homeZoneOf(m_ctx));
        const platform::CivilDate d = m_day->date();
        m_appointmentActions->newAppointment(this, QDate(d.year, d.month, d.day));
    };
    connect(m_calendar, &CalendarPage::newAppointmentRequested, this, newOnSelectedDay);
    connect(m_mini, &MiniViewPage::newAppointmentRequested, this, newOnSelectedDay);
    auto* key = new QAction(QStringLiteral("New Appointment"), this);
    key->setObjectName(QStringLiteral("newAppointmentKey"));
    key->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    key->setShortcutContext(Qt::WindowShortcut);
    connect(key, &QAction::triggered, this, newOnSelectedDay);
    addAction(key);
    m_appointmentReminders = std::make_unique<events::AppointmentReminders>(m_ctx.programFolder());
    connect(m_tray, &TrayIcon::noticeAction, this, &TForm1::reminderNoticeAnswered);
}

void TForm1::rebuildAppointmentReminders()
{
    if (!m_appointmentReminders)
        return;
    const QDateTime utc = actionMoment().toUTC();
    // With a home place, reminders run on its wall clock under the daylight setting; without one,
    // the system's local time stands in.
    if (const auto& home = m_ctx.home())
        m_homeClock = worldtime::HomeWallClock(*home, m_ctx.settings().worldtime.daylight);
    else
        m_homeClock = [](const QDateTime& u) { return u.toLocalTime(); };
    // The reminders are rebuilt for the home date of the current moment, from the subscribed
    // calendars.
    m_appointmentReminders->rebuild(m_ctx.subscribed(), m_homeClock(utc).date());
    // Alarms missed while the program was closed show at once.
    showAppointmentReminders(actionMoment());
}

void TForm1::showAppointmentReminders(const QDateTime& now)
{
    if (!m_appointmentReminders || !m_homeClock || m_startup.stopping())
        return;
    const QDateTime utc = now.toUTC();
    // The due reminders are found by home wall time, with the UTC moment passed alongside.
    const std::vector<events::Reminder> due = m_appointmentReminders->take(m_homeClock(utc), utc);
    for (const events::Reminder& r : due) {
        const QString title = r.noticeTitle();
        const QString text = r.noticeText(m_ctx.settings().worldtime.clock24Hour);
        bool shown = false;
        const unsigned id =
            m_tray->notifyWithActions(title, text,
                                      {{QString::fromLatin1(kSnoozeKey), QStringLiteral("Snooze 5 min")},
                                       {QString::fromLatin1(kDismissKey), QStringLiteral("Dismiss")}},
                                      &shown);
        // An id of 0 is kept nowhere, so no button can answer that notice later.
        if (id != 0)
            m_reminderNotices.insert(id, r);
        if (shown)
            continue;
        // No notification service and no tray: the window's own box.
        platform::MessageBoxService* boxes = m_startup.services().boxes;
        if (!boxes)
            continue;
        // The box's text is the title, then '\r', then the reminder's text.
        const int choice = boxes->choose({platform::MessageKind::Information, title, title + QLatin1Char('\r') + text},
                                         {QStringLiteral("Dismiss"), QStringLiteral("Snooze 5 min")});
        // Index 1 is the second button, "Snooze 5 min"; the snooze counts from the moment of the
        // answer, not from when the reminder fell due.
        if (choice == 1)
            m_appointmentReminders->snooze(r, m_homeClock(actionMoment().toUTC()), kSnoozeMinutes);
    }
}

void TForm1::reminderNoticeAnswered(unsigned id, const QString& key)
{
    const auto it = m_reminderNotices.constFind(id);
    if (it == m_reminderNotices.constEnd())
        return; // another notice's button, or a reminder answered already
    const events::Reminder r = *it;
    // The entry is removed before the snooze, so a second answer to the same notice reaches the
    // early return above.
    m_reminderNotices.erase(it);
    m_tray->closeNotice(id);
    // Dismiss, or any other key, only closes the notice.
    if (key == QLatin1String(kSnoozeKey) && m_appointmentReminders && m_homeClock)
        m_appointmentReminders->snooze(r, m_homeClock(actionMoment().toUTC()), kSnoozeMinutes);
}

} // namespace app
