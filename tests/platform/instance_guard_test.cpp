// One copy per user: the second claim on a folder fails and notifies the
// first; a lock left by a copy that is gone does not block a new start.

#include "platform/local_instance_guard.h"
#include "platform/qt_sound_player.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

void waitFor(const std::function<bool()>& done, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

TEST(InstanceGuard, SecondClaimFailsAndNotifiesTheFirst)
{
    QTemporaryDir dir;
    platform::LocalInstanceGuard first(dir.path());
    int notices = 0;
    first.onAnotherStart = [&] { ++notices; };
    ASSERT_TRUE(first.claim());
    EXPECT_TRUE(QFile::exists(first.socketPath()));

    platform::LocalInstanceGuard second(dir.path());
    EXPECT_FALSE(second.claim());
    waitFor([&] { return notices == 1; });
    EXPECT_EQ(notices, 1);

    platform::LocalInstanceGuard third(dir.path());
    EXPECT_FALSE(third.claim());
    waitFor([&] { return notices == 2; });
    EXPECT_EQ(notices, 2);
}

// The later copy passes on its launcher's activation token; a token that is
// not a short line of printable characters is not passed on.
TEST(InstanceGuard, TheLaterCopysActivationTokenReachesTheFirst)
{
    const struct {
        QByteArray environment;
        std::string received;
    } cases[] = {
        {"kwin-1234_abc", "kwin-1234_abc"},
        {"", ""},
        {"two words", ""},
        {QByteArray(300, 'x'), ""},
    };
    const QByteArray saved = qgetenv("XDG_ACTIVATION_TOKEN");
    QTemporaryDir dir;
    platform::LocalInstanceGuard first(dir.path());
    int notices = 0;
    first.onAnotherStart = [&] { ++notices; };
    ASSERT_TRUE(first.claim());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment.toStdString());
        first.anotherStartToken = "left from before";
        qputenv("XDG_ACTIVATION_TOKEN", c.environment);
        const int before = notices;
        platform::LocalInstanceGuard later(dir.path());
        EXPECT_FALSE(later.claim());
        waitFor([&] { return notices == before + 1; });
        EXPECT_EQ(notices, before + 1);
        EXPECT_EQ(first.anotherStartToken, c.received);
    }
    if (saved.isEmpty())
        qunsetenv("XDG_ACTIVATION_TOKEN");
    else
        qputenv("XDG_ACTIVATION_TOKEN", saved);
}

TEST(InstanceGuard, FreedWhenTheFirstCopyEnds)
{
    QTemporaryDir dir;
    {
        platform::LocalInstanceGuard first(dir.path());
        ASSERT_TRUE(first.claim());
    }
    platform::LocalInstanceGuard next(dir.path());
    EXPECT_TRUE(next.claim());
}

// A copy that crashed leaves its socket file behind with nobody listening:
// the next start takes it over and is notified through it.
TEST(InstanceGuard, AStaleSocketIsTakenOver)
{
    QTemporaryDir dir;
    platform::LocalInstanceGuard first(dir.path());
    {
        const QByteArray path = QFile::encodeName(first.socketPath());
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(static_cast<size_t>(path.size()), sizeof address.sun_path);
        memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        close(fd);
    }
    ASSERT_TRUE(QFile::exists(first.socketPath()));
    int notices = 0;
    first.onAnotherStart = [&] { ++notices; };
    ASSERT_TRUE(first.claim());
    platform::LocalInstanceGuard second(dir.path());
    EXPECT_FALSE(second.claim());
    waitFor([&] { return notices == 1; });
    EXPECT_EQ(notices, 1);
}

TEST(InstanceGuard, OtherNamesAndFoldersDoNotMeet)
{
    QTemporaryDir a;
    QTemporaryDir b;
    platform::LocalInstanceGuard first(a.path());
    ASSERT_TRUE(first.claim());
    platform::LocalInstanceGuard elsewhere(b.path());
    EXPECT_TRUE(elsewhere.claim());
    platform::LocalInstanceGuard otherName(a.path(), "OV2003");
    EXPECT_TRUE(otherName.claim());
}

TEST(SoundPlayer, MissingFilesPlayNothingAndReturn)
{
    platform::QtSoundPlayer player;
    player.play(QStringLiteral("/nonexistent/Sounds/DRUM.WAV"));
    player.play(QString());
    EXPECT_FALSE(player.moduleLoaded()); // nothing to play: the module stays out
}

// The first real sound loads the sound module beside the program and plays
// through it (silently on a computer without sound).
TEST(SoundPlayer, TheFirstSoundLoadsTheSoundModule)
{
    QTemporaryDir dir;
    QFile wav(dir.filePath(QStringLiteral("TICK.WAV")));
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    const auto le = [](quint32 v, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out.append(static_cast<char>((v >> (8 * i)) & 0xff));
        return out;
    };
    const QByteArray samples(800, '\x80'); // 0.1 s of 8-bit silence at 8 kHz
    wav.write("RIFF" + le(36 + samples.size(), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) +
              le(8000, 4) + le(1, 2) + le(8, 2) + "data" + le(samples.size(), 4) + samples);
    wav.close();
    platform::QtSoundPlayer player;
    player.play(wav.fileName());
    EXPECT_TRUE(player.moduleLoaded());
    player.play(wav.fileName()); // a second sound replaces the first

    // The effect decodes in Qt's loader thread; let it finish before the
    // process ends, or the half-loaded sample is still held when it exits.
    QObject* effect = nullptr;
    for (QObject* child : QCoreApplication::instance()->children())
        if (child->inherits("QSoundEffect"))
            effect = child;
    ASSERT_NE(effect, nullptr);
    constexpr int loading = 1; // QSoundEffect::Loading
    waitFor([&] { return effect->property("status").toInt() != loading; });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
