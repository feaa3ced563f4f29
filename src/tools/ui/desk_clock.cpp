/*
 * Runs the desktop clock window: a frameless window whose clock panel holds a sunken frame, the
 * time, month and day labels and two arrows, and, in the expanded state, a settings panel under
 * them. The constructor builds every widget, reads the stored settings, pushes them into the
 * controls and starts a one-second timer that calls Timer1Timer to refresh the texts.
 * MinimizeClick and ExpandClick switch between the compact strip and the expanded window by
 * re-placing the same widgets, and applySizeLayout takes per-size places from layoutOf. All
 * handlers write into m_settings, which reaches disk only through SaveClick. Mouse presses on the
 * window, panels, frame and time label go through eventFilter, which drags the window or asks for
 * colours.
 */
#include "tools/ui/desk_clock.h"

#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/message_box.h"
#include "platform/text_dialogs.h"
#include "platform/ui/page_font.h"
#include "platform/window_system.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <array>

namespace tools {

namespace {

// Indexed by the date's month minus one in Timer1Timer, so months 1 to 12 map to entries 0 to 11.
constexpr std::array<const char*, 12> kMonthCaps = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                    "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Pattern given to platform::formatDateTime for the tooltip and, in the Tiny size, for the month
// label.
const QString kFullDatePattern = QStringLiteral("dddd, d mmmm yyyy");

// Pixel sizes of the clock panel's width and height, which match the expanded window's client
// area.
constexpr int kClientWidth = 238;
constexpr int kClockPanelHeight = 183;
constexpr int kFrameTop = 2;
constexpr int kLabelWidth = 24;
constexpr int kExpandedTimeWidth = 213;
constexpr int kCompactNarrowTimeWidth = 154;
constexpr int kArrowWidth = 10;
// Top of the settings panel inside the clock panel in the expanded state.
constexpr int kSettingsTop = 68;
constexpr int kCompactLimit = 100; // a window lower than this is the compact clock

// Per clock size: the month and day labels and the frame around the clock.
struct SizeLayout {
    // False only for Tiny, where the month and day labels carry the date and time and the time
    // label is hidden.
    bool timeLineShown;
    int labelX;      // month label (Tiny: the full date)
    int secondX;     // day label (Tiny: the time)
    int labelWidth;
    // True only for Tiny: the month and day labels are centred instead of left-aligned.
    bool centred;
    // The sunken frame's rectangle; its top is always kFrameTop.
    int frameLeft, frameWidth, frameHeight;
    int expandArrowX; // the expand arrow's place in the expanded state
};

// Returns the fixed places for one size. For example, Medium gives labels at x 14, 24 wide, a
// frame at x 12 that is 238 wide and 42 high, and the expand arrow at 238 - 11 = 227.
SizeLayout layoutOf(DeskClockSize size)
{
    switch (size) {
    case DeskClockSize::Small: return {true, 36, 36, kLabelWidth, false, 34, 170, 28, 192};
    case DeskClockSize::Medium: return {true, 14, 14, kLabelWidth, false, 12, 238, 42, kClientWidth - 11};
    case DeskClockSize::Large: return {true, 14, 14, kLabelWidth, false, 12, 238, 52, kClientWidth - 11};
    case DeskClockSize::Tiny: return {false, 32, 36, 165, true, 30, 180, 28, 198};
    }
    // Reached only for a value outside the four named sizes, such as a cast from a stored integer;
    // such a value is laid out as Small.
    return layoutOf(DeskClockSize::Small);
}

// The application's palette with every colour marked as set, so that the
// settings panel keeps it whatever colour the clock panel around it takes.
QPalette ownPalette()
{
    const QPalette app = QGuiApplication::palette();
    QPalette p;
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto group = static_cast<QPalette::ColorGroup>(g);
            const auto role = static_cast<QPalette::ColorRole>(r);
            // NoRole names no real colour, so it is skipped.
            if (role == QPalette::NoRole)
                continue;
            p.setColor(group, role, app.color(group, role));
        }
    return p;
}

} // namespace

// Takes red from the low byte, green from the next and blue from the third, and ignores bits above
// 24. For example, 65280 gives (0, 255, 0).
QColor ColourOfValue(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The inverse of ColourOfValue: (1, 2, 3) gives 1 + 512 + 196608 = 197121, and components of 0 to
// 255 keep the result within 0 to 16777215.
int ValueOfColour(const QColor& colour)
{
    return colour.red() + colour.green() * 256 + colour.blue() * 65536;
}

TForm6::TForm6(DeskClockServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_services(std::move(services))
{
    setWindowTitle(QStringLiteral("Desktop Clock"));
    setFixedSize(kExpandedClockSize);
    // Widgets are built before the settings are read because the code that loads the settings
    // calls into the controls.
    buildControls();

    m_settings = ReadDeskClockSettings(m_services.programFolder);
    const DeskClockSettings stored = m_settings;
    // Setting the controls runs their handlers, which write into the
    // settings; each control gets the stored value.
    m_sizeGroup->button(static_cast<int>(stored.clockSize))->setChecked(true);
    // Checking a radio in code does not emit idClicked, so the size layout is applied here
    // directly.
    chooseSize(stored.clockSize);
    m_onTopCheck->setChecked(stored.onTop);
    m_fontSizeBox->setValue(stored.fontSize);
    // As with the size radios, choosePosition does not run here; m_settings.position already holds
    // the stored value.
    m_positionGroup->button(static_cast<int>(stored.position))->setChecked(true);
    // MatchFixedString compares without case. When no installed family matches, findText returns
    // -1 and the list is left with no selection.
    const int fontIndex = m_fontList->findText(stored.fontName, Qt::MatchFixedString);
    m_fontList->setCurrentIndex(fontIndex);
    m_settings.fontName = stored.fontName; // kept even when the family is not installed
    m_openedCheck->setChecked(stored.opened);
    // Shows the stored coordinates before the window has moved at all.
    m_positionLine->setText(QStringLiteral("X:%1, Y:%2").arg(stored.x).arg(stored.y));

    applyFont();
    applyPanelColour(ColourOfValue(m_settings.background));
    applyTextColour(ColourOfValue(m_settings.foreground));
    // Fills the texts at once, so the labels are not blank during the first second before the
    // timer fires.
    Timer1Timer();

    m_timer1 = new QTimer(this);
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &TForm6::Timer1Timer);
    m_timer1->start();
}

TForm6::~TForm6() = default;

void TForm6::buildControls()
{
    m_clockPanel = new QFrame(this);
    m_clockPanel->setObjectName(QStringLiteral("ClockPanel"));
    m_clockPanel->setFrameStyle(QFrame::Box | QFrame::Plain); // the window's thin border
    m_clockPanel->setLineWidth(1);
    m_clockPanel->setAutoFillBackground(true);
    m_clockPanel->setGeometry(0, 0, kClientWidth, kClockPanelHeight);

    m_frame = new QFrame(m_clockPanel);
    m_frame->setObjectName(QStringLiteral("ClockFrame"));
    m_frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    m_timeLabel = new QLabel(m_clockPanel);
    m_timeLabel->setObjectName(QStringLiteral("TimeLabel"));
    m_monthLabel = new QLabel(m_clockPanel);
    m_monthLabel->setObjectName(QStringLiteral("MonthLabel"));
    m_dayLabel = new QLabel(m_clockPanel);
    m_dayLabel->setObjectName(QStringLiteral("DayLabel"));
    // The month and day labels use a 7-point font whatever the time's font is.
    const QFont labelFont = platform::fontWithPoints(font(), 7);
    m_monthLabel->setFont(labelFont);
    m_dayLabel->setFont(labelFont);

    m_minimizeArrow = new QToolButton(m_clockPanel);
    m_minimizeArrow->setObjectName(QStringLiteral("MinimizeArrow"));
    m_minimizeArrow->setArrowType(Qt::LeftArrow);
    m_minimizeArrow->setAutoRaise(true);
    m_minimizeArrow->setToolTip(QStringLiteral("Minimize"));
    m_minimizeArrow->setAccessibleName(QStringLiteral("Minimize"));
    connect(m_minimizeArrow, &QToolButton::clicked, this, &TForm6::MinimizeClick);
    m_expandArrow = new QToolButton(m_clockPanel);
    m_expandArrow->setObjectName(QStringLiteral("ExpandArrow"));
    m_expandArrow->setArrowType(Qt::RightArrow);
    m_expandArrow->setAccessibleName(QStringLiteral("Expand"));
    m_expandArrow->setAutoRaise(true);
    // Hidden until MinimizeClick shows it; only the compact strip offers the expand arrow.
    m_expandArrow->hide();
    connect(m_expandArrow, &QToolButton::clicked, this, &TForm6::ExpandClick);

    m_settingsPanel = new QFrame(m_clockPanel);
    m_settingsPanel->setObjectName(QStringLiteral("SettingsPanel"));
    m_settingsPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_settingsPanel->setAutoFillBackground(true);
    m_settingsPanel->setPalette(ownPalette());
    m_settingsPanel->setGeometry(2, kSettingsTop, 234, 113);
    m_settingsPanel->setFont(platform::fontWithPoints(font(), 7));

    m_sizeGroup = new QButtonGroup(this);
    const std::array<std::pair<const char*, DeskClockSize>, 4> sizes = {
        {{"Tiny", DeskClockSize::Tiny},
         {"Small", DeskClockSize::Small},
         {"Medium", DeskClockSize::Medium},
         {"Large", DeskClockSize::Large}}};
    // The size radios sit 57 pixels apart (x = 4, 61, 118, 175). Each button's id is its enum
    // value, which is how m_sizeGroup->button(int(size)) finds it again.
    int x = 4;
    for (const auto& [caption, size] : sizes) {
        auto* radio = new QRadioButton(QString::fromLatin1(caption), m_settingsPanel);
        radio->setObjectName(QString::fromLatin1(caption) + QStringLiteral("Radio"));
        radio->setGeometry(x, 3, 56, 16);
        m_sizeGroup->addButton(radio, static_cast<int>(size));
        x += 57;
    }
    // idClicked fires only for user clicks, not for setChecked calls made in code.
    connect(m_sizeGroup, &QButtonGroup::idClicked, this,
            [this](int id) { chooseSize(static_cast<DeskClockSize>(id)); });

    m_onTopCheck = new QCheckBox(QStringLiteral("On Top?"), m_settingsPanel);
    m_onTopCheck->setObjectName(QStringLiteral("OnTopCheck"));
    m_onTopCheck->setGeometry(4, 21, 70, 16);
    connect(m_onTopCheck, &QCheckBox::toggled, this, &TForm6::setOnTopChecked);
    m_openedCheck = new QCheckBox(QStringLiteral("Opened?"), m_settingsPanel);
    m_openedCheck->setObjectName(QStringLiteral("OpenedCheck"));
    m_openedCheck->setGeometry(76, 21, 70, 16);
    connect(m_openedCheck, &QCheckBox::toggled, this, &TForm6::setOpenedChecked);
    m_positionLine = new QLabel(m_settingsPanel);
    m_positionLine->setObjectName(QStringLiteral("PositionLine"));
    m_positionLine->setGeometry(148, 21, 84, 16);

    m_fontList = new QComboBox(m_settingsPanel);
    m_fontList->setObjectName(QStringLiteral("FontList"));
    m_fontList->setAccessibleName(QStringLiteral("Font"));
    m_fontList->addItems(QFontDatabase::families());
    m_fontList->setGeometry(4, 39, 164, 20);
    connect(m_fontList, &QComboBox::textActivated, this, &TForm6::chooseFont);
    m_fontSizeBox = new QSpinBox(m_settingsPanel);
    m_fontSizeBox->setObjectName(QStringLiteral("FontSizeBox"));
    m_fontSizeBox->setAccessibleName(QStringLiteral("Font size"));
    m_fontSizeBox->setRange(kDeskClockMinFontSize, kDeskClockMaxFontSize);
    m_fontSizeBox->setGeometry(172, 39, 58, 20);
    connect(m_fontSizeBox, &QSpinBox::valueChanged, this, &TForm6::chooseFontSize);

    m_positionGroup = new QButtonGroup(this);
    const std::array<std::pair<const char*, const char*>, 7> positions = {{{"TL", "Top Left"},
                                                                           {"TR", "Top Right"},
                                                                           {"TC", "Top Centre"},
                                                                           {"BC", "Bottom Centre"},
                                                                           {"BL", "Bottom Left"},
                                                                           {"BR", "Bottom Right"},
                                                                           {"XY", "Custom Position"}}};
    // Position buttons get ids 0 to 6 in array order, and choosePosition casts the id straight to
    // DeskClockPosition, so this order must match the enum's. The buttons sit 21 pixels apart, at
    // x = 4, 25 and onward up to 130.
    x = 4;
    for (int i = 0; i < static_cast<int>(positions.size()); ++i) {
        auto* b = new QToolButton(m_settingsPanel);
        b->setText(QString::fromLatin1(positions[static_cast<size_t>(i)].first));
        b->setToolTip(QString::fromLatin1(positions[static_cast<size_t>(i)].second));
        b->setObjectName(QStringLiteral("Position%1").arg(i));
        b->setCheckable(true);
        b->setGeometry(x, 62, 21, 20);
        m_positionGroup->addButton(b, i);
        x += 21;
    }
    connect(m_positionGroup, &QButtonGroup::idClicked, this,
            [this](int id) { choosePosition(static_cast<DeskClockPosition>(id)); });
    // Where the window system places and stacks the windows itself, the
    // corner places and "On Top?" could do nothing: they say so instead.
    if (!platform::CanPlaceWindows()) {
        const QString why = QString::fromLatin1(platform::PlacementUnavailableText());
        // Each disabled button keeps its name in the tooltip, with the reason appended.
        for (QAbstractButton* b : m_positionGroup->buttons()) {
            b->setEnabled(false);
            b->setToolTip(b->toolTip() + QStringLiteral(" - ") + why);
        }
        m_onTopCheck->setEnabled(false);
        m_onTopCheck->setToolTip(why);
    }

    auto* minimize = new QPushButton(QStringLiteral("Minimize"), m_settingsPanel);
    minimize->setObjectName(QStringLiteral("MinimizeButton"));
    minimize->setGeometry(154, 62, 76, 20);
    connect(minimize, &QPushButton::clicked, this, &TForm6::MinimizeClick);
    // Each entry gives a caption, a left edge, a width and a handler; all four buttons share the
    // row at y 87, 22 pixels high.
    const std::array<std::tuple<const char*, int, int, void (TForm6::*)()>, 4> buttons = {
        {{"Foreground", 4, 58, &TForm6::ForegroundClick},
         {"Background", 63, 60, &TForm6::BackgroundClick},
         {"Save", 124, 52, &TForm6::SaveClick},
         {"Close", 178, 52, &TForm6::CloseClick}}};
    for (const auto& [caption, left, width, handler] : buttons) {
        auto* b = new QPushButton(QString::fromLatin1(caption), m_settingsPanel);
        b->setObjectName(QString::fromLatin1(caption) + QStringLiteral("Button"));
        b->setGeometry(left, 87, width, 22);
        connect(b, &QPushButton::clicked, this, handler);
    }

    // The filter sees presses on the window, both panels, the frame and the time label;
    // eventFilter tells them apart by `watched`.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_clockPanel),
                       static_cast<QWidget*>(m_frame), static_cast<QWidget*>(m_timeLabel),
                       static_cast<QWidget*>(m_settingsPanel)})
        w->installEventFilter(this);
}

// Records the size and checks the matching radio when the call comes from code. The refresh is
// needed because Tiny changes which text each label shows.
void TForm6::chooseSize(DeskClockSize size)
{
    m_settings.clockSize = size;
    if (QAbstractButton* b = m_sizeGroup->button(static_cast<int>(size)); b && !b->isChecked())
        b->setChecked(true);
    applySizeLayout();
    Timer1Timer();
}

// Worked through for Small: the frame is (34, 2, 170, 28) and half is 14. The month label is (36,
// 3, 24, 13) and the day label (36, 16, 24, 13). The time label starts at x 60 and is min(213,
// 178) = 178 wide. The minimize arrow sits at max(1, 23) = 23 and the expand arrow at 192.
void TForm6::applySizeLayout()
{
    const SizeLayout l = layoutOf(m_settings.clockSize);
    m_frame->setGeometry(l.frameLeft, kFrameTop, l.frameWidth, l.frameHeight);
    m_timeLabel->setVisible(l.timeLineShown);
    const Qt::Alignment align = (l.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
    m_monthLabel->setAlignment(align);
    m_dayLabel->setAlignment(align);
    const int half = l.frameHeight / 2;
    m_monthLabel->setGeometry(l.labelX, kFrameTop + 1, l.labelWidth, half - 1);
    m_dayLabel->setGeometry(l.secondX, kFrameTop + half, l.labelWidth, l.frameHeight - half - 1);
    const int timeX = l.labelX + kLabelWidth;
    m_timeLabel->setGeometry(timeX, kFrameTop, std::min(kExpandedTimeWidth, kClientWidth - timeX), l.frameHeight);
    // Must come after the time label is resized, because the font fitting measures against its
    // width.
    applyFont();
    m_minimizeArrow->setGeometry(std::max(1, l.frameLeft - kArrowWidth - 1), kFrameTop, kArrowWidth, l.frameHeight);
    m_expandArrow->setGeometry(l.expandArrowX, kFrameTop, kArrowWidth, l.frameHeight);
    // The frame is a sibling of the labels and arrows, so lowering it keeps it drawn behind them.
    m_frame->lower();
}

// Undoes what MinimizeClick changed: the window size, the panel sizes, and which widgets are
// shown.
void TForm6::applyExpandedPlaces()
{
    setFixedSize(kExpandedClockSize);
    m_clockPanel->setGeometry(0, 0, kClientWidth, kClockPanelHeight);
    m_settingsPanel->setGeometry(2, kSettingsTop, 234, 113);
    m_settingsPanel->show();
    m_frame->show();
    m_minimizeArrow->show();
    m_expandArrow->hide();
    applySizeLayout();
}

void TForm6::OpenExpanded()
{
    show();
    ExpandClick();
    raise();
    activateWindow();
}

// Goes through the expanded state first so every geometry is reset before the strip is built.
void TForm6::OpenCompact()
{
    OpenExpanded();
    MinimizeClick();
}

void TForm6::MinimizeClick()
{
    const DeskClockSize size = m_settings.clockSize;
    // The compact size is computed from the current width, before setFixedSize changes it.
    const QSize client = CompactClockSize(size, width());
    m_frame->hide();
    m_minimizeArrow->hide();
    m_settingsPanel->hide();

    const int h = client.height();
    const int half = h / 2;
    m_clockPanel->setGeometry(0, 0, client.width(), h);
    // The month and day labels keep the widths that the expanded layout gave them.
    m_monthLabel->setGeometry(2, 0, m_monthLabel->width(), half);
    m_dayLabel->setGeometry(2, half, m_dayLabel->width(), h - half);
    const bool narrow = size == DeskClockSize::Small || size == DeskClockSize::Tiny;
    const int timeX = 2 + kLabelWidth;
    m_timeLabel->setGeometry(timeX, 0,
                             std::min(narrow ? kCompactNarrowTimeWidth : kExpandedTimeWidth,
                                      client.width() - timeX - kArrowWidth - 1),
                             h);
    if (size == DeskClockSize::Tiny)
        m_dayLabel->setGeometry(7, half, 164, h - half);
    m_expandArrow->setGeometry(client.width() - kArrowWidth - 1, 0, kArrowWidth, h);
    m_expandArrow->show();
    // Puts the arrow over the time label, whose rectangle can reach it.
    m_expandArrow->raise();
    setFixedSize(client);
    m_compact = true;

    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // Without any screen, a 1024 by 768 desktop is assumed.
    const QRect desk = s ? s->geometry() : QRect(0, 0, 1024, 768);
    // The desktop here has no taskbar that hides itself: the bottom
    // positions sit on the screen's lower edge.
    const QPoint at = CompactClockPosition(m_settings.position, desk.size(), client, false,
                                           QPoint(m_settings.x, m_settings.y) - desk.topLeft());
    // The program's own move must not be recorded by moveEvent as a user's position.
    m_systemMove = false;
    move(desk.topLeft() + at);
    Timer1Timer();
}

void TForm6::ExpandClick()
{
    // The flags are cleared before the centring move so that it is not recorded.
    m_recording = false;
    m_systemMove = false;
    m_compact = false;
    applyExpandedPlaces();
    // Only drops the window flag; m_settings.onTop is untouched, so Timer1Timer sets the flag
    // again once the window is compact.
    makeTopmost(false);
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s) {
        const QRect desk = s->availableGeometry();
        move(desk.center() - QPoint(width() / 2, height() / 2));
    }
    Timer1Timer();
}

void TForm6::SaveClick()
{
    // An empty error text means the write succeeded. The warning joins its two parts with "\r".
    const QString error = WriteDeskClockSettings(m_services.programFolder, m_settings);
    if (!error.isEmpty() && m_services.messages)
        m_services.messages->show(
            {platform::MessageKind::Warning, QStringLiteral("Desktop Clock"),
             QStringLiteral("The clock's settings could not be saved.\r") + error});
}

void TForm6::CloseClick()
{
    close();
}

void TForm6::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Where the window system tells no program where its windows are
    // (Wayland), there is no position to record.
    if (m_systemMove && m_recording && platform::CanPlaceWindows())
        recordPosition();
}

void TForm6::closeEvent(QCloseEvent* event)
{
    // Resets the drag state so that a drag in progress does not resume when the window is shown
    // again.
    m_dragging = false;
    m_recording = false;
    m_systemMove = false;
    event->accept(); // hides the window; the object lives on
    emit closed();
}

std::optional<QColor> TForm6::askColour(const QColor& initial)
{
    // Without a colour service the result is empty, and callers then change nothing.
    if (!m_services.colours)
        return std::nullopt;
    return m_services.colours->chooseColour(initial);
}

void TForm6::ForegroundClick()
{
    if (const std::optional<QColor> c = askColour(ColourOfValue(m_settings.foreground))) {
        // Stores the platform colour value for saving, then paints the labels.
        m_settings.foreground = ValueOfColour(*c);
        applyTextColour(*c);
    }
}

void TForm6::BackgroundClick()
{
    if (const std::optional<QColor> c = askColour(ColourOfValue(m_settings.background))) {
        m_settings.background = ValueOfColour(*c);
        applyPanelColour(*c);
    }
}

void TForm6::choosePosition(DeskClockPosition position)
{
    // Only records the choice; the window is placed from it at the next MinimizeClick.
    m_settings.position = position;
    if (QAbstractButton* b = m_positionGroup->button(static_cast<int>(position)); b && !b->isChecked())
        b->setChecked(true);
}

void TForm6::setOnTopChecked(bool on)
{
    // Does not call makeTopmost; Timer1Timer applies the flag within a second once the window is
    // compact.
    m_settings.onTop = on;
    if (m_onTopCheck->isChecked() != on)
        m_onTopCheck->setChecked(on);
}

void TForm6::setOpenedChecked(bool on)
{
    m_settings.opened = on;
    if (m_openedCheck->isChecked() != on)
        m_openedCheck->setChecked(on);
}

void TForm6::chooseFont(const QString& family)
{
    m_settings.fontName = family;
    applyFont();
}

void TForm6::chooseFontSize(int points)
{
    // When the box holds a different value, setValue re-enters here through valueChanged with the
    // clamped value, which then matches and stops.
    m_settings.fontSize = std::clamp(points, kDeskClockMinFontSize, kDeskClockMaxFontSize);
    if (m_fontSizeBox->value() != m_settings.fontSize)
        m_fontSizeBox->setValue(m_settings.fontSize);
    applyFont();
}

// Starts from the widget's font, adds the chosen family and size, then steps down one point at a
// time, no lower than 6, until the text fits. For example, with a 178-pixel label the room is 176,
// and a 20-point text measuring 190 tries 19 next. A sample text stands in when the label is
// empty, as in Tiny. The room > 0 test keeps a label with no width yet from shrinking the font to
// 6.
void TForm6::applyFont()
{
    QFont f = font();
    if (!m_settings.fontName.isEmpty())
        f.setFamily(m_settings.fontName);
    f.setPointSize(m_settings.fontSize);
    // The time is never cut: where the chosen size is too wide for the strip
    // (the compact clock in 12-hour mode) it is set smaller.
    const int room = m_timeLabel->width() - 2;
    const QString text = m_timeLabel->text().isEmpty() ? QStringLiteral("00:00:00 pm") : m_timeLabel->text();
    while (f.pointSize() > 6 && room > 0 && QFontMetrics(f).horizontalAdvance(text) > room)
        f.setPointSize(f.pointSize() - 1);
    // The font is set only when it differs, so the one-second refresh does not re-lay out the
    // label each time.
    if (f != m_timeLabel->font())
        m_timeLabel->setFont(f);
}

void TForm6::applyTextColour(const QColor& colour)
{
    // All three labels share one text colour through their WindowText role.
    for (QLabel* l : {m_timeLabel, m_monthLabel, m_dayLabel}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
    }
}

// The panel fills its background from the Window role because autoFillBackground is set.
void TForm6::applyPanelColour(const QColor& colour)
{
    QPalette p = m_clockPanel->palette();
    p.setColor(QPalette::Window, colour);
    m_clockPanel->setPalette(p);
}

void TForm6::makeTopmost(bool on)
{
    if (m_topmost == on)
        return;
    m_topmost = on;
    const bool wasVisible = isVisible();
    // Setting a window flag on a visible window hides it, so the window is shown again.
    setWindowFlag(Qt::WindowStaysOnTopHint, on); // hides a shown window
    if (wasVisible)
        show();
}

void TForm6::Timer1Timer()
{
    // A missing clock service falls back to the system clock; an empty use24Hour function means
    // 12-hour text.
    const QDateTime now = m_services.clock ? m_services.clock->now() : platform::SystemClock().now();
    const platform::TDateTime t = platform::fromQDateTime(now);
    const bool use24 = m_services.use24Hour && m_services.use24Hour();
    const QString time = platform::formatDateTime(use24 ? QStringLiteral("hh:mm:ss") : QStringLiteral("h:mm:ss am/pm"), t);
    const QString fullDate = platform::formatDateTime(kFullDatePattern, t);
    if (m_settings.clockSize == DeskClockSize::Tiny) {
        m_monthLabel->setText(fullDate);
        m_dayLabel->setText(time);
        m_timeLabel->clear();
    } else {
        // For example, March (month 3) picks entry 2, "MAR".
        m_monthLabel->setText(QString::fromLatin1(kMonthCaps[static_cast<size_t>(now.date().month() - 1)]));
        m_dayLabel->setText(QString::number(now.date().day()));
        m_timeLabel->setText(time);
        applyFont();
    }
    // Applies "On Top?" only while the window is compact, that is, lower than kCompactLimit. This
    // method never removes the flag; only ExpandClick does.
    if (m_settings.onTop && height() < kCompactLimit && !m_topmost)
        makeTopmost(true);
    setToolTip(fullDate);
}

QString TForm6::timeText() const
{
    return m_timeLabel->text();
}

QString TForm6::monthText() const
{
    return m_monthLabel->text();
}

QString TForm6::dayText() const
{
    return m_dayLabel->text();
}

QString TForm6::positionText() const
{
    return m_positionLine->text();
}

// Read from the time label; applyTextColour gives all three labels the same colour.
QColor TForm6::textColour() const
{
    return m_timeLabel->palette().color(QPalette::WindowText);
}

QColor TForm6::panelColour() const
{
    return m_clockPanel->palette().color(QPalette::Window);
}

QFont TForm6::timeFont() const
{
    return m_timeLabel->font();
}

// Copies the window's top-left corner into the settings and the label; it reaches the file only at
// the next Save.
void TForm6::recordPosition()
{
    m_settings.x = x();
    m_settings.y = y();
    m_positionLine->setText(QStringLiteral("X:%1, Y:%2").arg(m_settings.x).arg(m_settings.y));
}

bool TForm6::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton) {
            // Recording is turned on only when the press lands on the time label; dragging by the
            // panel or frame moves the window without storing where it ends up.
            m_recording = watched == m_timeLabel;
            // The window system moves the window where it can (a Wayland
            // compositor lets no program place its windows); the position
            // is then recorded as the window arrives. Else the window
            // follows the mouse here.
            m_systemMove = platform::StartWindowMove(windowHandle());
            if (m_systemMove)
                return true;
            m_dragging = true;
            // The cursor's offset from the window's corner is kept so the window does not jump.
            // For example, a window at (100, 50) pressed at (130, 60) gives an offset of (30, 10),
            // and the cursor at (200, 90) then moves the window to (170, 80).
            m_dragOffset = me->globalPosition().toPoint() - pos();
            return true;
        }
        if (me->button() == Qt::RightButton) {
            // Colours chosen here are not remembered in the settings.
            if (watched == m_timeLabel) {
                if (const std::optional<QColor> c = askColour(textColour()))
                    applyTextColour(*c);
                return true;
            }
            if (watched == m_clockPanel) {
                if (const std::optional<QColor> c = askColour(panelColour()))
                    applyPanelColour(*c);
                return true;
            }
        }
        break;
    }
    // Handles only the manual drag; system moves arrive through moveEvent instead.
    case QEvent::MouseMove: {
        if (!m_dragging)
            break;
        auto* me = static_cast<QMouseEvent*>(event);
        move(me->globalPosition().toPoint() - m_dragOffset);
        if (m_recording && (watched == m_timeLabel || watched == m_frame))
            recordPosition();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && m_dragging) {
            m_dragging = false;
            // Releases seen by any other widget end the drag but leave recording as it was.
            if (watched == m_timeLabel)
                m_recording = false;
            return true;
        }
        break;
    }
    default: break;
    }
    // Events not consumed above go on to the base class.
    return QWidget::eventFilter(watched, event);
}

} // namespace tools
