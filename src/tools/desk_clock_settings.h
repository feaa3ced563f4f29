#pragma once
// The desk clock's own settings, OVCLOCK.INI in the program folder, section
// "Settings", and the arithmetic of its window: where the compact clock
// goes on the screen and how large it is.

#include <QPoint>
#include <QSize>
#include <QString>

namespace tools {

inline constexpr char kDeskClockFileName[] = "OVCLOCK.INI";

enum class DeskClockSize { Small = 0, Medium = 1, Large = 2, Tiny = 3 };

// Where the compact clock goes.
enum class DeskClockPosition {
    TopLeft = 0,
    TopRight = 1,
    TopCentre = 2,
    BottomCentre = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Custom = 6,
};

inline constexpr int kDeskClockMinFontSize = 8;
inline constexpr int kDeskClockMaxFontSize = 36;

// Colours are platform colour values: red + green * 256 + blue * 65536.
inline constexpr int kWhiteColourValue = 0xFFFFFF;
inline constexpr int kDefaultDeskClockForeground = kWhiteColourValue;
inline constexpr int kDefaultDeskClockBackground = 0x202020; // a dark grey panel

struct DeskClockSettings {
    DeskClockSize clockSize = DeskClockSize::Small;
    int x = 0; // custom position: window left and top
    int y = 0;
    bool onTop = false;
    QString fontName;
    int fontSize = kDeskClockMinFontSize; // 8-36 points
    DeskClockPosition position = DeskClockPosition::TopLeft;
    int foreground = kDefaultDeskClockForeground;
    int background = kDefaultDeskClockBackground;
    bool opened = false;
    bool operator==(const DeskClockSettings&) const = default;
};

// Reads OVCLOCK.INI of the program folder. A missing file, section or key,
// and a value that is not a number or out of its range, give the default
// above: sizes and positions outside their lists the first entry, a font
// size outside 8-36 the nearest end of that range, a colour that is not a
// colour value the default colour. Never fails.
[[nodiscard]] DeskClockSettings ReadDeskClockSettings(const QString& programFolder);

// Writes all ten keys to OVCLOCK.INI of the program folder, keeping the
// file's other lines, atomically. Returns an empty string on success, else
// the reason (the file is then unchanged).
[[nodiscard]] QString WriteDeskClockSettings(const QString& programFolder, const DeskClockSettings& settings);

// The compact clock's client size for a clock size; `currentWidth` is kept
// by the Medium clock.
[[nodiscard]] QSize CompactClockSize(DeskClockSize size, int currentWidth);

// The expanded window's client size.
inline constexpr QSize kExpandedClockSize{238, 186};

// The compact clock's top-left corner on a screen of `screen` size for a
// window of `window` size. The left and right positions hang one pixel
// over the screen's edge; the bottom ones leave 2 pixels for a taskbar that
// hides itself. A custom position is kept inside those same bounds, so that
// a stored point off the screen never loses the window.
[[nodiscard]] QPoint CompactClockPosition(DeskClockPosition position, QSize screen, QSize window,
                                          bool taskbarAutoHides, QPoint custom);

} // namespace tools
