#pragma once
// The measurements of a device that pages are recorded against or printed
// on: a printer, or the screen standing in for one.

#include <QRect>
#include <QString>

#include <compare>
#include <optional>

namespace print {

enum TPrinterOrientation { poPortrait, poLandscape };

// Page units per inch: pages are measured in tenths of a millimetre.
inline constexpr double kUnitsPerInch = 254.0;

// The sheet the screen stands in for when a device reports no sheet of its
// own: 8.5 in x 11 in.
inline constexpr double kFallbackPageWidthInches = 8.5;
inline constexpr double kFallbackPageHeightInches = 11.0;

// The papers a page can be recorded and saved on when no printer decides.
enum class Paper { A4, Letter, Legal };

// Upright sizes in inches: A4 210 mm x 297 mm, Letter 8.5 in x 11 in,
// Legal 8.5 in x 14 in.
[[nodiscard]] double PaperWidthInches(Paper paper) noexcept;
[[nodiscard]] double PaperHeightInches(Paper paper) noexcept;
// "a4", "letter" or "legal".
[[nodiscard]] QString PaperName(Paper paper);
// The paper of a name as PaperName writes it, in any case; nothing for
// anything else.
[[nodiscard]] std::optional<Paper> PaperNamed(const QString& name);

// The rectangle a printed page fills: 7.75 in x 10.25 in upright.
inline constexpr double kPrintTargetWidthInches = 7.75;
inline constexpr double kPrintTargetHeightInches = 10.25;

struct DeviceMetrics {
    int dpiX = 0;            // horizontal resolution, dots per inch
    int dpiY = 0;            // vertical resolution, dots per inch
    int physicalWidth = 0;   // the whole sheet, in dots
    int physicalHeight = 0;
    int offsetX = 0;         // top-left corner of the printable area on the sheet, in dots
    int offsetY = 0;
    int printableWidth = 0;  // the printable area, in dots; page units start at its top-left corner
    int printableHeight = 0;

    // The printable area in page units (tenths of a millimetre); 0 while a
    // resolution is 0.
    [[nodiscard]] double pageWidthUnits() const noexcept;
    [[nodiscard]] double pageHeightUnits() const noexcept;

    auto operator<=>(const DeviceMetrics&) const = default;
};

// Completes what a device reported (0 where it reports nothing): a
// resolution of 0 or less becomes the screen's pixels per inch; a sheet
// width or height of 0 or less makes the sheet 8.5 in x 11 in (11 in x 8.5 in
// in landscape) in the device's dots, rounded to the nearest dot (halves to
// even), with no offsets; a printable size of 0 or less is the whole sheet.
// A screen resolution of 0 or less counts as 96.
[[nodiscard]] DeviceMetrics ReadDeviceMetrics(DeviceMetrics reported, int screenPixelsPerInch,
                                              TPrinterOrientation orientation);

// The reference device when no printer serves: the screen, measured as a
// sheet of `paper` (turned in landscape), each side rounded to the nearest
// screen pixel.
[[nodiscard]] DeviceMetrics ScreenPageMetrics(int screenPixelsPerInch, TPrinterOrientation orientation,
                                              Paper paper = Paper::Letter);

// Where a page is printed, in printer dots from the top-left corner of the
// printable area: 7.75 in x 10.25 in upright, 10.25 in x 7.75 in in
// landscape, each side rounded to the nearest dot (halves to even).
[[nodiscard]] QRect PrintTargetRect(const DeviceMetrics& printer, TPrinterOrientation orientation);

} // namespace print
