/*
 * Builds eight analog clocks in a grid of two rows of four, each with a city caption above it and
 * time, date and zone captions below, and fills them from the WorldState's views. The constructor
 * sends every caption's click out as placeClicked with its clock's index and ties refresh to the
 * state's refreshed signal. showEvent refreshes again, so the hands are set when the page appears.
 * refresh hides every cell past the number of views, so fewer than eight places leave the trailing
 * cells empty.
 */
#include "worldtime/ui/clock_faces_page.h"
#include "platform/ui/page_font.h"

#include "tools/ui/analog_clock.h"
#include "worldtime/ui/caption_label.h"
#include "platform/ui/elided_text.h"
#include "worldtime/ui/world_state.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace worldtime {

ClockFacesPage::ClockFacesPage(WorldState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    const QFont small = platform::smallerFont(font(), 1.5, 6.5);
    const QFont smaller = platform::smallerFont(font(), 2.5, 6.5);
    // Object names get the 1-based clock number as a suffix: "CityC1" up to "TimeZoneC8".
    const char* names[4] = {"CityC", "TimeC", "DateC", "TimeZoneC"};
    for (int i = 0; i < 8; ++i) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(0);
        auto* clock = new tools::TAnalogClock(this);
        clock->setObjectName(QStringLiteral("Clock") + QString::number(i + 1));
        // Every face runs on the state's one clock; what makes each face show its own place is the
        // offset that refresh sets.
        clock->setClock(&state.clock());
        clock->setFixedSize(104, 104);
        m_clocks[static_cast<std::size_t>(i)] = clock;
        for (int c = 0; c < 4; ++c) {
            auto* l = new CaptionLabel(this);
            l->setObjectName(QLatin1String(names[c]) + QString::number(i + 1));
            l->setAlignment(Qt::AlignCenter);
            l->setFont(c == 3 ? smaller : small); // the zone caption is the longest line
            l->setCursor(Qt::PointingHandCursor);
            // i is captured by value, so all four captions of a cell report the same place index.
            connect(l, &CaptionLabel::clicked, this, [this, i] { emit placeClicked(i); });
            // Only the city caption takes Tab focus; the other three answer the mouse alone.
            l->setKeyboardActivated(c == 0); // the city: Tab stops once per place
            m_captions[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] = l;
        }
        cell->addWidget(m_captions[static_cast<std::size_t>(i)][0]);
        cell->addWidget(clock, 0, Qt::AlignHCenter);
        for (int c = 1; c < 4; ++c)
            cell->addWidget(m_captions[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)]);
        // Clock i goes to row i / 4 and column i % 4: clock 5 sits at row 1, column 1.
        grid->addLayout(cell, i / 4, i % 4);
    }
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    connect(&m_state, &WorldState::refreshed, this, &ClockFacesPage::refresh);
    // The captions are filled at once rather than waiting for the state's first refresh.
    refresh();
}

tools::TAnalogClock* ClockFacesPage::clock(int index) const
{
    // An index outside 0–7 gives nullptr instead of reading past the array.
    return index >= 0 && index < 8 ? m_clocks[static_cast<std::size_t>(index)] : nullptr;
}

CaptionLabel* ClockFacesPage::caption(int index, int which) const
{
    if (index < 0 || index >= 8 || which < 0 || which >= 4)
        return nullptr;
    return m_captions[static_cast<std::size_t>(index)][static_cast<std::size_t>(which)];
}

void ClockFacesPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void ClockFacesPage::refresh()
{
    const std::vector<WorldPlaceView>& views = m_state.views();
    const int selected = m_state.selected();
    for (int i = 0; i < 8; ++i) {
        const auto& captions = m_captions[static_cast<std::size_t>(i)];
        tools::TAnalogClock* clock = m_clocks[static_cast<std::size_t>(i)];
        // Cells past the last view are hidden, not cleared, and show again when a later refresh
        // has a view for them.
        if (i >= static_cast<int>(views.size())) {
            for (CaptionLabel* l : captions)
                l->hide();
            clock->hide();
            continue;
        }
        const WorldPlaceView& v = views[static_cast<std::size_t>(i)];
        // The look first: the texts below are fitted in its bold font.
        for (CaptionLabel* l : captions)
            ApplyCaptionLook(*l, v.dayState, i == selected, v.inDst);
        // A long place name ends in "…" with the whole of it in the tooltip.
        platform::setElidedText(*captions[0], v.caption);
        captions[1]->setText(v.time);
        captions[2]->setText(v.date);
        // A long zone caption keeps to one line in a smaller type.
        platform::setFittedText(*captions[3], v.clockZoneCaption, 5.0);
        for (CaptionLabel* l : captions)
            l->show();
        clock->show();
        // A screen reader reads the face as its place, time and date.
        clock->setAccessibleName(v.caption + QStringLiteral(", ") + v.time + QStringLiteral(", ") + v.date);
        // The offset is set before TimerTimer is called, so that call works with this place's
        // offset.
        clock->setDifHour(v.dif.difHour);
        clock->setDifMinute(v.dif.difMinute);
        clock->TimerTimer();
    }
}

} // namespace worldtime
