#pragma once
// The Sundial page: the day/night world map framed by the eight world
// places (four panels above and four below, each with the place's caption,
// zone caption, twilight line, sunrise line and local date and time), a
// caption bar with the date and time of now between two small tool bars,
// and a date line under the map. The enlarged view gives the whole page to
// the map, with the tool bars and the date line over its top.
//
// The window:
//  - gives the map its sampler (`map()->setSamplerSource`) and the program
//    folder is the page's own;
//  - calls `showClock(text)` every tick with the date and time of now with
//    seconds (in the 12/24-hour setting);
//  - calls `showPlaces(views, selected)` after every `UpdateWorldClocks`
//    (first run, each minute, any change of the places or the home): with a
//    worldtime::WorldState, on its `refreshed()` with `views()` and
//    `selected()`;
//  - calls `UpdateDayNightMap(now)` on a full refresh, at second 30 while
//    this page is showing, and on any tick while `map()->recomputeRequested()`,
//    never while the window is hidden; and `SundialTabSheetShow(now)` when the
//    page is opened;
//  - keeps "Use Enlarged Sundial" and "Disable Sundial" in step with
//    `setEnlarged` / `enlargedChanged` and `map()->setDayNightEnabled`;
//  - connects `placeClicked(i)` to the Compare Locations window for place i,
//    `placeChosen(i)` to making place i the home (after setting the Location
//    page's pickers), `placeMenuOpening` to those pickers, `zoomRequested` to
//    the "Zoom" magnifier and `helpRequested` to the manual's Sundial topic.

#include "worldtime/world_places.h"

#include <QDateTime>
#include <QWidget>

#include <array>
#include <vector>

class QFrame;
class QLabel;
class QMenu;
class QToolButton;

namespace worldtime {
class WorldMapView;
}

namespace astro {

inline constexpr int kSundialPlaces = 8;

class SundialPage final : public QWidget {
    Q_OBJECT
public:
    explicit SundialPage(const QString& programFolder, QWidget* parent = nullptr);

    [[nodiscard]] worldtime::WorldMapView* map() const { return m_map; }

    // The caption bar and the date line.
    void showClock(const QString& text);
    // The eight panels and the place menu; `selected` is the home place's
    // index 0-7 (-1 for none). Places beyond the list are cleared.
    void showPlaces(const std::vector<worldtime::WorldPlaceView>& views, int selected);
    // The five texts of panel 1-8 as shown.
    [[nodiscard]] QStringList panelTexts(int index) const;

    // Redraws the day/night map for `now` when it can (see WorldMapView).
    bool UpdateDayNightMap(const QDateTime& now);
    // Opening the page: a map older than about four minutes is asked for.
    void SundialTabSheetShow(const QDateTime& now);

    void setEnlarged(bool on);
    [[nodiscard]] bool enlarged() const { return m_enlarged; }

    [[nodiscard]] QMenu* placeMenu() const { return m_placeMenu; }

signals:
    void placeClicked(int index);  // 1-8
    void placeChosen(int index);   // 1-8, from the place menu
    void placeMenuOpening();
    void zoomRequested();
    void helpRequested();
    void enlargedChanged(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Panel {
        QFrame* frame = nullptr;
        std::array<QLabel*, 5> lines{};
    };
    void applyView();
    void popUpPlaceMenu();

    worldtime::WorldMapView* m_map = nullptr;
    std::array<Panel, kSundialPlaces> m_panels{};
    QWidget* m_topRow = nullptr;
    QWidget* m_bottomRow = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_dateLine = nullptr;
    QToolButton* m_menuButton = nullptr;
    QToolButton* m_normalButton = nullptr;
    QToolButton* m_zoomButton = nullptr;
    QToolButton* m_bigButton = nullptr;
    QMenu* m_placeMenu = nullptr;
    bool m_enlarged = false;
    int m_selected = -1;
};

} // namespace astro
