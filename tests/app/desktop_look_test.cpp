// The window as desktops other than the English one at 96 dpi with a light
// theme show it: under a dark palette every text stands out from what is
// behind it; under a German or Turkish locale its texts and its date fields
// are those of the C locale; another start of the program brings the
// window forward; a window without its title bar can still be moved.

#include "app/ui/application_names.h"
#include "app/ui/calendar_page.h"
#include "app/ui/window_front.h"
#include "platform/local_instance_guard.h"
#include "dark_palette.h"
#include "tools/analog_clock_painter.h"
#include "tools/ui/desk_clock.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Every text the visible widgets of `root` show, in widget order.
QStringList shownTexts(QWidget* root)
{
    QStringList texts;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root))
            continue;
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w))
            text = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            text = e->text();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            text = c->currentText();
        // Each start counts itself and picks a quotation at random.
        static const QStringList kChangingEachStart = {QStringLiteral("useCount"), QStringLiteral("statisticsLine1"),
                                                       QStringLiteral("statisticsLine2")};
        if (!text.isEmpty() && !kChangingEachStart.contains(w->objectName()))
            texts << w->objectName() + QStringLiteral(": ") + text;
    }
    return texts;
}

// WCAG's relative luminance of an opaque colour.
double luminance(QRgb rgb)
{
    const auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text of `w` a reader sees, or nothing when `w` shows none of its own
// (disabled controls are exempt, as they take no input).
QString ownText(QWidget* w)
{
    if (!w->isEnabled())
        return {};
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->pixmap().isNull() ? l->text() : QString();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->isEditable() ? QString() : c->currentText();
    return {};
}

// The contrast of the text of `w` with what lies behind it, from two
// pictures of the window: as it is, and with the palette's text colours of
// `w` made transparent. The pixels that differ are the text; its colour is
// the palette colour nearest the pixel that differs most (the core of a
// glyph; a thin stem may be drawn in part colour only), and the ratio is
// the lowest against any background pixel under the text. A check box's or
// radio button's own mark is left out. Nothing when the text's colour does
// not come from the palette.
std::optional<double> textContrast(QWidget* window, QWidget* w)
{
    QRect inside = w->rect();
    if (auto* button = qobject_cast<QAbstractButton*>(w); button && (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))) {
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        inside = w->style()->subElementRect(qobject_cast<QCheckBox*>(w) ? QStyle::SE_CheckBoxContents
                                                                        : QStyle::SE_RadioButtonContents,
                                            &opt, w);
    }
    const QRect area(w->mapTo(window, inside.topLeft()), inside.size());
    const QImage shown = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    const QPalette before = w->palette();
    QPalette hidden = before;
    constexpr QPalette::ColorRole kTextRoles[] = {QPalette::WindowText, QPalette::Text, QPalette::ButtonText};
    for (const QPalette::ColorRole role : kTextRoles)
        hidden.setColor(role, Qt::transparent);
    w->setPalette(hidden);
    const QImage bare = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    w->setPalette(before);
    const auto distance = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    };
    QRgb core = 0;
    int largest = 0;
    QList<QRgb> behind;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = bare.pixel(x, y);
            const int difference = distance(a, b);
            if (difference == 0)
                continue;
            behind << b;
            if (difference > largest) {
                largest = difference;
                core = a;
            }
        }
    }
    if (behind.isEmpty())
        return std::nullopt;
    QRgb text = before.color(kTextRoles[0]).rgb();
    for (const QPalette::ColorRole role : kTextRoles)
        if (distance(before.color(role).rgb(), core) < distance(text, core))
            text = before.color(role).rgb();
    double lowest = 21.0;
    for (const QRgb b : behind)
        lowest = std::min(lowest, contrast(text, b));
    return lowest;
}

// Every text under `root` whose contrast is below 4.5 : 1, one line each.
QStringList faintTexts(QWidget* window, QWidget* root, const QString& where)
{
    QStringList found;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (!w->isVisible() || w->window() != window || ownText(w).trimmed().isEmpty())
            continue;
        // The Astronomy page's lines are white on the page's picture under
        // every theme: what lies behind them is the picture the user chose
        // (bright in places), not a colour of the theme.
        if (w->objectName().startsWith(QStringLiteral("astronomyLine")))
            continue;
        if (const std::optional<double> ratio = textContrast(window, w); ratio && *ratio < 4.5)
            found << QStringLiteral("%1: %2 \"%3\" %4 : 1")
                         .arg(where, w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                              : w->objectName(),
                              ownText(w).left(40))
                         .arg(*ratio, 0, 'f', 2);
    }
    // The documents of text views (the manual): each run of text in its own
    // colour or the view's, on the view's field.
    for (QTextEdit* view : root->findChildren<QTextEdit*>()) {
        if (!view->isVisible())
            continue;
        const QPalette palette = view->viewport()->palette();
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                const QColor colour = format.foreground().style() == Qt::NoBrush ? palette.color(QPalette::Text)
                                                                                  : format.foreground().color();
                const QColor back = format.background().style() == Qt::NoBrush ? palette.color(QPalette::Base)
                                                                                : format.background().color();
                const QString text = it.fragment().text().trimmed();
                if (!text.isEmpty() && contrast(colour.rgb(), back.rgb()) < 4.5)
                    found << QStringLiteral("%1: %2 text \"%3\" %4 : 1")
                                 .arg(where, view->objectName(), text.left(40))
                                 .arg(contrast(colour.rgb(), back.rgb()), 0, 'f', 2);
            }
        }
    }
    // The entries of lists that give their own text colour.
    for (QListWidget* list : root->findChildren<QListWidget*>()) {
        if (!list->isVisible())
            continue;
        const QColor base = list->viewport()->palette().color(QPalette::Base);
        for (int i = 0; i < list->count(); ++i) {
            const QVariant foreground = list->item(i)->data(Qt::ForegroundRole);
            if (!foreground.isValid())
                continue;
            const QColor colour = foreground.value<QBrush>().color();
            if (contrast(colour.rgb(), base.rgb()) < 4.5)
                found << QStringLiteral("%1: %2 entry \"%3\" %4 : 1")
                             .arg(where, list->objectName(), list->item(i)->text())
                             .arg(contrast(colour.rgb(), base.rgb()), 0, 'f', 2);
        }
    }
    return found;
}

class DesktopLookTest : public WindowFixture {
protected:
    void TearDown() override
    {
        m_window.reset();
        QLocale::setDefault(QLocale::c());
        QApplication::setPalette(QPalette());
    }

    // The program started on a desktop whose locale is `desktopLocale`.
    void startUnder(const QString& desktopLocale)
    {
        m_window.reset();
        QLocale::setDefault(QLocale(desktopLocale));
        app::UseProgramDateNames();
        ASSERT_EQ(startUp(), std::nullopt);
        m_window = newWindow();
        m_window->Details1Click();
    }

    // The texts of every page, page by page.
    QStringList pageTexts()
    {
        QStringList texts;
        for (int i = 0; i < app::kPageCount; ++i) {
            m_window->pages()->setCurrentIndex(i);
            QApplication::processEvents();
            texts << QString::fromLatin1(app::kPageNames[i]) + QStringLiteral(" page");
            texts << shownTexts(m_window->pages()->currentWidget());
        }
        m_window->pages()->setCurrentIndex(app::kCalendarPage);
        return texts;
    }

    std::unique_ptr<app::TForm1> m_window;
};

TEST_F(DesktopLookTest, EveryTextStandsOutUnderADarkTheme)
{
    m_clock.set(QDateTime(QDate(2003, 11, 15), QTime(10, 0, 0)));
    QApplication::setPalette(darkDesktopPalette());
    startUnder(QStringLiteral("C"));
    QStringList faint;
    for (int i = 0; i < app::kPageCount; ++i) {
        m_window->pages()->setCurrentIndex(i);
        m_window->Timer1Timer();
        QApplication::processEvents();
        faint << faintTexts(m_window.get(), m_window.get(), QString::fromLatin1(app::kPageNames[i]));
    }
    tools::TForm6* clock = m_window->deskClock();
    clock->OpenExpanded();
    QApplication::processEvents();
    faint << faintTexts(clock, clock, QStringLiteral("Desktop Clock"));
    clock->CloseClick();
    EXPECT_TRUE(faint.isEmpty()) << faint.join('\n').toStdString();
}

// The clock faces' hands (graphics, 3 : 1) and digits (text, 4.5 : 1) stand
// out from the face under either palette.
TEST(ClockFaceLook, HandsAndDigitsStandOutFromTheFace)
{
    for (const QPalette& palette : {QApplication::style()->standardPalette(), darkDesktopPalette()}) {
        const tools::ClockFaceStyle s = tools::StandardClockFaceStyle(palette, QFont());
        SCOPED_TRACE(palette.color(QPalette::Button).name().toStdString());
        EXPECT_GE(contrast(s.colorHour.rgb(), s.colorFace.rgb()), 3.0);
        EXPECT_GE(contrast(s.colorSecond.rgb(), s.colorFace.rgb()), 3.0);
        EXPECT_GE(contrast(s.textFontColor.rgb(), s.colorFace.rgb()), 4.5);
    }
}

TEST_F(DesktopLookTest, AnotherStartBringsTheWindowForward)
{
    startUnder(QStringLiteral("C"));
    m_window->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(m_window->isMinimized());
    QTemporaryDir guards;
    platform::LocalInstanceGuard first(guards.path());
    ASSERT_TRUE(first.claim());
    app::AnswerAnotherStart(first, *m_window);
    platform::LocalInstanceGuard second(guards.path());
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_window->isMinimized(); }, 5000));
    EXPECT_TRUE(m_window->isVisible());
}

// Without its title bar the window is dragged by its header clock; with it,
// a drag there moves nothing. (Offscreen no window system takes the move
// over, so the window follows the mouse itself.)
TEST_F(DesktopLookTest, AWindowWithoutTitleBarIsDraggedByItsHeader)
{
    startUnder(QStringLiteral("C"));
    auto* header = m_window->findChild<QLabel*>(QStringLiteral("headerClock"));
    ASSERT_NE(header, nullptr);
    for (const bool frameless : {false, true}) {
        SCOPED_TRACE(frameless);
        m_window->setWindowFlag(Qt::FramelessWindowHint, frameless);
        m_window->show();
        m_window->move(100, 100);
        QApplication::processEvents();
        const QPoint before = m_window->pos();
        QTest::mousePress(header, Qt::LeftButton, {}, QPoint(5, 5));
        QMouseEvent drag(QEvent::MouseMove, QPointF(25, 35), header->mapToGlobal(QPointF(25, 35)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(header, &drag);
        QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(25, 35));
        EXPECT_EQ(m_window->pos() - before, frameless ? QPoint(20, 30) : QPoint(0, 0));
    }
}

TEST_F(DesktopLookTest, OtherLocalesShowTheSameTextsAndReadTypedDates)
{
    // A day whose month and weekday are spelt differently in all three.
    m_clock.set(QDateTime(QDate(2026, 6, 21), QTime(10, 0, 0)));
    startUnder(QStringLiteral("C"));
    const QStringList english = pageTexts();
    ASSERT_TRUE(english.filter(QStringLiteral("21 June 2026")).size() >= 1) << english.join('\n').toStdString();

    for (const char* name : {"de_DE", "tr_TR"}) {
        SCOPED_TRACE(name);
        startUnder(QString::fromLatin1(name));
        EXPECT_EQ(pageTexts(), english);

        // A date typed into the Calendar page's field in English is read.
        QDateEdit* picker = m_window->findChild<app::CalendarPage*>()->picker();
        picker->setFocus();
        picker->setSelectedSection(QDateTimeEdit::MonthSection);
        QTest::keyClicks(picker, QStringLiteral("July"));
        QTest::keyClick(picker, Qt::Key_Enter);
        EXPECT_EQ(picker->date(), QDate(2026, 7, 21)) << picker->text().toStdString();
    }
}

} // namespace
