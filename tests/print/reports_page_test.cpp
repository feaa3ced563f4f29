// The Reports page offscreen on a copy of the shipped program folder: the
// report buttons, the year box and month list, "Save Margins" and a
// report previewed and saved as PDF.

#include "app/settings.h"
#include "fake_print_system.h"
#include "pdf_tools.h"
#include "platform/ini_file.h"
#include "platform/fake_dialogs.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "print/ui/preview_form.h"
#include "print/ui/reports_page.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ReportsPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path() + QStringLiteral("/");
        ASSERT_EQ(platform::copyTreeMissing(ORVANE_FACTORY_HOME, m_folder), "");
        readPrintSettings();
    }
    // The print settings as the window reads them at start-up.
    void readPrintSettings()
    {
        app::Settings all;
        ASSERT_TRUE(app::readSettings(m_folder, all).unreadableFiles.empty());
        settings = all.print;
    }
    // The page as the window makes it: "Save Margins" through the settings layer.
    void make()
    {
        const QString folder = m_folder;
        print::LayoutWriter writer = [folder](print::PrintSettings& s, int slot) {
            return app::savePrintLayout(folder, s, slot);
        };
        page = std::make_unique<print::ReportsPage>(settings, std::move(writer),
                                                    print::ReportPreferences{&calendar, &worldtime, &astro}, m_folder,
                                                    engine, boxes, now);
        page->showDate({2003, 1, 31});
        page->resize(576, 400);
        page->show();
    }
    template <typename W>
    W* child(const QString& name) const
    {
        W* w = page->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QRadioButton* button(int slot) const { return child<QRadioButton>(QStringLiteral("ReportButton%1").arg(slot)); }
    QComboBox* months() const { return child<QComboBox>(QStringLiteral("StartingMonthList")); }
    QComboBox* period() const { return child<QComboBox>(QStringLiteral("PeriodList")); }
    QSpinBox* year() const { return child<QSpinBox>(QStringLiteral("YearBox")); }
    QString ini() const { return m_folder + QStringLiteral("OV2003.INI"); }

    QTemporaryDir m_dir;
    QString m_folder;
    print::PrintSettings settings;
    calendar::CalendarSettings calendar;
    worldtime::WorldTimeSettings worldtime;
    astro::AstroSettings astro;
    printtest::FakePrintSystem printers;
    print::TPreviewPrinter engine{printers};
    platform::FakeMessageBoxes boxes;
    // The window's moment, given to the page at its making.
    QDateTime now{QDate(2003, 3, 15), QTime(12, 0)};
    std::unique_ptr<print::ReportsPage> page;
};

TEST_F(ReportsPageTest, ReportButtonsSetTheListsAndTheFavourite)
{
    settings.favouriteReport = 3; // "1 Month + Events + View"
    make();
    QSignalSpy missing(page.get(), &print::ReportsPage::fileMissing);
    page->pressFavourite();
    EXPECT_TRUE(button(12)->isChecked());
    EXPECT_EQ(page->selectedSlot(), 12);
    EXPECT_TRUE(months()->isEnabled());
    EXPECT_EQ(months()->currentText(), "January");
    EXPECT_EQ(period()->currentText(), "1");
    EXPECT_FALSE(period()->isEnabled());
    EXPECT_EQ(child<QLineEdit>("LeftMarginEdit")->text(), "1.00");
    EXPECT_FALSE(child<QLabel>("SamplePicture")->pixmap().isNull());
    // The sample is decoded only while the page is shown.
    page->hide();
    EXPECT_TRUE(child<QLabel>("SamplePicture")->pixmap().isNull());
    page->show();
    EXPECT_FALSE(child<QLabel>("SamplePicture")->pixmap().isNull());
    EXPECT_EQ(child<QLabel>("FontSample")->text(), "Example Font!");
    EXPECT_EQ(child<QLabel>("FontSample")->font().pointSize(), 11);

    struct Case {
        int slot;
        int favourite;
        QString period;
        bool periodEnabled;
        bool monthsEnabled;
        QString month;
        int periodEntries;
    };
    const Case cases[] = {
        {1, 1, "12", false, false, "January", 12},   {8, 11, "36", false, false, "January", 14},
        {10, 10, "24", false, false, "January", 13}, {11, 13, "12", true, true, "January", 12},
        {4, 5, "1", false, true, "January", 12},     {14, 14, "1", false, true, "January", 12},
    };
    for (const Case& c : cases) {
        QTest::mouseClick(button(c.slot), Qt::LeftButton, {}, QPoint(5, button(c.slot)->height() / 2));
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(page->selectedSlot(), c.slot);
        EXPECT_EQ(settings.favouriteReport, c.favourite);
        EXPECT_EQ(period()->currentText(), c.period);
        EXPECT_EQ(period()->isEnabled(), c.periodEnabled);
        EXPECT_EQ(period()->count(), c.periodEntries);
        EXPECT_EQ(months()->isEnabled(), c.monthsEnabled);
        EXPECT_EQ(months()->currentText(), c.month);
    }
    EXPECT_EQ(missing.count(), 0);

    // No favourite (the shipped settings): the first report is shown with
    // its picture, offsets and period, and no favourite is made up.
    settings.favouriteReport = 0;
    make();
    page->pressFavourite();
    EXPECT_EQ(page->selectedSlot(), 1);
    EXPECT_TRUE(button(1)->isChecked());
    EXPECT_FALSE(child<QLabel>("SamplePicture")->pixmap().isNull());
    EXPECT_EQ(child<QLineEdit>("LeftMarginEdit")->text(), "1.00");
    EXPECT_EQ(child<QLineEdit>("TopMarginEdit")->text(), "1.00");
    EXPECT_EQ(period()->currentText(), "12");
    EXPECT_EQ(settings.favouriteReport, 0);

    // A sample picture that cannot be read is a missing file.
    QDir(m_folder + QStringLiteral("Backgrounds")).remove(QStringLiteral("Type-06.bmp"));
    QSignalSpy missing2(page.get(), &print::ReportsPage::fileMissing);
    page->pressReport(3);
    ASSERT_EQ(missing2.count(), 1);
    EXPECT_TRUE(missing2.at(0).at(0).toString().endsWith("Type-06.bmp"));
}

TEST_F(ReportsPageTest, YearBoxBoundsAndItsRightClick)
{
    make();
    QSignalSpy chosen(page.get(), &print::ReportsPage::dateChosen);
    auto last = [&] { return chosen.last().at(0).value<platform::CivilDate>(); };
    const std::pair<int, int> typed[] = {{1700, 1753}, {2500, 2100}, {2150, 2100}, {1753, 1753}, {2004, 2004}};
    for (const auto& [in, out] : typed) {
        year()->setValue(in);
        EXPECT_EQ(year()->value(), out) << in;
        EXPECT_EQ(page->selectedDate().year, out) << in;
    }
    EXPECT_EQ(last(), (platform::CivilDate{2004, 1, 31}));

    // 29 February becomes 28 February in a common year.
    page->showDate({2004, 2, 29});
    year()->setValue(2003);
    EXPECT_EQ(last(), (platform::CivilDate{2003, 2, 28}));

    // A right-button press on the box: today.
    QTest::mousePress(year(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(last(), (platform::CivilDate{2003, 3, 15}));
    EXPECT_EQ(year()->value(), 2003);
    EXPECT_EQ(months()->currentText(), "March");
}

TEST_F(ReportsPageTest, StartingMonthMovesTheDateAndShiftSetsThePeriod)
{
    make();
    page->pressReport(11); // Yearly Planner: its period list is enabled
    QSignalSpy chosen(page.get(), &print::ReportsPage::dateChosen);
    page->StartingMonthChosen(2, false);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.last().at(0).value<platform::CivilDate>(), (platform::CivilDate{2003, 2, 28}));
    EXPECT_EQ(period()->currentText(), "12");
    page->StartingMonthChosen(3, true);
    EXPECT_EQ(period()->currentText(), "10");
    page->StartingMonthChosen(12, true);
    EXPECT_EQ(period()->currentText(), "1");
    EXPECT_EQ(months()->currentText(), "December");
    // The month list's own signal takes the month chosen.
    months()->activated(6);
    EXPECT_EQ(chosen.last().at(0).value<platform::CivilDate>().month, 7);
}

TEST_F(ReportsPageTest, SaveMarginsWritesTheSlotAndTheResolution)
{
    make();
    page->pressReport(2);
    child<QLineEdit>("LeftMarginEdit")->setText("2");
    child<QLineEdit>("TopMarginEdit")->setText("1.5");
    auto* fonts = child<QComboBox>("FontList");
    ASSERT_GT(fonts->count(), 0);
    fonts->setCurrentIndex(fonts->count() - 1);
    const QString font = fonts->currentText();
    QTest::mouseClick(child<QRadioButton>("Dpi360Radio"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("SaveMarginsButton"), Qt::LeftButton);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(child<QLineEdit>("LeftMarginEdit")->text(), "2.00");

    const platform::IniFile file = platform::IniFile::load(ini());
    const print::PrintSettings inMemory = settings;
    readPrintSettings();
    const print::PrintSettings& saved = settings;
    EXPECT_EQ(saved.reports[1].XOffset, "2.00");
    EXPECT_EQ(saved.reports[1].YOffset, "1.5");
    EXPECT_EQ(saved.reports[1].FontName, font);
    EXPECT_EQ(saved.reports[0].XOffset, "1.00"); // the other slots stay
    EXPECT_EQ(saved.dpi, 360);
    EXPECT_EQ(inMemory.reports, saved.reports);
    // The rest of the file is kept.
    EXPECT_TRUE(file.contains(QStringLiteral("Prefs 2003"), QStringLiteral("Favourite Report:")));

    // A new page on the settings read again shows them.
    make();
    page->pressReport(2);
    EXPECT_EQ(child<QLineEdit>("LeftMarginEdit")->text(), "2.00");
    EXPECT_EQ(child<QComboBox>("FontList")->currentText(), font);
    EXPECT_TRUE(child<QRadioButton>("Dpi360Radio")->isChecked());
}

TEST_F(ReportsPageTest, PreviewOfAReportSavedAsPdf)
{
    make();
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("report.pdf"));
    int previews = 0;
    QString pageLabel;
    engine.OnPreview = [&](print::TPreviewPrinter& e) {
        ++previews;
        print::TPreviewForm form(e, printers, boxes);
        pageLabel = form.pageLabelText();
        platform::FakeFileDialogs files;
        files.answer = pdf;
        form.fileDialogs = &files;
        EXPECT_EQ(form.SaveAsPdfClick(), pdf);
    };
    page->pressReport(1); // 12 Month Calendar
    year()->setValue(2005);
    QTest::mouseClick(child<QPushButton>("PreviewButton"), Qt::LeftButton);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(pageLabel, "Page 1 of 1");
    EXPECT_EQ(engine.Title, "12 Month Calendar");
    const QStringList texts = printtest::pdfPageTexts(pdf);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains("Year 2005")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains("December 2005"));
    EXPECT_TRUE(boxes.shown.empty());
    // The calendar's date is where it was.
    EXPECT_EQ(page->selectedDate(), (platform::CivilDate{2005, 1, 31}));

    // The planner's day numbers take the colour chosen in the list.
    page->pressReport(11);
    auto* colours = child<QComboBox>("ColourList");
    ASSERT_EQ(colours->count(), 16);
    EXPECT_EQ(colours->currentIndex(), print::kDefaultReportColour);
    colours->setCurrentIndex(4);
    const print::Colour chosen = print::ReportColourList()[4].colour;
    ASSERT_TRUE(page->PreviewClick());
    int inColour = 0;
    for (const print::TextItem& t : print::ItemsOf<print::TextItem>(engine.Pages(0)))
        inColour += t.font.colour == chosen && t.text == "15" ? 1 : 0;
    EXPECT_EQ(inColour, 12); // the 15th of each of the twelve months

    // Every report composes one page without its sources.
    for (int slot = 1; slot <= 14; ++slot) {
        page->pressReport(slot);
        EXPECT_TRUE(page->PreviewClick()) << slot;
        EXPECT_EQ(engine.PageCount(), 1) << slot;
    }
}

} // namespace

namespace {

// The pictures of the Reports page and the preview window for the
// documentation, at 15 November 2003:
//   ORVANE_SCREENS_DIR=docs/screens print_ui_tests --gtest_also_run_disabled_tests --gtest_filter='*Screens*'
TEST_F(ReportsPageTest, DISABLED_Screens)
{
    const QString out = qEnvironmentVariable("ORVANE_SCREENS_DIR");
    ASSERT_FALSE(out.isEmpty());
    settings.favouriteReport = 1;
    make();
    page->setMoment(QDateTime(QDate(2003, 11, 15), QTime(10, 0)));
    page->showDate({2003, 11, 15});
    page->pressFavourite();
    page->resize(576, 400);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    EXPECT_TRUE(page->grab().save(out + QStringLiteral("/reports.png")));

    engine.OnPreview = [&](print::TPreviewPrinter& e) {
        print::TPreviewForm form(e, printers, boxes);
        form.resize(900, 700);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.setZoomChoice(print::ZoomChoice::FitToPage);
        EXPECT_TRUE(form.grab().save(out + QStringLiteral("/print-preview.png")));
    };
    EXPECT_TRUE(page->PreviewClick());
}

} // namespace
