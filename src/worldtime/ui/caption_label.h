#pragma once
// A label that reports a left click: the captions of the world places open
// the Compare Locations window. One caption of each place also takes the
// keyboard focus (setKeyboardActivated): Enter or Space then acts as the
// click, and a dotted frame shows the focus.

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace worldtime {

class CaptionLabel final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    void setKeyboardActivated(bool on)
    {
        setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
        setAccessibleDescription(on ? QStringLiteral("Enter: compare with this place") : QString());
    }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit clicked();
        QLabel::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (focusPolicy() != Qt::NoFocus && event->modifiers() == Qt::NoModifier &&
            (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
            emit clicked();
            return;
        }
        QLabel::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter p(this);
        p.setPen(QPen(palette().color(foregroundRole()), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QLabel::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLabel::focusOutEvent(event);
        update();
    }
};

} // namespace worldtime
