#pragma once
// The program's state for one run, made once at start-up and handed down by
// reference: the settings, the astronomy module, the home place and its sky,
// the event book, the quotations, the diary, the contacts and the program
// folder they all live in. Start-up fills it; the window and its pages read
// and change it; nothing else keeps a second copy.
//
// A missing home place or an unloaded module is a state reported here, not
// a null: `sky()` always answers, with nothing while `homeState()` is not
// Ready.

#include "app/settings.h"
#include "astro/astro_library.h"
#include "worldtime/home_sky.h"
#include "events/event_book.h"
#include "personal/contacts.h"
#include "personal/diary.h"
#include "personal/quotes.h"
#include "worldtime/home_location.h"

#include <QString>

#include <memory>
#include <optional>

namespace events {
class SubscribedCalendars;
}

namespace app {

// Whether the home's sun and moon can be worked out.
enum class HomeState {
    Ready,
    NoHomePlace,     // Data\Memorised Locations.TXT holds no home slot (or was not read)
    ModuleNotLoaded, // the astronomy module is missing or could not be loaded
};

class AppContext {
public:
    // `programFolder` ends in '/'; `programPath` is the running program's
    // file; `systemUtcOffsetHours` is the computer's standard time-zone
    // offset, hours east.
    explicit AppContext(QString programFolder, QString programPath = {}, double systemUtcOffsetHours = 0);
    // The sky points at the module owned here: the context stays where it is made.
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;
    ~AppContext();

    [[nodiscard]] const QString& programFolder() const { return m_programFolder; }
    [[nodiscard]] const QString& programPath() const { return m_programPath; }
    [[nodiscard]] double systemUtcOffsetHours() const { return m_systemUtcOffsetHours; }

    [[nodiscard]] Settings& settings() { return m_settings; }
    [[nodiscard]] const Settings& settings() const { return m_settings; }
    [[nodiscard]] astro::AstroLibrary& library() { return m_library; }
    [[nodiscard]] const astro::AstroLibrary& library() const { return m_library; }
    [[nodiscard]] events::EventBook& book() { return m_book; }
    [[nodiscard]] const events::EventBook& book() const { return m_book; }
    [[nodiscard]] personal::QuoteBook& quotes() { return m_quotes; }
    [[nodiscard]] personal::Diary& diary() { return m_diary; }
    [[nodiscard]] personal::ContactBook& contacts() { return m_contacts; }

    // The home place as read at start-up or chosen since; nothing when the
    // memorised locations hold none.
    [[nodiscard]] const std::optional<worldtime::HomeLocation>& home() const { return m_home; }
    [[nodiscard]] HomeState homeState() const;
    // The module asked about the home place. Always valid, and the same
    // object for the whole run (pages keep a reference): without a home
    // place or the module every query answers nothing.
    [[nodiscard]] worldtime::HomeSky& sky() { return m_sky; }
    [[nodiscard]] const worldtime::HomeSky& sky() const { return m_sky; }
    // A new home place (or none): the sky follows in place, with the
    // daylight-saving mode of the settings in effect.
    void setHome(std::optional<worldtime::HomeLocation> home);

    // The subscribed calendars' occurrences, in the home's local time. Read
    // on first use, then the same object for the whole run; setHome() puts
    // it on the new home's time. The window reloads it after a refresh or a
    // change of the list.
    [[nodiscard]] events::SubscribedCalendars& subscribed();
    // The offset from UTC of the home's wall clock reading `local` (the
    // home's zone or rule; without a home, the computer's standard offset).
    [[nodiscard]] int homeOffsetAt(const QDateTime& local) const;
    // The window reads the subscribed calendars in the background
    // (reloadInBackground) so that it appears at once; a command reads them
    // at their first use.
    void readSubscribedInBackground() { m_subscribedReadNow = false; }

private:
    QString m_programFolder;
    QString m_programPath;
    double m_systemUtcOffsetHours = 0;
    Settings m_settings;
    astro::AstroLibrary m_library;
    std::optional<worldtime::HomeLocation> m_home;
    worldtime::HomeSky m_sky;
    events::EventBook m_book;
    personal::QuoteBook m_quotes;
    personal::Diary m_diary;
    personal::ContactBook m_contacts;
    // Made by subscribed() (app_context_subscribed.cpp), which also names
    // how it is deleted and put on a new home's time: a program that never
    // asks for the subscribed calendars links none of their code (libical,
    // the network, the secret store).
    using SubscribedDeleter = void (*)(events::SubscribedCalendars*);
    std::unique_ptr<events::SubscribedCalendars, SubscribedDeleter> m_subscribed{nullptr, nullptr};
    void (*m_subscribedFollowHome)(AppContext&) = nullptr;
    bool m_subscribedReadNow = true;
};

} // namespace app
