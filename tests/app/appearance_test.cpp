/*
 * Exercises the appearance scheme ring against a temporary settings folder. Each test builds a
 * ring from what readSettings finds there, then starts it or saves into it. A second ring built
 * from a fresh read shows what the next start would list. The last test checks only the grid
 * geometry for a few font sizes.
 */
#include "app/appearance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace app;

namespace {

// path() adds a trailing slash to the temporary folder, the form that readSettings and the ring's
// calls are given here.
struct Folder {
    QTemporaryDir dir;
    QString path() const { return dir.path() + QLatin1Char('/'); }

    // What the next start reads.
    AppearanceRing reread() const
    {
        Settings s;
        const SettingsReadResult r = readSettings(path(), s);
        return AppearanceRing(s.appearanceSlots, r.appearanceSchemesMissing);
    }
};

const LiveColours kColours{0x000000, 0xFFFFFF, 0x800000, 0xC0C0C0};

} // namespace

TEST(Appearance, FreshFileSavesThePageFontAsSchemeOneAndListsItAloneAtTheNextStart)
{
    Folder f;
    AppearanceRing ring = f.reread();
    // An empty string back means the start raised no error. On a fresh file it saves the page font
    // as scheme one and moves the ring position to 2.
    EXPECT_EQ(ring.start(f.path(), QStringLiteral("Arial"), kColours), QString());
    EXPECT_EQ(ring.ringPosition(), 2);
    ASSERT_EQ(ring.entries().size(), 10);
    EXPECT_EQ(ring.entries()[0], QStringLiteral("Arial (8)"));
    // Unused slots still fill the ten entries, each as an empty name with size 0.
    EXPECT_EQ(ring.entries()[9], QStringLiteral(" (0)"));
    EXPECT_EQ(ring.selectedEntry(), 0);

    AppearanceRing next = f.reread();
    // Once a scheme is stored, the font passed here does not win: the saved Arial at size 8 comes
    // back.
    next.start(f.path(), QStringLiteral("Unused"), {});
    EXPECT_EQ(next.entries(), QStringList{QStringLiteral("Arial (8)")});
    EXPECT_EQ(next.selectedEntry(), 0);
    EXPECT_EQ(next.fontName(), QStringLiteral("Arial"));
    EXPECT_EQ(next.fontSize(), 8);
    EXPECT_EQ(next.colours(), kColours);
    EXPECT_EQ(next.ringPosition(), 2);
    EXPECT_EQ(next.schemeSlots()[kRingPositionSlot].fontName, QStringLiteral("CurrentPosition"));
}

TEST(Appearance, TheRingWrapsAfterTenSavesAndAChosenSchemeSavesIntoTheNextSlot)
{
    Folder f;
    AppearanceRing ring = f.reread();
    ring.start(f.path(), QStringLiteral("Arial"), kColours); // save 1: slot 1
    for (int save = 2; save <= 11; ++save) {
        ring.setFontName(QStringLiteral("Font %1").arg(save));
        // Sizes run 9 + save % 6, so save 10 gets 13 and save 11 gets 14, the two values checked
        // below.
        ring.setFontSize(9 + save % 6);
        ring.saveScheme(f.path());
    }
    // The eleventh save overwrote slot 1 and selects the first entry.
    EXPECT_EQ(ring.selectedEntry(), 0);
    EXPECT_EQ(ring.ringPosition(), 2);
    EXPECT_EQ(ring.entries()[0], QStringLiteral("Font 11 (14)"));
    EXPECT_EQ(ring.entries()[9], QStringLiteral("Font 10 (13)"));

    AppearanceRing next = f.reread();
    next.start(f.path(), {}, {});
    EXPECT_EQ(next.entries().size(), 10);
    EXPECT_EQ(next.fontName(), QStringLiteral("Font 11"));

    // Choosing scheme 3 makes its look live; saving it stores it again in
    // the ring's next slot, 2.
    const LiveColours other{1, 2, 3, 4};
    next.setColours(other);
    // Index 2 is the third entry, Font 3. Choosing it replaces the colours just set with the
    // kColours it was saved with.
    next.chooseScheme(f.path(), 2);
    EXPECT_EQ(next.fontName(), QStringLiteral("Font 3"));
    EXPECT_EQ(next.colours(), kColours);
    next.saveScheme(f.path());
    EXPECT_EQ(next.schemeSlots()[1].fontName, QStringLiteral("Font 3"));
    EXPECT_EQ(next.selectedEntry(), 1);
    EXPECT_EQ(f.reread().schemeSlots()[kCurrentSchemeSlot].fontName, QStringLiteral("Font 3"));
}

TEST(Appearance, GridGeometryFollowsTheSize)
{
    const GridGeometry eleven = GridGeometryFor(11), twelve = GridGeometryFor(12);
    EXPECT_EQ(twelve.bevel2Top - eleven.bevel2Top, 1);
    EXPECT_EQ(twelve.shape44Height, 20);
    EXPECT_EQ(eleven.shape44Height, 18);
    EXPECT_EQ(GridGeometryFor(14).markerDrop, 2);
    EXPECT_EQ(GridGeometryFor(9).markerDrop, 0);
}
