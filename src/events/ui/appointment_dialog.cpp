/*
 * An appointment editor and the window commands built on it. AppointmentDialog keeps the
 * appointment it was given in m_base: setAppointment() spreads it over the fields, and
 * appointment() rebuilds it from the fields on top of m_base, so anything the dialog has no field
 * for is carried through unchanged. Each edit calls updateState(), which enables or hides fields
 * to suit the choices and turns Save off while problem() gives a reason. AppointmentActions looks
 * up the writable calendars in the stored subscription list, runs the dialog, and passes the
 * result to SaveAppointment, ChangeOccurrence or DeleteAppointment. It emits changed() only when
 * that succeeds and otherwise reports the error through the message box service.
 */
#include "events/ui/appointment_dialog.h"

#include "events/ui/calendars_dialog.h"
#include "platform/message_box.h"
#include "platform/text_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>

namespace events {

namespace {

// The repeat choices in the order of the list.
constexpr RepeatKind kRepeatChoices[] = {RepeatKind::None,          RepeatKind::Daily,
                                         RepeatKind::Weekdays,      RepeatKind::Weekly,
                                         RepeatKind::MonthlyByDate, RepeatKind::MonthlyByWeekday,
                                         RepeatKind::Yearly,        RepeatKind::Other};

// Index 0 is Monday, the same numbering as QDate::dayOfWeek() - 1 and as the weekday indices
// stored in repeat.weekdays.
const char* const kDayShort[7] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};

// The accessible name is the label text without its mnemonic '&' and trailing ':', e.g.
// "&Calendar:" gives "Calendar".
QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    buddy->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    return l;
}

} // namespace

AppointmentDialog::AppointmentDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("appointmentDialog"));
    setWindowTitle(QStringLiteral("Appointment"));
    // What and when on the left, how it repeats and reminds on the right.
    auto* form = new QFormLayout;
    auto* side = new QFormLayout;

    m_calendar = new QComboBox(this);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    form->addRow(buddyLabel(QStringLiteral("&Calendar:"), m_calendar, this), m_calendar);

    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setMaxLength(255);
    form->addRow(buddyLabel(QStringLiteral("&Title:"), m_title, this), m_title);

    m_allDay = new QCheckBox(QStringLiteral("&All day"), this);
    m_allDay->setObjectName(QStringLiteral("allDay"));
    form->addRow(QString(), m_allDay);

    const QString dateFormat = QStringLiteral("ddd dd/MM/yyyy");
    m_startDate = new QDateEdit(this);
    m_startDate->setObjectName(QStringLiteral("startDate"));
    m_startDate->setCalendarPopup(true);
    m_startDate->setDisplayFormat(dateFormat);
    m_startTime = new QTimeEdit(this);
    m_startTime->setObjectName(QStringLiteral("startTime"));
    m_startTime->setDisplayFormat(QStringLiteral("HH:mm"));
    m_startTime->setAccessibleName(QStringLiteral("Start time"));
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(m_startDate, 1);
    startRow->addWidget(m_startTime);
    form->addRow(buddyLabel(QStringLiteral("&Starts:"), m_startDate, this), startRow);
    // Set after buddyLabel, which named the field "Starts"; the later call wins.
    m_startDate->setAccessibleName(QStringLiteral("Start date"));

    m_endDate = new QDateEdit(this);
    m_endDate->setObjectName(QStringLiteral("endDate"));
    m_endDate->setCalendarPopup(true);
    m_endDate->setDisplayFormat(dateFormat);
    m_endTime = new QTimeEdit(this);
    m_endTime->setObjectName(QStringLiteral("endTime"));
    m_endTime->setDisplayFormat(QStringLiteral("HH:mm"));
    m_endTime->setAccessibleName(QStringLiteral("End time"));
    auto* endRow = new QHBoxLayout;
    endRow->addWidget(m_endDate, 1);
    endRow->addWidget(m_endTime);
    form->addRow(buddyLabel(QStringLiteral("&Ends:"), m_endDate, this), endRow);
    m_endDate->setAccessibleName(QStringLiteral("End date"));

    m_zone = new QComboBox(this);
    m_zone->setObjectName(QStringLiteral("zone"));
    // An editable box with NoInsert: a zone typed by hand is read back from currentText() and
    // never added as an item.
    m_zone->setEditable(true);
    m_zone->setInsertPolicy(QComboBox::NoInsert);
    // Item 0 stands for the home's clock and carries "" as its data, so findData("") in
    // setAppointment selects it for an appointment without a zone.
    m_zone->addItem(QStringLiteral("(the home's clock)"), QString());
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds())
        m_zone->addItem(QString::fromUtf8(id), QString::fromUtf8(id));
    form->addRow(buddyLabel(QStringLiteral("&Zone:"), m_zone, this), m_zone);

    m_location = new QLineEdit(this);
    m_location->setObjectName(QStringLiteral("location"));
    form->addRow(buddyLabel(QStringLiteral("&Place:"), m_location, this), m_location);

    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("notes"));
    m_notes->setTabChangesFocus(true);
    // Three to five lines of text tall, plus a small margin.
    m_notes->setMinimumHeight(m_notes->fontMetrics().height() * 3 + 10);
    m_notes->setMaximumHeight(m_notes->fontMetrics().height() * 5 + 10);
    form->addRow(buddyLabel(QStringLiteral("&Notes:"), m_notes, this), m_notes);

    // Repeat: kind, every N, weekdays, and the end.
    m_repeatFields = new QWidget(this);
    auto* repeatLayout = new QVBoxLayout(m_repeatFields);
    repeatLayout->setContentsMargins(0, 0, 0, 0);
    m_repeat = new QComboBox(m_repeatFields);
    m_repeat->setObjectName(QStringLiteral("repeat"));
    m_repeat->setAccessibleName(QStringLiteral("Repeat"));
    // These texts must stay in the same order as kRepeatChoices, because the current index is
    // turned into a kind through that array.
    for (const char* text : {"Does not repeat", "Daily", "Every weekday (Monday to Friday)", "Weekly",
                             "Monthly on the same day", "Monthly on the same weekday", "Yearly", "By its own rule"})
        m_repeat->addItem(QString::fromLatin1(text));
    auto* everyRow = new QHBoxLayout;
    m_every = new QSpinBox(m_repeatFields);
    m_every->setObjectName(QStringLiteral("every"));
    m_every->setRange(1, 999);
    m_everyUnit = new QLabel(m_repeatFields);
    auto* everyLabel = new QLabel(QStringLiteral("E&very"), m_repeatFields);
    everyLabel->setBuddy(m_every);
    m_every->setAccessibleName(QStringLiteral("Every"));
    everyRow->addWidget(m_repeat, 1);
    everyRow->addWidget(everyLabel);
    everyRow->addWidget(m_every);
    everyRow->addWidget(m_everyUnit);
    repeatLayout->addLayout(everyRow);
    m_days = new QWidget(m_repeatFields);
    auto* daysRow = new QHBoxLayout(m_days);
    daysRow->setContentsMargins(0, 0, 0, 0);
    const QLocale c = QLocale::c();
    for (int d = 0; d < 7; ++d) {
        m_day[d] = new QCheckBox(QString::fromLatin1(kDayShort[d]), m_days);
        m_day[d]->setObjectName(QStringLiteral("day%1").arg(d));
        // QLocale::dayName counts 1 for Monday to 7 for Sunday, hence d + 1; the C locale gives
        // English names.
        m_day[d]->setAccessibleName(c.dayName(d + 1));
        daysRow->addWidget(m_day[d]);
    }
    daysRow->addStretch(1);
    repeatLayout->addWidget(m_days);
    auto* endsRow = new QHBoxLayout;
    m_ends = new QComboBox(m_repeatFields);
    m_ends->setObjectName(QStringLiteral("repeatEnds"));
    // Index 0 never ends, 1 ends on m_until, 2 ends after m_count times; setAppointment and
    // appointment() rely on these positions.
    m_ends->addItems({QStringLiteral("For ever"), QStringLiteral("Until"), QStringLiteral("Times:")});
    m_ends->setAccessibleName(QStringLiteral("Repeat ends"));
    m_until = new QDateEdit(m_repeatFields);
    m_until->setObjectName(QStringLiteral("until"));
    m_until->setCalendarPopup(true);
    m_until->setDisplayFormat(dateFormat);
    m_until->setAccessibleName(QStringLiteral("Last day"));
    m_count = new QSpinBox(m_repeatFields);
    m_count->setObjectName(QStringLiteral("count"));
    m_count->setRange(1, 9999);
    m_count->setAccessibleName(QStringLiteral("Number of times"));
    endsRow->addWidget(m_ends);
    endsRow->addWidget(m_until, 1);
    endsRow->addWidget(m_count);
    repeatLayout->addLayout(endsRow);
    // Space the row is given beyond its fields goes below them, so that the
    // kind of repeat stays level with its label.
    repeatLayout->addStretch(1);
    m_repeatLabel = new QLabel(QStringLiteral("&Repeat:"), this);
    m_repeatLabel->setBuddy(m_repeat);
    side->addRow(m_repeatLabel, m_repeatFields);

    // Reminders: the usual leads to tick, and one of the user's own.
    m_reminders = new QListWidget(this);
    m_reminders->setObjectName(QStringLiteral("reminders"));
    for (int minutes : kReminderChoices) {
        auto* item = new QListWidgetItem(ReminderText(minutes), m_reminders);
        item->setData(Qt::UserRole, minutes);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Room for four to nine reminder rows.
    m_reminders->setMinimumHeight(m_reminders->sizeHintForRow(0) * 4 + 6);
    m_reminders->setMaximumHeight(m_reminders->sizeHintForRow(0) * 9 + 6);
    side->addRow(buddyLabel(QStringLiteral("Re&minders:"), m_reminders, this), m_reminders);
    m_custom = new QSpinBox(this);
    m_custom->setObjectName(QStringLiteral("customReminder"));
    // Up to four weeks in minutes (40320); 0 shows as "none" and adds no reminder in
    // appointment().
    m_custom->setRange(0, 60 * 24 * 28);
    m_custom->setSpecialValueText(QStringLiteral("none"));
    m_custom->setSuffix(QStringLiteral(" minutes before"));
    side->addRow(buddyLabel(QStringLiteral("&Own reminder:"), m_custom, this), m_custom);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    QPalette warn = m_problem->palette();
    warn.setColor(QPalette::WindowText, QColor(160, 0, 0));
    m_problem->setPalette(warn);

    auto* buttons = new QDialogButtonBox(this);
    m_save = buttons->addButton(QStringLiteral("&Save"), QDialogButtonBox::AcceptRole);
    m_save->setObjectName(QStringLiteral("save"));
    m_save->setDefault(true);
    m_delete = buttons->addButton(QStringLiteral("&Delete..."), QDialogButtonBox::DestructiveRole);
    m_delete->setObjectName(QStringLiteral("delete"));
    buttons->addButton(QDialogButtonBox::Cancel);

    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    columns->addLayout(form, 3);
    columns->addSpacing(12);
    columns->addLayout(side, 2);
    layout->addLayout(columns);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);

    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
    // Delete also accepts the dialog, so run() returns true and the caller must check
    // deleteRequested() before reading the appointment.
    connect(m_delete, &QPushButton::clicked, this, [this] {
        m_deleteRequested = true;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_allDay, &QCheckBox::toggled, this, &AppointmentDialog::updateState);
    connect(m_title, &QLineEdit::textChanged, this, &AppointmentDialog::updateState);
    connect(m_repeat, &QComboBox::currentIndexChanged, this, &AppointmentDialog::updateState);
    connect(m_ends, &QComboBox::currentIndexChanged, this, &AppointmentDialog::updateState);
    connect(m_zone, &QComboBox::currentTextChanged, this, &AppointmentDialog::updateState);
    // Editing the end or the last day only revalidates; unlike the start, it moves nothing else.
    for (QDateTimeEdit* e : std::initializer_list<QDateTimeEdit*>{m_endDate, m_endTime, m_until})
        connect(e, &QDateTimeEdit::dateTimeChanged, this, &AppointmentDialog::updateState);
    // The end moves with the start, keeping the length.
    connect(m_startDate, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        // m_base.startDate still holds the previous start here and is updated just after, so the
        // old length is kept: start 3rd and end 5th, start moved to the 10th, end becomes the
        // 12th. An end that was before the start becomes the start day.
        const qint64 days = m_base.startDate.isValid() ? m_base.startDate.daysTo(m_endDate->date()) : 0;
        m_base.startDate = d;
        m_endDate->setDate(d.addDays(std::max<qint64>(0, days)));
        updateState();
    });
    connect(m_startTime, &QTimeEdit::timeChanged, this, [this](const QTime& t) {
        // Same idea for times, with one hour when there was no previous start time. The end moves
        // only on a one-day appointment whose end is not before its start, and it is capped at
        // 23:59:59: a start moved to 23:00 with a two-hour length gives min(7200, 3599) seconds,
        // so the end is 23:59:59.
        const int length = m_base.startTime.isValid() ? m_base.startTime.secsTo(m_endTime->time()) : 3600;
        m_base.startTime = t;
        if (length >= 0 && m_startDate->date() == m_endDate->date())
            m_endTime->setTime(t.addSecs(std::min(length, 86399 - t.msecsSinceStartOfDay() / 1000)));
        updateState();
    });

    setTabOrder(m_calendar, m_title);
    setTabOrder(m_title, m_allDay);
    setTabOrder(m_allDay, m_startDate);
    setTabOrder(m_startDate, m_startTime);
    setTabOrder(m_startTime, m_endDate);
    setTabOrder(m_endDate, m_endTime);
    setTabOrder(m_endTime, m_zone);
    setTabOrder(m_zone, m_location);
    setTabOrder(m_location, m_notes);
    setTabOrder(m_notes, m_repeat);
    setTabOrder(m_repeat, m_every);
    QWidget* previous = m_every;
    for (QCheckBox* d : m_day) {
        setTabOrder(previous, d);
        previous = d;
    }
    setTabOrder(previous, m_ends);
    setTabOrder(m_ends, m_until);
    setTabOrder(m_until, m_count);
    setTabOrder(m_count, m_reminders);
    setTabOrder(m_reminders, m_custom);

    // Filling the fields through setAppointment gives m_base and every field a value before the
    // caller sets its own appointment.
    Appointment blank;
    blank.startDate = blank.endDate = QDate::currentDate();
    blank.startTime = QTime(9, 0);
    blank.endTime = QTime(10, 0);
    setAppointment(blank, false);
}

void AppointmentDialog::setCalendars(const QStringList& names, const QString& chosen)
{
    m_calendar->clear();
    m_calendar->addItems(names);
    // indexOf gives -1 for a name not in the list; the first calendar is chosen then.
    const int index = std::max(0, static_cast<int>(names.indexOf(chosen)));
    m_calendar->setCurrentIndex(index);
    updateState();
}

void AppointmentDialog::setCalendarChoosable(bool choosable)
{
    m_calendar->setEnabled(choosable);
}

void AppointmentDialog::setRepeatShown(bool shown)
{
    // Disabled repeat fields also make appointment() drop any repeat.
    m_repeatFields->setEnabled(shown);
    m_repeatFields->setVisible(shown);
    m_repeatLabel->setVisible(shown);
}

void AppointmentDialog::setAppointment(const Appointment& a, bool canDelete)
{
    // m_base doubles as the "previous start" the two start handlers measure the length from, so it
    // must be set before the fields.
    m_base = a;
    m_deleteRequested = false;
    m_title->setText(a.title);
    m_allDay->setChecked(a.allDay);
    {
        // The fields are set as they are: no moving of the end with the start.
        const QSignalBlocker b1(m_startDate), b2(m_startTime);
        m_startDate->setDate(a.startDate.isValid() ? a.startDate : QDate::currentDate());
        m_startTime->setTime(a.startTime.isValid() ? a.startTime : QTime(9, 0));
    }
    m_endDate->setDate(a.endDate.isValid() ? a.endDate : m_startDate->date());
    m_endTime->setTime(a.endTime.isValid() ? a.endTime : m_startTime->time().addSecs(3600));
    // A zone id not among the system's is kept as typed text.
    const int zone = m_zone->findData(a.zone);
    if (zone >= 0)
        m_zone->setCurrentIndex(zone);
    else
        m_zone->setEditText(a.zone);
    m_location->setText(a.location);
    m_notes->setPlainText(a.notes);
    // The position of the kind in kRepeatChoices is its index in the repeat list.
    const auto kind = std::find(std::begin(kRepeatChoices), std::end(kRepeatChoices), a.repeat.kind);
    m_repeat->setCurrentIndex(int(kind - std::begin(kRepeatChoices)));
    m_every->setValue(std::max(1, a.repeat.every));
    const int startDay = m_startDate->date().dayOfWeek() - 1;
    for (int d = 0; d < 7; ++d)
        m_day[d]->setChecked(a.repeat.weekdays.isEmpty() ? d == startDay : a.repeat.weekdays.contains(d));
    // A count takes precedence over an end date when both are set.
    m_ends->setCurrentIndex(a.repeat.count > 0 ? 2 : a.repeat.until.isValid() ? 1 : 0);
    // Defaults that show when the user switches the end kind: three months after the start, or ten
    // times.
    m_until->setDate(a.repeat.until.isValid() ? a.repeat.until : m_startDate->date().addMonths(3));
    m_count->setValue(a.repeat.count > 0 ? a.repeat.count : 10);
    // Each reminder matching a listed lead is ticked and taken out of `own`; the first one left
    // over goes into the own-reminder box. Any further leftovers have no field and are not saved
    // back.
    std::vector<int> own = a.reminders;
    for (int i = 0; i < m_reminders->count(); ++i) {
        QListWidgetItem* item = m_reminders->item(i);
        const int minutes = item->data(Qt::UserRole).toInt();
        const auto it = std::find(own.begin(), own.end(), minutes);
        item->setCheckState(it != own.end() ? Qt::Checked : Qt::Unchecked);
        if (it != own.end())
            own.erase(it);
    }
    m_custom->setValue(own.empty() ? 0 : own.front());
    m_delete->setVisible(canDelete);
    updateState();
}

Appointment AppointmentDialog::appointment() const
{
    // Starting from m_base keeps the uid, the other repeat rule and anything else the dialog does
    // not show.
    Appointment a = m_base;
    a.title = m_title->text().trimmed();
    a.allDay = m_allDay->isChecked();
    a.startDate = m_startDate->date();
    a.endDate = m_endDate->date();
    if (a.allDay) {
        // An all-day appointment has neither times nor a zone.
        a.startTime = a.endTime = QTime();
        a.zone.clear();
    } else {
        a.startTime = m_startTime->time();
        a.endTime = m_endTime->time();
        const QString typed = m_zone->currentText().trimmed();
        // The untouched first item means the home's clock (""), any other text is taken as typed.
        // Text matching an item exactly is replaced by that item's data, which is the id for a
        // zone and "" for the first item.
        a.zone = m_zone->currentIndex() == 0 && typed == m_zone->itemText(0) ? QString() : typed;
        if (const int found = m_zone->findText(typed); found >= 0)
            a.zone = m_zone->itemData(found).toString();
    }
    a.location = m_location->text().trimmed();
    a.notes = m_notes->toPlainText();
    if (m_repeatFields->isEnabled()) {
        // The clamp keeps a current index of -1 (an empty selection) inside the array.
        const RepeatKind kind = kRepeatChoices[std::clamp(m_repeat->currentIndex(), 0, 7)];
        // For a rule of its own the repeat copied from m_base stays as it was, since the dialog
        // cannot edit it.
        if (kind != RepeatKind::Other) {
            a.repeat = {};
            a.repeat.kind = kind;
            // "Every N" only applies where its field is enabled; none and every weekday always
            // count 1.
            a.repeat.every = kind == RepeatKind::None || kind == RepeatKind::Weekdays ? 1 : m_every->value();
            // Weekdays are stored only for a weekly repeat; ticking none leaves the list empty.
            if (kind == RepeatKind::Weekly)
                for (int d = 0; d < 7; ++d)
                    if (m_day[d]->isChecked())
                        a.repeat.weekdays << d;
            // "For ever" leaves until invalid and count 0.
            if (kind != RepeatKind::None) {
                if (m_ends->currentIndex() == 1)
                    a.repeat.until = m_until->date();
                else if (m_ends->currentIndex() == 2)
                    a.repeat.count = m_count->value();
            }
        }
    } else {
        a.repeat = {};
    }
    a.reminders.clear();
    for (int i = 0; i < m_reminders->count(); ++i)
        if (m_reminders->item(i)->checkState() == Qt::Checked)
            a.reminders.push_back(m_reminders->item(i)->data(Qt::UserRole).toInt());
    if (m_custom->value() > 0)
        a.reminders.push_back(m_custom->value());
    // Sorted ascending with duplicates removed, so an own reminder equal to a ticked lead is
    // stored once.
    std::sort(a.reminders.begin(), a.reminders.end());
    a.reminders.erase(std::unique(a.reminders.begin(), a.reminders.end()), a.reminders.end());
    return a;
}

QString AppointmentDialog::calendar() const
{
    return m_calendar->currentText();
}

// Having no calendar is reported before any check of the appointment itself.
QString AppointmentDialog::problem() const
{
    if (m_calendar->count() == 0)
        return QStringLiteral("There is no calendar of your own to keep it in.");
    return CheckAppointment(appointment());
}

void AppointmentDialog::updateState()
{
    const bool timed = !m_allDay->isChecked();
    m_startTime->setEnabled(timed);
    m_endTime->setEnabled(timed);
    m_zone->setEnabled(timed);
    const RepeatKind kind = kRepeatChoices[std::clamp(m_repeat->currentIndex(), 0, 7)];
    const bool repeats = kind != RepeatKind::None && kind != RepeatKind::Other;
    m_every->setEnabled(repeats && kind != RepeatKind::Weekdays);
    m_days->setVisible(kind == RepeatKind::Weekly);
    m_ends->setEnabled(repeats);
    m_until->setVisible(repeats && m_ends->currentIndex() == 1);
    m_count->setVisible(repeats && m_ends->currentIndex() == 2);
    const char* unit = "";
    switch (kind) {
    case RepeatKind::Daily: unit = "days"; break;
    case RepeatKind::Weekly: unit = "weeks"; break;
    case RepeatKind::MonthlyByDate:
    case RepeatKind::MonthlyByWeekday: unit = "months"; break;
    case RepeatKind::Yearly: unit = "years"; break;
    default: break;
    }
    m_everyUnit->setText(QString::fromLatin1(unit));
    // Shows the rule that the dialog keeps but cannot edit; the tooltip is not cleared when
    // another kind is chosen.
    if (kind == RepeatKind::Other)
        m_repeat->setToolTip(m_base.repeat.otherRule);
    const QString why = problem();
    m_problem->setText(why);
    m_problem->setVisible(!why.isEmpty());
    // Save stays off until problem() is empty; Delete and Cancel are always available.
    m_save->setEnabled(why.isEmpty());
}

// ---- the window's commands ---------------------------------------------------------

AppointmentActions::AppointmentActions(QString programFolder, std::function<QDateTime()> nowUtc, QString homeZone,
                                       platform::MessageBoxService* boxes, platform::TextDialogs* texts,
                                       QObject* parent)
    : QObject(parent), m_folder(std::move(programFolder)), m_now(std::move(nowUtc)), m_homeZone(std::move(homeZone)),
      m_boxes(boxes), m_texts(texts)
{
}

// The list is read again on each call, so a calendar just made by newLocalCalendar is included.
QStringList AppointmentActions::writableCalendars() const
{
    QStringList names;
    const SubscriptionList list = SubscriptionList::Read(m_folder);
    for (const Subscription& s : list.items())
        if (s.writable)
            names << s.name;
    return names;
}

// When the `answer` hook is set it stands in for exec() and decides whether the dialog was
// accepted.
bool AppointmentActions::run(AppointmentDialog& dialog)
{
    if (answer)
        return answer(dialog);
    return dialog.exec() == QDialog::Accepted;
}

// An empty error, or no message box service, shows nothing.
void AppointmentActions::report(const QString& error)
{
    if (error.isEmpty() || !m_boxes)
        return;
    m_boxes->show({platform::MessageKind::Warning, QStringLiteral("Appointment"),
                   QStringLiteral("The appointment was not saved:\r") + error});
}

std::optional<OccurrenceScope> AppointmentActions::askScope(const QString& title, const QString& what)
{
    // Without a message box service the change applies to the chosen occurrence only.
    if (!m_boxes)
        return OccurrenceScope::This;
    const int choice = m_boxes->choose(
        {platform::MessageKind::Question, title,
         QStringLiteral("\"%1\" repeats.\rWhich of its occurrences?").arg(what)},
        {QStringLiteral("This one"), QStringLiteral("This and following"), QStringLiteral("All"),
         QStringLiteral("Cancel")});
    switch (choice) {
    case 0: return OccurrenceScope::This;
    case 1: return OccurrenceScope::Following;
    case 2: return OccurrenceScope::All;
    // Cancel, or a closed box, gives nullopt, and callers then stop without changing anything.
    default: return std::nullopt;
    }
}

QString AppointmentActions::newLocalCalendar(QWidget* parent)
{
    (void)parent;
    if (!m_texts)
        return {};
    // "Personal" is suggested only when the user has no calendar of their own yet.
    const std::optional<QString> name =
        m_texts->askText(QStringLiteral("New local calendar"), QStringLiteral("Calendar name"),
                         writableCalendars().isEmpty() ? QStringLiteral("Personal") : QString());
    if (!name || name->trimmed().isEmpty())
        return {};
    // The first of the calendar colours not yet used.
    const std::vector<Subscription> items = SubscriptionList::Read(m_folder).items();
    // Blue when every palette colour is already used by some subscription.
    QColor colour = Qt::blue;
    for (const CalendarColour& c : CalendarColours())
        if (std::none_of(items.begin(), items.end(), [&](const Subscription& s) { return s.colour == c.colour; })) {
            colour = c.colour;
            break;
        }
    if (const QString error = CreateLocalCalendar(m_folder, *name, colour); !error.isEmpty()) {
        if (m_boxes)
            m_boxes->show({platform::MessageKind::Warning, QStringLiteral("New local calendar"), error});
        return {};
    }
    emit changed();
    // The trimmed name, or "" when the user cancelled or the calendar could not be made.
    return name->trimmed();
}

void AppointmentActions::newAppointment(QWidget* parent, const QDate& day)
{
    QStringList calendars = writableCalendars();
    if (calendars.isEmpty()) {
        // The user must agree to make a calendar first; cancelling either question ends the
        // command.
        if (m_boxes && m_boxes->show({platform::MessageKind::OkCancel, QStringLiteral("New Appointment"),
                                      QStringLiteral("Appointments are kept in a calendar of your own.\r"
                                                     "Make a local calendar now?")}) != platform::MessageAnswer::Ok)
            return;
        if (newLocalCalendar(parent).isEmpty())
            return;
        calendars = writableCalendars();
    }
    // The system's local time, which need not be the home zone given to the constructor.
    const QDateTime now = m_now().toLocalTime();
    Appointment a;
    a.startDate = day.isValid() ? day : now.date();
    // Today begins at the next full hour until 22:59, any other day at 9:00: at 14:20 today it is
    // 15:00 to 16:00.
    a.startTime = a.startDate == now.date() && now.time().hour() < 23 ? QTime(now.time().hour() + 1, 0) : QTime(9, 0);
    a.endDate = a.startDate;
    a.endTime = a.startTime.addSecs(3600);
    // A start at 23:00 wraps the end to 00:00, which is before the start, so it ends at 23:59
    // instead.
    if (a.endTime < a.startTime)
        a.endTime = QTime(23, 59);
    a.zone = m_homeZone;
    a.reminders = {15};
    AppointmentDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("New Appointment"));
    dialog.setCalendars(calendars, calendars.value(0));
    dialog.setAppointment(a, false);
    if (!run(dialog))
        return;
    // The dialog only gives the calendar's name, so the calendar is looked up again in the stored
    // list.
    const WritableCalendar target = FindWritableCalendar(m_folder, dialog.calendar());
    if (!target.error.isEmpty())
        return report(target.error);
    Appointment made = dialog.appointment();
    // The uid is cleared before saving, whatever the dialog gave back.
    made.uid.clear();
    if (const QString error = SaveAppointment(target.calendar.source, made, m_now()); !error.isEmpty())
        return report(error);
    emit changed();
}

void AppointmentActions::open(QWidget* parent, const SubscribedOccurrence& o)
{
    const WritableCalendar target = FindWritableCalendar(m_folder, o.calendar);
    // FindWritableCalendar fails for a subscribed calendar, which is opened only to say it cannot
    // be edited.
    if (!target.error.isEmpty()) {
        if (m_boxes)
            m_boxes->show({platform::MessageKind::Information, QStringLiteral("Appointment"),
                           QStringLiteral("\"%1\" belongs to a subscribed calendar, which cannot be changed here.")
                               .arg(o.name)});
        return;
    }
    const QString folder = target.calendar.source;
    const QByteArray text = LoadEventText(folder, o.uid);
    const std::optional<Appointment> master = ReadAppointment(text, o.uid);
    if (!master)
        return report(QStringLiteral("it could not be read from its calendar"));
    // A text holding any RECURRENCE-ID (an override) counts as a series even when the master
    // itself does not repeat.
    const bool series = master->repeat.kind != RepeatKind::None || text.contains("RECURRENCE-ID");
    // When the occurrence cannot be read on its own, the master is shown instead.
    const std::optional<Appointment> instance = series ? OccurrenceAppointment(text, o.uid, o.instanceDate) : master;
    AppointmentDialog dialog(parent);
    dialog.setCalendars({target.calendar.name}, target.calendar.name);
    dialog.setCalendarChoosable(false);
    // A series opens on the occurrence chosen, with the series' repeat.
    Appointment shown = instance ? *instance : *master;
    // The uid and repeat are the series' own, so the dialog edits the whole series' rule while
    // showing this occurrence's dates.
    shown.uid = master->uid;
    shown.repeat = master->repeat;
    dialog.setAppointment(shown, true);
    if (!run(dialog))
        return;
    // Deleting asks for the scope and confirmation in remove(), which reads the event again.
    if (dialog.deleteRequested())
        return remove(parent, o);
    Appointment edited = dialog.appointment();
    OccurrenceScope scope = OccurrenceScope::All;
    if (series) {
        const std::optional<OccurrenceScope> asked = askScope(QStringLiteral("Change Appointment"), o.name);
        if (!asked)
            return;
        scope = *asked;
    }
    if (scope == OccurrenceScope::All) {
        // The whole series: its first date stays where it was unless the
        // date itself was changed in the dialog.
        if (series && instance && edited.startDate == instance->startDate) {
            const qint64 length = edited.startDate.daysTo(edited.endDate);
            edited.startDate = master->startDate;
            edited.endDate = master->startDate.addDays(length);
        }
        edited.uid = master->uid;
    }
    // The occurrence is named by its instanceDate, the day of the series it stands for, not by its
    // possibly moved start.
    const QString error = ChangeOccurrence(folder, master->uid, o.instanceDate, scope, edited, m_now());
    if (!error.isEmpty())
        return report(error);
    emit changed();
}

void AppointmentActions::remove(QWidget* parent, const SubscribedOccurrence& o)
{
    (void)parent;
    const WritableCalendar target = FindWritableCalendar(m_folder, o.calendar);
    if (!target.error.isEmpty())
        return report(target.error);
    const QByteArray text = LoadEventText(target.calendar.source, o.uid);
    const std::optional<Appointment> master = ReadAppointment(text, o.uid);
    if (!master)
        return report(QStringLiteral("it could not be read from its calendar"));
    OccurrenceScope scope = OccurrenceScope::All;
    // Unlike open(), only a repeating master asks for the scope; a single appointment is deleted
    // whole after an OK.
    if (master->repeat.kind != RepeatKind::None) {
        const std::optional<OccurrenceScope> asked = askScope(QStringLiteral("Delete Appointment"), o.name);
        if (!asked)
            return;
        scope = *asked;
    } else if (m_boxes && m_boxes->show({platform::MessageKind::OkCancel, QStringLiteral("Delete Appointment"),
                                         QStringLiteral("Delete \"%1\"?").arg(o.name)}) != platform::MessageAnswer::Ok) {
        return;
    }
    if (const QString error = DeleteAppointment(target.calendar.source, o.uid, o.instanceDate, scope, m_now());
        !error.isEmpty())
        return report(error);
    emit changed();
}

} // namespace events
