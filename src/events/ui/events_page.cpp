/*
 * Shows the displayed year's active events as a fixed grid of label rows over the page's picture.
 * In their place it can show a table of the subscribed calendars' occurrences of the year, which
 * may be narrowed to the user's own writable calendars. A QStackedWidget switches between the two,
 * and showSubscribed keeps both checkable buttons, the appointment buttons and the stack in step
 * before it calls refresh(). refresh() rebuilds the current view from the event book and the
 * subscriptions and sets the year label and spin box. Clicks on dated rows and activated table
 * rows emit dateChosen, and the spin box emits yearChosen. The optional subscription and
 * appointment services arrive through setters and decide which tool buttons appear.
 */
#include "events/ui/events_page.h"

#include "calendar/calendar_arith.h"
#include "events/event_book.h"
#include "events/event_schemes.h"
#include "events/subscriptions.h"
#include "events/ui/appointment_dialog.h"
#include "events/ui/elided_label.h"
#include "events/ui/subscribed_year_model.h"
#include "platform/image_file.h"
#include "platform/ui/page_font.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QHeaderView>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace events {

namespace {
// The rows' ground: white, a little see-through over the page's picture,
// with rounded corners; the labels on it keep the page's black text.
class RowsPanel final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // An alpha of 200 of 255 leaves the picture faintly visible through the panel, and
    // antialiasing smooths the 4-pixel corners.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawRoundedRect(QRectF(rect()), 4, 4);
    }
};
} // namespace

namespace {
// The active events fill two columns: the first half runs down the left and the rest down the
// right.
constexpr int kRowsPerColumn = kMaxActiveEvents / 2;
// Fixed height of each row in pixels; the grid has no vertical spacing, so the rows sit edge to
// edge.
constexpr int kRowHeight = 13;
} // namespace

// Builds the title row, the two stacked views and their connections, then fills everything once
// with refresh().
EventsPage::EventsPage(EventBook& book, const EventSettings& settings, QWidget* parent)
    : QWidget(parent), m_book(book), m_settings(settings)
{
    setObjectName(QStringLiteral("Events"));
    platform::setPageFontPoints(*this, platform::kSmallPagePoints);
    // The page's texts stand on its picture and on a light panel, whatever
    // the desktop's theme: they are black, the panel's rows by its style
    // sheet (the year's spin box keeps the desktop's colours, as it draws
    // its own field).
    QPalette dark = palette();
    // Black window text overrides a dark theme's light text for every label on the page.
    dark.setColor(QPalette::WindowText, Qt::black);
    setPalette(dark);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);

    auto* top = new QHBoxLayout;
    m_title = new ElidedLabel(this);
    m_title->setObjectName(QStringLiteral("schemeTitle"));
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(platform::designPoints(10));
    m_title->setFont(bold);
    m_yearLabel = new QLabel(this);
    m_yearLabel->setObjectName(QStringLiteral("yearLabel"));
    QFont big = bold;
    big.setPointSizeF(platform::designPoints(14));
    m_yearLabel->setFont(big);
    m_yearChooser = new QSpinBox(this);
    m_yearChooser->setObjectName(QStringLiteral("yearChooser"));
    m_yearChooser->setAccessibleName(QStringLiteral("Year"));
    m_yearChooser->setRange(calendar::kFirstYear, calendar::kLastYear);
    // Without keyboard tracking, typing a year emits valueChanged only when the edit ends, not for
    // every digit.
    m_yearChooser->setKeyboardTracking(false);
    m_yearChooser->setAccessibleName(QStringLiteral("Year"));
    m_showSubscribed = new QToolButton(this);
    m_showSubscribed->setObjectName(QStringLiteral("showSubscribed"));
    m_showSubscribed->setText(QStringLiteral("&Subscribed"));
    m_showSubscribed->setToolTip(QStringLiteral("Show the subscribed calendars' events of the year"));
    m_showSubscribed->setCheckable(true);
    m_calendars = new QToolButton(this);
    m_calendars->setObjectName(QStringLiteral("calendarsButton"));
    m_calendars->setText(QStringLiteral("&Calendars..."));
    m_calendars->setToolTip(QStringLiteral("Subscribe to calendars kept elsewhere"));
    m_showAppointments = new QToolButton(this);
    m_showAppointments->setObjectName(QStringLiteral("showAppointments"));
    m_showAppointments->setText(QStringLiteral("A&ppointments"));
    m_showAppointments->setToolTip(QStringLiteral("Show your own calendars' appointments of the year"));
    m_showAppointments->setCheckable(true);
    m_newAppointment = new QToolButton(this);
    m_newAppointment->setObjectName(QStringLiteral("newAppointment"));
    m_newAppointment->setText(QStringLiteral("&New Appointment..."));
    m_newAppointment->setToolTip(QStringLiteral("A new appointment on the selected day (Ctrl+Shift+N)"));
    // All four tool buttons start hidden; setSubscribed and setAppointmentActions reveal them once
    // their services are given.
    for (QToolButton* b : {m_showSubscribed, m_calendars, m_showAppointments, m_newAppointment})
        b->setVisible(false);
    top->addWidget(m_title, 1);
    top->addWidget(m_yearLabel);
    top->addSpacing(8);
    top->addWidget(m_yearChooser);
    top->addWidget(m_showSubscribed);
    top->addWidget(m_showAppointments);
    top->addWidget(m_newAppointment);
    top->addWidget(m_calendars);
    layout->addLayout(top);

    // The scheme's rows, or in their place the subscribed calendars' list.
    m_stack = new QStackedWidget(this);
    // Painted by itself rather than by a style sheet: a style sheet would
    // keep a set of rules for each of the rows' labels.
    auto* panel = new RowsPanel(m_stack);
    panel->setObjectName(QStringLiteral("rowsPanel"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 3, 6, 3);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(0);
    // The weekday and date columns as wide as their widest texts: a one-off
    // event of another year shows "N/A," and ">> 2005".
    const QFontMetrics fm(font());
    int weekdayWidth = fm.horizontalAdvance(QStringLiteral("N/A,"));
    for (const char* day : {"Mon,", "Tue,", "Wed,", "Thu,", "Fri,", "Sat,", "Sun,"})
        weekdayWidth = std::max(weekdayWidth, fm.horizontalAdvance(QLatin1String(day)));
    // Each month name is measured in turn, since their widths differ in a proportional font.
    int dateWidth = fm.horizontalAdvance(QStringLiteral(">> 0000"));
    for (const char* month : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
        dateWidth = std::max(dateWidth, fm.horizontalAdvance(QStringLiteral("00 ") + QLatin1String(month)));
    // Each measured width gets two extra pixels.
    weekdayWidth += 2;
    dateWidth += 2;
    // Each row is a frame holding the name, weekday and date labels.
    for (int i = 0; i < kMaxActiveEvents; ++i) {
        Row& r = m_rows[static_cast<size_t>(i)];
        r.frame = new QWidget(panel);
        r.frame->setObjectName(QStringLiteral("eventRow%1").arg(i + 1));
        r.frame->setFixedHeight(kRowHeight);
        auto* rowLayout = new QHBoxLayout(r.frame);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(3);
        r.name = new ElidedLabel(r.frame);
        r.name->setObjectName(QStringLiteral("eventName%1").arg(i + 1));
        r.weekday = new QLabel(r.frame);
        r.weekday->setObjectName(QStringLiteral("eventWeekday%1").arg(i + 1));
        r.weekday->setFixedWidth(weekdayWidth);
        r.date = new QLabel(r.frame);
        r.date->setObjectName(QStringLiteral("eventDate%1").arg(i + 1));
        r.date->setFixedWidth(dateWidth);
        // The labels let mouse events pass through, so the frame, watched by eventFilter, receives
        // a click anywhere on the row.
        for (QLabel* l : {r.name, r.weekday, r.date})
            l->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        rowLayout->addWidget(r.name, 1);
        rowLayout->addWidget(r.weekday);
        rowLayout->addWidget(r.date);
        r.frame->installEventFilter(this);
        // Row i goes to grid row i % kRowsPerColumn and column i / kRowsPerColumn. With 10 rows
        // per column, index 12 lands in row 2 of the second column.
        grid->addWidget(r.frame, i % kRowsPerColumn, i / kRowsPerColumn);
    }
    // Equal stretch gives both columns the same width.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // The subscribed calendars' occurrences of the year, in the rows' place.
    auto* subscribedPanel = new QWidget(m_stack);
    subscribedPanel->setObjectName(QStringLiteral("subscribedPanel"));
    auto* subscribedLayout = new QVBoxLayout(subscribedPanel);
    subscribedLayout->setContentsMargins(0, 0, 0, 0);
    subscribedLayout->setSpacing(2);
    m_subscribedModel = new SubscribedYearModel(this);
    m_subscribedView = new QTableView(subscribedPanel);
    m_subscribedView->setObjectName(QStringLiteral("subscribedList"));
    m_subscribedView->setAccessibleName(QStringLiteral("Subscribed calendars' events of the year"));
    m_subscribedView->setModel(m_subscribedModel);
    m_subscribedView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_subscribedView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_subscribedView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_subscribedView->setWordWrap(false);
    m_subscribedView->verticalHeader()->hide();
    // Table rows are four pixels taller than a line of the page's font.
    m_subscribedView->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 4);
    m_subscribedView->horizontalHeader()->setSectionResizeMode(SubscribedYearModel::NameColumn, QHeaderView::Stretch);
    m_subscribedView->horizontalHeader()->setHighlightSections(false);
    // The date, time and calendar columns are sized from sample texts, and the name column takes
    // the remaining width.
    m_subscribedView->setColumnWidth(SubscribedYearModel::DateColumn, fm.horizontalAdvance(QStringLiteral("Wed 00 May")) + 12);
    m_subscribedView->setColumnWidth(SubscribedYearModel::TimeColumn, fm.horizontalAdvance(QStringLiteral("00:00 am")) + 12);
    m_subscribedView->setColumnWidth(SubscribedYearModel::CalendarColumn, fm.horizontalAdvance(QStringLiteral("Calendar")) * 2);
    subscribedLayout->addWidget(m_subscribedView, 1);
    m_subscribedNote = new QLabel(subscribedPanel);
    m_subscribedNote->setObjectName(QStringLiteral("subscribedNote"));
    m_subscribedNote->setWordWrap(true);
    m_subscribedNote->setAutoFillBackground(true);
    m_subscribedNote->hide();
    subscribedLayout->addWidget(m_subscribedNote);
    m_appointmentButtons = new QWidget(subscribedPanel);
    m_appointmentButtons->setObjectName(QStringLiteral("appointmentButtons"));
    auto* appointmentRow = new QHBoxLayout(m_appointmentButtons);
    appointmentRow->setContentsMargins(0, 0, 0, 0);
    auto* open = new QPushButton(QStringLiteral("&Open..."), m_appointmentButtons);
    open->setObjectName(QStringLiteral("openAppointment"));
    auto* remove = new QPushButton(QStringLiteral("&Delete..."), m_appointmentButtons);
    remove->setObjectName(QStringLiteral("deleteAppointment"));
    appointmentRow->addWidget(open);
    appointmentRow->addWidget(remove);
    appointmentRow->addStretch(1);
    m_appointmentButtons->hide();
    subscribedLayout->addWidget(m_appointmentButtons);
    connect(open, &QPushButton::clicked, this, &EventsPage::openCurrent);
    connect(remove, &QPushButton::clicked, this, &EventsPage::deleteCurrent);
    // WidgetShortcut limits the Delete key to the table having focus, and it deletes only in
    // appointments mode.
    auto* deleteKey = new QShortcut(QKeySequence::Delete, m_subscribedView);
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, [this] {
        if (appointmentsShown())
            deleteCurrent();
    });

    // Index 0 is the rows panel and index 1 the subscribed panel; subscribedShown() relies on this
    // order.
    m_stack->addWidget(panel);
    m_stack->addWidget(subscribedPanel);
    layout->addWidget(m_stack, 1);

    // The Subscribed button always means all calendars, so appointments-only mode is cleared
    // before switching.
    connect(m_showSubscribed, &QToolButton::toggled, this, [this](bool on) {
        m_appointmentsOnly = false;
        showSubscribed(on);
    });
    connect(m_showAppointments, &QToolButton::toggled, this, &EventsPage::showAppointments);
    connect(m_newAppointment, &QToolButton::clicked, this, &EventsPage::newAppointment);
    connect(m_calendars, &QToolButton::clicked, this, &EventsPage::calendarsRequested);
    connect(m_subscribedView, &QTableView::activated, this,
            [this](const QModelIndex& index) { subscribedActivated(index.row()); });

    // Only a year other than the book's displayed one is passed on. refresh sets the spin box
    // under a blocker, so its own updates never emit.
    connect(m_yearChooser, &QSpinBox::valueChanged, this, [this](int year) {
        if (year != m_book.displayYear())
            emit yearChosen(year);
    });
    refresh();
}

// use24h points at a flag held elsewhere and is read at each refresh; when it is null, times are
// shown in 24-hour form.
void EventsPage::setSubscribed(SubscribedCalendars* subscribed, const bool* use24h)
{
    m_subscribed = subscribed;
    m_use24h = use24h;
    m_showSubscribed->setVisible(subscribed != nullptr);
    m_calendars->setVisible(subscribed != nullptr);
    // The Appointments button needs both the subscriptions and the appointment actions.
    m_showAppointments->setVisible(subscribed != nullptr && m_actions != nullptr);
    // Losing the subscription service returns the page to the rows view.
    if (!subscribed)
        showSubscribed(false);
    refresh();
}

void EventsPage::setAppointmentActions(AppointmentActions* actions)
{
    m_actions = actions;
    m_showAppointments->setVisible(actions != nullptr && m_subscribed != nullptr);
    m_newAppointment->setVisible(actions != nullptr);
    // Losing the actions also leaves appointments mode.
    if (!actions)
        showAppointments(false);
}

void EventsPage::showAppointments(bool shown)
{
    // Appointments mode needs the actions service; showSubscribed then checks for the subscription
    // service.
    m_appointmentsOnly = shown && m_actions;
    showSubscribed(shown);
}

void EventsPage::newAppointment()
{
    // Without a selected day, the new appointment starts on today's date.
    if (m_actions)
        m_actions->newAppointment(this, m_selectedDay.isValid() ? m_selectedDay : QDate::currentDate());
}

void EventsPage::openCurrent()
{
    // Nothing opens unless the current row maps to an occurrence and the actions service is set.
    if (const SubscribedOccurrence* o = m_subscribedModel->at(m_subscribedView->currentIndex().row()); o && m_actions)
        m_actions->open(this, *o);
}

void EventsPage::deleteCurrent()
{
    if (const SubscribedOccurrence* o = m_subscribedModel->at(m_subscribedView->currentIndex().row()); o && m_actions)
        m_actions->remove(this, *o);
}

void EventsPage::showSubscribed(bool shown)
{
    // Showing needs the subscription service, and hiding also leaves appointments mode.
    shown = shown && m_subscribed;
    if (!shown)
        m_appointmentsOnly = false;
    {
        // Both buttons are blocked so that setting them from code does not run their toggled
        // handlers and come back here; at most one of the two ends up checked.
        const QSignalBlocker quiet(m_showSubscribed);
        m_showSubscribed->setChecked(shown && !m_appointmentsOnly);
        const QSignalBlocker quietToo(m_showAppointments);
        m_showAppointments->setChecked(shown && m_appointmentsOnly);
    }
    m_appointmentButtons->setVisible(shown && m_appointmentsOnly);
    m_stack->setCurrentIndex(shown ? 1 : 0);
    refresh();
}

bool EventsPage::subscribedShown() const { return m_stack->currentIndex() == 1; }

int EventsPage::subscribedRowCount() const { return m_subscribedModel->rowCount(); }

// Reads every column's display text of one table row through the model.
QStringList EventsPage::subscribedRow(int row) const
{
    QStringList cells;
    for (int c = 0; c < SubscribedYearModel::ColumnCount; ++c)
        cells << m_subscribedModel->data(m_subscribedModel->index(row, c)).toString();
    return cells;
}

void EventsPage::subscribedActivated(int row)
{
    const SubscribedOccurrence* o = m_subscribedModel->at(row);
    if (!o)
        return;
    // An appointment of the user's own opens; any other occurrence shows its day.
    if (appointmentsShown() && m_actions) {
        m_actions->open(this, *o);
        return;
    }
    // Any other occurrence sends its date, so the window can move to that day.
    emit dateChosen(platform::CivilDate{o->date.year(), o->date.month(), o->date.day()});
}

void EventsPage::refresh()
{
    // The copy is kept for rowClicked, so clicks use the same table the rows show.
    m_table = m_book.sortedOccurrences();
    const int year = m_book.displayYear();
    if (subscribedShown()) {
        int on = 0;
        QStringList own;
        // In appointments mode only writable calendars are counted; own collects their names for
        // the filter below.
        for (const Subscription& s : m_subscribed->subscriptions()) {
            if (m_appointmentsOnly && !s.writable)
                continue;
            on += s.on ? 1 : 0;
            if (s.writable)
                own << s.name;
        }
        m_title->setText((m_appointmentsOnly ? QStringLiteral("Your calendars: ")
                                             : QStringLiteral("Subscribed calendars: ")) +
                         QString::number(on) + QStringLiteral(" shown"));
        std::vector<SubscribedOccurrence> items = m_subscribed->year(year);
        // Appointments mode keeps only the occurrences whose calendar name is one of the writable
        // calendars.
        if (m_appointmentsOnly)
            items.erase(std::remove_if(items.begin(), items.end(),
                                       [&](const SubscribedOccurrence& o) { return !own.contains(o.calendar); }),
                        items.end());
        m_subscribedModel->setItems(items, m_use24h ? *m_use24h : true);
        // The first occurrence on or after the selected day becomes current and scrolls to the
        // top. With no valid day, or no occurrence that late, no row is selected.
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (m_selectedDay.isValid() && items[i].date >= m_selectedDay) {
                const QModelIndex first = m_subscribedModel->index(static_cast<int>(i), 0);
                m_subscribedView->setCurrentIndex(first);
                m_subscribedView->scrollTo(first, QAbstractItemView::PositionAtTop);
                break;
            }
        }
        // At most one explaining line goes ahead of the calendars' own notes, chosen in this
        // order: no own calendar, no appointments, no calendar on, no events in the year.
        QStringList notes = m_subscribed->notes(year);
        if (m_appointmentsOnly && own.isEmpty())
            notes.prepend(QStringLiteral("You have no calendar of your own yet: New Appointment... or Calendars... "
                                         "makes one."));
        else if (m_appointmentsOnly && items.empty())
            notes.prepend(QStringLiteral("Your calendars have no appointments in ") + QString::number(year) +
                          QLatin1Char('.'));
        else if (on == 0)
            notes.prepend(m_subscribed->subscriptions().empty()
                              ? QStringLiteral("No calendars are subscribed: Calendars... adds one.")
                              : QStringLiteral("Every subscribed calendar is off: Calendars... turns them on."));
        else if (items.empty())
            notes.prepend(QStringLiteral("The subscribed calendars have no events in ") + QString::number(year)
                          + QLatin1Char('.'));
        m_subscribedNote->setText(notes.join(QLatin1Char('\n')));
        // The note is hidden when there is nothing to say.
        m_subscribedNote->setVisible(!notes.isEmpty());
    } else {
        m_title->setText(EventsTabTitle(SchemeListOf(m_settings)));
    }
    m_yearLabel->setText(QString::number(year));
    {
        // Blocked so that showing the book's year does not emit yearChosen.
        const QSignalBlocker quiet(m_yearChooser);
        m_yearChooser->setValue(year);
    }
    // Every row is rewritten, blank ones included, so rows left from a longer list are cleared.
    // The tooltip carries the full name that the elided label may cut.
    const std::array<EventsTabRow, kMaxActiveEvents> rows = EventsTabRows(m_table);
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& r = m_rows[i];
        r.name->setText(rows[i].name);
        r.name->setToolTip(m_table.entries[i].Name);
        r.weekday->setText(rows[i].weekday);
        r.date->setText(rows[i].date);
        // Only rows with a date this year get the pointing-hand cursor, matching what rowClicked
        // accepts.
        r.frame->setCursor(m_table.entries[i].dated() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

void EventsPage::setPicture(const QImage& picture)
{
    // Clearing the path keeps showEvent and hideEvent from re-reading or dropping an image given
    // directly.
    m_picturePath.clear();
    m_picture = picture;
    update();
}

void EventsPage::setPictureFile(const QString& path)
{
    m_picturePath = path;
    // A picture file is read only while the page is visible; a hidden page keeps just the path and
    // reads the file in showEvent.
    m_picture = isVisible() ? platform::readImageFile(path) : QImage();
    update();
}

void EventsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Reads the file only when a path is set and no image is held yet.
    if (!m_picturePath.isEmpty() && m_picture.isNull())
        m_picture = platform::readImageFile(m_picturePath);
}

void EventsPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The picture is read again when the page is next shown.
    if (!m_picturePath.isEmpty())
        m_picture = QImage();
}

void EventsPage::rowClicked(int row)
{
    if (row < 0 || row >= kMaxActiveEvents)
        return;
    // Cleared rows and one-off events of other years have no date this year.
    const TEventOccurrence& e = m_table.entries[static_cast<size_t>(row)];
    if (!e.dated())
        return;
    // The date combines the table's year with the event's month and day of occurrence.
    emit dateChosen(platform::CivilDate{m_table.year, e.OccMonth, e.OccDay});
}

void EventsPage::paintEvent(QPaintEvent* event)
{
    if (!m_picture.isNull()) {
        QPainter p(this);
        // The picture is stretched over the whole page and drawn before the child widgets paint
        // over it.
        p.drawImage(rect(), m_picture);
    }
    QWidget::paintEvent(event);
}

bool EventsPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on one of the row frames counts as a click.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < kMaxActiveEvents; ++i) {
            if (m_rows[static_cast<size_t>(i)].frame == watched) {
                rowClicked(i);
                // The click is consumed, so it goes no further once it has been handled as a row
                // click.
                return true;
            }
        }
    }
    // Every other event goes on to the base class.
    return QWidget::eventFilter(watched, event);
}

} // namespace events
