#pragma once
// The support report and the system information tool.
//
// The window's part:
//  - the Help page's "Diagnostics" button (DiagnosticsButton in
//    src/app/ui/help_buttons.h) and `orvane-cli diagnostics` gather the facts
//    with GatherDiagnosticFacts() and AddScreenFacts(), and call
//    WriteDiagnostics();
//  - its right button calls StartSystemInformationTool();
//  - the Calendar page's drive panel lists DriveSpaceLine() for each
//    platform::LocalVolumes() entry.

#include "app/settings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace platform {
class MessageBoxService;
class ProcessLauncher;
class RegistryStore;
} // namespace platform

namespace app {

struct DiagnosticVolume {
    QString root;
    qint64 total = 0; // bytes; 0 and 0 when it cannot be read
    qint64 free = 0;
};

struct ScreenMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

// Everything the report says of the computer.
struct DiagnosticFacts {
    QString systemName;
    qint64 memoryBytes = 0;
    QString systemFolder;     // stands for the Windows folder: the folder of the per-user backup
    QString tempFolder;
    QString programFolder;    // ends in '/'
    QString registryPath;     // "Path" of the program's registry record
    std::vector<DiagnosticVolume> volumes;
    QString browserName;      // empty: none installed
    QString browserVersion;
    bool mouse = false;
    bool soundCard = false;
    QString defaultPrinter;
    ScreenMode video;
    std::vector<ScreenMode> modes;
    // No display was found: the video line says so and no modes are listed.
    bool noDisplay = false;
};

// The facts Qt Core and the system files give: everything but the screen,
// which AddScreenFacts() adds (until then the facts say "no display").
// `registry` gives the "Path" value (null: empty); `processes` finds the
// browser and runs it for its version (null: no browser).
[[nodiscard]] DiagnosticFacts GatherDiagnosticFacts(const QString& programFolder,
                                                    const platform::RegistryStore* registry,
                                                    platform::ProcessLauncher* processes);

// The screen's facts from Qt Gui: the primary screen's depth and size, and
// one mode line per screen. Without a display (no Qt Gui application, or
// one on the offscreen or minimal platform, which only pretend a screen)
// the facts say "no display".
void AddScreenFacts(DiagnosticFacts& facts);

// The report's lines without the six file sections.
[[nodiscard]] QStringList DiagnosticHeaderLines(const DiagnosticFacts& facts);
// The titles of the file sections, in order, with the file each shows.
struct DiagnosticFile {
    QString title;
    QString copyName;   // the copy in the DIAGNOSTICS folder
    QString sourceName; // the file copied, relative to the program folder
};
[[nodiscard]] const std::vector<DiagnosticFile>& DiagnosticFiles();

// "%g" as the report prints numbers: up to 15 significant digits, no
// exponent below 1e15 (2^32 reads "4294967296").
[[nodiscard]] QString GeneralNumber(double value);
// "%12.0n": thousands separators, no decimals, right-aligned in 12 characters.
[[nodiscard]] QString GroupedNumber(qint64 value);
// The drive panel's line of one volume; a volume of size 0 counts as 0 % used.
[[nodiscard]] QString DriveSpaceLine(const QString& root, qint64 freeBytes, qint64 totalBytes);

struct DiagnosticsResult {
    QString reportPath; // empty on failure
    QString error;
};
// Copies the six files into program folder + "DIAGNOSTICS" (created when
// missing) and writes "DIAGNOSE.TXT" there, whole, with CR LF line ends.
[[nodiscard]] DiagnosticsResult WriteDiagnostics(const DiagnosticFacts& facts);
// The question after a successful report.
[[nodiscard]] QString DiagnosticsSavedText(const QString& programFolder);

// Desktop system-information tools, best first.
[[nodiscard]] const QStringList& SystemInformationTools();
[[nodiscard]] QString SystemToolMissingText();

// The right button of "Diagnostics": starts the stored tool ("MSInfo Path "
// of OV600.INI "MSINFO"); when it does not start, the first tool found on
// the PATH, which is then stored; with none, the warning. True when a tool
// was started.
bool StartSystemInformationTool(const QString& programFolder, Settings& settings,
                                platform::MessageBoxService& boxes, platform::ProcessLauncher& processes);

} // namespace app
