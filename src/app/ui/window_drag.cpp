#include "app/ui/window_drag.h"

#include "platform/window_system.h"

#include <QMouseEvent>
#include <QWidget>

namespace app {

FramelessDrag::FramelessDrag(QWidget* window, std::initializer_list<QWidget*> handles)
    : QObject(window), m_window(window)
{
    for (QWidget* w : handles)
        w->installEventFilter(this);
}

bool FramelessDrag::eventFilter(QObject* watched, QEvent* event)
{
    const bool frameless = m_window->windowFlags().testFlag(Qt::FramelessWindowHint);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (!frameless || me->button() != Qt::LeftButton)
            break;
        // The window system moves the window where it can (a Wayland
        // compositor lets no program place its windows); else it follows the
        // mouse here.
        if (platform::StartWindowMove(m_window->windowHandle()))
            return true;
        m_dragging = true;
        m_offset = me->globalPosition().toPoint() - m_window->pos();
        return true;
    }
    case QEvent::MouseMove:
        if (!m_dragging)
            break;
        m_window->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_offset);
        return true;
    case QEvent::MouseButtonRelease:
        if (!m_dragging || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        m_dragging = false;
        return true;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace app
