/*
 * Pure functions behind the once-a-second tick, with no state kept between calls. PlanTick
 * compares the current moment with the previous tick's to decide which gated steps run. The other
 * functions each format one text, or make one decision, from a single moment or date. partsOf and
 * timeOfDay let the formatters and PlanTick read a QDateTime the same way.
 */
#include "app/tick_texts.h"

#include "calendar/calendar_arith.h"
#include "calendar/month_layout.h"
#include "personal/star_sign.h"

#include <cmath>
#include <cstdio>

namespace app {

namespace {

// The last field is set to 0, so the formatted texts never carry a fraction of a second.
platform::DateTimeParts partsOf(const QDateTime& t)
{
    return {t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(), t.time().second(), 0};
}

// Seconds are dropped. For example, 18:30:59 gives (18 + 0.5) / 24 ≈ 0.771.
double timeOfDay(const QDateTime& t)
{
    return (t.time().hour() + t.time().minute() / 60.0) / 24.0;
}

} // namespace

TickPlan PlanTick(const std::optional<QDateTime>& previous, const QDateTime& now, bool fullRefreshRequested)
{
    TickPlan p;
    p.secondZero = now.time().second() == 0;
    p.chime = p.secondZero && now.time().minute() == 0;
    p.newsDue = now.time().second() == 45;
    if (previous) {
        // 0.0013 day is about 112 seconds. Because seconds are dropped, a normal tick moves the
        // time of day by 0 or 1/1440 ≈ 0.00069, so no jump is seen. A two-minute step (0.00139) is
        // a jump. Going from 23:59 to 00:00 gives about 0.9993, so midnight also counts as a jump.
        p.clockJump = std::fabs(timeOfDay(now) - timeOfDay(*previous)) > 0.0013;
        p.dateChanged = previous->date() != now.date();
    }
    // The first tick, with no previous moment, is always a full refresh.
    p.fullRefresh = fullRefreshRequested || p.clockJump || p.dateChanged || !previous;
    return p;
}

QString ChimeSound(Chime chime, const QString& userSound)
{
    // Any other stored value falls out of the switch to the empty result, just as None does, so no
    // chime plays.
    switch (chime) {
    case Chime::Chime: return QStringLiteral("Sounds\\CHIME.WAV");
    case Chime::Cuckoo: return QStringLiteral("Sounds\\CUCKOO.WAV");
    case Chime::UserSound: return userSound;
    case Chime::None: break;
    }
    return {};
}

DateTimeTexts DateTimeTextsAt(const QDateTime& now, bool use24h)
{
    const platform::DateTimeParts p = partsOf(now);
    DateTimeTexts t;
    t.longText = platform::formatDateTime(use24h ? QStringLiteral("dddd, d mmmm yyyy \"at\" hh:mm:ss")
                                                 : QStringLiteral("dddd, d mmmm yyyy \"at\" h:mm:ss am/pm"),
                                          p);
    t.shortText = platform::formatDateTime(use24h ? QStringLiteral("dddd, d mmmm yyyy \"at\" hh:mm")
                                                  : QStringLiteral("dddd, d mmmm yyyy \"at\" h:mm am/pm"),
                                           p);
    t.calendarDate = platform::formatDateTime(QStringLiteral("dddd, d mmmm yyyy "), p);
    // The day of the year and the days left after it. Day 346 of a 365-day year gives "Day:
    // 346-19".
    const int doy = calendar::DayOfYear(p.year, p.month, p.day);
    t.statusLine = platform::formatDateTime(use24h ? QStringLiteral("ddd, d mmm, yyyy \"at\" hh:mm:ss")
                                                   : QStringLiteral("ddd, d mmm, yyyy \"at\" h:mm:ss am/pm"),
                                            p)
                   + QStringLiteral(", Day: %1-%2").arg(doy).arg(calendar::DaysInYear(p.year) - doy);
    return t;
}

// Always the 12-hour form without seconds, whatever the 24-hour setting is.
QString HeaderClockAfterRealTimeOff(const QDateTime& now)
{
    return platform::formatDateTime(QStringLiteral("dddd, d mmmm yyyy \"at\" h:mm am/pm"), partsOf(now));
}

QString UptimeText(std::uint64_t ms)
{
    // Each unit is taken from the remainder of the larger one. For example, 90,300,000 ms gives 1
    // day, 1 hour and 5 minutes: "Uptime: 1 Day 1 Hour 5 Mins". Zero days and zero hours are left
    // out, but the minutes always appear, so 30 seconds reads "Uptime: 0 Mins".
    const std::uint64_t days = ms / 86400000ULL;
    const std::uint64_t hours = ms % 86400000ULL / 3600000ULL;
    const std::uint64_t minutes = ms % 3600000ULL / 60000ULL;
    QString text = QStringLiteral("Uptime: ");
    if (days == 1)
        text += QStringLiteral("1 Day ");
    else if (days > 1)
        text += QString::number(days) + QStringLiteral(" Days ");
    if (hours == 1)
        text += QStringLiteral("1 Hour ");
    else if (hours > 1)
        text += QString::number(hours) + QStringLiteral(" Hours ");
    text += QString::number(minutes) + (minutes == 1 ? QStringLiteral(" Min") : QStringLiteral(" Mins"));
    return text;
}

QString SystemLine(const QString& systemName, std::uint64_t uptimeMilliseconds)
{
    return systemName + QLatin1Char(' ') + UptimeText(uptimeMilliseconds);
}

QString CalendarSummary(const platform::CivilDate& d)
{
    const int doy = calendar::DayOfYear(d.year, d.month, d.day);
    return QStringLiteral("Week: %1, Days Gone: %2, Days Left: %3; Star Sign: %4")
        .arg(calendar::IsoWeekNumber(d.year, d.month, d.day))
        .arg(doy)
        .arg(calendar::DaysLeftInYear(d.year, doy))
        .arg(personal::StarSign(d.year, doy));
}

QString MonthCaption(const platform::CivilDate& d)
{
    return calendar::MonthName(d.month) + QStringLiteral(", ") + QString::number(d.year) + QStringLiteral(" AD");
}

TickDayState DayStateAt(double t, double dawn, double sunrise, double sunset, double dusk)
{
    // The comparisons are strict, so a time exactly on a bound gets the inner state. A time equal
    // to dawn is twilight, and a time equal to sunrise is day.
    if (t < dawn || t > dusk)
        return TickDayState::Night;
    if (t < sunrise || t > sunset)
        return TickDayState::Twilight;
    return TickDayState::Day;
}

QString TrayIconName(TickDayState state, bool screenSaverAllowed, bool nightDayIcon)
{
    // With the setting off, the same name is returned whatever the state.
    if (!nightDayIcon)
        return QStringLiteral("NADICON");
    switch (state) {
    case TickDayState::Night: return screenSaverAllowed ? QStringLiteral("NADICON") : QStringLiteral("ZNIGHT");
    case TickDayState::Day: return screenSaverAllowed ? QStringLiteral("PADDAY") : QStringLiteral("ZDAY");
    case TickDayState::Twilight: return screenSaverAllowed ? QStringLiteral("PADTWI") : QStringLiteral("ZTWI");
    }
    // Reached only for a value outside the three enumerators.
    return QStringLiteral("NADICON");
}

QString CompactCaption(const QDateTime& now, std::uint64_t freeMemoryBytes)
{
    // "%5.2f" with the C locale's point, whatever the desktop's locale.
    const QString mb = QString::number(static_cast<double>(freeMemoryBytes) / 1024.0 / 1024.0, 'f', 2)
                           .rightJustified(5, QLatin1Char(' '));
    return QStringLiteral("OV 2003 - ")
           + platform::formatDateTime(QStringLiteral("ddd, d mmm yyyy \"at\" h:mm:ss am/pm"), partsOf(now))
           + QStringLiteral(" - ") + mb + QStringLiteral(" MB");
}

} // namespace app
