/*
 * Implements the FileDialogs and TextDialogs interfaces with Qt Widgets dialogs, so code that asks
 * a question needs no Qt dialog of its own. Neither class keeps state; each call opens one modal
 * dialog and waits for the answer.
 */
#pragma once
// The file and value questions as Qt Widgets dialogs, each shown over the
// window the user is working in.

#include "platform/file_dialogs.h"
#include "platform/text_dialogs.h"

namespace platform {

class QtFileDialogs final : public FileDialogs {
public:
    // An empty string means the user cancelled, as from the other two file questions.
    [[nodiscard]] QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    [[nodiscard]] QString saveFile(const QString& title, const QString& suggested, const QString& filter) override;
    [[nodiscard]] QString chooseFolder(const QString& title, const QString& folder) override;
};

class QtTextDialogs final : public TextDialogs {
public:
    [[nodiscard]] std::optional<QString> askText(const QString& title, const QString& prompt,
                                                 const QString& text) override;
    [[nodiscard]] std::optional<int> askNumber(const QString& title, const QString& prompt, int initial, int min,
                                               int max) override;
    [[nodiscard]] std::optional<QFont> chooseFont(const QFont& initial) override;
    [[nodiscard]] std::optional<QColor> chooseColour(const QColor& initial) override;
};

} // namespace platform
