#include "platform/ui/plain_data_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QTextDocument>
#include <QToolTip>

namespace platform {

namespace {

// The tooltip as formatted text that shows the plain text character for
// character, line breaks kept (a plain tip is not wrapped either).
QString plainTip(const QString& text)
{
    return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

class PlainTextFilter final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            // The tip window's own label is left to show the tips made below.
            if (auto* label = qobject_cast<QLabel*>(watched);
                label && label->textFormat() == Qt::AutoText && !label->inherits("QTipLabel"))
                label->setTextFormat(Qt::PlainText);
            return false;
        }
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const auto* help = static_cast<QHelpEvent*>(event);
        // An item view's tip is its item's, asked of the view's viewport.
        if (auto* view = qobject_cast<QAbstractItemView*>(widget->parentWidget());
            view && view->viewport() == widget) {
            const QModelIndex index = view->indexAt(help->pos());
            const QString tip = index.isValid() ? index.data(Qt::ToolTipRole).toString() : QString();
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), plainTip(tip), widget, view->visualRect(index));
            return true;
        }
        const QString tip = widget->toolTip();
        if (tip.isEmpty())
            return false;
        QToolTip::showText(help->globalPos(), plainTip(tip), widget, QRect(), widget->toolTipDuration());
        return true;
    }
};

} // namespace

void ShowAllTextsPlain(QApplication& application)
{
    static QPointer<PlainTextFilter> installed;
    if (installed)
        return;
    installed = new PlainTextFilter(&application);
    application.installEventFilter(installed);
}

} // namespace platform
