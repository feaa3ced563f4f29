#include "events/simple_rules.h"

#include "events/ical_wrapper.h"

#include <algorithm>

namespace events {

namespace {

bool anyBy(const short* list)
{
    return !ical::emptyBy(list);
}

int qtWeekday(short icalDay)
{
    // libical: 1 Sunday .. 7 Saturday; Qt: 1 Monday .. 7 Sunday.
    const int w = int(icalrecurrencetype_day_day_of_week(icalDay));
    return w == 1 ? 7 : w - 1;
}

void monthDays(const icalrecurrencetype& r, int year, int month, int startDay, std::vector<qint64>& out)
{
    const QDate first(year, month, 1);
    const int length = first.daysInMonth();
    const qint64 jd0 = first.toJulianDay();
    const size_t from = out.size();
    if (anyBy(r.by_month_day)) {
        for (int i = 0; i < ICAL_BY_MONTHDAY_SIZE && r.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
            const int md = r.by_month_day[i];
            const int day = md > 0 ? md : length + md + 1;
            if (day >= 1 && day <= length)
                out.push_back(jd0 + day - 1);
        }
    } else if (anyBy(r.by_day)) {
        const int firstWeekday = first.dayOfWeek();
        for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
            const int w = qtWeekday(r.by_day[i]);
            const int pos = icalrecurrencetype_day_position(r.by_day[i]);
            const int firstDay = 1 + (w - firstWeekday + 7) % 7; // the month's first such weekday
            if (pos == 0) {
                for (int day = firstDay; day <= length; day += 7)
                    out.push_back(jd0 + day - 1);
                continue;
            }
            const int lastDay = firstDay + (length - firstDay) / 7 * 7;
            const int day = pos > 0 ? firstDay + 7 * (pos - 1) : lastDay + 7 * (pos + 1);
            if (day >= 1 && day <= length)
                out.push_back(jd0 + day - 1);
        }
    } else if (startDay <= length) {
        out.push_back(jd0 + startDay - 1);
    }
    std::sort(out.begin() + qsizetype(from), out.end());
    out.erase(std::unique(out.begin() + qsizetype(from), out.end()), out.end());
}

} // namespace

bool IsSimpleRule(const icalrecurrencetype& r)
{
    if (anyBy(r.by_second) || anyBy(r.by_minute) || anyBy(r.by_hour) || anyBy(r.by_year_day) ||
        anyBy(r.by_week_no) || anyBy(r.by_set_pos) || r.interval < 1)
        return false;
    const bool byDay = anyBy(r.by_day);
    const bool byMonthDay = anyBy(r.by_month_day);
    const bool byMonth = anyBy(r.by_month);
    for (int i = 0; i < ICAL_BY_MONTH_SIZE && r.by_month[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        if (r.by_month[i] < 1 || r.by_month[i] > 12)
            return false; // leap months of other calendars
    switch (r.freq) {
    case ICAL_DAILY_RECURRENCE:
        return !byDay && !byMonthDay && !byMonth;
    case ICAL_WEEKLY_RECURRENCE:
        if (byMonthDay || byMonth)
            return false;
        for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
            if (icalrecurrencetype_day_position(r.by_day[i]) != 0)
                return false;
        return true;
    case ICAL_MONTHLY_RECURRENCE:
        return !(byDay && byMonthDay) && !byMonth;
    case ICAL_YEARLY_RECURRENCE:
        // The nth weekday is counted within the month only when months are named.
        return !(byDay && byMonthDay) && (!byDay || byMonth);
    default:
        return false;
    }
}

SimpleRuleWalk::SimpleRuleWalk(const icalrecurrencetype& rule, const QDate& start, qint64 firstJd, qint64 lastJd)
    : m_rule(rule), m_start(start), m_startJd(start.toJulianDay()), m_lastJd(lastJd),
      m_lastYear(QDate::fromJulianDay(lastJd).year())
{
    const icalrecurrencetype& r = m_rule;
    // Weeks begin on the rule's first weekday (Monday unless told).
    m_weekStart = r.week_start == ICAL_NO_WEEKDAY ? 1 : qtWeekday(short(r.week_start));
    auto weekOf = [this](qint64 jd) {
        const qint64 shifted = jd - (m_weekStart - 1);
        return shifted >= 0 ? shifted / 7 : -((-shifted + 6) / 7);
    };
    qint64 firstPeriod = 0;
    switch (r.freq) {
    case ICAL_DAILY_RECURRENCE:
        m_period = m_startJd;
        firstPeriod = firstJd;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        m_period = weekOf(m_startJd);
        firstPeriod = weekOf(firstJd);
        break;
    case ICAL_MONTHLY_RECURRENCE: {
        m_period = qint64(start.year()) * 12 + start.month() - 1;
        const QDate f = QDate::fromJulianDay(firstJd);
        firstPeriod = qint64(f.year()) * 12 + f.month() - 1;
        break;
    }
    default:
        m_period = start.year();
        firstPeriod = QDate::fromJulianDay(firstJd).year();
        break;
    }
    const qint64 n = r.interval;
    if (r.count == 0 && firstPeriod > m_period)
        m_period += (firstPeriod - m_period + n - 1) / n * n;
}

void SimpleRuleWalk::makePeriod()
{
    const icalrecurrencetype& r = m_rule;
    m_days.clear();
    m_index = 0;
    switch (r.freq) {
    case ICAL_DAILY_RECURRENCE:
        m_days.push_back(m_period);
        break;
    case ICAL_WEEKLY_RECURRENCE: {
        const qint64 weekFirst = m_period * 7 + (m_weekStart - 1);
        if (anyBy(r.by_day)) {
            for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
                m_days.push_back(weekFirst + (qtWeekday(r.by_day[i]) - m_weekStart + 7) % 7);
            std::sort(m_days.begin(), m_days.end());
            m_days.erase(std::unique(m_days.begin(), m_days.end()), m_days.end());
        } else {
            m_days.push_back(weekFirst + (m_start.dayOfWeek() - m_weekStart + 7) % 7);
        }
        break;
    }
    case ICAL_MONTHLY_RECURRENCE:
        if (m_period / 12 > 9999) {
            m_done = true;
            return;
        }
        monthDays(r, int(m_period / 12), int(m_period % 12) + 1, m_start.day(), m_days);
        break;
    default: {
        if (m_period > 9999) {
            m_done = true;
            return;
        }
        const int year = int(m_period);
        if (anyBy(r.by_month)) {
            short months[ICAL_BY_MONTH_SIZE];
            int count = 0;
            for (int i = 0; i < ICAL_BY_MONTH_SIZE && r.by_month[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
                months[count++] = r.by_month[i];
            std::sort(months, months + count);
            for (int i = 0; i < count; ++i)
                if (i == 0 || months[i] != months[i - 1])
                    monthDays(r, year, months[i], m_start.day(), m_days);
        } else if (anyBy(r.by_month_day)) {
            monthDays(r, year, m_start.month(), m_start.day(), m_days);
        } else if (QDate::isValid(year, m_start.month(), m_start.day())) {
            m_days.push_back(QDate(year, m_start.month(), m_start.day()).toJulianDay());
        }
        break;
    }
    }
    // Only months and years may have no day of the rule (31 April, 29 February).
    if (m_days.empty() && r.freq != ICAL_YEARLY_RECURRENCE && r.freq != ICAL_MONTHLY_RECURRENCE)
        m_done = true;
}

std::optional<qint64> SimpleRuleWalk::next()
{
    while (!m_done) {
        while (m_index < m_days.size()) {
            const qint64 jd = m_days[m_index++];
            if (jd < m_startJd)
                continue;
            if (jd > m_lastJd) {
                m_done = true;
                return std::nullopt;
            }
            return jd;
        }
        if (m_started) {
            // A period wholly after the last day ends the walk.
            if ((m_rule.freq == ICAL_YEARLY_RECURRENCE && m_period > m_lastYear) ||
                (m_rule.freq == ICAL_MONTHLY_RECURRENCE && m_period / 12 > m_lastYear) || ++m_periods >= 400000) {
                m_done = true;
                break;
            }
            m_period += m_rule.interval;
        }
        m_started = true;
        makePeriod();
    }
    return std::nullopt;
}

bool IsSubDailyRule(const icalrecurrencetype& r)
{
    if (r.freq != ICAL_HOURLY_RECURRENCE && r.freq != ICAL_MINUTELY_RECURRENCE && r.freq != ICAL_SECONDLY_RECURRENCE)
        return false;
    if (r.interval < 1 || anyBy(r.by_set_pos) || anyBy(r.by_week_no) || anyBy(r.by_year_day))
        return false;
    // libical reads BYHOUR of an hour rule as hours given each day, whatever
    // the interval: such rules stay with it, as they always read.
    if (r.freq == ICAL_HOURLY_RECURRENCE && r.interval > 1 && anyBy(r.by_hour))
        return false;
    if (!anyBy(r.by_month) && !anyBy(r.by_month_day) && !anyBy(r.by_day) && !anyBy(r.by_hour) &&
        !anyBy(r.by_minute) && !anyBy(r.by_second))
        return false; // no limits: libical steps from instance to instance
    for (int i = 0; i < ICAL_BY_MONTH_SIZE && r.by_month[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        if (r.by_month[i] < 1 || r.by_month[i] > 12)
            return false;
    for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        if (icalrecurrencetype_day_position(r.by_day[i]) != 0)
            return false;
    return true;
}

namespace {

// The entries of a BY list within [0, limit), sorted, else every value below `limit`.
std::vector<int> byValues(const short* list, int size, int limit)
{
    std::vector<int> out;
    for (int i = 0; i < size && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        if (list[i] >= 0 && list[i] < limit)
            out.push_back(list[i]);
    if (!anyBy(list))
        for (int v = 0; v < limit; ++v)
            out.push_back(v);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool dayPasses(const icalrecurrencetype& r, const QDate& d)
{
    auto has = [](const short* list, int size, auto match) {
        for (int i = 0; i < size && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
            if (match(list[i]))
                return true;
        return false;
    };
    if (anyBy(r.by_month) && !has(r.by_month, ICAL_BY_MONTH_SIZE, [&](short m) { return m == d.month(); }))
        return false;
    if (anyBy(r.by_month_day) && !has(r.by_month_day, ICAL_BY_MONTHDAY_SIZE, [&](short m) {
            return m == d.day() || m == d.day() - d.daysInMonth() - 1;
        }))
        return false;
    if (anyBy(r.by_day) &&
        !has(r.by_day, ICAL_BY_DAY_SIZE, [&](short w) { return qtWeekday(w) == d.dayOfWeek(); }))
        return false;
    return true;
}

} // namespace

SubDailyRuleWalk::SubDailyRuleWalk(const icalrecurrencetype& rule, const QDate& start, int startSecondOfDay,
                                   qint64 firstJd, qint64 lastJd, qint64 maxChecks)
    : m_rule(rule), m_startJd(start.toJulianDay()), m_startSecond(startSecondOfDay), m_lastJd(lastJd),
      m_checksLeft(maxChecks)
{
    m_jd = rule.count == 0 ? std::max(m_startJd, firstJd) : m_startJd;
    m_hours = byValues(rule.by_hour, ICAL_BY_HOUR_SIZE, 24);
    if (anyBy(rule.by_minute) || rule.freq != ICAL_HOURLY_RECURRENCE)
        m_minutes = byValues(rule.by_minute, ICAL_BY_MINUTE_SIZE, 60);
    else
        m_minutes = {startSecondOfDay / 60 % 60}; // an hour rule keeps the first moment's minute
    if (anyBy(rule.by_second) || rule.freq == ICAL_SECONDLY_RECURRENCE)
        m_seconds = byValues(rule.by_second, ICAL_BY_SECOND_SIZE, 60);
    else
        m_seconds = {startSecondOfDay % 60}; // a minute or hour rule keeps the first moment's second
    if (m_jd > m_lastJd)
        m_done = true;
    else
        makeDay();
}

void SubDailyRuleWalk::makeDay()
{
    m_times.clear();
    m_index = 0;
    if (!dayPasses(m_rule, QDate::fromJulianDay(m_jd)))
        return;
    const qint64 unit =
        m_rule.freq == ICAL_HOURLY_RECURRENCE ? 3600 : m_rule.freq == ICAL_MINUTELY_RECURRENCE ? 60 : 1;
    const qint64 step = qint64(m_rule.interval) * unit;
    // The first moment's minute (or second) on the clock, counted from its day.
    const qint64 origin = m_startSecond / unit * unit;
    for (int h : m_hours) {
        for (int m : m_minutes) {
            for (int s : m_seconds) {
                if (--m_checksLeft < 0) {
                    m_exhausted = m_done = true;
                    return;
                }
                const int second = h * 3600 + m * 60 + s;
                const qint64 counted = (m_jd - m_startJd) * 86400 + second / unit * unit - origin;
                if (counted < 0 || (m_jd == m_startJd && second < m_startSecond) || counted % step != 0)
                    continue;
                m_times.push_back(second);
            }
        }
    }
}

std::optional<SubDailyRuleWalk::Instant> SubDailyRuleWalk::next()
{
    while (!m_done) {
        if (m_index < m_times.size())
            return Instant{m_jd, m_times[m_index++]};
        if (++m_jd > m_lastJd || m_jd > QDate(9999, 12, 31).toJulianDay()) {
            m_done = true;
            break;
        }
        makeDay();
    }
    return std::nullopt;
}

} // namespace events
