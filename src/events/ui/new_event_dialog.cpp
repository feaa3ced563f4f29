/*
 * Builds a non-modal, always-on-top editor for one event's name, day, weekday, month, weekend
 * rule, category and year, with a month calendar that can fold out beside the fields. prepareNew,
 * prepareNewOn and prepareEdit load the widgets, input reads them back as an EventEditorInput, and
 * Save only emits saveRequested for the caller to act on. The window title doubles as the new/edit
 * flag. Combo box indexes map straight onto the stored numbers, so the item order built here must
 * match the record's encoding.
 */
#include "events/ui/new_event_dialog.h"

#include "calendar/calendar_arith.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace events {

namespace {

// The year field: four digits, changed only through its up-down arrows.
class YearField final : public QSpinBox {
public:
    // The read-only text blocks typing; the arrows still step the year within the program's range.
    explicit YearField(QWidget* parent) : QSpinBox(parent)
    {
        setRange(calendar::kFirstYear, calendar::kLastYear);
        lineEdit()->setReadOnly(true);
    }
};

// Indexed by weekend rule number, which is also each radio button's id in the group.
const char* const kWeekendCaptions[] = {"Don't Adjust", "Move To The Previous Friday", "Move To The Next Monday",
                                        "Move To The Next Tuesday", "Move To The Closest Work Day",
                                        "Move Two Days Later"};
// The rule number of "Move To The Closest Work Day"; setWeekendEnabled's loop stops before it.
constexpr int kClosestWorkDay = 4;

} // namespace

TForm2::TForm2(const CategoryIcons& icons, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(kCreateCaption);
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);
    auto* fields = new QWidget(this);
    // Twelve pixels under the narrow width leaves room for the 6-pixel margins on both sides.
    fields->setFixedWidth(kDialogNarrowWidth - 12);
    auto* form = new QVBoxLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(3);

    auto* nameLabel = new QLabel(QStringLiteral("Event Name:"), fields);
    form->addWidget(nameLabel);
    m_name = new QLineEdit(fields);
    nameLabel->setBuddy(m_name);
    m_name->setObjectName(QStringLiteral("Event"));
    m_name->setMaxLength(255);
    form->addWidget(m_name);

    auto* dayRow = new QHBoxLayout;
    m_day = new QComboBox(fields);
    m_day->setObjectName(QStringLiteral("EventDay"));
    m_day->setAccessibleName(QStringLiteral("Day"));
    // Items run from 0 to 31, so a combo index is the day number itself and passes through
    // prepareEdit and input unchanged.
    for (int d = 0; d <= 31; ++d)
        m_day->addItem(DayItemText(d));
    m_day->setPlaceholderText(QStringLiteral("Day"));
    m_day->setMaxVisibleItems(16);
    m_weekday = new QComboBox(fields);
    m_weekday->setObjectName(QStringLiteral("EventWeekDay"));
    m_weekday->setAccessibleName(QStringLiteral("Week Day"));
    // Indexes 0 to 6 hold the weekdays and 7 holds "N/A"; input stores the index as the weekday.
    for (int w = 0; w <= 6; ++w)
        m_weekday->addItem(calendar::DayName(calendar::NameIndexOfWeekday(w)));
    m_weekday->addItem(QStringLiteral("N/A"));
    m_weekday->setPlaceholderText(QStringLiteral("Week Day"));
    dayRow->addWidget(m_day, 2);
    dayRow->addWidget(m_weekday, 3);
    form->addLayout(dayRow);

    m_month = new QComboBox(fields);
    m_month->setObjectName(QStringLiteral("EventMonth"));
    m_month->setAccessibleName(QStringLiteral("Month"));
    // Months sit at indexes 0 to 11, one below their numbers.
    for (int m = 1; m <= 12; ++m)
        m_month->addItem(calendar::MonthName(m));
    m_month->setPlaceholderText(QStringLiteral("Month"));
    m_month->setMaxVisibleItems(12);
    form->addWidget(m_month);

    auto* weekendBox = new QGroupBox(QStringLiteral("When Date Lands On A Weekend .."), fields);
    auto* weekendLayout = new QVBoxLayout(weekendBox);
    weekendLayout->setContentsMargins(6, 2, 6, 2);
    weekendLayout->setSpacing(0);
    m_weekend = new QButtonGroup(this);
    for (int i = 0; i <= kLastMoveRule; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(kWeekendCaptions[i]), weekendBox);
        b->setObjectName(QStringLiteral("WeekendRule%1").arg(i));
        // Button ids equal rule numbers, so checkedId reads the rule directly and is -1 when none
        // is checked.
        m_weekend->addButton(b, i);
        weekendLayout->addWidget(b);
        m_weekendButtons[static_cast<size_t>(i)] = b;
    }
    m_substitute = new QCheckBox(QStringLiteral("Substitute Day Only"), weekendBox);
    m_substitute->setObjectName(QStringLiteral("WeekendSubstitute"));
    m_substitute->setToolTip(QStringLiteral("The event is the day off that stands in for the date when it lands on "
                                            "a weekend, and falls on no other day"));
    // updateSubstitute enables it only once a move rule is chosen for a date that can fall on a
    // weekend.
    m_substitute->setEnabled(false);
    weekendLayout->addWidget(m_substitute);
    connect(m_weekend, &QButtonGroup::idToggled, this, [this](int, bool) { updateSubstitute(); });
    form->addWidget(weekendBox);

    m_category = new QComboBox(fields);
    m_category->setObjectName(QStringLiteral("CategoryComboBox"));
    m_category->setAccessibleName(QStringLiteral("Category"));
    m_category->setIconSize(QSize(16, 16));
    m_category->setMaxVisibleItems(kCategoryCount);
    for (int c = 0; c < kCategoryCount; ++c)
        m_category->addItem(CategoryIcon(icons, c), CategoryName(c));
    form->addWidget(m_category);

    auto* yearBox = new QGroupBox(QStringLiteral("Perpetual or One-Off Event?"), fields);
    auto* yearLayout = new QHBoxLayout(yearBox);
    yearLayout->setContentsMargins(6, 2, 6, 2);
    m_perpetual = new QRadioButton(QStringLiteral("Perpetual"), yearBox);
    m_perpetual->setObjectName(QStringLiteral("Perpetual"));
    m_oneOff = new QRadioButton(QStringLiteral("One-Off Year"), yearBox);
    m_oneOff->setObjectName(QStringLiteral("OneOffYear"));
    m_year = new YearField(yearBox);
    m_year->setObjectName(QStringLiteral("EventYear"));
    auto* yearChoice = new QVBoxLayout;
    yearChoice->setSpacing(0);
    yearChoice->addWidget(m_perpetual);
    yearChoice->addWidget(m_oneOff);
    yearLayout->addLayout(yearChoice);
    yearLayout->addWidget(m_year);
    form->addWidget(yearBox);

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Save"), fields);
    save->setObjectName(QStringLiteral("Button2"));
    save->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), fields);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    m_calendarButton = new QPushButton(QStringLiteral(">>"), fields);
    m_calendarButton->setObjectName(QStringLiteral("CalendarButton"));
    m_calendarButton->setFixedWidth(32);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    buttons->addWidget(m_calendarButton);
    form->addLayout(buttons);
    form->addStretch(1);
    outer->addWidget(fields);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("MonthCalendar"));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    m_calendar->setDateRange(QDate(calendar::kFirstYear, 1, 1), QDate(calendar::kLastYear, 12, 31));
    // Narrow width plus 6-pixel spacing plus this width equals the wide width, so the calendar
    // fits exactly when toggleCalendar widens the dialog.
    m_calendar->setFixedWidth(kDialogWideWidth - kDialogNarrowWidth - 6);
    m_calendar->hide();
    outer->addWidget(m_calendar, 0, Qt::AlignTop);
    setFixedWidth(kDialogNarrowWidth);

    connect(save, &QPushButton::clicked, this, &TForm2::saveRequested);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(m_calendarButton, &QPushButton::clicked, this, &TForm2::toggleCalendar);
    // Only a choice the user makes runs the weekday handler; filling the
    // dialog for an edit keeps the record's weekend rule.
    connect(m_weekday, &QComboBox::activated, this, &TForm2::EventWeekDayChange);
    // Switching modes changes which year showChosenMonth uses (the chosen year or m_currentYear),
    // so the page is redrawn.
    connect(m_perpetual, &QRadioButton::toggled, this, [this](bool on) {
        setYearEnabled(!on);
        showChosenMonth();
    });
    connect(m_month, &QComboBox::currentIndexChanged, this, &TForm2::showChosenMonth);
    connect(m_year, &QSpinBox::valueChanged, this, &TForm2::showChosenMonth);
    prepareNew(calendar::kFirstYear);
}

void TForm2::prepareNew(int currentYear)
{
    m_currentYear = currentYear;
    setWindowTitle(kCreateCaption);
    m_name->clear();
    // Index -1 shows the placeholders; with no month chosen showChosenMonth leaves the calendar
    // alone, so it is set to January directly below.
    m_day->setCurrentIndex(-1);
    m_weekday->setCurrentIndex(-1);
    m_month->setCurrentIndex(-1);
    // An edit may have disabled some rule buttons; a new event starts with all of them available
    // and "Don't Adjust" chosen.
    for (QRadioButton* b : m_weekendButtons)
        b->setEnabled(true);
    m_weekendButtons[0]->setChecked(true);
    m_substitute->setChecked(false);
    updateSubstitute();
    m_category->setCurrentIndex(0);
    // setChecked emits no toggled signal when Perpetual is already on, so the year field is
    // disabled explicitly too.
    m_perpetual->setChecked(true);
    setYearEnabled(false);
    m_year->setValue(currentYear);
    m_calendar->setCurrentPage(currentYear, 1);
    m_name->setFocus();
}

void TForm2::prepareNewOn(int day, int month, int year)
{
    prepareNew(year);
    // Days map to indexes directly while months shift down by one: prepareNewOn(5, 3, 2024)
    // selects day index 5, month index 2 and the March 2024 page, after clamping out-of-range
    // numbers.
    m_day->setCurrentIndex(std::clamp(day, 1, 31));
    m_month->setCurrentIndex(std::clamp(month, 1, 12) - 1);
    m_calendar->setCurrentPage(year, std::clamp(month, 1, 12));
}

void TForm2::prepareEdit(const EventEditorInput& input, int currentYear)
{
    m_currentYear = currentYear;
    setWindowTitle(kEditCaption);
    m_name->setText(input.name);
    m_day->setCurrentIndex(input.day);
    m_weekday->setCurrentIndex(input.weekday);
    m_month->setCurrentIndex(input.month);
    // The buttons are enabled for the record's weekday before one is checked.
    setWeekendEnabled(input.weekday);
    // Rules above kLastMoveRule encode a move plus the substitute flag: the button is the rule
    // minus kSubstituteRuleOffset and the box is ticked, and input adds the offset back, so a
    // round trip keeps the rule.
    const int rule = std::clamp(input.weekendRule, 0, kLastWeekendRule);
    const bool substitute = rule > kLastMoveRule;
    m_weekendButtons[static_cast<size_t>(substitute ? rule - kSubstituteRuleOffset : rule)]->setChecked(true);
    m_substitute->setChecked(substitute);
    updateSubstitute();
    m_category->setCurrentIndex(input.category);
    // The year is set before the radio choice so the toggled handler already sees it; the explicit
    // calls below cover a radio that was already checked.
    m_year->setValue(input.year);
    (input.oneOff ? m_oneOff : m_perpetual)->setChecked(true);
    setYearEnabled(input.oneOff);
    showChosenMonth();
    m_name->setFocus();
}

EventEditorInput TForm2::input() const
{
    EventEditorInput in;
    in.name = m_name->text();
    in.day = m_day->currentIndex();
    in.weekday = m_weekday->currentIndex();
    in.month = m_month->currentIndex();
    // No checked button (-1) counts as rule 0.
    in.weekendRule = std::max(m_weekend->checkedId(), 0);
    // The offset is added only when the box is ticked and enabled, so a tick left from an earlier
    // weekday or rule is ignored; rule 2 with the box active becomes 2 + kSubstituteRuleOffset.
    if (in.weekendRule > 0 && m_substitute->isEnabled() && m_substitute->isChecked())
        in.weekendRule += kSubstituteRuleOffset;
    in.category = std::max(m_category->currentIndex(), 0);
    in.oneOff = m_oneOff->isChecked();
    in.year = m_year->value();
    return in;
}

bool TForm2::editMode() const
{
    // The mode is whatever title prepareNew or prepareEdit last set.
    return windowTitle() == kEditCaption;
}

void TForm2::EventWeekDayChange()
{
    // Any weekday pick resets the rule to button 0 before the buttons' enabled state follows the
    // new weekday.
    m_weekendButtons[0]->setChecked(true);
    setWeekendEnabled(m_weekday->currentIndex());
}

void TForm2::setWeekendEnabled(int weekday)
{
    // Monday to Friday: a weekday event never lands on a weekend. Nothing
    // chosen counts as "N/A".
    const bool enable = weekday < 0 || weekday >= 5;
    // Only buttons 0 to kClosestWorkDay - 1 and the kLastMoveRule button follow `enable`; any from
    // kClosestWorkDay up to kLastMoveRule - 1 keep their state.
    for (int i = 0; i < kClosestWorkDay; ++i)
        m_weekendButtons[static_cast<size_t>(i)]->setEnabled(enable);
    m_weekendButtons[kLastMoveRule]->setEnabled(enable);
    updateSubstitute();
}

void TForm2::updateSubstitute()
{
    // A substitute needs a move, and a date that can land on a weekend.
    const int weekday = m_weekday->currentIndex();
    m_substitute->setEnabled(m_weekend->checkedId() > 0 && (weekday < 0 || weekday == kFixedDateWeekday));
}

void TForm2::setYearEnabled(bool oneOff)
{
    m_year->setEnabled(oneOff);
}

void TForm2::toggleCalendar()
{
    m_calendarShown = !m_calendarShown;
    m_calendar->setVisible(m_calendarShown);
    m_calendarButton->setText(m_calendarShown ? QStringLiteral("<<") : QStringLiteral(">>"));
    setFixedWidth(m_calendarShown ? kDialogWideWidth : kDialogNarrowWidth);
    showChosenMonth();
}

void TForm2::showChosenMonth()
{
    // The calendar shows the chosen month, so that the weekdays of the
    // event's month can be read off: in the one-off year, or this year for a
    // perpetual event.
    const int year = m_oneOff->isChecked() ? m_year->value() : m_currentYear;
    // With no month chosen the page stays; otherwise the index is shifted back to a month number,
    // so index 2 shows March.
    if (m_month->currentIndex() >= 0)
        m_calendar->setCurrentPage(year, m_month->currentIndex() + 1);
}

} // namespace events
