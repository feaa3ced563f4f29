#pragma once
// A one-line label's text cut to its width with "…" when it is too long,
// again at every change of the label's width: the whole text goes into the
// tooltip and the "deliberatelyElided" property is set, so that the
// window's checks know the cut is meant. For names (places), never for
// numbers.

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

} // namespace detail

inline void setElidedText(QLabel& label, const QString& text)
{
    if (!label.property("elidedFullText").isValid())
        label.installEventFilter(new detail::ElideOnResize(&label));
    label.setProperty("elidedFullText", text);
    detail::showElided(label);
}

} // namespace platform
