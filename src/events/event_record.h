#pragma once
// One stored event (`TEventRecord`), the event store and the category table.
//
// A record is eleven text fields, each at most 255 characters, kept as text
// exactly as the event file holds them and converted when used. Flag fields
// compare exactly: only "True" is true in Active, Calculated and OneOff, and
// only "False" makes a record a user event.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace events {

inline constexpr int kMaxEvents = 200;       // records in the store
inline constexpr int kMaxActiveEvents = 50;  // active records; entries of the occurrence table
inline constexpr int kRecordFields = 11;
inline constexpr int kCategoryCount = 20;
inline constexpr int kFixedDateWeekday = 7;  // Weekday field of a fixed-date event ("N/A")
inline constexpr int kPerpetualYear = 2002;  // Year field of a perpetual event

inline const QString kTrueText = QStringLiteral("True");
inline const QString kFalseText = QStringLiteral("False");

struct TEventRecord {
    QString Name;
    QString Day;          // user: 0 "Last", 1-31; calculated: code 33-54
    QString Weekday;      // 0 Monday ... 6 Sunday, 7 a fixed date
    QString Month;        // 0 January ... 11 December
    QString WeekendRule;  // "0" don't adjust ... "4" closest work day
    QString Reserved;     // kept as read, never interpreted
    QString Active;       // "True" / "False"
    QString Calculated;   // "True" / "False"
    QString Category;     // 0-19
    QString OneOff;       // "True": happens only in Year
    QString Year;         // the one-off year; "2002" for perpetual events

    bool operator==(const TEventRecord&) const = default;

    // Fields 0-10 in file order.
    [[nodiscard]] QStringList fields() const;
    // Field i (0-10) for writing; i outside 0-10 is a caller error.
    [[nodiscard]] QString& field(int i);
    [[nodiscard]] const QString& field(int i) const;
};

[[nodiscard]] inline bool IsActive(const TEventRecord& r) { return r.Active == kTrueText; }
[[nodiscard]] inline bool IsCalculated(const TEventRecord& r) { return r.Calculated == kTrueText; }
[[nodiscard]] inline bool IsUserEvent(const TEventRecord& r) { return r.Calculated == kFalseText; }
[[nodiscard]] inline bool IsOneOff(const TEventRecord& r) { return r.OneOff == kTrueText; }

// A numeric field: a decimal integer with optional blanks around it and an
// optional sign. Nothing for any other text (empty, "12a", "1.5", overflow).
[[nodiscard]] std::optional<int> FieldValue(const QString& field);

// The event store: records in store order (which is the file order).
struct EventStore {
    std::vector<TEventRecord> Events;

    [[nodiscard]] int EventCount() const { return static_cast<int>(Events.size()); }
    bool operator==(const EventStore&) const = default;
};

// "Anniversary" ... "Wedding"; empty for an index outside 0-19.
[[nodiscard]] QString CategoryName(int category);
// The category's picture relative to the program folder
// ("Backgrounds\00 - Anniversary.bmp"); empty outside 0-19.
[[nodiscard]] QString CategoryPicture(int category);
// The index of a category name (exact text); nothing when it names none.
[[nodiscard]] std::optional<int> CategoryOfName(const QString& name);

inline constexpr int kCategoryAstronomy = 1;
inline constexpr int kCategoryCalculated = 3;
inline constexpr int kCategoryPublicHoliday = 14;
inline constexpr int kCategoryReligious = 15;

// Orders the records by Name on their character codes (case-sensitive; a
// prefix sorts first). Equal names keep their order.
void SortEventsByName(EventStore& store);

// The store part of deleting record `index` (0-based): the last record is
// copied over it, the count drops by one and the names are sorted again.
// Returns false (store unchanged) for an index outside the store.
bool RemoveEventRecord(EventStore& store, int index);

} // namespace events
