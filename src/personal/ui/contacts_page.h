#pragma once
// The Contacts page: the list of contacts by surname with the Personal,
// Business and All filters, the selected contact shown read-only, and the
// commands to add, edit and delete contacts, dial a number, write an e-mail,
// open the web site, export the book and copy the postal address.
//
// The window must:
//  - call start() once with the Favourite Contact filter (start-up);
//  - connect favouriteContactChanged(int) to store the Favourite Contact
//    setting (0 Personal, 1 Business, 2 All);
//  - connect problem(QString) to show a warning (a contacts file that could
//    not be read as it stood).

#include "personal/contacts.h"
#include "platform/url_opener.h"

#include <QWidget>

#include <array>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace platform {
class MessageBoxService;
}

namespace personal {

class ContactsPage final : public QWidget {
    Q_OBJECT
public:
    // The book and the message boxes must outlive the page.
    ContactsPage(ContactBook& book, platform::MessageBoxService& boxes, QString programFolder,
                 QWidget* parent = nullptr);

    // Selects the filter, reads the contacts and shows the first one.
    void start(ContactFilter filter);

    // `PersonalButClick`, `BusinessButClick`, `AllButClick`: re-reads the
    // contacts with the filter, shows the first entry and reports the
    // filter as the Favourite Contact setting.
    void chooseFilter(ContactFilter filter);

    // The list line shown (0-based), -1 when none.
    [[nodiscard]] int selectedRow() const;
    [[nodiscard]] QString statusText() const;
    // A new entry or an edit is under way (the new button reads "Save Contact").
    [[nodiscard]] bool editing() const { return m_mode != Mode::Showing; }
    // Another program may have saved the contacts: while no contact is being
    // added or edited, the list and the contact shown are read again from
    // the file (the same contact stays selected when it is still there).
    void refreshFromDisk();

    // Opens web, "mailto:" and "tel:" addresses and the export file; tests replace it.
    platform::UrlOpener* urls = nullptr; // the desktop's handler; none: nothing is opened

signals:
    void favouriteContactChanged(int filter);
    void problem(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Mode { Showing, Adding, Editing };

    void readContacts(ContactFilter filter);
    void fillList();
    void selectRow(int row);
    void ContactsListBoxClick();
    void NewContactButClick();
    void EditContactButClick();
    void DeleteContactButClick();
    void saveContact();
    void endEditing();
    void setEditable(bool editable);
    void showContact(const Contact& c);
    void clearFields();
    [[nodiscard]] Contact typedContact() const;
    [[nodiscard]] int selectedRecord() const;
    void dial(const QString& number);
    void mail(const QString& address);
    void openWebsite();
    void exportContacts();
    void copyAddress(bool withCompany);
    void warn(const QString& text);

    ContactBook& m_book;
    QString m_problemSaid; // what was said of the file last, so that the same damage is said once
    platform::MessageBoxService& m_boxes;
    QString m_folder;
    Mode m_mode = Mode::Showing;
    int m_rowBeforeEdit = -1;

    QListWidget* m_list = nullptr;
    QLabel* m_status = nullptr;
    std::array<QToolButton*, 3> m_filterButtons{};
    QLineEdit* m_title = nullptr;
    QLineEdit* m_surname = nullptr;
    QLineEdit* m_firstName = nullptr;
    QLineEdit* m_company = nullptr;
    QLineEdit* m_jobTitle = nullptr;
    QLineEdit* m_website = nullptr;
    std::array<QLineEdit*, kContactAddressLines> m_address{};
    QLineEdit* m_home = nullptr;
    QLineEdit* m_mobile = nullptr;
    QLineEdit* m_work = nullptr;
    QLineEdit* m_extension = nullptr;
    QLineEdit* m_fax = nullptr;
    QLineEdit* m_email1 = nullptr;
    QLineEdit* m_email2 = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QGroupBox* m_typeGroup = nullptr;
    QRadioButton* m_personal = nullptr;
    QRadioButton* m_business = nullptr;
    QPushButton* m_newButton = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QToolButton* m_addressButton = nullptr;
};

} // namespace personal
