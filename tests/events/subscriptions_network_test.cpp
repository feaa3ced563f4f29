// Refreshing subscribed addresses from a small HTTP server on 127.0.0.1 that
// the test runs itself: a calendar with validators (200, then 304), a
// missing one (404), a server that never finishes its answer, a redirect
// loop, a page that is not a calendar, one larger than the limit and a
// compressed one that expands past it; a server that asks who is there.

#include "events/subscription_credentials.h"
#include "events/subscriptions.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <functional>
#include <map>

#include <sys/stat.h>

namespace events {
namespace {

QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "subscriptions_network_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    return *QCoreApplication::instance();
}

const QByteArray kCalendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                             "BEGIN:VEVENT\r\nUID:1@test\r\nSUMMARY:Team day\r\nDTSTART:20270310T090000Z\r\nEND:VEVENT\r\n"
                             "BEGIN:VEVENT\r\nUID:2@test\r\nSUMMARY:Party\r\nDTSTART;VALUE=DATE:20270311\r\nEND:VEVENT\r\n"
                             "END:VCALENDAR\r\n";

// Answers each request by its path; an empty answer leaves the client waiting.
class Server {
public:
    using Handler = std::function<QByteArray(const QByteArray& path, const QByteArray& head)>;
    explicit Server(Handler handler) : m_handler(std::move(handler))
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    QByteArray& buffer = m_buffers[socket];
                    buffer += socket->readAll();
                    const qsizetype end = buffer.indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray head = buffer.left(end);
                    const QByteArray path = head.split(' ').value(1);
                    m_heads.push_back(head);
                    const QByteArray answer = m_handler(path, head);
                    buffer.clear();
                    if (answer.isEmpty())
                        return;
                    socket->write(answer);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
    }
    [[nodiscard]] QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(path));
    }
    [[nodiscard]] const std::vector<QByteArray>& heads() const { return m_heads; }

private:
    QTcpServer m_server;
    Handler m_handler;
    std::map<QTcpSocket*, QByteArray> m_buffers;
    std::vector<QByteArray> m_heads;
};

QByteArray response(const QByteArray& status, const QByteArray& body, const QByteArray& headers = {})
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

struct Refresh {
    bool ok = false;
    bool changed = false;
    QString error;
};

Refresh refresh(SubscriptionRefresher& refresher, const QString& name)
{
    Refresh r;
    const QMetaObject::Connection c = QObject::connect(
        &refresher, &SubscriptionRefresher::refreshed,
        [&r](const QString&, bool ok, bool changed, const QString& error) { r = {ok, changed, error}; });
    refresher.refreshNow(name);
    refresher.waitForAll();
    QObject::disconnect(c);
    return r;
}

void subscribe(const QString& folder, const QString& name, const QString& address)
{
    ASSERT_TRUE(SubscriptionList::Apply(
        folder,
        [&](std::vector<Subscription>& list, QString*) {
            Subscription s;
            s.name = name;
            s.source = address;
            s.colour = Qt::darkGreen;
            list.push_back(s);
            return true;
        },
        nullptr));
}

Subscription stored(const QString& folder, const QString& name)
{
    const SubscriptionList list = SubscriptionList::Read(folder);
    const Subscription* s = list.find(name);
    return s ? *s : Subscription{};
}

TEST(SubscriptionRefresher, AddressIsFetchedOnceAndThenValidated)
{
    app();
    QByteArray body = kCalendar;
    bool broken = false;
    Server server([&](const QByteArray&, const QByteArray& head) -> QByteArray {
        if (broken)
            return response("404 Not Found", "gone");
        if (head.contains("If-None-Match: \"v1\""))
            return response("304 Not Modified", {}, "ETag: \"v1\"\r\n");
        return response("200 OK", body, "ETag: \"v1\"\r\nLast-Modified: Sat, 02 Jan 2027 10:00:00 GMT\r\n");
    });
    QTemporaryDir dir;
    subscribe(dir.path(), QStringLiteral("Work"), server.url("/work.ics"));
    const QDateTime first(QDate(2027, 1, 2), QTime(10, 0), Qt::UTC);
    platform::FixedClock clock(first);
    SubscriptionRefresher refresher(dir.path(), clock);

    Refresh r = refresh(refresher, QStringLiteral("Work"));
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.changed);
    Subscription s = stored(dir.path(), QStringLiteral("Work"));
    EXPECT_EQ(s.eventCount, 2);
    EXPECT_EQ(s.etag, QStringLiteral("\"v1\""));
    EXPECT_EQ(s.lastModified, QStringLiteral("Sat, 02 Jan 2027 10:00:00 GMT"));
    EXPECT_EQ(s.lastRefresh, first);
    QFile cache(SubscriptionCachePath(dir.path(), s));
    ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
    EXPECT_EQ(cache.readAll(), kCalendar);

    // Asked again with the validators: 304, nothing changes but the time.
    clock.set(first.addSecs(3600));
    r = refresh(refresher, QStringLiteral("Work"));
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_FALSE(r.changed);
    EXPECT_TRUE(server.heads().back().contains("If-Modified-Since: Sat, 02 Jan 2027 10:00:00 GMT"));
    EXPECT_EQ(stored(dir.path(), QStringLiteral("Work")).lastRefresh, first.addSecs(3600));

    // The address fails: the copy and the time of the last good one stay,
    // and the calendar still shows from the copy.
    broken = true;
    clock.set(first.addSecs(7200));
    r = refresh(refresher, QStringLiteral("Work"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("404"))) << r.error.toStdString();
    s = stored(dir.path(), QStringLiteral("Work"));
    EXPECT_EQ(s.lastRefresh, first.addSecs(3600));
    EXPECT_EQ(s.lastError, r.error);
    EXPECT_EQ(s.eventCount, 2);
    SubscribedCalendars calendars(dir.path(), [](const QDateTime& utc) { return utc; });
    ASSERT_EQ(calendars.onDay(QDate(2027, 3, 10)).size(), 1U);
    EXPECT_EQ(calendars.onDay(QDate(2027, 3, 10)).front().name, QStringLiteral("Team day"));
}

struct FailureCase {
    const char* path;
    const char* errorPart;
    int timeoutMs = 400; // the time-out is what stops a server that never answers
};

TEST(SubscriptionRefresher, FailedAddressesChangeNothingButTheirError)
{
    app();
    // 21 MB of calendar text in some 20 kB: refused as it expands, before
    // the time-out (which is long for it).
    const QByteArray bomb = qCompress("BEGIN:VCALENDAR\r\n" + QByteArray(21 * 1024 * 1024, ' '), 9).mid(4);
    Server server([&bomb](const QByteArray& path, const QByteArray&) -> QByteArray {
        if (path == "/missing")
            return response("404 Not Found", "no");
        if (path == "/slow")
            return {}; // never answers
        if (path == "/loop")
            return response("302 Found", {}, "Location: /loop\r\n");
        if (path == "/page")
            return response("200 OK", "<!DOCTYPE html><html><body>Sign in</body></html>",
                            "Content-Type: text/html\r\n");
        if (path == "/huge")
            return "HTTP/1.1 200 OK\r\nContent-Length: 30000000\r\nConnection: close\r\n\r\nBEGIN:VCALENDAR\r\n";
        if (path == "/bomb")
            return response("200 OK", bomb, "Content-Encoding: deflate\r\n");
        return response("200 OK", kCalendar);
    });
    const FailureCase cases[] = {
        {"/missing", "404"},
        {"/slow", "did not answer"},
        {"/loop", "redirects too many times"},
        {"/page", "not an iCalendar file"},
        {"/huge", "larger than 20 MB"},
        {"/bomb", "larger than 20 MB", 30000},
    };
    QTemporaryDir dir;
    for (const FailureCase& c : cases)
        subscribe(dir.path(), QString::fromLatin1(c.path), server.url(c.path));
    const platform::FixedClock clock(QDateTime(QDate(2027, 1, 2), QTime(10, 0), Qt::UTC));
    SubscriptionRefresher refresher(dir.path(), clock);
    for (const FailureCase& c : cases) {
        refresher.setTimeoutMs(c.timeoutMs);
        const Refresh r = refresh(refresher, QString::fromLatin1(c.path));
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_TRUE(r.error.contains(QLatin1String(c.errorPart))) << c.path << ": " << r.error.toStdString();
        const Subscription s = stored(dir.path(), QString::fromLatin1(c.path));
        EXPECT_EQ(s.lastError, r.error) << c.path;
        EXPECT_FALSE(s.lastRefresh.isValid()) << c.path;
        EXPECT_FALSE(QFileInfo::exists(SubscriptionCachePath(dir.path(), s))) << c.path;
    }
}

TEST(SubscriptionRefresher, RefreshDueFetchesOnlyWhatIsDue)
{
    app();
    int requests = 0;
    Server server([&](const QByteArray&, const QByteArray&) {
        ++requests;
        return response("200 OK", kCalendar);
    });
    QTemporaryDir dir;
    subscribe(dir.path(), QStringLiteral("Hourly"), server.url("/a.ics"));
    const QDateTime t0(QDate(2027, 5, 1), QTime(8, 0), Qt::UTC);
    platform::FixedClock clock(t0);
    SubscriptionRefresher refresher(dir.path(), clock);
    refresher.refreshDue(t0);
    refresher.waitForAll();
    EXPECT_EQ(requests, 1);
    refresher.refreshDue(t0.addSecs(59 * 60));
    refresher.waitForAll();
    EXPECT_EQ(requests, 1);
    clock.set(t0.addSecs(3600));
    refresher.refreshDue(t0.addSecs(3600));
    refresher.waitForAll();
    EXPECT_EQ(requests, 2);
}

// A server that wants a user and password: they are sent, and neither the
// list nor an error ever holds the password.
TEST(SubscriptionRefresher, PasswordsAreSentNeverWritten)
{
    app();
    const QByteArray good = "Authorization: Basic " + QByteArray("alice:S3cretPass").toBase64();
    Server server([&](const QByteArray&, const QByteArray& head) {
        if (head.contains(good))
            return response("200 OK", kCalendar);
        return response("401 Unauthorized", "who?", "WWW-Authenticate: Basic realm=\"cal\"\r\n");
    });
    struct Case {
        const char* name;
        const char* command;
        const char* errorPart; // nullptr: the refresh succeeds
    };
    QTemporaryDir dir;
    {
        QFile password(dir.filePath(QStringLiteral("password")));
        ASSERT_TRUE(password.open(QIODevice::WriteOnly));
        password.write("S3cretPass\n");
    }
    const QByteArray right = "cat '" + QFile::encodeName(dir.filePath(QStringLiteral("password"))) + "'";
    const Case cases[] = {
        {"Right", right.constData(), nullptr},
        {"Wrong", "echo S3cretPasz", "401"},
        {"Failing", "exit 3", "the password command failed"},
        {"Silent", "true", "wrote no password"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SubscriptionList::Apply(
            dir.path(),
            [&](std::vector<Subscription>& list, QString*) {
                Subscription s;
                s.name = QString::fromLatin1(c.name);
                s.source = server.url("/private.ics");
                s.user = QStringLiteral("alice");
                s.passwordCommand = QString::fromLatin1(c.command);
                s.colour = Qt::darkGreen;
                list.push_back(s);
                return true;
            },
            nullptr));
    }
    const platform::FixedClock clock(QDateTime(QDate(2027, 1, 2), QTime(10, 0), Qt::UTC));
    SubscriptionRefresher refresher(dir.path(), clock);
    refresher.setTimeoutMs(5000);
    for (const Case& c : cases) {
        const Refresh r = refresh(refresher, QString::fromLatin1(c.name));
        EXPECT_EQ(r.ok, c.errorPart == nullptr) << c.name << ": " << r.error.toStdString();
        if (c.errorPart) {
            EXPECT_TRUE(r.error.contains(QLatin1String(c.errorPart))) << c.name << ": " << r.error.toStdString();
        }
        EXPECT_FALSE(r.error.contains(QLatin1String("S3cret"))) << c.name;
    }
    EXPECT_EQ(stored(dir.path(), QStringLiteral("Right")).eventCount, 2);

    // The list and the copies are the user's alone.
    const QString list = dir.filePath(QStringLiteral("Data/Calendars.ini"));
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("S3cretPass"));
    auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    EXPECT_EQ(mode(list), 0600);
    EXPECT_EQ(mode(dir.filePath(QStringLiteral("Data/Calendars"))), 0700);
}

TEST(SubscriptionCredentials, AddressesLoseTheirUserAndPassword)
{
    struct Case {
        const char* source;
        const char* address;
        const char* user;
        const char* password; // nullptr: none given
    };
    const Case cases[] = {
        {"http://alice:S3cretPass@example.org/cal.ics", "http://example.org/cal.ics", "alice", "S3cretPass"},
        {"webcal://bob@example.org:8080/x?y=a@b", "webcal://example.org:8080/x?y=a@b", "bob", nullptr},
        {"https://a%40b.c:p%3Aw@example.org", "https://example.org", "a@b.c", "p:w"},
        {"https://example.org/a@b", "https://example.org/a@b", "", nullptr},
        {"/home/alice/cal@home.ics", "/home/alice/cal@home.ics", "", nullptr},
    };
    for (const Case& c : cases) {
        const AddressParts parts = SplitAddressCredentials(QString::fromLatin1(c.source));
        EXPECT_EQ(parts.address, QLatin1String(c.address)) << c.source;
        EXPECT_EQ(parts.user, QLatin1String(c.user)) << c.source;
        EXPECT_EQ(parts.hasPassword, c.password != nullptr) << c.source;
        if (c.password) {
            EXPECT_EQ(parts.password, QLatin1String(c.password)) << c.source;
        }
    }
}

} // namespace
} // namespace events
