#pragma once
// What the once-a-second tick decides and writes itself: which gated steps
// run this tick, the date and time texts, the status line, the uptime and
// system line, the calendar summary, the day state and tray icon, and the
// compact caption. (The Julian date line is the sun lines' JulianDateText.)

#include "app/settings.h"
#include "platform/date_time.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

// Which steps of this tick run. `previous` is the moment of the last tick
// (none on the first).
struct TickPlan {
    bool clockJump = false;   // the time of day moved by more than 0.0013 day
    bool dateChanged = false;
    bool secondZero = false;
    bool fullRefresh = false; // requested, or a jump, or a new date
    bool chime = false;       // minute 0 and second 0
    bool newsDue = false;     // second 45 (the caller adds its once-a-run and setting checks)
};
[[nodiscard]] TickPlan PlanTick(const std::optional<QDateTime>& previous, const QDateTime& now, bool fullRefreshRequested);

// Hourly chime sound: Chime "Sounds\CHIME.WAV", Cuckoo "Sounds\CUCKOO.WAV",
// UserSound the user's file, None (or a stored number outside 0-3) none.
[[nodiscard]] QString ChimeSound(Chime chime, const QString& userSound);

struct DateTimeTexts {
    QString longText;        // "Friday, 12 December 2026 at 10:58:30"
    QString shortText;       // without the seconds
    QString calendarDate;    // "Friday, 12 December 2026 " (trailing blank)
    QString statusLine;      // "Fri, 12 Dec, 2026 at 10:58:30, Day: 346-19"
};
[[nodiscard]] DateTimeTexts DateTimeTextsAt(const QDateTime& now, bool use24h);

// "dddd, d mmmm yyyy "at" h:mm am/pm", written when Real-Time Astronomy is unticked.
[[nodiscard]] QString HeaderClockAfterRealTimeOff(const QDateTime& now);

// "Uptime: 1 Day 5 Mins" from milliseconds since the system started.
[[nodiscard]] QString UptimeText(std::uint64_t milliseconds);
// The system's name, a blank and the uptime text.
[[nodiscard]] QString SystemLine(const QString& systemName, std::uint64_t uptimeMilliseconds);

// "Week: 50, Days Gone: 346, Days Left: 19; Star Sign: Sagittarius".
[[nodiscard]] QString CalendarSummary(const platform::CivilDate& date);
// "December, 2026 AD".
[[nodiscard]] QString MonthCaption(const platform::CivilDate& date);

// Day state from the time of day t (fractions of a day): night before dawn
// or after dusk, twilight between dawn and sunrise or sunset and dusk, day
// otherwise.
enum class TickDayState { Night = 0, Day = 1, Twilight = 2 };
[[nodiscard]] TickDayState DayStateAt(double t, double dawn, double sunrise, double sunset, double dusk);

// "NADICON", "PADDAY", "PADTWI"; "ZNIGHT", "ZDAY", "ZTWI" while the screen
// saver is kept off; always "NADICON" without the night-day icon setting.
[[nodiscard]] QString TrayIconName(TickDayState state, bool screenSaverAllowed, bool nightDayIcon);

// "OV 2003 - Fri, 12 Dec 2026 at 10:58:30 am - 1234.56 MB".
[[nodiscard]] QString CompactCaption(const QDateTime& now, std::uint64_t freeMemoryBytes);

} // namespace app
