/*
 * Exercises the page-recording engine on its own. Documents are built with BeginDoc, Canvas and
 * NewPage, and finished with EndDoc. Each page is measured on the fake default printer, or on a
 * Letter sheet at screen resolution when no printer serves. Print asks a fake range dialog and
 * turns its choice into jobs that FakePrintSystem logs sheet by sheet, while PrintPages prints an
 * index range directly. OnStatus and OnPreview callbacks report pagination, printing and preview,
 * and ComposeReport brackets a layout function with BeginDoc and EndDoc.
 */
#include "fake_print_system.h"

#include "print/preview_printer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

using namespace print;
using namespace printtest;

namespace {

// One OnStatus call; the defaulted == lets a whole vector of events be compared at once.
struct StatusEvent {
    QString message;
    int page;
    TStatusType type;
    bool operator==(const StatusEvent&) const = default;
};

// gtest uses this to print events readably when a comparison fails.
void PrintTo(const StatusEvent& e, std::ostream* os)
{
    *os << '{' << e.message.toStdString() << ", " << e.page << ", " << static_cast<int>(e.type) << '}';
}

class PreviewPrinterTest : public testing::Test {
protected:
    // A finished document whose page n (from 1) shows the text "page n".
    void compose(int pages)
    {
        engine.BeginDoc();
        for (int n = 1; n <= pages; ++n) {
            if (n > 1)
                engine.NewPage();
            // The "page n" text is what job.labels() returns for each printed sheet.
            engine.Canvas().TextOut(0, 0, QStringLiteral("page %1").arg(n));
        }
        engine.EndDoc();
    }

    // Logs every status call and checks that it names this engine as sender.
    void recordStatus()
    {
        engine.OnStatus = [this](const TPreviewPrinter& sender, const QString& message, int page, TStatusType type) {
            EXPECT_EQ(&sender, &engine);
            events.push_back({message, page, type});
        };
    }

    // Declared before `engine`, which is built from it.
    FakePrintSystem printers;
    TPreviewPrinter engine{printers};
    std::vector<StatusEvent> events;
};

} // namespace

TEST_F(PreviewPrinterTest, DefaultsOfAFreshEngine)
{
    EXPECT_TRUE(engine.BundlePrint);
    EXPECT_EQ(engine.Orientation, poPortrait);
    EXPECT_TRUE(engine.Title.isEmpty());
    EXPECT_EQ(engine.Units(), unInches);
    EXPECT_EQ(engine.UnitsFactor(), 1.0);
    EXPECT_FALSE(engine.ShowGrid);
    EXPECT_EQ(engine.ZoomOption, zoFitToPage);
    EXPECT_EQ(engine.ZoomVal, 100);
    EXPECT_EQ(engine.PrintSelectionPage(), -1);
    EXPECT_EQ(engine.PageCount(), 0);
    EXPECT_FALSE(engine.Composing());

    engine.SetUnits(unCentimeters);
    // Centimetres scale by exactly 2.54, and switching back restores exactly 1.0.
    EXPECT_EQ(engine.UnitsFactor(), 2.54);
    engine.SetUnits(unInches);
    EXPECT_EQ(engine.UnitsFactor(), 1.0);

    const TTextOptions& o = engine.TextOptions;
    EXPECT_EQ(o.MarginLeft + o.MarginTop + o.MarginRight + o.MarginBottom, 0.0);
    EXPECT_EQ(o.BodyFont, (PageFont{QStringLiteral("Arial"), 10}));
    EXPECT_EQ(o.HeaderFont, (PageFont{QStringLiteral("Times New Roman"), 18, true, false}));
    EXPECT_EQ(o.FooterFont, (PageFont{QStringLiteral("Times New Roman"), 10, false, true}));
    EXPECT_EQ(o.PageNumFont, o.FooterFont);
    EXPECT_EQ(o.HeaderMargin, 0.5);
    EXPECT_EQ(o.FooterMargin, 0.75);
    EXPECT_EQ(o.HeaderAlign, taCentre);
    EXPECT_EQ(o.FooterAlign, taCentre);
    EXPECT_EQ(o.PrintPageNumber, pnBottom);
    EXPECT_EQ(o.PageNumAlign, taRight);
    EXPECT_EQ(o.PageNumText, QStringLiteral("Page %d"));
    // The order is pinned: right comes before centre.
    EXPECT_EQ(static_cast<int>(taLeft), 0);
    EXPECT_EQ(static_cast<int>(taRight), 1);
    EXPECT_EQ(static_cast<int>(taCentre), 2);
}

TEST_F(PreviewPrinterTest, PageIsKeptOnlyWhenItsCanvasWasFetched)
{
    engine.BeginDoc();
    EXPECT_TRUE(engine.Composing());
    // While composing, the page being recorded already counts.
    EXPECT_EQ(engine.PageCount(), 1); // the page being recorded
    engine.EndDoc();
    EXPECT_FALSE(engine.Composing());
    // A page whose canvas was never fetched is dropped by EndDoc.
    EXPECT_EQ(engine.PageCount(), 0);

    engine.BeginDoc();
    // Fetching the canvas alone keeps the page, even with no items on it.
    std::ignore = engine.Canvas(); // fetched, nothing drawn
    engine.EndDoc();
    ASSERT_EQ(engine.PageCount(), 1);
    EXPECT_TRUE(engine.Pages(0).items.empty());

    // Only the untouched last page goes; a second EndDoc takes nothing more.
    engine.BeginDoc();
    engine.Canvas().TextOut(0, 0, QStringLiteral("one"));
    engine.NewPage();
    engine.Canvas().TextOut(0, 0, QStringLiteral("two"));
    engine.NewPage();
    // The trailing NewPage opened a page nobody drew on, so only that page is dropped; the second
    // EndDoc finds nothing to drop.
    engine.EndDoc();
    engine.EndDoc();
    ASSERT_EQ(engine.PageCount(), 2);
    EXPECT_EQ(ItemsOf<TextItem>(engine.Pages(1)).front().text, QStringLiteral("two"));
    // Pages checks its index both ways and throws std::out_of_range for 2 and for −1.
    EXPECT_THROW(std::ignore = engine.Pages(2), std::out_of_range);
    EXPECT_THROW(std::ignore = engine.Pages(-1), std::out_of_range);

    // The next document replaces it.
    compose(1);
    ASSERT_EQ(engine.PageCount(), 1);
    EXPECT_EQ(ItemsOf<TextItem>(engine.Pages(0)).front().text, QStringLiteral("page 1"));
}

TEST_F(PreviewPrinterTest, CanvasExistsOnlyWhileComposing)
{
    // Outside composing, Canvas throws std::logic_error and NewPage does nothing.
    EXPECT_THROW(std::ignore = engine.Canvas(), std::logic_error);
    engine.NewPage(); // ignored
    EXPECT_EQ(engine.PageCount(), 0);
    compose(2);
    EXPECT_THROW(std::ignore = engine.Canvas(), std::logic_error);
    engine.NewPage();
    EXPECT_EQ(engine.PageCount(), 2);
}

TEST_F(PreviewPrinterTest, FirstPageStartsInArialTenOnAClearBrushAndStateCarriesOver)
{
    engine.BeginDoc();
    TPreviewMetafileCanvas& first = engine.Canvas();
    EXPECT_EQ(first.font.family, QStringLiteral("Arial"));
    EXPECT_EQ(first.font.pointSize, 10);
    // The font's pixelsPerInch and the canvas resolution both come from the reference printer, 600
    // dpi here.
    EXPECT_EQ(first.font.pixelsPerInch, 600); // the reference printer's vertical resolution
    EXPECT_EQ(first.Resolution(), 600);
    EXPECT_EQ(first.brush.style, BrushStyle::Clear);

    // Canvas state set on one page carries to the next page's canvas: font, pen and brush alike.
    first.font = {QStringLiteral("Georgia"), 36, true, true, kNavy, 360};
    first.pen = {kRed, 4};
    first.brush = {kSilver, BrushStyle::Cross};
    const PageFont font = first.font;
    engine.NewPage();
    TPreviewMetafileCanvas& second = engine.Canvas();
    EXPECT_EQ(second.font, font);
    EXPECT_EQ(second.pen, (PagePen{kRed, 4}));
    EXPECT_EQ(second.brush, (PageBrush{kSilver, BrushStyle::Cross}));
    engine.EndDoc();
}

TEST_F(PreviewPrinterTest, PagesAreMeasuredOnTheDefaultPrinterInTheirOrientation)
{
    compose(1);
    const DeviceMetrics upright{600, 600, 5100, 6600, 75, 75, 4950, 6450};
    EXPECT_EQ(engine.Pages(0).reference, upright);
    // Metrics() reports the same reference the pages were measured with.
    EXPECT_EQ(engine.Metrics(), upright);

    engine.Orientation = poLandscape;
    compose(1);
    EXPECT_EQ(engine.Pages(0).reference, turned(upright, poLandscape));
    // In landscape, widthUnits follows the printable 6450 dots: 6450 / 600 = 10.75 in, × 254 =
    // 2730.5 tenths of a millimetre.
    EXPECT_DOUBLE_EQ(engine.Pages(0).widthUnits(), 2730.5);
}

TEST_F(PreviewPrinterTest, WithoutAPrinterPagesAreLetterSheetsAtScreenResolution)
{
    struct Case { const char* what; bool installed; bool answers; };
    constexpr Case kCases[] = {
        {"no printer installed", false, true},
        {"the default printer cannot serve", true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        printers.installed = c.installed;
        // Clearing `reported` makes the installed printer answer with no metrics.
        if (!c.answers)
            printers.reported.reset();
        printers.screen = 120;
        compose(1);
        ASSERT_EQ(engine.PageCount(), 1);
        // The fallback is Letter at screen resolution with no margins: 8.5 × 120 = 1020 and 11 ×
        // 120 = 1320. In units, 8.5 × 254 = 2159 and 11 × 254 = 2794.
        EXPECT_EQ(engine.Pages(0).reference, (DeviceMetrics{120, 120, 1020, 1320, 0, 0, 1020, 1320}));
        EXPECT_DOUBLE_EQ(engine.Pages(0).widthUnits(), 2159.0);
        EXPECT_DOUBLE_EQ(engine.Pages(0).heightUnits(), 2794.0);
    }

    printers.installed = false;
    FakeRangeDialog dialog(PrintDialogChoice{});
    // With no printer, Print fails before the dialog is asked and starts no job. The result
    // converts to false.
    const PrintResult result = engine.Print(dialog);
    EXPECT_EQ(result.status, PrintStatus::NoPrinters);
    EXPECT_EQ(result.message, QStringLiteral("NO PRINTERS AVAILABLE"));
    EXPECT_FALSE(result);
    EXPECT_TRUE(dialog.asked.empty());
    EXPECT_TRUE(printers.jobs.empty());
}

TEST_F(PreviewPrinterTest, KeptPageFitFollowsThePaperAndANewDocument)
{
    // A line from 6 mm to 210 mm keeps 5 mm from the edges of Letter
    // (215.9 mm) but not of A4 (210 mm). The fit the engine keeps for a page
    // must follow a paper change and a new document, not show the one
    // measured first.
    printers.installed = false;
    // Coordinates are in tenths of a millimetre: 60 and 2100 are 6 mm and 210 mm.
    const auto drawLine = [this](int right) {
        engine.BeginDoc();
        engine.Canvas().MoveTo(60, -100);
        engine.Canvas().LineTo(right, -200);
        engine.EndDoc();
    };
    drawLine(2100);
    EXPECT_DOUBLE_EQ(engine.Fit(0).scale, 1.0);
    // The kept fit is recomputed for A4 and must equal a fresh FitOnPage of the same page.
    engine.SetPaper(print::Paper::A4);
    EXPECT_LT(engine.Fit(0).scale, 1.0);
    EXPECT_DOUBLE_EQ(engine.Fit(0).scale, FitOnPage(engine.Pages(0)).scale);
    // A new document with a short line must fit at 1.0 again, not keep the earlier scale.
    drawLine(1000);
    EXPECT_DOUBLE_EQ(engine.Fit(0).scale, 1.0);
    EXPECT_THROW(std::ignore = engine.Fit(1), std::out_of_range);
}

TEST_F(PreviewPrinterTest, StatusFollowsPaginationAndPrinting)
{
    recordStatus();
    compose(2);
    ASSERT_TRUE(engine.PrintPages(0, 1));
    // Pagination reports pages counted from 1, printing reports zero-based indices, and each phase
    // ends with a −1 page.
    const std::vector<StatusEvent> expected{
        {QStringLiteral("Paginating page 1"), 1, TStatusType::Paginating},
        {QStringLiteral("Paginating page 2"), 2, TStatusType::Paginating},
        {QStringLiteral("Pagination Complete"), -1, TStatusType::PaginationComplete},
        {QStringLiteral("Printing page 0"), 0, TStatusType::Printing},
        {QStringLiteral("Printing page 1"), 1, TStatusType::Printing},
        {QStringLiteral("Print Job Complete"), -1, TStatusType::PrintComplete},
    };
    EXPECT_EQ(events, expected);
}

TEST_F(PreviewPrinterTest, PreviewShowsOnlyAFinishedDocument)
{
    int shown = 0;
    engine.OnPreview = [&](TPreviewPrinter& p) {
        EXPECT_FALSE(p.Composing());
        ++shown;
    };
    engine.BeginDoc();
    // While composing, Preview returns Composing and does not call OnPreview.
    EXPECT_EQ(engine.Preview(), PreviewStatus::Composing);
    EXPECT_EQ(shown, 0);
    engine.EndDoc();
    EXPECT_EQ(engine.Preview(), PreviewStatus::Shown);
    EXPECT_EQ(shown, 1);
    engine.OnPreview = nullptr;
    // Without a callback there is no window to show.
    EXPECT_EQ(engine.Preview(), PreviewStatus::NoWindow);
}

TEST_F(PreviewPrinterTest, ReportFrameEndsAndPreviewsEvenWhenTheLayoutFails)
{
    std::vector<int> previewedPages;
    engine.OnPreview = [&](TPreviewPrinter& p) { previewedPages.push_back(p.PageCount()); };

    // ComposeReport wraps the layout in BeginDoc and EndDoc and then previews.
    EXPECT_EQ(ComposeReport(engine, [](TPreviewPrinter& p) { p.Canvas().TextOut(0, 0, QStringLiteral("done")); }),
              PreviewStatus::Shown);
    EXPECT_EQ(previewedPages, std::vector<int>{1});

    const auto failing = [](TPreviewPrinter& p) {
        p.Canvas().TextOut(10, -20, QStringLiteral("drawn before the failure"));
        throw std::runtime_error("no month picture");
    };
    // The layout's exception passes through, but EndDoc and the preview still run, and what was
    // drawn before the throw is kept.
    EXPECT_THROW(ComposeReport(engine, failing), std::runtime_error);
    EXPECT_FALSE(engine.Composing());
    EXPECT_EQ(previewedPages, (std::vector<int>{1, 1}));
    ASSERT_EQ(engine.PageCount(), 1);
    EXPECT_EQ(ItemsOf<TextItem>(engine.Pages(0)).front().text, QStringLiteral("drawn before the failure"));

    // A layout that fails before drawing leaves an empty document.
    EXPECT_THROW(ComposeReport(engine, [](TPreviewPrinter&) { throw std::runtime_error("early"); }),
                 std::runtime_error);
    EXPECT_EQ(engine.PageCount(), 0);
    EXPECT_EQ(previewedPages.size(), 3u);
}

namespace {

struct PrintCase {
    const char* what;
    bool bundle;
    PrintDialogChoice choice;
    int selectionPage;
    // One entry per job, in order; each list names the pages on that job's sheets.
    std::vector<QStringList> jobs; // the pages each job printed, one per sheet
};

QStringList pagesNamed(std::initializer_list<int> numbers)
{
    QStringList out;
    for (const int n : numbers)
        out << QStringLiteral("page %1").arg(n);
    return out;
}

} // namespace

TEST_F(PreviewPrinterTest, PrintsTheChosenRangeOncePerCopy)
{
    // With bundling, each copy is one job. Without it, each page of each copy is its own job,
    // copies outermost, giving 2, 3, 2, 3, 2, 3. The selection index 2 is page 3, 3 to 9 is cut to
    // 3 to 4, and 0 copies count as 1.
    const PrintCase kCases[] = {
        {"three copies of pages 2-3 in one job each", true, {PrintRange::PageNumbers, 2, 3, 3}, -1,
         {pagesNamed({2, 3}), pagesNamed({2, 3}), pagesNamed({2, 3})}},
        {"three copies of pages 2-3, a job per page", false, {PrintRange::PageNumbers, 2, 3, 3}, -1,
         {pagesNamed({2}), pagesNamed({3}), pagesNamed({2}), pagesNamed({3}), pagesNamed({2}), pagesNamed({3})}},
        {"all pages", true, {PrintRange::AllPages, 0, 0, 1}, -1, {pagesNamed({1, 2, 3, 4})}},
        {"the selection is the page the window shows", true, {PrintRange::Selection, 0, 0, 1}, 2,
         {pagesNamed({3})}},
        {"a range past the end is cut", true, {PrintRange::PageNumbers, 3, 9, 1}, -1, {pagesNamed({3, 4})}},
        {"no copies count as one", true, {PrintRange::PageNumbers, 1, 1, 0}, -1, {pagesNamed({1})}},
    };
    for (const PrintCase& c : kCases) {
        SCOPED_TRACE(c.what);
        printers.jobs.clear();
        engine.BundlePrint = c.bundle;
        engine.Title = QStringLiteral("Orvane report");
        compose(4);
        // Zero-based index of the page the window shows; −1 means none.
        engine.SetPrintSelectionPage(c.selectionPage);
        FakeRangeDialog dialog(c.choice);

        const PrintResult result = engine.Print(dialog);
        EXPECT_EQ(result.status, PrintStatus::Printed);
        EXPECT_TRUE(result);
        ASSERT_EQ(dialog.asked.size(), 1u);
        // The dialog gets the same request for a 4-page document whatever the choice.
        EXPECT_EQ(dialog.asked.front(), (PrintDialogRequest{1, 4, 1, 4, true, true}));

        ASSERT_EQ(printers.jobs.size(), c.jobs.size());
        for (std::size_t j = 0; j < c.jobs.size(); ++j) {
            SCOPED_TRACE(testing::Message() << "job " << j);
            const JobLog& job = printers.jobs[j];
            EXPECT_EQ(job.labels(), c.jobs[j]);
            EXPECT_EQ(job.sheets, static_cast<int>(c.jobs[j].size()));
            EXPECT_TRUE(job.ended);
            EXPECT_EQ(job.settings.title, QStringLiteral("Orvane report"));
            for (std::size_t s = 0; s < job.played.size(); ++s) {
                // Sheet numbers restart at 0 in each job.
                EXPECT_EQ(job.played[s].sheet, static_cast<int>(s));
                EXPECT_EQ(job.played[s].target, QRect(0, 0, 4650, 6150)); // 7.75 in x 10.25 in at 600 dpi
            }
        }
    }
}

TEST_F(PreviewPrinterTest, NothingIsPrintedWithoutPagesOrWhenTheRangeHoldsNone)
{
    struct Case { const char* what; int pages; std::optional<PrintDialogChoice> choice; int selection; PrintStatus status; bool asks; };
    // An empty document never asks the dialog. Every other case asks, then finds nothing to print:
    // a selection of −1, a selection index 2 of a two-page document, pages 3 to 4 of 2, and from
    // after to.
    const Case kCases[] = {
        {"empty document", 0, PrintDialogChoice{}, -1, PrintStatus::NothingToPrint, false},
        {"cancelled", 2, std::nullopt, -1, PrintStatus::Cancelled, true},
        {"selection never set", 2, PrintDialogChoice{PrintRange::Selection, 0, 0, 1}, -1, PrintStatus::NothingToPrint, true},
        {"selection past the end", 2, PrintDialogChoice{PrintRange::Selection, 0, 0, 1}, 2, PrintStatus::NothingToPrint, true},
        {"pages after the last", 2, PrintDialogChoice{PrintRange::PageNumbers, 3, 4, 1}, -1, PrintStatus::NothingToPrint, true},
        {"from after to", 2, PrintDialogChoice{PrintRange::PageNumbers, 2, 1, 1}, -1, PrintStatus::NothingToPrint, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        compose(c.pages);
        engine.SetPrintSelectionPage(c.selection);
        FakeRangeDialog dialog(c.choice);
        const PrintResult result = engine.Print(dialog);
        EXPECT_EQ(result.status, c.status);
        EXPECT_FALSE(result);
        EXPECT_EQ(dialog.asked.size(), c.asks ? 1u : 0u);
        EXPECT_TRUE(printers.jobs.empty());
    }
    // PrintPages takes zero-based indices and refuses ranges wholly past the end, negative or
    // reversed.
    EXPECT_FALSE(engine.PrintPages(2, 5)); // the document has pages 0 and 1
    EXPECT_FALSE(engine.PrintPages(-3, -1));
    EXPECT_FALSE(engine.PrintPages(1, 0));
    EXPECT_TRUE(printers.jobs.empty());

    // A document still being composed has nothing to print, even with text on its canvas.
    engine.BeginDoc();
    engine.Canvas().TextOut(0, 0, QStringLiteral("still composing"));
    FakeRangeDialog dialog(PrintDialogChoice{});
    EXPECT_EQ(engine.Print(dialog).status, PrintStatus::NothingToPrint);
    engine.EndDoc();
}

TEST_F(PreviewPrinterTest, LandscapeDocumentFillsALandscapeRectangle)
{
    engine.Orientation = poLandscape;
    compose(2);
    // Both bundling modes swap the target rectangle for landscape.
    for (const bool bundle : {true, false}) {
        SCOPED_TRACE(bundle);
        printers.jobs.clear();
        engine.BundlePrint = bundle;
        ASSERT_TRUE(engine.PrintPages(0, 1));
        for (const JobLog& job : printers.jobs) {
            EXPECT_EQ(job.settings.orientation, poLandscape);
            for (const PlayedPage& p : job.played)
                EXPECT_EQ(p.target, QRect(0, 0, 6150, 4650)); // 10.25 in x 7.75 in
        }
    }
}

TEST_F(PreviewPrinterTest, PerPageTitlesAndOrientationsApplyToSeparateJobs)
{
    compose(3);
    engine.Title = QStringLiteral("Report");
    engine.PageTitles = {QStringLiteral("First")};
    engine.PageOrientations = {poPortrait, poLandscape};

    // A bundled job uses only the document Title and Orientation; per-page lists are ignored.
    engine.BundlePrint = true;
    ASSERT_TRUE(engine.PrintPages(0, 2));
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].settings.title, QStringLiteral("Report"));
    EXPECT_EQ(printers.jobs[0].settings.orientation, poPortrait);

    printers.jobs.clear();
    engine.BundlePrint = false;
    // Unbundled, page 0 takes "First", page 1 falls back to Title and takes landscape, and page 2,
    // past both lists, uses the document defaults.
    ASSERT_TRUE(engine.PrintPages(0, 2));
    ASSERT_EQ(printers.jobs.size(), 3u);
    EXPECT_EQ(printers.jobs[0].settings.title, QStringLiteral("First"));
    EXPECT_EQ(printers.jobs[1].settings.title, QStringLiteral("Report"));
    EXPECT_EQ(printers.jobs[1].settings.orientation, poLandscape);
    EXPECT_EQ(printers.jobs[1].played.front().target, QRect(0, 0, 6150, 4650));
    EXPECT_EQ(printers.jobs[2].settings.orientation, poPortrait);

    engine.BeginDoc(); // a new document forgets them
    EXPECT_TRUE(engine.PageTitles.empty());
    EXPECT_TRUE(engine.PageOrientations.empty());
    engine.EndDoc();
}

TEST_F(PreviewPrinterTest, AJobThatCannotStartIsAFailure)
{
    recordStatus();
    compose(2);
    // Drops the pagination events, so only printing events are checked below.
    events.clear();
    printers.refuseJobs = true;
    for (const bool bundle : {true, false}) {
        SCOPED_TRACE(bundle);
        engine.BundlePrint = bundle;
        FakeRangeDialog dialog(PrintDialogChoice{PrintRange::AllPages, 0, 0, 2});
        EXPECT_EQ(engine.Print(dialog).status, PrintStatus::Failed);
        EXPECT_FALSE(engine.PrintPages(0, 1));
    }
    // A refused job must never report completion.
    for (const StatusEvent& e : events)
        EXPECT_NE(e.type, TStatusType::PrintComplete);
}
