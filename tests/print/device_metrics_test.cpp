#include "print/device_metrics.h"

#include <gtest/gtest.h>

using namespace print;

namespace {

std::ostream& operator<<(std::ostream& os, const DeviceMetrics& m)
{
    return os << "{" << m.dpiX << ", " << m.dpiY << ", " << m.physicalWidth << ", " << m.physicalHeight << ", "
              << m.offsetX << ", " << m.offsetY << ", " << m.printableWidth << ", " << m.printableHeight << "}";
}

} // namespace

namespace print {
void PrintTo(const DeviceMetrics& m, std::ostream* os)
{
    *os << m;
}
} // namespace print

TEST(DeviceMetrics, ReadCompletesWhatTheDeviceLeavesOut)
{
    struct Case {
        const char* what;
        DeviceMetrics reported;
        int screen;
        TPrinterOrientation orientation;
        DeviceMetrics read;
    };
    const DeviceMetrics letter600{600, 600, 5100, 6600, 75, 75, 4950, 6450};
    const Case kCases[] = {
        {"a printer keeps its figures", letter600, 96, poPortrait, letter600},
        {"the screen: an 8.5 x 11 in sheet", {96, 96, 0, 0, 0, 0, 1920, 1080}, 96, poPortrait,
         {96, 96, 816, 1056, 0, 0, 816, 1056}},
        {"landscape turns the sheet", {96, 96, 0, 0, 0, 0, 0, 0}, 96, poLandscape,
         {96, 96, 1056, 816, 0, 0, 1056, 816}},
        {"no resolution takes the screen's", {}, 120, poPortrait, {120, 120, 1020, 1320, 0, 0, 1020, 1320}},
        {"half dots round to even (824.5)", {97, 97, 0, 0, 0, 0, 0, 0}, 97, poPortrait,
         {97, 97, 824, 1067, 0, 0, 824, 1067}},
        {"half dots round to even (841.5)", {}, 99, poPortrait, {99, 99, 842, 1089, 0, 0, 842, 1089}},
        {"the sheet is in the device's own dots", {300, 300, 0, 0, 0, 0, 0, 0}, 96, poPortrait,
         {300, 300, 2550, 3300, 0, 0, 2550, 3300}},
        {"a sheet without height counts as none", {300, 300, 2550, 0, 40, 40, 0, 0}, 96, poPortrait,
         {300, 300, 2550, 3300, 0, 0, 2550, 3300}},
        {"no printable size: the whole sheet", {600, 600, 5100, 6600, 0, 0, 0, 0}, 96, poPortrait,
         {600, 600, 5100, 6600, 0, 0, 5100, 6600}},
        {"no screen resolution counts as 96", {}, 0, poPortrait, {96, 96, 816, 1056, 0, 0, 816, 1056}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadDeviceMetrics(c.reported, c.screen, c.orientation), c.read);
    }
}

TEST(DeviceMetrics, ScreenPageMeasuresLetterInTenthsOfAMillimetre)
{
    for (const int screen : {72, 96, 120, 144}) {
        SCOPED_TRACE(screen);
        const DeviceMetrics upright = ScreenPageMetrics(screen, poPortrait);
        EXPECT_DOUBLE_EQ(upright.pageWidthUnits(), 2159.0);
        EXPECT_DOUBLE_EQ(upright.pageHeightUnits(), 2794.0);
        const DeviceMetrics turned = ScreenPageMetrics(screen, poLandscape);
        EXPECT_DOUBLE_EQ(turned.pageWidthUnits(), 2794.0);
        EXPECT_DOUBLE_EQ(turned.pageHeightUnits(), 2159.0);
    }
    // The printable area of a Letter printer with 1/8 in margins: 8.25 in x 10.75 in.
    const DeviceMetrics printer{600, 600, 5100, 6600, 75, 75, 4950, 6450};
    EXPECT_DOUBLE_EQ(printer.pageWidthUnits(), 2095.5);
    EXPECT_DOUBLE_EQ(printer.pageHeightUnits(), 2730.5);
    EXPECT_DOUBLE_EQ(DeviceMetrics{}.pageWidthUnits(), 0.0);
}

TEST(PrintTarget, IsSevenAndThreeQuartersByTenAndAQuarterInches)
{
    struct Case { int dpiX; int dpiY; TPrinterOrientation orientation; int width; int height; };
    constexpr Case kCases[] = {
        {600, 600, poPortrait, 4650, 6150},
        {600, 600, poLandscape, 6150, 4650},
        {96, 96, poPortrait, 744, 984},
        {150, 150, poPortrait, 1162, 1538},  // 1162.5 and 1537.5 go to the even neighbour
        {150, 150, poLandscape, 1538, 1162},
        {300, 600, poPortrait, 2325, 6150},  // each side at its own resolution
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.dpiX << "x" << c.dpiY << (c.orientation == poLandscape ? " landscape" : ""));
        const DeviceMetrics printer{c.dpiX, c.dpiY, 1, 1, 0, 0, 1, 1};
        EXPECT_EQ(PrintTargetRect(printer, c.orientation), QRect(0, 0, c.width, c.height));
    }
}

TEST(DeviceMetrics, ScreenPageTakesThePaperAskedFor)
{
    struct Case {
        Paper paper;
        const char* name;
        double width; // page units, upright
        double height;
    };
    for (const Case& c : {Case{Paper::A4, "a4", 2100, 2970}, Case{Paper::Letter, "letter", 2159, 2794},
                          Case{Paper::Legal, "legal", 2159, 3556}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PaperName(c.paper), QString::fromLatin1(c.name));
        EXPECT_EQ(PaperNamed(QString::fromLatin1(c.name).toUpper()), c.paper);
        // At 300 dpi every side is within half a dot of the paper.
        const DeviceMetrics upright = ScreenPageMetrics(300, poPortrait, c.paper);
        EXPECT_NEAR(upright.pageWidthUnits(), c.width, 0.5);
        EXPECT_NEAR(upright.pageHeightUnits(), c.height, 0.5);
        const DeviceMetrics turned = ScreenPageMetrics(300, poLandscape, c.paper);
        EXPECT_NEAR(turned.pageWidthUnits(), c.height, 0.5);
        EXPECT_NEAR(turned.pageHeightUnits(), c.width, 0.5);
    }
    EXPECT_FALSE(PaperNamed(QStringLiteral("a3")));
    EXPECT_FALSE(PaperNamed(QString()));
}
