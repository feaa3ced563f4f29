#pragma once
// WebDAV requests (PROPFIND, REPORT, GET, PUT, DELETE, MKCALENDAR) to a
// calendar server, one at a time, waiting for each answer. Knows nothing of
// calendars: it carries bytes and headers.
//
// Safety rules kept here, for every caller:
// - HTTPS is checked with the system's certificates; a certificate the
//   system does not trust stops the request with the reason (never accepted
//   silently).
// - Plain HTTP is used only with this computer (127.0.0.0/8, ::1,
//   localhost); any other plain address is refused before anything is sent.
// - A redirect is followed only to the same scheme and host, or to HTTPS;
//   never from HTTPS to plain HTTP; at most a few times.
// - An answer larger than the limit is abandoned as it arrives, and the
//   whole exchange has a time-out: a hostile server cannot exhaust memory
//   or hold the caller for ever.
// - The password is sent only as Basic authorization, never appears in an
//   error text.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;

namespace platform {

struct DavRequest {
    QByteArray method = "GET";
    QUrl url;
    QByteArray body;
    QByteArray contentType;               // sent with a body
    QList<QPair<QByteArray, QByteArray>> headers; // Depth, If-Match, If-None-Match, ...
};

struct DavResponse {
    int status = 0;            // the HTTP status of the last answer; 0 when none came
    QByteArray body;
    QByteArray etag;           // the ETag header, as sent (quotes kept)
    QUrl url;                  // where the answer came from (after redirects)
    QString error;             // set when no usable answer came (network, certificate, size, time-out)
    bool certificateError = false;
    bool authenticationFailed = false; // 401: the user name or password was refused
    bool tooLarge = false;     // abandoned: the answer was larger than the client's limit

    [[nodiscard]] bool ok() const { return error.isEmpty() && status >= 200 && status < 300; }
};

// Why `url` may not be used: "" when it may (https://, or http:// to this
// computer), else one sentence for the user.
[[nodiscard]] QString DavAddressRefusal(const QUrl& url);

// Whether `host` names this computer (127.0.0.0/8, ::1, localhost).
[[nodiscard]] bool IsLoopbackHost(const QString& host);

class DavClient {
public:
    // The client lives in the thread that makes it; its requests are made
    // and waited for there (it runs its own event loop while waiting).
    DavClient();
    ~DavClient();
    DavClient(const DavClient&) = delete;
    DavClient& operator=(const DavClient&) = delete;

    void setCredentials(const QString& user, const QString& password);
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }
    void setMaxRedirects(int count) { m_maxRedirects = count; }
    // Server certificates (PEM) the user has chosen to trust although the
    // system does not: exactly these are accepted; none by default.
    void addTrustedCertificates(const QByteArray& pem);

    // Sends the request and waits for its answer. A status of 300 and above
    // is not an error here: the caller reads `status`.
    [[nodiscard]] DavResponse send(const DavRequest& request);
    // How many requests were sent (redirects included).
    [[nodiscard]] int requestsSent() const { return m_sent; }

private:
    DavResponse sendOnce(const DavRequest& request, const QUrl& url);

    std::unique_ptr<QNetworkAccessManager> m_network;
    QString m_user;
    QString m_password;
    QByteArray m_extraCertificates;
    int m_timeoutMs = 30000;
    qint64 m_maxBytes = 20 * 1024 * 1024;
    int m_maxRedirects = 5;
    int m_sent = 0;
};

} // namespace platform
