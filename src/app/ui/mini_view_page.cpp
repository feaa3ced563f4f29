/*
 * Builds the Mini-View page: a date picker beside two caption-mode buttons, a top band with the
 * date line, a month grid, and a bottom band with the sun and moon lines. The owner fills it
 * through `showPanel` and the two line setters, and the page sends choices back as signals: a
 * picked date, a grid cell, today, and new event or appointment requests. `m_filling` is raised
 * while `showPanel` writes to the picker, so the page's own filling is not reported as a user's
 * choice.
 */
#include "app/ui/mini_view_page.h"

#include "app/ui/month_grid_view.h"
#include "calendar/year_range.h"
#include "platform/ui/page_font.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

namespace app {

namespace {

// Makes a styled frame holding up to two plain-text labels stacked with no spacing; a null slot
// makes no label, which is how the top band gets only its date line.
QFrame* band(QWidget* parent, const char* name, QLabel** first, QLabel** second)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setAutoFillBackground(true);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(3, 1, 3, 1);
    layout->setSpacing(0);
    for (QLabel** l : {first, second}) {
        if (!l)
            continue;
        *l = new QLabel(frame);
        (*l)->setTextFormat(Qt::PlainText);
        (*l)->setMinimumWidth(10);
        QFont small = platform::scaledFont((*l)->font(), 0.85);
        (*l)->setFont(small);
        layout->addWidget(*l);
    }
    return frame;
}
} // namespace

MiniViewPage::MiniViewPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MiniViewPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(3);

    auto* bar = new QHBoxLayout;
    m_picker = new QDateEdit(this);
    m_picker->setObjectName(QStringLiteral("miniPicker"));
    m_picker->setAccessibleName(QStringLiteral("Date"));
    m_picker->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
    m_picker->setCalendarPopup(true);
    // Keeps the picker from offering any date outside the calendar's year range, from 1 January of
    // the first year to 31 December of the last.
    m_picker->setDateRange(QDate(calendar::kFirstYear, 1, 1), QDate(calendar::kLastYear, 12, 31));
    bar->addWidget(m_picker, 1);
    // A button group is exclusive by default, so checking N or C unchecks the other and exactly
    // one caption mode shows as chosen.
    auto* group = new QButtonGroup(this);
    m_normalView = new QToolButton(this);
    m_normalView->setObjectName(QStringLiteral("normalView"));
    m_normalView->setText(QStringLiteral("N"));
    m_normalView->setToolTip(QStringLiteral("Normal window caption"));
    m_normalView->setAccessibleName(QStringLiteral("Normal window caption"));
    m_compactView = new QToolButton(this);
    m_compactView->setObjectName(QStringLiteral("compactView"));
    m_compactView->setText(QStringLiteral("C"));
    m_compactView->setToolTip(QStringLiteral("Time and free memory in the window caption"));
    m_compactView->setAccessibleName(QStringLiteral("Time and free memory in the window caption"));
    for (QToolButton* b : {m_normalView, m_compactView}) {
        b->setCheckable(true);
        group->addButton(b);
        bar->addWidget(b);
    }
    m_normalView->setChecked(true);
    connect(m_normalView, &QToolButton::clicked, this, [this] { setCompact(false); });
    connect(m_compactView, &QToolButton::clicked, this, [this] { setCompact(true); });
    layout->addLayout(bar);

    m_top = band(this, "miniTopBand", &m_date, nullptr);
    layout->addWidget(m_top);
    m_grid = new MonthGridView(this);
    m_grid->setObjectName(QStringLiteral("miniMonthGrid"));
    m_grid->setMinimumHeight(110);
    layout->addWidget(m_grid, 1);
    m_bottom = band(this, "miniBottomBand", &m_sun, &m_moon);
    // The sun line is longer than the narrow window: it takes two lines.
    m_sun->setWordWrap(true);
    layout->addWidget(m_bottom);

    // Filled dates are ignored here; otherwise `showPanel` setting the picker would emit
    // `dateChosen` and start another refresh of the same date.
    connect(m_picker, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!m_filling && d.isValid())
            emit dateChosen({d.year(), d.month(), d.day()});
    });
    connect(m_grid, &MonthGridView::cellLeftClicked, this, &MiniViewPage::cellClicked);
    connect(m_grid, &MonthGridView::rightClicked, this, &MiniViewPage::todayRequested);
    connect(m_grid, &MonthGridView::newEventRequested, this, &MiniViewPage::newEventRequested);
    connect(m_grid, &MonthGridView::newAppointmentRequested, this, &MiniViewPage::newAppointmentRequested);
    connect(m_grid, &MonthGridView::dateRequested, this, &MiniViewPage::dateChosen);
}

void MiniViewPage::showPanel(const DayPanel& panel)
{
    m_filling = true;
    m_picker->setDate(QDate(panel.selected.year, panel.selected.month, panel.selected.day));
    m_grid->setCellNotes(panel.cellNotes);
    m_grid->setGrid(panel.grid, panel.headers);
    m_grid->setDayMarks(panel.dayMarks);
    // A tick-kind sun line is left as it is, because `setSunLine` sets that line with each tick;
    // any other kind comes from the panel.
    if (panel.sunLineKind != SunLineKind::Tick)
        m_sun->setText(panel.sunLine);
    m_moon->setText(panel.moonLine);
    m_filling = false;
}

void MiniViewPage::setDateLine(const QString& text)
{
    m_date->setText(text);
}

void MiniViewPage::setSunLine(const QString& text)
{
    m_sun->setText(text);
}

void MiniViewPage::applyLook(const QString& fontName, int fontSize, const LiveColours& colours)
{
    // The marker drop comes from the grid geometry for the same font size, so the day marks move
    // with the cell text when the size changes.
    m_grid->setCellFont(fontName, fontSize, GridGeometryFor(fontSize).markerDrop);
    PaintBand(m_top, colours.topText, colours.topBack);
    PaintBand(m_bottom, colours.bottomText, colours.bottomBack);
}

void MiniViewPage::setCompact(bool compact)
{
    (compact ? m_compactView : m_normalView)->setChecked(true);
    if (compact == m_compact)
        return;
    m_compact = compact;
    emit compactChanged(compact);
}

QString MiniViewPage::sunLine() const { return m_sun->text(); }
QString MiniViewPage::moonLine() const { return m_moon->text(); }

} // namespace app
