#pragma once
// The Sundial page's world map: the map picture with the night half drawn
// darker, stretched over the widget. The clock tick calls recompute(); the
// map is recomputed only while the widget is visible and the day/night
// shading is enabled ("Disable Sundial" unticked).

#include "worldtime/world_map.h"

#include <QDateTime>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

namespace worldtime {

class WorldMapView final : public QWidget {
    Q_OBJECT
public:
    // Gives the sampler for a moment of the home clock (the caller knows the
    // astronomy module, the home's offset and its daylight saving).
    using SamplerSource = std::function<SunUpSampler(const QDateTime& now)>;

    // Opening the page asks for a new map when the last one is older than
    // this many days (about 3.9 minutes).
    static constexpr double kStaleAfterDays = 0.0027;

    explicit WorldMapView(QWidget* parent = nullptr);

    // The program folder whose "Backgrounds\World Map 2.bmp" is the plain
    // map; it is read when the view is shown and again at every
    // recomputation (a picture that cannot be read keeps the one read
    // before), and let go of while the view is hidden.
    void setProgramFolder(const QString& folder);
    // The plain map itself (tests, or a picture from elsewhere).
    void setBaseMap(const QImage& map);
    void setSamplerSource(SamplerSource source);

    // Off: shows the plain map at once and recompute() asks nothing. On
    // again: a recomputation is requested.
    void setDayNightEnabled(bool on);
    [[nodiscard]] bool dayNightEnabled() const { return m_enabled; }

    // Recomputes the map for `now` when the widget is visible, the shading
    // is enabled and a sampler source is set; returns whether it did. The
    // request flag is cleared and the moment kept.
    bool recompute(const QDateTime& now);

    // A recomputation wanted at the next tick.
    void requestRecompute() { m_requested = true; }
    [[nodiscard]] bool recomputeRequested() const { return m_requested; }
    // Showing the page: asks for a recomputation when the map is older than
    // kStaleAfterDays (or was never computed).
    void requestIfStale(const QDateTime& now);
    [[nodiscard]] std::optional<QDateTime> lastComputation() const { return m_last; }

    // The map as shown (plain or shaded), at the picture's own size.
    [[nodiscard]] const QImage& shownMap() const { return m_shown; }

    [[nodiscard]] QSize sizeHint() const override { return {kMapWidth, 253}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void reloadBase();

    QString m_folder;
    QImage m_base;
    QImage m_shown;
    SamplerSource m_source;
    bool m_enabled = true;
    bool m_requested = false;
    std::optional<QDateTime> m_last;
};

} // namespace worldtime
