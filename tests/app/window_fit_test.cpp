// Every text of the window can be read whole: the window walks its pages and
// its small windows offscreen, and each visible label, button and read-only
// line edit must have the width (and a label the height) its text needs and
// lie inside the window, clear of the widgets beside it, unless it is marked
// as elided on purpose (the "deliberatelyElided" property, with the whole
// text in its tooltip); a combo box must show its current entry whole. Run
// once as it is, once with QT_SCALE_FACTOR=2 and once with the fonts at 144
// dpi and Qt's scaling switched off in the environment (a desktop's large
// text).
//
// The window on real desktops (RealDesktops): the fonts, styles, palettes,
// scales and screens that GNOME, KDE and Xfce give it; run by
// run_desktop_fits.sh, which starts one process per platform theme.

#include "app/resources/app_resources.h"
#include "app/startup.h"
#include "app/ui/main_window.h"
#include "platform/autostart.h"
#include "platform/clock.h"
#include "platform/fake_desktop.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/registry_store.h"
#include "platform/sound_player.h"
#include "platform/window_system.h"
#include "tools/ui/desk_clock.h"
#include "tools/ui/zoom_window.h"
#include "every_window.h"
#include "window_fixture.h"
#include "app/ui/help_buttons.h"
#include "app/ui/desktop_fit.h"
#include "app/ui/page_tab_rows.h"
#include "platform/ui/layout_scale.h"
#include "../dark_palette.h"
#include "app/ui/info_pages.h"
#include "events/subscriptions.h"
#include "events/ui/calendars_dialog.h"
#include "events/ui/event_editor_page.h"
#include "events/ui/events_page.h"
#include "events/ui/new_event_dialog.h"
#include "personal/ui/quotation_editor.h"
#include "personal/ui/tips_window.h"
#include "worldtime/ui/compare_locations.h"
#include "worldtime/ui/location_page.h"
#include "worldtime/ui/location_editor_dialog.h"
#include "tools/desktop_utilities.h"
#include <QAction>
#include <QMenu>
#include "tools/ui/conversions_page.h"
#include "events/event_book.h"
#include "app/app_context.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionToolButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// The program's own start: the window scales with the text size.
[[maybe_unused]] const bool kScaledWithText = (platform::ScaleWithTextSize(), true);

// The text as drawn: "&" marks a mnemonic, "&&" is one ampersand.
QString shownText(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(0xE000)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xE000), QLatin1Char('&'));
    return text;
}

int widestLine(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// The place of `w` for the failure message: its class, name and ancestors' names.
QString describe(const QWidget* w)
{
    QStringList path;
    for (const QWidget* p = w; p; p = p->parentWidget())
        path.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
    return path.join(QLatin1Char('/'));
}

bool insideScrollArea(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

// Width needed and width available for the text of `w`; nothing when `w`
// shows no text of its own to check.
struct Need {
    int width = 0;
    int available = 0;
    int height = 0;
    int availableHeight = 0;
};

std::optional<Need> textNeed(QWidget* w)
{
    QStyle* style = w->style();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // A label with a buddy shows its "&" as the shortcut's underline.
        const QString text = label->buddy() ? shownText(label->text()) : label->text();
        if (text.isEmpty() || !label->pixmap().isNull())
            return std::nullopt;
        const QRect area = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        Need need{0, area.width(), 0, area.height()};
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            doc.setDocumentMargin(0);
            doc.setHtml(text);
            if (label->wordWrap()) {
                doc.setTextWidth(area.width());
                need.height = int(std::ceil(doc.size().height()));
            } else {
                need.width = int(std::ceil(doc.idealWidth()));
            }
            return need;
        }
        const QFontMetrics fm(label->font());
        if (label->wordWrap()) {
            const QRect r = fm.boundingRect(area.x(), 0, area.width(), 100000, Qt::TextWordWrap, text);
            need.height = r.height();
            need.availableHeight = area.height();
            for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+"))))
                need.width = std::max(need.width, fm.horizontalAdvance(word));
        } else {
            need.width = widestLine(fm, text) + std::max(0, label->indent());
            need.height = int(text.count(QLatin1Char('\n')) + 1) * fm.height();
        }
        return need;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const QString text = shownText(button->text());
        if (text.isEmpty())
            return std::nullopt;
        const QFontMetrics fm(button->font());
        int needed = widestLine(fm, text);
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
        int available = 0;
        if (auto* tool = qobject_cast<QToolButton*>(w)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                return std::nullopt;
            QStyleOptionToolButton opt;
            opt.initFrom(tool);
            opt.rect = tool->rect();
            opt.subControls = QStyle::SC_ToolButton;
            if (tool->menu() && tool->popupMode() == QToolButton::InstantPopup)
                opt.features |= QStyleOptionToolButton::HasMenu;
            if (tool->menu() && tool->popupMode() == QToolButton::MenuButtonPopup)
                opt.features |= QStyleOptionToolButton::MenuButtonPopup, opt.subControls |= QStyle::SC_ToolButtonMenu;
            available = style->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButton, tool).width() -
                        2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, tool);
            if (opt.features & QStyleOptionToolButton::HasMenu)
                available -= style->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, tool);
        } else {
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.rect = button->rect();
            opt.text = button->text();
            opt.icon = button->icon();
            opt.iconSize = button->iconSize();
            QStyle::SubElement contents = QStyle::SE_PushButtonContents;
            if (qobject_cast<QCheckBox*>(w))
                contents = QStyle::SE_CheckBoxContents;
            else if (qobject_cast<QRadioButton*>(w))
                contents = QStyle::SE_RadioButtonContents;
            else if (auto* push = qobject_cast<QPushButton*>(w); push && push->menu())
                needed += style->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, w);
            available = style->subElementRect(contents, &opt, w).width();
        }
        return Need{needed, available, fm.height(), button->height()};
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // An editable box shows its text in a line edit, checked as one.
        if (combo->isEditable() || combo->currentText().isEmpty())
            return std::nullopt;
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.rect = combo->rect();
        opt.frame = combo->hasFrame();
        opt.currentText = combo->currentText();
        opt.currentIcon = combo->itemIcon(combo->currentIndex());
        opt.iconSize = combo->iconSize();
        const QRect field = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        int available = field.width() - 2;
        if (!opt.currentIcon.isNull())
            available -= opt.iconSize.width() + 4;
        const QFontMetrics fm(combo->font());
        return Need{fm.horizontalAdvance(combo->currentText()), available, fm.height(), field.height()};
    }
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        // An editable field scrolls its text under the cursor; an output must show it whole.
        if (!line->isReadOnly() || line->text().isEmpty() || line->echoMode() != QLineEdit::Normal)
            return std::nullopt;
        QStyleOptionFrame opt;
        opt.initFrom(line);
        opt.rect = line->rect();
        opt.lineWidth = line->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, line) : 0;
        const QRect r = style->subElementRect(QStyle::SE_LineEditContents, &opt, line).marginsRemoved(
            line->textMargins());
        const QFontMetrics fm(line->font());
        return Need{fm.horizontalAdvance(line->text()), r.width() - 4, fm.height(), r.height()};
    }
    return std::nullopt;
}

std::string rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// A label that shows text on its parent's ground (no frame, no picture).
const QLabel* textLabel(const QWidget* w)
{
    const auto* label = qobject_cast<const QLabel*>(w);
    return label && label->pixmap().isNull() && label->frameShape() == QFrame::NoFrame && !label->autoFillBackground()
               ? label
               : nullptr;
}

// A widget that paints nothing but its text: such a label, or a flat button.
bool textOnly(const QWidget* w)
{
    if (textLabel(w))
        return true;
    const auto* tool = qobject_cast<const QToolButton*>(w);
    return tool && tool->autoRaise() && !tool->underMouse() && !tool->isDown() && !tool->isChecked();
}

// Where `w` shows something on its parent: a label's text, or the whole of
// any other widget.
QRect shownArea(const QWidget* w)
{
    const QLabel* label = textLabel(w);
    if (!label || label->wordWrap() || label->text().isEmpty())
        return w->geometry();
    const QFontMetrics fm(label->font());
    const QString shown = label->buddy() ? shownText(label->text()) : label->text();
    const QSize text(widestLine(fm, shown), fm.height() * int(shown.count(QLatin1Char('\n')) + 1));
    const QRect inLabel =
        QStyle::alignedRect(label->layoutDirection(), label->alignment(), text, label->contentsRect());
    return inLabel.translated(label->pos()).intersected(w->geometry());
}

// Where `w` reaches out of one of its parents up to `root`; empty when it
// lies inside all of them.
QString outsideParents(const QWidget* w, const QWidget* root)
{
    QRect r = w->rect();
    for (const QWidget* p = w; p != root && p->parentWidget(); p = p->parentWidget()) {
        r.translate(p->pos());
        const QRect parentArea = p->parentWidget()->rect();
        if (!parentArea.contains(r))
            return QStringLiteral("at %1,%2 %3x%4 lies outside %5 of %6x%7")
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height())
                .arg(describe(p->parentWidget()))
                .arg(parentArea.width())
                .arg(parentArea.height());
    }
    return {};
}

// Every text under `root` (a shown window) that is cut off, one line each.
QStringList clippedTexts(QWidget* root, const QString& where)
{
    QStringList found;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (!w->isVisible() || w->window() != root->window())
            continue;
        // A spin or date box squeezed below its least height cuts its text.
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w); spin && spin->height() < spin->minimumSizeHint().height())
            found << where + QStringLiteral(": ") + describe(w) +
                         QStringLiteral(" is %1 px high, needs %2").arg(spin->height()).arg(spin->minimumSizeHint().height());
        const std::optional<Need> need = textNeed(w);
        if (!need) {
            // Pictures and drawn views too lie inside every parent.
            if (!insideScrollArea(w))
                if (const QString outside = outsideParents(w, root); !outside.isEmpty())
                    found << where + QStringLiteral(": ") + describe(w) + QStringLiteral(" ") + outside;
            continue;
        }
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w))
            text = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            text = e->text();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            text = c->currentText();
        const QString head = where + QStringLiteral(": ") + describe(w) + QStringLiteral(" \"") + text.left(60) +
                             QStringLiteral("\" ");
        // A combo box's entry cut on purpose can still be read whole in the
        // box's tooltip.
        if (w->property("deliberatelyElided").toBool()) {
            if (qobject_cast<QComboBox*>(w) && need->width > need->available + 1 && w->toolTip() != text)
                found << head + QStringLiteral("is cut and its tooltip \"%1\" does not hold it").arg(w->toolTip());
            continue;
        }
        if (need->width > need->available + 1)
            found << head + QStringLiteral("needs %1 px wide, has %2").arg(need->width).arg(need->available);
        if (need->availableHeight > 0 && need->height > need->availableHeight + 2)
            found << head + QStringLiteral("needs %1 px high, has %2").arg(need->height).arg(need->availableHeight);
        // Outside a scrolling view the whole widget lies inside every parent,
        // and no other widget beside it covers it or is covered by it.
        if (insideScrollArea(w))
            continue;
        if (QWidget* parent = w->parentWidget())
            for (QObject* o : parent->children()) {
                auto* other = qobject_cast<QWidget*>(o);
                // Lines of text set close one under the other overlap their
                // boxes by design, not their text.
                // A plain frame beneath is a backdrop the widget stands on; a
                // pixel's touch is text measured in whole pixels.
                if (!other || other == w || !other->isVisible() || other->isWindow() ||
                    (textOnly(w) && textOnly(other)) ||
                    !shownArea(other).intersects(shownArea(w).adjusted(1, 1, -1, -1)) ||
                    (other->metaObject() == &QFrame::staticMetaObject &&
                     parent->children().indexOf(other) < parent->children().indexOf(w)))
                    continue;
                found << head + QStringLiteral("at %1 overlaps %2 at %3")
                                    .arg(QString::fromStdString(rectText(shownArea(w))), describe(other),
                                         QString::fromStdString(rectText(shownArea(other))));
            }
        if (const QString outside = outsideParents(w, root); !outside.isEmpty())
            found << head + outside;
    }
    return found;
}

// As clippedTexts, and again with each other tab of the tab boxes within
// `area` (the Preferences page's groups, a dialog's tabs) shown in turn.
QStringList clippedTextsOfEveryTab(QWidget* root, QWidget* area, const QString& where)
{
    QStringList found = clippedTexts(root, where);
    for (QTabWidget* tabs : area->findChildren<QTabWidget*>()) {
        const int shown = tabs->currentIndex();
        for (int t = 0; t < tabs->count(); ++t) {
            if (t == shown)
                continue;
            tabs->setCurrentIndex(t);
            QApplication::processEvents();
            found << clippedTexts(root, where + QStringLiteral(" / ") + tabs->tabText(t));
        }
        tabs->setCurrentIndex(shown);
    }
    return found;
}

QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
}

void writeLines(const QString& path, const QStringList& lines)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(lines.join(QStringLiteral("\r\n")).toLatin1());
}

class WindowFitTest : public WindowFixture {
protected:
    WindowFitTest() { m_clock.set(QDateTime(QDate(2003, 11, 15), QTime(10, 0, 0))); }

    void start()
    {
        ASSERT_EQ(startUp(), std::nullopt);
        m_window = newWindow();
        m_window->Details1Click();
    }

    // The clipped texts of every page, then of the small windows.
    QStringList walk()
    {
        QStringList found;
        for (int i = 0; i < app::kPageCount; ++i) {
            m_window->pages()->setCurrentIndex(i);
            m_window->Timer1Timer();
            QApplication::processEvents();
            found << clippedTextsOfEveryTab(m_window.get(), m_window->pages()->widget(i), app::PageNames()[i]);
        }
        // The desk clock, the small windows and dialogs, each checked while shown.
        // (The main window's own pages are walked above, each after its tick.)
        visitEveryWindow(*m_window, [this, &found](QWidget* window, const QString& where) {
            if (window == m_window.get())
                found << clippedTexts(window, where);
            else if (window)
                found << clippedTextsOfEveryTab(window, window, where);
            else
                found << where + QStringLiteral(": not found");
        });
        m_window->pages()->setCurrentIndex(app::kCalendarPage);
        return found;
    }

    std::unique_ptr<app::TForm1> m_window;
};

TEST_F(WindowFitTest, FactoryDataIsShownWhole)
{
    // The second moment has the longest header line: "Wednesday, 24 September
    // 2003 at 12:58 pm" beside the last row of tabs.
    const struct {
        bool clock24;
        QDateTime now;
    } cases[] = {
        {true, QDateTime(QDate(2003, 11, 15), QTime(10, 0, 0))},
        {false, QDateTime(QDate(2003, 9, 24), QTime(12, 58, 58))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        m_clock.set(c.now);
        start();
        m_startup->settings().worldtime.clock24Hour = c.clock24;
        m_window->requestFullRefresh();
        const QStringList clipped = walk();
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
        m_window.reset();
    }
}

// Long but legal values: the longest city and country names of the shipped
// lists among the eight places (the home place too), a one-off event of
// another year with a name of 255 characters, and the largest results the
// converters' up-down controls reach, at nine decimals.
TEST_F(WindowFitTest, LongValuesAreShownWhole)
{
    const QString places = m_folder + "Data/Memorised Locations.TXT";
    QStringList lines = readLines(places);
    ASSERT_GE(lines.size(), 2 + 16 * 8);
    const QString longCity = "Abu Dhabi Island and Internal Islands City";
    for (const int slot : {0, 1}) { // the first place and the home place
        lines[2 + 16 * slot] = longCity;
        lines[3 + 16 * slot] = "Solomon Islands";
    }
    lines[3 + 16 * 2] = "Solomon Islands";
    // The widest zone caption: a home at +10.00 and a place at -03.50
    // ("TZ: -03.50; -13 hrs 30 mins").
    lines[8 + 16 * 1] = "32";
    lines[8 + 16 * 2] = "11";
    writeLines(places, lines);
    // A subscribed calendar with a long name whose last refresh failed.
    QString message;
    ASSERT_TRUE(events::SubscriptionList::Apply(
        m_folder,
        [](std::vector<events::Subscription>& list, QString*) {
            events::Subscription s;
            s.name = "Birthdays and Anniversaries of the Whole Extended Family";
            s.source = "/home/someone/Documents/Calendars/Family/Birthdays and Anniversaries.ics";
            s.colour = QColor(0, 128, 128);
            s.lastError = "The file could not be read: it is not an iCalendar file (it does not begin with "
                          "BEGIN:VCALENDAR).";
            list.push_back(s);
            return true;
        },
        &message))
        << message.toStdString();
    start();

    events::TEventRecord longEvent{QString(255, QLatin1Char('W')), "10", "7", "4", "0", "0", "True", "False", "0",
                                   "True", "2005"};
    ASSERT_TRUE(m_startup->context().book().addEvents({longEvent}).ok());
    // The longest record of a backup: the longest weekday and month names.
    m_window->findChild<app::HelpPage*>()->setBackupLabel("Last Backup: Wednesday, 24 September 2003 - 23:59:59");
    auto* conversions = m_window->findChild<tools::ConversionsPage*>();
    ASSERT_NE(conversions, nullptr);
    conversions->precisionBox()->setValue(9);
    for (const tools::Family family : tools::kFamilies)
        conversions->input(family)->setText("32000");

    const QStringList clipped = walk();
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_window->findChild<QLabel*>("TimeZoneC3")->text(), "TZ: -03.50; -13 hrs 30 mins");
    // A figure too long for its box even in the smallest type is shown in
    // powers of ten, never cut (32000 square miles in square inches).
    const QString inches = conversions->outputs(tools::Family::Area).at(4);
    EXPECT_TRUE(inches.startsWith("1.2846") && inches.endsWith("E+14")) << inches.toStdString();
}

// The desktops of the table, each at 100 % and 200 % on the screens of
// kScreens. A desktop of the process ORVANE_FIT_DESKTOP names is run;
// GNOME's font, style and palette come from the gtk3 platform theme the
// process was started with (Cantarell 11 in GTK's settings), the others'
// are set here as their desktops set them. The screens are the offscreen
// platform's, named by their size (run_desktop_fits.sh).
struct Desktop {
    const char* process;
    const char* family; // null: the platform theme's font, expected to be kGnomeFamily
    double points;
    const char* style;  // null: the platform theme's style
    bool dark;
};

constexpr const char* kGnomeFamily = "Cantarell";

const Desktop kDesktops[] = {
    {"gnome", nullptr, 11, nullptr, false},
    {"gnome-dark", nullptr, 11, nullptr, true},
    {"kde", "Noto Sans", 10, "Fusion", false},
    {"kde", "Noto Sans", 10, "Fusion", true},
    {"xfce", "DejaVu Sans", 10, "Windows", false},
    {"xfce", "DejaVu Sans", 10, "Windows", true},
};
constexpr double kScales[] = {1, 2};
constexpr const char* kScreens[] = {"1366x768", "1920x1080"};

} // namespace

// On every page the texts are whole and inside the window, the tabs take no
// more rows than under the design font, and the window lies on its screen.
// Rows that come to the same font, style, palette and scale as one already
// walked (100 % on either screen) only check the window's place.
TEST_F(WindowFitTest, RealDesktops)
{
    const QString process = qEnvironmentVariable("ORVANE_FIT_DESKTOP");
    if (process.isEmpty())
        GTEST_SKIP() << "run by run_desktop_fits.sh";
    const QFont themeFont = QApplication::font();
    const QString themeStyle = QApplication::style()->name();
    const QPalette themePalette = QApplication::palette();

    // The tab rows under the design font and style, at the scale of 1.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app::FollowDesktop(QFont(QStringLiteral("DejaVu Sans"), 9), QGuiApplication::primaryScreen());
    start();
    const int designRows = m_window->tabRows()->rowCount();
    m_window.reset();

    QStringList walked;
    int rows = 0;
    std::vector<std::tuple<const Desktop*, double, const char*>> table;
    for (const Desktop& desktop : kDesktops)
        for (const double scale : kScales)
            for (const char* screenName : kScreens)
                if (process == QLatin1String(desktop.process))
                    table.emplace_back(&desktop, scale, screenName);
    for (const auto& [desktop, scale, screenName] : table) {
        const Desktop& row = *desktop;
        ++rows;
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4% %5")
                         .arg(process, row.family ? row.family : themeFont.family(), row.dark ? "dark" : "light")
                         .arg(scale * 100)
                         .arg(screenName)
                         .toStdString());
        QScreen* screen = nullptr;
        for (QScreen* s : QGuiApplication::screens())
            if (s->name() == QLatin1String(screenName))
                screen = s;
        ASSERT_NE(screen, nullptr) << "no screen " << screenName;
        QFont font = themeFont;
        if (row.family) {
            font = QFont(QString::fromLatin1(row.family));
            font.setPointSizeF(row.points);
        } else {
            EXPECT_EQ(QFontInfo(themeFont).family(), kGnomeFamily);
            EXPECT_EQ(themeFont.pointSizeF(), row.points);
        }
        QApplication::setStyle(QStyleFactory::create(row.style ? QString::fromLatin1(row.style) : themeStyle));
        QApplication::setPalette(row.dark ? darkDesktopPalette() : QApplication::style()->standardPalette());
        if (!row.style)
            QApplication::setPalette(row.dark && themePalette.color(QPalette::Window).lightness() > 128
                                         ? darkDesktopPalette()
                                         : themePalette);
        qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
        const app::DesktopFit fit = app::FollowDesktop(font, screen);
        EXPECT_GE(fit.textScale, 1.0);

        start();
        m_window->hide();
        m_window->move(screen->availableGeometry().topLeft() + QPoint(20, 20));
        m_window->Details1Click();
        QApplication::processEvents();
        const QRect area = screen->availableGeometry();
        EXPECT_TRUE(area.contains(m_window->frameGeometry()))
            << "window " << rectText(m_window->frameGeometry()) << " screen " << rectText(area) << " scale " << fit.scale;
        const QString key = QStringLiteral("%1 %2 %3 %4")
                                .arg(QFontInfo(QApplication::font()).family(), QApplication::style()->name())
                                .arg(row.dark)
                                .arg(fit.scale * scale, 0, 'f', 3);
        if (!walked.contains(key)) {
            walked << key;
            EXPECT_LE(m_window->tabRows()->rowCount(), designRows);
            const QStringList clipped = walk();
            EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
        }
        m_window.reset();
    }
    EXPECT_GT(rows, 0) << "no desktop named " << process.toStdString();
    qunsetenv("QT_SCALE_FACTOR");
    platform::SetLayoutScale(1.0);
    QApplication::setFont(themeFont);
    QApplication::setStyle(QStyleFactory::create(themeStyle));
    QApplication::setPalette(themePalette);
}

namespace {

// The scale that fits a window to a screen, and the place that brings a
// window back onto one (a monitor unplugged since it was saved).
TEST(DesktopFit, ScaleAndPlace)
{
    const QSize window(app::kClientWidth, app::kClientHeight);
    const struct {
        double wanted;
        QSize available;
        double expected;
    } scales[] = {
        {1.3, {1920, 1050}, 1.3},                                          // room enough
        {1.0, {683, 357}, 357.0 / (app::kClientHeight + app::kFrameAllowance.height())}, // 200 % on 1366x768
        {1.0, {200, 100}, 0.5},                                           // never below half
    };
    for (const auto& c : scales)
        EXPECT_DOUBLE_EQ(app::FitScale(c.wanted, window, c.available), c.expected) << rectText(QRect(QPoint(), c.available));

    const QRect area(0, 0, 1366, 740);
    const struct {
        QRect frame;
        QPoint expected;
    } places[] = {
        {{100, 100, 600, 500}, {100, 100}},   // inside: stays
        {{2000, 300, 600, 500}, {766, 240}},  // on a monitor that is gone
        {{-700, -50, 600, 500}, {0, 0}},
        {{10, 10, 1500, 900}, {0, 0}},        // larger than the screen: its top-left in view
    };
    for (const auto& c : places)
        EXPECT_EQ(platform::KeptInside(c.frame, area), c.expected) << rectText(c.frame);
}

} // namespace
