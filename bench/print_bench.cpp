// Recording a full report page (about 2,000 items) on the page canvas, and
// recording it plus writing it as PDF or playing it into a preview picture;
// then each of the fourteen reports composed from the shipped program folder.

#include "app/settings.h"
#include "astro/astro_library.h"
#include "worldtime/home_sky.h"
#include "events/event_book.h"
#include "events/event_schemes.h"
#include "personal/diary.h"
#include "print/page_playback.h"
#include "print/preview_metafile_canvas.h"
#include "print/preview_printer.h"
#include "print/print_system.h"
#include "print/report_gather.h"
#include "print/report_runner.h"
#include "print/report_settings.h"
#include "print/report_table.h"
#include "worldtime/home_location.h"

#include <QGuiApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

// Fonts need a QGuiApplication; one, offscreen, for the whole run.
void ensureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "orvane_bench";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // lives until the process ends
}

// Twelve month blocks of a year calendar drawn twice over (1,344 texts, the
// titles centred by their width), a 400-line grid, 150 shaded or hatched
// boxes, 50 rectangles and ellipses and a picture: 1,945 items.
print::RecordedPage composePage()
{
    using namespace print;
    RecordedPage page{ScreenPageMetrics(96, poPortrait), {}};
    TPreviewMetafileCanvas c(page, 96);
    c.font = {QStringLiteral("Arial"), 12, true, false, kBlack, 300};
    for (int pass = 0; pass < 2; ++pass) {
        for (int m = 0; m < 12; ++m) {
            const int x0 = 100 + (m % 2) * 1010;
            const int y0 = -230 - (m / 2) * 404;
            const QString title = QStringLiteral("September %1").arg(2003 + pass);
            c.font.colour = kBlack;
            c.TextOut(x0 + (735 - c.TextWidth(title)) / 2, y0, title);
            c.font.colour = kNavy;
            for (int k = 0; k < 7; ++k)
                c.TextOut(x0 + k * 105, y0 - 48, QStringLiteral("Mo"));
            for (int cell = 0; cell < 42; ++cell) {
                c.font.colour = cell % 7 >= 5 ? kRed : kBlack;
                c.TextOut(x0 + (cell % 7) * 105, y0 - 96 - (cell / 7) * 48, QString::number(cell % 31 + 1));
            }
            c.font.colour = kNavy;
            for (int row = 0; row < 6; ++row)
                c.TextOut(x0 + 735, y0 - 96 - row * 48, QStringLiteral("(%1)").arg(row + 36));
        }
    }
    c.pen.colour = kBlack;
    for (int i = 0; i < 200; ++i) {
        c.MoveTo(100, -170 - i * 13);
        c.LineTo(2075, -170 - i * 13);
        c.MoveTo(100 + i * 9, -170);
        c.LineTo(100 + i * 9, -2740);
    }
    for (int i = 0; i < 150; ++i) {
        c.brush = i % 2 ? PageBrush{kSilver, BrushStyle::Solid} : PageBrush{kBlack, BrushStyle::BDiagonal};
        c.FillRect({185, -233 - i * 16, 1985, -249 - i * 16});
    }
    c.brush = {kNavy, BrushStyle::Clear};
    for (int i = 0; i < 25; ++i) {
        c.Rectangle(100 + i * 70, -2600, 160 + i * 70, -2660);
        c.Ellipse(100 + i * 70, -2680, 160 + i * 70, -2740);
    }
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    c.StretchDraw({100, -225, 1950, -1750}, picture);
    return page;
}

} // namespace

static void BM_PrintRecordPage(benchmark::State& state)
{
    ensureGuiApplication();
    for (auto _ : state)
        benchmark::DoNotOptimize(composePage());
    state.counters["items"] = static_cast<double>(composePage().items.size());
}
BENCHMARK(BM_PrintRecordPage)->Unit(benchmark::kMillisecond);

static void BM_PrintRecordPageAndWritePdf(benchmark::State& state)
{
    ensureGuiApplication();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.pdf"));
    for (auto _ : state) {
        const print::RecordedPage page = composePage();
        if (!print::WritePdf({&page, 1}, file))
            state.SkipWithError("the PDF could not be written");
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
}
BENCHMARK(BM_PrintRecordPageAndWritePdf)->Unit(benchmark::kMillisecond);

static void BM_PrintPlayPageForPreview(benchmark::State& state)
{
    ensureGuiApplication();
    const print::RecordedPage page = composePage();
    const QSize size = print::PageImageSize(page, 96);
    for (auto _ : state)
        benchmark::DoNotOptimize(print::RenderPage(page, size));
}
BENCHMARK(BM_PrintPlayPageForPreview)->Unit(benchmark::kMillisecond);

// The fourteen reports of the Reports tab, gathered as the window gathers
// them (the shipped program folder, the built astronomy module, the events
// of the chosen scheme, the diary) and composed; then also written as PDF.
// Targets: any report composed in under 20 ms (the astronomy month page with
// 31 days of Sun and Moon times included), its PDF in under 200 ms, the
// 12-month PDF under 200 KB ("bytes").
namespace {

struct ReportWorld {
    QString folder = QStringLiteral(ORVANE_FACTORY_HOME);
    app::Settings settings;
    astro::AstroLibrary library;
    std::optional<worldtime::HomeSky> sky;
    events::EventBook book;
    personal::Diary diary{QStringLiteral(ORVANE_FACTORY_HOME)};
    print::ReportSources sources;
    QString error;

    ReportWorld()
    {
        (void)app::readSettings(folder, settings);
        settings.worldtime.clock24Hour = true;
        if (library.loadFile(QStringLiteral(ORVANE_ASTRO_MODULE_PATH)).status != astro::AstroLoadStatus::Loaded) {
            error = QStringLiteral("astronomy module not loaded");
            return;
        }
        const worldtime::HomeLocationRead home = worldtime::ReadHomeLocation(folder);
        if (!home.home) {
            error = QStringLiteral("no home location");
            return;
        }
        sky.emplace(&library, *home.home, settings.worldtime.daylight);
        const events::SchemeList schemes = events::SchemeListOf(settings.events);
        book.setDisplayYear(2003);
        book.setEventFile(events::SchemeEventPath(folder, schemes.chosen));
        (void)book.ReadEvents();
        (void)diary.readDiary();
        sources.programFolder = folder;
        sources.preferences = {&settings.calendar, &settings.worldtime, &settings.astro};
        sources.sky = &*sky;
        sources.book = &book;
        sources.schemeName = schemes.names[static_cast<std::size_t>(schemes.chosen - 1)];
        sources.diary = &diary;
        sources.phasePictures = print::ReadPhaseMarkPictures(folder);
    }
};

ReportWorld& world()
{
    static ReportWorld w;
    return w;
}

// December 2003: a 31-day month.
void composeReport(const print::ReportInfo& report, print::TPreviewPrinter& printer)
{
    print::ReportInput in;
    in.calendar.year = 2003;
    in.calendar.month = 12;
    in.calendar.left = 100;
    in.calendar.top = 100;
    in.plannerMonths = report.periodEnabled ? 12 : in.plannerMonths;
    (void)print::GatherReportInput(in, report, 15, {2003, 11, 15, 10, 0, 0, 0}, world().sources);
    print::RunReport(printer, report, in);
}

void BM_ComposeReport(benchmark::State& state)
{
    ensureGuiApplication();
    if (!world().error.isEmpty()) {
        state.SkipWithError(world().error.toStdString().c_str());
        return;
    }
    const print::ReportInfo& report = print::Reports()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(report.caption.toStdString());
    print::NoPrintSystem printers;
    print::TPreviewPrinter printer(printers);
    for (auto _ : state)
        composeReport(report, printer);
    state.counters["items"] = static_cast<double>(printer.Pages(0).items.size());
}
BENCHMARK(BM_ComposeReport)->DenseRange(0, print::kReportSlots - 1)->Unit(benchmark::kMillisecond);

void BM_ComposeReportAndWritePdf(benchmark::State& state)
{
    ensureGuiApplication();
    if (!world().error.isEmpty()) {
        state.SkipWithError(world().error.toStdString().c_str());
        return;
    }
    const print::ReportInfo& report = print::Reports()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(report.caption.toStdString());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    print::NoPrintSystem printers;
    print::TPreviewPrinter printer(printers);
    for (auto _ : state) {
        composeReport(report, printer);
        if (!print::WritePdf(printer.PageList(), file, report.caption))
            state.SkipWithError("the PDF could not be written");
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
}
BENCHMARK(BM_ComposeReportAndWritePdf)->DenseRange(0, print::kReportSlots - 1)->Unit(benchmark::kMillisecond);

// The home's sky tables of the reports, gathered with the home's
// daylight-saving days from its zone (first Arg 1) or from its stored rule
// (first Arg 0): the astronomy month page's 31 days of Sun and Moon times
// (second Arg 0) and the year's moon phase table (second Arg 1), for the
// same year each time (third Arg 0) or a new year each time, so that the
// zone's readings of the year are worked out afresh (third Arg 1).
// Target: with the zone no more than 20 % slower than on the rule.
void BM_ReportSkyTables(benchmark::State& state)
{
    if (!world().error.isEmpty() || !world().sky) {
        state.SkipWithError(world().error.toStdString().c_str());
        return;
    }
    worldtime::HomeLocation home = world().sky->home();
    if (state.range(0) == 0)
        home.zone = worldtime::PlaceZone();
    else if (!home.zone.valid()) {
        state.SkipWithError("the home has no zone (is tzdata installed?)");
        return;
    }
    const worldtime::HomeSky sky(&world().library, home, world().sky->dstMode());
    print::ReportSources sources = world().sources;
    sources.sky = &sky;
    const QString caption =
        state.range(1) == 0 ? QStringLiteral("1 Month + Astronomy") : QStringLiteral("Yearly Moon Phases");
    const print::ReportInfo* report = print::FindReport(caption);
    if (!report) {
        state.SkipWithError("no such report");
        return;
    }
    state.SetLabel(caption.toStdString() + (state.range(0) != 0 ? ", zone" : ", rule"));
    int year = 1900;
    for (auto _ : state) {
        print::ReportInput in;
        in.calendar.year = state.range(2) != 0 ? year++ : 2003;
        in.calendar.month = 12;
        if (year > 2150)
            year = 1900;
        benchmark::DoNotOptimize(print::GatherReportInput(in, *report, 15, {2003, 11, 15, 10, 0, 0, 0}, sources));
    }
}
BENCHMARK(BM_ReportSkyTables)->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
