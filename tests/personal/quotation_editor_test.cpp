// The quotation editor's navigation, new, save, delete and search with
// their counters and messages; the tips window; the horoscope button.

#include "home_fixture.h"
#include "test_files.h"

#include "personal/quotes.h"
#include "personal/star_sign.h"
#include "personal/tips.h"
#include "personal/ui/horoscope_panel.h"
#include "personal/ui/quotation_editor.h"
#include "personal/ui/tips_window.h"
#include "platform/fake_dialogs.h"
#include "platform/fake_desktop.h"
#include "platform/message_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace {

// Each test writes its own quotes file into the fixture's Data folder; start can be called again,
// which rewrites the file, reopens the book and replaces the editor.
class QuotationEditorTest : public HomeFixture {
protected:
    // A quotes file of `n` records "Quote i" by "Author i" (every third one
    // by "Wilde"), opened and shown.
    void start(int n)
    {
        QByteArray bytes;
        // With i % 3 == 0 the author is Wilde, so a file of 7 has Wilde at records 3 and 6
        // counting from 1, and every type is Wit.
        for (int i = 1; i <= n; ++i)
            bytes += personal::EncodeQuoteRecord(
                {QStringLiteral("Quote %1").arg(i), i % 3 == 0 ? QStringLiteral("Wilde") : QStringLiteral("Author %1").arg(i),
                 QStringLiteral("Wit")});
        testfiles::writeBytes(quotesFile(), bytes);
        ASSERT_TRUE(m_book.Open(quotesFile()).ok());
        // The generator is seeded with 42, so random picks repeat on every run.
        m_editor = std::make_unique<personal::QuotationEditor>(m_book, m_boxes, &m_rng);
        // Text questions go to the fake dialogs, which answer from m_answers in order; once the
        // list is used up a question counts as cancelled.
        m_editor->textDialogs = &m_text;
        m_editor->start();
    }
    // The Windows-style name is resolved against the program folder by the fixture's path.
    [[nodiscard]] QString quotesFile() const { return path("Data\\QUOTES.DAT"); }
    void click(const char* name)
    {
        auto* b = m_editor->findChild<QToolButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    [[nodiscard]] qint64 fileRecords() const
    {
        // The file holds fixed-size records, so its size over kQuoteRecordBytes counts them; this
        // checks the disk, not the book in memory.
        return QFileInfo(quotesFile()).size() / personal::kQuoteRecordBytes;
    }

    personal::QuoteBook m_book;
    platform::FakeMessageBoxes m_boxes;
    QRandomGenerator m_rng{42};
    std::unique_ptr<personal::QuotationEditor> m_editor;
    platform::FakeTextDialogs m_text;
    // m_text is declared just above, so this reference binds to an object already built.
    QStringList& m_answers = m_text.texts;
    // The questions asked, "title / prompt".
    [[nodiscard]] QStringList asked() const
    {
        QStringList out;
        for (const auto& q : m_text.asked)
            out << q.title + " / " + q.prompt;
        return out;
    }
};

class SmallWindowsTest : public HomeFixture {};

} // namespace

TEST_F(QuotationEditorTest, NavigatesAndUpdatesTheHeader)
{
    start(5);
    // The spy is made after start, so showing the first quotation is not counted.
    QSignalSpy header(m_editor.get(), &personal::QuotationEditor::headerQuotationChanged);
    EXPECT_EQ(m_editor->counterText(), "1/5");
    EXPECT_EQ(m_editor->quotationText(), "Quote 1");
    click("PreviousQuoteBut"); // at the first: nothing
    EXPECT_EQ(m_editor->counterText(), "1/5");
    EXPECT_EQ(header.size(), 0);
    click("NextQuoteBut");
    EXPECT_EQ(m_editor->counterText(), "2/5");
    click("LastQuoteBut");
    click("NextQuoteBut"); // at the last: nothing
    EXPECT_EQ(m_editor->counterText(), "5/5");
    click("PreviousQuoteBut");
    EXPECT_EQ(m_editor->counterText(), "4/5");
    EXPECT_EQ(m_editor->authorText(), "Author 4");
    click("FirstQuoteBut");
    EXPECT_EQ(m_editor->counterText(), "1/5");
    // Next, Last, Previous and First each moved, giving 4 emissions; the two clicks at the ends
    // gave none.
    ASSERT_EQ(header.size(), 4);
    // The header gets the quotation in double quotes and the author unchanged.
    EXPECT_EQ(header.last()[0].toString(), "\"Quote 1\"");
    EXPECT_EQ(header.last()[1].toString(), "Author 1");
    click("RandomQuoteBut");
    EXPECT_EQ(header.size(), 5);
    // Only the counter's agreement with the book's zero-based position plus one is checked, not
    // which record was picked.
    EXPECT_EQ(m_editor->counterText(), QString::number(m_book.position() + 1) + "/5");
}

TEST_F(QuotationEditorTest, NewQuotationSavesAtTheEnd)
{
    start(7);
    click("NewQuoteBut");
    EXPECT_EQ(m_editor->quotationText(), "");
    // Moving away while a new quotation is typed is not offered.
    EXPECT_FALSE(m_editor->findChild<QToolButton*>("PreviousQuoteBut")->isEnabled());
    m_editor->findChild<QPlainTextEdit*>("QuoteMemo")->setPlainText("Brevity is the soul of wit.");
    m_editor->findChild<QLineEdit*>("AuthorEdit")->setText("Shakespeare");
    click("SaveQuoteBut");
    // A new quotation is appended, so 7 records become 8 and it shows as 8/8; record(7) is its
    // zero-based index.
    EXPECT_EQ(m_editor->counterText(), "8/8");
    EXPECT_EQ(fileRecords(), 8);
    EXPECT_EQ(m_book.record(7).author, "Shakespeare");
    click("PreviousQuoteBut");
    EXPECT_EQ(m_editor->counterText(), "7/8");

    // Saving a shown quotation changes it in place.
    m_editor->findChild<QLineEdit*>("AuthorEdit")->setText("Changed");
    click("SaveQuoteBut");
    EXPECT_EQ(m_editor->counterText(), "7/8");
    EXPECT_EQ(fileRecords(), 8);
    EXPECT_EQ(m_book.record(6).author, "Changed");
}

TEST_F(QuotationEditorTest, InsertPutsTheQuotationAtTheCurrentPlace)
{
    start(5);
    click("NextQuoteBut");
    m_editor->findChild<QPlainTextEdit*>("QuoteMemo")->setPlainText("Inserted");
    // Insert puts the text at the shown place, 2 of 5, and pushes the old second quotation to
    // index 2.
    click("InsertQuoteBut");
    EXPECT_EQ(m_editor->counterText(), "2/6");
    EXPECT_EQ(m_editor->quotationText(), "Inserted");
    EXPECT_EQ(fileRecords(), 6);
    EXPECT_EQ(m_book.record(2).quotation, "Quote 2");
}

TEST_F(QuotationEditorTest, DeleteAsksAndKeepsTheLastOne)
{
    start(5);
    click("LastQuoteBut");
    // The first confirmation is answered No and leaves 5 records; the next question gets Yes.
    m_boxes.answers = {platform::MessageAnswer::No};
    click("DeleteQuoteBut");
    EXPECT_EQ(fileRecords(), 5);
    click("DeleteQuoteBut"); // Yes
    // Deleting the last of 5 shows the new last, Quote 4, as 4/4; both clicks asked the same
    // question.
    EXPECT_EQ(m_editor->counterText(), "4/4");
    EXPECT_EQ(m_editor->quotationText(), "Quote 4");
    EXPECT_EQ(fileRecords(), 4);
    ASSERT_EQ(m_boxes.shown.size(), 2u);
    EXPECT_EQ(m_boxes.shown[0].text, "Are you sure you want to delete this quotation?");

    // A fresh editor on a one-record file: delete refuses with a message and asks nothing.
    start(1);
    m_boxes.shown.clear();
    click("DeleteQuoteBut");
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, "You cannot delete the only remaining quotation");
    EXPECT_EQ(fileRecords(), 1);
}

TEST_F(QuotationEditorTest, SearchesByAuthorAndType)
{
    start(7); // Wilde wrote 3 and 6
    // The search starts from the first record, so Wilde is first found at 3 of 7, and NextAuthor
    // moves on from there.
    m_answers = {"Wilde"};
    click("SearchAuthorBut");
    EXPECT_EQ(asked(), QStringList{"Search Quotations By Author / Please enter your author name."});
    EXPECT_EQ(m_editor->counterText(), "3/7");
    click("NextAuthorBut");
    EXPECT_EQ(m_editor->counterText(), "6/7");
    click("NextAuthorBut");
    EXPECT_EQ(m_editor->counterText(), "6/7");
    // Past the last match nothing is found, 6/7 stays and one message box reports it.
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, "Record not found in database!");

    m_answers = {"wilde"}; // letter case counts
    click("SearchAuthorBut");
    // The lower-case name has no match, giving a second message while the position stays.
    EXPECT_EQ(m_boxes.shown.size(), 2u);
    EXPECT_EQ(m_editor->counterText(), "6/7");

    click("SearchTypeBut"); // cancelled: nothing
    EXPECT_EQ(asked().last(), "Search Quotations By Type / Please enter the type name.");
    EXPECT_EQ(m_boxes.shown.size(), 2u);
    m_answers = {"Wit"};
    click("SearchTypeBut");
    // Wit is every quotation's type and the search starts from the first record, so it lands on 1
    // of 7 rather than after 6.
    EXPECT_EQ(m_editor->counterText(), "1/7");
}

TEST_F(QuotationEditorTest, EmptyFileStartsWithANewQuotation)
{
    start(0);
    // An empty file shows a new quotation as 1 of 0.
    EXPECT_EQ(m_editor->counterText(), "1/0");
    // With no records Next does nothing and the new quotation stays open for typing.
    click("NextQuoteBut");
    m_editor->findChild<QPlainTextEdit*>("QuoteMemo")->setPlainText("First words.");
    click("SaveQuoteBut");
    EXPECT_EQ(m_editor->counterText(), "1/1");
    EXPECT_EQ(fileRecords(), 1);
}

TEST_F(SmallWindowsTest, TipsWindowShowsOneLineOfTheTipsFile)
{
    QRandomGenerator rng(7);
    // The window reads the same tips file in the fixture folder, so each tip it shows must be one
    // of these lines.
    const QStringList tips = personal::ReadTips(personal::TipsFilePath(m_folder));
    ASSERT_FALSE(tips.isEmpty());
    personal::TipsWindow window(m_folder, &rng);
    EXPECT_EQ(window.windowTitle(), "Orvane Tips");
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(tips.contains(window.tip())) << window.tip().toStdString();
        window.nextTip();
    }
    ASSERT_TRUE(QFile::remove(personal::TipsFilePath(m_folder)));
    // The tip comes from the file on each nextTip, so once the file is removed the tip is empty.
    window.nextTip();
    EXPECT_EQ(window.tip(), "");
}

TEST_F(SmallWindowsTest, HoroscopeOpensTheChosenSignsPage)
{
    platform::FakeMessageBoxes boxes;
    personal::HoroscopePanel panel(m_folder, boxes);
    auto* button = panel.findChild<QToolButton*>("HoroscopeBut");
    // No site address is set: the button says where to set one and opens nothing.
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, personal::NoHoroscopeSiteText());

    // The settings file is written after the panel was made, and the next click still uses its
    // address.
    testfiles::writeBytes(path("OV2002.INI"), "[Horoscope]\r\nStarsign: =0\r\nAddress: =https://example.org/\r\n");
    platform::FakeUrlOpener urls;
    panel.urls = &urls;
    const QStringList& opened = urls.log;
    QSignalSpy chosen(&panel, &personal::HoroscopePanel::signChosen);
    // setSign is how the settings set the sign, so it emits no signChosen; a change in the list
    // does.
    panel.setSign(1); // from the settings: not reported back
    EXPECT_EQ(chosen.size(), 0);
    panel.findChild<QComboBox*>("HoroscopeList")->setCurrentIndex(3);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 3);
    panel.show();
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    // The stored address is a plain base, so a page name made from the chosen sign is added to it.
    EXPECT_EQ(opened, QStringList{"https://example.org/ariesdailyhoroscope.html"});

    // The address set in the running program wins over the stored one, and a
    // pattern has the sign's name filled in.
    const QString site = "https://stars.example.org/daily/{sign}";
    panel.siteAddress = &site;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opened.last(), "https://stars.example.org/daily/aries");
}
