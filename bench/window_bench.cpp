// The main window: start-up to the window shown (not the first run), a
// plain tick and a full-refresh tick, offscreen. Targets: start-up under
// 400 ms, a plain tick under 100 µs of CPU, a full-refresh tick under 20 ms.

#include "app/resources/app_resources.h"
#include "app/startup.h"
#include "app/ui/main_window.h"
#include "platform/fake_desktop.h"
#include "platform/autostart.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/registry_store.h"
#include "platform/sound_player.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A throwaway copy of the factory home folder, with fake message boxes, sounds, registry and
// autostart. The QTemporaryDir removes the copy when the Installation is destroyed.
struct Installation {
    QTemporaryDir dir;
    QString folder;
    platform::FakeMessageBoxes boxes;
    platform::FakeSoundPlayer sounds;
    platform::FakeRegistryStore registry;
    platform::FakeAutostart autostart;

    Installation()
    {
        // The use count is set to 7 so that start-up does not take its first-run path.
        folder = dir.path() + QStringLiteral("/home/");
        (void)platform::copyTreeMissing(QStringLiteral(ORVANE_FACTORY_HOME), folder);
        (void)app::writeUseCount(folder, 7);
    }

    // Returns a fresh Startup on each call. It gets pointers to this Installation's fakes, so the
    // Installation must outlive every Startup it makes. The module search uses the folder that
    // holds the built astronomy module.
    std::unique_ptr<app::Startup> startup() 
    {
        app::StartupInputs in;
        in.programFolder = folder;
        in.programPath = QStringLiteral("/usr/bin/orvane");
        in.librarySearch = astro::AstroLibrarySearch{{}, QFileInfo(QStringLiteral(ORVANE_ASTRO_MODULE_PATH)).absolutePath(), {}};
        return std::make_unique<app::Startup>(in, app::StartupServices{&boxes, &sounds, &registry, &autostart});
    }
};

// One FakeDesktop for the whole process, built on first use with fixed probe values. The free
// memory is 512 << 20, that is 536,870,912 bytes.
platform::FakeDesktop& Desktop()
{
    static platform::FakeDesktop fakes = [] {
        platform::FakeDesktop d;
        d.probes.uptime = 3600000;
        d.probes.freeMemory = 512ULL << 20;
        return d;
    }();
    return fakes;
}

// Each iteration builds a new Startup and a new main window. A run() that returns true means
// start-up stopped, and the benchmark is skipped. Iterations are fixed at 10.
void BM_StartupToWindowShown(benchmark::State& state)
{
    Installation inst;
    platform::FixedClock clock(QDateTime(QDate(2003, 12, 1), QTime(14, 0, 30)));
    for (auto _ : state) {
        auto startup = inst.startup();
        if (startup->run(clock.now())) {
            state.SkipWithError("start-up stopped");
            return;
        }
        app::TForm1 window(startup->context(), *startup, clock, Desktop().desktop(), app::WindowOptions{false, false});
        window.Details1Click();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.headerClockText());
    }
}
BENCHMARK(BM_StartupToWindowShown)->Unit(benchmark::kMillisecond)->Iterations(10);

// Here start-up and the window are built once, so the loop times only Timer1Timer. The fixed clock
// starts at 14:00:30.
void tickBench(benchmark::State& state, bool full)
{
    Installation inst;
    platform::FixedClock clock(QDateTime(QDate(2003, 12, 1), QTime(14, 0, 30)));
    auto startup = inst.startup();
    if (startup->run(clock.now())) {
        state.SkipWithError("start-up stopped");
        return;
    }
    app::TForm1 window(startup->context(), *startup, clock, Desktop().desktop(), app::WindowOptions{false, false});
    QDateTime now = clock.now();
    for (auto _ : state) {
        // Seconds 31-59 of each minute: plain ticks with no minute work.
        now = now.addSecs(1);
        // Trace: 14:00:59 plus one second is 14:01:00, and the 31-second jump makes it 14:01:31.
        if (now.time().second() == 0)
            now = now.addSecs(31);
        clock.set(now);
        // For the full-refresh variant, a full refresh is requested before every tick.
        if (full)
            window.requestFullRefresh();
        window.Timer1Timer();
    }
}

void BM_PlainTick(benchmark::State& state)
{
    tickBench(state, false);
}
BENCHMARK(BM_PlainTick)->Unit(benchmark::kMicrosecond);

void BM_FullRefreshTick(benchmark::State& state)
{
    tickBench(state, true);
}
BENCHMARK(BM_FullRefreshTick)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform must be set before QApplication is constructed, because Qt picks its
    // platform plugin at construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    app::initResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
