// The home's wall clock at UTC moments: from its zone, or from its standard
// offset and daylight-saving rule, under each daylight mode.

#include "worldtime/home_time.h"

#include <gtest/gtest.h>

namespace worldtime {
namespace {

HomeLocation home(double offsetHours, const DSTRule& rule, const QString& zone = {})
{
    HomeLocation h;
    h.numeric.utcOffsetHours = offsetHours;
    h.numeric.rule = rule;
    if (!zone.isEmpty())
        h.zone = PlaceZone(zone);
    return h;
}

TEST(HomeWallClock, ZoneOrRuleUnderEachMode)
{
    const DSTRule us{true, 2, 6, 3, 1, 6, 11};  // second Sunday of March to first Sunday of November
    const DSTRule uk{true, 0, 6, 3, 0, 6, 10};  // last Sunday of March to last Sunday of October
    struct Case {
        const char* what;
        HomeLocation home;
        DaylightMode mode;
        QDateTime utc;
        QString expected; // "yyyy-MM-dd HH:mm"
    };
    const QDateTime winter(QDate(2027, 1, 15), QTime(12, 0), Qt::UTC);
    const QDateTime summer(QDate(2027, 7, 1), QTime(2, 0), Qt::UTC);
    const Case cases[] = {
        {"London's zone in winter", home(0, uk, "Europe/London"), DaylightMode::Automatic, winter, "2027-01-15 12:00"},
        {"London's zone in summer", home(0, uk, "Europe/London"), DaylightMode::Automatic, summer, "2027-07-01 03:00"},
        {"New York's rule in winter", home(-5, us), DaylightMode::Automatic, winter, "2027-01-15 07:00"},
        {"New York's rule in summer, the day before", home(-5, us), DaylightMode::Automatic, summer, "2027-06-30 22:00"},
        {"no daylight saving: standard time in summer", home(-5, us), DaylightMode::None, summer, "2027-06-30 21:00"},
        {"daylight saving all year: ahead in winter", home(-5, us), DaylightMode::Manual, winter, "2027-01-15 08:00"},
        {"a zone under a manual mode follows the mode", home(0, uk, "Europe/London"), DaylightMode::None, summer,
         "2027-07-01 02:00"},
        {"half-hour offsets", home(5.5, DSTRule{}), DaylightMode::Automatic, winter, "2027-01-15 17:30"},
    };
    for (const Case& c : cases) {
        const QDateTime local = HomeWallClock(c.home, c.mode)(c.utc);
        EXPECT_EQ(local.toString(QStringLiteral("yyyy-MM-dd HH:mm")), c.expected) << c.what;
        EXPECT_EQ(local.toMSecsSinceEpoch(), c.utc.toMSecsSinceEpoch()) << c.what; // the same moment
    }
    EXPECT_FALSE(HomeWallClock(home(0, uk), DaylightMode::Automatic)(QDateTime()).isValid());
}

} // namespace
} // namespace worldtime
