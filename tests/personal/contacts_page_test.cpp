// The Contacts page driven as a user would: filters, add, edit, cancel and
// delete with their captions and messages, the 150-contact limit, and the
// dial, e-mail, export and address commands.

#include "home_fixture.h"
#include "test_files.h"

#include "personal/messages.h"
#include "personal/ui/contacts_page.h"
#include "platform/fake_desktop.h"
#include "platform/message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace {

// Holds only the fields the tests check; contactLines leaves every other field of a record empty.
struct Person {
    QString surname;
    QString firstName;
    QString type; // "0" Personal, "1" Business
};

// Builds the CONTACTS.TXT lines: a count line and a blank line, then for each person 21 field
// lines and an empty separator, so each record spans 22 lines and two people give 2 + 2 * 22 = 46
// lines.
QStringList contactLines(const std::vector<Person>& people)
{
    QStringList lines{QString::number(people.size()), QString()};
    for (const Person& p : people) {
        QStringList fields(21);
        fields[1] = p.surname;
        fields[2] = p.firstName;
        // The dial test expects this number as "tel:0123 Adams".
        fields[12] = "0123 " + p.surname; // home telephone
        fields[17] = p.surname.toLower() + "@example.org";
        fields[20] = p.type;
        // Appending the 21 fields and then an empty string is what makes each record exactly 22
        // lines long.
        lines << fields << QString();
    }
    return lines;
}

class ContactsPageTest : public HomeFixture {
protected:
    // Writes the file first and only then builds the book and page from it, so the page starts on
    // exactly these records.
    void start(const std::vector<Person>& people, personal::ContactFilter filter = personal::ContactFilter::Personal)
    {
        testfiles::writeBytes(contactsFile(), testfiles::crLf(contactLines(people)));
        m_book = personal::ContactBook(personal::ContactsFilePath(m_folder));
        m_page = std::make_unique<personal::ContactsPage>(m_book, m_boxes, m_folder);
        // Set before start, so every dial, mail, site or export command logs into m_urls instead
        // of opening anything.
        m_page->urls = &m_urls;
        m_page->resize(576, 400);
        // The page is shown before start so its list has laid-out rows for clickRow to click.
        m_page->show();
        m_page->start(filter);
    }
    [[nodiscard]] QString contactsFile() const { return path("Data\\CONTACTS.TXT"); }

    template <typename T>
    T* child(const char* name) const
    {
        // Looks the widget up by object name; on a miss the expectation fails but the caller still
        // gets the null pointer.
        T* w = m_page->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* name) { QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton); }
    // Clicks the centre of the row inside the viewport, so selection goes through the list's own
    // mouse handling.
    void clickRow(int row)
    {
        auto* list = child<QListWidget>("ContactsListBox");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    [[nodiscard]] QStringList listed() const
    {
        QStringList out;
        auto* list = child<QListWidget>("ContactsListBox");
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // The surnames in file order.
    [[nodiscard]] QStringList fileSurnames() const
    {
        const QStringList lines = testfiles::crLfLines(contactsFile());
        QStringList out;
        for (qsizetype i = 3; i < lines.size(); i += 22)
            out << lines.at(i);
        // The count on the header line must match the number of records actually found.
        EXPECT_EQ(lines.value(0).toInt(), out.size());
        return out;
    }
    [[nodiscard]] QString field(const char* name) const { return child<QLineEdit>(name)->text(); }

    platform::FakeMessageBoxes m_boxes;
    // Declared before m_page, so the page is destroyed before the book and the message boxes.
    personal::ContactBook m_book;
    std::unique_ptr<personal::ContactsPage> m_page;
    platform::FakeUrlOpener m_urls;
    // Members are built in declaration order, so m_urls already exists when this reference binds
    // to its log.
    QStringList& m_opened = m_urls.log;
};

} // namespace

TEST_F(ContactsPageTest, AddsSortedContactAndSelectsIt)
{
    // Ng is Business, so the Personal list shows two rows while the status total counts all three
    // records.
    start({{"Adams", "Ann", "0"}, {"Clark", "Carl", "0"}, {"Ng", "Nia", "1"}});
    EXPECT_EQ(listed(), QStringList({"Adams, Ann", "Clark, Carl"}));
    EXPECT_EQ(m_page->statusText(), " 1 of 2 Personal Contacts; Total: 3");
    EXPECT_EQ(field("SurnameEdit"), "Adams");
    EXPECT_TRUE(child<QLineEdit>("SurnameEdit")->isReadOnly());
    EXPECT_FALSE(child<QGroupBox>("ContactTypeGroup")->isEnabled());

    // The first click turns the button into Save Contact, and the second click of the same button
    // saves.
    click("NewContactBut");
    EXPECT_EQ(child<QPushButton>("NewContactBut")->text(), "Save Contact");
    EXPECT_EQ(child<QPushButton>("DeleteContactBut")->text(), "Cancel");
    EXPECT_TRUE(child<QPushButton>("EditContactBut")->isHidden());
    EXPECT_EQ(field("SurnameEdit"), "");
    EXPECT_TRUE(child<QGroupBox>("ContactTypeGroup")->isEnabled());
    QTest::keyClicks(child<QLineEdit>("SurnameEdit"), "Brown");
    QTest::keyClicks(child<QLineEdit>("ChristianNameEdit"), "Bea");
    child<QRadioButton>("PersonalRadio")->setChecked(true);
    click("NewContactBut");

    // The new record is sorted into the file between Adams and Clark, and the Business record Ng
    // stays last.
    EXPECT_EQ(fileSurnames(), QStringList({"Adams", "Brown", "Clark", "Ng"}));
    EXPECT_EQ(listed(), QStringList({"Adams, Ann", "Brown, Bea", "Clark, Carl"}));
    // Brown is the second listed row, so the status reads " 2 of 3" with a total of 4.
    EXPECT_EQ(m_page->selectedRow(), 1);
    EXPECT_EQ(m_page->statusText(), " 2 of 3 Personal Contacts; Total: 4");
    EXPECT_EQ(child<QPushButton>("NewContactBut")->text(), "New Contact");
    EXPECT_EQ(child<QPushButton>("DeleteContactBut")->text(), "Delete Contact");
    EXPECT_FALSE(child<QPushButton>("EditContactBut")->isHidden());
    EXPECT_TRUE(child<QLineEdit>("SurnameEdit")->isReadOnly());
    EXPECT_TRUE(m_boxes.shown.empty());
}

TEST_F(ContactsPageTest, CancelKeepsTheBookAndShowsTheEntryAgain)
{
    start({{"Adams", "Ann", "0"}, {"Clark", "Carl", "0"}});
    const QByteArray before = testfiles::readBytes(contactsFile());
    // Both commands are checked: after typing, the Delete button acts as Cancel, and the file
    // bytes and the Clark entry must come back unchanged.
    for (const char* command : {"NewContactBut", "EditContactBut"}) {
        SCOPED_TRACE(command);
        clickRow(1);
        click(command);
        // While typing, the list cannot show another contact in the fields.
        EXPECT_FALSE(child<QListWidget>("ContactsListBox")->isEnabled());
        child<QLineEdit>("SurnameEdit")->setText("Zed");
        click("DeleteContactBut");
        EXPECT_EQ(testfiles::readBytes(contactsFile()), before);
        EXPECT_EQ(m_page->selectedRow(), 1);
        EXPECT_EQ(field("SurnameEdit"), "Clark");
        EXPECT_TRUE(child<QLineEdit>("SurnameEdit")->isReadOnly());
        EXPECT_EQ(child<QPushButton>("NewContactBut")->text(), "New Contact");
        EXPECT_FALSE(m_page->editing());
    }
}

// Young would sort after Clark, but an edit keeps the record in its old slot 0.
TEST_F(ContactsPageTest, EditOverwritesInPlaceWithoutSorting)
{
    start({{"Adams", "Ann", "0"}, {"Clark", "Carl", "0"}});
    clickRow(0);
    click("EditContactBut");
    EXPECT_FALSE(child<QLineEdit>("SurnameEdit")->isReadOnly());
    child<QLineEdit>("SurnameEdit")->setText("Young");
    child<QPlainTextEdit>("MemoEdit")->setPlainText("first line\nsecond line");
    click("NewContactBut"); // "Save Contact"
    EXPECT_EQ(fileSurnames(), QStringList({"Young", "Clark"}));
    EXPECT_EQ(listed(), QStringList({"Young, Ann", "Clark, Carl"}));
    EXPECT_EQ(m_page->selectedRow(), 0);
    // The notes stay on one line of the file, so every record keeps 22 lines.
    EXPECT_EQ(testfiles::crLfLines(contactsFile()).size(), 2 + 2 * 22);
    // The notes read back with their line break restored.
    EXPECT_EQ(child<QPlainTextEdit>("MemoEdit")->toPlainText(), "first line\nsecond line");
}

TEST_F(ContactsPageTest, DeleteAsksAndMovesTheLastContactIntoThePlace)
{
    // start selects the first row, so both delete attempts target Adams.
    start({{"Adams", "Ann", "0"}, {"Brown", "Bea", "0"}, {"Clark", "Carl", "0"}});
    m_boxes.answers = {platform::MessageAnswer::No};
    click("DeleteContactBut");
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0], (platform::Message{platform::MessageKind::Question, "Delete Contact", "Delete Contact?"}));
    EXPECT_EQ(fileSurnames(), QStringList({"Adams", "Brown", "Clark"}));

    click("DeleteContactBut"); // answered Yes
    // The last record, Clark, moves into the freed first slot instead of the records shifting up.
    EXPECT_EQ(fileSurnames(), QStringList({"Clark", "Brown"}));
    EXPECT_EQ(listed(), QStringList({"Clark, Carl", "Brown, Bea"}));
    EXPECT_EQ(m_page->selectedRow(), 0);
    EXPECT_EQ(field("SurnameEdit"), "Clark");
}

TEST_F(ContactsPageTest, FiltersChooseTheListAndAreRemembered)
{
    start({{"Adams", "Ann", "0"}, {"Ng", "Nia", "1"}, {"Ortiz", "Olga", "1"}});
    // Records each value emitted when the filter changes: 1 for Business, then 2 for All.
    QSignalSpy favourite(m_page.get(), &personal::ContactsPage::favouriteContactChanged);
    click("BusinessBut");
    EXPECT_EQ(listed(), QStringList({"Ng, Nia", "Ortiz, Olga"}));
    EXPECT_EQ(m_page->statusText(), " 1 of 2 Business Contacts; Total: 3");
    // After the Business filter is chosen, the type radio shows Business.
    EXPECT_TRUE(child<QRadioButton>("BusinessRadio")->isChecked());
    click("AllBut");
    EXPECT_EQ(listed().size(), 3);
    // The All filter's status has no separate total part.
    EXPECT_EQ(m_page->statusText(), " 1 of 3 Total Contacts");
    ASSERT_EQ(favourite.size(), 2);
    EXPECT_EQ(favourite[0][0].toInt(), 1);
    EXPECT_EQ(favourite[1][0].toInt(), 2);

    // With the Business filter a new Personal contact is saved but not listed.
    click("BusinessBut");
    click("NewContactBut");
    child<QLineEdit>("SurnameEdit")->setText("Brown");
    child<QRadioButton>("PersonalRadio")->setChecked(true);
    click("NewContactBut");
    EXPECT_EQ(fileSurnames(), QStringList({"Adams", "Brown", "Ng", "Ortiz"}));
    EXPECT_EQ(listed(), QStringList({"Ng, Nia", "Ortiz, Olga"}));
}

TEST_F(ContactsPageTest, NothingShownMeansNothingToEditOrDelete)
{
    // The only contact is Personal, so the Business list is empty and Edit and Delete have nothing
    // to act on.
    start({{"Adams", "Ann", "0"}}, personal::ContactFilter::Business);
    EXPECT_TRUE(listed().isEmpty());
    const QByteArray before = testfiles::readBytes(contactsFile());
    click("EditContactBut");
    EXPECT_FALSE(m_page->editing());
    click("DeleteContactBut");
    // No question is asked, and the file bytes stay as they were.
    EXPECT_TRUE(m_boxes.shown.empty());
    EXPECT_EQ(testfiles::readBytes(contactsFile()), before);
}

TEST_F(ContactsPageTest, NoNewContactPast150)
{
    std::vector<Person> people;
    for (int i = 0; i < personal::kMaxContacts; ++i)
        people.push_back({QStringLiteral("Name%1").arg(i, 3, 10, QLatin1Char('0')), "X", "0"});
    start(people);
    const QByteArray before = testfiles::readBytes(contactsFile());
    click("NewContactBut");
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    // The limit is reported at the first click, the page never enters editing, and the file is not
    // touched.
    EXPECT_EQ(m_boxes.shown[0].text, "Maximum of 150 Contacts reached!");
    EXPECT_FALSE(m_page->editing());
    EXPECT_EQ(child<QPushButton>("NewContactBut")->text(), "New Contact");
    EXPECT_EQ(testfiles::readBytes(contactsFile()), before);
}

TEST_F(ContactsPageTest, DialMailExportAndAddress)
{
    start({{"Adams", "Ann", "0"}});
    m_page->window()->setWindowTitle("Orvane 2003");
    click("DialHomeBut");
    // With no mobile number nothing is logged, so m_opened ends up with exactly three entries.
    click("DialMobileBut"); // no mobile number: nothing to dial
    // Dialling names nobody in the window's title.
    EXPECT_EQ(m_page->window()->windowTitle(), "Orvane 2003");

    click("EMail1But");
    click("ExportBut"); // answered OK: the file is opened
    const QString exported = personal::ContactsExportPath(m_folder);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].kind, platform::MessageKind::OkCancel);
    EXPECT_EQ(m_boxes.shown[0].text, personal::messages::ContactsExported(exported));
    const QStringList lines = testfiles::crLfLines(exported);
    ASSERT_EQ(lines.size(), 19);
    EXPECT_EQ(lines[0], " Ann Adams");
    EXPECT_EQ(lines[9], "Tel. 0123 Adams");

    EXPECT_EQ(m_opened, QStringList({"tel:0123 Adams", "mailto:adams@example.org",
                                     QUrl::fromLocalFile(exported).toString()}));

    auto* address = child<QToolButton>("AddressBut");
    QTest::mouseClick(address, Qt::LeftButton);
    // The address fields are empty, yet each still adds its CRLF after the name line.
    EXPECT_EQ(QApplication::clipboard()->text(), " Ann Adams\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(ContactsPageTest, HostileWebSitesAreRefusedWithAMessage)
{
    start({{"Adams", "Ann", "0"}});
    for (const char* site : {"file:///etc/passwd", "javascript:alert(1)", "https://example.com/`reboot`",
                             "-oProxyCommand=touch x"}) {
        child<QLineEdit>("WebsiteEdit")->setText(QString::fromLatin1(site));
        // Cleared before each click, so exactly one refusal message is expected per address.
        m_boxes.shown.clear();
        click("WebsiteBut");
        ASSERT_EQ(m_boxes.shown.size(), 1u) << site;
        EXPECT_TRUE(m_boxes.shown[0].text.startsWith("This address is not opened:\r")) << site;
    }
    EXPECT_TRUE(m_opened.isEmpty());
    // A bare host is a web site, as before.
    child<QLineEdit>("WebsiteEdit")->setText("www.example.com");
    click("WebsiteBut");
    EXPECT_EQ(m_opened, QStringList{"http://www.example.com"});
}
