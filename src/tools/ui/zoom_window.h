#pragma once
// The "Zoom" magnifier: a small tool window, on top of the others, showing
// the screen around the mouse pointer enlarged 2, 4, 6 or 8 times, with an
// optional crosshair on the pointer. Every 25 ms while it is shown it reads
// the pointer and copies the screen around it, stretched, onto its picture;
// while the pointer is over the window itself it shows its options (the
// zoom factor and the crosshair) instead. Where the desktop refuses to give
// its picture (a Wayland session), the window says so instead of showing a
// black picture. The pointer, the screens and their picture come from a
// platform::ScreenGrabber.
//
// The window creates it once on the Sundial page's "Zoom" button, gives it
// the desktop's screen and then only shows (`show()` / `raise()`) and hides
// it.

#include <QImage>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QSlider;
class QTimer;

namespace platform {
class ScreenGrabber;
} // namespace platform

namespace tools {

// The screen rectangle copied for a pointer at `cursor` onto a picture of
// `picture` size at zoom position 1-4 (magnification 2 x position): the
// pointer grown by round(W / (4P)) left and right and round(H / (4P)) up and
// down, then shifted (left, top, right, bottom, in that order) to lie on
// `screen`, keeping its size.
[[nodiscard]] QRect ZoomSourceRect(QPoint cursor, QSize picture, int zoomPosition, const QRect& screen);

class ZoomWindow final : public QWidget {
    Q_OBJECT
public:
    // The outer size limits; the client area is smaller by the frame.
    static constexpr QSize kOuterMinimum{158, 177};
    static constexpr QSize kOuterMaximum{350, 350};
    static constexpr int kIntervalMs = 25;

    explicit ZoomWindow(QWidget* parent = nullptr);

    // One capture (the timer's tick).
    void tick();

    // Zoom position 1-4 (the slider); the magnification is twice it.
    void setZoomPosition(int position);
    [[nodiscard]] int zoomPosition() const;
    [[nodiscard]] int magnification() const { return 2 * zoomPosition(); }
    void setCrosshair(bool on);
    [[nodiscard]] bool crosshair() const;

    [[nodiscard]] bool optionsShown() const;
    [[nodiscard]] const QImage& picture() const { return m_picture; }
    [[nodiscard]] QRect lastSource() const { return m_lastSource; }
    // The text shown instead of the picture when the screen cannot be read;
    // empty while the picture is live.
    [[nodiscard]] QString refusal() const { return m_refusal; }
    [[nodiscard]] QFrame* optionsPanel() const { return m_options; }
    [[nodiscard]] QTimer* timer() const { return m_timer; }

    // The screen read: the pointer, the screen it is on and its picture;
    // none: nothing is read or shown.
    platform::ScreenGrabber* screen = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void applySizeLimits();
    void centreOptions();

    QImage m_picture;
    QRect m_lastSource;
    QString m_refusal;
    QFrame* m_options = nullptr;
    QSlider* m_slider = nullptr;
    QCheckBox* m_crosshair = nullptr;
    QTimer* m_timer = nullptr;
    bool m_placed = false;
};

} // namespace tools
