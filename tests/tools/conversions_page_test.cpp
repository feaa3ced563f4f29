// The Conversions page driven as a user would: typing, precision, unit
// buttons, the up-down controls and the link buttons with their addresses.

#include "platform/fake_desktop.h"
#include "platform/message_box.h"
#include "tools/ui/conversions_page.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

using tools::Family;

namespace {

// Each test gets a fresh page, built on these settings with fake message boxes and a fake link
// opener, so nothing reaches a real desktop or browser.
class ConversionsPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_settings.clothingAddress = "https://en.wikipedia.org/wiki/Clothing_sizes";
        m_settings.currencyAddress = "https://www.ecb.europa.eu/stats/";
        m_settings.bodyAddress = "https://example.org/bmi";
        m_page = std::make_unique<tools::ConversionsPage>(m_settings, &m_boxes);
        // The link opener is attached after construction; the link tests below read what it
        // records in its log.
        m_page->urls = &m_urls;
        // Laid out as in the window, so that clicks land on the captions.
        m_page->resize(576, 380);
        // The page must be shown at this size before any QTest click, or the clicks would not land
        // on the laid-out buttons.
        m_page->show();
    }

    tools::ToolSettings m_settings;
    platform::FakeMessageBoxes m_boxes;
    std::unique_ptr<tools::ConversionsPage> m_page;
    platform::FakeUrlOpener m_urls;
    // Bound to the opener's log; it is declared after m_urls, so the log already exists when the
    // reference is made.
    QStringList& m_opened = m_urls.log;
};

} // namespace

TEST_F(ConversionsPageTest, HundredCentigradeWithPrecisionTwo)
{
    // At start every input is 0 with precision 8.
    EXPECT_EQ(m_page->outputs(Family::Temperature), QStringList({"0.00000000", "32.00000000", "273.15000000"}));
    m_page->precisionBox()->setValue(2);
    // Clearing first removes the starting 0, so the typed keys leave exactly "100" in the field.
    m_page->input(Family::Temperature)->clear();
    QTest::keyClicks(m_page->input(Family::Temperature), "100");
    // 100 °C gives 100 × 9/5 + 32 = 212 °F and 100 + 273.15 = 373.15 K, each with two decimals.
    EXPECT_EQ(m_page->outputs(Family::Temperature), QStringList({"100.00", "212.00", "373.15"}));
    // The precision reformats every converter at once.
    EXPECT_EQ(m_page->outputs(Family::Volume).first(), "0.00");
}

TEST_F(ConversionsPageTest, TextThatIsNotANumberConvertsToNothingAndSaysSo)
{
    // "1e400" is beyond the range of a double, so it is refused like the texts that are not
    // numbers at all.
    for (const char* text : {"nan", "inf", "abc", "1e400"}) {
        SCOPED_TRACE(text);
        QLineEdit* input = m_page->input(Family::Distance);
        input->setText(QString::fromLatin1(text));
        EXPECT_EQ(m_page->outputs(Family::Distance).join(""), "");
        EXPECT_EQ(input->toolTip(), QStringLiteral("\"%1\" is not a number").arg(text));
        EXPECT_EQ(m_page->findChild<QLineEdit*>("DistanceOutput0")->placeholderText(), "not a number");
    }
    // A valid number empties the placeholder that the refused texts set.
    m_page->input(Family::Distance)->setText("2");
    EXPECT_FALSE(m_page->outputs(Family::Distance).join("").isEmpty());
    EXPECT_EQ(m_page->findChild<QLineEdit*>("DistanceOutput0")->placeholderText(), "");
}

TEST_F(ConversionsPageTest, UnitButtonsRecomputeTheirConverter)
{
    m_page->precisionBox()->setValue(5);
    m_page->input(Family::Temperature)->setText("-40");
    // -40 is the one temperature where Celsius and Fahrenheit agree, so reading the input as the
    // other unit still gives -40 in both.
    QTest::mouseClick(m_page->unitButton(Family::Temperature, 1), Qt::LeftButton);
    EXPECT_EQ(m_page->outputs(Family::Temperature).mid(0, 2), QStringList({"-40.00000", "-40.00000"}));
    m_page->input(Family::Velocity)->setText("1");
    // One mile per hour: 1.60934 km/h, 1.46667 ft/s and 0.44704 m/s, at five decimals.
    EXPECT_EQ(m_page->outputs(Family::Velocity).mid(1, 3), QStringList({"1.60934", "1.46667", "0.44704"}));
    QTest::mouseClick(m_page->unitButton(Family::Velocity, 5), Qt::LeftButton); // Mach
    EXPECT_EQ(m_page->outputs(Family::Velocity).first(), "741.45500");
}

TEST_F(ConversionsPageTest, UpDownWritesWholeNumbersAndRightPressResets)
{
    tools::UpDownControl* upDown = m_page->upDown(Family::Distance);
    auto* up = upDown->findChild<QToolButton*>("up");
    auto* down = upDown->findChild<QToolButton*>("down");
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(up, Qt::LeftButton);
    // Two clicks up from 0 write the whole number 2, which is 2 × 1.609344 = 3.218688 km.
    EXPECT_EQ(m_page->input(Family::Distance)->text(), "2");
    EXPECT_EQ(m_page->outputs(Family::Distance).at(1), "3.21868800"); // km
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(down, Qt::LeftButton);
    // Three clicks down from 2 reach -1, so the control steps below zero.
    EXPECT_EQ(m_page->input(Family::Distance)->text(), "-1");
    QTest::mousePress(down, Qt::RightButton);
    // A right press sets both the text and the control's position back to 0.
    EXPECT_EQ(m_page->input(Family::Distance)->text(), "0");
    EXPECT_EQ(upDown->position(), 0);
    upDown->setPosition(31999);
    upDown->stepBy(5);
    // 31999 + 5 would be 32004, but the written value stops at 32000.
    EXPECT_EQ(m_page->input(Family::Distance)->text(), "32000");
}

TEST_F(ConversionsPageTest, LinkButtonsOpenTheirWebAddresses)
{
    // Addresses reach the opener in click order, and no message is shown while it succeeds.
    QTest::mouseClick(m_page->findChild<QPushButton*>("ClothingBut"), Qt::LeftButton);
    QTest::mouseClick(m_page->findChild<QPushButton*>("CurrencyBut"), Qt::LeftButton);
    ASSERT_EQ(m_opened.size(), 2);
    EXPECT_EQ(m_opened[0], "https://en.wikipedia.org/wiki/Clothing_sizes");
    EXPECT_EQ(m_opened[1], "https://www.ecb.europa.eu/stats/");
    EXPECT_TRUE(m_boxes.shown.empty());

    m_urls.succeeds = false;
    // When the opener fails, one warning is shown; its lines are separated by \r.
    QTest::mouseClick(m_page->findChild<QPushButton*>("BodyBut"), Qt::LeftButton);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_TRUE(m_boxes.shown[0].text.startsWith("No web browser is set up on this computer to open\r"))
        << m_boxes.shown[0].text.toStdString();
}

TEST_F(ConversionsPageTest, ALinkThatIsNotAWebAddressIsRefused)
{
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "https://example.com/`id`", "-x"}) {
        m_settings.clothingAddress = QString::fromLatin1(address);
        // Emptied on each pass, so every address must raise exactly one message of its own.
        m_boxes.shown.clear();
        QTest::mouseClick(m_page->findChild<QPushButton*>("ClothingBut"), Qt::LeftButton);
        ASSERT_EQ(m_boxes.shown.size(), 1u) << address;
        EXPECT_TRUE(m_boxes.shown[0].text.startsWith("This address is not opened:\r")) << address;
    }
    // None of the refused addresses ever reached the opener.
    EXPECT_TRUE(m_opened.isEmpty());
}
