/*
 * Connects the Preferences page's signals to the main window so that each change takes effect at
 * once, and carries out "&Save Settings" and the window's own flags and look. Most handlers first
 * push the in-memory settings into the day panel with applySettingsToModels and then redraw the
 * selected date with DateTimePicker1Change. Pages that may not be made yet (moon phases, astronomy
 * view, sundial, contacts, news) are null-checked and skipped. Saving writes the files, rereads
 * them, re-registers autostart and reports any files that failed.
 */
#include "app/ui/main_window.h"

#include "app/app_context.h"
#include "app/news_check.h"
#include "tools/desktop_utilities.h"
#include "app/startup.h"
#include "app/ui/calendar_page.h"
#include "app/ui/mini_view_page.h"
#include "app/ui/preferences_page.h"
#include "app/ui/utilities_menu.h"
#include "app/astronomy_page.h"
#include "worldtime/home_sky.h"
#include "astro/ui/astronomy_view.h"
#include "astro/ui/moon_phases_page.h"
#include "astro/ui/sundial_page.h"
#include "personal/ui/contacts_page.h"
#include "personal/ui/quotation_editor.h"
#include "platform/autostart.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "worldtime/ui/world_map_view.h"
#include "worldtime/ui/world_state.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

// The Preferences page's wiring: what each of its changes does to the
// models and pages at once, "&Save Settings", and the window's own look.

namespace app {

void TForm1::connectPreferences()
{
    connect(m_prefs, &PreferencesPage::saveRequested, this, &TForm1::BitBtnApplyClick);
    connect(m_prefs, &PreferencesPage::newsAddressesChanged, this, [this] {
        // The news checker may not exist; the addresses are rebuilt from both the news file and
        // the newsletter settings.
        if (m_news)
            m_news->setAddresses(NewsAddressesOf(m_ctx.settings().shell.newsFile, m_ctx.settings().shell.newsletter));
    });
    connect(m_prefs, &PreferencesPage::fullRefreshRequested, this, [this] {
        // The order matters: the models take the settings first, then the home sky, astronomy page
        // and world clocks are remade from them, and only then are the existing pages told.
        applySettingsToModels();
        // The home's sky keeps the daylight-saving mode it was made with: a
        // new mode makes it again (in place, so its readers keep it).
        if (m_ctx.sky().dstMode() != m_ctx.settings().worldtime.daylight)
            m_ctx.setHome(m_ctx.home());
        makeAstronomyPage();
        m_world->setSettings(worldClockSettings());
        const bool use24h = m_ctx.settings().worldtime.clock24Hour;
        // The pages not made yet take the settings when they are made.
        if (m_moonPage)
            m_moonPage->setPhaseSource(m_ctx.sky().phaseSource(use24h), use24h);
        if (m_astroView)
            m_astroView->setRealTime(m_ctx.settings().astro.realTime);
        if (m_sundial) {
            m_sundial->setEnlarged(m_ctx.settings().astro.bigSundial);
            m_sundial->map()->setDayNightEnabled(!m_ctx.settings().astro.disableSundial);
        }
        // A full refresh is requested and a tick is run at once, so every text changes now instead
        // of at the next tick; Timer1Timer does nothing while stopping or while an alarm box is
        // open.
        m_ticks.requestFullRefresh();
        DateTimePicker1Change();
        Timer1Timer();
    });
    connect(m_prefs, &PreferencesPage::statisticsReferenceChanged, this, [this] {
        applySettingsToModels();
        DateTimePicker1Change();
    });
    connect(m_prefs, &PreferencesPage::weekStartChanged, this, [this] {
        applySettingsToModels();
        // Clearing m_sampleShown before RightButtonCal lets the sample calendar be drawn again,
        // now with the new first weekday.
        m_sampleShown = false;
        RightButtonCal();
    });
    connect(m_prefs, &PreferencesPage::sidePanelChosen, this, [this](int choice) {
        applySettingsToModels();
        // The choice reaches both the day panel settings and the Calendar page before the date is
        // redrawn.
        m_calendar->setSidePanel(choice);
        DateTimePicker1Change();
    });
    connect(m_prefs, &PreferencesPage::pictureSetChanged, this, [this] {
        applySettingsToModels();
        DateTimePicker1Change();
    });
    connect(m_prefs, &PreferencesPage::realTimeAstronomyToggled, this, [this](bool on) {
        // One moment is taken, so the astronomy model and the header clock agree on the same time.
        const QDateTime now = actionMoment();
        m_astronomy->setRealTime(on, DateTimePartsOf(now));
        if (m_astroView) {
            m_astroView->setRealTime(on);
            m_astroView->showLines();
        }
        // With real time off, the header clock keeps a fixed text made from that moment instead of
        // the ticking one.
        if (!on)
            m_headerClock->setText(HeaderClockAfterRealTimeOff(now));
    });
    connect(m_prefs, &PreferencesPage::windowFlagsChanged, this, &TForm1::applyWindowFlags);
    connect(m_prefs, &PreferencesPage::autoCentreTicked, this, [this] { centreOnScreen(); });
    connect(m_prefs, &PreferencesPage::enlargedSundialToggled, this, [this](bool on) {
        if (m_sundial)
            m_sundial->setEnlarged(on);
    });
    // Off: the plain map at once; on again: the shading with the next tick's
    // full refresh.
    connect(m_prefs, &PreferencesPage::sundialDisabledToggled, this, [this](bool off) {
        if (m_sundial)
            m_sundial->map()->setDayNightEnabled(!off);
        if (!off)
            m_ticks.requestFullRefresh();
    });
    connect(m_prefs, &PreferencesPage::quoteEditorHiddenToggled, this,
            [this](bool hidden) { m_quoteEditor->setVisible(!hidden); });
    connect(m_prefs, &PreferencesPage::favouriteContactChosen, this,
            [this](int filter) {
                // The int from the page is cast to a ContactFilter; with no contacts page yet, the
                // choice is ignored here.
                if (m_contactsPage)
                    m_contactsPage->chooseFilter(personal::ContactFilter(filter));
            });

    connect(m_prefs, &PreferencesPage::lookChanged, this, &TForm1::applyLook);
    connect(m_prefs, &PreferencesPage::problem, this, &TForm1::showProblem);
}

void TForm1::connectDesktopIcons()
{
    // Without the desktop utilities, nothing is connected and the "Hide Desk Icons" box has no
    // effect.
    if (!m_utilities)
        return;
    connect(m_prefs, &PreferencesPage::desktopIconsToggled, this,
            [this](bool hidden) { m_utilities->applyDesktopIcons(hidden); });
    // A change made from the utilities menu reloads the whole page, so its box shows the new
    // setting.
    connect(m_utilitiesMenu, &UtilitiesMenu::desktopIconsChanged, this, [this](bool) { m_prefs->loadFromSettings(); });
    // The saved setting is applied once when this is called.
    if (m_ctx.settings().tools.hideIcons)
        m_utilities->applyDesktopIcons(true);
}

void TForm1::BitBtnApplyClick()
{
    // The full refresh is requested before saving, so the next tick redraws everything whether or
    // not the save succeeds.
    m_ticks.requestFullRefresh();
    const Settings& s = m_ctx.settings();
    // Only the settings changed here are written: what another program
    // saved meanwhile (a scheme or a home chosen by orvane-cli) stays.
    const SettingsSaveResult saved = saveSettings(m_ctx.programFolder(), s, &m_loadedSettings);
    if (saved.ok()) {
        // Saved: the window shows what the files hold now, the values
        // another program saved included.
        const Settings before = s;
        // The stamp is retaken after writing, so that it matches the files as they are now.
        m_settingsStamp = settingsStamp(m_ctx.programFolder());
        // `before` was copied first because refreshSettings overwrites m_ctx.settings();
        // applyTakenUpSettings runs only when the reread changed something.
        if (refreshSettings(m_ctx.programFolder(), m_ctx.settings(), m_loadedSettings))
            applyTakenUpSettings(before);
    }
    // `s` refers to the live settings, so after a refresh autostart follows the reread value;
    // registration runs on every save, even one that failed.
    if (platform::Autostart* autostart = m_startup.services().autostart) {
        if (s.shell.runAtStartup)
            autostart->registerProgram(m_ctx.programPath());
        else
            autostart->unregister();
    }
    // Each failure becomes "native path: reason"; for example, a path "a/b.ini" on Windows shows
    // as "a\b.ini: reason". The lines are joined with '\r'.
    QStringList failed;
    for (const FileProblem& p : saved.failures)
        failed << QDir::toNativeSeparators(p.path) + QStringLiteral(": ") + p.reason;
    if (!failed.isEmpty())
        showProblem(QStringLiteral("These settings files could not be saved:\r") + failed.join(QLatin1Char('\r')));
}

void TForm1::applySettingsToModels()
{
    const Settings& s = m_ctx.settings();
    // The wallpaper set's folder name plus "\Template.jpg" is resolved against the program folder,
    // and whether that file exists decides the set the day panel uses.
    const QString folder = calendar::wallpaperFolderName(s.calendar.wallpapersBy) + QStringLiteral("\\Template.jpg");
    const bool templateExists = QFileInfo::exists(platform::resolvePath(m_ctx.programFolder(), folder));
    m_day->setSettings(DayPanelSettingsOf(s, calendar::effectiveWallpaperSet(s.calendar, templateExists)));
}

void TForm1::applyLook()
{
    // The Calendar page and the mini view take the same font, size and colours from the ring.
    m_calendar->applyLook(m_ring->fontName(), m_ring->fontSize(), m_ring->colours());
    m_mini->applyLook(m_ring->fontName(), m_ring->fontSize(), m_ring->colours());
}

void TForm1::applyWindowFlags()
{
    const Settings& s = m_ctx.settings();
    // Visibility is read before setWindowFlags, because changing the flags hides the window.
    const bool visible = isVisible();
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, s.window.alwaysOnTop);
    flags.setFlag(Qt::FramelessWindowHint, s.window.hideTitleBar);
    // Leaving early when nothing changed avoids hiding and re-showing the window.
    if (flags == windowFlags())
        return;
    // The position is restored after setWindowFlags, which may move the window.
    const QPoint at = pos();
    setWindowFlags(flags);
    move(at);
    if (visible)
        show(); // changing the flags hides a shown window
}

} // namespace app
