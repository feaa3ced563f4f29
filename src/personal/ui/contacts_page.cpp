#include "personal/ui/contacts_page.h"

#include "personal/messages.h"
#include "platform/external_address.h"
#include "platform/url_opener.h"
#include "platform/message_box.h"
#include "platform/ui/page_font.h"
#include "version.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QUrl>

namespace personal {

namespace {

const QString kTitle = QString::fromLatin1(orvane::kProgramName);
const QString kNewCaption = QStringLiteral("New Contact");
const QString kSaveCaption = QStringLiteral("Save Contact");
const QString kDeleteCaption = QStringLiteral("Delete Contact");
const QString kCancelCaption = QStringLiteral("Cancel");

QToolButton* smallButton(QWidget* parent, const char* name, const QString& text, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    // Tab reaches the buttons; a click leaves the focus where it was.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

ContactsPage::ContactsPage(ContactBook& book, platform::MessageBoxService& boxes, QString programFolder,
                           QWidget* parent)
    : QWidget(parent), m_book(book), m_boxes(boxes), m_folder(std::move(programFolder))
{
    setObjectName(QStringLiteral("ContactsPage"));
    platform::scalePageFont(*this, 0.9);

    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(6);

    // Left: the filters, the list, its status line and the export button.
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    auto* filters = new QHBoxLayout;
    filters->setSpacing(1);
    auto* filterGroup = new QButtonGroup(this);
    const std::array<std::pair<const char*, QString>, 3> filterNames = {
        std::pair{"PersonalBut", QStringLiteral("Personal")}, std::pair{"BusinessBut", QStringLiteral("Business")},
        std::pair{"AllBut", QStringLiteral("All")}};
    for (std::size_t i = 0; i < filterNames.size(); ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(filterNames[i].first));
        b->setText(filterNames[i].second);
        b->setCheckable(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        filterGroup->addButton(b);
        filters->addWidget(b);
        m_filterButtons[i] = b;
        const auto filter = static_cast<ContactFilter>(i);
        connect(b, &QToolButton::clicked, this, [this, filter] { chooseFilter(filter); });
    }
    left->addLayout(filters);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ContactsListBox"));
    m_list->setAccessibleName(QStringLiteral("Contacts"));
    m_list->setFixedWidth(140);
    connect(m_list, &QListWidget::itemClicked, this, [this] { ContactsListBoxClick(); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && m_mode == Mode::Showing)
            ContactsListBoxClick();
    });
    left->addWidget(m_list, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("ContactsStatus"));
    m_status->setWordWrap(true);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setFixedWidth(140);
    m_status->setMinimumHeight(m_status->fontMetrics().lineSpacing() * 2);
    left->addWidget(m_status);
    auto* exportButton = smallButton(this, "ExportBut", QStringLiteral("Export"),
                                     QStringLiteral("Save every contact to DIAGNOSTICS/CONTACTS.TXT"));
    exportButton->setAutoRaise(false);
    connect(exportButton, &QToolButton::clicked, this, &ContactsPage::exportContacts);
    left->addWidget(exportButton, 0, Qt::AlignLeft);
    page->addLayout(left, 0);
    page->setSpacing(4);

    // Right: the fields in two columns, then the command buttons.
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(8);
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(255);
        e->setMinimumWidth(60);
        return e;
    };
    // A label beside its field names the field for screen readers.
    auto label = [this](const QString& text, QWidget* field) {
        auto* l = new QLabel(text, this);
        l->setBuddy(field);
        return l;
    };

    auto* names = new QGridLayout;
    names->setVerticalSpacing(2);
    names->setHorizontalSpacing(3);
    m_title = edit("TitleEdit");
    m_firstName = edit("ChristianNameEdit");
    m_surname = edit("SurnameEdit");
    m_company = edit("CompanyEdit");
    m_jobTitle = edit("JobTitleEdit");
    m_website = edit("WebsiteEdit");
    int row = 0;
    for (const auto& [text, field] : {std::pair{QStringLiteral("Title"), m_title},
                                      std::pair{QStringLiteral("First Name"), m_firstName},
                                      std::pair{QStringLiteral("Surname"), m_surname},
                                      std::pair{QStringLiteral("Company"), m_company},
                                      std::pair{QStringLiteral("Job Title"), m_jobTitle},
                                      std::pair{QStringLiteral("Web Site"), m_website}}) {
        names->addWidget(label(text, field), row, 0);
        names->addWidget(field, row, 1);
        ++row;
    }
    auto* webButton = smallButton(this, "WebsiteBut", QStringLiteral("Go"), QStringLiteral("Open the web site"));
    webButton->setAccessibleName(QStringLiteral("Open the web site"));
    connect(webButton, &QToolButton::clicked, this, &ContactsPage::openWebsite);
    names->addWidget(webButton, row - 1, 2);
    m_addressButton = smallButton(this, "AddressBut", QStringLiteral("Copy"),
                                  QStringLiteral("Copy the address (right button: with the company)"));
    m_addressButton->setAccessibleName(QStringLiteral("Copy the address"));
    m_addressButton->installEventFilter(this);
    connect(m_addressButton, &QToolButton::clicked, this, [this] { copyAddress(false); });
    for (int i = 0; i < kContactAddressLines; ++i) {
        const QByteArray name = "Address" + QByteArray::number(i + 1) + "Edit";
        auto* e = edit(name.constData());
        m_address[static_cast<std::size_t>(i)] = e;
        e->setAccessibleName(QStringLiteral("Address line %1").arg(i + 1));
        if (i == 0)
            names->addWidget(label(QStringLiteral("Address"), nullptr), row, 0);
        names->addWidget(e, row, 1);
        ++row;
    }
    names->addWidget(m_addressButton, row - kContactAddressLines, 2);
    names->setColumnStretch(1, 1);
    columns->addLayout(names, 1);

    auto* numbers = new QGridLayout;
    numbers->setVerticalSpacing(2);
    numbers->setHorizontalSpacing(3);
    m_home = edit("HomeEdit");
    m_mobile = edit("MobileEdit");
    m_work = edit("WorkEdit");
    m_extension = edit("ExtensionEdit");
    m_fax = edit("FaxEdit");
    m_email1 = edit("EMail1Edit");
    m_email2 = edit("EMail2Edit");
    struct NumberRow {
        QString text;
        QLineEdit* field;
        const char* button; // null: no button
        bool mail;
    };
    const NumberRow numberRows[] = {
        {QStringLiteral("Home"), m_home, "DialHomeBut", false},
        {QStringLiteral("Mobile"), m_mobile, "DialMobileBut", false},
        {QStringLiteral("Work"), m_work, "DialWorkBut", false},
        {QStringLiteral("Ext."), m_extension, nullptr, false},
        {QStringLiteral("Fax"), m_fax, "DialFaxBut", false},
        {QStringLiteral("E-Mail 1"), m_email1, "EMail1But", true},
        {QStringLiteral("E-Mail 2"), m_email2, "EMail2But", true},
    };
    row = 0;
    for (const NumberRow& r : numberRows) {
        numbers->addWidget(label(r.text, r.field), row, 0);
        numbers->addWidget(r.field, row, 1);
        if (r.button) {
            QLineEdit* field = r.field;
            auto* b = smallButton(this, r.button, r.mail ? QStringLiteral("Mail") : QStringLiteral("Dial"),
                                  r.mail ? QStringLiteral("Write an e-mail") : QStringLiteral("Dial this number"));
            b->setAccessibleName(b->text() + QLatin1Char(' ') + r.text);
            if (r.mail)
                connect(b, &QToolButton::clicked, this, [this, field] { mail(field->text()); });
            else
                connect(b, &QToolButton::clicked, this, [this, field] { dial(field->text()); });
            numbers->addWidget(b, row, 2);
        }
        ++row;
    }
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("MemoEdit"));
    m_notes->setTabChangesFocus(true);
    numbers->addWidget(label(QStringLiteral("Notes"), m_notes), row, 0, Qt::AlignTop);
    numbers->addWidget(m_notes, row, 1, 1, 2);
    numbers->setRowStretch(row, 1);
    ++row;
    m_typeGroup = new QGroupBox(QStringLiteral("Contact Type"), this);
    m_typeGroup->setObjectName(QStringLiteral("ContactTypeGroup"));
    auto* typeLayout = new QHBoxLayout(m_typeGroup);
    typeLayout->setContentsMargins(6, 0, 6, 2);
    m_personal = new QRadioButton(QStringLiteral("Personal"), m_typeGroup);
    m_personal->setObjectName(QStringLiteral("PersonalRadio"));
    m_business = new QRadioButton(QStringLiteral("Business"), m_typeGroup);
    m_business->setObjectName(QStringLiteral("BusinessRadio"));
    m_personal->setChecked(true);
    typeLayout->addWidget(m_personal);
    typeLayout->addWidget(m_business);
    numbers->addWidget(m_typeGroup, row, 0, 1, 3);
    numbers->setColumnStretch(1, 1);
    columns->addLayout(numbers, 1);
    right->addLayout(columns, 1);

    auto* commands = new QHBoxLayout;
    m_newButton = new QPushButton(kNewCaption, this);
    m_newButton->setObjectName(QStringLiteral("NewContactBut"));
    m_editButton = new QPushButton(QStringLiteral("Edit Contact"), this);
    m_editButton->setObjectName(QStringLiteral("EditContactBut"));
    m_deleteButton = new QPushButton(kDeleteCaption, this);
    m_deleteButton->setObjectName(QStringLiteral("DeleteContactBut"));
    connect(m_newButton, &QPushButton::clicked, this, &ContactsPage::NewContactButClick);
    connect(m_editButton, &QPushButton::clicked, this, &ContactsPage::EditContactButClick);
    connect(m_deleteButton, &QPushButton::clicked, this, &ContactsPage::DeleteContactButClick);
    commands->addWidget(m_newButton);
    commands->addWidget(m_editButton);
    commands->addWidget(m_deleteButton);
    commands->addStretch(1);
    right->addLayout(commands);
    page->addLayout(right, 1);

    setEditable(false);
}

void ContactsPage::start(ContactFilter filter)
{
    m_filterButtons[static_cast<std::size_t>(filter)]->setChecked(true);
    readContacts(filter);
    selectRow(0);
}

void ContactsPage::chooseFilter(ContactFilter filter)
{
    if (m_mode != Mode::Showing)
        return;
    m_filterButtons[static_cast<std::size_t>(filter)]->setChecked(true);
    readContacts(filter);
    selectRow(0);
    emit favouriteContactChanged(static_cast<int>(filter));
}

void ContactsPage::readContacts(ContactFilter filter)
{
    const LoadReport report = m_book.ReadContacts(filter);
    fillList();
    // Every filter button reads the file again: what is wrong with it is
    // said once, not at every press.
    const QString said = report.problems.join(QLatin1Char('\r'));
    if (!report.ok() && said != m_problemSaid)
        emit problem(QStringLiteral("The contacts file could not be read as it stood:\r") + said);
    m_problemSaid = said;
}

void ContactsPage::refreshFromDisk()
{
    if (m_mode != Mode::Showing || !m_book.changedOnDisk())
        return;
    const int row = m_list->currentRow();
    const std::optional<Contact> shown =
        selectedRecord() >= 1 ? std::optional<Contact>(m_book.record(selectedRecord())) : std::nullopt;
    readContacts(m_book.filter());
    int select = std::min(row, m_list->count() - 1);
    const auto& map = m_book.listMap();
    for (std::size_t i = 0; shown && i < map.size(); ++i) {
        if (m_book.record(map[i]) == *shown) {
            select = static_cast<int>(i);
            break;
        }
    }
    selectRow(select);
}

void ContactsPage::fillList()
{
    const QSignalBlocker block(m_list);
    m_list->clear();
    m_list->addItems(m_book.listEntries());
}

int ContactsPage::selectedRow() const
{
    return m_list->currentRow();
}

QString ContactsPage::statusText() const
{
    return m_status->text();
}

int ContactsPage::selectedRecord() const
{
    const int row = m_list->currentRow();
    const auto& map = m_book.listMap();
    if (row < 0 || row >= static_cast<int>(map.size()))
        return 0;
    return map[static_cast<std::size_t>(row)];
}

void ContactsPage::selectRow(int row)
{
    if (row < 0 || row >= m_list->count()) {
        const QSignalBlocker block(m_list);
        m_list->setCurrentRow(-1);
        m_status->clear();
        clearFields();
        setEditable(false);
        return;
    }
    {
        const QSignalBlocker block(m_list);
        m_list->setCurrentRow(row);
    }
    ContactsListBoxClick();
}

void ContactsPage::ContactsListBoxClick()
{
    if (m_mode != Mode::Showing)
        return;
    const int row = m_list->currentRow();
    m_status->setText(m_book.statusText(row));
    showContact(m_book.record(selectedRecord()));
    setEditable(false);
}

void ContactsPage::showContact(const Contact& c)
{
    m_title->setText(c.title);
    m_surname->setText(c.surname);
    m_firstName->setText(c.firstName);
    m_company->setText(c.company);
    m_jobTitle->setText(c.jobTitle);
    m_website->setText(c.website);
    for (std::size_t i = 0; i < m_address.size(); ++i)
        m_address[i]->setText(c.address[i]);
    m_home->setText(c.home);
    m_mobile->setText(c.mobile);
    m_work->setText(c.work);
    m_extension->setText(c.extension);
    m_fax->setText(c.fax);
    m_email1->setText(c.email1);
    m_email2->setText(c.email2);
    // Long texts show their beginning.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->setCursorPosition(0);
    m_notes->setPlainText(FromStoredLine(c.notes));
    if (c.isPersonal())
        m_personal->setChecked(true);
    else if (c.isBusiness())
        m_business->setChecked(true);
}

void ContactsPage::clearFields()
{
    Contact empty;
    empty.type.clear(); // keeps the ticked type
    showContact(empty);
}

Contact ContactsPage::typedContact() const
{
    Contact c;
    c.title = m_title->text();
    c.surname = m_surname->text();
    c.firstName = m_firstName->text();
    c.company = m_company->text();
    c.jobTitle = m_jobTitle->text();
    c.website = m_website->text();
    for (std::size_t i = 0; i < m_address.size(); ++i)
        c.address[i] = m_address[i]->text();
    c.home = m_home->text();
    c.mobile = m_mobile->text();
    c.work = m_work->text();
    c.extension = m_extension->text();
    c.fax = m_fax->text();
    c.email1 = m_email1->text();
    c.email2 = m_email2->text();
    c.notes = m_notes->toPlainText(); // made one line when stored
    c.type = m_personal->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
    return c;
}

void ContactsPage::setEditable(bool editable)
{
    for (QLineEdit* e : {m_title, m_surname, m_firstName, m_company, m_jobTitle, m_website, m_home, m_mobile, m_work,
                         m_extension, m_fax, m_email1, m_email2})
        e->setReadOnly(!editable);
    for (QLineEdit* e : m_address)
        e->setReadOnly(!editable);
    m_notes->setReadOnly(!editable);
    m_typeGroup->setEnabled(editable);
    // While an entry is typed the list and the filters stay put: a click
    // there would show another contact in the fields being typed.
    m_list->setEnabled(!editable);
    for (QToolButton* b : m_filterButtons)
        b->setEnabled(!editable);
}

void ContactsPage::NewContactButClick()
{
    if (m_mode != Mode::Showing) {
        saveContact();
        return;
    }
    if (m_book.isFull()) {
        warn(messages::kMaxContacts);
        return;
    }
    m_rowBeforeEdit = m_list->currentRow();
    m_mode = Mode::Adding;
    clearFields();
    setEditable(true);
    m_newButton->setText(kSaveCaption);
    m_deleteButton->setText(kCancelCaption);
    m_editButton->hide();
    m_surname->setFocus();
}

void ContactsPage::EditContactButClick()
{
    // Nothing shown, nothing to edit: saving would overwrite no record.
    if (m_mode != Mode::Showing || selectedRecord() < 1)
        return;
    m_rowBeforeEdit = m_list->currentRow();
    m_mode = Mode::Editing;
    setEditable(true);
    m_newButton->setText(kSaveCaption);
    m_deleteButton->setText(kCancelCaption);
    m_editButton->hide();
}

void ContactsPage::endEditing()
{
    m_mode = Mode::Showing;
    setEditable(false);
    m_newButton->setText(kNewCaption);
    m_deleteButton->setText(kDeleteCaption);
    m_editButton->show();
}

void ContactsPage::saveContact()
{
    const Contact typed = typedContact();
    const bool adding = m_mode == Mode::Adding;
    const ContactChange change = adding ? m_book.addContact(typed) : m_book.editContact(selectedRecord(), typed);
    switch (change.status) {
    case ContactStatus::Ok: break;
    case ContactStatus::Full:
        warn(messages::kMaxContacts);
        return;
    case ContactStatus::WriteFailed:
        // The fields stay as typed so that the user can try again.
        warn(QStringLiteral("The contact could not be saved:\r") + change.error);
        return;
    case ContactStatus::NoSuchRecord:
        endEditing();
        selectRow(m_rowBeforeEdit);
        return;
    }
    endEditing();
    fillList();
    if (change.listIndex)
        selectRow(*change.listIndex);
    else
        selectRow(adding ? 0 : std::min(m_rowBeforeEdit, m_list->count() - 1));
}

void ContactsPage::DeleteContactButClick()
{
    if (m_mode != Mode::Showing) {
        endEditing();
        selectRow(m_rowBeforeEdit);
        return;
    }
    // With no contact shown there is nothing to delete.
    const int record = selectedRecord();
    if (record < 1)
        return;
    const platform::MessageAnswer answer = m_boxes.show(
        {platform::MessageKind::Question, messages::kDeleteContactTitle, messages::kDeleteContactQuestion});
    if (answer != platform::MessageAnswer::Yes)
        return;
    const ContactChange change = m_book.deleteContact(record);
    if (change.status == ContactStatus::WriteFailed) {
        warn(QStringLiteral("The contact could not be deleted:\r") + change.error);
        return;
    }
    fillList();
    selectRow(0);
}

void ContactsPage::dial(const QString& number)
{
    if (number.trimmed().isEmpty())
        return;
    if (const QString problem =
            platform::OpenChecked(platform::SafeExternalUrl(QUrl(QStringLiteral("tel:") + number.trimmed())), urls, {});
        !problem.isEmpty())
        warn(problem);
}

void ContactsPage::mail(const QString& address)
{
    if (const QString problem =
            platform::OpenChecked(platform::SafeMailtoAddress(address), urls, {});
        !problem.isEmpty())
        warn(problem);
}

void ContactsPage::openWebsite()
{
    const QString site = m_website->text().trimmed();
    if (site.isEmpty())
        return;
    if (const QString problem = platform::OpenChecked(platform::SafeExternalUrlFromUserInput(site), urls);
        !problem.isEmpty())
        warn(problem);
}

void ContactsPage::exportContacts()
{
    const QString path = ContactsExportPath(m_folder);
    if (const QString err = m_book.exportContacts(path); !err.isEmpty()) {
        warn(QStringLiteral("The contacts could not be saved to ") + QDir::toNativeSeparators(path)
             + QStringLiteral(":\r") + err);
        return;
    }
    const platform::MessageAnswer answer = m_boxes.show(
        {platform::MessageKind::OkCancel, kTitle, messages::ContactsExported(QDir::toNativeSeparators(path))});
    if (answer == platform::MessageAnswer::Ok && urls)
        urls->openFile(path);
}

void ContactsPage::copyAddress(bool withCompany)
{
    QApplication::clipboard()->setText(AddressText(typedContact(), withCompany));
}

void ContactsPage::warn(const QString& text)
{
    m_boxes.show({platform::MessageKind::Warning, kTitle, text});
}

bool ContactsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_addressButton && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        copyAddress(true);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace personal
