#pragma once
// Asking the user for a value: a line of text, a whole number, a font or a
// colour. Every question answers with nothing when the user cancelled.

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace platform {

class TextDialogs {
public:
    virtual ~TextDialogs() = default;
    // A line of text, `text` filled in to start with.
    [[nodiscard]] virtual std::optional<QString> askText(const QString& title, const QString& prompt,
                                                         const QString& text) = 0;
    // A number in [min, max], `initial` to start with.
    [[nodiscard]] virtual std::optional<int> askNumber(const QString& title, const QString& prompt, int initial,
                                                       int min, int max) = 0;
    [[nodiscard]] virtual std::optional<QFont> chooseFont(const QFont& initial) = 0;
    [[nodiscard]] virtual std::optional<QColor> chooseColour(const QColor& initial) = 0;
};

} // namespace platform
