#pragma once
// The Calendar page: the date picker with the day and month steps, the
// month menu and the year and month choosers; the top band (the date line
// and the two statistics lines, or the quotation); the month grid; the
// month picture; the side panel (moon phases, previous month, next two
// months, daily diary, weekly diary); the live Moon with the daylight-saving
// and leap-year pictures; and the bottom band (sun, moon and event lines).
//
// The page shows what the window's refresh worked out (app::DayPanel) and
// reports the user's commands; the window changes the date and refreshes.

#include "app/appearance.h"
#include "app/selected_date.h"
#include "astro/moon_phase_display.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <optional>

class QBoxLayout;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QLineEdit;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QFrame;

namespace personal {
class Diary;
}

namespace app {

class DrivePanel;
class MonthGridView;

// Which colour area a mouse press landed on: 1 the top band, 2 the bottom
// band (the Preferences page's samples are 3 and 4).
inline constexpr int kTopBandArea = 1;
inline constexpr int kBottomBandArea = 2;

class CalendarPage final : public QWidget {
    Q_OBJECT
public:
    explicit CalendarPage(QWidget* parent = nullptr);

    // The refresh's results; `phaseRows` the shown month's moon phases,
    // `secondGrid` the month after the small grid (for "Next Two Months").
    void showPanel(const DayPanel& panel, const astro::CalendarPhaseRows& phaseRows,
                   const calendar::MonthGrid& secondGrid, const QString& secondTitle);
    void setSidePanel(int choice);
    [[nodiscard]] int sidePanel() const { return m_sideChoice; }
    // The diary the daily and weekly panels read and save.
    void setDiary(personal::Diary* diary) { m_diary = diary; }
    // Another program may have saved diary notes: every note box the user
    // has not typed in shows what the diary file holds now; the boxes typed
    // in keep their text until they are saved.
    void refreshDiaryFromDisk();
    void setPicture(const QImage& picture);
    // The month's picture read from `path`: only its copy scaled to the
    // page is kept, and the file is read again when the page's size changes.
    void setPictureFile(const QString& path);
    void setProgramFolder(const QString& folder) { m_folder = folder; }

    // Tick texts.
    void setDateLine(const QString& text);
    void setSunLine(const QString& text);
    // The live Moon picture; `description` names it for a screen reader
    // (its phase and lit part).
    void setMoonPicture(const QImage& moon, const QString& description = {});
    void setDaylightSaving(bool inForce);
    void setLeapYear(bool leap);
    // The quotation of the day (already between its double quotes) and its
    // author in place of the statistics ("Show Quotations").
    void showQuotation(const QString& author, const QString& text);

    void applyLook(const QString& fontName, int fontSize, const LiveColours& colours);

    [[nodiscard]] MonthGridView* grid() const { return m_grid; }
    // The drive space panel the location button's right button shows and hides.
    [[nodiscard]] DrivePanel* drivePanel() const { return m_drives; }
    [[nodiscard]] QDateEdit* picker() const { return m_picker; }
    [[nodiscard]] QString statisticsLine(int n) const;
    [[nodiscard]] QString sunLine() const;
    [[nodiscard]] QString moonLine() const;
    [[nodiscard]] QString eventLine() const;
    [[nodiscard]] QString nextEventLine() const;
    [[nodiscard]] QString dailyHeading() const;

signals:
    // "New Event ..." from the grid's menu of the selected day.
    void newEventRequested();
    // "New Appointment ..." from the grid's menu or the page's button, for
    // the selected day.
    void newAppointmentRequested();
    // A new date from the picker, the steps, the menu or the choosers.
    void dateChosen(const platform::CivilDate& date);
    // Only the month menu: the date refresh runs whatever page is in front.
    void monthMenuChosen(const platform::CivilDate& date);
    void cellClicked(int cellNumber);
    void todayRequested();
    void sidePanelChosen(int choice);
    // A press on band `area` (1 top, 2 bottom) at `globalPos` on the screen.
    void colourAreaPressed(int area, Qt::MouseButton button, const QPoint& globalPos);
    void phaseClicked(const platform::CivilDate& date);
    // A diary save's problem, to show.
    void diaryProblem(const QString& text);
    // "Q": the quotation editor shown or hidden.
    void quoteEditorToggled();
    // The clock icon: the desk clock, expanded.
    void deskClockRequested();
    // The location button's left click: the menu of the memorised places,
    // to pop up at `where` (global coordinates, under the button).
    void placeMenuRequested(const QPoint& where);
    // The diary's save button while no diary view is shown: the manual at
    // the diary's topic.
    void helpRequested(const QString& topic);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolbar(QBoxLayout* layout);
    QWidget* buildSidePanel();
    void stepTo(const platform::CivilDate& date);
    void showDiary();
    void saveDiary();
    void showPicture();
    void placeDrivePanel();

    platform::CivilDate m_selected{2003, 1, 1};
    calendar::MonthGrid m_shownGrid;
    int m_sideChoice = 0;
    bool m_filling = false;
    personal::Diary* m_diary = nullptr;
    // The notes as the boxes were given them: what a save compares with, so
    // that only the notes typed in are written.
    QString m_shownDaily;
    std::array<QString, 7> m_shownWeek{};
    // The dates those notes belong to: a refresh of the same dates keeps
    // what the user typed.
    std::optional<platform::CivilDate> m_shownDailyDate;
    std::array<std::optional<platform::CivilDate>, 7> m_shownWeekDates{};
    QString m_folder;
    QImage m_monthPicture; // null when read from m_monthPicturePath
    QString m_monthPicturePath;
    QSize m_pictureRoom; // the size the shown picture was scaled to

    QDateEdit* m_picker = nullptr;
    QToolButton* m_locationButton = nullptr;
    DrivePanel* m_drives = nullptr;
    QSpinBox* m_year = nullptr;
    QSpinBox* m_month = nullptr;
    QFrame* m_topBand = nullptr;
    QFrame* m_bottomBand = nullptr;
    QLabel* m_dateLine = nullptr;
    QLabel* m_stats1 = nullptr;
    QLabel* m_stats2 = nullptr;
    MonthGridView* m_grid = nullptr;
    QLabel* m_picture = nullptr;
    QLabel* m_moon = nullptr;
    QLabel* m_dst = nullptr;
    QLabel* m_leap = nullptr;
    QLabel* m_sun = nullptr;
    QLabel* m_moonLine = nullptr;
    QLabel* m_event = nullptr;
    QLabel* m_nextEvent = nullptr;
    std::array<QToolButton*, 5> m_sideButtons{};
    QStackedWidget* m_side = nullptr;
    std::array<QLabel*, astro::kCalendarPhaseRows> m_phasePictures{};
    std::array<QLabel*, astro::kCalendarPhaseRows> m_phaseTexts{};
    std::array<platform::CivilDate, astro::kCalendarPhaseRows> m_phaseDates{};
    std::array<bool, astro::kCalendarPhaseRows> m_phaseActive{};
    MonthGridView* m_mini1 = nullptr;
    MonthGridView* m_mini2 = nullptr;
    QLabel* m_dailyHeading = nullptr;
    QPlainTextEdit* m_dailyNote = nullptr;
    std::array<QLabel*, 7> m_weekHeadings{};
    std::array<QLineEdit*, 7> m_weekNotes{};
    std::array<platform::CivilDate, 7> m_weekDates{};
    QString m_heading;
};

} // namespace app
