// The preview window offscreen: zoom, layout, navigation, printing and
// saving as PDF, over documents built here on a fake printer.

#include "fake_print_system.h"
#include "pdf_tools.h"
#include "platform/fake_dialogs.h"
#include "platform/message_box.h"
#include "platform/registry_store.h"
#include "print/page_playback.h"
#include "print/qt_print_system.h"
#include "print/ui/preview_form.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using print::ZoomChoice;
using printtest::FakePrintSystem;

// `pages` pages, each with the text "Sheet n".
void compose(print::TPreviewPrinter& engine, int pages)
{
    // The loop calls NewPage only before pages 2 to n, so the page count equals `pages`. With
    // `pages` of 0 no canvas is ever fetched, so EndDoc drops the open page and the document is
    // empty, which the empty-document test relies on.
    engine.BeginDoc();
    for (int n = 1; n <= pages; ++n) {
        if (n > 1)
            engine.NewPage();
        // The text is what the print tests later read back as job labels and as PDF page text.
        engine.Canvas().TextOut(100, -100, QStringLiteral("Sheet %1").arg(n));
    }
    engine.EndDoc();
}

// Fixture for one preview window. `printers` is declared before `engine` because `engine` is built
// from it, and `form` is declared last so it is destroyed before the engine it shows.
class PreviewFormTest : public testing::Test {
protected:
    // Composes first, because the form is built over a finished document. It then shows the form
    // at a fixed size and waits for exposure, so sizes that depend on layout, such as viewSize and
    // the scroll bars, are real when the test reads them.
    void open(int pages)
    {
        compose(engine, pages);
        form = std::make_unique<print::TPreviewForm>(engine, printers, boxes);
        form->resize(900, 700);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    template <typename W>
    W* child(const char* name) const
    {
        // Looks the widget up by object name; a missing one is reported with the name that was
        // asked for.
        W* w = form->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    bool enabled(const char* name) const { return child<QWidget>(name)->isEnabled(); }

    // Fake printer the engine measures pages on; its `jobs`, `installed` and `refuseJobs` let
    // tests see and steer printing.
    FakePrintSystem printers;
    print::TPreviewPrinter engine{printers};
    // Records message boxes instead of showing them; tests read `boxes.shown`.
    platform::FakeMessageBoxes boxes;
    // Null until open() builds it.
    std::unique_ptr<print::TPreviewForm> form;
};

// The fake printer: Letter at 600 dpi, 5100 x 6600 dots.
const print::DeviceMetrics kLetter600{600, 600, 5100, 6600, 75, 75, 4950, 6450};

TEST_F(PreviewFormTest, FortyPagesNavigateWithTheButtonsAndGoToPage)
{
    open(40);
    // currentPage() is zero-based while the label counts from 1.
    EXPECT_EQ(form->pageLabelText(), "Page 1 of 40");
    EXPECT_FALSE(enabled("FirstPageButton"));
    EXPECT_FALSE(enabled("PrevPageButton"));
    EXPECT_FALSE(enabled("PrevButton"));
    EXPECT_TRUE(enabled("NextPageButton"));
    EXPECT_TRUE(enabled("GoToPageButton"));

    // The last of 40 pages is index 39, so every forward button turns off and the backward ones
    // turn on.
    QTest::mouseClick(child<QToolButton>("LastPageButton"), Qt::LeftButton);
    EXPECT_EQ(form->pageLabelText(), "Page 40 of 40");
    EXPECT_EQ(form->currentPage(), 39);
    EXPECT_FALSE(enabled("NextPageButton"));
    EXPECT_FALSE(enabled("NextButton"));
    EXPECT_FALSE(enabled("LastPageButton"));
    EXPECT_TRUE(enabled("PrevPageButton"));
    EXPECT_TRUE(enabled("FirstPageButton"));

    // PrevButton steps back one page, like PrevPageButton.
    QTest::mouseClick(child<QWidget>("PrevButton"), Qt::LeftButton);
    EXPECT_EQ(form->pageLabelText(), "Page 39 of 40");

    // The fake text dialog answers 12 without showing anything. The form must ask within 1 to 40
    // and offer the current page "39" in one-based form.
    platform::FakeTextDialogs text;
    text.number = 12;
    form->textDialogs = &text;
    QTest::mouseClick(child<QToolButton>("GoToPageButton"), Qt::LeftButton);
    ASSERT_EQ(text.asked.size(), 1u);
    EXPECT_EQ(std::make_tuple(text.asked[0].min, text.asked[0].max, text.asked[0].text), std::make_tuple(1, 40, QString("39")));
    EXPECT_EQ(text.asked[0].title, "Go to Page Number");
    EXPECT_EQ(form->pageLabelText(), "Page 12 of 40");
    EXPECT_TRUE(enabled("NextPageButton"));
    EXPECT_TRUE(enabled("PrevPageButton"));

    // An empty answer acts as Cancel: the page stays at index 11, which is page 12.
    text.number.reset(); // Cancel
    QTest::mouseClick(child<QToolButton>("GoToPageButton"), Qt::LeftButton);
    EXPECT_EQ(form->currentPage(), 11);
    QTest::mouseClick(child<QToolButton>("FirstPageButton"), Qt::LeftButton);
    EXPECT_EQ(form->pageLabelText(), "Page 1 of 40");
}

TEST_F(PreviewFormTest, EmptyAndSinglePageDocumentsDisableNavigation)
{
    open(0);
    EXPECT_EQ(engine.PageCount(), 0);
    // The label still counts from 1 even though no page exists.
    EXPECT_EQ(form->pageLabelText(), "Page 1 of 0");
    for (const char* name : {"FirstPageButton", "PrevPageButton", "NextPageButton", "LastPageButton",
                             "GoToPageButton", "PrevButton", "NextButton"})
        EXPECT_FALSE(enabled(name)) << name;
    // The blank page still has its size (8.5 in x 11 in on the screen).
    EXPECT_FALSE(form->pagePanelSize().isEmpty());
    // Printing an empty document is a failure the user is told about.
    form->makeRangeDialog = [] {
        // A default PrintDialogChoice, so the dialog itself does not cause the failure.
        return std::make_unique<printtest::FakeRangeDialog>(print::PrintDialogChoice{});
    };
    form->PrintClick();
    ASSERT_EQ(boxes.shown.size(), 1u);
    // An empty document shows the same text as a missing default printer.
    EXPECT_EQ(boxes.shown[0].text, QString::fromLatin1(print::kNoDefaultPrinterText));

    // The fixture form is destroyed before a second, unshown form is built over a separate
    // one-page engine; its label and buttons are set up without show().
    form.reset();
    print::TPreviewPrinter one{printers};
    compose(one, 1);
    print::TPreviewForm single(one, printers, boxes);
    EXPECT_EQ(single.pageLabelText(), "Page 1 of 1");
    EXPECT_FALSE(single.findChild<QWidget*>(QStringLiteral("GoToPageButton"))->isEnabled());
}

TEST_F(PreviewFormTest, LayoutFollowsTheZoomChoiceAndTheView)
{
    open(3);
    const QSize view = form->viewSize();
    form->setZoomChoice(ZoomChoice::FitToPage);
    // Fit to page divides the view height, less 20 pixels of margin, by 96 screen pixels per inch
    // and the 11 in page height. For example, a view 660 high gives 640 / 1056, about 0.606.
    const double fit = (view.height() - 20) / 96.0 / 11.0;
    EXPECT_NEAR(form->zoom(), fit, 1e-9);
    // PagePanelSize derives the panel from the zoom, the 96 dpi screen and the fake printer's
    // Letter metrics.
    EXPECT_EQ(form->pagePanelSize(), print::PagePanelSize(fit, 96, kLetter600));
    EXPECT_TRUE(child<QToolButton>("FitPageButton")->isChecked());
    EXPECT_FALSE(child<QToolButton>("FitWidthButton")->isChecked());

    QTest::mouseClick(child<QToolButton>("FitWidthButton"), Qt::LeftButton);
    EXPECT_EQ(form->zoomChoice(), ZoomChoice::FitToWidth);
    // The page is taller than the view: the vertical bar's width is left
    // to it, no horizontal bar appears and the page's right edge stays in view.
    auto* scroll = child<QScrollArea>("PreviewView");
    const int bar = scroll->verticalScrollBar()->sizeHint().width();
    // Fit to width also leaves room for the vertical scroll bar. For example, a view 880 wide with
    // a 15 pixel bar gives 845 / 816, about 1.036.
    EXPECT_NEAR(form->zoom(), (view.width() - bar - 20) / 96.0 / 8.5, 1e-9);
    // Lets the scroll area apply the new size before bar visibility is checked.
    QApplication::processEvents();
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(child<QWidget>("PagePanel1")->geometry().right(), scroll->viewport()->width());
    EXPECT_TRUE(child<QToolButton>("FitWidthButton")->isChecked());
    EXPECT_FALSE(child<QToolButton>("FitPageButton")->isChecked());

    // Picking from the combo box drives the zoom. At 0.75, the page is 0.75 × 96 × 8.5 = 612 by
    // 0.75 × 96 × 11 = 792 pixels.
    child<QComboBox>("ZoomBox")->setCurrentText(QStringLiteral("75%"));
    EXPECT_DOUBLE_EQ(form->zoom(), 0.75);
    EXPECT_EQ(form->zoomLabelText(), "75%");
    EXPECT_EQ(form->pagePanelSize(), QSize(612, 792));
    // A page smaller than the view is centred in what the scroll bars leave of it.
    const QWidget* panel = child<QWidget>("PagePanel1");
    QApplication::processEvents();
    const QSize visible = scroll->viewport()->size();
    // Centring is checked only when the page plus its 20 pixel margin fits. For a viewport 900
    // high, y = 449 − 396 = 53.
    if (792 + 20 < visible.height()) {
        EXPECT_EQ(panel->y(), (visible.height() - 1) / 2 - 792 / 2);
    }
    if (612 + 20 < visible.width()) {
        EXPECT_EQ(panel->x(), (visible.width() - 1) / 2 - 612 / 2);
    }

    // Two pages only fit to the page; "400%" leaves the two-page mode.
    form->setTwoPages(true);
    EXPECT_TRUE(form->twoPages());
    EXPECT_EQ(form->zoomChoice(), ZoomChoice::FitToPage);
    EXPECT_TRUE(child<QWidget>("PagePanel2")->isVisible());
    // Any fixed percentage leaves two-page mode and hides the second panel.
    child<QComboBox>("ZoomBox")->setCurrentText(QStringLiteral("400%"));
    EXPECT_FALSE(form->twoPages());
    EXPECT_FALSE(child<QWidget>("PagePanel2")->isVisible());
    EXPECT_EQ(form->zoomLabelText(), "400%");
    // Large pages start 10 pixels into the container.
    EXPECT_EQ(panel->pos(), QPoint(10, 10));
}

TEST_F(PreviewFormTest, ZoomToolStopsAtTheLimitsAndEndsCustom)
{
    open(1);
    QWidget* panel = child<QWidget>("PagePanel1");
    // Repeated zoom-ins at the panel centre are capped at 20.0. The label is written with a
    // thousands separator, and any tool zoom turns the choice into Custom.
    for (int i = 0; i < 20; ++i)
        form->zoomAt(QPoint(panel->width() / 2, panel->height() / 2), true);
    EXPECT_DOUBLE_EQ(form->zoom(), 20.0);
    EXPECT_EQ(form->zoomLabelText(), "2,000%");
    EXPECT_EQ(form->zoomChoice(), ZoomChoice::Custom);
    // Forty zoom-outs are enough to reach the floor of 0.15 from 20.
    for (int i = 0; i < 40; ++i)
        form->zoomAt(QPoint(1, 1), false);
    EXPECT_DOUBLE_EQ(form->zoom(), 0.15);
    EXPECT_EQ(form->zoomLabelText(), "15%");

    // A real click: left multiplies by 1.5, right divides.
    form->setZoomChoice(ZoomChoice::Z100);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_DOUBLE_EQ(form->zoom(), 1.5);
    QTest::mouseClick(panel, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_DOUBLE_EQ(form->zoom(), 1.0);

    // The marquee makes the marked part fill the view; its right click fits the page.
    form->setMouseTool(print::TPreviewForm::MouseTool::Marquee);
    EXPECT_TRUE(child<QToolButton>("MarqueeTool")->isChecked());
    EXPECT_FALSE(child<QToolButton>("ZoomTool")->isChecked());
    // Marks a 100 × 80 pixel area at 100%; fitting that into the view pushes the zoom past 4.
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(panel, QPoint(200, 180));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(200, 180));
    EXPECT_EQ(form->zoomChoice(), ZoomChoice::Custom);
    EXPECT_GT(form->zoom(), 4.0);
    QTest::mouseClick(panel, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(form->zoomChoice(), ZoomChoice::FitToPage);

    // The hand drags the view.
    form->setZoomChoice(ZoomChoice::Z400);
    form->setMouseTool(print::TPreviewForm::MouseTool::Hand);
    auto* view = child<QScrollArea>("PreviewView");
    view->horizontalScrollBar()->setValue(500);
    view->verticalScrollBar()->setValue(500);
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(300, 300));
    // Built by hand so that the move event carries the held left button, which the hand tool needs
    // in order to drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(260, 250), panel->mapToGlobal(QPointF(260, 250)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &move);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(260, 250));
    // The pointer moved by (−40, −50), so the view scrolls by +40 and +50 and the page follows the
    // hand.
    EXPECT_EQ(view->horizontalScrollBar()->value(), 540);
    EXPECT_EQ(view->verticalScrollBar()->value(), 550);
}

TEST_F(PreviewFormTest, PrintingThreeCopiesOfTwoPagesAndTheSelection)
{
    open(4);
    // goToPage is zero-based: index 2 is "Sheet 3", which the Selection case prints below.
    form->goToPage(2);
    // Shared so that the lambda's copy sees each later reassignment; nullopt stands for Cancel.
    auto dialog = std::make_shared<std::optional<print::PrintDialogChoice>>(
        print::PrintDialogChoice{print::PrintRange::PageNumbers, 2, 3, 3});
    form->makeRangeDialog = [dialog] { return std::make_unique<printtest::FakeRangeDialog>(*dialog); };
    QTest::mouseClick(child<QWidget>("PrintButton"), Qt::LeftButton);
    EXPECT_TRUE(boxes.shown.empty());
    // BundlePrint is on by default, so each of the 3 copies is one job holding both sheets.
    ASSERT_EQ(printers.jobs.size(), 3u);
    for (const printtest::JobLog& job : printers.jobs) {
        EXPECT_EQ(job.sheets, 2);
        EXPECT_EQ(job.labels(), QStringList({"Sheet 2", "Sheet 3"}));
        EXPECT_TRUE(job.ended);
    }
    // "Selection" is the page shown.
    printers.jobs.clear();
    *dialog = print::PrintDialogChoice{print::PrintRange::Selection, 1, 1, 1};
    form->PrintClick();
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].labels(), QStringList({"Sheet 3"}));
    // Cancel prints nothing and says nothing.
    printers.jobs.clear();
    *dialog = std::nullopt;
    form->PrintClick();
    EXPECT_TRUE(printers.jobs.empty());
    EXPECT_TRUE(boxes.shown.empty());
    // No printer, or a printer that refuses the job: the warning, the window stays.
    *dialog = print::PrintDialogChoice{};
    // The loop covers no printer installed and an installed printer that refuses the job; both
    // give the same warning.
    for (bool installed : {false, true}) {
        printers.installed = installed;
        printers.refuseJobs = installed;
        boxes.shown.clear();
        form->PrintClick();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].kind, platform::MessageKind::Warning);
        EXPECT_EQ(boxes.shown[0].text, "There is no default printer currently selected!\rYou must install one "
                                       "before using this feature.");
    }
    EXPECT_TRUE(form->isVisible());
}

TEST_F(PreviewFormTest, PrintsToAPdfPrinterThroughQtPrintSupport)
{
    QTemporaryDir dir;
    // Prints through Qt to real PDF files; three copies must produce three written files, each
    // holding pages 2 and 3.
    print::PdfFilePrintSystem pdf(dir.filePath(QStringLiteral("job%1.pdf")));
    print::TPreviewPrinter pdfEngine{pdf};
    compose(pdfEngine, 4);
    print::TPreviewForm pdfForm(pdfEngine, pdf, boxes);
    pdfForm.makeRangeDialog = [] {
        return std::make_unique<printtest::FakeRangeDialog>(
            print::PrintDialogChoice{print::PrintRange::PageNumbers, 2, 3, 3});
    };
    pdfForm.PrintClick();
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_EQ(pdf.writtenFiles().size(), 3);
    for (const QString& file : pdf.writtenFiles()) {
        EXPECT_EQ(printtest::pdfPageCount(file), 2);
        const QStringList texts = printtest::pdfPageTexts(file);
        ASSERT_EQ(texts.size(), 2);
        EXPECT_TRUE(texts[0].contains("Sheet 2"));
        EXPECT_TRUE(texts[1].contains("Sheet 3"));
    }
}

TEST_F(PreviewFormTest, SaveAsPdfWritesEveryPageAsText)
{
    open(2);
    // Set after open(), yet the save dialog proposes "Two Sheets.pdf", so the title is read when
    // the button is clicked.
    engine.Title = QStringLiteral("Two Sheets");
    QTemporaryDir dir;
    platform::FakeFileDialogs files;
    // The answer has no extension; the file appears as out.pdf.
    files.answer = dir.filePath(QStringLiteral("out"));
    form->fileDialogs = &files;
    QTest::mouseClick(child<QWidget>("SavePdfButton"), Qt::LeftButton);
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].kind, platform::FakeFileDialogs::Kind::Save);
    EXPECT_EQ(files.asked[0].start, "Two Sheets.pdf");
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    EXPECT_EQ(printtest::pdfPageCount(file), 2);
    const QStringList texts = printtest::pdfPageTexts(file);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[1].contains("Sheet 2"));
    EXPECT_TRUE(boxes.shown.empty());

    // A folder that cannot be written: a message, nothing claimed.
    files.answer = QStringLiteral("/proc/no/such/dir/x.pdf");
    EXPECT_TRUE(form->SaveAsPdfClick().isEmpty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, platform::MessageKind::Error);
    // Cancel.
    files.answer.clear();
    EXPECT_TRUE(form->SaveAsPdfClick().isEmpty());
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(PreviewFormTest, EngineOptionsChooseGridAndZoom)
{
    engine.ShowGrid = true;
    engine.ZoomOption = print::zoTwoPages;
    open(3);
    // Reads ShowGrid and ZoomOption from the engine; zoTwoPages means two pages fitted to the
    // page.
    form->applyEngineOptions();
    EXPECT_TRUE(form->gridShown());
    EXPECT_TRUE(form->twoPages());
    EXPECT_EQ(form->zoomChoice(), ZoomChoice::FitToPage);
    // zoCustom takes ZoomVal as a percentage, 250 giving 2.5, and leaves two-page mode.
    engine.ZoomOption = print::zoCustom;
    engine.ZoomVal = 250;
    form->applyEngineOptions();
    EXPECT_DOUBLE_EQ(form->zoom(), 2.5);
    EXPECT_FALSE(form->twoPages());
    // The grid and the page paint without trouble.
    EXPECT_FALSE(form->grab().isNull());
}

} // namespace

TEST_F(PreviewFormTest, PageSetupPutsThePagesOnTheChosenPaper)
{
    // No printer: the pages lie on the engine's paper, Letter, and move to
    // A4 when the page setup says so; pages a printer measured keep its sheet.
    printers.installed = false;
    // Without a printer, pages are measured on the engine's paper, not a printer's sheet.
    open(2);
    auto* button = child<QPushButton>("PageSetupButton");
    // Without a store the button stays hidden and PageSetupClick refuses.
    EXPECT_FALSE(button->isVisible()); // no store for the dialog's defaults: no button
    EXPECT_FALSE(form->PageSetupClick());

    platform::FakeRegistryStore store;
    form->setPageSetupStore(&store);
    EXPECT_TRUE(button->isVisible());
    const QSize letterPanel = form->pagePanelSize();
    bool shownWithLetter = false;
    // Stands in for running the dialog. It records whether Letter was preselected, picks A4 and
    // accepts by returning true.
    form->runPageSetup = [&](QDialog& dialog) {
        shownWithLetter = dialog.findChild<QRadioButton*>("PaperLetterRadio")->isChecked();
        dialog.findChild<QRadioButton*>("PaperA4Radio")->setChecked(true);
        return true;
    };
    ASSERT_TRUE(form->PageSetupClick());
    EXPECT_TRUE(shownWithLetter);
    EXPECT_EQ(engine.PaperSize, print::Paper::A4);
    for (int i = 0; i < engine.PageCount(); ++i) {
        // Units are tenths of a millimetre (Letter is 2159 wide in the engine tests), so A4's 210
        // × 297 mm gives 2100 × 2970, with 2 allowed for rounding.
        EXPECT_NEAR(engine.Pages(i).widthUnits(), 2100, 2);
        EXPECT_NEAR(engine.Pages(i).heightUnits(), 2970, 2);
    }
    // Fit to page: a taller, narrower sheet shows narrower.
    EXPECT_LT(form->pagePanelSize().width(), letterPanel.width());

    // Cancelled: nothing changes.
    form->runPageSetup = [](QDialog& dialog) {
        // Legal is picked but the dialog returns false, so the paper stays A4.
        dialog.findChild<QRadioButton*>("PaperLegalRadio")->setChecked(true);
        return false;
    };
    EXPECT_FALSE(form->PageSetupClick());
    EXPECT_EQ(engine.PaperSize, print::Paper::A4);

    // A page recorded against a printer keeps the printer's sheet.
    printers.installed = true;
    compose(engine, 1);
    const print::DeviceMetrics printed = engine.Pages(0).reference;
    engine.SetPaper(print::Paper::Legal);
    EXPECT_EQ(engine.Pages(0).reference, printed);
}
