// orvane-cli diagnostics and backup on a copy of the shipped program folder;
// ORVANE_HOME points at the copy so the backup folder lies beside it.

#include "cli_runner.h"

#include "platform/ini_file.h"
#include "platform/program_folder.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class ServiceCliTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_home = m_dir.path() + "/home";
        ASSERT_EQ(platform::copyTreeMissing(ORVANE_FACTORY_HOME, m_home), "");
        m_saved = qgetenv("ORVANE_HOME");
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

    QTemporaryDir m_dir;
    QString m_home;
    QByteArray m_saved;
    bool m_hadHome = false;
};

TEST_F(ServiceCliTest, DiagnosticsPrintsTheReportPath)
{
    const CliRun r = runCli({"diagnostics"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString path = r.out.trimmed();
    EXPECT_TRUE(path.endsWith("/DIAGNOSTICS/DIAGNOSE.TXT")) << path.toStdString();
    EXPECT_TRUE(QFileInfo(path).isFile());
}

TEST_F(ServiceCliTest, BackupWithoutQuestionsThenPrevious)
{
    const CliRun first = runCli({"backup", "--now", "2004-03-05 10:00:00"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    const QString backup = m_dir.path() + "/OV2003 BACKUP";
    EXPECT_EQ(first.out, "Data files successfully backed up to your Windows drive.\n" + backup +
                             "\n\nFriday, 05 March 2004 - 10:00:00\n");
    const CliRun second = runCli({"backup", "--now", "2004-03-06 10:00:00"});
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_EQ(platform::IniFile::load(backup + "/Previous/DATA.INI").readString("Data Backup", "Date:"),
              "Friday, 05 March 2004");
    EXPECT_EQ(platform::IniFile::load(backup + "/DATA.INI").readString("Data Backup", "Date:"),
              "Saturday, 06 March 2004");
}

} // namespace
