#pragma once
// Qt's own scale of the windows, which QT_SCALE_FACTOR sets at start: the
// program changes it once its font is known.

namespace platform {

// The scale of every window the environment asks for: QT_SCALE_FACTOR, 1
// when unset or not a positive number.
[[nodiscard]] double EnvironmentScale();

// Scales the geometry of every window (and the fonts and pictures drawn in
// it) by `factor` on top of the scale of the environment and of the
// screen's dpi, as QT_SCALE_FACTOR would; 1 goes back to the scale the
// program started with. Call it while the program has no window shown.
void SetLayoutScale(double factor);

} // namespace platform
