// The support report from given facts and system texts, its file sections
// on a copy of the shipped program folder, the drive panel's number formats
// and the system information tool's search.

#include "app/diagnostics.h"

#include "platform/fake_desktop.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/system_info.h"
#include "platform/text_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a fixed set of facts covering every header section: memory parsed from a sample system
// text, two volumes, a browser, a printer, the current video mode and two modes. Only the program
// folder varies between tests.
app::DiagnosticFacts sampleFacts(const QString& programFolder)
{
    app::DiagnosticFacts f;
    f.systemName = "Debian GNU/Linux 12 (bookworm)";
    // 16384000 kB times 1024 gives 16,777,216,000 bytes.
    f.memoryBytes = platform::MemoryTotalBytesOf("MemTotal:       16384000 kB\nMemFree:  100 kB\n");
    f.systemFolder = "/home/ann/.local/share/";
    f.tempFolder = "/tmp/";
    f.programFolder = programFolder;
    f.registryPath = "/opt/orvane/";
    // The first volume is 1000 MB plus 5 bytes and shows as 1000; its free 1,048,575 bytes is one
    // byte short of 1 MB and shows as 0, so the megabyte figures are truncated, not rounded.
    f.volumes = {{"/", 1000LL * 1024 * 1024 + 5, 1048575}, {"/home/", 0, 0}};
    f.browserName = "Firefox";
    f.browserVersion = "115.6.0esr";
    f.mouse = true;
    f.soundCard = false;
    f.defaultPrinter = "Office";
    f.video = {1024, 768, 32};
    f.modes = {{1024, 768, 32}, {800, 600, 16}};
    return f;
}

TEST(DiagnosticsReport, HeaderLinesInOrderWithTheirNumberFormats)
{
    const QStringList lines = app::DiagnosticHeaderLines(sampleFacts("/home/ann/Orvane/"));
    // Lines in report order, blank lines separating sections; the version, build and date lines
    // are not among the facts and stay fixed. Each video line ends with 2 raised to its depth: 32
    // bits gives 4294967296 and 16 gives 65536.
    const QStringList expected = {
        "Debian GNU/Linux 12 (bookworm)",
        "16001 MB", // (16,777,216,000 + 655,360) / 1,048,576 = 16000.625
        "",
        "v1.15",
        "Build 1",
        "1st December 2003",
        "",
        "/home/ann/.local/share/",
        "/tmp/",
        "",
        "/home/ann/Orvane/",
        "/opt/orvane/",
        "",
        "/ Size: 1000, Free: 0",
        "/home/ Size: 0, Free: 0",
        "",
        "Firefox 115.6.0esr installed",
        "",
        "Mouse located.",
        "Soundcard not found!",
        "Office",
        "Video Mode: 32 bit, 1024 x 768, 4294967296",
        "",
        "1024 x 768, 4294967296",
        "800 x 600, 65536",
        "",
    };
    EXPECT_EQ(lines, expected);

    // Each flipped fact swaps its line for the opposite wording; contains() is enough because only
    // those lines change.
    app::DiagnosticFacts none = sampleFacts("/x/");
    none.browserName.clear();
    none.mouse = false;
    none.soundCard = true;
    const QStringList other = app::DiagnosticHeaderLines(none);
    EXPECT_TRUE(other.contains("Web browser not installed!"));
    EXPECT_TRUE(other.contains("Mouse not found!"));
    EXPECT_TRUE(other.contains("Soundcard located."));

    // Without a display: said so, with no modes, instead of zeros; facts
    // gathered without the screen's say so too.
    app::DiagnosticFacts noScreen = sampleFacts("/x/");
    noScreen.noDisplay = true;
    const QStringList blind = app::DiagnosticHeaderLines(noScreen);
    // With noDisplay the video line says so and the modes section is empty, so the list ends with
    // that line and two blank lines.
    EXPECT_EQ(blind.mid(blind.size() - 3), QStringList({"Video Mode: No display found!", "", ""}));
    // Facts gathered with a null screen and no launcher must come out as no display.
    const app::DiagnosticFacts gathered = app::GatherDiagnosticFacts("/x/", nullptr, nullptr);
    EXPECT_TRUE(app::DiagnosticHeaderLines(gathered).contains("Video Mode: No display found!"));
}

TEST(DiagnosticsReport, MemoryRoundsHalvesToEven)
{
    app::DiagnosticFacts f = sampleFacts("/x/");
    // 1048576 * 3 / 2 is 1,572,864; taking off 655,360 leaves 917,504, and the report's adding
    // back of 655,360 gives exactly 1.5 MB, which rounds to 2. The next value gives 2.5, which
    // also rounds to 2: halves go to the even neighbour.
    f.memoryBytes = 1048576LL * 3 / 2 - 655360; // exactly 1.5 MB after the addition
    EXPECT_EQ(app::DiagnosticHeaderLines(f).at(1), "2 MB");
    f.memoryBytes = 1048576LL * 5 / 2 - 655360; // 2.5
    EXPECT_EQ(app::DiagnosticHeaderLines(f).at(1), "2 MB");
}

TEST(DiagnosticsReport, DriveSpaceLines)
{
    // Numbers are comma grouped and right-aligned to 12 characters; a longer number, like the
    // 19-character one below, is not cut.
    EXPECT_EQ(app::GroupedNumber(1048575), "   1,048,575");
    EXPECT_EQ(app::GroupedNumber(0), "           0");
    EXPECT_EQ(app::GroupedNumber(123456789012345), "123,456,789,012,345");
    // 250,000,000 free of 1,000,000,000 is 25% free and 75% used; both byte figures use the padded
    // grouped form.
    EXPECT_EQ(app::DriveSpaceLine("/", 250000000, 1000000000),
              "/, Free Space:  250,000,000, Total Space: 1,000,000,000,  Used: 75%, Free: 25%");
    // A volume that reports no size counts as unused instead of dividing by 0.
    EXPECT_EQ(app::DriveSpaceLine("/mnt/", 0, 0),
              "/mnt/, Free Space:            0, Total Space:            0,  Used: 0%, Free: 100%");
    // The general form has neither padding nor grouping.
    EXPECT_EQ(app::GeneralNumber(256), "256");
}

TEST(DiagnosticsReport, WritesTheSixFileSectionsFromTheirCopies)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/home/";
    // copyTreeMissing returns an empty string on success; the copy gives the report real settings
    // files to quote.
    ASSERT_EQ(platform::copyTreeMissing(ORVANE_FACTORY_HOME, folder), "");
    // Removed so the report found afterwards is the one written now, not a shipped copy.
    QFile::remove(platform::resolvePath(folder, "DIAGNOSTICS/DIAGNOSE.TXT"));
    const app::DiagnosticsResult r = app::WriteDiagnostics(sampleFacts(folder));
    ASSERT_EQ(r.error, "");
    ASSERT_TRUE(r.reportPath.endsWith("DIAGNOSTICS/DIAGNOSE.TXT"));

    QFile f(r.reportPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("\r\nVideo Mode: 32 bit, 1024 x 768, 4294967296\r\n\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n")); // every line ends in CR LF
    // Splitting the decoded text lets each section be compared line by line with its source file.
    const QStringList lines = platform::splitLines(platform::decodeText(bytes));
    // Each section is its file's name, an underline of "=" as long as the name, a blank line, then
    // the file's lines unchanged.
    const qsizetype ov600 = lines.indexOf("OV600.INI");
    ASSERT_GE(ov600, 0);
    EXPECT_EQ(lines.at(ov600 + 1), "=========");
    EXPECT_EQ(lines.at(ov600 + 2), "");
    const QStringList copy =
        platform::splitLines(platform::readTextFile(platform::resolvePath(folder, "DIAGNOSTICS/OV600.INI")).text);
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(lines.mid(ov600 + 3, copy.size()), copy);
    EXPECT_EQ(lines.at(ov600 + 3 + copy.size()), ""); // the line end between sections

    qsizetype last = -1;
    // The six titles must appear in this order, each followed by an underline of its own length.
    for (const char* title :
         {"OV600.INI", "OV2002.INI", "OV2003.INI", "USER DEFINED.TXT", "MEMORISED LOCATIONS.TXT", "SCHEMES.INI"}) {
        const qsizetype at = lines.indexOf(QString::fromLatin1(title));
        EXPECT_GT(at, last) << title;
        EXPECT_EQ(lines.value(at + 1), QString(qsizetype(strlen(title)), '=')) << title;
        last = at;
    }
    const QStringList schemes =
        platform::splitLines(platform::readTextFile(platform::resolvePath(folder, "DIAGNOSTICS/SCHEMES.INI")).text);
    EXPECT_EQ(lines.mid(last + 3), schemes); // nothing after the last section

    // The message uses carriage returns as line breaks and names the DIAGNOSTICS folder inside the
    // given program folder.
    EXPECT_EQ(app::DiagnosticsSavedText("/p/"),
              "Orvane 2003 diagnostics successfully saved!\r\rData file DIAGNOSE.TXT can be found in the following "
              "location: \r/p/DIAGNOSTICS\r\rClick the OK button below to view the diagnostics file.");
}

TEST(SystemFacts, ParsedFromTheirSystemTexts)
{
    // The MemTotal line is found wherever it sits and its kB value is multiplied by 1024; text
    // with no such line gives 0.
    EXPECT_EQ(platform::MemoryTotalBytesOf("MemFree: 5 kB\nMemTotal: 2048 kB\n"), 2048 * 1024);
    EXPECT_EQ(platform::MemoryTotalBytesOf("garbage"), 0);
    // A mouse counts as present when a device's Handlers line lists a mouse handler; a
    // keyboard-only list gives false.
    EXPECT_TRUE(platform::MousePresentOf("I: Bus=0011\nN: Name=\"PS/2 Mouse\"\nH: Handlers=mouse0 event2 \n"));
    EXPECT_FALSE(platform::MousePresentOf("N: Name=\"Keyboard\"\nH: Handlers=sysrq kbd event0 leds\n"));
    // Only lines that start with a card index count; the indented continuation line does not, so
    // three lines give 2.
    EXPECT_EQ(platform::SoundCardCountOf(" 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"
                                         "                      HDA Intel PCH at 0xf7f10000 irq 32\n"
                                         " 1 [HDMI           ]: HDA-Intel - HDA ATI HDMI\n"),
              2);
    EXPECT_EQ(platform::SoundCardCountOf("--- no soundcards ---\n"), 0);
    // The texts are searched in turn, an empty one giving nothing; the name is the Default line's
    // destination up to the "/", so "Office/duplex" gives "Office". No Default line gives empty.
    EXPECT_EQ(platform::DefaultPrinterOf({"", "Dest Other\nDefault Office/duplex sides=two-sided\n"}), "Office");
    EXPECT_EQ(platform::DefaultPrinterOf({"Dest Other\n"}), "");
}

TEST(SystemInformationTool, StoredToolThenPathThenWarning)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    app::Settings settings;
    platform::FakeMessageBoxes boxes;
    platform::FakeProcessLauncher processes;
    // The fake launcher resolves program names through this map; only one tool is found.
    processes.installed.insert("ksysguard", "/usr/bin/ksysguard");
    // The stored path no longer exists: the first tool found is started and stored.
    settings.shell.msInfoPath = "/nowhere/msinfo32";
    EXPECT_TRUE(app::StartSystemInformationTool(folder, settings, boxes, processes));
    ASSERT_EQ(processes.started.size(), 1u);
    EXPECT_EQ(processes.started[0].program, "/usr/bin/ksysguard");
    EXPECT_EQ(settings.shell.msInfoPath, "/usr/bin/ksysguard");
    EXPECT_EQ(platform::IniFile::load(folder + "OV600.INI").readString("MSINFO", "MSInfo Path"), "/usr/bin/ksysguard");

    // With nothing found and nothing stored the call returns false and shows a single warning box.
    processes.installed.clear();
    settings.shell.msInfoPath.clear();
    EXPECT_FALSE(app::StartSystemInformationTool(folder, settings, boxes, processes));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Sorry, 2003 cannot locate the Microsoft Diagnostics program on your PC!");
}

TEST(DiagnosticFacts, BrowserIsTheFirstInstalledAndItsVersionComesFromItsAnswer)
{
    QTemporaryDir dir;
    platform::FakeProcessLauncher processes;
    // Both browsers are found; only the first in the search's order is chosen and run.
    processes.installed.insert("chromium", "/usr/bin/chromium");
    processes.installed.insert("epiphany", "/usr/bin/epiphany");
    // The version is the word after the name in the answer to "--version"; the words after it are
    // ignored.
    processes.outputs.insert("/usr/bin/chromium", "Chromium 120.0.6099.224 built on Debian 12.4\n");
    app::DiagnosticFacts f = app::GatherDiagnosticFacts(dir.path() + "/", nullptr, &processes);
    EXPECT_EQ(f.browserName, "Chromium");
    EXPECT_EQ(f.browserVersion, "120.0.6099.224");
    // The chosen browser is run once, with "--version" as its only argument.
    ASSERT_EQ(processes.ran.size(), 1u);
    EXPECT_EQ(processes.ran[0].program, "/usr/bin/chromium");
    EXPECT_EQ(processes.ran[0].arguments, QStringList{"--version"});

    // A browser that gives no answer in time is still named, without a version.
    processes.outputs.clear();
    // With no output recorded the fake gives no answer; the browser stays named and the version is
    // empty.
    f = app::GatherDiagnosticFacts(dir.path() + "/", nullptr, &processes);
    EXPECT_EQ(f.browserName, "Chromium");
    EXPECT_EQ(f.browserVersion, "");

    // Without a launcher no browser is looked for.
    f = app::GatherDiagnosticFacts(dir.path() + "/", nullptr, nullptr);
    // A null launcher skips the browser search entirely.
    EXPECT_EQ(f.browserName, "");
}

} // namespace
