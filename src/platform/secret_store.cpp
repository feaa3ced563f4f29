#include "platform/secret_store.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

#include <qt6keychain/keychain.h>

namespace platform {

namespace {

const QString kService = QStringLiteral("Orvane 2003");

struct JobResult {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString errorString;
    QString text;
};

QString unavailableText(const JobResult& r)
{
    if (!r.finished)
        return QStringLiteral("the desktop's secret store did not answer");
    const QString detail = r.errorString.trimmed();
    return detail.isEmpty() ? QStringLiteral("the desktop's secret store is not available")
                            : QStringLiteral("the desktop's secret store is not available (%1)").arg(detail);
}

// QtKeychain is not made to be used from several threads (its jobs share
// one queue, made in the thread that first uses it): every job of the
// process runs in this one thread, whichever thread asks.
QThread* keychainThread()
{
    static QThread* thread = [] {
        auto* t = new QThread;
        t->setObjectName(QStringLiteral("secret store"));
        t->start();
        // Stopped with the application; the object itself lives on to the end.
        qAddPostRoutine([] {
            keychainThread()->quit();
            keychainThread()->wait();
        });
        return t;
    }();
    return thread;
}

QObject* keychainContext()
{
    static QObject* context = [] {
        auto* o = new QObject;
        o->moveToThread(keychainThread());
        return o;
    }();
    return context;
}

// Runs `work` in the keychain's thread and waits for it.
template <typename Work>
void inKeychainThread(Work work)
{
    QThread* thread = keychainThread();
    if (QThread::currentThread() == thread) {
        work();
        return;
    }
    QMetaObject::invokeMethod(keychainContext(), work, Qt::BlockingQueuedConnection);
}

class KeychainStore final : public SecretStore {
public:
    explicit KeychainStore(int timeoutMs) : m_timeoutMs(timeoutMs) {}

    SecretLookup read(const QString& key) override
    {
        JobResult r;
        inKeychainThread([&] {
            auto* job = new QKeychain::ReadPasswordJob(kService);
            job->setKey(key);
            r = run(job, [](QKeychain::Job* j, JobResult& out) {
                out.text = static_cast<QKeychain::ReadPasswordJob*>(j)->textData();
            });
        });
        SecretLookup out;
        if (r.finished && r.error == QKeychain::NoError) {
            out.outcome = SecretLookup::Outcome::Found;
            out.secret = r.text;
        } else if (r.finished && r.error == QKeychain::EntryNotFound) {
            out.outcome = SecretLookup::Outcome::Missing;
        } else {
            out.error = unavailableText(r);
        }
        return out;
    }

    QString write(const QString& key, const QString& secret) override
    {
        JobResult r;
        inKeychainThread([&] {
            auto* job = new QKeychain::WritePasswordJob(kService);
            job->setKey(key);
            job->setTextData(secret);
            r = run(job, {});
        });
        if (r.finished && r.error == QKeychain::NoError)
            return {};
        if (r.finished && (r.error == QKeychain::AccessDenied || r.error == QKeychain::AccessDeniedByUser))
            return QStringLiteral("the desktop's secret store refused to keep the password");
        return unavailableText(r);
    }

    QString remove(const QString& key) override
    {
        JobResult r;
        inKeychainThread([&] {
            auto* job = new QKeychain::DeletePasswordJob(kService);
            job->setKey(key);
            r = run(job, {});
        });
        if (r.finished && (r.error == QKeychain::NoError || r.error == QKeychain::EntryNotFound))
            return {};
        return unavailableText(r);
    }

private:
    using Take = std::function<void(QKeychain::Job*, JobResult&)>;

    // Starts the job and runs this thread's events until it ends or the time
    // is up. A job still running then deletes itself when it ends.
    JobResult run(QKeychain::Job* job, const Take& take) const
    {
        auto result = std::make_shared<JobResult>();
        job->setAutoDelete(true);
        job->setInsecureFallback(false); // never a file of passwords beside the program's own
        QEventLoop loop;
        QPointer<QEventLoop> waiting(&loop);
        QObject::connect(job, &QKeychain::Job::finished, job, [result, take, waiting](QKeychain::Job* j) {
            result->finished = true;
            result->error = j->error();
            result->errorString = j->errorString();
            if (take && j->error() == QKeychain::NoError)
                take(j, *result);
            if (waiting)
                waiting->quit();
        });
        QTimer::singleShot(m_timeoutMs, &loop, &QEventLoop::quit);
        job->start();
        if (!result->finished)
            loop.exec();
        return *result;
    }

    int m_timeoutMs;
};

} // namespace

std::unique_ptr<SecretStore> DesktopSecretStore(int timeoutMs)
{
    return std::make_unique<KeychainStore>(timeoutMs);
}

CommandSecret RunPasswordCommand(const QString& command, int timeoutMs)
{
    CommandSecret out;
    if (command.trimmed().isEmpty()) {
        out.error = QStringLiteral("the password command is empty");
        return out;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    if (!process.waitForStarted(timeoutMs)) {
        out.error = QStringLiteral("the password command could not be started");
        return out;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        out.error = QStringLiteral("the password command did not end within %1 seconds").arg(timeoutMs / 1000);
        return out;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        out.error = QStringLiteral("the password command failed (exit code %1)").arg(process.exitCode());
        return out;
    }
    QByteArray text = process.readAllStandardOutput();
    if (const qsizetype eol = text.indexOf('\n'); eol >= 0)
        text.truncate(eol);
    if (text.endsWith('\r'))
        text.chop(1);
    if (text.isEmpty()) {
        out.error = QStringLiteral("the password command wrote no password");
        return out;
    }
    out.ok = true;
    out.secret = QString::fromUtf8(text);
    return out;
}

} // namespace platform
