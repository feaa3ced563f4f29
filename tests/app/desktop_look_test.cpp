// The window as desktops other than the English one at 96 dpi with a light
// theme show it: under a German or Turkish locale its texts and its date
// fields are those of the C locale.

#include "app/ui/application_names.h"
#include "app/ui/calendar_page.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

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

class DesktopLookTest : public WindowFixture {
protected:
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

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
