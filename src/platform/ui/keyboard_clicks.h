#pragma once
// For the window's areas that act on mouse clicks (the Calendar page's
// colour bands, the Preferences page's sample lines, the moon phase
// pictures): the keys that stand for the clicks, and a focus mark for areas
// that draw none of their own.

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <optional>

namespace platform {

// Enter, Return and Space stand for the left button; the context-menu key
// and Shift+F10 for the right one. Nothing for any other key.
[[nodiscard]] inline std::optional<Qt::MouseButton> ClickOfKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && mods == Qt::ShiftModifier))
        return Qt::RightButton;
    if (mods == Qt::NoModifier &&
        (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Space))
        return Qt::LeftButton;
    return std::nullopt;
}

namespace detail {

// A see-through layer over the area that draws the dotted frame; it follows
// the area's size and shows only while the area has the focus.
class FocusMark final : public QWidget {
public:
    explicit FocusMark(QWidget* area) : QWidget(area)
    {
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
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(parentWidget()->palette().color(parentWidget()->foregroundRole()), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
};

} // namespace detail

// Lets Tab stop at `area` and draws a dotted frame over its edge while it
// has the focus.
inline void MarkKeyboardFocus(QWidget* area)
{
    area->setFocusPolicy(Qt::TabFocus);
    new detail::FocusMark(area);
}

} // namespace platform
