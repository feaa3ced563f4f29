#pragma once
// Starting other programs: a program looked up on the PATH and started
// detached with its arguments as a list, never through a shell.

#include <QString>
#include <QStringList>

namespace platform {

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // The full path of `name` found on the PATH; "" when it is not there.
    [[nodiscard]] virtual QString findProgram(const QString& name) const = 0;
    // Starts `program` detached from this one; false when it could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

// The computer's PATH and process table.
class SystemProcessLauncher final : public ProcessLauncher {
public:
    [[nodiscard]] QString findProgram(const QString& name) const override;
    bool startDetached(const QString& program, const QStringList& arguments) override;
};

} // namespace platform
