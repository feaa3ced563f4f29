#pragma once
// Everything the clock tick writes for one moment, in one call: the date and
// time texts, the status line, the Julian date, the calendar summary, the
// uptime and system line, the day state and tray icon from the home's dawn,
// sunrise, sunset and dusk, the compact caption with the free memory, and
// the Calendar page's live sunrise line.
//
// The computer's uptime and free memory come through the platform's
// SystemProbes, so that tests give their own figures.

#include "app/tick_texts.h"
#include "app/astronomy_page.h"
#include "astro/sun.h"
#include "platform/system_probes.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace worldtime {
class HomeSky;
}

namespace app {

// The home's dawn, sunrise, sunset and dusk of a date as fractions of the
// day (the twilight start and end of the chosen twilight type; 0 and 1 when
// the twilight runs past midnight or has no bound). A day the Sun stays up
// is day throughout (all four bounds at 0, 0, 1, 1); a day it stays down is
// night throughout (dawn and sunrise at 1, sunset and dusk at 0). Nothing
// without the module.
[[nodiscard]] std::optional<app::SunDayBounds> HomeSunBounds(const worldtime::HomeSky& sky,
                                                               const platform::CivilDate& date,
                                                               astro::TwilightType twilight);

// The day's part of the tick: the live sunrise line and the bounds the day
// state is judged by. They change with the date only, so the window
// recomputes them once a minute (or on a full refresh) and passes them in.
struct TickSun {
    QString sunLine;                              // "" without the module
    std::optional<app::SunDayBounds> bounds;    // none without the module
};

struct TickSettings {
    bool use24h = false;
    bool realTimeAstronomy = false;
    bool nightDayIcon = false;
    bool screenSaverAllowed = true;
    astro::TwilightType twilight = astro::TwilightType::Civil;
    QString systemName;              // first part of the system line
};

struct TickMomentTexts {
    DateTimeTexts dateTime;          // long, short, calendar date line, status line
    QString headerClock;             // long with Real-Time Astronomy, else short
    QString julianDate;              // "Julian Date: 2452832.145833"; empty without the module
    QString calendarSummary;         // "Week: ..., Days Gone: ..., Days Left: ...; Star Sign: ..."
    QString monthCaption;            // "June, 2003 AD"
    QString uptime;                  // "Uptime: 1 Day 5 Mins"; empty when unknown
    QString systemLine;              // system name, a blank and the uptime text
    std::optional<app::SunDayBounds> sunBounds; // none without the module
    TickDayState dayState = TickDayState::Day;
    QString iconName;
    QString compactCaption;          // empty when the free memory is unknown
    QString sunLine;                 // "Sunrise: ..., Transit: ..., Sunset: ..."; empty without the module
};

// The sunrise line and bounds of a date, with one rise/set call.
[[nodiscard]] TickSun TickSunOf(const worldtime::HomeSky& sky, const platform::CivilDate& date, const TickSettings& settings);

// The texts at `now` (local clock). `daySun`, when given, is today's
// TickSunOf; otherwise it is computed here. Without the module the day
// state is judged by a day without night (dawn and sunrise at 0, sunset and
// dusk at the day's end), that is always day.
[[nodiscard]] TickMomentTexts TickTextsAt(const QDateTime& now, const TickSettings& settings,
                                          const worldtime::HomeSky* sky, const platform::SystemProbes& probe,
                                          const TickSun* daySun = nullptr);

} // namespace app
