// Entry of the window program: one copy per user, no start with Shift held,
// the start-up sequence, then the main window (hidden unless the settings
// show it, or the desktop has no tray).

#include "app/app_context.h"
#include "app/resources/app_resources.h"
#include "app/startup.h"
#include "app/ui/application_names.h"
#include "app/ui/desktop_fit.h"
#include "app/ui/main_window.h"
#include "app/ui/window_front.h"
#include "platform/heap_release.h"
#include "platform/autostart.h"
#include "platform/clock.h"
#include "platform/linux_desktop.h"
#include "platform/local_instance_guard.h"
#include "platform/numbers.h"
#include "platform/program_folder.h"
#include "platform/program_folder_check.h"
#include "platform/qt_sound_player.h"
#include "platform/registry_store.h"
#include "platform/screen_grabber.h"
#include "platform/ui/plain_data_text.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/qt_message_boxes.h"
#include "platform/window_system.h"
#include "version.h"

#include <QApplication>
#include <QPixmapCache>
#include <QSystemTrayIcon>
#include <QTimeZone>

#include <cstdio>
#include <exception>
#include <functional>
#include <optional>

namespace {

// The application object with one handler for errors that nothing else
// handled: an exception leaving an event handler reaches `onUnhandled`
// instead of ending the process without a word.
class GuardedApplication final : public QApplication {
public:
    using QApplication::QApplication;
    std::function<void(const QString&)> onUnhandled;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            report(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            report(QStringLiteral("Unknown error"));
        }
        return false;
    }

private:
    void report(const QString& what)
    {
        if (onUnhandled)
            onUnhandled(what);
        else
            QApplication::exit(1);
    }
};

// --help and --version, answered on standard output before anything of the
// desktop is touched (the manual page is made from this text in the build).
std::optional<int> answerCommandLine(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--version") {
            std::printf("orvane %s (%s %s)\n", orvane::kVersionNumber, orvane::kProgramName, orvane::kBuildText);
            return 0;
        }
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: orvane [--help] [--version] [Qt options such as -platform NAME]\n"
                        "\n"
                        "Starts the desktop almanac: a perpetual calendar with events, feasts and\n"
                        "seasons, an alarm, world clocks, sun and moon figures, On This Day notes,\n"
                        "contacts, a diary, quotations, converters, clocks and printed calendars.\n"
                        "A second start brings the running window to the front.\n"
                        "\n"
                        "environment:\n"
                        "  ORVANE_HOME   the program folder to use instead of the user's own\n"
                        "  ORVANE_NOW    \"YYYY-MM-DD HH:MM:SS\": the moment to show instead of the clock's\n"
                        "\n"
                        "orvane-cli prints the same texts for scripts (orvane-cli --help).\n");
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    if (const std::optional<int> answered = answerCommandLine(argc, argv))
        return *answered;
    platform::ReturnLargeBlocksAtOnce();
    platform::QuietAudioBackendMessages();
    platform::ScaleWithTextSize();
    GuardedApplication application(argc, argv);
    // Before any window: the layout grows with the desktop's font and fits
    // the screen the window opens on.
    app::FollowDesktop(QApplication::font(), QGuiApplication::primaryScreen());
    app::NameApplication();
    platform::UseProgramNumberFormat();
    app::UseProgramDateNames();
    QApplication::setQuitOnLastWindowClosed(false);
    platform::ShowAllTextsPlain(application);
    app::initResources();
    // The style's cache of drawn gradients and frames: 512 KiB holds what one
    // page draws; Qt's 10 MiB would keep every page's drawings after a visit.
    QPixmapCache::setCacheLimit(512);
    QApplication::setWindowIcon(app::applicationIcon());

    platform::QtMessageBoxes boxes;
    platform::LocalInstanceGuard guard(platform::defaultInstanceFolder());
    const bool shiftHeld = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    const bool trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    if (const auto refused = app::EntryRefusal(guard, shiftHeld, boxes, trayAvailable))
        return *refused;

    const platform::ClockChoice clock = platform::clockFromEnvironment();
    if (!clock.clock) {
        boxes.show({platform::MessageKind::Error, QString::fromLatin1(orvane::kProgramName), clock.error});
        return 1;
    }
    const platform::ProgramFolderResult folder = platform::resolveProgramFolder();
    if (folder.folder.isEmpty()) {
        boxes.show({platform::MessageKind::Error, QString::fromLatin1(orvane::kProgramName), folder.error});
        return 1;
    }
    // A folder without the program's files is never filled with them.
    if (const QString missing = platform::MissingFromProgramFolder(folder.folder); !missing.isEmpty()) {
        boxes.show({platform::MessageKind::Error, QString::fromLatin1(orvane::kProgramName), app::FileErrorText(missing)});
        return 1;
    }

    platform::QtSoundPlayer sounds;
    platform::QtFileDialogs files;
    platform::QtTextDialogs text;
    platform::QtScreenGrabber screen;
    platform::LinuxDesktop desktop;
    platform::IniRegistryStore registry(platform::defaultRegistryPath());
    platform::XdgAutostart autostart(platform::autostartFolder());
    platform::XdgShortcuts shortcuts = platform::XdgShortcuts::forUser();

    const QDateTime now = clock.clock->now();
    // The program's state for the whole run: start-up fills it, the window
    // and its pages work on it.
    app::AppContext context(folder.folder, QCoreApplication::applicationFilePath(),
                            QTimeZone::systemTimeZone().standardTimeOffset(now) / 3600.0);
    context.readSubscribedInBackground();
    app::Startup startup(context, {&boxes, &sounds, &registry, &autostart, &shortcuts, &files, &text, &screen});
    if (const auto stopped = startup.run(now))
        return *stopped;

    app::WindowOptions options;
    options.trayAvailable = trayAvailable;
    app::TForm1 window(context, startup, *clock.clock, desktop.desktop(), options);
    // A stop while the window was built (a missing picture) ends the start.
    if (const auto stopped = window.stoppedWith())
        return *stopped;
    app::AnswerAnotherStart(guard, window);
    application.onUnhandled = [&window](const QString& what) { window.AppException(what); };
    if (context.settings().window.showAtStartup || !options.trayAvailable)
        window.Details1Click();
    window.openDeskClockAtStart();

    if (const auto stopped = window.stoppedWith())
        return *stopped;

    const app::OccasionResult occasion = startup.showOccasionMessages();
    if (occasion.exitCode)
        return *occasion.exitCode;
    if (occasion.runBackup)
        window.runAutomaticBackup();
    if (occasion.openPage >= 0) {
        window.pages()->setCurrentIndex(occasion.openPage);
        window.Details1Click();
    }
    if (const auto stopped = window.stoppedWith())
        return *stopped;
    return QApplication::exec();
}
