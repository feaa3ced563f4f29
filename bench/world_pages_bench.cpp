// One refresh of the world places with the Location page, the Clock Faces
// page and the Compare Locations window shown offscreen: what the tick does
// at every whole minute. Target: under 10 ms, half the full-refresh tick.

#include "astro/astro_library.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "worldtime/ui/clock_faces_page.h"
#include "worldtime/ui/compare_locations.h"
#include "worldtime/ui/location_page.h"
#include "worldtime/ui/world_state.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_WorldClocksRefresh(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/home/");
    (void)platform::copyTreeMissing(QStringLiteral(ORVANE_FACTORY_HOME), folder);
    astro::AstroLibrary library;
    (void)library.loadFile(QStringLiteral(ORVANE_ASTRO_MODULE_PATH));
    if (!library.loaded()) {
        state.SkipWithError("astronomy module not loaded");
        return;
    }
    platform::FixedClock clock(QDateTime(QDate(2026, 7, 1), QTime(12, 0)));
    platform::FakeMessageBoxes boxes;
    worldtime::WorldState world(folder, clock, &library);
    world.setKeys({1, 10, 2, 10});
    world.UpdateWorldLocations(clock.now());
    worldtime::LocationPage location(world, boxes);
    worldtime::ClockFacesPage faces(world);
    worldtime::CompareLocations compare(world);
    location.resize(576, 400);
    faces.resize(576, 400);
    location.show();
    faces.show();
    compare.showPlace(7);
    QDateTime now = clock.now();
    for (auto _ : state) {
        now = now.addSecs(60);
        clock.set(now);
        world.UpdateWorldClocks(now);
        QApplication::processEvents(); // the repaints
    }
}
BENCHMARK(BM_WorldClocksRefresh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
