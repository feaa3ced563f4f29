#pragma once
// Whether the desktop session offers a display, for a program that only
// sometimes needs one (orvane-cli's diagnostics report).

namespace platform {

// Before the Qt Gui application is made: unless QT_QPA_PLATFORM already
// names a platform, chooses the session's display (Wayland, then X11, as
// WAYLAND_DISPLAY and DISPLAY name them) with the offscreen platform in
// reserve, so that a display that cannot be reached ends in "no display"
// instead of the end of the process; the warnings of the failed attempts
// are not printed.
void PrepareOptionalDisplay();

} // namespace platform
