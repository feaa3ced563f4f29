#pragma once
// Reading a program folder into a context: the one way the window's
// start-up and every orvane-cli command set the program up.
//
// Each step reads only its own files, so a caller takes the steps it needs
// (a command that wants the settings alone never reads the home or the
// events), and start-up can put its own checks between them. Nothing here
// shows or prints: a step returns what it could not read, and the caller
// says it its own way (the window in a box, orvane-cli on stderr), once.

#include "app/app_context.h"
#include "app/settings.h"
#include "astro/astro_library.h"
#include "events/event_book.h"
#include "worldtime/home_location.h"

#include <QString>

#include <memory>
#include <optional>

namespace app {

// The settings files of the context's folder into its settings. Files that
// are there but cannot be read count as empty and are listed in the result.
[[nodiscard]] SettingsReadResult loadSettings(AppContext& context);

// What is said for settings files that could not be read; empty when every
// file was read.
[[nodiscard]] QString unreadableSettingsMessage(const SettingsReadResult& read);

// The home location of Data\TimeZones.TXT and Data\Memorised Locations.TXT.
// When the files give one (the stand-in included) it becomes the context's
// home, and the sky and the subscribed calendars follow it.
[[nodiscard]] worldtime::HomeLocationRead loadHome(AppContext& context);

// The event book of scheme `scheme` (1-10; 0: the scheme chosen in the
// settings) showing `year`: its file, its year and the seasons at the home
// place, worked out by the context's astronomy module (not loaded: the
// seasons have no date). The events are not read yet: the caller reads them
// and says what went wrong. Returns why the seasons have no place, empty
// when they have one.
[[nodiscard]] QString setUpEventBook(AppContext& context, int year, int scheme = 0);

// What a caller wants read beyond the settings, in the order below.
struct LoadRequest {
    bool home = false;                                      // the home location
    std::optional<astro::AstroLibrarySearch> module;        // the astronomy module, searched so
    std::optional<int> eventsYear;                          // the event book showing this year, read
    int scheme = 0;                                         // its scheme; 0: the chosen one
};

// A context read by the steps above, with what each step met.
struct LoadedContext {
    std::unique_ptr<AppContext> context;
    SettingsReadResult settings;
    std::optional<worldtime::HomeLocationRead> home;       // when asked for
    std::optional<astro::AstroLoadResult> module;          // when asked for
    std::optional<events::ReadEventsResult> events;        // when asked for
    QString seasonsProblem;                                 // with the events: why the seasons have no place
};

// Reads `programFolder` (ending in '/') as `request` asks.
[[nodiscard]] LoadedContext loadContext(const QString& programFolder, const LoadRequest& request = {});

} // namespace app
