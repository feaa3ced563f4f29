#pragma once
// The program's one main window, `TForm1`: the page control with the
// seventeen pages, made from one table in page-index order, their tabs in
// rows (page_tab_rows.h), the header clock with the window's menu (the tray
// menu's commands, for desktops without a tray), the tray icon, and the once-a-second `Timer1Timer` that applies the
// tick controller's update. Closing the window or Esc hides it; where the
// desktop has no tray the window is shown instead and closing minimises it.
//
// This file makes the pages and runs the window's lifecycle; the window's
// work is spread over files beside it: the tray icon (tray_icon.cpp), the
// Preferences page's wiring (preferences_wiring.cpp), the application of a
// tick's update (tick_application.cpp), the refresh of the selected date
// (date_refresh.cpp), the world pages' wiring (world_pages_wiring.cpp), the
// Help page's tools and support buttons (help_page_wiring.cpp), the desk
// clock, quotation editor and snapshot (window_tools.cpp) and the subscribed
// calendars (subscriptions_wiring.cpp).

#include "app/appearance.h"
#include "app/page_index.h"
#include "app/selected_date.h"
#include "app/settings.h"
#include "app/tick_controller.h"
#include "app/tick_moment.h"
#include "events/reminders.h"
#include "platform/desktop.h"
#include "astro/moon_image.h"
#include "print/report_gather.h"

#include <QDateTime>
#include <QMainWindow>
#include <QStringList>
#include <QTabWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QToolButton;

namespace events {
class AppointmentActions;
class AppointmentReminders;
class CalendarsDialog;
class EventEditorPage;
class EventsPage;
class SubscriptionRefresher;
class CalDavScheduler;
} // namespace events

namespace print {
class PrintSystem;
class ReportsPage;
class TPreviewPrinter;
} // namespace print

namespace personal {
class ContactsPage;
class OnThisDayPage;
class QuotationEditor;
class TipsWindow;
} // namespace personal

namespace worldtime {
class ClockFacesPage;
class CompareLocations;
class HomeSky;
class LocationPage;
class WorldState;
struct WorldClockSettings;
} // namespace worldtime

namespace tools {
class DesktopUtilities;
class TForm6;
class ZoomWindow;
} // namespace tools

namespace astro {
class AstronomyView;
class MoonPhasesPage;
class SundialPage;
} // namespace astro
namespace platform {
class Clock;
}


namespace app {

class AboutPage;
class AppContext;
class AstronomyPage;
class CalendarPage;
class FileOperations;
class HelpSupportButtons;
class NewsCheck;
class UtilitiesMenu;
class HelpPage;
class ImageCatalogPage;
class MiniViewPage;
class PageTabRows;
class PreferencesPage;
class Startup;
class TrayIcon;

// The page names in page-index order (0 Calendar ... 16 About).
[[nodiscard]] const QStringList& PageNames();
// The manual's topic of page `index`: "HDK" and the page's name without
// blanks or hyphens ("HDKMoonPhases", "HDKMiniView"); "HDKContents" for an
// index out of range.
[[nodiscard]] QString HelpTopicOf(int index);
inline constexpr int kClientWidth = 576;
inline constexpr int kMiniViewClientWidth = 260;
inline constexpr int kClientHeight = 452;

struct WindowOptions {
    bool trayAvailable = true; // the desktop has a tray: the window may hide
    bool startTimer = true;    // tests drive Timer1Timer themselves
};

class TForm1 final : public QMainWindow {
    Q_OBJECT
public:
    // `context`, `startup` (after its run), `clock` and the services `desktop`
    // refers to must outlive the window.
    TForm1(AppContext& context, Startup& startup, const platform::Clock& clock, const platform::Desktop& desktop,
           WindowOptions options, QWidget* parent = nullptr);
    ~TForm1() override;

    // The tick: the controller reads the clock once; the window applies its update.
    void Timer1Timer();
    // Shows, raises and activates the window (tray item "Orvane 2003", icon click).
    void Details1Click();
    // "Exit", despite its name (the name the tray menu's handler has always
    // had): stops the timer, registers the log-on start on the first run
    // when asked, unloads the module and quits the event loop.
    void About1Click();
    // "About Orvane ...", despite its name: the About box.
    void Close1Click();
    // The tray icon's left click (single or double).
    void trayClicked(bool doubleClick);

    // `DateTimePicker1Change`: the refresh of the selected date, with the
    // modifier key held during the change, at the moment of the last tick.
    void DateTimePicker1Change(SunLineModifier modifier = SunLineModifier::None);
    // A new selected date from any picker, step, menu or chooser.
    void selectDate(const platform::CivilDate& date);
    // The same with the Calendar page brought to the front (a click on an
    // event row or a moon phase).
    void showDateOnCalendar(const platform::CivilDate& date);
    // `RightButtonCal`: today, no longer picked from the grid (today of the last tick).
    void RightButtonCal();
    // `LeftButtonCal`: a left click on cell 1-42 of the month grid.
    void LeftButtonCal(int cellNumber);
    // "&Save Settings".
    void BitBtnApplyClick();
    // The desk clock, made on first use.
    tools::TForm6* deskClock();
    // Start-up: the desk clock opened compact when its settings say so.
    void openDeskClockAtStart();
    // The automatic data backup of the use counts that are multiples of 21.
    void runAutomaticBackup();
    // "Q": shows or hides the quotation editor.
    void QuoteButClick();
    // A help button: the Help page with the manual at `topic` ("HDKReports").
    void openHelp(const QString& topic);
    // F1: the Help page at the topic of the page in front.
    void openHelpForCurrentPage();
    // Shift+Esc (BMP) and Shift+F1 (JPEG): the window's picture in Snapshots.
    // Returns the file written, empty on failure.
    QString takeSnapshot(bool jpeg);
    // `AppException`: any error nothing else handled: the stop's message,
    // the module unloaded, exit code 1.
    void AppException(const QString& what);
    // A desktop notification (the event-day reminder); tests replace it.
    std::function<void(const QString& title, const QString& text)> notify;

    // The exit code of a stop the window ran into (a missing picture), if any.
    [[nodiscard]] std::optional<int> stoppedWith() const { return m_stopCode; }

    [[nodiscard]] QTabWidget* pages() const { return m_pages; }
    // The page of `index` (a PageIndex), made now if it was not made yet: the
    // Calendar, Mini-View and Preferences pages are made with the window, the
    // others the first time they are shown or needed.
    QWidget* page(int index);
    [[nodiscard]] bool pageMade(int index) const;
    [[nodiscard]] CalendarPage* calendarPage() const { return m_calendar; }
    [[nodiscard]] MiniViewPage* miniViewPage() const { return m_mini; }
    [[nodiscard]] PreferencesPage* preferencesPage() const { return m_prefs; }
    [[nodiscard]] const SelectedDate& selectedDate() const { return *m_day; }
    [[nodiscard]] const AppearanceRing& appearance() const { return *m_ring; }
    [[nodiscard]] const DayPanel& lastPanel() const { return m_panel; }
    [[nodiscard]] int refreshCount() const { return m_refreshCount; }
    // The families of the program's font loaded for this run.
    [[nodiscard]] const QStringList& programFontFamilies() const { return m_fontFamilies; }
    [[nodiscard]] QString headerClockText() const;
    [[nodiscard]] QString trayToolTip() const;
    [[nodiscard]] QMenu* trayMenu() const;
    // The window's own copy of the tray menu's commands, and the rows of tabs.
    [[nodiscard]] QToolButton* menuButton() const { return m_menuButton; }
    [[nodiscard]] PageTabRows* tabRows() const { return m_tabRows; }
    [[nodiscard]] bool hiddenByClose() const { return m_hidden; }
    void requestFullRefresh() { m_ticks.requestFullRefresh(); }

    // Every editor with no unsaved change shows what its file holds now,
    // and the settings another program saved are taken up (run by the tick
    // and when the window becomes active; cheap when nothing changed).
    void takeUpFilesOnDisk();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // One row of the page table: the factory that makes the page.
    using PageFactory = QWidget* (TForm1::*)();
    struct PageEntry {
        PageIndex index;
        PageFactory make;
    };
    [[nodiscard]] static const PageEntry* pageTable();

    void buildPages();
    // Connects a page made after the window and brings it to what the
    // window shows now (the selected day, the tick's moment, the settings).
    void catchUpPage(int index);
    void connectMoonPhasesPage();
    void connectEventsPage();
    void connectAstronomyView();
    void connectLocationPage();
    void connectSundialPage();
    void connectReportsPage();
    void connectEventEditorPage();
    void connectContactsPage();
    QWidget* makeCalendarPage();
    QWidget* makeMoonPhasesPage();
    QWidget* makeEventsPage();
    QWidget* makeAstronomyView();
    QWidget* makeOnThisDayPage();
    QWidget* makeLocationPage();
    QWidget* makeSundialPage();
    QWidget* makeClocksPage();
    QWidget* makeConversionsPage();
    QWidget* makeReportsPage();
    QWidget* makeEventEditorPage();
    QWidget* makeContactsPage();
    QWidget* makeMiniViewPage();
    QWidget* makePreferencesPage();
    QWidget* makeImageCatalogPage();
    QWidget* makeHelpPage();
    QWidget* makeAboutPage();

    void buildTray();
    void showPage(int index);
    // The window in the middle of its screen's free area ("Auto-Centre View").
    void centreOnScreen();
    // Moves the shown window, frame and all, inside the available area of
    // the screen it is on (or the nearest one).
    void keepOnScreen();
    void hideByClose();
    void connectPages();
    void connectPreferences();
    void connectDesktopIcons();
    // The subscribed calendars: their background refresh, the "Calendars"
    // dialog, and the pages read again after a change (subscriptions_wiring.cpp).
    void connectSubscriptions();
    void connectCalDavSync();
    void openCalendars();
    void subscriptionsChanged();
    void readSubscriptionsInBackground();
    // The user's own appointments: the commands, and the reminders the tick
    // shows (appointments_wiring.cpp).
    void connectAppointments();
    void rebuildAppointmentReminders();
    void showAppointmentReminders(const QDateTime& now);
    void reminderNoticeAnswered(unsigned id, const QString& key);
    void applyLook();
    void makeAstronomyPage();
    void applyWindowFlags();
    void applySettingsToModels();
    void addPersonalTools();
    void addSupportButtons();
    // The About page's new-version line from the news file's "Latest" keys.
    void showNewVersion();
    void updateReportSources();
    void connectWorldPages();
    void homeChanged();
    // The settings as the files held them when last read or saved here.
    void rememberSettingsOnDisk();
    void takeUpSettingsOnDisk();
    // Shows settings taken up from the files (`before`: as they were).
    void applyTakenUpSettings(const Settings& before);
    // The modifier key held at a date change (Shift, Ctrl or Alt, in that order).
    [[nodiscard]] static SunLineModifier heldModifier();
    // The refresh of the selected date at `now`.
    void refreshSelectedDate(const QDateTime& now, SunLineModifier modifier);
    // Today of `now` shown again.
    void returnToToday(const QDateTime& now);
    // Now for a user's action between ticks: the clock read once per action
    // and passed down (the tick takes its moment from the tick controller).
    [[nodiscard]] QDateTime actionMoment() const;
    // The sky as the models that tell "no home" from "no module" take it:
    // null without a home place.
    [[nodiscard]] const worldtime::HomeSky* homeSkyOrNull() const;
    [[nodiscard]] worldtime::WorldClockSettings worldClockSettings() const;
    [[nodiscard]] TickView tickView() const;
    void applyTick(const TickUpdate& update);
    void ringAlarm(const events::AlarmCheck& check);
    void play(const QString& programPath);
    void stopWith(int code);
    void showProblem(const QString& text);

    AppContext& m_ctx;
    Settings m_loadedSettings;      // the settings files' values as last read or saved here
    SettingsStamp m_settingsStamp;  // the settings files as last read or saved here
    Startup& m_startup;
    const platform::Clock& m_clock;
    platform::Desktop m_desktop;
    WindowOptions m_options;
    QString m_systemName; // before the tick controller, which takes it
    TickController m_ticks;
    std::unique_ptr<app::AstronomyPage> m_astronomy;
    std::optional<astro::MoonPictures> m_moonPictures;
    std::unique_ptr<SelectedDate> m_day;
    std::unique_ptr<AppearanceRing> m_ring;
    DayPanel m_panel;
    int m_refreshCount = 0;
    QString m_tickSunLine; // today's sun line of the last tick
    bool m_sampleShown = false;
    CalendarPage* m_calendar = nullptr;
    MiniViewPage* m_mini = nullptr;
    PreferencesPage* m_prefs = nullptr;
    ImageCatalogPage* m_catalog = nullptr;
    events::EventsPage* m_eventsPage = nullptr;
    events::EventEditorPage* m_editorPage = nullptr;
    events::SubscriptionRefresher* m_refresher = nullptr;
    events::AppointmentActions* m_appointmentActions = nullptr;
    std::unique_ptr<events::AppointmentReminders> m_appointmentReminders;
    std::function<QDateTime(const QDateTime& utc)> m_homeClock;
    // The reminders on the desktop's notices with buttons, by the notice's id.
    QHash<unsigned, events::Reminder> m_reminderNotices;
    events::CalendarsDialog* m_calendarsDialog = nullptr;
    events::CalDavScheduler* m_calDavSync = nullptr;
    personal::ContactsPage* m_contactsPage = nullptr;
    personal::OnThisDayPage* m_onThisDay = nullptr;
    personal::QuotationEditor* m_quoteEditor = nullptr;
    personal::TipsWindow* m_tips = nullptr;
    std::unique_ptr<print::PrintSystem> m_printers;
    std::unique_ptr<print::TPreviewPrinter> m_printer;
    print::PhaseMarkPictures m_phasePictures;
    print::ReportsPage* m_reports = nullptr;
    std::unique_ptr<worldtime::WorldState> m_world;
    astro::MoonPhasesPage* m_moonPage = nullptr;
    astro::AstronomyView* m_astroView = nullptr;
    astro::SundialPage* m_sundial = nullptr;
    worldtime::LocationPage* m_location = nullptr;
    worldtime::ClockFacesPage* m_clockFaces = nullptr;
    worldtime::CompareLocations* m_compare = nullptr;
    tools::ZoomWindow* m_zoom = nullptr;
    std::unique_ptr<tools::TForm6> m_deskClock;
    std::unique_ptr<FileOperations> m_fileOperations;
    std::unique_ptr<NewsCheck> m_news;
    std::unique_ptr<tools::DesktopUtilities> m_utilities;
    HelpSupportButtons* m_support = nullptr;
    UtilitiesMenu* m_utilitiesMenu = nullptr;
    HelpPage* m_help = nullptr;
    AboutPage* m_about = nullptr;
    QStringList m_fontFamilies;
    std::optional<int> m_stopCode;
    bool m_inAlarm = false;
    QTabWidget* m_pages = nullptr;
    // The tab of a page made on first show holds it in a placeholder; null
    // for the pages made with the window.
    std::array<QWidget*, kPageCount> m_placeholders{};
    std::array<QWidget*, kPageCount> m_made{};
    QString m_systemLineText; // the About page's line of the last minute
    QString m_tickClockText;  // the Sundial page's clock of the last tick
    QLabel* m_headerClock = nullptr;
    QLabel* m_statusLine = nullptr;
    QToolButton* m_menuButton = nullptr;
    QToolButton* m_miniMenuButton = nullptr;
    PageTabRows* m_tabRows = nullptr;
    TrayIcon* m_tray = nullptr;
    QTimer* m_timer1 = nullptr;
    // Once the window's first showing or a page switch has settled, the
    // memory its work freed is given back (one shot, restarted by each switch).
    QTimer* m_heapRelease = nullptr;
    bool m_hidden = false;
};

} // namespace app
