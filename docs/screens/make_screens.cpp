// Pictures of the main window's pages for the documentation: the window
// offscreen on a copy of the factory program folder at 15 November 2003,
// 10:00, one PNG per page named after it ("mini-view.png"); with --dark,
// under a dark desktop palette, named "dark-mini-view.png". The window has
// the font it is laid out for (DejaVu Sans 9), or with --desktop the font,
// style and palette of the platform theme (QT_QPA_PLATFORMTHEME), grown
// and fitted to the screen as the program does (--font=FAMILY,POINTS sets
// that font).
//
//   cmake --build build --target orvane_screens && build/bin/orvane_screens [--dark] [--desktop|--font=F,P] docs/screens [PAGE ...]

#include "app/resources/app_resources.h"
#include "app/startup.h"
#include "app/ui/desktop_fit.h"
#include "app/ui/main_window.h"
#include "platform/fake_desktop.h"
#include "platform/autostart.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/registry_store.h"
#include "platform/sound_player.h"
#include "dark_palette.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QStringLiteral("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    app::initResources();
    QStringList args = QApplication::arguments().mid(1);
    bool dark = false;
    bool desktopFont = false;
    while (!args.isEmpty() && args[0].startsWith(QStringLiteral("--"))) {
        dark = dark || args[0] == QStringLiteral("--dark");
        desktopFont = desktopFont || args[0] == QStringLiteral("--desktop");
        // --font=FAMILY,POINTS: a desktop's font where no platform theme gives it.
        if (args[0].startsWith(QStringLiteral("--font="))) {
            const QStringList parts = args[0].mid(7).split(QLatin1Char(','));
            QApplication::setFont(QFont(parts[0], parts.value(1).toInt() > 0 ? parts.value(1).toInt() : 10));
            desktopFont = true;
        }
        args.removeFirst();
    }
    if (dark)
        QApplication::setPalette(darkDesktopPalette());
    app::FollowDesktop(desktopFont ? QApplication::font() : QFont(QStringLiteral("DejaVu Sans"), 9),
                       QGuiApplication::primaryScreen());
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: orvane_screens [--dark] [--desktop] FOLDER [PAGE ...]\n");
        return 2;
    }
    const QString out = args[0];
    const QStringList only = args.mid(1);
    QDir().mkpath(out);

    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/home/");
    if (const QString e = platform::copyTreeMissing(QStringLiteral(ORVANE_FACTORY_HOME), folder); !e.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(e));
        return 1;
    }
    // A first start, so that the program folder is laid out as after
    // installation (the On This Day day files are split on it).
    (void)app::writeUseCount(folder, 0);
    platform::FakeMessageBoxes boxes;
    platform::FakeSoundPlayer sounds;
    platform::FakeRegistryStore registry;
    platform::FakeAutostart autostart;
    app::StartupInputs in;
    in.programFolder = folder;
    in.programPath = QStringLiteral("/usr/bin/orvane");
    in.librarySearch =
        astro::AstroLibrarySearch{{}, QFileInfo(QStringLiteral(ORVANE_ASTRO_MODULE_PATH)).absolutePath(), {}};
    platform::FixedClock clock(QDateTime(QDate(2003, 11, 15), QTime(10, 0, 0)));
    app::Startup startup(in, {&boxes, &sounds, &registry, &autostart});
    if (const auto stopped = startup.run(clock.now())) {
        std::fprintf(stderr, "start-up stopped\n");
        return *stopped;
    }
    platform::FakeDesktop desktop;
    desktop.probes.uptime = 90000000;
    desktop.probes.freeMemory = 512ULL << 20;
    app::TForm1 window(startup.context(), startup, clock, desktop.desktop(), app::WindowOptions{false, false});
    window.Details1Click();
    for (int i = 0; i < window.pages()->count(); ++i) {
        const QString name = app::PageNames()[i];
        QString file = name.toLower();
        file.replace(QLatin1Char(' '), QLatin1Char('-'));
        if (!only.isEmpty() && !only.contains(file) && !only.contains(name))
            continue;
        window.pages()->setCurrentIndex(i);
        window.Timer1Timer();
        QApplication::processEvents();
        const QString path = out + QLatin1Char('/') + (dark ? QStringLiteral("dark-") : QString()) + file +
                             QStringLiteral(".png");
        if (!window.grab().save(path)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
