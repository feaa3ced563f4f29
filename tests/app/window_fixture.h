#pragma once
// The main window offscreen on a copy of the shipped program folder, with
// the platform's services faked: the fixture the window tests share. The
// folder has a use count, so a start is not a first run; the clock stands at
// 1 December 2003, 14:59:58 unless a test sets it.

#include "app/resources/app_resources.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/ui/main_window.h"
#include "platform/autostart.h"
#include "platform/clock.h"
#include "platform/fake_desktop.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/registry_store.h"
#include "platform/sound_player.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class WindowFixture : public testing::Test {
protected:
    void SetUp() override
    {
        app::initResources();
        m_folder = m_dir.path() + "/home/";
        ASSERT_EQ(platform::copyTreeMissing(ORVANE_FACTORY_HOME, m_folder), "");
        ASSERT_EQ(app::writeUseCount(m_folder, 7), "");
    }

    // Runs the start-up checks on the folder at the clock's moment; nothing
    // when the start goes on, else the exit status it stopped with.
    std::optional<int> startUp()
    {
        app::StartupInputs in;
        in.programFolder = m_folder;
        in.programPath = "/usr/bin/orvane";
        in.librarySearch = astro::AstroLibrarySearch{{}, QFileInfo(ORVANE_ASTRO_MODULE_PATH).absolutePath(), {}};
        m_startup =
            std::make_unique<app::Startup>(in, app::StartupServices{&m_boxes, &m_sounds, &m_registry, &m_autostart});
        return m_startup->run(m_clock.now());
    }

    // The window on the started context; with `tray`, as if the desktop had
    // a notification area. With `everyPage` the pages made on first show are
    // made at once (after the window, as a user's first visit makes them), so
    // that a test finds every page's widgets.
    std::unique_ptr<app::TForm1> newWindow(bool tray = false, bool everyPage = true)
    {
        m_desktop.probes.uptime = 3600000;
        m_desktop.probes.freeMemory = 512ULL << 20;
        auto window = std::make_unique<app::TForm1>(m_startup->context(), *m_startup, m_clock, m_desktop.desktop(),
                                                    app::WindowOptions{tray, false});
        if (everyPage)
            for (int i = 0; i < app::kPageCount; ++i)
                window->page(i);
        return window;
    }

    QTemporaryDir m_dir;
    QString m_folder;
    platform::FixedClock m_clock{QDateTime(QDate(2003, 12, 1), QTime(14, 59, 58))};
    platform::FakeMessageBoxes m_boxes;
    platform::FakeDesktop m_desktop;
    platform::FakeSoundPlayer m_sounds;
    platform::FakeRegistryStore m_registry;
    platform::FakeAutostart m_autostart;
    std::unique_ptr<app::Startup> m_startup;
};
