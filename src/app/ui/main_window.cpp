#include "app/ui/main_window.h"
#include "platform/ui/page_font.h"

#include "platform/image_file.h"

#include "app/app_context.h"
#include "app/resources/app_resources.h"
#include "app/file_operations.h"
#include "app/news_check.h"
#include "app/ui/tray_icon.h"
#include "app/ui/utilities_menu.h"
#include "app/startup.h"
#include "app/ui/accessibility.h"
#include "app/ui/calendar_page.h"
#include "app/ui/keyboard_navigation.h"
#include "app/ui/drive_panel.h"
#include "app/ui/info_pages.h"
#include "app/ui/mini_view_page.h"
#include "app/ui/page_tab_rows.h"
#include "app/ui/month_grid_view.h"
#include "app/ui/preferences_page.h"
#include "app/ui/window_drag.h"
#include "app/astronomy_page.h"
#include "events/reminders.h"
#include "events/subscriptions.h"
#include "events/ui/event_editor_page.h"
#include "events/ui/events_page.h"
#include "events/ui/scheme_chooser.h"
#include "calendar/date_navigation.h"
#include "personal/ui/contacts_page.h"
#include "personal/ui/on_this_day_page.h"
#include "personal/ui/quotation_editor.h"
#include "personal/ui/tips_window.h"
#include "tools/ui/conversions_page.h"
#include "astro/ui/astronomy_view.h"
#include "astro/ui/moon_phases_page.h"
#include "astro/ui/sundial_page.h"
#include "tools/ui/desk_clock.h"
#include "worldtime/ui/clock_faces_page.h"
#include "worldtime/ui/compare_locations.h"
#include "worldtime/ui/location_page.h"
#include "worldtime/ui/world_map_view.h"
#include "worldtime/ui/world_state.h"
#include "print/qt_print_system.h"
#include "print/ui/page_setup_form.h"
#include "print/ui/preview_form.h"
#include "print/ui/reports_page.h"
#include "worldtime/home_sky.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/heap_release.h"
#include "platform/locale_paper.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/sound_player.h"
#include "platform/system_info.h"
#include "platform/window_system.h"
#include "version.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStyle>
#include <QTabBar>
#include <QUrl>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTabWidget>
#include <QThread>
#include <QPixmapCache>
#include <QTimer>
#include <QToolButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace app {

namespace {
constexpr int kTimer1IntervalMs = 1000;
// How long after the last page switch the freed memory is given back.
constexpr int kHeapReleaseDelayMs = 1500;
constexpr int kMiniViewClientHeight = 288;
const QString kTitle = QString::fromLatin1(kProgramTitle);

// The window's menu button. Its menu opens on a plain click, and the style
// draws the menu's arrow inside the button: it asks for room for the arrow
// beside its text (the Mini-View's tab bar gives its corner no more than
// that).
class MenuButton final : public QToolButton {
public:
    using QToolButton::QToolButton;
    [[nodiscard]] QSize sizeHint() const override
    {
        QSize size = QToolButton::sizeHint();
        size.rwidth() += style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, this);
        return size;
    }
};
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

QString HelpTopicOf(int index)
{
    if (index < 0 || index >= kPageCount)
        return QStringLiteral("HDKContents");
    QString name = PageNames()[index];
    name.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
    return QStringLiteral("HDK") + name;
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
    // The window shows the application's icon; a second copy of its eight
    // sizes is made only where the application has none (a test's window).
    if (QApplication::windowIcon().isNull())
        setWindowIcon(applicationIcon());
    // The program's own font, "OV Fixed Font 8", for this run: loaded from
    // the program folder instead of installed into the system, so no restart
    // is needed.
    const platform::BytesRead font =
        platform::readFileBytes(platform::resolvePath(m_ctx.programFolder(), QStringLiteral("OV5FONT.FON")));
    if (font.ok)
        m_fontFamilies = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFontFromData(font.bytes));
    const Settings& s = m_ctx.settings();
    makeAstronomyPage();
    const astro::MoonPicturesRead moonRead = astro::ReadMoonPictures(m_ctx.programFolder());
    m_moonPictures = moonRead.pictures;
    // Without its pictures the Moon is drawn as a plain phase; said once.
    if (!moonRead.pictures)
        showProblem(QStringLiteral("The Moon pictures could not be read:\r") + QDir::toNativeSeparators(moonRead.path)
                    + QStringLiteral("\rThe Moon is shown without its picture."));
    m_ctx.diary().readDiary();
    // The subscribed calendars are read in the background: the window shows
    // at once and their occurrences join it when they are read.
    readSubscriptionsInBackground();
    DayPanelSources sources{m_ctx.programFolder(), &m_ctx.library(), homeSkyOrNull(), &m_ctx.book(),
                            &m_ctx.subscribed()};
    m_day = std::make_unique<SelectedDate>(sources, DayPanelSettingsOf(s, m_startup.monthPictureSet()));
    // The pages are built with today selected: a refresh while they are made
    // shows (and checks the picture of) the month the user will see, never
    // the picker's default date.
    m_day->returnToToday(CivilDateOf(actionMoment().date()));
    m_ring = std::make_unique<AppearanceRing>(s.appearanceSlots, m_startup.appearanceSchemesMissing());

    // The print engine, its saved page setup and its preview window.
    m_printers = std::make_unique<print::QtPrintSystem>();
    m_printer = std::make_unique<print::TPreviewPrinter>(*m_printers);
    // The locale's paper until the page setup's saved defaults say otherwise.
    m_printer->PaperSize = print::PaperNamed(platform::LocalePaperName()).value_or(print::Paper::A4);
    if (m_startup.services().registry && m_startup.services().boxes)
        print::ApplySavedPageSetup(*m_printer, *m_startup.services().registry, *m_startup.services().boxes);
    if (m_startup.services().boxes)
        print::AttachPreviewWindow(*m_printer, *m_printers, *m_startup.services().boxes, this,
                                  m_startup.services().fileDialogs, m_startup.services().textDialogs,
                                  m_startup.services().registry);
    m_phasePictures = print::ReadPhaseMarkPictures(m_ctx.programFolder());

    // The shell services: file operations, the news check, the desktop utilities.
    if (platform::MessageBoxService* boxes = m_startup.services().boxes) {
        m_fileOperations = std::make_unique<FileOperations>(m_ctx.programFolder(), m_ctx.settings(), *boxes,
                                                            platform::userBackupFolder());
        m_fileOperations->probes = &m_desktop.probes;
        m_news = std::make_unique<NewsCheck>(m_ctx.programFolder(), *boxes, m_desktop.network,
                                             NewsAddressesOf(s.shell.newsFile, s.shell.newsletter));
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

    installAccessibility();
    buildPages();
    buildTray();
    // Page switching and Esc for the small windows, whatever has the focus.
    qApp->installEventFilter(new KeyboardNavigation(this, m_pages, m_tabRows));
    connectDesktopIcons();
    connectSubscriptions();
    connectAppointments();
    // A first scheme names the family the page's font resolves to, not an
    // alias the font list cannot show.
    m_ring->start(m_ctx.programFolder(), QFontInfo(m_calendar->font()).family(), LiveColours{0x000000, 0xFFFFFF, 0x800000,
                                                                                        0xFFFFFF});
    m_prefs->showLook();
    applyLook();
    applyWindowFlags();

    m_heapRelease = new QTimer(this);
    m_heapRelease->setSingleShot(true);
    m_heapRelease->setInterval(kHeapReleaseDelayMs);
    connect(m_heapRelease, &QTimer::timeout, this, [] {
        // The style's cached drawings and the icons' pixmaps of the pages
        // left (the Image Catalog's thumbnails among them) go with the rest:
        // the page shown draws its own again when it next repaints.
        QPixmapCache::clear();
        platform::ReleaseFreeHeap();
    });
    m_heapRelease->start(); // after the first showing

    m_timer1 = new QTimer(this);
    m_timer1->setInterval(kTimer1IntervalMs);
    connect(m_timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    RightButtonCal();
    rememberSettingsOnDisk();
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

const worldtime::HomeSky* TForm1::homeSkyOrNull() const
{
    return m_ctx.home() ? &m_ctx.sky() : nullptr;
}

void TForm1::buildPages()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    m_pages = new QTabWidget(central);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // The narrow Mini-View window shows one scrolling row of tabs.
    m_pages->setUsesScrollButtons(true);
    // The Calendar page is the first shown; the Mini-View and Preferences
    // pages take part in every tick and settings change. The other pages
    // stand in a placeholder until they are first shown or needed, so a
    // window left on the Calendar holds none of their widgets.
    const PageEntry* table = pageTable();
    for (int i = 0; i < kPageCount; ++i) {
        if (i == kCalendarPage || i == kMiniViewPage || i == kPreferencesPage) {
            m_made[i] = (this->*table[i].make)();
            m_pages->addTab(m_made[i], PageNames()[i]);
        } else {
            auto* placeholder = new QWidget(m_pages);
            placeholder->setObjectName(QStringLiteral("placeholder") + QString::number(i));
            auto* holder = new QVBoxLayout(placeholder);
            holder->setContentsMargins(0, 0, 0, 0);
            m_placeholders[i] = placeholder;
            m_pages->addTab(placeholder, PageNames()[i]);
        }
    }
    // Elsewhere every page's tab is in view, in as many rows as it takes.
    m_tabRows = new PageTabRows(m_pages, central);

    // The header: the clock and, at its right, the window's menu with the
    // tray menu's commands, for desktops without a tray. It takes the free
    // end of the last row of tabs.
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("header"));
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(4, 0, 0, 0);
    headerLayout->setSpacing(2);
    m_headerClock = new QLabel(header);
    m_headerClock->setObjectName(QStringLiteral("headerClock"));
    headerLayout->addWidget(m_headerClock, 1);
    const auto makeMenuButton = [](QWidget* parent, const QString& name) {
        auto* button = new MenuButton(parent);
        button->setObjectName(name);
        button->setText(QStringLiteral("Menu"));
        button->setToolTip(QStringLiteral("Desktop utilities, About and Exit"));
        button->setPopupMode(QToolButton::InstantPopup);
        button->setAutoRaise(true);
        return button;
    };
    m_menuButton = makeMenuButton(header, QStringLiteral("windowMenuButton"));
    headerLayout->addWidget(m_menuButton);
    m_tabRows->setCornerWidget(header);
    // The Mini-View's single row of tabs carries its own copy of the button.
    m_miniMenuButton = makeMenuButton(m_pages, QStringLiteral("miniViewMenuButton"));
    m_pages->setCornerWidget(m_miniMenuButton, Qt::TopRightCorner);
    m_miniMenuButton->hide();
    layout->addWidget(m_tabRows);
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

bool TForm1::pageMade(int index) const
{
    return index >= 0 && index < kPageCount && m_made[index];
}

QWidget* TForm1::page(int index)
{
    if (index < 0 || index >= kPageCount)
        return nullptr;
    if (m_made[index])
        return m_made[index];
    QWidget* placeholder = m_placeholders[index];
    QWidget* made = (this->*pageTable()[index].make)();
    m_made[index] = made;
    placeholder->layout()->addWidget(made);
    // A page made while its placeholder is on screen shows at once.
    made->show();
    // A switch of pages hands the keyboard focus to the placeholder, which
    // had nothing to take it: it goes on, as with any page, to the page's
    // first widget that takes Tab.
    if (focusWidget() == placeholder) {
        for (QWidget* w = made->nextInFocusChain(); w != made; w = w->nextInFocusChain()) {
            if (!made->isAncestorOf(w))
                continue;
            if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isVisibleTo(made)
                && w->isEnabled()) {
                w->setFocus();
                break;
            }
        }
    }
    catchUpPage(index);
    return made;
}

void TForm1::catchUpPage(int index)
{
    const platform::CivilDate& day = m_panel.selected;
    const QDateTime now = actionMoment();
    switch (index) {
    case kMoonPhasesPage:
        connectMoonPhasesPage();
        m_moonPage->showMonth(day.month, day.year);
        break;
    case kEventsPage:
        connectEventsPage();
        m_eventsPage->setSelectedDay(QDate(day.year, day.month, day.day));
        m_eventsPage->refresh();
        break;
    case kAstronomyPage:
        connectAstronomyView();
        m_astroView->showLines();
        break;
    case kOnThisDayPage:
        connect(m_onThisDay, &personal::OnThisDayPage::dateChosen, this, &TForm1::selectDate);
        m_onThisDay->showDate(day);
        break;
    case kLocationPage: connectLocationPage(); break;
    case kSundialPage:
        connectSundialPage();
        m_sundial->showPlaces(m_world->views(), m_world->selected());
        if (!m_tickClockText.isEmpty())
            m_sundial->showClock(m_tickClockText);
        m_sundial->UpdateDayNightMap(now);
        break;
    case kClocksPage:
        connect(m_clockFaces, &worldtime::ClockFacesPage::placeClicked, this,
                [this](int place) { m_compare->showPlace(place); });
        break;
    case kReportsPage:
        connectReportsPage();
        m_reports->setMoment(now);
        m_reports->showDate(day);
        break;
    case kEventEditorPage:
        connectEventEditorPage();
        m_editorPage->setMoment(now);
        m_editorPage->refresh();
        break;
    case kContactsPage: connectContactsPage(); break;
    case kAboutPage: m_about->setSystemLine(m_systemLineText); break;
    default: break;
    }
}

QWidget* TForm1::makeCalendarPage()
{
    m_calendar = new CalendarPage(m_pages);
    m_calendar->setProgramFolder(m_ctx.programFolder());
    m_calendar->setDiary(&m_ctx.diary());
    m_calendar->setSidePanel(int(m_ctx.settings().calendar.miniCalendar));
    m_calendar->drivePanel()->probes = &m_desktop.probes;
    connect(m_calendar, &CalendarPage::helpRequested, this, &TForm1::openHelp);
    return m_calendar;
}

QWidget* TForm1::makeMoonPhasesPage()
{
    m_moonPage = new astro::MoonPhasesPage(m_ctx.programFolder(), m_startup.services().boxes, m_pages);
    m_moonPage->setPictureFile(m_ctx.settings().astro.moonPhaseImage);
    m_moonPage->fileDialogs = m_startup.services().fileDialogs;
    return m_moonPage;
}

QWidget* TForm1::makeEventsPage()
{
    m_eventsPage = new events::EventsPage(m_ctx.book(), m_ctx.settings().events, m_pages);
    m_eventsPage->setPictureFile(m_ctx.settings().events.eventsImage);
    m_eventsPage->setSubscribed(&m_ctx.subscribed(), &m_ctx.settings().worldtime.clock24Hour);
    return m_eventsPage;
}

QWidget* TForm1::makeAstronomyView()
{
    m_astroView = new astro::AstronomyView(*m_astronomy, m_startup.services().boxes, m_pages);
    m_astroView->setPictureFile(m_ctx.settings().astro.astronomyImage);
    m_astroView->setRealTime(m_ctx.settings().astro.realTime);
    m_astroView->setWebAddresses(QUrl(m_ctx.settings().astro.skyAddress), QUrl(m_ctx.settings().astro.nasaAddress));
    m_astroView->urls = &m_desktop.urls;
    m_astroView->fileDialogs = m_startup.services().fileDialogs;
    return m_astroView;
}

QWidget* TForm1::makeOnThisDayPage()
{
    m_onThisDay = new personal::OnThisDayPage(m_ctx.programFolder(), m_ctx.settings().personal,
                                              *m_startup.services().boxes, m_pages);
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
    return m_sundial;
}

QWidget* TForm1::makeClocksPage()
{
    m_clockFaces = new worldtime::ClockFacesPage(*m_world, m_pages);
    return m_clockFaces;
}

QWidget* TForm1::makeConversionsPage()
{
    auto* conversions = new tools::ConversionsPage(m_ctx.settings().tools, m_startup.services().boxes, m_pages);
    connect(conversions, &tools::ConversionsPage::helpRequested, this, &TForm1::openHelp);
    connect(conversions, &tools::ConversionsPage::printRequested, this, [this] { takeSnapshot(false); });
    conversions->urls = &m_desktop.urls;
    conversions->processes = &m_desktop.processes;
    return conversions;
}

QWidget* TForm1::makeReportsPage()
{
    Settings& s = m_ctx.settings();
    const QString folder = m_ctx.programFolder();
    print::LayoutWriter saveLayout = [folder](print::PrintSettings& print, int slot) {
        return savePrintLayout(folder, print, slot);
    };
    m_reports = new print::ReportsPage(s.print, std::move(saveLayout), {&s.calendar, &s.worldtime, &s.astro}, folder,
                                       *m_printer, *m_startup.services().boxes, actionMoment(), m_pages);
    return m_reports;
}

QWidget* TForm1::makeEventEditorPage()
{
    m_editorPage = new events::EventEditorPage(m_ctx.book(), m_ctx.settings().events, m_ctx.programFolder(),
                                               m_startup.services().boxes, actionMoment(), m_pages);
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
    m_help->setBackupLabel(LastBackupText());
    addPersonalTools();
    addSupportButtons();
    return m_help;
}

QWidget* TForm1::makeAboutPage()
{
    m_about = new AboutPage(m_ctx.programFolder(), m_systemName, platform::Processor(), m_pages);
    showNewVersion();
    return m_about;
}

void TForm1::connectPages()
{
    connect(m_calendar, &CalendarPage::dateChosen, this, &TForm1::selectDate);
    connect(m_calendar, &CalendarPage::monthMenuChosen, this, &TForm1::selectDate);
    connect(m_calendar, &CalendarPage::phaseClicked, this, &TForm1::showDateOnCalendar);
    connect(m_calendar, &CalendarPage::cellClicked, this, &TForm1::LeftButtonCal);
    connect(m_calendar, &CalendarPage::todayRequested, this, &TForm1::RightButtonCal);
    // "New Event ..." from a grid's day menu: the editor's dialog on the selected day.
    const auto newEventOnSelectedDay = [this] {
        page(kEventEditorPage);
        m_editorPage->newEventOn(m_day->date());
    };
    connect(m_calendar, &CalendarPage::newEventRequested, this, newEventOnSelectedDay);
    connect(m_mini, &MiniViewPage::newEventRequested, this, newEventOnSelectedDay);
    connect(m_calendar, &CalendarPage::diaryProblem, this, &TForm1::showProblem);
    connect(m_calendar, &CalendarPage::sidePanelChosen, this, [this](int choice) {
        m_ctx.settings().calendar.miniCalendar = calendar::MiniCalendar(choice);
        m_prefs->loadFromSettings();
        // The refresh fills the side panel by the model's copy of the choice.
        applySettingsToModels();
        m_calendar->setSidePanel(choice);
        DateTimePicker1Change(heldModifier());
    });
    connect(m_calendar, &CalendarPage::colourAreaPressed, m_prefs, &PreferencesPage::colourAreaPressed);
    // A damaged event file read at start-up is said once, as the contacts are,
    // whether or not the Event Editor page is ever shown.
    if (const QStringList notice = m_ctx.book().takeReadNotice(); !notice.isEmpty())
        showProblem(notice.join(QLatin1Char('\r')));
    connect(m_calendar, &CalendarPage::quoteEditorToggled, this, &TForm1::QuoteButClick);
    connect(m_calendar, &CalendarPage::deskClockRequested, this, [this] { deskClock()->OpenExpanded(); });
    connectWorldPages();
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

void TForm1::connectEventsPage()
{
    connect(m_eventsPage, &events::EventsPage::dateChosen, this, &TForm1::showDateOnCalendar);
    connect(m_eventsPage, &events::EventsPage::yearChosen, this,
            [this](int year) { selectDate(calendar::WithYear(m_day->date(), year)); });
    connect(m_eventsPage, &events::EventsPage::calendarsRequested, this, &TForm1::openCalendars);
    if (m_appointmentActions)
        m_eventsPage->setAppointmentActions(m_appointmentActions);
}

void TForm1::connectEventEditorPage()
{
    auto eventsChanged = [this] {
        updateReportSources();
        DateTimePicker1Change();
    };
    connect(m_editorPage, &events::EventEditorPage::eventsChanged, this, eventsChanged);
    connect(m_editorPage, &events::EventEditorPage::appointmentsChanged, this, &TForm1::subscriptionsChanged);
    connect(m_editorPage, &events::EventEditorPage::schemeChanged, this, eventsChanged);
    connect(m_editorPage, &events::EventEditorPage::eventFileMissing, this, [this](const QString& path) {
        if (const auto code = m_startup.FileError(path))
            stopWith(*code);
    });
}

void TForm1::connectContactsPage()
{
    connect(m_contactsPage, &personal::ContactsPage::favouriteContactChanged, this, [this](int filter) {
        m_ctx.settings().personal.favouriteContact = personal::ContactFilter(filter);
        m_prefs->loadFromSettings();
    });
    connect(m_contactsPage, &personal::ContactsPage::problem, this, &TForm1::showProblem);
    m_contactsPage->start(personal::favouriteContactFilter(m_ctx.settings().personal.favouriteContact));
}

void TForm1::connectReportsPage()
{
    connect(m_reports, &print::ReportsPage::dateChosen, this, &TForm1::selectDate);
    connect(m_reports, &print::ReportsPage::fileMissing, this, [this](const QString& path) {
        if (const auto code = m_startup.FileError(path))
            stopWith(*code);
    });
    connect(m_reports, &print::ReportsPage::helpRequested, this, &TForm1::openHelp);
    updateReportSources();
    m_reports->pressFavourite();
}

void TForm1::showPage(int index)
{
    page(index);
    const int width = index == kMiniViewPage ? kMiniViewClientWidth : kClientWidth;
    const int height = index == kMiniViewPage ? kMiniViewClientHeight : kClientHeight;
    setFixedSize(width, height);
    // The Mini-View keeps to its grid and lines: no room for the status line.
    m_statusLine->setVisible(index != kMiniViewPage);
    m_tabRows->setSingleLine(index == kMiniViewPage);
    m_menuButton->setVisible(index != kMiniViewPage);
    // The 260-pixel Mini-View has the header's whole date and time in a
    // lighter, smaller type.
    QFont headerFont = font();
    headerFont.setBold(index != kMiniViewPage);
    if (index == kMiniViewPage)
        headerFont.setPointSizeF(headerFont.pointSizeF() - platform::designPoints(1.5));
    m_headerClock->setFont(headerFont);
    m_miniMenuButton->setVisible(index == kMiniViewPage);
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
    if (m_ctx.settings().window.autoCentre)
        centreOnScreen();
    keepOnScreen();
    if (m_heapRelease)
        m_heapRelease->start();
}

void TForm1::keepOnScreen()
{
    if (!isVisible() || !platform::CanPlaceWindows())
        return;
    const QRect frame = frameGeometry();
    const QScreen* on = QGuiApplication::screenAt(frame.center());
    if (!on)
        on = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!on)
        return;
    const QPoint at = platform::KeptInside(frame, on->availableGeometry());
    if (at != frame.topLeft())
        move(pos() + (at - frame.topLeft()));
}

void TForm1::centreOnScreen()
{
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void TForm1::buildTray()
{
    m_tray = new TrayIcon(m_utilities.get(), m_options.trayAvailable, &m_desktop.notifications, this);
    m_utilitiesMenu = m_tray->utilitiesMenu();
    connect(m_tray, &TrayIcon::showRequested, this, &TForm1::Details1Click);
    connect(m_tray, &TrayIcon::aboutRequested, this, &TForm1::Close1Click);
    connect(m_tray, &TrayIcon::exitRequested, this, &TForm1::About1Click);
    connect(m_tray, &TrayIcon::clicked, this, &TForm1::trayClicked);
    // The same commands from the window itself: the header's menu button,
    // a right click on the header clock, and Ctrl+Q for "Exit".
    m_menuButton->setMenu(m_tray->menu());
    m_miniMenuButton->setMenu(m_tray->menu());
    m_headerClock->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_headerClock, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_tray->menu()->popup(m_headerClock->mapToGlobal(at)); });
    // Without a title bar the window is moved by its header clock or its
    // status line.
    new FramelessDrag(this, {m_headerClock, m_statusLine});
    m_tray->exitAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_tray->exitAction()->setShortcutContext(Qt::WindowShortcut);
    addAction(m_tray->exitAction());
    // F1: the manual at the page in front (Shift+F1 stays the snapshot).
    auto* help = new QAction(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("helpForPage"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, &TForm1::openHelpForCurrentPage);
    addAction(help);
    // A click on the news balloon opens the Help page with the newsletter.
    connect(m_tray, &TrayIcon::newsClicked, this, [this] {
        m_pages->setCurrentIndex(kHelpPage);
        Details1Click();
    });
    // Notices go to the desktop's notification service, tray or not (the
    // tray's balloon where the service does not answer).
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
    keepOnScreen();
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
    // Without a tray nothing could bring a hidden window back: closing it
    // ends the program as "Exit" does, after the same saves.
    if (!m_options.trayAvailable) {
        About1Click();
        return;
    }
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
    hide();
    // A stop before the event loop runs (while the window is being built or
    // the start-up messages are shown) would be lost by exit(): the loop is
    // told to end as soon as it starts.
    if (QThread::currentThread()->loopLevel() == 0)
        QTimer::singleShot(0, this, [code] { QApplication::exit(code); });
    else
        QApplication::exit(code);
}

void TForm1::showProblem(const QString& text)
{
    if (platform::MessageBoxService* boxes = m_startup.services().boxes)
        boxes->show({platform::MessageKind::Warning, kTitle, text});
}

} // namespace app
