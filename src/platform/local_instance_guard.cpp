#include "platform/local_instance_guard.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr int kConnectTimeoutMs = 1000;
constexpr int kBacklog = 8;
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

// The socket's address, or false when the path does not fit in one.
bool addressOf(const QString& path, sockaddr_un& address)
{
    const QByteArray native = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (native.isEmpty() || static_cast<size_t>(native.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
    return true;
}

// Writes all of data to a socket, waiting at most the connect timeout for room.
bool writeAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd, data.constData() + done, static_cast<size_t>(data.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, kConnectTimeoutMs) > 0)
                continue;
        }
        return false;
    }
    return true;
}

// Tells the copy listening at path that another start happened.
void notifyFirst(const QString& path)
{
    sockaddr_un address{};
    if (!addressOf(path, address))
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    int r = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (r < 0 && (errno == EAGAIN || errno == EINPROGRESS)) {
        // The first copy's queue of callers is full: wait a moment for room.
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        r = (::poll(&p, 1, kConnectTimeoutMs) > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
             error == 0)
                ? 0
                : -1;
    }
    if (r == 0) {
        QByteArray message;
        const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
        if (!token.isEmpty() && token.size() <= kLongestToken && !token.contains('\n'))
            message += kTokenLine + token + '\n';
        message += kNotice;
        (void)writeAll(fd, message);
    }
    ::close(fd);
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
    for (auto& [fd, caller] : m_callers) {
        delete caller.notifier;
        ::close(fd);
    }
    m_callers.clear();
    if (m_listenFd >= 0) {
        delete m_listenNotifier;
        ::close(m_listenFd);
        // The socket file goes with the copy that made it; the lock is still
        // held here, so no later copy has made its own yet.
        ::unlink(QFile::encodeName(socketPath()).constData());
    }
}

QString LocalInstanceGuard::socketPath() const
{
    return m_folder + QLatin1Char('/') + m_name + QStringLiteral(".socket");
}

bool LocalInstanceGuard::claim()
{
    if (m_lock)
        return true;
    QDir().mkpath(m_folder);
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    auto lock = std::make_unique<QLockFile>(m_folder + QLatin1Char('/') + m_name + QStringLiteral(".lock"));
    lock->setStaleLockTime(0); // stale only when its process is gone
    if (!lock->tryLock(0)) {
        notifyFirst(socketPath());
        return false;
    }
    m_lock = std::move(lock);
    // Without a socket the guard still holds: later copies refuse to start,
    // they only cannot notify this one.
    (void)listen();
    return true;
}

bool LocalInstanceGuard::listen()
{
    sockaddr_un address{};
    if (!addressOf(socketPath(), address))
        return false;
    // A socket file left behind by a copy that crashed: the lock says it is gone.
    ::unlink(address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // Only this user may connect (the folder is the user's own as well).
    const mode_t previous = ::umask(0077);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(previous);
    if (!bound || ::listen(fd, kBacklog) != 0) {
        ::close(fd);
        return false;
    }
    m_listenFd = fd;
    m_listenNotifier = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, this);
    connect(m_listenNotifier, &QSocketNotifier::activated, this, &LocalInstanceGuard::acceptConnections);
    return true;
}

void LocalInstanceGuard::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // EAGAIN: none waiting any more
        }
        auto* notifier = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, this);
        m_callers[fd].notifier = notifier;
        connect(notifier, &QSocketNotifier::activated, this, [this, fd] { readFrom(fd); });
        readFrom(fd);
    }
}

void LocalInstanceGuard::readFrom(int fd)
{
    const auto found = m_callers.find(fd);
    if (found == m_callers.end())
        return;
    // The message may come in pieces: it is gathered until its notice.
    char buffer[512];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return; // the rest comes later
        if (n <= 0) {
            dropCaller(fd); // the caller hung up, or the socket failed
            return;
        }
        QByteArray& message = found->second.message;
        message.append(buffer, n);
        if (message.size() > kLongestToken + 64)
            message = message.right(kNotice.size());
        if (message.contains(kNotice)) {
            anotherStartToken = tokenOf(message);
            dropCaller(fd);
            if (onAnotherStart)
                onAnotherStart();
            return;
        }
    }
}

void LocalInstanceGuard::dropCaller(int fd)
{
    const auto found = m_callers.find(fd);
    if (found == m_callers.end())
        return;
    found->second.notifier->setEnabled(false);
    found->second.notifier->deleteLater();
    m_callers.erase(found);
    ::close(fd);
}

} // namespace platform
