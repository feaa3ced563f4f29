#include "app/ui/keyboard_navigation.h"

#include <QDialog>
#include <QKeyEvent>
#include <QTabWidget>

namespace app {

KeyboardNavigation::KeyboardNavigation(QWidget* window, QTabWidget* pages)
    : QObject(window), m_window(window), m_pages(pages)
{
}

void KeyboardNavigation::stepPage(int step)
{
    const int count = m_pages->count();
    int index = m_pages->currentIndex();
    for (int tried = 0; tried < count; ++tried) {
        index = (index + step + count) % count;
        if (m_pages->isTabEnabled(index) && m_pages->isTabVisible(index)) {
            m_pages->setCurrentIndex(index);
            return;
        }
    }
}

bool KeyboardNavigation::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;

    if (widget->window() == m_window && (mods & Qt::ControlModifier) && !(mods & (Qt::AltModifier | Qt::MetaModifier))) {
        const bool shift = mods & Qt::ShiftModifier;
        int step = 0;
        if (key->key() == Qt::Key_Tab)
            step = shift ? -1 : 1;
        else if (key->key() == Qt::Key_Backtab)
            step = -1;
        else if (!shift && key->key() == Qt::Key_PageDown)
            step = 1;
        else if (!shift && key->key() == Qt::Key_PageUp)
            step = -1;
        if (step != 0) {
            stepPage(step);
            return true;
        }
    }

    // Esc that reached a small window itself: no widget in it wanted the key.
    if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier && widget->isWindow() && widget != m_window &&
        !qobject_cast<QDialog*>(widget) && widget->windowType() != Qt::Popup && widget->isVisible()) {
        widget->close();
        return true;
    }
    return false;
}

} // namespace app
