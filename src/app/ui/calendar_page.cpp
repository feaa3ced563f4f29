/*
 * Builds the Calendar page: a toolbar of date steppers and choosers, a top band with the date and
 * statistics lines, the month grid with the live moon and the marks beside it, a month picture
 * above a side panel with five views, a bottom band of sun, moon and event lines, and a drive
 * panel laid over the page. The page never moves to a date by itself: each stepping control emits
 * dateChosen, and showPanel later fills every widget from a DayPanel. m_filling is set while
 * widgets are filled, so their change signals are not taken as the user's choices. The diary boxes
 * remember what they last showed, so a refresh keeps typed text and a save hands over only edits.
 * A single event filter turns clicks, and the keys that stand for them, on the bands, the phases
 * and the location button into signals.
 */
#include "app/ui/calendar_page.h"

#include "app/ui/drive_panel.h"
#include "platform/ui/keyboard_clicks.h"
#include "platform/image_file.h"

#include "app/ui/month_grid_view.h"
#include "events/ui/elided_label.h"
#include "calendar/calendar_arith.h"
#include "calendar/date_navigation.h"
#include "calendar/year_range.h"
#include "personal/diary.h"
#include "platform/date_time.h"
#include "platform/program_folder.h"
#include "platform/ui/page_font.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <utility>
#include <QPalette>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>

namespace app {

namespace {

// The most characters a diary note keeps: the week boxes' maximum length, and the cut applied to
// every note when it is saved.
constexpr int kDiaryNoteLimit = 255;
// Both arrays are indexed by the side panel choice 0 to 4 that setSidePanel and saveDiary use: 3
// is the daily diary and 4 the weekly one.
const char* const kSideNames[] = {"Moon Phases", "Previous Month", "Next Two Months", "Daily Diary", "Weekly Diary"};
const char* const kSideCaptions[] = {"Moon", "Prev", "Next 2", "Day", "Week"};

// No check is made; out-of-range fields give an invalid QDate.
QDate toQDate(const platform::CivilDate& d)
{
    return QDate(d.year, d.month, d.day);
}


// Plain text, so a line is never read as rich text; the minimum width of 10 lets the layout narrow
// a label below its text instead of widening the page.
QLabel* bandLabel(QWidget* parent, const char* name, bool elided = false)
{
    QLabel* label = elided ? new events::ElidedLabel(parent) : new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(10);
    QFont f = platform::scaledFont(label->font(), 0.9);
    label->setFont(f);
    return label;
}

// A small button whose caption is a mark ("-M", "Q"): a screen reader says
// what it does, the tip's words, instead of the mark.
QToolButton* stepButton(const QString& caption, const QString& tip, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(caption);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    // The object name is the caption, so callers that reuse a caption such as "Clock" rename the
    // button afterwards.
    b->setObjectName(caption);
    b->setAutoRaise(false);
    return b;
}

} // namespace

// The toolbar is built first because it makes m_month, which the last step of this constructor
// puts into the tab order.
CalendarPage::CalendarPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CalendarPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    buildToolbar(layout);

    m_topBand = new QFrame(this);
    m_topBand->setObjectName(QStringLiteral("topBand"));
    m_topBand->setAutoFillBackground(true);
    m_topBand->setFrameShape(QFrame::StyledPanel);
    auto* top = new QVBoxLayout(m_topBand);
    top->setContentsMargins(4, 1, 4, 1);
    top->setSpacing(0);
    m_dateLine = bandLabel(m_topBand, "dateLine");
    QFont bold = m_dateLine->font();
    bold.setBold(true);
    m_dateLine->setFont(bold);
    m_stats1 = bandLabel(m_topBand, "statisticsLine1");
    // A long quotation ends in "…" with the whole of it in the tooltip.
    m_stats2 = bandLabel(m_topBand, "statisticsLine2", true);
    top->addWidget(m_dateLine);
    top->addWidget(m_stats1);
    top->addWidget(m_stats2);
    // The filter is put on the band and on each of its lines, so a press on a line is seen too;
    // eventFilter finds the band by walking up the line's parents.
    m_topBand->installEventFilter(this);
    platform::MarkKeyboardFocus(m_topBand);
    m_topBand->setAccessibleName(QStringLiteral("Date and day count"));
    m_topBand->setAccessibleDescription(QStringLiteral("Enter: text colour; menu key: background colour"));
    for (QLabel* l : {m_dateLine, m_stats1, m_stats2})
        l->installEventFilter(this);
    layout->addWidget(m_topBand);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(4);
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    m_grid = new MonthGridView(this);
    m_grid->setObjectName(QStringLiteral("monthGrid"));
    m_grid->setFixedSize(252, 168);
    connect(m_grid, &MonthGridView::cellLeftClicked, this, &CalendarPage::cellClicked);
    // A right click anywhere on the grid asks for today.
    connect(m_grid, &MonthGridView::rightClicked, this, &CalendarPage::todayRequested);
    connect(m_grid, &MonthGridView::newEventRequested, this, &CalendarPage::newEventRequested);
    connect(m_grid, &MonthGridView::newAppointmentRequested, this, &CalendarPage::newAppointmentRequested);
    connect(m_grid, &MonthGridView::dateRequested, this, &CalendarPage::dateChosen);
    left->addWidget(m_grid);

    auto* pictures = new QHBoxLayout;
    m_moon = new QLabel(this);
    m_moon->setObjectName(QStringLiteral("liveMoon"));
    m_moon->setFixedSize(51, 51);
    m_moon->setScaledContents(true);
    m_moon->setToolTip(QStringLiteral("The Moon now"));
    m_moon->setAccessibleName(QStringLiteral("The Moon now"));
    pictures->addWidget(m_moon);
    auto* marks = new QVBoxLayout;
    m_dst = new QLabel(QStringLiteral("DST"), this);
    m_dst->setObjectName(QStringLiteral("daylightSaving"));
    m_dst->setToolTip(QStringLiteral("Daylight saving time is in force"));
    m_leap = new QLabel(QStringLiteral("Leap Year"), this);
    m_leap->setObjectName(QStringLiteral("leapYear"));
    // Bold white on green and on navy, in their palettes and fonts (a style
    // sheet would keep a set of rules for each).
    for (auto [mark, ground] : {std::pair{m_dst, QColor(0, 128, 0)}, std::pair{m_leap, QColor(0, 0, 128)}}) {
        QPalette look = mark->palette();
        look.setColor(QPalette::Window, ground);
        look.setColor(QPalette::WindowText, Qt::white);
        mark->setPalette(look);
        mark->setAutoFillBackground(true);
        mark->setContentsMargins(4, 1, 4, 1);
        QFont markFont = mark->font();
        markFont.setBold(true);
        mark->setFont(markFont);
    }
    marks->addWidget(m_dst);
    marks->addWidget(m_leap);
    marks->addStretch();
    pictures->addLayout(marks);
    pictures->addStretch();
    // The quotation editor and the desk clock in a column beside the moon,
    // a new appointment beside the clock: three buttons in one column would
    // stand taller than the moon and push the row into the month above.
    auto* tools = new QGridLayout;
    auto* quotes = stepButton(QStringLiteral("Q"), QStringLiteral("Show or hide the quotation editor"), this);
    // Replaces the tip that stepButton used as the name with a shorter one.
    quotes->setAccessibleName(QStringLiteral("Quotation editor"));
    connect(quotes, &QToolButton::clicked, this, &CalendarPage::quoteEditorToggled);
    auto* deskClock = stepButton(QStringLiteral("Clock"), QStringLiteral("Desktop Clock"), this);
    // Renamed from the caption, which stepButton made the object name.
    deskClock->setObjectName(QStringLiteral("deskClock"));
    connect(deskClock, &QToolButton::clicked, this, &CalendarPage::deskClockRequested);
    auto* appointment = stepButton(QStringLiteral("Appt"), QStringLiteral("New Appointment on the selected day (Ctrl+Shift+N)"), this);
    appointment->setObjectName(QStringLiteral("newAppointment"));
    appointment->setAccessibleName(QStringLiteral("New Appointment"));
    connect(appointment, &QToolButton::clicked, this, &CalendarPage::newAppointmentRequested);
    for (QToolButton* b : {quotes, deskClock, appointment})
        b->setMinimumWidth(48);
    // Q goes at row 0, column 1 and the other two on row 1 beneath it; the stretch on row 2 keeps
    // the buttons at the top.
    tools->addWidget(quotes, 0, 1);
    tools->addWidget(appointment, 1, 0);
    tools->addWidget(deskClock, 1, 1);
    // The keyboard goes through them as they are read: Q, then the row below.
    setTabOrder(quotes, appointment);
    setTabOrder(appointment, deskClock);
    tools->setRowStretch(2, 1);
    pictures->addLayout(tools);
    left->addLayout(pictures);
    middle->addLayout(left);

    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("monthPicture"));
    m_picture->setProperty("decorative", true);
    m_picture->setFixedHeight(96);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFrameShape(QFrame::StyledPanel);
    right->addWidget(m_picture);
    right->addWidget(buildSidePanel(), 1);
    middle->addLayout(right, 1);
    layout->addLayout(middle, 1);

    m_bottomBand = new QFrame(this);
    m_bottomBand->setObjectName(QStringLiteral("bottomBand"));
    m_bottomBand->setAutoFillBackground(true);
    m_bottomBand->setFrameShape(QFrame::StyledPanel);
    auto* bottom = new QVBoxLayout(m_bottomBand);
    bottom->setContentsMargins(4, 1, 4, 1);
    bottom->setSpacing(0);
    m_sun = bandLabel(m_bottomBand, "sunLine");
    m_moonLine = bandLabel(m_bottomBand, "moonLine");
    m_event = bandLabel(m_bottomBand, "eventLine");
    m_nextEvent = bandLabel(m_bottomBand, "nextEventLine");
    for (QLabel* l : {m_sun, m_moonLine, m_event, m_nextEvent}) {
        bottom->addWidget(l);
        l->installEventFilter(this);
    }
    m_bottomBand->installEventFilter(this);
    platform::MarkKeyboardFocus(m_bottomBand);
    m_bottomBand->setAccessibleName(QStringLiteral("Sun, moon and events"));
    m_bottomBand->setAccessibleDescription(QStringLiteral("Enter: text colour; menu key: background colour"));
    layout->addWidget(m_bottomBand);

    // The drive space panel lies over the lower part of the page, hidden
    // until the location button's right button shows it.
    m_drives = new DrivePanel(this);
    // Placed now and again at each resize, since its place depends on the page's size.
    placeDrivePanel();
    // Tab goes from the month chooser to the month grid.
    setTabOrder(m_month, m_grid);
}

// Example: on a page 500 by 300 the width is min(567, 500) = 500 and the top is max(0, min(355,
// 300 - 51)) = 249; on a page under 51 pixels tall the top is 0. The panel is raised so it lies
// over the widgets added before it.
void CalendarPage::placeDrivePanel()
{
    // 567 x 51 at the left edge, 355 pixels from the top; on a smaller page
    // it keeps to the page, resting on its bottom edge.
    constexpr int kWidth = 567;
    constexpr int kHeight = 51;
    constexpr int kTop = 355;
    if (!m_drives)
        return;
    const int width = std::min(kWidth, this->width());
    const int top = std::max(0, std::min(kTop, height() - kHeight));
    m_drives->setGeometry(0, top, width, kHeight);
    m_drives->raise();
}

void CalendarPage::buildToolbar(QBoxLayout* layout)
{
    auto* bar = new QHBoxLayout;
    bar->setSpacing(1);
    auto* minusMonth = stepButton(QStringLiteral("-M"), QStringLiteral("Previous month"), this);
    auto* minusDay = stepButton(QStringLiteral("-D"), QStringLiteral("Previous day"), this);
    m_picker = new QDateEdit(this);
    m_picker->setObjectName(QStringLiteral("DateTimePicker1"));
    m_picker->setAccessibleName(QStringLiteral("Date"));
    m_picker->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
    m_picker->setCalendarPopup(true);
    // The picker accepts only dates within the program's first and last years.
    m_picker->setDateRange(QDate(calendar::kFirstYear, 1, 1), QDate(calendar::kLastYear, 12, 31));
    // Room for the longest date ("30 September 2150") and the drop-down arrow.
    m_picker->setMinimumWidth(m_picker->fontMetrics().horizontalAdvance(QStringLiteral("30 September 2150")) + 36);
    auto* plusDay = stepButton(QStringLiteral("+D"), QStringLiteral("Next day"), this);
    auto* plusMonth = stepButton(QStringLiteral("+M"), QStringLiteral("Next month"), this);
    auto* today = stepButton(QStringLiteral("Today"), QStringLiteral("Show today"), this);
    auto* months = new QToolButton(this);
    months->setObjectName(QStringLiteral("monthMenu"));
    months->setText(QStringLiteral("Month"));
    months->setToolTip(QStringLiteral("Choose a month of the year"));
    months->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(months);
    // Each month entry emits monthMenuChosen with the selected date moved to that month; it goes
    // out through its own signal, not dateChosen.
    for (int m = 1; m <= 12; ++m) {
        connect(menu->addAction(calendar::MonthName(m)), &QAction::triggered, this, [this, m] {
            emit monthMenuChosen(calendar::WithMonth(m_selected, m));
        });
    }
    months->setMenu(menu);
    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("yearChooser"));
    m_year->setAccessibleName(QStringLiteral("Year"));
    m_year->setRange(calendar::kFirstYear, calendar::kLastYear);
    m_month = new QSpinBox(this);
    m_month->setObjectName(QStringLiteral("monthChooser"));
    m_month->setAccessibleName(QStringLiteral("Month"));
    // One beyond each end, so that stepping past December or January is seen.
    m_month->setRange(0, 13);

    // Each stepper only asks for the new date; the toolbar shows it once showPanel runs.
    connect(minusMonth, &QToolButton::clicked, this, [this] { stepTo(calendar::PrevMonth(m_selected)); });
    connect(minusDay, &QToolButton::clicked, this, [this] { stepTo(calendar::PrevDay(m_selected)); });
    connect(plusDay, &QToolButton::clicked, this, [this] { stepTo(calendar::NextDay(m_selected)); });
    connect(plusMonth, &QToolButton::clicked, this, [this] { stepTo(calendar::NextMonth(m_selected)); });
    connect(today, &QToolButton::clicked, this, &CalendarPage::todayRequested);
    // showPanel's setDate, setValue calls fire these signals; without the m_filling guard each
    // fill would ask for a date again.
    connect(m_picker, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!m_filling && d.isValid())
            stepTo(platform::CivilDateOf(d));
    });
    connect(m_year, &QSpinBox::valueChanged, this, [this](int y) {
        if (!m_filling)
            stepTo(calendar::WithYear(m_selected, y));
    });
    connect(m_month, &QSpinBox::valueChanged, this, [this](int m) {
        // A value of 0 or 13 is passed through to MonthChooser together with the selected date.
        if (!m_filling)
            stepTo(calendar::MonthChooser(m_selected, m));
    });
    // The memorised places (left click) and the drive space panel (right button).
    m_locationButton = stepButton(QStringLiteral("Places"),
                                  QStringLiteral("Choose the home place; right-click: free space of the drives"), this);
    m_locationButton->setObjectName(QStringLiteral("locationButton"));
    connect(m_locationButton, &QToolButton::clicked, this, [this] {
        // The menu is asked for at the button's lower left corner, in screen coordinates.
        emit placeMenuRequested(m_locationButton->mapToGlobal(QPoint(0, m_locationButton->height())));
    });
    // The filter catches the right button and its key, which a tool button's clicked signal does
    // not report.
    m_locationButton->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{minusMonth, minusDay, m_picker, plusDay, plusMonth, today, months,
                                                      m_year, m_month, m_locationButton})
        bar->addWidget(w);
    bar->addStretch();
    layout->addLayout(bar);
}

// Five checkable buttons in an exclusive group, with ids equal to the choice, above a stack of
// four pages; setSidePanel maps each choice to its page.
QWidget* CalendarPage::buildSidePanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("sidePanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(1);
    auto* group = new QButtonGroup(panel);
    group->setExclusive(true);
    for (int i = 0; i < 5; ++i) {
        auto* b = new QToolButton(panel);
        b->setText(QLatin1String(kSideCaptions[i]));
        b->setToolTip(QLatin1String(kSideNames[i]));
        b->setObjectName(QLatin1String(kSideNames[i]));
        b->setCheckable(true);
        group->addButton(b, i);
        buttons->addWidget(b);
        m_sideButtons[size_t(i)] = b;
    }
    auto* save = new QToolButton(panel);
    save->setObjectName(QStringLiteral("diarySave"));
    save->setText(QStringLiteral("Save"));
    save->setToolTip(QStringLiteral("Save the diary notes; without a diary shown, help on the diary"));
    connect(save, &QToolButton::clicked, this, &CalendarPage::saveDiary);
    buttons->addStretch();
    buttons->addWidget(save);
    layout->addLayout(buttons);
    // The choice is only reported; nothing changes until setSidePanel is called with it.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { emit sidePanelChosen(id); });

    m_side = new QStackedWidget(panel);
    // 0: the month's moon phases, one column each.
    auto* phases = new QWidget(m_side);
    auto* phaseRow = new QHBoxLayout(phases);
    phaseRow->setContentsMargins(0, 0, 0, 0);
    phaseRow->setSpacing(2); // five columns of 56 pixels in the panel's width
    for (int i = 0; i < astro::kCalendarPhaseRows; ++i) {
        auto* column = new QVBoxLayout;
        column->setSpacing(0); // the four caption lines need the room below the picture
        auto* picture = new QLabel(phases);
        picture->setFixedSize(32, 32);
        picture->setScaledContents(true);
        // Both the picture and its caption are filtered, so a click on either goes to the phase's
        // date.
        picture->installEventFilter(this);
        platform::MarkKeyboardFocus(picture); // Enter goes to the phase's date
        auto* text = new QLabel(phases);
        text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        text->setWordWrap(true);
        text->setFixedWidth(56);
        QFont small = platform::scaledFont(text->font(), 0.75);
        text->setFont(small);
        text->installEventFilter(this);
        column->addWidget(picture, 0, Qt::AlignHCenter);
        column->addWidget(text);
        column->addStretch();
        phaseRow->addLayout(column);
        picture->setObjectName(QStringLiteral("phasePicture%1").arg(i + 1));
        text->setObjectName(QStringLiteral("phaseText%1").arg(i + 1));
        m_phasePictures[size_t(i)] = picture;
        m_phaseTexts[size_t(i)] = text;
    }
    m_side->addWidget(phases);
    // 1 and 2: one or two small grids.
    auto* grids = new QWidget(m_side);
    auto* gridRow = new QHBoxLayout(grids);
    gridRow->setContentsMargins(0, 0, 0, 0);
    m_mini1 = new MonthGridView(grids);
    m_mini2 = new MonthGridView(grids);
    for (MonthGridView* g : {m_mini1, m_mini2}) {
        // The small grids draw no markers and use a font 80% of the normal size, with 6 points as
        // the least.
        g->setMarkersShown(false);
        QFont f = platform::scaledFont(g->font(), 0.8);
        g->setCellFont(f.family(), qMax(6, f.pointSize()));
        gridRow->addWidget(g);
    }
    m_side->addWidget(grids);
    // 3: the daily note.
    auto* daily = new QWidget(m_side);
    auto* dailyLayout = new QVBoxLayout(daily);
    dailyLayout->setContentsMargins(0, 0, 0, 0);
    m_dailyHeading = new QLabel(daily);
    m_dailyHeading->setObjectName(QStringLiteral("diaryHeading"));
    m_dailyNote = new QPlainTextEdit(daily);
    m_dailyNote->setObjectName(QStringLiteral("diaryNote"));
    m_dailyNote->setAccessibleName(QStringLiteral("Diary note of the day"));
    m_dailyNote->setTabChangesFocus(true); // Tab leaves the note, as in every other field
    // While the user types, the heading shows the counter caption; during a fill the guard leaves
    // the heading alone.
    connect(m_dailyNote, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            m_dailyHeading->setText(personal::DiaryCounterCaption(m_heading, m_dailyNote->toPlainText()));
    });
    dailyLayout->addWidget(m_dailyHeading);
    dailyLayout->addWidget(m_dailyNote, 1);
    m_side->addWidget(daily);
    // 4: the week's seven notes.
    auto* weekly = new QWidget(m_side);
    auto* weekLayout = new QGridLayout(weekly);
    weekLayout->setContentsMargins(0, 0, 0, 0);
    weekLayout->setVerticalSpacing(0);
    for (int i = 0; i < 7; ++i) {
        auto* heading = new QLabel(weekly);
        QFont small = platform::scaledFont(heading->font(), 0.85);
        heading->setFont(small);
        auto* note = new QLineEdit(weekly);
        note->setObjectName(QStringLiteral("weekNote%1").arg(i));
        note->setMaxLength(kDiaryNoteLimit);
        note->setFont(small);
        heading->setBuddy(note); // the day's heading names its note
        weekLayout->addWidget(heading, i, 0);
        weekLayout->addWidget(note, i, 1);
        m_weekHeadings[size_t(i)] = heading;
        m_weekNotes[size_t(i)] = note;
    }
    m_side->addWidget(weekly);
    layout->addWidget(m_side, 1);
    return panel;
}

// The date is not shown here; it appears when showPanel is called with the new day.
void CalendarPage::stepTo(const platform::CivilDate& date)
{
    emit dateChosen(date);
}

// The choice is clamped to 0 to 4, so 7 becomes 4. Choices 1 and 2 share page 1, with the second
// grid shown only for 2: choice 1 gives page 1 with one grid, and 3 gives page 2.
void CalendarPage::setSidePanel(int choice)
{
    m_sideChoice = qBound(0, choice, 4);
    m_sideButtons[size_t(m_sideChoice)]->setChecked(true);
    static constexpr int kPageOf[] = {0, 1, 1, 2, 3};
    m_side->setCurrentIndex(kPageOf[m_sideChoice]);
    m_mini2->setVisible(m_sideChoice == 2);
}

void CalendarPage::showPanel(const DayPanel& panel, const astro::CalendarPhaseRows& phaseRows,
                             const calendar::MonthGrid& secondGrid, const QString& secondTitle)
{
    // Every setter below fires change signals; m_filling keeps those from being taken as the
    // user's choices.
    m_filling = true;
    m_selected = panel.selected;
    m_shownGrid = panel.grid;
    m_picker->setDate(toQDate(panel.selected));
    m_year->setValue(panel.selected.year);
    m_month->setValue(panel.selected.month);
    m_grid->setCellNotes(panel.cellNotes);
    m_grid->setGrid(panel.grid, panel.headers);
    m_grid->setDayMarks(panel.dayMarks);
    m_stats1->setText(panel.statistics.firstLine);
    m_stats2->setText(panel.statistics.secondLine);
    m_stats2->setToolTip(panel.statistics.secondLine);
    // A Tick kind leaves the sun line as setSunLine last wrote it.
    if (panel.sunLineKind != SunLineKind::Tick)
        m_sun->setText(panel.sunLine);
    m_moonLine->setText(panel.moonLine);
    m_event->setText(panel.eventLines.eventLine);
    m_nextEvent->setText(panel.eventLines.nextEventLine);

    for (int i = 0; i < astro::kCalendarPhaseRows; ++i) {
        const astro::MoonPhaseSlot& slot = phaseRows[size_t(i)];
        QPixmap picture;
        if (!slot.picture.isEmpty())
            picture = QPixmap::fromImage(platform::readImageFile(platform::resolvePath(m_folder, slot.picture)));
        // An empty slot shows nothing: its placeholder picture would read
        // as a phase without a caption.
        if (slot.empty())
            picture = QPixmap();
        m_phasePictures[size_t(i)]->setPixmap(picture);
        QStringList lines;
        // The third line is calendarLine if it has text and lines[2] otherwise; blank lines are
        // dropped and the rest have their spaces simplified.
        for (const QString& l : {slot.lines[0], slot.lines[1], slot.calendarLine.isEmpty() ? slot.lines[2]
                                                                                          : slot.calendarLine}) {
            if (!l.trimmed().isEmpty())
                lines << l.simplified();
        }
        m_phaseTexts[size_t(i)]->setText(lines.join(QLatin1Char('\n')));
        // The picture is read out by its caption.
        m_phasePictures[size_t(i)]->setAccessibleName(lines.join(QStringLiteral(", ")));
        // An empty slot keeps the arrow cursor and takes no clicks in eventFilter.
        m_phaseActive[size_t(i)] = !slot.empty();
        if (slot.date)
            m_phaseDates[size_t(i)] = *slot.date;
        const Qt::CursorShape cursor = slot.empty() ? Qt::ArrowCursor : Qt::PointingHandCursor;
        m_phasePictures[size_t(i)]->setCursor(cursor);
        m_phaseTexts[size_t(i)]->setCursor(cursor);
    }
    m_mini1->setTitle(panel.miniTitle);
    m_mini1->setGrid(panel.miniGrid, panel.miniHeaders);
    m_mini2->setTitle(secondTitle);
    m_mini2->setGrid(secondGrid, panel.miniHeaders);

    m_heading = panel.diaryHeading;
    // Each week box gets its date by its distance from the selected weekday: with selectedWeekday
    // 2, box 0 is two days before the selected day and box 6 four days after it.
    for (int i = 0; i < 7; ++i) {
        m_weekHeadings[size_t(i)]->setText(panel.weekHeadings[size_t(i)]);
        const int offset = i - panel.selectedWeekday;
        const QDate d = toQDate(panel.selected).addDays(offset);
        m_weekDates[size_t(i)] = platform::CivilDateOf(d);
    }
    m_filling = false;
    // showDiary runs last, after the week dates and m_selected are set, and manages m_filling
    // itself.
    showDiary();
}

void CalendarPage::showDiary()
{
    m_filling = true;
    // A box that still shows the same date keeps what the user typed in it
    // (a refresh of the day panel is no reason to lose it); every other box
    // shows the note the diary holds.
    const QString daily = m_diary ? m_diary->Note(m_selected) : QString();
    // A box counts as typed in when it still shows the same date and its text differs from what
    // was last loaded; for example, a note loaded as "Dentist" and now reading "Dentist 9:00" is
    // kept.
    const bool dailyTyped = m_shownDailyDate == m_selected && m_dailyNote->toPlainText() != m_shownDaily;
    m_shownDaily = daily;
    m_shownDailyDate = m_selected;
    if (!dailyTyped)
        m_dailyNote->setPlainText(daily);
    // The note is read-only without a diary or when the diary has no place for the date.
    m_dailyNote->setReadOnly(!m_diary || !personal::DiaryHasPlace(m_selected));
    m_dailyHeading->setText(dailyTyped ? personal::DiaryCounterCaption(m_heading, m_dailyNote->toPlainText())
                                       : m_heading);
    for (int i = 0; i < 7; ++i) {
        const platform::CivilDate& d = m_weekDates[size_t(i)];
        QLineEdit* box = m_weekNotes[size_t(i)];
        const bool typed = m_shownWeekDates[size_t(i)] == d && box->text() != m_shownWeek[size_t(i)];
        // The loaded text is updated even for a typed box, so saveDiary can pair the typed text
        // with the diary's current note.
        m_shownWeek[size_t(i)] = m_diary ? m_diary->Note(d) : QString();
        m_shownWeekDates[size_t(i)] = d;
        if (!typed)
            box->setText(m_shownWeek[size_t(i)]);
        box->setReadOnly(!m_diary || !personal::DiaryHasPlace(d));
    }
    m_filling = false;
}

void CalendarPage::refreshDiaryFromDisk()
{
    // Nothing is redrawn unless refresh reports true.
    if (m_diary && m_diary->refresh())
        showDiary();
}

void CalendarPage::saveDiary()
{
    // With any view but the daily or weekly diary, Save opens the diary help instead.
    if (m_sideChoice != 3 && m_sideChoice != 4) {
        emit helpRequested(QStringLiteral("HDKDiary"));
        return;
    }
    if (!m_diary)
        return;
    // Only the notes typed in are written: a note of the week that another
    // program saved while it was shown here stays as that program saved it.
    std::vector<personal::DiaryEdit> edits;
    if (m_sideChoice == 3) {
        // Each edit pairs the date with the text the box was filled with and the text it holds
        // now, cut to kDiaryNoteLimit.
        edits.push_back({m_selected, m_shownDaily, m_dailyNote->toPlainText().left(kDiaryNoteLimit)});
    } else {
        for (int i = 0; i < 7; ++i)
            edits.push_back(
                {m_weekDates[size_t(i)], m_shownWeek[size_t(i)], m_weekNotes[size_t(i)]->text().left(kDiaryNoteLimit)});
    }
    const QString problem = m_diary->storeEdits(edits);
    if (!problem.isEmpty()) {
        emit diaryProblem(problem);
        // Resets the heading without the typed counter.
        m_dailyHeading->setText(m_heading);
        return; // the typed notes stay, to be saved again
    }
    // Saved: every box shows what the diary holds now, the notes saved by
    // another program in the meantime included.
    (void)m_diary->refresh();
    showDiary();
}

void CalendarPage::setPicture(const QImage& picture)
{
    // Clearing the path makes showPicture use the image; resetting m_pictureRoom forces a rescale
    // even at the same size.
    m_monthPicturePath.clear();
    m_monthPicture = picture;
    m_pictureRoom = QSize();
    showPicture();
}

void CalendarPage::setPictureFile(const QString& path)
{
    // With a path set, showPicture reads the file and ignores m_monthPicture.
    m_monthPicturePath = path;
    m_monthPicture = QImage();
    m_pictureRoom = QSize();
    showPicture();
}

void CalendarPage::showPicture()
{
    // Scaled for the screen's device pixels, so the picture stays sharp on
    // high-density screens.
    const qreal ratio = m_picture->devicePixelRatioF();
    // Example: a contents area of 200 by 94 at ratio 2 gives (198, 92) * 2 = 396 by 184 device
    // pixels; any side under 16 is raised to 16 before the ratio is applied.
    const QSize room = (m_picture->contentsRect().size() - QSize(2, 2)).expandedTo(QSize(16, 16)) * ratio;
    // An unchanged room means the pixmap already fits, so nothing is read or scaled again.
    if (room == m_pictureRoom)
        return;
    // A picture given by its file is decoded for the scaling only.
    const QImage picture = m_monthPicturePath.isEmpty() ? m_monthPicture : platform::readImageFile(m_monthPicturePath);
    m_pictureRoom = room;
    // A missing or unreadable picture clears the label.
    if (picture.isNull()) {
        m_picture->clear();
        return;
    }
    QPixmap shown = QPixmap::fromImage(picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The ratio brings the pixmap back to the label's logical size.
    shown.setDevicePixelRatio(ratio);
    m_picture->setPixmap(shown);
}

void CalendarPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The picture follows the label's new size and the drive panel the page's.
    showPicture();
    placeDrivePanel();
}

void CalendarPage::setDateLine(const QString& text)
{
    m_dateLine->setText(text);
}

void CalendarPage::setSunLine(const QString& text)
{
    m_sun->setText(text);
}

void CalendarPage::setMoonPicture(const QImage& moon, const QString& description)
{
    m_moon->setPixmap(QPixmap::fromImage(moon));
    // An empty description falls back to the default name.
    m_moon->setAccessibleName(description.isEmpty() ? QStringLiteral("The Moon now") : description);
}

void CalendarPage::setDaylightSaving(bool inForce)
{
    m_dst->setVisible(inForce);
}

void CalendarPage::setLeapYear(bool leap)
{
    m_leap->setVisible(leap);
}

void CalendarPage::showQuotation(const QString& author, const QString& text)
{
    m_stats1->setText(author);
    m_stats2->setText(text);
    m_stats2->setToolTip(text);
}

void CalendarPage::applyLook(const QString& fontName, int fontSize, const LiveColours& colours)
{
    // The grid's marker drop comes from the geometry for the chosen font size.
    m_grid->setCellFont(fontName, fontSize, GridGeometryFor(fontSize).markerDrop);
    PaintBand(m_topBand, colours.topText, colours.topBack);
    PaintBand(m_bottomBand, colours.bottomText, colours.bottomBack);
}

QString CalendarPage::statisticsLine(int n) const
{
    // Any n other than 1 returns the second line.
    return n == 1 ? m_stats1->text() : m_stats2->text();
}
QString CalendarPage::sunLine() const { return m_sun->text(); }
QString CalendarPage::moonLine() const { return m_moonLine->text(); }
QString CalendarPage::eventLine() const { return m_event->text(); }
QString CalendarPage::nextEventLine() const { return m_nextEvent->text(); }
QString CalendarPage::dailyHeading() const { return m_dailyHeading->text(); }

// Returns true when the event is used here, so the watched widget never sees it.
bool CalendarPage::eventFilter(QObject* watched, QEvent* event)
{
    // The keys that stand for the clicks: the location button's right
    // button, and both buttons on the two bands (the colour grid opens under
    // the band's middle).
    if (event->type() == QEvent::KeyPress) {
        // The key becomes the mouse button it stands for, if any.
        const std::optional<Qt::MouseButton> click = platform::ClickOfKey(*static_cast<QKeyEvent*>(event));
        if (watched == m_locationButton && click == Qt::RightButton) {
            m_drives->toggle();
            return true;
        }
        for (int i = 0; i < astro::kCalendarPhaseRows; ++i) {
            // A phase's key is taken even when its slot is empty; only an active slot emits its
            // date.
            if (watched == m_phasePictures[size_t(i)] && click == Qt::LeftButton) {
                if (m_phaseActive[size_t(i)])
                    emit phaseClicked(m_phaseDates[size_t(i)]);
                return true;
            }
        }
        for (QFrame* band : {m_topBand, m_bottomBand}) {
            // Any key that stands for a click on a band opens the colour choice at the band's
            // centre, since a key has no position.
            if (watched == band && click) {
                emit colourAreaPressed(band == m_topBand ? kTopBandArea : kBottomBandArea, *click,
                                       band->mapToGlobal(band->rect().center()));
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    // Only mouse presses go on from here; every other event goes to the base filter.
    if (event->type() != QEvent::MouseButtonPress)
        return QWidget::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched == m_locationButton) {
        // The left button goes on to the button itself, which emits clicked.
        if (mouse->button() != Qt::RightButton)
            return QWidget::eventFilter(watched, event);
        m_drives->toggle();
        return true;
    }
    for (int i = 0; i < astro::kCalendarPhaseRows; ++i) {
        if (watched == m_phasePictures[size_t(i)] || watched == m_phaseTexts[size_t(i)]) {
            // A press on a phase is taken whatever the button, but only the left button on an
            // active slot emits its date.
            if (m_phaseActive[size_t(i)] && mouse->button() == Qt::LeftButton)
                emit phaseClicked(m_phaseDates[size_t(i)]);
            return true;
        }
    }
    // A line inside a band counts as the band, so a press on any line selects the band's colour
    // area.
    auto inside = [watched](QFrame* band) {
        for (QObject* o = watched; o; o = o->parent()) {
            if (o == band)
                return true;
        }
        return false;
    };
    if (inside(m_topBand)) {
        // A mouse press passes its own button and the position where it was pressed.
        emit colourAreaPressed(kTopBandArea, mouse->button(), mouse->globalPosition().toPoint());
        return true;
    }
    if (inside(m_bottomBand)) {
        emit colourAreaPressed(kBottomBandArea, mouse->button(), mouse->globalPosition().toPoint());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace app
