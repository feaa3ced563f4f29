#pragma once
// The location files of the Data folder: the time-zone list, the nine region
// lists, the user-defined locations and the memorised locations (the eight
// world-clock places and the home), and the numbers a record stands for.
//
// Region lists hold 15 lines a record; User Defined.TXT and Memorised
// Locations.TXT hold 16 (a blank line ends each record). Line 1 of every list
// is the record count, line 2 is not used.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace worldtime {

// The eleven sources of the region picker, in picker order (the index is
// what the settings store).
enum class Region {
    UnitedKingdom = 0,
    Europe,
    NorthAmerica,
    SouthAmerica,
    Africa,
    MiddleEast,
    Asia,
    Australasia,
    Caribbean,
    UserDefined,
    Memorised,
};
inline constexpr int kRegionCount = 11;

[[nodiscard]] std::optional<Region> RegionFromIndex(int index);
// "United Kingdom", ..., "User Defined Location", "Memorised Locations".
[[nodiscard]] QString RegionCaption(Region region);
// "Data\UK.TXT", ..., "Data\User Defined.TXT", "Data\Memorised Locations.TXT".
[[nodiscard]] QString RegionFileName(Region region);
// 15 for the shipped region lists, 16 for the user-defined and memorised files.
[[nodiscard]] int RecordLines(Region region);

inline const QString kTimeZonesFile = QStringLiteral("Data\\TimeZones.TXT");

// One place as stored: sixteen text fields, converted when used.
struct LocationRecord {
    QString City;
    QString Country;
    QString Latitude;        // decimal degrees 0-90 as typed
    QString NS;              // "N" or "S"
    QString Longitude;       // decimal degrees 0-180
    QString WE;              // "W" or "E"
    QString TimeZone;        // 1-based line of TimeZones.TXT
    QString DST;             // "Yes" when the six rule fields follow
    QString DSTStartDay;     // 0 = last, 1-31 = nth occurrence
    QString DSTStartWeekday; // 0 = Monday ... 6 = Sunday, 7 = a fixed date
    QString DSTStartMonth;   // 1-12
    QString DSTEndDay;
    QString DSTEndWeekday;
    QString DSTEndMonth;
    QString Slot;            // age 1-8 in User Defined.TXT, carried elsewhere

    bool operator==(const LocationRecord&) const = default;

    // The record as its 15 stored lines (without the blank 16th).
    [[nodiscard]] QStringList lines() const;
    [[nodiscard]] static LocationRecord fromLines(const QStringList& lines, qsizetype first);
};

// The daylight-saving rule of a record: two nth-weekday (or fixed) dates.
struct DSTRule {
    bool present = false;
    int startDay = 0, startWeekday = 0, startMonth = 0;
    int endDay = 0, endWeekday = 0, endMonth = 0;
    auto operator<=>(const DSTRule&) const = default;
};

// A place in numbers.
struct NumericLocation {
    double latitudeNorthDeg = 0;  // negative south
    double longitudeWestDeg = 0;  // negative east
    double utcOffsetHours = 0;    // hours east of UTC
    QString zoneLine;             // the zone's line in TimeZones.TXT ("" when the index is out of range)
    DSTRule rule;
};

// A field read with the real-number parser: empty or not a number reads as 0.
[[nodiscard]] double FieldNumber(const QString& field);
// A whole-number field; empty or not a number reads as 0.
[[nodiscard]] int FieldInteger(const QString& field);

// Characters 2-7 of a zone line, the offset as the texts show it ("+05.50").
[[nodiscard]] QString ZoneOffsetText(const QString& zoneLine);
// Hours east of UTC from those characters ("(+05.50) ..." is 5.5).
[[nodiscard]] double ZoneOffset(const QString& zoneLine);

[[nodiscard]] DSTRule RuleOf(const LocationRecord& record);
[[nodiscard]] NumericLocation ToNumeric(const LocationRecord& record, const QStringList& zones);

// Latitude + "° " + NS + ", " + Longitude + "° " + WE.
[[nodiscard]] QString CoordinatesText(const LocationRecord& record);
// City + ", " + Country + " [" + CoordinatesText + "]".
[[nodiscard]] QString PlaceText(const LocationRecord& record);
// City + ", " + Country; at 21 characters or more the country is shortened
// (one word: its first three letters; several: their initials).
[[nodiscard]] QString WorldClockCaption(const LocationRecord& record);

struct LocationFile {
    int count = 0;                        // the count on line 1 (as written)
    std::vector<LocationRecord> records;  // the records present
    QString error;                        // why the file could not be read; empty when it was
    bool exists = false;
    // Records left out because they do not read as places (control
    // characters in a field: random bytes, a file of another kind). A save
    // keeps the file as it was (".BAK") first.
    int damaged = 0;
};

// Reads a location list. Every record present in the file is returned,
// whatever the count on line 1 says (a short last record gets empty fields),
// except that a count below 1 lists nothing and damaged records are left
// out (counted in `damaged`).
[[nodiscard]] LocationFile ReadLocationFile(const QString& path, int recordLines);
[[nodiscard]] LocationFile ReadRegion(const QString& programFolder, Region region);

// `ListCities` and `ReadLocation` over a region's file.
[[nodiscard]] QStringList ListCities(const QString& programFolder, Region region);
[[nodiscard]] std::optional<LocationRecord> ReadLocation(const QString& programFolder, Region region, int index);

// `ReadTimeZones`: every line of TimeZones.TXT (a final empty line dropped).
[[nodiscard]] QStringList ReadTimeZones(const QString& programFolder, QString* error = nullptr);

// Writes a 16-line list (User Defined.TXT, Memorised Locations.TXT): the
// count, a blank line, then each record and its blank line. Atomic; returns
// an empty string on success, else the reason.
[[nodiscard]] QString WriteLocationFile(const QString& path, const std::vector<LocationRecord>& records);
// The bytes WriteLocationFile writes (CR LF line ends, UTF-8).
[[nodiscard]] QByteArray LocationFileBytes(const std::vector<LocationRecord>& records);

} // namespace worldtime
