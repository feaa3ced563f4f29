// orvane-cli diagnostics and backup on a copy of the shipped program folder;
// ORVANE_HOME points at the copy so the backup folder lies beside it.

#include "cli_runner.h"

#include "platform/ini_file.h"
#include "platform/program_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>
#include <utility>
#include <vector>

namespace {

// Each test gets its own copy of the factory folder, and ORVANE_HOME points at it, so commands run
// without --home-dir and may write into the copy.
class ServiceCliTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_home = m_dir.path() + "/home";
        // An empty result from the copy is the success the assertion requires.
        ASSERT_EQ(platform::copyTreeMissing(ORVANE_FACTORY_HOME, m_home), "");
        m_saved = qgetenv("ORVANE_HOME");
        // Whether the variable was set is kept apart from its value, so TearDown can tell an empty
        // setting from an absent one.
        m_hadHome = qEnvironmentVariableIsSet("ORVANE_HOME");
        qputenv("ORVANE_HOME", m_home.toUtf8());
    }
    void TearDown() override
    {
        if (m_hadHome)
            qputenv("ORVANE_HOME", m_saved);
        else
            qunsetenv("ORVANE_HOME");
    }

    // Declared first, so it outlives the other members and removes the copied folder when the
    // fixture is destroyed.
    QTemporaryDir m_dir;
    QString m_home;
    QByteArray m_saved;
    bool m_hadHome = false;
};

// Sets or removes environment variables for one scope, restoring them after.
class EnvironmentScope {
public:
    // The old state is remembered before the change, so the destructor can put it back.
    void set(const char* name, const QByteArray& value)
    {
        remember(name);
        qputenv(name, value);
    }
    void remove(const char* name)
    {
        remember(name);
        qunsetenv(name);
    }
    // Each remembered name is either set back to its old value or removed again.
    ~EnvironmentScope()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

private:
    void remember(const char* name)
    {
        // An empty optional records that the variable was unset, as opposed to set to an empty
        // value.
        m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    // Only the name pointers are kept, so names must outlive the scope; string literals do.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

TEST_F(ServiceCliTest, DiagnosticsPrintsTheReportPath)
{
    const CliRun r = runCli({"diagnostics"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString path = r.out.trimmed();
    EXPECT_TRUE(path.endsWith("/DIAGNOSTICS/DIAGNOSE.TXT")) << path.toStdString();
    EXPECT_TRUE(QFileInfo(path).isFile());
}

// Without a display, or with one that cannot be reached, the report says so
// instead of a video mode of zeros, and the command still succeeds quietly.
TEST_F(ServiceCliTest, DiagnosticsWithoutADisplaySaysSo)
{
    struct Case {
        const char* what;
        QByteArray display; // empty: no DISPLAY
    };
    // ":1999" names an X display that the test expects to be unreachable.
    const Case cases[] = {{"no display", {}}, {"unreachable display", ":1999"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnvironmentScope env;
        // Removing both variables leaves DISPLAY as the only way to find a screen.
        env.remove("QT_QPA_PLATFORM");
        env.remove("WAYLAND_DISPLAY");
        if (c.display.isEmpty())
            env.remove("DISPLAY");
        else
            env.set("DISPLAY", c.display);
        const CliRun r = runCli({"diagnostics"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.err, "");
        QFile report(r.out.trimmed());
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        const QByteArray text = report.readAll();
        // The report uses CR LF line endings, and the OV600.INI section follows the video line
        // directly.
        EXPECT_TRUE(text.contains("\r\nVideo Mode: No display found!\r\n\r\n\r\nOV600.INI\r\n")) << text.constData();
        EXPECT_FALSE(text.contains("0 bit, 0 x 0"));
    }
}

TEST_F(ServiceCliTest, BackupWithoutQuestionsThenPrevious)
{
    const CliRun first = runCli({"backup", "--now", "2004-03-05 10:00:00"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    // The backup folder is made next to the home copy, inside the temporary directory.
    const QString backup = m_dir.path() + "/OV2003 BACKUP";
    EXPECT_EQ(first.out, "Data files successfully backed up to your Windows drive.\n" + backup +
                             "\n\nFriday, 05 March 2004 - 10:00:00\n");
    // A second backup moves the first one into Previous, as the dates read from the two DATA.INI
    // files show.
    const CliRun second = runCli({"backup", "--now", "2004-03-06 10:00:00"});
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_EQ(platform::IniFile::load(backup + "/Previous/DATA.INI").readString("Data Backup", "Date:"),
              "Friday, 05 March 2004");
    EXPECT_EQ(platform::IniFile::load(backup + "/DATA.INI").readString("Data Backup", "Date:"),
              "Saturday, 06 March 2004");
}

} // namespace
