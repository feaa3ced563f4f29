// The start-at-log-on entry: written to and removed from the autostart
// folder, with program paths that need quoting.

#include "platform/autostart.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Autostart, RegistersAndUnregistersInTheAutostartFolder)
{
    QTemporaryDir dir;
    const QString folder = platform::autostartFolder(dir.path(), "/nonexistent-home");
    EXPECT_EQ(folder, dir.path() + "/autostart");
    platform::XdgAutostart autostart(folder);
    EXPECT_FALSE(autostart.isRegistered());
    EXPECT_TRUE(autostart.unregister()); // nothing to remove is no failure

    ASSERT_TRUE(autostart.registerProgram("/usr/bin/orvane"));
    EXPECT_TRUE(autostart.isRegistered());
    EXPECT_EQ(autostart.entryPath(), folder + "/org.orvane.Orvane.desktop");
    QFile file(autostart.entryPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nName=Orvane 2003\n"));
    EXPECT_TRUE(text.contains("\nExec=/usr/bin/orvane\n"));
    file.close();

    EXPECT_TRUE(autostart.unregister());
    EXPECT_FALSE(autostart.isRegistered());
}

TEST(Autostart, ProgramPathsSurviveQuoting)
{
    const char* const paths[] = {
        "/usr/bin/orvane",
        "/home/ann/Orvane 2003/orvane",
        "/home/ann/odd \"name\"/$HOME/back\\slash/100%/orvane",
    };
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        const QString text = platform::autostartEntryText(path);
        EXPECT_EQ(platform::autostartProgramOf(text), path) << text.toStdString();
    }
    EXPECT_TRUE(platform::autostartEntryText("/a b/orvane").contains("Exec=\"/a b/orvane\"\n"));
}
