#pragma once
// The reports' remembered layouts, the report resolution and the report
// pressed at start. The application reads them with its settings files and
// writes the layouts when the Reports page saves one ("Save Margins").

#include <QString>

#include <array>
#include <cstdint>

namespace print {

inline constexpr int kReportSlots = 14;

// One report slot's print layout ("Print Preview" of OV2003.INI).
struct TPPreview {
    QString XOffset;          // left offset in centimetres as typed ("1.00")
    QString YOffset;          // top offset in centimetres
    QString FontName;         // font family
    std::int32_t FontBit = 0; // kept with the slot; no effect on any page
    bool operator==(const TPPreview&) const = default;
};

struct PrintSettings {
    std::array<TPPreview, kReportSlots> reports{}; // slot n at index n - 1
    int dpi = 0;                   // report resolution, 300 or 360 (any other value counts as 300)
    int favouriteReport = 0;       // report pressed at start; 0: none
    bool operator==(const PrintSettings&) const = default;
};

} // namespace print
