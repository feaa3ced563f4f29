/*
 * Reads and writes the desk clock's settings in an INI file in the program folder, and works out
 * the compact clock window's size and its top-left corner on the screen. Reading checks each
 * stored value against its allowed range and falls back to the header's defaults, so the result is
 * always usable. Writing loads the existing file first, sets the ten keys and saves, so the file's
 * other lines are kept. The size and position helpers depend only on their arguments.
 */
#include "tools/desk_clock_settings.h"

#include "platform/ini_file.h"
#include "platform/program_folder.h"

#include <algorithm>

namespace tools {

namespace {

// Read and write use these same key strings, trailing ": " included, so a written file reads back
// to equal settings.
const QString kSection = QStringLiteral("Settings");
const QString kClockSize = QStringLiteral("Clock Size: ");
const QString kX = QStringLiteral("X: ");
const QString kY = QStringLiteral("Y: ");
const QString kOnTop = QStringLiteral("On Top: ");
const QString kFontName = QStringLiteral("Font Name: ");
const QString kFontSize = QStringLiteral("Font Size: ");
const QString kPosition = QStringLiteral("Position: ");
const QString kForeground = QStringLiteral("Foreground: ");
const QString kBackground = QStringLiteral("Background: ");
const QString kOpened = QStringLiteral("Opened: ");

QString filePath(const QString& programFolder)
{
    return platform::resolvePath(programFolder, QString::fromLatin1(kDeskClockFileName));
}

// Any value outside 0 to kWhiteColourValue gives `fallback`: -1 and 0x1000000 both become the
// default colour, while 0 and 0xFFFFFF are kept.
int colourValue(const platform::IniFile& ini, const QString& key, int fallback)
{
    const int v = ini.readInteger(kSection, key, fallback);
    return v >= 0 && v <= kWhiteColourValue ? v : fallback;
}

} // namespace

DeskClockSettings ReadDeskClockSettings(const QString& programFolder)
{
    const platform::IniFile ini = platform::IniFile::load(filePath(programFolder));
    DeskClockSettings s;
    const int size = ini.readInteger(kSection, kClockSize, 0);
    // A missing key reads as 0, which is Small. Any value outside 0-3, such as 5 or -1, also
    // becomes Small, so the cast never yields a value the enum does not list.
    s.clockSize = size >= 0 && size <= 3 ? static_cast<DeskClockSize>(size) : DeskClockSize::Small;
    // The custom corner is not range-checked here; CompactClockPosition clamps it to the screen
    // when it is used.
    s.x = ini.readInteger(kSection, kX, 0);
    s.y = ini.readInteger(kSection, kY, 0);
    s.onTop = ini.readBool(kSection, kOnTop, false);
    s.fontName = ini.readString(kSection, kFontName);
    // A missing key reads 0 and clamps up to 8; a stored 40 clamps down to 36.
    s.fontSize = std::clamp(ini.readInteger(kSection, kFontSize, 0), kDeskClockMinFontSize, kDeskClockMaxFontSize);
    const int position = ini.readInteger(kSection, kPosition, 0);
    s.position = position >= 0 && position <= 6 ? static_cast<DeskClockPosition>(position)
                                                : DeskClockPosition::TopLeft;
    // Without stored colours the clock is white on a dark panel: the zero
    // colour for both would draw black digits on a black panel.
    s.foreground = colourValue(ini, kForeground, kDefaultDeskClockForeground);
    s.background = colourValue(ini, kBackground, kDefaultDeskClockBackground);
    s.opened = ini.readBool(kSection, kOpened, false);
    return s;
}

QString WriteDeskClockSettings(const QString& programFolder, const DeskClockSettings& s)
{
    // The existing file is loaded rather than started empty, so keys and lines this code does not
    // write are saved back unchanged.
    platform::IniFile ini = platform::IniFile::load(filePath(programFolder));
    ini.writeInteger(kSection, kClockSize, static_cast<int>(s.clockSize));
    ini.writeInteger(kSection, kX, s.x);
    ini.writeInteger(kSection, kY, s.y);
    ini.writeBool(kSection, kOnTop, s.onTop);
    ini.writeString(kSection, kFontName, s.fontName);
    ini.writeInteger(kSection, kFontSize, s.fontSize);
    ini.writeInteger(kSection, kPosition, static_cast<int>(s.position));
    ini.writeInteger(kSection, kForeground, s.foreground);
    ini.writeInteger(kSection, kBackground, s.background);
    ini.writeBool(kSection, kOpened, s.opened);
    // Passes on save()'s result: empty on success, else the reason.
    return ini.save();
}

QSize CompactClockSize(DeskClockSize size, int currentWidth)
{
    switch (size) {
    case DeskClockSize::Large: return {238, 52};
    // The Medium clock keeps the caller's current width and sets only the height.
    case DeskClockSize::Medium: return {currentWidth, 42};
    case DeskClockSize::Small: return {170, 26};
    case DeskClockSize::Tiny: return {180, 26};
    }
    // Reached only for a value outside the enum's list; it gives the Small size.
    return {170, 26};
}

QPoint CompactClockPosition(DeskClockPosition position, QSize screen, QSize window, bool taskbarAutoHides,
                            QPoint custom)
{
    const int w = screen.width();
    const int h = screen.height();
    // Worked example: a 1024x768 screen and a 170x26 window give left -1, right 855, centre 427,
    // and bottom 740 with an auto-hiding taskbar or 742 without.
    const int left = -1;
    const int right = w - window.width() + 1;
    const int centre = (w - window.width()) / 2;
    const int top = 0;
    const int bottom = h - window.height() - (taskbarAutoHides ? 2 : 0);
    switch (position) {
    case DeskClockPosition::TopLeft: return {left, top};
    case DeskClockPosition::TopRight: return {right, top};
    case DeskClockPosition::TopCentre: return {centre, top};
    case DeskClockPosition::BottomCentre: return {centre, bottom};
    case DeskClockPosition::BottomLeft: return {left, bottom};
    case DeskClockPosition::BottomRight: return {right, bottom};
    case DeskClockPosition::Custom:
        // std::max keeps each upper bound at or above its lower one, as std::clamp requires, even
        // for a window larger than the screen. With the sizes above, a stored (2000, -50) becomes
        // (855, 0). The custom bottom bound ignores the taskbar margin.
        return {std::clamp(custom.x(), left, std::max(left, right)),
                std::clamp(custom.y(), top, std::max(top, h - window.height()))};
    }
    return {left, top};
}

} // namespace tools
