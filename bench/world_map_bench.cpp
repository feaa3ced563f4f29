// One recomputation of the Sundial page's day/night map with the built
// astronomy module and the shipped map picture: every module call, the
// stretch, the smoothing and the shading.
//
// Target: under 10 ms.

#include "astro/astro_library.h"
#include "worldtime/world_map.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const astro::AstroLibrary& module()
{
    static astro::AstroLibrary* library = [] {
        auto* lib = new astro::AstroLibrary;
        if (lib->loadFile(QStringLiteral(ORVANE_ASTRO_MODULE_PATH)).status != astro::AstroLoadStatus::Loaded)
            std::fprintf(stderr, "astronomy module not loaded: %s\n", ORVANE_ASTRO_MODULE_PATH);
        return lib;
    }();
    return *library;
}

} // namespace

static void BM_WorldMapRecompute(benchmark::State& state)
{
    const QImage map = worldtime::LoadWorldMap(QStringLiteral(ORVANE_FACTORY_HOME));
    if (map.isNull()) {
        state.SkipWithError("no map picture");
        return;
    }
    // 7 July 2003 14:30 on a London clock in summer time.
    const std::optional<double> jd = module().gregToJul(7, 2003, 7.0 + 14.5 / 24.0);
    if (!jd) {
        state.SkipWithError("the module gave no Julian date");
        return;
    }
    int calls = 0;
    const worldtime::SunUpSampler sun = worldtime::LibrarySunSampler(module(), *jd, 0.0, true);
    const worldtime::SunUpSampler counted = [&](int lat, int lon) {
        ++calls;
        return sun(lat, lon);
    };
    for (auto _ : state) {
        calls = 0;
        benchmark::DoNotOptimize(worldtime::DayNightMap(map, counted));
    }
    state.counters["module_calls"] = calls;
}
BENCHMARK(BM_WorldMapRecompute)->Unit(benchmark::kMillisecond);

// The picture work alone (stretch, smoothing, shading) for a fixed grid.
static void BM_WorldMapPictureOnly(benchmark::State& state)
{
    const QImage map = worldtime::LoadWorldMap(QStringLiteral(ORVANE_FACTORY_HOME));
    const worldtime::DayGrid grid = worldtime::SampleDayGrid([](int lat, int lon) { return lat + lon > 0; });
    for (auto _ : state) {
        worldtime::PixelDayGrid pixels = worldtime::StretchDayGrid(grid, map.width(), map.height());
        worldtime::MedianSmooth(pixels);
        benchmark::DoNotOptimize(worldtime::ShadeNight(map, pixels));
    }
}
BENCHMARK(BM_WorldMapPictureOnly)->Unit(benchmark::kMillisecond);
