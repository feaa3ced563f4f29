/*
 * Edits the quotations of a QuoteBook one record at a time. The navigation buttons move the book's
 * current record, and showCurrent copies that record into the text box, the author and type fields
 * and the counter. New makes the book hold a blank record that a later Save appends; while it is
 * held, the buttons in m_leaveButtons are disabled. Save, Insert and Delete write through the book
 * and show any failure in an error box. search asks for the text through textDialogs, while
 * searchNext uses the field's current text. Navigation, Random, Save and a completed Delete emit
 * headerQuotationChanged with the current quotation and its author.
 */
#include "personal/ui/quotation_editor.h"

#include "personal/messages.h"
#include "platform/message_box.h"
#include "platform/text_dialogs.h"
#include "version.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QToolButton>

namespace personal {

namespace {
const QString kTitle = QString::fromLatin1(orvane::kProgramName);
} // namespace

QuotationEditor::QuotationEditor(QuoteBook& book, platform::MessageBoxService& boxes, QRandomGenerator* rng,
                                 QWidget* parent)
    : QWidget(parent), m_book(book), m_boxes(boxes), m_rng(rng ? rng : QRandomGenerator::global())
{
    setObjectName(QStringLiteral("QuotationEditor"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    m_quotation = new QPlainTextEdit(this);
    m_quotation->setObjectName(QStringLiteral("QuoteMemo"));
    m_quotation->setAccessibleName(QStringLiteral("Quotation"));
    m_quotation->setTabChangesFocus(true);
    // The box is three text lines high plus 10 pixels for the frame.
    m_quotation->setFixedHeight(m_quotation->fontMetrics().lineSpacing() * 3 + 10);
    layout->addWidget(m_quotation);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(2);
    fields->setVerticalSpacing(2);
    auto button = [this](const char* name, const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(tip);
        return b;
    };
    m_author = new QLineEdit(this);
    m_author->setObjectName(QStringLiteral("AuthorEdit"));
    m_author->setAccessibleName(QStringLiteral("Author"));
    m_author->setMaxLength(255);
    m_type = new QLineEdit(this);
    m_type->setObjectName(QStringLiteral("TypeEdit"));
    m_type->setAccessibleName(QStringLiteral("Type"));
    m_type->setMaxLength(255);
    QToolButton* byAuthor = button("SearchAuthorBut", QStringLiteral("Search.."),
                                   QStringLiteral("Search the quotations by author"));
    QToolButton* nextAuthor = button("NextAuthorBut", QStringLiteral("Next .."),
                                     QStringLiteral("The next quotation of the author in the Author box"));
    QToolButton* byType = button("SearchTypeBut", QStringLiteral("Search.."),
                                 QStringLiteral("Search the quotations by type"));
    QToolButton* nextType = button("NextTypeBut", QStringLiteral("Next .."),
                                   QStringLiteral("The next quotation of the type in the Type box"));
    fields->addWidget(new QLabel(QStringLiteral("Author"), this), 0, 0);
    fields->addWidget(m_author, 0, 1);
    fields->addWidget(byAuthor, 0, 2);
    fields->addWidget(nextAuthor, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("Type"), this), 1, 0);
    fields->addWidget(m_type, 1, 1);
    fields->addWidget(byType, 1, 2);
    fields->addWidget(nextType, 1, 3);
    fields->setColumnStretch(1, 1);
    connect(byAuthor, &QToolButton::clicked, this, [this] { search(QuoteField::Author); });
    connect(nextAuthor, &QToolButton::clicked, this, [this] { searchNext(QuoteField::Author); });
    connect(byType, &QToolButton::clicked, this, [this] { search(QuoteField::Type); });
    connect(nextType, &QToolButton::clicked, this, [this] { searchNext(QuoteField::Type); });
    layout->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(1);
    auto barButton = [&](const char* name, const QString& text, const QString& tip) {
        QToolButton* b = button(name, text, tip);
        buttons->addWidget(b);
        return b;
    };
    QToolButton* first = barButton("FirstQuoteBut", QStringLiteral("|<"), QStringLiteral("First quotation"));
    QToolButton* previous = barButton("PreviousQuoteBut", QStringLiteral("<"), QStringLiteral("Previous quotation"));
    QToolButton* next = barButton("NextQuoteBut", QStringLiteral(">"), QStringLiteral("Next quotation"));
    QToolButton* last = barButton("LastQuoteBut", QStringLiteral(">|"), QStringLiteral("Last quotation"));
    QToolButton* random =
        barButton("RandomQuoteBut", QStringLiteral("Random"), QStringLiteral("A quotation by chance"));
    // Each move of the book returns whether it moved, and navigate does nothing when it reports
    // false.
    connect(first, &QToolButton::clicked, this, [this] { navigate(m_book.First()); });
    connect(previous, &QToolButton::clicked, this, [this] { navigate(m_book.Previous()); });
    connect(next, &QToolButton::clicked, this, [this] { navigate(m_book.Next()); });
    connect(last, &QToolButton::clicked, this, [this] { navigate(m_book.Last()); });
    connect(random, &QToolButton::clicked, this, &QuotationEditor::showRandom);
    buttons->addSpacing(8);
    QToolButton* newButton = barButton("NewQuoteBut", QStringLiteral("New"), QStringLiteral("Type a new quotation"));
    QToolButton* save = barButton("SaveQuoteBut", QStringLiteral("Save"), QStringLiteral("Save the quotation"));
    QToolButton* insert = barButton("InsertQuoteBut", QStringLiteral("Insert"),
                                    QStringLiteral("Insert the quotation before the current one"));
    QToolButton* del = barButton("DeleteQuoteBut", QStringLiteral("Delete"), QStringLiteral("Delete the quotation"));
    connect(newButton, &QToolButton::clicked, this, &QuotationEditor::newQuotation);
    connect(save, &QToolButton::clicked, this, &QuotationEditor::saveQuotation);
    connect(insert, &QToolButton::clicked, this, &QuotationEditor::insertQuotation);
    connect(del, &QToolButton::clicked, this, &QuotationEditor::deleteQuotation);
    buttons->addStretch(1);
    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("QuoteCounter"));
    // The counter is wide enough for "0000/0000", a four-digit position and count.
    m_counter->setMinimumWidth(m_counter->fontMetrics().horizontalAdvance(QStringLiteral("0000/0000")));
    m_counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    buttons->addWidget(m_counter);
    layout->addLayout(buttons);

    // These are the buttons that move off the current record or start another one. Save, Delete
    // and the two Search buttons stay enabled while a new quotation is held.
    m_leaveButtons = {first, previous, next, last, random, newButton, insert, nextAuthor, nextType};
}

void QuotationEditor::start()
{
    // An empty book gets a new record first, so there is always a record to show, and Save appends
    // it.
    if (m_book.count() == 0)
        m_book.New();
    showCurrent();
}

void QuotationEditor::refreshFromDisk()
{
    // Nothing is reloaded while a new quotation is held or while the file is unchanged.
    if (m_book.holdsNew() || !m_book.changedOnDisk())
        return;
    // The typed fields go through the record encoding and back before they are compared with the
    // current record. Any difference counts as unsaved typing, and the reload is skipped.
    if (DecodeQuoteRecord(EncodeQuoteRecord(typed())) != m_book.current())
        return; // typed in: "Save" makes the change on what the file holds
    m_book.refresh();
    showCurrent();
}

void QuotationEditor::showRandom()
{
    // Random is refused while a new quotation is held, just as the disabled buttons are.
    if (m_book.holdsNew())
        return;
    if (m_book.Random(*m_rng)) {
        showCurrent();
        emit headerQuotationChanged(HeaderQuotation(m_book.current()), m_book.current().author);
    }
}

QString QuotationEditor::counterText() const
{
    return m_counter->text();
}

QString QuotationEditor::quotationText() const
{
    return m_quotation->toPlainText();
}

QString QuotationEditor::authorText() const
{
    return m_author->text();
}

void QuotationEditor::showCurrent()
{
    // The buttons' enabled state follows the book each time a record is shown.
    setHoldingNew(m_book.holdsNew());
    m_counter->setText(m_book.counterText());
    // A held new record shows empty fields, while the counter still comes from the book.
    if (m_book.holdsNew()) {
        m_quotation->clear();
        m_author->clear();
        m_type->clear();
        return;
    }
    const Quote q = m_book.current();
    m_quotation->setPlainText(q.quotation);
    m_author->setText(q.author);
    m_type->setText(q.type);
}

void QuotationEditor::navigate(bool moved)
{
    if (!moved)
        return;
    showCurrent();
    emit headerQuotationChanged(HeaderQuotation(m_book.current()), m_book.current().author);
}

void QuotationEditor::setHoldingNew(bool holdingNew)
{
    // While a new quotation is typed, moving to another record would leave
    // the new mark on it and a later "Save" would append instead of change.
    for (QToolButton* b : m_leaveButtons)
        b->setEnabled(!holdingNew);
}

Quote QuotationEditor::typed() const
{
    return {m_quotation->toPlainText(), m_author->text(), m_type->text()};
}

void QuotationEditor::newQuotation()
{
    m_book.New();
    showCurrent();
    m_quotation->setFocus();
}

void QuotationEditor::saveQuotation()
{
    // The typed fields go to the current record, or are appended when a new one is held. A
    // non-empty result is the error text, and the fields keep what was typed.
    if (const QString err = m_book.Save(typed()); !err.isEmpty()) {
        error(QStringLiteral("The quotation could not be saved:\r") + err);
        return;
    }
    showCurrent();
    emit headerQuotationChanged(HeaderQuotation(m_book.current()), m_book.current().author);
}

void QuotationEditor::insertQuotation()
{
    // The typed quotation goes before the current one. On failure the fields keep what was typed,
    // and the header is not updated here.
    if (const QString err = m_book.Insert(typed()); !err.isEmpty()) {
        error(QStringLiteral("The quotation could not be inserted:\r") + err);
        return;
    }
    showCurrent();
}

void QuotationEditor::deleteQuotation()
{
    // The last remaining quotation cannot be deleted, and this is checked before the user is
    // asked.
    if (m_book.count() < 2) {
        error(messages::kOnlyQuotation);
        return;
    }
    if (m_boxes.show({platform::MessageKind::Question, kTitle, messages::kDeleteQuotation})
        != platform::MessageAnswer::Yes)
        return;
    QString err;
    // Delete reports what it did: it removed a saved record, dropped a held new one, refused the
    // only one, or failed to write and put the text in err. Only a real deletion updates the
    // header.
    switch (m_book.Delete(&err)) {
    case QuoteDelete::Deleted:
        showCurrent();
        emit headerQuotationChanged(HeaderQuotation(m_book.current()), m_book.current().author);
        return;
    case QuoteDelete::AbandonedNew: showCurrent(); return;
    case QuoteDelete::OnlyOne: error(messages::kOnlyQuotation); return;
    case QuoteDelete::WriteFailed: error(QStringLiteral("The quotation could not be deleted:\r") + err); return;
    }
}

void QuotationEditor::search(QuoteField field)
{
    // Without a dialog service, searching does nothing.
    if (!textDialogs)
        return;
    const bool byAuthor = field == QuoteField::Author;
    const std::optional<QString> answer =
        textDialogs->askText(byAuthor ? messages::kSearchAuthorTitle : messages::kSearchTypeTitle,
                      byAuthor ? messages::kSearchAuthorPrompt : messages::kSearchTypePrompt, QString());
    // A cancelled dialog or empty text ends the search without any message.
    if (!answer || answer->isEmpty())
        return;
    // This is recorded before Search because Search may save the held new quotation, as its error
    // text shows. After that the fields must be shown again even when nothing is found.
    const bool wasNew = m_book.holdsNew();
    QString err;
    const std::optional<int> found = m_book.Search(field, *answer, typed(), &err);
    if (!err.isEmpty()) {
        error(QStringLiteral("The new quotation could not be saved:\r") + err);
        return;
    }
    // The fields are shown again when a match moved the book, or when the held new record was
    // saved.
    if (found || wasNew)
        showCurrent();
    if (!found)
        m_boxes.show({platform::MessageKind::Warning, kTitle, messages::kQuoteNotFound});
}

void QuotationEditor::searchNext(QuoteField field)
{
    // The text now in the field is searched for, so the user can change it between presses without
    // a dialog.
    const QString text = field == QuoteField::Author ? m_author->text() : m_type->text();
    if (m_book.searchNext(field, text))
        showCurrent();
    else
        m_boxes.show({platform::MessageKind::Warning, kTitle, messages::kQuoteNotFound});
}

void QuotationEditor::error(const QString& text)
{
    // Every failure on the editor is shown as an error box with the program's title.
    m_boxes.show({platform::MessageKind::Error, kTitle, text});
}

} // namespace personal
