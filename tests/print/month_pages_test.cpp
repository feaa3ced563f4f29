// The month pages with events or astronomy as recorded: the boxed calendar
// with its phase marks, the event list and the day table.

#include "report_page_reader.h"

#include "print/month_pages.h"
#include "print/report_gather.h"
#include "calendar/calendar_arith.h"
#include "events/subscriptions.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace reporttest;
using print::ImageItem;
using print::kBlack;
using print::kNavy;
using print::kRed;
using print::kSilver;
using print::kWhite;
using print::LineItem;
using print::PrintedPhase;
using print::ReportInput;
using print::TextItem;

using Layout = void (*)(print::TPreviewMetafileCanvas&, const ReportInput&);

// November 2003: the 1st is a Saturday, the 30th a Sunday; weeks start on
// Monday, so the 1st stands in row 0, column 5.
ReportInput novemberInput(int dpi = 300)
{
    ReportInput in;
    in.calendar = InputFor(2003, 11, 12, false, dpi);
    in.use24h = true;
    // Each kind's picture has its own size, so that a mark tells its kind.
    for (int k = 0; k < 4; ++k) {
        QImage picture(40 + k, 40 + k, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        in.phasePictures[static_cast<std::size_t>(k)] = picture;
    }
    return in;
}

print::RecordedPage draw(Layout layout, const ReportInput& in)
{
    return ComposePage([&](auto& c) { layout(c, in); });
}

std::vector<TextItem> textsAt(const std::vector<TextItem>& texts, int x, int y)
{
    std::vector<TextItem> found;
    for (const TextItem& t : texts)
        if (t.x == x && t.y == y)
            found.push_back(t);
    return found;
}

TEST(MonthPages, FivePhasesWithTwoFullMoonsAreBothMarked)
{
    ReportInput in = novemberInput();
    // Full moon on the 1st and the 30th; a phase of a day the month lacks
    // (the 31st would be a silver cell of the next month's row) is not marked.
    in.monthPhases = {{2, 1, 4, 25}, {3, 9, 1, 14}, {0, 17, 4, 15}, {1, 23, 22, 59}, {2, 30, 17, 16}};
    for (const auto& [layout, gridTop, rowHeight, labelDrop, pictureDrop] :
         {std::tuple{&print::OneMonthWithEvents, -370, 215, 162, 205},
          std::tuple{&print::OneMonthWithAstro, -360, 170, 117, 160}}) {
        const auto page = draw(layout, in);
        const auto texts = ItemsOf<TextItem>(page);
        const auto images = ItemsOf<ImageItem>(page);
        ASSERT_EQ(images.size(), 5u);
        struct Mark {
            const char* label;
            int row;
            int column;
            int pictureSize;
        };
        const Mark marks[] = {{"04:25", 0, 5, 42}, {"01:14", 1, 6, 43}, {"04:15", 3, 0, 40},
                              {"22:59", 3, 6, 41}, {"17:16", 4, 6, 42}};
        for (std::size_t i = 0; i < std::size(marks); ++i) {
            const Mark& m = marks[i];
            SCOPED_TRACE(m.label);
            const int x = 100 + 15 + m.column * 272;
            const int rowTop = gridTop - m.row * rowHeight;
            const TextItem* label = FindText(texts, m.label);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->x, x + 65);
            EXPECT_EQ(label->y, rowTop - labelDrop);
            EXPECT_EQ(label->font.pointSize, 8);
            EXPECT_EQ(label->font.colour, kNavy);
            // The picture's lower edge on the picture line, rising by its height.
            const print::PageRect expected{x, rowTop - pictureDrop + m.pictureSize, x + m.pictureSize,
                                           rowTop - pictureDrop};
            EXPECT_EQ(images[i].rect, expected);
        }
    }
    // The View pages mark nothing.
    const auto view = draw(&print::OneMonthWithEventsAndView, in);
    EXPECT_EQ(FindText(ItemsOf<TextItem>(view), "04:25"), nullptr);
    EXPECT_EQ(ItemsOf<ImageItem>(view).size(), 0u); // no month picture in this input either
}

TEST(MonthPages, PhaseCarriedPastMidnightByDaylightSavingStaysInItsDay)
{
    // 23:30 standard time on 31 July 2003 with the European rule in force
    // is 00:30 on the clock; the mark stays in the box of the 31st.
    OzMoonPhasesResult standard{};
    standard.count = 2;
    standard.phases[0] = {2, 13, 7, 2003, 19, 21, "19:21"};
    standard.phases[1] = {0, 31, 7, 2003, 23, 30, "23:30"};
    worldtime::DSTRule rule;
    rule.present = true;
    rule.startDay = 0, rule.startWeekday = 6, rule.startMonth = 3;
    rule.endDay = 0, rule.endWeekday = 6, rule.endMonth = 10;
    const std::vector<PrintedPhase> phases = print::PrintedPhasesOf(standard, rule, worldtime::DaylightMode::Automatic);
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_EQ(phases[0], (PrintedPhase{2, 13, 20, 21}));
    EXPECT_EQ(phases[1], (PrintedPhase{0, 31, 0, 30}));
    // Without daylight saving (mode 2) nothing moves.
    EXPECT_EQ(print::PrintedPhasesOf(standard, rule, worldtime::DaylightMode::None)[1], (PrintedPhase{0, 31, 23, 30}));

    ReportInput in = novemberInput();
    in.calendar = InputFor(2003, 7, 1);
    in.monthPhases = phases;
    const auto texts = ItemsOf<TextItem>(draw(&print::OneMonthWithEvents, in));
    // 31 July 2003 is a Thursday in the fifth row (the 1st is a Tuesday).
    const TextItem* label = FindText(texts, "00:30");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x, 100 + 15 + 3 * 272 + 65);
    EXPECT_EQ(label->y, -370 - 4 * 215 - 162);
}

TEST(MonthPages, PhaseLabelsFollowTheClockSetting)
{
    struct Case {
        int hour;
        int minute;
        bool use24h;
        const char* text;
    };
    const Case cases[] = {{20, 15, false, "08:15 pm"}, {20, 15, true, "20:15"}, {0, 5, false, "12:05 am"},
                          {12, 0, false, "12:00 pm"}, {9, 7, false, "09:07 am"}, {0, 5, true, "00:05"}};
    for (const Case& c : cases)
        EXPECT_EQ(print::PrintedPhaseTime(c.hour, c.minute, c.use24h), c.text);
}

TEST(MonthPages, EachVariantHasItsGridLinesHeadingsAndPicture)
{
    struct Case {
        Layout layout;
        int gridTop;
        int rowHeight;
        int lineLength;
        print::Colour lineColour;
        int strokes;
        int pictureRight; // 0: no picture
        int headingY;
        int dayPoints;
    };
    const Case cases[] = {
        {&print::OneMonthWithEvents, -370, 215, 1905, kBlack, 1, 0, -270, 14},
        {&print::OneMonthWithEventsAndView, -370, 215, 1905, kWhite, 3, 2005, -270, 14},
        {&print::OneMonthWithAstro, -360, 170, 1907, kBlack, 1, 0, -260, 12},
        {&print::OneMonthWithAstroView, -360, 170, 1905, kWhite, 3, 2006, -260, 12},
    };
    ReportInput in = novemberInput();
    in.calendar.monthPicture = QImage(8, 6, QImage::Format_RGB32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gridTop + c.pictureRight);
        const auto page = draw(c.layout, in);
        const auto lines = ItemsOf<LineItem>(page);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(15 * c.strokes));
        const int gridBottom = c.gridTop - 6 * c.rowHeight;
        for (const LineItem& l : lines)
            ASSERT_EQ(l.pen.colour, c.lineColour);
        // The first horizontal line (its middle stroke) and the last vertical one.
        const LineItem& top = lines[static_cast<std::size_t>(c.strokes / 2)];
        EXPECT_EQ(top, (LineItem{100, c.gridTop, 100 + c.lineLength, c.gridTop, {c.lineColour, 1}}));
        const LineItem& right = lines[lines.size() - 1 - static_cast<std::size_t>(c.strokes / 2)];
        EXPECT_EQ(right, (LineItem{100 + 1904, c.gridTop, 100 + 1904, gridBottom, {c.lineColour, 1}}));
        const auto images = ItemsOf<ImageItem>(page);
        if (c.pictureRight) {
            ASSERT_EQ(images.size(), 1u);
            EXPECT_EQ(images[0].rect, (print::PageRect{100, c.gridTop, c.pictureRight, gridBottom}));
            EXPECT_TRUE(std::holds_alternative<ImageItem>(page.items.front())) << "the picture lies under everything";
        } else {
            EXPECT_TRUE(images.empty());
        }
        const auto texts = ItemsOf<TextItem>(page);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0].text, "November 2003");
        EXPECT_EQ(texts[0].y, -65);
        EXPECT_EQ(texts[0].font.pointSize, 36);
        EXPECT_TRUE(texts[0].font.bold && texts[0].font.italic);
        const auto headings = textsAt(texts, 100 + 20 + 6 * 272, c.headingY);
        ASSERT_EQ(headings.size(), 1u);
        EXPECT_EQ(headings[0].text, "Su");
        EXPECT_EQ(headings[0].font.colour, kNavy);
        const auto day = textsAt(texts, 100 + 15 + 2 * 272, c.gridTop - c.rowHeight); // Wednesday the 5th
        ASSERT_FALSE(day.empty());
        EXPECT_EQ(day[0].text, "5");
        EXPECT_EQ(day[0].font.pointSize, c.dayPoints);
    }
}

TEST(MonthPages, DayNumbersTakeEachVariantsColours)
{
    // November 2003 has five leading cells: day d is cell d + 4. The
    // Calendar tab marks the selected day white and today navy.
    struct Case {
        Layout layout;
        int gridTop;
        int rowHeight;
        print::Colour selected, today, weekday, weekendSelected, otherMonth, otherMonthWeekend;
    };
    const Case cases[] = {
        {&print::OneMonthWithEvents, -370, 215, kBlack, kBlack, kBlack, kRed, kSilver, kSilver},
        {&print::OneMonthWithAstro, -360, 170, kBlack, kBlack, kBlack, kRed, kSilver, kSilver},
        {&print::OneMonthWithEventsAndView, -370, 215, kWhite, kNavy, kWhite, kRed, kSilver, kSilver},
        {&print::OneMonthWithAstroView, -360, 170, kWhite, kWhite, kWhite, kRed, kSilver, kSilver},
    };
    ReportInput in = novemberInput();
    auto& cells = in.calendar.monthGrid.cells;
    cells[16].colour = calendar::CellColour::White; // Wednesday 12th
    cells[17].colour = calendar::CellColour::Navy;  // Thursday 13th
    cells[15].colour = calendar::CellColour::Black; // Tuesday 11th
    cells[19].colour = calendar::CellColour::White; // Saturday 15th
    ASSERT_EQ(cells[37].colour, calendar::CellColour::Silver); // 3 December
    ASSERT_EQ(cells[40].colour, calendar::CellColour::Silver); // Saturday 6 December
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gridTop + c.selected.rgb());
        const auto texts = ItemsOf<TextItem>(draw(c.layout, in));
        const auto colourAt = [&](int cell) {
            const auto found = textsAt(texts, 100 + 15 + (cell % 7) * 272, c.gridTop - (cell / 7) * c.rowHeight);
            return found.empty() ? print::Colour{1, 2, 3} : found[0].font.colour;
        };
        EXPECT_EQ(colourAt(16), c.selected);
        EXPECT_EQ(colourAt(17), c.today);
        EXPECT_EQ(colourAt(15), c.weekday);
        EXPECT_EQ(colourAt(19), c.weekendSelected);
        EXPECT_EQ(colourAt(37), c.otherMonth);
        EXPECT_EQ(colourAt(40), c.otherMonthWeekend);
    }
}

TEST(MonthPages, EventListInTwoColumnsWithOtherYearsMarked)
{
    ReportInput in = novemberInput();
    in.schemeName = QStringLiteral("Great Britain");
    for (int i = 0; i < 26; ++i)
        in.events[static_cast<std::size_t>(i)] = {QStringLiteral("Event %1").arg(i + 1), QStringLiteral("Mon"),
                                                  calendar::TwoDigits(i + 1), QStringLiteral("Mar")};
    in.events[26] = {QStringLiteral("Concert"), QStringLiteral("N/A"), QStringLiteral(">>"), QStringLiteral("2005")};
    for (const auto& [layout, dpi, listStart, step, schemeY] :
         {std::tuple{&print::OneMonthWithEvents, 300, -1780, 36, -1700},
          std::tuple{&print::OneMonthWithEventsAndView, 360, -1775, 45, -1690}}) {
        in.calendar.dpi = dpi;
        const auto page = draw(layout, in);
        const auto texts = ItemsOf<TextItem>(page);
        const TextItem* scheme = FindText(texts, "Scheme: Great Britain");
        ASSERT_NE(scheme, nullptr);
        EXPECT_EQ(scheme->y, schemeY);
        EXPECT_EQ(scheme->font.pointSize, 11);
        int width = 0;
        ComposePage([&](print::TPreviewMetafileCanvas& c) {
            c.font = scheme->font;
            width = c.TextWidth(scheme->text);
        });
        EXPECT_EQ(scheme->x, (2060 - width) / 2);

        const auto line = [&](int x, int y) {
            QStringList parts;
            for (const TextItem& t : textsAt(texts, x, y))
                parts << t.text;
            return parts.join('|');
        };
        EXPECT_EQ(line(100, listStart), "Mon");
        EXPECT_EQ(line(213, listStart), "01");
        EXPECT_EQ(line(275, listStart), "Mar");
        EXPECT_EQ(line(385, listStart), "Event 1");
        EXPECT_EQ(line(385, listStart - 24 * step), "Event 25");
        // The 26th entry heads the second column at the first entry's height.
        EXPECT_EQ(line(1385, listStart), "Event 26");
        EXPECT_EQ(line(1100, listStart), "Mon");
        // A one-off event of another year: "N/A" and ">" + its year in the day column.
        EXPECT_EQ(line(1100, listStart - step), "N/A");
        EXPECT_EQ(line(1213, listStart - step), ">2005");
        EXPECT_EQ(line(1275, listStart - step), "");
        EXPECT_EQ(line(1385, listStart - step), "Concert");
        const TextItem* entry = FindText(texts, "Concert");
        EXPECT_EQ(entry->font.colour, kNavy);
        EXPECT_EQ(entry->font.pointSize, 9);
        // Empty entries print nothing.
        EXPECT_EQ(line(1100, listStart - 2 * step), "");
    }
}

TEST(MonthPages, AstronomyTableHasOneLinePerDayOfTheMonth)
{
    // February 2003: 28 lines; the 29th position stays empty.
    ReportInput in = novemberInput();
    in.calendar = InputFor(2003, 2, 1);
    in.placeText = QStringLiteral("London, England [51.51° N, 0.13° W], TZ: +00.00, DST: Inactive");
    for (int d = 1; d <= 28; ++d)
        in.astroDays.push_back({QStringLiteral("07:%1  12:14  17:05").arg(d, 2, 10, QLatin1Char('0')),
                                QStringLiteral("Rise: 08:00"), d / 28.0});
    for (const auto& [dpi, lineStep] : {std::pair{300, 38}, std::pair{360, 45}}) {
        in.calendar.dpi = dpi;
        const int step = lineStep;
        const auto texts = ItemsOf<TextItem>(draw(&print::OneMonthWithAstro, in));
        const TextItem* place = FindText(texts, in.placeText);
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->y, -1415);
        const int top = -1505;
        const auto line = [&](int d) {
            QStringList parts;
            for (const TextItem& t : texts)
                if (t.y == top - (d - 1) * step && t.x >= 100 && t.font.pointSize <= 10)
                    parts << QString::number(t.x) + ":" + t.text;
            return parts.join('|');
        };
        EXPECT_EQ(line(1), "100:Sat|215:01|285:Feb|385:2003 - |545:07:01  12:14  17:05|1220:Rise: 08:00|1865:  4%");
        EXPECT_EQ(line(28), "100:Fri|215:28|285:Feb|385:2003 - |545:07:28  12:14  17:05|1220:Rise: 08:00|1865:100%");
        EXPECT_EQ(line(29), "");
        EXPECT_EQ(FindText(texts, "01")->font.colour, kNavy);
        EXPECT_EQ(FindText(texts, "02")->font.colour, kBlack);
        EXPECT_EQ(FindText(texts, "02")->font.pointSize, 10);
    }
}

TEST(MonthPages, MoonTimesShrinkOnlyWhenTheyWouldRunIntoTheFraction)
{
    ReportInput in = novemberInput();
    const QString longText = QStringLiteral("Transit: 02:53, Set: 11:51, Rise: 18:47 and a good deal more text");
    in.astroDays = {{QStringLiteral("07:00  12:00  17:00"), QStringLiteral("Rise: 1"), 0.5}};
    auto texts = ItemsOf<TextItem>(draw(&print::OneMonthWithAstro, in));
    EXPECT_EQ(FindText(texts, "Rise: 1")->font.pointSize, 10);

    in.astroDays.push_back({QStringLiteral("07:00  12:00  17:00"), longText, 0.5});
    texts = ItemsOf<TextItem>(draw(&print::OneMonthWithAstro, in));
    const TextItem* moon = FindText(texts, longText);
    ASSERT_NE(moon, nullptr);
    EXPECT_LT(moon->font.pointSize, 10);
    // The whole column takes the one size.
    EXPECT_EQ(FindText(texts, "Rise: 1")->font.pointSize, moon->font.pointSize);
    if (moon->font.pointSize > 6) {
        int width = 0;
        ComposePage([&](print::TPreviewMetafileCanvas& c) {
            c.font = moon->font;
            width = c.TextWidth(longText);
        });
        EXPECT_LE(moon->x + width, 100 + 1765);
    }
}

TEST(MonthPages, FractionRoundsHalvesToEvenInThreeCharacters)
{
    const std::pair<double, const char*> cases[] = {{0.0, "  0%"},   {0.005, "  0%"}, {0.015, "  2%"},
                                                    {0.025, "  2%"}, {0.484, " 48%"}, {0.999, "100%"},
                                                    {1.0, "100%"}};
    for (const auto& [fraction, text] : cases)
        EXPECT_EQ(print::MoonFractionColumn(fraction), text) << fraction;
}

} // namespace

namespace {

events::SubscribedOccurrence meeting(int day, QString name)
{
    events::SubscribedOccurrence o{};
    o.date = QDate(2003, 11, day);
    o.time = QTime(9, 30);
    o.name = std::move(name);
    o.calendar = QStringLiteral("Work");
    o.colour = QColor(Qt::red);
    return o;
}

} // namespace

TEST(MonthPages, SubscribedLinesTakeTheFreeRowsAndNeverMore)
{
    const print::EventTableLine own{QStringLiteral("Guy Fawkes Night"), QStringLiteral("Wed"), QStringLiteral("05"),
                                    QStringLiteral("Nov")};
    const std::vector<events::SubscribedOccurrence> three = {meeting(3, "Standup"), meeting(10, "Review"),
                                                             meeting(17, "Retro")};
    struct Case {
        const char* what;
        int ownRows;
        std::vector<events::SubscribedOccurrence> items;
        std::vector<std::pair<int, QString>> expected; // row, name
    };
    const Case cases[] = {
        {"after the scheme's rows", 2, three,
         {{2, "Standup (Work, 09:30)"}, {3, "Review (Work, 09:30)"}, {4, "Retro (Work, 09:30)"}, {5, ""}}},
        {"the last free row counts the rest", 48, three, {{47, "Guy Fawkes Night"}, {48, "Standup (Work, 09:30)"},
                                                          {49, "... and 2 more"}}},
        {"exactly as many as the free rows", 47, three, {{47, "Standup (Work, 09:30)"}, {49, "Retro (Work, 09:30)"}}},
        {"no free row", 50, three, {{49, "Guy Fawkes Night"}}},
    };
    for (const Case& c : cases) {
        std::array<print::EventTableLine, print::kEventTableLines> table{};
        for (int i = 0; i < c.ownRows; ++i)
            table[static_cast<std::size_t>(i)] = own;
        print::AddSubscribedLines(table, c.items, true);
        for (const auto& [row, name] : c.expected)
            EXPECT_EQ(table[static_cast<std::size_t>(row)].name, name) << c.what << ", row " << row;
    }
    std::array<print::EventTableLine, print::kEventTableLines> table{};
    print::AddSubscribedLines(table, three, false);
    EXPECT_EQ(table[0], (print::EventTableLine{QStringLiteral("Standup (Work, 9:30 am)"), QStringLiteral("Mon"),
                                               QStringLiteral("03"), QStringLiteral("Nov")}));
}

TEST(MonthPages, ALongEventNameIsCutBeforeTheNextColumn)
{
    ReportInput in = novemberInput();
    const QString longName = QStringLiteral("Quarterly planning with the whole department and every guest ")
                                 .repeated(4);
    in.events[0] = {longName, QStringLiteral("Mon"), QStringLiteral("03"), QStringLiteral("Nov")};
    in.events[1] = {QStringLiteral("Short"), QStringLiteral("Tue"), QStringLiteral("04"), QStringLiteral("Nov")};
    const auto texts = ItemsOf<TextItem>(draw(&print::OneMonthWithEvents, in));
    const TextItem* cut = nullptr;
    for (const TextItem& t : texts)
        if (t.text.startsWith(QLatin1String("Quarterly")))
            cut = &t;
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(cut->text.endsWith(QLatin1String("..."))) << cut->text.toStdString();
    int width = 0;
    ComposePage([&](print::TPreviewMetafileCanvas& c) {
        c.font = cut->font;
        width = c.TextWidth(cut->text);
    });
    // The second column's weekday starts 1000 to the right of the first's.
    EXPECT_LE(cut->x + width, 100 + 1000);
    EXPECT_NE(FindText(texts, "Short"), nullptr);
}
