/*
 * Builds the Sundial page, stacked from top to bottom: four place panels, a tool bar, the world
 * day/night map, four more panels and a date line. A menu of the places pops up from the tool bar.
 * The window feeds the page through showClock and showPlaces, which write the panels, the menu and
 * the captions. It passes times to the map through UpdateDayNightMap and SundialTabSheetShow. The
 * page answers only with signals: a place chosen from the menu, a filled panel clicked, help,
 * zoom, the menu about to open and a change of view. setEnlarged and applyView switch between the
 * normal view and the map shown alone.
 */
#include "astro/ui/sundial_page.h"
#include "platform/ui/page_font.h"

#include "platform/ui/elided_text.h"

#include "worldtime/ui/world_map_view.h"
#include "worldtime/ui/world_state.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace astro {

namespace {

// The fixed height of every place panel, the same in both rows.
constexpr int kPanelHeight = 58;
// Used by the tool bar and by each of its buttons, so the buttons fill the bar's height exactly.
constexpr int kBarHeight = 22;

// Each bar button is flat until the pointer is over it (auto-raise) and is as tall as the bar.
QToolButton* toolButton(QWidget* parent, const QString& name, const QString& text, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setFixedHeight(kBarHeight);
    return b;
}

} // namespace

SundialPage::SundialPage(const QString& programFolder, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SundialPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QFont small = platform::fontWithPixels(font(), 10);
    QFont smallBold = small;
    smallBold.setBold(true);
    QFont smaller = platform::fontWithPixels(small, 9);

    // Builds a row of four panels starting at index first: 0 gives panels 1-4 above the map and 4
    // gives panels 5-8 below it. The Ignored width policy, a zero minimum width and equal stretch
    // split the row into four equal quarters, however long a panel's text is.
    auto makeRow = [&](int first) {
        auto* row = new QWidget(this);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        for (int i = first; i < first + 4; ++i) {
            Panel& p = m_panels[static_cast<std::size_t>(i)];
            p.frame = new QFrame(row);
            p.frame->setObjectName(QStringLiteral("placePanel%1").arg(i + 1));
            p.frame->setFrameShape(QFrame::Panel);
            p.frame->setFrameShadow(QFrame::Sunken);
            p.frame->setFixedHeight(kPanelHeight);
            p.frame->setMinimumWidth(0);
            p.frame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            p.frame->setCursor(Qt::PointingHandCursor);
            // The frame fills itself with its palette's Window colour, which showPlaces sets from
            // the day state.
            p.frame->setAutoFillBackground(true);
            auto* v = new QVBoxLayout(p.frame);
            v->setContentsMargins(1, 1, 1, 1);
            v->setSpacing(0);
            for (std::size_t l = 0; l < p.lines.size(); ++l) {
                p.lines[l] = new QLabel(p.frame);
                p.lines[l]->setObjectName(QStringLiteral("place%1line%2").arg(i + 1).arg(l + 1));
                // The time-zone line ("TZ: +10.00; +19 hrs 0 mins") is the
                // longest: one pixel smaller keeps it whole in a quarter of the page.
                p.lines[l]->setFont(l == 0 ? smallBold : l == 1 ? smaller : small);
                p.lines[l]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
                // Because the width is Ignored, a long line cannot widen its panel. The name line
                // is shortened with "…" instead, and the other lines are cut off at the panel's
                // edge.
                p.lines[l]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                // Both the labels and the frame carry the filter, so a press anywhere on the panel
                // reaches eventFilter.
                p.lines[l]->installEventFilter(this);
                v->addWidget(p.lines[l]);
            }
            p.frame->installEventFilter(this);
            h->addWidget(p.frame, 1);
        }
        return row;
    };

    m_topRow = makeRow(0);
    layout->addWidget(m_topRow);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("sundialBar"));
    bar->setFixedHeight(kBarHeight);
    auto* b = new QHBoxLayout(bar);
    b->setContentsMargins(0, 0, 0, 0);
    b->setSpacing(0);
    m_menuButton = toolButton(bar, QStringLiteral("placeMenuButton"), QStringLiteral("Places"),
                              QStringLiteral("Choose the home place among the eight"));
    auto* help = toolButton(bar, QStringLiteral("sundialHelpButton"), QStringLiteral("?"), QStringLiteral("Help"));
    help->setAccessibleName(QStringLiteral("Help"));
    b->addWidget(m_menuButton);
    b->addWidget(help);
    m_caption = new QLabel(bar);
    m_caption->setObjectName(QStringLiteral("sundialCaption"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setAutoFillBackground(true);
    QPalette captionColours = m_caption->palette();
    captionColours.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    captionColours.setColor(QPalette::WindowText, Qt::white);
    m_caption->setPalette(captionColours);
    QFont captionFont = m_caption->font();
    captionFont.setBold(true);
    m_caption->setFont(captionFont);
    b->addWidget(m_caption, 1);
    m_normalButton = toolButton(bar, QStringLiteral("normalViewButton"), QStringLiteral("Normal"),
                                QStringLiteral("The map with the eight places"));
    m_zoomButton = toolButton(bar, QStringLiteral("zoomButton"), QStringLiteral("Zoom"),
                              QStringLiteral("Magnify the screen around the pointer"));
    m_bigButton = toolButton(bar, QStringLiteral("enlargedViewButton"), QStringLiteral("Enlarge"),
                             QStringLiteral("The map alone, enlarged"));
    b->addWidget(m_normalButton);
    b->addWidget(m_zoomButton);
    b->addWidget(m_bigButton);
    layout->addWidget(bar);

    // The map takes all the height that the fixed rows, the bar and the date line leave over
    // (stretch 1). Its minimum of 1 by 1 lets the page shrink.
    m_map = new worldtime::WorldMapView(this);
    m_map->setObjectName(QStringLiteral("worldMap"));
    m_map->setAccessibleName(QStringLiteral("World map of day and night"));
    m_map->setMinimumSize(1, 1);
    m_map->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_map->setProgramFolder(programFolder);
    layout->addWidget(m_map, 1);

    m_bottomRow = makeRow(4);
    layout->addWidget(m_bottomRow);

    m_dateLine = new QLabel(this);
    m_dateLine->setObjectName(QStringLiteral("sundialDateLine"));
    m_dateLine->setAlignment(Qt::AlignCenter);
    m_dateLine->setFont(small);
    layout->addWidget(m_dateLine);

    m_placeMenu = new QMenu(this);
    m_placeMenu->setObjectName(QStringLiteral("placeMenu"));
    auto* group = new QActionGroup(m_placeMenu);
    group->setExclusive(true);
    // One checkable action per place, hidden until showPlaces names it; the exclusive group allows
    // only one checked action. Each action emits its place counted from 1, so the third one emits
    // 3.
    for (int i = 0; i < kSundialPlaces; ++i) {
        QAction* a = m_placeMenu->addAction(QString());
        a->setCheckable(true);
        a->setVisible(false);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { emit placeChosen(i + 1); });
    }

    connect(m_menuButton, &QToolButton::clicked, this, &SundialPage::popUpPlaceMenu);
    connect(help, &QToolButton::clicked, this, &SundialPage::helpRequested);
    connect(m_zoomButton, &QToolButton::clicked, this, &SundialPage::zoomRequested);
    connect(m_normalButton, &QToolButton::clicked, this, [this] { setEnlarged(false); });
    connect(m_bigButton, &QToolButton::clicked, this, [this] { setEnlarged(true); });
    // Sets the rows and the buttons from m_enlarged before the page is first shown.
    applyView();
}

void SundialPage::showClock(const QString& text)
{
    // The longest date in 12-hour form is a little wider than the bar leaves.
    platform::setFittedText(*m_caption, text, 6.0);
    // The same text also goes to the date line under the map. That line is hidden in the enlarged
    // view, where the bar caption alone shows the text.
    m_dateLine->setText(text);
}

void SundialPage::showPlaces(const std::vector<worldtime::WorldPlaceView>& views, int selected)
{
    m_selected = selected;
    const QList<QAction*> actions = m_placeMenu->actions();
    // All of the places are visited: the first views.size() get a place and the rest are cleared.
    // With three views, panels 4 and up are emptied and their palettes reset, and their actions
    // are hidden and unchecked.
    for (int i = 0; i < kSundialPlaces; ++i) {
        Panel& p = m_panels[static_cast<std::size_t>(i)];
        // value gives null when the menu has no action at i, which the checks on action allow for.
        QAction* action = actions.value(i);
        if (i >= static_cast<int>(views.size())) {
            for (QLabel* l : p.lines)
                l->clear();
            p.frame->setPalette(QPalette()); // the page's own colours again
            if (action) {
                action->setVisible(false);
                action->setChecked(false);
            }
            continue;
        }
        const worldtime::WorldPlaceView& v = views[static_cast<std::size_t>(i)];
        // The lines from top to bottom are name, zone, twilight, sunrise, and the date joined to
        // the time by ", ".
        const std::array<QString, 5> texts = {v.caption, v.clockZoneCaption, v.twilight, v.sunrise,
                                              v.date + QStringLiteral(", ") + v.time};
        // A long place name ends in "…"; the figures below are never cut.
        platform::setElidedText(*p.lines[0], texts[0]);
        for (std::size_t l = 0; l < texts.size(); ++l) {
            if (l > 0)
                p.lines[l]->setText(texts[l]);
            // Each line's tooltip holds its full text, so a shortened name or a cut-off line can
            // still be read.
            p.lines[l]->setToolTip(texts[l]);
        }
        // A place on daylight-saving time has its caption underlined.
        QFont f = p.lines[0]->font();
        f.setUnderline(v.inDst);
        p.lines[0]->setFont(f);
        // The day state's colours, as on the other pages of the places.
        const worldtime::StateColours colours = worldtime::DayStateColours(v.dayState, i == selected);
        // In the panel's palette rather than a style sheet, which would keep
        // a set of rules for each of its labels.
        QPalette look = p.frame->palette();
        look.setColor(QPalette::Window, colours.background);
        look.setColor(QPalette::WindowText, colours.text);
        p.frame->setPalette(look);
        // The menu follows the panels: the same name, shown, and checked only for the selected
        // place.
        if (action) {
            action->setText(v.caption);
            action->setVisible(true);
            action->setChecked(i == selected);
        }
    }
}

QStringList SundialPage::panelTexts(int index) const
{
    // Panels are numbered from 1 here; any index outside 1 to kSundialPlaces gives an empty list.
    if (index < 1 || index > kSundialPlaces)
        return {};
    QStringList out;
    for (const QLabel* l : m_panels[static_cast<std::size_t>(index - 1)].lines)
        out << l->text();
    return out;
}

bool SundialPage::UpdateDayNightMap(const QDateTime& now)
{
    // The page keeps no map state of its own: the time goes straight to the map and the map's
    // result is returned as it is.
    return m_map->recompute(now);
}

void SundialPage::SundialTabSheetShow(const QDateTime& now)
{
    // Passed straight to the map, in the same way as in UpdateDayNightMap.
    m_map->requestIfStale(now);
}

void SundialPage::setEnlarged(bool on)
{
    // The view is applied on every call, but enlargedChanged fires only on a real change. Setting
    // the same state twice emits the signal once.
    const bool changed = on != m_enlarged;
    m_enlarged = on;
    applyView();
    if (changed)
        emit enlargedChanged(on);
}

void SundialPage::applyView()
{
    // Enlarged: the map takes the page below the tool bars, which then
    // carry the date and time; the panels and the date line go.
    m_topRow->setVisible(!m_enlarged);
    m_bottomRow->setVisible(!m_enlarged);
    m_dateLine->setVisible(!m_enlarged);
    // In each view one of the two view buttons is out of use: Enlarge is hidden while the map is
    // enlarged, and Normal is disabled in the normal view.
    m_bigButton->setVisible(!m_enlarged);
    m_normalButton->setEnabled(m_enlarged);
    if (layout())
        layout()->activate(); // the map takes its new size now, before the next redraw
}

void SundialPage::popUpPlaceMenu()
{
    // Emitted before the popup, so a connected handler can refresh the places through showPlaces
    // while the menu is still closed.
    emit placeMenuOpening();
    // Opens just below the button's bottom-left corner, mapped to screen coordinates.
    m_placeMenu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
}

bool SundialPage::eventFilter(QObject* watched, QEvent* event)
{
    // Panels answer to the press of the left button, not to its release.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (std::size_t i = 0; i < m_panels.size(); ++i) {
            const Panel& p = m_panels[i];
            const bool hit = watched == p.frame || std::find(p.lines.begin(), p.lines.end(), watched) != p.lines.end();
            // A panel whose name line is empty holds no place, so the press is not consumed and
            // goes on as usual. Otherwise the place is reported counted from 1, with panels 5-8 in
            // the bottom row.
            if (hit && !p.lines[0]->text().isEmpty()) {
                emit placeClicked(static_cast<int>(i) + 1);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace astro
