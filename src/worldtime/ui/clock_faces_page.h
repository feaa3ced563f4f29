#pragma once
// The Clock Faces page: eight analog clocks, one for each world place, with
// the city, time, date and zone captions coloured by the place's day state.
//
// The window must pass its WorldState (the page follows its refreshes) and
// connect placeClicked(int) to show the Compare Locations window.

#include <QWidget>

#include <array>

namespace tools {
class TAnalogClock;
}

namespace worldtime {

class CaptionLabel;
class WorldState;

class ClockFacesPage final : public QWidget {
    Q_OBJECT
public:
    explicit ClockFacesPage(WorldState& state, QWidget* parent = nullptr);

    [[nodiscard]] tools::TAnalogClock* clock(int index) const;
    // The four captions of clock i: 0 city, 1 time, 2 date, 3 zone.
    [[nodiscard]] CaptionLabel* caption(int index, int which) const;

    // Fills the captions and sets each clock's offset from the last views.
    void refresh();

signals:
    void placeClicked(int index);

protected:
    // The clocks draw only while visible: showing the page sets their hands.
    void showEvent(QShowEvent* event) override;

private:
    WorldState& m_state;
    std::array<tools::TAnalogClock*, 8> m_clocks{};
    std::array<std::array<CaptionLabel*, 4>, 8> m_captions{};
};

} // namespace worldtime
