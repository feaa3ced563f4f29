#pragma once
// The once-a-second tick as one value: the controller reads the clock once,
// plans the tick, works out every text and every step that falls due at
// that moment, and hands back a TickUpdate for the window to apply. Nothing
// shown in one tick can mix two moments, even across a minute or midnight.

#include "app/reminders.h"
#include "app/tick_moment.h"
#include "app/tick_texts.h"
#include "events/alarm.h"
#include "platform/date_time.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace platform {
class Clock;
}

namespace app {

class AppContext;

using platform::CivilDateOf;
using platform::DateTimePartsOf;

// What the window is showing as a tick starts.
struct TickView {
    bool windowVisible = false;
    bool sundialShowing = false;
    bool astronomyShowing = false;
    bool mapRedrawRequested = false; // the day/night map asked to be drawn again
    bool screenSaverAllowed = true;  // picks the icon family
};

struct TickUpdate {
    QDateTime now;               // the one moment of this tick
    platform::CivilDate today;
    TickPlan plan;
    TickMomentTexts texts;
    bool returnToToday = false;  // a clock jump or a new date: the calendar shows today again
    bool homeDaylightSaving = false;
    bool leapYear = false;
    bool writeHeaderClock = false; // every tick with Real-Time Astronomy, else at the minute or a full refresh
    bool minuteRefresh = false;    // second 0 or a full refresh
    QString chimeSound;            // the hourly chime to play; empty: none
    bool newsDue = false;          // the news check's second (it keeps its own once-a-run rule)
    bool updateWorldLocations = false; // a new date: the world places read again
    bool updateWorldClocks = false;    // the minute or a full refresh, when the places are not read again
    bool dayNightMapDue = false;
    bool astronomyShowing = false;     // the Astronomy page's lines refresh every tick
    std::optional<Reminder> reminder;  // today's events, once a day with "Remind Events"
    events::AlarmCheck alarm;          // ring None: no alarm this tick
};

class TickController {
public:
    // `clock` and `context` must outlive the controller. `systemName` opens
    // the system line.
    TickController(const platform::Clock& clock, AppContext& context, const platform::SystemProbes& probes,
                   QString systemName);

    // One tick: the clock read once, the update of that moment. The next
    // tick compares against this one's moment.
    [[nodiscard]] TickUpdate tick(const TickView& view);

    // The next tick redraws everything (start-up, saved settings, a new home).
    void requestFullRefresh() { m_fullRefresh = true; }
    [[nodiscard]] bool fullRefreshRequested() const { return m_fullRefresh; }
    // The home place changed: the day's sun is worked out again.
    void homeChanged() { m_daySun.reset(); }
    // The moment of the last tick; nothing before the first.
    [[nodiscard]] const std::optional<QDateTime>& lastTick() const { return m_previousTick; }

private:
    [[nodiscard]] TickSettings tickSettings(const TickView& view) const;
    [[nodiscard]] std::optional<Reminder> reminderDue(const QDate& today);

    const platform::Clock& m_clock;
    AppContext& m_ctx;
    const platform::SystemProbes& m_probes;
    QString m_systemName;
    std::optional<QDateTime> m_previousTick;
    std::optional<TickSun> m_daySun; // today's sunrise line and day bounds
    std::optional<QDate> m_lastReminder;
    bool m_fullRefresh = true;
};

} // namespace app
