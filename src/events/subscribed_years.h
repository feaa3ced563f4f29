#pragma once
// The occurrences of the subscribed and own calendars that are on, a year at
// a time: what the Calendar page's day lines and grid marks take from them.
// An interface, so that a program that shows a day without those calendars
// links none of their code (libical).

#include <QString>

#include <vector>

namespace events {

struct SubscribedOccurrence;

class SubscribedYears {
public:
    virtual ~SubscribedYears() = default;
    // All occurrences of the calendars that are on in `year`, in date/time order.
    [[nodiscard]] virtual const std::vector<SubscribedOccurrence>& year(int year) = 0;

protected:
    SubscribedYears() = default;
    SubscribedYears(const SubscribedYears&) = default;
    SubscribedYears& operator=(const SubscribedYears&) = default;
};

// Whether the program folder's list of calendars (Data\Calendars.ini) may
// add lines to a day: it names a calendar that is on, or it is there but
// not a list whose every entry is well formed and switched off. False where
// there is no list.
[[nodiscard]] bool CalendarsMayAddLines(const QString& programFolder);

} // namespace events
