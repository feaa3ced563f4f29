#pragma once
// A one-line label's text cut to its width with "…" when it is too long,
// again at every change of the label's width: the whole text goes into the
// tooltip and the "deliberatelyElided" property is set, so that the
// window's checks know the cut is meant. For names (places), never for
// numbers. And a label whose text (a date and time) is set in a smaller type
// when its own is too wide, never cut.

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QString>
#include <QVariant>

namespace platform {

namespace detail {

inline void showElided(QLabel& label)
{
    const QString text = label.property("elidedFullText").toString();
    const QString shown = QFontMetrics(label.font()).elidedText(text, Qt::ElideRight, label.contentsRect().width());
    const bool cut = shown != text;
    label.setText(shown);
    label.setToolTip(cut ? text : QString());
    label.setProperty("deliberatelyElided", cut);
}

class ElideOnResize final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            if (auto* label = qobject_cast<QLabel*>(watched))
                showElided(*label);
        return false;
    }
};

inline void showFitted(QLabel& label)
{
    QFont f = label.font();
    const double base = label.property("fittedBasePoints").toDouble();
    const double smallest = label.property("fittedSmallestPoints").toDouble();
    const int room = label.contentsRect().width() - 2 * label.margin();
    if (base > 0) {
        f.setPointSizeF(base);
        while (f.pointSizeF() - 0.5 >= smallest && QFontMetrics(f).horizontalAdvance(label.text()) > room)
            f.setPointSizeF(f.pointSizeF() - 0.5);
    } else {
        // A font sized in pixels steps down a pixel at a time.
        f.setPixelSize(label.property("fittedBasePixels").toInt());
        const int smallestPixels = int(smallest * 96.0 / 72.0);
        while (f.pixelSize() - 1 >= smallestPixels && QFontMetrics(f).horizontalAdvance(label.text()) > room)
            f.setPixelSize(f.pixelSize() - 1);
    }
    if (f != label.font())
        label.setFont(f);
}

class FitOnResize final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            if (auto* label = qobject_cast<QLabel*>(watched))
                showFitted(*label);
        return false;
    }
};

} // namespace detail

inline void setElidedText(QLabel& label, const QString& text)
{
    if (!label.property("elidedFullText").isValid())
        label.installEventFilter(new detail::ElideOnResize(&label));
    label.setProperty("elidedFullText", text);
    detail::showElided(label);
}

// Sets `text`, in the label's own type or, where that is too wide, in the
// largest smaller one (not below `smallestPoints`) that holds it whole.
inline void setFittedText(QLabel& label, const QString& text, double smallestPoints)
{
    if (!label.property("fittedBasePoints").isValid()) {
        label.setProperty("fittedBasePoints", label.font().pointSizeF());
        label.setProperty("fittedBasePixels", label.font().pixelSize());
        label.installEventFilter(new detail::FitOnResize(&label));
    }
    label.setProperty("fittedSmallestPoints", smallestPoints);
    label.setText(text);
    detail::showFitted(label);
}

} // namespace platform
