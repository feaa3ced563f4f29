#pragma once
// Message boxes through one small service, so that tests can read and answer
// them. Texts are given as the program writes them, with "\r" (or "\r\n")
// for a line break; the service shows each as a line break.

#include <QString>

#include <deque>
#include <vector>

namespace platform {

// OkCancel asks with the information icon, WarningOkCancel with the warning icon.
enum class MessageKind { Information, Warning, Error, Question, OkCancel, WarningOkCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct Message {
    MessageKind kind = MessageKind::Information;
    QString title;
    QString text; // with "\r" line breaks
    bool operator==(const Message&) const = default;
};

// The text as shown: every "\r\n", "\r" or "\n" becomes one "\n".
[[nodiscard]] QString screenText(const QString& programText);

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows the box and waits. Information, Warning and Error answer Ok;
    // Question answers Yes or No; OkCancel and WarningOkCancel answer Ok or Cancel.
    virtual MessageAnswer show(const Message& message) = 0;
    // A box with buttons of its own ("Cancel", "Snooze 5", "Snooze 10"):
    // the index of the button pressed, -1 when the box was closed without one.
    virtual int choose(const Message& message, const std::vector<QString>& buttons) = 0;
};

// Records every box; answers from `answers` in turn, then Ok for boxes with
// an OK button and Yes for questions.
class FakeMessageBoxes final : public MessageBoxService {
public:
    MessageAnswer show(const Message& message) override
    {
        shown.push_back(message);
        if (!answers.empty()) {
            const MessageAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return message.kind == MessageKind::Question ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
    int choose(const Message& message, const std::vector<QString>& buttons) override
    {
        shown.push_back(message);
        shownButtons.push_back(buttons);
        if (choices.empty())
            return 0;
        const int c = choices.front();
        choices.pop_front();
        return c;
    }
    std::vector<Message> shown;
    std::deque<MessageAnswer> answers;
    std::vector<std::vector<QString>> shownButtons;
    std::deque<int> choices; // answers of choose(); the first button when empty
};

} // namespace platform
