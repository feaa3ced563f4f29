/*
 * Sets the caption colours and fonts, and keeps the WorldState with the memorised places, their
 * zones and their last computed views. UpdateWorldLocations rereads the zone list and the
 * memorised records. It then rebuilds the places for the year of `now` and refreshes the zone
 * index only when the zone files' stamp changed. It ends in UpdateWorldClocks, which recomputes
 * the views and emits refreshed(). changeMemorised writes an edit through ChangeMemorised and then
 * rereads everything at the moment of the last refresh.
 */
#include "worldtime/ui/world_state.h"

#include <QFont>
#include <QLabel>
#include <QPalette>

namespace worldtime {

StateColours DayStateColours(DayState state, bool selected)
{
    StateColours c;
    switch (state) {
    case DayState::Night:
        c = {Qt::black, Qt::white};
        break;
    case DayState::Day:
        c = {Qt::white, Qt::black};
        break;
    case DayState::MorningTwilight:
        c = {QColor(0, 0, 128), Qt::white};
        break;
    case DayState::EveningTwilight:
        c = {QColor(128, 0, 0), Qt::white};
        break;
    }
    // The home place gets the same grey background whatever its state, and keeps that state's text
    // colour.
    if (selected)
        c.background = QColor(128, 128, 128);
    return c;
}

void ApplyColours(QWidget& widget, const QColor& background, const QColor& text)
{
    widget.setAutoFillBackground(true);
    QPalette look = widget.palette();
    // When both colours already match, setPalette is skipped, so a refresh that changes nothing
    // causes no repaint.
    if (look.color(QPalette::Window) == background && look.color(QPalette::WindowText) == text)
        return;
    look.setColor(QPalette::Window, background);
    look.setColor(QPalette::WindowText, text);
    widget.setPalette(look);
}

void ApplyCaptionLook(QLabel& label, DayState state, bool selected, bool inDst)
{
    const StateColours c = DayStateColours(state, selected);
    ApplyColours(label, c.background, c.text);
    QFont f = label.font();
    // Bold is always forced on; only the underline follows inDst, and the font is set only when
    // either differs.
    if (f.bold() && f.underline() == inDst)
        return;
    f.setBold(true);
    f.setUnderline(inDst);
    label.setFont(f);
}

WorldState::WorldState(QString programFolder, const platform::Clock& clock, const astro::AstroLibrary* library,
                       QObject* parent)
    : QObject(parent), m_folder(std::move(programFolder)), m_clock(clock), m_library(library)
{
}

void WorldState::setSettings(const WorldClockSettings& settings)
{
    m_settings = settings;
}

int WorldState::selected() const
{
    // The first place flagged as home wins; any later flag is ignored.
    for (std::size_t i = 0; i < m_places.size(); ++i)
        if (m_places[i].home)
            return static_cast<int>(i);
    return -1;
}

void WorldState::UpdateWorldLocations(const QDateTime& now)
{
    m_zones = ReadTimeZones(m_folder);
    LocationFile file = ReadRegion(m_folder, Region::Memorised);
    m_memorised = std::move(file.records);
    // Only the first eight memorised records become places; further lines of the file are dropped.
    if (m_memorised.size() > 8)
        m_memorised.resize(8);
    // The previous places are kept aside so AttachZones can compare each new place with the one it
    // replaces.
    std::vector<WorldPlace> earlier = std::move(m_places);
    m_places = WorldPlacesOf(m_memorised, m_zones, now.date().year());
    // The zone index must be current before AttachZones reads it.
    refreshZoneIndex();
    AttachZones(m_places, m_zoneIndex, earlier);
    UpdateWorldClocks(now);
}

bool WorldState::refreshZoneIndex()
{
    const ZoneFilesStamp stamp = ZoneFilesStampOf(m_folder);
    // The first call always reads, because no stamp is held yet.
    if (m_zoneStamp && *m_zoneStamp == stamp)
        return false;
    m_zoneIndex = ZoneIndex::Read(m_folder);
    m_zoneStamp = stamp;
    return true;
}

void WorldState::UpdateWorldClocks(const QDateTime& now)
{
    m_moment = now;
    m_views = worldtime::UpdateWorldClocks(m_places, m_moment, m_settings, m_library);
    emit refreshed();
}

MemorisedChange WorldState::changeMemorised(const MemorisedEdit& edit, QString* error)
{
    // `error` is written unconditionally, so it must not be null.
    error->clear();
    MemorisedChange change = ChangeMemorised(m_folder, m_keys.continent, edit, error);
    // A refused change keeps the old keys, yet the state is still reread when no error text was
    // set.
    if (!change.refused)
        m_keys = change.keys;
    if (error->isEmpty())
        UpdateWorldLocations(m_moment);
    return change;
}

} // namespace worldtime
