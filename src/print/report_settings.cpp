#include "print/report_settings.h"

#include "platform/numbers.h"

#include <cmath>
#include <limits>

namespace print {

int OffsetUnits(const QString& centimetres)
{
    const std::optional<double> value = platform::parseDecimal(centimetres);
    if (!value || !std::isfinite(*value))
        return 0;
    // Decimal texts have no exact binary value ("1.15" is 1.149999...); a
    // nudge far below the smallest typed step keeps x.yz * 100 at xyz.
    const double units = *value * 100.0;
    const double nudged = units + (units < 0 ? -1e-7 : 1e-7) * std::max(1.0, std::fabs(units));
    const double cut = std::trunc(nudged);
    if (cut > std::numeric_limits<int>::max() || cut < std::numeric_limits<int>::min())
        return 0;
    return static_cast<int>(cut);
}

QString SavedOffsetText(const QString& typed)
{
    return typed.size() == 1 ? typed + QLatin1String(".00") : typed;
}

bool SaveMargins(PrintSettings& settings, int slot, const QString& left, const QString& top,
                 const QString& fontName)
{
    if (slot < 1 || slot > kReportSlots)
        return false;
    TPPreview& p = settings.reports[static_cast<std::size_t>(slot - 1)];
    p.XOffset = SavedOffsetText(left);
    p.YOffset = SavedOffsetText(top);
    p.FontName = fontName;
    return true;
}

} // namespace print
