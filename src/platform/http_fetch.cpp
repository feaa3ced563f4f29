#include "platform/http_fetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace platform {

HttpFetch::HttpFetch(QObject* parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    // No cookies or cache of the network layer: every fetch stands alone.
    m_network->setCookieJar(nullptr);
}

HttpFetch::~HttpFetch() = default;

namespace {

QString errorText(QNetworkReply* reply, int status)
{
    switch (reply->error()) {
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("the address redirects too many times");
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("the address redirects from HTTPS to plain HTTP");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("the server %1 was not found").arg(reply->url().host());
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("the server %1 refused the connection").arg(reply->url().host());
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("the server's secure connection could not be checked (%1)").arg(reply->errorString());
    default:
        break;
    }
    if (status >= 400)
        return QStringLiteral("the server answered %1 %2")
            .arg(status)
            .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
            .trimmed();
    return reply->errorString();
}

} // namespace

void HttpFetch::get(const HttpRequest& request, Done done)
{
    const QString scheme = request.url.scheme().toLower();
    if (!request.url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        request.url.host().isEmpty()) {
        HttpResponse r;
        r.error = QStringLiteral("not an http or https address");
        done(r);
        return;
    }
    QUrl url = request.url;
    if (!request.user.isEmpty()) {
        url.setUserName(request.user);
        url.setPassword(request.password);
    }
    QNetworkRequest req(url);
    // A compressed answer is taken as it expands and abandoned once it passes
    // the size limit (below), at that moment; the network layer's own check
    // would leave the transfer hanging until the time-out.
    if (request.maxBytes > 0)
        req.setDecompressedSafetyCheckThreshold(-1);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setMaximumRedirectsAllowed(request.maxRedirects);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setTransferTimeout(request.timeoutMs);
    if (!request.etag.isEmpty())
        req.setRawHeader("If-None-Match", request.etag);
    if (!request.lastModified.isEmpty())
        req.setRawHeader("If-Modified-Since", request.lastModified);
    QNetworkReply* reply = m_network->get(req);
    // The body is taken as it arrives and abandoned once it passes the limit:
    // a hostile server cannot make it grow without end.
    reply->setReadBufferSize(64 * 1024);

    struct State {
        QByteArray body;
        QString refused;   // set when the fetch was abandoned: why
        bool finished = false;
    };
    auto state = std::make_shared<State>();
    const qint64 limit = request.maxBytes;
    auto giveUp = [reply, state](const QString& why) {
        if (!state->refused.isEmpty())
            return;
        state->refused = why;
        state->body.clear();
        // Aborted once the reply's own signal handling is over.
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    const QString tooLarge = QStringLiteral("the answer is larger than %1 MB").arg(limit / (1024 * 1024));

    // The transfer time-out covers silence only; a server that trickles is
    // stopped by this one, which covers the whole exchange.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [giveUp, ms = request.timeoutMs] {
        giveUp(QStringLiteral("the server did not answer within %1 seconds").arg(ms / 1000.0));
    });
    timer->start(request.timeoutMs);

    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, giveUp, limit, tooLarge] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (limit > 0 && length.isValid() && length.toLongLong() > limit)
            giveUp(tooLarge);
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, state, giveUp, limit, tooLarge] {
        if (!state->refused.isEmpty())
            return;
        state->body += limit > 0 ? reply->read(limit + 1 - state->body.size()) : reply->readAll();
        if (limit > 0 && state->body.size() > limit)
            giveUp(tooLarge);
    });
    // No error text ever holds the password, whatever the network layer puts in it.
    auto finish = [password = request.password, done = std::move(done)](HttpResponse r) {
        if (!password.isEmpty()) {
            r.error.replace(password, QStringLiteral("***"));
            r.error.replace(QString::fromLatin1(QUrl::toPercentEncoding(password)), QStringLiteral("***"));
        }
        done(r);
    };
    connect(reply, &QNetworkReply::finished, this, [reply, state, limit, tooLarge, done = std::move(finish)] {
        reply->deleteLater();
        if (state->finished)
            return;
        state->finished = true;
        HttpResponse r;
        const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        r.status = statusValue.isValid() ? statusValue.toInt() : 0;
        if (!state->refused.isEmpty()) {
            r.error = state->refused;
            done(r);
            return;
        }
        state->body += limit > 0 ? reply->read(limit + 1 - state->body.size()) : reply->readAll();
        if (limit > 0 && state->body.size() > limit) {
            r.error = tooLarge;
            done(r);
            return;
        }
        if (r.status == 304) {
            r.outcome = HttpResponse::Outcome::NotModified;
        } else if (reply->error() != QNetworkReply::NoError || r.status < 200 || r.status >= 300) {
            r.error = errorText(reply, r.status);
            done(r);
            return;
        } else {
            r.outcome = HttpResponse::Outcome::Ok;
            r.body = std::move(state->body);
        }
        r.etag = reply->rawHeader("ETag");
        r.lastModified = reply->rawHeader("Last-Modified");
        done(r);
    });
}

} // namespace platform
