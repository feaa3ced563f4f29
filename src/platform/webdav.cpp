/*
 * Sends WebDAV requests one at a time, blocking in a local event loop until each answer, time-out
 * or refusal arrives. send() checks every address with DavAddressRefusal and follows redirects
 * itself. sendOnce() makes one request, caps its body as it arrives and turns the outcome into a
 * DavResponse. Credentials, limits and pinned certificates are shared by all hops, and each hop
 * adds one to m_sent.
 */
#include "platform/webdav.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>

namespace platform {

bool IsLoopbackHost(const QString& host)
{
    // Lower-cased first, so LOCALHOST and names ending in .Localhost match; any other host must
    // parse as a literal IP address in the loopback range.
    const QString h = host.toLower();
    if (h == QLatin1String("localhost") || h.endsWith(QLatin1String(".localhost")))
        return true;
    QHostAddress address;
    return address.setAddress(h) && address.isLoopback();
}

QString DavAddressRefusal(const QUrl& url)
{
    // An invalid address, or one without a host, is refused before its scheme is looked at; user
    // info is stripped from the text shown.
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("\"%1\" is not a valid address.").arg(url.toString(QUrl::RemoveUserInfo));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return {};
    if (scheme == QLatin1String("http")) {
        if (IsLoopbackHost(url.host()))
            return {};
        return QStringLiteral("Plain http:// is used only with this computer (localhost, 127.0.0.1, ::1); "
                              "give the server's https:// address.");
    }
    return QStringLiteral("Only https:// addresses can be used for a calendar server.");
}

DavClient::DavClient() : m_network(std::make_unique<QNetworkAccessManager>())
{
    m_network->setCookieJar(nullptr);
    // Qt does not follow redirects; send() follows them itself so that each target passes its own
    // checks.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

DavClient::~DavClient() = default;

void DavClient::setCredentials(const QString& user, const QString& password)
{
    m_user = user;
    m_password = password;
}

void DavClient::addTrustedCertificates(const QByteArray& pem)
{
    m_extraCertificates += pem;
}

namespace {

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

DavResponse DavClient::send(const DavRequest& request)
{
    // A copy, because a 303 answer turns the request into a GET without a body for the hops that
    // follow.
    DavRequest current = request;
    QUrl url = request.url;
    for (int hop = 0;; ++hop) {
        // Checked on every hop, so a redirect target must pass the same scheme and host rules as
        // the first address.
        if (const QString refusal = DavAddressRefusal(url); !refusal.isEmpty()) {
            DavResponse r;
            r.url = url;
            r.error = refusal;
            return r;
        }
        DavResponse r = sendOnce(current, url);
        // A network, certificate, size or time-out error, or any status that is not a followed
        // redirect (300 and 304 included), is returned as it is.
        if (!r.error.isEmpty() || !isRedirect(r.status))
            return r;
        // With the default of 5, hops 0 to 4 may follow a redirect and a sixth redirect answer
        // ends the loop, so at most six requests go out.
        if (hop >= m_maxRedirects) {
            r.error = QStringLiteral("the server redirects too many times");
            return r;
        }
        // sendOnce puts the Location header into the body of a redirect answer; a relative one is
        // resolved against the address just asked.
        const QUrl next = url.resolved(QUrl(QString::fromUtf8(r.body)));
        if (!next.isValid() || next.host().isEmpty()) {
            r.error = QStringLiteral("the server redirects to an address that is not valid");
            return r;
        }
        const QString fromScheme = url.scheme().toLower();
        const QString toScheme = next.scheme().toLower();
        const bool sameOrigin = toScheme == fromScheme && next.host().compare(url.host(), Qt::CaseInsensitive) == 0 &&
                                next.port(-1) == url.port(-1);
        if (fromScheme == QLatin1String("https") && toScheme != QLatin1String("https")) {
            r.error = QStringLiteral("the server redirects from HTTPS to plain HTTP");
            return r;
        }
        if (!sameOrigin && toScheme != QLatin1String("https")) {
            r.error = QStringLiteral("the server redirects to another server over plain HTTP (%1)").arg(next.host());
            return r;
        }
        // 303 is the only redirect that changes the method; 301, 302, 307 and 308 repeat the
        // request as it was.
        if (r.status == 303) {
            current.method = "GET";
            current.body.clear();
        }
        url = next;
    }
}

DavResponse DavClient::sendOnce(const DavRequest& request, const QUrl& url)
{
    DavResponse r;
    r.url = url;
    QUrl bare = url;
    // User info in the address is dropped from the request; credentials travel only in the
    // Authorization header built below.
    bare.setUserInfo({});
    QNetworkRequest req(bare);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    req.setTransferTimeout(m_timeoutMs);
    // With a size limit of its own, the client turns off Qt's decompression ratio check and leaves
    // the byte cap below to bound the answer.
    if (m_maxBytes > 0)
        req.setDecompressedSafetyCheckThreshold(-1);
    if (!m_user.isEmpty())
        req.setRawHeader("Authorization", "Basic " + (m_user + QLatin1Char(':') + m_password).toUtf8().toBase64());
    if (!request.body.isEmpty() || !request.contentType.isEmpty())
        req.setHeader(QNetworkRequest::ContentTypeHeader,
                      request.contentType.isEmpty() ? QByteArray("application/octet-stream") : request.contentType);
    for (const auto& [name, value] : request.headers)
        req.setRawHeader(name, value);
    ++m_sent;
    QNetworkReply* reply = m_network->sendCustomRequest(req, request.method, request.body);
    reply->setReadBufferSize(64 * 1024);
    QEventLoop loop;
    QString refused;
    QStringList sslProblems;
    QByteArray body;
    // Only the first reason counts. The partial body is dropped at once, and the abort is queued,
    // so it runs from the event loop after the calling handler returns.
    auto giveUp = [&](const QString& why) {
        if (!refused.isEmpty())
            return;
        refused = why;
        body.clear();
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    const qint64 limit = m_maxBytes;
    const QString tooLarge = QStringLiteral("the server's answer is larger than %1 MB").arg(limit / (1024 * 1024));
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, [&] {
        giveUp(QStringLiteral("the server did not answer within %1 seconds").arg(m_timeoutMs / 1000.0));
    });
    timer.start(m_timeoutMs);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared Content-Length over the limit stops the request before any of the body is
        // read.
        if (limit > 0 && length.isValid() && length.toLongLong() > limit)
            giveUp(tooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        if (!refused.isEmpty())
            return;
        // Asking for at most limit + 1 - body.size() bytes lets one byte past the limit through,
        // and that byte marks the answer too large: at a limit of 100 with 100 held, 101 > 100.
        body += limit > 0 ? reply->read(limit + 1 - body.size()) : reply->readAll();
        if (limit > 0 && body.size() > limit)
            giveUp(tooLarge);
    });
    const QList<QSslCertificate> pinned = QSslCertificate::fromData(m_extraCertificates, QSsl::Pem);
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [&, pinned](const QList<QSslError>& errors) {
        // A certificate the user chose to trust is taken as it is, and only
        // that one; any other problem stops the request.
        const QSslCertificate peer = reply->sslConfiguration().peerCertificate();
        if (!peer.isNull() && pinned.contains(peer)) {
            reply->ignoreSslErrors(errors);
            return;
        }
        for (const QSslError& e : errors)
            sslProblems << e.errorString();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop runs only if the reply has not already finished, and user input is held back while
    // it waits.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    r.status = statusValue.isValid() ? statusValue.toInt() : 0;
    if (refused.isEmpty()) {
        body += limit > 0 ? reply->read(limit + 1 - body.size()) : reply->readAll();
        if (limit > 0 && body.size() > limit)
            refused = tooLarge;
    }
    // Reasons are taken in order: the client's own refusal, then certificate trouble, then no HTTP
    // status; only the last branch keeps a body, an ETag and the 401 flag.
    if (!refused.isEmpty()) {
        r.error = refused;
        r.tooLarge = refused == tooLarge;
    } else if (!sslProblems.isEmpty() || reply->error() == QNetworkReply::SslHandshakeFailedError) {
        r.certificateError = true;
        r.error = QStringLiteral("the server's certificate is not trusted (%1); nothing was sent")
                      .arg(sslProblems.isEmpty() ? reply->errorString() : sslProblems.join(QStringLiteral("; ")));
    } else if (r.status == 0) {
        switch (reply->error()) {
        case QNetworkReply::HostNotFoundError:
            r.error = QStringLiteral("the server %1 was not found").arg(url.host());
            break;
        case QNetworkReply::ConnectionRefusedError:
            r.error = QStringLiteral("the server %1 refused the connection").arg(url.host());
            break;
        default:
            r.error = reply->errorString();
            break;
        }
    } else {
        r.authenticationFailed = r.status == 401;
        // For a redirect the body is replaced by the Location header, which send() resolves.
        if (isRedirect(r.status))
            body = reply->rawHeader("Location");
        r.body = std::move(body);
        r.etag = reply->rawHeader("ETag");
    }
    if (!m_password.isEmpty())
        r.error.replace(m_password, QStringLiteral("***"));
    // Deleted now: no event loop may run in this thread after the wait.
    delete reply;
    return r;
}

} // namespace platform
