#pragma once
// A label that reports a left click: the captions of the world places open
// the Compare Locations window.

#include <QLabel>
#include <QMouseEvent>

namespace worldtime {

class CaptionLabel final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit clicked();
        QLabel::mouseReleaseEvent(event);
    }
};

} // namespace worldtime
