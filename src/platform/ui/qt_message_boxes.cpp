#include "platform/ui/qt_message_boxes.h"

#include <QMessageBox>
#include <QPushButton>

namespace platform {

MessageAnswer QtMessageBoxes::show(const Message& message)
{
    QMessageBox box(m_parent);
    box.setWindowTitle(message.title);
    box.setText(screenText(message.text));
    // Return answers OK or Yes, as the boxes were written for; without a
    // default named here, a desktop that puts No or Cancel first (GNOME's
    // order) would make that the answer to Return.
    switch (message.kind) {
    case MessageKind::Information:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageKind::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageKind::Error:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageKind::Question:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case MessageKind::OkCancel:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MessageKind::WarningOkCancel:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        return message.kind == MessageKind::Question ? MessageAnswer::No : MessageAnswer::Ok;
    }
}

int QtMessageBoxes::choose(const Message& message, const std::vector<QString>& buttons)
{
    QMessageBox box(m_parent);
    box.setWindowTitle(message.title);
    box.setText(screenText(message.text));
    box.setIcon(QMessageBox::Information);
    // The window may be behind others when a box opens from the tick.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    std::vector<QAbstractButton*> added;
    for (const QString& caption : buttons)
        added.push_back(box.addButton(caption, QMessageBox::ActionRole));
    box.exec();
    for (size_t i = 0; i < added.size(); ++i) {
        if (box.clickedButton() == added[i])
            return int(i);
    }
    return -1;
}

} // namespace platform
