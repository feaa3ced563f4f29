// The per-user stand-in for the registry: the read statuses, case-blind
// keys, key paths with and without the trailing backslash, a store that
// cannot be read.

#include "platform/registry_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using platform::RegistryRoot;
using platform::RegistryStatus;

// Both stores must behave alike.
struct StoreUnderTest {
    const char* name;
    std::function<std::unique_ptr<platform::RegistryStore>(const QString& folder)> make;
};

const StoreUnderTest kStores[] = {
    {"ini", [](const QString& folder) -> std::unique_ptr<platform::RegistryStore> {
         return std::make_unique<platform::IniRegistryStore>(folder + "/Orvane/program.ini");
     }},
    {"fake", [](const QString&) -> std::unique_ptr<platform::RegistryStore> {
         return std::make_unique<platform::FakeRegistryStore>();
     }},
};

} // namespace

TEST(RegistryStore, ReadsBackValuesWithTheThreeStatuses)
{
    for (const auto& kind : kStores) {
        SCOPED_TRACE(kind.name);
        QTemporaryDir dir;
        auto store = kind.make(dir.path());
        EXPECT_EQ(platform::RegRead(*store, "Software\\Orvane\\", "Path").status, RegistryStatus::ValueMissing);
        EXPECT_EQ(platform::RegWrite(*store, "Software\\Orvane\\", "Path", "/opt/orvane/orvane"),
                  RegistryStatus::Found);
        EXPECT_EQ(platform::RegWrite(*store, "Software\\Orvane\\", "Version", "v1.15"), RegistryStatus::Found);

        const platform::RegistryRead path = platform::RegRead(*store, "software\\orvane", "PATH");
        EXPECT_EQ(path.status, RegistryStatus::Found);
        EXPECT_EQ(path.value, "/opt/orvane/orvane");
        EXPECT_EQ(platform::RegRead(*store, "Software\\Orvane\\", "Build").status, RegistryStatus::ValueMissing);
        // The current user's tree is apart from the local machine's.
        EXPECT_EQ(platform::RegRead2(*store, "Software\\Orvane\\", "Path").status, RegistryStatus::ValueMissing);

        EXPECT_TRUE(store->remove(RegistryRoot::LocalMachine, "Software\\Orvane\\", "Path"));
        EXPECT_EQ(platform::RegRead(*store, "Software\\Orvane\\", "Path").status, RegistryStatus::ValueMissing);
        EXPECT_EQ(platform::RegRead(*store, "Software\\Orvane\\", "Version").value, "v1.15");
    }
}

TEST(RegistryStore, KeepsTheProgramRecordUnderItsOwnName)
{
    QTemporaryDir dir;
    platform::IniRegistryStore store(dir.path() + "/Orvane/program.ini");
    (void)platform::RegWrite(store, "Software\\Orvane\\", "Path", "/home/u/Orvane/orvane");
    (void)store.write(RegistryRoot::CurrentUser, "Control Panel\\desktop", "ScreenSaveActive", "1");

    QFile file(store.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("[Program]\r\nPath=/home/u/Orvane/orvane")) << text.toStdString();
    EXPECT_FALSE(text.contains("HKEY_LOCAL_MACHINE")) << text.toStdString();
    EXPECT_TRUE(text.contains("[HKEY_CURRENT_USER\\Control Panel\\desktop]\r\nScreenSaveActive=1")) << text.toStdString();
}

TEST(RegistryStore, AnUnreadableStoreCannotBeOpened)
{
    QTemporaryDir dir;
    // A folder where the file should be: it exists but cannot be read as a file.
    const QString path = dir.path() + "/registry.ini";
    ASSERT_TRUE(QDir().mkpath(path));
    platform::IniRegistryStore store(path);
    EXPECT_EQ(platform::RegRead(store, "Software\\Orvane\\", "Path").status, RegistryStatus::KeyNotOpenable);
    EXPECT_EQ(platform::RegWrite(store, "Software\\Orvane\\", "Path", "x"), RegistryStatus::KeyNotOpenable);

    platform::FakeRegistryStore fake;
    fake.broken = true;
    EXPECT_EQ(platform::RegRead2(fake, "Software\\Orvane\\", "Path").status, RegistryStatus::KeyNotOpenable);
}

TEST(RegistryStore, LivesUnderTheConfigFolder)
{
    EXPECT_EQ(platform::defaultRegistryPath("/tmp/cfg", "/home/u"), "/tmp/cfg/Orvane/program.ini");
    EXPECT_EQ(platform::defaultRegistryPath("", "/home/u"), "/home/u/.config/Orvane/program.ini");
}
