// One full refresh of the Astronomy page (every module call and series
// included), the Earth's complete VSOP87D series, and the Moon picture.
//
// Targets: a full refresh under 2 ms; the three VSOP87 coordinates under 50 us.

#include "astro/astro_library.h"
#include "astro/astro_time.h"
#include "app/astronomy_page.h"
#include "worldtime/home_sky.h"
#include "astro/moon_image.h"
#include "astro/vsop.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const astro::AstroLibrary& module()
{
    // The library is created once on first use and never deleted, so it stays valid for every
    // benchmark.
    static astro::AstroLibrary* library = [] {
        auto* lib = new astro::AstroLibrary;
        // A failed load is only reported; the library is still returned, and the full-refresh
        // benchmark catches the failure through its empty sun line.
        if (lib->loadFile(QStringLiteral(ORVANE_ASTRO_MODULE_PATH)).status != astro::AstroLoadStatus::Loaded)
            std::fprintf(stderr, "astronomy module not loaded: %s\n", ORVANE_ASTRO_MODULE_PATH);
        return lib;
    }();
    return *library;
}

worldtime::HomeLocation london()
{
    worldtime::HomeLocation h;
    h.record.City = QStringLiteral("London");
    h.record.Country = QStringLiteral("England");
    h.record.Latitude = QStringLiteral("51.51");
    h.record.NS = QStringLiteral("N");
    h.record.Longitude = QStringLiteral("0.13");
    h.record.WE = QStringLiteral("W");
    // The numeric fields carry the same latitude and west longitude as the text record above.
    h.numeric = {51.51, 0.13, 0.0, QStringLiteral("(+00.00) London"), {true, 0, 6, 3, 0, 6, 10}};
    return h;
}

} // namespace

static void BM_AstronomyPageFullRefresh(benchmark::State& state)
{
    const worldtime::HomeSky sky(&module(), london(), worldtime::DaylightMode::Automatic);
    app::AstronomySettings settings;
    settings.use24h = true;
    app::AstronomyPage page(sky, settings);
    const platform::DateTimeParts now{2003, 7, 7, 14, 30, 0, 0};
    for (auto _ : state) {
        // Each iteration repeats the same full refresh for one fixed moment.
        page.refresh(now, true, true);
        benchmark::DoNotOptimize(page.text(astro::AstronomyLine::NextPhase));
    }
    // Checked after the loop so the check costs nothing in the timing.
    if (page.text(astro::AstronomyLine::SunTimes).isEmpty())
        state.SkipWithError("the module gave no rise and set");
}
BENCHMARK(BM_AstronomyPageFullRefresh)->Unit(benchmark::kMicrosecond);

static void BM_AstronomyPageMinuteRefresh(benchmark::State& state)
{
    const worldtime::HomeSky sky(&module(), london(), worldtime::DaylightMode::Automatic);
    app::AstronomyPage page(sky, {});
    // One full refresh is done before timing, so the loop only measures refreshes a minute later
    // with the second argument false.
    page.refresh({2003, 7, 7, 14, 30, 0, 0}, true, true);
    const platform::DateTimeParts now{2003, 7, 7, 14, 31, 0, 0};
    for (auto _ : state) {
        page.refresh(now, false, true);
        benchmark::DoNotOptimize(page.text(astro::AstronomyLine::MoonAge));
    }
}
BENCHMARK(BM_AstronomyPageMinuteRefresh)->Unit(benchmark::kMicrosecond);

static void BM_Vsop87EarthAllThreeCoordinates(benchmark::State& state)
{
    const astro::TVSOPEarth earth;
    astro::Real tau = astro::JulianMillennia(platform::encodeDate(2003, 7, 7));
    for (auto _ : state) {
        benchmark::DoNotOptimize(earth.Longitude(tau));
        benchmark::DoNotOptimize(earth.Latitude(tau));
        benchmark::DoNotOptimize(earth.Radius(tau));
        // The tiny step changes the argument on each iteration while staying on the same date.
        tau += 1e-9L;
    }
}
BENCHMARK(BM_Vsop87EarthAllThreeCoordinates)->Unit(benchmark::kMicrosecond);

static void BM_SunDistanceAU(benchmark::State& state)
{
    platform::TDateTime d = platform::encodeDate(2003, 7, 7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(astro::SunDistanceAU(d));
        d += 1e-6;
    }
}
BENCHMARK(BM_SunDistanceAU)->Unit(benchmark::kMicrosecond);

static void BM_UpdateMoonImage(benchmark::State& state)
{
    astro::MoonPictures p;
    p.lit = QImage(103, 103, QImage::Format_RGB32);
    p.lit.fill(0xFFC8C8BE);
    p.unlit = QImage(103, 103, QImage::Format_RGB32);
    p.unlit.fill(0xFF1E1E28);
    p.waxingMask = QImage(103, 103, QImage::Format_RGB32);
    p.waxingMask.fill(0xFFFFFFFF);
    // The waning mask is a copy of the all-white waxing mask.
    p.waningMask = p.waxingMask;
    for (auto _ : state)
        benchmark::DoNotOptimize(astro::UpdateMoonImage(p, true, 301.5, 55.3));
}
BENCHMARK(BM_UpdateMoonImage)->Unit(benchmark::kMicrosecond);
