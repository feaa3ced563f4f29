// CalDAV discovery and two-way sync against a real Radicale on 127.0.0.1.

#include "events/caldav_client.h"
#include "events/caldav_sync.h"
#include "platform/file_lock.h"
#include "platform/text_file.h"

#include "radicale_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace events;

namespace {

QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "caldav_tests";
    static char* argv[] = {name, nullptr};
    // Builds the Qt application only once, because the static local is set on the first call. If
    // another part of the process has already made a QCoreApplication, that one is reused, since
    // Qt allows one per process. The argc and argv storage is static so that it outlives the
    // constructor call, as QCoreApplication keeps references to them.
    static QCoreApplication* instance = QCoreApplication::instance()
                                            ? QCoreApplication::instance()
                                            : new QCoreApplication(argc, argv);
    return *instance;
}

// Calls app() first so that the server's Qt objects have an application behind them. The static
// server is then started on the first call and shared by every test in the process.
RadicaleServer& server()
{
    app();
    static RadicaleServer s;
    return s;
}

// A macro rather than a helper function, because GTEST_SKIP returns from the function it is
// written in, and it has to leave the test body. The do/while(0) wrapper lets the macro sit as one
// statement followed by a semicolon.
#define NEED_SERVER()                                                                                         \
    do {                                                                                                      \
        if (!server().running())                                                                              \
            GTEST_SKIP() << server().why().toStdString();                                                     \
    } while (0)

// Every event gets the same fixed DTSTAMP, start and end, so only the UID, the summary and the
// optional alarm differ between calls. Lines end in CRLF, as iCalendar text does.
QByteArray eventText(const QString& uid, const QString& title, bool alarm = false)
{
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n"
                                  "UID:%1\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270310T143000Z\r\n"
                                  "DTEND:20270310T153000Z\r\nSUMMARY:%2\r\n")
                       .arg(uid, title);
    // The alarm fires 15 minutes before the start and repeats the title as its DESCRIPTION. The
    // conflict-copy test relies on that description staying unchanged.
    if (alarm)
        text += QStringLiteral("BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:%1\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n")
                    .arg(title);
    text += QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n");
    return text.toUtf8();
}

// Each call gives a new client with the server's user and, unless told otherwise, its real
// password. Tests pass "wrong" to get a refusal. The 10-second timeout bounds each request.
std::unique_ptr<platform::DavClient> client(const QString& password = QLatin1String(RadicaleServer::kPassword))
{
    auto c = std::make_unique<platform::DavClient>();
    c->setCredentials(QLatin1String(RadicaleServer::kUser), password);
    c->setTimeoutMs(10000);
    return c;
}

// A calendar of its own for each test.
QUrl newCalendar(const QString& name, const QColor& colour = QColor())
{
    // Each calendar sits under the user's principal, for example "/alice/shared/". The trailing
    // slash is what lets file names resolve inside it.
    const QUrl url = server().url(QStringLiteral("/alice/%1/").arg(name));
    const platform::DavResponse r = MakeCalendar(*client(), url, name, colour);
    // EXPECT rather than ASSERT, so the URL is still returned and the caller's own checks report
    // what went wrong next.
    EXPECT_EQ(r.status, 201) << r.error.toStdString() << r.body.toStdString();
    return url;
}

// Another client's writes, straight to the server.
platform::DavResponse remotePut(const QUrl& calendar, const QString& file, const QByteArray& body)
{
    // Goes straight to the server through a separate client, with no sync state, so the change
    // looks like another device's work.
    platform::DavRequest r;
    r.method = "PUT";
    // Resolves the file name against the calendar URL: "/alice/shared/" with "walk.ics" gives
    // "/alice/shared/walk.ics".
    r.url = calendar.resolved(QUrl(file));
    r.body = body;
    r.contentType = "text/calendar; charset=utf-8";
    return client()->send(r);
}

// Sends a request with no body, such as DELETE, for a single item in the calendar.
platform::DavResponse remote(const QByteArray& method, const QUrl& calendar, const QString& file)
{
    platform::DavRequest r;
    r.method = method;
    r.url = calendar.resolved(QUrl(file));
    return client()->send(r);
}

void writeLocal(const QString& folder, const QString& file, const QByteArray& bytes)
{
    // writeFileAtomic returns an empty string on success, so the check compares the result against
    // an empty QString.
    ASSERT_EQ(platform::writeFileAtomic(folder + QLatin1Char('/') + file, bytes), QString());
}

QByteArray readLocal(const QString& folder, const QString& file)
{
    QFile f(folder + QLatin1Char('/') + file);
    // A file that is missing or unreadable reads as empty, so a later contains() check fails
    // instead of the test crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList eventFiles(const QString& folder)
{
    // Only *.ics files are listed, sorted by name, so the sync state file never counts towards the
    // event totals.
    return QDir(folder).entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name);
}

// Uses a new client for each sync, so no connection or password is carried over between calls. The
// flag chooses between asking with sync-collection and comparing getctag and ETags.
SyncOutcome sync(const QString& folder, const QUrl& calendar, bool syncCollection = true)
{
    auto c = client();
    SyncOptions options;
    options.useSyncCollection = syncCollection;
    return SyncFolder(*c, folder, calendar, options);
}

// Every item on the server, by its text's UID.
std::map<QString, QByteArray> serverEvents(const QUrl& calendar)
{
    // Lists the collection, then fetches every listed path in one go. The result is keyed by each
    // text's UID, so server-side names like "theirs-on-server.ics" do not matter. A second item
    // with the same UID would overwrite the first.
    auto c = client();
    const CollectionChanges listing = ListCollection(*c, calendar);
    QStringList paths;
    for (const DavEntry& e : listing.items)
        paths << e.path;
    std::map<QString, QByteArray> out;
    for (const DavEntry& e : FetchItems(*c, calendar, paths).items)
        out[EventUid(e.calendarData)] = e.calendarData;
    return out;
}

} // namespace

TEST(CalDav, DiscoveryFindsTheCalendarsAndRefusesWhatItMust)
{
    NEED_SERVER();
    newCalendar(QStringLiteral("discover-work"), QColor(QStringLiteral("#ff0000")));
    newCalendar(QStringLiteral("discover-home"));

    // Discovery starts from the server's root URL and has to find the principal and then its
    // calendars.
    const CalDavDiscovery found = DiscoverCalendars(*client(), server().url());
    ASSERT_EQ(found.error, QString());
    EXPECT_EQ(found.principal.path(), QStringLiteral("/alice/"));
    std::map<QString, CalDavCalendar> byName;
    for (const CalDavCalendar& c : found.calendars)
        byName[c.displayName] = c;
    ASSERT_TRUE(byName.count(QStringLiteral("discover-work")));
    ASSERT_TRUE(byName.count(QStringLiteral("discover-home")));
    EXPECT_EQ(byName[QStringLiteral("discover-work")].colour, QColor(QStringLiteral("#ff0000")));
    // A calendar made with a default QColor comes back with no colour at all, rather than with
    // black.
    EXPECT_FALSE(byName[QStringLiteral("discover-home")].colour.isValid());
    EXPECT_EQ(byName[QStringLiteral("discover-work")].url.path(), QStringLiteral("/alice/discover-work/"));
    EXPECT_FALSE(byName[QStringLiteral("discover-work")].syncToken.isEmpty());

    // Only the password differs from the successful call, so the failure must come from
    // authentication.
    const CalDavDiscovery refused = DiscoverCalendars(*client(QStringLiteral("wrong")), server().url());
    EXPECT_TRUE(refused.authenticationFailed);
    EXPECT_EQ(refused.error, QStringLiteral("the server refused the user name or password"));

    // Plain HTTP leaves this computer never: refused before anything is sent.
    platform::DavClient c;
    // A default client with no credentials. The test then checks its request count to show the
    // refusal comes before any network traffic.
    const CalDavDiscovery plain = DiscoverCalendars(c, QUrl(QStringLiteral("http://calendar.example.org/")));
    EXPECT_NE(plain.error.indexOf(QStringLiteral("https://")), -1) << plain.error.toStdString();
    EXPECT_EQ(c.requestsSent(), 0);
    // Plain HTTP is allowed on loopback addresses, including other 127.x addresses and IPv6 ::1.
    // That is what lets the tests reach the local Radicale over http.
    for (const char* loopback : {"http://localhost:1/", "http://127.0.0.2/", "http://[::1]/"})
        EXPECT_EQ(platform::DavAddressRefusal(QUrl(QLatin1String(loopback))), QString()) << loopback;
}

TEST(CalDav, AnUntrustedCertificateStopsTheRequest)
{
    // Needs the Qt application but not Radicale, so it runs even when the shared server could not
    // start.
    app();
    QTemporaryDir dir;
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    QProcess make;
    make.start(QStringLiteral("openssl"),
               {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-days"), QStringLiteral("2"),
                QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
    if (!make.waitForFinished(20000) || make.exitCode() != 0)
        GTEST_SKIP() << "openssl could not make a certificate";
    // Asks the system for a free port by listening on port 0, then frees it for s_server. The port
    // is only known to be free at that moment.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    QProcess tls;
    // With -www, s_server answers a GET with a status page, which gives the trusted request below
    // its 200 response.
    tls.start(QStringLiteral("openssl"), {QStringLiteral("s_server"), QStringLiteral("-quiet"),
                                          QStringLiteral("-accept"), QStringLiteral("127.0.0.1:%1").arg(port),
                                          QStringLiteral("-cert"), cert, QStringLiteral("-key"), key,
                                          QStringLiteral("-www")});
    if (!tls.waitForStarted(5000))
        GTEST_SKIP() << "openssl s_server did not start";
    bool up = false;
    // Waits for s_server to accept connections: up to 100 tries, each a 100 ms connect attempt
    // followed by a 50 ms pause.
    for (int i = 0; i < 100 && !up; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        up = s.waitForConnected(100);
        if (!up)
            QThread::msleep(50);
    }
    ASSERT_TRUE(up);
    const QUrl url(QStringLiteral("https://127.0.0.1:%1/").arg(port));

    // The client starts with only the system's trust, so the self-signed certificate must be
    // reported as a certificate error and not as a plain network failure.
    auto c = client();
    const CalDavDiscovery refused = DiscoverCalendars(*c, url);
    EXPECT_TRUE(refused.certificateError) << refused.error.toStdString();
    EXPECT_NE(refused.error.indexOf(QStringLiteral("certificate")), -1) << refused.error.toStdString();
    // Trusted by the user's choice, that certificate (and only it) is taken.
    c->addTrustedCertificates(readLocal(dir.path(), QStringLiteral("cert.pem")));
    c->setTimeoutMs(1500); // the test server keeps the connection open after its page
    platform::DavRequest get;
    get.url = url;
    const platform::DavResponse trusted = c->send(get);
    EXPECT_FALSE(trusted.certificateError) << trusted.error.toStdString();
    EXPECT_EQ(trusted.status, 200) << trusted.error.toStdString();
    // Kills the server explicitly, because -www keeps it running and QProcess would otherwise be
    // destroyed while it is still alive.
    tls.kill();
    tls.waitForFinished();
}

// Each change on either side reaches the other, with both ways of asking
// the server what changed.
TEST(CalDav, ChangesOnEitherSideReachTheOther)
{
    NEED_SERVER();
    // The whole scenario runs twice, once per way of asking what changed. Each pass gets its own
    // calendar name and its own folder, so the passes cannot see each other's items.
    for (const bool syncCollection : {true, false}) {
        SCOPED_TRACE(syncCollection ? "sync-collection" : "getctag and ETags");
        const QUrl calendar = newCalendar(syncCollection ? QStringLiteral("both-token") : QStringLiteral("both-ctag"));
        QTemporaryDir dir;
        const QString folder = dir.path();

        // Made here: on the server with its alarm.
        writeLocal(folder, QStringLiteral("mine.ics"), eventText(QStringLiteral("mine"), QStringLiteral("Dentist"), true));
        SyncOutcome out = sync(folder, calendar, syncCollection);
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_EQ(out.usedSyncCollection, syncCollection);
        EXPECT_EQ(out.uploaded, 1);
        auto there = serverEvents(calendar);
        ASSERT_TRUE(there.count(QStringLiteral("mine")));
        EXPECT_TRUE(there[QStringLiteral("mine")].contains("BEGIN:VALARM"));
        EXPECT_TRUE(there[QStringLiteral("mine")].contains("TRIGGER:-PT15M"));

        // Nothing changed: at most two requests. (The first of these syncs
        // learns the server's token after the upload; the next one has
        // nothing to note and leaves the state file as it is.)
        out = sync(folder, calendar, syncCollection);
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_LE(out.requests, 2);
        EXPECT_EQ(out.downloaded + out.uploaded, 0);
        // Takes the state file's stamp after the sync that learned the token, so the next sync can
        // be shown to leave the file untouched.
        const platform::FileStamp state = platform::fileStamp(folder + QLatin1Char('/') + kSyncStateFile);
        out = sync(folder, calendar, syncCollection);
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_EQ(out.requests, 1);
        EXPECT_EQ(platform::fileStamp(folder + QLatin1Char('/') + kSyncStateFile), state);

        // Made there: reaches the folder under its UID.
        ASSERT_EQ(remotePut(calendar, QStringLiteral("theirs-on-server.ics"),
                            eventText(QStringLiteral("theirs"), QStringLiteral("Team lunch")))
                      .status,
                  201);
        out = sync(folder, calendar, syncCollection);
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_EQ(out.downloaded, 1);
        EXPECT_TRUE(readLocal(folder, QStringLiteral("theirs.ics")).contains("SUMMARY:Team lunch"));

        // Changed here and changed there.
        writeLocal(folder, QStringLiteral("mine.ics"), eventText(QStringLiteral("mine"), QStringLiteral("Dentist at 3")));
        ASSERT_TRUE(remotePut(calendar, QStringLiteral("theirs-on-server.ics"),
                              eventText(QStringLiteral("theirs"), QStringLiteral("Team dinner")))
                        .ok());
        out = sync(folder, calendar, syncCollection);
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_EQ(out.uploaded, 1);
        EXPECT_EQ(out.downloaded, 1);
        EXPECT_TRUE(out.conflicts.isEmpty());
        EXPECT_TRUE(serverEvents(calendar)[QStringLiteral("mine")].contains("SUMMARY:Dentist at 3"));
        EXPECT_TRUE(readLocal(folder, QStringLiteral("theirs.ics")).contains("SUMMARY:Team dinner"));

        // Deleted here and deleted there.
        ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/mine.ics")));
        ASSERT_TRUE(remote("DELETE", calendar, QStringLiteral("theirs-on-server.ics")).ok());
        out = sync(folder, calendar, syncCollection);
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_EQ(out.removedThere, 1);
        EXPECT_EQ(out.removedHere, 1);
        EXPECT_TRUE(serverEvents(calendar).empty());
        EXPECT_TRUE(eventFiles(folder).isEmpty());

        // Offline: the change waits on disk and goes at the next sync.
        writeLocal(folder, QStringLiteral("later.ics"), eventText(QStringLiteral("later"), QStringLiteral("Written offline")));
        QUrl offline = calendar;
        // Port 1 normally has nothing listening, so the connection is refused and the sync fails
        // before touching the server. The local file stays on disk for the next sync.
        offline.setPort(1);
        out = sync(folder, offline, syncCollection);
        EXPECT_FALSE(out.ok);
        EXPECT_NE(out.error.indexOf(QStringLiteral("refused")), -1) << out.error.toStdString();
        out = sync(folder, calendar, syncCollection);
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_TRUE(serverEvents(calendar).count(QStringLiteral("later")));
    }
}

// A file here that is not a whole calendar (cut short, or something else
// named .ics) stays here unsent and is named; the rest of the folder syncs.
TEST(CalDav, AFileCutShortStaysHereAndTheRestSyncs)
{
    NEED_SERVER();
    const QUrl calendar = newCalendar(QStringLiteral("cut-short"));
    QTemporaryDir dir;
    const QString folder = dir.path();
    // Keeps only the first 80 bytes, so the text has no closing END:VCALENDAR.
    writeLocal(folder, QStringLiteral("cut.ics"), eventText(QStringLiteral("cut"), QStringLiteral("Half")).left(80));
    writeLocal(folder, QStringLiteral("page.ics"), "<html>Not found</html>");
    writeLocal(folder, QStringLiteral("whole.ics"), eventText(QStringLiteral("whole"), QStringLiteral("Dentist")));
    // Runs twice to show that the bad files are named on every sync, not only the first, while the
    // good file goes up only once.
    for (int run = 0; run < 2; ++run) {
        const SyncOutcome out = sync(folder, calendar);
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_EQ(out.notSent, (QStringList{"cut.ics was not sent: it is cut short: it does not end with END:VCALENDAR",
                                            "page.ics was not sent: it does not begin with BEGIN:VCALENDAR"}));
        EXPECT_EQ(out.uploaded, run == 0 ? 1 : 0);
    }
    const auto there = serverEvents(calendar);
    EXPECT_EQ(there.size(), 1U);
    EXPECT_TRUE(there.count(QStringLiteral("whole")));
    // All three files stay in the folder. The bad ones are reported but never deleted.
    EXPECT_EQ(eventFiles(folder).size(), 3);
}

// The same event changed on both sides keeps both: the server's version in
// the calendar, ours as a conflict copy, reported once. Two folders on the
// same calendar see each other's work.
TEST(CalDav, TwoFoldersAndConflictsKeepBothVersions)
{
    NEED_SERVER();
    const QUrl calendar = newCalendar(QStringLiteral("shared"));
    QTemporaryDir a;
    QTemporaryDir b;
    writeLocal(a.path(), QStringLiteral("walk.ics"), eventText(QStringLiteral("walk"), QStringLiteral("Walk")));
    ASSERT_TRUE(sync(a.path(), calendar).ok);
    // A first sync reads the events with the listing, in one request.
    const SyncOutcome first = sync(b.path(), calendar);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    // Folder b has no state yet, so listing and fetching the one event must happen together in a
    // single request.
    EXPECT_EQ(first.requests, 1);
    EXPECT_TRUE(readLocal(b.path(), QStringLiteral("walk.ics")).contains("SUMMARY:Walk"));

    // b changes it and syncs; a changes it too before its sync.
    writeLocal(b.path(), QStringLiteral("walk.ics"), eventText(QStringLiteral("walk"), QStringLiteral("Walk in the park")));
    ASSERT_TRUE(sync(b.path(), calendar).ok);
    writeLocal(a.path(), QStringLiteral("walk.ics"), eventText(QStringLiteral("walk"), QStringLiteral("Walk by the river")));
    // Both folders changed "walk" from the same base, and b's change reached the server first. So
    // a's sync must keep the server's text in walk.ics and send a's text as a copy under a new
    // UID.
    SyncOutcome out = sync(a.path(), calendar);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    ASSERT_EQ(out.conflicts.size(), 1);
    EXPECT_NE(out.conflicts[0].indexOf(QStringLiteral("Walk by the river (conflict copy)")), -1)
        << out.conflicts[0].toStdString();
    EXPECT_TRUE(readLocal(a.path(), QStringLiteral("walk.ics")).contains("SUMMARY:Walk in the park"));
    ASSERT_EQ(eventFiles(a.path()).size(), 2);
    auto there = serverEvents(calendar);
    ASSERT_EQ(there.size(), 2u);
    bool copyThere = false;
    for (const auto& [uid, text] : there)
        copyThere = copyThere || (uid != QLatin1String("walk") && text.contains("Walk by the river (conflict copy)"));
    EXPECT_TRUE(copyThere);
    // Reported once; b receives the copy.
    out = sync(a.path(), calendar);
    // A second sync with nothing new must not report the same conflict again.
    EXPECT_TRUE(out.ok && out.conflicts.isEmpty());
    ASSERT_TRUE(sync(b.path(), calendar).ok);
    EXPECT_EQ(eventFiles(b.path()).size(), 2);

    // 412: the server's item changed after this folder last saw it, and the
    // server says so when the change is sent.
    ASSERT_TRUE(remotePut(calendar, QStringLiteral("walk.ics"), eventText(QStringLiteral("walk"), QStringLiteral("Walk at noon")))
                    .ok());
    writeLocal(b.path(), QStringLiteral("walk.ics"), eventText(QStringLiteral("walk"), QStringLiteral("Walk at dawn")));
    // b's state still holds the sync token from before the server's change,
    // so it learns of the change only from the 412.
    {
        // Edits the JSON state in place: 13 is the length of "syncToken":" (quote, nine letters,
        // quote, colon, quote), so at+13 is where the token value starts and end is its closing
        // quote.
        QFile state(b.path() + QLatin1Char('/') + kSyncStateFile);
        ASSERT_TRUE(state.open(QIODevice::ReadOnly));
        QByteArray text = state.readAll();
        state.close();
        // Replace the recorded sync token with a current one so that the
        // report lists nothing new.
        const CollectionTags tags = ReadCollectionTags(*client(), calendar);
        const qsizetype at = text.indexOf("\"syncToken\":\"");
        ASSERT_NE(at, -1);
        const qsizetype end = text.indexOf('"', at + 13);
        text.replace(at + 13, end - at - 13, tags.syncToken.toUtf8());
        ASSERT_EQ(platform::writeFileAtomic(state.fileName(), text), QString());
    }
    out = sync(b.path(), calendar);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    ASSERT_EQ(out.conflicts.size(), 1);
    EXPECT_TRUE(readLocal(b.path(), QStringLiteral("walk.ics")).contains("SUMMARY:Walk at noon"));
    there = serverEvents(calendar);
    EXPECT_EQ(there.size(), 3u);
    EXPECT_TRUE(std::any_of(there.begin(), there.end(),
                            [](const auto& e) { return e.second.contains("Walk at dawn (conflict copy)"); }));

    // A sync token the server no longer knows: everything is compared again,
    // nothing is lost or doubled.
    QFile state(a.path() + QLatin1Char('/') + kSyncStateFile);
    ASSERT_TRUE(state.open(QIODevice::ReadOnly));
    QByteArray text = state.readAll();
    state.close();
    // Adding characters after the server's token prefix gives a token the server no longer knows.
    // The sync then has to fall back to comparing everything.
    text.replace("http://radicale.org/ns/sync/", "http://radicale.org/ns/sync/0000");
    ASSERT_EQ(platform::writeFileAtomic(state.fileName(), text), QString());
    out = sync(a.path(), calendar);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_TRUE(out.conflicts.isEmpty());
    // Three files: walk.ics plus the two conflict copies made earlier.
    EXPECT_EQ(eventFiles(a.path()).size(), 3);
    EXPECT_EQ(serverEvents(calendar).size(), 3u);
}

// A server stopped in the middle of a sync, or a sync killed before it
// saved what it did, loses nothing: the next sync finishes the work.
TEST(CalDav, AnInterruptedSyncLosesNothing)
{
    NEED_SERVER();
    const QUrl calendar = newCalendar(QStringLiteral("interrupted"));
    QTemporaryDir dir;
    // 30 events give enough separate uploads for the stopper to cut the sync part-way.
    constexpr int kEvents = 30;
    for (int i = 0; i < kEvents; ++i)
        writeLocal(dir.path(), QStringLiteral("e%1.ics").arg(i),
                   eventText(QStringLiteral("e%1").arg(i), QStringLiteral("Event %1").arg(i)));

    // A second door to the same calendars, shut while the events go up.
    RadicaleServer door(&server());
    ASSERT_TRUE(door.running()) << door.why().toStdString();
    // The stopper watches the server's storage folder directly and kills the second server once at
    // least 10 items are stored. The done flag ends its wait if the sync finishes first.
    const QString stored = server().collectionFolder(QStringLiteral("/alice/interrupted"));
    std::atomic<bool> done{false};
    std::thread stopper([&] {
        while (!done && QDir(stored).entryList({QStringLiteral("*.ics")}, QDir::Files).size() < 10)
            QThread::msleep(5);
        door.killNow();
    });
    QUrl viaDoor = calendar;
    // Sends the cut sync through the second server's port, while the calendar path stays the same.
    viaDoor.setPort(door.port());
    const SyncOutcome cut = sync(dir.path(), viaDoor);
    done = true;
    stopper.join();
    door.stop();
    EXPECT_FALSE(cut.ok);

    SyncOutcome out = sync(dir.path(), calendar);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_TRUE(out.conflicts.isEmpty());
    // After the cut sync, a full sync through the main server must end with exactly the 30 events
    // and no conflicts.
    EXPECT_EQ(serverEvents(calendar).size(), static_cast<size_t>(kEvents));

    // Killed after its writes reached the server but before it saved them:
    // the state from before, the changes done.
    const QString statePath = dir.path() + QLatin1Char('/') + kSyncStateFile;
    // Saves the state from before the next sync, to put it back afterwards as if that sync had
    // been killed before saving.
    const QByteArray before = readLocal(dir.path(), kSyncStateFile);
    for (int i = 0; i < 5; ++i)
        writeLocal(dir.path(), QStringLiteral("e%1.ics").arg(i),
                   eventText(QStringLiteral("e%1").arg(i), QStringLiteral("Changed %1").arg(i)));
    writeLocal(dir.path(), QStringLiteral("new.ics"), eventText(QStringLiteral("new"), QStringLiteral("New")));
    ASSERT_TRUE(sync(dir.path(), calendar).ok);
    ASSERT_EQ(platform::writeFileAtomic(statePath, before), QString());
    // Here the server already holds the changes the restored state does not know about. Equal
    // texts on both sides must be taken as agreement, not conflict.
    out = sync(dir.path(), calendar);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_TRUE(out.conflicts.isEmpty()) << out.conflicts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(eventFiles(dir.path()).size(), kEvents + 1);
    const auto there = serverEvents(calendar);
    EXPECT_EQ(there.size(), static_cast<size_t>(kEvents + 1));
    EXPECT_TRUE(there.at(QStringLiteral("e3")).contains("SUMMARY:Changed 3"));
}

TEST(CalDav, ConflictCopiesAndFileNames)
{
    // The copy gets the new UID "y" and a marked summary, while the alarm's DESCRIPTION keeps the
    // plain title.
    const QByteArray copy = ConflictCopy(eventText(QStringLiteral("x"), QStringLiteral("Tea"), true), QStringLiteral("y"));
    EXPECT_EQ(EventUid(copy), QStringLiteral("y"));
    EXPECT_TRUE(copy.contains("SUMMARY:Tea (conflict copy)\r\n"));
    EXPECT_TRUE(copy.contains("DESCRIPTION:Tea\r\n")); // the alarm's text stays
    // Only the date in DTSTAMP changes, because DTSTART begins with 20270310. SameEvents must
    // still treat the two texts as the same event.
    EXPECT_TRUE(SameEvents(eventText(QStringLiteral("x"), QStringLiteral("Tea")),
                           eventText(QStringLiteral("x"), QStringLiteral("Tea")).replace("20270101", "20280101")));
    EXPECT_EQ(VdirFileName(QStringLiteral("abc-123@example.org")), QStringLiteral("abc-123@example.org.ics"));
    // Each unsafe UID (a slash, "..", a leading dot, an empty string or a space) gets a file name
    // of one fixed length instead of its own text. A safe UID keeps its own text plus ".ics".
    for (const char* unsafe : {"a/b", "..", ".hidden", "", "a b"})
        EXPECT_EQ(VdirFileName(QLatin1String(unsafe)).size(), 44) << unsafe;
}
