#pragma once
// What the window system lets the program do with its windows: scale them
// with the desktop's text size, move and raise them, place them on the screen.

#include <QPoint>
#include <QRect>

#include <string>

class QWindow;

namespace platform {

// Before the Qt Gui application is made: the window's fixed geometry scales
// with the font's logical dpi (a desktop's "large text" setting raises it),
// so that the layout keeps its proportions at any text size. Qt derives that
// scale from the font dpi unless its high-DPI scaling is switched off in the
// environment; then the fonts alone would grow and overrun the fixed layout,
// so the switch is turned back on for this program.
void ScaleWithTextSize();

// True when the window system lets a program place its windows itself and
// keep one above the others (X11). A Wayland compositor does neither: it
// decides where a window goes and which one is on top.
[[nodiscard]] bool CanPlaceWindows();

// The reason shown beside a setting that needs CanPlaceWindows() when it is
// false.
[[nodiscard]] const char* PlacementUnavailableText();

// The top-left corner that puts a window's frame `frame` inside `area`
// whole, moved as little as it takes; a frame larger than `area` keeps its
// top-left corner (title bar) in view.
[[nodiscard]] QPoint KeptInside(const QRect& frame, const QRect& area);

// Hands the move of a frameless window to the window system, as if its title
// bar were dragged; call it on the press of the mouse button. False when the
// window system cannot (the caller then moves the window itself).
bool StartWindowMove(QWindow* window);

// Brings `window` to the front and gives it the focus. A Wayland compositor
// gives the focus only with an activation token from the launcher of the
// start that asks for it (`activationToken`, possibly empty); without one
// it may only mark the window as asking for attention.
void BringToFront(QWindow* window, const std::string& activationToken = {});

} // namespace platform
