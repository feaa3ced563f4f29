#pragma once
// The Event Editor page: the check list of every stored event of the
// current scheme (`EventEditorListBox`, store order, ticked when active,
// calculated events in red), the status and description lines of the
// selected event, the event list with the category pictures
// (`CopyEventListBox`, by name or by date), the buttons "New Event", "Edit
// Event", "Delete Event", "Sort By Date" and "Sort By Name", the scheme
// controls (`SchemeChooser`), and the New Event dialog (`TForm2`).
//
// The window:
//  - calls `EventEditorTabSheetShow()` when the page is shown;
//  - calls `refresh()` after every date refresh (the book re-read for the
//    selected year): both lists are filled again in the list order, the
//    selection kept;
//  - connects `eventsChanged` (a save, delete or tick wrote the store) to
//    its date refresh and the Events page's `refresh()`;
//  - connects `schemeChanged` (another scheme's events are in the book) to
//    the same, so that the Events page's title line is rewritten;
//  - connects `eventFileMissing` to its missing-file stop;
//  - gives the page the moment of every tick with `setMoment` (the page reads
//    no clock: a new event's year and an export's time stamp come from it).

#include "events/event_record.h"
#include "events/event_settings.h"
#include "events/ui/category_pictures.h"
#include "platform/civil_days.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace platform {
class FileDialogs;
class MessageBoxService;
enum class MessageKind;
} // namespace platform

namespace events {

class EventBook;
class SchemeChooser;
class TForm2;
struct EventChange;

enum class ListOrder { Name, Date };

class EventEditorPage final : public QWidget {
    Q_OBJECT
public:
    EventEditorPage(EventBook& book, EventSettings& settings, const QString& programFolder,
                    platform::MessageBoxService* boxes, const QDateTime& now, QWidget* parent = nullptr);

    // The window's moment (of the last tick).
    void setMoment(const QDateTime& now) { m_now = now; }

    // `EventEditorTabSheetShow`: line 1 selected and described.
    void EventEditorTabSheetShow();
    // The lists filled again from the book, the selection kept.
    void refresh();
    // Another program may have saved the event file: while the New Event
    // dialog is closed, it is read again and the lists show what it holds
    // (eventsChanged follows). The dialog's save makes its change on what
    // the file holds then.
    void refreshFromDisk();
    // Says once what a read of a damaged event file left out or changed.
    void showReadNotice();

    // The handlers, as the buttons and the list run them.
    void NewEventButtonClick();
    // "New Event" for a day picked elsewhere (the Calendar page's day menu):
    // the dialog starts on that day and month, perpetual, in its year.
    void newEventOn(const platform::CivilDate& day);
    void EditEventButtonClick();
    void DeleteEventButtonClick();
    void SortByNameButtonClick();
    void SortByDateButtonClick();
    // `EventEditorListBoxClickCheck`: line `row` ticked (`on`) or unticked.
    void EventEditorListBoxClickCheck(int row, bool on);
    // `EventEditorListBoxClick`: the status and description lines of the
    // selected line.
    void EventEditorListBoxClick();
    // `Button2Click`: the dialog's "Save".
    void Button2Click();
    // "Export…": the scheme's events as an iCalendar file, each with its own
    // fields and its dated instances in the years asked for (this year and
    // the next unless changed). "Import…": the events of an iCalendar
    // file that fit, added to the scheme; a box reports what was left out.
    // When the file holds events a scheme cannot hold (a time of day, a
    // place, alarms, weekly or other rules) and there are calendars of
    // one's own, a box asks which calendar takes them whole, or the scheme
    // as far as it can; closed, nothing is imported.
    void ExportButtonClick();
    void ImportButtonClick();

    // Asks for the file of "Export…" and "Import…"; none: nothing is asked.
    platform::FileDialogs* fileDialogs = nullptr;

    [[nodiscard]] ListOrder listOrder() const { return m_order; }
    // The New/Edit Event dialog, made the first time it is needed.
    TForm2* dialog();
    [[nodiscard]] SchemeChooser* schemeChooser() const { return m_schemes; }

signals:
    void eventsChanged();
    // An import put events into a calendar of one's own.
    void appointmentsChanged();
    void schemeChanged();
    void eventFileMissing(const QString& path);

private:
    // Fills the check list in store order and selects `row` (clamped; -1
    // none), then describes it.
    void fillEditorList(int row);
    // Fills the event list in the list order.
    void fillEventList();
    // Reads the event file again; false when the file is missing (the
    // window has been told).
    bool readEvents();
    // The store position the open Edit dialog works on; -1 when that event
    // is no longer stored.
    [[nodiscard]] int editTarget() const;
    [[nodiscard]] int selectedRow() const;
    // The lists filled again after the file was read again under a change.
    void refreshAfterReload();
    void afterChange(const EventChange& change, int selectRow);
    void message(platform::MessageKind kind, const QString& text);
    void onSchemeChanged();

    EventBook& m_book;
    EventSettings& m_settings;
    QString m_folder; // the program folder
    platform::MessageBoxService* m_boxes = nullptr;
    QDateTime m_now;
    CategoryIcons m_icons;
    ListOrder m_order = ListOrder::Name;

    QListWidget* m_editorList = nullptr;
    QListWidget* m_eventList = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_description = nullptr;
    SchemeChooser* m_schemes = nullptr;
    TForm2* m_dialog = nullptr;

    // The event the Edit dialog was opened for: its position then and its
    // fields, so that a save never lands on another record when the list
    // changed while the dialog was open.
    int m_editIndex = -1;
    std::optional<TEventRecord> m_editRecord;
};

} // namespace events
