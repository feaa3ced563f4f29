#pragma once
// Secrets (passwords of calendar servers) kept out of the program's files:
// in the desktop's secret store (the Secret Service over D-Bus, as the
// desktop's keyring offers it), or given at each use by a command the user
// names (its output is the password; nothing is stored).

#include <QString>

#include <memory>

namespace platform {

struct SecretLookup {
    enum class Outcome { Found, Missing, Unavailable };
    Outcome outcome = Outcome::Unavailable;
    QString secret;  // Found only
    QString error;   // Unavailable: why, one sentence
};

class SecretStore {
public:
    virtual ~SecretStore() = default;
    [[nodiscard]] virtual SecretLookup read(const QString& key) = 0;
    // "" when the secret was kept, else why not.
    [[nodiscard]] virtual QString write(const QString& key, const QString& secret) = 0;
    // "" when the secret is gone (or was never there), else why not.
    [[nodiscard]] virtual QString remove(const QString& key) = 0;
};

// The desktop's secret store, under the program's own service name. Each
// call waits until the store answers, at most `timeoutMs`; a store that
// cannot be reached is Unavailable with the reason. Needs a Qt application
// object; any thread may call (the store's work is done in a thread of its
// own, the calling thread waits).
[[nodiscard]] std::unique_ptr<SecretStore> DesktopSecretStore(int timeoutMs = 60000);

// Runs `command` through the shell and takes the first line of what it
// writes as the password. Fails (with why) when it does not start, exits
// with an error, writes nothing or runs longer than `timeoutMs`.
struct CommandSecret {
    bool ok = false;
    QString secret;
    QString error;
};
[[nodiscard]] CommandSecret RunPasswordCommand(const QString& command, int timeoutMs = 30000);

} // namespace platform
