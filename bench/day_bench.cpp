// One refresh of the Calendar page for a selected date: the grids, the
// statistics with the module's DateDifference, the sun and moon lines of the
// home, the events of the year read and sorted, the diary headings. Target:
// well under 5 ms.

#include "app/selected_date.h"
#include "astro/astro_library.h"
#include "worldtime/home_sky.h"
#include "events/event_book.h"
#include "events/event_schemes.h"
#include "platform/program_folder.h"
#include "worldtime/home_location.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_DayPanelRefresh(benchmark::State& state)
{
    QTemporaryDir dir;
    if (!platform::copyTreeMissing(QStringLiteral(ORVANE_FACTORY_HOME), dir.path()).isEmpty()) {
        state.SkipWithError("no program folder");
        return;
    }
    astro::AstroLibrary library;
    if (library.loadFile(QStringLiteral(ORVANE_ASTRO_MODULE_PATH)).status != astro::AstroLoadStatus::Loaded) {
        state.SkipWithError("astronomy module not loaded");
        return;
    }
    const worldtime::HomeLocationRead home = worldtime::ReadHomeLocation(dir.path());
    if (!home.home) {
        state.SkipWithError("no home location");
        return;
    }
    const worldtime::HomeSky sky(&library, *home.home, worldtime::DaylightMode::Automatic);
    events::EventBook book;
    book.setEventFile(events::SchemeEventPath(dir.path(), 1));
    app::DayPanelSettings settings;
    settings.use24h = true;
    settings.showSaints = true;
    app::SelectedDate selected({dir.path(), &library, &sky, &book}, settings);
    const QDateTime now(QDate(2003, 6, 1), QTime(10, 30));
    int day = 0;
    for (auto _ : state) {
        // A new month every step, so that the picture is looked up each time.
        selected.setDate({2003, day % 12 + 1, day % 28 + 1});
        ++day;
        benchmark::DoNotOptimize(selected.refresh(now));
    }
}
BENCHMARK(BM_DayPanelRefresh)->Unit(benchmark::kMillisecond);

} // namespace
