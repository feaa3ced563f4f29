#pragma once
// The per-report print settings: the offsets and font of each of the
// fourteen report slots and the report resolution, kept in OV2003.INI
// section "Print Preview".

#include "calendar/year_range.h"

#include <QString>

#include <array>
#include <cstdint>

namespace platform {
class IniFile;
}

namespace print {

inline constexpr int kReportSlots = 14;
inline constexpr char kPrintPreviewSection[] = "Print Preview";
inline constexpr int kDefaultReportDpi = 300;

// One slot's settings.
struct TPPreview {
    QString XOffset;          // left offset in centimetres as typed ("1.00")
    QString YOffset;          // top offset in centimetres
    QString FontName;         // font family
    std::int32_t FontBit = 0; // kept with the slot; no effect on any page
    bool operator==(const TPPreview&) const = default;
};

struct ReportSettings {
    std::array<TPPreview, kReportSlots> reports{}; // slot n at index n - 1
    int dpi = kDefaultReportDpi;                 // 300 or 360
    bool operator==(const ReportSettings&) const = default;
};

// 300 or 360: any other value counts as 300.
[[nodiscard]] constexpr int EffectiveReportDpi(int dpi) noexcept { return dpi == 360 ? 360 : kDefaultReportDpi; }

// An offset typed in centimetres as page units (tenths of a millimetre),
// the fraction cut off toward zero. A text that is not a number gives 0.
// The decimal text is scaled exactly: "1.15" gives 115, not 114.
[[nodiscard]] int OffsetUnits(const QString& centimetres);

// "Save Margins" on an offset box: a text of exactly one character gets
// ".00" appended ("2" becomes "2.00"); any other text is kept as typed.
[[nodiscard]] QString SavedOffsetText(const QString& typed);

// Reads the fourteen slots and "DPI:" from `ini`. A missing key leaves the
// value empty (an offset then reads as 0) and a missing or unusable "DPI:"
// gives 300.
[[nodiscard]] ReportSettings ReadReportSettings(const platform::IniFile& ini);

// Writes all fourteen slots and "DPI:" into `ini` (memory only; the caller saves).
void WriteReportSettings(platform::IniFile& ini, const ReportSettings& settings);

// "Save Margins": stores the typed offsets (SavedOffsetText) and the font name
// in slot `slot` (1-14; any other slot changes nothing and returns false).
bool SaveMargins(ReportSettings& settings, int slot, const QString& left, const QString& top,
                 const QString& fontName);

// "Save Margins" on the program folder's OV2003.INI: reads the file, stores
// the slot, writes every slot and the resolution `dpi`, and saves the file.
// Returns an empty string on success, else the reason (the file is then unchanged).
[[nodiscard]] QString SaveMarginsToFile(const QString& ov2003IniPath, int slot, const QString& left,
                                        const QString& top, const QString& fontName, int dpi);

// The last year the reports' "Year" box takes.
inline constexpr int kLastReportYear = 2100;

// The "Year" box: below 1753 is 1753, above 2100 is 2100.
[[nodiscard]] constexpr int ClampReportYear(int year) noexcept
{
    return year < calendar::kFirstYear ? calendar::kFirstYear : (year > kLastReportYear ? kLastReportYear : year);
}

} // namespace print
