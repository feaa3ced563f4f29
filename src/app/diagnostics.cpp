/*
 * Builds the support report and starts a system information tool. GatherDiagnosticFacts collects
 * the machine's facts, DiagnosticHeaderLines turns them into the report's opening lines, and
 * WriteDiagnostics copies each file named by DiagnosticFiles into the DIAGNOSTICS folder, then
 * appends each copy as a titled section under those lines and writes DIAGNOSE.TXT in one step.
 * GroupedNumber and GeneralNumber format the numbers of both the report and the drive panel's
 * line. StartSystemInformationTool keeps the path of the tool it finds in the settings and in
 * OV600.INI, so later calls start that tool first.
 */
#include "app/diagnostics.h"

#include "platform/ini_file.h"
#include "platform/process_launcher.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/registry_store.h"
#include "platform/system_info.h"
#include "platform/text_file.h"
#include "version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace app {

namespace {

// Web browsers by their program name and the name the report gives them.
struct Browser {
    const char* program;
    const char* name;
};
// Searched in this order, and only the first program found is reported, so earlier entries win
// when several browsers are installed.
const Browser kBrowsers[] = {
    {"firefox", "Firefox"},   {"firefox-esr", "Firefox"},       {"chromium", "Chromium"},
    {"chromium-browser", "Chromium"}, {"google-chrome", "Google Chrome"}, {"epiphany", "Web"},
    {"konqueror", "Konqueror"}, {"falkon", "Falkon"},            {"midori", "Midori"},
};

// The version number of a "--version" answer ("Mozilla Firefox 115.6.0esr").
QString versionOf(const QString& answer)
{
    // Takes the first whitespace-separated word that starts with a digit, so any product name
    // before the number is skipped; an answer without such a word gives an empty version, and the
    // report then names the browser without one.
    for (const QString& word : answer.simplified().split(QLatin1Char(' ')))
        if (!word.isEmpty() && word.front().isDigit())
            return word;
    return {};
}

} // namespace

QString GeneralNumber(double value)
{
    return QString::number(value, 'g', 15);
}

QString GroupedNumber(qint64 value)
{
    // Only the magnitude is grouped and the sign is put back afterwards, so no comma can land
    // beside the minus.
    QString digits = QString::number(value < 0 ? -value : value);
    // Inserts a comma every three digits from the right and stops before position 0: for 1234567
    // commas go in at 4 and then 1, giving "1,234,567". The padding adds spaces on the left only
    // and never shortens a longer text.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    if (value < 0)
        digits.prepend(QLatin1Char('-'));
    return digits.rightJustified(12, QLatin1Char(' '));
}

QString DriveSpaceLine(const QString& root, qint64 freeBytes, qint64 totalBytes)
{
    // The used share is rounded to the nearest whole percent and the free share is 100 minus it,
    // so the two add to 100: with 1000 bytes in all and 250 free, used is 75 and free 25.
    const int used = totalBytes > 0
                         ? static_cast<int>(std::nearbyint(static_cast<double>(totalBytes - freeBytes) /
                                                           static_cast<double>(totalBytes) * 100.0))
                         : 0;
    return root + QStringLiteral(", ") + QStringLiteral("Free Space: ") + GroupedNumber(freeBytes) +
           QStringLiteral(", ") + QStringLiteral("Total Space: ") + GroupedNumber(totalBytes) + QStringLiteral(", ") +
           QStringLiteral(" Used: ") + QString::number(used) + QStringLiteral("%") + QStringLiteral(", Free: ") +
           QString::number(100 - used) + QStringLiteral("%");
}

const std::vector<DiagnosticFile>& DiagnosticFiles()
{
    // Each entry holds the section title, the copy's name in DIAGNOSTICS and the source relative
    // to the program folder; the report's sections follow this order.
    static const std::vector<DiagnosticFile> kFiles = {
        {QStringLiteral("OV600.INI"), QStringLiteral("OV600.INI"), QStringLiteral("OV600.INI")},
        {QStringLiteral("OV2002.INI"), QStringLiteral("OV2002.INI"), QStringLiteral("OV2002.INI")},
        {QStringLiteral("OV2003.INI"), QStringLiteral("OV2003.INI"), QStringLiteral("OV2003.INI")},
        {QStringLiteral("USER DEFINED.TXT"), QStringLiteral("User Defined.txt"), QStringLiteral("Data/User Defined.txt")},
        {QStringLiteral("MEMORISED LOCATIONS.TXT"), QStringLiteral("Memorised Locations.txt"),
         QStringLiteral("Data/Memorised Locations.txt")},
        {QStringLiteral("SCHEMES.INI"), QStringLiteral("SCHEMES.INI"), QStringLiteral("Data/SCHEMES.INI")},
    };
    return kFiles;
}

DiagnosticFacts GatherDiagnosticFacts(const QString& programFolder, const platform::RegistryStore* registry,
                                      platform::ProcessLauncher* processes)
{
    DiagnosticFacts f;
    f.noDisplay = true; // until AddScreenFacts() finds one
    f.systemName = platform::SystemName();
    f.memoryBytes = platform::MemoryTotalBytes();
    // The parent of the per-user backup folder, as given by absolutePath, with a trailing '/' like
    // the other folders in the report.
    f.systemFolder = QFileInfo(platform::userBackupFolder()).absolutePath() + QLatin1Char('/');
    f.tempFolder = QDir::tempPath() + QLatin1Char('/');
    f.programFolder = programFolder;
    // With no registry store, or when the value is not found, registryPath stays empty and the
    // report has an empty line in its place.
    if (registry) {
        const platform::RegistryRead r = platform::RegRead(*registry, QStringLiteral("Software\\Orvane\\"),
                                                           QStringLiteral("Path"));
        if (r.status == platform::RegistryStatus::Found)
            f.registryPath = r.value;
    }
    for (const platform::Volume& v : platform::LocalVolumes())
        if (!v.removable)
            f.volumes.push_back({v.root, v.total, v.free});
    // Without a process launcher every lookup is empty, so no browser is reported. The loop ends
    // at the first browser found even when asking it for its version fails; the name is then
    // reported alone.
    for (const Browser& b : kBrowsers) {
        const QString exe = processes ? processes->findProgram(QString::fromLatin1(b.program)) : QString();
        if (exe.isEmpty())
            continue;
        f.browserName = QString::fromLatin1(b.name);
        if (const std::optional<QByteArray> out = processes->readOutput(exe, {QStringLiteral("--version")}, 3000))
            f.browserVersion = versionOf(QString::fromLocal8Bit(*out));
        break;
    }
    f.mouse = platform::MousePresent();
    f.soundCard = platform::SoundCardCount() > 0;
    f.defaultPrinter = platform::DefaultPrinter();
    return f;
}

QStringList DiagnosticHeaderLines(const DiagnosticFacts& f)
{
    QStringList out;
    out << f.systemName;
    // Adds 655360 bytes (0.625 MB) and rounds to the nearest whole megabyte: 1048576 bytes give
    // 1.625, shown as "2 MB".
    const double mb = std::nearbyint((static_cast<double>(f.memoryBytes) + 655360.0) / 1048576.0);
    out << QString::number(static_cast<qint64>(mb)) + QStringLiteral(" MB") << QString();
    out << QString::fromLatin1(orvane::kVersionText) << QString::fromLatin1(orvane::kBuildText)
        << QString::fromLatin1(orvane::kBuildDate) << QString();
    out << f.systemFolder << f.tempFolder << QString();
    out << f.programFolder << f.registryPath << QString();
    // Sizes are whole megabytes by integer division, so they are cut down, not rounded:
    // 2,000,000,000 bytes show as 1907.
    for (const DiagnosticVolume& v : f.volumes)
        out << v.root + QStringLiteral(" Size: ") + QString::number(v.total / 1024 / 1024) + QStringLiteral(", Free: ") +
                   QString::number(v.free / 1024 / 1024);
    out << QString();
    if (f.browserName.isEmpty())
        out << QStringLiteral("Web browser not installed!");
    else
        out << f.browserName + QLatin1Char(' ') + (f.browserVersion.isEmpty() ? QString() : f.browserVersion + QLatin1Char(' ')) +
                   QStringLiteral("installed");
    out << QString();
    out << (f.mouse ? QStringLiteral("Mouse located.") : QStringLiteral("Mouse not found!"));
    out << (f.soundCard ? QStringLiteral("Soundcard located.") : QStringLiteral("Soundcard not found!"));
    out << f.defaultPrinter;
    // The colour count is 2 to the power of the depth, printed by GeneralNumber: a 24-bit screen
    // reads "16777216".
    if (f.noDisplay)
        out << QStringLiteral("Video Mode: No display found!");
    else
        out << QStringLiteral("Video Mode: %1 bit, %2 x %3, %4")
                   .arg(f.video.bitsPerPixel)
                   .arg(f.video.width)
                   .arg(f.video.height)
                   .arg(GeneralNumber(std::pow(2.0, f.video.bitsPerPixel)));
    out << QString();
    // Without a display the mode list is skipped, but the blank line after it is still written, so
    // the report keeps its shape.
    if (!f.noDisplay)
        for (const ScreenMode& m : f.modes)
            out << QStringLiteral("%1 x %2, %3").arg(m.width).arg(m.height).arg(GeneralNumber(std::pow(2.0, m.bitsPerPixel)));
    out << QString();
    return out;
}

DiagnosticsResult WriteDiagnostics(const DiagnosticFacts& facts)
{
    DiagnosticsResult r;
    const QString folder = platform::resolvePath(facts.programFolder, QStringLiteral("DIAGNOSTICS"));
    if (!QDir().mkpath(folder)) {
        r.error = QStringLiteral("Cannot create ") + folder;
        return r;
    }
    // A copy that fails (its source missing) leaves an earlier run's copy.
    const auto& files = DiagnosticFiles();
    for (const DiagnosticFile& file : files) {
        const QString source = platform::resolvePath(facts.programFolder, file.sourceName);
        const QString target = platform::resolvePath(folder, file.copyName);
        // Each copy goes to a ".tmp" name first and replaces the earlier copy only once it is
        // complete; a leftover ".tmp" is removed beforehand, because QFile::copy does not
        // overwrite an existing file.
        if (QFileInfo(source).isFile()) {
            QFile::remove(target + QStringLiteral(".tmp"));
            if (QFile::copy(source, target + QStringLiteral(".tmp"))) {
                QFile::remove(target);
                QFile::rename(target + QStringLiteral(".tmp"), target);
            }
        }
    }
    QStringList lines = DiagnosticHeaderLines(facts);
    for (size_t i = 0; i < files.size(); ++i) {
        lines << files[i].title << QString(files[i].title.size(), QLatin1Char('=')) << QString();
        // Sections are read from the copies, not the sources, so a section shows whatever copy is
        // in DIAGNOSTICS; a copy that cannot be read leaves only the title, its underline of '='
        // of the same length, and a blank line.
        const platform::ReadResult content = platform::readTextFile(platform::resolvePath(folder, files[i].copyName));
        if (content.ok)
            lines << platform::splitLines(content.text);
        if (i + 1 < files.size())
            lines << QString();
    }
    // On a write failure only the error is set and reportPath stays empty.
    const QString err = platform::writeTextFileAtomic(platform::resolvePath(folder, QStringLiteral("DIAGNOSE.TXT")), lines);
    if (!err.isEmpty()) {
        r.error = err;
        return r;
    }
    r.reportPath = platform::resolvePath(folder, QStringLiteral("DIAGNOSE.TXT"));
    return r;
}

QString DiagnosticsSavedText(const QString& programFolder)
{
    // Lines are separated by bare carriage returns; programFolder is expected to end in '/', so
    // "DIAGNOSTICS" is joined to it directly.
    return QString::fromLatin1(orvane::kProgramName) +
           QStringLiteral(" diagnostics successfully saved!\r\rData file DIAGNOSE.TXT can be found in the "
                          "following location: \r") +
           programFolder + QStringLiteral("DIAGNOSTICS") + QStringLiteral("\r") + QStringLiteral("\r") +
           QStringLiteral("Click the OK button below to view the diagnostics file.");
}

const QStringList& SystemInformationTools()
{
    static const QStringList kTools = {
        QStringLiteral("gnome-system-monitor"), QStringLiteral("plasma-systemmonitor"), QStringLiteral("ksysguard"),
        QStringLiteral("mate-system-monitor"),  QStringLiteral("xfce4-taskmanager"),    QStringLiteral("lxtask"),
        QStringLiteral("hardinfo2"),            QStringLiteral("hardinfo"),             QStringLiteral("kinfocenter"),
    };
    return kTools;
}

QString SystemToolMissingText()
{
    return QStringLiteral("Sorry, 2003 cannot locate the Microsoft Diagnostics program on your PC!");
}

bool StartSystemInformationTool(const QString& programFolder, Settings& settings, platform::MessageBoxService& boxes,
                                platform::ProcessLauncher& processes)
{
    // The stored path is used only when its trimmed text names an executable file and starting it
    // succeeds; otherwise the search below runs and replaces it.
    const QString stored = settings.shell.msInfoPath.trimmed();
    if (!stored.isEmpty() && QFileInfo(stored).isExecutable() && processes.startDetached(stored, {}))
        return true;
    // Tools are tried in list order, and only the first one found is used. If it fails to start,
    // the result is false and no later tool is tried, although its path has already been stored.
    for (const QString& tool : SystemInformationTools()) {
        const QString found = processes.findProgram(tool);
        if (found.isEmpty())
            continue;
        // The path goes into the settings in memory and into OV600.INI, so the next call finds it
        // as the stored tool.
        settings.shell.msInfoPath = found;
        platform::IniFile ini = platform::IniFile::load(platform::resolvePath(programFolder, QStringLiteral("OV600.INI")));
        ini.writeString(QStringLiteral("MSINFO"), QStringLiteral("MSInfo Path "), found);
        (void)ini.save();
        return processes.startDetached(found, {});
    }
    boxes.show({platform::MessageKind::Warning, QString::fromLatin1(orvane::kProgramName), SystemToolMissingText()});
    return false;
}

} // namespace app
