/*
 * Declares a MessageBoxService answered by Qt Widgets dialogs; its only state is the parent widget
 * passed at construction, null when none is given.
 */
#pragma once
// Message boxes as Qt Widgets dialogs.

#include "platform/message_box.h"

class QWidget;

namespace platform {

class QtMessageBoxes final : public MessageBoxService {
public:
    explicit QtMessageBoxes(QWidget* parent = nullptr) : m_parent(parent) {}
    MessageAnswer show(const Message& message) override;
    int choose(const Message& message, const std::vector<QString>& buttons) override;

private:
    QWidget* m_parent;
};

} // namespace platform
