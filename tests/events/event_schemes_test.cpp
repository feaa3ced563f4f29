#include "app/settings.h"
#include "events/event_file.h"
#include "events/event_schemes.h"

#include "platform/ini_file.h"
#include "event_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace events;
using namespace events::test;

namespace {

// A program folder with both settings files naming two schemes, the second
// chosen.
struct SchemeFolder {
    QTemporaryDir dir;
    QString folder;

    SchemeFolder()
    {
        folder = dir.path() + "/";
        QDir(dir.path()).mkpath("Data");
        writeBytes(folder + "OV600.INI", "[Settings]\r\nScheme Count: =2\r\nScheme Chosen: =2\r\n\r\n"
                                         "[Events]\r\nScheme Name: 1=Great Britain\r\nScheme Name: 2=Family\r\n");
        writeBytes(folder + "Data/SCHEMES.INI", "[Location]\r\nLocation Code: =1\r\nScheme Count: =2\r\n"
                                                "Scheme Chosen: =2\r\n\r\n[Events]\r\nScheme Name: 1=Great Britain\r\n"
                                                "Scheme Name: 2=Family\r\n");
    }
};

} // namespace

TEST(EventSchemes, NewSchemeCopiesTheCurrentEventsAndBecomesTheChoice)
{
    SchemeFolder f;
    EventStore family;
    for (int i = 0; i < 14; ++i)
        family.Events.push_back(fixedEvent(QStringLiteral("Birthday %1").arg(i), 1 + i, 1 + i % 12));
    family.Events.push_back(calculatedEvent("Winter Begins (07:04)", 50, true, 1));
    ASSERT_EQ(WriteEventFile(SchemeEventPath(f.folder, 2), family), QString());

    const SchemeList before = app::ReadSchemeList(f.folder);
    EXPECT_EQ(before.count, 2);
    EXPECT_EQ(before.chosen, 2);
    EXPECT_EQ(SchemeChooserItems(before), QStringList({"Great Britain", "Family"}));
    EXPECT_EQ(EventsTabTitle(before), "Scheme: Family");

    const NewSchemeResult made = NewEventScheme(f.folder, before, family, "Holidays\r\nAbroad");
    ASSERT_TRUE(made.created) << made.error.toStdString();
    EXPECT_EQ(made.schemes.count, 3);
    EXPECT_EQ(made.schemes.chosen, 3);
    EXPECT_EQ(made.eventPath, f.folder + "Data/Scheme303.TXT");
    EXPECT_EQ(app::ReadSchemeList(f.folder), made.schemes);
    EXPECT_EQ(SchemeChooserItems(made.schemes), QStringList({"Great Britain", "Family", "Holidays  Abroad"}));

    EventStore expected = family;
    expected.Events.back().Name = "Winter Begins";
    EXPECT_EQ(ReadEventFile(made.eventPath).store, expected);

    for (const char* file : {"OV600.INI", "Data/SCHEMES.INI"}) {
        SCOPED_TRACE(file);
        const platform::IniFile ini = platform::IniFile::load(f.folder + file);
        const QString section = QString::fromLatin1(file) == "OV600.INI" ? "Settings" : "Location";
        EXPECT_EQ(ini.readInteger(section, "Scheme Count:", 0), 3);
        EXPECT_EQ(ini.readInteger(section, "Scheme Chosen:", 0), 3);
        EXPECT_TRUE(ini.contains("Events", "Scheme Name: 10"));
        EXPECT_EQ(ini.readString("Events", "Scheme Name: 3"), "Holidays  Abroad");
    }
    EXPECT_EQ(platform::IniFile::load(f.folder + "Data/SCHEMES.INI").readInteger("Location", "Location Code:", 0), 1);
}

TEST(EventSchemes, TenSchemesAreTheMost)
{
    SchemeFolder f;
    SchemeList ten;
    ten.count = 10;
    ten.chosen = 4;
    for (int i = 0; i < 10; ++i)
        ten.names[static_cast<size_t>(i)] = QStringLiteral("S%1").arg(i + 1);
    const QByteArray ov600 = fileBytes(f.folder + "OV600.INI");
    const NewSchemeResult r = NewEventScheme(f.folder, ten, EventStore{}, "Eleventh");
    EXPECT_FALSE(r.created);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(r.schemes, ten);
    EXPECT_EQ(fileBytes(f.folder + "OV600.INI"), ov600);
    EXPECT_EQ(QDir(f.folder + "Data").entryList(QDir::Files), QStringList({"SCHEMES.INI"}));
}

TEST(EventSchemes, TheChoiceIsStoredInBothFiles)
{
    SchemeFolder f;
    SchemeList list = app::ReadSchemeList(f.folder);
    list.chosen = 1;
    ASSERT_EQ(WriteSchemeChoice(f.folder, list), QString());
    EXPECT_EQ(app::ReadSchemeList(f.folder).chosen, 1);
    EXPECT_EQ(platform::IniFile::load(f.folder + "OV600.INI").readInteger("Settings", "Scheme Chosen:", 0), 1);
    // The names are not touched.
    EXPECT_FALSE(platform::IniFile::load(f.folder + "OV600.INI").contains("Events", "Scheme Name: 3"));
}

TEST(EventSchemes, ASchemeMadeWithAStaleListTakesTheNextFreeNumber)
{
    // Two programs read two schemes; the first makes scheme 3, the second
    // must make scheme 4 rather than write over scheme 3.
    SchemeFolder f;
    const SchemeList read = app::ReadSchemeList(f.folder);
    ASSERT_TRUE(NewEventScheme(f.folder, read, EventStore{}, "First").created);
    EventStore one;
    one.Events.push_back(fixedEvent("Only here", 1, 1));
    const NewSchemeResult second = NewEventScheme(f.folder, read, one, "Second");
    ASSERT_TRUE(second.created) << second.error.toStdString();
    EXPECT_EQ(second.schemes.count, 4);
    EXPECT_EQ(SchemeChooserItems(app::ReadSchemeList(f.folder)),
              QStringList({"Great Britain", "Family", "First", "Second"}));
    EXPECT_EQ(ReadEventFile(SchemeEventPath(f.folder, 3)).store.EventCount(), 0);
    EXPECT_EQ(ReadEventFile(SchemeEventPath(f.folder, 4)).store, one);

    // Choosing a scheme from the list as first read keeps both new schemes.
    SchemeList stale = read;
    stale.chosen = 1;
    ASSERT_EQ(WriteSchemeChoice(f.folder, stale), QString());
    EXPECT_EQ(app::ReadSchemeList(f.folder).count, 4);
    EXPECT_EQ(app::ReadSchemeList(f.folder).chosen, 1);
}

TEST(EventSchemes, WhenOneFileCannotBeWrittenNoFileChanges)
{
    struct Case {
        const char* what;
        const char* blocked; // a folder put where this file should be
        bool newScheme;
    };
    const Case cases[] = {
        {"new scheme, SCHEMES.INI blocked", "Data/SCHEMES.INI", true},
        {"new scheme, its event file blocked", "Data/Scheme303.TXT", true},
        {"choice, SCHEMES.INI blocked", "Data/SCHEMES.INI", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SchemeFolder f;
        const SchemeList list = app::ReadSchemeList(f.folder);
        QFile::remove(f.folder + c.blocked);
        ASSERT_TRUE(QDir(f.folder).mkpath(c.blocked));
        const QByteArray ov600 = fileBytes(f.folder + "OV600.INI");
        QString error;
        if (c.newScheme) {
            const NewSchemeResult r = NewEventScheme(f.folder, list, EventStore{}, "Orphan");
            EXPECT_FALSE(r.created);
            error = r.error;
        } else {
            SchemeList other = list;
            other.chosen = 1;
            error = WriteSchemeChoice(f.folder, other);
        }
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(fileBytes(f.folder + "OV600.INI"), ov600);
        // No scheme file without its scheme, no temporary left.
        const QStringList expected =
            QByteArray(c.blocked) == "Data/SCHEMES.INI" ? QStringList() : QStringList{"SCHEMES.INI"};
        EXPECT_EQ(QDir(f.folder + "Data").entryList(QDir::Files | QDir::Hidden), expected);
    }
}
