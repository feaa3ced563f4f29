// The Calendar page's selected date: the sun line's forms, which form a
// refresh shows, the month picture, the statistics with and without the
// astronomy module, the grid clicks and the diary headings.

#include "app/selected_date.h"

#include "worldtime/home_sky.h"
#include "astro/sun_lines.h"
#include "day_fixture.h"
#include "events/event_book.h"
#include "events/event_schemes.h"
#include "platform/program_folder.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using app::SunLineKind;
using app::SunLineModifier;
using platform::CivilDate;

namespace {

const QChar kDeg(0xB0);

// Fixed sun times for the sun-line tests. The azimuths round to 128 (SE) and 232 (SW), and the
// note is copied unchanged into the Alt form. The status is left at its default; the constant-day
// test sets it.
astro::SunDayTimes normalDay()
{
    astro::SunDayTimes d;
    d.riseHour = 7, d.riseMinute = 58;
    d.transitHour = 12, d.transitMinute = 3;
    d.setHour = 16, d.setMinute = 9;
    d.riseAzimuth = 128.4;
    d.setAzimuth = 231.6;
    d.note = QStringLiteral("(Day length 8h 11m)");
    return d;
}

// Builds the "now" passed to refresh, at noon unless a time is given.
QDateTime at(int y, int m, int d, int hh = 12, int mm = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mm));
}

} // namespace

TEST(CalendarSunLine, EachModifierHasItsForm)
{
    const astro::SunDayTimes day = normalDay();
    struct Case {
        SunLineModifier modifier;
        bool use24h;
        double twilightHours;
        QString line;
    };
    const Case cases[] = {
        {SunLineModifier::Shift, true, 0, "Sunrise: 07:58, Transit: 12:03, Sunset: 16:09"},
        {SunLineModifier::Shift, false, 0, "Sunrise: 7:58 am, Transit: 12:03 pm, Sunset: 4:09 pm"},
        {SunLineModifier::Ctrl, true, 0,
         QString("Rise: 07:58 (128%1 SE), Set: 16:09 (232%1 SW)").arg(kDeg)},
        {SunLineModifier::Alt, true, 0, "Rise: 07:58, (Day length 8h 11m), Set: 16:09"},
        {SunLineModifier::None, true, 0, "Rise: 07:58, Set: 16:09, Twilight: N/A"},
        {SunLineModifier::None, true, 0.5, "Rise: 07:58, Set: 16:09, Twilight: 07:28, 16:39"},
        {SunLineModifier::None, false, 38.0 / 60, "Rise: 7:58 am, Set: 4:09 pm, Twilight: 7:20 am, 4:47 pm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(app::CalendarSunLine(day, c.modifier, c.twilightHours, c.use24h), c.line);
    }
}

TEST(CalendarSunLine, AzimuthsAreRoundedInThreeCharacters)
{
    astro::SunDayTimes day = normalDay();
    day.riseAzimuth = 5.4;
    day.setAzimuth = 354.6; // rounds to 355, still north
    // 5.4 rounds to 5 and is padded with two spaces to fill three characters. Both 5 and 355 fall
    // in the north sector.
    EXPECT_EQ(app::CalendarSunLine(day, SunLineModifier::Ctrl, 0, true),
              QString("Rise: 07:58 (  5%1 N), Set: 16:09 (355%1 N)").arg(kDeg));
    day.riseAzimuth = 45.5; // halves go to the even neighbour
    EXPECT_TRUE(app::CalendarSunLine(day, SunLineModifier::Ctrl, 0, true).startsWith(QString("Rise: 07:58 ( 46%1 NE)").arg(kDeg)));
}

// A status of 1 replaces the whole line with the above/below message, whatever the modifier or
// twilight.
TEST(CalendarSunLine, ConstantDayOrNightReadsTheSameForEveryModifier)
{
    astro::SunDayTimes day = normalDay();
    day.status = 1;
    for (bool above : {true, false}) {
        day.above = above;
        for (SunLineModifier m :
             {SunLineModifier::None, SunLineModifier::Shift, SunLineModifier::Ctrl, SunLineModifier::Alt}) {
            EXPECT_EQ(app::CalendarSunLine(day, m, 0.5, true),
                      above ? "Sun constantly above horizon!" : "Sun constantly below horizon!");
        }
    }
}

// Only the twilight ending is checked, because the Rise/Set part is the usual None form. Each
// bound is the rise less the twilight or the set plus it. 00:20 less 30 minutes falls before
// midnight and reads N/A. 23:39 plus 20 minutes is 23:59 and still shows.
TEST(CalendarSunLine, TwilightBoundsOutsideTheDayReadNotAvailable)
{
    struct Case {
        int riseHour, riseMinute, setHour, setMinute;
        double twilightHours;
        QString twilight;
    };
    const Case cases[] = {
        // A start ten minutes before midnight is yesterday's, not "00:10".
        {0, 20, 22, 0, 0.5, "Twilight: N/A, 22:30"},
        {1, 0, 23, 0, 1.0, "Twilight: 00:00, N/A"},          // the end at midnight
        {2, 0, 23, 39, 20.0 / 60, "Twilight: 01:40, 23:59"},
        {2, 0, 23, 39, 20.9999 / 60, "Twilight: 01:39, N/A"}, // 23:59.9999 carries into hour 24
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twilight.toStdString());
        astro::SunDayTimes day = normalDay();
        day.riseHour = c.riseHour, day.riseMinute = c.riseMinute;
        day.setHour = c.setHour, day.setMinute = c.setMinute;
        EXPECT_TRUE(app::CalendarSunLine(day, SunLineModifier::None, c.twilightHours, true).endsWith(c.twilight));
    }
}

// OZ_NO_EVENT_HOUR in the set hour marks a missing sunset. Only that part reads N/A; the rise and
// transit still show.
TEST(CalendarSunLine, AMissingEventReadsNotAvailable)
{
    astro::SunDayTimes day = normalDay();
    day.setHour = OZ_NO_EVENT_HOUR;
    EXPECT_EQ(app::CalendarSunLine(day, SunLineModifier::Shift, 0, true),
              "Sunrise: 07:58, Transit: 12:03, Sunset: N/A");
}

// Tick is chosen only for the reference date, not picked from the grid, without the countdown
// option. Countdown needs the option and the reference date, and the grid does not matter then.
// Every other case is Modifier.
TEST(SunLineChoice, FollowsTheCountdownTheReferenceAndTheGrid)
{
    struct Case {
        bool countdown, isReference, fromGrid;
        SunLineKind kind;
    };
    const Case cases[] = {
        {false, true, false, SunLineKind::Tick},      {false, false, false, SunLineKind::Modifier},
        {false, true, true, SunLineKind::Modifier},   {true, true, false, SunLineKind::Countdown},
        {true, true, true, SunLineKind::Countdown},   {true, false, false, SunLineKind::Modifier},
        {true, false, true, SunLineKind::Modifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.countdown << c.isReference << c.fromGrid);
        EXPECT_EQ(app::ChooseSunLine(c.countdown, c.isReference, c.fromGrid), c.kind);
    }
}

// Walks every whole minute of the day and checks that the countdown's minute part stays below 60.
TEST(SunCountdown, NeverShowsSixtyMinutes)
{
    const astro::SunDayTimes day = normalDay();
    // "mins?" matches both "min" and "mins", and the captured group is the minute count.
    static const QRegularExpression minutes(QStringLiteral(" (\\d+) mins? "));
    for (int minute = 0; minute < 24 * 60; ++minute) {
        // DayFraction takes the hour and the minute, here split from the minute of the day.
        const double now = astro::DayFraction(minute / 60, minute % 60);
        const QString line = astro::SunCountdownText(day, now, true);
        const QRegularExpressionMatch m = minutes.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        ASSERT_LT(m.captured(1).toInt(), 60) << line.toStdString();
    }
}

namespace {

// Each test gets a temporary program folder copied from the factory home. The event book reads
// scheme 1's event file in it, and the astronomy module must be loaded.
class SelectedDateTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(daytest::module().loaded());
        // copyTreeMissing reports success with an empty message, hence the comparison with an
        // empty QString.
        ASSERT_EQ(platform::copyTreeMissing(QStringLiteral(ORVANE_FACTORY_HOME), m_dir.path()), QString());
        m_book.setEventFile(events::SchemeEventPath(m_dir.path(), 1));
    }
    // Builds the state with the shared module, or with none when withModule is false, to test the
    // fallback paths.
    app::SelectedDate make(const worldtime::HomeSky& sky, app::DayPanelSettings s = {}, bool withModule = true)
    {
        return app::SelectedDate({m_dir.path(), withModule ? &daytest::module() : nullptr, &sky, &m_book}, s);
    }
    QTemporaryDir m_dir;
    events::EventBook m_book;
    // A northern and a southern home, so that the hemisphere-dependent picture choice can be
    // tested.
    const worldtime::HomeSky m_london{&daytest::module(), daytest::kLondon, worldtime::DaylightMode::Automatic};
    const worldtime::HomeSky m_sydney{&daytest::module(), daytest::kSydney, worldtime::DaylightMode::Automatic};
};

// A fixed reference date, so that the statistics do not follow the "now" passed to refresh.
app::DayPanelSettings reference(const CivilDate& d)
{
    app::DayPanelSettings s;
    s.use24h = true;
    s.chosenReference = d;
    return s;
}

} // namespace

// The picture reloads only on a month change. Going from February 2003 to February 2004 keeps it,
// because the month alone decides. January 31 2004 then reloads January.
TEST_F(SelectedDateTest, PictureIsLoadedOnlyWhenTheMonthChanges)
{
    app::SelectedDate state = make(m_london);
    struct Step {
        CivilDate date;
        bool reloaded;
        const char* file;
    };
    const Step steps[] = {
        {{2003, 1, 30}, true, "January.JPG"},  {{2003, 1, 31}, false, "January.JPG"},
        {{2003, 2, 1}, true, "February.JPG"},  {{2004, 2, 1}, false, "February.JPG"},
        {{2004, 1, 31}, true, "January.JPG"},
    };
    for (const Step& s : steps) {
        // The trace reads month times 100 plus day, so January 30 shows as 130.
        SCOPED_TRACE(s.date.month * 100 + s.date.day);
        state.setDate(s.date);
        const app::DayPanel p = state.refresh(at(2003, 6, 1));
        EXPECT_EQ(p.pictureReloaded, s.reloaded);
        EXPECT_TRUE(p.picturePath.endsWith(QStringLiteral("Seasons_Nature_01/") + s.file))
            << p.picturePath.toStdString();
        EXPECT_FALSE(p.pictureMissing);
        EXPECT_EQ(state.shownPictureMonth(), s.date.month);
    }
}

// With picture set 2 at Sydney, January's days select the July picture and July selects January's.
TEST_F(SelectedDateTest, SouthOfTheEquatorJanuaryShowsTheJulyPicture)
{
    app::DayPanelSettings s;
    s.pictureSet = 2;
    app::SelectedDate south = make(m_sydney, s);
    for (int day : {1, 15, 31}) {
        south.setDate({2003, 1, day});
        const app::DayPanel p = south.refresh(at(2003, 6, 1));
        EXPECT_TRUE(p.picturePath.endsWith("Seasons_Nature_02/July.JPG")) << p.picturePath.toStdString();
    }
    south.setDate({2003, 7, 4});
    EXPECT_TRUE(south.refresh(at(2003, 6, 1)).picturePath.endsWith("Seasons_Nature_02/January.JPG"));
}

// The module and the fallback must agree on every line, and daysFromModule tells which path
// produced the statistics. February 14 2002 is day 45, leaving 320 days of the year; February 4 is
// day 35, leaving 330. The count is negative when the selected date precedes the reference, while
// the other counts stay positive. 9 working days read as 1 week of five plus 4 days. The last two
// cases span a leap year and the whole picker range and check only the counts.
TEST_F(SelectedDateTest, StatisticsAreTheSameWithAndWithoutTheModule)
{
    struct Case {
        CivilDate reference, selected;
        int days;
        QString firstLine;
    };
    const Case cases[] = {
        {{2002, 2, 4}, {2002, 2, 14}, 10, "Days: 10, Weekends: 1, Working Days: 9 (1 Week, 4 Days), Day: 45-320"},
        {{2002, 2, 14}, {2002, 2, 4}, -10, "Days: -10, Weekends: 1, Working Days: 9 (1 Week, 4 Days), Day: 35-330"},
        {{2003, 6, 7}, {2003, 6, 7}, 0, "Days: 0, Weekends: 0, Working Days: 0 (0 Weeks, 0 Days), Day: 158-207"},
        {{2004, 1, 1}, {2004, 12, 31}, 365, {}},
        {{2150, 12, 31}, {1753, 1, 1}, -145365, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        app::SelectedDate withModule = make(m_london, reference(c.reference));
        app::SelectedDate without = make(m_london, reference(c.reference), false);
        withModule.setDate(c.selected);
        without.setDate(c.selected);
        const app::DayPanel a = withModule.refresh(at(2003, 6, 1));
        const app::DayPanel b = without.refresh(at(2003, 6, 1));
        EXPECT_TRUE(a.daysFromModule);
        EXPECT_FALSE(b.daysFromModule);
        EXPECT_EQ(a.statistics.days, c.days);
        EXPECT_EQ(b.statistics.days, c.days);
        EXPECT_EQ(a.statistics.firstLine, b.statistics.firstLine);
        EXPECT_EQ(a.statistics.secondLine, b.statistics.secondLine);
        if (!c.firstLine.isEmpty()) {
            EXPECT_EQ(a.statistics.firstLine, c.firstLine);
        }
    }
}

// Without a chosen reference the date of "now" is used, so June 11 against June 1 gives 10 days.
// StatisticsReference falls back to the given today only when statisticsFromToday is set.
TEST_F(SelectedDateTest, ReferenceIsTodayUnlessADateIsChosen)
{
    app::SelectedDate fromToday = make(m_london);
    fromToday.setDate({2003, 6, 11});
    const app::DayPanel p = fromToday.refresh(at(2003, 6, 1));
    EXPECT_EQ(p.reference, (CivilDate{2003, 6, 1}));
    EXPECT_EQ(p.statistics.days, 10);

    app::Settings settings;
    settings.calendar.statisticsFromToday = false;
    settings.calendar.statisticsDate = QDate(2003, 5, 1);
    EXPECT_EQ(app::StatisticsReference(settings, {2003, 6, 1}), (CivilDate{2003, 5, 1}));
    EXPECT_EQ(app::DayPanelSettingsOf(settings, 1).chosenReference, (CivilDate{2003, 5, 1}));
    settings.calendar.statisticsFromToday = true;
    EXPECT_EQ(app::StatisticsReference(settings, {2003, 6, 1}), (CivilDate{2003, 6, 1}));
    EXPECT_FALSE(app::DayPanelSettingsOf(settings, 1).chosenReference);
}

// One state is walked through the cases in order. returnToToday clears the grid pick, setDate
// moves off the reference, and a grid click sets the pick.
TEST_F(SelectedDateTest, SunLineFollowsTheReferenceTheGridAndTheModifier)
{
    const QDateTime now = at(2003, 6, 1, 10, 30);
    app::DayPanelSettings s;
    s.use24h = true;
    app::SelectedDate state = make(m_london, s);

    // Today, not picked from the grid: the tick's sunrise line of today.
    state.returnToToday({2003, 6, 1});
    app::DayPanel p = state.refresh(now, SunLineModifier::Shift);
    EXPECT_EQ(p.sunLineKind, SunLineKind::Tick);
    EXPECT_EQ(p.sunLine, astro::SunRiseSetText(*m_london.sunDay({2003, 6, 1}), true).full);

    // Another date: the modifier's form for that date.
    state.setDate({2003, 12, 21});
    p = state.refresh(now, SunLineModifier::Shift);
    EXPECT_EQ(p.sunLineKind, SunLineKind::Modifier);
    EXPECT_EQ(p.sunLine, app::CalendarSunLine(*m_london.sunDay({2003, 12, 21}), SunLineModifier::Shift, 0, true));
    // With no modifier the None form is shown, and at London on December 21 both twilight bounds
    // fall inside the day.
    p = state.refresh(now);
    EXPECT_TRUE(p.sunLine.contains(", Twilight: ")) << p.sunLine.toStdString();
    EXPECT_FALSE(p.sunLine.contains("N/A")) << p.sunLine.toStdString();

    // Today picked from the grid: the modifier's form as well.
    const calendar::MonthGrid grid = calendar::FillMonthGrid({2003, 6, 1}, {2003, 6, 1}, false);
    // Click cells are numbered from 1, while grid cells are indexed from 0, so selectedCell + 1
    // clicks the selected day.
    ASSERT_TRUE(state.clickCell(grid, grid.selectedCell + 1));
    p = state.refresh(now, SunLineModifier::Ctrl);
    EXPECT_EQ(p.sunLineKind, SunLineKind::Modifier);
    EXPECT_TRUE(p.pickedFromGrid);
    EXPECT_TRUE(p.sunLine.startsWith("Rise: ")) << p.sunLine.toStdString();
    EXPECT_TRUE(p.sunLine.contains(kDeg));

    // With the countdown option the reference date counts down from now.
    s.countdownSolarEvent = true;
    state.setSettings(s);
    p = state.refresh(now);
    EXPECT_EQ(p.sunLineKind, SunLineKind::Countdown);
    EXPECT_TRUE(p.sunLine.startsWith("The sun is at Transit in 2 hrs ")) << p.sunLine.toStdString();
}

// May 2003 starts on a Thursday. With Monday-first weeks, clicks 1 to 3 are April 28 to 30, click
// 4 is May 1 and click 34 is May 31. Clicks 35 to 42 complete the six weeks with June. A click
// outside the month returns false and leaves the date and the grid flag unchanged.
TEST_F(SelectedDateTest, AClickOnAnotherMonthsCellSelectsNothing)
{
    app::SelectedDate state = make(m_london);
    state.setDate({2003, 5, 15});
    const calendar::MonthGrid grid = state.refresh(at(2003, 6, 1)).grid;
    // May 2003, weeks from Monday: cells 1-3 are April, 35-42 June.
    for (int cell : {1, 3, 35, 42}) {
        EXPECT_FALSE(state.clickCell(grid, cell)) << cell;
        EXPECT_EQ(state.date(), (CivilDate{2003, 5, 15}));
        EXPECT_FALSE(state.pickedFromGrid());
    }
    EXPECT_TRUE(state.clickCell(grid, 4));
    EXPECT_EQ(state.date(), (CivilDate{2003, 5, 1}));
    EXPECT_TRUE(state.pickedFromGrid());
    EXPECT_TRUE(state.clickCell(grid, 34));
    EXPECT_EQ(state.date(), (CivilDate{2003, 5, 31}));
    state.returnToToday({2003, 6, 1});
    EXPECT_EQ(state.date(), (CivilDate{2003, 6, 1}));
    EXPECT_FALSE(state.pickedFromGrid());
}

// Dates are clamped to 1753-01-01 through 2150-12-31, and a day past the month's end drops to the
// month's last day. February 31 2003 becomes February 28.
TEST_F(SelectedDateTest, DatesStayWithinThePickersRange)
{
    app::SelectedDate state = make(m_london);
    const std::pair<CivilDate, CivilDate> cases[] = {
        {{2151, 1, 1}, {2150, 12, 31}}, {{1752, 12, 31}, {1753, 1, 1}}, {{2003, 2, 31}, {2003, 2, 28}},
        {{2150, 12, 31}, {2150, 12, 31}}, {{1753, 1, 1}, {1753, 1, 1}},
    };
    for (const auto& [given, kept] : cases) {
        state.setDate(given);
        EXPECT_EQ(state.date(), kept);
    }
    state.setDate({2150, 12, 31});
    const app::DayPanel last = state.refresh(at(2003, 6, 1));
    // The side panel's next month is still named, even though it lies beyond the clamped range.
    EXPECT_EQ(last.nextYear, 2151); // the side panel's next month past the last year
    EXPECT_EQ(last.miniTitle, "January 2151");
}

// May 5 2003 is a Monday, weekday 0 in Monday-first weeks. cells[3] is May 1, so today, May 5, is
// cell 7 counting from 0. By default the side panel shows the next month. The daylight-saving days
// are day numbers of 2003: March 30 is 31+28+30 = 89, and October 26 is 273+26 = 299.
TEST_F(SelectedDateTest, RefreshFillsGridSidePanelDaylightSavingAndDiary)
{
    app::DayPanelSettings s;
    app::SelectedDate state = make(m_london, s);
    state.setDate({2003, 5, 5});
    app::DayPanel p = state.refresh(at(2003, 5, 5));
    EXPECT_EQ(p.selectedWeekday, 0);
    EXPECT_EQ(p.headers.first(), "Mo");
    EXPECT_EQ(p.grid.cells[3].day, 1);
    EXPECT_EQ(p.grid.cells[3].month, 5);
    EXPECT_EQ(p.grid.todayCell, 7);
    EXPECT_EQ(p.miniTitle, "June 2003");
    EXPECT_EQ(p.dstDays, (worldtime::DSTDays{89, 299}));
    EXPECT_TRUE(p.monthChanged);
    EXPECT_EQ(p.diaryHeading, "Monday, 5 May 2003");
    EXPECT_EQ(p.weekHeadings.front(), "Monday, 5 May 2003");
    EXPECT_EQ(p.weekHeadings.back(), "Sunday, 11 May 2003");
    EXPECT_EQ(p.pickerText, "05 May 2003");
    EXPECT_TRUE(p.moonLine.startsWith("R: ") || p.moonLine.startsWith("S: ") || p.moonLine.startsWith("T: "))
        << p.moonLine.toStdString();

    state.setDate({2003, 5, 20});
    // Unlike the picture reload, monthChanged also fires on a change of year alone, from May 2003
    // to May 2004.
    EXPECT_FALSE(state.refresh(at(2003, 5, 5)).monthChanged);
    state.setDate({2004, 5, 20});
    EXPECT_TRUE(state.refresh(at(2003, 5, 5)).monthChanged);

    // A Sunday's week reaches back into the previous month; the side panel
    // shows the previous month with choice 1, weeks from Sunday.
    s.sundayFirst = true;
    s.miniCalendar = calendar::MiniCalendar::PreviousMonth;
    state.setSettings(s);
    state.setDate({2003, 6, 1});
    p = state.refresh(at(2003, 5, 5));
    EXPECT_EQ(p.grid.cells[7].day, 1);
    EXPECT_EQ(p.headers.first(), "Su");
    EXPECT_EQ(p.miniTitle, "May 2003");
    EXPECT_EQ(p.miniHeaders.first(), "Su");
    EXPECT_EQ(p.weekHeadings.front(), "Monday, 26 May 2003");
    EXPECT_EQ(p.weekHeadings.back(), "Sunday, 1 June 2003");
}

// showSaints adds the saint to the event line. The events loaded follow the selected date's year,
// so moving to 2004 gives the events of 2004.
TEST_F(SelectedDateTest, EventsOfTheSelectedYearGiveTheDaysLines)
{
    app::DayPanelSettings s;
    s.showSaints = true;
    app::SelectedDate state = make(m_london, s);
    state.setDate({2003, 12, 25});
    const app::DayPanel p = state.refresh(at(2003, 6, 1));
    ASSERT_TRUE(p.events);
    EXPECT_EQ(p.events->year, 2003);
    EXPECT_TRUE(p.eventLines.eventLine.startsWith("Event - ")) << p.eventLines.eventLine.toStdString();
    EXPECT_TRUE(p.eventLines.eventLine.contains("; Saint: ")) << p.eventLines.eventLine.toStdString();
    EXPECT_TRUE(p.eventLines.nextEventLine.startsWith("Next event in ")) << p.eventLines.nextEventLine.toStdString();

    state.setDate({2004, 1, 1});
    EXPECT_EQ(state.refresh(at(2003, 6, 1)).events->year, 2004);
}

// An unloaded library, no module and no event book leave the sun and moon lines empty and load no
// events. The statistics still come from the fallback: March 1 to June 1 2003 is 31+30+31 = 92
// days, so -92.
TEST_F(SelectedDateTest, WithoutTheModuleTheSunAndMoonLinesAreEmpty)
{
    astro::AstroLibrary unloaded;
    const worldtime::HomeSky sky(&unloaded, daytest::kLondon, worldtime::DaylightMode::Automatic);
    app::SelectedDate state({m_dir.path(), nullptr, &sky, nullptr}, {});
    state.setDate({2003, 3, 1});
    const app::DayPanel p = state.refresh(at(2003, 6, 1));
    EXPECT_TRUE(p.sunLine.isEmpty());
    EXPECT_TRUE(p.moonLine.isEmpty());
    EXPECT_FALSE(p.events);
    EXPECT_EQ(p.statistics.days, -92);
}
