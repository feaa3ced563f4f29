// Two orvane-cli processes changing the same data file at the same moment:
// each change is made on what the other one saved, so neither is lost.
#include "cli_runner.h"
#include "factory_home.h"

#include "platform/program_folder.h"

#include <QFile>
#include <QJsonArray>
#include <QMap>
#include <QTemporaryDir>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kRounds = 50;

class ConcurrentWriters : public FactoryHomeTest {
protected:
    QStringList withHome(QStringList args) const { return at("2026-03-01 10:00:00", args); }
};

// Starts both commands at once and waits for both; each must succeed.
void runTogether(const QStringList& first, const QStringList& second)
{
    QProcess a;
    QProcess b;
    for (QProcess* p : {&a, &b}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("ORVANE_NOW");
        p->setProcessEnvironment(env);
    }
    a.start(QStringLiteral(ORVANE_CLI_PATH), first);
    b.start(QStringLiteral(ORVANE_CLI_PATH), second);
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
}

TEST_F(ConcurrentWriters, EveryChangeOfTwoWritersIsKept)
{
    struct Kind {
        const char* what;
        std::function<QStringList(int round, int writer)> command;
        std::function<bool(int round, int writer)> kept; // the writer's change is on disk afterwards
    };
    const auto eventName = [](int round, int writer) { return QStringLiteral("Round %1 writer %2").arg(round).arg(writer); };
    const auto diaryDay = [](int round, int writer) {
        return QStringLiteral("2010-%1-%2").arg(1 + round % 12, 2, 10, QLatin1Char('0')).arg(1 + round / 12 * 2 + writer, 2, 10, QLatin1Char('0'));
    };
    const std::vector<Kind> kinds = {
        {"event-add",
         [&](int round, int writer) {
             return withHome({"event-add", "--name", eventName(round, writer), "--day", "3", "--month", "5"});
         },
         [&](int round, int writer) { return file("Data/Scheme301.TXT").contains(eventName(round, writer).toUtf8()); }},
        {"contact-add",
         [&](int round, int writer) {
             return withHome({"contact-add", "--surname", eventName(round, writer), "--first-name", "Ann"});
         },
         [&](int round, int writer) { return file("Data/CONTACTS.TXT").contains(eventName(round, writer).toUtf8()); }},
        {"quote-add",
         [&](int round, int writer) { return withHome({"quote-add", "--text", eventName(round, writer)}); },
         [&](int round, int writer) { return file("Data/QUOTES.DAT").contains(eventName(round, writer).toUtf8()); }},
        {"diary",
         [&](int round, int writer) { return withHome({"diary", diaryDay(round, writer), "--set", eventName(round, writer)}); },
         [&](int round, int writer) {
             const QJsonObject o = runCliJson(withHome({"diary", diaryDay(round, writer)}));
             return o["days"].toArray().at(0).toObject()["note"].toString() == eventName(round, writer);
         }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        int lost = 0;
        for (int round = 0; round < kRounds; ++round) {
            runTogether(kind.command(round, 0), kind.command(round, 1));
            for (int writer = 0; writer < 2; ++writer)
                lost += kind.kept(round, writer) ? 0 : 1;
        }
        EXPECT_EQ(lost, 0);
    }
}

TEST_F(ConcurrentWriters, TwoNewSchemesAtOnceMakeTwoSchemes)
{
    // The shipped folder has six schemes: each round starts from them again.
    const QByteArray ov600 = file("OV600.INI");
    const QByteArray schemes = file("Data/SCHEMES.INI");
    ASSERT_TRUE(schemes.contains("Scheme Count: =6"));
    int lost = 0;
    for (int round = 0; round < kRounds; ++round) {
        put("OV600.INI", ov600);
        put("Data/SCHEMES.INI", schemes);
        const QString first = QStringLiteral("First %1").arg(round);
        const QString second = QStringLiteral("Second %1").arg(round);
        runTogether(withHome({"scheme-new", first}), withHome({"scheme-new", second}));
        for (const char* name : {"OV600.INI", "Data/SCHEMES.INI"}) {
            const QByteArray now = file(QString::fromLatin1(name));
            lost += (now.contains(first.toUtf8()) ? 0 : 1) + (now.contains(second.toUtf8()) ? 0 : 1);
            EXPECT_TRUE(now.contains("Scheme Count: =8")) << name;
        }
        EXPECT_TRUE(QFile::exists(m_dir.filePath("Data/Scheme307.TXT")));
        EXPECT_TRUE(QFile::exists(m_dir.filePath("Data/Scheme308.TXT")));
    }
    EXPECT_EQ(lost, 0);
}

} // namespace

namespace {

// The slot (line 15 of a record) of each city of a memorised-locations file.
QMap<QString, QString> slotsByCity(const QByteArray& bytes)
{
    const QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    QMap<QString, QString> byCity;
    for (qsizetype first = 2; first + 14 < lines.size(); first += 16)
        byCity.insert(lines.at(first), lines.at(first + 14));
    return byCity;
}

TEST_F(ConcurrentWriters, TwoHomeChangesAtOnceAreBothMade)
{
    // Cairo and Tokyo (memorised places 0 and 7) are each made the home at
    // once. Made one after the other, both leave their mark: the home is one
    // of them and the other, home for a moment, no longer holds its own slot.
    const QString memorisedName = QStringLiteral("Data/Memorised Locations.TXT");
    const QByteArray memorised = file(memorisedName);
    const QByteArray schemes = file("Data/SCHEMES.INI");
    const QMap<QString, QString> original = slotsByCity(memorised);
    ASSERT_EQ(original.value("London"), "8");
    const QStringList cities{"Cairo", "Tokyo"};
    int lost = 0;
    for (int round = 0; round < kRounds; ++round) {
        put(memorisedName, memorised);
        put("Data/SCHEMES.INI", schemes);
        runTogether(withHome({"home-set", "10", "0"}), withHome({"home-set", "10", "7"}));
        const QMap<QString, QString> now = slotsByCity(file(memorisedName));
        for (const QString& city : cities)
            lost += now.value(city) == "8" || now.value(city) != original.value(city) ? 0 : 1;
        // The home key names the home's position in the list.
        const QStringList order = now.keys();
        qsizetype home = -1;
        for (qsizetype i = 0; i < order.size(); ++i)
            if (now.value(order.at(i)) == "8")
                home = i;
        EXPECT_TRUE(file("Data/SCHEMES.INI").contains("Mem Location: =" + QByteArray::number(home + 1)));
    }
    EXPECT_EQ(lost, 0);
}

} // namespace
