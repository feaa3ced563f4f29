// The news check against a small HTTP server on 127.0.0.1 started by the
// test: a new version, a newsletter, an unchanged date, failed downloads,
// and the check's once-a-run and setting rules.

#include "app/news_check.h"

#include "platform/fake_desktop.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// Makes one QCoreApplication for the whole test binary, or reuses one that already exists. The
// application keeps references to argc and argv, so they are static and outlive it, and the static
// object lives until exit.
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "app_services_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

// The application object must exist before a fixture's server is made.
class ApplicationEnvironment final : public testing::Environment {
public:
    void SetUp() override { ensureApplication(); }
};
// Registered during static initialisation, so ensureApplication runs before any fixture builds its
// QTcpServer. Google Test takes ownership of the environment, and the pointer is kept only for
// this side effect.
[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// Answers GET requests from a table of paths; anything else is a 404.
class LocalServer {
public:
    // Each accepted socket collects its bytes until the end of the request header and then writes
    // one reply: the mapped body with 200, or "not here" with 404. The socket then closes, and
    // disconnected schedules its deletion, so one connection serves one request.
    LocalServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // A request can arrive in several readyRead chunks, so bytes are kept per
                    // socket until the blank line that ends the header shows up.
                    m_buffers[s] += s->readAll();
                    const QByteArray& in = m_buffers[s];
                    if (!in.contains("\r\n\r\n"))
                        return;
                    // For "GET /news.ini HTTP/1.1" the second space-separated token is
                    // "/news.ini". A request line with no space yields an empty path, which
                    // matches no entry and gets a 404.
                    const QByteArray path = in.split(' ').value(1);
                    // Counts every complete request, 404s included; the tests compare it to prove
                    // that a check fetched nothing, or only news.ini.
                    ++requests;
                    const auto it = files.find(path);
                    const QByteArray body = it == files.end() ? QByteArray("not here") : it->second;
                    const QByteArray status = it == files.end() ? "404 Not Found" : "200 OK";
                    // With unannounced set the header carries no Content-Length, so together with
                    // "Connection: close" the client can only find the end of the body when the
                    // connection closes.
                    const QByteArray length =
                        unannounced ? QByteArray() : "\r\nContent-Length: " + QByteArray::number(body.size());
                    s->write("HTTP/1.1 " + status + length + "\r\nConnection: close\r\n\r\n" + body);
                    s->disconnectFromHost();
                    // The buffer is dropped here, so no entry stays keyed by a socket pointer that
                    // deleteLater will soon free.
                    m_buffers.erase(s);
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        // Listens on a port the system picks; url() reads the real port back, so tests never
        // hard-code one.
        m_server.listen(QHostAddress::LocalHost);
    }
    [[nodiscard]] QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    std::map<QByteArray, QByteArray> files;
    bool unannounced = false; // replies without a Content-Length: read until the connection closes
    int requests = 0;

private:
    QTcpServer m_server;
    std::map<QTcpSocket*, QByteArray> m_buffers;
};

// Builds a news file with CRLF line ends. Version, build and the numeric day, month and year vary,
// while the [News] keys end in a colon and the written Date text stays fixed whatever numbers are
// given.
QByteArray newsIni(const char* version, const char* build, int day, int month, int year)
{
    return QByteArray("[Web]\r\nUpdates=https://example.invalid/\r\n\r\n[Latest]\r\nVersion=") + version +
           "\r\nBuild=" + build + "\r\nDate=5th March 2004\r\n\r\n[News]\r\nDay: =" + QByteArray::number(day) +
           "\r\nMonth: =" + QByteArray::number(month) + "\r\nYear: =" + QByteArray::number(year) + "\r\n";
}

// A small RTF with a font table, a bold group, the escaped byte \'e9 and a \par. The first test
// expects HTML with "café", a bold span and a <br>, and no font name.
const QByteArray kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hello {\\b bold} caf\\'e9\\par end}";

class NewsCheckTest : public testing::Test {
protected:
    // OldNews.INI records 28/2/2004 as the last date seen, and the local news.ini holds version
    // 1.15 with that same date. Only /rtf is served, so a test that sets no /news.ini gets a 404
    // for it.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path() + "/";
        QFile old(m_folder + "OldNews.INI");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[Updates]\r\nDay: =28\r\nMonth: =2\r\nYear: =2004\r\n");
        old.close();
        QFile local(m_folder + "news.ini");
        ASSERT_TRUE(local.open(QIODevice::WriteOnly));
        local.write(newsIni("1.15", "1", 28, 2, 2004));
        local.close();
        m_server.files["/rtf"] = kRtf;
    }

    // Every new NewsCheck starts with a fresh once-a-run state. Tests use this to reset that guard
    // while sharing the folder, the message boxes and the network fake.
    std::unique_ptr<app::NewsCheck> makeCheck()
    {
        auto check = std::make_unique<app::NewsCheck>(
            m_folder, m_boxes, m_network, app::NewsAddresses{m_server.url("/news.ini"), m_server.url("/rtf")});
        return check;
    }

    // Runs one check and waits for its end; false when it never started.
    bool run(app::NewsCheck& check, bool automatic, bool autoDetect = true)
    {
        // The spy is attached before the check starts, so no finished emission can be missed.
        QSignalSpy done(&check, &app::NewsCheck::finished);
        if (automatic)
            check.checkAutomatically(autoDetect);
        else
            check.checkOnDemand();
        // busy() false right after the call means the check declined to start, so there is nothing
        // to wait for.
        if (!check.busy())
            return false;
        // wait() spins the event loop, which is what lets the server's lambdas answer, for up to
        // ten seconds.
        return done.wait(10000);
    }

    QTemporaryDir m_dir;
    QString m_folder;
    LocalServer m_server;
    platform::FakeMessageBoxes m_boxes;
    platform::FakeNetworkState m_network;
    // Alias for the fake's online flag; it is declared after m_network, so it binds to an already
    // built member.
    bool& m_online = m_network.online;
};

TEST_F(NewsCheckTest, NewVersionIsAnnouncedOnceThenTheEqualDateIsSilent)
{
    // 5/3/2004 is later than the 28/2/2004 in OldNews.INI and 1.16 differs from the local 1.15, so
    // a version balloon is expected rather than a newsletter one.
    m_server.files["/news.ini"] = newsIni("1.16", "1", 5, 3, 2004);
    auto check = makeCheck();
    QSignalSpy balloons(check.get(), &app::NewsCheck::balloon);
    QSignalSpy letters(check.get(), &app::NewsCheck::newsletterReady);
    ASSERT_TRUE(run(*check, true));
    ASSERT_EQ(balloons.size(), 1);
    EXPECT_EQ(balloons[0][0].toString(), "Orvane v1.16 (5/3/2004) ready for download!");
    EXPECT_EQ(balloons[0][1].toString(), "Click the balloon for full details of the new features/changes.");
    ASSERT_EQ(letters.size(), 1);
    const QString html = letters[0][0].toString();
    EXPECT_TRUE(html.contains("Hello ")) << html.toStdString();
    EXPECT_TRUE(html.contains("font-weight:bold;font-size:10pt;\">bold")) << html.toStdString();
    EXPECT_TRUE(html.contains(QString::fromUtf8(" café</span><br><span style=\"font-size:10pt;\">end<"))) << html.toStdString();
    EXPECT_FALSE(html.contains("Arial"));
    EXPECT_TRUE(m_boxes.shown.empty());
    const platform::IniFile old = platform::IniFile::load(m_folder + "OldNews.INI");
    EXPECT_EQ(old.readInteger("Updates", "Day:", 0), 5);
    EXPECT_EQ(old.readInteger("Updates", "Month:", 0), 3);
    QFile rtf(m_folder + "news.rtf");
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    EXPECT_EQ(rtf.readAll(), kRtf);
    EXPECT_EQ(app::NewVersionText(app::ReadNews(m_folder + "news.ini")),
              "New version of Orvane ready for download - v1.16 (Build 1), 5th March 2004");

    // Once a run: a second automatic check does nothing at all.
    const int requests = m_server.requests;
    // The same object refuses a second automatic check, so busy() is false and the request count
    // stays unchanged.
    EXPECT_FALSE(run(*check, true));
    EXPECT_EQ(m_server.requests, requests);

    // The next run finds the dates equal and stays silent.
    auto next = makeCheck();
    QSignalSpy nextBalloons(next.get(), &app::NewsCheck::balloon);
    // OldNews.INI now holds 5/3/2004, equal to the served date, so nothing is announced and only
    // news.ini is requested, not the newsletter.
    ASSERT_TRUE(run(*next, true));
    EXPECT_EQ(nextBalloons.size(), 0);
    EXPECT_EQ(m_server.requests, requests + 1); // news.ini only
}

TEST_F(NewsCheckTest, NewsletterOfTheRunningVersion)
{
    // Same version as the local copy but a later date, so the newsletter balloon is expected and
    // NewVersionText gives an empty string.
    m_server.files["/news.ini"] = newsIni("1.15", "1", 5, 3, 2004);
    auto check = makeCheck();
    QSignalSpy balloons(check.get(), &app::NewsCheck::balloon);
    ASSERT_TRUE(run(*check, true));
    ASSERT_EQ(balloons.size(), 1);
    EXPECT_EQ(balloons[0][0].toString(), "Orvane Newsletter (5/3/2004) ready for viewing!");
    EXPECT_EQ(balloons[0][1].toString(), "Click the balloon to read this latest Orvane newsletter.");
    EXPECT_TRUE(app::NewVersionText(app::ReadNews(m_folder + "news.ini")).isEmpty());
}

TEST_F(NewsCheckTest, FailedDownloads)
{
    // No news.ini on the server: the automatic check ends silently, the local
    // copy stays.
    auto check = makeCheck();
    QSignalSpy balloons(check.get(), &app::NewsCheck::balloon);
    // /news.ini is not set, so the server answers 404; an automatic check shows no box.
    ASSERT_TRUE(run(*check, true));
    EXPECT_TRUE(m_boxes.shown.empty());
    EXPECT_EQ(app::ReadNews(m_folder + "news.ini").date.day, 28);

    // The button says so.
    ASSERT_TRUE(run(*check, false));
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, "Unable to download news file: " + m_server.url("/news.ini").toString() +
                                         "\rPlease try again later.");

    // A page that is not a news file does not replace the local copy.
    m_server.files["/news.ini"] = "<html>portal</html>";
    ASSERT_TRUE(run(*check, false));
    EXPECT_EQ(app::ReadNews(m_folder + "news.ini").date.day, 28);

    // The newsletter missing: the date is taken, nothing is announced.
    m_server.files["/news.ini"] = newsIni("1.16", "1", 5, 3, 2004);
    // With /rtf gone the newsletter download fails. The new check still gets the later date but
    // shows no balloon, and the first check's spy also stays at zero.
    m_server.files.erase("/rtf");
    auto other = makeCheck();
    QSignalSpy otherBalloons(other.get(), &app::NewsCheck::balloon);
    ASSERT_TRUE(run(*other, true));
    EXPECT_EQ(otherBalloons.size(), 0);
    EXPECT_EQ(balloons.size(), 0);
}

TEST_F(NewsCheckTest, OnlyAReplyThatReadsAsANewsFileReplacesTheLocalOne)
{
    const QByteArray local = newsIni("1.15", "1", 28, 2, 2004);
    auto check = makeCheck();
    struct Case {
        const char* name;
        QByteArray reply;
    };
    // The padded case adds an INI comment line of 5 << 20 bytes, which is 5 MiB and past the 4 MB
    // limit, while its sections stay valid.
    const Case cases[] = {
        {"a page naming the sections", "<html>[News] [Latest] portal</html>"},
        {"sections without a date", "[Latest]\r\nVersion=1.16\r\n[News]\r\nDay: =x\r\n"},
        {"a news file padded past 4 MB", newsIni("1.16", "1", 5, 3, 2004) + "; " + QByteArray(5 << 20, 'x') + "\r\n"},
    };
    // Each bad reply is tried both with and without a Content-Length, so the size limit is checked
    // whether or not the length is known up front.
    for (const bool unannounced : {false, true}) {
        m_server.unannounced = unannounced;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(unannounced ? "length not announced" : "length announced");
            m_server.files["/news.ini"] = c.reply;
            // Cleared each round so the count of one covers just this reply.
            m_boxes.shown.clear();
            ASSERT_TRUE(run(*check, false));
            ASSERT_EQ(m_boxes.shown.size(), 1u);
            EXPECT_TRUE(m_boxes.shown[0].text.startsWith("Unable to download news file: "));
            QFile file(m_folder + "news.ini");
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), local);
        }
    }
    // A news file just under the limit is taken.
    m_server.files["/news.ini"] = newsIni("1.16", "1", 5, 3, 2004) + "; " + QByteArray(3 << 20, 'x') + "\r\n";
    ASSERT_TRUE(run(*check, false));
    EXPECT_EQ(app::ReadNews(m_folder + "news.ini").date.day, 5);
}

TEST_F(NewsCheckTest, ButtonWithAnUnchangedDateNamesItAndShowsTheNewsletter)
{
    // The served date equals the recorded 28/2/2004. An on-demand check then names that date in a
    // box and still emits the newsletter, but shows no balloon.
    m_server.files["/news.ini"] = newsIni("1.15", "1", 28, 2, 2004);
    auto check = makeCheck();
    QSignalSpy letters(check.get(), &app::NewsCheck::newsletterReady);
    QSignalSpy balloons(check.get(), &app::NewsCheck::balloon);
    ASSERT_TRUE(run(*check, false));
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, "Last news update: 28 February 2004");
    EXPECT_EQ(letters.size(), 1);
    EXPECT_EQ(balloons.size(), 0);
}

TEST_F(NewsCheckTest, AutomaticCheckNeedsTheSettingAndTheNetwork)
{
    m_server.files["/news.ini"] = newsIni("1.16", "1", 5, 3, 2004);
    auto check = makeCheck();
    // With automatic detection switched off (the third argument) the check does not start.
    EXPECT_FALSE(run(*check, true, false));
    m_online = false;
    EXPECT_FALSE(run(*check, true, true));
    // Being offline does not use up the once-a-run allowance, so the later online attempt at the
    // end still runs.
    EXPECT_FALSE(check->checkedThisRun());
    EXPECT_EQ(m_server.requests, 0);
    m_online = true;
    EXPECT_TRUE(run(*check, true, true));
}

TEST_F(NewsCheckTest, WithoutARealAddressNothingIsFetchedAndTheButtonSaysWhereToSetOne)
{
    m_server.files["/news.ini"] = newsIni("1.16", "1", 5, 3, 2004);
    struct Case {
        const char* what;
        app::NewsAddresses addresses;
    };
    // None of these count as configured: empty values, a placeholder host, a non-http scheme, or
    // an address containing a space.
    const Case cases[] = {
        {"the shipped settings", app::NewsAddressesOf(QStringLiteral(ORVANE_FACTORY_HOME))},
        {"nothing set", app::NewsAddressesOf(QString(), QString())},
        {"a placeholder", app::NewsAddressesOf("https://orvane.invalid/news/news.ini", "https://x.example/n.rtf")},
        {"not a web address", app::NewsAddressesOf("file:///etc/passwd", "")},
        {"an address with blanks", app::NewsAddressesOf("http://127.0.0.1/news ini", "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.addresses.configured());
        m_boxes.shown.clear();
        app::NewsCheck check(m_folder, m_boxes, m_network, c.addresses);
        EXPECT_FALSE(run(check, true));
        EXPECT_FALSE(run(check, false));
        // Only the on-demand check shows a box; the automatic one declines silently, so one box
        // per case.
        ASSERT_EQ(m_boxes.shown.size(), 1u);
        EXPECT_EQ(m_boxes.shown[0].text, app::NoNewsAddressText());
        EXPECT_TRUE(m_boxes.shown[0].text.contains("OV2003.INI"));
    }
    // Across every case no request reached the local server.
    EXPECT_EQ(m_server.requests, 0);

    // An address entered later (the Preferences page) is used at once.
    app::NewsCheck check(m_folder, m_boxes, m_network, {});
    check.setAddresses(app::NewsAddressesOf(m_server.url("/news.ini").toString(), m_server.url("/rtf").toString()));
    EXPECT_TRUE(run(check, true));
    EXPECT_GT(m_server.requests, 0);
}

TEST(NewsDates, ComparedByYearMonthDay)
{
    // Arguments are {day, month, year}. Dates compare by year, then month, then day, so 1/1/2005
    // is later than 31/12/2004, and an equal date is not later.
    EXPECT_TRUE(app::isLater({5, 3, 2004}, {28, 2, 2004}));
    EXPECT_FALSE(app::isLater({28, 2, 2004}, {28, 2, 2004}));
    EXPECT_TRUE(app::isLater({1, 1, 2005}, {31, 12, 2004}));
    EXPECT_FALSE(app::isLater({31, 12, 2003}, {1, 1, 2004}));
}

} // namespace
