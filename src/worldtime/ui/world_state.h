#pragma once
// The eight world places as the Location page, the Clock Faces page and the
// Compare Locations window show them: the memorised records read from the
// program folder, the home reference keys, the display settings and the
// views of the last refresh.
//
// The main window owns one WorldState and passes it to those pages. It must:
// - call UpdateWorldLocations(now) at start-up, at every change of date and
//   whenever the places or the home changed (the rule days follow the year);
// - call UpdateWorldClocks(now) from the tick on its first run and at every
//   whole minute, with the tick's moment;
// - call setSettings() when the 24-hour, distance, twilight or
//   daylight-saving preferences change, and setKeys() when its own copy of
//   the "Location" keys changes;
// - on homeChanged(): copy keys() into its settings, read the home location
//   again (it is stored by now), recompute what depends on it and run the
//   tick once as a first refresh.

#include "platform/clock.h"
#include "worldtime/location_editor.h"
#include "worldtime/world_places.h"

#include <QColor>
#include <QObject>
#include <QStringList>

#include <optional>
#include <vector>

namespace astro {
class AstroLibrary;
}

class QLabel;
class QWidget;

namespace worldtime {

// The colours of a day state: night white on black, day black on white,
// morning twilight white on navy, evening twilight white on maroon. The
// selected (home) place keeps a grey background and the state's text colour.
struct StateColours {
    QColor background;
    QColor text;
};
[[nodiscard]] StateColours DayStateColours(DayState state, bool selected);
// Gives a caption label the look of that state: its colours in the label's
// palette and a bold font, underlined while the place is in daylight-saving
// time. (A palette rather than a style sheet, which would keep a set of rules
// for every label.)
void ApplyCaptionLook(QLabel& label, DayState state, bool selected, bool inDst);
// Paints a widget's ground and its text (its labels' too, which take the
// palette) in the given colours; only a change repaints.
void ApplyColours(QWidget& widget, const QColor& background, const QColor& text);

class WorldState final : public QObject {
    Q_OBJECT
public:
    WorldState(QString programFolder, const platform::Clock& clock, const astro::AstroLibrary* library,
               QObject* parent = nullptr);

    [[nodiscard]] const QString& programFolder() const { return m_folder; }
    // The clock the self-ticking analog clocks of the pages read; the state
    // itself takes its moment from the window.
    [[nodiscard]] const platform::Clock& clock() const { return m_clock; }
    [[nodiscard]] const astro::AstroLibrary* library() const { return m_library; }

    void setSettings(const WorldClockSettings& settings);
    [[nodiscard]] const WorldClockSettings& settings() const { return m_settings; }
    void setKeys(const LocationKeys& keys) { m_keys = keys; }
    [[nodiscard]] const LocationKeys& keys() const { return m_keys; }

    // Reads the time zones and Memorised Locations.TXT again and recomputes
    // every view at `now`. The zone files are read again only when they
    // changed on disk, and a place keeps the zone it had (with the readings
    // already worked out) while its zone stays the same.
    void UpdateWorldLocations(const QDateTime& now);
    // Reads Zones.TXT and User Zones.TXT again when either changed on disk
    // since they were last read; returns whether they were read.
    bool refreshZoneIndex();
    // Recomputes every place's time, date, difference and day state at `now`.
    void UpdateWorldClocks(const QDateTime& now);

    [[nodiscard]] const QStringList& zones() const { return m_zones; }
    // The zone identifiers of Zones.TXT, read with the memorised places.
    [[nodiscard]] const ZoneIndex& zoneIndex() const { return m_zoneIndex; }
    [[nodiscard]] const std::vector<LocationRecord>& memorised() const { return m_memorised; }
    [[nodiscard]] const std::vector<WorldPlace>& places() const { return m_places; }
    [[nodiscard]] const std::vector<WorldPlaceView>& views() const { return m_views; }
    // The selected place (the home, slot "8"); -1 when none.
    [[nodiscard]] int selected() const;
    [[nodiscard]] QDateTime lastRefresh() const { return m_moment; }

    // Makes a change of the memorised records and keys on the files as they
    // are on disk (ChangeMemorised, with the shown region), then reads the
    // state again at the moment of the last refresh, so a change another
    // program saved meanwhile is kept and shown. `error` gets the reason when
    // the files could not be read or written (nothing changes then). The
    // caller emits homeChanged() once its command is through.
    MemorisedChange changeMemorised(const MemorisedEdit& edit, QString* error);

signals:
    // The views were recomputed (both refreshes end with it).
    void refreshed();
    // The memorised places or the home changed and are written.
    void homeChanged();

private:
    QString m_folder;
    const platform::Clock& m_clock;
    const astro::AstroLibrary* m_library;
    WorldClockSettings m_settings;
    LocationKeys m_keys;
    QStringList m_zones;
    ZoneIndex m_zoneIndex;
    std::optional<ZoneFilesStamp> m_zoneStamp; // of the files m_zoneIndex was read from
    std::vector<LocationRecord> m_memorised;
    std::vector<WorldPlace> m_places;
    std::vector<WorldPlaceView> m_views;
    QDateTime m_moment;
};

} // namespace worldtime
