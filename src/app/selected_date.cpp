#include "app/selected_date.h"

#include "astro/astro_library.h"
#include "astro/astro_time.h"
#include "worldtime/home_sky.h"
#include "astro/sun_lines.h"
#include "calendar/calendar_arith.h"
#include "calendar/year_range.h"
#include "events/event_book.h"
#include "events/subscribed_lines.h"
#include "events/subscriptions.h"
#include "personal/diary.h"
#include "platform/program_folder.h"
#include "ziziv_oz.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

using platform::CivilDate;

const QChar kDegree(0xB0);

QString eventClock(int hour, int minute, bool use24h)
{
    return hour == OZ_NO_EVENT_HOUR ? QStringLiteral("N/A") : astro::ClockText(hour, minute, use24h);
}

// "(128° SE)": the azimuth rounded to whole degrees in three characters.
QString azimuthPart(double azimuthDeg)
{
    const int whole = static_cast<int>(std::nearbyint(azimuthDeg));
    return QStringLiteral(" (") + QString::number(whole).rightJustified(3, QLatin1Char(' ')) + kDegree
           + QLatin1Char(' ') + astro::CompassPoint(azimuthDeg) + QLatin1Char(')');
}

// A time of day in hours as a clock text: whole hours (cut) and minutes
// (rounded), 60 minutes carrying into the hour; "N/A" before midnight or at
// and after the next midnight.
QString twilightBound(double hours, bool use24h)
{
    if (!std::isfinite(hours) || hours < 0)
        return QStringLiteral("N/A");
    int whole = static_cast<int>(hours);
    int minutes = static_cast<int>(std::nearbyint((hours - whole) * 60));
    if (minutes >= 60) {
        minutes -= 60;
        ++whole;
    }
    if (whole >= 24)
        return QStringLiteral("N/A");
    return astro::ClockText(whole, minutes, use24h);
}

QString twilightPart(const astro::SunDayTimes& day, double twilightHours, bool use24h)
{
    if (!std::isfinite(twilightHours) || twilightHours == 0)
        return QStringLiteral("Twilight: N/A");
    // A missing rise counts as midnight and a missing set as the day's end.
    const double rise = day.riseHour != OZ_NO_EVENT_HOUR ? day.riseHour + day.riseMinute / 60.0 : 0.0;
    const double set = day.setHour != OZ_NO_EVENT_HOUR ? day.setHour + day.setMinute / 60.0 : 24.0;
    return QStringLiteral("Twilight: ") + twilightBound(rise - twilightHours, use24h) + QStringLiteral(", ")
           + twilightBound(set + twilightHours, use24h);
}

QString pickerText(const CivilDate& d)
{
    return QString::number(d.day).rightJustified(2, QLatin1Char('0')) + QLatin1Char(' ')
           + calendar::MonthName(d.month) + QLatin1Char(' ') + QString::number(d.year);
}

CivilDate clampToPicker(const CivilDate& d)
{
    if (d.year < calendar::kFirstYear)
        return {calendar::kFirstYear, 1, 1};
    if (d.year > calendar::kLastYear)
        return {calendar::kLastYear, 12, 31};
    const int month = std::clamp(d.month, 1, 12);
    return {d.year, month, std::clamp(d.day, 1, calendar::DaysInMonth(d.year, month))};
}

} // namespace

SunLineKind ChooseSunLine(bool countdownOn, bool selectedIsReference, bool pickedFromGrid)
{
    if (countdownOn && selectedIsReference)
        return SunLineKind::Countdown;
    if (!selectedIsReference || pickedFromGrid)
        return SunLineKind::Modifier;
    return SunLineKind::Tick;
}

QString CalendarSunLine(const astro::SunDayTimes& day, SunLineModifier modifier, double twilightHours, bool use24h)
{
    if (astro::IsConstant(day))
        return day.above ? QStringLiteral("Sun constantly above horizon!")
                         : QStringLiteral("Sun constantly below horizon!");
    const QString rise = eventClock(day.riseHour, day.riseMinute, use24h);
    const QString set = eventClock(day.setHour, day.setMinute, use24h);
    switch (modifier) {
    case SunLineModifier::Shift:
        return QStringLiteral("Sunrise: ") + rise + QStringLiteral(", Transit: ")
               + eventClock(day.transitHour, day.transitMinute, use24h) + QStringLiteral(", Sunset: ") + set;
    case SunLineModifier::Ctrl:
        return QStringLiteral("Rise: ") + rise + azimuthPart(day.riseAzimuth) + QStringLiteral(", Set: ") + set
               + azimuthPart(day.setAzimuth);
    case SunLineModifier::Alt:
        return QStringLiteral("Rise: ") + rise + QStringLiteral(", ") + day.note + QStringLiteral(", Set: ") + set;
    case SunLineModifier::None:
        break;
    }
    return QStringLiteral("Rise: ") + rise + QStringLiteral(", Set: ") + set + QStringLiteral(", ")
           + twilightPart(day, twilightHours, use24h);
}

CivilDate StatisticsReference(const Settings& settings, const CivilDate& today)
{
    if (settings.calendar.statisticsFromToday || !settings.calendar.statisticsDate.isValid())
        return today;
    const QDate& d = settings.calendar.statisticsDate;
    return {d.year(), d.month(), d.day()};
}

DayPanelSettings DayPanelSettingsOf(const Settings& settings, int pictureSet)
{
    DayPanelSettings s;
    s.use24h = settings.worldtime.clock24Hour;
    s.sundayFirst = settings.calendar.weekStartsSunday;
    s.countdownSolarEvent = settings.astro.solarEvent;
    s.showSaints = settings.events.showSaints;
    s.miniCalendar = settings.calendar.miniCalendar;
    s.pictureSet = pictureSet;
    s.twilight = settings.astro.twilightShown();
    if (!settings.calendar.statisticsFromToday && settings.calendar.statisticsDate.isValid()) {
        const QDate& d = settings.calendar.statisticsDate;
        s.chosenReference = CivilDate{d.year(), d.month(), d.day()};
    }
    return s;
}

SelectedDate::SelectedDate(DayPanelSources sources, DayPanelSettings settings)
    : m_sources(std::move(sources)), m_settings(std::move(settings))
{
}

void SelectedDate::setDate(const CivilDate& date) { m_date = clampToPicker(date); }

bool SelectedDate::clickCell(const calendar::MonthGrid& grid, int cellNumber)
{
    const std::optional<int> day = calendar::DayOfClickedCell(grid, cellNumber);
    if (!day)
        return false;
    // The first cell after the leading ones holds the 1st of the grid's month.
    const calendar::GridCell& first = grid.cells[static_cast<std::size_t>(grid.leadingCells)];
    m_date = clampToPicker({first.year, first.month, *day});
    m_pickedFromGrid = true;
    return true;
}

void SelectedDate::returnToToday(const CivilDate& today)
{
    m_date = clampToPicker(today);
    m_pickedFromGrid = false;
}

namespace {

// The names of the dated events of `events` (the selected year's table)
// that fall on each cell of `grid`.
std::array<QStringList, calendar::kGridCells> GridCellNotes(const calendar::MonthGrid& grid,
                                                           const std::optional<events::OccurrenceTable>& events)
{
    std::array<QStringList, calendar::kGridCells> notes;
    if (!events)
        return notes;
    for (int i = 0; i < events->entryCount(); ++i) {
        const events::TEventOccurrence& e = events->entries[size_t(i)];
        if (!e.dated() || e.Name.isEmpty())
            continue;
        for (size_t c = 0; c < notes.size(); ++c) {
            const calendar::GridCell& cell = grid.cells[c];
            if (cell.day == e.OccDay && cell.month == e.OccMonth && cell.year == events->year)
                notes[c] << e.Name;
        }
    }
    return notes;
}

} // namespace

DayPanel SelectedDate::refresh(const QDateTime& now, SunLineModifier modifier)
{
    const QDate nowDate = now.date();
    const QTime nowTime = now.time();
    const CivilDate today{nowDate.year(), nowDate.month(), nowDate.day()};
    const worldtime::HomeSky* sky = m_sources.sky;
    const bool skyUp = sky && sky->available();
    const bool use24h = m_settings.use24h;
    DayPanel p;

    // 2 (read first: the small grid of step 1 follows the picker's month).
    const CivilDate sel = m_date;
    p.selected = sel;
    p.selectedWeekday = calendar::WeekdayOf(sel.year, sel.month, sel.day);
    p.previousMonth = sel.month == 1 ? 12 : sel.month - 1;
    p.previousYear = sel.month == 1 ? sel.year - 1 : sel.year;
    p.nextMonth = sel.month == 12 ? 1 : sel.month + 1;
    p.nextYear = sel.month == 12 ? sel.year + 1 : sel.year;

    // 1.
    const bool previous = m_settings.miniCalendar == calendar::MiniCalendar::PreviousMonth;
    const int miniMonth = previous ? p.previousMonth : p.nextMonth;
    const int miniYear = previous ? p.previousYear : p.nextYear;
    p.miniGrid = calendar::FillMiniGrid(miniMonth, miniYear, m_settings.sundayFirst);
    p.miniTitle = calendar::MiniGridTitle(miniMonth, miniYear);
    p.miniHeaders = calendar::MiniGridHeaders(m_settings.sundayFirst);

    // 3.
    p.year = sel.year;

    // 4.
    // A new month, and also another picture set or a home across the
    // equator within the same month, loads the picture again.
    const double latitude = sky ? sky->home().latitudeNorthDeg() : 0.0;
    const QString picturePath = platform::resolvePath(
        m_sources.programFolder, calendar::MonthPictureName(m_settings.pictureSet, sel.month, latitude));
    const bool newMonth = m_picture.needsReload(sel.month);
    p.pictureReloaded = newMonth || picturePath != m_picturePath;
    if (p.pictureReloaded) {
        m_picturePath = picturePath;
        p.pictureMissing = !QFileInfo::exists(m_picturePath);
    }
    p.picturePath = m_picturePath;

    // 5, 6.
    p.headers = calendar::GridHeaders(m_settings.sundayFirst);
    p.grid = calendar::FillMonthGrid(sel, today, m_settings.sundayFirst);

    // 7.
    if (sky)
        p.dstDays = sky->home().dstDaysIn(sel.year);

    // 8.
    p.monthChanged = !m_previousPickerDate || m_previousPickerDate->month != sel.month
                     || m_previousPickerDate->year != sel.year;

    // 9.
    p.reference = m_settings.chosenReference.value_or(today);
    const CivilDate& ref = p.reference;
    std::optional<int> days;
    if (m_sources.library)
        days = m_sources.library->dateDifference(ref.day, ref.month, ref.year, sel.day, sel.month, sel.year);
    p.daysFromModule = days.has_value();
    if (!days) {
        days = static_cast<int>(platform::daysFromCivil(sel.year, static_cast<unsigned>(sel.month),
                                                        static_cast<unsigned>(sel.day))
                                - platform::daysFromCivil(ref.year, static_cast<unsigned>(ref.month),
                                                          static_cast<unsigned>(ref.day)));
    }
    p.statistics = calendar::DayStatisticsOf(ref, sel, *days);

    // 10.
    p.pickedFromGrid = m_pickedFromGrid;
    p.sunLineKind = ChooseSunLine(m_settings.countdownSolarEvent, sel == ref, m_pickedFromGrid);
    if (skyUp) {
        const CivilDate sunDate = p.sunLineKind == SunLineKind::Tick ? today : sel;
        if (const std::optional<astro::SunDayTimes> day = sky->sunDay(sunDate)) {
            switch (p.sunLineKind) {
            case SunLineKind::Countdown:
            {
                // Near the polar circles the Sun can be up again after the
                // day's set; the count then goes on to tomorrow's set.
                const CivilDate tomorrow = platform::civilFromDays(
                    platform::daysFromCivil(sunDate.year, static_cast<unsigned>(sunDate.month),
                                            static_cast<unsigned>(sunDate.day)) + 1);
                const std::optional<astro::SunDayTimes> next =
                    sunDate.year < calendar::kLastYear || sunDate.month < 12 || sunDate.day < 31
                        ? sky->sunDay(tomorrow)
                        : std::nullopt;
                p.sunLine = astro::SunCountdownText(*day, astro::DayFraction(nowTime.hour(), nowTime.minute()),
                                                    use24h, next ? &*next : nullptr);
            }
                break;
            case SunLineKind::Tick:
                p.sunLine = astro::SunRiseSetText(*day, use24h).full;
                break;
            case SunLineKind::Modifier: {
                double twilightHours = 0;
                if (modifier == SunLineModifier::None) {
                    const double jd = astro::DateTimeToJD(platform::encodeDate(sel.year, sel.month, sel.day));
                    twilightHours = static_cast<double>(
                        astro::SunExtras(day->status, astro::DistanceUnit::Kilometres, m_settings.twilight, jd,
                                         sky->home().latitudeNorthDeg(), day->declination, day->hourAngleAtRise)
                            .twilightHours);
                }
                p.sunLine = CalendarSunLine(*day, modifier, twilightHours, use24h);
                break;
            }
            }
        }
        if (const auto moon = worldtime::MoonTimesText(*sky, sel, use24h, sky->dstAt(sel, nowTime.hour())))
            p.moonLine = moon->tiny;
    }

    // 11.
    if (events::EventBook* book = m_sources.book) {
        book->setDisplayYear(sel.year);
        if (book->ReadEvents().status == events::ReadStatus::Read) {
            p.events = book->sortedOccurrences();
            p.eventLines = events::NextEventSearch(*p.events, sel.month, sel.day, m_settings.showSaints);
            p.cellNotes = GridCellNotes(p.grid, p.events);
            if (m_sources.subscribed)
                p.eventLines = events::WithSubscribed(p.eventLines, sel.year, sel.month, sel.day,
                                                      m_sources.subscribed->year(sel.year), use24h);
        }
    }
    if (events::SubscribedYears* subscribed = m_sources.subscribed) {
        // The grid shows days of the months before and after: up to two years.
        const calendar::GridCell& first = p.grid.cells.front();
        const calendar::GridCell& last = p.grid.cells.back();
        for (int y = std::max(first.year, calendar::kFirstYear); y <= std::min(last.year, calendar::kLastYear); ++y) {
            const auto marks = events::DayMarks(p.grid, subscribed->year(y));
            for (std::size_t i = 0; i < marks.size(); ++i)
                if (!p.dayMarks[i].isValid())
                    p.dayMarks[i] = marks[i];
        }
    }
    // One rule for every day, whatever holds its event: a day the scheme's
    // own events fall on is marked as a day of a subscribed or own calendar
    // is, in the scheme's colour, which comes first as its events come first
    // in the day's lines.
    for (std::size_t i = 0; i < p.cellNotes.size(); ++i)
        if (!p.cellNotes[i].isEmpty())
            p.dayMarks[i] = kSchemeEventMark;

    // 12.
    p.diaryHeading = personal::DiaryHeading(sel);
    const std::array<CivilDate, 7> week = personal::DiaryWeek(sel);
    for (std::size_t i = 0; i < week.size(); ++i)
        p.weekHeadings[i] = personal::DiaryHeading(week[i]);

    // 13.
    p.pickerText = pickerText(sel);
    m_previousPickerDate = sel;
    return p;
}

} // namespace app
