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

// Whether SubDailyRuleWalk walks `rule`: a rule repeating by the hour, the
// minute or the second within limits of months, month days, weekdays, hours,
// minutes or seconds (libical's iterator would step through every hour,
// minute or second between two instances, for centuries when none is ever
// met). BYSETPOS, BYWEEKNO, BYYEARDAY and a weekday's position are not walked.
[[nodiscard]] bool IsSubDailyRule(const icalrecurrencetype& rule);

// The instances of such a rule from its first moment on, in order, as
// (Julian day, second of the day) of the clock reading: every INTERVAL-th
// hour, minute or second counted from the first moment on the clock, kept
// when it passes the limits (BYSECOND of a minute rule gives those seconds of
// each minute kept, BYMINUTE of an hour rule those minutes of each hour). Days before `firstJd` are passed over without being looked
// at when the rule has no COUNT. The walk looks at no more than `maxChecks`
// readings; exhausted() then says so.
class SubDailyRuleWalk {
public:
    SubDailyRuleWalk(const icalrecurrencetype& rule, const QDate& start, int startSecondOfDay, qint64 firstJd,
                     qint64 lastJd, qint64 maxChecks);

    struct Instant {
        qint64 jd = 0;
        int second = 0; // of the day, 0-86399
    };
    [[nodiscard]] std::optional<Instant> next();
    [[nodiscard]] bool exhausted() const { return m_exhausted; }

private:
    void makeDay();

    const icalrecurrencetype& m_rule;
    qint64 m_startJd = 0;
    int m_startSecond = 0;
    qint64 m_lastJd = 0;
    qint64 m_jd = 0;         // the day whose instances m_times holds
    qint64 m_checksLeft = 0;
    bool m_exhausted = false;
    bool m_done = false;
    std::vector<int> m_hours, m_minutes, m_seconds; // the readings the limits let through
    std::vector<int> m_times;                       // seconds of the day of m_jd's instances
    size_t m_index = 0;
};

} // namespace events
