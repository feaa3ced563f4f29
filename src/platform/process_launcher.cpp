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

} // namespace platform
