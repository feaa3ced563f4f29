/*
 * Brings every page that shows the selected day to one date at one moment. Each entry point (the
 * picker change, a chosen date, the return to today, a grid cell click) first changes the date
 * held by m_day and then calls refreshSelectedDate. That call asks m_day for a DayPanel, loads the
 * month picture, builds the moon phase rows and the second small grid, and hands them to the
 * calendar page and the mini view. It then passes the date to each optional page that has been
 * made so far. updateReportSources separately collects the settings, sky, book and diary the
 * reports page reads.
 */
#include "app/ui/main_window.h"

#include "app/app_context.h"
#include "app/startup.h"
#include "app/ui/calendar_page.h"
#include "app/ui/mini_view_page.h"
#include "app/ui/preferences_page.h"
#include "worldtime/home_sky.h"
#include "astro/moon_phase_display.h"
#include "astro/ui/moon_phases_page.h"
#include "calendar/year_range.h"
#include "events/event_schemes.h"
#include "events/ui/event_editor_page.h"
#include "events/ui/events_page.h"
#include "personal/ui/on_this_day_page.h"
#include "print/ui/reports_page.h"

#include <QGuiApplication>

// The refresh of the selected date: every page that shows the selected day
// is brought to it at one moment, the user's action's or the tick's.

namespace app {

// Reads the keys held at the moment of the call; when several are held, Shift wins over Ctrl and
// Ctrl over Alt.
SunLineModifier TForm1::heldModifier()
{
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    if (m.testFlag(Qt::ShiftModifier))
        return SunLineModifier::Shift;
    if (m.testFlag(Qt::ControlModifier))
        return SunLineModifier::Ctrl;
    if (m.testFlag(Qt::AltModifier))
        return SunLineModifier::Alt;
    return SunLineModifier::None;
}

void TForm1::DateTimePicker1Change(SunLineModifier modifier)
{
    refreshSelectedDate(actionMoment(), modifier);
}

// Does nothing while the program is stopping or before m_day exists; `now` is the moment every
// page is brought to.
void TForm1::refreshSelectedDate(const QDateTime& now, SunLineModifier modifier)
{
    if (m_startup.stopping() || !m_day)
        return;
    m_panel = m_day->refresh(now, modifier);
    ++m_refreshCount;
    // A missing picture ends the refresh before any page is updated; the window stops only if
    // FileError returns a code.
    if (m_panel.pictureMissing) {
        if (const auto code = m_startup.FileError(m_panel.picturePath))
            stopWith(*code);
        return;
    }
    if (m_panel.pictureReloaded)
        m_calendar->setPictureFile(m_panel.picturePath);

    const bool use24h = m_ctx.settings().worldtime.clock24Hour;
    astro::CalendarPhaseRows rows{};
    if (const worldtime::HomeSky& sky = m_ctx.sky(); sky.available())
        rows = astro::MoonPhaseDisplayA(sky.phaseSource(use24h), m_panel.selected.month, m_panel.selected.year,
                                        use24h);
    // "Next Two Months": the small grid's month and the one after it.
    const int afterNext = m_panel.nextMonth == 12 ? 1 : m_panel.nextMonth + 1;
    // The month after December wraps into the next year: nextMonth 12 and nextYear 2024 give
    // afterNext 1 and secondYear 2025.
    const int secondYear = m_panel.nextMonth == 12 ? m_panel.nextYear + 1 : m_panel.nextYear;
    const bool sundayFirst = m_ctx.settings().calendar.weekStartsSunday;
    // The grid's year is capped at calendar::kLastYear, while the title below is given secondYear
    // as it is.
    const calendar::MonthGrid second = calendar::FillMiniGrid(afterNext, qMin(secondYear, calendar::kLastYear), sundayFirst);
    m_calendar->showPanel(m_panel, rows, second, calendar::MiniGridTitle(afterNext, secondYear));
    m_mini->showPanel(m_panel);
    // Back on today the sun line is the tick's: the last tick's line is shown
    // at once instead of the previous date's until the next minute.
    if (m_panel.sunLineKind == SunLineKind::Tick && !m_tickSunLine.isEmpty()) {
        m_calendar->setSunLine(m_tickSunLine);
        m_mini->setSunLine(m_tickSunLine);
    }
    // The pages made so far; the others take the day when they are made.
    if (m_eventsPage) {
        m_eventsPage->setSelectedDay(QDate(m_panel.selected.year, m_panel.selected.month, m_panel.selected.day));
        m_eventsPage->refresh();
    }
    if (m_editorPage) {
        m_editorPage->setMoment(now);
        m_editorPage->refresh();
    }
    if (m_onThisDay)
        m_onThisDay->showDate(m_panel.selected);
    if (m_reports) {
        m_reports->setMoment(now);
        m_reports->showDate(m_panel.selected);
    }
    if (m_moonPage)
        m_moonPage->showMonth(m_panel.selected.month, m_panel.selected.year);
    // The Preferences page's sample grid is filled only once, from the first refresh's grid and
    // headers.
    if (!m_sampleShown) {
        m_prefs->showSampleGrid(m_panel.grid, m_panel.headers);
        m_sampleShown = true;
    }
    // With "Show Quotations" a return to today shows the quotation of the day.
    const Settings& s = m_ctx.settings();
    // The quotation replaces the statistics only when the selected day is today's date from `now`
    // and was not picked from the grid; an empty quotation leaves the statistics shown.
    if (s.personal.showQuotes && !m_day->pickedFromGrid() && m_panel.selected == CivilDateOf(now.date())) {
        const personal::Quote q = m_ctx.quotes().current();
        if (!q.quotation.isEmpty())
            m_calendar->showQuotation(q.author, personal::HeaderQuotation(q));
    }
}

// Page 0 is brought to the front before the date is selected.
void TForm1::showDateOnCalendar(const platform::CivilDate& date)
{
    m_pages->setCurrentIndex(0);
    selectDate(date);
}

// The date must be set on m_day first, because the refresh reads it from there.
void TForm1::selectDate(const platform::CivilDate& date)
{
    m_day->setDate(date);
    DateTimePicker1Change(heldModifier());
}

void TForm1::RightButtonCal()
{
    returnToToday(actionMoment());
}

// The return uses the date of `now` and no modifier, whatever keys are held.
void TForm1::returnToToday(const QDateTime& now)
{
    m_day->returnToToday(CivilDateOf(now.date()));
    refreshSelectedDate(now, SunLineModifier::None);
}

// The cell number is resolved against the grid last shown; no refresh runs when clickCell returns
// false.
void TForm1::LeftButtonCal(int cellNumber)
{
    if (m_day->clickCell(m_panel.grid, cellNumber))
        DateTimePicker1Change(heldModifier());
}

void TForm1::updateReportSources()
{
    print::ReportSources sources;
    sources.programFolder = m_ctx.programFolder();
    const Settings& s = m_ctx.settings();
    sources.preferences = {&s.calendar, &s.worldtime, &s.astro};
    sources.sky = homeSkyOrNull();
    sources.book = &m_ctx.book();
    const events::SchemeList schemes = events::SchemeListOf(m_ctx.settings().events);
    // The chosen scheme is counted from 1: chosen 1 selects names[0].
    sources.schemeName = schemes.names[static_cast<std::size_t>(schemes.chosen - 1)];
    sources.diary = &m_ctx.diary();
    sources.subscribed = &m_ctx.subscribed();
    sources.phasePictures = m_phasePictures;
    // The sources are always built, but they are handed over only if the reports page has been
    // made.
    if (m_reports)
        m_reports->setSources(sources);
}

} // namespace app
