// OVCLOCK.INI: the desk clock's ten settings written and read back, the
// values a damaged or hand-edited file gives, and where the compact clock
// goes on the screen.

#include "tools/desk_clock_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tools;

namespace {

// Each test gets a fresh temporary folder. The functions under test take that folder with a
// trailing slash and work on OVCLOCK.INI inside it.
class DeskClockFile : public testing::Test {
protected:
    QString folder() const { return m_dir.path() + "/"; }
    QString path() const { return folder() + "OVCLOCK.INI"; }
    // Creates or truncates the file. A failed ASSERT here returns only from this helper, not from
    // the test.
    void write(const QByteArray& bytes) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray contents() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(DeskClockFile, SavedSettingsReadBack)
{
    DeskClockSettings s;
    s.clockSize = DeskClockSize::Tiny;
    s.x = -40;
    s.y = 612;
    s.onTop = true;
    s.fontName = "DejaVu Sans Mono";
    s.fontSize = 22;
    s.position = DeskClockPosition::Custom;
    s.foreground = 0x00FFFF; // yellow
    s.background = 0x800000; // navy
    s.opened = true;
    // An empty string means the write succeeded; a failed write returns a non-empty message, as in
    // the test on an unreadable file.
    ASSERT_EQ(WriteDeskClockSettings(folder(), s), "");
    // Relies on DeskClockSettings comparing equal field by field after a full round trip.
    EXPECT_EQ(ReadDeskClockSettings(folder()), s);
    // One [Settings] header, then one "Key: =value" line per field, ending in CRLF. Tiny is stored
    // as 3, Custom as 6, true as 1, and colours as decimal integers (0x00FFFF = 65535, 0x800000 =
    // 8388608).
    EXPECT_EQ(contents(), "[Settings]\r\nClock Size: =3\r\nX: =-40\r\nY: =612\r\nOn Top: =1\r\n"
                          "Font Name: =DejaVu Sans Mono\r\nFont Size: =22\r\nPosition: =6\r\n"
                          "Foreground: =65535\r\nBackground: =8388608\r\nOpened: =1\r\n");
}

TEST_F(DeskClockFile, SavingKeepsTheFilesOtherLines)
{
    // A comment line, a key in lower case with no blank before '=', an unknown key and a second
    // section, all of which a save must leave alone.
    write("; the desk clock\r\n[Settings]\r\nclock size:=2\r\nExtra: =kept\r\n\r\n[Other]\r\nA=1\r\n");
    DeskClockSettings s = ReadDeskClockSettings(folder());
    EXPECT_EQ(s.clockSize, DeskClockSize::Large); // keys match without regard to case and blanks
    s.clockSize = DeskClockSize::Medium;
    ASSERT_EQ(WriteDeskClockSettings(folder(), s), "");
    const QByteArray after = contents();
    // The matching line is rewritten in place with its own spelling "clock size:=", now holding 1
    // for Medium. The comment and the Extra line stay where they were.
    EXPECT_TRUE(after.startsWith("; the desk clock\r\n[Settings]\r\nclock size:=1\r\nExtra: =kept\r\n"))
        << after.toStdString();
    EXPECT_TRUE(after.contains("[Other]\r\nA=1\r\n"));
    EXPECT_EQ(ReadDeskClockSettings(folder()).clockSize, DeskClockSize::Medium);
}

TEST_F(DeskClockFile, MissingFileGivesAReadableSmallClock)
{
    // These are the defaults used whenever the file or a key is missing.
    const DeskClockSettings s = ReadDeskClockSettings(folder());
    EXPECT_EQ(s.clockSize, DeskClockSize::Small);
    EXPECT_EQ(s.position, DeskClockPosition::TopLeft);
    EXPECT_EQ(s.fontName, "");
    EXPECT_EQ(s.fontSize, 8);
    EXPECT_FALSE(s.onTop);
    EXPECT_FALSE(s.opened);
    // Not black digits on a black panel.
    EXPECT_EQ(s.foreground, 0xFFFFFF);
    EXPECT_EQ(s.background, 0x202020);
    EXPECT_FALSE(QFile::exists(path())); // reading writes nothing
}

TEST_F(DeskClockFile, BadValuesGiveSoundDefaults)
{
    // Every value is malformed or out of range: size 7, a trailing x, a Y beyond int, a word for a
    // flag, font size 200, position -1, and colours outside 0 to 0xFFFFFF.
    write("[Settings]\r\nClock Size: =7\r\nX: =12x\r\nY: =99999999999\r\nOn Top: =yes\r\n"
          "Font Size: =200\r\nPosition: =-1\r\nForeground: =-2147483640\r\nBackground: =16777216\r\n"
          "Opened: =2\r\n");
    const DeskClockSettings s = ReadDeskClockSettings(folder());
    EXPECT_EQ(s.clockSize, DeskClockSize::Small);
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    EXPECT_FALSE(s.onTop);
    // An out-of-range font size is clamped to 36, while a non-numeric one (below) falls back to
    // the default 8.
    EXPECT_EQ(s.fontSize, 36);
    EXPECT_EQ(s.position, DeskClockPosition::TopLeft);
    EXPECT_EQ(s.foreground, 0xFFFFFF);
    EXPECT_EQ(s.background, 0x202020);
    // Opened: =2 still reads as true, unlike On Top: =yes, which is not an integer.
    EXPECT_TRUE(s.opened); // any non-zero integer is true

    write("[Settings]\r\nFont Size: =abc\r\nForeground: =0\r\nBackground: =0\r\n");
    const DeskClockSettings t = ReadDeskClockSettings(folder());
    EXPECT_EQ(t.fontSize, 8);
    // Colours the user stored are theirs, black on black included.
    EXPECT_EQ(t.foreground, 0);
    EXPECT_EQ(t.background, 0);
}

TEST_F(DeskClockFile, AFileThatCannotBeReadIsNeverReplaced)
{
    // A directory named OVCLOCK.INI makes the file unreadable. Reading gives the defaults, writing
    // fails with a message, and the directory is left in place.
    ASSERT_TRUE(QDir(folder()).mkdir("OVCLOCK.INI")); // a folder where the file should be
    EXPECT_EQ(ReadDeskClockSettings(folder()), DeskClockSettings{});
    EXPECT_NE(WriteDeskClockSettings(folder(), DeskClockSettings{}), "");
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST(DeskClockWindow, CompactSizes)
{
    // Large and Medium keep the width they are given and only fix the height, at 52 and 42. Small
    // and Tiny ignore the width and use 170 and 180 at a height of 26.
    EXPECT_EQ(CompactClockSize(DeskClockSize::Large, 238), QSize(238, 52));
    EXPECT_EQ(CompactClockSize(DeskClockSize::Medium, 238), QSize(238, 42));
    EXPECT_EQ(CompactClockSize(DeskClockSize::Medium, 200), QSize(200, 42)); // keeps its width
    EXPECT_EQ(CompactClockSize(DeskClockSize::Small, 238), QSize(170, 26));
    EXPECT_EQ(CompactClockSize(DeskClockSize::Tiny, 238), QSize(180, 26));
}

TEST(DeskClockWindow, CompactClockPositions)
{
    const QSize screen(1024, 768);
    const QSize large(238, 52);
    const QPoint custom(100, 200);
    struct Case { DeskClockPosition position; bool autoHide; QPoint expected; };
    // On a 1024 x 768 screen with a 238 x 52 clock, the left edge is x = -1 and the right is 1024
    // - 238 + 1 = 787, one pixel past each side. The centre is (1024 - 238) / 2 = 393, and the
    // bottom is 768 - 52 = 716, lifted 2 more when autoHide is set.
    const Case kCases[] = {
        {DeskClockPosition::TopLeft, false, {-1, 0}},
        {DeskClockPosition::TopRight, false, {1024 - 238 + 1, 0}},
        {DeskClockPosition::TopCentre, false, {393, 0}},
        {DeskClockPosition::BottomCentre, false, {393, 768 - 52}},
        {DeskClockPosition::BottomLeft, false, {-1, 768 - 52}},
        {DeskClockPosition::BottomRight, false, {1024 - 238 + 1, 768 - 52}},
        {DeskClockPosition::BottomRight, true, {1024 - 238 + 1, 768 - 52 - 2}},
        {DeskClockPosition::Custom, false, {100, 200}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        EXPECT_EQ(CompactClockPosition(c.position, screen, large, c.autoHide, custom), c.expected);
    }
    // A stored point off the screen brings the clock back to its edge.
    EXPECT_EQ(CompactClockPosition(DeskClockPosition::Custom, screen, large, false, {5000, -50}),
              QPoint(1024 - 238 + 1, 0));
    // The stored point is clamped per axis: x -900 goes to the left edge, -1, and y 9000 to the
    // bottom, 716.
    EXPECT_EQ(CompactClockPosition(DeskClockPosition::Custom, screen, large, false, {-900, 9000}),
              QPoint(-1, 768 - 52));
}
