#pragma once
// The window follows the desktop's text and fits the screen it opens on.
// The pages are laid out in fixed pixels for one font, DejaVu Sans 9 pt at
// 96 dpi. A desktop whose font is larger (GNOME's Cantarell 11, KDE's Noto
// Sans 10) would overrun that layout; instead the whole window (its
// geometry, its pictures and the program's own fonts on them) is scaled by
// the desktop font's size against the design font's, and the window's font
// is made as much smaller in points, so that it is shown at the desktop's
// size in a layout grown in proportion. Where the grown window would not fit
// the screen, the scale is lowered until it does.

#include <QSize>

class QFont;
class QScreen;

namespace app {

// The text metrics of a font at 96 dpi, in pixels: its height (ascent plus
// descent) and the average advance of the Latin letters.
struct TextMetrics {
    double height = 0;
    double averageWidth = 0;
};

// The design font's metrics: DejaVu Sans 9 pt at 96 dpi.
inline constexpr TextMetrics kDesignText{13.97, 7.41};

[[nodiscard]] TextMetrics MeasureText(const QFont& font);

// How much larger `font` is than the design font: the larger of the ratios
// of the heights and of the average widths, never below 1 (a smaller font
// keeps the layout as it is).
[[nodiscard]] double TextScale(const QFont& font);

// The room the window system's frame takes around a window (title bar and
// borders), in pixels at the scale of 1.
inline constexpr QSize kFrameAllowance{12, 44};

// The largest scale at which a window of `window` pixels and its frame fit in
// `available` pixels; `wanted` when it fits at that scale already.
[[nodiscard]] double FitScale(double wanted, QSize window, QSize available);

struct DesktopFit {
    double textScale = 1; // the desktop font against the design font
    double scale = 1;     // the scale given to the windows: textScale, or less to fit the screen
};

// Scales the windows to `desktopFont` (the font the desktop gave the
// application) and to `screen`, the screen the window opens on (the
// primary one when null): sets the application's font to `desktopFont`
// made textScale times smaller, and the windows' scale. Call it before any
// window is shown; again (with the same desktop font) to redo it.
DesktopFit FollowDesktop(const QFont& desktopFont, const QScreen* screen);

} // namespace app
