/*
 * Maps keys to the mouse button they stand for, and gives a click-driven area a Tab stop and a
 * dotted focus frame drawn by a transparent child layer that tracks the area's focus and size.
 */
#include "app/ui/keyboard_clicks.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace app {

namespace {

// A see-through layer over the area that draws the dotted frame; it follows
// the area's size and shows only while the area has the focus.
class FocusMark final : public QWidget {
public:
    explicit FocusMark(QWidget* area) : QWidget(area)
    {
        // Mouse events pass through to the area, and the layer never takes focus itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
        area->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* area = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::FocusIn:
            setGeometry(area->rect());
            raise();
            show();
            break;
        case QEvent::FocusOut: hide(); break;
        case QEvent::Resize: setGeometry(area->rect()); break;
        default: break;
        }
        // Returns false so the area still handles its own events.
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(parentWidget()->palette().color(parentWidget()->foregroundRole()), 1, Qt::DotLine));
        // A 100×20 area gets its frame from (1,1) to (98,18), one pixel in from each edge.
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
};

} // namespace

std::optional<Qt::MouseButton> ClickOfKey(const QKeyEvent& key)
{
    // The keypad flag is dropped so keypad Enter counts as Return.
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && mods == Qt::ShiftModifier))
        return Qt::RightButton;
    if (mods == Qt::NoModifier &&
        (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Space))
        return Qt::LeftButton;
    return std::nullopt;
}

void MarkKeyboardFocus(QWidget* area)
{
    area->setFocusPolicy(Qt::TabFocus);
    new FocusMark(area);
}

} // namespace app
