#pragma once
// The On This Day page: the date picker and year spinner, the day's
// historical notes in an editable text box with cut, copy, paste, undo,
// save and restore, and the "Chronicle" button that opens the day's page on
// the web.
//
// The window must:
//  - call showDate() when the page is shown (with the main date picker's
//    date), at start-up with today, and after the calendar's navigation
//    commands while another page than Calendar or Mini-View is in front;
//  - connect dateChosen() to make the picked date the calendar's selected
//    date (the On This Day page stays in front).

#include "personal/on_this_day.h"
#include "personal/personal_settings.h"
#include "platform/url_opener.h"
#include "platform/civil_days.h"

#include <QWidget>

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;

namespace platform {
class MessageBoxService;
}

namespace personal {

class OnThisDayPage final : public QWidget {
    Q_OBJECT
public:
    // "Chronicle" opens the address of `settings` (read when pressed). The
    // settings and the message boxes must outlive the page.
    OnThisDayPage(QString programFolder, const PersonalSettings& settings, platform::MessageBoxService& boxes,
                  QWidget* parent = nullptr);

    // Puts the date into the page's picker and shows its day file, without
    // reporting it back through dateChosen().
    void showDate(const platform::CivilDate& date);

    [[nodiscard]] platform::CivilDate date() const { return m_date; }
    // The shown day's file.
    [[nodiscard]] const OnThisDayFile& dayFile() const { return m_file; }
    [[nodiscard]] QString text() const;
    // Another program may have saved the shown day: when the user has not
    // typed in the text box, it shows what the day file holds now.
    void refreshFromDisk();

    // Opens the Chronicle page; tests replace it.
    platform::UrlOpener* urls = nullptr; // the desktop's handler; none: nothing is opened

signals:
    // The user picked a date on this page.
    void dateChosen(const platform::CivilDate& date);

private:
    // `OnThisDayPickerChange`.
    void OnThisDayPickerChange();
    void loadDay();
    void showLines(const QStringList& lines);
    void saveDay();
    void restoreDay();
    void openChronicle();
    void yearChanged(int year);

    QString m_folder;
    const PersonalSettings& m_settings;
    platform::MessageBoxService& m_boxes;
    platform::CivilDate m_date{2003, 1, 1};
    OnThisDayFile m_file;
    platform::FileStamp m_shownStamp; // the day file whose notes are shown
    QStringList m_shownLines;         // the notes as the text box was given them
    bool m_filling = false;

    QDateEdit* m_picker = nullptr;
    QSpinBox* m_year = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLabel* m_note = nullptr;
};

} // namespace personal
