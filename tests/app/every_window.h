#pragma once
// Opens, one after another, every window a user meets beside the pages: the
// desk clock (full and compact), the small windows and dialogs the pages
// open, and the Events page's list of subscribed calendars. Each is handed
// to `visit` while it is shown, with the name a failure message gives it;
// a window that could not be found is handed over as null.

#include "app/ui/help_buttons.h"
#include "app/ui/main_window.h"
#include "events/ui/appointment_dialog.h"
#include "events/ui/caldav_account_dialog.h"
#include "events/ui/calendars_dialog.h"
#include "events/ui/event_editor_page.h"
#include "events/ui/events_page.h"
#include "events/ui/new_event_dialog.h"
#include "personal/ui/quotation_editor.h"
#include "personal/ui/tips_window.h"
#include "tools/ui/desk_clock.h"
#include "tools/ui/zoom_window.h"
#include "worldtime/ui/compare_locations.h"
#include "worldtime/ui/location_page.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

inline void visitEveryWindow(app::TForm1& main, const std::function<void(QWidget*, const QString&)>& visit)
{
    main.pages()->setCurrentIndex(app::kCalendarPage);
    tools::TForm6* clock = main.deskClock();
    clock->OpenExpanded();
    QApplication::processEvents();
    visit(clock, QStringLiteral("Desktop Clock"));
    clock->MinimizeClick();
    QApplication::processEvents();
    visit(clock, QStringLiteral("compact Desktop Clock"));
    clock->CloseClick();

    const auto shown = [&visit](QWidget* window, const QString& where) {
        if (!window) {
            visit(nullptr, where);
            return;
        }
        window->show();
        QApplication::processEvents();
        visit(window, where);
        window->hide();
    };
    main.QuoteButClick();
    shown(main.findChild<personal::QuotationEditor*>(), QStringLiteral("Quotations"));
    main.findChild<QPushButton*>(QStringLiteral("HandyTips"))->click();
    shown(main.findChild<personal::TipsWindow*>(), QStringLiteral("Handy Tips"));
    auto* support = main.findChild<app::HelpSupportButtons*>();
    support->showFileOperations();
    shown(support->dialog(), QStringLiteral("File Operations"));
    auto* compare = main.findChild<worldtime::CompareLocations*>();
    compare->showPlace(0);
    shown(compare, QStringLiteral("Compare Locations"));
    auto* editor = main.findChild<events::EventEditorPage*>();
    main.pages()->setCurrentIndex(app::kEventEditorPage);
    editor->NewEventButtonClick();
    shown(editor->dialog(), QStringLiteral("New Event"));
    editor->EditEventButtonClick();
    shown(editor->dialog(), QStringLiteral("Edit Event"));
    // The subscribed calendars: the Events page's list, the "Calendars"
    // dialog and its form for a new one.
    auto* eventsPage = main.findChild<events::EventsPage*>();
    main.pages()->setCurrentIndex(app::kEventsPage);
    eventsPage->showSubscribed(true);
    QApplication::processEvents();
    visit(&main, QStringLiteral("Events, subscribed calendars"));
    eventsPage->showSubscribed(false);
    main.findChild<QToolButton*>(QStringLiteral("calendarsButton"))->click();
    shown(main.findChild<events::CalendarsDialog*>(), QStringLiteral("Calendars"));
    events::AddCalendarForm addForm(nullptr, QColor(), &main);
    shown(&addForm, QStringLiteral("Add Calendar"));
    // An appointment with every repeat field shown (weekly on chosen days,
    // until a date), and the form for a CalDAV account.
    events::AppointmentDialog appointment(&main);
    appointment.setCalendars({QStringLiteral("Personal"), QStringLiteral("Home/Family and friends")},
                             QStringLiteral("Home/Family and friends"));
    events::Appointment weekly;
    weekly.title = QStringLiteral("Choir practice at the community hall");
    weekly.startDate = weekly.endDate = QDate(2003, 11, 17);
    weekly.startTime = QTime(19, 30);
    weekly.endTime = QTime(21, 0);
    weekly.zone = QStringLiteral("America/Argentina/ComodRivadavia");
    weekly.location = QStringLiteral("Community hall, 12 Long Street");
    weekly.repeat.kind = events::RepeatKind::Weekly;
    weekly.repeat.every = 2;
    weekly.repeat.weekdays = {0, 3};
    weekly.repeat.until = QDate(2004, 6, 30);
    weekly.reminders = {15, 1440};
    appointment.setAppointment(weekly, true);
    shown(&appointment, QStringLiteral("Edit Appointment"));
    events::AddCalDavAccountDialog account(QString(), {}, &main);
    shown(&account, QStringLiteral("Add CalDAV Account"));
    auto* location = main.findChild<worldtime::LocationPage*>();
    main.pages()->setCurrentIndex(app::kLocationPage);
    location->New();
    shown(location->editor(), QStringLiteral("Location Editor"));
    main.pages()->setCurrentIndex(app::kSundialPage);
    main.findChild<QToolButton*>(QStringLiteral("zoomButton"))->click();
    shown(main.findChild<tools::ZoomWindow*>(), QStringLiteral("Zoom"));
    for (QAction* a : main.trayMenu()->actions())
        if (a->objectName() == QStringLiteral("Run Program ..."))
            a->trigger();
    QWidget* run = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == QStringLiteral("RunProgramDialog"))
            run = t;
    shown(run, QStringLiteral("Run Program"));
    main.pages()->setCurrentIndex(app::kCalendarPage);
}
