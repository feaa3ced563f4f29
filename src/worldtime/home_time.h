#pragma once
// The home's wall clock at any moment: what turns a UTC moment of a calendar
// kept elsewhere into the date and time the home's clocks showed.

#include "worldtime/home_location.h"
#include "worldtime/worldtime_settings.h"

#include <QDateTime>

#include <functional>

namespace worldtime {

// Returns the home's wall clock at a UTC moment, as a QDateTime whose date()
// and time() are that clock reading and whose offset from UTC is the home's
// then. With daylight saving automatic and a zone the system knows for the
// home, the zone's offsets apply (before its first recorded change: the
// stored standard offset); otherwise the home's standard offset, plus an hour
// while its rule (or the mode: all year, never) says daylight saving. An
// invalid moment gives an invalid result.
[[nodiscard]] std::function<QDateTime(const QDateTime& utc)> HomeWallClock(const HomeLocation& home,
                                                                          DaylightMode mode);

} // namespace worldtime
