/*
 * Builds an AppContext for a program folder and loads into it only what a LoadRequest asks for.
 * loadContext() always reads the settings first, then the home, the module and the event book, in
 * that order. setUpEventBook() uses a home the context already holds and otherwise reads the
 * season place from disk itself. Each step's result is returned in LoadedContext for the caller to
 * report.
 */
#include "app/context_loader.h"

#include "app/startup.h"
#include "events/event_schemes.h"
#include "events/library_seasons.h"

#include <QStringList>

namespace app {

SettingsReadResult loadSettings(AppContext& context)
{
    return readSettings(context.programFolder(), context.settings());
}

QString unreadableSettingsMessage(const SettingsReadResult& read)
{
    // No unreadable files gives an empty message.
    if (read.unreadableFiles.empty())
        return {};
    QStringList reasons;
    for (const FileProblem& problem : read.unreadableFiles)
        reasons << problem.reason;
    return UnreadableSettingsText(reasons);
}

worldtime::HomeLocationRead loadHome(AppContext& context)
{
    worldtime::HomeLocationRead read = worldtime::ReadHomeLocation(context.programFolder());
    if (read.home)
        context.setHome(read.home);
    return read;
}

QString setUpEventBook(AppContext& context, int year, int scheme)
{
    // A scheme above 0 is used as given; 0 or less takes the scheme chosen in the event settings.
    const int chosen = scheme > 0 ? scheme : events::SchemeListOf(context.settings().events).chosen;
    events::EventBook& book = context.book();
    book.setEventFile(events::SchemeEventPath(context.programFolder(), chosen));
    book.setDisplayYear(year);
    QString problem;
    // The home the context already holds (read by loadHome) is not read again:
    // its zone index is the larger part of a day's reading.
    const std::optional<events::HomeSeasonPlace> place =
        context.home() ? std::optional(events::HomeSeasonPlaceOf(*context.home(), context.settings().worldtime.daylight))
                       : events::ReadHomeSeasonPlace(context.programFolder(), context.settings().worldtime.daylight,
                                                     &problem);
    // Without a place the book gets no seasons; problem is filled only by the disk read.
    if (place)
        book.setSeasons(events::LibrarySeasonSource(&context.library(), *place), place->southern());
    return problem;
}

LoadedContext loadContext(const QString& programFolder, const LoadRequest& request)
{
    LoadedContext loaded;
    loaded.context = std::make_unique<AppContext>(programFolder);
    AppContext& context = *loaded.context;
    loaded.settings = loadSettings(context);
    // The home is read before the event book so setUpEventBook() can reuse it instead of reading
    // it again.
    if (request.home)
        loaded.home = loadHome(context);
    if (request.module)
        loaded.module = context.library().load(*request.module);
    if (request.eventsYear) {
        loaded.seasonsProblem = setUpEventBook(context, *request.eventsYear, request.scheme);
        loaded.events = context.book().ReadEvents();
    }
    return loaded;
}

} // namespace app
