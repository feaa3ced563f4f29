// The On This Day page on a split copy of the shipped notes: showing a day,
// saving and restoring it, the scroll bar, the date reported back and the
// Chronicle address.

#include "home_fixture.h"
#include "test_files.h"

#include "personal/on_this_day.h"
#include "personal/ui/on_this_day_page.h"
#include "platform/fake_desktop.h"
#include "platform/message_box.h"

#include <QDateEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace {

// Each test gets its own program folder from HomeFixture, with the shipped notes split into day
// files before the page is made, so the page finds a day file unless a test removes one.
class OnThisDayPageTest : public HomeFixture {
protected:
    void SetUp() override
    {
        HomeFixture::SetUp();
        // The page reads and writes the split day files, not the source file, so the split must
        // succeed before the page exists.
        ASSERT_EQ(personal::SplitOnThisDay(m_folder).error, "");
        // As the shipped news.ini has it.
        m_settings.chronicleAddress = "https://duckduckgo.com/?q=on+this+day+";
        // Changes made to m_settings after this still reach the page, as the refusal test relies
        // on when it swaps the chronicle address between clicks.
        m_page = std::make_unique<personal::OnThisDayPage>(m_folder, m_settings, m_boxes);
        // Addresses the page opens go to the fake opener, whose log m_opened reads, so no real
        // browser is involved.
        m_page->urls = &m_urls;
    }
    template <typename T>
    T* child(const char* name) const
    {
        T* w = m_page->findChild<T*>(QLatin1String(name));
        // A widget missing under that object name fails the test with the name, but null is still
        // returned.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* name) { QTest::mouseClick(child<QToolButton>(name), Qt::LeftButton); }
    [[nodiscard]] QString dayPath(int year, int month, int day) const
    {
        // Builds the day file's path the way the page does; the year only affects the day number,
        // which counts days as in a leap year.
        return personal::OnThisDayPath(m_folder, personal::OnThisDayFileOf(year, month, day));
    }
    void type(const QString& text) { child<QPlainTextEdit>("OnThisDayMemo")->setPlainText(text); }

    personal::PersonalSettings m_settings;
    platform::FakeMessageBoxes m_boxes;
    std::unique_ptr<personal::OnThisDayPage> m_page;
    platform::FakeUrlOpener m_urls;
    // Bound to m_urls.log; m_urls is declared just above, so it is built before this reference is
    // taken.
    QStringList& m_opened = m_urls.log;
};

} // namespace

TEST_F(OnThisDayPageTest, ShowsTheDayFileOfTheDate)
{
    // 4 July is day 186 (31+29+31+30+31+30 days before it, plus 4), which names the file 186JUL04
    // in the July folder.
    m_page->showDate({2003, 7, 4});
    EXPECT_TRUE(dayPath(2003, 7, 4).endsWith("On This Day/183 - 213 July/186JUL04.TXT"));
    // The page shows the file's CRLF lines joined with plain newlines.
    EXPECT_EQ(m_page->text(), testfiles::crLfLines(dayPath(2003, 7, 4)).join('\n'));
    EXPECT_FALSE(m_page->text().trimmed().isEmpty());
    EXPECT_EQ(child<QDateEdit>("OnThisDayPicker")->date(), QDate(2003, 7, 4));
    EXPECT_EQ(child<QSpinBox>("OnThisDayYear")->value(), 2003);
}

TEST_F(OnThisDayPageTest, SaveKeepsTheFirstBackupAndRestoreBringsItBack)
{
    m_page->showDate({2004, 2, 29});
    const QString day = dayPath(2004, 2, 29);
    const QString original = m_page->text();

    // Only the first save makes a backup, of the text the page loaded; the second save leaves it
    // alone, so restore returns the shipped text, not "first edit".
    type("first edit");
    click("SaveBut");
    EXPECT_EQ(testfiles::crLfLines(day), QStringList{"first edit"});
    type("second edit\nwith two lines");
    click("SaveBut");
    EXPECT_EQ(testfiles::crLfLines(day), QStringList({"second edit", "with two lines"}));

    // Another day and back: the saved text is what the page shows.
    m_page->showDate({2004, 3, 1});
    // Leaving and coming back reloads from the file, which shows the second save reached disk.
    m_page->showDate({2004, 2, 29});
    EXPECT_EQ(m_page->text(), "second edit\nwith two lines");

    click("RestoreBut");
    EXPECT_EQ(m_page->text(), original);
    EXPECT_EQ(testfiles::crLfLines(day).join('\n'), original);
    EXPECT_TRUE(m_boxes.shown.empty());

    // A restore removes the backup, so a second one has nothing to restore and says so without
    // changing the text.
    click("RestoreBut"); // the backup was used up
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, "No On This Day record to restore!");
    EXPECT_EQ(m_page->text(), original);
}

// Another program saves the day while the page shows it. Save without typing
// writes nothing and shows that program's notes; a note typed here is saved
// into them (a line changed on both sides keeps the text typed here, a line
// only the other program added stays), and nothing is asked.
TEST_F(OnThisDayPageTest, SaveKeepsNotesSavedElsewhere)
{
    const personal::OnThisDayFile file = personal::OnThisDayFileOf(2003, 7, 4);
    ASSERT_EQ(personal::SaveOnThisDay(m_folder, file, {"one", "two", "three"}), "");
    // Showing another day and returning loads the file just saved, so the page's view matches it
    // before the other program writes again.
    m_page->showDate({2003, 7, 5});
    m_page->showDate({2003, 7, 4});
    ASSERT_EQ(personal::SaveOnThisDay(m_folder, file, {"one", "two elsewhere", "three", "four elsewhere"}), "");
    // Nothing was typed, so this save writes nothing and reloads the other program's four lines.
    click("SaveBut");
    EXPECT_EQ(testfiles::crLfLines(dayPath(2003, 7, 4)),
              (QStringList{"one", "two elsewhere", "three", "four elsewhere"}));
    EXPECT_EQ(m_page->text(), "one\ntwo elsewhere\nthree\nfour elsewhere");

    ASSERT_EQ(personal::SaveOnThisDay(m_folder, file, {"one", "two again", "three", "four elsewhere"}), "");
    // Since the last load the other program changed line two; here lines one and two are typed
    // anew, so line two, changed on both sides, keeps the text typed here.
    type("one here\ntwo here\nthree\nfour elsewhere");
    click("SaveBut");
    EXPECT_TRUE(m_boxes.shown.empty());
    EXPECT_EQ(testfiles::crLfLines(dayPath(2003, 7, 4)), (QStringList{"one here", "two here", "three", "four elsewhere"}));
    EXPECT_EQ(m_page->text(), "one here\ntwo here\nthree\nfour elsewhere");
}

TEST_F(OnThisDayPageTest, ScrollBarOnlyPastEighteenLines)
{
    for (const int lines : {18, 19}) {
        SCOPED_TRACE(lines);
        QStringList text;
        for (int i = 1; i <= lines; ++i)
            text << QString::number(i);
        // Each pass rewrites the same day file and shows it again, so the 19-line pass does not
        // reuse the 18-line state.
        testfiles::writeBytes(dayPath(2003, 5, 1), testfiles::crLf(text));
        m_page->showDate({2003, 5, 1});
        // 18 lines fit; from 19 the bar is always on, and below that always off rather than shown
        // as needed.
        EXPECT_EQ(child<QPlainTextEdit>("OnThisDayMemo")->verticalScrollBarPolicy(),
                  lines > 18 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
}

TEST_F(OnThisDayPageTest, PickedDateIsReportedAndChronicleOpensIt)
{
    m_page->showDate({2003, 12, 31});
    QSignalSpy chosen(m_page.get(), &personal::OnThisDayPage::dateChosen);
    // showDate is how the window sets the date, so it emits no dateChosen; only changes in the
    // page's own date or year controls do.
    m_page->showDate({2003, 12, 30}); // from the window: not reported back
    EXPECT_EQ(chosen.size(), 0);

    child<QDateEdit>("OnThisDayPicker")->setDate(QDate(2004, 7, 4));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].value<platform::CivilDate>(), (platform::CivilDate{2004, 7, 4}));
    // 4 July 2004 still maps to 186JUL04: day numbers count as in a leap year whatever the year.
    EXPECT_EQ(m_page->dayFile().fileName(), "186JUL04.TXT");

    // Changing only the year keeps month and day, giving 4 July 2003 and a second dateChosen.
    child<QSpinBox>("OnThisDayYear")->setValue(2003);
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(m_page->date(), (platform::CivilDate{2003, 7, 4}));

    click("ChronicleBut");
    // The chronicle base ends in a search query, so the day and the full month name are added as
    // search words.
    EXPECT_EQ(m_opened, QStringList{"https://duckduckgo.com/?q=on+this+day+4+July"});
}

TEST_F(OnThisDayPageTest, MissingDayFileShowsTheSourceInstead)
{
    // With the day file gone the page falls back to the day's block of the source file and shows
    // no message, although the load itself reports an error.
    ASSERT_TRUE(QFile::remove(dayPath(2003, 1, 2)));
    m_page->showDate({2003, 1, 2});
    const QStringList source = personal::OnThisDaySourceLines(m_folder, personal::OnThisDayFileOf(2003, 1, 2));
    EXPECT_EQ(m_page->text(), source.join('\n'));
    EXPECT_TRUE(m_boxes.shown.empty());
    click("SaveBut"); // writes the day file again
    EXPECT_EQ(testfiles::crLfLines(dayPath(2003, 1, 2)), source);
}

TEST_F(OnThisDayPageTest, AChronicleAddressThatIsNotAWebPageIsRefused)
{
    m_page->showDate({2003, 7, 4});
    // None of these bases is a web page address; the box list is cleared for each one so that
    // every click must give exactly one warning.
    for (const char* base : {"file:///etc/passwd?", "javascript:alert(1)//", "https://example.com/$(id)|", "-x"}) {
        m_settings.chronicleAddress = QString::fromLatin1(base);
        m_boxes.shown.clear();
        click("ChronicleBut");
        ASSERT_EQ(m_boxes.shown.size(), 1u) << base;
        EXPECT_EQ(m_boxes.shown[0].kind, platform::MessageKind::Warning);
        EXPECT_TRUE(m_boxes.shown[0].text.startsWith("This address is not opened:\r")) << base;
    }
    // The log stays empty across all four bases, so no refused address was opened.
    EXPECT_TRUE(m_opened.isEmpty());
}
