#pragma once
// The program's entry checks and the model steps of `FormCreate`: the
// astronomy module, the year check, the settings files, the first-run
// registry values, the use count (written at once), the home location, the
// quotes and the chosen scheme's events, and the messages by occasion.
// Every stop goes through one path: the message, the module unloaded and an
// exit code for the caller.
//
// Message boxes, sounds and the registry come through platform services, so
// tests answer the boxes and read what was played and written.

#include "app/app_context.h"
#include "version.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform {
class Autostart;
class FileDialogs;
class InstanceGuard;
class MessageBoxService;
class RegistryStore;
class ScreenGrabber;
class Shortcuts;
class SoundPlayer;
class TextDialogs;
} // namespace platform

namespace app {

inline constexpr auto& kProgramTitle = orvane::kProgramName;

// The program's texts, "\r" for a line break.
[[nodiscard]] QString AlreadyRunningText();
[[nodiscard]] QString ShiftHeldText();
[[nodiscard]] QString YearBefore2000Text();
// Asked once, on the first run, where the session has a desktop folder.
[[nodiscard]] QString DesktopLauncherQuestionText();
// "OV File missing! \r" + path + "\r" + "Please re-install Orvane".
[[nodiscard]] QString FileErrorText(const QString& path);

// Said at start-up when the memorised locations hold no home: `standIn` is
// used as home for this run.
[[nodiscard]] QString NoHomeLocationText(const worldtime::LocationRecord& standIn);

// Said once at start-up when the chosen scheme's event file is there but
// cannot be read, and when the settings cannot be written (a read-only
// program folder): `reason` is the reader's or writer's own sentence.
[[nodiscard]] QString UnreadableEventFileText(const QString& reason);
[[nodiscard]] QString SettingsNotSavedText(const QString& reason);
// Said once at start-up for settings files that are there but cannot be
// read, and for a quotations file read only in part or not at all.
[[nodiscard]] QString UnreadableSettingsText(const QStringList& reasons);
[[nodiscard]] QString UnreadableQuotationsText(const QStringList& problems);
[[nodiscard]] QString UnreadableDiaryText(const QStringList& problems);

// The entry's two refusals: another copy running (it is told of this start)
// and the Shift key held. Each shows its warning; the result is then the
// exit code 0. Nothing when the program may start. Another copy is only
// said to be in the tray where the desktop has one (`trayAvailable`);
// elsewhere the running copy brings its window forward and this start
// leaves without a word.
[[nodiscard]] std::optional<int> EntryRefusal(platform::InstanceGuard& guard, bool shiftHeld,
                                              platform::MessageBoxService& boxes, bool trayAvailable = true);

// What a message by occasion leads to, for the window to carry out.
enum class Occasion {
    None,
    InstalledRestart, // first start that installed the font: the program ends (exit code 1)
    Installed,        // first start
    CheckLocation,    // second start: the home location question
    CheckEventScheme, // fifth start: the event scheme question
    InternetLinks,    // 44th start: the Internet links offer
    AutomaticBackup,  // every 21st start
};
// The first occasion that applies to the use count.
[[nodiscard]] Occasion OccasionFor(int useCount, bool fontInstalledNow);

struct OccasionResult {
    Occasion occasion = Occasion::None;
    std::optional<int> exitCode; // the program ends
    int openPage = -1;           // the page to open and show (-1: none)
    bool runBackup = false;      // the automatic data backup is due
};

struct StartupServices {
    platform::MessageBoxService* boxes = nullptr;
    platform::SoundPlayer* sounds = nullptr;
    platform::RegistryStore* registry = nullptr;
    platform::Autostart* autostart = nullptr;
    platform::Shortcuts* shortcuts = nullptr; // made on the first run
    platform::FileDialogs* fileDialogs = nullptr;   // the pages' file questions
    platform::TextDialogs* textDialogs = nullptr;    // the pages' text, number, font and colour questions
    platform::ScreenGrabber* screen = nullptr;       // the magnifier's pointer and screen picture
};

// What start-up needs beyond the context.
struct StartupOptions {
    std::optional<astro::AstroLibrarySearch> librarySearch; // none: defaultAstroLibrarySearch(programFolder)
    QString favoritesFolder;          // where Internet links go; empty: none on this desktop
};

struct StartupInputs {
    QString programFolder;            // ends in '/'
    QString programPath;              // the running program's file
    std::optional<astro::AstroLibrarySearch> librarySearch; // none: defaultAstroLibrarySearch(programFolder)
    double systemUtcOffsetHours = 0;  // the computer's standard time-zone offset, hours east
    QString favoritesFolder;          // where Internet links go; empty: none on this desktop
};

class Startup {
public:
    // Start-up filling `context`, which must outlive this object.
    Startup(AppContext& context, StartupServices services, StartupOptions options = {});
    // The same over a context of its own, made from `inputs`.
    Startup(StartupInputs inputs, StartupServices services);
    ~Startup();

    // `FormCreate`'s model steps at the moment `now`. Nothing when the
    // program runs on; else the exit code after the stop's message.
    [[nodiscard]] std::optional<int> run(const QDateTime& now);
    // The messages by occasion (after the first tick). The font is never
    // installed at start-up on Linux (the program's font is loaded for the
    // run), so the restart message only comes when `fontInstalledNow` says so.
    [[nodiscard]] OccasionResult showOccasionMessages(bool fontInstalledNow = false);

    // `FileError`: nothing when the file (matched without regard to letter
    // case) exists; else the stop with exit code 1.
    [[nodiscard]] std::optional<int> FileError(const QString& path);
    // `FileError2`: a user-chosen picture that is missing is replaced by the
    // program's own `fallback` (written back into `path`); when that is
    // missing too, the stop of FileError.
    [[nodiscard]] std::optional<int> FileError2(QString& path, const QString& fallback);
    // Any stop: the stopping flag, the error box, the module unloaded.
    int stop(const QString& message, int exitCode);

    // `About1Click`'s part: on the first run with Run At Startup on, the
    // program is registered to start at log-on; the module is unloaded.
    void prepareExit();

    [[nodiscard]] bool stopping() const { return m_stopping; }
    [[nodiscard]] bool libraryLoaded() const { return m_ctx.library().loaded(); }
    [[nodiscard]] bool justUpgraded() const { return m_justUpgraded; }
    // The context start-up fills; the accessors below read through it.
    [[nodiscard]] AppContext& context() { return m_ctx; }
    [[nodiscard]] const Settings& settings() const { return m_ctx.settings(); }
    [[nodiscard]] Settings& settings() { return m_ctx.settings(); }
    [[nodiscard]] const astro::AstroLibrary& library() const { return m_ctx.library(); }
    [[nodiscard]] const std::optional<worldtime::HomeLocation>& home() const { return m_ctx.home(); }
    [[nodiscard]] events::EventBook& book() { return m_ctx.book(); }
    [[nodiscard]] personal::QuoteBook& quotes() { return m_ctx.quotes(); }
    [[nodiscard]] const QString& programFolder() const { return m_ctx.programFolder(); }
    [[nodiscard]] int monthPictureSet() const { return m_pictureSet; }
    [[nodiscard]] const StartupServices& services() const { return m_services; }
    // No appearance scheme was stored ("Font Size: 12" read 0).
    [[nodiscard]] bool appearanceSchemesMissing() const { return m_appearanceMissing; }
    [[nodiscard]] const QString& programPath() const { return m_ctx.programPath(); }
    [[nodiscard]] double systemUtcOffsetHours() const { return m_ctx.systemUtcOffsetHours(); }

private:
    // The stop of FileError for a required file that is missing or unreadable.
    int fileStop(const QString& path);
    void writeProgramRecord();
    // The menu entry where the package's is missing; a desktop launcher when
    // the user says yes.
    void offerShortcuts();
    // The first run of this copy: no use count, and neither the program's
    // record nor the day files of an earlier run.
    [[nodiscard]] bool isFirstRun(const SettingsReadResult& read) const;
    void play(const QString& name);

    std::unique_ptr<AppContext> m_ownContext; // only when made from StartupInputs
    AppContext& m_ctx;
    StartupOptions m_options;
    StartupServices m_services;
    int m_pictureSet = 1;
    bool m_stopping = false;
    bool m_justUpgraded = false;
    bool m_appearanceMissing = false;
};

} // namespace app
