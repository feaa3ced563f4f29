#pragma once
// The pages' fonts. A page sets its font once, from the font it inherits, at
// a fixed point size or scaled; its labels and boxes then take it from the
// page. Single labels derive their fonts from the page's the same way.
//
// Fixed sizes are those of the design font (DejaVu Sans 9 pt). Where the
// window follows a larger desktop font, the whole window is scaled up and
// its font made as much smaller (textScale()); the fixed sizes are made
// smaller by the same ratio, so that they keep their place in the layout.

#include <QFont>
#include <QWidget>

#include <algorithm>

namespace platform {

// The point size of the small text of the Events, Event Editor and Reports pages.
inline constexpr int kSmallPagePoints = 8;

// The desktop font's size against the design font's; 1 until set at start.
inline double& textScaleSetting()
{
    static double scale = 1.0;
    return scale;
}

[[nodiscard]] inline double textScale()
{
    return textScaleSetting();
}

inline void setTextScale(double scale)
{
    textScaleSetting() = scale > 0 ? scale : 1.0;
}

// A fixed size of the design font in points, as the window's font is now.
[[nodiscard]] inline double designPoints(double points)
{
    return points / textScale();
}

// `base` at `points` points of the design font.
[[nodiscard]] inline QFont fontWithPoints(QFont base, double points)
{
    base.setPointSizeF(designPoints(points));
    return base;
}

// `base` at `pixels` pixels of the design font.
[[nodiscard]] inline QFont fontWithPixels(QFont base, int pixels)
{
    base.setPixelSize(std::max(1, qRound(pixels / textScale())));
    return base;
}

// The design font's size in points.
inline constexpr double kDesignPoints = 9;

// `base` made smaller as the design font would be made `points` points
// smaller, never below `smallest` design points, at a whole number of
// pixels rounded down (a fraction of a pixel would round the line's ascent
// and descent up apart and make small type taller than its size).
[[nodiscard]] inline QFont smallerFont(QFont base, double points, double smallest)
{
    const double shown = base.pointSizeF() > 0 ? base.pointSizeF() * 96.0 / 72.0 : base.pixelSize();
    const double pixels = std::max(smallest * 96.0 / 72.0 / textScale(), shown * (kDesignPoints - points) / kDesignPoints);
    base.setPixelSize(std::max(1, int(pixels + 0.01)));
    return base;
}

// `base` scaled by `factor` (0.9: a tenth smaller), fractions of a point kept;
// a font sized in pixels stays in pixels.
[[nodiscard]] inline QFont scaledFont(QFont base, double factor)
{
    if (base.pointSizeF() > 0)
        base.setPointSizeF(base.pointSizeF() * factor);
    else if (base.pixelSize() > 0)
        base.setPixelSize(std::max(1, qRound(base.pixelSize() * factor)));
    return base;
}

// Sets the page's font to the font it has now at `points` points.
inline void setPageFontPoints(QWidget& page, int points)
{
    page.setFont(fontWithPoints(page.font(), points));
}

// Sets the page's font to the font it has now scaled by `factor`.
inline void scalePageFont(QWidget& page, double factor)
{
    page.setFont(scaledFont(page.font(), factor));
}

} // namespace platform
