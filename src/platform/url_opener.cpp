/*
 * Both paths end in the OpenChecked overload taking a handler, which keeps the check and the
 * answer text in one place.
 */
#include "platform/url_opener.h"

namespace platform {

QString UrlOpener::open(const ExternalUrl& checked, const QString& failed)
{
    return OpenChecked(checked, [this](const QUrl& url) { return openAddress(url); }, failed);
}

QString OpenChecked(const ExternalUrl& checked, UrlOpener* opener, const QString& failed)
{
    if (opener)
        return opener->open(checked, failed);
    // With no opener, a handler that always fails is used.
    return OpenChecked(checked, [](const QUrl&) { return false; }, failed);
}

} // namespace platform
