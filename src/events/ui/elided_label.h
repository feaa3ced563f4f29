#pragma once
// A one-line label that ends a text too long for its width with "…"
// instead of widening the layout; text() keeps the whole text. The
// "deliberatelyElided" property tells the window's checks that the cut is
// meant (the owner puts the whole text in the tooltip).

#include <QLabel>
#include <QPainter>

namespace events {

class ElidedLabel final : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent = nullptr) : QLabel(parent)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(0);
        setProperty("deliberatelyElided", true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect area = contentsRect();
        p.setPen(palette().color(foregroundRole()));
        p.drawText(area, static_cast<int>(alignment()) | Qt::TextSingleLine,
                   fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    }
};

} // namespace events
