/*
 * Implements the launcher over Qt's process calls: programs are found on the PATH, started
 * detached, or run and waited on to collect their standard output.
 */
#include "platform/process_launcher.h"

#include <QProcess>
#include <QStandardPaths>

namespace platform {

QString SystemProcessLauncher::findProgram(const QString& name) const
{
    return QStandardPaths::findExecutable(name);
}

bool SystemProcessLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

std::optional<QByteArray> SystemProcessLauncher::readOutput(const QString& program, const QStringList& arguments,
                                                            int timeoutMs)
{
    QProcess p;
    p.start(program, arguments);
    // When the program does not end in time (or never started), it is killed and waited on once
    // more, and any output it wrote is dropped.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(timeoutMs);
        return std::nullopt;
    }
    return p.readAllStandardOutput();
}

} // namespace platform
