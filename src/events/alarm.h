#pragma once
// The alarm clock: the once-a-tick check and the snooze arithmetic.
//
// An alarm has a date part, a time part or both. A date alarm rings on the
// first tick of its day (or at once when armed during it) and is then
// disarmed. A date-and-time alarm and a daily alarm (time only) ring once
// when their moment falls between the previous tick and this one, so a tick
// that comes late still rings. After a gap between ticks longer than
// kLateTickGapMs (a busy machine, a resume from suspend) an alarm missed
// within the last hour rings late, with the note marked, and older ones are
// dropped. A tick that goes back in time rings nothing.

#include "events/event_settings.h"
#include "platform/date_time.h"

#include <QString>

#include <optional>

namespace events {

inline constexpr qint64 kLateTickGapMs = 3 * 60 * 1000;       // a gap longer than this is a resume
inline constexpr qint64 kMissedAlarmWindowMs = 60 * 60 * 1000; // how far back a missed alarm still rings

inline const QString kDefaultAlarmNote = QStringLiteral("Your Orvane alarm call is ready!");

struct AlarmClock {
    bool armed = false;
    bool useDate = false;  // "Alarm Date:"
    bool useTime = false;  // "Alarm Time:"
    int day = 0, month = 0, year = 0;
    int hours = 0, minutes = 0, seconds = 0;
    QString note;
};

// The alarm of the settings.
[[nodiscard]] AlarmClock AlarmClockOf(const AlarmSettings& settings);

enum class AlarmRing {
    None,
    Note,            // a date alarm: the note with an OK button
    NoteWithSnooze,  // a time alarm: "Cancel", "Snooze 5", "Snooze 10"
};

struct AlarmCheck {
    AlarmRing ring = AlarmRing::None;
    bool disarm = false; // a date alarm disarms before its note is shown
    bool late = false;   // rang more than kLateTickGapMs after its moment
    QString note;        // the text to show
    bool operator==(const AlarmCheck&) const = default;
};

// The check of one tick at `now`; `previousTick` is the moment of the tick
// before (nothing at the first tick, which then rings only an alarm due
// within its own second). An alarm with a date or time that does not exist
// never rings.
[[nodiscard]] AlarmCheck CheckAlarm(const AlarmClock& alarm, const std::optional<platform::DateTimeParts>& previousTick,
                                    const platform::DateTimeParts& now);

// The note to show: the default text when `note` is empty.
[[nodiscard]] QString AlarmNoteText(const QString& note);

enum class SnoozeAnswer { Cancel, Snooze5, Snooze10, Closed };

struct TimeOfDay {
    int hours = 0, minutes = 0, seconds = 0;
    auto operator<=>(const TimeOfDay&) const = default;
};

// The alarm time after the answer to a ringing time alarm: nothing for
// "Cancel" (the alarm stays as it is); 5 minutes later for "Snooze 5", 10 for
// any other answer, rolling the hour and the day (23:55:00 + 10 -> 00:05:00).
// The date is never changed.
[[nodiscard]] std::optional<TimeOfDay> SnoozeTime(const TimeOfDay& alarmTime, SnoozeAnswer answer);

} // namespace events
