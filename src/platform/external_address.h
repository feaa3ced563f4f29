// The one check every address taken from data or from the user passes before
// it is handed to the desktop (browser, mail program, dialler): only http,
// https, mailto and tel addresses are opened. Anything else - a local file,
// script, an unknown scheme, text that could be taken for a program option,
// characters no address may hold - is refused with a message saying why.
// Programs are always started with their arguments as a list, never through
// a shell; this check keeps what reaches them harmless as well.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace platform {

struct ExternalUrl {
    QUrl url;         // the address to open (empty when refused)
    QString refusal;  // why it is refused; empty when it may be opened
    [[nodiscard]] bool ok() const { return refusal.isEmpty(); }
};

// Checks `text` (trimmed): an absolute http, https, mailto or tel address
// without blanks, control characters or any of  ` " < > \ ^ { } |  and not
// starting with '-'. An http or https address needs a host, and one that can
// exist (a ".invalid" name is a placeholder, refused as not set). A mailto
// address keeps only its "subject" and "body" fields: others ("attach",
// "cc", ...) could make the mail program attach a file or write to someone
// the user never saw, so they are dropped, as is a fragment.
[[nodiscard]] ExternalUrl SafeExternalUrl(const QString& text);

// The same check for an address already built as a QUrl.
[[nodiscard]] ExternalUrl SafeExternalUrl(const QUrl& url);

// The mailto address for an e-mail field (a contact's address): the
// recipient only. A field that holds '?', '#' or '%' (a query or an encoded
// one riding in with the address) is refused.
[[nodiscard]] ExternalUrl SafeMailtoAddress(const QString& address);

// Said when a link has no address to go to.
inline const QString kNoInternet = QStringLiteral("Unable to access the Internet.\rPlease try again later.");

// Said when no program could be started for `url`: which kind of program is
// missing (a web browser, an e-mail program, a telephone dialler) and what
// it was to open.
[[nodiscard]] QString NoHandlerText(const QUrl& url);

// Hands a checked address to `open` (the desktop's handler). Returns what to
// tell the user: the refusal of an address that failed the check, `failed`
// (or, when empty, NoHandlerText) when `open` could not start a handler, or
// nothing when it was opened.
[[nodiscard]] QString OpenChecked(const ExternalUrl& checked, const std::function<bool(const QUrl&)>& open,
                                  const QString& failed = {});

// An address typed by the user, where "www.example.com" means a web site:
// the text is checked as above, with "http://" put before text that names no
// scheme.
[[nodiscard]] ExternalUrl SafeExternalUrlFromUserInput(const QString& text);

} // namespace platform
