// CalDAV sync against a local Radicale: the first sync of a 1,000-event
// calendar (target: under 5 s) and a sync with nothing changed (target: at
// most 2 requests, under 100 ms), both ways of asking what changed. The
// peer's figure from the same run: one raw calendar-query REPORT of every
// event through curl, the floor any client pays to read the calendar.
// Each figure is the median of a few runs (first syncs into fresh folders),
// so that a busy machine moves it less.
//   caldav_bench

#include "events/caldav_accounts.h"
#include "events/caldav_client.h"
#include "events/caldav_sync.h"

#include "radicale_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <vector>

namespace {

constexpr int kEvents = 1000;
constexpr int kFirstRuns = 3;
constexpr int kIdleRuns = 7;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

QByteArray bigCalendar()
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n";
    for (int i = 0; i < kEvents; ++i)
        text += QStringLiteral("BEGIN:VEVENT\r\nUID:bench-%1\r\nDTSTAMP:20270101T000000Z\r\n"
                               "DTSTART:2027%2%3T090000Z\r\nDTEND:2027%2%3T100000Z\r\nSUMMARY:Meeting %1\r\n"
                               "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Meeting\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
                               "END:VEVENT\r\n")
                    .arg(i)
                    .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                    .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                    .toUtf8();
    return text + "END:VCALENDAR\r\n";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RadicaleServer server;
    if (!server.running()) {
        std::printf("skipped: %s\n", qPrintable(server.why()));
        return 0;
    }
    platform::DavClient client;
    client.setCredentials(QLatin1String(RadicaleServer::kUser), QLatin1String(RadicaleServer::kPassword));
    client.setTimeoutMs(120000);
    for (const bool token : {true, false}) {
        const QString name = token ? QStringLiteral("token") : QStringLiteral("ctag");
        const QUrl calendar = server.url(QStringLiteral("/alice/%1/").arg(name));
        // The whole calendar in one PUT: Radicale splits it into its items.
        platform::DavRequest put;
        put.method = "PUT";
        put.url = calendar;
        put.body = bigCalendar();
        put.contentType = "text/calendar; charset=utf-8";
        const platform::DavResponse filled = client.send(put);
        if (!filled.ok()) {
            std::printf("the calendar could not be filled: %d %s\n", filled.status, qPrintable(filled.error));
            return 1;
        }
        // The server's own share: one listing and one read of every event.
        // Radicale's first sync-collection report of a calendar builds its
        // history of every item (a file and an fsync each): once per
        // calendar on the server, whoever asks first, so it is paid here.
        {
            QElapsedTimer t;
            t.start();
            const events::CollectionChanges listing = events::SyncCollection(client, calendar, QString());
            const qint64 listMs = t.elapsed();
            QStringList paths;
            for (const events::DavEntry& e : listing.items)
                paths << e.path;
            t.restart();
            const events::FetchedItems items = events::FetchItems(client, calendar, paths);
            std::printf("%-16s server: first listing %lld ms, reading %d events %lld ms\n", "",
                        static_cast<long long>(listMs), static_cast<int>(items.items.size()),
                        static_cast<long long>(t.elapsed()));
        }
        events::SyncOptions options;
        options.useSyncCollection = token;
        QElapsedTimer timer;
        std::vector<double> firstMs;
        events::SyncOutcome first;
        std::unique_ptr<QTemporaryDir> dir;
        for (int run = 0; run < kFirstRuns; ++run) {
            dir = std::make_unique<QTemporaryDir>();
            timer.start();
            first = events::SyncFolder(client, dir->path(), calendar, options);
            firstMs.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::vector<double> againMs;
        events::SyncOutcome again;
        for (int run = 0; run < kIdleRuns; ++run) {
            timer.restart();
            again = events::SyncFolder(client, dir->path(), calendar, options);
            againMs.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::printf("%-16s first sync of %d events: %5.0f ms (%d requests, %s; target < 5000 ms)\n",
                    qPrintable(token ? QStringLiteral("sync-collection") : QStringLiteral("getctag+ETags")),
                    first.downloaded, median(firstMs), first.requests, first.ok ? "ok" : qPrintable(first.error));
        std::printf("%-16s nothing changed:       %7.1f ms (%d requests, %s; target < 100 ms, <= 2 requests)\n",
                    qPrintable(token ? QStringLiteral("sync-collection") : QStringLiteral("getctag+ETags")),
                    median(againMs), again.requests, again.ok ? "ok" : qPrintable(again.error));

        // The peer: one REPORT of every event's data through curl, and the
        // one request a sync with nothing changed cannot do without.
        const auto curlMs = [&](const QString& method, const QString& depth, const QString& body) {
            std::vector<double> ms;
            for (int run = 0; run < kFirstRuns; ++run) {
                QProcess curl;
                timer.restart();
                curl.start(QStringLiteral("curl"),
                           {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-u"),
                            QStringLiteral("%1:%2").arg(QLatin1String(RadicaleServer::kUser),
                                                        QLatin1String(RadicaleServer::kPassword)),
                            QStringLiteral("-X"), method, QStringLiteral("-H"), QStringLiteral("Depth: ") + depth,
                            QStringLiteral("--data"), body, calendar.toString()});
                if (!curl.waitForFinished(120000) || curl.exitCode() != 0)
                    return -1.0;
                ms.push_back(timer.nsecsElapsed() / 1e6);
            }
            return median(ms);
        };
        const double all = curlMs(QStringLiteral("REPORT"), QStringLiteral("1"),
                                  QStringLiteral("<c:calendar-query xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                                                 "<d:prop><d:getetag/><c:calendar-data/></d:prop><c:filter><c:comp-filter "
                                                 "name=\"VCALENDAR\"/></c:filter></c:calendar-query>"));
        const QString tokenNow = events::SyncCollection(client, calendar, QString()).syncToken;
        const double idle =
            token ? curlMs(QStringLiteral("REPORT"), QStringLiteral("0"),
                           QStringLiteral("<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>%1</d:sync-token>"
                                          "<d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop></d:sync-collection>")
                               .arg(tokenNow.toHtmlEscaped()))
                  : curlMs(QStringLiteral("PROPFIND"), QStringLiteral("0"),
                           QStringLiteral("<d:propfind xmlns:d=\"DAV:\" xmlns:cs=\"http://calendarserver.org/ns/\">"
                                          "<d:prop><cs:getctag/></d:prop></d:propfind>"));
        if (all < 0 || idle < 0) {
            std::printf("%-16s peer: curl is not available\n", "");
            continue;
        }
        std::printf("%-16s peer: curl REPORT of all events: %5.0f ms\n", "", all);
        std::printf("%-16s peer: curl %s:  %7.1f ms\n", "",
                    token ? "sync-collection, same token" : "PROPFIND of getctag", idle);
    }

    // What the window's background sync and `orvane-cli sync` do for one
    // calendar of an account with nothing changed: the calendar list and the
    // accounts read, the password found, the folder synced, the outcome kept
    // in the list. The password comes from a command here (run each time;
    // one kept in the secret store is asked once per process).
    {
        QTemporaryDir home;
        QDir(home.path()).mkpath(QStringLiteral("Data"));
        events::CalDavAccount account;
        account.name = QStringLiteral("Bench");
        account.address = server.url().toString();
        account.user = QLatin1String(RadicaleServer::kUser);
        account.passwordCommand = QStringLiteral("printf %s %1").arg(QLatin1String(RadicaleServer::kPassword));
        events::CalDavCalendar calendar;
        calendar.url = server.url(QStringLiteral("/alice/token/"));
        calendar.displayName = QStringLiteral("token");
        QStringList added;
        QString message;
        if (!events::AddCalDavAccount(home.path(), account, {calendar}, &added, &message) || added.isEmpty()) {
            std::printf("the account could not be added: %s\n", qPrintable(message));
            return 1;
        }
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const events::SyncOutcome first = events::SyncCalendar(home.path(), added[0], {}, now);
        std::vector<double> againMs;
        events::SyncOutcome again;
        QElapsedTimer timer;
        for (int run = 0; run < kIdleRuns; ++run) {
            timer.start();
            again = events::SyncCalendar(home.path(), added[0], {}, now);
            againMs.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::printf("%-16s a calendar of an account, nothing changed: %5.1f ms (%d requests, %s; first sync %s)\n",
                    "sync-collection", median(againMs), again.requests, again.ok ? "ok" : qPrintable(again.error),
                    first.ok ? "ok" : qPrintable(first.error));
    }
    return 0;
}
