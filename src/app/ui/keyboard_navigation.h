#pragma once
// Keys that work wherever the focus is, seen by the application before any
// widget can take them:
//  - in the main window, Ctrl+Tab and Ctrl+PgDn show the next page,
//    Ctrl+Shift+Tab and Ctrl+PgUp the previous one (both wrap round), even
//    when a date field, a list or an editor has the focus;
//  - the main window activated with nothing focused puts the focus on its
//    tabs, so that Tab and the arrows have somewhere to start;
//  - Esc closes a small window (the desk clock, the quotation editor, the
//    tips, the zoom), as it closes a dialog, when nothing in it took the key;
//  - when a dialog closes, the keyboard goes back to the control that had it
//    when the dialog opened (the button that opened it), with its window
//    brought to the front, as it would be without a window manager too.

#include <QHash>
#include <QObject>
#include <QPointer>

class QTabWidget;
class QWidget;

namespace app {

class KeyboardNavigation final : public QObject {
    Q_OBJECT
public:
    // `window` is the main window, `pages` its page control and `tabs` the
    // rows of tabs that drive it.
    KeyboardNavigation(QWidget* window, QTabWidget* pages, QWidget* tabs);

    // Shows the next (`step` 1) or previous (-1) page that is enabled and
    // visible.
    void stepPage(int step);

    // When nothing in the window has the focus: the tabs, or the first
    // control of the page in front.
    void giveFirstFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QTabWidget* m_pages;
    QWidget* m_tabs;
    // Each shown dialog and the control that had the keyboard when it opened.
    QHash<const QObject*, QPointer<QWidget>> m_openers;
};

} // namespace app
