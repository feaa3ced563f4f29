#pragma once
// The user names and passwords of subscribed addresses. A password is never
// written to the program's files nor shown: an address given as
// http://user:password@host/... is stored as http://host/... with the user
// beside it, and the password goes to the desktop's secret store (or is
// given at each fetch by a command the user names).

#include "events/subscriptions.h"

#include <QString>

namespace platform {
class SecretStore;
}

namespace events {

// An address without its user:password part, and the parts. A file or a
// folder comes back as it is.
struct AddressParts {
    QString address;
    QString user;
    QString password;
    bool hasPassword = false;
};
[[nodiscard]] AddressParts SplitAddressCredentials(const QString& source);

// The source as it may be shown: an address without any user:password part.
[[nodiscard]] QString ShownSource(const QString& source);

// The name a subscription's password is kept under in the secret store.
[[nodiscard]] QString SubscriptionSecretKey(const Subscription& s);

// Moves a password written in `s.source` into `store`: `s.source` loses its
// user:password part and `s.user` takes the user. "" when nothing was to be
// moved or it was moved; else why the password could not be kept (`s` is
// then unchanged).
[[nodiscard]] QString MoveCredentialsToStore(Subscription& s, platform::SecretStore& store);

// The user and password a fetch of `s` sends: none without a user; the
// password from the command, else from the store (asked only when needed,
// through `store`), else the one still written in an old entry's address.
struct FetchCredentials {
    QString user;
    QString password;
    QString error; // why the password could not be had
};
using SecretStoreSource = std::function<platform::SecretStore*()>;
[[nodiscard]] FetchCredentials CredentialsForFetch(const Subscription& s, const SecretStoreSource& store);

// Removes the password of `removed` from `store` unless one of `others`
// is kept under the same name. "" when done, else why not.
[[nodiscard]] QString ForgetCredentials(const Subscription& removed, const std::vector<Subscription>& others,
                                        platform::SecretStore& store);

} // namespace events
