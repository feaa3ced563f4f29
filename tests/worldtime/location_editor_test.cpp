/*
 * Tests the location editor: its save checks, building a record from the form and reading it back,
 * the ring of ages among user-defined places, and storing or using a place among the eight
 * memorised ones. Helpers build a valid Lyon form and records made from it, and each case changes
 * only what it tests. The last two tests work on a temporary directory. Saving writes the
 * memorised list and the location keys in SCHEMES.INI. ChangeMemorised reads the list as stored
 * now, passes it and the keys to a callback, and saves the result unless the read fails.
 */
#include "worldtime/location_editor.h"

#include "platform/ini_file.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace worldtime;

namespace {

// Every field here passes CheckEditor, so a case that changes one field gets that field's message.
// Zone index 20 is stored as "21" in the record's lines and reads back as 20.
EditorInput validInput()
{
    EditorInput in;
    in.city = "Lyon";
    in.country = "France";
    in.latitude = "45.76";
    in.longitude = "4.84";
    in.northSouth = 0;
    in.westEast = 1;
    in.zoneIndex = 20;
    in.ruleSelected = true;
    in.rule = kRuleUkEc;
    return in;
}

// Built through BuildRecord, so every place shares Lyon's coordinates and rule and differs only in
// its names and Slot.
LocationRecord place(const QString& city, const QString& country, const QString& slot)
{
    EditorInput in = validInput();
    in.city = city;
    in.country = country;
    LocationRecord r = BuildRecord(in);
    r.Slot = slot;
    return r;
}

// Sorted by city with slots 1 to 8, each used once; London, at row 1 with slot 8, is the home in
// the tests below.
std::vector<LocationRecord> memorisedEight()
{
    return {place("Cairo", "Egypt", "3"),     place("London", "England", "8"), place("Moscow", "Russia", "5"),
            place("New York", "USA", "1"),    place("Paris", "France", "2"),   place("Sydney", "Australia", "4"),
            place("Tokyo", "Japan", "6"),     place("Toronto", "Canada", "7")};
}

// Joins city and slot so that one comparison checks both the order and the slots.
QStringList cities(const std::vector<LocationRecord>& records)
{
    QStringList out;
    for (const LocationRecord& r : records)
        out << r.City + "/" + r.Slot;
    return out;
}

} // namespace

// Cases that break two fields show which check runs first. No city beats no country. A latitude
// that is not a number beats a bad longitude, but an empty longitude beats a latitude of 91.
// North/South is checked before West/East.
TEST(LocationEditor, SaveChecksInTheirOrder)
{
    struct Case { const char* what; void (*change)(EditorInput&); const char* message; };
    const Case kCases[] = {
        {"no city", [](EditorInput& in) { in.city = ""; in.country = ""; }, "You must enter a city name!"},
        {"no country", [](EditorInput& in) { in.country = " "; }, "You must enter a country name!"},
        {"same names", [](EditorInput& in) { in.country = "Lyon"; }, "Please ensure the name of your city and country differ!"},
        {"latitude text", [](EditorInput& in) { in.latitude = "north"; in.longitude = "x"; }, "Latitude must be between 0 and 90"},
        {"longitude empty", [](EditorInput& in) { in.longitude = ""; in.latitude = "91"; }, "Longitude must be between 0 and 180"},
        {"latitude 90.5", [](EditorInput& in) { in.latitude = "90.5"; }, "Latitude must be between 0 and 90"},
        {"latitude -1", [](EditorInput& in) { in.latitude = "-1"; }, "Latitude must be between 0 and 90"},
        {"longitude 180.1", [](EditorInput& in) { in.longitude = "180.1"; }, "Longitude must be between 0 and 180"},
        {"no bearing N/S", [](EditorInput& in) { in.northSouth = -1; in.westEast = -1; }, "Latitude must be North or South!"},
        {"no bearing W/E", [](EditorInput& in) { in.westEast = -1; }, "Longitude must be West or East!"},
        {"empty picker", [](EditorInput& in) { in.rule[4] = -1; }, "You have not selected valid dates for Daylight Saving Time!"},
        {"month N/A", [](EditorInput& in) { in.rule[2] = kMonthPickerNA; }, "You have not selected valid dates for Daylight Saving Time!"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EditorInput in = validInput();
        c.change(in);
        const EditorCheck check = CheckEditor(in);
        EXPECT_EQ(check.outcome, EditorCheck::Outcome::Refused);
        EXPECT_EQ(check.message, c.message);
    }

    // Both bounds are inclusive: 90 and 180 pass.
    EditorInput edges = validInput();
    edges.latitude = "90";
    edges.longitude = "180";
    edges.rule[1] = kWeekdayPickerNA; // a fixed date is a valid rule date
    EXPECT_EQ(CheckEditor(edges).outcome, EditorCheck::Outcome::Ok);

    // With no rule chosen, the check asks instead of refusing; the message uses "\r" as its line
    // break.
    EditorInput noRule = validInput();
    noRule.ruleSelected = false;
    const EditorCheck ask = CheckEditor(noRule);
    EXPECT_EQ(ask.outcome, EditorCheck::Outcome::AskNoRule);
    EXPECT_EQ(ask.title, "Windows Time Zone Difference");
    EXPECT_TRUE(ask.message.startsWith("You have not selected a Daylight Saving Time Rule!\r"));
}

// Fields in order: city, country, latitude, N/S, longitude, E/W, one-based zone, Yes/No, the six
// rule numbers, then the slot, which is empty here.
TEST(LocationEditor, BuildsTheRecordAndReadsItBack)
{
    const LocationRecord r = BuildRecord(validInput());
    EXPECT_EQ(r.lines(), (QStringList{"Lyon", "France", "45.76", "N", "4.84", "E", "21", "Yes", "0", "6", "3", "0",
                                      "6", "10", ""}));
    EditorInput noRule = validInput();
    noRule.ruleSelected = false;
    // The city is cut to 15 characters, leaving "A city name too"; with no rule, DST is "No" and
    // the rule fields are "0".
    noRule.city = "A city name too long";
    const LocationRecord plain = BuildRecord(noRule);
    EXPECT_EQ(plain.City, "A city name too");
    EXPECT_EQ(plain.DST, "No");
    EXPECT_EQ(plain.DSTEndMonth, "0");

    const EditorInput back = EditorInputFor(r);
    EXPECT_EQ(back.rule, kRuleUkEc);
    EXPECT_EQ(back.zoneIndex, 20);
    EXPECT_EQ(back.westEast, 1);
}

// Ages are given 1 to 8 in the order of names, and the list is then sorted by city; Slot holds the
// age.
TEST(LocationEditor, UserDefinedRingOfAges)
{
    std::vector<LocationRecord> eight;
    const char* names[] = {"Zurich", "Bergen", "Adelaide", "Kyoto", "Oslo", "Nice", "Lima", "Quito"};
    for (int i = 0; i < 8; ++i)
        eight.push_back(place(names[i], "Somewhere", QString::number(i + 1)));
    SortByCity(eight);

    // The ninth replaces the oldest (Zurich, age 1) and gets age 8.
    const auto added = AddUserDefined(eight, place("Dakar", "Senegal", ""));
    EXPECT_EQ(cities(added), (QStringList{"Adelaide/2", "Bergen/1", "Dakar/8", "Kyoto/3", "Lima/6", "Nice/5",
                                          "Oslo/4", "Quito/7"}));

    // Editing keeps the age and the place in the list.
    LocationRecord kyoto = place("Kyoto", "Japan", "");
    kyoto.Latitude = "35.01";
    const auto edited = EditUserDefined(added, kyoto);
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ((*edited)[3].Latitude, "35.01");
    EXPECT_EQ((*edited)[3].Slot, "3");
    EXPECT_FALSE(EditUserDefined(added, place("Nowhere", "X", "")).has_value());

    // An empty string means the edit is allowed. Outside the user-defined region, or for a city
    // among the memorised places, a refusal text comes back.
    EXPECT_EQ(EditRefusal(Region::Europe, kyoto, {}),
              "You can only edit your user defined locations! Please choose another city.");
    EXPECT_EQ(EditRefusal(Region::UserDefined, place("Paris", "France", ""), memorisedEight()),
              "You cannot edit a location which resides in your 8 favoured locations!");
    EXPECT_TRUE(EditRefusal(Region::UserDefined, kyoto, memorisedEight()).isEmpty());
}

TEST(LocationEditor, StoreAndUseOnTheMemorisedPlaces)
{
    // The first and third keys follow the home's row: after a change they become the home's index
    // and index plus one, and the others pass through.
    const LocationKeys keys{3, 10, 2, 10};

    // Only the city is compared, so Paris in Texas counts as the memorised Paris.
    const StoreOffer refused = OfferStore(place("Paris", "Texas", ""), memorisedEight(), {});
    EXPECT_EQ(refused.refusal, "City chosen already in favourites! Please choose another city.");
    const StoreOffer offer = OfferStore(place("Lyon", "France", ""), memorisedEight(), {});
    EXPECT_TRUE(offer.refusal.isEmpty());
    // The offer marks London's row as home and proposes row 0. Each row's text starts with "City,
    // Country", a newline, then the coordinates.
    EXPECT_EQ(offer.homeRow, 1);
    EXPECT_EQ(offer.firstChoice, 0);
    EXPECT_TRUE(offer.rows[0].startsWith("Cairo, Egypt\n45.76"));

    // Lyon replaces Moscow (row 2) and keeps its slot; the home moves with the sort.
    const MemorisedChange stored = OriginalStore(place("Lyon", "France", ""), memorisedEight(), 2, keys);
    ASSERT_FALSE(stored.refused);
    EXPECT_EQ(cities(stored.memorised).mid(0, 4), (QStringList{"Cairo/3", "London/8", "Lyon/5", "New York/1"}));
    EXPECT_EQ(stored.keys, (LocationKeys{1, 10, 2, 10}));
    // The home's own row cannot be replaced.
    EXPECT_TRUE(OriginalStore(place("Lyon", "France", ""), memorisedEight(), 1, keys).refused); // the home row

    // Using Tokyo gives it the home slot 8, and London takes Tokyo's old slot 6. Tokyo sits at row
    // 6, so the keys become 6 and 7.
    const MemorisedChange used = UseLocation(place("Tokyo", "Japan", ""), memorisedEight(), keys);
    ASSERT_FALSE(used.refused);
    EXPECT_EQ(used.memorised[6].Slot, "8");
    EXPECT_EQ(used.memorised[1].Slot, "6"); // London takes Tokyo's slot
    EXPECT_EQ(used.keys, (LocationKeys{6, 10, 7, 10}));
    EXPECT_TRUE(used.message.startsWith(QString::fromUtf8("New home location for Orvane chosen!\rTokyo, Japan [45.76° N")));

    EXPECT_EQ(UseLocation(place("London", "England", ""), memorisedEight(), keys).message,
              "Your chosen city is already the default home location!\rPlease choose another city.");
    EXPECT_EQ(UseLocation(place("Lyon", "France", ""), memorisedEight(), keys).message,
              "Your chosen city is not in your favourites!\rPlease either click the Memorise And Use button or "
              "choose another city.");
}

// SCHEMES.INI is seeded with other keys and another section, to show that saving changes only the
// location keys.
TEST(LocationEditor, SavingWritesTheFileAndTheFourKeys)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("Data"));
    ASSERT_EQ(platform::writeTextFileAtomic(dir.filePath("Data/SCHEMES.INI"),
                                            {"[Location]", "Location Code: =0", "Scheme Count: =6", "[Events]",
                                             "Scheme Name: 1=Great Britain"}),
              QString());
    const MemorisedChange used = UseLocation(place("Tokyo", "Japan", ""), memorisedEight(), LocationKeys{0, 10, 2, 10});
    ASSERT_EQ(SaveMemorised(dir.path(), used.memorised, used.keys), QString());

    const LocationFile back = ReadRegion(dir.path(), Region::Memorised);
    ASSERT_EQ(back.records.size(), 8u);
    EXPECT_EQ(back.records[static_cast<std::size_t>(HomeIndex(back.records))].City, "Tokyo");
    const platform::IniFile ini = platform::IniFile::load(dir.filePath("Data/SCHEMES.INI"));
    // The keys were {6, 10, 7, 10} after using Tokyo: "Mem Location:" takes the third, "Location
    // Code:" the first.
    EXPECT_EQ(ini.readInteger("Location", "Mem Location:", 0), 7);
    EXPECT_EQ(ini.readInteger("Location", "Location Code:", 0), 6);
    EXPECT_EQ(ini.readInteger("Location", "Scheme Count:", 0), 6);
    EXPECT_EQ(ini.readString("Events", "Scheme Name: 1"), "Great Britain");
}

// A window holds the memorised places as it read them; meanwhile another
// program replaces a favourite with Rome. The window's "Use" is made on the
// places as stored: Rome stays, and the keys name the new home.
TEST(LocationEditor, AChangeIsMadeOnThePlacesAsStoredNow)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("Data"));
    ASSERT_EQ(platform::writeTextFileAtomic(dir.filePath("Data/SCHEMES.INI"), {"[Location]", "Mem Location: =2"}),
              QString());
    ASSERT_EQ(WriteLocationFile(dir.filePath("Data/Memorised Locations.TXT"), memorisedEight()), QString());
    const std::vector<LocationRecord> shownInWindow = ReadRegion(dir.path(), Region::Memorised).records;

    QString error;
    // Another writer replaces row 0 (Cairo) with Rome on the stored list.
    const MemorisedChange other = ChangeMemorised(
        dir.path(), 9,
        [](std::vector<LocationRecord> stored, LocationKeys keys) {
            return OriginalStore(place("Rome", "Italy", ""), std::move(stored), 0, keys);
        },
        &error);
    ASSERT_EQ(error, QString());
    ASSERT_FALSE(other.refused);

    // The window's Tokyo record (row 6 as shown) is used on the list as stored now, which already
    // holds Rome.
    const MemorisedChange used = ChangeMemorised(
        dir.path(), 10,
        [&](std::vector<LocationRecord> stored, LocationKeys keys) {
            EXPECT_NE(stored, shownInWindow);
            return UseLocation(shownInWindow[6], std::move(stored), keys);
        },
        &error);
    ASSERT_EQ(error, QString());
    ASSERT_FALSE(used.refused);

    const std::vector<LocationRecord> back = ReadRegion(dir.path(), Region::Memorised).records;
    QStringList names;
    for (const LocationRecord& r : back)
        names << r.City;
    EXPECT_TRUE(names.contains("Rome"));
    const int home = HomeIndex(back);
    ASSERT_GE(home, 0);
    EXPECT_EQ(back[static_cast<std::size_t>(home)].City, shownInWindow[6].City);
    const platform::IniFile ini = platform::IniFile::load(dir.filePath("Data/SCHEMES.INI"));
    EXPECT_EQ(ini.readInteger("Location", "Mem Location:", 0), home + 1);
    // "Continent:" takes the number passed to this second ChangeMemorised.
    EXPECT_EQ(ini.readInteger("Location", "Continent:", 0), 10);

    // A list that cannot be read is not written over.
    const QString path = dir.filePath("Data/Memorised Locations.TXT");
    // A directory in the file's place makes the read fail. The callback then never decides the
    // outcome: the change is refused and the path stays a directory.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    const MemorisedChange refused = ChangeMemorised(
        dir.path(), 10,
        [](std::vector<LocationRecord> stored, LocationKeys keys) {
            MemorisedChange unchanged;
            unchanged.memorised = std::move(stored);
            unchanged.keys = keys;
            return unchanged;
        },
        &error);
    EXPECT_TRUE(refused.refused);
    EXPECT_NE(error, QString());
    EXPECT_TRUE(QFileInfo(path).isDir());
}
