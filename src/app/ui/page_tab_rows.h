#pragma once
// The page control's tabs in as many rows as the window's width needs, so
// that every page's name is in view at once (Qt's own tab bar has a single
// scrolling row). The rows drive the QTabWidget they are given: its current
// index and currentChanged signal stay the one page-switching interface of
// the window, and the QTabWidget's own bar is hidden while the rows show.
//
// A corner widget (the header clock) takes the free end of the last row, or
// a row of its own when the free end is too narrow for it.
//
// Single-line mode (the narrow Mini-View window) hides the tabs and shows
// the QTabWidget's own scrolling bar again; the corner widget then has the
// whole width of the one row left.
//
// Keyboard: the rows take focus with Tab; Left/Right (and Up/Down) step to
// the neighbouring page, Home and End go to the first and the last.

#include <QWidget>

#include <vector>

class QTabWidget;
class QToolButton;

namespace app {

class PageTabRows final : public QWidget {
    Q_OBJECT
public:
    // `pages` must have all its tabs already; the rows follow its texts.
    explicit PageTabRows(QTabWidget* pages, QWidget* parent = nullptr);

    void setSingleLine(bool singleLine);
    // `corner` becomes a child of the rows.
    void setCornerWidget(QWidget* corner);
    [[nodiscard]] bool singleLine() const { return m_singleLine; }
    // The button of tab `index` (tests, screenshots).
    [[nodiscard]] QToolButton* button(int index) const;
    // The number of rows at the current width.
    [[nodiscard]] int rowCount() const { return m_rows; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    bool event(QEvent* event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Places the buttons in rows of `width` pixels; returns the height used.
    int layoutRows(int width, bool place);
    void relayout();
    void markCurrent(int index);
    void showFocusMark();
    // The page control takes the focus for its tab bar only while the bar shows.
    void followTabBar();

    QTabWidget* m_pages;
    std::vector<QToolButton*> m_buttons;
    QWidget* m_corner = nullptr;
    bool m_singleLine = false;
    int m_rows = 0;
};

} // namespace app
