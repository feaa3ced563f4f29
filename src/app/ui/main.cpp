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
#include "platform/autostart.h"
#include "platform/clock.h"
#include "platform/linux_desktop.h"
#include "platform/local_instance_guard.h"
#include "platform/program_folder.h"
#include "platform/qt_sound_player.h"
#include "platform/registry_store.h"
#include "platform/screen_grabber.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/qt_message_boxes.h"
#include "platform/window_system.h"
#include "version.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimeZone>

#include <exception>
#include <functional>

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

} // namespace

int main(int argc, char* argv[])
{
    platform::QuietAudioBackendMessages();
    platform::ScaleWithTextSize();
    GuardedApplication application(argc, argv);
    // Before any window: the layout grows with the desktop's font and fits
    // the screen the window opens on.
    app::FollowDesktop(QApplication::font(), QGuiApplication::primaryScreen());
    app::NameApplication();
    app::UseProgramDateNames();
    QApplication::setQuitOnLastWindowClosed(false);
    app::initResources();
    QApplication::setWindowIcon(app::applicationIcon());

    platform::QtMessageBoxes boxes;
    platform::LocalInstanceGuard guard(platform::defaultInstanceFolder());
    const bool shiftHeld = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    if (const auto refused = app::EntryRefusal(guard, shiftHeld, boxes))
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
    app::Startup startup(context, {&boxes, &sounds, &registry, &autostart, &shortcuts, &files, &text, &screen});
    if (const auto stopped = startup.run(now))
        return *stopped;

    app::WindowOptions options;
    options.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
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
