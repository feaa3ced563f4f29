/*
 * Builds a tool window that stays above other windows, with a bold heading, a read-only tip box
 * and two buttons. The box is filled once at construction and again on each Next Tip press. Each
 * fill reads the tips file from the stored program folder afresh and has one line picked through
 * the generator fixed in the constructor.
 */
#include "personal/ui/tips_window.h"

#include "personal/tips.h"
#include "platform/ui/page_font.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>

namespace personal {

TipsWindow::TipsWindow(QString programFolder, QRandomGenerator* rng, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_folder(std::move(programFolder)),
      m_rng(rng ? rng : QRandomGenerator::global())
{
    setObjectName(QStringLiteral("TipsWindow"));
    setWindowTitle(QStringLiteral("Orvane Tips"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Did You Know?"), this);
    heading->setObjectName(QStringLiteral("TipsHeading"));
    // The heading font is the label's own font scaled by 1.3, then made bold.
    QFont f = platform::scaledFont(heading->font(), 1.3);
    f.setBold(true);
    heading->setFont(f);
    layout->addWidget(heading);
    m_tip = new QPlainTextEdit(this);
    m_tip->setObjectName(QStringLiteral("TipMemo"));
    m_tip->setAccessibleName(QStringLiteral("Tip"));
    m_tip->setTabChangesFocus(true);
    m_tip->setReadOnly(true);
    m_tip->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Stretch factor 1 gives the tip box all extra height when the window is resized, while the
    // heading and buttons keep their natural size.
    layout->addWidget(m_tip, 1);
    auto* buttons = new QHBoxLayout;
    // The stretch pushes both buttons to the right edge.
    buttons->addStretch(1);
    auto* next = new QPushButton(QStringLiteral("Next Tip"), this);
    next->setObjectName(QStringLiteral("NextTipBut"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseTipBut"));
    buttons->addWidget(next);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(next, &QPushButton::clicked, this, &TipsWindow::nextTip);
    // No delete-on-close attribute is set here, so close() hides the window and keeps the object
    // for a later show().
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    resize(380, 190);
    // Fills the box before the window is first shown; it uses m_tip, so it must stay after m_tip
    // is created.
    nextTip();
}

void TipsWindow::nextTip()
{
    // Nothing is cached: the file is read on every press, so edits to it appear on the next tip.
    m_tip->setPlainText(RandomTip(ReadTips(TipsFilePath(m_folder)), *m_rng));
}

QString TipsWindow::tip() const
{
    return m_tip->toPlainText();
}

} // namespace personal
