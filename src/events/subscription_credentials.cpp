// Passwords of subscribed addresses: split from the address, kept in the
// secret store, and fetched back for each refresh.

#include "events/subscription_credentials.h"

#include "platform/secret_store.h"

#include <QUrl>

namespace events {

AddressParts SplitAddressCredentials(const QString& source)
{
    AddressParts out;
    out.address = source.trimmed();
    const QString lower = out.address.toLower();
    if (!lower.startsWith(QLatin1String("http://")) && !lower.startsWith(QLatin1String("https://")) &&
        !lower.startsWith(QLatin1String("webcal://")))
        return out;
    // The user:password part lies between "//" and the first "@" before the
    // path; read by hand so that an address QUrl finds faulty is split too.
    const qsizetype authority = out.address.indexOf(QLatin1String("//")) + 2;
    qsizetype pathStart = out.address.size();
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')})
        if (const qsizetype at = out.address.indexOf(c, authority); at >= 0)
            pathStart = std::min(pathStart, at);
    const qsizetype at = out.address.lastIndexOf(QLatin1Char('@'), pathStart - 1);
    if (at < authority)
        return out;
    const QString info = out.address.mid(authority, at - authority);
    const qsizetype colon = info.indexOf(QLatin1Char(':'));
    out.user = QUrl::fromPercentEncoding((colon < 0 ? info : info.left(colon)).toUtf8());
    if (colon >= 0) {
        out.password = QUrl::fromPercentEncoding(info.mid(colon + 1).toUtf8());
        out.hasPassword = true;
    }
    out.address = out.address.left(authority) + out.address.mid(at + 1);
    return out;
}

QString ShownSource(const QString& source)
{
    return SplitAddressCredentials(source).address;
}

QString SubscriptionSecretKey(const Subscription& s)
{
    return QStringLiteral("calendar %1 %2").arg(s.user, FetchAddress(ShownSource(s.source)));
}

QString MoveCredentialsToStore(Subscription& s, platform::SecretStore& store)
{
    const AddressParts parts = SplitAddressCredentials(s.source);
    if (parts.user.isEmpty() && !parts.hasPassword)
        return {};
    Subscription moved = s;
    moved.source = parts.address;
    moved.user = parts.user;
    if (parts.hasPassword) {
        if (const QString error = store.write(SubscriptionSecretKey(moved), parts.password); !error.isEmpty())
            return error;
    }
    s = moved;
    return {};
}

FetchCredentials CredentialsForFetch(const Subscription& s, const SecretStoreSource& store)
{
    FetchCredentials out;
    const AddressParts parts = SplitAddressCredentials(s.source);
    if (parts.hasPassword) {
        // An entry written before passwords were kept apart.
        out.user = parts.user;
        out.password = parts.password;
        return out;
    }
    out.user = s.user.isEmpty() ? parts.user : s.user;
    if (!s.passwordCommand.isEmpty()) {
        const platform::CommandSecret secret = platform::RunPasswordCommand(s.passwordCommand);
        if (!secret.ok)
            out.error = secret.error;
        out.password = secret.secret;
        return out;
    }
    if (s.user.isEmpty())
        return out;
    platform::SecretStore* secrets = store ? store() : nullptr;
    if (!secrets) {
        out.error = QStringLiteral("the desktop's secret store is not available");
        return out;
    }
    const platform::SecretLookup found = secrets->read(SubscriptionSecretKey(s));
    switch (found.outcome) {
    case platform::SecretLookup::Outcome::Found:
        out.password = found.secret;
        break;
    case platform::SecretLookup::Outcome::Missing:
        // Sent without a password: a server that needs one says so.
        break;
    case platform::SecretLookup::Outcome::Unavailable:
        out.error = QStringLiteral("the password could not be read: %1").arg(found.error);
        break;
    }
    return out;
}

QString ForgetCredentials(const Subscription& removed, const std::vector<Subscription>& others,
                          platform::SecretStore& store)
{
    if (removed.user.isEmpty() || !removed.passwordCommand.isEmpty())
        return {};
    const QString key = SubscriptionSecretKey(removed);
    for (const Subscription& o : others)
        if (!o.user.isEmpty() && o.passwordCommand.isEmpty() && SubscriptionSecretKey(o) == key)
            return {};
    return store.remove(key);
}

} // namespace events
