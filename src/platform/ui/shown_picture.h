#pragma once
// A label's picture held only while the label is shown: it is made at each
// showing and dropped at each hiding, so that a page left behind keeps no
// decoded copy of a picture nobody sees.

#include <QEvent>
#include <QLabel>
#include <QPixmap>

#include <functional>
#include <utility>

namespace platform {

namespace detail {

class PictureWhileShown final : public QObject {
public:
    PictureWhileShown(QLabel& label, std::function<QPixmap()> make) : QObject(&label), m_make(std::move(make))
    {
        label.installEventFilter(this);
    }
    void setMaker(std::function<QPixmap()> make) { m_make = std::move(make); }
    void refresh(QLabel& label) const
    {
        if (label.isVisible() && m_make)
            label.setPixmap(m_make());
        else
            label.clear();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            if (auto* label = qobject_cast<QLabel*>(watched))
                refresh(*label);
        return false;
    }

private:
    std::function<QPixmap()> m_make;
};

} // namespace detail

// From now on `label` shows what `make` gives, made whenever the label is
// shown and dropped whenever it is hidden; a later call gives it another
// picture. An empty `make` leaves the label empty.
inline void setPictureWhileShown(QLabel& label, std::function<QPixmap()> make)
{
    detail::PictureWhileShown* keeper = nullptr;
    for (QObject* child : label.children())
        if (auto* found = dynamic_cast<detail::PictureWhileShown*>(child))
            keeper = found;
    if (keeper)
        keeper->setMaker(std::move(make));
    else
        keeper = new detail::PictureWhileShown(label, std::move(make));
    keeper->refresh(label);
}

} // namespace platform
