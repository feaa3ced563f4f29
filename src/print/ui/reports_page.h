#pragma once
// The Reports page: the fourteen report buttons with their sample
// pictures, the offsets and font of the chosen report's settings slot, the
// colour of the planner's day numbers, the starting month, the period, the
// year, the resolution, "Save Margins" and "Preview Your Calendar Report ...".
//
// The window:
//  - gives the page what a report reads with `setSources` after start-up
//    (the home's sky, the current scheme's book, the diary, the phase
//    pictures) and again when one of them is replaced;
//  - calls `showDate` after every refresh of the selected date;
//  - gives the page the moment of every tick with `setMoment` (the page reads
//    no clock: "today" and a report's time of composition come from it);
//  - connects `dateChosen` to its selection of that date and the date
//    refresh (the month list, the year box and its right click move it);
//  - calls `pressFavourite` once at start-up (the favourite report's button
//    is pressed and kept in the print settings' favouriteReport; the window
//    saves it with the other preferences);
//  - connects `fileMissing` to its missing-file stop (a sample picture
//    that cannot be read) and `helpRequested` to its help page;
//  - makes the engine's Preview show the preview window (AttachPreviewWindow).

#include "platform/civil_days.h"
#include "print/preview_printer.h"
#include "print/print_settings.h"
#include "print/report_gather.h"
#include "print/report_settings.h"
#include "print/report_table.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace platform {
class MessageBoxService;
} // namespace platform

namespace print {

class ReportsPage final : public QWidget {
    Q_OBJECT
public:
    // The report layouts, the resolution and the favourite report are those
    // of `settings`, which the page keeps up to date; "Save Margins" stores a
    // layout through `saveLayout`. `settings`, what `preferences` points to,
    // `printer` and `boxes` must outlive the page; its selected date starts
    // at the day of `now`.
    ReportsPage(PrintSettings& settings, LayoutWriter saveLayout, ReportPreferences preferences, QString programFolder,
                TPreviewPrinter& printer, platform::MessageBoxService& boxes, const QDateTime& now,
                QWidget* parent = nullptr);

    // The window's moment (of the last tick): today for the year box's right
    // click and the time a report is composed at.
    void setMoment(const QDateTime& now) { m_now = now; }

    void setSources(const ReportSources& sources);
    [[nodiscard]] const ReportSources& sources() const noexcept { return m_sources; }
    // The selected date changed elsewhere: the month list (where the report
    // follows it) and the year box show it.
    void showDate(const platform::CivilDate& selected);
    [[nodiscard]] const platform::CivilDate& selectedDate() const noexcept { return m_selected; }

    // Presses the button of slot 1-14.
    void pressReport(int slot);
    // Presses the favourite report's button; without a favourite, the first
    // report's (the favourite stays unset).
    void pressFavourite();
    // The slot of the pressed report, 0 before any.
    [[nodiscard]] int selectedSlot() const noexcept { return m_slot; }

    // "Starting Month": month 1-12 chosen, with Shift held or not.
    void StartingMonthChosen(int month, bool shift);
    // The year box's value as typed or stepped.
    void YearChosen(int year);
    // A right-button press on the year box: today.
    void YearRightClick();
    // "Save Margins".
    void SaveMarginsClick();
    // "Preview Your Calendar Report ...": composes the report and previews it.
    // Returns false when nothing could be composed.
    bool PreviewClick();

    [[nodiscard]] const PrintSettings& printSettings() const noexcept { return m_settings; }

signals:
    void dateChosen(const platform::CivilDate& date);
    void fileMissing(const QString& path);
    void helpRequested(const QString& topic);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFontSample();
    [[nodiscard]] int defaultFontIndex() const;
    void moveTo(int year, int month);

    PrintSettings& m_settings;
    LayoutWriter m_saveLayout;
    ReportPreferences m_preferences;
    QString m_folder;
    TPreviewPrinter& m_printer;
    platform::MessageBoxService& m_boxes;
    QDateTime m_now;
    ReportSources m_sources;
    platform::CivilDate m_selected{2000, 1, 1};
    int m_slot = 0;

    std::array<QRadioButton*, kReportSlots> m_buttons{};
    QLabel* m_sample = nullptr;
    QLineEdit* m_left = nullptr;
    QLineEdit* m_top = nullptr;
    QComboBox* m_fonts = nullptr;
    QLabel* m_fontSample = nullptr;
    QComboBox* m_colours = nullptr;
    QComboBox* m_month = nullptr;
    QComboBox* m_period = nullptr;
    QSpinBox* m_year = nullptr;
    QRadioButton* m_dpi300 = nullptr;
    QRadioButton* m_dpi360 = nullptr;
    QPushButton* m_saveMargins = nullptr;
    QPushButton* m_preview = nullptr;
};

} // namespace print
