/*
 * Tests turning location records, which hold every field as text, into numbers, place text and
 * world-clock captions, and reading and writing the location files under Data. Region lists hold a
 * count line, a blank line, then records of 15 lines. The reader takes the records actually
 * present, whatever the count, unless the count is below 1 or not a number. WriteLocationFile
 * writes a blank line after each record's 15 fields, 16 lines per record, and ReadRegion reads
 * such a file back record for record.
 */
#include "worldtime/dst_rules.h"
#include "worldtime/location_files.h"

#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace worldtime;

namespace {

// A southern, eastern place with no rule. TimeZone "2" is one-based, naming the second zone line,
// "(+02.00)".
LocationRecord capeTown()
{
    LocationRecord r;
    r.City = "Cape Town";
    r.Country = "South Africa";
    r.Latitude = "33.9";
    r.NS = "S";
    r.Longitude = "18.4";
    r.WE = "E";
    r.TimeZone = "2";
    r.DST = "No";
    r.DSTStartDay = r.DSTStartWeekday = r.DSTStartMonth = "0";
    r.DSTEndDay = r.DSTEndWeekday = r.DSTEndMonth = "0";
    r.Slot = "3";
    return r;
}

// The offset comes from the bracketed prefix as decimal hours: India's five and a half hours is
// written "+05.50".
const QStringList kZones = {"(+00.00) UTC Greenwich", "(+02.00) UTC+02:00 South Africa", "(+05.50) UTC+05:30 India",
                            "(-03.50) UTC-03:30 Newfoundland"};

} // namespace

TEST(LocationFiles, RecordsBecomeNumbers)
{
    // South and East come out negative, since the fields measure north latitude and west
    // longitude.
    const NumericLocation n = ToNumeric(capeTown(), kZones);
    EXPECT_DOUBLE_EQ(n.latitudeNorthDeg, -33.9);
    EXPECT_DOUBLE_EQ(n.longitudeWestDeg, -18.4);
    EXPECT_DOUBLE_EQ(n.utcOffsetHours, 2);
    EXPECT_FALSE(n.rule.present);

    struct Zone { const char* line; double offset; };
    const Zone kOffsets[] = {{"(+00.00) UTC", 0}, {"(+05.50) India", 5.5}, {"(-03.50) Newfoundland", -3.5},
                             {"(+12.75) Chatham", 12.75}, {"(junk!) x", 0}, {"", 0}};
    for (const Zone& z : kOffsets)
        EXPECT_DOUBLE_EQ(ZoneOffset(z.line), z.offset) << z.line;

    // Text that does not parse gives 0. A zone number past the list gives offset 0 and an empty
    // zone line.
    LocationRecord odd = capeTown();
    odd.Latitude = "";
    odd.Longitude = "twelve";
    odd.TimeZone = "99";  // past the end of the zone list
    odd.DST = "yes";      // compared exactly: no rule
    const NumericLocation m = ToNumeric(odd, kZones);
    EXPECT_EQ(m.latitudeNorthDeg, 0);
    EXPECT_EQ(m.longitudeWestDeg, 0);
    EXPECT_EQ(m.utcOffsetHours, 0);
    EXPECT_TRUE(m.zoneLine.isEmpty());
    EXPECT_FALSE(m.rule.present);

    LocationRecord ny = capeTown();
    ny.DST = "Yes";
    ny.DSTStartDay = "2"; ny.DSTStartWeekday = "6"; ny.DSTStartMonth = "3";
    ny.DSTEndDay = "1";   ny.DSTEndWeekday = "6";   ny.DSTEndMonth = "11";
    // The six rule fields map in order: start day, weekday and month, then end day, weekday and
    // month.
    EXPECT_EQ(RuleOf(ny), (DSTRule{true, 2, 6, 3, 1, 6, 11}));
}

TEST(LocationFiles, PlaceTextAndWorldClockCaptions)
{
    EXPECT_EQ(PlaceText(capeTown()), QString::fromUtf8("Cape Town, South Africa [33.9° S, 18.4° E]"));
    // Under 21 characters the caption stays whole; from 21 on the country
    // shrinks to its initials, or a one-word country to three letters.
    struct Case { const char* city; const char* country; const char* caption; };
    // Initials keep each word's case, so "of" gives "o" in "USoA"; "Zimbabwe-ish" counts as one
    // word.
    const Case kCases[] = {
        {"Washington", "United States of America", "Washington, USoA"},
        {"Cape Town", "South Africa", "Cape Town, SA"},
        {"Paris", "France", "Paris, France"},
        {"Wellington", "New Zealand", "Wellington, NZ"},
        {"Ho Chi Minh", "Vietnam", "Ho Chi Minh, Vietnam"}, // 20 characters
        {"Ouagadougou", "Burkina Faso", "Ouagadougou, BF"},
        {"Johannesburg", "Zimbabwe-ish", "Johannesburg, Zim"},
    };
    for (const Case& c : kCases) {
        LocationRecord r;
        r.City = c.city;
        r.Country = c.country;
        EXPECT_EQ(WorldClockCaption(r), c.caption) << c.city;
    }
}

TEST(LocationFiles, RegionListsReadEveryRecordPresent)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("Data"));
    const LocationRecord r = capeTown();
    // Writes a UK list with the given count line, a blank line, each record's 15 lines, and an
    // optional trailing blank line.
    auto region = [&](const QString& count, int records, bool trailingBlank) {
        QStringList lines{count, ""};
        for (int i = 0; i < records; ++i) {
            LocationRecord x = r;
            x.City = QStringLiteral("City %1").arg(i);
            lines << x.lines();
        }
        if (trailingBlank)
            lines << "";
        ASSERT_EQ(platform::writeTextFileAtomic(dir.filePath("Data/UK.TXT"), lines), QString());
    };

    region("3", 3, false);
    EXPECT_EQ(ListCities(dir.path(), Region::UnitedKingdom), (QStringList{"City 0", "City 1", "City 2"}));
    // Records are picked by 0-based index, and the slot is read from each record's last line;
    // index 3 of three records gives no value.
    EXPECT_EQ(ReadLocation(dir.path(), Region::UnitedKingdom, 1)->City, "City 1");
    EXPECT_EQ(ReadLocation(dir.path(), Region::UnitedKingdom, 1)->Slot, "3");
    EXPECT_FALSE(ReadLocation(dir.path(), Region::UnitedKingdom, 3).has_value());

    region("1000", 2, true);  // a count beyond the records present
    EXPECT_EQ(ListCities(dir.path(), Region::UnitedKingdom).size(), 2);
    region("2", 4, false);    // a count below them: every record is listed
    EXPECT_EQ(ListCities(dir.path(), Region::UnitedKingdom).size(), 4);
    region("0", 4, false);    // a count below 1 lists nothing
    EXPECT_TRUE(ListCities(dir.path(), Region::UnitedKingdom).isEmpty());
    region("x", 1, false);
    EXPECT_TRUE(ListCities(dir.path(), Region::UnitedKingdom).isEmpty());

    // A short last record keeps the fields it has.
    ASSERT_EQ(platform::writeTextFileAtomic(dir.filePath("Data/UK.TXT"), {"1", "", "Lonely", "Nowhere"}), QString());
    const auto lonely = ReadLocation(dir.path(), Region::UnitedKingdom, 0);
    ASSERT_TRUE(lonely.has_value());
    EXPECT_EQ(lonely->Country, "Nowhere");
    EXPECT_TRUE(lonely->Latitude.isEmpty());

    const LocationFile missing = ReadRegion(dir.path(), Region::Europe);
    EXPECT_FALSE(missing.exists);
    EXPECT_FALSE(missing.error.isEmpty());
}

TEST(LocationFiles, SixteenLineFilesRoundTrip)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("Data"));
    std::vector<LocationRecord> records(8, capeTown());
    for (int i = 0; i < 8; ++i)
        records[static_cast<std::size_t>(i)].Slot = QString::number(i + 1);
    // A 300-character city with an embedded CRLF tests the cut and the line-break handling.
    records[2].City = QString(300, 'x') + "\r\nsneaky";
    const QString path = dir.filePath("Data/User Defined.TXT");
    ASSERT_EQ(WriteLocationFile(path, records), QString());
    const platform::ReadResult raw = platform::readTextFile(path);
    const QStringList lines = platform::splitLines(raw.text);
    ASSERT_EQ(lines.size(), 2 + 8 * 16);
    EXPECT_EQ(lines[0], "8");
    EXPECT_EQ(lines[17], "");
    const LocationFile back = ReadRegion(dir.path(), Region::UserDefined);
    ASSERT_EQ(back.records.size(), 8u);
    EXPECT_EQ(back.records[7].Slot, "8");
    EXPECT_EQ(back.records[2].City.size(), 255);  // cut, and no line break smuggled in
    EXPECT_EQ(back.records[3], records[3]);
}

TEST(LocationFiles, HostileListsGiveDefinedResults)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("Data"));
    // 100 000 lines under a count of 100 000: the records present are read,
    // the last one short.
    QStringList lines{"100000", ""};
    // 99 998 lines at 15 per record: 6 666 whole records plus one of 8 lines, so 6 667 in all, and
    // the short last record has no slot.
    for (int i = 0; i < 99998; ++i)
        lines << QStringLiteral("x%1").arg(i);
    ASSERT_EQ(platform::writeTextFileAtomic(dir.filePath("Data/Asia.TXT"), lines), QString());
    const LocationFile asia = ReadRegion(dir.path(), Region::Asia);
    EXPECT_EQ(asia.records.size(), (99998u + 14) / 15);
    EXPECT_EQ(asia.records.front().City, "x0");
    EXPECT_EQ(asia.records.back().Slot, "");

    // Binary junk reads as a list of nothing.
    QFile junk(dir.filePath("Data/Africa.TXT"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray("\x00\xff\xfe\x01garbage", 12));
    junk.close();
    EXPECT_TRUE(ReadRegion(dir.path(), Region::Africa).records.empty());

    // A rule with month 13 or weekday 9 makes no rule date, so no shift.
    LocationRecord r;
    r.DST = "Yes";
    r.DSTStartDay = "0"; r.DSTStartWeekday = "9"; r.DSTStartMonth = "3";
    // Day-of-year for weekday 9 or month 13 is 0, so both rule days are 0 and no hour shifts, even
    // though the rule is present.
    r.DSTEndDay = "0";   r.DSTEndWeekday = "6";   r.DSTEndMonth = "13";
    const DSTRule rule = RuleOf(r);
    EXPECT_TRUE(rule.present);
    const DSTDays days = DSTDaysOf(rule, 2003);
    EXPECT_EQ(days, (DSTDays{0, 0}));
    EXPECT_EQ(ApplyDST(days, DaylightMode::Automatic, {2003, 7, 1}, 12).hour, 12);
}
