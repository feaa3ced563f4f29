#pragma once
// The pages' fonts. A page sets its font once, from the font it inherits, at
// a fixed point size or scaled; its labels and boxes then take it from the
// page. Single labels derive their fonts from the page's the same way.

#include <QFont>
#include <QWidget>

namespace platform {

// The point size of the small text of the Events, Event Editor and Reports pages.
inline constexpr int kSmallPagePoints = 8;

// `base` at `points` points.
[[nodiscard]] inline QFont fontWithPoints(QFont base, int points)
{
    base.setPointSize(points);
    return base;
}

// `base` scaled by `factor` (0.9: a tenth smaller), fractions of a point kept.
[[nodiscard]] inline QFont scaledFont(QFont base, double factor)
{
    base.setPointSizeF(base.pointSizeF() * factor);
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
