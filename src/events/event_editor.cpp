/*
 * Covers the event editor's rules: the order of checks on a save or delete, the limits on ticking,
 * and the conversion between editor input and stored text fields, where every number is clamped
 * into its range. It also turns a record into the text shown for it in the list. Each check
 * returns the first refusal it meets, and EditorMessage gives the sentence shown for that refusal.
 */
#include "events/event_editor.h"

#include "calendar/calendar_arith.h"
#include "events/calculated_events.h"
#include "platform/text_file.h"

#include <algorithm>

namespace events {

namespace {

QString singleLine(const QString& text)
{
    QString t = text;
    for (QChar& c : t) {
        // Line breaks are made spaces so that a name or field always stays on one line before
        // limitField cuts its length.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return platform::limitField(t);
}

int choice(const QString& field, int last)
{
    const std::optional<int> v = FieldValue(field);
    // An unreadable field or a value outside 0..last gives -1, which the editor takes as no
    // choice.
    return v && *v >= 0 && *v <= last ? *v : -1;
}

} // namespace

QString EditorMessage(EditorRefusal refusal)
{
    switch (refusal) {
    case EditorRefusal::StoreFull: return QStringLiteral("Maximum of 200 stored events!");
    case EditorRefusal::NoName: return QStringLiteral("You must give your event a name!");
    case EditorRefusal::NoWeekdayAndMonth: return QStringLiteral("You must select a week day and month for your event!");
    case EditorRefusal::NoDayNumber: return QStringLiteral("You must select a day number!");
    case EditorRefusal::NoMonth: return QStringLiteral("You must select a calendar month!");
    case EditorRefusal::DuplicateName: return QStringLiteral("Duplicate event name!");
    case EditorRefusal::CalculatedDelete: return QStringLiteral("You cannot delete an Orvane calculated event!");
    case EditorRefusal::TooManyActive: return QStringLiteral("Maximum of 50 active events! Please deselect one first");
    // These refusals have no sentence of their own, so an empty string comes back.
    case EditorRefusal::None:
    case EditorRefusal::CalculatedEdit:
    case EditorRefusal::NoSuchEvent: break;
    }
    return {};
}

EditorRefusal CheckSave(const EventStore& store, const EventEditorInput& input, EditorMode mode, int editIndex)
{
    // The store limit only stops new events; an edit never adds a record.
    if (mode == EditorMode::New && store.EventCount() >= kMaxEvents)
        return EditorRefusal::StoreFull;
    if (mode == EditorMode::Edit) {
        if (editIndex < 0 || editIndex >= store.EventCount())
            return EditorRefusal::NoSuchEvent;
        if (IsCalculated(store.Events[static_cast<size_t>(editIndex)]))
            return EditorRefusal::CalculatedEdit;
    }
    if (input.name.isEmpty())
        return EditorRefusal::NoName;
    // Day 0 means the last weekday of a month, so both a real weekday (not kFixedDateWeekday) and
    // a month are needed.
    if (input.day == 0 && (input.weekday < 0 || input.weekday == kFixedDateWeekday || input.month < 0))
        return EditorRefusal::NoWeekdayAndMonth;
    if (input.day < 0)
        return EditorRefusal::NoDayNumber;
    if (input.month < 0)
        return EditorRefusal::NoMonth;
    if (mode == EditorMode::New) {
        // The name is compared in the single-line form it will be stored in; an edit never fails
        // this check, even when it renames the record.
        const QString name = singleLine(input.name);
        const bool taken = std::any_of(store.Events.begin(), store.Events.end(),
                                       [&](const TEventRecord& r) { return r.Name == name; });
        if (taken)
            return EditorRefusal::DuplicateName;
    }
    return EditorRefusal::None;
}

TEventRecord BuildRecord(const EventEditorInput& input, EditorMode mode, const QString& previousActive)
{
    TEventRecord r;
    r.Name = singleLine(input.name);
    r.Day = QString::number(std::clamp(input.day, 0, 31));
    // A weekday outside 0..6 is stored as kFixedDateWeekday, which marks a fixed date rather than
    // a weekday rule.
    r.Weekday = QString::number(input.weekday >= 0 && input.weekday <= 6 ? input.weekday : kFixedDateWeekday);
    r.Month = QString::number(std::clamp(input.month, 0, 11));
    r.WeekendRule = QString::number(std::clamp(input.weekendRule, 0, kLastWeekendRule));
    r.Reserved = QStringLiteral("0");
    // A new event always starts unticked, so it never counts against the active limit; an edit
    // keeps the record's current tick.
    r.Active = mode == EditorMode::New ? kFalseText : previousActive;
    r.Calculated = kFalseText;
    r.Category = QString::number(std::clamp(input.category, 0, kCategoryCount - 1));
    r.OneOff = input.oneOff ? kTrueText : kFalseText;
    // A perpetual event stores kPerpetualYear whatever year was typed; a one-off one is clamped
    // into the calendar's year range.
    r.Year = input.oneOff ? QString::number(std::clamp(input.year, calendar::kFirstYear, calendar::kLastYear))
                          : QString::number(kPerpetualYear);
    return r;
}

EventEditorInput EditorInputFor(const TEventRecord& record)
{
    EventEditorInput in;
    in.name = record.Name;
    in.day = choice(record.Day, 31);
    in.weekday = choice(record.Weekday, kFixedDateWeekday);
    in.month = choice(record.Month, 11);
    // An unreadable weekend rule or category falls back to 0 rather than -1, so the editor always
    // has a valid choice.
    in.weekendRule = std::max(choice(record.WeekendRule, kLastWeekendRule), 0);
    in.category = std::max(choice(record.Category, kCategoryCount - 1), 0);
    // Any text other than kFalseText counts as one-off.
    in.oneOff = record.OneOff != kFalseText;
    const std::optional<int> year = FieldValue(record.Year);
    in.year = year ? std::clamp(*year, calendar::kFirstYear, calendar::kLastYear) : kPerpetualYear;
    return in;
}

EditorRefusal CheckDelete(const TEventRecord& record)
{
    return IsCalculated(record) ? EditorRefusal::CalculatedDelete : EditorRefusal::None;
}

EditorRefusal CheckTick(bool on, int activeCount)
{
    // Ticking is refused once activeCount reaches kMaxActiveEvents; unticking is never refused.
    return on && activeCount >= kMaxActiveEvents ? EditorRefusal::TooManyActive : EditorRefusal::None;
}

QString DayItemText(int day)
{
    if (day == 0)
        return QStringLiteral("Last");
    if (day < 1 || day > 31)
        return {};
    const char* suffix = "th";
    // Example: 21 gives "21st", 22 gives "22nd", and 11, 12 and 13 all keep "th".
    if (day % 10 == 1 && day != 11)
        suffix = "st";
    else if (day % 10 == 2 && day != 12)
        suffix = "nd";
    else if (day % 10 == 3 && day != 13)
        suffix = "rd";
    return QString::number(day) + QLatin1String(suffix);
}

QString DescriptionLine(const TEventRecord& record)
{
    QString dayText, weekdayText, monthText;
    if (IsCalculated(record)) {
        dayText = QStringLiteral("OV Calculated,");
        // For a calculated record the Day field holds the calculation's number, which picks its
        // description.
        weekdayText = CalculationDescription(FieldValue(record.Day).value_or(0));
    } else {
        dayText = DayItemText(FieldValue(record.Day).value_or(-1));
        const int weekday = FieldValue(record.Weekday).value_or(-1);
        if (weekday >= 0 && weekday <= 6)
            weekdayText = calendar::DayName(calendar::NameIndexOfWeekday(weekday)) + QStringLiteral(" in");
        const int month = FieldValue(record.Month).value_or(-1);
        // MonthName is given month + 1 because the stored month runs from 0 to 11.
        if (month >= 0 && month <= 11)
            monthText = calendar::MonthName(month + 1);
    }
    // Parts left empty by unreadable fields still keep their separating spaces.
    return record.Name + QStringLiteral(": ") + dayText + QLatin1Char(' ') + weekdayText + QLatin1Char(' ')
           + monthText;
}

} // namespace events
