#pragma once
// The reports' remembered layouts, the report resolution and the report
// pressed at start. The application reads them with its settings files (the
// print preview writes the layouts itself).

#include <QString>

#include <array>

namespace print {

inline constexpr int kReportSlotCount = 14;

// One report's print layout ("Print Preview" of OV2003.INI).
struct ReportSlot {
    QString xOffset;    // left offset in centimetres as typed ("1.00")
    QString yOffset;    // top offset in centimetres
    QString fontName;
    int fontBit = 0;    // kept with the slot; no effect on any page
    bool operator==(const ReportSlot&) const = default;
};

struct PrintSettings {
    std::array<ReportSlot, kReportSlotCount> reportSlots{}; // reportSlots[0] is report 1
    int dpi = 0;                   // report resolution, 300 or 360
    int favouriteReport = 0;       // report pressed at start; 0: none
    bool operator==(const PrintSettings&) const = default;
};

} // namespace print
