// The boxes as a user answers them from the keyboard: Return takes the
// box's first answer (OK or Yes), Escape the way out, whatever order the
// desktop's style puts the buttons in.
#include "platform/ui/qt_message_boxes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

platform::MessageAnswer answerWithKey(platform::MessageKind kind, int key)
{
    QTimer::singleShot(0, [key] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(qobject_cast<QMessageBox*>(box), nullptr);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    });
    platform::QtMessageBoxes boxes(nullptr);
    return boxes.show({kind, QStringLiteral("Box"), QStringLiteral("Go on?")});
}

// Buttons in the order of a desktop that puts the way out first.
class WayOutFirstStyle final : public QProxyStyle {
public:
    WayOutFirstStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DialogButtonLayout)
            return QDialogButtonBox::GnomeLayout;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

TEST(QtMessageBoxes, ReturnTakesTheFirstAnswerAndEscapeTheWayOut)
{
    const QString beforeName = QApplication::style()->name();
    QApplication::setStyle(new WayOutFirstStyle);
    using K = platform::MessageKind;
    using A = platform::MessageAnswer;
    const struct {
        K kind;
        A onReturn;
        A onEscape;
    } cases[] = {
        {K::Information, A::Ok, A::Ok},
        {K::Question, A::Yes, A::No},
        {K::OkCancel, A::Ok, A::Cancel},
        {K::WarningOkCancel, A::Ok, A::Cancel},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(answerWithKey(c.kind, Qt::Key_Return), c.onReturn) << int(c.kind);
        EXPECT_EQ(answerWithKey(c.kind, Qt::Key_Escape), c.onEscape) << int(c.kind);
    }
    QApplication::setStyle(beforeName);
}

} // namespace
