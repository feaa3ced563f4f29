// orvane-cli day and tick: the Calendar page of a selected date, and the
// texts of the clock tick, for the home location of the program folder.

#include "day_commands.h"
#include "calendar/year_range.h"
#include "program_setup.h"

#include "app/context_loader.h"
#include "app/selected_date.h"
#include "app/settings.h"
#include "app/tick_moment.h"
#include "astro/astro_library.h"
#include "worldtime/home_sky.h"
#include "calendar/calendar_arith.h"
#include "calendar_commands.h"
#include "events/event_book.h"
#include "events/event_schemes.h"
#include "events/subscribed_years.h"
#ifndef ORVANE_CLI_LEAN
#include "events/subscriptions.h"
#endif
#include "platform/system_probes.h"
#include "platform/program_folder.h"
#include "worldtime/home_location.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QSysInfo>

namespace cli {

namespace {

// These names are shared by dayOptions() and modifierOf(), so the declared options and the ones
// that are read cannot differ.
const QString kShift = QStringLiteral("shift");
const QString kCtrl = QStringLiteral("ctrl");
const QString kAlt = QStringLiteral("alt");

// parseYearMonth accepts YYYY-MM with an optional day; a missing day or a year outside kFirstYear
// to kLastYear raises a UsageError. "what" names the value in the message, so "--ref 2024-05"
// gives "--ref needs a whole date, YYYY-MM-DD".
platform::CivilDate wholeDate(const QString& text, const QString& what)
{
    const YearMonthDay ymd = parseYearMonth(text);
    if (!ymd.day)
        throw UsageError{QStringLiteral("%1 needs a whole date, YYYY-MM-DD").arg(what)};
    if (!calendar::InYearRange(ymd.year))
        throw UsageError{QStringLiteral("%1 %2 is outside %3-01-01 to %4-12-31")
                             .arg(what, text, QString::number(calendar::kFirstYear),
                                  QString::number(calendar::kLastYear))};
    return {ymd.year, ymd.month, *ymd.day};
}

// Counts the given flags by adding their bools as ints, so two or three flags give more than 1 and
// are refused. Otherwise the one flag found picks the modifier, and no flag gives None.
app::SunLineModifier modifierOf(const Invocation& inv)
{
    const int given = int(inv.has(kShift)) + int(inv.has(kCtrl)) + int(inv.has(kAlt));
    if (given > 1)
        throw UsageError{QStringLiteral("--shift, --ctrl and --alt exclude each other")};
    if (inv.has(kShift))
        return app::SunLineModifier::Shift;
    if (inv.has(kCtrl))
        return app::SunLineModifier::Ctrl;
    if (inv.has(kAlt))
        return app::SunLineModifier::Alt;
    return app::SunLineModifier::None;
}

// Tick breaks out of the switch and shares the final return, so every listed value returns a name;
// any other value also gives "tick".
QString sunLineKindName(app::SunLineKind kind)
{
    switch (kind) {
    case app::SunLineKind::Countdown:
        return QStringLiteral("countdown");
    case app::SunLineKind::Modifier:
        return QStringLiteral("modifier");
    case app::SunLineKind::Tick:
        break;
    }
    return QStringLiteral("tick");
}

// Day shares the final return the same way, so any value that is not Night or Twilight gives
// "day".
QString dayStateName(app::TickDayState state)
{
    switch (state) {
    case app::TickDayState::Night:
        return QStringLiteral("night");
    case app::TickDayState::Twilight:
        return QStringLiteral("twilight");
    case app::TickDayState::Day:
        break;
    }
    return QStringLiteral("day");
}

// Pads with zeros, so {987, 3, 5} gives "0987-03-05".
QString isoDate(const platform::CivilDate& d)
{
    return QStringLiteral("%1-%2-%3")
        .arg(d.year, 4, 10, QLatin1Char('0'))
        .arg(d.month, 2, 10, QLatin1Char('0'))
        .arg(d.day, 2, 10, QLatin1Char('0'));
}

// The picture set in use: the setting when its folder holds Template.jpg.
int pictureSetOf(const app::Settings& settings, const QString& folder)
{
    // The Template.jpg path is built from the wallpaper folder named by the setting and resolved
    // against the program folder; only whether the file exists is passed on.
    const QString templatePath = platform::resolvePath(
        folder, calendar::wallpaperFolderName(settings.calendar.wallpapersBy) + QStringLiteral("\\Template.jpg"));
    return calendar::effectiveWallpaperSet(settings.calendar, QFileInfo::exists(templatePath));
}

} // namespace

// --ref takes a date; --shift, --ctrl, --alt and --from-grid are flags.
std::vector<OptionSpec> dayOptions()
{
    return {{QStringLiteral("ref"), true}, {kShift, false}, {kCtrl, false}, {kAlt, false},
            {QStringLiteral("from-grid"), false}};
}

// Takes zero or one date, checks the options, sets up the program folder and event book for the
// selected year, and builds the day panel at ctx.now(). The panel is printed as JSON or as lines
// followed by the month grid. Missing files end the command with kExitStop after their path is
// printed.
int runDay(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() > 1)
        throw UsageError{QStringLiteral("day takes one date, YYYY-MM-DD")};
    const QDateTime now = ctx.now();
    const platform::CivilDate today{now.date().year(), now.date().month(), now.date().day()};
    // A given date is range-checked by wholeDate; with none, today is taken from ctx.now().
    const platform::CivilDate selected =
        inv.positional.isEmpty() ? today : wholeDate(inv.positional.first(), QStringLiteral("the date"));
    // This check is needed only when no date was given, because wholeDate has already checked a
    // given one.
    if (inv.positional.isEmpty() && !calendar::InYearRange(today.year))
        throw UsageError{QStringLiteral("today's year %1 is outside %2-%3")
                             .arg(today.year)
                             .arg(calendar::kFirstYear)
                             .arg(calendar::kLastYear)};
    std::optional<platform::CivilDate> reference;
    if (inv.has(QStringLiteral("ref")))
        reference = wholeDate(inv.value(QStringLiteral("ref")), QStringLiteral("--ref"));
    // All usage errors are raised here, before any file is read.
    const app::SunLineModifier modifier = modifierOf(inv);

#ifdef ORVANE_CLI_LEAN
    // A folder whose subscribed or own calendars may add lines to the day
    // goes to the program that links them; the factory folder stays here.
    const std::optional<QString> folder = ctx.programFolder();
    // With no program folder there is nothing to read, and the command stops.
    if (!folder)
        return kExitStop;
    // Throwing NeedsFullProgram passes the command to the full program whenever this folder's
    // calendars may add lines to the day.
    if (events::CalendarsMayAddLines(*folder))
        throw NeedsFullProgram{};
#endif
    // An empty result means the home location or module could not be read, and the command stops.
    std::optional<ProgramSetup> s = readHomeAndModule(ctx);
    if (!s)
        return kExitStop;
    app::AppContext& context = s->context();
    // The book showing the selected date's year; the panel reads it.
    (void)app::setUpEventBook(context, selected.year);
    // The file is checked after set-up, so the path tested is the one the book uses for this year.
    if (!QFileInfo::exists(s->book().eventFile())) {
        printFileMissing(s->book().eventFile());
        return kExitStop;
    }

    app::DayPanelSettings settings = app::DayPanelSettingsOf(s->settings(), pictureSetOf(s->settings(), s->folder()));
    // --ref overrides the reference date that the stored settings chose.
    if (reference)
        settings.chosenReference = reference;
    // The subscribed calendars that are on count as events of the day, as in the window.
#ifdef ORVANE_CLI_LEAN
    events::SubscribedYears* subscribed = nullptr; // none is on (above)
#else
    events::SubscribedYears* subscribed = &context.subscribed();
#endif
    // The panel gets the folder, library, sky and book of this context, plus the subscribed years,
    // which are null under ORVANE_CLI_LEAN.
    app::SelectedDate state({s->folder(), &context.library(), &context.sky(), &context.book(), subscribed}, settings);
    state.setDate(selected);
    // --from-grid passes the date in as a click on cell selectedCell + 1 of a grid built for the
    // selected month and today; the click's result is not used.
    if (inv.has(QStringLiteral("from-grid"))) {
        const calendar::MonthGrid grid = calendar::FillMonthGrid(selected, today, settings.sundayFirst);
        (void)state.clickCell(grid, grid.selectedCell + 1);
    }
    // refresh builds every text at now, and the modifier decides the sun line's form, which
    // sunLineKind reports.
    const app::DayPanel p = state.refresh(now, modifier);
    if (p.pictureMissing) {
        printFileMissing(p.picturePath);
        return kExitStop;
    }
    const QString summary = app::CalendarSummary(p.selected);

    if (ctx.json()) {
        QJsonArray week;
        for (const QString& h : p.weekHeadings)
            week.append(h);
        QJsonObject o;
        o[QStringLiteral("date")] = isoDate(p.selected);
        o[QStringLiteral("dateLine")] = p.diaryHeading;
        o[QStringLiteral("reference")] = isoDate(p.reference);
        o[QStringLiteral("days")] = p.statistics.days;
        o[QStringLiteral("statistics")] = QJsonArray{p.statistics.firstLine, p.statistics.secondLine};
        o[QStringLiteral("sunLineKind")] = sunLineKindName(p.sunLineKind);
        o[QStringLiteral("sunLine")] = p.sunLine;
        o[QStringLiteral("moonLine")] = p.moonLine;
        o[QStringLiteral("eventLine")] = p.eventLines.eventLine;
        o[QStringLiteral("nextEventLine")] = p.eventLines.nextEventLine;
        o[QStringLiteral("saintLine")] = p.eventLines.saintLine;
        o[QStringLiteral("calendarSummary")] = summary;
        o[QStringLiteral("picture")] = p.picturePath;
        // Days of the year (0: no change that year), and the same as dates.
        auto dayOfYear = [&](int n) {
            return n > 0 ? jsonDate(QDate(p.selected.year, 1, 1).addDays(n - 1)) : QJsonValue();
        };
        o[QStringLiteral("dstDays")] = QJsonObject{{QStringLiteral("start"), p.dstDays.start},
                                                   {QStringLiteral("end"), p.dstDays.end},
                                                   {QStringLiteral("startDate"), dayOfYear(p.dstDays.start)},
                                                   {QStringLiteral("endDate"), dayOfYear(p.dstDays.end)}};
        o[QStringLiteral("diary")] = QJsonObject{{QStringLiteral("daily"), p.diaryHeading},
                                                 {QStringLiteral("weekly"), week}};
        o[QStringLiteral("miniTitle")] = p.miniTitle;
        o[QStringLiteral("pickerText")] = p.pickerText;
        o[QStringLiteral("pickedFromGrid")] = p.pickedFromGrid;
        o[QStringLiteral("grid")] = monthGridJson(p.grid, p.selected, settings.sundayFirst);
        printJson(o);
        return kExitOk;
    }
    // The text output has a fixed order, with the picture path last before the month grid.
    printLine(p.diaryHeading);
    printLine(p.statistics.firstLine);
    printLine(p.statistics.secondLine);
    printLine(p.sunLine);
    printLine(p.moonLine);
    printLine(p.eventLines.eventLine);
    printLine(p.eventLines.nextEventLine);
    printLine(p.eventLines.saintLine);
    printLine(summary);
    printLine(p.picturePath);
    printMonthGrid(p.selected, settings.sundayFirst);
    return kExitOk;
}

// Takes no arguments, copies the stored clock and astronomy settings and the system name into
// TickSettings, and asks TickTextsAt for the tick's texts at ctx.now(). JSON also carries the
// moment, calendar date, month caption, sun line and compact caption, which the text output leaves
// out.
int runTick(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (!inv.positional.isEmpty())
        throw UsageError{QStringLiteral("tick takes no arguments")};
    const QDateTime now = ctx.now();
    std::optional<ProgramSetup> s = readHomeAndModule(ctx);
    if (!s)
        return kExitStop;
    const app::Settings& stored = s->settings();
    app::TickSettings settings;
    settings.use24h = stored.worldtime.clock24Hour;
    settings.realTimeAstronomy = stored.astro.realTime;
    settings.nightDayIcon = stored.window.nightDayIcon;
    settings.twilight = stored.astro.twilightShown();
    settings.systemName = QSysInfo::prettyProductName();
    // The home sky and the Linux system probes are passed in, and the texts are built from them
    // and the settings.
    const app::TickMomentTexts t =
        app::TickTextsAt(now, settings, &s->context().sky(), platform::LinuxSystemProbes());

    if (ctx.json()) {
        printJson(QJsonObject{{QStringLiteral("moment"), jsonMoment(now)},
                              {QStringLiteral("long"), t.dateTime.longText},
                              {QStringLiteral("short"), t.dateTime.shortText},
                              {QStringLiteral("calendarDate"), t.dateTime.calendarDate},
                              {QStringLiteral("status"), t.dateTime.statusLine},
                              {QStringLiteral("julianDate"), t.julianDate},
                              {QStringLiteral("calendarSummary"), t.calendarSummary},
                              {QStringLiteral("monthCaption"), t.monthCaption},
                              {QStringLiteral("uptime"), t.uptime},
                              {QStringLiteral("sunLine"), t.sunLine},
                              {QStringLiteral("dayState"), dayStateName(t.dayState)},
                              {QStringLiteral("icon"), t.iconName},
                              {QStringLiteral("compactCaption"), t.compactCaption}});
        return kExitOk;
    }
    printLine(t.dateTime.longText);
    printLine(t.dateTime.shortText);
    printLine(t.dateTime.statusLine);
    printLine(t.julianDate);
    printLine(t.calendarSummary);
    printLine(t.uptime);
    // Day state and icon share one line, such as "Day state: night, Icon: ..." with the icon name.
    printLine(QStringLiteral("Day state: ") + dayStateName(t.dayState) + QStringLiteral(", Icon: ") + t.iconName);
    return kExitOk;
}

} // namespace cli
