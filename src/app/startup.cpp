#include "app/startup.h"

#include "app/context_loader.h"
#include "app/page_index.h"
#include "calendar/month_picture.h"
#include "events/event_file.h"
#include "personal/on_this_day.h"
#include "platform/autostart.h"
#include "platform/ini_file.h"
#include "platform/instance_guard.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/program_folder_check.h"
#include "platform/registry_store.h"
#include "platform/sound_player.h"
#include "platform/text_file.h"
#include "worldtime/location_files.h"
#include "version.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>

namespace app {

namespace {

const QString kTitle = QString::fromLatin1(kProgramTitle);
const QString kProgramKey = QStringLiteral("Software\\Orvane\\");

// "Build 1, Monday 1st December 2003."
QString releaseText()
{
    return QString::fromLatin1(orvane::kBuildText) + QStringLiteral(", ") + QLatin1StringView(orvane::kBuildWeekday) +
           QLatin1Char(' ') + QLatin1StringView(orvane::kBuildDate) + QLatin1Char('.');
}

QString installedText()
{
    return QString::fromLatin1(orvane::kProgramName) + QStringLiteral(", ") + QLatin1StringView(orvane::kVersionText) +
           QStringLiteral(" successfully installed!\r") + releaseText();
}

} // namespace

QString AlreadyRunningText()
{
    return QStringLiteral("Orvane is already running!\rPlease click the icon in your Tray area.");
}

QString ShiftHeldText()
{
    return QStringLiteral("Orvane has not been loaded as the Shift key was depressed!\r"
                          "Click on the Ok button below to return to your desktop.");
}

QString DesktopLauncherQuestionText()
{
    return QStringLiteral("Put a launcher for Orvane 2003 on your desktop?");
}

QString YearBefore2000Text()
{
    return QStringLiteral("Your PC System date is before 2000 AD! \r"
                          "Please change your system date to the correct year!\r\rOrvane will now close down.");
}

QString FileErrorText(const QString& path)
{
    return QStringLiteral("OV File missing! \r") + path + QStringLiteral("\r") + QStringLiteral("Please re-install Orvane");
}

QString NoHomeLocationText(const worldtime::LocationRecord& standIn)
{
    return QStringLiteral("No home location was found among your memorised locations!\r") +
           worldtime::PlaceText(standIn) +
           QStringLiteral(" is used as your home until you choose one on the Location page.");
}

QString UnreadableEventFileText(const QString& reason)
{
    return QStringLiteral("Your events could not be read!\r") + reason +
           QStringLiteral("\r\rNo events are shown, and the file is left as it is.");
}

QString UnreadableSettingsText(const QStringList& reasons)
{
    return QStringLiteral("Some settings could not be read!\r") + reasons.join(QLatin1Char('\r')) +
           QStringLiteral("\r\rDefaults are used instead, and the files are left as they are.");
}

QString UnreadableQuotationsText(const QStringList& problems)
{
    return QStringLiteral("Your quotations could not all be read!\r") + problems.join(QLatin1Char('\r'));
}

QString UnreadableDiaryText(const QStringList& problems)
{
    return QStringLiteral("Your diary could not all be read!\r") + problems.join(QLatin1Char('\r'));
}

QString SettingsNotSavedText(const QString& reason)
{
    return QStringLiteral("Orvane cannot save its settings!\r") + reason +
           QStringLiteral("\r\rChanges made while it runs may not be kept.");
}

std::optional<int> EntryRefusal(platform::InstanceGuard& guard, bool shiftHeld, platform::MessageBoxService& boxes,
                                bool trayAvailable)
{
    if (!guard.claim()) {
        if (trayAvailable)
            boxes.show({platform::MessageKind::Warning, kTitle, AlreadyRunningText()});
        return 0;
    }
    if (shiftHeld) {
        boxes.show({platform::MessageKind::Warning, kTitle, ShiftHeldText()});
        return 0;
    }
    return std::nullopt;
}

Occasion OccasionFor(int useCount, bool fontInstalledNow)
{
    if (useCount == 1)
        return fontInstalledNow ? Occasion::InstalledRestart : Occasion::Installed;
    if (useCount == 2)
        return Occasion::CheckLocation;
    if (useCount == 5)
        return Occasion::CheckEventScheme;
    if (useCount == 44)
        return Occasion::InternetLinks;
    if (useCount > 0 && useCount % 21 == 0)
        return Occasion::AutomaticBackup;
    return Occasion::None;
}

Startup::Startup(AppContext& context, StartupServices services, StartupOptions options)
    : m_ctx(context), m_options(std::move(options)), m_services(services)
{
}

Startup::Startup(StartupInputs inputs, StartupServices services)
    : m_ownContext(std::make_unique<AppContext>(inputs.programFolder, inputs.programPath, inputs.systemUtcOffsetHours)),
      m_ctx(*m_ownContext),
      m_options{std::move(inputs.librarySearch), std::move(inputs.favoritesFolder)},
      m_services(services)
{
}

Startup::~Startup() = default;

int Startup::stop(const QString& message, int exitCode)
{
    m_stopping = true;
    if (m_services.boxes)
        m_services.boxes->show({platform::MessageKind::Error, kTitle, message});
    m_ctx.library().unload();
    return exitCode;
}

std::optional<int> Startup::FileError(const QString& path)
{
    // A folder, a named pipe or a dangling link in the file's place is no
    // more use than no file at all.
    if (QFileInfo(platform::resolvePath(m_ctx.programFolder(), path)).isFile())
        return std::nullopt;
    return fileStop(path);
}

int Startup::fileStop(const QString& path)
{
    // The path as the user would look for it: the program folder and the
    // name as the program spells it, with the platform's separators.
    QString shown = path;
    shown.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!QFileInfo(shown).isAbsolute())
        shown = m_ctx.programFolder() + shown;
    return stop(FileErrorText(shown), 1);
}

std::optional<int> Startup::FileError2(QString& path, const QString& fallback)
{
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return std::nullopt;
    if (auto code = FileError(fallback))
        return code;
    path = platform::resolvePath(m_ctx.programFolder(), fallback);
    return std::nullopt;
}

void Startup::play(const QString& name)
{
    if (m_services.sounds)
        m_services.sounds->play(platform::resolvePath(m_ctx.programFolder(), name));
}

void Startup::writeProgramRecord()
{
    if (!m_services.registry)
        return;
    platform::RegistryStore& r = *m_services.registry;
    // Failed writes are ignored.
    (void)platform::RegWrite(r, kProgramKey, QStringLiteral("Path"), m_ctx.programPath());
    (void)platform::RegWrite(r, kProgramKey, QStringLiteral("Product"), QStringLiteral("2003"));
    (void)platform::RegWrite(r, kProgramKey, QStringLiteral("Version"), QString::fromLatin1(orvane::kVersionText));
    (void)platform::RegWrite(r, kProgramKey, QStringLiteral("Build"), QStringLiteral("1"));
    (void)platform::RegWrite(r, kProgramKey, QStringLiteral("Date"), QString::fromLatin1(orvane::kBuildDate));
    // No uninstall record: the package manager removes the program, and a
    // copy elsewhere is removed with its folder.
}

void Startup::offerShortcuts()
{
    platform::Shortcuts* shortcuts = m_services.shortcuts;
    if (!shortcuts || m_ctx.programPath().isEmpty())
        return;
    // The package's menu entry is the program's; a copy run from elsewhere
    // gets one of its own.
    if (!shortcuts->menuEntryInstalled())
        (void)shortcuts->createMenuEntry(m_ctx.programPath());
    if (shortcuts->desktopAvailable() && m_services.boxes &&
        m_services.boxes->show({platform::MessageKind::Question, kTitle, DesktopLauncherQuestionText()}) ==
            platform::MessageAnswer::Yes)
        (void)shortcuts->createDesktopLauncher(m_ctx.programPath());
}

bool Startup::isFirstRun(const SettingsReadResult& read) const
{
    // A use count of 0 alone is not enough: a damaged OV600.INI reads as 0.
    // The program's record and the day files of an earlier run tell too.
    if (settings().shell.timesOvUsed != 0)
        return false;
    const QString ov600 = platform::resolvePath(m_ctx.programFolder(), QStringLiteral("OV600.INI"));
    for (const auto& problem : read.unreadableFiles)
        if (QFileInfo(problem.path) == QFileInfo(ov600))
            return false;
    if (m_services.registry && !m_ctx.programPath().isEmpty()) {
        const platform::RegistryRead path = platform::RegRead(*m_services.registry, kProgramKey, QStringLiteral("Path"));
        if (path.status == platform::RegistryStatus::Found && path.value == m_ctx.programPath())
            return false;
    }
    return !QFileInfo::exists(
        personal::OnThisDayPath(m_ctx.programFolder(), personal::OnThisDayFileOfNumber(1)));
}

std::optional<int> Startup::run(const QDateTime& now)
{
    // The astronomy module: missing is a stop, present but unloadable is not.
    const astro::AstroLoadResult loaded =
        m_ctx.library().load(m_options.librarySearch.value_or(astro::defaultAstroLibrarySearch(m_ctx.programFolder())));
    if (loaded.status == astro::AstroLoadStatus::FileMissing)
        return stop(FileErrorText(loaded.path), 1);

    // Before any settings file is opened.
    if (now.date().year() < 2000)
        return stop(YearBefore2000Text(), 1);

    // Changes of several files that a killed program left half done are
    // completed before any of them is read.
    if (const platform::JournalRepair repair = platform::PrepareProgramFolder(m_ctx.programFolder());
        !repair.problems.isEmpty() && m_services.boxes)
        m_services.boxes->show({platform::MessageKind::Warning, kTitle, repair.problems.join(QLatin1Char('\r'))});

    const SettingsReadResult settingsRead = loadSettings(m_ctx);
    m_appearanceMissing = settingsRead.appearanceSchemesMissing;
    // Settings files that are there but cannot be read count as empty; the
    // user hears which, once, and they are not written over.
    bool useCountFileUnreadable = false;
    for (const FileProblem& problem : settingsRead.unreadableFiles)
        useCountFileUnreadable = useCountFileUnreadable ||
                                 QFileInfo(problem.path).fileName().compare(QLatin1String("OV600.INI"),
                                                                            Qt::CaseInsensitive) == 0;
    if (const QString message = unreadableSettingsMessage(settingsRead); !message.isEmpty() && m_services.boxes)
        m_services.boxes->show({platform::MessageKind::Warning, kTitle, message});

    // Leftovers of saves and copies killed in an earlier run.
    platform::removeLeftovers(m_ctx.programFolder());

    const bool firstRun = isFirstRun(settingsRead);
    if (firstRun) {
        writeProgramRecord();
        offerShortcuts();
    }
    ++settings().shell.timesOvUsed;
    // The day files belong to the program folder: one that has none yet gets
    // them, though this user's record says the program ran before (from
    // another folder, or one made afresh). No day file that is there is
    // written over.
    if (!QFileInfo::exists(personal::OnThisDayPath(m_ctx.programFolder(), personal::OnThisDayFileOfNumber(1))))
        (void)personal::SplitOnThisDay(m_ctx.programFolder());

    // The month picture set, this month's picture and the About picture.
    const bool templateExists = QFileInfo::exists(platform::resolvePath(
        m_ctx.programFolder(), calendar::wallpaperFolderName(settings().calendar.wallpapersBy) + QStringLiteral("/Template.jpg")));
    m_pictureSet = calendar::effectiveWallpaperSet(settings().calendar, templateExists);

    // The home location (its files are required).
    for (const char* name : {"Data\\TimeZones.TXT", "Data\\Memorised Locations.TXT"})
        if (auto code = FileError(QString::fromLatin1(name)))
            return code;
    // A required file that is there but cannot be read (too large, no
    // permission) stops the start as a missing one does.
    QString zonesError;
    (void)worldtime::ReadTimeZones(m_ctx.programFolder(), &zonesError);
    if (!zonesError.isEmpty())
        return fileStop(QStringLiteral("Data\\TimeZones.TXT"));
    const worldtime::HomeLocationRead homeRead = loadHome(m_ctx);
    if (!homeRead.home)
        return fileStop(homeRead.problem == worldtime::HomeLocationProblem::ZonesMissing
                            ? QStringLiteral("Data\\TimeZones.TXT")
                            : QStringLiteral("Data\\Memorised Locations.TXT"));
    if (homeRead.problem == worldtime::HomeLocationProblem::NoHome && m_services.boxes)
        m_services.boxes->show({platform::MessageKind::Warning, kTitle, NoHomeLocationText(homeRead.home->record)});
    const std::optional<worldtime::HomeLocation>& home = m_ctx.home();
    const double homeLatitude = home ? home->latitudeNorthDeg() : 0.0;

    if (auto code = FileError(calendar::MonthPictureName(m_pictureSet, now.date().month(), homeLatitude)))
        return code;
    if (auto code = FileError(QStringLiteral("Backgrounds\\OV 2001 About.JPG")))
        return code;
    // The three pictures the user chose, each with the program's own in reserve.
    if (auto code = FileError2(settings().astro.moonPhaseImage, QStringLiteral("Backgrounds\\Lunar Surface.JPG")))
        return code;
    if (auto code = FileError2(settings().astro.astronomyImage, QStringLiteral("Backgrounds\\Mars.JPG")))
        return code;
    if (auto code = FileError2(settings().events.eventsImage, QStringLiteral("Backgrounds\\Seashore.JPG")))
        return code;

    // Upgrade handling: the data of a previous version is taken over.
    if (settings().shell.upgradeStage) {
        platform::IniFile ini = platform::IniFile::load(platform::resolvePath(m_ctx.programFolder(), "OV2002.INI"));
        ini.writeBool(QStringLiteral("Upgrade"), QStringLiteral("Stage: "), false);
        (void)ini.save();
        settings().shell.upgradeStage = false;
        writeProgramRecord();
        m_justUpgraded = true;
    }
    if (settings().shell.copyData) {
        platform::IniFile ini = platform::IniFile::load(platform::resolvePath(m_ctx.programFolder(), "OV2003UP.INI"));
        ini.writeBool(QStringLiteral("Upgrade"), QStringLiteral("Copy Data: "), false);
        (void)ini.save();
        settings().shell.copyData = false;
        m_justUpgraded = true;
        for (const char* name : {"CONTACTS.txt", "QUOTES.dat", "DIARY.txt"}) {
            const QString from = platform::resolvePath(m_ctx.programFolder(), QStringLiteral("Backups/") + name);
            const QString to = platform::resolvePath(m_ctx.programFolder(), QStringLiteral("Data/") + name);
            if (!QFileInfo::exists(from))
                continue;
            // Copied beside the target first: the user's file is replaced
            // only by a complete copy, never lost to a failed one.
            const QString part = to + QStringLiteral(".part");
            QFile::remove(part);
            if (!QFile::copy(from, part))
                continue;
            if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(to).constData()) != 0)
                QFile::remove(part);
        }
    }

    // The first start after an upgrade: the earlier version's event schemes
    // ("Data\Scheme 01.txt" ...) are converted before the events are read.
    if (m_justUpgraded) {
        const events::ConversionReport conversion = events::ConvertEarlierEventFiles(m_ctx.programFolder());
        if (!conversion.problems.isEmpty() && m_services.boxes)
            m_services.boxes->show({platform::MessageKind::Warning, kTitle,
                                    QStringLiteral("Some event schemes of the earlier version could not be "
                                                   "converted and were left as they were:\r") +
                                        conversion.problems.join(QStringLiteral("\r"))});
    }

    if (const personal::LoadReport quotesRead = m_ctx.quotes().Open(personal::QuotesFilePath(m_ctx.programFolder()));
        !quotesRead.problems.isEmpty() && m_services.boxes)
        m_services.boxes->show({platform::MessageKind::Warning, kTitle, UnreadableQuotationsText(quotesRead.problems)});
    // A random quotation for the header.
    (void)m_ctx.quotes().Random(*QRandomGenerator::global());
    // The diary is read once here, so damage is said once, before any page
    // shows its notes; a missing diary is a new user's and says nothing.
    if (const personal::LoadReport diaryRead = m_ctx.diary().readDiary();
        !diaryRead.problems.isEmpty() && m_services.boxes)
        m_services.boxes->show({platform::MessageKind::Warning, kTitle, UnreadableDiaryText(diaryRead.problems)});

    // The chosen scheme's events in this year.
    const QString schemeFile = QStringLiteral("Data\\") + events::schemeFileName(settings().events.schemeChosen);
    if (auto code = FileError(schemeFile))
        return code;
    (void)setUpEventBook(m_ctx, now.date().year());
    // A file that is there but cannot be read leaves the lists empty; the
    // user is told why instead of finding the events gone.
    const events::ReadEventsResult eventsRead = m_ctx.book().ReadEvents();
    if (eventsRead.status == events::ReadStatus::Unreadable && m_services.boxes)
        m_services.boxes->show({platform::MessageKind::Warning, kTitle, UnreadableEventFileText(eventsRead.file.error)});

    // The use count is kept even if this run ends early; a folder that
    // cannot be written is said once, here, not at every later save.
    if (const QString error = writeUseCount(m_ctx.programFolder(), settings().shell.timesOvUsed);
        !error.isEmpty() && !useCountFileUnreadable && m_services.boxes)
        m_services.boxes->show({platform::MessageKind::Warning, kTitle, SettingsNotSavedText(error)});
    return std::nullopt;
}

OccasionResult Startup::showOccasionMessages(bool fontInstalledNow)
{
    OccasionResult result;
    platform::MessageBoxService* boxes = m_services.boxes;
    if (!boxes)
        return result;
    auto ask = [&](const QString& text, const QString& title = QString()) {
        return boxes->show({platform::MessageKind::Question, title.isEmpty() ? kTitle : title, text}) ==
               platform::MessageAnswer::Yes;
    };
    auto tell = [&](const QString& text, platform::MessageKind kind = platform::MessageKind::Information) {
        boxes->show({kind, kTitle, text});
    };

    if (m_justUpgraded) {
        play(QStringLiteral("Sounds\\DRUM.WAV"));
        tell(QStringLiteral("Upgrade to ") + QLatin1StringView(orvane::kProgramName) + QStringLiteral(", ") +
             QLatin1StringView(orvane::kVersionText) + QStringLiteral(" successful.\r") + releaseText());
    }

    result.occasion = OccasionFor(settings().shell.timesOvUsed, fontInstalledNow);
    switch (result.occasion) {
    case Occasion::InstalledRestart:
        play(QStringLiteral("Sounds\\DRUM.WAV"));
        tell(installedText() + QStringLiteral("\rPlease click on the OK Button below and then double-click the "
                                              "2003 shortcut on your desktop."));
        m_stopping = true;
        m_ctx.library().unload();
        result.exitCode = 1;
        break;
    case Occasion::Installed:
        play(QStringLiteral("Sounds\\DRUM.WAV"));
        tell(installedText());
        break;
    case Occasion::CheckLocation: {
        const std::optional<worldtime::HomeLocation>& home = m_ctx.home();
        const QString place = home ? worldtime::PlaceText(home->record) : QString();
        const bool zoneDiffers = home && std::fabs(home->utcOffsetHours() - m_ctx.systemUtcOffsetHours()) > 1e-9;
        const QString first = zoneDiffers
                                  ? QStringLiteral("Your Windows time zone does not match your selected home time zone!")
                                  : QStringLiteral("Remember to change you location to match your position on Earth!");
        if (ask(first + QStringLiteral("\rCurrent Location: ") + place + QStringLiteral("\r\r") +
                QStringLiteral("Do you wish to check your home location?")))
            result.openPage = kLocationPage;
        break;
    }
    case Occasion::CheckEventScheme:
        if (ask(QStringLiteral("Remember to change your events list to match your country!\r"
                               "Orvane defaults to Great Britain for events.\r\rDo you wish to change your event scheme?")))
            result.openPage = kEventEditorPage;
        break;
    case Occasion::InternetLinks:
        if (ask(QStringLiteral("Do you wish to add the ") + QLatin1StringView(orvane::kProgramName) +
                    QStringLiteral(" Internet links?"), QStringLiteral("Orvane URLs"))) {
            const QString source = platform::resolvePath(m_ctx.programFolder(), QStringLiteral("OV 2003 URLs"));
            if (m_options.favoritesFolder.isEmpty() || !QFileInfo(m_options.favoritesFolder).isDir() ||
                !platform::copyTreeMissing(source, m_options.favoritesFolder + QStringLiteral("/OV 2003 URLs")).isEmpty())
                tell(QStringLiteral("Orvane Internet links not copied as Favorites folder not found!"),
                     platform::MessageKind::Warning);
            else
                tell(QStringLiteral("Orvane Internet links copied successfully to\r") + m_options.favoritesFolder +
                     QStringLiteral("\r\r") + QStringLiteral("Links appear inside the OV 2003 URL's folder."));
        }
        break;
    case Occasion::AutomaticBackup:
        result.runBackup = true;
        break;
    case Occasion::None:
        break;
    }
    return result;
}

void Startup::prepareExit()
{
    m_stopping = true;
    if (settings().shell.timesOvUsed == 1 && settings().shell.runAtStartup && m_services.autostart)
        (void)m_services.autostart->registerProgram(m_ctx.programPath());
    m_ctx.library().unload();
}

} // namespace app
