#pragma once
// Fetching one document over HTTP or HTTPS: conditional requests (ETag,
// Last-Modified), a size limit, a bounded number of redirects and a time-out.
// Knows nothing of what the document is for.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

namespace platform {

struct HttpRequest {
    QUrl url;                  // http:// or https:// only
    QByteArray etag;           // sent as If-None-Match when not empty
    QByteArray lastModified;   // sent as If-Modified-Since when not empty
    qint64 maxBytes = 0;       // a larger body is refused (0: no limit)
    int timeoutMs = 30000;     // the whole exchange, redirects included
    int maxRedirects = 5;
    QString user;              // sent when the server asks who is there (never shown in an error)
    QString password;
};

struct HttpResponse {
    enum class Outcome { Ok, NotModified, Failed };
    Outcome outcome = Outcome::Failed;
    int status = 0;            // the HTTP status of the last answer; 0 when none came
    QByteArray body;           // Ok only
    QByteArray etag;           // validators of the body (Ok and NotModified)
    QByteArray lastModified;
    QString error;             // Failed: why, one sentence
};

// Fetches asynchronously in the thread it lives in (that thread needs an
// event loop). `done` is called exactly once, in that thread.
class HttpFetch : public QObject {
    Q_OBJECT
public:
    explicit HttpFetch(QObject* parent = nullptr);
    ~HttpFetch() override;

    using Done = std::function<void(const HttpResponse&)>;
    void get(const HttpRequest& request, Done done);

private:
    QNetworkAccessManager* m_network;
};

} // namespace platform
