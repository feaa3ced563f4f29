/*
 * Builds a tabbed preferences page whose widgets write straight into the shared Settings fields
 * and the AppearanceRing, then emit signals so the window can redraw or apply the change. One
 * flag, m_loading, separates filling widgets from stored values (loadFromSettings, showLook,
 * fillSchemeList) from edits by the user: while it is set, handlers skip both the write and the
 * signal. The constructor builds every group before loadFromSettings runs, since that reaches
 * widgets of all five tabs. Colour changes enter through colourAreaPressed, which remembers the
 * clicked area and opens a grid or a colour dialog; setTextColour later applies a grid choice to
 * that remembered area.
 */
#include "app/ui/preferences_page.h"

#include "app/ui/internet_preferences.h"
#include "platform/ui/keyboard_clicks.h"
#include "platform/ui/shown_picture.h"
#include "platform/image_file.h"

#include "app/ui/main_window.h"
#include "app/ui/month_grid_view.h"
#include "calendar/year_range.h"
#include "platform/file_dialogs.h"
#include "platform/program_folder.h"
#include "platform/sound_player.h"
#include "platform/text_dialogs.h"
#include "platform/window_system.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>

namespace app {

namespace {

// One colour of a colour grid: the colour edged in grey, drawn here rather
// than through a style sheet, which would keep a style-sheet style alive
// with the page.
class ColourSwatch final : public QToolButton {
public:
    // A swatch button that paints its one colour itself; the colour is fixed at construction.
    ColourSwatch(const QColor& colour, QWidget* parent) : QToolButton(parent), m_colour(colour) {}

protected:
    // Fills the whole button with the colour, then outlines it in grey.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_colour);
        p.setPen(QColor(QStringLiteral("gray")));
        // Shrinking the rectangle by one pixel keeps the right and bottom edges of the outline on
        // the last pixel column and row, so on an 18 by 18 swatch the outline spans pixels 0 to 17
        // rather than running one pixel past the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor m_colour;
};

// The sixteen colours of the colour grids.
const QColor kGridColours[16] = {
    QColor(0, 0, 0),       QColor(128, 0, 0),   QColor(0, 128, 0),   QColor(128, 128, 0),
    QColor(0, 0, 128),     QColor(128, 0, 128), QColor(0, 128, 128), QColor(128, 128, 128),
    QColor(192, 192, 192), QColor(255, 0, 0),   QColor(0, 255, 0),   QColor(255, 255, 0),
    QColor(0, 0, 255),     QColor(255, 0, 255), QColor(0, 255, 255), QColor(255, 255, 255),
};
// What a screen reader calls each colour of the grids.
const char* const kGridColourNames[16] = {"Black", "Maroon", "Green", "Olive",  "Navy", "Purple",  "Teal", "Grey",
                                          "Silver", "Red",   "Lime",  "Yellow", "Blue", "Fuchsia", "Aqua", "White"};

// Makes a combo box with the given object name and items; an empty list gives an empty box, as the
// scheme list uses.
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

} // namespace

// The page keeps references to the settings and the appearance ring and writes through them
// directly, so both must outlive it.
PreferencesPage::PreferencesPage(Settings& settings, AppearanceRing& ring, QString programFolder,
                                 platform::SoundPlayer* sounds, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_ring(ring), m_folder(std::move(programFolder)), m_sounds(sounds)
{
    setObjectName(QStringLiteral("PreferencesPage"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("preferenceGroups"));
    tabs->addTab(buildGeneral(), QStringLiteral("General"));
    // The doubled ampersand shows one literal '&' in the tab text instead of marking a shortcut.
    tabs->addTab(buildAstronomy(), QStringLiteral("Calendar && Astronomy"));
    tabs->addTab(buildAlarm(), QStringLiteral("Alarm Clock"));
    tabs->addTab(buildAppearance(), QStringLiteral("Appearance"));
    // The Internet group loads and stores its own fields; the page only forwards its
    // newsAddressesChanged signal.
    m_internet = new InternetPreferences(m_settings, m_folder);
    tabs->addTab(m_internet, QStringLiteral("Internet"));
    connect(m_internet, &InternetPreferences::newsAddressesChanged, this, &PreferencesPage::newsAddressesChanged);
    layout->addWidget(tabs, 1);

    // The ampersand makes Alt+S the shortcut for saving.
    auto* save = new QPushButton(QStringLiteral("&Save Settings"), this);
    save->setObjectName(QStringLiteral("BitBtnApply"));
    // The busy cursor stays up while the slots connected to saveRequested run; with direct
    // connections that is the whole save, and it is restored afterwards however the save went.
    connect(save, &QPushButton::clicked, this, [this] {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        emit saveRequested();
        QApplication::restoreOverrideCursor();
    });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(save);
    layout->addLayout(row);
    // Runs last because it sets every widget built above, including the Internet group.
    loadFromSettings();
}

// Makes a check box bound to one bool of the settings and records the pair in m_checks, so
// loadFromSettings can set every box from its member. A user toggle writes the member, then picks
// the signal to emit by comparing the member's address with known settings fields; members not
// listed, such as Run at Startup, are only stored.
QCheckBox* PreferencesPage::check(QWidget* parent, const QString& caption, bool* member)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(caption);
    m_checks.emplace_back(box, member);
    connect(box, &QCheckBox::toggled, this, [this, member](bool on) {
        // While loading, the box only mirrors the stored value; writing or signalling here would
        // echo the value back.
        if (m_loading)
            return;
        *member = on;
        // The 24-hour clock is tested first and asks for a full refresh, the same signal as the
        // switches grouped at the end of the chain.
        if (member == &m_settings.worldtime.clock24Hour)
            emit fullRefreshRequested();
        else if (member == &m_settings.calendar.weekStartsSunday)
            emit weekStartChanged();
        else if (member == &m_settings.astro.realTime)
            emit realTimeAstronomyToggled(on);
        else if (member == &m_settings.window.alwaysOnTop || member == &m_settings.window.hideTitleBar)
            emit windowFlagsChanged();
        else if (member == &m_settings.window.autoCentre && on)
            emit autoCentreTicked();
        else if (member == &m_settings.astro.bigSundial)
            emit enlargedSundialToggled(on);
        else if (member == &m_settings.astro.disableSundial)
            emit sundialDisabledToggled(on);
        else if (member == &m_settings.personal.hideQuoteEditor)
            emit quoteEditorHiddenToggled(on);
        else if (member == &m_settings.tools.hideIcons)
            emit desktopIconsToggled(on);
        else if (member == &m_settings.events.showSaints || member == &m_settings.astro.solarEvent ||
                 member == &m_settings.personal.showQuotes || member == &m_settings.window.nightDayIcon)
            emit fullRefreshRequested();
    });
    return box;
}

QWidget* PreferencesPage::buildGeneral()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(1);
    // Each caption paired with the settings bool its box edits; the order sets where each box
    // lands in the grid.
    const std::pair<const char*, bool*> checks[] = {
        {"24 Hour Clock", &m_settings.worldtime.clock24Hour},
        {"Week Start: Sunday", &m_settings.calendar.weekStartsSunday},
        {"Always On Top", &m_settings.window.alwaysOnTop},
        {"Hide Title Bar", &m_settings.window.hideTitleBar},
        {"Run at Startup", &m_settings.shell.runAtStartup},
        {"Show At Startup", &m_settings.window.showAtStartup},
        {"Auto-Centre View", &m_settings.window.autoCentre},
        {"One Click", &m_settings.window.oneClick},
        {"Hide Desk Icons", &m_settings.tools.hideIcons},
        {"Night-Day Icon", &m_settings.window.nightDayIcon},
        {"Prompt On Restart", &m_settings.tools.restartPrompt},
        {"Auto-Detect News", &m_settings.shell.autoDetectNews},
        {"Full Screen I. Explorer", &m_settings.shell.win95Compatibility},
        {"Show Quotations", &m_settings.personal.showQuotes},
        {"Hide Quotation Editor", &m_settings.personal.hideQuoteEditor},
        {"Remind Me Of Today's Events", &m_settings.events.remindEvents},
    };
    int slot = 0;
    for (const auto& [caption, member] : checks) {
        QCheckBox* box = check(page, QLatin1String(caption), member);
        // Where the window system places and stacks the windows itself, these
        // could do nothing: they say so instead (their settings are kept).
        if (!platform::CanPlaceWindows() &&
            (member == &m_settings.window.alwaysOnTop || member == &m_settings.window.autoCentre)) {
            box->setEnabled(false);
            box->setToolTip(QString::fromLatin1(platform::PlacementUnavailableText()));
        }
        // Fills two columns of eight from the top down: slot 10, for example, lands at row 2 of
        // column 1. The sixteen boxes take rows 0 to 7, which is why the form below starts at row
        // 8.
        grid->addWidget(box, slot % 8, slot / 8);
        ++slot;
    }
    auto* form = new QFormLayout;
    m_startPage = combo(page, "startPage", PageNames());
    // The index is stored as it is; loadFromSettings clamps it to the page list when showing it.
    connect(m_startPage, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_loading)
            m_settings.window.pageIndex = i;
    });
    form->addRow(QStringLiteral("Page At Startup:"), m_startPage);
    m_contact = combo(page, "favouriteContact",
                      {QStringLiteral("Personal"), QStringLiteral("Business"), QStringLiteral("All")});
    connect(m_contact, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_loading)
            return;
        // The combo's position is stored as the filter value, and the chosen index is passed on to
        // whoever shows contacts.
        m_settings.personal.favouriteContact = personal::ContactFilter(i);
        emit favouriteContactChosen(i);
    });
    form->addRow(QStringLiteral("Favourite Contacts:"), m_contact);
    m_chime = combo(page, "chime",
                    {QStringLiteral("Chime"), QStringLiteral("Cuckoo"), QStringLiteral("None"),
                     QStringLiteral("User Sound")});
    m_chimeFile = new QPushButton(QStringLiteral("Sound File..."), page);
    m_chimeFile->setObjectName(QStringLiteral("chimeFile"));
    // The sound-file button follows the list even while loading; only index 3, User Sound, enables
    // it.
    connect(m_chime, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_chimeFile->setEnabled(i == 3);
        if (!m_loading)
            m_settings.shell.chime = Chime(i);
    });
    connect(m_chimeFile, &QPushButton::clicked, this, [this] {
        // An empty path, from a cancelled dialog or a missing dialog service, leaves the stored
        // chime path as it was.
        const QString path = askSoundFile(QStringLiteral("Hourly Chime"));
        if (!path.isEmpty())
            m_settings.shell.chimePath = path;
    });
    auto* chimeRow = new QHBoxLayout;
    chimeRow->addWidget(m_chime, 1);
    chimeRow->addWidget(m_chimeFile);
    form->addRow(QStringLiteral("Hourly Chime:"), chimeRow);
    // A field given as a layout gets no buddy from the form, so the label is tied to the chime
    // list by hand.
    if (auto* chimeLabel = qobject_cast<QLabel*>(form->labelForField(chimeRow)))
        chimeLabel->setBuddy(m_chime);
    // The form spans both check-box columns under the sixteen boxes, the use count sits beneath
    // it, and row 10 takes the spare height so everything stays at the top.
    grid->addLayout(form, 8, 0, 1, 2);
    m_useCount = new QLabel(page);
    m_useCount->setObjectName(QStringLiteral("useCount"));
    grid->addWidget(m_useCount, 9, 0, 1, 2);
    grid->setRowStretch(10, 1);
    return page;
}

QWidget* PreferencesPage::buildAstronomy()
{
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    auto* form = new QFormLayout;
    form->setVerticalSpacing(2);
    m_distance = combo(page, "distanceType",
                       {QStringLiteral("Miles"), QStringLiteral("Kilometres"), QStringLiteral("Earth Radii"),
                        QStringLiteral("Astronomical Units")});
    m_twilight = combo(page, "twilightType",
                       {QStringLiteral("Civil"), QStringLiteral("Nautical"), QStringLiteral("Astronomical")});
    m_daylight = combo(page, "daylightType",
                       {QStringLiteral("Automatic"), QStringLiteral("Manual"), QStringLiteral("None")});
    m_pictureSet = combo(page, "pictureSet",
                         {QStringLiteral("Nature 1"), QStringLiteral("Nature 2"), QStringLiteral("Nature 3")});
    m_miniCalendar = combo(page, "MiniCalendarBox",
                           {QStringLiteral("Moon Phases"), QStringLiteral("Previous Month"),
                            QStringLiteral("Next Two Months"), QStringLiteral("Daily Diary"),
                            QStringLiteral("Weekly Diary")});
    // Each of the three unit and mode lists stores its index as the matching enumeration and asks
    // for a full refresh.
    connect(m_distance, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_loading) {
            m_settings.astro.distanceUnit = astro::DistanceUnit(i);
            emit fullRefreshRequested();
        }
    });
    connect(m_twilight, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_loading) {
            m_settings.astro.twilight = astro::TwilightType(i);
            emit fullRefreshRequested();
        }
    });
    connect(m_daylight, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_loading) {
            m_settings.worldtime.daylight = worldtime::DaylightMode(i);
            emit fullRefreshRequested();
        }
    });
    // The sample picture is replaced on every change, including during a load, so the template of
    // the stored set is on show from the start. The list index is zero-based while the set number
    // is one-based: index 0 is set 1.
    connect(m_pictureSet, &QComboBox::currentIndexChanged, this, [this](int i) {
        const QString folder = calendar::wallpaperFolderName(i + 1);
        // The template picture is looked up as Template.jpg in the set's folder, resolved against
        // the program folder.
        const QString path = platform::resolvePath(m_folder, folder + QStringLiteral("\\Template.jpg"));
        platform::setPictureWhileShown(*m_pictureSample, [label = m_pictureSample, path] {
            // Loads the template and scales it to the label's 120 by 80 size, keeping its aspect
            // ratio; an unreadable file gives an empty pixmap instead of a scaled null one.
            const QPixmap sample = QPixmap::fromImage(platform::readImageFile(path));
            return sample.isNull() ? QPixmap()
                                   : sample.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        });
        if (!m_loading) {
            // Both the one-based set number and its folder name are stored, so they always name
            // the same set.
            m_settings.calendar.wallpapersBy = i + 1;
            m_settings.calendar.picturesFolder = folder;
            emit pictureSetChanged();
        }
    });
    connect(m_miniCalendar, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_loading) {
            m_settings.calendar.miniCalendar = calendar::MiniCalendar(i);
            emit sidePanelChosen(i);
        }
    });
    form->addRow(QStringLiteral("Distances In:"), m_distance);
    form->addRow(QStringLiteral("Twilight:"), m_twilight);
    form->addRow(QStringLiteral("Daylight Saving:"), m_daylight);
    form->addRow(QStringLiteral("Side Panel:"), m_miniCalendar);
    form->addRow(QStringLiteral("Month Pictures:"), m_pictureSet);
    m_pictureSample = new QLabel(page);
    m_pictureSample->setObjectName(QStringLiteral("pictureSample"));
    m_pictureSample->setAccessibleName(QStringLiteral("Sample of the month pictures"));
    m_pictureSample->setFixedSize(120, 80);
    form->addRow(QString(), m_pictureSample);
    columns->addLayout(form);

    // Three columns: the lists, the switches, and the statistics with their
    // sample month. Stacked in two, the switches, the statistics and the
    // month grew taller than the page under desktop fonts with tall lines
    // (Noto Sans, Cantarell) and were squeezed.
    auto* switches = new QVBoxLayout;
    switches->setSpacing(1);
    for (const auto& [caption, member] : std::initializer_list<std::pair<const char*, bool*>>{
             {"Real-Time Astronomy", &m_settings.astro.realTime},
             {"Countdown Solar Event", &m_settings.astro.solarEvent},
             {"Use Enlarged Sundial", &m_settings.astro.bigSundial},
             {"Disable Sundial", &m_settings.astro.disableSundial},
         })
        switches->addWidget(check(page, QLatin1String(caption), member));
    // Kept as a member, unlike the astronomy switches above, which are reached only through
    // m_checks.
    m_showSaints = check(page, QStringLiteral("Show Saints"), &m_settings.events.showSaints);
    switches->addWidget(m_showSaints);
    switches->addStretch();
    columns->addLayout(switches);

    auto* right = new QVBoxLayout;
    right->setSpacing(1);
    auto* stats = new QGroupBox(QStringLiteral("Statistics"), page);
    auto* statsLayout = new QVBoxLayout(stats);
    m_fromToday = new QRadioButton(QStringLiteral("From Today"), stats);
    m_fromToday->setObjectName(QStringLiteral("fromToday"));
    m_fromDate = new QRadioButton(QStringLiteral("From Date"), stats);
    m_fromDate->setObjectName(QStringLiteral("fromDate"));
    m_referenceDate = new QDateEdit(stats);
    m_referenceDate->setObjectName(QStringLiteral("referenceDate"));
    m_referenceDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The reference date can only be chosen within the calendar's supported years, from the first
    // of January of the first year to the last day of the last year.
    m_referenceDate->setDateRange(QDate(calendar::kFirstYear, 1, 1), QDate(calendar::kLastYear, 12, 31));
    m_referenceDate->setCalendarPopup(true);
    // Only this radio button is connected: the two buttons share the group box, so ticking From
    // Date unticks From Today and lands here with on false.
    connect(m_fromToday, &QRadioButton::toggled, this, [this](bool on) {
        m_referenceDate->setEnabled(!on);
        if (m_loading)
            return;
        m_settings.calendar.statisticsFromToday = on;
        // Switching to From Date stores the date already in the box, since no dateChanged arrives
        // when the user keeps the shown date.
        if (!on)
            m_settings.calendar.statisticsDate = m_referenceDate->date();
        emit statisticsReferenceChanged();
    });
    connect(m_referenceDate, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        // Date edits made while From Today is in force are not stored.
        if (m_loading || m_settings.calendar.statisticsFromToday)
            return;
        m_settings.calendar.statisticsDate = d;
        emit statisticsReferenceChanged();
    });
    statsLayout->addWidget(m_fromToday);
    statsLayout->addWidget(m_fromDate);
    statsLayout->addWidget(m_referenceDate);
    right->addWidget(stats);
    // A small month grid without markers, filled from outside through showSampleGrid.
    m_sample = new MonthGridView(page);
    m_sample->setObjectName(QStringLiteral("sampleCalendar"));
    m_sample->setMarkersShown(false);
    m_sample->setFixedHeight(96);
    right->addWidget(m_sample);
    right->addStretch();
    columns->addLayout(right);
    return page;
}

QWidget* PreferencesPage::buildAlarm()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_alarmButton = new QToolButton(page);
    m_alarmButton->setObjectName(QStringLiteral("alarmButton"));
    m_alarmButton->setText(QStringLiteral("Alarm On"));
    m_alarmButton->setCheckable(true);
    m_alarmButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The button's state is stored only on a user change, but the date and time edits are enabled
    // or disabled either way.
    connect(m_alarmButton, &QToolButton::toggled, this, [this](bool on) {
        if (!m_loading)
            m_settings.alarm.on = on;
        armAlarm(on);
    });
    form->addRow(QStringLiteral("Alarm:"), m_alarmButton);

    m_alarmDateCheck = new QCheckBox(QStringLiteral("Date"), page);
    m_alarmDateCheck->setObjectName(QStringLiteral("DateCheck"));
    m_alarmDate = new QDateEdit(page);
    m_alarmDate->setObjectName(QStringLiteral("alarmDate"));
    m_alarmDate->setAccessibleName(QStringLiteral("Alarm date"));
    m_alarmDate->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
    m_alarmDate->setCalendarPopup(true);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(m_alarmDateCheck);
    dateRow->addWidget(m_alarmDate, 1);
    form->addRow(QStringLiteral("On:"), dateRow);

    m_alarmTimeCheck = new QCheckBox(QStringLiteral("Time"), page);
    m_alarmTimeCheck->setObjectName(QStringLiteral("TimeCheck"));
    m_alarmTime = new QTimeEdit(page);
    m_alarmTime->setObjectName(QStringLiteral("alarmTime"));
    m_alarmTime->setAccessibleName(QStringLiteral("Alarm time"));
    m_alarmTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(m_alarmTimeCheck);
    timeRow->addWidget(m_alarmTime, 1);
    form->addRow(QStringLiteral("At:"), timeRow);

    connect(m_alarmDateCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading)
            m_settings.alarm.useDate = on;
        // The date edit is usable only when its tick is set and the alarm is on; armAlarm applies
        // the same rule from the button's side.
        m_alarmDate->setEnabled(on && m_alarmButton->isChecked());
    });
    connect(m_alarmTimeCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading)
            m_settings.alarm.useTime = on;
        m_alarmTime->setEnabled(on && m_alarmButton->isChecked());
    });
    connect(m_alarmDate, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (m_loading)
            return;
        // The date is stored as separate day, month and year; loadFromSettings rebuilds a QDate
        // from them and leaves the edit untouched when the three make no valid date.
        m_settings.alarm.day = d.day();
        m_settings.alarm.month = d.month();
        m_settings.alarm.year = d.year();
    });
    connect(m_alarmTime, &QTimeEdit::timeChanged, this, [this](const QTime& t) {
        if (m_loading)
            return;
        m_settings.alarm.hours = t.hour();
        m_settings.alarm.minutes = t.minute();
        m_settings.alarm.seconds = t.second();
    });

    m_alarmSound = combo(page, "alarmSound",
                         {QStringLiteral("Notify"), QStringLiteral("Drum Roll"), QStringLiteral("User Sound"),
                          QStringLiteral("None")});
    m_alarmSound->setAccessibleName(QStringLiteral("Alarm sound"));
    m_alarmFile = new QPushButton(QStringLiteral("Sound File..."), page);
    m_alarmFile->setObjectName(QStringLiteral("alarmFile"));
    auto* test = new QPushButton(QStringLiteral("Test"), page);
    test->setObjectName(QStringLiteral("alarmTest"));
    connect(m_alarmSound, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Here User Sound is index 2, unlike the chime list where it is index 3.
        m_alarmFile->setEnabled(i == 2);
        if (!m_loading)
            m_settings.alarm.sound = events::AlarmSound(i);
    });
    connect(m_alarmFile, &QPushButton::clicked, this, [this] {
        const QString path = askSoundFile(QStringLiteral("Alarm Sound"));
        if (!path.isEmpty())
            m_settings.alarm.soundPath = path.left(255);
    });
    // Nothing happens without a sound player.
    connect(test, &QPushButton::clicked, this, [this] {
        if (!m_sounds)
            return;
        // Plays the sound chosen in the list now, not the stored setting, so a choice can be heard
        // before saving; None plays nothing, and User Sound plays the last stored file.
        switch (m_alarmSound->currentIndex()) {
        case 0: m_sounds->play(platform::resolvePath(m_folder, QStringLiteral("Sounds\\NOTIFY.WAV"))); break;
        case 1: m_sounds->play(platform::resolvePath(m_folder, QStringLiteral("Sounds\\DRUM.WAV"))); break;
        case 2: m_sounds->play(m_settings.alarm.soundPath); break;
        default: break;
        }
    });
    auto* soundRow = new QHBoxLayout;
    soundRow->addWidget(m_alarmSound, 1);
    soundRow->addWidget(m_alarmFile);
    soundRow->addWidget(test);
    form->addRow(QStringLiteral("Sound:"), soundRow);

    auto* note = new QPushButton(QStringLiteral("Alarm Note..."), page);
    note->setObjectName(QStringLiteral("alarmNote"));
    connect(note, &QPushButton::clicked, this, [this] {
        // Without a text dialog service the button does nothing; cancelling the dialog leaves the
        // stored note as it was.
        if (!textDialogs)
            return;
        if (const auto answer = textDialogs->askText(QStringLiteral("Alarm Note"),
                                              QStringLiteral("Please enter your alarm note."), m_settings.alarm.note))
            m_settings.alarm.note = *answer;
    });
    form->addRow(QString(), note);
    return page;
}

QWidget* PreferencesPage::buildAppearance()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    m_font = new QFontComboBox(page);
    m_font->setObjectName(QStringLiteral("ComboBox1"));
    m_font->setAccessibleName(QStringLiteral("Font"));
    m_size = new QSpinBox(page);
    m_size->setObjectName(QStringLiteral("Edit1"));
    m_size->setAccessibleName(QStringLiteral("Font size"));
    // The size box keeps to the scheme font limits; showLook may lower the minimum to show a
    // smaller stored size.
    m_size->setRange(kMinSchemeFontSize, kMaxSchemeFontSize);
    auto* save = new QPushButton(QStringLiteral("Save Scheme"), page);
    save->setObjectName(QStringLiteral("Button3"));
    row->addWidget(m_font, 1);
    row->addWidget(m_size);
    row->addWidget(save);
    layout->addLayout(row);
    m_schemes = combo(page, "ComboBox3", {});
    m_schemes->setAccessibleName(QStringLiteral("Colour scheme"));
    layout->addWidget(m_schemes);

    // Builds one sample band: a framed panel that fills its own background so band colours painted
    // into it show, holding a label with the given text, which is handed back through `label`.
    auto sampleLine = [page](const char* name, const QString& text, QLabel** label) {
        auto* frame = new QFrame(page);
        frame->setObjectName(QLatin1String(name));
        frame->setAutoFillBackground(true);
        frame->setFrameShape(QFrame::StyledPanel);
        auto* l = new QHBoxLayout(frame);
        l->setContentsMargins(4, 2, 4, 2);
        *label = new QLabel(text, frame);
        l->addWidget(*label);
        return frame;
    };
    m_sampleTop = sampleLine("sampleTop", QStringLiteral("Days: 10, Weekends: 1, Working Days: 9 (1 Week, 4 Days)"),
                             &m_sampleTopText);
    m_sampleBottom = sampleLine("sampleBottom", QStringLiteral("Rise: 07:58, Set: 16:09, Twilight: 07:20, 16:47"),
                                &m_sampleBottomText);
    // Both frames and their labels are watched so a click on the label's text counts as a click on
    // the band.
    for (QWidget* w : {static_cast<QWidget*>(m_sampleTop), static_cast<QWidget*>(m_sampleTopText),
                       static_cast<QWidget*>(m_sampleBottom), static_cast<QWidget*>(m_sampleBottomText)})
        w->installEventFilter(this);
    layout->addWidget(m_sampleTop);
    layout->addWidget(m_sampleBottom);
    // The two bands can take keyboard focus, which is what lets eventFilter turn keys into clicks.
    platform::MarkKeyboardFocus(m_sampleTop);
    platform::MarkKeyboardFocus(m_sampleBottom);
    m_sampleTop->setAccessibleName(QStringLiteral("Top band sample"));
    m_sampleBottom->setAccessibleName(QStringLiteral("Bottom band sample"));
    auto* hint = new QLabel(QStringLiteral("Left click a line (or a band of the Calendar page) for its text colour, "
                                           "right click for its background."),
                            page);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    // Builds a hidden grid of the sixteen colours, `columns` to a row, with a done button in the
    // next column spanning two rows that only hides the grid. With eight columns, colour 11 lands
    // at row 1, column 3. A swatch click sets the text colour of the area last pressed.
    auto colourGrid = [this](QWidget* box, const char* name, int columns, const QString& doneCaption) {
        box->setObjectName(QLatin1String(name));
        auto* grid = new QGridLayout(box);
        grid->setSpacing(1);
        for (int i = 0; i < 16; ++i) {
            auto* b = new ColourSwatch(kGridColours[i], box);
            b->setFixedSize(18, 18);
            b->setAccessibleName(QLatin1String(kGridColourNames[i]));
            connect(b, &QToolButton::clicked, this, [this, i] { setTextColour(kGridColours[i]); });
            grid->addWidget(b, i / columns, i % columns);
        }
        auto* done = new QPushButton(doneCaption, box);
        connect(done, &QPushButton::clicked, box, &QWidget::hide);
        grid->addWidget(done, 0, columns, 2, 1);
        box->hide();
        return box;
    };
    // The bands are on the Calendar page: their grid is a pop-up of its own,
    // opened where the band was clicked (a click elsewhere closes it).
    m_grid1 = colourGrid(new QWidget(this, Qt::Popup), "ColorGrid1", 16, QStringLiteral("Save Colour"));
    // This grid has eight columns, so two rows, and lives in the page's layout, shown in place
    // when a sample line is left-clicked.
    m_grid2 = colourGrid(new QWidget(page), "ColorGrid2", 8, QStringLiteral("Save Font Colour"));
    layout->addWidget(m_grid2);
    layout->addStretch();

    // A font change goes into the ring's scheme and signals that the look changed; showLook uses
    // m_loading to keep its own font updates from landing here.
    connect(m_font, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        if (m_loading)
            return;
        m_ring.setFontName(f.family());
        emit lookChanged();
    });
    connect(m_size, &QSpinBox::valueChanged, this, [this](int s) {
        if (m_loading)
            return;
        m_ring.setFontSize(s);
        // Once another size is chosen the box keeps to its usual range.
        m_size->setMinimum(qBound(1, m_ring.fontSize(), kMinSchemeFontSize));
        emit lookChanged();
    });
    connect(save, &QPushButton::clicked, this, [this] {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        // The list is refilled whether or not the save worked, and any error is reported only
        // after the normal cursor is back.
        const QString error = m_ring.saveScheme(m_folder);
        fillSchemeList();
        QApplication::restoreOverrideCursor();
        if (!error.isEmpty())
            emit problem(error);
    });
    // activated fires only for user choices, so fillSchemeList setting the current entry never
    // picks a scheme again. After the choice, showLook brings the font, size and band samples into
    // line with the chosen scheme.
    connect(m_schemes, &QComboBox::activated, this, [this](int i) {
        const QString error = m_ring.chooseScheme(m_folder, i);
        showLook();
        emit lookChanged();
        if (!error.isEmpty())
            emit problem(error);
    });
    return page;
}

// Rebuilds the scheme list from the ring and selects its current entry. The previous m_loading
// value is kept and restored, so the call works both inside a load and on its own.
void PreferencesPage::fillSchemeList()
{
    const bool loading = m_loading;
    m_loading = true;
    m_schemes->clear();
    m_schemes->addItems(m_ring.entries());
    m_schemes->setCurrentIndex(m_ring.selectedEntry());
    m_loading = loading;
}

// Copies every stored setting into the widgets with m_loading set, so no handler writes back or
// signals. Stored values outside a list's range are clamped onto it: a distance unit of 7, for
// example, shows as index 3.
void PreferencesPage::loadFromSettings()
{
    m_loading = true;
    m_internet->loadFromSettings();
    for (const auto& [box, member] : m_checks)
        box->setChecked(*member);
    m_distance->setCurrentIndex(qBound(0, int(m_settings.astro.distanceUnit), 3));
    m_twilight->setCurrentIndex(qBound(0, int(m_settings.astro.twilight), 2));
    m_daylight->setCurrentIndex(qBound(0, int(m_settings.worldtime.daylight), 2));
    // Clearing the selection first makes the next call always emit currentIndexChanged, even if
    // the index is unchanged, so the sample picture is loaded. A set number of 5 clamps to 3 and
    // shows as index 2.
    m_pictureSet->setCurrentIndex(-1);
    m_pictureSet->setCurrentIndex(qBound(1, m_settings.calendar.wallpapersBy, 3) - 1);
    m_miniCalendar->setCurrentIndex(qBound(0, int(m_settings.calendar.miniCalendar), 4));
    m_chime->setCurrentIndex(qBound(0, int(m_settings.shell.chime), 3));
    // Set here as well, because the chime handler runs only when the index actually changes.
    m_chimeFile->setEnabled(m_settings.shell.chime == Chime::UserSound);
    m_contact->setCurrentIndex(int(personal::favouriteContactFilter(m_settings.personal.favouriteContact)));
    m_startPage->setCurrentIndex(qBound(0, m_settings.window.pageIndex, int(PageNames().size()) - 1));
    m_useCount->setText(QStringLiteral("Times Used: ") + QString::number(m_settings.shell.timesOvUsed));
    // An invalid stored date also falls back to From Today.
    const bool fromToday = m_settings.calendar.statisticsFromToday || !m_settings.calendar.statisticsDate.isValid();
    (fromToday ? m_fromToday : m_fromDate)->setChecked(true);
    // Set directly because the radio button's toggled signal does not fire when it is already
    // checked.
    m_referenceDate->setEnabled(!fromToday);
    if (m_settings.calendar.statisticsDate.isValid())
        m_referenceDate->setDate(m_settings.calendar.statisticsDate);

    const QDate alarmDate(m_settings.alarm.year, m_settings.alarm.month, m_settings.alarm.day);
    if (alarmDate.isValid())
        m_alarmDate->setDate(alarmDate);
    // Each part is clamped into range first: 25 hours, for example, shows as 23.
    m_alarmTime->setTime(QTime(qBound(0, m_settings.alarm.hours, 23), qBound(0, m_settings.alarm.minutes, 59),
                               qBound(0, m_settings.alarm.seconds, 59)));
    m_alarmDateCheck->setChecked(m_settings.alarm.useDate);
    m_alarmTimeCheck->setChecked(m_settings.alarm.useTime);
    m_alarmSound->setCurrentIndex(qBound(0, int(m_settings.alarm.sound), 3));
    m_alarmFile->setEnabled(m_settings.alarm.sound == events::AlarmSound::UserSound);
    m_alarmButton->setChecked(m_settings.alarm.on);
    // Called directly, since setChecked does not emit toggled when the button is already in that
    // state.
    armAlarm(m_settings.alarm.on);
    // Cleared before showLook, which saves and sets the flag itself.
    m_loading = false;
    showLook();
}

// Returns an empty string when there is no file dialog service or the dialog is cancelled; the
// dialog starts in the program folder and lists wave, Ogg and MP3 files.
QString PreferencesPage::askSoundFile(const QString& title)
{
    if (!fileDialogs)
        return {};
    return fileDialogs->openFile(title, m_folder, QStringLiteral("Sounds (*.wav *.WAV *.ogg *.mp3)"));
}

QString PreferencesPage::useCountText() const
{
    return m_useCount->text();
}

// Shows the ring's current scheme: font, size, scheme list and the two sample bands, with
// m_loading set so none of the widget handlers store or signal; the previous flag value is
// restored at the end.
void PreferencesPage::showLook()
{
    const bool loading = m_loading;
    m_loading = true;
    // The scheme in force as it is stored: a family the font list does not
    // hold (an alias such as "Sans Serif") is shown by its own name, not by
    // the nearest family the list would pick; the size 8 of a first scheme
    // is shown as 8 (the box offers it until another size is chosen).
    const QString family = m_ring.fontName();
    m_font->setCurrentFont(QFont(family));
    // Only when the list settled on another name is the stored name written into the edit text.
    if (!family.isEmpty() && m_font->currentText() != family)
        m_font->setEditText(family);
    m_size->setMinimum(qBound(1, m_ring.fontSize(), kMinSchemeFontSize));
    m_size->setValue(m_ring.fontSize());
    fillSchemeList();
    const LiveColours& c = m_ring.colours();
    // Each sample band is coloured with its scheme text and background values.
    PaintBand(m_sampleTop, c.topText, c.topBack);
    PaintBand(m_sampleBottom, c.bottomText, c.bottomBack);
    m_loading = loading;
}

void PreferencesPage::showSampleGrid(const calendar::MonthGrid& grid, const QStringList& headers)
{
    m_sample->setGrid(grid, headers);
}

// This call leaves m_loading as it is, so outside a load the timeChanged handler also stores the
// time in the settings.
void PreferencesPage::setAlarmTime(int hours, int minutes, int seconds)
{
    m_alarmTime->setTime(QTime(hours, minutes, seconds));
}

// Unticks the alarm button with m_loading set, so the stored on flag is left alone, then disables
// both edits even if the button was already unticked.
void PreferencesPage::showAlarmDisarmed()
{
    m_loading = true;
    m_alarmButton->setChecked(false);
    m_loading = false;
    armAlarm(false);
}

// Each edit is usable only while the alarm is armed and its own tick is set.
void PreferencesPage::armAlarm(bool armed)
{
    m_alarmDate->setEnabled(armed && m_alarmDateCheck->isChecked());
    m_alarmTime->setEnabled(armed && m_alarmTimeCheck->isChecked());
}

// Areas 1 and 3 are top bands and 2 and 4 bottom bands; 3 and 4 are the sample lines on this page.
// The area is remembered for setTextColour. A left click opens a colour grid; a right click opens
// the colour dialog for that band's background; other buttons only update the remembered area.
void PreferencesPage::colourAreaPressed(int area, Qt::MouseButton button, const QPoint& globalPos)
{
    m_colourArea = area;
    const bool top = area == 1 || area == 3;
    if (button == Qt::LeftButton) {
        // Sample lines use the in-page grid, so no position is needed.
        if (area > 2) {
            m_grid2->show();
            return;
        }
        // At the click, kept within the screen it was made on.
        m_grid1->adjustSize();
        QPoint at = globalPos;
        // When no screen holds the point, the pop-up opens at the click as given.
        if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
            const QRect room = screen->availableGeometry();
            // Keeps the pop-up wholly on the screen: with a screen from 0 to 1919 and a grid 300
            // wide, a click at x 1800 places it at 1620. qMax keeps a grid wider than the screen
            // at the screen's left edge.
            at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() - m_grid1->width() + 1)));
            at.setY(qBound(room.top(), at.y(), qMax(room.top(), room.bottom() - m_grid1->height() + 1)));
        }
        m_grid1->move(at);
        m_grid1->show();
        return;
    }
    if (button != Qt::RightButton)
        return;
    LiveColours c = m_ring.colours();
    // The dialog starts from the band's current background; cancelling leaves the scheme
    // unchanged, and nothing opens without a dialog service.
    const QColor initial = RgbValueColour(top ? c.topBack : c.bottomBack);
    if (!textDialogs)
        return;
    if (const auto chosen = textDialogs->chooseColour(initial)) {
        (top ? c.topBack : c.bottomBack) = RgbValueOf(*chosen);
        m_ring.setColours(c);
        showLook();
        emit lookChanged();
    }
}

// Sets the text colour of the area last passed to colourAreaPressed: the top band for areas 1 and
// 3, the bottom band otherwise.
void PreferencesPage::setTextColour(const QColor& colour)
{
    LiveColours c = m_ring.colours();
    (m_colourArea == 1 || m_colourArea == 3 ? c.topText : c.bottomText) = RgbValueOf(colour);
    m_ring.setColours(c);
    showLook();
    emit lookChanged();
}

bool PreferencesPage::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a sample line stands for the left click (its text colour),
    // the context-menu key for the right one (its background).
    if (event->type() == QEvent::KeyPress && (watched == m_sampleTop || watched == m_sampleBottom)) {
        if (const std::optional<Qt::MouseButton> click = platform::ClickOfKey(*static_cast<QKeyEvent*>(event))) {
            colourAreaPressed(watched == m_sampleTop ? 3 : 4, *click);
            return true;
        }
    }
    // Presses on a frame or its label are consumed here, so the label never handles them itself.
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == m_sampleTop || watched == m_sampleTopText) {
            colourAreaPressed(3, mouse->button());
            return true;
        }
        if (watched == m_sampleBottom || watched == m_sampleBottomText) {
            colourAreaPressed(4, mouse->button());
            return true;
        }
    }
    // Every other event and watched object goes to the default handling.
    return QWidget::eventFilter(watched, event);
}

} // namespace app
