#pragma once
// The Calendar page's looks: a font and four colours (top band text and
// background, bottom band text and background), kept as up to ten saved
// schemes in a ring, the current scheme and the ring position - twelve
// slots of OV600.INI "Fonts" and "Colours", always written together.

#include "app/settings.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace app {

inline constexpr int kSavedSchemeSlots = 10;
inline constexpr int kCurrentSchemeSlot = 10;   // slot 11, 0-based
inline constexpr int kRingPositionSlot = 11;    // slot 12, 0-based
inline constexpr int kMinSchemeFontSize = 9;
inline constexpr int kMaxSchemeFontSize = 14;

// The four live colours, as RGB colour values (0x00BBGGRR, the files' form).
struct LiveColours {
    int topText = 0;
    int topBack = 0;
    int bottomText = 0;
    int bottomBack = 0;
    bool operator==(const LiveColours&) const = default;
};

// One list entry: the slot's font name + " (" + size + ")".
[[nodiscard]] QString SchemeEntry(const AppearanceSlot& slot);

class AppearanceRing {
public:
    // The slots as read at start-up. `schemesMissing` ("Font Size: 12" read
    // 0): the ring starts at 1 and the page's font at size 8 is saved at once
    // as scheme 1 (see start()).
    AppearanceRing(std::array<AppearanceSlot, kAppearanceSlotCount> schemeSlots, bool schemesMissing);

    // Start-up. With schemes stored: the list holds the slots 1-10 whose size
    // is not 0, the font, size and colours come from slot 11. Without: the
    // `fallbackFont` at size 8 and the `fallbackColours` are saved as scheme 1
    // (written to `programFolder`); the result is the write's error, if any.
    QString start(const QString& programFolder, const QString& fallbackFont, const LiveColours& fallbackColours);

    // "Save Scheme": the font, size and live colours into slot p and slot 11;
    // p moves on round the ring; all twelve slots are written; the list is
    // rebuilt from all ten slots and entry q - 1 selected. Returns the
    // write's error, if any (memory is updated either way).
    QString saveScheme(const QString& programFolder);
    // Choosing list entry `index` (0-based): the slot becomes the current
    // one and its font, size and colours live; all twelve slots are written.
    QString chooseScheme(const QString& programFolder, int index);

    void setFontName(const QString& name) { m_fontName = name; }
    // Sizes outside 9-14 are brought within them (8 only from start-up).
    void setFontSize(int size);
    void setColours(const LiveColours& colours) { m_colours = colours; }

    [[nodiscard]] const QString& fontName() const { return m_fontName; }
    [[nodiscard]] int fontSize() const { return m_fontSize; }
    [[nodiscard]] const LiveColours& colours() const { return m_colours; }
    [[nodiscard]] int ringPosition() const { return m_position; }
    [[nodiscard]] const QStringList& entries() const { return m_entries; }
    [[nodiscard]] int selectedEntry() const { return m_selected; }
    [[nodiscard]] const std::array<AppearanceSlot, kAppearanceSlotCount>& schemeSlots() const { return m_slots; }

private:
    QString writeAll(const QString& programFolder) const;
    void listAllSlots();

    std::array<AppearanceSlot, kAppearanceSlotCount> m_slots;
    bool m_missing = false;
    QString m_fontName;
    int m_fontSize = kMinSchemeFontSize;
    LiveColours m_colours;
    int m_position = 1;
    QStringList m_entries;
    // Which slot each list entry stands for (start-up lists only filled slots).
    std::vector<int> m_entrySlots;
    int m_selected = -1;
};

// The marker and separator positions of the Calendar page's grid for a
// font size (pixels): the heading separator tops, the header band height
// and the side shapes' heights; `markerDrop` is 2 at size 14.
struct GridGeometry {
    int bevel8Top = 115;
    int bevel7Top = 113;
    int bevel2Top = 18;
    int shape9Height = 16;
    int shape44Height = 15;
    int markerDrop = 0;
};
[[nodiscard]] GridGeometry GridGeometryFor(int size);

} // namespace app
