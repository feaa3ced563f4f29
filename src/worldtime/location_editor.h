#pragma once
// The rules of the Location page's commands: the location editor's checks
// and the record it builds, the ring of user-defined locations, "Store",
// "Original Store" and "Use" on the eight memorised places.
//
// Every operation works on values and returns what changed together with the
// message to show; the caller writes the files (SaveMemorised,
// WriteLocationFile) only when nothing was refused.

#include "worldtime/location_files.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace worldtime {

// Picker positions of the editor. Each picker holds -1 when nothing is
// chosen. Day list: 0 "Last", 1-31 "1st"-"31st", 32 "N/A"; weekday list:
// 0-6 Monday-Sunday, 7 "N/A" (a fixed date); month list: 0-11, 12 "N/A".
inline constexpr int kDayPickerNA = 32;
inline constexpr int kWeekdayPickerNA = 7;
inline constexpr int kMonthPickerNA = 12;

struct EditorInput {
    QString city;
    QString country;
    QString latitude;
    QString longitude;
    int northSouth = 0; // 0 "N", 1 "S", -1 none
    int westEast = 0;   // 0 "W", 1 "E", -1 none
    int zoneIndex = 15; // 0-based line of TimeZones.TXT
    bool ruleSelected = false;
    // start day, start weekday, start month, end day, end weekday, end month
    std::array<int, 6> rule{kDayPickerNA, kWeekdayPickerNA, kMonthPickerNA,
                            kDayPickerNA, kWeekdayPickerNA, kMonthPickerNA};
};

inline constexpr int kEditorFieldLength = 15; // city and country

// The quick-fill rules of the editor: start day, weekday, month picker
// positions, then the end's.
inline constexpr std::array<int, 6> kRuleUkEc{0, 6, 2, 0, 6, 9};
inline constexpr std::array<int, 6> kRuleUsCan{1, 6, 3, 0, 6, 9};
inline constexpr std::array<int, 6> kRuleAus{0, 6, 9, 0, 6, 2};

struct EditorCheck {
    enum class Outcome { Ok, Refused, AskNoRule };
    Outcome outcome = Outcome::Ok;
    QString message; // the refusal, or the question to ask
    QString title;   // the question's title
};

// The editor's "Save" checks in their order. AskNoRule: the caller asks the
// question and saves only on Yes.
[[nodiscard]] EditorCheck CheckEditor(const EditorInput& in);

// The record "Save" builds (slot left empty for the caller to set).
[[nodiscard]] LocationRecord BuildRecord(const EditorInput& in);

// The editor's fields for an existing record (edit mode).
[[nodiscard]] EditorInput EditorInputFor(const LocationRecord& record);

// Adds a user-defined location: it takes the place of the oldest (age 1)
// and gets age 8, every other age goes down by one, and the list is sorted
// by city. With fewer than eight records it is added; with no record of age
// 1 the youngest age present is taken as the oldest.
[[nodiscard]] std::vector<LocationRecord> AddUserDefined(std::vector<LocationRecord> records,
                                                         LocationRecord added);
// Overwrites the record of the same city in place, keeping its age. Returns
// nothing when no record has that city.
[[nodiscard]] std::optional<std::vector<LocationRecord>> EditUserDefined(std::vector<LocationRecord> records,
                                                                         LocationRecord edited);

// Sorts by city name, comparing character codes, keeping equal names in
// order (an adjacent-exchange sort).
void SortByCity(std::vector<LocationRecord>& records);

// "Edit" refusal for a region and record; empty when editing is allowed.
[[nodiscard]] QString EditRefusal(Region region, const LocationRecord& shown,
                                  const std::vector<LocationRecord>& memorised);

// The home reference kept in Data\SCHEMES.INI, section "Location".
struct LocationKeys {
    int locationCode = 0; // "Location Code: "
    int continent = 0;    // "Continent: "
    int memLocation = 1;  // "Mem Location: " (1-based)
    int memContinent = 0; // "Mem Continent: "
    auto operator<=>(const LocationKeys&) const = default;
};

struct MemorisedChange {
    bool refused = false;
    QString message;                         // refusal, or the confirmation to show
    std::vector<LocationRecord> memorised;   // the new eight records, sorted
    LocationKeys keys;
    int homeIndex = -1;                      // 0-based position of the home afterwards
};

// "Store": refused when the shown city is memorised already; otherwise the
// rows of the Replace Favourite window and the row chosen at first.
struct StoreOffer {
    QString refusal;
    QStringList rows;        // City, Country \n coordinates; TZ: offset
    int firstChoice = 0;     // the first row, or the second when the first is the home
    int homeRow = -1;        // the row that cannot be chosen
};
[[nodiscard]] StoreOffer OfferStore(const LocationRecord& shown, const std::vector<LocationRecord>& memorised,
                                    const QStringList& zones);

// "Original Store": the chosen memorised record is replaced by the shown
// one, keeping its slot line.
[[nodiscard]] MemorisedChange OriginalStore(const LocationRecord& shown, std::vector<LocationRecord> memorised,
                                            int chosenRow, LocationKeys keys);

// "Use": the shown memorised place becomes the home.
[[nodiscard]] MemorisedChange UseLocation(const LocationRecord& shown, std::vector<LocationRecord> memorised,
                                          LocationKeys keys);

// The home of the memorised records (slot "8"); -1 when none.
[[nodiscard]] int HomeIndex(const std::vector<LocationRecord>& memorised);

// Writes Memorised Locations.TXT and the four "Location" keys of
// Data\SCHEMES.INI. Returns an empty string on success, else the reason.
[[nodiscard]] QString SaveMemorised(const QString& programFolder, const std::vector<LocationRecord>& memorised,
                                    const LocationKeys& keys);

// A change of the memorised places worked out on the places and keys as
// they are on disk (`stored.continent` is the caller's shown region).
using MemorisedEdit = std::function<MemorisedChange(std::vector<LocationRecord> memorised, LocationKeys stored)>;

// The read-change-write of Memorised Locations.TXT and the "Location" keys
// of Data\SCHEMES.INI and of OV600.INI "Settings" (when that file is there):
// the files are locked for the whole cycle, read again, handed to `edit`,
// and written together (all change or none), so a change another
// program saved meanwhile is built on, never undone. `continent` is the
// region the caller shows. A refused change writes nothing. A file that
// cannot be read or written sets `error` and writes nothing.
[[nodiscard]] MemorisedChange ChangeMemorised(const QString& programFolder, int continent, const MemorisedEdit& edit,
                                              QString* error);

// The home place text with its zone and daylight-saving state:
// PlaceText + ", TZ: " + offset text + ", DST: Active" / ", DST: Inactive".
[[nodiscard]] QString HomePlaceText(const LocationRecord& home, const QString& zoneLine, bool dstActive);

} // namespace worldtime
