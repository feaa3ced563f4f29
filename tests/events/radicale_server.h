#pragma once
// A real CalDAV server for the tests: Debian's Radicale, started on
// 127.0.0.1 on a free port with a throw-away configuration, storage folder
// and user list (user "alice", password "secret"). One per test process.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <memory>

#include <csignal>
#include <sys/prctl.h>
#include <sys/types.h>

class RadicaleServer {
public:
    static constexpr const char* kUser = "alice";
    static constexpr const char* kPassword = "Pa55-w0rd-Test";

    // Starts a server on the storage of `shareStorageOf` when given (a
    // second door to the same calendars), else on a storage of its own.
    explicit RadicaleServer(const RadicaleServer* shareStorageOf = nullptr)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("radicale"));
        if (program.isEmpty() || !m_dir.isValid()) {
            m_why = QStringLiteral("radicale is not installed");
            return;
        }
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) {
            m_why = QStringLiteral("no free port on 127.0.0.1");
            return;
        }
        m_port = probe.serverPort();
        probe.close();
        m_storage = shareStorageOf ? shareStorageOf->m_storage : m_dir.filePath(QStringLiteral("storage"));
        QDir().mkpath(m_storage);
        const QString users = m_dir.filePath(QStringLiteral("users"));
        write(users, QStringLiteral("%1:%2\n").arg(QLatin1String(kUser), QLatin1String(kPassword)).toUtf8());
        const QString config = m_dir.filePath(QStringLiteral("config"));
        write(config, QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n"
                                     "[auth]\ntype = htpasswd\nhtpasswd_filename = %2\nhtpasswd_encryption = plain\n"
                                     "delay = 0\n"
                                     "[storage]\nfilesystem_folder = %3\n"
                                     "[rights]\ntype = owner_only\n"
                                     "[logging]\nlevel = warning\n")
                          .arg(m_port)
                          .arg(users, m_storage)
                          .toUtf8());
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        // The server ends with the test process, even one that crashed.
        m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_process->start(program, {QStringLiteral("--config"), config});
        if (!m_process->waitForStarted(5000)) {
            m_why = QStringLiteral("radicale did not start");
            return;
        }
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 15000) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(200)) {
                m_running = true;
                m_pid = m_process->processId();
                return;
            }
            if (m_process->state() == QProcess::NotRunning)
                break;
            QThread::msleep(50);
        }
        m_why = QStringLiteral("radicale did not answer: ") + QString::fromUtf8(m_process->readAll());
    }

    ~RadicaleServer() { stop(); }

    void stop()
    {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
        m_running = false;
    }

    // Kills the server at once; may be called from any thread (stop() then
    // collects it in the thread that started it).
    void killNow() const
    {
        if (m_pid > 0)
            ::kill(static_cast<pid_t>(m_pid), SIGKILL);
    }

    [[nodiscard]] bool running() const { return m_running; }
    [[nodiscard]] const QString& why() const { return m_why; }
    [[nodiscard]] quint16 port() const { return m_port; }
    [[nodiscard]] QUrl url(const QString& path = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }
    // The folder Radicale keeps a collection's items in.
    [[nodiscard]] QString collectionFolder(const QString& path) const
    {
        return m_storage + QStringLiteral("/collection-root") + path;
    }

private:
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }

    QTemporaryDir m_dir;
    QString m_storage;
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    qint64 m_pid = 0;
    bool m_running = false;
    QString m_why;
};
