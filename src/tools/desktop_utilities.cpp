/*
 * Starts everyday desktop programs and settings pages, and carries out the tray menu's in-process
 * actions. Each program item has a ranked list of candidate programs; ChooseCommand picks the
 * first one the process launcher finds on the PATH, both to enable the item and to start it.
 * DesktopUtilities dispatches run() either to that lookup or to its own handlers for the screen
 * saver, desktop icons, disc eject, shortcuts, links, restart and power-off. m_screenSaverAllowed,
 * which backs the "Prevent Screen Saver" tick, is the one piece of state kept here; the icon state
 * lives in the shared ToolSettings. Message boxes, the optional callbacks and the shortcut and
 * autostart services are used only when they are set.
 */
#include "tools/desktop_utilities.h"

#include "platform/autostart.h"
#include "platform/external_address.h"
#include "platform/process_launcher.h"
#include "platform/system_probes.h"
#include "platform/url_opener.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/system_info.h"
#include "platform/text_file.h"
#include "version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <utility>

namespace tools {

namespace {

const QString kTitle = QString::fromLatin1(orvane::kProgramName);

// The program is a bare name; ChooseCommand later replaces it with the full path the launcher
// finds.
ProgramCommand cmd(const char* program, std::initializer_list<const char*> args = {})
{
    ProgramCommand c{QString::fromLatin1(program), {}};
    for (const char* a : args)
        c.arguments << QString::fromLatin1(a);
    return c;
}

// Settings pages: the GNOME, KDE, Xfce and MATE ones of the same subject.
std::vector<ProgramCommand> settingsPage(const char* gnomePanel, const char* kdeModule,
                                         std::vector<ProgramCommand> others = {})
{
    // Order decides the winner, because ChooseCommand takes the first installed candidate. The
    // GNOME page is tried first, then the KDE module through kcmshell6, kcmshell5 and
    // systemsettings, then the extra programs in the order given.
    std::vector<ProgramCommand> out{cmd("gnome-control-center", {gnomePanel}), cmd("kcmshell6", {kdeModule}),
                                    cmd("kcmshell5", {kdeModule}), cmd("systemsettings", {kdeModule})};
    out.insert(out.end(), others.begin(), others.end());
    return out;
}

} // namespace

// Each caption names what the item starts on this desktop ("Terminal",
// "Web Browser", "Power Off"), in the menu's order.
const std::vector<UtilityItem>& UtilityItems()
{
    // Built once on first call and returned by reference, so callers can keep the reference. A
    // true third field marks the items that start a new group in the menu.
    static const std::vector<UtilityItem> kItems = {
        {Utility::Calculator, QStringLiteral("Calculator")},
        {Utility::Explorer, QStringLiteral("Files")},
        {Utility::FreeCell, QStringLiteral("FreeCell")},
        {Utility::InternetExplorer, QStringLiteral("Web Browser")},
        {Utility::MediaPlayer, QStringLiteral("Media Player")},
        {Utility::MicrosoftConfig32, QStringLiteral("Startup Applications")},
        {Utility::MsDosPrompt, QStringLiteral("Terminal")},
        {Utility::Notepad, QStringLiteral("Text Editor")},
        {Utility::Paintbrush, QStringLiteral("Paint")},
        {Utility::PhoneDialer, QStringLiteral("Phone Dialer")},
        {Utility::Scandisk, QStringLiteral("Disks")},
        {Utility::Solitaire, QStringLiteral("Solitaire")},
        {Utility::Wordpad, QStringLiteral("Word Processor")},
        {Utility::ActivateScreenSaver, QStringLiteral("Activate Screen Saver"), true},
        {Utility::EjectCd, QStringLiteral("Eject CD")},
        {Utility::HideDesktopIcons, QStringLiteral("Hide Desktop Icons")},
        {Utility::PreventScreenSaver, QStringLiteral("Prevent Screen Saver")},
        {Utility::AddRemovePrograms, QStringLiteral("Software ..."), true},
        {Utility::ControlPanel, QStringLiteral("Settings ...")},
        {Utility::DiskCleanup, QStringLiteral("Disk Usage ...")},
        {Utility::DisplaySettings, QStringLiteral("Display Settings ...")},
        {Utility::InternetProperties, QStringLiteral("Network Settings ...")},
        {Utility::RunProgram, QStringLiteral("Run Program ...")},
        {Utility::SetDateTime, QStringLiteral("Set Date/Time ...")},
        {Utility::SystemProperties, QStringLiteral("System Information ...")},
        {Utility::VolumeControl, QStringLiteral("Sound Settings ...")},
        {Utility::CreateShortcuts, QStringLiteral("Create Shortcuts/URLs"), true},
        {Utility::RestartWindows, QStringLiteral("Restart"), true},
        {Utility::TurnOffComputer, QStringLiteral("Power Off")},
    };
    return kItems;
}

std::vector<ProgramCommand> CandidatesFor(Utility item)
{
    // Only the Explorer case uses it: each file manager is opened at the home folder.
    const QString home = QDir::homePath();
    switch (item) {
    case Utility::Calculator:
        return {cmd("gnome-calculator"), cmd("kcalc"), cmd("mate-calc"), cmd("galculator"), cmd("qalculate-gtk"),
                cmd("xcalc")};
    case Utility::Explorer: {
        std::vector<ProgramCommand> out;
        for (const char* p : {"xdg-open", "nautilus", "dolphin", "thunar", "nemo", "caja", "pcmanfm", "pcmanfm-qt"})
            out.push_back({QString::fromLatin1(p), {home}});
        return out;
    }
    case Utility::FreeCell:
        return {cmd("sol", {"--variation", "freecell"}), cmd("kpat", {"--gametype", "freecell"})};
    case Utility::Solitaire:
        return {cmd("sol", {"--variation", "klondike"}), cmd("kpat", {"--gametype", "klondike"})};
    case Utility::MediaPlayer:
        return {cmd("totem"), cmd("vlc"), cmd("celluloid"), cmd("haruna"), cmd("dragon"), cmd("parole"),
                cmd("smplayer")};
    case Utility::MicrosoftConfig32:
        // Start-up programs of the session, the nearest to the system configuration tool.
        return {cmd("gnome-session-properties")};
    case Utility::MsDosPrompt:
        return {cmd("x-terminal-emulator"), cmd("gnome-terminal"), cmd("konsole"), cmd("xfce4-terminal"),
                cmd("mate-terminal"), cmd("lxterminal"), cmd("xterm")};
    case Utility::Notepad:
        return {cmd("gnome-text-editor"), cmd("gedit"), cmd("kate"), cmd("kwrite"), cmd("mousepad"), cmd("pluma"),
                cmd("xed"), cmd("featherpad"), cmd("leafpad")};
    case Utility::Paintbrush:
        return {cmd("pinta"), cmd("kolourpaint"), cmd("drawing"), cmd("gimp")};
    case Utility::Scandisk:
        return {cmd("gnome-disks"), cmd("partitionmanager")};
    case Utility::Wordpad:
        return {cmd("lowriter"), cmd("libreoffice", {"--writer"}), cmd("abiword"), cmd("calligrawords")};
    case Utility::AddRemovePrograms:
        return {cmd("gnome-software"), cmd("plasma-discover"), cmd("mintinstall"), cmd("pamac-manager"),
                cmd("synaptic-pkexec")};
    case Utility::ControlPanel:
        return {cmd("gnome-control-center"), cmd("systemsettings"), cmd("systemsettings5"),
                cmd("xfce4-settings-manager"), cmd("mate-control-center"), cmd("lxqt-config")};
    case Utility::DiskCleanup:
        return {cmd("baobab"), cmd("filelight"), cmd("qdirstat")};
    case Utility::DisplaySettings:
        return settingsPage("display", "kcm_kscreen", {cmd("xfce4-display-settings"), cmd("mate-display-properties"),
                                                       cmd("arandr")});
    case Utility::InternetProperties:
        return settingsPage("network", "kcm_networkmanagement", {cmd("nm-connection-editor")});
    case Utility::SetDateTime:
        return settingsPage("datetime", "kcm_clock", {cmd("time-admin")});
    case Utility::SystemProperties:
        return {cmd("gnome-control-center", {"info-overview"}), cmd("kinfocenter"), cmd("hardinfo2"),
                cmd("hardinfo")};
    case Utility::VolumeControl:
        return {cmd("pavucontrol"), cmd("pavucontrol-qt"), cmd("gnome-control-center", {"sound"}),
                cmd("mate-volume-control")};
    case Utility::PhoneDialer: // no telephone dialer on the Linux desktop
    // The default also covers every item that run() handles itself rather than through a program
    // table. An empty list makes ChooseCommand return nothing.
    default:
        return {};
    }
}

std::optional<ProgramCommand> ChooseCommand(Utility item, const platform::ProcessLauncher& processes)
{
    // The candidate is taken by value, so putting the found path into `program` leaves the table
    // untouched. For example, if gnome-calculator is missing and kcalc is found, kcalc is returned
    // with its full path.
    for (ProgramCommand c : CandidatesFor(item)) {
        const QString path = processes.findProgram(c.program);
        if (!path.isEmpty()) {
            c.program = path;
            return c;
        }
    }
    return std::nullopt;
}

QString RestartQuestionText()
{
    return QStringLiteral("Are you sure you want to restart your computer?");
}

QString TurnOffQuestionText()
{
    return QStringLiteral("Are you sure you want to turn off your computer?");
}

QString LinksCopiedText(const QString& favorites)
{
    return QStringLiteral("Orvane Internet links copied successfully to\r") + favorites + QStringLiteral("\r") +
           QStringLiteral("\r") + QStringLiteral("Links appear inside the OV 2003 URL's folder.");
}

QString LinksNotCopiedText()
{
    return QStringLiteral("Orvane Internet links not copied as Favorites folder not found!");
}

QString NotAvailableText(const QString& caption)
{
    return caption + QStringLiteral(" is not available on this computer.");
}

QString ChooseOpticalDrive(const QStringList& drives, Modifiers modifiers)
{
    if (drives.isEmpty())
        return {};
    // Shift wins over Ctrl. With two drives and Ctrl held, wanted is 2, which is cut to index 1,
    // the second drive.
    const qsizetype wanted = modifiers.shift ? 1 : (modifiers.ctrl ? 2 : 0);
    return drives.at(std::min(wanted, drives.size() - 1));
}

// Both folders are public fields, so a caller may replace them after construction. createShortcuts
// and systemProperties read them only when they run.
DesktopUtilities::DesktopUtilities(ToolSettings& settings, platform::MessageBoxService& boxes,
                                   const platform::Desktop& desktop, QString programFolder, QString programPath,
                                   bool sessionServices)
    : m_settings(settings), m_boxes(boxes), m_desktop(desktop), m_session(sessionServices),
      m_folder(std::move(programFolder)), m_programPath(std::move(programPath))
{
    const QString home = QDir::homePath();
    favoritesFolder = home + QStringLiteral("/Favorites");
    desktopFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

// Items handled in-process are always enabled. Eject needs both the eject program and at least one
// optical drive. The rest do a fresh PATH search each time they are asked.
bool DesktopUtilities::available(Utility item) const
{
    switch (item) {
    case Utility::InternetExplorer:
    case Utility::ActivateScreenSaver:
    case Utility::HideDesktopIcons:
    case Utility::PreventScreenSaver:
    case Utility::RunProgram:
    case Utility::CreateShortcuts:
    case Utility::RestartWindows:
    case Utility::TurnOffComputer:
        return true;
    case Utility::EjectCd:
        return !m_desktop.processes.findProgram(QStringLiteral("eject")).isEmpty()
               && !m_desktop.probes.opticalDrives().isEmpty();
    default:
        return ChooseCommand(item, m_desktop.processes).has_value();
    }
}

bool DesktopUtilities::visible(Utility item, int screenHeight)
{
    // The rules of the newest system the menu knows: "Scandisk" and
    // "Microsoft Config 32" are hidden at start-up and stay so; "Phone
    // Dialer" is hidden by the layout step; a low screen hides the rest.
    switch (item) {
    case Utility::Scandisk:
    case Utility::MicrosoftConfig32:
    case Utility::PhoneDialer:
        return false;
    case Utility::DiskCleanup:
    case Utility::FreeCell:
    case Utility::Solitaire:
    case Utility::Wordpad:
    case Utility::RunProgram:
    case Utility::InternetProperties:
        // For example, a 599-pixel-high screen hides these six items and a 600-pixel one shows
        // them.
        return screenHeight >= 600;
    default:
        return true;
    }
}

QString DesktopUtilities::caption(Utility item) const
{
    // This caption follows the stored icon setting, so it names the opposite of the current state.
    if (item == Utility::HideDesktopIcons)
        return m_settings.hideIcons ? QStringLiteral("Show Desktop Icons") : QStringLiteral("Hide Desktop Icons");
    for (const UtilityItem& i : UtilityItems())
        if (i.id == item)
            return i.caption;
    // Reached only for an id missing from the table; it gives an empty caption.
    return {};
}

bool DesktopUtilities::checked(Utility item) const
{
    // Only this one item ever shows a tick, and only while the screen saver is being prevented.
    return item == Utility::PreventScreenSaver && !m_screenSaverAllowed;
}

void DesktopUtilities::run(Utility item, Modifiers modifiers)
{
    switch (item) {
    case Utility::InternetExplorer:
        // A non-empty string from open() is the reason the address did not open, shown as a
        // warning.
        if (const QString problem = m_desktop.urls.open(platform::SafeExternalUrl(productSite));
            !problem.isEmpty())
            m_boxes.show({platform::MessageKind::Warning, kTitle, problem});
        return;
    case Utility::ActivateScreenSaver:
        activateScreenSaver();
        return;
    case Utility::PreventScreenSaver:
        togglePreventScreenSaver();
        return;
    case Utility::HideDesktopIcons:
        // Flips the current stored state, which the caption also reflects.
        applyDesktopIcons(!m_settings.hideIcons);
        return;
    case Utility::EjectCd:
        ejectCd(modifiers);
        return;
    case Utility::CreateShortcuts:
        createShortcuts();
        return;
    case Utility::SystemProperties:
        systemProperties(modifiers);
        return;
    case Utility::RestartWindows:
        restart();
        return;
    case Utility::TurnOffComputer:
        turnOff();
        return;
    case Utility::RunProgram:
        return; // the menu's run dialog calls runCommandLine()
    default:
        // Every remaining item is one that starts a program from the candidate tables.
        startFirst(item);
        return;
    }
}

void DesktopUtilities::startFirst(Utility item)
{
    // A failed start is not reported; an item without a program is disabled.
    if (const auto c = ChooseCommand(item, m_desktop.processes))
        m_desktop.processes.startDetached(c->program, c->arguments);
}

// Worked example: "gedit notes.txt" splits into program "gedit", which is looked up on the PATH,
// and arguments {"notes.txt"}. A program containing '/' is used as given and must be executable.
// An empty line, a name not found, or an unexecutable path all return false before anything
// starts.
bool DesktopUtilities::runCommandLine(const QString& line)
{
    QStringList parts = QProcess::splitCommand(line);
    if (parts.isEmpty())
        return false;
    const QString program = parts.takeFirst();
    const bool withFolder = program.contains(QLatin1Char('/'));
    const QString path = withFolder ? program : m_desktop.processes.findProgram(program);
    if (path.isEmpty() || (withFolder && !QFileInfo(path).isExecutable()))
        return false;
    return m_desktop.processes.startDetached(path, parts);
}

void DesktopUtilities::togglePreventScreenSaver()
{
    // The flag and the tick change even when the desktop cannot be told.
    if (m_screenSaverAllowed) {
        // Without session services the desktop is not told, but the flag below still flips.
        if (m_session)
            m_desktop.screenSaver.setInhibited(true);
        m_screenSaverAllowed = false;
    } else {
        if (m_session)
            m_desktop.screenSaver.setInhibited(false);
        m_screenSaverAllowed = true;
    }
}

void DesktopUtilities::activateScreenSaver()
{
    // A screen saver prevented from this menu is allowed again first, which also clears the tick,
    // before the screen saver is started.
    if (!m_screenSaverAllowed)
        togglePreventScreenSaver();
    if (beforeScreenSaver)
        beforeScreenSaver();
    m_desktop.screenSaver.activate();
}

void DesktopUtilities::applyDesktopIcons(bool hidden)
{
    // The setting is stored before the desktop is told, so caption() and iconsHidden() change even
    // if the desktop call has no effect.
    m_settings.hideIcons = hidden;
    m_desktop.icons.setHidden(hidden);
}

void DesktopUtilities::endSession()
{
    // Only a prevention made here is lifted; if the screen saver is already allowed, nothing is
    // sent.
    if (!m_screenSaverAllowed)
        togglePreventScreenSaver();
}

void DesktopUtilities::ejectCd(Modifiers modifiers)
{
    const QString drive = ChooseOpticalDrive(m_desktop.probes.opticalDrives(), modifiers);
    const QString eject = m_desktop.processes.findProgram(QStringLiteral("eject"));
    // With no drive or no eject program nothing happens, and no message is shown.
    if (!drive.isEmpty() && !eject.isEmpty())
        m_desktop.processes.startDetached(eject, {drive});
}

void DesktopUtilities::createShortcuts()
{
    // Asked for by name, so both are made; the menu entry only where the
    // package's is not there already.
    if (shortcuts) {
        // Without a shortcuts service this step is skipped. The results of the menu-entry and
        // launcher calls are ignored.
        if (!shortcuts->menuEntryInstalled())
            (void)shortcuts->createMenuEntry(m_programPath);
        (void)shortcuts->createDesktopLauncher(m_programPath);
    }
    const QString favorites = favoritesFolder;
    // An empty path or one that is not a folder ends here with the "not copied" warning, and no
    // links are touched.
    if (favorites.isEmpty() || !QFileInfo(favorites).isDir()) {
        m_boxes.show({platform::MessageKind::Warning, kTitle, LinksNotCopiedText()});
        return;
    }
    const QString links = QDir(favorites).filePath(QStringLiteral("OV 2003 URLs"));
    // An existing links folder is moved to the trash first, so the copy starts from no folder at
    // that place.
    if (QFileInfo::exists(links))
        QFile::moveToTrash(links); // undo stays possible, as the desktop's trash allows
    // The result of the copy is not reported, as before.
    (void)platform::copyTreeMissing(platform::resolvePath(m_folder, QStringLiteral("OV 2003 URLs")),
                                    favorites + QStringLiteral("/OV 2003 URLs"));
    // The success box is shown whatever the copy returned.
    m_boxes.show({platform::MessageKind::Information, kTitle, LinksCopiedText(favorites)});
}

void DesktopUtilities::systemProperties(Modifiers modifiers)
{
    if (!modifiers.shift) {
        startFirst(Utility::SystemProperties);
        return;
    }
    // Shift: launchers on the desktop for the device, disk and disk-usage
    // tools (those installed), and nothing started.
    if (desktopFolder.isEmpty())
        return;
    // The desktop folder is created if it does not exist, so the launcher files have somewhere to
    // go.
    QDir().mkpath(desktopFolder);
    const std::pair<const char*, std::vector<const char*>> kTools[] = {
        {"Devices", {"hardinfo2", "hardinfo", "kinfocenter"}},
        {"Disks", {"gnome-disks", "partitionmanager"}},
        {"Disk Usage", {"baobab", "filelight", "qdirstat"}},
    };
    // Each group gets at most one launcher: the first installed program in its list. For example,
    // if hardinfo2 and hardinfo are missing but kinfocenter is found, kinfocenter.desktop is
    // written with the name "Devices".
    for (const auto& [name, programs] : kTools) {
        for (const char* p : programs) {
            const QString path = m_desktop.processes.findProgram(QString::fromLatin1(p));
            if (path.isEmpty())
                continue;
            const QStringList entry = {QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
                                       QStringLiteral("Name=") + QString::fromLatin1(name),
                                       QStringLiteral("Exec=") + path, QStringLiteral("Terminal=false")};
            const QString file = QDir(desktopFolder).filePath(QString::fromLatin1(p) + QStringLiteral(".desktop"));
            // The owner's execute bit is added only when the file was written. The break below
            // still ends the group's search even if writing failed.
            if (platform::writeTextFileAtomic(file, entry).isEmpty())
                QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner);
            break;
        }
    }
}

void DesktopUtilities::restart()
{
    // The autostart registration comes before the prompt, so it happens even when the answer is
    // No. It needs both the callback and the autostart service to be set.
    if (firstRunWithLogOnStart && firstRunWithLogOnStart() && autostart)
        autostart->registerProgram(m_programPath);
    // The question is asked only when the setting asks for it, and only a No answer cancels.
    // Without session services no reboot is requested.
    if (m_settings.restartPrompt &&
        m_boxes.show({platform::MessageKind::Question, kTitle, RestartQuestionText()}) == platform::MessageAnswer::No)
        return;
    if (m_session)
        m_desktop.power.request(PowerAction::Reboot);
}

void DesktopUtilities::turnOff()
{
    // Same prompt rule as restart(), but with no autostart step.
    if (m_settings.restartPrompt &&
        m_boxes.show({platform::MessageKind::Question, kTitle, TurnOffQuestionText()}) == platform::MessageAnswer::No)
        return;
    if (m_session)
        m_desktop.power.request(PowerAction::PowerOff);
}

} // namespace tools
