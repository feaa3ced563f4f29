#include "app/ui/page_tab_rows.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

namespace app {

namespace {
constexpr int kSpacing = 1;
constexpr qreal kCornerRadius = 3;

// A page's tab: a flat button with a thin frame, rounded at the top and open
// at the bottom; the selected page's tab is bold, white on navy. Drawn here
// rather than through a style sheet, which would keep a style-sheet style and
// its rule caches alive for the whole run.
class PageTabButton final : public QToolButton {
public:
    using QToolButton::QToolButton;

    // The focus mark: a dotted frame in the highlight colour all round and
    // the text underlined; the tab grows by the frame's bottom line.
    void setFocusMark(bool mark)
    {
        if (mark == m_focusMark)
            return;
        m_focusMark = mark;
        updateGeometry();
        update();
    }
    [[nodiscard]] bool focusMark() const { return m_focusMark; }

    // The text with a space either side, the frame (1 px, none at the bottom
    // unless marked), a padding of 3 px across and 1 px down, and 3 px more
    // each way, as the tool button's own measure gives.
    QSize sizeHint() const override
    {
        const QFontMetrics fm = fontMetrics();
        const QSize textSize = fm.size(Qt::TextShowMnemonic, text());
        return {textSize.width() + 2 * fm.horizontalAdvance(QLatin1Char(' ')) + 11,
                textSize.height() + 6 + (m_focusMark ? 1 : 0)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRectF r(rect());
        const bool selected = isChecked();
        QPainterPath outline;
        outline.moveTo(r.left(), r.bottom());
        outline.lineTo(r.left(), r.top() + kCornerRadius);
        outline.arcTo(QRectF(r.left(), r.top(), 2 * kCornerRadius, 2 * kCornerRadius), 180, -90);
        outline.lineTo(r.right() - kCornerRadius, r.top());
        outline.arcTo(QRectF(r.right() - 2 * kCornerRadius, r.top(), 2 * kCornerRadius, 2 * kCornerRadius), 90, -90);
        outline.lineTo(r.right(), r.bottom());
        outline.closeSubpath();
        p.setClipPath(outline);
        p.fillRect(rect(), selected ? QColor(0x00, 0x00, 0x80) : palette().color(QPalette::Button));
        p.setClipping(false);

        // The frame along pixel centres: left, top with its corners, right;
        // the bottom only with the focus mark.
        const qreal bottom = r.bottom() - (m_focusMark ? 0.5 : 0);
        QPainterPath frame;
        frame.moveTo(r.left() + 0.5, bottom);
        frame.lineTo(r.left() + 0.5, r.top() + kCornerRadius);
        frame.arcTo(QRectF(r.left() + 0.5, r.top() + 0.5, 2 * kCornerRadius - 1, 2 * kCornerRadius - 1), 180, -90);
        frame.lineTo(r.right() - kCornerRadius, r.top() + 0.5);
        frame.arcTo(QRectF(r.right() - 2 * kCornerRadius + 0.5, r.top() + 0.5, 2 * kCornerRadius - 1, 2 * kCornerRadius - 1),
                    90, -90);
        frame.lineTo(r.right() - 0.5, bottom);
        if (m_focusMark)
            frame.closeSubpath();
        QPen pen(palette().color(m_focusMark ? QPalette::Highlight : QPalette::Mid), 1);
        pen.setCapStyle(Qt::FlatCap);
        if (m_focusMark)
            pen.setDashPattern({1, 1});
        p.setPen(pen);
        p.setRenderHint(QPainter::Antialiasing, !m_focusMark);
        p.drawPath(frame);
        p.setRenderHint(QPainter::Antialiasing, false);

        QFont f = font();
        f.setBold(selected);
        f.setUnderline(m_focusMark);
        p.setFont(f);
        QPalette textPalette = palette();
        if (selected)
            textPalette.setColor(QPalette::ButtonText, Qt::white);
        // Inside the frame and the padding, the text centred.
        const QRect inside = rect().adjusted(4, 2, -4, m_focusMark ? -2 : -1);
        style()->drawItemText(&p, inside, Qt::AlignCenter | Qt::TextShowMnemonic, textPalette, isEnabled(), text(),
                              QPalette::ButtonText);
    }

private:
    bool m_focusMark = false;
};

// A tab's width with its text bold (as when selected), so that selecting a
// page never moves the tabs between rows.
int naturalWidth(const QToolButton* b)
{
    return std::max(b->sizeHint().width(), b->minimumWidth());
}
} // namespace

PageTabRows::PageTabRows(QTabWidget* pages, QWidget* parent) : QWidget(parent), m_pages(pages)
{
    setObjectName(QStringLiteral("pageTabRows"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (int i = 0; i < pages->count(); ++i) {
        auto* b = new PageTabButton(this);
        b->setObjectName(QStringLiteral("pageTab%1").arg(i));
        b->setText(pages->tabText(i));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        QFont bold = b->font();
        bold.setBold(true);
        b->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(b->text()) + 12);
        connect(b, &QToolButton::clicked, this, [this, i] {
            m_pages->setCurrentIndex(i);
            markCurrent(m_pages->currentIndex());
        });
        m_buttons.push_back(b);
    }
    connect(pages, &QTabWidget::currentChanged, this, &PageTabRows::markCurrent);
    markCurrent(pages->currentIndex());
    pages->tabBar()->hide();
    followTabBar();
}

void PageTabRows::followTabBar()
{
    // The page control passes the focus to its own tab bar. While the bar is
    // hidden, Tab would stop there for good: the control then takes no focus
    // and Tab goes on into the page.
    const bool barShown = m_singleLine;
    m_pages->setFocusProxy(barShown ? m_pages->tabBar() : nullptr);
    m_pages->setFocusPolicy(barShown ? Qt::TabFocus : Qt::NoFocus);
}

QToolButton* PageTabRows::button(int index) const
{
    return index >= 0 && index < int(m_buttons.size()) ? m_buttons[std::size_t(index)] : nullptr;
}

void PageTabRows::setSingleLine(bool singleLine)
{
    if (singleLine == m_singleLine)
        return;
    m_singleLine = singleLine;
    for (QToolButton* b : m_buttons)
        b->setVisible(!singleLine);
    m_pages->tabBar()->setVisible(singleLine);
    // The bar's active tab bold, white on navy. Its style sheet is set only
    // while the bar is shown: a style sheet keeps a style-sheet style with
    // its rule caches for as long as any widget has one.
    m_pages->tabBar()->setStyleSheet(
        singleLine ? QStringLiteral("QTabBar::tab:selected { background: #000080; color: white; font-weight: bold; }")
                   : QString());
    followTabBar();
    relayout();
}

void PageTabRows::setCornerWidget(QWidget* corner)
{
    m_corner = corner;
    corner->setParent(this);
    corner->show();
    relayout();
}

void PageTabRows::relayout()
{
    const int h = layoutRows(width(), true);
    if (h != height())
        setFixedHeight(h);
    updateGeometry();
}

bool PageTabRows::event(QEvent* event)
{
    // The corner widget asks for another size when its text changes.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

int PageTabRows::layoutRows(int width, bool place)
{
    const int cornerWidth = m_corner ? std::max(m_corner->sizeHint().width(), m_corner->minimumSizeHint().width()) : 0;
    const int cornerHeight = m_corner ? m_corner->sizeHint().height() : 0;
    if (m_singleLine) {
        if (place && m_corner)
            m_corner->setGeometry(0, 0, width, cornerHeight);
        m_rows = 1;
        return cornerHeight;
    }
    // Each row is filled from the left; the buttons of a full row share out
    // the row's spare width, so that the rows end evenly at the right edge.
    std::vector<std::vector<QToolButton*>> rows(1);
    int used = 0;
    for (QToolButton* b : m_buttons) {
        const int w = naturalWidth(b);
        if (!rows.back().empty() && used + kSpacing + w > width) {
            rows.emplace_back();
            used = 0;
        }
        used += (rows.back().empty() ? 0 : kSpacing) + w;
        rows.back().push_back(b);
    }
    int rowHeight = 0;
    for (QToolButton* b : m_buttons)
        rowHeight = std::max(rowHeight, b->sizeHint().height());
    const int cornerLeft = used + 2 * kSpacing;
    const bool cornerOwnRow = m_corner && width - cornerLeft < cornerWidth;
    // The corner may be a little taller than a tab: the last row grows.
    const int height = int(rows.size()) * rowHeight + (cornerOwnRow ? cornerHeight : std::max(0, cornerHeight - rowHeight));
    if (!place)
        return height;
    m_rows = int(rows.size()) + (cornerOwnRow ? 1 : 0);
    int y = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        int natural = -kSpacing;
        for (QToolButton* b : rows[r])
            natural += kSpacing + naturalWidth(b);
        const bool lastRow = r + 1 == rows.size();
        const int spare = lastRow ? 0 : std::max(0, width - natural);
        int x = 0;
        for (std::size_t k = 0; k < rows[r].size(); ++k) {
            QToolButton* b = rows[r][k];
            const int share = spare / int(rows[r].size()) + (int(k) < spare % int(rows[r].size()) ? 1 : 0);
            const int w = std::min(naturalWidth(b) + share, width - x);
            b->setGeometry(x, y, w, rowHeight);
            x += w + kSpacing;
        }
        y += rowHeight;
    }
    if (m_corner) {
        if (cornerOwnRow)
            m_corner->setGeometry(0, y, width, cornerHeight);
        else
            m_corner->setGeometry(cornerLeft, y - rowHeight, width - cornerLeft, std::max(rowHeight, cornerHeight));
    }
    return height;
}

int PageTabRows::heightForWidth(int width) const
{
    return const_cast<PageTabRows*>(this)->layoutRows(width, false);
}

QSize PageTabRows::sizeHint() const
{
    const int w = parentWidget() ? parentWidget()->width() : 576;
    return {w, heightForWidth(std::max(w, 1))};
}

QSize PageTabRows::minimumSizeHint() const
{
    return {0, heightForWidth(std::max(width(), 1))};
}

void PageTabRows::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void PageTabRows::markCurrent(int index)
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(int(i) == index);
    showFocusMark();
}

void PageTabRows::keyPressEvent(QKeyEvent* event)
{
    const int count = m_pages->count();
    const int current = m_pages->currentIndex();
    int next = current;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        next = current > 0 ? current - 1 : count - 1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        next = current + 1 < count ? current + 1 : 0;
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = count - 1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    m_pages->setCurrentIndex(next);
}

void PageTabRows::showFocusMark()
{
    // The selected tab carries the focus mark, which the arrows move.
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const bool mark = hasFocus() && int(i) == m_pages->currentIndex();
        static_cast<PageTabButton*>(m_buttons[i])->setFocusMark(mark);
    }
}

void PageTabRows::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    showFocusMark();
}

void PageTabRows::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    showFocusMark();
}

} // namespace app
