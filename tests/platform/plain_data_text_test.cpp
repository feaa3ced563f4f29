// Texts from data are shown as written, never as formatting: labels and
// tooltips (a widget's own and an item view's) with markup in them.
#include "platform/ui/plain_data_text.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

const QString kHostile = QStringLiteral("<b>Party</b> <a href=\"https://example.com\">here</a>"
                                        "<img src=\"file:///etc/passwd\">");

// The tooltip shown for a help event at `pos` of `widget`.
QString tipShownAt(QWidget* widget, const QPoint& pos)
{
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &help);
    return QToolTip::text();
}

TEST(PlainDataText, LabelsAndTooltipsShowMarkupAsCharacters)
{
    platform::ShowAllTextsPlain(*qApp);
    platform::ShowAllTextsPlain(*qApp); // once is enough; twice does no harm

    QLabel label;
    label.setText(kHostile);
    label.setToolTip(kHostile);
    label.show();
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    const QString labelTip = tipShownAt(&label, QPoint(2, 2));
    EXPECT_TRUE(labelTip.contains("&lt;b&gt;Party&lt;/b&gt;")) << labelTip.toStdString();
    EXPECT_FALSE(labelTip.contains("<img")) << labelTip.toStdString();

    QListWidget list;
    auto* item = new QListWidgetItem(QStringLiteral("Event"), &list);
    item->setToolTip(kHostile + QStringLiteral("\nsecond line"));
    list.resize(200, 100);
    list.show();
    const QString itemTip = tipShownAt(list.viewport(), list.visualItemRect(item).center());
    EXPECT_TRUE(itemTip.contains("&lt;img")) << itemTip.toStdString();
    EXPECT_FALSE(itemTip.contains("<img")) << itemTip.toStdString();
    EXPECT_TRUE(itemTip.contains("<br>")) << itemTip.toStdString(); // the line break is kept
    EXPECT_TRUE(itemTip.contains("second"));
    EXPECT_FALSE(itemTip.contains("<a ")) << itemTip.toStdString();
    QToolTip::hideText();
}

} // namespace
