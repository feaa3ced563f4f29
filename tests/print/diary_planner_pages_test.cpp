// The diary and planner pages as recorded: the weekday-aligned strips, the
// hatched rows around each month, the day texts and the two variants.

#include "report_page_reader.h"

#include "print/diary_planner_pages.h"

#include <gtest/gtest.h>

namespace {

using namespace reporttest;
using print::BrushStyle;
using print::FillItem;
using print::kBlack;
using print::kGrey;
using print::kNavy;
using print::kRed;
using print::kSilver;
using print::LineItem;
using print::ReportInput;
using print::TextItem;

using Layout = void (*)(print::TPreviewMetafileCanvas&, const ReportInput&);

ReportInput inputFor(int year, int month, int dpi = 300)
{
    ReportInput in;
    in.calendar = InputFor(year, month, 1, false, dpi);
    return in;
}

print::RecordedPage draw(Layout layout, const ReportInput& in)
{
    return ComposePage([&](auto& c) { layout(c, in); });
}

std::vector<FillItem> hatches(const print::RecordedPage& page)
{
    std::vector<FillItem> found;
    for (const FillItem& f : ItemsOf<FillItem>(page))
        if (f.brush.style != BrushStyle::Solid)
            found.push_back(f);
    return found;
}

TEST(DiaryPage, SundayFirstHatchesSixRowsAndEndsTheMonthInRow37)
{
    // August 2004 starts on a Sunday and has 31 days.
    ReportInput in = inputFor(2004, 8);
    in.diaryNotes[30] = QStringLiteral("Last day of the holiday");
    const auto page = draw(&print::ViewDiary, in);
    const auto hatched = hatches(page);
    ASSERT_EQ(hatched.size(), 6u); // nothing after the 31st: row 37 is the last
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(r);
        const int top = -100 - 234 - r * 63;
        EXPECT_EQ(hatched[static_cast<std::size_t>(r)].rect, (print::PageRect{185, top, 1985, top - 63}));
    }
    const auto texts = ItemsOf<TextItem>(page);
    // Day d's row line: -T - 217 - 63 (F + d - 1), F = 6.
    const TextItem* first = FindText(texts, "1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->y, -100 - 217 - 63 * 6 - 31);
    EXPECT_EQ(first->x, 100 + 84 + 8);
    EXPECT_EQ(first->font.colour, kRed);
    EXPECT_EQ(first->font.pointSize, 7);
    EXPECT_EQ(first->font.pixelsPerInch, 360);
    const TextItem* last = FindText(texts, "31");
    ASSERT_NE(last, nullptr);
    const int row37 = -100 - 217 - 63 * 36;
    EXPECT_EQ(last->y, row37 - 31);
    const TextItem* note = FindText(texts, "Last day of the holiday");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->x, 100 + 84 + 68);
    EXPECT_EQ(note->y, row37 - 14);
    EXPECT_EQ(note->font.pointSize, 5);
    EXPECT_TRUE(note->font.bold);
    EXPECT_EQ(note->font.colour, kBlack);

    const TextItem* header = FindText(texts, "AUGUST   ");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->y, -276);
    EXPECT_EQ(header->font.colour, kNavy);
    const TextItem* title = FindText(texts, "Diary 2004");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->y, -125);
    EXPECT_EQ(title->font.pointSize, 24);
}

TEST(DiaryPage, TrailingRowsAreHatchedDownToTheVariantsStop)
{
    // February 2010 starts on a Monday: 28 rows, then hatching from row 29.
    for (const auto& [layout, dpi, firstTop, h, stop] :
         {std::tuple{&print::ViewDiary, 300, -334, 63, -2500}, std::tuple{&print::ViewDiary360, 360, -360, 70, -2910}}) {
        const auto hatched = hatches(draw(layout, inputFor(2010, 2, dpi)));
        ASSERT_EQ(hatched.size(), 1u);
        EXPECT_EQ(hatched[0].rect, (print::PageRect{185, firstTop - 28 * h, 1985, stop}));
    }
}

TEST(DiaryPage, LongNotesSplitIntoTwoLines)
{
    const QString a127(127, QLatin1Char('a'));
    const QString words = QStringLiteral("word ").repeated(40); // 200 characters, spaces at 5, 10, ...
    QString spaceAt129 = QString(128, QLatin1Char('b')) + QStringLiteral(" tail of the note");
    QString noSpace(150, QLatin1Char('c'));
    struct Case {
        QString note;
        QString line1;
        QString line2;
    };
    const Case cases[] = {
        {a127, a127, {}},
        {QString(128, QLatin1Char('x')), QString(128, QLatin1Char('x')), {}},
        {QString(128, QLatin1Char('d')) + QLatin1Char(' '), QString(128, QLatin1Char('d')), QStringLiteral(" ")},
        {spaceAt129, QString(128, QLatin1Char('b')), QStringLiteral(" tail of the note")},
        // Character 129 is not a space: the break follows the last space
        // among the first 128 (character 125).
        {words, words.left(125), words.mid(125)},
        {noSpace, {}, noSpace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note.size());
        const auto [line1, line2] = print::SplitDiaryNote(c.note);
        EXPECT_EQ(line1, c.line1);
        EXPECT_EQ(line2, c.line2);
    }

    // On the page: one line at the row line - 14 (300) / - 20 (360); two at
    // - 15 and - 46 (300) / - 20 and - 52 (360). 3 March 2003 is a Monday:
    // row 1 of a month starting on a Saturday (F = 5) is day 3's row F + 2.
    for (const auto& [layout, dpi, rowLine, one, first, second] :
         {std::tuple{&print::ViewDiary, 300, -100 - 217 - 63 * 7, 14, 15, 46},
          std::tuple{&print::ViewDiary360, 360, -100 - 244 - 70 * 7, 20, 20, 52}}) {
        ReportInput in = inputFor(2003, 3, dpi);
        in.diaryNotes[2] = a127;
        in.diaryNotes[3] = spaceAt129;
        const auto texts = ItemsOf<TextItem>(draw(layout, in));
        EXPECT_EQ(FindText(texts, a127)->y, rowLine - one);
        const int h = dpi == 360 ? 70 : 63;
        EXPECT_EQ(FindText(texts, QString(128, QLatin1Char('b')))->y, rowLine - h - first);
        EXPECT_EQ(FindText(texts, QStringLiteral(" tail of the note"))->y, rowLine - h - second);
    }
}

TEST(PlannerPage, NovemberForThreeMonthsRunsIntoTheNextYear)
{
    ReportInput in = inputFor(2003, 11);
    in.plannerMonths = 3;
    in.plannerColour = print::ReportColourNamed(QStringLiteral("teal")).value();
    const auto page = draw(&print::ViewPlanner, in);
    const auto texts = ItemsOf<TextItem>(page);
    const char* headers[] = {"NOV", "DEC", "JAN"};
    for (int k = 0; k < 3; ++k) {
        const TextItem* h = FindText(texts, headers[k]);
        ASSERT_NE(h, nullptr) << headers[k];
        EXPECT_EQ(h->x, 100 + k * 600 + 300 + 30);
        EXPECT_EQ(h->y, -276);
    }
    EXPECT_NE(FindText(texts, "Planner 2003 - 2004"), nullptr);
    EXPECT_EQ(print::PlannerTitle(2003, 1, 12), "Planner 2003");
    EXPECT_EQ(print::PlannerTitle(2003, 2, 12), "Planner 2003 - 2004");
    EXPECT_EQ(print::PlannerTitle(2003, 9, 4), "Planner 2003"); // September to December

    // 1 January 2004 is a Thursday (F = 3): third column, row 4.
    std::vector<TextItem> ones;
    for (const TextItem& t : texts)
        if (t.text == "1")
            ones.push_back(t);
    ASSERT_EQ(ones.size(), 3u);
    EXPECT_EQ(ones[2].x, 100 + 2 * 600 + 90);
    EXPECT_EQ(ones[2].y, -100 - 226 - 63 * 3 - 31);
    EXPECT_EQ(ones[2].font.pointSize, 8);
    EXPECT_EQ(ones[2].font.colour, print::Colour::fromRgb(0x008080));
    EXPECT_EQ(ones[2].font.pixelsPerInch, 300);
    // November starts on a Saturday (five hatched boxes), December on a
    // Monday (none), January on a Thursday (three); each has trailing rows.
    EXPECT_EQ(hatches(page).size(), 5u + 0u + 3u + 3u);
}

TEST(PlannerPage, ColumnWidthAndDaySizeFollowTheNumberOfMonths)
{
    struct Case {
        int months;
        int width;
        int points;
    };
    const Case cases[] = {{1, 1800, 8}, {4, 450, 8}, {5, 360, 7}, {8, 225, 7}, {9, 200, 6}, {12, 150, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.months);
        EXPECT_EQ(print::PlannerColumnWidth(c.months), c.width);
        ReportInput in = inputFor(2003, 1);
        in.plannerMonths = c.months;
        const auto page = draw(&print::ViewPlanner, in);
        // Vertical lines: L, L + 85, one per month, L + 1975.
        std::vector<int> verticals;
        for (const LineItem& l : ItemsOf<LineItem>(page))
            if (l.x1 == l.x2)
                verticals.push_back(l.x1);
        ASSERT_EQ(verticals.size(), static_cast<std::size_t>(c.months + 3));
        EXPECT_EQ(verticals[2], 100 + 85 + c.width);
        EXPECT_EQ(verticals.back(), 100 + 1975);
        const auto texts = ItemsOf<TextItem>(page);
        const TextItem* day = FindText(texts, "15");
        ASSERT_NE(day, nullptr);
        EXPECT_EQ(day->font.pointSize, c.points);
        EXPECT_EQ(day->font.colour, kRed); // the colour list starts on red
    }
}

TEST(DiaryPlannerPages, The360VariantsUseTheirRowsShadingAndLabels)
{
    struct Case {
        Layout layout;
        int ppi;
        int h;
        int gridTop;
        int shadeTop;
        print::Colour sunday;
        int labelX;
        int secondLabelY; // "Tu" of the first week
        int eighthLabelY; // "Mo" of the second week
        int titleY;
    };
    const Case cases[] = {
        {&print::ViewDiary, 360, 63, -270, -647, kSilver, 110, -338 - 64, -338 - 1 - 441, -125},
        {&print::ViewPlanner, 300, 63, -270, -647, kSilver, 114, -342 - 64, -342 - 1 - 441, -125},
        {&print::ViewDiary360, 360, 70, -290, -709, kGrey, 110, -370 - 70, -370 - 7 * 70, -100},
        {&print::ViewPlanner360, 360, 70, -290, -709, kGrey, 114, -370 - 70, -370 - 7 * 70, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gridTop + c.labelX);
        const auto page = draw(c.layout, inputFor(2003, 9, c.ppi));
        // 39 lines, the five under the Sundays three times over.
        std::vector<LineItem> horizontals;
        for (const LineItem& l : ItemsOf<LineItem>(page))
            if (l.y1 == l.y2)
                horizontals.push_back(l);
        ASSERT_EQ(horizontals.size(), 39u + 10u);
        EXPECT_EQ(horizontals.front().y1, c.gridTop);
        EXPECT_EQ(horizontals.back().y1, c.gridTop - 38 * c.h);
        EXPECT_EQ(horizontals[8].y1, c.gridTop - 8 * c.h - 1); // line 9, first stroke
        // Weekend bands: Saturday silver, Sunday in the variant's colour.
        std::vector<FillItem> shades;
        for (const FillItem& f : ItemsOf<FillItem>(page))
            if (f.brush.style == BrushStyle::Solid)
                shades.push_back(f);
        ASSERT_EQ(shades.size(), 10u);
        EXPECT_EQ(shades[0].rect, (print::PageRect{185, c.shadeTop - 1, 1985, c.shadeTop - c.h - 1}));
        EXPECT_EQ(shades[0].brush.colour, kSilver);
        EXPECT_EQ(shades[1].brush.colour, c.sunday);
        EXPECT_EQ(shades[9].rect.y2, c.shadeTop - 4 * 7 * c.h - 2 * c.h);

        std::vector<TextItem> labels;
        for (const TextItem& t : ItemsOf<TextItem>(page))
            if (t.x == c.labelX)
                labels.push_back(t);
        ASSERT_EQ(labels.size(), 37u);
        EXPECT_EQ(labels[1].text, "Tu");
        EXPECT_EQ(labels[1].y, c.secondLabelY);
        EXPECT_EQ(labels[7].text, "Mo");
        EXPECT_EQ(labels[7].y, c.eighthLabelY);
        EXPECT_EQ(labels[36].text, "Tu");
        EXPECT_EQ(labels[0].font.pixelsPerInch, c.ppi);
        EXPECT_EQ(labels[0].font.pointSize, 9);
        const auto texts = ItemsOf<TextItem>(page);
        EXPECT_EQ(texts.back().y, c.titleY);
    }
}

} // namespace
