#include "app/ui/main_window.h"

#include "app/app_context.h"
#include "app/resources/app_resources.h"
#include "app/file_operations.h"
#include "app/news_check.h"
#include "app/ui/help_buttons.h"
#include "app/ui/tray_icon.h"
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
#include "events/ui/scheme_chooser.h"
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
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/system_probes.h"
#include "platform/url_opener.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/sound_player.h"
#include "platform/system_info.h"
#include "version.h"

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
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

namespace {
constexpr int kTimer1IntervalMs = 1000;
constexpr int kMiniViewClientHeight = 288;
const QString kTitle = QString::fromLatin1(kProgramTitle);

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
    static const QStringList names = [] {
        QStringList list;
        for (const char* name : kPageNames)
            list << QString::fromLatin1(name);
        return list;
    }();
    return names;
}

// The pages in page-index order, each with the factory that makes it.
const TForm1::PageEntry* TForm1::pageTable()
{
    static constexpr PageEntry kTable[kPageCount] = {
        {kCalendarPage, &TForm1::makeCalendarPage},
        {kMoonPhasesPage, &TForm1::makeMoonPhasesPage},
        {kEventsPage, &TForm1::makeEventsPage},
        {kAstronomyPage, &TForm1::makeAstronomyView},
        {kOnThisDayPage, &TForm1::makeOnThisDayPage},
        {kLocationPage, &TForm1::makeLocationPage},
        {kSundialPage, &TForm1::makeSundialPage},
        {kClocksPage, &TForm1::makeClocksPage},
        {kConversionsPage, &TForm1::makeConversionsPage},
        {kReportsPage, &TForm1::makeReportsPage},
        {kEventEditorPage, &TForm1::makeEventEditorPage},
        {kContactsPage, &TForm1::makeContactsPage},
        {kMiniViewPage, &TForm1::makeMiniViewPage},
        {kPreferencesPage, &TForm1::makePreferencesPage},
        {kImageCatalogPage, &TForm1::makeImageCatalogPage},
        {kHelpPage, &TForm1::makeHelpPage},
        {kAboutPage, &TForm1::makeAboutPage},
    };
    static_assert([] {
        for (int i = 0; i < kPageCount; ++i)
            if (kTable[i].index != i)
                return false;
        return true;
    }(), "the page table is in page-index order");
    return kTable;
}

TForm1::TForm1(AppContext& context, Startup& startup, const platform::Clock& clock, const platform::Desktop& desktop,
               WindowOptions options, QWidget* parent)
    : QMainWindow(parent), m_ctx(context), m_startup(startup), m_clock(clock), m_desktop(desktop), m_options(options),
      m_systemName(platform::SystemName()), m_ticks(clock, context, m_desktop.probes, m_systemName)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(kTitle);
    setWindowIcon(applicationIcon());
    // The program's own font, "OV Fixed Font 8", for this run: loaded from
    // the program folder instead of installed into the system, so no restart
    // is needed.
    m_fontFamilies = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(
        platform::resolvePath(m_ctx.programFolder(), QStringLiteral("OV5FONT.FON"))));
    const Settings& s = m_ctx.settings();
    makeAstronomyPage();
    m_moonPictures = astro::ReadMoonPictures(m_ctx.programFolder()).pictures;
    m_ctx.diary().ReadDiary();
    DayPanelSources sources{m_ctx.programFolder(), &m_ctx.library(), homeSkyOrNull(), &m_ctx.book()};
    m_day = std::make_unique<SelectedDate>(sources, DayPanelSettingsOf(s, m_startup.monthPictureSet()));
    m_ring = std::make_unique<AppearanceRing>(s.appearanceSlots, m_startup.appearanceSchemesMissing());

    // The print engine, its saved page setup and its preview window.
    m_printers = std::make_unique<print::QtPrintSystem>();
    m_printer = std::make_unique<print::TPreviewPrinter>(*m_printers);
    if (m_startup.services().registry && m_startup.services().boxes)
        print::ApplySavedPageSetup(*m_printer, *m_startup.services().registry, *m_startup.services().boxes);
    if (m_startup.services().boxes)
        print::AttachPreviewWindow(*m_printer, *m_printers, *m_startup.services().boxes, this,
                                  m_startup.services().fileDialogs, m_startup.services().textDialogs);
    m_phasePictures = print::ReadPhaseMarkPictures(m_ctx.programFolder());

    // The shell services: file operations, the news check, the desktop utilities.
    if (platform::MessageBoxService* boxes = m_startup.services().boxes) {
        m_fileOperations = std::make_unique<FileOperations>(m_ctx.programFolder(), m_ctx.settings(), *boxes,
                                                            platform::userBackupFolder());
        m_fileOperations->probes = &m_desktop.probes;
        m_news = std::make_unique<NewsCheck>(m_ctx.programFolder(), *boxes, NewsAddressesOf(m_ctx.programFolder()));
        m_utilities = std::make_unique<tools::DesktopUtilities>(m_ctx.settings().tools, *boxes, m_desktop,
                                                                m_ctx.programFolder(), m_ctx.programPath(),
                                                                m_options.trayAvailable);
        m_utilities->firstRunWithLogOnStart = [this] {
            const ShellSettings& shell = m_ctx.settings().shell;
            return shell.timesOvUsed == 1 && shell.runAtStartup;
        };
        m_utilities->shortcuts = m_startup.services().shortcuts;
        m_utilities->autostart = m_startup.services().autostart;
    }

    // The eight world places the Location, Clocks and Sundial pages show.
    m_world = std::make_unique<worldtime::WorldState>(m_ctx.programFolder(), m_clock, &m_ctx.library());
    m_world->setKeys({s.worldtime.locationCode, s.worldtime.continent, s.worldtime.memLocation, s.worldtime.memContinent});
    m_world->setSettings(worldClockSettings());

    buildPages();
    buildTray();
    connectDesktopIcons();
    m_ring->start(m_ctx.programFolder(), m_calendar->font().family(), LiveColours{0x000000, 0xFFFFFF, 0x800000,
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

QDateTime TForm1::actionMoment() const
{
    return m_clock.now();
}

const astro::HomeSky* TForm1::homeSkyOrNull() const
{
    return m_ctx.home() ? &m_ctx.sky() : nullptr;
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
    const PageEntry* table = pageTable();
    for (int i = 0; i < kPageCount; ++i)
        m_pages->addTab((this->*table[i].make)(), PageNames()[i]);
    layout->addWidget(m_pages, 1);

    m_statusLine = new QLabel(central);
    m_statusLine->setObjectName(QStringLiteral("statusLine"));
    layout->addWidget(m_statusLine);
    setCentralWidget(central);

    connectPages();
    connect(m_pages, &QTabWidget::currentChanged, this, &TForm1::showPage);
    const int start = m_ctx.settings().window.pageIndex;
    m_pages->setCurrentIndex(start >= 0 && start < kPageCount ? start : 0);
    showPage(m_pages->currentIndex());
}

QWidget* TForm1::makeCalendarPage()
{
    m_calendar = new CalendarPage(m_pages);
    m_calendar->setProgramFolder(m_ctx.programFolder());
    m_calendar->setDiary(&m_ctx.diary());
    m_calendar->setSidePanel(int(m_ctx.settings().calendar.miniCalendar));
    return m_calendar;
}

QWidget* TForm1::makeMoonPhasesPage()
{
    m_moonPage = new astro::MoonPhasesPage(m_ctx.programFolder(), m_startup.services().boxes, m_pages);
    m_moonPage->setPicture(QImage(m_ctx.settings().astro.moonPhaseImage));
    m_moonPage->fileDialogs = m_startup.services().fileDialogs;
    return m_moonPage;
}

QWidget* TForm1::makeEventsPage()
{
    m_eventsPage = new events::EventsPage(m_ctx.book(), m_ctx.settings().events, m_pages);
    m_eventsPage->setPicture(QImage(m_ctx.settings().events.eventsImage));
    return m_eventsPage;
}

QWidget* TForm1::makeAstronomyView()
{
    m_astroView = new astro::AstronomyView(*m_astronomy, m_startup.services().boxes, m_pages);
    m_astroView->setPicture(QImage(m_ctx.settings().astro.astronomyImage));
    m_astroView->setRealTime(m_ctx.settings().astro.realTime);
    m_astroView->setWebAddresses(QUrl(personal::WebAddress(m_ctx.programFolder(), QStringLiteral("Sky"))),
                                 QUrl(personal::WebAddress(m_ctx.programFolder(), QStringLiteral("Nasa"))));
    m_astroView->urls = &m_desktop.urls;
    m_astroView->fileDialogs = m_startup.services().fileDialogs;
    return m_astroView;
}

QWidget* TForm1::makeOnThisDayPage()
{
    m_onThisDay = new personal::OnThisDayPage(m_ctx.programFolder(), *m_startup.services().boxes, m_pages);
    m_onThisDay->urls = &m_desktop.urls;
    return m_onThisDay;
}

QWidget* TForm1::makeLocationPage()
{
    m_location = new worldtime::LocationPage(*m_world, *m_startup.services().boxes, m_pages);
    m_location->setSystemUtcOffsetHours(m_ctx.systemUtcOffsetHours());
    m_location->processes = &m_desktop.processes;
    return m_location;
}

QWidget* TForm1::makeSundialPage()
{
    m_sundial = new astro::SundialPage(m_ctx.programFolder(), m_pages);
    m_sundial->setEnlarged(m_ctx.settings().astro.bigSundial);
    m_sundial->map()->setDayNightEnabled(!m_ctx.settings().astro.disableSundial);
    m_sundial->map()->setSamplerSource([this](const QDateTime& now) -> worldtime::SunUpSampler {
        const astro::HomeSky& sky = m_ctx.sky();
        if (!sky.available())
            return {};
        const platform::CivilDate date = CivilDateOf(now.date());
        const QTime t = now.time();
        const std::optional<double> jd = sky.julianDate(date, t.hour(), t.minute(), t.second());
        if (!jd)
            return {};
        return worldtime::LibrarySunSampler(m_ctx.library(), *jd, sky.home().utcOffsetHours(),
                                            sky.dstAt(date, t.hour()));
    });
    return m_sundial;
}

QWidget* TForm1::makeClocksPage()
{
    m_clockFaces = new worldtime::ClockFacesPage(*m_world, m_pages);
    return m_clockFaces;
}

QWidget* TForm1::makeConversionsPage()
{
    auto* conversions = new tools::ConversionsPage(m_ctx.programFolder(), m_startup.services().boxes, m_pages);
    connect(conversions, &tools::ConversionsPage::helpRequested, this,
            [this](const QString&) { m_pages->setCurrentIndex(kHelpPage); });
    connect(conversions, &tools::ConversionsPage::printRequested, this, [this] { takeSnapshot(false); });
    conversions->urls = &m_desktop.urls;
    conversions->processes = &m_desktop.processes;
    return conversions;
}

QWidget* TForm1::makeReportsPage()
{
    Settings& s = m_ctx.settings();
    m_reports = new print::ReportsPage(s.print, {&s.calendar, &s.worldtime, &s.astro}, m_ctx.programFolder(), *m_printer,
                                       *m_startup.services().boxes, m_clock, m_pages);
    return m_reports;
}

QWidget* TForm1::makeEventEditorPage()
{
    m_editorPage = new events::EventEditorPage(m_ctx.book(), m_ctx.settings().events, m_ctx.programFolder(),
                                               m_startup.services().boxes, m_clock, m_pages);
    m_editorPage->fileDialogs = m_startup.services().fileDialogs;
    m_editorPage->schemeChooser()->textDialogs = m_startup.services().textDialogs;
    return m_editorPage;
}

QWidget* TForm1::makeContactsPage()
{
    m_contactsPage = new personal::ContactsPage(m_ctx.contacts(), *m_startup.services().boxes,
                                                m_ctx.programFolder(), m_pages);
    m_contactsPage->urls = &m_desktop.urls;
    return m_contactsPage;
}

QWidget* TForm1::makeMiniViewPage()
{
    m_mini = new MiniViewPage(m_pages);
    return m_mini;
}

QWidget* TForm1::makePreferencesPage()
{
    m_prefs = new PreferencesPage(m_ctx.settings(), *m_ring, m_ctx.programFolder(), m_startup.services().sounds,
                                  m_pages);
    m_prefs->fileDialogs = m_startup.services().fileDialogs;
    m_prefs->textDialogs = m_startup.services().textDialogs;
    return m_prefs;
}

QWidget* TForm1::makeImageCatalogPage()
{
    m_catalog = new ImageCatalogPage(m_ctx.settings(), m_ctx.programFolder(), m_pages);
    m_catalog->boxes = m_startup.services().boxes;
    return m_catalog;
}

QWidget* TForm1::makeHelpPage()
{
    m_help = new HelpPage(m_ctx.programFolder(), m_pages);
    m_help->boxes = m_startup.services().boxes;
    m_help->urls = &m_desktop.urls;
    m_help->setBackupLabel(LastBackupText(platform::userBackupFolder() + QStringLiteral("/DATA.INI")));
    addPersonalTools();
    addSupportButtons();
    return m_help;
}

QWidget* TForm1::makeAboutPage()
{
    m_about = new AboutPage(m_ctx.programFolder(), m_systemName, platform::Processor(), m_pages);
    return m_about;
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
        m_ctx.settings().calendar.miniCalendar = calendar::MiniCalendar(choice);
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
            [this](int filter) { m_ctx.settings().personal.favouriteContact = personal::ContactFilter(filter); });
    connect(m_contactsPage, &personal::ContactsPage::applicationTitleChanged, this,
            [this](const QString& title) { setWindowTitle(title); });
    connect(m_contactsPage, &personal::ContactsPage::problem, this, &TForm1::showProblem);
    m_contactsPage->start(personal::favouriteContactFilter(m_ctx.settings().personal.favouriteContact));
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
        m_ticks.requestFullRefresh();
        Timer1Timer();
    });

    connectPreferences();
}

void TForm1::addPersonalTools()
{
    platform::MessageBoxService& boxes = *m_startup.services().boxes;
    // "Handy Tips": the tips window, made on the first press.
    auto* tips = new QPushButton(QStringLiteral("Handy Tips"), m_help);
    tips->setObjectName(QStringLiteral("HandyTips"));
    connect(tips, &QPushButton::clicked, this, [this] {
        if (!m_tips)
            m_tips = new personal::TipsWindow(m_ctx.programFolder(), nullptr, this);
        m_tips->show();
        m_tips->raise();
    });
    m_help->addPersonalTool(tips);
    auto* horoscope = new personal::HoroscopePanel(m_ctx.programFolder(), boxes, m_help);
    horoscope->setSign(m_ctx.settings().personal.starsign);
    horoscope->urls = &m_desktop.urls;
    connect(horoscope, &personal::HoroscopePanel::signChosen, this,
            [this](int sign) { m_ctx.settings().personal.starsign = sign; });
    m_help->addPersonalTool(horoscope);

    // The quotation editor, a small window of its own shown by "Q".
    m_quoteEditor = new personal::QuotationEditor(m_ctx.quotes(), boxes, nullptr, this);
    m_quoteEditor->textDialogs = m_startup.services().textDialogs;
    m_quoteEditor->setWindowFlag(Qt::Tool);
    m_quoteEditor->setWindowTitle(QStringLiteral("Quotations"));
    connect(m_quoteEditor, &personal::QuotationEditor::headerQuotationChanged, this,
            [this](const QString& quotation, const QString& author) {
                if (m_ctx.settings().personal.showQuotes)
                    m_calendar->showQuotation(author, quotation);
            });
    m_quoteEditor->start();
}

worldtime::WorldClockSettings TForm1::worldClockSettings() const
{
    const Settings& s = m_ctx.settings();
    worldtime::WorldClockSettings w;
    w.use24h = s.worldtime.clock24Hour;
    w.distanceType = int(s.astro.distanceUnit);
    w.twilight = s.astro.twilightShown();
    w.dstMode = int(s.worldtime.daylight);
    return w;
}

void TForm1::connectWorldPages()
{
    Settings& s = m_ctx.settings();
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
        m_ctx.settings().astro.bigSundial = on;
        m_prefs->loadFromSettings();
    });
    connect(m_world.get(), &worldtime::WorldState::refreshed, this,
            [this] { m_sundial->showPlaces(m_world->views(), m_world->selected()); });
    connect(m_world.get(), &worldtime::WorldState::homeChanged, this, &TForm1::homeChanged);
    connect(m_location, &worldtime::LocationPage::placeChosen, this, [this](int) { DateTimePicker1Change(); });

    connect(m_moonPage, &astro::MoonPhasesPage::dateChosen, this, &TForm1::showDateOnCalendar);
    connect(m_moonPage, &astro::MoonPhasesPage::pictureChosen, this,
            [this](const QString& path) { m_ctx.settings().astro.moonPhaseImage = path; });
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
    m_moonPage->setPhaseSource(m_ctx.sky().phaseSource(s.worldtime.clock24Hour), s.worldtime.clock24Hour);
    m_world->UpdateWorldLocations();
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
    m_ticks.homeChanged();
    m_world->UpdateWorldLocations();
    m_ticks.requestFullRefresh();
    DateTimePicker1Change();
    Timer1Timer();
}

void TForm1::updateReportSources()
{
    print::ReportSources sources;
    sources.programFolder = m_ctx.programFolder();
    const Settings& s = m_ctx.settings();
    sources.preferences = {&s.calendar, &s.worldtime, &s.astro};
    sources.sky = homeSkyOrNull();
    sources.book = &m_ctx.book();
    const events::SchemeList schemes = events::SchemeListOf(m_ctx.settings().events);
    sources.schemeName = schemes.names[static_cast<std::size_t>(schemes.chosen - 1)];
    sources.diary = &m_ctx.diary();
    sources.phasePictures = m_phasePictures;
    m_reports->setSources(sources);
}

void TForm1::addSupportButtons()
{
    if (!m_fileOperations || !m_news)
        return;
    m_support = new HelpSupportButtons(*m_fileOperations, *m_news, m_ctx.settings(),
                                       *m_startup.services().boxes, m_startup.services().registry,
                                       m_ctx.programFolder(), [this] { return actionMoment(); }, m_help);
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
        if (m_tray)
            m_tray->showNews(title, text);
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
        services.programFolder = m_ctx.programFolder();
        services.clock = &m_clock;
        services.use24Hour = [this] { return m_ctx.settings().worldtime.clock24Hour; };
        services.messages = m_startup.services().boxes;
        services.colours = m_startup.services().textDialogs;
        // A window of its own (no parent), so it stays when the main window hides.
        m_deskClock = std::make_unique<tools::TForm6>(services);
    }
    return m_deskClock.get();
}

void TForm1::openDeskClockAtStart()
{
    if (m_ctx.settings().tools.deskClockOpened)
        deskClock()->OpenCompact();
}

void TForm1::QuoteButClick()
{
    Settings& s = m_ctx.settings();
    const bool show = !m_quoteEditor->isVisible();
    m_quoteEditor->setVisible(show);
    s.personal.hideQuoteEditor = !show;
    m_prefs->loadFromSettings();
}

void TForm1::makeAstronomyPage()
{
    const Settings& s = m_ctx.settings();
    astro::AstronomySettings as;
    as.use24h = s.worldtime.clock24Hour;
    as.distanceUnit = s.astro.distanceShown();
    as.twilight = s.astro.twilightShown();
    as.realTime = s.astro.realTime;
    // The Astronomy page's view keeps a reference to the model: it is made
    // once and given new settings after that.
    if (m_astronomy)
        m_astronomy->setSettings(as);
    else
        m_astronomy = std::make_unique<astro::AstronomyPage>(m_ctx.sky(), as);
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
        m_sundial->SundialTabSheetShow(actionMoment());
    else if (index == kAstronomyPage && m_astronomy) {
        m_astronomy->refresh(DateTimePartsOf(actionMoment()), true, true);
        m_astroView->showLines();
    }
    if (m_ctx.settings().window.autoCentre) {
        if (const QScreen* screen = this->screen()) {
            const QRect area = screen->availableGeometry();
            move(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2);
        }
    }
}

void TForm1::buildTray()
{
    m_tray = new TrayIcon(m_utilities.get(), m_options.trayAvailable, this);
    m_utilitiesMenu = m_tray->utilitiesMenu();
    connect(m_tray, &TrayIcon::showRequested, this, &TForm1::Details1Click);
    connect(m_tray, &TrayIcon::aboutRequested, this, &TForm1::Close1Click);
    connect(m_tray, &TrayIcon::exitRequested, this, &TForm1::About1Click);
    connect(m_tray, &TrayIcon::clicked, this, &TForm1::trayClicked);
    // A click on the news balloon opens the Help page with the newsletter.
    connect(m_tray, &TrayIcon::newsClicked, this, [this] {
        m_pages->setCurrentIndex(kHelpPage);
        Details1Click();
    });
    // Notifications go through the tray icon (the desktop's notification
    // service where there is one).
    if (m_options.trayAvailable)
        notify = [this](const QString& title, const QString& text) { m_tray->notify(title, text); };
}

QMenu* TForm1::trayMenu() const
{
    return m_tray->menu();
}

void TForm1::trayClicked(bool doubleClick)
{
    if (m_startup.stopping())
        return;
    if (m_deskClock && m_deskClock->isMinimized())
        m_deskClock->showNormal();
    if (doubleClick != m_ctx.settings().window.oneClick)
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
    return m_tray->toolTip();
}

void TForm1::DateTimePicker1Change(SunLineModifier modifier)
{
    refreshSelectedDate(actionMoment(), modifier);
}

void TForm1::refreshSelectedDate(const QDateTime& now, SunLineModifier modifier)
{
    if (m_startup.stopping() || !m_day)
        return;
    m_panel = m_day->refresh(now, modifier);
    ++m_refreshCount;
    if (m_panel.pictureMissing) {
        if (const auto code = m_startup.FileError(m_panel.picturePath))
            stopWith(*code);
        return;
    }
    if (m_panel.pictureReloaded)
        m_calendar->setPicture(QImage(m_panel.picturePath));

    const bool use24h = m_ctx.settings().worldtime.clock24Hour;
    astro::CalendarPhaseRows rows{};
    if (const astro::HomeSky& sky = m_ctx.sky(); sky.available())
        rows = astro::MoonPhaseDisplayA(sky.phaseSource(use24h), m_panel.selected.month, m_panel.selected.year,
                                        use24h);
    // "Next Two Months": the small grid's month and the one after it.
    const int afterNext = m_panel.nextMonth == 12 ? 1 : m_panel.nextMonth + 1;
    const int secondYear = m_panel.nextMonth == 12 ? m_panel.nextYear + 1 : m_panel.nextYear;
    const bool sundayFirst = m_ctx.settings().calendar.weekStartsSunday;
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
    const Settings& s = m_ctx.settings();
    if (s.personal.showQuotes && !m_day->pickedFromGrid() && m_panel.selected == CivilDateOf(now.date())) {
        const personal::Quote q = m_ctx.quotes().current();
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
    returnToToday(actionMoment());
}

void TForm1::returnToToday(const QDateTime& now)
{
    m_day->returnToToday(CivilDateOf(now.date()));
    refreshSelectedDate(now, SunLineModifier::None);
}

void TForm1::LeftButtonCal(int cellNumber)
{
    if (m_day->clickCell(m_panel.grid, cellNumber))
        DateTimePicker1Change(heldModifier());
}

QString TForm1::takeSnapshot(bool jpeg)
{
    const QDateTime now = actionMoment();
    const QString name = QStringLiteral("OVSNAP_") + now.toString(QStringLiteral("ddMMyy_HHmmss")) +
                         (jpeg ? QStringLiteral(".JPG") : QStringLiteral(".BMP"));
    const QString folder = platform::resolvePath(m_ctx.programFolder(), QStringLiteral("Snapshots"));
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
                         QDir::toNativeSeparators(m_ctx.programFolder()) + QStringLiteral("Snapshots") +
                         QDir::separator() + name + QStringLiteral("\r\r") +
                         QStringLiteral("Click the OK button below to view the snapshot.");
    if (platform::MessageBoxService* boxes = m_startup.services().boxes) {
        if (boxes->show({platform::MessageKind::OkCancel, kTitle, text}) == platform::MessageAnswer::Ok)
            m_desktop.urls.openFile(path);
    }
    return path;
}

void TForm1::play(const QString& programPath)
{
    if (programPath.isEmpty())
        return;
    if (platform::SoundPlayer* sounds = m_startup.services().sounds)
        sounds->play(QFileInfo(programPath).isAbsolute() ? programPath
                                                         : platform::resolvePath(m_ctx.programFolder(),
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

} // namespace app
