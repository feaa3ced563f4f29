#pragma once
// The Astronomy page: one column of Sun and Moon lines for the home
// location, top to bottom, each refreshed on its own schedule by the clock
// tick:
//   - a full refresh (start-up, a new home, new settings, a change of date,
//     a jump of the clock) recomputes every line;
//   - a tick at second 0 recomputes the minute lines (date and time, the
//     calendar line, the rise/transit/set line, the positions, the fraction
//     and tilt, the age, the phases, the Julian date; the two distances
//     while the page is showing);
//   - with "Real-Time Astronomy" on, every tick rewrites the date and time
//     with seconds and the Julian date, and the distances while the page is
//     showing;
//   - the azimuths at rise and set, the twilight line, the altitudes at
//     transit and the moonrise line change on a full refresh only;
//   - the perihelion, aphelion, perigee and apogee lines change on a full
//     refresh and once the clock has passed one of their instants.
// The page keeps what the other displays read from a refresh: the day's
// sun bounds and the inputs of the Moon picture.
//
// The page composes the sky (astro), the home place (worldtime) and the
// star sign (personal), so it lives with the application.

#include "astro/astronomy_lines.h"
#include "astro/sun.h"
#include "platform/date_time.h"
#include "worldtime/home_sky.h"

#include <QString>

#include <array>
#include <vector>

namespace app {

struct AstronomySettings {
    bool use24h = false;
    astro::DistanceUnit distanceUnit = astro::DistanceUnit::Miles;
    astro::TwilightType twilight = astro::TwilightType::Civil;
    bool realTime = false; // "Real-Time Astronomy"
};

// The day's bounds as fractions of the day: sunrise and sunset (1.0 and 0
// for a constant day, 0 and 1.0 for a constant night) and the twilight
// start and end (0 and 1.0 when there is none that day).
struct SunDayBounds {
    double sunrise = 0;
    double sunset = 1.0;
    double twilightStart = 0;
    double twilightEnd = 1.0;
};

// What the Moon picture is drawn with.
struct MoonPictureInputs {
    bool waxing = false;
    double tiltDeg = 0;
    double percent = 0;
};

// What the Moon picture shows, for a screen reader: its phase and its lit
// part, "Waxing gibbous, 82 % lit" ("New moon", "First quarter", "Full
// moon", ... near those points).
[[nodiscard]] QString MoonPictureDescription(const MoonPictureInputs& moon);

struct AstronomyPageLine {
    int top = 0;
    QString text;
};

class AstronomyPage final : public astro::AstronomyLineSource {
public:
    // `sky` must outlive the page.
    AstronomyPage(const worldtime::HomeSky& sky, AstronomySettings settings);

    // One refresh at a reading of the home clock. `full`: a first refresh;
    // otherwise a tick, whose second 0 is the minute's. `pageShowing`: the
    // Astronomy page is the active page. Lines the module cannot fill (not
    // loaded, a date outside its years) are empty.
    void refresh(const platform::DateTimeParts& now, bool full, bool pageShowing);

    // "Real-Time Astronomy" switched: off rewrites the date and time line at
    // once without seconds; on takes effect at the next tick.
    void setRealTime(bool on, const platform::DateTimeParts& now);
    // New preferences (12/24 hours, distance unit, twilight); the next full
    // refresh writes every line with them.
    void setSettings(const AstronomySettings& settings) { m_settings = settings; }

    [[nodiscard]] const QString& text(astro::AstronomyLine line) const override;
    // Every line, top to bottom.
    [[nodiscard]] std::vector<AstronomyPageLine> lines() const;

    [[nodiscard]] const SunDayBounds& sunBounds() const { return m_bounds; }
    [[nodiscard]] const MoonPictureInputs& moonPicture() const { return m_moonPicture; }
    // Whether the last refresh asks for the Moon picture to be drawn again
    // (a full refresh, and the minute lines of every fifth minute).
    [[nodiscard]] bool moonPictureDue() const { return m_moonPictureDue; }

    // The stored orbital events: perihelion, aphelion, perigee, apogee.
    [[nodiscard]] const std::array<platform::TDateTime, 4>& orbitEvents() const { return m_orbitEvents; }

private:
    void set(astro::AstronomyLine line, QString text);
    void refreshOrbitEvents(platform::TDateTime now);
    void refreshSunOfDay(const platform::CivilDate& today, bool full, bool dstNow, std::optional<double> jdNow);
    void refreshMoonOfDay(const platform::CivilDate& today, bool dstNow);
    void refreshPositions(std::optional<double> jdNow, bool dstNow);

    const worldtime::HomeSky& m_sky;
    AstronomySettings m_settings;
    std::array<QString, astro::kAstronomyLineCount> m_text;
    SunDayBounds m_bounds;
    MoonPictureInputs m_moonPicture;
    bool m_moonPictureDue = false;
    bool m_orbitEventsKnown = false;
    std::array<platform::TDateTime, 4> m_orbitEvents{};
};

} // namespace app
