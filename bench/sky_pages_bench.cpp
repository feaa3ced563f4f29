// What the tick costs the Moon Phases, Astronomy and Sundial pages, shown
// offscreen with the built module: a full refresh (the Astronomy lines
// recomputed and shown, the phase slots of both views, the eight place
// panels) and the per-second work (the Sundial clock texts). Target for the
// full refresh: well under the tick's 20 ms; the per-second part under 1 ms.

#include "astro/astro_library.h"
#include "app/astronomy_page.h"
#include "worldtime/home_sky.h"
#include "astro/ui/astronomy_view.h"
#include "astro/ui/moon_phases_page.h"
#include "astro/ui/sundial_page.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

worldtime::HomeLocation london()
{
    worldtime::HomeLocation h;
    h.record.City = "London";
    h.record.Country = "England";
    h.record.Latitude = "51.51";
    h.record.NS = "N";
    h.record.Longitude = "0.13";
    h.record.WE = "W";
    h.numeric = {51.51, 0.13, 0, "(+00.00) London", worldtime::DSTRule{true, 0, 6, 3, 0, 6, 10}};
    return h;
}

std::vector<worldtime::WorldPlaceView> places()
{
    std::vector<worldtime::WorldPlaceView> views(8);
    for (std::size_t i = 0; i < views.size(); ++i) {
        views[i].caption = QStringLiteral("City %1, Land").arg(i + 1);
        views[i].clockZoneCaption = QStringLiteral("TZ: +01.00; +1 hrs 0 mins");
        views[i].twilight = QStringLiteral("Twilight: 06:12, 18:40");
        views[i].sunrise = QStringLiteral("06:45  12:10  17:36");
        views[i].date = QStringLiteral("Mon 1 Dec 2003");
        views[i].time = QStringLiteral("15:00");
        views[i].dayState = static_cast<worldtime::DayState>(i % 4);
    }
    return views;
}

struct Pages {
    astro::AstroLibrary library;
    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<worldtime::HomeSky> sky;
    platform::FakeMessageBoxes boxes;
    std::unique_ptr<app::AstronomyPage> model;
    std::unique_ptr<astro::AstronomyView> astronomy;
    std::unique_ptr<astro::MoonPhasesPage> moon;
    std::unique_ptr<astro::SundialPage> sundial;

    bool open()
    {
        folder = dir.path() + QStringLiteral("/home/");
        (void)platform::copyTreeMissing(QStringLiteral(ORVANE_FACTORY_HOME), folder);
        (void)library.loadFile(QStringLiteral(ORVANE_ASTRO_MODULE_PATH));
        if (!library.loaded())
            return false;
        sky = std::make_unique<worldtime::HomeSky>(&library, london(), worldtime::DaylightMode::Automatic);
        model = std::make_unique<app::AstronomyPage>(*sky, app::AstronomySettings{});
        astronomy = std::make_unique<astro::AstronomyView>(*model, &boxes);
        moon = std::make_unique<astro::MoonPhasesPage>(folder, &boxes);
        moon->setPhaseSource(sky->phaseSource(false), false);
        sundial = std::make_unique<astro::SundialPage>(folder);
        for (QWidget* w : {static_cast<QWidget*>(astronomy.get()), static_cast<QWidget*>(moon.get()),
                           static_cast<QWidget*>(sundial.get())}) {
            w->resize(576, 400);
            w->show();
        }
        return true;
    }
};

void BM_SkyPagesFullRefresh(benchmark::State& state)
{
    Pages pages;
    if (!pages.open()) {
        state.SkipWithError("astronomy module not loaded");
        return;
    }
    const auto views = places();
    int minute = 0;
    for (auto _ : state) {
        minute = (minute + 1) % 60;
        pages.model->refresh({2003, 12, 1, 15, minute, 0, 0}, true, true);
        pages.astronomy->showLines();
        pages.moon->showMonth(12, 2003);
        pages.sundial->showPlaces(views, 7);
        QApplication::processEvents(); // the repaints
    }
}
BENCHMARK(BM_SkyPagesFullRefresh)->Unit(benchmark::kMillisecond);

void BM_MoonYearView(benchmark::State& state)
{
    Pages pages;
    if (!pages.open()) {
        state.SkipWithError("astronomy module not loaded");
        return;
    }
    pages.moon->MoonLeft();
    int year = 2000;
    for (auto _ : state) {
        year = year == 2030 ? 2000 : year + 1;
        pages.moon->showMonth(6, year);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_MoonYearView)->Unit(benchmark::kMillisecond);

void BM_SundialSecond(benchmark::State& state)
{
    Pages pages;
    if (!pages.open()) {
        state.SkipWithError("astronomy module not loaded");
        return;
    }
    int second = 0;
    for (auto _ : state) {
        second = (second + 1) % 60;
        pages.sundial->showClock(QStringLiteral("Monday, 1 December 2003 at 15:00:%1").arg(second, 2, 10, QChar('0')));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SundialSecond)->Unit(benchmark::kMicrosecond);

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
