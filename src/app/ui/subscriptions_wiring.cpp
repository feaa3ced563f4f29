#include "app/ui/main_window.h"

#include "app/app_context.h"
#include "app/startup.h"
#include "events/caldav_accounts.h"
#include "events/subscriptions.h"
#include "events/ui/calendars_dialog.h"
#include "events/ui/events_page.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/secret_store.h"

// The subscribed calendars in the window: the refresher works in the
// background and the pages are brought up to date when a refresh took a new
// copy or the list changed.

namespace app {

void TForm1::connectSubscriptions()
{
    m_refresher = new events::SubscriptionRefresher(m_ctx.programFolder(), m_clock, this);
    m_refresher->setObjectName(QStringLiteral("subscriptionRefresher"));
    connect(m_refresher, &events::SubscriptionRefresher::refreshed, this,
            [this](const QString&, bool, bool changed, const QString&) {
                if (changed)
                    subscriptionsChanged();
            });
    connectCalDavSync();
}

// The calendars kept with a CalDAV server sync in a worker thread: at start,
// every quarter of an hour (or the accounts' own interval), after a local
// change and when asked. A sync that brought changes shows them; a conflict
// copy is told once; a failure is kept with the calendar (the dialog shows it).
void TForm1::connectCalDavSync()
{
    auto* sync = new events::CalDavScheduler(
        m_ctx.programFolder(), [] { return platform::DesktopSecretStore(); },
        [this] { return m_clock.now().toUTC(); }, this);
    sync->setObjectName(QStringLiteral("calDavSync"));
    connect(sync, &events::CalDavScheduler::syncFinished, this,
            [this](const QString& name, const events::SyncOutcome& outcome) {
                if (m_calendarsDialog)
                    m_calendarsDialog->reload();
                if (outcome.downloaded + outcome.removedHere > 0)
                    subscriptionsChanged();
                if (!outcome.conflicts.isEmpty() && m_startup.services().boxes)
                    m_startup.services().boxes->show(
                        {platform::MessageKind::Information, QStringLiteral("Calendars"),
                         QStringLiteral("%1:\r%2").arg(name, outcome.conflicts.join(QStringLiteral("\r")))});
            });
    int minutes = events::kDefaultSyncMinutes;
    const std::vector<events::CalDavAccount> accounts = events::ReadCalDavAccounts(m_ctx.programFolder());
    for (const events::CalDavAccount& a : accounts)
        if (a.syncMinutes > 0)
            minutes = std::min(minutes, a.syncMinutes);
    sync->start(minutes);
    m_calDavSync = sync;
}

void TForm1::openCalendars()
{
    if (!m_calendarsDialog) {
        m_calendarsDialog = new events::CalendarsDialog(m_ctx.programFolder(), *m_refresher,
                                                        m_startup.services().fileDialogs, m_startup.services().boxes,
                                                        this);
        m_calendarsDialog->clockUtc = [this] { return actionMoment().toUTC(); };
        connect(m_calendarsDialog, &events::CalendarsDialog::changed, this, &TForm1::subscriptionsChanged);
        connect(m_calendarsDialog, &events::CalendarsDialog::syncRequested, m_calDavSync,
                &events::CalDavScheduler::syncNow);
    } else {
        m_calendarsDialog->reload();
    }
    m_calendarsDialog->show();
    m_calendarsDialog->raise();
    m_calendarsDialog->activateWindow();
}

void TForm1::subscriptionsChanged()
{
    readSubscriptionsInBackground();
}

void TForm1::readSubscriptionsInBackground()
{
    // The years around the one shown are expanded in the worker too; until it
    // is done the pages show what was read before (nothing at start).
    const int shown = m_day ? m_day->date().year : actionMoment().date().year();
    m_ctx.subscribed().reloadInBackground(
        [this] {
            updateReportSources();
            DateTimePicker1Change();
            rebuildAppointmentReminders();
        },
        {shown - 1, shown, shown + 1});
}

} // namespace app
