#pragma once
// A fresh copy of the factory program folder for each test, and the
// arguments that point orvane-cli at it.

#include "platform/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class FactoryHomeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_EQ(platform::copyTreeMissing(QStringLiteral(ORVANE_FACTORY_HOME), m_dir.path()), QString());
    }

    // `args` run on the copy.
    [[nodiscard]] QStringList withHome(QStringList args) const { return QStringList{"--home-dir", m_dir.path()} + args; }
    // `args` run on the copy at the moment `now` ("YYYY-MM-DD hh:mm:ss").
    [[nodiscard]] QStringList at(const QString& now, QStringList args) const
    {
        return QStringList{"--home-dir", m_dir.path(), "--now", now} + args;
    }

    [[nodiscard]] QString path(const QString& name) const { return m_dir.filePath(name); }
    // A file of the copy; empty when it cannot be read.
    [[nodiscard]] QByteArray file(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Writes `bytes` as the file `name` of the copy, making its folder.
    void put(const QString& name, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QTemporaryDir m_dir;
};
