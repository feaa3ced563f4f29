#pragma once
// The rules of the Event Editor: the New Event dialog's "Save" checks and the
// record it builds, the refusals of delete and tick, and the editor's
// description line.
//
// Everything works on values; EventBook applies the results to the store and
// its file. Refusals are codes; EditorMessage gives the words to show.

#include "events/event_record.h"

#include <QString>

namespace events {

// The weekend rules: 0 "Don't Adjust", 1 previous Friday, 2 next Monday,
// 3 next Tuesday, 4 closest work day, 5 two days later. Rules 6-10 are
// their substitute forms (rule n + 5): the event is the day off that stands
// in for a weekend date, falling on the moved day only, as a "Christmas Day
// Holiday" beside "Christmas Day".
inline constexpr int kLastMoveRule = 5;
inline constexpr int kSubstituteRuleOffset = 5;
inline constexpr int kLastWeekendRule = kLastMoveRule + kSubstituteRuleOffset;

// The dialog's choices. -1 means nothing chosen.
struct EventEditorInput {
    QString name;
    int day = -1;         // 0 "Last", 1-31 "1st" ... "31st"
    int weekday = -1;     // 0 Monday ... 6 Sunday, 7 "N/A"
    int month = -1;       // 0 January ... 11 December
    int weekendRule = 0;  // 0 "Don't Adjust" ... 4 "Move To The Closest Work Day", 5 "Move Two Days Later",
                          // 6-10 the substitute forms of 1-5
    int category = 0;     // 0-19
    bool oneOff = false;  // "One-Off Year" (else "Perpetual")
    int year = kPerpetualYear; // the year field, 1753-2150
    bool operator==(const EventEditorInput&) const = default;
};

enum class EditorMode { New, Edit };

enum class EditorRefusal {
    None,
    StoreFull,          // "Maximum of 200 stored events!"
    NoName,             // "You must give your event a name!"
    NoWeekdayAndMonth,  // "You must select a week day and month for your event!"
    NoDayNumber,        // "You must select a day number!"
    NoMonth,            // "You must select a calendar month!"
    DuplicateName,      // "Duplicate event name!"
    CalculatedDelete,   // "You cannot delete an Orvane calculated event!"
    TooManyActive,      // "Maximum of 50 active events! Please deselect one first"
    CalculatedEdit,     // calculated records are not edited (the window shows nothing)
    NoSuchEvent,        // no record at that position (the window shows nothing)
};

// The words shown for a refusal; empty for None, CalculatedEdit and NoSuchEvent.
[[nodiscard]] QString EditorMessage(EditorRefusal refusal);

// The "Save" checks in their order. For a new event the store limit comes
// first; for an edit `editIndex` (0-based) names the record edited.
[[nodiscard]] EditorRefusal CheckSave(const EventStore& store, const EventEditorInput& input, EditorMode mode,
                                      int editIndex = -1);

// The record "Save" stores: the name cut to 255 characters with line breaks
// made blanks, no weekday chosen as "N/A", Reserved "0", Calculated "False",
// a perpetual event with Year "2002". A new record is stored inactive; an
// edited one keeps `previousActive`.
[[nodiscard]] TEventRecord BuildRecord(const EventEditorInput& input, EditorMode mode,
                                       const QString& previousActive = kFalseText);

// The dialog's fields for a stored user record (edit mode). Numbers that are
// not valid choices come back as "nothing chosen" (weekend rule and category
// as 0); "One-Off Year" when OneOff is anything but "False".
[[nodiscard]] EventEditorInput EditorInputFor(const TEventRecord& record);

// The refusal of "Delete Event" for a record: CalculatedDelete or None.
[[nodiscard]] EditorRefusal CheckDelete(const TEventRecord& record);
// The refusal of ticking (`on`) or unticking a record when `activeCount`
// records are active: TooManyActive when ticking at 50 or more.
[[nodiscard]] EditorRefusal CheckTick(bool on, int activeCount);

// The day list's item: "Last", "1st" ... "31st"; empty outside 0-31.
[[nodiscard]] QString DayItemText(int day);

// The description line of the editor: Name ": " day " " weekday " " month.
// A user event gives its day item, the weekday name + " in" (empty for
// "N/A") and the month name; a calculated one "OV Calculated,", the code's
// description and an empty month.
[[nodiscard]] QString DescriptionLine(const TEventRecord& record);

} // namespace events
