#pragma once
// A fresh program folder for the widget tests: the shipped Data folder and
// the few files of the program folder that the personal pages read.

#include "platform/program_folder.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class HomeFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path() + "/home/";
        const QString factory = QStringLiteral(ORVANE_FACTORY_HOME "/");
        ASSERT_EQ(platform::copyTreeMissing(factory + "Data", m_folder + "Data"), "");
        for (const char* name : {"TIPS.TXT", "news.ini", "OV2002.INI"})
            ASSERT_TRUE(QFile::copy(factory + name, m_folder + name)) << name;
    }
    [[nodiscard]] QString path(const QString& name) const { return platform::resolvePath(m_folder, name); }

    QTemporaryDir m_dir;
    QString m_folder;
};
