/*
 * Turns each active event record into an occurrence entry for one year, and builds the texts the
 * event views show from those entries. OccurrencePass walks the store in order, fills entries
 * through the user-event or calculated-event helpers, and collects the name-ordered lines.
 * SortOccurrences then orders the entries by date, and DateOrderLines, NextEventSearch and
 * EventsTabRows read the sorted table, so they need SortOccurrences to run first. Entries without
 * a date get the "N/A" and ">>" texts and day 32 of December, which places them after every dated
 * entry once sorted.
 */
#include "events/occurrences.h"

#include "calendar/calendar_arith.h"
#include "events/event_file.h"
#include "events/saints.h"

#include <QDate>

#include <algorithm>

namespace events {

namespace {

const QString kNA = QStringLiteral("N/A");
const QString kNoDay = QStringLiteral(">>");

// Days added to a date on Saturday and on Sunday by each weekend rule: 1 the
// previous Friday, 2 the next Monday, 3 the next Tuesday, 4 the closest work
// day, 5 two days later (Saturday to Monday, Sunday to Tuesday: the second
// of two neighbouring holidays, such as Boxing Day, keeps its order).
constexpr int kWeekendShift[6][2] = {{0, 0}, {-1, -2}, {2, 1}, {3, 2}, {-1, 1}, {2, 2}};
// Weekday numbers here count from Monday as 0, matching the Qt dayOfWeek() - 1 used for moved
// dates, so 5 and 6 are the weekend.
constexpr int kSaturday = 5;
constexpr int kSunday = 6;
// Substitute rules 6-10 use the shift rows 1-5 of kWeekendShift: rule 6 takes row 1 (the previous
// Friday), and so on up to rule 10 with row 5.
constexpr int kFirstSubstituteRule = 6;
constexpr int kLastSubstituteRule = 10;

// The day of the month a fixed-date record names in a month: a day the
// month lacks, and day 0, is its last day.
int fixedDay(int day, int month, int year)
{
    const int monthLength = calendar::DaysInMonth(year, month);
    // For example, day 31 in April gives 30, and day 0 in February 2024 gives 29.
    return day == 0 || day > monthLength ? monthLength : day;
}

void fillDated(TEventOccurrence& e, int month, int day, int weekday)
{
    e.kind = OccurrenceKind::Dated;
    e.WeekdayText = calendar::ShortDayNameMon(weekday);
    e.DayText = calendar::TwoDigits(day);
    e.MonthText = calendar::ShortMonthName(month);
    e.OccDay = day;
    e.OccMonth = month;
}

void fillNoDate(TEventOccurrence& e, OccurrenceKind kind, const QString& monthText)
{
    e.kind = kind;
    e.WeekdayText = kNA;
    e.DayText = kNoDay;
    e.MonthText = monthText;
    e.OccDay = kOtherYearDay;
    // Day 32 of month 12 gives the sort key 12*64+32, which is above every real date and below the
    // key of cleared entries.
    e.OccMonth = 12;
}

// Whether a user event happens in `year`: perpetual, or a one-off of that year.
bool happensIn(const TEventRecord& rec, int year)
{
    // A record that is not a one-off happens every year; a one-off happens only when its Year
    // field reads as exactly that year.
    return !IsOneOff(rec) || FieldValue(rec.Year) == year;
}

void userOccurrence(const TEventRecord& rec, int year, TEventOccurrence& e)
{
    const std::optional<int> weekday = FieldValue(rec.Weekday);
    const std::optional<int> monthIndex = FieldValue(rec.Month);
    const std::optional<int> day = FieldValue(rec.Day);
    // Any field that is missing, non-numeric or out of range makes the entry Undated, with an
    // empty month text.
    if (!weekday || *weekday < 0 || !monthIndex || *monthIndex < 0 || *monthIndex > 11 || !day || *day < 0
        || *day > 31) {
        fillNoDate(e, OccurrenceKind::Undated, QString());
        return;
    }
    // A valid one-off of another year shows that year's text in place of the month.
    if (!happensIn(rec, year)) {
        fillNoDate(e, OccurrenceKind::OtherYear, rec.Year);
        return;
    }
    const int month = *monthIndex + 1;

    if (*weekday < kFixedDateWeekday) {
        // 1st-4th occurrence; "Last", "5th" and the days above take the last.
        const calendar::WeekdayOccurrenceDays occ = calendar::WeekdayOccurrences(year, month, *weekday);
        // Day 1-4 picks occurrence index 0-3; any other day, including 0 and 5-31, picks the last
        // occurrence of that weekday.
        const int index = *day >= 1 && *day <= 4 ? *day - 1 : calendar::kLastOccurrence;
        fillDated(e, month, occ.day[static_cast<size_t>(index)], *weekday);
        return;
    }

    const int rule = FieldValue(rec.WeekendRule).value_or(0);
    if (rule >= kFirstSubstituteRule && rule <= kLastSubstituteRule) {
        // The day off standing in for the date on a weekend, of this year's
        // date or of a neighbour's whose moved day falls in this year.
        const auto shift = kWeekendShift[rule - kFirstSubstituteRule + 1];
        // Neighbouring years are tried because a shift can cross a year end. For display year
        // 2021, with rule 6, Saturday 1 January 2022 moves back one day to 31 December 2021. The
        // first year whose moved day lands in `year` wins.
        for (const int y : {year - 1, year, year + 1}) {
            if (!happensIn(rec, y))
                continue;
            const int d = fixedDay(*day, month, y);
            const int w = calendar::WeekdayOf(y, month, d);
            // A date that falls on a weekday has no substitute day, so that year adds nothing.
            if (w != kSaturday && w != kSunday)
                continue;
            // Column 0 of the shift row is the Saturday shift and column 1 the Sunday shift.
            const QDate moved = QDate(y, month, d).addDays(shift[w == kSaturday ? 0 : 1]);
            if (moved.year() == year) {
                fillDated(e, moved.month(), moved.day(), moved.dayOfWeek() - 1);
                return;
            }
        }
        // No candidate moved into this year, for example because the date fell on weekdays in all
        // three years, so the record has no date this year.
        fillNoDate(e, OccurrenceKind::Undated, QString());
        return;
    }
    const int d = fixedDay(*day, month, year);
    int dayOfYear = calendar::DayOfYear(year, month, d);
    const int weekdayOfDate = calendar::WeekdayOf(year, month, d);
    // Rules 1-5 move the date itself by adding days to its day of the year. Rule 0, and rules
    // outside these ranges, leave the date as it is.
    if ((weekdayOfDate == kSaturday || weekdayOfDate == kSunday) && rule >= 1 && rule <= 5)
        dayOfYear += kWeekendShift[rule][weekdayOfDate == kSaturday ? 0 : 1];
    // Clamping keeps a shift that crosses the year end inside this year. A Saturday 1 January with
    // rule 1 gives day 0 and stays on 1 January. A Sunday 31 December with rule 2 in a common year
    // gives day 366 and stays on day 365.
    dayOfYear = std::clamp(dayOfYear, 1, calendar::DaysInYear(year));
    const MonthDay md = MeeusDateOfDayOfYear(dayOfYear, calendar::LeapYear(year));
    // The weekday is taken again after the shift, because the moved day no longer falls on the
    // weekend.
    fillDated(e, md.month, md.day, calendar::WeekdayOf(year, md.month, md.day));
}

// Plain season name of a hemisphere: the prefix without " (".
QString plainHemisphereName(int code, bool southern)
{
    QString prefix = SeasonNamePrefix(code, southern);
    // chop(2) drops the trailing " (", so this relies on every prefix ending in those two
    // characters.
    prefix.chop(2);
    return prefix;
}

void calculatedOccurrence(TEventRecord& rec, const CalculatedDates& dates, bool southern, TEventOccurrence& e)
{
    const int code = FieldValue(rec.Day).value_or(0);
    const std::optional<CalculatedDate>& date = dates.of(code);
    if (IsSeasonCode(code)) {
        // The rewritten name is stored back in the record as well as in the entry, so the store
        // keeps the text with the local moment.
        rec.Name = date ? SeasonName(code, southern, date->hour, date->minute) : plainHemisphereName(code, southern);
        e.Name = rec.Name;
    }
    if (!date) {
        fillNoDate(e, OccurrenceKind::Undated, QString());
        return;
    }
    // Calculated events carry their own weekday, so none is computed here.
    fillDated(e, date->month, date->day, date->weekday);
}

int dayOfYearOf(const TEventOccurrence& e, int year)
{
    return calendar::DayOfYear(year, e.OccMonth, e.OccDay);
}

QString saintSuffix(bool showSaints, const QString& saint)
{
    return showSaints ? QStringLiteral("; Saint: ") + saint : QString();
}

} // namespace

MonthDay MeeusDateOfDayOfYear(int dayOfYear, bool leapYear) noexcept
{
    const int k = leapYear ? 1 : 2;
    // Days below 32 are set to January directly, because the formula gives month 2 there (day 31
    // in a common year: int(9*33/275+0.98) = 2). For day 60 in a common year, k = 2 and m =
    // int(2.029+0.98) = 3, so d = 60 - 91 + 2 + 30 = 1: 1 March.
    int m = dayOfYear < 32 ? 1 : static_cast<int>(9.0 * (k + dayOfYear) / 275.0 + 0.98);
    const int d = dayOfYear - (275 * m) / 9 + k * ((m + 9) / 12) + 30;
    return {m, d};
}

OccurrenceTable OccurrencePass(EventStore& store, const CalculatedDates& dates, bool southernHemisphere)
{
    OccurrenceTable table;
    table.year = dates.year;
    for (int i = 0; i < store.EventCount(); ++i) {
        TEventRecord& rec = store.Events[static_cast<size_t>(i)];
        if (!IsActive(rec)) {
            ++table.InactiveCount;
            continue;
        }
        ++table.ActiveCount;
        // Active records past the table's size still count toward ActiveCount but get no entry.
        if (table.ActiveCount > kMaxActiveEvents)
            continue;
        // Entry ActiveCount-1 is the slot of this active record, so entries fill densely in store
        // order and skip inactive records.
        TEventOccurrence& e = table.entries[static_cast<size_t>(table.ActiveCount - 1)];
        e.Name = rec.Name;
        e.record = i;
        e.OccCategory = FieldValue(rec.Category).value_or(-1);
        if (IsCalculated(rec))
            calculatedOccurrence(rec, dates, southernHemisphere, e);
        else if (IsUserEvent(rec))
            userOccurrence(rec, dates.year, e);
        else
            fillNoDate(e, OccurrenceKind::Undated, QString());
        // Only dated entries with a usable category go into the name-ordered list; its text uses
        // the table's year.
        if (e.dated() && e.OccCategory >= 0 && e.OccCategory < kCategoryCount)
            table.nameOrderLines.push_back({ListLine(e, table.year), e.OccCategory, i, e.Name,
                                            QDate(table.year, e.OccMonth, e.OccDay)});
    }
    return table;
}

void SortOccurrences(OccurrenceTable& table)
{
    const auto key = [](const TEventOccurrence& e) {
        // Multiplying the month by 64 keeps months apart, because the day is at most 32. Cleared
        // entries get 13*64, above every month, so they sort last. The stable sort keeps equal
        // keys in load order.
        return e.kind == OccurrenceKind::Cleared ? 13 * 64 : e.OccMonth * 64 + e.OccDay;
    };
    std::stable_sort(table.entries.begin(), table.entries.end(),
                     [&](const TEventOccurrence& a, const TEventOccurrence& b) { return key(a) < key(b); });
}

std::vector<EventListLine> DateOrderLines(const OccurrenceTable& sorted)
{
    std::vector<EventListLine> lines;
    for (const TEventOccurrence& e : sorted.entries) {
        // OtherYear entries are listed too, but with an invalid QDate, since they have no day in
        // this year.
        if (e.kind != OccurrenceKind::Dated && e.kind != OccurrenceKind::OtherYear)
            continue;
        if (e.OccCategory < 0 || e.OccCategory >= kCategoryCount)
            continue;
        lines.push_back({ListLine(e, sorted.year), e.OccCategory, e.record, e.Name,
                         e.dated() ? QDate(sorted.year, e.OccMonth, e.OccDay) : QDate()});
    }
    return lines;
}

QString ListLine(const TEventOccurrence& entry, int year)
{
    return entry.Name + QStringLiteral(": ") + entry.WeekdayText + QLatin1Char(' ') + entry.DayText
           + QLatin1Char(' ') + entry.MonthText + QStringLiteral(", ") + QString::number(year);
}

NextEventLines NextEventSearch(const OccurrenceTable& sorted, int month, int day, bool showSaints)
{
    NextEventLines out;
    const int year = sorted.year;
    const QString saint = SaintOfDate(year, month, day);
    const MonthDay selected{month, day};

    int first = -1;
    bool onDate = false;
    int afterRun = -1;
    // The scan depends on date order. It finds the first dated entry on or after the selected
    // date. If that entry falls on the selected date, it keeps going to the first entry past that
    // run of same-day entries.
    for (int i = 0; i < kMaxActiveEvents; ++i) {
        const TEventOccurrence& e = sorted.entries[static_cast<size_t>(i)];
        if (!e.dated())
            continue;
        const MonthDay at{e.OccMonth, e.OccDay};
        if (first < 0) {
            if (at < selected)
                continue;
            first = i;
            onDate = at == selected;
            // The first entry is later than the selected date, so it is the next event and nothing
            // more is needed.
            if (!onDate)
                break;
            continue;
        }
        // Undated entries are skipped above, so the first dated entry that differs from the
        // selected date ends the run.
        if (at != selected) {
            afterRun = i;
            break;
        }
    }

    const QString yearText = QString::number(year);
    if (onDate) {
        const TEventOccurrence& e = sorted.entries[static_cast<size_t>(first)];
        out.eventEntry = first;
        out.eventLine = QStringLiteral("Event - ") + e.Name + QStringLiteral(": ") + e.WeekdayText
                        + QStringLiteral(", ") + e.DayText + QLatin1Char(' ') + e.MonthText + QStringLiteral(", ")
                        + yearText;
        // afterRun stays -1 when the run on the selected date holds the year's last dated entries,
        // which leads to New Year's Day below.
        out.nextEntry = afterRun;
    } else {
        out.eventLine = QStringLiteral("Event - N/A");
        out.nextEntry = first;
    }
    out.eventLine += saintSuffix(showSaints, saint);
    out.saintLine = QStringLiteral("Saint: ") + saint;

    const int selectedDayOfYear = calendar::DayOfYear(year, month, day);
    if (out.nextEntry >= 0) {
        const TEventOccurrence& n = sorted.entries[static_cast<size_t>(out.nextEntry)];
        // For example, 5 March to 12 March in a common year gives 71 - 64 = 7 days.
        out.daysToNext = dayOfYearOf(n, year) - selectedDayOfYear;
        out.nextEventLine = QStringLiteral("Next event in ") + QString::number(out.daysToNext)
                            + (out.daysToNext == 1 ? QStringLiteral(" day >> ") : QStringLiteral(" days >> "))
                            + n.Name + QStringLiteral(": ") + n.WeekdayText + QStringLiteral(", ") + n.DayText
                            + QLatin1Char(' ') + n.MonthText + QStringLiteral(", ") + yearText;
    } else {
        // Counts up to 1 January of the next year: on 31 December of a common year, 365 - 365 + 1
        // gives 1 day.
        out.daysToNext = calendar::DaysInYear(year) - selectedDayOfYear + 1;
        const int newYearWeekday = calendar::FirstWeekdayOfYear(year + 1);
        out.nextEventLine = QStringLiteral("Next event in ") + QString::number(out.daysToNext)
                            + (out.daysToNext == 1 ? QStringLiteral(" day >> ") : QStringLiteral(" days >> "))
                            + QStringLiteral("New Year's Day: ")
                            + calendar::ShortDayName(calendar::NameIndexOfWeekday(newYearWeekday))
                            + QStringLiteral(", 1 Jan, ") + QString::number(year + 1);
    }
    return out;
}

std::array<EventsTabRow, kMaxActiveEvents> EventsTabRows(const OccurrenceTable& sorted)
{
    std::array<EventsTabRow, kMaxActiveEvents> rows{};
    for (size_t i = 0; i < rows.size(); ++i) {
        const TEventOccurrence& e = sorted.entries[i];
        // An entry with an empty name gets no added punctuation, and its trimmed date text stays
        // empty when both of its parts are empty.
        if (e.Name.isEmpty()) {
            rows[i] = {QString(), e.WeekdayText, (e.DayText + QLatin1Char(' ') + e.MonthText).trimmed()};
            continue;
        }
        rows[i] = {e.Name + QStringLiteral(": "), e.WeekdayText + QLatin1Char(','),
                   e.DayText + QLatin1Char(' ') + e.MonthText};
    }
    return rows;
}

QString EditorStatusLine(const OccurrenceTable& table, int position, bool active)
{
    // The total counts every record, including active records beyond the table's size; "200" is
    // fixed text.
    return QStringLiteral("Events: ") + QString::number(table.ActiveCount + table.InactiveCount)
           + QStringLiteral(" of 200, Active: ") + QString::number(table.ActiveCount) + QStringLiteral(", No: ")
           + QString::number(position) + (active ? QStringLiteral(" (On)") : QStringLiteral(" (Off)"));
}

} // namespace events
