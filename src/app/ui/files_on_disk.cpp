#include "app/ui/main_window.h"

#include "app/app_context.h"
#include "app/startup.h"
#include "app/ui/calendar_page.h"
#include "app/ui/preferences_page.h"
#include "events/ui/event_editor_page.h"
#include "events/ui/scheme_chooser.h"
#include "personal/ui/contacts_page.h"
#include "personal/ui/on_this_day_page.h"
#include "personal/ui/quotation_editor.h"
#include "worldtime/ui/world_state.h"

#include <QEvent>

// What another program (orvane-cli, a second window) saved while the window
// is open: the editors that hold no unsaved change show it, and the
// settings the user has not changed here take the values on disk, so that a
// later save of the window writes only what the user changed.

namespace app {

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        takeUpFilesOnDisk();
}

void TForm1::takeUpFilesOnDisk()
{
    if (m_startup.stopping() || !m_calendar)
        return;
    m_calendar->refreshDiaryFromDisk();
    if (m_onThisDay)
        m_onThisDay->refreshFromDisk();
    if (m_contactsPage)
        m_contactsPage->refreshFromDisk();
    if (m_quoteEditor)
        m_quoteEditor->refreshFromDisk();
    if (m_editorPage)
        m_editorPage->refreshFromDisk();
    takeUpSettingsOnDisk();
}

void TForm1::rememberSettingsOnDisk()
{
    m_loadedSettings = m_ctx.settings();
    m_settingsStamp = settingsStamp(m_ctx.programFolder());
}

void TForm1::takeUpSettingsOnDisk()
{
    SettingsStamp stamp = settingsStamp(m_ctx.programFolder());
    if (stamp == m_settingsStamp)
        return;
    m_settingsStamp = std::move(stamp);
    const Settings before = m_ctx.settings();
    if (refreshSettings(m_ctx.programFolder(), m_ctx.settings(), m_loadedSettings))
        applyTakenUpSettings(before);
}

void TForm1::applyTakenUpSettings(const Settings& before)
{
    const Settings& s = m_ctx.settings();
    m_prefs->loadFromSettings();
    const events::EventSettings& was = before.events;
    if (m_editorPage && (s.events.schemeChosen != was.schemeChosen || s.events.schemeCount != was.schemeCount
        || s.events.schemeNames != was.schemeNames))
        m_editorPage->schemeChooser()->takeUpChoice();
    const worldtime::WorldTimeSettings& where = s.worldtime;
    if (where.locationCode != before.worldtime.locationCode || where.continent != before.worldtime.continent
        || where.memLocation != before.worldtime.memLocation || where.memContinent != before.worldtime.memContinent) {
        m_world->setKeys({where.locationCode, where.continent, where.memLocation, where.memContinent});
        homeChanged();
    }
    applySettingsToModels();
    applyWindowFlags();
    m_ticks.requestFullRefresh();
    DateTimePicker1Change();
}

} // namespace app
