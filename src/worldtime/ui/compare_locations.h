#pragma once
// The Compare Locations window: the selected (home) place on the left and
// the compared place on the right, each with its captions, date and time,
// an analog clock and the difference; below, two strips of 24 hours, the
// computer's and the compared place's, the current hour marked.
//
// Created once and kept by the window. The window connects the pages'
// placeClicked(int) to showPlace(int); the window follows the WorldState's
// refreshes by itself.

#include <QDialog>

#include <array>

class QFrame;
class QLabel;

namespace tools {
class TAnalogClock;
}

namespace worldtime {

class WorldState;

class CompareLocations final : public QDialog {
    Q_OBJECT
public:
    explicit CompareLocations(WorldState& state, QWidget* parent = nullptr);

    // Compares place `index` (0-based) with the selected place and shows
    // the window.
    void showPlace(int index);
    [[nodiscard]] int compared() const { return m_compared; }

    // Fills every caption, clock and strip from the state's last views.
    void refresh();

    [[nodiscard]] tools::TAnalogClock* leftClock() const { return m_clocks[0]; }
    [[nodiscard]] tools::TAnalogClock* rightClock() const { return m_clocks[1]; }
    [[nodiscard]] QLabel* topPanel(int column) const { return m_top[static_cast<std::size_t>(column)]; }
    [[nodiscard]] QLabel* lowerPanel(int column) const { return m_lower[static_cast<std::size_t>(column)]; }
    [[nodiscard]] QLabel* stripHeader(int strip) const { return m_stripHeader[static_cast<std::size_t>(strip)]; }
    [[nodiscard]] QLabel* cell(int strip, int k) const
    {
        return m_cells[static_cast<std::size_t>(strip)][static_cast<std::size_t>(k)];
    }

private:
    WorldState& m_state;
    int m_compared = -1;
    std::array<QFrame*, 2> m_columns{};
    std::array<QLabel*, 2> m_top{};
    std::array<QLabel*, 2> m_lower{};
    std::array<tools::TAnalogClock*, 2> m_clocks{};
    std::array<QLabel*, 2> m_stripHeader{};
    std::array<std::array<QLabel*, 24>, 2> m_cells{};
};

} // namespace worldtime
