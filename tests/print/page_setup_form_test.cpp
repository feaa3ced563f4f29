// The page setup dialog: its fields from and into the engine, "Set
// &Default" into the per-user registry store, and the saved defaults
// applied to a new engine.

#include "fake_print_system.h"
#include "platform/fake_dialogs.h"
#include "platform/message_box.h"
#include "platform/registry_store.h"
#include "print/ui/page_setup_form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kValuesKey = QStringLiteral("Software\\Orvane 2003\\PageSetupForm\\Values");

QString stored(const platform::RegistryStore& store, const QString& name)
{
    const platform::RegistryRead r = store.read(platform::RegistryRoot::CurrentUser, kValuesKey, name);
    return r.status == platform::RegistryStatus::Found ? r.value : QStringLiteral("<missing>");
}

TEST(PageSetupForm, FieldsShowTheEngineAndOkCopiesThemBack)
{
    printtest::FakePrintSystem printers;
    print::TPreviewPrinter engine{printers};
    platform::FakeRegistryStore store;
    platform::FakeMessageBoxes boxes;
    print::TPageSetupForm form(store, boxes);
    engine.TextOptions.MarginLeft = 1234.5;
    form.LoadFrom(engine);
    EXPECT_EQ(form.edit("LeftEdit")->text(), "1,234.500");
    EXPECT_EQ(form.edit("HeaderMarginEdit")->text(), "0.500");
    EXPECT_EQ(form.edit("FooterMarginEdit")->text(), "0.750");
    EXPECT_EQ(form.edit("PageNumTextEdit")->text(), "Page %d");
    EXPECT_TRUE(form.radio("InchesRadio")->isChecked());
    EXPECT_TRUE(form.radio("PortraitRadio")->isChecked());
    EXPECT_TRUE(form.radio("PageNumBottomRadio")->isChecked());
    EXPECT_TRUE(form.radio("PageNumRightRadio")->isChecked());
    EXPECT_TRUE(form.radio("HeaderCenterRadio")->isChecked());
    EXPECT_EQ(form.fontLabelText(0), "Times New Roman 18 pt");
    EXPECT_EQ(form.fontLabelText(1), "Times New Roman 10 pt");

    form.radio("CentimetersRadio")->setChecked(true);
    form.radio("LandscapeRadio")->setChecked(true);
    form.radio("PageNumTopRadio")->setChecked(true);
    form.radio("PageNumLeftRadio")->setChecked(true);
    form.radio("FooterRightRadio")->setChecked(true);
    form.edit("TopEdit")->setText("2.5");
    form.edit("BottomEdit")->setText("not a number"); // keeps its setting
    form.edit("HeaderEdit")->setText("My header");
    platform::FakeTextDialogs fonts;
    fonts.font = QFont(QStringLiteral("DejaVu Sans"), 14);
    form.fontDialogs = &fonts;
    QTest::mouseClick(form.findChild<QPushButton*>("PageNumFontDialogButton"), Qt::LeftButton);
    EXPECT_EQ(form.fontLabelText(2), "DejaVu Sans 14 pt");

    engine.TextOptions.MarginBottom = 0.25;
    form.ApplyTo(engine);
    EXPECT_EQ(engine.Units(), print::unCentimeters);
    EXPECT_DOUBLE_EQ(engine.UnitsFactor(), 2.54);
    EXPECT_EQ(engine.Orientation, print::poLandscape);
    EXPECT_EQ(engine.TextOptions.PrintPageNumber, print::pnTop);
    EXPECT_EQ(engine.TextOptions.PageNumAlign, print::taLeft);
    EXPECT_EQ(engine.TextOptions.FooterAlign, print::taRight);
    EXPECT_DOUBLE_EQ(engine.TextOptions.MarginTop, 2.5);
    EXPECT_DOUBLE_EQ(engine.TextOptions.MarginBottom, 0.25);
    EXPECT_DOUBLE_EQ(engine.TextOptions.MarginLeft, 1234.5);
    EXPECT_EQ(engine.TextOptions.Header, "My header");
    EXPECT_EQ(engine.TextOptions.PageNumFont.family, "DejaVu Sans");
    EXPECT_EQ(engine.TextOptions.PageNumFont.pointSize, 14);
}

TEST(PageSetupForm, SetDefaultAsksAndSavedValuesReachTheNextEngine)
{
    printtest::FakePrintSystem printers;
    platform::FakeRegistryStore store;
    platform::FakeMessageBoxes boxes;
    {
        print::TPreviewPrinter engine{printers};
        print::TPageSetupForm form(store, boxes);
        form.LoadFrom(engine);
        form.radio("LandscapeRadio")->setChecked(true);
        form.radio("CentimetersRadio")->setChecked(true);
        form.edit("LeftEdit")->setText("1.500");
        form.edit("FooterEdit")->setText("Footer text");
        platform::FakeTextDialogs fonts;
        fonts.font = QFont(QStringLiteral("Courier"), 9);
        fonts.font->setBold(true);
        form.fontDialogs = &fonts;
        QTest::mouseClick(form.findChild<QPushButton*>("HeaderFontDialogButton"), Qt::LeftButton);

        // No and Cancel save nothing.
        boxes.choices = {1, 2};
        form.SetDefaultClick();
        form.SetDefaultClick();
        EXPECT_TRUE(store.values.empty());
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[0].text, print::kSetDefaultQuestion);
        EXPECT_EQ(boxes.shown[0].kind, platform::MessageKind::Warning);
        EXPECT_EQ(boxes.shownButtons[0].size(), 3u);

        boxes.choices = {0}; // Yes
        QTest::mouseClick(form.findChild<QPushButton*>("SetDefaultButton"), Qt::LeftButton);
    }
    EXPECT_EQ(stored(store, "LandscapeRadio"), "1");
    EXPECT_EQ(stored(store, "PortraitRadio"), "0");
    EXPECT_EQ(stored(store, "LeftEdit"), "1.500");
    EXPECT_EQ(stored(store, "FooterEdit"), "Footer text");
    EXPECT_EQ(stored(store, "HeaderFontDialog_Name"), "Courier");
    EXPECT_EQ(stored(store, "HeaderFontDialog_Size"), "9");
    EXPECT_EQ(stored(store, "HeaderFontDialog_Bold"), "1");
    EXPECT_EQ(stored(store, "HeaderFontDialog_Italic"), "0");
    EXPECT_EQ(stored(store, "HeaderFontDialog_Color"), "0");

    // A new engine takes the saved values when it is loaded.
    print::TPreviewPrinter next{printers};
    print::ApplySavedPageSetup(next, store, boxes);
    EXPECT_EQ(next.Orientation, print::poLandscape);
    EXPECT_EQ(next.Units(), print::unCentimeters);
    EXPECT_DOUBLE_EQ(next.TextOptions.MarginLeft, 1.5);
    EXPECT_EQ(next.TextOptions.Footer, "Footer text");
    EXPECT_EQ(next.TextOptions.HeaderFont.family, "Courier");
    EXPECT_EQ(next.TextOptions.HeaderFont.pointSize, 9);
    EXPECT_TRUE(next.TextOptions.HeaderFont.bold);

    // Nothing saved, or a broken store: the engine keeps its settings.
    platform::FakeRegistryStore empty;
    print::TPreviewPrinter fresh{printers};
    const print::TTextOptions before = fresh.TextOptions;
    print::ApplySavedPageSetup(fresh, empty, boxes);
    EXPECT_EQ(fresh.TextOptions, before);
    EXPECT_EQ(fresh.Orientation, print::poPortrait);
    empty.broken = true;
    print::ApplySavedPageSetup(fresh, empty, boxes);
    EXPECT_EQ(fresh.TextOptions, before);

    // Saving into a broken store is reported.
    print::TPageSetupForm form(empty, boxes);
    boxes.shown.clear();
    boxes.choices = {0};
    form.SetDefaultClick();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].kind, platform::MessageKind::Error);
}

TEST(PageSetupForm, PositionIsKeptWhenTheDialogCloses)
{
    platform::FakeRegistryStore store;
    platform::FakeMessageBoxes boxes;
    {
        print::TPageSetupForm form(store, boxes);
        form.setGeometry(40, 50, 760, 620);
        form.show();
        form.hide();
    }
    const QString key = QStringLiteral("Software\\Orvane 2003\\PageSetupForm\\Position");
    auto value = [&](const char* name) {
        return store.read(platform::RegistryRoot::CurrentUser, key, QString::fromLatin1(name)).value;
    };
    EXPECT_EQ(value("WindowState"), "NORMAL");
    EXPECT_EQ(value("Width"), "760");
    EXPECT_EQ(value("Height"), "620");
    print::TPageSetupForm again(store, boxes);
    again.show();
    EXPECT_EQ(again.size(), QSize(760, 620));
}

} // namespace
