#pragma once
// The per-report print settings (print_settings.h) as the Reports page
// works with them: the offsets as typed, the resolution, "Save Margins".
// They are read and written with the other settings by the application.

#include "calendar/year_range.h"
#include "print/print_settings.h"

#include <QString>

#include <functional>

namespace print {

inline constexpr int kDefaultReportDpi = 300;

// 300 or 360: any other value counts as 300.
[[nodiscard]] constexpr int EffectiveReportDpi(int dpi) noexcept { return dpi == 360 ? 360 : kDefaultReportDpi; }

// An offset typed in centimetres as page units (tenths of a millimetre),
// the fraction cut off toward zero. A text that is not a number gives 0.
// The decimal text is scaled exactly: "1.15" gives 115, not 114.
[[nodiscard]] int OffsetUnits(const QString& centimetres);

// "Save Margins" on an offset box: a text of exactly one character gets
// ".00" appended ("2" becomes "2.00"); any other text is kept as typed.
[[nodiscard]] QString SavedOffsetText(const QString& typed);

// "Save Margins": stores the typed offsets (SavedOffsetText) and the font name
// in slot `slot` (1-14; any other slot changes nothing and returns false).
bool SaveMargins(PrintSettings& settings, int slot, const QString& left, const QString& top,
                 const QString& fontName);

// Keeps report slot `slot` (1-14) of `settings` and the resolution where
// the layouts are stored, the other slots as stored there (another
// program's change to them stays); on success `settings`' slots become the
// stored ones. Returns an empty string on success, else the reason (nothing
// stored then). The application gives the Reports page its writer.
using LayoutWriter = std::function<QString(PrintSettings& settings, int slot)>;

// The last year the reports' "Year" box takes.
inline constexpr int kLastReportYear = 2100;

// The "Year" box: below 1753 is 1753, above 2100 is 2100.
[[nodiscard]] constexpr int ClampReportYear(int year) noexcept
{
    return year < calendar::kFirstYear ? calendar::kFirstYear : (year > kLastReportYear ? kLastReportYear : year);
}

} // namespace print
