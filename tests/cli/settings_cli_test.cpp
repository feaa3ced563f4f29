// A settings file that cannot be read: every command that reads the
// settings says so with the window's message, once, on standard error, and
// goes on with the defaults as the window does; the file is left as it is.

#include "cli_runner.h"
#include "factory_home.h"

#include <QFile>
#include <QFileInfo>

namespace {

class UnreadableSettingsTest : public FactoryHomeTest {};

} // namespace

TEST_F(UnreadableSettingsTest, EveryCommandSaysItOnceAndGoesOnWithDefaults)
{
    // Over the size limit of a settings file (a sparse file: no disk used).
    const QString settings = path("OV2003.INI");
    ASSERT_TRUE(QFile(settings).resize(qint64(200) << 20));
    struct Case {
        QStringList args;
        bool prints; // something on standard output (the factory folder holds no contacts)
    };
    const Case cases[] = {
        {{"day", "2003-07-04"}, true},
        {{"events"}, true},
        {{"clocks"}, true},
        {{"contacts"}, false},
        {{"astro"}, true},
        {{"agenda", "2003-07-01", "2003-07-31"}, true}, // reads the settings twice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = runCli(at("2003-07-04 12:00:00", c.args));
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.isEmpty(), !c.prints);
        EXPECT_EQ(r.err.count("orvane-cli: Some settings could not be read!\n"), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("orvane-cli: File too large: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("\n\norvane-cli: Defaults are used instead, and the files are left as they are.\n"))
            << r.err.toStdString();
    }
    EXPECT_EQ(QFileInfo(settings).size(), qint64(200) << 20);

    // Read again, the files say nothing.
    ASSERT_TRUE(QFile(settings).resize(0));
    const CliRun r = runCli(at("2003-07-04 12:00:00", {"day", "2003-07-04"}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(r.err.contains("Some settings")) << r.err.toStdString();
}
