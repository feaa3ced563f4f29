#include "print/preview_zoom.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace print {

namespace {

constexpr double kFixedZooms[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};

} // namespace

const QStringList& ZoomChoiceTexts()
{
    static const QStringList entries{QStringLiteral("Fit To Page"), QStringLiteral("Fit To Width"),
                                     QStringLiteral("Custom"),      QStringLiteral("25%"),
                                     QStringLiteral("50%"),         QStringLiteral("75%"),
                                     QStringLiteral("100%"),        QStringLiteral("125%"),
                                     QStringLiteral("150%"),        QStringLiteral("200%"),
                                     QStringLiteral("300%"),        QStringLiteral("400%")};
    return entries;
}

double ClampZoom(double zoom) noexcept
{
    if (!(zoom >= kMinZoom)) // NaN too
        return kMinZoom;
    return std::min(zoom, kMaxZoom);
}

double ComputeZoom(ZoomChoice choice, QSize view, int screenPpi, const DeviceMetrics& page, double current)
{
    const double ppi = screenPpi > 0 ? screenPpi : 96;
    double z = 1.0;
    switch (choice) {
    case ZoomChoice::FitToPage:
        if (page.physicalHeight > 0 && page.dpiY > 0)
            z = (view.height() - 20) / ppi / (static_cast<double>(page.physicalHeight) / page.dpiY);
        break;
    case ZoomChoice::FitToWidth:
        if (page.physicalWidth > 0 && page.dpiX > 0)
            z = (view.width() - 20) / ppi / (static_cast<double>(page.physicalWidth) / page.dpiX);
        break;
    case ZoomChoice::Custom:
        z = current;
        break;
    default: {
        const int fixed = static_cast<int>(choice) - static_cast<int>(ZoomChoice::Z25);
        if (fixed >= 0 && fixed < static_cast<int>(std::size(kFixedZooms)))
            z = kFixedZooms[fixed];
        break;
    }
    }
    return ClampZoom(z);
}

double StepZoom(double zoom, bool zoomIn) noexcept
{
    return ClampZoom(zoomIn ? zoom * kZoomToolStep : zoom / kZoomToolStep);
}

double ZoomToShow(double zoom, QSize marked, QSize view) noexcept
{
    if (marked.width() < 2 || marked.height() < 2)
        return zoom;
    const double factor = std::min(static_cast<double>(view.width()) / marked.width(),
                                   static_cast<double>(view.height()) / marked.height());
    return ClampZoom(zoom * factor);
}

QSize PagePanelSize(double zoom, int screenPpi, const DeviceMetrics& page)
{
    if (page.dpiX <= 0 || page.dpiY <= 0)
        return {};
    const double ppi = screenPpi > 0 ? screenPpi : 96;
    const double h = ppi * zoom * page.physicalHeight / page.dpiY;
    const double w = ppi * zoom * page.physicalWidth / page.dpiX;
    return {static_cast<int>(std::trunc(w)), static_cast<int>(std::trunc(h))};
}

QString ZoomPercentText(double zoom)
{
    return QLocale(QLocale::English).toString(std::round(zoom * 100.0), 'f', 0) + QLatin1Char('%');
}

} // namespace print
