#include "pdf_tools.h"

#include "print/page_playback.h"
#include "print/preview_metafile_canvas.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace print;
using namespace printtest;

namespace {

const QString kSans = QStringLiteral("DejaVu Sans");

// An 8.5 in x 11 in page (2159 x 2794 units), as recorded without a printer.
RecordedPage letterPage(TPrinterOrientation orientation = poPortrait)
{
    return RecordedPage{ScreenPageMetrics(96, orientation), {}};
}

int darkPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return count;
}

} // namespace

TEST(PagePlayback, PictureShowsEachItemWhereItWasRecorded)
{
    RecordedPage page = letterPage();
    TPreviewMetafileCanvas c(page, 96);
    c.brush = {kRed, BrushStyle::Solid};
    c.FillRect({200, -300, 600, -700});
    c.pen = {kNavy, 10};
    c.MoveTo(100, -1000);
    c.LineTo(2000, -1000);
    c.brush = {kBlack, BrushStyle::Solid};
    c.pen = {kBlack, 1};
    c.Ellipse(1000, -1200, 1400, -1600);
    QImage green(2, 2, QImage::Format_RGB32);
    green.fill(Qt::green);
    c.StretchDraw({1500, -600, 1900, -200}, green); // corners given bottom first: still upright
    c.brush = {kBlack, BrushStyle::BDiagonal};
    c.FillRect({1000, -2000, 1800, -2600});
    c.brush = {kBlack, BrushStyle::Clear};
    c.FillRect({100, -2000, 900, -2600}); // fills nothing
    c.font = {kSans, 24, true, false, kBlack, 300};
    c.TextOut(100, -1800, QStringLiteral("Hello"));
    const int textWidth = c.TextWidth(QStringLiteral("Hello"));

    // Half a pixel per unit: 127 dots per inch.
    const QImage image = RenderPage(page, PageImageSize(page, 127));
    ASSERT_EQ(image.size(), QSize(1080, 1397));
    const auto at = [&](int xUnits, int yUnits) { return QColor(image.pixel(xUnits / 2, -yUnits / 2)); };

    EXPECT_EQ(at(400, -500), QColor(Qt::red));
    EXPECT_EQ(at(180, -500), QColor(Qt::white));
    EXPECT_EQ(at(400, -720), QColor(Qt::white));
    EXPECT_EQ(at(1000, -1000), QColor(0, 0, 128));
    EXPECT_EQ(at(1000, -1016), QColor(Qt::white));
    EXPECT_EQ(at(1200, -1400), QColor(Qt::black));
    EXPECT_EQ(at(1010, -1210), QColor(Qt::white)); // outside the ellipse, inside its box
    EXPECT_EQ(at(1700, -400), QColor(Qt::green));
    EXPECT_EQ(at(1700, -180), QColor(Qt::white));

    const QRect hatch(510, 1010, 380, 280);
    const int hatchInk = darkPixels(image, hatch);
    EXPECT_GT(hatchInk, hatch.width() * hatch.height() / 20);
    EXPECT_LT(hatchInk, hatch.width() * hatch.height() / 2);
    EXPECT_EQ(darkPixels(image, QRect(60, 1010, 380, 280)), 0);

    // Text hangs from its point: 24 pt at 300 is 100 units high.
    const QRect textBox(50, 900, textWidth / 2 + 1, 50);
    EXPECT_GT(darkPixels(image, textBox), 100);
    EXPECT_EQ(darkPixels(image, QRect(50, 860, textWidth / 2, 38)), 0);
    EXPECT_EQ(darkPixels(image, QRect(50 + textWidth / 2 + 4, 900, 40, 50)), 0);
}

TEST(PagePlayback, ScalesTheExtentIntoTheTargetAndKeepsThinLinesVisible)
{
    RecordedPage page = letterPage();
    TPreviewMetafileCanvas c(page, 96);
    c.pen = {kBlack, 1}; // a tenth of a millimetre: far below one pixel here
    c.MoveTo(0, -1397);
    c.LineTo(2159, -1397);
    c.MoveTo(1080, 0);
    c.LineTo(1080, -2794);

    // A fifth of a pixel per unit, into the right half of a wider picture.
    QImage image(2 * 432, 559, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PlayPage(painter, page, QRectF(432, 0, 432, 559));
    painter.end();

    EXPECT_GT(darkPixels(image, QRect(432, 276, 432, 6)), 400); // the horizontal line, all along
    EXPECT_EQ(darkPixels(image, QRect(0, 0, 432, 559)), 0);     // nothing left of the target
    EXPECT_GT(darkPixels(image, QRect(645, 0, 6, 559)), 500);   // the vertical line in the middle
}

TEST(PagePlayback, PdfHasAPagePerRecordedPageWithItsTextsAsText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<RecordedPage> pages{letterPage(), letterPage(poLandscape), letterPage()};
    const QStringList words{QStringLiteral("January"), QStringLiteral("Planner"), QStringLiteral("Moon")};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        TPreviewMetafileCanvas c(pages[i], 96);
        c.font = {kSans, 12, false, false, kBlack, 300};
        c.TextOut(200, -200, words[static_cast<int>(i)] + QStringLiteral(" 2003"));
        c.pen = {kNavy, 3};
        c.MoveTo(200, -300);
        c.LineTo(1800, -300);
    }

    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(WritePdf(pages, file, QStringLiteral("Report")));
    EXPECT_EQ(pdfPageCount(file), 3);
    EXPECT_EQ(pdfPageSizes(file), (QStringList{QStringLiteral("612 x 792"), QStringLiteral("792 x 612"),
                                               QStringLiteral("612 x 792")}));
    EXPECT_EQ(pdfPageTexts(file), (QStringList{QStringLiteral("January 2003"), QStringLiteral("Planner 2003"),
                                               QStringLiteral("Moon 2003")}));

    // Positions stay: 200 units is 20 mm, 56.7 points, from the left and top edges.
    const std::vector<PdfWord> found = pdfWords(file);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().text, QStringLiteral("January"));
    EXPECT_NEAR(found.front().xMin, 56.7, 1.0);
    EXPECT_NEAR(found.front().yMin, 56.7, 2.0);
    // 12 pt at 300 is 50 units, 14.2 points high.
    EXPECT_NEAR(found.front().yMax - found.front().yMin, 14.2 * 1.16, 2.5);
}

TEST(PagePlayback, NothingIsWrittenForNoPagesOrNoExtent)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("empty.pdf"));
    EXPECT_FALSE(WritePdf({}, file));
    const RecordedPage noExtent;
    EXPECT_FALSE(WritePdf({&noExtent, 1}, file));
    EXPECT_FALSE(QFile::exists(file));

    EXPECT_TRUE(PageImageSize(noExtent, 96).isEmpty());
    EXPECT_TRUE(RenderPage(letterPage(), QSize()).isNull());
    EXPECT_FALSE(WritePng(letterPage(), QSize(), dir.filePath(QStringLiteral("empty.png"))));

    const QString png = dir.filePath(QStringLiteral("page.png"));
    ASSERT_TRUE(WritePng(letterPage(), QSize(85, 110), png));
    EXPECT_EQ(QImage(png).size(), QSize(85, 110));
}

TEST(PagePlayback, HatchingDrawsLinesOfTheBrushColourOnAPageGrid)
{
    struct Case { BrushStyle style; bool rows; bool columns; bool falling; bool rising; };
    constexpr Case kCases[] = {
        {BrushStyle::Horizontal, true, false, false, false}, {BrushStyle::Vertical, false, true, false, false},
        {BrushStyle::FDiagonal, false, false, true, false},  {BrushStyle::BDiagonal, false, false, false, true},
        {BrushStyle::Cross, true, true, false, false},       {BrushStyle::DiagCross, false, false, true, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(BrushStyleName(c.style).toStdString());
        RecordedPage page = letterPage();
        TPreviewMetafileCanvas canvas(page, 96);
        canvas.brush = {kNavy, c.style};
        // Inside the page's margins, six grid steps from its corner.
        canvas.FillRect({96, -96, 256, -256});

        // One pixel per unit; the picture shows the box, its corner at (0, 0).
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PlayPage(painter, page, QRectF(0, 0, 2159, 2794));
        painter.end();
        image = image.copy(96, 96, 200, 200);

        // Which residues (mod 16) of a line family the ink of row or column 80 falls on.
        std::set<int> rowInk;
        std::set<int> columnInk;
        std::set<int> fallingInk;
        std::set<int> risingInk;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                const QColor colour(image.pixel(x, y));
                if (colour == Qt::white)
                    continue;
                ASSERT_EQ(colour, QColor(0, 0, 128)) << x << "," << y;
                ASSERT_LE(x, 160);
                ASSERT_LE(y, 160);
                if (x == 80)
                    rowInk.insert(y % 16);
                if (y == 80)
                    columnInk.insert(x % 16);
                if (y == 80 || x == 80) {
                    fallingInk.insert(((x - y) % 16 + 16) % 16);
                    risingInk.insert((x + y) % 16);
                }
            }
        }
        // A line family: its ink sits on one residue, give or take a pixel.
        const auto onGrid = [](const std::set<int>& residues) {
            return !residues.empty() && std::all_of(residues.begin(), residues.end(), [](int r) {
                return r <= 1 || r >= 15;
            });
        };
        if (c.rows && !c.columns) {
            EXPECT_TRUE(onGrid(rowInk));
        }
        if (c.columns && !c.rows) {
            EXPECT_TRUE(onGrid(columnInk));
        }
        if (c.falling && !c.rising) {
            EXPECT_TRUE(onGrid(fallingInk));
        }
        if (c.rising && !c.falling) {
            EXPECT_TRUE(onGrid(risingInk));
        }
        // Both families of a cross reach row 80 and column 80 at every line.
        if (c.rows && c.columns) {
            EXPECT_EQ(columnInk.size(), 16u); // the horizontal line through the row fills it
            EXPECT_EQ(rowInk.size(), 16u);
        }
        if (c.falling && c.rising) {
            EXPECT_TRUE(std::any_of(fallingInk.begin(), fallingInk.end(), [](int r) { return r <= 1 || r >= 15; }));
            EXPECT_TRUE(std::any_of(risingInk.begin(), risingInk.end(), [](int r) { return r <= 1 || r >= 15; }));
        }
    }
}

TEST(PagePlayback, ALayoutTallerThanTheSheetIsShrunkWholeAndCentredWithinTheMargins)
{
    // A black band 2 cm high just below the bottom of a Letter sheet (the
    // layout reaches 300 mm down), and one across the whole sheet at its top.
    // Recorded without a printer, the sheet has no unprintable margin of its
    // own: the items keep 5 mm from every edge.
    RecordedPage page = letterPage();
    page.items.push_back(FillItem{{0, -2800, 2159, -3000}, {kBlack, BrushStyle::Solid}});
    page.items.push_back(FillItem{{0, 0, 2159, -100}, {kBlack, BrushStyle::Solid}});

    const PageFit fit = FitOnPage(page);
    const double margin = kMinimumMarginUnits + 2; // and 0.2 mm for smoothed edges
    EXPECT_NEAR(fit.scale, (2794.0 - 2 * margin) / 3000.0, 1e-9);
    EXPECT_NEAR(fit.dx, (2159 - 2159 * fit.scale) / 2, 1e-9); // centred across
    EXPECT_NEAR(fit.dy, margin, 1e-9);

    const QImage picture = RenderPage(page, PageImageSize(page, 96));
    ASSERT_FALSE(picture.isNull());
    const int w = picture.width();
    const int h = picture.height();
    // The lower band is on the sheet now, above the bottom margin.
    EXPECT_GT(darkPixels(picture, QRect(w / 4, h - 40, w / 2, 8)), w / 2 * 8 * 9 / 10);
    // The 5 mm margins (19 pixels at 96 dpi) stay white all round.
    EXPECT_EQ(darkPixels(picture, QRect(0, h - 17, w, 17)), 0);
    EXPECT_EQ(darkPixels(picture, QRect(0, 0, w, 17)), 0);
    EXPECT_EQ(darkPixels(picture, QRect(0, 0, 17, h)), 0);
    EXPECT_EQ(darkPixels(picture, QRect(w - 17, 0, 17, h)), 0);

    // A layout within the margins is played as drawn.
    page.items = {FillItem{{100, -100, 2000, -2600}, {kBlack, BrushStyle::Solid}}};
    const PageFit inside = FitOnPage(page);
    EXPECT_EQ(inside.scale, 1.0);
    EXPECT_EQ(inside.dx, 0.0);
    EXPECT_EQ(inside.dy, 0.0);

    // Too far right but narrow enough: not shrunk, moved to the middle.
    page.items = {FillItem{{300, -100, 2140, -2600}, {kBlack, BrushStyle::Solid}}};
    const PageFit moved = FitOnPage(page);
    EXPECT_EQ(moved.scale, 1.0);
    EXPECT_NEAR(moved.dx, (2159 - 2140 - 300) / 2.0, 1e-9);
    EXPECT_EQ(moved.dy, 0.0);

    // A printer's own unprintable margin is margin enough: its printable
    // area is the page's extent, and the items may reach its edges.
    page.reference.offsetX = page.reference.offsetY = 50;
    page.reference.printableWidth = page.reference.physicalWidth - 100;
    page.reference.printableHeight = page.reference.physicalHeight - 100;
    page.items = {FillItem{{0, 0, int(page.widthUnits()), -int(page.heightUnits())}, {kBlack, BrushStyle::Solid}}};
    EXPECT_EQ(FitOnPage(page).scale, 1.0);
}
