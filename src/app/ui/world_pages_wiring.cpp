#include "app/ui/main_window.h"

#include "app/app_context.h"
#include "app/startup.h"
#include "app/ui/calendar_page.h"
#include "app/ui/preferences_page.h"
#include "app/astronomy_page.h"
#include "worldtime/home_sky.h"
#include "astro/ui/astronomy_view.h"
#include "astro/ui/moon_phases_page.h"
#include "astro/ui/sundial_page.h"
#include "tools/ui/zoom_window.h"
#include "worldtime/home_location.h"
#include "worldtime/ui/clock_faces_page.h"
#include "worldtime/ui/compare_locations.h"
#include "worldtime/ui/location_page.h"
#include "worldtime/ui/world_map_view.h"
#include "worldtime/ui/world_state.h"

#include <QLabel>
#include <QMenu>
#include <QTabWidget>

// The world pages' wiring: the Location, Clocks and Sundial pages share the
// eight world places and the compare window; a new home place reaches the
// context, the tick and the selected date; the Astronomy and Moon Phases
// pages take their settings and pictures from here.

namespace app {

worldtime::WorldClockSettings TForm1::worldClockSettings() const
{
    const Settings& s = m_ctx.settings();
    worldtime::WorldClockSettings w;
    w.use24h = s.worldtime.clock24Hour;
    w.distanceType = s.astro.distanceUnit;
    w.twilight = s.astro.twilightShown();
    w.dstMode = s.worldtime.daylight;
    return w;
}

void TForm1::connectWorldPages()
{
    m_compare = new worldtime::CompareLocations(*m_world, this);
    m_compare->setWindowFlag(Qt::Tool);
    // The Calendar page's location button: the same menu of the memorised places.
    connect(m_calendar, &CalendarPage::placeMenuRequested, this, [this](const QPoint& where) {
        page(kLocationPage);
        m_location->showHomeInPickers();
        m_location->placeMenu()->popup(where);
    });
    connect(m_world.get(), &worldtime::WorldState::refreshed, this, [this] {
        if (m_sundial)
            m_sundial->showPlaces(m_world->views(), m_world->selected());
    });
    connect(m_world.get(), &worldtime::WorldState::homeChanged, this, &TForm1::homeChanged);
    m_world->UpdateWorldLocations(actionMoment());
}

void TForm1::connectLocationPage()
{
    connect(m_location, &worldtime::LocationPage::placeClicked, this, [this](int index) { m_compare->showPlace(index); });
    connect(m_location, &worldtime::LocationPage::placeChosen, this, [this](int) { DateTimePicker1Change(); });
}

void TForm1::connectSundialPage()
{
    // The Sundial's panels count from 1; the Location page's from 0.
    connect(m_sundial, &astro::SundialPage::placeClicked, this, [this](int index) { m_compare->showPlace(index - 1); });
    connect(m_sundial, &astro::SundialPage::placeMenuOpening, this, [this] {
        page(kLocationPage);
        m_location->showHomeInPickers();
    });
    connect(m_sundial, &astro::SundialPage::placeChosen, this, [this](int index) {
        page(kLocationPage);
        m_location->showHomeInPickers();
        m_location->choosePlace(index - 1);
    });
    // The day-and-night shading of the Sundial's map, from the home sky at the map's moment.
    m_sundial->map()->setSamplerSource([this](const QDateTime& now) -> worldtime::SunUpSampler {
        const worldtime::HomeSky& sky = m_ctx.sky();
        if (!sky.available())
            return {};
        const platform::CivilDate date = CivilDateOf(now.date());
        const QTime t = now.time();
        const std::optional<double> jd = sky.julianDate(date, t.hour(), t.minute(), t.second());
        if (!jd)
            return {};
        // The home's offset at that very moment: its zone's where it has one.
        const worldtime::HomeClockOffset offset =
            worldtime::HomeClockOffsetAt(sky.home().zone, sky.home().utcOffsetHours(), sky.dstMode(), now,
                                         sky.dstAt(date, t.hour()));
        return worldtime::LibrarySunSampler(m_ctx.library(), *jd, offset.utcOffsetHours, offset.inDst);
    });
    connect(m_sundial, &astro::SundialPage::zoomRequested, this, [this] {
        if (!m_zoom) {
            m_zoom = new tools::ZoomWindow(this);
            m_zoom->screen = m_startup.services().screen;
        }
        m_zoom->show();
        m_zoom->raise();
    });
    connect(m_sundial, &astro::SundialPage::helpRequested, this, [this] { openHelp(QStringLiteral("HDKSundial")); });
    connect(m_sundial, &astro::SundialPage::enlargedChanged, this, [this](bool on) {
        m_ctx.settings().astro.bigSundial = on;
        m_prefs->loadFromSettings();
    });
}

void TForm1::connectMoonPhasesPage()
{
    connect(m_moonPage, &astro::MoonPhasesPage::dateChosen, this, &TForm1::showDateOnCalendar);
    connect(m_moonPage, &astro::MoonPhasesPage::pictureChosen, this,
            [this](const QString& path) { m_ctx.settings().astro.moonPhaseImage = path; });
    const bool use24h = m_ctx.settings().worldtime.clock24Hour;
    m_moonPage->setPhaseSource(m_ctx.sky().phaseSource(use24h), use24h);
}

void TForm1::connectAstronomyView()
{
    connect(m_astroView, &astro::AstronomyView::pictureChosen, this,
            [this](const QString& path) { m_ctx.settings().astro.astronomyImage = path; });
    connect(m_astroView, &astro::AstronomyView::realTimeChanged, this, [this](bool on) {
        const QDateTime now = actionMoment();
        m_ctx.settings().astro.realTime = on;
        m_astronomy->setRealTime(on, DateTimePartsOf(now));
        m_astroView->showLines();
        m_prefs->loadFromSettings();
        if (!on)
            m_headerClock->setText(HeaderClockAfterRealTimeOff(now));
    });
}

void TForm1::homeChanged()
{
    Settings& s = m_ctx.settings();
    const worldtime::LocationKeys keys = m_world->keys();
    s.worldtime.locationCode = keys.locationCode;
    s.worldtime.continent = keys.continent;
    s.worldtime.memLocation = keys.memLocation;
    s.worldtime.memContinent = keys.memContinent;
    const worldtime::HomeLocationRead home = worldtime::ReadHomeLocation(m_ctx.programFolder());
    // The sky is updated in place: the pages and models that read it keep
    // their reference.
    if (home.home)
        m_ctx.setHome(home.home);
    // One moment for the world places and the selected date.
    const QDateTime now = actionMoment();
    m_ticks.homeChanged();
    m_world->UpdateWorldLocations(now);
    m_ticks.requestFullRefresh();
    refreshSelectedDate(now, SunLineModifier::None);
    Timer1Timer();
}

void TForm1::makeAstronomyPage()
{
    const Settings& s = m_ctx.settings();
    app::AstronomySettings as;
    as.use24h = s.worldtime.clock24Hour;
    as.distanceUnit = s.astro.distanceShown();
    as.twilight = s.astro.twilightShown();
    as.realTime = s.astro.realTime;
    // The Astronomy page's view keeps a reference to the model: it is made
    // once and given new settings after that.
    if (m_astronomy)
        m_astronomy->setSettings(as);
    else
        m_astronomy = std::make_unique<app::AstronomyPage>(m_ctx.sky(), as);
}

} // namespace app
