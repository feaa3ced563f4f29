#pragma once
// Opening an address or a file with the desktop's handler (browser, mail
// program, dialler, viewer). Every address passes the check of
// external_address.h first; only a local file is opened without it.

#include "platform/external_address.h"

#include <QString>
#include <QUrl>

namespace platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands a checked address to the desktop. Returns what to tell the user:
    // the refusal of an address that failed the check, `failed` (when empty:
    // which program is missing, NoHandlerText) when no handler could be
    // started, or "" when it was opened.
    [[nodiscard]] QString open(const ExternalUrl& checked, const QString& failed = {});
    // Opens a local file with the desktop's program for it; false when none
    // could be started.
    virtual bool openFile(const QString& path) = 0;

protected:
    // An address that passed the check; false when no handler could be started.
    virtual bool openAddress(const QUrl& url) = 0;
};

// `opener->open(checked, failed)`; without an opener nothing can be opened
// and the answer is the refusal or `failed`.
[[nodiscard]] QString OpenChecked(const ExternalUrl& checked, UrlOpener* opener, const QString& failed = {});

} // namespace platform
