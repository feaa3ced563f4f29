/*
 * Keeps the Calendar page's font, size and four colours together with the twelve scheme slots they
 * are saved in. start() runs once on the slots read at start-up and either fills the live values
 * and list from them or saves the fallback look as scheme 1. After it, saveScheme() and
 * chooseScheme() change the slots in memory and then writeAll() rewrites all twelve into
 * OV600.INI. m_entrySlots ties each list entry to its slot, so the index passed to chooseScheme()
 * must come from the list as last built.
 */
#include "app/appearance.h"

#include "platform/ini_file.h"
#include "platform/program_folder.h"

#include <QtGlobal>

namespace app {

namespace {
// Font name stored in the ring-position slot; that slot's font size holds the position and its
// four colours are 0.
const QString kRingName = QStringLiteral("CurrentPosition");
constexpr int kStartupFallbackSize = 8;

// Builds a key from its prefix and slot number, e.g. "Font Size: " and 12 give "Font Size: 12".
QString numbered(const char* key, int n)
{
    return QLatin1String(key) + QString::number(n);
}
} // namespace

QString SchemeEntry(const AppearanceSlot& slot)
{
    return slot.fontName + QStringLiteral(" (") + QString::number(slot.fontSize) + QLatin1Char(')');
}

AppearanceRing::AppearanceRing(std::array<AppearanceSlot, kAppearanceSlotCount> schemeSlots, bool schemesMissing)
    : m_slots(schemeSlots), m_missing(schemesMissing)
{
}

QString AppearanceRing::start(const QString& programFolder, const QString& fallbackFont,
                              const LiveColours& fallbackColours)
{
    // Only the first start() can take this branch: m_missing is cleared here so any later call
    // reads the slots instead.
    if (m_missing) {
        m_position = 1;
        m_fontName = fallbackFont;
        m_fontSize = kStartupFallbackSize;
        m_colours = fallbackColours;
        m_missing = false;
        return saveScheme(programFolder);
    }
    // A ring position outside the ring (a hand-edited file) starts again at 1.
    const int p = m_slots[kRingPositionSlot].fontSize;
    // A stored 0 or 11 becomes 1, while 7 stays 7.
    m_position = p >= 1 && p <= kSavedSchemeSlots ? p : 1;
    m_entries.clear();
    m_entrySlots.clear();
    const AppearanceSlot& current = m_slots[kCurrentSchemeSlot];
    m_selected = -1;
    // Empty slots (size 0) get no entry, so list index and slot number can differ. m_selected
    // becomes the first entry whose text matches slot 11's, or stays -1 when none does.
    for (int i = 0; i < kSavedSchemeSlots; ++i) {
        if (m_slots[size_t(i)].fontSize == 0)
            continue;
        if (m_selected < 0 && SchemeEntry(m_slots[size_t(i)]) == SchemeEntry(current))
            m_selected = int(m_entries.size());
        m_entries << SchemeEntry(m_slots[size_t(i)]);
        m_entrySlots.push_back(i);
    }
    m_fontName = current.fontName;
    m_fontSize = current.fontSize;
    m_colours = {current.topText, current.topBack, current.bottomText, current.bottomBack};
    return {};
}

void AppearanceRing::setFontSize(int size)
{
    // A size of 20 becomes 14, and 8 becomes 9.
    m_fontSize = qBound(kMinSchemeFontSize, size, kMaxSchemeFontSize);
}

QString AppearanceRing::saveScheme(const QString& programFolder)
{
    const AppearanceSlot slot{m_fontName, m_fontSize, m_colours.topText, m_colours.topBack, m_colours.bottomText,
                              m_colours.bottomBack};
    // The scheme goes into the slot at the current position, then the position steps on, wrapping
    // after 10. At position 10 the slot is index 9 and the position becomes 1. Entry 9 is then
    // selected, because the rebuilt list holds all ten slots in order.
    m_slots[size_t(m_position - 1)] = slot;
    m_slots[kCurrentSchemeSlot] = slot;
    const int q = m_position;
    m_position = m_position + 1 > kSavedSchemeSlots ? 1 : m_position + 1;
    m_slots[kRingPositionSlot] = AppearanceSlot{kRingName, m_position, 0, 0, 0, 0};
    const QString error = writeAll(programFolder);
    listAllSlots();
    m_selected = q - 1;
    return error;
}

QString AppearanceRing::chooseScheme(const QString& programFolder, int index)
{
    // An index outside the list writes nothing and returns an empty error.
    if (index < 0 || index >= int(m_entrySlots.size()))
        return {};
    const AppearanceSlot chosen = m_slots[size_t(m_entrySlots[size_t(index)])];
    m_slots[kCurrentSchemeSlot] = chosen;
    // The ring position is unchanged, but its slot is rewritten so the twelve written slots agree
    // with memory.
    m_slots[kRingPositionSlot] = AppearanceSlot{kRingName, m_position, 0, 0, 0, 0};
    m_fontName = chosen.fontName;
    m_fontSize = chosen.fontSize;
    m_colours = {chosen.topText, chosen.topBack, chosen.bottomText, chosen.bottomBack};
    m_selected = index;
    return writeAll(programFolder);
}

void AppearanceRing::listAllSlots()
{
    m_entries.clear();
    m_entrySlots.clear();
    for (int i = 0; i < kSavedSchemeSlots; ++i) {
        m_entries << SchemeEntry(m_slots[size_t(i)]);
        m_entrySlots.push_back(i);
    }
}

QString AppearanceRing::writeAll(const QString& programFolder) const
{
    // The file is loaded first so the slot keys are written over its current contents; save()'s
    // result is what callers get as the error.
    platform::IniFile ini = platform::IniFile::load(platform::resolvePath(programFolder, QStringLiteral("OV600.INI")));
    for (int n = 1; n <= kAppearanceSlotCount; ++n) {
        const AppearanceSlot& s = m_slots[size_t(n - 1)];
        ini.writeString(QStringLiteral("Fonts"), numbered("Font Name: ", n), s.fontName);
        ini.writeInteger(QStringLiteral("Fonts"), numbered("Font Size: ", n), s.fontSize);
        ini.writeInteger(QStringLiteral("Colours"), numbered("Top Text: ", n), s.topText);
        ini.writeInteger(QStringLiteral("Colours"), numbered("Top Back: ", n), s.topBack);
        ini.writeInteger(QStringLiteral("Colours"), numbered("Bottom Text: ", n), s.bottomText);
        ini.writeInteger(QStringLiteral("Colours"), numbered("Bottom Back: ", n), s.bottomBack);
    }
    return ini.save();
}

GridGeometry GridGeometryFor(int size)
{
    // Sizes up to 10 share one layout, 12 and 13 another, and 14 or more the last; only the last
    // has a marker drop.
    if (size <= 10)
        return {115, 113, 18, 16, 15, 0};
    if (size == 11)
        return {114, 116, 18, 20, 18, 0};
    if (size <= 13)
        return {114, 116, 19, 20, 20, 0};
    return {117, 116, 19, 20, 20, 2};
}

} // namespace app
