#pragma once
// Moving a window without a title bar ("Hide Title Bar") by dragging one of
// its widgets (the header clock, the status line) with the left button.

#include <QObject>
#include <QPoint>

class QWidget;

namespace app {

class FramelessDrag final : public QObject {
public:
    // Watches `handles` (children of `window`) for as long as `window` lives.
    FramelessDrag(QWidget* window, std::initializer_list<QWidget*> handles);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    bool m_dragging = false;
    QPoint m_offset;
};

} // namespace app
