#pragma once
// The Preferences page: every preference of the settings files as a control
// that changes the setting in memory at once, the alarm clock's controls,
// the appearance schemes (font list, size, "Save Scheme", the scheme list,
// the sample lines and the two colour grids), and "&Save Settings", which
// writes the files.

#include "app/appearance.h"
#include "app/settings.h"
#include "calendar/month_grid.h"

#include <QWidget>


class QCheckBox;
class QComboBox;
class QDateEdit;
class QFontComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimeEdit;
class QToolButton;

namespace platform {
class FileDialogs;
class SoundPlayer;
class TextDialogs;
} // namespace platform

namespace app {

class InternetPreferences;
class MonthGridView;

class PreferencesPage final : public QWidget {
    Q_OBJECT
public:
    PreferencesPage(Settings& settings, AppearanceRing& ring, QString programFolder, platform::SoundPlayer* sounds,
                    QWidget* parent = nullptr);

    // Sets every control from the settings (start-up, after a reload).
    void loadFromSettings();
    // "Times Used: " + the use count.
    [[nodiscard]] QString useCountText() const;
    void showLook();
    // The sample calendar, shown on the first refresh and after the week
    // start changes.
    void showSampleGrid(const calendar::MonthGrid& grid, const QStringList& headers);
    // The alarm time picker's value after a snooze.
    void setAlarmTime(int hours, int minutes, int seconds);
    // The alarm went off and disarmed itself.
    void showAlarmDisarmed();

    // The sound file questions; none: nothing is asked.
    platform::FileDialogs* fileDialogs = nullptr;
    // The alarm note and the samples' colours; none: nothing is asked.
    platform::TextDialogs* textDialogs = nullptr;

signals:
    void saveRequested();                  // "&Save Settings"
    void fullRefreshRequested();           // "24 Hour Clock" and others that change every text
    void weekStartChanged();
    void sidePanelChosen(int choice);
    void pictureSetChanged();
    void realTimeAstronomyToggled(bool on);
    void windowFlagsChanged();             // "Always On Top", "Hide Title Bar"
    void autoCentreTicked();               // "Auto-Centre View" on: centre now
    void enlargedSundialToggled(bool on);  // "Use Enlarged Sundial"
    void sundialDisabledToggled(bool off); // "Disable Sundial"
    void quoteEditorHiddenToggled(bool hidden); // "Hide Quotation Editor"
    void favouriteContactChosen(int filter);    // "Favourite Contacts:"
    void desktopIconsToggled(bool hidden); // "Hide Desk Icons"
    void lookChanged();                    // font, size or colours
    void statisticsReferenceChanged();
    void problem(const QString& text);     // a settings write failed
    void newsAddressesChanged();           // "Internet": the news file's or newsletter's address

public:
    // Colour picking on an area: 1/2 the Calendar page's bands, 3/4 the
    // samples. The bands' colour grid opens at `globalPos`, over the page
    // the user is looking at.
    void colourAreaPressed(int area, Qt::MouseButton button, const QPoint& globalPos = {});
    // The colour grid of the Calendar page's bands (a small pop-up window).
    [[nodiscard]] QWidget* bandColourGrid() const { return m_grid1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A sound file from `fileDialogs`; "" when cancelled or there is none to ask.
    [[nodiscard]] QString askSoundFile(const QString& title);
    QWidget* buildGeneral();
    QWidget* buildAstronomy();
    QWidget* buildAlarm();
    QWidget* buildAppearance();
    QCheckBox* check(QWidget* parent, const QString& caption, bool* member);
    void armAlarm(bool armed);
    void setTextColour(const QColor& colour);
    void fillSchemeList();

    Settings& m_settings;
    AppearanceRing& m_ring;
    QString m_folder;
    platform::SoundPlayer* m_sounds = nullptr;
    bool m_loading = false;
    int m_colourArea = 1;

    std::vector<std::pair<QCheckBox*, bool*>> m_checks; // each box and the setting it shows
    QComboBox* m_distance = nullptr;
    QComboBox* m_twilight = nullptr;
    QComboBox* m_daylight = nullptr;
    QComboBox* m_pictureSet = nullptr;
    QLabel* m_pictureSample = nullptr;
    QComboBox* m_miniCalendar = nullptr;
    QComboBox* m_chime = nullptr;
    QPushButton* m_chimeFile = nullptr;
    QComboBox* m_contact = nullptr;
    QComboBox* m_startPage = nullptr;
    QLabel* m_useCount = nullptr;
    QCheckBox* m_showSaints = nullptr;
    QRadioButton* m_fromToday = nullptr;
    QRadioButton* m_fromDate = nullptr;
    QDateEdit* m_referenceDate = nullptr;
    MonthGridView* m_sample = nullptr;

    QToolButton* m_alarmButton = nullptr;
    QDateEdit* m_alarmDate = nullptr;
    QTimeEdit* m_alarmTime = nullptr;
    QCheckBox* m_alarmDateCheck = nullptr;
    QCheckBox* m_alarmTimeCheck = nullptr;
    QComboBox* m_alarmSound = nullptr;
    QPushButton* m_alarmFile = nullptr;

    QFontComboBox* m_font = nullptr;
    QSpinBox* m_size = nullptr;
    QComboBox* m_schemes = nullptr;
    QFrame* m_sampleTop = nullptr;
    QFrame* m_sampleBottom = nullptr;
    QLabel* m_sampleTopText = nullptr;
    QLabel* m_sampleBottomText = nullptr;
    QWidget* m_grid1 = nullptr;
    QWidget* m_grid2 = nullptr;
    InternetPreferences* m_internet = nullptr;
};

} // namespace app
