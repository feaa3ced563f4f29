#include "app/ui/main_window.h"

#include "app/resources/app_resources.h"
#include "app/file_operations.h"
#include "app/news_check.h"
#include "app/reminders.h"
#include "app/ui/help_buttons.h"
#include "app/ui/utilities_menu.h"
#include "app/startup.h"
#include "app/ui/calendar_page.h"
#include "app/ui/info_pages.h"
#include "app/ui/mini_view_page.h"
#include "app/ui/month_grid_view.h"
#include "app/ui/preferences_page.h"
#include "astro/astronomy_page.h"
#include "calendar/year_range.h"
#include "events/ui/event_editor_page.h"
#include "events/ui/events_page.h"
#include "calendar/date_navigation.h"
#include "personal/ui/contacts_page.h"
#include "personal/ui/horoscope_panel.h"
#include "personal/ui/on_this_day_page.h"
#include "personal/ui/quotation_editor.h"
#include "personal/ui/tips_window.h"
#include "tools/ui/conversions_page.h"
#include "events/event_schemes.h"
#include "astro/ui/astronomy_view.h"
#include "astro/ui/moon_phases_page.h"
#include "astro/ui/sundial_page.h"
#include "personal/ui/web_links.h"
#include "tools/ui/desk_clock.h"
#include "tools/ui/zoom_window.h"
#include "worldtime/home_location.h"
#include "worldtime/ui/clock_faces_page.h"
#include "worldtime/ui/compare_locations.h"
#include "worldtime/ui/location_page.h"
#include "worldtime/ui/world_map_view.h"
#include "worldtime/ui/world_state.h"
#include "print/qt_print_system.h"
#include "print/ui/page_setup_form.h"
#include "print/ui/preview_form.h"
#include "print/ui/reports_page.h"
#include "astro/home_sky.h"
#include "astro/moon_phase_display.h"
#include "calendar/calendar_arith.h"
#include "events/alarm.h"
#include "platform/autostart.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/system_probes.h"
#include "platform/url_opener.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/sound_player.h"
#include "platform/system_info.h"
#include "version.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTabBar>
#include <QUrl>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

namespace {
constexpr int kTimer1IntervalMs = 1000;
constexpr int kMiniViewClientHeight = 288;
const QString kTitle = QString::fromLatin1(kProgramTitle);

platform::CivilDate civilOf(const QDate& d)
{
    return {d.year(), d.month(), d.day()};
}

platform::DateTimeParts partsOf(const QDateTime& t)
{
    return {t.date().year(), t.date().month(), t.date().day(),
            t.time().hour(), t.time().minute(), t.time().second(), t.time().msec()};
}

SunLineModifier heldModifier()
{
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    if (m.testFlag(Qt::ShiftModifier))
        return SunLineModifier::Shift;
    if (m.testFlag(Qt::ControlModifier))
        return SunLineModifier::Ctrl;
    if (m.testFlag(Qt::AltModifier))
        return SunLineModifier::Alt;
    return SunLineModifier::None;
}
} // namespace

const QStringList& PageNames()
{
    static const QStringList names = {
        QStringLiteral("Calendar"),     QStringLiteral("Moon Phases"),   QStringLiteral("Events"),
        QStringLiteral("Astronomy"),    QStringLiteral("On This Day"),   QStringLiteral("Location"),
        QStringLiteral("Sundial"),      QStringLiteral("Clocks"),        QStringLiteral("Conversions"),
        QStringLiteral("Reports"),      QStringLiteral("Event Editor"),  QStringLiteral("Contacts"),
        QStringLiteral("Mini-View"),    QStringLiteral("Preferences"),   QStringLiteral("Image Catalog"),
        QStringLiteral("Help"),         QStringLiteral("About"),
    };
    return names;
}

TForm1::TForm1(Startup& startup, const platform::Clock& clock, const platform::Desktop& desktop, WindowOptions options,
               QWidget* parent)
    : QMainWindow(parent), m_startup(startup), m_clock(clock), m_desktop(desktop), m_options(options)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(kTitle);
    setWindowIcon(applicationIcon());
    m_systemName = platform::SystemName();
    // The program's own font, "OV Fixed Font 8", for this run: loaded from
    // the program folder instead of installed into the system, so no restart
    // is needed.
    m_fontFamilies = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(
        platform::resolvePath(m_startup.programFolder(), QStringLiteral("OV5FONT.FON"))));
    const Settings& s = m_startup.settings();
    if (m_startup.home())
        m_sky = std::make_unique<astro::HomeSky>(&m_startup.library(), *m_startup.home(), s.daylightType);
    makeAstronomyPage();
    m_moonPictures = astro::ReadMoonPictures(m_startup.programFolder()).pictures;
    m_contacts = personal::ContactBook(personal::ContactsFilePath(m_startup.programFolder()));
    m_diary = personal::Diary(m_startup.programFolder());
    m_diary.ReadDiary();
    DayPanelSources sources{m_startup.programFolder(), &m_startup.library(), m_sky.get(), &m_startup.book()};
    m_day = std::make_unique<SelectedDate>(sources, DayPanelSettingsOf(s, m_startup.monthPictureSet()));
    m_ring = std::make_unique<AppearanceRing>(s.appearanceSlots, m_startup.appearanceSchemesMissing());

    // The print engine, its saved page setup and its preview window.
    m_printers = std::make_unique<print::QtPrintSystem>();
    m_printer = std::make_unique<print::TPreviewPrinter>(*m_printers);
    if (m_startup.services().registry && m_startup.services().boxes)
        print::ApplySavedPageSetup(*m_printer, *m_startup.services().registry, *m_startup.services().boxes);
    if (m_startup.services().boxes)
        print::AttachPreviewWindow(*m_printer, *m_printers, *m_startup.services().boxes, this);
    m_phasePictures = print::ReadPhaseMarkPictures(m_startup.programFolder());

    // The shell services: file operations, the news check, the desktop utilities.
    if (platform::MessageBoxService* boxes = m_startup.services().boxes) {
        m_fileOperations = std::make_unique<FileOperations>(m_startup.programFolder(), m_startup.settings(), *boxes,
                                                            platform::userBackupFolder());
        m_news = std::make_unique<NewsCheck>(m_startup.programFolder(), *boxes,
                                             NewsAddressesOf(m_startup.programFolder()));
        m_utilities = std::make_unique<tools::DesktopUtilities>(m_startup.settings(), *boxes, m_desktop,
                                                                m_startup.programFolder(), m_startup.programPath(),
                                                                m_options.trayAvailable);
        m_utilities->shortcuts = m_startup.services().shortcuts;
        m_utilities->autostart = m_startup.services().autostart;
    }

    // The eight world places the Location, Clocks and Sundial pages show.
    m_world = std::make_unique<worldtime::WorldState>(m_startup.programFolder(), m_clock, &m_startup.library());
    m_world->setKeys({s.locationCode, s.continent, s.memLocation, s.memContinent});
    m_world->setSettings(worldClockSettings());

    buildPages();
    buildTray();
    if (m_utilities) {
        connect(m_prefs, &PreferencesPage::desktopIconsToggled, this,
                [this](bool hidden) { m_utilities->applyDesktopIcons(hidden); });
        connect(m_utilitiesMenu, &UtilitiesMenu::desktopIconsChanged, this,
                [this](bool) { m_prefs->loadFromSettings(); });
        if (m_startup.settings().hideIcons)
            m_utilities->applyDesktopIcons(true);
    }
    m_ring->start(m_startup.programFolder(), m_calendar->font().family(), LiveColours{0x000000, 0xFFFFFF, 0x800000,
                                                                                        0xFFFFFF});
    m_prefs->showLook();
    applyLook();
    applyWindowFlags();

    m_timer1 = new QTimer(this);
    m_timer1->setInterval(kTimer1IntervalMs);
    connect(m_timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    RightButtonCal();
    Timer1Timer();
    if (m_options.startTimer)
        m_timer1->start();
}

TForm1::~TForm1()
{
    if (m_tray)
        m_tray->hide();
    // The pages hold references to the engine, the diary and the books the
    // window owns: they go first, while those still exist.
    m_deskClock.reset();
    delete m_quoteEditor;
    delete m_tips;
    delete takeCentralWidget();
}

void TForm1::buildPages()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    m_headerClock = new QLabel(central);
    m_headerClock->setObjectName(QStringLiteral("headerClock"));
    QFont headerFont = m_headerClock->font();
    headerFont.setBold(true);
    m_headerClock->setFont(headerFont);
    layout->addWidget(m_headerClock);

    m_pages = new QTabWidget(central);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Seventeen tabs do not fit one row of 576 pixels: the row scrolls.
    m_pages->setUsesScrollButtons(true);
    // The active tab bold, white on navy.
    m_pages->tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab:selected { background: #000080; color: white; font-weight: bold; }"));
    for (const QString& name : PageNames()) {
        if (name == QLatin1String("Calendar")) {
            m_calendar = new CalendarPage(m_pages);
            m_calendar->setProgramFolder(m_startup.programFolder());
            m_calendar->setDiary(&m_diary);
            m_calendar->setSidePanel(m_startup.settings().miniCalendar);
            m_pages->addTab(m_calendar, name);
            continue;
        }
        if (name == QLatin1String("Mini-View")) {
            m_mini = new MiniViewPage(m_pages);
            m_pages->addTab(m_mini, name);
            continue;
        }
        if (name == QLatin1String("Events")) {
            m_eventsPage = new events::EventsPage(m_startup.book(), m_startup.settings(), m_pages);
            m_eventsPage->setPicture(QImage(m_startup.settings().eventsImage));
            m_pages->addTab(m_eventsPage, name);
            continue;
        }
        if (name == QLatin1String("Event Editor")) {
            m_editorPage = new events::EventEditorPage(m_startup.book(), m_startup.settings(),
                                                       m_startup.programFolder(), m_startup.services().boxes,
                                                       m_clock, m_pages);
            m_pages->addTab(m_editorPage, name);
            continue;
        }
        if (name == QLatin1String("Conversions")) {
            auto* conversions = new tools::ConversionsPage(m_startup.programFolder(), m_startup.services().boxes, m_pages);
            connect(conversions, &tools::ConversionsPage::helpRequested, this, [this](const QString&) {
                m_pages->setCurrentIndex(kHelpPage);
            });
            connect(conversions, &tools::ConversionsPage::printRequested, this, [this] { takeSnapshot(false); });
            conversions->urls = &m_desktop.urls;
            conversions->processes = &m_desktop.processes;
            m_pages->addTab(conversions, name);
            continue;
        }
        if (name == QLatin1String("Moon Phases")) {
            m_moonPage = new astro::MoonPhasesPage(m_startup.programFolder(), m_startup.services().boxes, m_pages);
            m_moonPage->setPicture(QImage(m_startup.settings().moonPhaseImage));
            m_pages->addTab(m_moonPage, name);
            continue;
        }
        if (name == QLatin1String("Astronomy")) {
            m_astroView = new astro::AstronomyView(*m_astronomy, m_startup.services().boxes, m_pages);
            m_astroView->setPicture(QImage(m_startup.settings().astronomyImage));
            m_astroView->setRealTime(m_startup.settings().realTimeAstronomy);
            m_astroView->urls = &m_desktop.urls;
            m_astroView->setWebAddresses(
                QUrl(personal::WebAddress(m_startup.programFolder(), QStringLiteral("Sky"))),
                QUrl(personal::WebAddress(m_startup.programFolder(), QStringLiteral("Nasa"))));
            m_pages->addTab(m_astroView, name);
            continue;
        }
        if (name == QLatin1String("Location")) {
            m_location = new worldtime::LocationPage(*m_world, *m_startup.services().boxes, m_pages);
            m_location->setSystemUtcOffsetHours(m_startup.systemUtcOffsetHours());
            m_location->processes = &m_desktop.processes;
            m_pages->addTab(m_location, name);
            continue;
        }
        if (name == QLatin1String("Sundial")) {
            m_sundial = new astro::SundialPage(m_startup.programFolder(), m_pages);
            m_sundial->setEnlarged(m_startup.settings().bigSundial);
            m_sundial->map()->setDayNightEnabled(!m_startup.settings().disableSundial);
            m_sundial->map()->setSamplerSource([this](const QDateTime& now) -> worldtime::SunUpSampler {
                if (!m_sky || !m_sky->available())
                    return {};
                const platform::CivilDate date = civilOf(now.date());
                const QTime t = now.time();
                const std::optional<double> jd = m_sky->julianDate(date, t.hour(), t.minute(), t.second());
                if (!jd)
                    return {};
                return worldtime::LibrarySunSampler(m_startup.library(), *jd, m_sky->home().utcOffsetHours(),
                                                    m_sky->dstAt(date, t.hour()));
            });
            m_pages->addTab(m_sundial, name);
            continue;
        }
        if (name == QLatin1String("Clocks")) {
            m_clockFaces = new worldtime::ClockFacesPage(*m_world, m_pages);
            m_pages->addTab(m_clockFaces, name);
            continue;
        }
        if (name == QLatin1String("Reports")) {
            m_reports = new print::ReportsPage(m_startup.settings(), m_startup.programFolder(), *m_printer,
                                               *m_startup.services().boxes, m_clock, m_pages);
            m_pages->addTab(m_reports, name);
            continue;
        }
        if (name == QLatin1String("Contacts")) {
            m_contactsPage = new personal::ContactsPage(m_contacts, *m_startup.services().boxes,
                                                        m_startup.programFolder(), m_pages);
            m_contactsPage->urls = &m_desktop.urls;
            m_pages->addTab(m_contactsPage, name);
            continue;
        }
        if (name == QLatin1String("On This Day")) {
            m_onThisDay = new personal::OnThisDayPage(m_startup.programFolder(), *m_startup.services().boxes, m_pages);
            m_onThisDay->urls = &m_desktop.urls;
            m_pages->addTab(m_onThisDay, name);
            continue;
        }
        if (name == QLatin1String("Image Catalog")) {
            m_catalog = new ImageCatalogPage(m_startup.settings(), m_startup.programFolder(), m_pages);
            m_catalog->boxes = m_startup.services().boxes;
            m_pages->addTab(m_catalog, name);
            continue;
        }
        if (name == QLatin1String("Help")) {
            m_help = new HelpPage(m_startup.programFolder(), m_pages);
            m_help->boxes = m_startup.services().boxes;
            m_help->urls = &m_desktop.urls;
            m_help->setBackupLabel(
                LastBackupText(platform::userBackupFolder() + QStringLiteral("/DATA.INI")));
            addPersonalTools();
            addSupportButtons();
            m_pages->addTab(m_help, name);
            continue;
        }
        if (name == QLatin1String("About")) {
            m_about = new AboutPage(m_startup.programFolder(), m_systemName, platform::Processor(), m_pages);
            m_pages->addTab(m_about, name);
            continue;
        }
        if (name == QLatin1String("Preferences")) {
            m_prefs = new PreferencesPage(m_startup.settings(), *m_ring, m_startup.programFolder(),
                                          m_startup.services().sounds, m_pages);
            m_pages->addTab(m_prefs, name);
            continue;
        }
        auto* page = new QWidget(m_pages);
        page->setObjectName(name);
        auto* pageLayout = new QVBoxLayout(page);
        auto* title = new QLabel(name, page);
        title->setAlignment(Qt::AlignCenter);
        QFont f = title->font();
        f.setPointSize(f.pointSize() + 6);
        title->setFont(f);
        pageLayout->addWidget(title);
        m_pages->addTab(page, name);
    }
    layout->addWidget(m_pages, 1);

    m_statusLine = new QLabel(central);
    m_statusLine->setObjectName(QStringLiteral("statusLine"));
    layout->addWidget(m_statusLine);
    setCentralWidget(central);

    connectPages();
    connect(m_pages, &QTabWidget::currentChanged, this, &TForm1::showPage);
    const int start = m_startup.settings().pageIndex;
    m_pages->setCurrentIndex(start >= 0 && start < PageNames().size() ? start : 0);
    showPage(m_pages->currentIndex());
}

void TForm1::connectPages()
{
    connect(m_calendar, &CalendarPage::dateChosen, this, &TForm1::selectDate);
    connect(m_calendar, &CalendarPage::monthMenuChosen, this, &TForm1::selectDate);
    connect(m_calendar, &CalendarPage::phaseClicked, this, &TForm1::showDateOnCalendar);
    connect(m_calendar, &CalendarPage::cellClicked, this, &TForm1::LeftButtonCal);
    connect(m_calendar, &CalendarPage::todayRequested, this, &TForm1::RightButtonCal);
    connect(m_calendar, &CalendarPage::diaryProblem, this, &TForm1::showProblem);
    connect(m_calendar, &CalendarPage::sidePanelChosen, this, [this](int choice) {
        m_startup.settings().miniCalendar = choice;
        m_prefs->loadFromSettings();
        m_calendar->setSidePanel(choice);
        if (choice == 1 || choice == 2 || choice >= 3)
            DateTimePicker1Change(heldModifier());
    });
    connect(m_calendar, &CalendarPage::colourAreaPressed, m_prefs, &PreferencesPage::colourAreaPressed);
    connect(m_eventsPage, &events::EventsPage::dateChosen, this, &TForm1::showDateOnCalendar);
    connect(m_eventsPage, &events::EventsPage::yearChosen, this,
            [this](int year) { selectDate(calendar::WithYear(m_day->date(), year)); });
    auto eventsChanged = [this] {
        updateReportSources();
        DateTimePicker1Change();
    };
    connect(m_editorPage, &events::EventEditorPage::eventsChanged, this, eventsChanged);
    connect(m_editorPage, &events::EventEditorPage::schemeChanged, this, eventsChanged);
    connect(m_editorPage, &events::EventEditorPage::eventFileMissing, this, [this](const QString& path) {
        if (const auto code = m_startup.FileError(path))
            stopWith(*code);
    });
    connect(m_calendar, &CalendarPage::quoteEditorToggled, this, &TForm1::QuoteButClick);
    connect(m_calendar, &CalendarPage::deskClockRequested, this, [this] { deskClock()->OpenExpanded(); });
    connect(m_contactsPage, &personal::ContactsPage::favouriteContactChanged, this,
            [this](int filter) { m_startup.settings().favouriteContact = filter; });
    connect(m_contactsPage, &personal::ContactsPage::applicationTitleChanged, this,
            [this](const QString& title) { setWindowTitle(title); });
    connect(m_contactsPage, &personal::ContactsPage::problem, this, &TForm1::showProblem);
    m_contactsPage->start(personal::ContactFilter(int(favouriteContactFilter(m_startup.settings().favouriteContact))));
    connect(m_onThisDay, &personal::OnThisDayPage::dateChosen, this, &TForm1::selectDate);
    connectWorldPages();
    connect(m_reports, &print::ReportsPage::dateChosen, this, &TForm1::selectDate);
    connect(m_reports, &print::ReportsPage::fileMissing, this, [this](const QString& path) {
        if (const auto code = m_startup.FileError(path))
            stopWith(*code);
    });
    connect(m_reports, &print::ReportsPage::helpRequested, this,
            [this](const QString&) { m_pages->setCurrentIndex(kHelpPage); });
    updateReportSources();
    m_reports->pressFavourite();
    connect(m_mini, &MiniViewPage::dateChosen, this, &TForm1::selectDate);
    connect(m_mini, &MiniViewPage::cellClicked, this, &TForm1::LeftButtonCal);
    connect(m_mini, &MiniViewPage::todayRequested, this, &TForm1::RightButtonCal);
    connect(m_mini, &MiniViewPage::compactChanged, this, [this](bool compact) {
        if (!compact)
            setWindowTitle(kTitle);
        m_fullRefresh = true;
        Timer1Timer();
    });

    connect(m_prefs, &PreferencesPage::saveRequested, this, &TForm1::BitBtnApplyClick);
    connect(m_prefs, &PreferencesPage::fullRefreshRequested, this, [this] {
        applySettingsToModels();
        makeAstronomyPage();
        m_world->setSettings(worldClockSettings());
        const bool use24h = m_startup.settings().clock24Hour;
        if (m_sky)
            m_moonPage->setPhaseSource(m_sky->phaseSource(use24h), use24h);
        m_astroView->setRealTime(m_startup.settings().realTimeAstronomy);
        m_sundial->setEnlarged(m_startup.settings().bigSundial);
        m_sundial->map()->setDayNightEnabled(!m_startup.settings().disableSundial);
        m_fullRefresh = true;
        DateTimePicker1Change();
        Timer1Timer();
    });
    connect(m_prefs, &PreferencesPage::statisticsReferenceChanged, this, [this] {
        applySettingsToModels();
        DateTimePicker1Change();
    });
    connect(m_prefs, &PreferencesPage::weekStartChanged, this, [this] {
        applySettingsToModels();
        m_sampleShown = false;
        RightButtonCal();
    });
    connect(m_prefs, &PreferencesPage::sidePanelChosen, this, [this](int choice) {
        applySettingsToModels();
        m_calendar->setSidePanel(choice);
        DateTimePicker1Change();
    });
    connect(m_prefs, &PreferencesPage::pictureSetChanged, this, [this] {
        applySettingsToModels();
        DateTimePicker1Change();
    });
    connect(m_prefs, &PreferencesPage::realTimeAstronomyUnticked, this, [this] {
        m_headerClock->setText(HeaderClockAfterRealTimeOff(m_clock.now()));
    });
    connect(m_prefs, &PreferencesPage::windowFlagsChanged, this, &TForm1::applyWindowFlags);

    connect(m_prefs, &PreferencesPage::lookChanged, this, &TForm1::applyLook);
    connect(m_prefs, &PreferencesPage::problem, this, &TForm1::showProblem);
}

void TForm1::addPersonalTools()
{
    platform::MessageBoxService& boxes = *m_startup.services().boxes;
    // "Handy Tips": the tips window, made on the first press.
    auto* tips = new QPushButton(QStringLiteral("Handy Tips"), m_help);
    tips->setObjectName(QStringLiteral("HandyTips"));
    connect(tips, &QPushButton::clicked, this, [this] {
        if (!m_tips)
            m_tips = new personal::TipsWindow(m_startup.programFolder(), nullptr, this);
        m_tips->show();
        m_tips->raise();
    });
    m_help->addPersonalTool(tips);
    auto* horoscope = new personal::HoroscopePanel(m_startup.programFolder(), boxes, m_help);
    horoscope->setSign(m_startup.settings().starsign);
    horoscope->urls = &m_desktop.urls;
    connect(horoscope, &personal::HoroscopePanel::signChosen, this,
            [this](int sign) { m_startup.settings().starsign = sign; });
    m_help->addPersonalTool(horoscope);

    // The quotation editor, a small window of its own shown by "Q".
    m_quoteEditor = new personal::QuotationEditor(m_startup.quotes(), boxes, nullptr, this);
    m_quoteEditor->setWindowFlag(Qt::Tool);
    m_quoteEditor->setWindowTitle(QStringLiteral("Quotations"));
    connect(m_quoteEditor, &personal::QuotationEditor::headerQuotationChanged, this,
            [this](const QString& quotation, const QString& author) {
                if (m_startup.settings().showQuotes)
                    m_calendar->showQuotation(author, quotation);
            });
    m_quoteEditor->start();
}

worldtime::WorldClockSettings TForm1::worldClockSettings() const
{
    const Settings& s = m_startup.settings();
    worldtime::WorldClockSettings w;
    w.use24h = s.clock24Hour;
    w.distanceType = s.distanceType;
    w.twilight = astro::TwilightTypeFromSetting(s.twilightType);
    w.dstMode = s.daylightType;
    return w;
}

void TForm1::connectWorldPages()
{
    Settings& s = m_startup.settings();
    m_compare = new worldtime::CompareLocations(*m_world, this);
    m_compare->setWindowFlag(Qt::Tool);
    auto compare = [this](int index) { m_compare->showPlace(index); };
    connect(m_location, &worldtime::LocationPage::placeClicked, this, compare);
    connect(m_clockFaces, &worldtime::ClockFacesPage::placeClicked, this, compare);
    // The Sundial's panels count from 1.
    connect(m_sundial, &astro::SundialPage::placeClicked, this, [compare](int index) { compare(index - 1); });
    connect(m_sundial, &astro::SundialPage::placeMenuOpening, m_location, &worldtime::LocationPage::showHomeInPickers);
    connect(m_sundial, &astro::SundialPage::placeChosen, this, [this](int index) {
        m_location->showHomeInPickers();
        m_location->choosePlace(index);
    });
    connect(m_sundial, &astro::SundialPage::zoomRequested, this, [this] {
        if (!m_zoom)
            m_zoom = new tools::ZoomWindow(this);
        m_zoom->show();
        m_zoom->raise();
    });
    connect(m_sundial, &astro::SundialPage::helpRequested, this, [this] { m_pages->setCurrentIndex(kHelpPage); });
    connect(m_sundial, &astro::SundialPage::enlargedChanged, this, [this](bool on) {
        m_startup.settings().bigSundial = on;
        m_prefs->loadFromSettings();
    });
    connect(m_world.get(), &worldtime::WorldState::refreshed, this,
            [this] { m_sundial->showPlaces(m_world->views(), m_world->selected()); });
    connect(m_world.get(), &worldtime::WorldState::homeChanged, this, &TForm1::homeChanged);
    connect(m_location, &worldtime::LocationPage::placeChosen, this, [this](int) { DateTimePicker1Change(); });

    connect(m_moonPage, &astro::MoonPhasesPage::dateChosen, this, &TForm1::showDateOnCalendar);
    connect(m_moonPage, &astro::MoonPhasesPage::pictureChosen, this,
            [this](const QString& path) { m_startup.settings().moonPhaseImage = path; });
    connect(m_astroView, &astro::AstronomyView::pictureChosen, this,
            [this](const QString& path) { m_startup.settings().astronomyImage = path; });
    connect(m_astroView, &astro::AstronomyView::realTimeChanged, this, [this](bool on) {
        m_startup.settings().realTimeAstronomy = on;
        m_astronomy->setRealTime(on, partsOf(m_clock.now()));
        m_astroView->showLines();
        m_prefs->loadFromSettings();
        if (!on)
            m_headerClock->setText(HeaderClockAfterRealTimeOff(m_clock.now()));
    });
    if (m_sky)
        m_moonPage->setPhaseSource(m_sky->phaseSource(s.clock24Hour), s.clock24Hour);
    m_world->UpdateWorldLocations();
}

void TForm1::homeChanged()
{
    Settings& s = m_startup.settings();
    const worldtime::LocationKeys keys = m_world->keys();
    s.locationCode = keys.locationCode;
    s.continent = keys.continent;
    s.memLocation = keys.memLocation;
    s.memContinent = keys.memContinent;
    const worldtime::HomeLocationRead home = worldtime::ReadHomeLocation(m_startup.programFolder());
    if (home.home) {
        // The sky is updated in place: the pages and models that read it keep
        // their reference.
        if (m_sky)
            *m_sky = astro::HomeSky(&m_startup.library(), *home.home, s.daylightType);
    }
    m_tickSun.reset();
    m_world->UpdateWorldLocations();
    m_fullRefresh = true;
    DateTimePicker1Change();
    Timer1Timer();
}

void TForm1::updateReportSources()
{
    print::ReportSources sources;
    sources.programFolder = m_startup.programFolder();
    sources.settings = &m_startup.settings();
    sources.sky = m_sky.get();
    sources.book = &m_startup.book();
    const events::SchemeList schemes = events::SchemeListOf(m_startup.settings());
    sources.schemeName = schemes.names[static_cast<std::size_t>(schemes.chosen - 1)];
    sources.diary = &m_diary;
    sources.phasePictures = m_phasePictures;
    m_reports->setSources(sources);
}

void TForm1::addSupportButtons()
{
    if (!m_fileOperations || !m_news)
        return;
    m_support = new HelpSupportButtons(*m_fileOperations, *m_news, m_startup.settings(),
                                       *m_startup.services().boxes, m_startup.services().registry,
                                       m_startup.programFolder(), [this] { return m_clock.now(); }, m_help);
    m_support->urls = &m_desktop.urls;
    m_support->processes = &m_desktop.processes;
    m_help->addSupportButton(m_support);
    connect(m_support, &HelpSupportButtons::backupLabelChanged, m_help, &HelpPage::setBackupLabel);
    connect(m_support, &HelpSupportButtons::closeDownRequested, this, [this](int code) {
        if (m_timer1)
            m_timer1->stop();
        m_startup.prepareExit();
        stopWith(code);
    });
    connect(m_support, &HelpSupportButtons::raiseRequested, this, [this] {
        Details1Click();
        raise();
    });
    connect(m_news.get(), &NewsCheck::balloon, this, [this](const QString& title, const QString& text) {
        if (!m_tray)
            return;
        m_newsBalloonShown = true;
        m_tray->showMessage(title, text, QSystemTrayIcon::Information, 30000);
    });
    connect(m_news.get(), &NewsCheck::newsletterReady, this, [this](const QString& html) {
        m_help->showNewsletter(html);
    });
}

void TForm1::runAutomaticBackup()
{
    if (m_support)
        m_support->runAutomaticBackup();
}

tools::TForm6* TForm1::deskClock()
{
    if (!m_deskClock) {
        tools::DeskClockServices services;
        services.programFolder = m_startup.programFolder();
        services.clock = &m_clock;
        services.use24Hour = [this] { return m_startup.settings().clock24Hour; };
        services.messages = m_startup.services().boxes;
        // A window of its own (no parent), so it stays when the main window hides.
        m_deskClock = std::make_unique<tools::TForm6>(services);
    }
    return m_deskClock.get();
}

void TForm1::openDeskClockAtStart()
{
    if (m_startup.settings().deskClockOpened)
        deskClock()->OpenCompact();
}

void TForm1::QuoteButClick()
{
    Settings& s = m_startup.settings();
    const bool show = !m_quoteEditor->isVisible();
    m_quoteEditor->setVisible(show);
    s.hideQuoteEditor = !show;
    m_prefs->loadFromSettings();
}

void TForm1::applySettingsToModels()
{
    const Settings& s = m_startup.settings();
    const QString folder = wallpaperFolderName(s.wallpapersBy) + QStringLiteral("\\Template.jpg");
    const bool templateExists = QFileInfo::exists(platform::resolvePath(m_startup.programFolder(), folder));
    m_day->setSettings(DayPanelSettingsOf(s, effectiveWallpaperSet(s, templateExists)));
}

void TForm1::makeAstronomyPage()
{
    if (!m_sky)
        return;
    const Settings& s = m_startup.settings();
    astro::AstronomySettings as;
    as.use24h = s.clock24Hour;
    as.distanceUnit = astro::DistanceUnitFromSetting(s.distanceType);
    as.twilight = astro::TwilightTypeFromSetting(s.twilightType);
    as.realTime = s.realTimeAstronomy;
    // The Astronomy page's view keeps a reference to the model: it is made
    // once and given new settings after that.
    if (m_astronomy)
        m_astronomy->setSettings(as);
    else
        m_astronomy = std::make_unique<astro::AstronomyPage>(*m_sky, as);
}

void TForm1::applyLook()
{
    m_calendar->applyLook(m_ring->fontName(), m_ring->fontSize(), m_ring->colours());
    m_mini->applyLook(m_ring->fontName(), m_ring->fontSize(), m_ring->colours());
}

void TForm1::applyWindowFlags()
{
    const Settings& s = m_startup.settings();
    const bool visible = isVisible();
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, s.alwaysOnTop);
    flags.setFlag(Qt::FramelessWindowHint, s.hideTitleBar);
    if (flags == windowFlags())
        return;
    const QPoint at = pos();
    setWindowFlags(flags);
    move(at);
    if (visible)
        show(); // changing the flags hides a shown window
}

void TForm1::showPage(int index)
{
    const int width = index == kMiniViewPage ? kMiniViewClientWidth : kClientWidth;
    const int height = index == kMiniViewPage ? kMiniViewClientHeight : kClientHeight;
    setFixedSize(width, height);
    // The Mini-View keeps to its grid and lines: no room for the status line.
    m_statusLine->setVisible(index != kMiniViewPage);
    if (index == 0 || index == kMiniViewPage)
        DateTimePicker1Change();
    else if (index == kEventsPage)
        m_eventsPage->EventsTabSheetShow();
    else if (index == kEventEditorPage)
        m_editorPage->EventEditorTabSheetShow();
    else if (index == kOnThisDayPage)
        m_onThisDay->showDate(m_day->date());
    else if (index == kSundialPage)
        m_sundial->SundialTabSheetShow(m_clock.now());
    else if (index == kAstronomyPage && m_astronomy) {
        m_astronomy->refresh(partsOf(m_clock.now()), true, true);
        m_astroView->showLines();
    }
    if (m_startup.settings().autoCentre) {
        if (const QScreen* screen = this->screen()) {
            const QRect area = screen->availableGeometry();
            move(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2);
        }
    }
}

void TForm1::buildTray()
{
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("trayMenu"));
    if (m_utilities) {
        m_utilitiesMenu = new UtilitiesMenu(*m_utilities, this);
        m_utilitiesMenu->addTo(m_trayMenu);
        m_trayMenu->addSeparator();
    }
    connect(m_trayMenu->addAction(QString::fromLatin1(orvane::kProgramName)), &QAction::triggered, this, &TForm1::Details1Click);
    connect(m_trayMenu->addAction(QStringLiteral("About Orvane ...")), &QAction::triggered, this,
            &TForm1::Close1Click);
    m_trayMenu->addSeparator();
    connect(m_trayMenu->addAction(QStringLiteral("Exit")), &QAction::triggered, this, &TForm1::About1Click);

    m_trayTip = QStringLiteral("2003");
    m_iconName = QStringLiteral("NADICON");
    if (!m_options.trayAvailable)
        return;
    // Notifications go through the tray icon (the desktop's notification
    // service where there is one).
    notify = [this](const QString& title, const QString& text) {
        if (!m_tray)
            return;
        m_newsBalloonShown = false;
        m_tray->showMessage(title, text, QSystemTrayIcon::Information, 15000);
    };
    m_tray = new QSystemTrayIcon(QIcon(QStringLiteral(":/NADICON")), this);
    m_tray->setToolTip(m_trayTip);
    m_tray->setContextMenu(m_trayMenu);
    // A click on the news balloon opens the Help page with the newsletter.
    connect(m_tray, &QSystemTrayIcon::messageClicked, this, [this] {
        if (!m_newsBalloonShown)
            return;
        m_newsBalloonShown = false;
        m_pages->setCurrentIndex(kHelpPage);
        Details1Click();
    });
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            trayClicked(false);
        else if (reason == QSystemTrayIcon::DoubleClick)
            trayClicked(true);
    });
    m_tray->show();
}

void TForm1::trayClicked(bool doubleClick)
{
    if (m_startup.stopping())
        return;
    if (m_deskClock && m_deskClock->isMinimized())
        m_deskClock->showNormal();
    if (doubleClick != m_startup.settings().oneClick)
        Details1Click();
}

void TForm1::Details1Click()
{
    if (m_startup.stopping())
        return;
    m_hidden = false;
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void TForm1::About1Click()
{
    m_timer1->stop();
    m_startup.prepareExit();
    if (m_utilities)
        m_utilities->endSession();
    if (m_tray)
        m_tray->hide();
    QApplication::exit(0);
}

void TForm1::Close1Click()
{
    QMessageBox box(this);
    box.setWindowTitle(QStringLiteral("About ") + QLatin1StringView(orvane::kProgramName));
    box.setIconPixmap(QIcon(QStringLiteral(":/NADICON")).pixmap(32, 32));
    box.setText(QString::fromLatin1(orvane::kProgramName) + QLatin1Char('\n') + QLatin1StringView(orvane::kVersionText));
    box.exec();
}

void TForm1::hideByClose()
{
    m_hidden = true;
    if (m_options.trayAvailable)
        hide();
    else
        showMinimized(); // without a tray a hidden window could not be reached again
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (m_startup.stopping()) {
        event->accept();
        return;
    }
    event->ignore();
    hideByClose();
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (event->key() == Qt::Key_Escape && !shift) {
        hideByClose();
        return;
    }
    if (shift && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F1)) {
        takeSnapshot(event->key() == Qt::Key_F1);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

QString TForm1::headerClockText() const
{
    return m_headerClock->text();
}

QString TForm1::trayToolTip() const
{
    return m_trayTip;
}

void TForm1::DateTimePicker1Change(SunLineModifier modifier)
{
    if (m_startup.stopping() || !m_day)
        return;
    const QDateTime now = m_clock.now();
    m_panel = m_day->refresh(now, modifier);
    ++m_refreshCount;
    if (m_panel.pictureMissing) {
        if (const auto code = m_startup.FileError(m_panel.picturePath))
            stopWith(*code);
        return;
    }
    if (m_panel.pictureReloaded)
        m_calendar->setPicture(QImage(m_panel.picturePath));

    const bool use24h = m_startup.settings().clock24Hour;
    astro::CalendarPhaseRows rows{};
    if (m_sky && m_sky->available())
        rows = astro::MoonPhaseDisplayA(m_sky->phaseSource(use24h), m_panel.selected.month, m_panel.selected.year,
                                        use24h);
    // "Next Two Months": the small grid's month and the one after it.
    const int afterNext = m_panel.nextMonth == 12 ? 1 : m_panel.nextMonth + 1;
    const int secondYear = m_panel.nextMonth == 12 ? m_panel.nextYear + 1 : m_panel.nextYear;
    const bool sundayFirst = m_startup.settings().sundayMonday;
    const calendar::MonthGrid second = calendar::FillMiniGrid(afterNext, qMin(secondYear, calendar::kLastYear), sundayFirst);
    m_calendar->showPanel(m_panel, rows, second, calendar::MiniGridTitle(afterNext, secondYear));
    m_mini->showPanel(m_panel);
    m_eventsPage->refresh();
    m_editorPage->refresh();
    m_onThisDay->showDate(m_panel.selected);
    m_reports->showDate(m_panel.selected);
    m_moonPage->showMonth(m_panel.selected.month, m_panel.selected.year);
    if (!m_sampleShown) {
        m_prefs->showSampleGrid(m_panel.grid, m_panel.headers);
        m_sampleShown = true;
    }
    // With "Show Quotations" a return to today shows the quotation of the day.
    const Settings& s = m_startup.settings();
    if (s.showQuotes && !m_day->pickedFromGrid() && m_panel.selected == civilOf(now.date())) {
        const personal::Quote q = m_startup.quotes().current();
        if (!q.quotation.isEmpty())
            m_calendar->showQuotation(q.author, personal::HeaderQuotation(q));
    }
}

void TForm1::showDateOnCalendar(const platform::CivilDate& date)
{
    m_pages->setCurrentIndex(0);
    selectDate(date);
}

void TForm1::selectDate(const platform::CivilDate& date)
{
    m_day->setDate(date);
    DateTimePicker1Change(heldModifier());
}

void TForm1::RightButtonCal()
{
    m_day->returnToToday(civilOf(m_clock.now().date()));
    DateTimePicker1Change();
}

void TForm1::LeftButtonCal(int cellNumber)
{
    if (m_day->clickCell(m_panel.grid, cellNumber))
        DateTimePicker1Change(heldModifier());
}

void TForm1::BitBtnApplyClick()
{
    m_fullRefresh = true;
    const Settings& s = m_startup.settings();
    const SettingsSaveResult saved = saveSettings(m_startup.programFolder(), s);
    if (platform::Autostart* autostart = m_startup.services().autostart) {
        if (s.runAtStartup)
            autostart->registerProgram(m_startup.programPath());
        else
            autostart->unregister();
    }
    QStringList failed;
    for (const FileProblem& p : saved.failures)
        failed << QDir::toNativeSeparators(p.path) + QStringLiteral(": ") + p.reason;
    if (!failed.isEmpty())
        showProblem(QStringLiteral("These settings files could not be saved:\r") + failed.join(QLatin1Char('\r')));
}

QString TForm1::takeSnapshot(bool jpeg)
{
    const QDateTime now = m_clock.now();
    const QString name = QStringLiteral("OVSNAP_") + now.toString(QStringLiteral("ddMMyy_HHmmss")) +
                         (jpeg ? QStringLiteral(".JPG") : QStringLiteral(".BMP"));
    const QString folder = platform::resolvePath(m_startup.programFolder(), QStringLiteral("Snapshots"));
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    const QImage picture = grab().toImage();
    QImageWriter writer(path, jpeg ? "jpeg" : "bmp");
    if (jpeg)
        writer.setQuality(100);
    if (picture.isNull() || !writer.write(picture)) {
        showProblem(QStringLiteral("The snapshot could not be saved:\r") + QDir::toNativeSeparators(path));
        return {};
    }
    const QString text = (jpeg ? QStringLiteral("Snapshot successfully taken in JPEG format!")
                               : QStringLiteral("Snapshot successfully taken in BITMAP format!")) +
                         QStringLiteral("\r\rImage can be found at the following location: \r") +
                         QDir::toNativeSeparators(m_startup.programFolder()) + QStringLiteral("Snapshots") +
                         QDir::separator() + name + QStringLiteral("\r\r") +
                         QStringLiteral("Click the OK button below to view the snapshot.");
    if (platform::MessageBoxService* boxes = m_startup.services().boxes) {
        if (boxes->show({platform::MessageKind::OkCancel, kTitle, text}) == platform::MessageAnswer::Ok)
            m_desktop.urls.openFile(path);
    }
    return path;
}

void TForm1::remindTodaysEvents(const QDate& today)
{
    m_lastReminder = today;
    // Today's events come from a copy of the book set to today's year, so the
    // calendar's selected year is left alone.
    events::EventBook book = m_startup.book();
    if (book.displayYear() != today.year()) {
        book.setDisplayYear(today.year());
        book.RunOccurrences();
    }
    const auto reminder = ReminderFor(today, EventsOfDay(book.occurrences(), today.month(), today.day()));
    if (reminder && notify)
        notify(reminder->title, reminder->text);
}

void TForm1::play(const QString& programPath)
{
    if (programPath.isEmpty())
        return;
    if (platform::SoundPlayer* sounds = m_startup.services().sounds)
        sounds->play(QFileInfo(programPath).isAbsolute() ? programPath
                                                         : platform::resolvePath(m_startup.programFolder(),
                                                                                 programPath));
}

void TForm1::AppException(const QString& what)
{
    if (m_startup.stopping())
        return;
    if (m_timer1)
        m_timer1->stop();
    stopWith(m_startup.stop(what.isEmpty() ? QStringLiteral("An unexpected error occurred.") : what, 1));
}

void TForm1::stopWith(int code)
{
    m_stopCode = code;
    if (m_timer1)
        m_timer1->stop();
    if (m_tray)
        m_tray->hide();
    QApplication::exit(code);
}

void TForm1::showProblem(const QString& text)
{
    if (platform::MessageBoxService* boxes = m_startup.services().boxes)
        boxes->show({platform::MessageKind::Warning, kTitle, text});
}

void TForm1::checkAlarm(const std::optional<QDateTime>& previousTick, const QDateTime& now)
{
    Settings& s = m_startup.settings();
    const std::optional<platform::DateTimeParts> previous =
        previousTick ? std::optional(partsOf(*previousTick)) : std::nullopt;
    const events::AlarmCheck check = events::CheckAlarm(events::AlarmClockOf(s), previous, partsOf(now));
    if (check.ring == events::AlarmRing::None)
        return;
    if (check.disarm) {
        s.alarmOn = false;
        m_prefs->showAlarmDisarmed();
    }
    switch (s.alarmSound) {
    case 0: play(QStringLiteral("Sounds\\NOTIFY.WAV")); break;
    case 1: play(QStringLiteral("Sounds\\DRUM.WAV")); break;
    case 2: play(s.alarmPath); break;
    default: break;
    }
    // Raised so that the note is not hidden behind other windows.
    Details1Click();
    platform::MessageBoxService* boxes = m_startup.services().boxes;
    if (!boxes)
        return;
    m_inAlarm = true;
    if (check.ring == events::AlarmRing::Note) {
        boxes->show({platform::MessageKind::Information, kTitle, check.note});
    } else {
        const int answer = boxes->choose({platform::MessageKind::Information, kTitle, check.note},
                                         {QStringLiteral("Cancel"), QStringLiteral("Snooze 5"),
                                          QStringLiteral("Snooze 10")});
        const events::SnoozeAnswer a = answer == 0   ? events::SnoozeAnswer::Cancel
                                       : answer == 1 ? events::SnoozeAnswer::Snooze5
                                       : answer == 2 ? events::SnoozeAnswer::Snooze10
                                                     : events::SnoozeAnswer::Closed;
        if (const auto t = events::SnoozeTime({s.alarmHours, s.alarmMinutes, s.alarmSeconds}, a)) {
            s.alarmHours = t->hours;
            s.alarmMinutes = t->minutes;
            s.alarmSeconds = t->seconds;
            m_prefs->setAlarmTime(t->hours, t->minutes, t->seconds);
        }
    }
    m_inAlarm = false;
}

void TForm1::Timer1Timer()
{
    if (m_startup.stopping() || m_inAlarm)
        return;
    QDateTime now = m_clock.now();
    const TickPlan plan = PlanTick(m_previousTick, now, m_fullRefresh);
    const platform::CivilDate today = civilOf(now.date());

    // A jump of the clock or a new day shows today again.
    if (plan.clockJump || plan.dateChanged) {
        now = m_clock.now();
        RightButtonCal();
    }

    const Settings& s = m_startup.settings();
    TickSettings ts;
    ts.use24h = s.clock24Hour;
    ts.realTimeAstronomy = s.realTimeAstronomy;
    ts.nightDayIcon = s.nightDayIcon;
    ts.twilight = astro::TwilightTypeFromSetting(s.twilightType);
    ts.systemName = m_systemName;
    // The screen saver is held off by this program alone (its own inhibition),
    // so the icon family follows the program's own switch.
    ts.screenSaverAllowed = !m_utilities || m_utilities->screenSaverAllowed();
    // The day's sun changes with the date only: once a minute is enough.
    if (m_sky && m_sky->available() && (plan.secondZero || plan.fullRefresh || !m_tickSun))
        m_tickSun = TickSunOf(*m_sky, today, ts);
    const TickMomentTexts texts = TickTextsAt(now, ts, m_sky.get(), m_desktop.probes, m_tickSun ? &*m_tickSun : nullptr);

    // Home daylight saving and the leap year, every tick.
    m_calendar->setDaylightSaving(m_sky && m_sky->dstAt(today, now.time().hour()));
    m_calendar->setLeapYear(calendar::LeapYear(today.year));
    m_calendar->setDateLine(texts.dateTime.calendarDate);
    m_mini->setDateLine(texts.dateTime.calendarDate);

    if (s.realTimeAstronomy || plan.secondZero || plan.fullRefresh)
        m_headerClock->setText(texts.headerClock);
    m_statusLine->setText(texts.dateTime.statusLine);

    if (plan.chime)
        play(ChimeSound(s.chime, s.chimePath));
    if (plan.newsDue && m_news)
        m_news->checkAutomatically(s.autoDetectNews);

    // World clocks at the minute; their files again on a new day.
    if (plan.dateChanged)
        m_world->UpdateWorldLocations();
    else if (plan.secondZero || plan.fullRefresh)
        m_world->UpdateWorldClocks();
    m_sundial->showClock(texts.dateTime.longText);
    // The day/night map: never while the window is hidden.
    const bool sundialShowing = m_pages->currentIndex() == kSundialPage;
    if (isVisible() && !s.disableSundial &&
        (plan.fullRefresh || (sundialShowing && now.time().second() == 30) ||
         m_sundial->map()->recomputeRequested()))
        m_sundial->UpdateDayNightMap(now);

    // The countdown to the next sun event moves on every minute.
    if (plan.secondZero && !plan.fullRefresh && m_panel.sunLineKind == SunLineKind::Countdown)
        DateTimePicker1Change();
    if (m_about && (plan.secondZero || plan.fullRefresh))
        m_about->setSystemLine(texts.systemLine);
    // The sun line belongs to the tick unless the date refresh wrote its own.
    if ((plan.secondZero || plan.fullRefresh) && m_panel.sunLineKind == SunLineKind::Tick) {
        m_calendar->setSunLine(texts.sunLine);
        m_mini->setSunLine(texts.sunLine);
    }
    // The model gates its own lines: once a minute, every second with
    // Real-Time Astronomy.
    if (m_astronomy) {
        m_astronomy->refresh(partsOf(now), plan.fullRefresh, m_pages->currentIndex() == kAstronomyPage);
        if (m_pages->currentIndex() == kAstronomyPage || plan.fullRefresh)
            m_astroView->showLines();
    }
    if (m_astronomy && (plan.secondZero || plan.fullRefresh)) {
        if (m_moonPictures && (plan.fullRefresh || m_astronomy->moonPictureDue())) {
            const astro::MoonPictureInputs& moon = m_astronomy->moonPicture();
            m_calendar->setMoonPicture(
                astro::UpdateMoonImage(*m_moonPictures, moon.waxing, moon.tiltDeg, moon.percent));
        }
    }

    if (texts.iconName != m_iconName) {
        m_iconName = texts.iconName;
        if (m_tray)
            m_tray->setIcon(QIcon(QStringLiteral(":/") + m_iconName));
    }
    if (windowTitle() != m_trayTip) {
        m_trayTip = windowTitle();
        if (m_tray)
            m_tray->setToolTip(m_trayTip);
    }
    if (s.remindEvents && ReminderDue(m_lastReminder, now.date()))
        remindTodaysEvents(now.date());
    m_fullRefresh = false;
    const std::optional<QDateTime> previous = m_previousTick;
    m_previousTick = now;
    checkAlarm(previous, now);
    if (m_mini->compact() && !texts.compactCaption.isEmpty())
        setWindowTitle(texts.compactCaption);
}

} // namespace app
