// The Yearly Moon Phases page as recorded: the list of a year's phases in
// two columns, its colours and breaks, in both clock settings.

#include "report_page_reader.h"

#include "print/moon_phase_page.h"

#include <gtest/gtest.h>

namespace {

using namespace reporttest;
using Entry = print::MoonPhaseListEntry;
using print::kBlack;
using print::kNavy;
using print::PrintedPhase;
using print::ReportInput;
using print::TextItem;

// Four phases a month m, six days apart from a new moon on day m, at m:05
// (plus twelve hours from July on); August has a second full moon on the
// 31st.
ReportInput yearInput(bool use24h, int dpi = 300)
{
    ReportInput in;
    in.calendar = InputFor(2003, 1, 1, false, dpi);
    in.use24h = use24h;
    in.placeText = QStringLiteral("London, England [51.51° N, 0.13° W], TZ: +00.00, DST: Active");
    for (int m = 1; m <= 12; ++m) {
        auto& phases = in.yearPhases[static_cast<std::size_t>(m - 1)];
        const int hour = m + (m >= 7 ? 12 : 0);
        for (int k = 0; k < 4; ++k)
            phases.push_back({k, m + 6 * k, hour, 5});
        if (m == 8)
            phases.push_back({2, 31, 23, 59});
    }
    return in;
}

TEST(MoonPhaseList, BreaksBetweenMonthsAndColumnsInTheGivenOrder)
{
    const ReportInput in = yearInput(true);
    const std::vector<Entry> list = print::MoonPhaseList(2003, in.yearPhases, true);
    ASSERT_EQ(list.size(), 49u + 11u);
    std::vector<Entry::Kind> breaks;
    for (const Entry& e : list)
        if (e.kind != Entry::Kind::Phase)
            breaks.push_back(e.kind);
    ASSERT_EQ(breaks.size(), 11u);
    for (std::size_t i = 0; i < breaks.size(); ++i)
        EXPECT_EQ(breaks[i], i == 5 ? Entry::Kind::ColumnBreak : Entry::Kind::MonthBreak) << i;
    // 1 January 2003 is a Wednesday.
    EXPECT_EQ(list[0], (Entry{Entry::Kind::Phase, "Wed", "01 Jan", " at 01:05", "- New Moon"}));
    EXPECT_EQ(list[1].phase, "- First Quarter");
    EXPECT_EQ(list[2].phase, "- Full Moon");
    EXPECT_EQ(list[3].phase, "- Last Quarter");
    EXPECT_EQ(list[4].kind, Entry::Kind::MonthBreak);
    // August keeps its two full moons in the given order; the 31st is a Sunday.
    int fullMoonsInAugust = 0;
    for (const Entry& e : list)
        if (e.date.endsWith("Aug") && e.phase == "- Full Moon")
            ++fullMoonsInAugust;
    EXPECT_EQ(fullMoonsInAugust, 2);
    const auto august31 = std::find_if(list.begin(), list.end(), [](const Entry& e) { return e.date == "31 Aug"; });
    ASSERT_NE(august31, list.end());
    EXPECT_EQ(august31->weekday, "Sun");
    EXPECT_EQ(august31->time, " at 23:59");
    EXPECT_EQ((august31 + 1)->kind, Entry::Kind::MonthBreak);

    const std::vector<Entry> twelve = print::MoonPhaseList(2003, in.yearPhases, false);
    EXPECT_EQ(twelve[0].time, " at 01:05 am");
    const auto july = std::find_if(twelve.begin(), twelve.end(), [](const Entry& e) { return e.date == "07 Jul"; });
    ASSERT_NE(july, twelve.end());
    EXPECT_EQ(july->time, " at 07:05 pm");
}

TEST(MoonPhasePage, TwoColumnsWithAlternatingColoursInBothClockSettings)
{
    struct Case {
        bool use24h;
        int dpi;
        int step;
        int secondColumn;
        int kindOffset;
    };
    const Case cases[] = {{true, 300, 30, 1130, 445}, {false, 300, 30, 1075, 520}, {true, 360, 38, 1130, 445}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondColumn + c.dpi);
        const ReportInput in = yearInput(c.use24h, c.dpi);
        const auto page = ComposePage([&](auto& canvas) { print::MoonPhaseCalendarClick(canvas, in); });
        const auto texts = ItemsOf<TextItem>(page);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0].text, "Moon Phases 2003");
        EXPECT_EQ(texts[0].x, 100);
        EXPECT_EQ(texts[0].y, -100);
        EXPECT_EQ(texts[0].font.pointSize, 30);
        const auto images = ItemsOf<print::ImageItem>(page);
        EXPECT_TRUE(images.empty()); // no picture in this input
        const TextItem* place = FindText(texts, in.placeText);
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->y, -1685);
        EXPECT_EQ(place->font.pointSize, 10);
        EXPECT_EQ(place->font.colour, kBlack);
        for (const TextItem& t : texts)
            ASSERT_TRUE(t.font.bold && t.font.italic) << t.text.toStdString();

        const int top = -1775;
        const auto at = [&](const QString& date) { return FindText(texts, date); };
        // January heads the first column in navy, February follows one empty
        // line lower in black.
        const TextItem* jan = at("01 Jan");
        ASSERT_NE(jan, nullptr);
        EXPECT_EQ(jan->x, 100 + 105);
        EXPECT_EQ(jan->y, top);
        EXPECT_EQ(jan->font.colour, kNavy);
        EXPECT_EQ(jan->font.pointSize, 9);
        const TextItem* feb = at("02 Feb");
        ASSERT_NE(feb, nullptr);
        EXPECT_EQ(feb->y, top - 5 * c.step);
        EXPECT_EQ(feb->font.colour, kBlack);
        EXPECT_EQ(at("06 Jun")->y, top - 5 * 5 * c.step);
        EXPECT_EQ(at("06 Jun")->font.colour, kBlack);
        // July heads the second column, still black; August is navy.
        const TextItem* jul = at("07 Jul");
        ASSERT_NE(jul, nullptr);
        EXPECT_EQ(jul->x, 100 + c.secondColumn + 105);
        EXPECT_EQ(jul->y, top);
        EXPECT_EQ(jul->font.colour, kBlack);
        EXPECT_EQ(at("08 Aug")->font.colour, kNavy);
        EXPECT_EQ(at("12 Dec")->font.colour, kNavy);
        // The kind text stands further right in the 12-hour setting.
        int kinds = 0;
        for (const TextItem& t : texts)
            if (t.y == top && t.text == "- New Moon") {
                EXPECT_TRUE(t.x == 100 + c.kindOffset || t.x == 100 + c.secondColumn + c.kindOffset) << t.x;
                ++kinds;
            }
        EXPECT_EQ(kinds, 2);
        const auto time = std::find_if(texts.begin(), texts.end(),
                                       [&](const TextItem& t) { return t.y == top && t.x == 100 + 250; });
        ASSERT_NE(time, texts.end());
        EXPECT_EQ(time->text, c.use24h ? " at 01:05" : " at 01:05 am");
    }
}

} // namespace
