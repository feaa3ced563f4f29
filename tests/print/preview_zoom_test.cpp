// The preview's zoom: the list's choices on a view, the limits, the zoom
// tool's steps, the marquee and the status text.

#include "print/preview_zoom.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace {

using print::ZoomChoice;

// The fake printer of the preview tests: Letter at 600 dpi, 5100 x 6600 dots.
const print::DeviceMetrics kLetter600{600, 600, 5100, 6600, 75, 75, 4950, 6450};

TEST(PreviewZoom, ChoicesGiveTheirZoomsWithinTheLimits)
{
    const QSize view(1000, 800);
    // Fit to width: (1000 - 20) / 96 / 8.5.
    EXPECT_NEAR(print::ComputeZoom(ZoomChoice::FitToWidth, view, 96, kLetter600, 1.0), 980.0 / 96 / 8.5, 1e-9);
    EXPECT_NEAR(print::ComputeZoom(ZoomChoice::FitToWidth, view, 96, kLetter600, 1.0), 1.2, 0.005);
    // Fit to page: (800 - 20) / 96 / 11.
    EXPECT_NEAR(print::ComputeZoom(ZoomChoice::FitToPage, view, 96, kLetter600, 1.0), 780.0 / 96 / 11, 1e-9);
    EXPECT_DOUBLE_EQ(print::ComputeZoom(ZoomChoice::Custom, view, 96, kLetter600, 2.5), 2.5);
    const std::pair<ZoomChoice, double> fixed[] = {{ZoomChoice::Z25, 0.25}, {ZoomChoice::Z50, 0.5},
                                                   {ZoomChoice::Z75, 0.75}, {ZoomChoice::Z100, 1.0},
                                                   {ZoomChoice::Z125, 1.25}, {ZoomChoice::Z150, 1.5},
                                                   {ZoomChoice::Z200, 2.0}, {ZoomChoice::Z300, 3.0},
                                                   {ZoomChoice::Z400, 4.0}};
    for (const auto& [choice, z] : fixed)
        EXPECT_DOUBLE_EQ(print::ComputeZoom(choice, view, 96, kLetter600, 7.0), z);
    // Clamped: a custom zoom, a tiny view, a huge view.
    EXPECT_DOUBLE_EQ(print::ComputeZoom(ZoomChoice::Custom, view, 96, kLetter600, 50.0), 20.0);
    EXPECT_DOUBLE_EQ(print::ComputeZoom(ZoomChoice::Custom, view, 96, kLetter600, 0.01), 0.15);
    EXPECT_DOUBLE_EQ(print::ComputeZoom(ZoomChoice::FitToPage, QSize(10, 10), 96, kLetter600, 1.0), 0.15);
    EXPECT_DOUBLE_EQ(print::ComputeZoom(ZoomChoice::FitToWidth, QSize(300000, 10), 96, kLetter600, 1.0), 20.0);
    // Panel size: 96 px per inch at 100 %, fractions cut.
    EXPECT_EQ(print::PagePanelSize(1.0, 96, kLetter600), QSize(816, 1056));
    EXPECT_EQ(print::PagePanelSize(0.333, 96, kLetter600), QSize(271, 351));
}

TEST(PreviewZoom, ToolStepsAreOneAndAHalfAndStopAtTheLimits)
{
    EXPECT_DOUBLE_EQ(print::StepZoom(1.0, true), 1.5);
    EXPECT_DOUBLE_EQ(print::StepZoom(1.5, false), 1.0);
    EXPECT_DOUBLE_EQ(print::StepZoom(15.0, true), 20.0);
    EXPECT_DOUBLE_EQ(print::StepZoom(0.2, false), 0.15);
    // From anywhere, enough clicks reach a limit and stay there.
    double z = 1.0;
    for (int i = 0; i < 20; ++i)
        z = print::StepZoom(z, true);
    EXPECT_DOUBLE_EQ(z, print::kMaxZoom);
    for (int i = 0; i < 40; ++i)
        z = print::StepZoom(z, false);
    EXPECT_DOUBLE_EQ(z, print::kMinZoom);
    EXPECT_DOUBLE_EQ(print::ClampZoom(std::numeric_limits<double>::quiet_NaN()), print::kMinZoom);
}

TEST(PreviewZoom, MarqueeFillsTheViewByItsTighterSide)
{
    const QSize view(800, 600);
    // 100 x 80 marked: the width allows 8x, the height 7.5x.
    EXPECT_DOUBLE_EQ(print::ZoomToShow(1.0, QSize(100, 80), view), 7.5);
    EXPECT_DOUBLE_EQ(print::ZoomToShow(0.5, QSize(400, 100), view), 1.0);
    EXPECT_DOUBLE_EQ(print::ZoomToShow(4.0, QSize(10, 10), view), print::kMaxZoom);
    // A click without a drag, or a line, changes nothing.
    EXPECT_DOUBLE_EQ(print::ZoomToShow(1.25, QSize(1, 300), view), 1.25);
    EXPECT_DOUBLE_EQ(print::ZoomToShow(1.25, QSize(0, 0), view), 1.25);
}

TEST(PreviewZoom, StatusTextAndListTexts)
{
    EXPECT_EQ(print::ZoomPercentText(20.0), "2,000%");
    EXPECT_EQ(print::ZoomPercentText(0.15), "15%");
    EXPECT_EQ(print::ZoomPercentText(1.2345), "123%");
    const QStringList& texts = print::ZoomChoiceTexts();
    ASSERT_EQ(texts.size(), static_cast<int>(ZoomChoice::Z400) + 1);
    EXPECT_EQ(texts[static_cast<int>(ZoomChoice::FitToPage)], "Fit To Page");
    EXPECT_EQ(texts[static_cast<int>(ZoomChoice::Custom)], "Custom");
    EXPECT_EQ(texts[static_cast<int>(ZoomChoice::Z100)], "100%");
    EXPECT_EQ(texts[static_cast<int>(ZoomChoice::Z400)], "400%");
}

} // namespace
