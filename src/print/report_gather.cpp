#include "print/report_gather.h"

#include "platform/image_file.h"

#include "worldtime/home_sky.h"
#include "calendar/calendar_arith.h"
#include "calendar/month_picture.h"
#include "calendar/year_range.h"
#include "events/event_book.h"
#include "events/subscribed_lines.h"
#include "events/subscriptions.h"
#include "personal/data_file.h"
#include "personal/diary.h"
#include "platform/program_folder.h"
#include "worldtime/dst_rules.h"
#include "worldtime/location_editor.h"

#include <QFileInfo>

#include <algorithm>

namespace print {

namespace {

bool monthPage(ReportLayout layout)
{
    return layout == ReportLayout::OneMonthWithEvents || layout == ReportLayout::OneMonthWithEventsAndView ||
           layout == ReportLayout::OneMonthWithAstro || layout == ReportLayout::OneMonthWithAstroView;
}

bool eventsPage(ReportLayout layout)
{
    return layout == ReportLayout::OneMonthWithEvents || layout == ReportLayout::OneMonthWithEventsAndView;
}

bool astronomyPage(ReportLayout layout)
{
    return layout == ReportLayout::OneMonthWithAstro || layout == ReportLayout::OneMonthWithAstroView;
}

bool withMonthPicture(ReportLayout layout)
{
    return layout == ReportLayout::OneMonthWithView || layout == ReportLayout::ThreeMonthWithView ||
           layout == ReportLayout::OneMonthWithEventsAndView || layout == ReportLayout::OneMonthWithAstroView;
}

QImage readPicture(const QString& path, QStringList& missing)
{
    QImage picture = platform::readImageFile(path);
    if (picture.isNull())
        missing << path;
    return picture;
}

std::vector<PrintedPhase> phasesOf(const worldtime::HomeSky& sky, int month, int year, bool use24h)
{
    const std::optional<OzMoonPhasesResult> r = sky.standardPhases(month, year, use24h);
    if (!r)
        return {};
    // The home's own days of each year: its zone's where it has one.
    const worldtime::HomeLocation& home = sky.home();
    return PrintedPhasesOf(*r, [&home](int y) { return home.dstDaysIn(y); }, sky.dstMode());
}

QString placeText(const worldtime::HomeSky& sky, const platform::DateTimeParts& now)
{
    const worldtime::HomeLocation& home = sky.home();
    const bool dstNow = sky.dstAt({now.year, now.month, now.day}, now.hour);
    return worldtime::HomePlaceText(home.record, home.numeric.zoneLine, dstNow);
}

std::vector<AstroDayLine> astroDays(const worldtime::HomeSky& sky, int month, int year, bool use24h)
{
    std::vector<AstroDayLine> days;
    const int count = calendar::DaysInMonth(year, month);
    days.reserve(static_cast<std::size_t>(count));
    for (int d = 1; d <= count; ++d) {
        const platform::CivilDate date{year, month, d};
        AstroDayLine line;
        if (const std::optional<astro::SunDayTimes> sun = sky.sunDay(date))
            line.sun = astro::SunTimesText(*sun, 2, use24h).line;
        // The Moon's column is always in the 24-hour form.
        if (const std::optional<astro::MoonTimesTexts> moon = worldtime::MoonTimesText(sky, date, true, sky.dstAt(date, 12)))
            line.moon = moon->shortForm;
        // The fraction at the start of the day on the home clock.
        if (const std::optional<double> jd = sky.julianDate(date, 0, 0))
            line.moonFraction = sky.moonsFraction(*jd, sky.dstAt(date, 0));
        days.push_back(line);
    }
    return days;
}

} // namespace

std::vector<PrintedPhase> PrintedPhasesOf(const OzMoonPhasesResult& phases, const worldtime::DSTRule& rule,
                                          worldtime::DaylightMode dstMode)
{
    return PrintedPhasesOf(phases, [&rule](int y) { return worldtime::DSTDaysOf(rule, y); }, dstMode);
}

std::vector<PrintedPhase> PrintedPhasesOf(const OzMoonPhasesResult& phases,
                                          const std::function<worldtime::DSTDays(int year)>& daysOf, worldtime::DaylightMode dstMode)
{
    std::vector<PrintedPhase> out;
    const int count = std::clamp(phases.count, 0, OZ_MAX_PHASES);
    for (int i = 0; i < count; ++i) {
        const OzMoonPhase& p = phases.phases[i];
        const worldtime::ShiftedHour clock =
            worldtime::ApplyDST(daysOf(p.year), dstMode, {p.year, p.month, p.day}, p.hour);
        out.push_back({p.kind, p.day, clock.hour, p.minute});
    }
    return out;
}

PhaseMarkPictures ReadPhaseMarkPictures(const QString& programFolder, QStringList* missing)
{
    static const char* const kFiles[] = {"Backgrounds\\NM3.BMP", "Backgrounds\\FQ3.BMP", "Backgrounds\\FM3.BMP",
                                         "Backgrounds\\LQ3.BMP"};
    PhaseMarkPictures pictures;
    QStringList notRead;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        pictures[i] = readPicture(platform::resolvePath(programFolder, QLatin1String(kFiles[i])), notRead);
    if (missing)
        *missing << notRead;
    return pictures;
}

QString MoonPhasePicturePath(const QString& programFolder, const QString& chosenPicture)
{
    if (!chosenPicture.trimmed().isEmpty()) {
        const QString chosen = QString(chosenPicture).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (QFileInfo(chosen).isAbsolute() && QFileInfo(chosen).isFile())
            return chosen;
    }
    return platform::resolvePath(programFolder, QStringLiteral("Backgrounds\\Lunar Surface.JPG"));
}

void AddSubscribedLines(std::array<EventTableLine, kEventTableLines>& table,
                        const std::vector<events::SubscribedOccurrence>& monthItems, bool use24h)
{
    std::size_t free = table.size();
    while (free > 0 && table[free - 1] == EventTableLine{})
        --free;
    const std::size_t room = table.size() - free;
    if (room == 0 || monthItems.empty())
        return;
    const bool cut = monthItems.size() > room;
    const std::size_t shown = cut ? room - 1 : monthItems.size();
    for (std::size_t i = 0; i < shown; ++i) {
        const events::SubscribedOccurrence& o = monthItems[i];
        table[free + i] = {events::OccurrenceLabel(o, use24h),
                           calendar::ShortDayName(calendar::NameIndexOfQtDay(o.date.dayOfWeek())),
                           calendar::TwoDigits(o.date.day()), calendar::ShortMonthName(o.date.month())};
    }
    if (cut)
        table[free + shown] = {QStringLiteral("... and ") + QString::number(monthItems.size() - shown)
                                   + QStringLiteral(" more"),
                               {}, {}, {}};
}

QStringList GatherReportInput(ReportInput& input, const ReportInfo& report, int selectedDay,
                              const platform::DateTimeParts& now, const ReportSources& sources)
{
    QStringList missing;
    const calendar::CalendarSettings& calendarSettings = *sources.preferences.calendar;
    CalendarReportInput& cal = input.calendar;
    const int year = cal.year;
    const int month = cal.month;
    const ReportLayout layout = report.layout;
    input.use24h = sources.preferences.worldtime->clock24Hour;

    const int day = std::clamp(selectedDay, 1, calendar::DaysInMonth(year, month));
    FillCalendarTabGrids(cal, {year, month, day}, {now.year, now.month, now.day},
                         calendarSettings.miniCalendar == calendar::MiniCalendar::PreviousMonth);

    if (withMonthPicture(layout)) {
        const QString folder = calendar::wallpaperFolderName(calendarSettings.wallpapersBy);
        const bool templateExists = QFileInfo::exists(
            platform::resolvePath(sources.programFolder, folder + QStringLiteral("\\Template.jpg")));
        const int set = calendar::effectiveWallpaperSet(calendarSettings, templateExists);
        const double latitude = sources.sky ? sources.sky->home().latitudeNorthDeg() : 0.0;
        cal.monthPicture =
            readPicture(platform::resolvePath(sources.programFolder, calendar::MonthPictureName(set, month, latitude)),
                        missing);
    }

    if (monthPage(layout)) {
        input.phasePictures = sources.phasePictures;
        if (sources.sky)
            input.monthPhases = phasesOf(*sources.sky, month, year, input.use24h);
    }
    if (eventsPage(layout)) {
        input.schemeName = sources.schemeName;
        if (sources.book) {
            const events::OccurrenceTable sorted = sources.book->sortedOccurrences();
            for (std::size_t i = 0; i < input.events.size(); ++i) {
                const events::TEventOccurrence& e = sorted.entries[i];
                input.events[i] = {e.Name, e.WeekdayText, e.DayText, e.MonthText};
            }
        }
        if (sources.subscribed && calendar::InYearRange(year) && month >= 1 && month <= 12) {
            const QDate first(year, month, 1);
            AddSubscribedLines(input.events, sources.subscribed->running(first, first.addMonths(1).addDays(-1)),
                               input.use24h);
        }
    }
    if (astronomyPage(layout) && sources.sky) {
        input.placeText = placeText(*sources.sky, now);
        input.astroDays = astroDays(*sources.sky, month, year, input.use24h);
    }
    if (layout == ReportLayout::MonthlyDiary && sources.diary) {
        for (int d = 1; d <= calendar::DaysInMonth(year, month); ++d) {
            QString note = sources.diary->Note({year, month, d});
            // A note keeps its line breaks as a mark; on paper they are spaces.
            note.replace(QChar(personal::kLineBreakMark), QLatin1Char(' '));
            input.diaryNotes[static_cast<std::size_t>(d - 1)] = note;
        }
    }
    if (layout == ReportLayout::MoonPhaseCalendar) {
        input.moonPhasePicture =
            readPicture(MoonPhasePicturePath(sources.programFolder, sources.preferences.astro->moonPhaseImage),
                        missing);
        if (sources.sky) {
            input.placeText = placeText(*sources.sky, now);
            for (int m = 1; m <= 12; ++m)
                input.yearPhases[static_cast<std::size_t>(m - 1)] = phasesOf(*sources.sky, m, year, input.use24h);
        }
    }
    return missing;
}

} // namespace print
