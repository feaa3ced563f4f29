#pragma once
// Fakes of the desktop services for tests: they record what was asked and
// answer with the figures the test gives, never touching the real desktop.

#include "platform/desktop.h"
#include "platform/desktop_session.h"
#include "platform/network_state.h"
#include "platform/notifications.h"
#include "platform/process_launcher.h"
#include "platform/system_probes.h"
#include "platform/url_opener.h"

#include <QList>
#include <QMap>
#include <QUrl>

#include <utility>
#include <vector>

namespace platform {

class FakeProcessLauncher final : public ProcessLauncher {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };
    // name -> path of the programs "installed".
    QMap<QString, QString> installed;
    // Returned by every startDetached; the start is recorded whether it succeeds or not.
    bool startSucceeds = true;
    std::vector<Start> started;
    // program -> what it writes when run; a program not here does not start.
    QMap<QString, QByteArray> outputs;
    // Every readOutput call in order, recorded before the lookup, so a program that "does not
    // start" still appears here.
    std::vector<Start> ran;

    // A name not in `installed` gives an empty path.
    [[nodiscard]] QString findProgram(const QString& name) const override { return installed.value(name); }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        started.push_back({program, arguments});
        return startSucceeds;
    }
    [[nodiscard]] std::optional<QByteArray> readOutput(const QString& program, const QStringList& arguments,
                                                       int /*timeoutMs*/) override
    {
        ran.push_back({program, arguments});
        // Presence decides, not content: a program mapped to an empty byte array starts and writes
        // nothing.
        if (!outputs.contains(program))
            return std::nullopt;
        return outputs.value(program);
    }
};

class FakeUrlOpener final : public UrlOpener {
public:
    bool succeeds = true;
    QList<QUrl> opened;   // addresses that passed the check
    QStringList files;    // local files
    QStringList log;      // both in order, a file as its file: address

    // Whatever `succeeds` holds, the call is recorded first, so a failed open still shows in
    // `files` and `log`.
    bool openFile(const QString& path) override
    {
        files.append(path);
        log.append(QUrl::fromLocalFile(path).toString());
        return succeeds;
    }

protected:
    bool openAddress(const QUrl& url) override
    {
        opened.append(url);
        log.append(url.toString());
        return succeeds;
    }
};

class FakeScreenSaver final : public ScreenSaver {
public:
    bool answer = true;
    // Each requested state in order; `answer` is returned for inhibit and activate alike.
    std::vector<bool> inhibitCalls;
    int activations = 0;
    bool setInhibited(bool inhibited) override
    {
        inhibitCalls.push_back(inhibited);
        return answer;
    }
    bool activate() override
    {
        ++activations;
        return answer;
    }
};

class FakePower final : public Power {
public:
    bool answer = true;
    std::vector<PowerAction> requests;
    bool request(PowerAction action) override
    {
        requests.push_back(action);
        return answer;
    }
};

class FakeDesktopIcons final : public DesktopIcons {
public:
    // The argument of each setHidden call in order.
    std::vector<bool> calls;
    void setHidden(bool hidden) override { calls.push_back(hidden); }
};

class FakeSystemProbes final : public SystemProbes {
public:
    std::optional<std::uint64_t> uptime;
    std::optional<std::uint64_t> freeMemory;
    QStringList drives;
    std::vector<Volume> volumes;
    QString removable;       // the removable volume's root; "": none
    // Mutable so the const localVolumes() can count its calls.
    mutable int volumeReads = 0; // calls of localVolumes()
    [[nodiscard]] std::optional<std::uint64_t> uptimeMilliseconds() const override { return uptime; }
    [[nodiscard]] std::optional<std::uint64_t> freeMemoryBytes() const override { return freeMemory; }
    [[nodiscard]] QStringList opticalDrives() const override { return drives; }
    [[nodiscard]] std::vector<Volume> localVolumes() const override
    {
        ++volumeReads;
        return volumes;
    }
    [[nodiscard]] QString removableVolume() const override { return removable; }
};

class FakeNetworkState final : public NetworkState {
public:
    bool online = true;
    [[nodiscard]] bool up() const override { return online; }
};

class FakeNotifications final : public Notifications {
public:
    bool serviceAnswers = true;
    std::vector<Notice> shown;
    // Ids are positions in `shown` counted from 1: two shows return 1 and 2. When the service does
    // not answer, 0 is returned and nothing is recorded.
    unsigned show(const Notice& notice) override
    {
        if (!serviceAnswers)
            return 0;
        shown.push_back(notice);
        return unsigned(shown.size());
    }
    std::vector<unsigned> closed;
    // Any id is recorded, including 0 or one never shown.
    void close(unsigned id) override { closed.push_back(id); }
};

// One of each fake, and the Desktop over them.
struct FakeDesktop {
    FakeProcessLauncher processes;
    FakeUrlOpener urls;
    FakeScreenSaver screenSaver;
    FakePower power;
    FakeDesktopIcons icons;
    FakeSystemProbes probes;
    FakeNetworkState network;
    FakeNotifications notifications;

    // Each call builds a Desktop over these same members, so what they record adds up across
    // calls.
    [[nodiscard]] Desktop desktop()
    {
        return {processes, urls, screenSaver, power, icons, probes, network, notifications};
    }
};

} // namespace platform
