#pragma once
// `TForm6`, the "Desktop Clock": a small window without a caption that
// shows the time in large digits with the month and day (or the full date),
// in two states: expanded, with its settings panel under the clock, and
// compact, a strip of the clock alone put at an edge of the screen and,
// when asked, kept above other windows. Its settings live in OVCLOCK.INI
// and reach the file only through "Save".

#include "tools/desk_clock_settings.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QSpinBox;
class QTimer;
class QToolButton;

namespace platform {
class Clock;
class MessageBoxService;
class TextDialogs;
} // namespace platform

namespace tools {

struct DeskClockServices {
    QString programFolder;                     // where OVCLOCK.INI lives
    const platform::Clock* clock = nullptr;    // null: the computer's clock
    std::function<bool()> use24Hour;           // the main window's 24-hour preference; empty: 12-hour
    platform::TextDialogs* colours = nullptr;  // asks the user for a colour; null: nothing is asked
    platform::MessageBoxService* messages = nullptr; // tells when "Save" fails; null: not told
};

// A platform colour value (red + green * 256 + blue * 65536) and back.
[[nodiscard]] QColor ColourOfValue(int value);
[[nodiscard]] int ValueOfColour(const QColor& colour);

class TForm6 final : public QWidget {
    Q_OBJECT
public:
    // Reads OVCLOCK.INI and lays the window out; not shown yet. The clock
    // and the message service must outlive the window.
    explicit TForm6(DeskClockServices services, QWidget* parent = nullptr);
    ~TForm6() override;

    // The Calendar tab's clock icon: show the window in the expanded state.
    void OpenExpanded();
    // Start-up with "Opened: " set: show it expanded, then go compact.
    void OpenCompact();

    // "Minimize" or the arrow at the clock's left edge: the compact state,
    // placed by the position setting.
    void MinimizeClick();
    // The arrow at the compact clock's right end: the expanded state,
    // centred on the desktop and no longer kept on top.
    void ExpandClick();
    // "Save": all ten settings to OVCLOCK.INI.
    void SaveClick();
    // "Close": hides the window; it is reused at the next opening.
    void CloseClick();
    // "Foreground" / "Background": a colour dialog for the texts or the panel.
    void ForegroundClick();
    void BackgroundClick();
    // The one-second timer: the texts, the hint, and "On Top?" for the
    // compact clock.
    void Timer1Timer();

    // The controls of the settings panel, as a click on them does it.
    void chooseSize(DeskClockSize size);
    void choosePosition(DeskClockPosition position);
    void setOnTopChecked(bool on);
    void setOpenedChecked(bool on);
    void chooseFont(const QString& family);
    void chooseFontSize(int points);

    [[nodiscard]] const DeskClockSettings& settings() const { return m_settings; }
    [[nodiscard]] bool isCompact() const { return m_compact; }
    [[nodiscard]] bool keptOnTop() const { return m_topmost; }
    [[nodiscard]] QString timeText() const;     // the large time line (empty text when Tiny)
    [[nodiscard]] QString monthText() const;    // "JAN" ... or, Tiny, the full date
    [[nodiscard]] QString dayText() const;      // day of the month or, Tiny, the time
    [[nodiscard]] QString positionText() const; // "X:" + left + ", Y:" + top
    [[nodiscard]] QColor textColour() const;
    [[nodiscard]] QColor panelColour() const;
    [[nodiscard]] QFont timeFont() const;

signals:
    // The window was closed (hidden); the main window clears its flag.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void buildControls();
    void applySizeLayout();
    void applyExpandedPlaces();
    void applyFont();
    void applyTextColour(const QColor& colour);
    void applyPanelColour(const QColor& colour);
    void makeTopmost(bool on);
    void recordPosition();
    [[nodiscard]] std::optional<QColor> askColour(const QColor& initial);

    DeskClockServices m_services;
    DeskClockSettings m_settings;
    bool m_compact = false;
    bool m_topmost = false;
    bool m_dragging = false;
    bool m_recording = false;
    bool m_systemMove = false; // the window system is moving the window
    QPoint m_dragOffset;

    QTimer* m_timer1 = nullptr;
    QFrame* m_clockPanel = nullptr;
    QFrame* m_frame = nullptr;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_monthLabel = nullptr;
    QLabel* m_dayLabel = nullptr;
    QToolButton* m_minimizeArrow = nullptr;
    QToolButton* m_expandArrow = nullptr;
    QFrame* m_settingsPanel = nullptr;
    QButtonGroup* m_sizeGroup = nullptr;
    QButtonGroup* m_positionGroup = nullptr;
    QCheckBox* m_onTopCheck = nullptr;
    QCheckBox* m_openedCheck = nullptr;
    QComboBox* m_fontList = nullptr;
    QSpinBox* m_fontSizeBox = nullptr;
    QLabel* m_positionLine = nullptr;
};

} // namespace tools
