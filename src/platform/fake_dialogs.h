#pragma once
// Fakes of the file and value questions for tests: they record each
// question and answer with what the test put in, never opening a window.

#include "platform/file_dialogs.h"
#include "platform/text_dialogs.h"

#include <QStringList>

#include <vector>

namespace platform {

class FakeFileDialogs final : public FileDialogs {
public:
    enum class Kind { Open, Save, Folder };
    struct Question {
        Kind kind;
        QString title;
        QString start; // the folder, or the suggested file
        QString filter;
    };
    QString answer; // given to every question; "": cancelled
    std::vector<Question> asked;

    [[nodiscard]] QString openFile(const QString& title, const QString& folder, const QString& filter) override
    {
        asked.push_back({Kind::Open, title, folder, filter});
        return answer;
    }
    [[nodiscard]] QString saveFile(const QString& title, const QString& suggested, const QString& filter) override
    {
        asked.push_back({Kind::Save, title, suggested, filter});
        return answer;
    }
    [[nodiscard]] QString chooseFolder(const QString& title, const QString& folder) override
    {
        asked.push_back({Kind::Folder, title, folder, {}});
        return answer;
    }
};

class FakeTextDialogs final : public TextDialogs {
public:
    struct Question {
        QString title;
        QString prompt;
        QString text; // the text or number filled in to start with
        int min = 0;
        int max = 0;
    };
    QStringList texts;            // answers to askText in order; none left: cancelled
    std::optional<int> number;    // the answer to every askNumber
    std::optional<QFont> font;    // the answer to every chooseFont
    std::optional<QColor> colour; // the answer to every chooseColour
    std::vector<Question> asked;  // the text and number questions in order
    std::vector<QColor> colourStarts;

    [[nodiscard]] std::optional<QString> askText(const QString& title, const QString& prompt,
                                                 const QString& text) override
    {
        asked.push_back({title, prompt, text});
        if (texts.isEmpty())
            return std::nullopt;
        return texts.takeFirst();
    }
    [[nodiscard]] std::optional<int> askNumber(const QString& title, const QString& prompt, int initial, int min,
                                               int max) override
    {
        asked.push_back({title, prompt, QString::number(initial), min, max});
        return number;
    }
    [[nodiscard]] std::optional<QFont> chooseFont(const QFont&) override { return font; }
    [[nodiscard]] std::optional<QColor> chooseColour(const QColor& initial) override
    {
        colourStarts.push_back(initial);
        return colour;
    }
};

} // namespace platform
