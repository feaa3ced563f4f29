#include "worldtime/ui/world_map_view.h"

#include <QPainter>

namespace worldtime {

WorldMapView::WorldMapView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WorldMapView::setProgramFolder(const QString& folder)
{
    m_folder = folder;
    if (!isVisible()) {
        // Read when shown.
        m_base = QImage();
        m_shown = QImage();
        return;
    }
    reloadBase();
    if (!m_enabled || m_shown.isNull())
        m_shown = m_base;
    update();
}

void WorldMapView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_folder.isEmpty() || !m_shown.isNull())
        return;
    // The map as it was last shown: shaded for the last computation's moment
    // (the next tick redraws it when that is stale), plain otherwise.
    reloadBase();
    if (m_enabled && m_source && m_last && !m_base.isNull())
        m_shown = DayNightMap(m_base, m_source(*m_last));
    else
        m_shown = m_base;
}

void WorldMapView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A hidden map holds no picture: the plain map is read from the program
    // folder at every showing and recomputation anyway.
    if (m_folder.isEmpty())
        return;
    m_base = QImage();
    m_shown = QImage();
}

void WorldMapView::setBaseMap(const QImage& map)
{
    m_folder.clear();
    m_base = map;
    m_shown = map;
    update();
}

void WorldMapView::setSamplerSource(SamplerSource source)
{
    m_source = std::move(source);
}

void WorldMapView::reloadBase()
{
    if (m_folder.isEmpty())
        return;
    const QImage map = LoadWorldMap(m_folder);
    if (!map.isNull())
        m_base = map;
}

void WorldMapView::setDayNightEnabled(bool on)
{
    if (m_enabled == on)
        return;
    m_enabled = on;
    if (!on) {
        if (!isVisible() && !m_folder.isEmpty()) {
            m_base = QImage(); // the plain map is read when shown
            m_shown = QImage();
            return;
        }
        reloadBase();
        m_shown = m_base;
        update();
    } else {
        // The plain map shown while off is stale however recent the last
        // shading was: the next tick draws it again.
        m_requested = true;
    }
}

bool WorldMapView::recompute(const QDateTime& now)
{
    if (!m_enabled || !isVisible() || !m_source)
        return false;
    reloadBase();
    if (m_base.isNull())
        return false;
    m_shown = DayNightMap(m_base, m_source(now));
    m_last = now;
    m_requested = false;
    update();
    return true;
}

void WorldMapView::requestIfStale(const QDateTime& now)
{
    if (!m_last || m_last->msecsTo(now) > kStaleAfterDays * 86400000.0 || now < *m_last)
        m_requested = true;
}

void WorldMapView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_shown.isNull()) {
        p.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(rect(), m_shown);
}

} // namespace worldtime
