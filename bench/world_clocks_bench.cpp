// The eight world clocks' tick over the shipped memorised places, with the
// places' zones looked up in the zone database (first Arg 1) or on their
// stored rules (first Arg 0); the local times alone (second Arg 0) and with
// the day's sun and day states (second Arg 1).
// Target: the local times under 50 us with the zones.

#include "astro/astro_library.h"
#include "worldtime/location_files.h"
#include "worldtime/place_zones.h"
#include "worldtime/world_places.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

namespace {

void BM_WorldClocksTick(benchmark::State& state)
{
    const QString folder = QStringLiteral(ORVANE_FACTORY_HOME);
    astro::AstroLibrary library;
    (void)library.loadFile(QStringLiteral(ORVANE_ASTRO_MODULE_PATH));
    if (!library.loaded()) {
        state.SkipWithError("astronomy module not loaded");
        return;
    }
    const QStringList zones = worldtime::ReadTimeZones(folder);
    const worldtime::LocationFile memorised = worldtime::ReadRegion(folder, worldtime::Region::Memorised);
    std::vector<worldtime::WorldPlace> places = worldtime::WorldPlacesOf(memorised.records, zones, 2026);
    if (state.range(0) != 0)
        worldtime::AttachZones(places, worldtime::ZoneIndex::Read(folder));
    worldtime::WorldClockSettings s;
    QDateTime now(QDate(2026, 3, 1), QTime(12, 0));
    const astro::AstroLibrary* sun = state.range(1) != 0 ? &library : nullptr;
    for (auto _ : state) {
        now = now.addSecs(3607); // through the year's changes, a new minute each time
        benchmark::DoNotOptimize(worldtime::UpdateWorldClocks(places, now, s, sun));
    }
}
BENCHMARK(BM_WorldClocksTick)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
