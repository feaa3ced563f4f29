#pragma once
// The guard as a lock file and a Unix-domain socket in a per-user folder (the
// session's runtime folder by default): the lock decides who is first, the
// socket carries the "another start" notice to it. The socket is a plain one
// watched by the event loop, so the window needs no network module for it.

#include "platform/instance_guard.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>

class QLockFile;
class QSocketNotifier;

namespace platform {

inline constexpr char kInstanceName[] = "OV2002";

// The folder for the lock and socket: $XDG_RUNTIME_DIR when set, else the
// temporary folder; both named after the user so that users never meet.
[[nodiscard]] QString defaultInstanceFolder();

class LocalInstanceGuard final : public QObject, public InstanceGuard {
    Q_OBJECT
public:
    explicit LocalInstanceGuard(QString folder, QString name = QString::fromLatin1(kInstanceName),
                                QObject* parent = nullptr);
    ~LocalInstanceGuard() override;

    bool claim() override;
    [[nodiscard]] QString socketPath() const;

private:
    struct Caller {
        QSocketNotifier* notifier = nullptr;
        QByteArray message;
    };

    bool listen();
    void acceptConnections();
    void readFrom(int fd);
    void dropCaller(int fd);

    QString m_folder;
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    int m_listenFd = -1;
    QSocketNotifier* m_listenNotifier = nullptr;
    std::map<int, Caller> m_callers;
};

} // namespace platform
