/*
 * Manages the program's list of calendars. Files, folders and internet addresses can be
 * subscribed, local calendars made, CalDAV accounts added and .ics files imported into one's own
 * calendar. Each edit goes through change, which applies it to the stored list with
 * SubscriptionList::Apply and then re-reads everything with reload. The tree and the detail fields
 * therefore always show what was stored, and `changed` tells the window to redraw. m_filling is
 * set while the code itself fills the widgets; the signal handlers check it so that filling is not
 * written back as an edit. Refreshing goes to the SubscriptionRefresher, and calendars kept with a
 * server are handed on through syncRequested. The `refreshed` handler reloads when either one
 * finishes.
 */
#include "events/ui/calendars_dialog.h"

#include "events/appointments.h"
#include "events/ui/caldav_account_dialog.h"
#include "events/subscription_credentials.h"
#include "platform/text_file.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/secret_store.h"
#include "print/report_input.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QDateTime>
#include <QDir>
#include <QInputDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace events {

namespace {

const QString kTitle = QStringLiteral("Calendars");
// One week, 10080 minutes. It is the top of both refresh spin boxes, whose bottom is 5.
constexpr int kMaxRefreshMinutes = 7 * 24 * 60;

// Ordered like the header labels. ColumnCount is the number of columns, and the last column is the
// one that stretches.
enum Column { NameColumn, EventsColumn, RefreshedColumn, SourceColumn, ErrorColumn, ColumnCount };

// An invalid colour gives a transparent square, so the row has no colour mark.
QIcon swatch(const QColor& colour)
{
    QPixmap p(12, 12);
    p.fill(colour.isValid() ? colour : QColor(Qt::transparent));
    return QIcon(p);
}

// Each item carries its QColor as data. chooseColour and the colour box's handler read it back
// from there.
void fillColours(QComboBox* box)
{
    for (const CalendarColour& c : CalendarColours())
        box->addItem(swatch(c.colour), c.name, c.colour);
}

// Only an exact colour match is selected. A colour outside the palette leaves no selection, rather
// than showing a different colour.
void chooseColour(QComboBox* box, const QColor& colour)
{
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemData(i).value<QColor>() == colour) {
            box->setCurrentIndex(i);
            return;
        }
    }
    box->setCurrentIndex(-1);
}

bool isAddress(const QString& source)
{
    const QString s = source.trimmed().toLower();
    return s.startsWith(QLatin1String("http://")) || s.startsWith(QLatin1String("https://"))
           || s.startsWith(QLatin1String("webcal://"));
}

QString refreshedText(const Subscription& s)
{
    if (!s.lastRefresh.isValid())
        return QStringLiteral("never");
    // Stored times are shown in local time.
    return s.lastRefresh.toLocalTime().toString(QStringLiteral("dd MMM yyyy hh:mm"));
}

// "12 events, last refreshed 13 Dec 2026 19:08" and, after a failure, the
// reason on a line of its own.
QString statusText(const Subscription& s, bool refreshing)
{
    // The wording depends on the kind of calendar: one with a remote is "synced", any other is
    // "refreshed". While a refresh is running its line replaces the last error.
    const int events = ShownEventCount(s);
    QString text = QString::number(events) + (events == 1 ? QStringLiteral(" event") : QStringLiteral(" events"));
    // A calendar kept with a CalDAV server is synced, not refreshed.
    const bool synced = !s.remote.isEmpty();
    if (synced)
        text += s.lastRefresh.isValid() ? QStringLiteral(", last synced ") + refreshedText(s)
                                        : QStringLiteral(", not synced yet");
    else
        text += s.lastRefresh.isValid() ? QStringLiteral(", last refreshed ") + refreshedText(s)
                                        : QStringLiteral(", not refreshed yet");
    if (!s.on)
        text += QStringLiteral(" (off: not shown)");
    if (refreshing)
        text += synced ? QStringLiteral("\nSyncing...") : QStringLiteral("\nRefreshing...");
    else if (!s.lastError.isEmpty())
        text += QStringLiteral("\nLast error: ") + s.lastError;
    return text;
}

// Matches names without regard to case and returns the first match. The pointer is valid only
// while `list` is not resized.
Subscription* named(std::vector<Subscription>& list, const QString& name)
{
    for (Subscription& s : list)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// A folder gives its own name. A file gives its name without any suffix, so "/x/work.cal.ics"
// gives "work.cal".
QString sourceName(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() ? info.fileName() : info.completeBaseName();
}

} // namespace

// The report palette in its own order, without white.
std::vector<CalendarColour> CalendarColours()
{
    std::vector<CalendarColour> out;
    for (const print::NamedColour& c : print::ReportColourList()) {
        if (c.colour == print::kWhite)
            continue;
        out.push_back({QLatin1String(c.name), QColor(c.colour.red, c.colour.green, c.colour.blue)});
    }
    return out;
}

// An empty name means the colour is not in the palette.
QString CalendarColourName(const QColor& colour)
{
    for (const CalendarColour& c : CalendarColours())
        if (c.colour == colour)
            return c.name;
    return {};
}

// The file and folder buttons stay off when there are no file dialogs. The form starts with the
// suggested colour, or with the first colour when none is suggested or it is not in the palette.
AddCalendarForm::AddCalendarForm(platform::FileDialogs* files, const QColor& suggestedColour, QWidget* parent)
    : QDialog(parent), m_files(files)
{
    setObjectName(QStringLiteral("AddCalendarForm"));
    setWindowTitle(QStringLiteral("Add Calendar"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("An iCalendar file (.ics), a folder of them, or an internet address "
                                           "(http, https or webcal). Its events are shown read-only."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("calendarName"));
    form->addRow(QStringLiteral("Name:"), m_name);

    auto* sourceRow = new QHBoxLayout;
    m_source = new QLineEdit(this);
    m_source->setObjectName(QStringLiteral("calendarSource"));
    m_source->setMinimumWidth(240);
    auto* file = new QPushButton(QStringLiteral("&File..."), this);
    file->setObjectName(QStringLiteral("browseFile"));
    file->setAccessibleName(QStringLiteral("Choose an iCalendar file"));
    auto* folder = new QPushButton(QStringLiteral("F&older..."), this);
    folder->setObjectName(QStringLiteral("browseFolder"));
    folder->setAccessibleName(QStringLiteral("Choose a folder of iCalendar files"));
    file->setEnabled(m_files != nullptr);
    folder->setEnabled(m_files != nullptr);
    sourceRow->addWidget(m_source, 1);
    sourceRow->addWidget(file);
    sourceRow->addWidget(folder);
    auto* sourceLabel = new QLabel(QStringLiteral("Source:"), this);
    sourceLabel->setBuddy(m_source);
    form->addRow(sourceLabel, sourceRow);

    m_colour = new QComboBox(this);
    m_colour->setObjectName(QStringLiteral("calendarColour"));
    fillColours(m_colour);
    chooseColour(m_colour, suggestedColour);
    if (m_colour->currentIndex() < 0)
        m_colour->setCurrentIndex(0);
    form->addRow(QStringLiteral("Colour:"), m_colour);

    m_refresh = new QSpinBox(this);
    m_refresh->setObjectName(QStringLiteral("calendarRefresh"));
    m_refresh->setRange(5, kMaxRefreshMinutes);
    m_refresh->setValue(kDefaultRefreshMinutes);
    m_refresh->setSuffix(QStringLiteral(" minutes"));
    form->addRow(QStringLiteral("Refresh every:"), m_refresh);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(file, &QPushButton::clicked, this, &AddCalendarForm::browseFile);
    connect(folder, &QPushButton::clicked, this, &AddCalendarForm::browseFolder);
    connect(m_name, &QLineEdit::textChanged, this, &AddCalendarForm::updateState);
    connect(m_source, &QLineEdit::textChanged, this, &AddCalendarForm::updateState);
    updateState();
}

Subscription AddCalendarForm::subscription() const
{
    Subscription s;
    s.name = m_name->text().simplified();
    s.source = m_source->text().trimmed();
    s.colour = m_colour->currentData().value<QColor>();
    s.refreshMinutes = m_refresh->value();
    return s;
}

void AddCalendarForm::browseFile()
{
    if (!m_files)
        return;
    // Starts in the folder of the source typed so far.
    sourceChosen(m_files->openFile(QStringLiteral("Subscribe to a Calendar File"), QFileInfo(m_source->text()).path(),
                                   QStringLiteral("iCalendar files (*.ics *.ical *.ifb);;All files (*)")));
}

void AddCalendarForm::browseFolder()
{
    if (!m_files)
        return;
    sourceChosen(m_files->chooseFolder(QStringLiteral("Subscribe to a Folder of Calendar Files"), m_source->text()));
}

// An empty path means the choice was cancelled. A name the user has already typed is kept.
void AddCalendarForm::sourceChosen(const QString& path)
{
    if (path.isEmpty())
        return;
    m_source->setText(path);
    if (m_name->text().trimmed().isEmpty())
        m_name->setText(sourceName(path));
}

void AddCalendarForm::updateState()
{
    m_ok->setEnabled(!m_name->text().trimmed().isEmpty() && !m_source->text().trimmed().isEmpty());
    // Only an internet address is fetched again, so only an address has a refresh interval to set.
    m_refresh->setEnabled(isAddress(m_source->text()));
}

CalendarsDialog::CalendarsDialog(QString programFolder, SubscriptionRefresher& refresher,
                                 platform::FileDialogs* files, platform::MessageBoxService* boxes, QWidget* parent)
    : QDialog(parent), m_folder(std::move(programFolder)), m_refresher(refresher), m_files(files), m_boxes(boxes)
{
    setObjectName(QStringLiteral("CalendarsDialog"));
    setWindowTitle(kTitle);
    auto* layout = new QVBoxLayout(this);

    auto* listLabel = new QLabel(QStringLiteral("Subscribed calendars (tick to show):"), this);
    layout->addWidget(listLabel);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("calendarList"));
    m_list->setAccessibleName(QStringLiteral("Subscribed calendars"));
    listLabel->setBuddy(m_list);
    m_list->setColumnCount(ColumnCount);
    m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Events"), QStringLiteral("Last refresh"),
                             QStringLiteral("Source"), QStringLiteral("Last error")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setMinimumSize(520, 110);
    m_list->header()->setStretchLastSection(true);
    layout->addWidget(m_list, 1);

    auto* details = new QFormLayout;
    details->setLabelAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* nameRow = new QHBoxLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("selectedName"));
    m_rename = new QPushButton(QStringLiteral("Re&name"), this);
    m_rename->setObjectName(QStringLiteral("renameCalendar"));
    m_rename->setAccessibleName(QStringLiteral("Rename the calendar"));
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_rename);
    auto* nameLabel = new QLabel(QStringLiteral("Name:"), this);
    nameLabel->setBuddy(m_name);
    details->addRow(nameLabel, nameRow);
    m_colour = new QComboBox(this);
    m_colour->setObjectName(QStringLiteral("selectedColour"));
    fillColours(m_colour);
    details->addRow(QStringLiteral("Colour:"), m_colour);
    m_on = new QCheckBox(QStringLiteral("&Shown on the calendar"), this);
    m_on->setObjectName(QStringLiteral("selectedOn"));
    details->addRow(QString(), m_on);
    m_reminders = new QCheckBox(QStringLiteral("Sho&w this calendar's reminders"), this);
    m_reminders->setObjectName(QStringLiteral("selectedReminders"));
    details->addRow(QString(), m_reminders);
    m_refreshMinutes = new QSpinBox(this);
    m_refreshMinutes->setObjectName(QStringLiteral("selectedRefresh"));
    m_refreshMinutes->setRange(5, kMaxRefreshMinutes);
    m_refreshMinutes->setSuffix(QStringLiteral(" minutes"));
    // The new interval is stored once the editing is finished, not at each keystroke. Without
    // this, typing "120" would try to store 1 and then 12 on the way.
    m_refreshMinutes->setKeyboardTracking(false);
    details->addRow(QStringLiteral("Refresh every:"), m_refreshMinutes);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("selectedStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_status->setAccessibleName(QStringLiteral("Status of the calendar"));
    // Room for the counts and a reason of a few lines, so that the dialog
    // does not change its height from one calendar to the next.
    m_status->setMinimumWidth(QFontMetrics(m_status->font()).averageCharWidth() * 50);
    m_status->setMinimumHeight(QFontMetrics(m_status->font()).lineSpacing() * 4);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    details->addRow(QStringLiteral("Status:"), m_status);
    layout->addLayout(details);

    auto* buttons = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("A&dd..."), this);
    m_add->setObjectName(QStringLiteral("addCalendar"));
    m_add->setAccessibleName(QStringLiteral("Add a calendar"));
    m_newLocal = new QPushButton(QStringLiteral("New &Local Calendar..."), this);
    m_newLocal->setObjectName(QStringLiteral("newLocalCalendar"));
    m_newLocal->setAccessibleName(QStringLiteral("New local calendar"));
    m_import = new QPushButton(QStringLiteral("&Import into..."), this);
    m_import->setObjectName(QStringLiteral("importIntoCalendar"));
    m_import->setAccessibleName(QStringLiteral("Import an iCalendar file into the calendar"));
    m_import->setToolTip(QStringLiteral("Put the events of an .ics file into the selected calendar of your own"));
    m_refresh = new QPushButton(QStringLiteral("Refresh &Now"), this);
    m_refresh->setObjectName(QStringLiteral("refreshCalendar"));
    m_refresh->setAccessibleName(QStringLiteral("Refresh the calendar now"));
    m_remove = new QPushButton(QStringLiteral("&Remove"), this);
    m_remove->setObjectName(QStringLiteral("removeCalendar"));
    m_remove->setAccessibleName(QStringLiteral("Remove the calendar"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("closeCalendars"));
    m_addCalDav = new QPushButton(QStringLiteral("Add CalDAV &Account..."), this);
    m_addCalDav->setObjectName(QStringLiteral("addCalDavAccount"));
    m_addCalDav->setAccessibleName(QStringLiteral("Add a CalDAV account"));
    m_sync = new QPushButton(QStringLiteral("S&ync Now"), this);
    m_sync->setObjectName(QStringLiteral("syncNow"));
    m_sync->setAccessibleName(QStringLiteral("Sync the calendars with their servers now"));
    for (QPushButton* b : {m_add, m_newLocal, m_import, m_addCalDav, m_refresh, m_sync, m_remove})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    close->setDefault(true);

    connect(m_add, &QPushButton::clicked, this, &CalendarsDialog::openAddForm);
    connect(m_import, &QPushButton::clicked, this, [this] {
        if (!m_files)
            return;
        const QString file = m_files->openFile(QStringLiteral("Import into calendar"), QDir::homePath(),
                                               QStringLiteral("iCalendar files (*.ics);;All files (*)"));
        // A cancelled choice imports nothing. The import is stamped with the dialog's clock.
        if (!file.isEmpty())
            importIntoSelected(file, clockUtc());
    });
    connect(m_newLocal, &QPushButton::clicked, this, [this] {
        bool ok = false;
        // "Personal" is offered while no calendar has that name.
        const QString offered = QStringLiteral("Personal");
        const bool taken = std::any_of(m_items.begin(), m_items.end(), [&](const Subscription& s) {
            return s.name.compare(offered, Qt::CaseInsensitive) == 0;
        });
        const QString name = QInputDialog::getText(this, QStringLiteral("New Local Calendar"),
                                                   QStringLiteral("Calendar name:"), QLineEdit::Normal,
                                                   taken ? QString() : offered, &ok);
        // A blank name or a cancelled question makes no calendar.
        if (ok && !name.trimmed().isEmpty())
            newLocalCalendar(name);
    });
    connect(m_refresh, &QPushButton::clicked, this, &CalendarsDialog::refreshSelected);
    connect(m_remove, &QPushButton::clicked, this, &CalendarsDialog::removeSelected);
    connect(m_addCalDav, &QPushButton::clicked, this, &CalendarsDialog::openAddCalDavAccount);
    connect(m_sync, &QPushButton::clicked, this, &CalendarsDialog::syncSelectedOrAll);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_rename, &QPushButton::clicked, this, [this] { renameSelected(m_name->text()); });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { renameSelected(m_name->text()); });
    // `activated` fires only on the user's own choice, not when showSelected sets the box. So this
    // handler needs no m_filling check.
    connect(m_colour, &QComboBox::activated, this,
            [this](int i) { setSelectedColour(m_colour->itemData(i).value<QColor>()); });
    // Without the m_filling guard, filling the fields for another calendar would store its
    // settings again.
    connect(m_on, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling)
            setSelectedOn(on);
    });
    connect(m_reminders, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling)
            setSelectedReminders(on);
    });
    connect(m_refreshMinutes, &QSpinBox::valueChanged, this, [this](int minutes) {
        if (!m_filling)
            setSelectedRefreshMinutes(minutes);
    });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_filling)
            showSelected();
    });
    // Ticking a row selects it first, because setSelectedOn acts on the selected calendar. Changes
    // to other columns are ignored.
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (m_filling || column != NameColumn)
            return;
        m_list->setCurrentItem(item);
        setSelectedOn(item->checkState(NameColumn) == Qt::Checked);
    });
    // A finished refresh is shown by reading the list again.
    connect(&m_refresher, &SubscriptionRefresher::refreshed, this, &CalendarsDialog::refreshed);
    reload();
}

// Rebuilds the tree from the stored list and selects the same calendar by name, or the first one
// when that calendar is gone. m_filling is set during the rebuild, so clearing and ticking items
// neither writes anything nor changes the detail fields halfway.
void CalendarsDialog::reload()
{
    const QString keep = selectedName();
    QString message;
    m_items = SubscriptionList::Read(m_folder, &message).items();
    m_filling = true;
    m_list->clear();
    for (const Subscription& s : m_items) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(NameColumn, s.name);
        item->setIcon(NameColumn, swatch(s.colour));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(NameColumn, s.on ? Qt::Checked : Qt::Unchecked);
        item->setText(EventsColumn, QString::number(ShownEventCount(s)));
        item->setText(RefreshedColumn, refreshedText(s));
        // Never a password, even from a list written before they were kept apart.
        const QString source = s.remote.isEmpty() ? ShownSource(s.source)
                                                  : QStringLiteral("%1: %2").arg(s.account, s.remote);
        item->setText(SourceColumn, source);
        item->setToolTip(SourceColumn, source);
        item->setText(ErrorColumn, s.lastError);
        item->setToolTip(ErrorColumn, s.lastError);
    }
    // Every column but the last, which stretches to fill the rest.
    for (int c = 0; c < ColumnCount - 1; ++c)
        m_list->resizeColumnToContents(c);
    m_filling = false;
    // A damaged list is said once, not again at every change made to it.
    if (!message.isEmpty() && message != m_toldReadMessage) {
        m_toldReadMessage = message;
        tell(message);
    }
    select(keep);
    if (!m_list->currentItem() && m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    showSelected();
}

QString CalendarsDialog::selectedName() const
{
    const QTreeWidgetItem* item = m_list->currentItem();
    return item ? item->text(NameColumn) : QString();
}

void CalendarsDialog::select(const QString& name)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (item->text(NameColumn).compare(name, Qt::CaseInsensitive) == 0) {
            m_list->setCurrentItem(item);
            return;
        }
    }
}

// Fills the detail fields from the selected calendar, or clears and disables them when nothing is
// selected. The name must match exactly, case included. m_filling keeps the checkbox and spin-box
// handlers from writing these values back.
void CalendarsDialog::showSelected()
{
    const QString name = selectedName();
    const Subscription* s = nullptr;
    for (const Subscription& item : m_items)
        if (item.name == name)
            s = &item;
    m_filling = true;
    for (QWidget* w : std::initializer_list<QWidget*>{m_name, m_rename, m_colour, m_on, m_refresh, m_remove})
        w->setEnabled(s != nullptr);
    if (s) {
        m_name->setText(s->name);
        chooseColour(m_colour, s->colour);
        m_on->setChecked(s->on);
        // The user's own calendars always remind; only a subscribed one's alarms are a choice.
        m_reminders->setChecked(s->remindsAhead());
        m_reminders->setEnabled(!s->writable);
        m_reminders->setToolTip(s->writable ? QStringLiteral("Your own calendars always show their reminders.")
                                            : QStringLiteral("Show the alarms this calendar's events carry as "
                                                             "reminders ahead of them."));
        m_refreshMinutes->setValue(s->refreshMinutes);
        // Only calendars of the Address kind are fetched on an interval.
        m_refreshMinutes->setEnabled(s->kind() == SubscriptionKind::Address);
        m_status->setText(statusText(*s, false));
    } else {
        m_name->clear();
        m_colour->setCurrentIndex(-1);
        m_on->setChecked(false);
        m_reminders->setChecked(false);
        m_reminders->setEnabled(false);
        m_refreshMinutes->setEnabled(false);
        // The hint is shown only when there are no calendars at all, not when some exist but none
        // is selected.
        m_status->setText(m_items.empty() ? QStringLiteral("No calendars yet: Add one from a file, a folder or an "
                                                           "internet address.")
                                          : QString());
    }
    m_filling = false;
}

// Reloads whether the edit worked or not, so the widgets always show what is stored. A refusal
// with no message, such as a colour that is already set, is silent. `changed` is emitted only when
// something was written.
bool CalendarsDialog::change(const SubscriptionList::Change& edit)
{
    QString message;
    const bool ok = SubscriptionList::Apply(m_folder, edit, &message);
    reload();
    if (!ok) {
        if (!message.isEmpty())
            tell(message);
        return false;
    }
    emit changed();
    return true;
}

void CalendarsDialog::tell(const QString& text)
{
    if (m_boxes)
        m_boxes->show({platform::MessageKind::Warning, kTitle, text});
}

// Imports into the selected calendar only if it is one of the user's own. The file is read up to
// kMaxSubscriptionBytes. The events are written into the calendar's source, and any notes follow
// the count on lines of their own. An import that adds no events still shows its count and emits
// `changed`, but returns false.
bool CalendarsDialog::importIntoSelected(const QString& file, const QDateTime& nowUtc)
{
    const WritableCalendar target = FindWritableCalendar(m_folder, selectedName());
    if (!target.error.isEmpty()) {
        tell(QStringLiteral("Choose a calendar of your own to import into: %1.").arg(target.error));
        return false;
    }
    const platform::BytesRead read = platform::readFileBytes(file, kMaxSubscriptionBytes);
    if (!read.ok) {
        tell(QStringLiteral("%1 could not be read: %2").arg(file, read.error));
        return false;
    }
    const CalendarImport result = ImportIntoCalendar(target.calendar.source, read.bytes, nowUtc);
    if (!result.error.isEmpty()) {
        tell(result.error);
        return false;
    }
    QString text = QStringLiteral("%1 events were put into \"%2\".").arg(result.events).arg(target.calendar.name);
    if (!result.notes.isEmpty())
        text += QLatin1Char('\r') + result.notes.join(QLatin1Char('\r'));
    if (m_boxes)
        m_boxes->show({platform::MessageKind::Information, kTitle, text});
    emit changed();
    return result.events > 0;
}

// Uses the first palette colour that no calendar has and that is not black. When every colour is
// taken, the calendar is blue. The name is stored simplified, and the new calendar is selected
// under that form.
bool CalendarsDialog::newLocalCalendar(const QString& name)
{
    QColor colour = Qt::blue;
    for (const CalendarColour& c : CalendarColours()) {
        if (std::none_of(m_items.begin(), m_items.end(), [&](const Subscription& s) { return s.colour == c.colour; }) &&
            c.colour != QColor(Qt::black)) {
            colour = c.colour;
            break;
        }
    }
    if (const QString error = CreateLocalCalendar(m_folder, name.simplified(), colour); !error.isEmpty()) {
        tell(error);
        return false;
    }
    reload();
    select(name.simplified());
    emit changed();
    return true;
}

// `suggested` stays invalid when every colour is used. The form then starts on the first colour.
void CalendarsDialog::openAddForm()
{
    // A colour the calendars do not use yet, to tell them apart.
    QColor suggested;
    for (const CalendarColour& c : CalendarColours()) {
        bool used = false;
        for (const Subscription& s : m_items)
            used = used || s.colour == c.colour;
        if (!used && c.colour != QColor(Qt::black)) {
            suggested = c.colour;
            break;
        }
    }
    AddCalendarForm form(m_files, suggested, this);
    if (form.exec() == QDialog::Accepted)
        addCalendar(form.subscription());
}

// The secret store is only made when the account is saved. After the form is accepted, the first
// new calendar is selected and each new calendar gets a sync request, so its events come in at
// once.
void CalendarsDialog::openAddCalDavAccount()
{
    AddCalDavAccountDialog form(m_folder, [] { return platform::DesktopSecretStore(); }, this);
    if (form.exec() != QDialog::Accepted)
        return;
    reload();
    if (!form.addedCalendars().isEmpty())
        select(form.addedCalendars().front());
    emit changed();
    for (const QString& name : form.addedCalendars())
        emit syncRequested(name);
}

void CalendarsDialog::syncSelectedOrAll()
{
    // The selected calendar when it syncs with a server, else every one that does.
    const QString name = selectedName();
    // The name must match exactly, and the calendar must have a remote. An empty name in
    // syncRequested asks for every calendar.
    for (const Subscription& s : m_items)
        if (s.name == name && !s.remote.isEmpty()) {
            emit syncRequested(name);
            return;
        }
    emit syncRequested(QString());
}

// The name and source are tidied the same way the stored list expects, and the new calendar is
// selected and fetched at once.
bool CalendarsDialog::addCalendar(const Subscription& subscription)
{
    Subscription s = subscription;
    s.name = s.name.simplified();
    s.source = s.source.trimmed();
    // A password given in the address goes to the desktop's secret store;
    // where it cannot, the calendar is not added rather than the password
    // written to a file.
    if (SplitAddressCredentials(s.source).hasPassword) {
        // Checked before the password is moved, so a subscription that would be refused leaves no
        // password in the store.
        if (const QString problem = CheckSubscription(s, SubscriptionList::Read(m_folder).items()); !problem.isEmpty()) {
            tell(problem);
            return false;
        }
        const std::unique_ptr<platform::SecretStore> secrets = platform::DesktopSecretStore();
        if (const QString error = MoveCredentialsToStore(s, *secrets); !error.isEmpty()) {
            tell(QStringLiteral("The calendar \"%1\" was not added: its password could not be kept in the desktop's "
                                "secret store (%2), and it is never written to a file.")
                     .arg(s.name, error));
            return false;
        }
    }
    // Checked again against the list as it stands when the edit is applied.
    const bool added = change([&s](std::vector<Subscription>& list, QString* message) {
        *message = CheckSubscription(s, list);
        if (!message->isEmpty())
            return false;
        list.push_back(s);
        return true;
    });
    if (!added)
        return false;
    select(s.name);
    showSelected();
    // A first look at the source: its events and any problem show at once.
    refreshSelected();
    return true;
}

// An empty selection or an unchanged name writes nothing. The new name is checked against all the
// other calendars, so the calendar is never compared with its own old name.
bool CalendarsDialog::renameSelected(const QString& newName)
{
    const QString from = selectedName();
    const QString to = newName.simplified();
    if (from.isEmpty() || to == from)
        return false;
    const bool renamed = change([&](std::vector<Subscription>& list, QString* message) {
        Subscription* s = named(list, from);
        if (!s) {
            *message = QStringLiteral("The calendar \"") + from + QStringLiteral("\" is no longer subscribed.");
            return false;
        }
        std::vector<Subscription> others;
        for (const Subscription& o : list)
            if (&o != s)
                others.push_back(o);
        Subscription changed = *s;
        changed.name = to;
        *message = CheckSubscription(changed, others);
        if (!message->isEmpty())
            return false;
        s->name = to;
        return true;
    });
    if (!renamed)
        showSelected(); // the name box shows the stored name again
    if (renamed) {
        select(to);
        showSelected();
    }
    return renamed;
}

bool CalendarsDialog::setSelectedColour(const QColor& colour)
{
    const QString name = selectedName();
    if (name.isEmpty() || !colour.isValid())
        return false;
    // The lambda returns false, with no message, when the calendar is gone or already has this
    // colour. change then writes nothing and shows no box.
    return change([&](std::vector<Subscription>& list, QString*) {
        Subscription* s = named(list, name);
        if (!s || s->colour == colour)
            return false;
        s->colour = colour;
        return true;
    });
}

bool CalendarsDialog::setSelectedOn(bool on)
{
    const QString name = selectedName();
    if (name.isEmpty())
        return false;
    return change([&](std::vector<Subscription>& list, QString*) {
        Subscription* s = named(list, name);
        if (!s || s->on == on)
            return false;
        s->on = on;
        return true;
    });
}

bool CalendarsDialog::setSelectedReminders(bool on)
{
    const QString name = selectedName();
    if (name.isEmpty())
        return false;
    return change([&](std::vector<Subscription>& list, QString*) {
        Subscription* s = named(list, name);
        // Calendars of the user's own always remind, so their flag is never changed here.
        if (!s || s->writable || s->reminders == on)
            return false;
        s->reminders = on;
        return true;
    });
}

bool CalendarsDialog::setSelectedRefreshMinutes(int minutes)
{
    const QString name = selectedName();
    // A count below one minute is refused before anything is read.
    if (name.isEmpty() || minutes < 1)
        return false;
    return change([&](std::vector<Subscription>& list, QString*) {
        Subscription* s = named(list, name);
        if (!s || s->refreshMinutes == minutes)
            return false;
        s->refreshMinutes = minutes;
        return true;
    });
}

bool CalendarsDialog::removeSelected()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return false;
    // Without a message service the calendar is removed without asking. Any answer other than Yes
    // keeps it.
    if (m_boxes
        && m_boxes->show({platform::MessageKind::Question, kTitle,
                          QStringLiteral("Remove the calendar \"") + name
                              + QStringLiteral("\"?\rIts events are no longer shown; the file, folder or address "
                                               "itself is left as it is.")})
               != platform::MessageAnswer::Yes)
        return false;
    // Removed with its cached copy and its password, so an address leaves
    // nothing behind.
    std::optional<Subscription> removed;
    // Copied before the removal, because reload replaces m_items.
    for (const Subscription& s : m_items)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            removed = s;
    QString message;
    const bool ok = RemoveSubscription(m_folder, name, &message);
    reload();
    if (!ok) {
        tell(QStringLiteral("The calendar \"") + name + QStringLiteral("\" could not be removed: ") + message);
        return false;
    }
    // Only a calendar that has a user and no password command has a password in the store.
    // ForgetCredentials is given the calendars left after the removal.
    if (removed && !removed->user.isEmpty() && removed->passwordCommand.isEmpty()) {
        const std::unique_ptr<platform::SecretStore> secrets = platform::DesktopSecretStore();
        if (const QString error = ForgetCredentials(*removed, m_items, *secrets); !error.isEmpty())
            tell(QStringLiteral("The password of \"%1\" could not be removed from the desktop's secret store: %2")
                     .arg(name, error));
    }
    emit changed();
    return true;
}

// Marks the calendar as refreshing at once. A calendar with a remote is handed on as a sync
// request. Any other calendar is fetched by the refresher, whose result comes back through
// `refreshed`.
void CalendarsDialog::refreshSelected()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    for (const Subscription& s : m_items)
        if (s.name == name) {
            m_status->setText(statusText(s, true));
            // A calendar kept with a server is brought up to date by a sync.
            if (!s.remote.isEmpty()) {
                emit syncRequested(name);
                return;
            }
        }
    m_refresher.refreshNow(name);
}

// The result's details are not used here; the reload shows them from the stored list.
void CalendarsDialog::refreshed(const QString&, bool, bool, const QString&)
{
    // The refresh stored its outcome with the list.
    reload();
}

} // namespace events
