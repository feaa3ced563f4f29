// The Linux desktop services over a fake process table: the programs they
// start and with which arguments, and nothing started where the desktop
// lacks the tool.

#include "platform/fake_desktop.h"
#include "platform/linux_desktop.h"

#include <gtest/gtest.h>

namespace {

using platform::FakeProcessLauncher;

TEST(SessionScreenSaver, ActivatesThroughXdgScreensaver)
{
    FakeProcessLauncher processes;
    platform::SessionScreenSaver saver(processes);
    EXPECT_FALSE(saver.activate()); // not installed: nothing started
    EXPECT_TRUE(processes.started.empty());

    processes.installed.insert("xdg-screensaver", "/usr/bin/xdg-screensaver");
    EXPECT_TRUE(saver.activate());
    ASSERT_EQ(processes.started.size(), 1u);
    EXPECT_EQ(processes.started[0].program, "/usr/bin/xdg-screensaver");
    EXPECT_EQ(processes.started[0].arguments, QStringList{"activate"});
}

TEST(SessionDesktopIcons, TellsGnomeAndXfceWhereInstalled)
{
    FakeProcessLauncher processes;
    platform::SessionDesktopIcons icons(processes);
    icons.setHidden(true);
    EXPECT_TRUE(processes.started.empty());

    processes.installed.insert("gsettings", "/usr/bin/gsettings");
    processes.installed.insert("xfconf-query", "/usr/bin/xfconf-query");
    icons.setHidden(true);
    icons.setHidden(false);
    ASSERT_EQ(processes.started.size(), 4u);
    EXPECT_EQ(processes.started[0].program, "/usr/bin/gsettings");
    EXPECT_EQ(processes.started[0].arguments,
              (QStringList{"set", "org.gnome.desktop.background", "show-desktop-icons", "false"}));
    EXPECT_EQ(processes.started[1].program, "/usr/bin/xfconf-query");
    EXPECT_EQ(processes.started[1].arguments,
              (QStringList{"-c", "xfce4-desktop", "-p", "/desktop-icons/style", "-s", "0"}));
    EXPECT_EQ(processes.started[2].arguments.last(), "true");
    EXPECT_EQ(processes.started[3].arguments.last(), "2");
}

// Every address passes the check before the desktop sees it; a refused one
// never reaches the handler, and a handler that cannot start says so.
TEST(UrlOpener, OpensOnlyCheckedAddresses)
{
    platform::FakeUrlOpener urls;
    EXPECT_TRUE(urls.open(platform::SafeExternalUrl(QString("file:///etc/passwd"))).startsWith("This address is not opened:\r"));
    EXPECT_TRUE(urls.opened.isEmpty());

    EXPECT_EQ(urls.open(platform::SafeExternalUrl(QString("https://example.com/a"))), "");
    EXPECT_EQ(urls.opened, QList<QUrl>{QUrl("https://example.com/a")});

    urls.succeeds = false;
    EXPECT_EQ(urls.open(platform::SafeExternalUrl(QString("mailto:a@example.com")), "failed"), "failed");
    // Without a handler the user is told which program is missing.
    const struct {
        const char* address;
        const char* said;
    } missing[] = {
        {"https://example.com/", "No web browser is set up on this computer to open\rhttps://example.com/"},
        {"mailto:a@example.com", "No e-mail program is set up on this computer to write to\ra@example.com"},
        {"tel:0123", "No telephone dialler is set up on this computer to call\r0123"},
    };
    for (const auto& m : missing)
        EXPECT_EQ(urls.open(platform::SafeExternalUrl(QString::fromLatin1(m.address))), m.said);
    EXPECT_EQ(platform::OpenChecked(platform::SafeExternalUrl(QString("https://example.com/")), nullptr),
              platform::NoHandlerText(QUrl("https://example.com/")));
}

} // namespace

namespace {

// Where xdg-mime knows no program for an address's kind, the address is not
// handed on and the user is told which program is missing.
TEST(DesktopUrlOpener, NoHandlerForTheKindIsSaid)
{
    platform::FakeProcessLauncher processes;
    processes.installed["xdg-mime"] = "/usr/bin/xdg-mime";
    processes.outputs["/usr/bin/xdg-mime"] = "\n";
    platform::DesktopUrlOpener urls(processes);
    EXPECT_EQ(urls.open(platform::SafeExternalUrl(QString("tel:0123"))),
              "No telephone dialler is set up on this computer to call\r0123");
    ASSERT_EQ(processes.ran.size(), 1U);
    EXPECT_EQ(processes.ran[0].arguments, (QStringList{"query", "default", "x-scheme-handler/tel"}));
    EXPECT_EQ(urls.open(platform::SafeMailtoAddress("ann@example.org")),
              "No e-mail program is set up on this computer to write to\rann@example.org");
}

} // namespace
