/*
 * Builds the page that edits the current scheme's stored events and keeps its two lists in step
 * with the event book. Every change goes through the book (setActive, saveEvent, DeleteEvent), and
 * its EventChange result is turned into a warning, a refill of both lists and eventsChanged. When
 * the book says it re-read the file under a change, refreshAfterReload rebuilds both lists from
 * what the file holds. The New/Edit dialog is made on first use by dialog(). An edit remembers
 * both the row and a copy of the record, so the save can find the record again by its fields if
 * rows moved. Export and import go through iCalendar helpers, and the import's parsing runs on a
 * worker thread.
 */
#include "events/ui/event_editor_page.h"

#include "calendar/year_range.h"
#include "events/appointments.h"
#include "events/event_book.h"
#include "events/event_editor.h"
#include "events/icalendar.h"
#include "events/occurrences.h"
#include "events/ui/elided_label.h"
#include "events/ui/export_years_dialog.h"
#include "events/ui/new_event_dialog.h"
#include "events/ui/scheme_chooser.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/ui/page_font.h"
#include "version.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>

namespace events {

namespace {
// Title of every box raised through message().
const QString kTitle = QString::fromLatin1(orvane::kProgramName);
// Foreground of calculated events in the check list when the list's ground is light.
const QColor kCalculatedColour(255, 0, 0);
// The calculated events' red on a dark list (a dark desktop theme): pure red
// is too dark to read there.
const QColor kCalculatedColourOnDark(255, 110, 110);

// Two records are the same event when every field but the tick matches.
bool sameEvent(const TEventRecord& a, const TEventRecord& b)
{
    // Copying a and giving it b's Active makes the comparison ignore only that field: the same
    // event ticked in one record and unticked in the other still compares equal.
    TEventRecord x = a;
    x.Active = b.Active;
    return x == b;
}
} // namespace

EventEditorPage::EventEditorPage(EventBook& book, EventSettings& settings, const QString& programFolder,
                                 platform::MessageBoxService* boxes, const QDateTime& now, QWidget* parent)
    : QWidget(parent), m_book(book), m_settings(settings), m_folder(programFolder), m_boxes(boxes), m_now(now),
      m_icons(LoadCategoryIcons(programFolder))
{
    setObjectName(QStringLiteral("Event Editor"));
    // Every child made below inherits this smaller font, and the bold description font is derived
    // from it.
    const QFont small = platform::fontWithPoints(font(), platform::kSmallPagePoints);
    setFont(small);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);

    // The scheme controls share their row with the file buttons of the
    // scheme's events.
    auto* schemeRow = new QHBoxLayout;
    schemeRow->setSpacing(4);
    m_schemes = new SchemeChooser(m_book, m_settings, programFolder, m_boxes, this);
    schemeRow->addWidget(m_schemes, 1);
    // Structured bindings over a list of tuples give both file buttons the same construction; each
    // tuple holds the caption, the object name and the member handler.
    for (const auto& [caption, name, handler] :
         {std::tuple{QStringLiteral("Export\u2026"), QStringLiteral("ExportButton"), &EventEditorPage::ExportButtonClick},
          std::tuple{QStringLiteral("Import\u2026"), QStringLiteral("ImportButton"), &EventEditorPage::ImportButtonClick}}) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, handler);
        schemeRow->addWidget(b);
    }
    layout->addLayout(schemeRow);

    auto* lists = new QHBoxLayout;
    lists->setSpacing(6);
    m_editorList = new QListWidget(this);
    m_editorList->setObjectName(QStringLiteral("EventEditorListBox"));
    m_editorList->setAccessibleName(QStringLiteral("Stored events, ticked when active"));
    // Uniform item sizes let the view lay out rows without measuring each one.
    m_editorList->setUniformItemSizes(true);
    m_eventList = new QListWidget(this);
    m_eventList->setObjectName(QStringLiteral("CopyEventListBox"));
    m_eventList->setAccessibleName(QStringLiteral("Events of the year"));
    m_eventList->setIconSize(QSize(16, 16));
    m_eventList->setUniformItemSizes(true);
    m_eventList->setSelectionMode(QAbstractItemView::SingleSelection);
    lists->addWidget(m_editorList, 2);
    lists->addWidget(m_eventList, 3);
    layout->addLayout(lists, 1);

    m_status = new ElidedLabel(this);
    m_status->setObjectName(QStringLiteral("editorStatus"));
    m_description = new ElidedLabel(this);
    m_description->setObjectName(QStringLiteral("editorDescription"));
    QFont bold = small;
    bold.setBold(true);
    m_description->setFont(bold);
    layout->addWidget(m_status);
    layout->addWidget(m_description);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    // Adds one push button to the bottom row and connects its click to the given member handler.
    const auto button = [&](const QString& caption, const QString& name, void (EventEditorPage::*handler)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
    };
    button(QStringLiteral("New Event"), QStringLiteral("NewEventButton"), &EventEditorPage::NewEventButtonClick);
    button(QStringLiteral("Edit Event"), QStringLiteral("EditEventButton"), &EventEditorPage::EditEventButtonClick);
    button(QStringLiteral("Delete Event"), QStringLiteral("DeleteEventButton"),
           &EventEditorPage::DeleteEventButtonClick);
    // The stretch pushes the two sort buttons to the right end of the row.
    buttons->addStretch(1);
    button(QStringLiteral("Sort By Date"), QStringLiteral("SortByDateButton"),
           &EventEditorPage::SortByDateButtonClick);
    button(QStringLiteral("Sort By Name"), QStringLiteral("SortByNameButton"),
           &EventEditorPage::SortByNameButtonClick);
    layout->addLayout(buttons);

    // A move of the current row rewrites the status and description lines. fillEditorList blocks
    // this signal while it rebuilds the list and calls the handler itself afterwards.
    connect(m_editorList, &QListWidget::currentRowChanged, this, &EventEditorPage::EventEditorListBoxClick);
    connect(m_editorList, &QListWidget::itemDoubleClicked, this, &EventEditorPage::EditEventButtonClick);
    // A tick reaches the book only when the item's check state differs from the stored Active
    // state. Check states set from code also emit itemChanged; this comparison and the signal
    // blockers keep those from writing the store.
    connect(m_editorList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = m_editorList->row(item);
        // Rows outside the store are ignored.
        if (row < 0 || row >= m_book.store().EventCount())
            return;
        const bool on = item->checkState() == Qt::Checked;
        if (on != IsActive(m_book.store().Events[static_cast<size_t>(row)]))
            EventEditorListBoxClickCheck(row, on);
    });
    connect(m_schemes, &SchemeChooser::schemeChanged, this, &EventEditorPage::onSchemeChanged);
    connect(m_schemes, &SchemeChooser::eventFileMissing, this, &EventEditorPage::eventFileMissing);

    // Row 0 is selected when the store holds any event. An empty store leaves no selection and
    // empty status lines.
    fillEditorList(0);
    fillEventList();
}

namespace {
// File-dialog filter shared by Export and Import: .ics files first, all files as the alternative.
const QString kIcalFilter = QStringLiteral("iCalendar files (*.ics);;All files (*)");

// A report for a message box: at most `most` lines, then how many more.
QString boxText(const QStringList& lines, int most = 20)
{
    // With the default of 20 and 25 lines, the first 20 are kept and "... and 5 more" follows. The
    // lines are joined with '\r', like the other box texts on this page.
    QStringList shown = lines.mid(0, most);
    if (lines.size() > most)
        shown << QStringLiteral("... and %1 more").arg(lines.size() - most);
    return shown.join(QLatin1Char('\r'));
}
} // namespace

void EventEditorPage::ExportButtonClick()
{
    // Without a file-dialog service the path stays empty and nothing is exported.
    const QString path = fileDialogs ? fileDialogs->saveFile(QStringLiteral("Export Events"), QString(), kIcalFilter) : QString();
    if (path.isEmpty())
        return;
    // The years whose dates the file lists: this year and the next unless
    // the user chooses others. Each event's own fields travel beside them.
    const int thisYear = std::clamp(m_now.isValid() ? m_now.date().year() : m_book.displayYear(),
                                    calendar::kFirstYear, calendar::kLastYear);
    // The default range stays within the calendar's years. An invalid moment falls back to the
    // book's displayed year. The second year is one later but never past calendar::kLastYear, so
    // in that last year the range is that single year.
    ExportYearsDialog years(thisYear, std::min(thisYear + 1, calendar::kLastYear), this);
    if (years.exec() != QDialog::Accepted)
        return;
    IcalExportResult result;
    // A non-empty string is the export's error; it is shown as a warning and the success report is
    // skipped.
    const QString error =
        ExportICalendarFile(m_book, path, years.firstYear(), years.lastYear(), m_now.toUTC(), &result,
                            years.includeSwitchedOff());
    if (!error.isEmpty()) {
        message(platform::MessageKind::Warning, error);
        return;
    }
    // The plural "s" is dropped only for exactly one event: 1 gives "Exported 1 event", 2 gives
    // "Exported 2 events".
    QStringList lines{QStringLiteral("Exported %1 event%2 (dated instances for %3-%4) to %5")
                          .arg(result.exported)
                          .arg(result.exported == 1 ? "" : "s")
                          .arg(years.firstYear())
                          .arg(years.lastYear())
                          .arg(path)};
    // Each event the export left out gets its own line, which boxText may cut to the first 20.
    for (const QString& line : result.notExported)
        lines << QStringLiteral("Not exported ") + line;
    // Without a box service the report is not shown.
    if (m_boxes)
        m_boxes->show({platform::MessageKind::Information, QStringLiteral("Export Events"), boxText(lines)});
}

void EventEditorPage::ImportButtonClick()
{
    // As with export, a missing file-dialog service means nothing is imported.
    const QString path = fileDialogs ? fileDialogs->openFile(QStringLiteral("Import Events"), QString(), kIcalFilter) : QString();
    if (path.isEmpty())
        return;
    // Reading and parsing a large file takes a while: it is done off the
    // window's thread, the window ticks on and shows that it is busy, and
    // only the store is changed here.
    IcalFileRead read;
    {
        // A range of 0 to 0 turns the progress dialog into a busy indicator, and the empty cancel
        // text removes its cancel button. It appears only if the read lasts longer than 300 ms.
        QProgressDialog progress(QStringLiteral("Reading %1 ...").arg(QFileInfo(path).fileName()), QString(), 0, 0,
                                 this);
        progress.setWindowTitle(QStringLiteral("Import Events"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(300);
        // The local event loop keeps the window painting and responding while the worker reads; it
        // ends when the thread finishes.
        QEventLoop loop;
        // The worker writes only into read, and this thread uses read only after wait() returns.
        // The path is captured by value.
        const std::unique_ptr<QThread> worker(QThread::create([&read, path] { read = ReadICalendarFile(path); }));
        // The connection crosses threads and is queued, so even a read that ends before exec()
        // starts still quits the loop.
        connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
        worker->start();
        loop.exec();
        // wait() makes sure the thread has fully stopped before the unique_ptr destroys it at the
        // end of the block.
        worker->wait();
    }
    // What a scheme cannot hold may go whole into a calendar of one's own.
    std::optional<IcalCalendarTarget> target;
    // The choice is offered only when the read succeeded, some events need a calendar and a box
    // service exists. Otherwise everything goes into the scheme as far as it fits.
    if (read.status == IcalImportStatus::Imported && !read.parsed.forCalendar.empty() && m_boxes) {
        std::vector<Subscription> own;
        const SubscriptionList list = SubscriptionList::Read(m_folder);
        // Only writable subscriptions count as the user's own calendars.
        for (const Subscription& s : list.items())
            if (s.writable)
                own.push_back(s);
        if (!own.empty()) {
            std::vector<QString> buttons;
            for (const Subscription& s : own)
                buttons.push_back(own.size() == 1 ? QStringLiteral("Into \"%1\"").arg(s.name) : s.name);
            buttons.push_back(QStringLiteral("Into the scheme"));
            // n picks the wording: 1 gives "1 event of f has ... Put it into ...", and 3 gives "3
            // events of f have ... Put them into ...".
            const int n = static_cast<int>(read.parsed.forCalendar.size());
            const int chosen = m_boxes->choose(
                {platform::MessageKind::Question, QStringLiteral("Import Events"),
                 QStringLiteral("%1 event%2 of %3 %4 a time of day, a place, alarms or a repeat rule that an event"
                                " scheme cannot hold.\rPut %5 into a calendar of your own, with all of that kept?")
                     .arg(n)
                     .arg(n == 1 ? "" : "s")
                     .arg(QFileInfo(path).fileName())
                     .arg(n == 1 ? "has" : "have")
                     .arg(n == 1 ? "it" : "them")},
                buttons);
            // A negative answer means the box was closed, and the import stops before anything is
            // written.
            if (chosen < 0)
                return;
            // Answers below own.size() name a calendar. The answer equal to own.size() is "Into
            // the scheme" and leaves target empty.
            if (chosen < static_cast<int>(own.size()))
                target = IcalCalendarTarget{own[static_cast<size_t>(chosen)].name,
                                            own[static_cast<size_t>(chosen)].source, m_now.toUTC()};
        }
    }
    // With a target the events that need a calendar go into it whole; without one the whole file
    // is imported into the scheme.
    const IcalImportResult result =
        target ? ImportICalendarSplit(m_book, path, read, *target) : ImportICalendarRead(m_book, path, read);
    // Events put into an own calendar are announced separately from the scheme's changes.
    if (result.intoCalendar > 0)
        emit appointmentsChanged();
    const QString text = boxText(result.reportLines());
    // Success is reported as information, a failed write as a warning, and any other failing
    // status as an error.
    if (result.status == IcalImportStatus::Imported) {
        if (m_boxes)
            m_boxes->show({platform::MessageKind::Information, QStringLiteral("Import Events"), text});
    } else if (m_boxes) {
        m_boxes->show({result.status == IcalImportStatus::WriteFailed ? platform::MessageKind::Warning
                                                                       : platform::MessageKind::Error,
                       QStringLiteral("Import Events"), text});
    }
    // The lists are refilled, keeping the selected row, only when something reached the scheme.
    if (result.imported > 0) {
        fillEditorList(selectedRow());
        fillEventList();
        emit eventsChanged();
    }
}

void EventEditorPage::EventEditorTabSheetShow()
{
    fillEditorList(0);
    fillEventList();
    showReadNotice();
}

TForm2* EventEditorPage::dialog()
{
    // The dialog is parented to the page, so Qt deletes it together with the page.
    if (!m_dialog) {
        m_dialog = new TForm2(m_icons, this);
        m_dialog->setFont(font()); // the page's small type
        // Save in the dialog runs Button2Click, which tells New from Edit by the dialog's own
        // mode.
        connect(m_dialog, &TForm2::saveRequested, this, &EventEditorPage::Button2Click);
    }
    return m_dialog;
}

void EventEditorPage::showReadNotice()
{
    // The notice lines become one warning; an empty notice shows nothing.
    const QStringList notice = m_book.takeReadNotice();
    if (!notice.isEmpty())
        message(platform::MessageKind::Warning, notice.join(QLatin1Char('\r')));
}

void EventEditorPage::refresh()
{
    fillEditorList(selectedRow());
    fillEventList();
}

void EventEditorPage::refreshFromDisk()
{
    // Nothing is reloaded while the dialog is visible or when the book sees no change on disk. A
    // missing file stops here, after readEvents has emitted eventFileMissing.
    if ((m_dialog && m_dialog->isVisible()) || !m_book.changedOnDisk())
        return;
    if (!readEvents())
        return;
    refreshAfterReload();
}

int EventEditorPage::selectedRow() const
{
    return m_editorList->currentRow();
}

void EventEditorPage::fillEditorList(int row)
{
    {
        // The blocker keeps clear(), the new items' check states and the row change from reaching
        // the itemChanged and currentRowChanged handlers. The description is written once
        // afterwards by the explicit call.
        const QSignalBlocker quiet(m_editorList);
        m_editorList->clear();
        for (const TEventRecord& r : m_book.store().Events) {
            auto* item = new QListWidgetItem(r.Name, m_editorList);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(IsActive(r) ? Qt::Checked : Qt::Unchecked);
            // Calculated events take their red from the list's Base lightness: below 128 counts as
            // a dark list and gets the lighter red.
            if (IsCalculated(r))
                item->setForeground(m_editorList->palette().color(QPalette::Base).lightness() < 128
                                        ? kCalculatedColourOnDark
                                        : kCalculatedColour);
        }
        const int count = m_editorList->count();
        // The requested row is clamped to the last line, so after the last event is deleted the
        // new last one is selected. A row of -1, or an empty list, leaves no current row.
        if (count > 0 && row >= 0)
            m_editorList->setCurrentRow(std::min(row, count - 1));
    }
    EventEditorListBoxClick();
}

void EventEditorPage::fillEventList()
{
    // Name order uses the book's prepared name-order lines. Date order is built from the sorted
    // occurrences on each fill.
    const std::vector<EventListLine> lines = m_order == ListOrder::Name ? m_book.occurrences().nameOrderLines
                                                                        : DateOrderLines(m_book.sortedOccurrences());
    m_eventList->clear();
    for (const EventListLine& line : lines)
        new QListWidgetItem(CategoryIcon(m_icons, line.category), line.text, m_eventList);
}

void EventEditorPage::EventEditorListBoxClick()
{
    const int row = selectedRow();
    // Without a valid selection both lines are cleared.
    if (row < 0 || row >= m_book.store().EventCount()) {
        m_status->clear();
        m_description->clear();
        return;
    }
    const TEventRecord& r = m_book.store().Events[static_cast<size_t>(row)];
    // The status line gets the one-based position: store row 0 is event 1.
    m_status->setText(EditorStatusLine(m_book.occurrences(), row + 1, IsActive(r)));
    m_description->setText(DescriptionLine(r));
}

bool EventEditorPage::readEvents()
{
    // Re-reads the file. A missing file is handed to the window, and the caller stops before
    // filling the lists.
    const ReadEventsResult read = m_book.ReadEvents();
    if (read.status == ReadStatus::FileMissing) {
        emit eventFileMissing(read.path);
        return false;
    }
    showReadNotice();
    return true;
}

void EventEditorPage::SortByNameButtonClick()
{
    // The order is kept even when the re-read finds the file missing, so the next fill uses it.
    m_order = ListOrder::Name;
    if (!readEvents())
        return;
    fillEditorList(selectedRow());
    fillEventList();
}

void EventEditorPage::SortByDateButtonClick()
{
    m_order = ListOrder::Date;
    if (!readEvents())
        return;
    fillEditorList(selectedRow());
    fillEventList();
}

void EventEditorPage::EventEditorListBoxClickCheck(int row, bool on)
{
    // The book writes the new Active state and reports where the event is, whether it re-read the
    // file and why it refused.
    const EventChange change = m_book.setActive(row, on);
    // A failed tick after a re-read may leave the rows moved, so the whole list is rebuilt rather
    // than one tick reset.
    if (change.reloaded && !change.ok()) {
        // Another program changed the file: the lists show what it holds now.
        message(platform::MessageKind::Warning, change.writeError);
        refreshAfterReload();
        return;
    }
    if (!change.ok()) {
        // Too many active events gets the editor's own message. Other failures show the write
        // error when there is one.
        if (change.refusal == EditorRefusal::TooManyActive)
            message(platform::MessageKind::Warning, EditorMessage(change.refusal));
        else if (!change.writeError.isEmpty())
            message(platform::MessageKind::Warning, change.writeError);
        // The tick shows the stored state again.
        if (QListWidgetItem* item = m_editorList->item(row)) {
            const QSignalBlocker quiet(m_editorList);
            // The bounds test guards the store index; a row past the store's end is shown
            // unticked.
            const bool stored = row < m_book.store().EventCount() &&
                                IsActive(m_book.store().Events[static_cast<size_t>(row)]);
            item->setCheckState(stored ? Qt::Checked : Qt::Unchecked);
        }
        return;
    }
    // Here change.position is where the ticked event sits in the re-read store.
    if (change.reloaded) {
        // The file held other events by then: the list shows them, with the
        // ticked event where it is now.
        fillEditorList(change.position);
        fillEventList();
        emit eventsChanged();
        return;
    }
    {
        // The ticked row is selected quietly and described once, so its status line shows the new
        // state.
        const QSignalBlocker quiet(m_editorList);
        m_editorList->setCurrentRow(row);
    }
    EventEditorListBoxClick();
    fillEventList();
    emit eventsChanged();
}

void EventEditorPage::NewEventButtonClick()
{
    // Clearing the edit memory makes editTarget() return -1, so saving a new event never aims at a
    // stored row.
    m_editIndex = -1;
    m_editRecord.reset();
    // A new event starts in the year of the window's last moment.
    dialog()->prepareNew(m_now.date().year());
    // Show, raise and activate together bring an already open dialog to the front.
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void EventEditorPage::newEventOn(const platform::CivilDate& day)
{
    m_editIndex = -1;
    m_editRecord.reset();
    // The picked day's day, month and year seed the dialog.
    dialog()->prepareNewOn(day.day, day.month, day.year);
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void EventEditorPage::EditEventButtonClick()
{
    const int row = selectedRow();
    if (row < 0 || row >= m_book.store().EventCount())
        return;
    const TEventRecord& r = m_book.store().Events[static_cast<size_t>(row)];
    // Calculated events cannot be edited; both the button and a double-click do nothing for them.
    if (IsCalculated(r))
        return;
    m_editIndex = row;
    // Both the row and a copy of the record are kept for editTarget().
    m_editRecord = r;
    dialog()->prepareEdit(EditorInputFor(r), m_now.date().year());
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void EventEditorPage::DeleteEventButtonClick()
{
    const int row = selectedRow();
    if (row < 0 || row >= m_book.store().EventCount())
        return;
    // The editor's rules may forbid deleting this event, and the refusal is shown as a warning.
    const EditorRefusal refusal = CheckDelete(m_book.store().Events[static_cast<size_t>(row)]);
    if (refusal != EditorRefusal::None) {
        message(platform::MessageKind::Warning, EditorMessage(refusal));
        return;
    }
    // An event is deleted only after a Yes to the question box; with no box service nothing is
    // deleted.
    if (!m_boxes || m_boxes->show({platform::MessageKind::Question, QStringLiteral("Delete Event"),
                                   QStringLiteral("Delete Event?")}) != platform::MessageAnswer::Yes)
        return;
    // Passing -1 makes afterChange select change.position.
    afterChange(m_book.DeleteEvent(row), -1);
}

int EventEditorPage::editTarget() const
{
    // -1 also covers New mode, where no record is remembered.
    if (!m_editRecord)
        return -1;
    const std::vector<TEventRecord>& events = m_book.store().Events;
    // The remembered row is tried first. If it no longer holds the record, the first record equal
    // in every field but the tick is taken: an event opened at row 4 that a reload moved to row 2
    // is found at row 2.
    if (m_editIndex >= 0 && m_editIndex < static_cast<int>(events.size()) &&
        sameEvent(events[static_cast<size_t>(m_editIndex)], *m_editRecord))
        return m_editIndex;
    for (size_t i = 0; i < events.size(); ++i) {
        if (sameEvent(events[i], *m_editRecord))
            return static_cast<int>(i);
    }
    return -1;
}

void EventEditorPage::Button2Click()
{
    // The dialog's mode decides between saving a new event and replacing the remembered one.
    const bool edit = dialog()->editMode();
    int target = -1;
    if (edit) {
        target = editTarget();
        if (target < 0) {
            // Deleted, or another scheme chosen, while the dialog was open.
            message(platform::MessageKind::Warning,
                    QStringLiteral("The event being edited is no longer in the event list."));
            m_dialog->close();
            return;
        }
    }
    // For a new event the target is -1; for an edit it is the row that editTarget found.
    const EventChange change = m_book.saveEvent(dialog()->input(), edit ? EditorMode::Edit : EditorMode::New, target);
    // A refusal after a re-read refreshes the lists first, because the store under them has
    // changed.
    if (change.reloaded && change.refusal != EditorRefusal::None)
        refreshAfterReload();
    // A full store closes the dialog with an error. A calculated or vanished target closes it
    // without a message. Any other refusal shows its message and keeps the dialog open with its
    // input.
    switch (change.refusal) {
    case EditorRefusal::None: break;
    case EditorRefusal::StoreFull:
        message(platform::MessageKind::Error, EditorMessage(change.refusal));
        m_dialog->close();
        return;
    case EditorRefusal::CalculatedEdit:
    case EditorRefusal::NoSuchEvent: m_dialog->close(); return;
    default: message(platform::MessageKind::Error, EditorMessage(change.refusal)); return;
    }
    // After a clean edit the memory follows the saved record to its new row, so a later save from
    // the dialog still finds it.
    if (edit && change.writeError.isEmpty() && change.position >= 0 &&
        change.position < m_book.store().EventCount()) {
        m_editIndex = change.position;
        m_editRecord = m_book.store().Events[static_cast<size_t>(change.position)];
    }
    // The last line is selected and described after a save.
    afterChange(change, m_book.store().EventCount() - 1);
}

void EventEditorPage::refreshAfterReload()
{
    fillEditorList(selectedRow());
    fillEventList();
    emit eventsChanged();
}

void EventEditorPage::afterChange(const EventChange& change, int selectRow)
{
    // The tests run in order. A failure under a re-read warns and rebuilds everything. A write
    // error without a re-read only warns and leaves the lists as they were. Any remaining refusal
    // returns quietly. Only a success refills, selects and signals.
    if (change.reloaded && !change.ok()) {
        message(platform::MessageKind::Warning, change.writeError);
        refreshAfterReload();
        return;
    }
    if (!change.writeError.isEmpty()) {
        message(platform::MessageKind::Warning, change.writeError);
        return;
    }
    if (!change.ok())
        return;
    // A negative selectRow selects the changed event's own position.
    fillEditorList(selectRow >= 0 ? selectRow : change.position);
    fillEventList();
    emit eventsChanged();
}

void EventEditorPage::onSchemeChanged()
{
    fillEditorList(0);
    fillEventList();
    emit schemeChanged();
}

void EventEditorPage::message(platform::MessageKind kind, const QString& text)
{
    // Empty texts and a missing box service show nothing, so callers may pass a write error that
    // is empty.
    if (m_boxes && !text.isEmpty())
        m_boxes->show({kind, kTitle, text});
}

} // namespace events
