#pragma once
// Event schemes: up to ten named event files, one of them chosen.
//
// Names, count and choice live in OV600.INI ("Events" and "Settings") and in
// Data\SCHEMES.INI ("Events" and "Location"); the latter wins when read.
// Scheme n's events are in Data\Scheme3nn.TXT.

#include "events/event_record.h"
#include "events/event_settings.h"

#include <QString>
#include <QStringList>

#include <array>

namespace events {

struct SchemeList {
    std::array<QString, kMaxSchemes> names{}; // names[0] is scheme 1; unused numbers hold ""
    int count = 1;                            // 1-10
    int chosen = 1;                           // 1-10
    bool operator==(const SchemeList&) const = default;
};

// The schemes of the settings in memory: count and choice as they take
// effect (count 1-10; a choice outside 1-10 is scheme 1).
[[nodiscard]] SchemeList SchemeListOf(const EventSettings& settings);

// The path of scheme n's event file in the program folder.
[[nodiscard]] QString SchemeEventPath(const QString& programFolder, int scheme);

// The scheme chooser's items: the names of schemes 1 ... count.
[[nodiscard]] QStringList SchemeChooserItems(const SchemeList& schemes);
// The Events tab's title line: "Scheme: " + the chosen scheme's name.
[[nodiscard]] QString EventsTabTitle(const SchemeList& schemes);

struct NewSchemeResult {
    bool created = false; // false: ten schemes exist already, or a file could not be written
    QString error;        // why a file could not be written (empty when none was tried or all were)
    SchemeList schemes;   // the list afterwards (as the files hold it when nothing was created)
    QString eventPath;    // the new scheme's event file
};

// "New Event Scheme": with fewer than ten schemes, `name` (cut to 255
// characters, one line) becomes scheme count + 1 and the chosen scheme, its
// event file is written with `current` (season names made plain), and both
// settings files get all ten names, the count and the choice. The three
// files change together or not at all, under the settings files' locks, and
// the count is the one the files hold then (`schemes` is what the caller
// read), so two programs making a scheme each make two schemes. With ten
// schemes nothing happens.
[[nodiscard]] NewSchemeResult NewEventScheme(const QString& programFolder, const SchemeList& schemes,
                                             const EventStore& current, const QString& name);

// Writes "Scheme Count:" and "Scheme Chosen:" to OV600.INI "Settings" and
// Data\SCHEMES.INI "Location", both files or neither. The choice is
// `schemes.chosen`; the count is the one the files hold (another program may
// have made a scheme since `schemes` was read). Returns an empty string on
// success, else the reason.
[[nodiscard]] QString WriteSchemeChoice(const QString& programFolder, const SchemeList& schemes);

// Writes the ten "Scheme Name: n" keys of "Events", the count and the choice
// to both files, both or neither. Returns an empty string on success, else
// the reason.
[[nodiscard]] QString WriteSchemeList(const QString& programFolder, const SchemeList& schemes);

} // namespace events
