/*
 * Computes, for one year, the date of each calculation code from 33 to 54 and supplies the season
 * names and editor descriptions for those codes. ComputeCalculatedDates fills a fixed array with
 * one slot per code. The Easter feasts, Advent, the two weekday holidays and Matariki come from
 * calendar arithmetic. The four season moments come from the caller's SeasonSource and are checked
 * before they are stored. CalculatedDates::of and CalculationDescription check the code's range
 * first, then index the same slots.
 */
#include "events/calculated_events.h"

#include "calendar/calendar_arith.h"
#include "calendar/easter.h"

namespace events {

namespace {

// Position (1-based) in the Easter feast table of codes 33-46.
constexpr std::array<int, 14> kEasterFeastIndex = {1, 2, 3, 4, 12, 5, 14, 6, 7, 8, 9, 13, 10, 11};

// One text per code from 33 to 54 in code order, so slot(code) picks a code's description.
constexpr std::array<const char*, kCalculationCodeCount> kDescriptions = {
    "47 days before Easter Sunday",
    "46 days before Easter Sunday",
    "21 days before Easter Sunday",
    "7 days before Easter Sunday",
    "3 days before Easter Sunday",
    "2 days before Easter Sunday",
    "1 day before Easter Sunday",
    "First Sunday after the the first full moon on or after the March equinox",
    "1 day after Easter Sunday",
    "39 days after Easter Sunday",
    "49 days after Easter Sunday",
    "50 days after Easter Sunday",
    "56 days after Easter Sunday",
    "60 days after Easter Sunday",
    "March Equinox",
    "June Solstice",
    "September Equinox",
    "December Solstice",
    "Sunday occurring 4 weeks before Christmas Day",
    "Monday before 25 May",
    "1 February if a Friday, else the first Monday of February",
    "Matariki: the Friday fixed by law (2022-2052)"};

// Matariki's dates as the Te Kahui o Matariki Public Holiday Act 2022 lists
// them (Schedule 1), {month, day} from 2022 on; every one a Friday.
constexpr int kMatarikiDates[kLastMatarikiYear - kFirstMatarikiYear + 1][2] = {
    {6, 24}, {7, 14}, {6, 28}, {6, 20}, {7, 10}, {6, 25}, {7, 14}, {7, 6},  {6, 21}, {7, 11}, {7, 2},
    {6, 24}, {7, 7},  {6, 29}, {7, 18}, {7, 10}, {6, 25}, {7, 15}, {7, 6},  {7, 19}, {7, 11}, {7, 3},
    {6, 24}, {7, 7},  {6, 29}, {7, 19}, {7, 3},  {6, 25}, {7, 15}, {6, 30}, {6, 21}};

// Maps code 33 to 0 and code 54 to 21; it does no range check, so every caller must check the
// range first.
size_t slot(int code) { return static_cast<size_t>(code - kFirstCalculationCode); }

// Hour and minute stay 0 because only the season codes carry a time of day.
CalculatedDate dateOf(const calendar::DayOfYearDate& d)
{
    return CalculatedDate{d.month, d.day, d.weekday, 0, 0};
}

} // namespace

const std::optional<CalculatedDate>& CalculatedDates::of(int code) const
{
    // The method returns a reference, so an out-of-range code needs a static empty value that
    // outlives the call.
    static const std::optional<CalculatedDate> kNone;
    if (code < kFirstCalculationCode || code > kLastCalculationCode)
        return kNone;
    return byCode[slot(code)];
}

CalculatedDates ComputeCalculatedDates(int year, const SeasonSource& seasons)
{
    CalculatedDates out;
    out.year = year;
    const int janFirst = calendar::FirstWeekdayOfYear(year);

    const calendar::DayMonth easter = calendar::EasterSunday(year);
    const int easterDayOfYear = calendar::DayOfYear(year, easter.month, easter.day);
    const auto feasts = calendar::EasterFeasts(easterDayOfYear, year, janFirst);
    // Covers codes 33 to 46 only. The index table is 1-based, so code 37 (slot 4) reads entry 12
    // and takes feasts[11].
    for (int code = kFirstCalculationCode; code < kFirstSeasonCode; ++code)
        out.byCode[slot(code)] = dateOf(feasts[static_cast<size_t>(kEasterFeastIndex[slot(code)] - 1)]);

    out.byCode[slot(kAdventCode)] = dateOf(calendar::AdventSunday(janFirst, year));

    // The Monday before 25 May is the Monday on or before 24 May. If 24 May is a Thursday (3), the
    // holiday falls on 24 - 3 = 21 May, and its weekday is 0.
    const int may24 = calendar::WeekdayOf(year, 5, 24); // 0 Monday
    out.byCode[slot(kMondayBefore25MayCode)] = CalculatedDate{5, 24 - may24, 0, 0, 0};
    const int feb1 = calendar::WeekdayOf(year, 2, 1);
    constexpr int kFriday = 4;
    // If 1 February is not a Friday, the holiday moves ahead to the next Monday. A Wednesday (2)
    // gives 1 + 5 = 6 February, a Sunday (6) gives 2 February, and a Monday (0) gives 1 February.
    out.byCode[slot(kFirstFebruaryHolidayCode)] =
        feb1 == kFriday ? CalculatedDate{2, 1, kFriday, 0, 0} : CalculatedDate{2, 1 + (7 - feb1) % 7, 0, 0, 0};

    // Outside the table's years, the Matariki slot stays empty.
    if (year >= kFirstMatarikiYear && year <= kLastMatarikiYear) {
        const auto& md = kMatarikiDates[year - kFirstMatarikiYear];
        out.byCode[slot(kMatarikiCode)] = CalculatedDate{md[0], md[1], calendar::WeekdayOf(year, md[0], md[1]), 0, 0};
    }

    // Without a source, all four season slots stay empty.
    if (!seasons)
        return out;
    for (int selector = 0; selector < 4; ++selector) {
        const std::optional<SeasonMoment> m = seasons(year, selector, janFirst);
        // Selector 0 to 3 gives months 3, 6, 9 and 12, and stores into codes 47 to 50.
        const int month = 3 + 3 * selector;
        // A bad answer leaves only that one season undated; the other selectors are still asked.
        if (!m || m->day < 1 || m->day > calendar::DaysInMonth(year, month) || m->hour < 0 || m->hour > 23
            || m->minute < 0 || m->minute > 59)
            continue;
        const int weekday = calendar::WeekdayOfMonthDay(calendar::FirstWeekdayOfMonth(year, month, janFirst), m->day);
        out.byCode[slot(kFirstSeasonCode + selector)] = CalculatedDate{month, m->day, weekday, m->hour, m->minute};
    }
    return out;
}

QString SeasonNamePrefix(int code, bool southernHemisphere)
{
    static const char* const kNorth[4] = {"Spring Begins (", "Summer Begins (", "Autumn Begins (", "Winter Begins ("};
    // The southern names are the northern ones shifted by two seasons, so the March equinox begins
    // autumn there.
    static const char* const kSouth[4] = {"Autumn Begins (", "Winter Begins (", "Spring Begins (", "Summer Begins ("};
    if (!IsSeasonCode(code))
        return {};
    const int i = code - kFirstSeasonCode;
    return QString::fromLatin1(southernHemisphere ? kSouth[i] : kNorth[i]);
}

QString SeasonName(int code, bool southernHemisphere, int hour, int minute)
{
    const QString prefix = SeasonNamePrefix(code, southernHemisphere);
    if (prefix.isEmpty())
        return {};
    // The open parenthesis that ends the prefix is closed here, after the HH:MM time.
    return prefix + calendar::TwoDigits(hour) + QLatin1Char(':') + calendar::TwoDigits(minute) + QLatin1Char(')');
}

QString CalculationDescription(int code)
{
    if (code < kFirstCalculationCode || code > kLastCalculationCode)
        return {};
    return QString::fromLatin1(kDescriptions[slot(code)]);
}

} // namespace events
