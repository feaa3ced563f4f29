#pragma once
// Reading the screen: where the mouse pointer is, the screen under a point
// and a copy of a rectangle of it, all in the desktop's coordinates.

#include <QImage>
#include <QPoint>
#include <QRect>

namespace platform {

class ScreenGrabber {
public:
    virtual ~ScreenGrabber() = default;
    [[nodiscard]] virtual QPoint cursorPos() const = 0;
    // The whole screen under `point` (the primary one when none is there).
    [[nodiscard]] virtual QRect screenRect(QPoint point) const = 0;
    // The part of that screen windows may take (without panels and docks).
    [[nodiscard]] virtual QRect availableRect(QPoint point) const = 0;
    // A copy of `rect`; a null image when the desktop refuses to give it.
    [[nodiscard]] virtual QImage grab(const QRect& rect) = 0;
};

// The screens of the running Qt GUI application.
class QtScreenGrabber final : public ScreenGrabber {
public:
    [[nodiscard]] QPoint cursorPos() const override;
    [[nodiscard]] QRect screenRect(QPoint point) const override;
    [[nodiscard]] QRect availableRect(QPoint point) const override;
    [[nodiscard]] QImage grab(const QRect& rect) override;
};

// Whether the screen can be copied at all: not on a Wayland session, natively
// or through its X11 layer.
[[nodiscard]] bool ScreenCanBeGrabbed();

} // namespace platform
