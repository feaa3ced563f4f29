#pragma once
// Starting other programs: a program looked up on the PATH and started
// detached, or run to read what it writes, with its arguments as a list,
// never through a shell.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // The full path of `name` found on the PATH; "" when it is not there.
    [[nodiscard]] virtual QString findProgram(const QString& name) const = 0;
    // Starts `program` detached from this one; false when it could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    // Runs `program` and waits up to `timeoutMs` for it to end; what it wrote
    // to its standard output, or nullopt when it did not start or did not
    // end in time (it is then stopped).
    [[nodiscard]] virtual std::optional<QByteArray> readOutput(const QString& program, const QStringList& arguments,
                                                               int timeoutMs) = 0;
};

// The computer's PATH and process table.
class SystemProcessLauncher final : public ProcessLauncher {
public:
    [[nodiscard]] QString findProgram(const QString& name) const override;
    bool startDetached(const QString& program, const QStringList& arguments) override;
    [[nodiscard]] std::optional<QByteArray> readOutput(const QString& program, const QStringList& arguments,
                                                       int timeoutMs) override;
};

} // namespace platform
