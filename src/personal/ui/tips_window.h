#pragma once
// The "Orvane Tips" window: "Did You Know?" over one tip chosen by chance
// from TIPS.TXT, with "Next Tip" and "Close". It stays above other windows.
//
// The window must create it on the first press of "Handy Tips" and show
// it again (show(), raise()) on later presses.

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QRandomGenerator;

namespace personal {

class TipsWindow final : public QWidget {
    Q_OBJECT
public:
    // Shows a first tip. A null generator is the global one (it must
    // outlive the window).
    explicit TipsWindow(QString programFolder, QRandomGenerator* rng = nullptr, QWidget* parent = nullptr);

    // "Next Tip": reads TIPS.TXT again and shows a line chosen by chance
    // (an empty box when the file is missing or empty).
    void nextTip();
    [[nodiscard]] QString tip() const;

private:
    QString m_folder;
    QRandomGenerator* m_rng;
    QPlainTextEdit* m_tip = nullptr;
};

} // namespace personal
