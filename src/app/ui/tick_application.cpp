#include "app/ui/main_window.h"

#include "events/subscriptions.h"

#include "app/app_context.h"
#include "tools/desktop_utilities.h"
#include "app/news_check.h"
#include "app/startup.h"
#include "app/ui/calendar_page.h"
#include "app/ui/help_buttons.h"
#include "app/ui/info_pages.h"
#include "app/ui/mini_view_page.h"
#include "app/ui/preferences_page.h"
#include "app/ui/tray_icon.h"
#include "app/astronomy_page.h"
#include "astro/moon_phase_display.h"
#include "astro/ui/astronomy_view.h"
#include "astro/ui/sundial_page.h"
#include "events/alarm.h"
#include "events/subscriptions.h"
#include "events/ui/event_editor_page.h"
#include "platform/message_box.h"
#include "print/ui/reports_page.h"
#include "worldtime/ui/world_map_view.h"
#include "worldtime/ui/world_state.h"

#include <QLabel>
#include <QTabWidget>

// The once-a-second tick: the controller works out the moment's update and
// the window applies it to its pages, the tray icon and the alarm.

namespace app {

void TForm1::Timer1Timer()
{
    if (m_startup.stopping() || m_inAlarm)
        return;
    takeUpFilesOnDisk();
    applyTick(m_ticks.tick(tickView()));
}

TickView TForm1::tickView() const
{
    TickView view;
    view.windowVisible = isVisible();
    view.sundialShowing = m_pages->currentIndex() == kSundialPage;
    view.astronomyShowing = m_pages->currentIndex() == kAstronomyPage;
    view.mapRedrawRequested = m_sundial && m_sundial->map()->recomputeRequested();
    // The screen saver is held off by this program alone (its own inhibition),
    // so the icon family follows the program's own switch.
    view.screenSaverAllowed = !m_utilities || m_utilities->screenSaverAllowed();
    return view;
}

void TForm1::applyTick(const TickUpdate& u)
{
    const TickPlan& plan = u.plan;
    const TickMomentTexts& texts = u.texts;
    m_tickSunLine = texts.sunLine;
    // The pages that act between ticks (a new event, an export, a report)
    // take the tick's moment.
    if (m_editorPage)
        m_editorPage->setMoment(u.now);
    if (m_reports)
        m_reports->setMoment(u.now);
    if (m_support)
        m_support->setMoment(u.now);

    // A jump of the clock or a new day shows today again.
    if (u.returnToToday)
        returnToToday(u.now);

    // Home daylight saving and the leap year, every tick.
    m_calendar->setDaylightSaving(u.homeDaylightSaving);
    m_calendar->setLeapYear(u.leapYear);
    m_calendar->setDateLine(texts.dateTime.calendarDate);
    m_mini->setDateLine(texts.dateTime.calendarDate);

    if (u.writeHeaderClock)
        m_headerClock->setText(texts.headerClock);
    m_statusLine->setText(texts.dateTime.statusLine);

    if (!u.chimeSound.isEmpty())
        play(u.chimeSound);
    // Addresses whose refresh interval has passed are fetched in the background.
    if (u.minuteRefresh && m_refresher)
        m_refresher->refreshDue(u.now.toUTC());
    if (u.newsDue && m_news)
        m_news->checkAutomatically(m_ctx.settings().shell.autoDetectNews);

    // World clocks at the minute; their files again on a new day.
    if (u.updateWorldLocations)
        m_world->UpdateWorldLocations(u.now);
    else if (u.updateWorldClocks)
        m_world->UpdateWorldClocks(u.now);
    // The Sundial page, once made, shows the clock and its map.
    m_tickClockText = texts.dateTime.longText;
    if (m_sundial) {
        m_sundial->showClock(texts.dateTime.longText);
        if (u.dayNightMapDue)
            m_sundial->UpdateDayNightMap(u.now);
    }

    // The countdown to the next sun event moves on every minute.
    if (plan.secondZero && !plan.fullRefresh && m_panel.sunLineKind == SunLineKind::Countdown)
        refreshSelectedDate(u.now, SunLineModifier::None);
    if (u.minuteRefresh) {
        m_systemLineText = texts.systemLine;
        if (m_about)
            m_about->setSystemLine(texts.systemLine);
    }
    // The sun line belongs to the tick unless the date refresh wrote its own.
    if (u.minuteRefresh && m_panel.sunLineKind == SunLineKind::Tick) {
        m_calendar->setSunLine(texts.sunLine);
        m_mini->setSunLine(texts.sunLine);
    }
    // The model gates its own lines: once a minute, every second with
    // Real-Time Astronomy.
    m_astronomy->refresh(DateTimePartsOf(u.now), plan.fullRefresh, u.astronomyShowing);
    if (m_astroView && (u.astronomyShowing || plan.fullRefresh))
        m_astroView->showLines();
    if (u.minuteRefresh && m_moonPictures && (plan.fullRefresh || m_astronomy->moonPictureDue())) {
        const app::MoonPictureInputs& moon = m_astronomy->moonPicture();
        m_calendar->setMoonPicture(astro::UpdateMoonImage(*m_moonPictures, moon.waxing, moon.tiltDeg, moon.percent),
                                   app::MoonPictureDescription(moon));
    }

    m_tray->setIconName(texts.iconName);
    m_tray->setToolTip(windowTitle());
    if (u.reminder && notify)
        notify(u.reminder->title, u.reminder->text);
    // Appointments' reminders: a new day brings a new schedule; otherwise the
    // tick compares the moment with the next alarm's.
    if (u.plan.dateChanged)
        rebuildAppointmentReminders();
    else
        showAppointmentReminders(u.now);
    ringAlarm(u.alarm);
    if (m_mini->compact() && !texts.compactCaption.isEmpty())
        setWindowTitle(texts.compactCaption);
}

void TForm1::ringAlarm(const events::AlarmCheck& check)
{
    if (check.ring == events::AlarmRing::None)
        return;
    Settings& s = m_ctx.settings();
    if (check.disarm) {
        s.alarm.on = false;
        m_prefs->showAlarmDisarmed();
    }
    switch (s.alarm.sound) {
    case events::AlarmSound::Notify: play(QStringLiteral("Sounds\\NOTIFY.WAV")); break;
    case events::AlarmSound::DrumRoll: play(QStringLiteral("Sounds\\DRUM.WAV")); break;
    case events::AlarmSound::UserSound: play(s.alarm.soundPath); break;
    case events::AlarmSound::None: break;
    }
    // The note also goes to the desktop's notification service, so that it
    // is seen on another workspace or behind a full-screen window; the window
    // is raised so that the note is not hidden behind other windows.
    if (notify && !check.note.isEmpty())
        notify(QString::fromLatin1(kProgramTitle), check.note);
    Details1Click();
    platform::MessageBoxService* boxes = m_startup.services().boxes;
    if (!boxes)
        return;
    m_inAlarm = true;
    if (check.ring == events::AlarmRing::Note) {
        boxes->show({platform::MessageKind::Information, QString::fromLatin1(kProgramTitle), check.note});
    } else {
        const int answer = boxes->choose({platform::MessageKind::Information, QString::fromLatin1(kProgramTitle),
                                          check.note},
                                         {QStringLiteral("Cancel"), QStringLiteral("Snooze 5"),
                                          QStringLiteral("Snooze 10")});
        const events::SnoozeAnswer a = answer == 0   ? events::SnoozeAnswer::Cancel
                                       : answer == 1 ? events::SnoozeAnswer::Snooze5
                                       : answer == 2 ? events::SnoozeAnswer::Snooze10
                                                     : events::SnoozeAnswer::Closed;
        if (const auto t = events::SnoozeTime({s.alarm.hours, s.alarm.minutes, s.alarm.seconds}, a)) {
            s.alarm.hours = t->hours;
            s.alarm.minutes = t->minutes;
            s.alarm.seconds = t->seconds;
            m_prefs->setAlarmTime(t->hours, t->minutes, t->seconds);
        }
    }
    m_inAlarm = false;
}

} // namespace app
