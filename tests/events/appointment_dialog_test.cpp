// The Appointment dialog and the window's appointment commands on an empty
// program folder: a local calendar made, an appointment added through the
// dialog, one occurrence of its series changed and another deleted after
// the "this one / this and following / all" question.

#include "events/appointments.h"
#include "events/ui/appointment_dialog.h"
#include "events/ui/calendars_dialog.h"
#include "platform/clock.h"
#include "platform/fake_dialogs.h"
#include "platform/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using events::Appointment;
using events::SubscribedOccurrence;

// Fixture for the dialog tests: each test gets a fresh temporary program folder with an empty Data
// subfolder, fake message boxes and text prompts whose answers the test queues, and a fixed
// current time of 10:00 UTC on 1 March 2027.
class AppointmentDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The path ends in a slash, so names such as "Data" are appended straight to it.
        m_folder = m_dir.path() + "/home/";
        // ASSERT inside SetUp stops the test before its body runs if the folder cannot be made.
        ASSERT_TRUE(QDir().mkpath(m_folder + "Data"));
    }

    std::vector<SubscribedOccurrence> occurrences(const QDate& from, const QDate& to) const
    {
        // Built anew on each call, so it reads whatever the commands have just written to disk;
        // the home-time function turns every instant into UTC, so the times expected below are
        // UTC.
        events::SubscribedCalendars shown(m_folder, [](const QDateTime& utc) { return utc.toUTC(); });
        return shown.between(from, to);
    }

    QTemporaryDir m_dir;
    QString m_folder;
    platform::FakeMessageBoxes m_boxes;
    platform::FakeTextDialogs m_texts;
    const QDateTime m_now{QDate(2027, 3, 1), QTime(10, 0), Qt::UTC};
};

TEST_F(AppointmentDialogTest, FieldsAreNamedAndCheckedBeforeSaving)
{
    events::AppointmentDialog dialog;
    dialog.setCalendars({QStringLiteral("Home")}, QStringLiteral("Home"));
    Appointment a;
    a.title = QStringLiteral("Dentist");
    a.startDate = a.endDate = QDate(2027, 3, 10);
    a.startTime = QTime(14, 30);
    a.endTime = QTime(15, 0);
    a.zone = QStringLiteral("Europe/Berlin");
    a.location = QStringLiteral("Main Street 5");
    a.repeat.kind = events::RepeatKind::Weekly;
    a.repeat.weekdays = {0, 2};
    a.repeat.count = 6;
    a.reminders = {15, 45};
    dialog.setAppointment(a, true);
    // Equality with the input shows that every field set above, down to the weekdays, the count
    // and both reminders, survives being put into the widgets and read back.
    EXPECT_EQ(dialog.appointment(), a);
    EXPECT_TRUE(dialog.saveButton()->isEnabled());

    // Every field a screen reader reaches has a name; every label a buddy.
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        // A widget counts as a field when it takes focus, is visible in the dialog and has an
        // object name; push buttons, check boxes and Qt's own children named with the qt_ prefix
        // are left out.
        const bool field = w->focusPolicy() != Qt::NoFocus && !qobject_cast<QPushButton*>(w) &&
                           !qobject_cast<QCheckBox*>(w) && w->isVisibleTo(&dialog) && !w->objectName().isEmpty() &&
                           !w->objectName().startsWith(QLatin1String("qt_"));
        if (field) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className() << " "
                                                       << w->objectName().toStdString();
        }
    }
    for (QLabel* l : dialog.findChildren<QLabel*>()) {
        // A '&' in a label marks a keyboard mnemonic, which needs a buddy widget to send focus to.
        if (l->text().contains(QLatin1Char('&'))) {
            EXPECT_NE(l->buddy(), nullptr) << l->text().toStdString();
        }
    }

    // Clearing the title disables Save, and problem() gives the reason as text.
    dialog.titleEdit()->clear();
    EXPECT_FALSE(dialog.saveButton()->isEnabled());
    EXPECT_EQ(dialog.problem(), QStringLiteral("An appointment needs a title."));
    dialog.titleEdit()->setText(QStringLiteral("Dentist"));
    // Ticking all day clears the zone of the appointment the dialog returns.
    dialog.allDayBox()->setChecked(true);
    EXPECT_TRUE(dialog.appointment().allDay);
    EXPECT_TRUE(dialog.appointment().zone.isEmpty());
}

TEST_F(AppointmentDialogTest, NewChangeAndDeleteThroughTheWindowsCommands)
{
    // The clock lambda pins the current time to m_now, the home zone is UTC, and the two fakes
    // answer every question the commands ask.
    events::AppointmentActions actions(m_folder, [this] { return m_now; }, QStringLiteral("UTC"), &m_boxes, &m_texts);
    int changes = 0;
    // Counts changed signals, so the test can tell how many writes each command made.
    QObject::connect(&actions, &events::AppointmentActions::changed, [&] { ++changes; });

    // No calendar of one's own yet: the command offers to make one.
    m_texts.texts.push_back(QStringLiteral("Family"));
    // answer receives the dialog the command opens; this one types a title, picks the fourth
    // repeat entry and returns true.
    actions.answer = [](events::AppointmentDialog& d) {
        d.titleEdit()->setText(QStringLiteral("Choir"));
        d.repeatBox()->setCurrentIndex(3); // weekly
        return true;
    };
    actions.newAppointment(nullptr, QDate(2027, 3, 3));
    ASSERT_EQ(changes, 2); // the calendar, then the appointment
    std::vector<SubscribedOccurrence> found = occurrences(QDate(2027, 3, 1), QDate(2027, 3, 31));
    // 3 March 2027 is a Wednesday, so a weekly series from it gives 3, 10, 17, 24 and 31 March.
    ASSERT_EQ(found.size(), 5u); // Wednesdays 3 to 31 March
    EXPECT_EQ(found[0].time, QTime(9, 0));
    EXPECT_EQ(found[0].calendar, QStringLiteral("Family"));

    // Open the second, move it to 20:00, "this one" only.
    m_boxes.choices.push_back(0);
    // The queued choice 0 picks the first button, "This one"; the dialog's start time editor is
    // found by its object name and set to 20:00.
    actions.answer = [](events::AppointmentDialog& d) {
        auto* time = d.findChild<QWidget*>(QStringLiteral("startTime"));
        EXPECT_NE(time, nullptr);
        qobject_cast<QDateTimeEdit*>(time)->setTime(QTime(20, 0));
        return true;
    };
    actions.open(nullptr, found[1]);
    // shownButtons records the buttons of each box shown: exactly one question was asked, with
    // four answers.
    ASSERT_EQ(m_boxes.shownButtons.size(), 1u);
    EXPECT_EQ(m_boxes.shownButtons[0],
              (std::vector<QString>{"This one", "This and following", "All", "Cancel"}));
    found = occurrences(QDate(2027, 3, 1), QDate(2027, 3, 31));
    ASSERT_EQ(found.size(), 5u);
    EXPECT_EQ(found[1].time, QTime(20, 0));
    // Only the opened occurrence moved; the third keeps the series' 09:00.
    EXPECT_EQ(found[2].time, QTime(9, 0));

    // Delete the fourth "and the following".
    m_boxes.choices.push_back(1);
    // The queued choice 1, "This and following", on the fourth occurrence (24 March) ends the
    // series after 17 March, so even a range to the end of April finds only three.
    actions.remove(nullptr, found[3]);
    found = occurrences(QDate(2027, 3, 1), QDate(2027, 4, 30));
    EXPECT_EQ(found.size(), 3u);

    // Cancelled: nothing changes.
    m_boxes.choices.push_back(3);
    // The queued choice 3 is "Cancel": no changed signal follows and the three occurrences stay.
    const int before = changes;
    actions.remove(nullptr, found[0]);
    EXPECT_EQ(changes, before);
    EXPECT_EQ(occurrences(QDate(2027, 3, 1), QDate(2027, 4, 30)).size(), 3u);
}

TEST_F(AppointmentDialogTest, CalendarsDialogMakesALocalCalendar)
{
    // FixedClock holds the refresher at m_now.
    const platform::FixedClock clock(m_now);
    events::SubscriptionRefresher refresher(m_folder, clock);
    platform::FakeFileDialogs files;
    events::CalendarsDialog dialog(m_folder, refresher, &files, &m_boxes);
    ASSERT_NE(dialog.findChild<QPushButton*>(QStringLiteral("newLocalCalendar")), nullptr);
    // The name has two spaces between its words, yet it is found below as "Work diary" with one.
    ASSERT_TRUE(dialog.newLocalCalendar(QStringLiteral("Work  diary")));
    const events::WritableCalendar made = events::FindWritableCalendar(m_folder, QStringLiteral("Work diary"));
    ASSERT_TRUE(made.error.isEmpty()) << made.error.toStdString();
    EXPECT_TRUE(QFileInfo(made.calendar.source).isDir());
    // A name that differs only in case is refused.
    EXPECT_FALSE(dialog.newLocalCalendar(QStringLiteral("work diary")));

    // An invitation imported into it keeps its time, place and alarm.
    const QString invite = m_dir.path() + "/invite.ics";
    QFile f(invite);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A single UTC event at 14:30 with a display alarm 10 minutes before, written with CRLF line
    // ends.
    f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//EN\r\nBEGIN:VEVENT\r\nUID:inv-1\r\n"
            "DTSTAMP:20270101T000000Z\r\nSUMMARY:Board\r\nLOCATION:Room 4\r\nDTSTART:20270305T143000Z\r\n"
            "DTEND:20270305T153000Z\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Board\r\nTRIGGER:-PT10M\r\n"
            "END:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    f.close();
    dialog.select(QStringLiteral("Work diary"));
    // The import goes into the calendar picked by select() just above.
    ASSERT_TRUE(dialog.importIntoSelected(invite, m_now));
    const std::optional<Appointment> board = events::LoadAppointment(made.calendar.source, QStringLiteral("inv-1"));
    ASSERT_TRUE(board);
    EXPECT_EQ(board->startTime, QTime(14, 30));
    EXPECT_EQ(board->location, QStringLiteral("Room 4"));
    // TRIGGER:-PT10M comes back as a 10-minute reminder.
    EXPECT_EQ(board->reminders, std::vector<int>{10});
}

} // namespace
