#include "app/ui/main_window.h"

#include "app/app_context.h"
#include "app/startup.h"
#include "events/subscriptions.h"
#include "events/ui/calendars_dialog.h"
#include "events/ui/events_page.h"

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
    connect(m_eventsPage, &events::EventsPage::calendarsRequested, this, &TForm1::openCalendars);
}

void TForm1::openCalendars()
{
    if (!m_calendarsDialog) {
        m_calendarsDialog = new events::CalendarsDialog(m_ctx.programFolder(), *m_refresher,
                                                        m_startup.services().fileDialogs, m_startup.services().boxes,
                                                        this);
        connect(m_calendarsDialog, &events::CalendarsDialog::changed, this, &TForm1::subscriptionsChanged);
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
