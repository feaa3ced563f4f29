#pragma once
// What the user chose for the events and the alarm clock, as held in memory
// while the program runs. The application reads and writes them with its
// settings files; this module only uses them.

#include <QString>

#include <array>

namespace events {

inline constexpr int kMaxSchemes = 10;

// The alarm's sound. A stored number outside 0-3 is kept as it is and, like
// None, plays nothing.
enum class AlarmSound { Notify = 0, DrumRoll = 1, UserSound = 2, None = 3 };

// The alarm clock ("Alarm Clock" of OV2003.INI).
struct AlarmSettings {
    int day = 0;
    int month = 0;
    int year = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    AlarmSound sound = AlarmSound::Notify;
    QString soundPath;             // the sound file of UserSound
    QString note;
    bool on = false;               // armed
    bool useDate = false;          // the date part counts
    bool useTime = false;          // the time part counts
    bool operator==(const AlarmSettings&) const = default;
};

// The event schemes and how the events are shown.
struct EventSettings {
    int schemeCount = 0;           // schemes in use; see effectiveSchemeCount()
    int schemeChosen = 0;          // chosen scheme 1-10; see effectiveSchemeChosen()
    std::array<QString, kMaxSchemes> schemeNames{}; // schemeNames[0] is scheme 1
    bool showSaints = false;       // saints' days shown with the day's events
    bool remindEvents = false;     // "Remind Me Of Today's Events": a notification of the day's events
    QString eventsImage;           // full path of the Events page's picture
    bool operator==(const EventSettings&) const = default;
};

// The chosen event scheme, 1-10; any other value counts as 1.
[[nodiscard]] int effectiveSchemeChosen(int schemeChosen);
// Event schemes in use, 1-10; lower values count as 1, higher as 10.
[[nodiscard]] int effectiveSchemeCount(int schemeCount);
// The chosen scheme's event file in the Data folder: "Scheme301.TXT" to
// "Scheme310.TXT"; any value outside 1-10 gives "Scheme301.TXT".
[[nodiscard]] QString schemeFileName(int schemeChosen);

} // namespace events
