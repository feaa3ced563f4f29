/*
 * Turns a daylight-saving rule into start and end days of year, decides whether a standard-time
 * hour of a date gets the extra hour, and moves the home clock to another place's clock. DSTDaysOf
 * runs DSTDayOfYear once for each end of a rule. ApplyDST weighs those days against the
 * DaylightMode, and IsDSTDate, HomeDSTNow and LibraryFlags all take their answers from it. Dates
 * step by a day locally, using calendar::DaysInMonth, so an added hour or an offset can carry the
 * date forward or back.
 */
#include "worldtime/dst_rules.h"

#include "calendar/calendar_arith.h"

#include <algorithm>

namespace worldtime {

using platform::CivilDate;

namespace {

// Rolls over the month and then the year, so December 31 gives January 1 of the next year.
CivilDate nextDay(const CivilDate& d) noexcept
{
    if (d.day < calendar::DaysInMonth(d.year, d.month))
        return {d.year, d.month, d.day + 1};
    if (d.month < 12)
        return {d.year, d.month + 1, 1};
    return {d.year + 1, 1, 1};
}

// On the first of a month the length of the previous month comes from DaysInMonth, so March 1 of a
// leap year gives February 29.
CivilDate previousDay(const CivilDate& d) noexcept
{
    if (d.day > 1)
        return {d.year, d.month, d.day - 1};
    if (d.month > 1)
        return {d.year, d.month - 1, calendar::DaysInMonth(d.year, d.month - 1)};
    return {d.year - 1, 12, 31};
}

} // namespace

int DSTDayOfYear(int dayIndex, int weekdayIndex, int month, int year) noexcept
{
    // A 0 result doubles as "no day" in DSTDays, and ApplyDST treats it as a missing rule.
    if (month < 1 || month > 12 || weekdayIndex < 0 || weekdayIndex > kFixedDateWeekday)
        return 0;
    if (weekdayIndex == kFixedDateWeekday) {
        // A fixed date that the month lacks also gives 0, e.g. day 31 of month 4.
        if (dayIndex < 1 || dayIndex > calendar::DaysInMonth(year, month))
            return 0;
        return calendar::DayOfYear(year, month, dayIndex);
    }
    // Elements 0-3 of dayOfYear are read as the first to fourth occurrence; kLastOccurrence picks
    // the last.
    const calendar::WeekdayOccurrenceDays occ = calendar::WeekdayOccurrences(year, month, weekdayIndex);
    // Zero and any negative index both mean the last occurrence.
    if (dayIndex <= 0)
        return occ.dayOfYear[calendar::kLastOccurrence];
    // Indices above 4 clamp to the fourth occurrence, e.g. dayIndex 5 reads element 3.
    return occ.dayOfYear[static_cast<std::size_t>(std::min(dayIndex, 4) - 1)];
}

DSTDays DSTDaysOf(const DSTRule& rule, int year) noexcept
{
    if (!rule.present)
        return {};
    return {DSTDayOfYear(rule.startDay, rule.startWeekday, rule.startMonth, year),
            DSTDayOfYear(rule.endDay, rule.endWeekday, rule.endMonth, year)};
}

ShiftedHour ApplyDST(const DSTDays& days, DaylightMode mode, const CivilDate& date, int hour) noexcept
{
    const int s = days.start;
    const int e = days.end;
    const int d = calendar::DayOfYear(date.year, date.month, date.day);
    bool add = false;
    // With either day missing the rule cannot be followed, so only a mode that always adds
    // daylight shifts the hour.
    if (s == 0 || e == 0) {
        add = AlwaysDaylight(mode);
    } else if (AlwaysDaylight(mode)) {
        add = true;
    } else if (!FollowsRules(mode)) {
        add = false;
    } else if (s < e) {
        // Season inside one year, e.g. s=88, e=298: day 100 shifts at any hour, day 88 from 02:00,
        // day 298 only before 02:00.
        add = (s < d && d < e) || (d == s && hour >= 2) || (d == e && hour < 2);
    } else {
        // Season across the new year, e.g. s=270, e=95: days after 270 or before 95 shift.
        add = d < e || d > s || (d == e && hour < 2) || (d == s && hour >= 2);
    }
    ShiftedHour r{hour + (add ? 1 : 0), date, false, add};
    // Only hour 23 plus the added hour reaches 24; it becomes 00:00 of the next day, with moved
    // set.
    if (r.hour >= 24) {
        r.hour = 0;
        r.date = nextDay(date);
        r.moved = true;
    }
    return r;
}

bool IsDSTDate(const DSTDays& days, DaylightMode mode, const CivilDate& date) noexcept
{
    // Noon plus one hour never reaches midnight, so the hour differs from 12 exactly when an hour
    // was added.
    return ApplyDST(days, mode, date, 12).hour != 12;
}

bool HomeDSTNow(const DSTDays& days, DaylightMode mode, const CivilDate& today, int hour) noexcept
{
    return AddsDaylight(mode) && ApplyDST(days, mode, today, hour).shifted;
}

LibraryDSTFlags LibraryFlags(const DSTDays& days, DaylightMode mode, const CivilDate& date, double homeOffsetHours,
                             double homeLatitudeDeg) noexcept
{
    LibraryDSTFlags f;
    const int d = calendar::DayOfYear(date.year, date.month, date.day);
    f.inDst = IsDSTDate(days, mode, date);
    f.startDay = d == days.start;
    f.endDay = d == days.end;
    // The offset must be exactly 0, and the latitude bounds are strict.
    f.ukChange = f.startDay && homeOffsetHours == 0 && homeLatitudeDeg > 49 && homeLatitudeDeg < 62;
    return f;
}

PlaceClock PlaceClockHours(const CivilDate& today, int hour, int minute, bool homeDstNow, double homeOffsetHours,
                           double placeOffsetHours, bool placeInDst) noexcept
{
    // Minutes become a fraction of an hour, e.g. 14:30 gives 14.5.
    double t = hour + minute / 60.0;
    if (homeDstNow)
        t -= 1;
    // E.g. 14.5 standard at home offset 0, place at +10: 24.5, which the first loop makes 0.5 with
    // dayOffset +1 and tomorrow's date.
    t = t - homeOffsetHours + placeOffsetHours;
    if (placeInDst)
        t += 1;
    // Offsets span UTC-12 to UTC+14, so two places can be more than a day
    // apart; the loops are bounded by that span.
    PlaceClock c{t, 0, today};
    for (int i = 0; i < 3 && c.hours >= 24; ++i) {
        c.hours -= 24;
        ++c.dayOffset;
        c.date = nextDay(c.date);
    }
    for (int i = 0; i < 3 && c.hours < 0; ++i) {
        c.hours += 24;
        --c.dayOffset;
        c.date = previousDay(c.date);
    }
    return c;
}

} // namespace worldtime
