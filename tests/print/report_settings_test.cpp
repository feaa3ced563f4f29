// The per-report settings in OV2003.INI "Print Preview", "Save Margins", the
// offsets in page units, the year box and the report table.

#include "print/report_settings.h"
#include "print/report_table.h"



#include <gtest/gtest.h>

#include <set>

namespace {

using print::OffsetUnits;

TEST(ReportOffsets, TypedCentimetresBecomeTenthsOfAMillimetreCutTowardZero)
{
    struct OffsetCase {
        const char* typed;
        int units;
    };
    const OffsetCase cases[] = {
        {"1.00", 100}, {"1", 100},   {"2.5", 250},   {"1.15", 115}, {"0.29", 29}, {"4.35", 435},
        {"2.999", 299}, {"-0.5", -50}, {"-1.239", -123}, {"", 0},     {"abc", 0},  {"1,5", 0},
        {" 3.20 ", 320},
    };
    for (const OffsetCase& c : cases)
        EXPECT_EQ(OffsetUnits(QString::fromLatin1(c.typed)), c.units) << c.typed;
}

TEST(ReportOffsets, EveryTwoDecimalTextScalesExactly)
{
    for (int hundredths = 0; hundredths <= 3000; ++hundredths) {
        const QString typed = QString::number(hundredths / 100) + QLatin1Char('.') +
                              QString::number(hundredths % 100).rightJustified(2, QLatin1Char('0'));
        ASSERT_EQ(OffsetUnits(typed), hundredths) << typed.toStdString();
    }
}

TEST(ReportYearBox, ClampsTo1753Through2100)
{
    EXPECT_EQ(print::ClampReportYear(1700), 1753);
    EXPECT_EQ(print::ClampReportYear(1753), 1753);
    EXPECT_EQ(print::ClampReportYear(2003), 2003);
    EXPECT_EQ(print::ClampReportYear(2100), 2100);
    EXPECT_EQ(print::ClampReportYear(2500), 2100);
}

TEST(SaveMargins, OneCharacterOffsetsGetTwoDecimalsOthersStayAsTyped)
{
    struct MarginCase {
        const char* typed;
        const char* stored;
    };
    const MarginCase cases[] = {{"2", "2.00"}, {"0", "0.00"}, {"x", "x.00"}, {"12", "12"},
                                {"1.5", "1.5"}, {"", ""},     {"2.", "2."}};
    for (const MarginCase& c : cases)
        EXPECT_EQ(print::SavedOffsetText(QString::fromLatin1(c.typed)), QString::fromLatin1(c.stored)) << c.typed;

    print::PrintSettings settings;
    EXPECT_TRUE(print::SaveMargins(settings, 10, "2", "1.25", "DejaVu Sans"));
    EXPECT_EQ(settings.reports[9], (print::TPPreview{"2.00", "1.25", "DejaVu Sans", 0}));
    EXPECT_EQ(settings.reports[8], print::TPPreview{});
    EXPECT_FALSE(print::SaveMargins(settings, 0, "2", "2", "X"));
    EXPECT_FALSE(print::SaveMargins(settings, 15, "2", "2", "X"));
}

TEST(ReportSettingsFile, AnUnknownResolutionIs300)
{
    EXPECT_EQ(print::EffectiveReportDpi(0), 300);
    EXPECT_EQ(print::EffectiveReportDpi(600), 300);
    EXPECT_EQ(print::EffectiveReportDpi(360), 360);
    EXPECT_EQ(print::OffsetUnits(print::PrintSettings{}.reports[13].XOffset), 0);
}

TEST(ReportTable, FourteenReportsInSlotOrderWithDistinctFavourites)
{
    const auto reports = print::Reports();
    ASSERT_EQ(reports.size(), 14u);
    std::set<int> favourites;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].slot, static_cast<int>(i) + 1);
        favourites.insert(reports[i].favourite);
        EXPECT_EQ(print::ReportOfSlot(reports[i].slot), &reports[i]);
        EXPECT_EQ(print::ReportOfFavourite(reports[i].favourite), &reports[i]);
        EXPECT_TRUE(reports[i].periods.contains(reports[i].periodPreset)) << reports[i].caption.toStdString();
        EXPECT_EQ(reports[i].periodEnabled, reports[i].caption == "Yearly Planner");
    }
    EXPECT_EQ(favourites.size(), 14u);
    EXPECT_EQ(*favourites.begin(), 1);
    EXPECT_EQ(*favourites.rbegin(), 14);

    struct Row {
        const char* caption;
        int slot;
        int favourite;
        const char* picture;
        const char* preset;
        int listLength;
    };
    const Row rows[] = {
        {"12 Month Calendar", 1, 1, "Type-01.bmp", "12", 12},
        {"Yearly Moon Phases", 3, 4, "Type-06.bmp", "12", 12},
        {"3 Year Vertical", 8, 11, "Type-01.bmp", "36", 14},
        {"2 Year Calendar", 10, 10, "Type-01.bmp", "24", 13},
        {"1 Month + Events + View", 12, 3, "Type-11.bmp", "1", 12},
        {"Monthly Diary", 14, 14, "Type-16.bmp", "1", 12},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        const print::ReportInfo* info = print::FindReport(QString::fromLatin1(r.caption));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->slot, r.slot);
        EXPECT_EQ(info->favourite, r.favourite);
        EXPECT_EQ(info->samplePicture, r.picture);
        EXPECT_EQ(info->periodPreset, r.preset);
        EXPECT_EQ(info->periods.size(), r.listLength);
    }
    EXPECT_EQ(print::FindReport("  yearly planner "), print::ReportOfSlot(11));
    EXPECT_EQ(print::FindReport("13 Month Calendar"), nullptr);
    EXPECT_EQ(print::ReportOfSlot(0), nullptr);
    EXPECT_EQ(print::ReportOfFavourite(15), nullptr);
}

} // namespace
