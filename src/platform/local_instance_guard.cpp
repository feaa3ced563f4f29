#include "platform/local_instance_guard.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <unistd.h>

namespace platform {

namespace {
constexpr int kConnectTimeoutMs = 1000;
const QByteArray kNotice = QByteArrayLiteral("start\n");
// Before the notice, the later copy passes on the activation token its
// launcher gave it (Wayland's xdg-activation), so that the first copy's
// window may take the focus: "token TOKEN\n".
const QByteArray kTokenLine = QByteArrayLiteral("token ");
constexpr qsizetype kLongestToken = 256;

// The token of an "another start" message, or nothing when it has none or
// one that is not a short run of printable characters.
std::string tokenOf(const QByteArray& message)
{
    const qsizetype start = message.indexOf(kTokenLine);
    if (start != 0)
        return {};
    const qsizetype end = message.indexOf('\n');
    const QByteArray token = message.mid(kTokenLine.size(), end - kTokenLine.size());
    if (token.isEmpty() || token.size() > kLongestToken)
        return {};
    for (const char c : token)
        if (c < 0x21 || c > 0x7e)
            return {};
    return token.toStdString();
}
} // namespace

QString defaultInstanceFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime;
    return QDir::tempPath() + QStringLiteral("/orvane-") + QString::number(::getuid());
}

LocalInstanceGuard::LocalInstanceGuard(QString folder, QString name, QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_name(std::move(name))
{
}

LocalInstanceGuard::~LocalInstanceGuard()
{
    if (m_server)
        m_server->close();
}

QString LocalInstanceGuard::socketPath() const
{
    return m_folder + QLatin1Char('/') + m_name + QStringLiteral(".socket");
}

bool LocalInstanceGuard::claim()
{
    if (m_server)
        return true;
    QDir().mkpath(m_folder);
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    auto lock = std::make_unique<QLockFile>(m_folder + QLatin1Char('/') + m_name + QStringLiteral(".lock"));
    lock->setStaleLockTime(0); // stale only when its process is gone
    if (!lock->tryLock(0)) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(kConnectTimeoutMs)) {
            const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
            if (!token.isEmpty() && token.size() <= kLongestToken && !token.contains('\n'))
                socket.write(kTokenLine + token + '\n');
            socket.write(kNotice);
            socket.waitForBytesWritten(kConnectTimeoutMs);
            socket.disconnectFromServer();
        }
        return false;
    }
    m_lock = std::move(lock);
    QLocalServer::removeServer(socketPath()); // left behind by a copy that crashed
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &LocalInstanceGuard::acceptConnection);
    // Without a socket the guard still holds: later copies refuse to start,
    // they only cannot notify this one.
    (void)m_server->listen(socketPath());
    return true;
}

void LocalInstanceGuard::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The message may come in pieces: it is gathered until its notice.
        auto readNotice = [this, socket] {
            QByteArray message = socket->property("message").toByteArray() + socket->readAll();
            if (message.size() > kLongestToken + 64)
                message = message.right(kNotice.size());
            if (!message.contains(kNotice)) {
                socket->setProperty("message", message);
                return;
            }
            socket->setProperty("message", QByteArray());
            anotherStartToken = tokenOf(message);
            if (onAnotherStart)
                onAnotherStart();
        };
        connect(socket, &QLocalSocket::readyRead, this, readNotice);
        if (socket->bytesAvailable() > 0)
            readNotice();
    }
}

} // namespace platform
