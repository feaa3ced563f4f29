#pragma once
// The preview window's zoom: the zoom list's choices, the zoom each gives on
// a view, the zoom tool's steps and the marquee's zoom, and the limits
// 0.15 ... 20 (15 % to 2,000 %) every zoom is kept within.

#include "print/device_metrics.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace print {

// The zoom list's entries, in list order.
enum class ZoomChoice {
    FitToPage = 0,
    FitToWidth,
    Custom,
    Z25,
    Z50,
    Z75,
    Z100,
    Z125,
    Z150,
    Z200,
    Z300,
    Z400,
};
inline constexpr double kMinZoom = 0.15;
inline constexpr double kMaxZoom = 20.0;
// One click of the zoom tool multiplies (left) or divides (right) by this.
inline constexpr double kZoomToolStep = 1.5;

// The zoom list's texts, in the order of ZoomChoice ("Fit To Page" ... "400%").
[[nodiscard]] const QStringList& ZoomChoiceTexts();

// Within 0.15 ... 20; NaN gives 0.15.
[[nodiscard]] double ClampZoom(double zoom) noexcept;

// The zoom a choice gives on a view whose client area is `view` pixels on a
// screen of `screenPpi` (96 when not positive), for a page measured by `page`
// (its physical size and resolution); `current` is kept for "Custom".
// Clamped to 0.15 ... 20.
[[nodiscard]] double ComputeZoom(ZoomChoice choice, QSize view, int screenPpi, const DeviceMetrics& page,
                                 double current);

// The zoom tool's click: `zoom` times 1.5 (in) or divided by 1.5 (out), clamped.
[[nodiscard]] double StepZoom(double zoom, bool zoomIn) noexcept;

// The zoom that makes a marked rectangle of `marked` pixels at `zoom` fill a
// view of `view` pixels (the tighter of its width and height), clamped.
// An empty or one-pixel-thin mark gives nothing to zoom to: `zoom` itself.
[[nodiscard]] double ZoomToShow(double zoom, QSize marked, QSize view) noexcept;

// A page's panel size in screen pixels at `zoom`, fractions cut off; empty
// when the page's resolution is not known.
[[nodiscard]] QSize PagePanelSize(double zoom, int screenPpi, const DeviceMetrics& page);

// The status bar's zoom text: whole per cent with thousands separators ("2,000%").
[[nodiscard]] QString ZoomPercentText(double zoom);

} // namespace print
