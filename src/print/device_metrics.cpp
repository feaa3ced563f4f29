#include "print/device_metrics.h"

#include <cmath>

namespace print {

namespace {

constexpr int kDefaultScreenPixelsPerInch = 96;

// Rounds to the nearest whole number, halves to the even neighbour.
int roundEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

double DeviceMetrics::pageWidthUnits() const noexcept
{
    return dpiX > 0 ? printableWidth * kUnitsPerInch / dpiX : 0.0;
}

double DeviceMetrics::pageHeightUnits() const noexcept
{
    return dpiY > 0 ? printableHeight * kUnitsPerInch / dpiY : 0.0;
}

DeviceMetrics ReadDeviceMetrics(DeviceMetrics m, int screenPixelsPerInch, TPrinterOrientation orientation)
{
    const int screen = screenPixelsPerInch > 0 ? screenPixelsPerInch : kDefaultScreenPixelsPerInch;
    if (m.dpiX <= 0)
        m.dpiX = screen;
    if (m.dpiY <= 0)
        m.dpiY = screen;
    if (m.physicalWidth <= 0 || m.physicalHeight <= 0) {
        // In the device's own dots, so that the sheet measures 8.5 in x 11 in
        // whatever resolution the device reported.
        const bool landscape = orientation == poLandscape;
        const double widthInches = landscape ? kFallbackPageHeightInches : kFallbackPageWidthInches;
        const double heightInches = landscape ? kFallbackPageWidthInches : kFallbackPageHeightInches;
        m.physicalWidth = roundEven(m.dpiX * widthInches);
        m.physicalHeight = roundEven(m.dpiY * heightInches);
        m.offsetX = 0;
        m.offsetY = 0;
        m.printableWidth = 0;
        m.printableHeight = 0;
    }
    if (m.printableWidth <= 0)
        m.printableWidth = m.physicalWidth;
    if (m.printableHeight <= 0)
        m.printableHeight = m.physicalHeight;
    return m;
}

double PaperWidthInches(Paper paper) noexcept
{
    return paper == Paper::A4 ? 210.0 / 25.4 : 8.5;
}

double PaperHeightInches(Paper paper) noexcept
{
    switch (paper) {
    case Paper::A4: return 297.0 / 25.4;
    case Paper::Letter: return 11.0;
    case Paper::Legal: return 14.0;
    }
    return 11.0;
}

QString PaperName(Paper paper)
{
    switch (paper) {
    case Paper::A4: return QStringLiteral("a4");
    case Paper::Letter: return QStringLiteral("letter");
    case Paper::Legal: return QStringLiteral("legal");
    }
    return QStringLiteral("a4");
}

std::optional<Paper> PaperNamed(const QString& name)
{
    for (const Paper p : {Paper::A4, Paper::Letter, Paper::Legal})
        if (name.trimmed().compare(PaperName(p), Qt::CaseInsensitive) == 0)
            return p;
    return std::nullopt;
}

DeviceMetrics ScreenPageMetrics(int screenPixelsPerInch, TPrinterOrientation orientation, Paper paper)
{
    DeviceMetrics m = ReadDeviceMetrics({}, screenPixelsPerInch, orientation);
    const bool landscape = orientation == poLandscape;
    const double w = PaperWidthInches(paper);
    const double h = PaperHeightInches(paper);
    m.physicalWidth = roundEven(m.dpiX * (landscape ? h : w));
    m.physicalHeight = roundEven(m.dpiY * (landscape ? w : h));
    m.printableWidth = m.physicalWidth;
    m.printableHeight = m.physicalHeight;
    return m;
}

QRect PrintTargetRect(const DeviceMetrics& printer, TPrinterOrientation orientation)
{
    const bool landscape = orientation == poLandscape;
    const double widthInches = landscape ? kPrintTargetHeightInches : kPrintTargetWidthInches;
    const double heightInches = landscape ? kPrintTargetWidthInches : kPrintTargetHeightInches;
    return {0, 0, roundEven(printer.dpiX * widthInches), roundEven(printer.dpiY * heightInches)};
}

} // namespace print
