#pragma once
// A screen for tests: the pointer, the screens and the picture the test
// gives; every copy asked for is recorded.

#include "platform/screen_grabber.h"

#include <QColor>

#include <vector>

namespace platform {

class FakeScreenGrabber final : public ScreenGrabber {
public:
    QPoint cursor;
    QRect screen{0, 0, 1024, 768};
    QRect available{0, 0, 1024, 768};
    bool refuse = false;       // the desktop gives no picture
    QColor fill{Qt::white};    // the colour of every copy
    std::vector<QRect> grabs;

    [[nodiscard]] QPoint cursorPos() const override { return cursor; }
    [[nodiscard]] QRect screenRect(QPoint) const override { return screen; }
    [[nodiscard]] QRect availableRect(QPoint) const override { return available; }
    [[nodiscard]] QImage grab(const QRect& rect) override
    {
        grabs.push_back(rect);
        if (refuse)
            return {};
        QImage image(rect.size(), QImage::Format_RGB32);
        image.fill(fill);
        return image;
    }
};

} // namespace platform
