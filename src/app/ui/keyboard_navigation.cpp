#include "app/ui/keyboard_navigation.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTabWidget>

namespace app {

KeyboardNavigation::KeyboardNavigation(QWidget* window, QTabWidget* pages, QWidget* tabs)
    : QObject(window), m_window(window), m_pages(pages), m_tabs(tabs)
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

void KeyboardNavigation::giveFirstFocus()
{
    if (m_window->focusWidget())
        return;
    // The page control's tabs when they show, else the first control of the
    // page in front that Tab would reach.
    if (m_tabs && m_tabs->isVisible() && (m_tabs->focusPolicy() & Qt::TabFocus)) {
        m_tabs->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    QWidget* page = m_pages->currentWidget();
    for (QWidget* w = page ? page->nextInFocusChain() : nullptr; w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w))
            break;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy()) {
            w->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}

bool KeyboardNavigation::eventFilter(QObject* watched, QEvent* event)
{
    // A window shown or brought to the front with nothing focused gives the
    // keyboard a place to start: otherwise Tab finds no control to move from.
    if (event->type() == QEvent::WindowActivate && watched == m_window) {
        giveFirstFocus();
        return false;
    }
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType()) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow())
            return false;
        if (event->type() == QEvent::Show) {
            QWidget* opener = QApplication::focusWidget();
            // Opened from a menu: the control the menu belongs to (a menu of
            // the window itself: the control the window had focused).
            if (opener && opener->window()->windowType() == Qt::Popup) {
                QWidget* owner = opener->window()->parentWidget();
                opener = !owner ? nullptr : owner->isWindow() ? owner->focusWidget() : owner;
            }
            if (opener && opener->window() != dialog)
                m_openers.insert(dialog, opener);
            return false;
        }
        const QPointer<QWidget> opener = m_openers.take(dialog);
        if (opener && opener->isVisible() && opener->isEnabled() && !opener->window()->isMinimized()) {
            opener->window()->activateWindow();
            opener->setFocus(Qt::OtherFocusReason);
        } else if ((!QApplication::activeWindow() || QApplication::activeWindow() == dialog) &&
                   m_window->isVisible() && !m_window->isMinimized()) {
            // A box shown with nothing focused (at the start, from the tick)
            // and closed, with no window of the program active any more: the
            // keyboard goes back to the window. A window manager would do
            // that; without one the keyboard would stay with no window and
            // the window's keys (Ctrl+Shift+N, Ctrl+Q) would do nothing.
            m_window->activateWindow();
        }
        return false;
    }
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
