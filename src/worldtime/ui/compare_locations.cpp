/*
 * Builds the Compare Locations dialog. It has two framed columns, selected on the left and
 * compared on the right, each with a top label, a 150-pixel analog clock and a lower label. Below
 * them are two headed strips of 24 hour cells and a Close button. showPlace stores the compared
 * index, shows and raises the window, then refreshes. refresh also runs on each WorldState
 * refreshed signal, but does nothing until showPlace has given an index within the views. refresh
 * takes each column's texts and colours from the state's views and places, and fills the strips
 * from ComputerStrip and CompareStrip.
 */
#include "worldtime/ui/compare_locations.h"
#include "platform/ui/page_font.h"

#include "tools/ui/analog_clock.h"
#include "worldtime/ui/world_state.h"
#include "worldtime/world_clocks.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace worldtime {

CompareLocations::CompareLocations(WorldState& state, QWidget* parent) : QDialog(parent), m_state(state)
{
    setWindowTitle(QStringLiteral("Compare Locations"));
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    layout->addLayout(columns);
    // Column 0 is the selected place and column 1 the compared one; refresh reads every
    // two-element array in that order.
    for (std::size_t c = 0; c < 2; ++c) {
        auto* frame = new QFrame(this);
        frame->setObjectName(c == 0 ? QStringLiteral("SelectedColumn") : QStringLiteral("ComparedColumn"));
        frame->setFrameShape(QFrame::StyledPanel);
        auto* col = new QVBoxLayout(frame);
        m_top[c] = new QLabel(frame);
        m_top[c]->setAlignment(Qt::AlignCenter);
        m_top[c]->setObjectName(c == 0 ? QStringLiteral("SelectedTop") : QStringLiteral("ComparedTop"));
        m_clocks[c] = new tools::TAnalogClock(frame);
        // Both faces run on the state's clock and differ only by the offsets refresh sets.
        m_clocks[c]->setClock(&state.clock());
        m_clocks[c]->setFixedSize(150, 150);
        m_lower[c] = new QLabel(frame);
        m_lower[c]->setAlignment(Qt::AlignCenter);
        m_lower[c]->setObjectName(c == 0 ? QStringLiteral("SelectedLower") : QStringLiteral("ComparedLower"));
        col->addWidget(m_top[c]);
        col->addWidget(m_clocks[c], 0, Qt::AlignHCenter);
        col->addWidget(m_lower[c]);
        m_columns[c] = frame;
        columns->addWidget(frame);
    }

    QFont small = font();
    small = platform::smallerFont(small, 1.5, 6.5);
    auto* strips = new QGridLayout;
    strips->setHorizontalSpacing(1);
    strips->setVerticalSpacing(1);
    for (std::size_t s = 0; s < 2; ++s) {
        m_stripHeader[s] = new QLabel(this);
        m_stripHeader[s]->setObjectName(QStringLiteral("StripHeader") + QString::number(s + 1));
        // Strip s takes grid row 2s for its header, spanning all 24 columns, and row 2s + 1 for
        // its cells: strip 0 uses rows 0 and 1, strip 1 uses rows 2 and 3.
        strips->addWidget(m_stripHeader[s], static_cast<int>(s) * 2, 0, 1, 24);
        for (std::size_t k = 0; k < 24; ++k) {
            auto* cell = new QLabel(this);
            cell->setFont(small);
            cell->setAlignment(Qt::AlignCenter);
            cell->setFrameShape(QFrame::Box);
            // With 24 cells of at least 34 pixels each, a strip needs at least 816 pixels plus
            // spacing.
            cell->setMinimumWidth(34);
            m_cells[s][k] = cell;
            strips->addWidget(cell, static_cast<int>(s) * 2 + 1, static_cast<int>(k));
        }
    }
    layout->addLayout(strips);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Close"));
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // Nothing here makes the window delete itself on close, so Close only closes it and showPlace
    // can open it again.
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(&m_state, &WorldState::refreshed, this, &CompareLocations::refresh);
}

void CompareLocations::showPlace(int index)
{
    // The index is stored before show, so the refresh that follows already fills the window for
    // this place.
    m_compared = index;
    show();
    raise();
    refresh();
}

void CompareLocations::refresh()
{
    const std::vector<WorldPlaceView>& views = m_state.views();
    const std::vector<WorldPlace>& places = m_state.places();
    // m_compared is -1 until showPlace first runs, and it can also fall outside the views if the
    // list shrinks; either way the old contents stay.
    if (m_compared < 0 || m_compared >= static_cast<int>(views.size()))
        return;
    // With no selected place, the compared place fills both columns. The same index reads both
    // views and places, so both lists must hold that place.
    const int selectedIndex = m_state.selected() >= 0 ? m_state.selected() : m_compared;
    const WorldPlaceView& sel = views[static_cast<std::size_t>(selectedIndex)];
    const WorldPlaceView& cmp = views[static_cast<std::size_t>(m_compared)];
    const WorldPlaceView* column[2] = {&sel, &cmp};
    const WorldPlace* placeOf[2] = {&places[static_cast<std::size_t>(selectedIndex)],
                                    &places[static_cast<std::size_t>(m_compared)]};

    for (std::size_t c = 0; c < 2; ++c) {
        const WorldPlaceView& v = *column[c];
        // Four lines: caption, coordinates, "TZ: " with the place's offset text, and date with
        // time.
        m_top[c]->setText(v.caption + QLatin1Char('\n') + v.coordinates + QStringLiteral("\nTZ: ")
                          + placeOf[c]->offsetText + QLatin1Char('\n') + v.date + QStringLiteral(", ") + v.time);
        // The selected column keeps grey with the text colour of its state;
        // the compared column takes its state's colours.
        const StateColours colours = DayStateColours(v.dayState, c == 0);
        ApplyColours(*m_columns[c], colours.background, colours.text); // its labels take the colours too
        // The clock's corners take the column's colour (a new colour redraws
        // the cached face, so only on a change).
        if (m_clocks[c]->ColorBack() != colours.background)
            m_clocks[c]->setColorBack(colours.background);
        QFont f = m_top[c]->font();
        f.setBold(true);
        // Bold always; the underline marks a place now in daylight saving.
        f.setUnderline(v.inDst);
        m_top[c]->setFont(f);
    }
    // The left column is the reference, so its difference is zero by definition.
    m_lower[0]->setText(QStringLiteral("0 hours, 0 mins"));
    // The compared place's time is passed first and the selected place's second.
    m_lower[1]->setText(TimeDifferenceText(cmp.placeTime, sel.placeTime, DifferenceStyle::Long));

    // The left clock shows the computer's time; the right one the compared
    // place's.
    m_clocks[0]->setDifHour(0);
    m_clocks[0]->setDifMinute(0);
    m_clocks[1]->setDifHour(cmp.dif.difHour);
    m_clocks[1]->setDifMinute(cmp.dif.difMinute);
    for (tools::TAnalogClock* clock : m_clocks)
        clock->TimerTimer();

    // One moment feeds both the accessible name and the strips, so they agree with each other.
    const QDateTime now = m_state.lastRefresh();
    // What a screen reader says for each clock: whose time it shows, and the time.
    m_clocks[0]->setAccessibleName(QStringLiteral("This computer's time, ") + now.toString(QStringLiteral("HH:mm")));
    m_clocks[1]->setAccessibleName(cmp.caption + QStringLiteral(", ") + cmp.time);
    const int hour = now.time().hour();
    const int minute = now.time().minute();
    // Strip 0 comes from the computer's hour and minute alone; strip 1 from the place list, the
    // compared index, the moment and the settings.
    const HourStrip strips[2] = {ComputerStrip(hour, minute),
                                 CompareStrip(places, static_cast<std::size_t>(m_compared), now, m_state.settings())};
    // Strip 0's header shows the selected place's caption, even though its cells come from the
    // computer's time.
    m_stripHeader[0]->setText(sel.caption);
    m_stripHeader[1]->setText(cmp.caption);
    for (std::size_t s = 0; s < 2; ++s) {
        for (std::size_t k = 0; k < 24; ++k) {
            QLabel* cell = m_cells[s][k];
            cell->setText(strips[s].cells[k]);
            // A cell is marked only when k equals currentCell, so a currentCell outside 0–23 marks
            // none.
            const bool current = static_cast<int>(k) == strips[s].currentCell;
            // Every cell is recoloured on each refresh, so the navy mark leaves the previous hour
            // when the current one moves.
            if (current)
                ApplyColours(*cell, QColor(0, 0, 128), Qt::white);
            else
                ApplyColours(*cell, Qt::white, Qt::black);
        }
    }
}

} // namespace worldtime
