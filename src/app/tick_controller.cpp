/*
 * Turns one clock reading into a TickUpdate for the window to apply. tick reads the clock once and
 * asks PlanTick which gated steps fall due, judged against the previous tick's moment. It then
 * builds that moment's texts from the home sky and the system probes, and sets the flags the
 * window acts on. Between ticks the controller keeps the previous moment, the cached day sun, the
 * last reminder date and any pending full-refresh request. So tick must be called once per tick,
 * in order, because each call depends on the moment the last call stored.
 */
#include "app/tick_controller.h"

#include "app/app_context.h"
#include "calendar/calendar_arith.h"
#include "events/subscribed_lines.h"
#include "events/subscriptions.h"
#include "platform/clock.h"

namespace app {

TickController::TickController(const platform::Clock& clock, AppContext& context, const platform::SystemProbes& probes,
                               QString systemName)
    : m_clock(clock), m_ctx(context), m_probes(probes), m_systemName(std::move(systemName))
{
}

// Copies the settings and view flags the text builders need into one value, so TickTextsAt and
// TickSunOf never read AppContext themselves.
TickSettings TickController::tickSettings(const TickView& view) const
{
    const Settings& s = m_ctx.settings();
    TickSettings ts;
    ts.use24h = s.worldtime.clock24Hour;
    ts.realTimeAstronomy = s.astro.realTime;
    ts.nightDayIcon = s.window.nightDayIcon;
    ts.twilight = s.astro.twilightShown();
    ts.systemName = m_systemName;
    ts.screenSaverAllowed = view.screenSaverAllowed;
    return ts;
}

// Once ReminderDue lets it through, the date is stored before any events are gathered, so the date
// is recorded even when the day has no events at all.
std::optional<Reminder> TickController::reminderDue(const QDate& today)
{
    if (!m_ctx.settings().events.remindEvents || !ReminderDue(m_lastReminder, today))
        return std::nullopt;
    m_lastReminder = today;
    // Today's events come from a copy of the book set to today's year, so the
    // calendar's selected year is left alone.
    events::EventBook book = m_ctx.book();
    // The occurrences are rerun only when the years differ. For example, a book showing 2025 on a
    // 2026 date is rerun for 2026, while the shared book stays on 2025.
    if (book.displayYear() != today.year()) {
        book.setDisplayYear(today.year());
        book.runOccurrences();
    }
    // The scheme's own events first, then the subscribed calendars' of the day.
    QStringList names = EventsOfDay(book.occurrences(), today.month(), today.day());
    for (const events::SubscribedOccurrence& o : m_ctx.subscribed().onDay(today))
        names << events::OccurrenceLabel(o, m_ctx.settings().worldtime.clock24Hour);
    return ReminderFor(today, names);
}

TickUpdate TickController::tick(const TickView& view)
{
    const Settings& s = m_ctx.settings();
    TickUpdate u;
    u.now = m_clock.now();
    u.today = CivilDateOf(u.now.date());
    // m_fullRefresh carries any request made since the last tick. PlanTick also forces a full
    // refresh on the first tick, when there is no previous moment.
    u.plan = PlanTick(m_previousTick, u.now, m_fullRefresh);
    const TickPlan& plan = u.plan;
    u.returnToToday = plan.clockJump || plan.dateChanged;
    u.minuteRefresh = plan.secondZero || plan.fullRefresh;

    const TickSettings ts = tickSettings(view);
    const worldtime::HomeSky& sky = m_ctx.sky();
    // The day's sun changes with the date only: once a minute is enough.
    if (sky.available() && (u.minuteRefresh || !m_daySun))
        m_daySun = TickSunOf(sky, u.today, ts);
    // With the cached sun TickTextsAt skips the rise/set call. The pointer is null only while the
    // sky has not yet been available.
    u.texts = TickTextsAt(u.now, ts, &sky, m_probes, m_daySun ? &*m_daySun : nullptr);

    // Daylight saving is judged by the hour alone, not the minute.
    u.homeDaylightSaving = sky.dstAt(u.today, u.now.time().hour());
    u.leapYear = calendar::LeapYear(u.today.year);
    u.writeHeaderClock = s.astro.realTime || u.minuteRefresh;
    if (plan.chime)
        u.chimeSound = ChimeSound(s.shell.chime, s.shell.chimePath);
    u.newsDue = plan.newsDue;
    u.updateWorldLocations = plan.dateChanged;
    // On a date change the world locations are read again, so the clocks are not updated
    // separately that tick.
    u.updateWorldClocks = !plan.dateChanged && u.minuteRefresh;
    // The day/night map: never while the window is hidden.
    u.dayNightMapDue = view.windowVisible && !s.astro.disableSundial &&
                       (plan.fullRefresh || (view.sundialShowing && u.now.time().second() == 30) ||
                        view.mapRedrawRequested);
    u.astronomyShowing = view.astronomyShowing;
    u.reminder = reminderDue(u.now.date());

    // On the first tick there is no previous moment, so CheckAlarm gets nothing to compare
    // against.
    const std::optional<platform::DateTimeParts> previous =
        m_previousTick ? std::optional(DateTimePartsOf(*m_previousTick)) : std::nullopt;
    u.alarm = events::CheckAlarm(events::AlarmClockOf(s.alarm), previous, DateTimePartsOf(u.now));

    // Cleared only after the whole update is built, so each request is honoured by exactly one
    // tick. The moment is stored last, for the next PlanTick to compare with.
    m_fullRefresh = false;
    m_previousTick = u.now;
    return u;
}

} // namespace app
