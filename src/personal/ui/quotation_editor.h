#pragma once
// The quotation editor: the quotation, its author and type, the counter
// ("3/120"), the navigation buttons, "Random", "New", "Save", "Insert",
// "Delete", and searching by author or type with "Next ..".
//
// The window must:
//  - place the editor where the "Q" button shows and hides it (and store
//    "Hide Quote Editor:" to match);
//  - call start() once the quotes file is open (start-up), then showRandom()
//    after the event list is drawn;
//  - connect headerQuotationChanged() to the header quotation (shown when
//    "Show Quotes:" is on).

#include "personal/quotes.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRandomGenerator;
class QToolButton;

namespace platform {
class MessageBoxService;
class TextDialogs;
} // namespace platform

namespace personal {

class QuotationEditor final : public QWidget {
    Q_OBJECT
public:
    // The book, the message boxes and the random generator must outlive the
    // editor; a null generator is the global one.
    QuotationEditor(QuoteBook& book, platform::MessageBoxService& boxes, QRandomGenerator* rng = nullptr,
                    QWidget* parent = nullptr);

    // Shows the current record (record 0 after opening), or an empty editor
    // holding a new quotation when the book is empty.
    void start();
    // Another program may have saved the quotations: when the quotation
    // shown was not typed in (nor a new one is being typed), the book is read
    // again and the editor shows what it holds now.
    void refreshFromDisk();
    // "Random".
    void showRandom();

    [[nodiscard]] QString counterText() const;
    [[nodiscard]] QString quotationText() const;
    [[nodiscard]] QString authorText() const;

    // Asks for the search texts; none: nothing is asked.
    platform::TextDialogs* textDialogs = nullptr;

signals:
    // The header quotation (between double quotes) and its author.
    void headerQuotationChanged(const QString& quotation, const QString& author);

private:
    void showCurrent();
    void navigate(bool moved);
    void newQuotation();
    void saveQuotation();
    void insertQuotation();
    void deleteQuotation();
    void search(QuoteField field);
    void searchNext(QuoteField field);
    void setHoldingNew(bool holdingNew);
    [[nodiscard]] Quote typed() const;
    void error(const QString& text);

    QuoteBook& m_book;
    platform::MessageBoxService& m_boxes;
    QRandomGenerator* m_rng;

    QPlainTextEdit* m_quotation = nullptr;
    QLineEdit* m_author = nullptr;
    QLineEdit* m_type = nullptr;
    QLabel* m_counter = nullptr;
    // Buttons that would move away from, or start another, new quotation
    // while one is being typed.
    std::vector<QToolButton*> m_leaveButtons;
};

} // namespace personal
