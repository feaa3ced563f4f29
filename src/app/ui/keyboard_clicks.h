#pragma once
// For the window's areas that act on mouse clicks (the Calendar page's
// colour bands, the Preferences page's sample lines): the keys that stand
// for the clicks, and a focus mark for areas that draw none of their own.

#include <QMouseEvent>

#include <optional>

class QKeyEvent;
class QWidget;

namespace app {

// Enter, Return and Space stand for the left button; the context-menu key
// and Shift+F10 for the right one. Nothing for any other key.
[[nodiscard]] std::optional<Qt::MouseButton> ClickOfKey(const QKeyEvent& key);

// Lets Tab stop at `area` and draws a dotted frame over its edge while it
// has the focus.
void MarkKeyboardFocus(QWidget* area);

} // namespace app
