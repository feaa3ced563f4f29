#pragma once
// The common repeat rules of subscribed calendars, walked without libical.
//
// Most rules of real calendars are of a few simple forms: every n days, n
// weeks on given weekdays, months on given days or on the nth weekday, years
// on given months and days. libical's iterator costs microseconds per
// instance and walks from the first date; these forms are walked here period
// by period, skipping the periods before the days asked for. Each instance
// keeps the first date's time of day, so the walk yields days only; the end
// of the rule (COUNT, UNTIL) is the caller's, which knows the event's zone.
// Every other rule goes to libical; a test sweeps both over the same rules
// for decades to keep them in agreement.

#include <QDate>

#include <libical/ical.h>

#include <optional>
#include <vector>

namespace events {

// Whether SimpleRuleWalk walks `rule` (else libical's iterator must).
[[nodiscard]] bool IsSimpleRule(const icalrecurrencetype& rule);

// The days (Julian day numbers) of a simple rule from its first date on, in
// order, ending after `lastJd`. Periods that end before `firstJd` are not
// made when the rule has no COUNT (a counted rule must be walked from its
// first date, its days before `firstJd` included).
class SimpleRuleWalk {
public:
    SimpleRuleWalk(const icalrecurrencetype& rule, const QDate& start, qint64 firstJd, qint64 lastJd);

    // The next day of the rule, or nothing once the walk passes `lastJd` or
    // the year 9999.
    [[nodiscard]] std::optional<qint64> next();

private:
    void makePeriod();

    const icalrecurrencetype& m_rule;
    QDate m_start;
    qint64 m_startJd = 0;
    qint64 m_lastJd = 0;
    int m_lastYear = 0;
    int m_weekStart = 1; // Qt weekday on which the rule's weeks begin
    qint64 m_period = 0; // day, week, month (year * 12 + month - 1) or year
    int m_periods = 0;
    bool m_started = false;
    bool m_done = false;
    std::vector<qint64> m_days;
    size_t m_index = 0;
};

} // namespace events
