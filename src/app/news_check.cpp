/*
 * Fetches the news file over HTTP or HTTPS, accepts it only if it reads as a news file, and stores
 * it as news.ini in the program folder. It then compares the stored News date with the date
 * recorded in OldNews.INI. A later date is recorded. After that the newsletter is fetched, stored
 * as news.rtf and signalled as HTML, unless this is an automatic check with no later news.
 * NewsCheck keeps m_busy set from the start of a check until finish(), so checks never overlap,
 * and m_checked limits the automatic check to one per run. Every download goes through fetch(),
 * which caps the body at kMaxDownloadBytes.
 */
#include "app/news_check.h"

#include "app/rtf_reader.h"
#include "platform/external_address.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/network_state.h"
#include "platform/numbers.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "version.h"

#include <QDate>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>

#include <memory>
#include <optional>
#include <utility>

namespace app {

namespace {

// The title of every message box the check shows; the running version and build feed
// isNewsletter() and NewVersionText().
const QString kTitle = QString::fromLatin1(orvane::kProgramName);
const QString kRunningVersion = QString::fromLatin1(orvane::kVersionNumber);
const QString kRunningBuild = QString::fromLatin1(orvane::kBuildNumberText);

// Months outside 1..12, such as the 0 a missing key reads as, give an empty name.
QString monthName(int month)
{
    static const char* const kNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? QString::fromLatin1(kNames[month - 1]) : QString();
}

// Day first, without padding: 5 March 2003 gives "5/3/2003".
QString dateOf(const NewsDate& d)
{
    return QString::number(d.day) + QLatin1Char('/') + QString::number(d.month) + QLatin1Char('/') +
           QString::number(d.year);
}

// No news file or newsletter comes near this size; a reply that passes it
// is cut off while it arrives.
constexpr qint64 kMaxDownloadBytes = 4 * 1024 * 1024;

// A downloaded news file is taken only when it reads as one - the news date
// a real date, the latest version a number - so that a proxy's or portal's
// page, or any junk, never replaces the web addresses of the local copy.
bool parsesAsNewsFile(const QByteArray& body)
{
    // A NUL byte means the body cannot be INI text, so it is rejected before anything is written.
    if (body.contains('\0'))
        return false;
    // ReadNews reads by path, so the body goes through a temporary file that is removed when
    // `file` goes out of scope. The flush puts the bytes on disk before the file is loaded by
    // name.
    QTemporaryFile file;
    if (!file.open() || file.write(body) != body.size() || !file.flush())
        return false;
    const NewsInfo news = ReadNews(file.fileName());
    // Missing keys read as 0, and a date of 0/0/0 is invalid. The year > 0 test also rejects
    // negative years, which QDate accepts.
    return QDate(news.date.year, news.date.month, news.date.day).isValid() && news.date.year > 0 &&
           platform::parseDecimal(news.version).has_value();
}

bool looksLikeRtf(const QByteArray& body)
{
    // Leading whitespace is ignored; the raw bytes must begin with the RTF header "{\rtf".
    return body.trimmed().startsWith("{\\rtf");
}

} // namespace

// Compares the fields only and never checks that they form a real date. Equal dates give false, so
// the same news is never "later" twice. For example, 31/12/2003 against 1/1/2004 is decided by
// year alone and gives false.
bool isLater(const NewsDate& a, const NewsDate& b)
{
    if (a.year != b.year)
        return a.year > b.year;
    if (a.month != b.month)
        return a.month > b.month;
    return a.day > b.day;
}

bool NewsInfo::isNewsletter() const
{
    // An exact text match of both version and build against the running program's.
    return version == kRunningVersion && build == kRunningBuild;
}

NewsInfo ReadNews(const QString& newsIniPath)
{
    const platform::IniFile ini = platform::IniFile::load(newsIniPath);
    NewsInfo n;
    // Keys keep their trailing colon; a missing key reads as 0, which makes the date invalid.
    n.date.day = ini.readInteger(QStringLiteral("News"), QStringLiteral("Day:"), 0);
    n.date.month = ini.readInteger(QStringLiteral("News"), QStringLiteral("Month:"), 0);
    n.date.year = ini.readInteger(QStringLiteral("News"), QStringLiteral("Year:"), 0);
    n.version = ini.readString(QStringLiteral("Latest"), QStringLiteral("Version"));
    n.build = ini.readString(QStringLiteral("Latest"), QStringLiteral("Build"));
    n.versionDate = ini.readString(QStringLiteral("Latest"), QStringLiteral("Date"));
    return n;
}

NewsInfo ReadProgramNews(const QString& programFolder)
{
    return ReadNews(platform::resolvePath(programFolder, QStringLiteral("news.ini")));
}

NewsDate ReadOldNews(const QString& oldNewsPath)
{
    // OldNews.INI keeps its date in the "Updates" section, not "News" as in news.ini.
    const platform::IniFile ini = platform::IniFile::load(oldNewsPath);
    return {ini.readInteger(QStringLiteral("Updates"), QStringLiteral("Day:"), 0),
            ini.readInteger(QStringLiteral("Updates"), QStringLiteral("Month:"), 0),
            ini.readInteger(QStringLiteral("Updates"), QStringLiteral("Year:"), 0)};
}

QString WriteOldNews(const QString& oldNewsPath, const NewsDate& date)
{
    platform::IniFile ini = platform::IniFile::load(oldNewsPath);
    ini.writeInteger(QStringLiteral("Updates"), QStringLiteral("Day: "), date.day);
    ini.writeInteger(QStringLiteral("Updates"), QStringLiteral("Month: "), date.month);
    ini.writeInteger(QStringLiteral("Updates"), QStringLiteral("Year: "), date.year);
    // The reason returned by save() is passed on; an empty string means the file was written.
    return ini.save();
}

QString BalloonTitle(const NewsInfo& news)
{
    if (news.isNewsletter())
        return QStringLiteral("Orvane Newsletter (") + dateOf(news.date) + QStringLiteral(") ready for viewing!");
    return QStringLiteral("Orvane v") + news.version + QStringLiteral(" (") + dateOf(news.date) +
           QStringLiteral(") ready for download!");
}

QString BalloonText(const NewsInfo& news)
{
    return news.isNewsletter() ? QStringLiteral("Click the balloon to read this latest Orvane newsletter.")
                               : QStringLiteral("Click the balloon for full details of the new features/changes.");
}

QString NewsTrayTip()
{
    return QStringLiteral("Orvane update ready for download!");
}

QString LastNewsUpdateText(const NewsDate& date)
{
    return QStringLiteral("Last news update: ") + QString::number(date.day) + QLatin1Char(' ') + monthName(date.month) +
           QLatin1Char(' ') + QString::number(date.year);
}

QString NewsDownloadFailedText(const QUrl& newsFile)
{
    return QStringLiteral("Unable to download news file: ") + newsFile.toString() +
           QStringLiteral("\rPlease try again later.");
}

QString NewVersionText(const NewsInfo& news)
{
    // A version that does not parse as a number gives no text. For example, with a running 1.15, a
    // latest of 1.16 is newer whatever its build. An equal version is newer only with a higher
    // build, and builds are compared as integers, so a non-numeric build counts as 0.
    const std::optional<double> latest = platform::parseDecimal(news.version);
    const std::optional<double> running = platform::parseDecimal(kRunningVersion);
    if (!latest)
        return {};
    const bool newer = *latest > *running ||
                       (*latest == *running && news.build.trimmed().toInt() > kRunningBuild.toInt());
    if (!newer)
        return {};
    return QStringLiteral("New version of Orvane ready for download - v") + news.version + QStringLiteral(" (Build ") +
           news.build + QStringLiteral("), ") + news.versionDate;
}

namespace {

bool isPlaceholderHost(const QString& host)
{
    // Matched without regard to case, so "NEWS.EXAMPLE" is a placeholder as well.
    const QString h = host.toLower();
    return h.endsWith(QLatin1String(".invalid")) || h == QLatin1String("invalid") ||
           h.endsWith(QLatin1String(".example")) || h == QLatin1String("example");
}

QUrl checkedAddress(const QString& text)
{
    // Anything that fails SafeExternalUrl or is not http/https becomes an empty QUrl, which
    // configured() then treats as not set.
    const platform::ExternalUrl checked = platform::SafeExternalUrl(text);
    if (!checked.ok())
        return {};
    const QString scheme = checked.url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    return checked.url;
}

} // namespace

bool NewsAddresses::configured() const
{
    // An empty QUrl is not valid, so an address that NewsAddressesOf rejected never counts as
    // configured.
    return newsFile.isValid() && !newsFile.host().isEmpty() && !isPlaceholderHost(newsFile.host());
}

NewsAddresses NewsAddressesOf(const QString& newsFile, const QString& newsletter)
{
    // Only web addresses that pass the same check as every other address are used.
    return {checkedAddress(newsFile), checkedAddress(newsletter)};
}

NewsAddresses NewsAddressesOf(const QString& programFolder)
{
    // Read from OV2003.INI in the program folder; the key names include their colons.
    const platform::IniFile ini =
        platform::IniFile::load(platform::resolvePath(programFolder, QStringLiteral("OV2003.INI")));
    return NewsAddressesOf(ini.readString(QStringLiteral("News"), QStringLiteral("News File:")),
                           ini.readString(QStringLiteral("News"), QStringLiteral("Newsletter:")));
}

QString NoNewsAddressText()
{
    return QStringLiteral("No news address is set, so there is no news to fetch."
                          "\rEnter the addresses of the news file and the newsletter on the Preferences page "
                          "(Internet), or as \"News File: \" and \"Newsletter: \" in the [News] section of OV2003.INI.");
}

// ---- the check ---------------------------------------------------------------

NewsCheck::NewsCheck(QString programFolder, platform::MessageBoxService& boxes, const platform::NetworkState& network,
                     NewsAddresses addresses, QObject* parent)
    : QObject(parent), m_folder(std::move(programFolder)), m_boxes(boxes), m_networkState(network),
      m_addresses(std::move(addresses))
{
}

NewsCheck::~NewsCheck() = default;

void NewsCheck::fetch(const QUrl& url, std::function<void(bool ok, const QByteArray& body)> done)
{
    QNetworkRequest request(url);
    // A 30-second transfer timeout ends a stalled download as a failure. The redirect policy
    // follows no redirect from https to http.
    request.setTransferTimeout(30000);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The network access is made on the first fetch: a window that never
    // fetches news keeps none of it.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkReply* reply = m_network->get(request);
    // The reply is taken as it arrives, a little at a time, and abandoned as
    // soon as it is announced or found to be larger than the limit: it is
    // never buffered whole.
    reply->setReadBufferSize(64 * 1024);
    // The three handlers share these values and run after fetch() returns, so they are held by
    // shared pointers rather than on the stack.
    auto body = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    auto giveUp = [reply, body, tooLarge] {
        *tooLarge = true;
        body->clear();
        reply->abort();
    };
    // The announced Content-Length lets an oversized reply be dropped before any of its body is
    // read.
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, giveUp] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > kMaxDownloadBytes)
            giveUp();
    });
    connect(reply, &QNetworkReply::readyRead, this, [reply, body, tooLarge, giveUp] {
        if (*tooLarge)
            return;
        *body += reply->read(kMaxDownloadBytes + 1 - body->size());
        if (body->size() > kMaxDownloadBytes)
            giveUp();
    });
    connect(reply, &QNetworkReply::finished, this, [reply, body, tooLarge, done = std::move(done)] {
        // deleteLater frees the reply only after this handler, so reading the remaining buffer and
        // attributes below is still possible.
        reply->deleteLater();
        if (!*tooLarge)
            *body += reply->read(kMaxDownloadBytes + 1 - body->size());
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A reply without an HTTP status (a non-HTTP scheme) is accepted, and any HTTP status
        // other than 200 fails. An empty body is also reported as a failure, and a failure always
        // passes an empty body.
        const bool ok = !*tooLarge && body->size() <= kMaxDownloadBytes && reply->error() == QNetworkReply::NoError &&
                        (!status.isValid() || status.toInt() == 200);
        done(ok && !body->isEmpty(), ok ? *body : QByteArray());
    });
}

void NewsCheck::checkAutomatically(bool autoDetectNews)
{
    // m_checked is set before the download, so a failed automatic check is not retried this run.
    // m_busy keeps it from starting while an on-demand check runs.
    if (m_checked || m_busy || !autoDetectNews || !m_addresses.configured() || !m_networkState.up())
        return;
    m_checked = true;
    m_busy = true;
    fetch(m_addresses.newsFile, [this](bool ok, const QByteArray& body) { newsFileArrived(true, ok, body); });
}

void NewsCheck::checkOnDemand()
{
    // A press while any check is running is ignored without a message.
    if (m_busy)
        return;
    if (!m_addresses.configured()) {
        m_boxes.show({platform::MessageKind::Information, kTitle, NoNewsAddressText()});
        return;
    }
    m_busy = true;
    fetch(m_addresses.newsFile, [this](bool ok, const QByteArray& body) { newsFileArrived(false, ok, body); });
}

void NewsCheck::newsFileArrived(bool automatic, bool ok, const QByteArray& body)
{
    const QString newsPath = platform::resolvePath(m_folder, QStringLiteral("news.ini"));
    // news.ini is replaced only by a body that parses, so a failed or rejected download leaves the
    // previous file in place. A failed write counts as a failed download.
    if (ok && (!parsesAsNewsFile(body) || !platform::writeFileAtomic(newsPath, body).isEmpty()))
        ok = false;
    if (!ok) {
        if (!automatic)
            m_boxes.show({platform::MessageKind::Warning, kTitle, NewsDownloadFailedText(m_addresses.newsFile)});
        finish();
        return;
    }
    // The date is read back from the file just written, through the same reader the rest of the
    // program uses.
    const NewsInfo news = ReadNews(newsPath);
    const QString oldPath = platform::resolvePath(m_folder, QStringLiteral("OldNews.INI"));
    const NewsDate old = ReadOldNews(oldPath);
    // The result of WriteOldNews is not checked; if the write fails, the old date stays and the
    // same news counts as later again on the next check. With nothing later, an automatic check
    // ends silently, while an on-demand check shows the latest news date and still fetches the
    // newsletter.
    if (isLater(news.date, old)) {
        (void)WriteOldNews(oldPath, news.date);
    } else if (automatic) {
        finish();
        return;
    } else {
        m_boxes.show({platform::MessageKind::Information, kTitle, LastNewsUpdateText(news.date)});
    }
    // `automatic` becomes `announce`: only automatic checks raise the tray balloon.
    fetchNewsletter(automatic, news);
}

void NewsCheck::fetchNewsletter(bool announce, const NewsInfo& news)
{
    // The same test configured() makes for the news file. Without a usable newsletter address, the
    // check ends with nothing shown.
    if (!m_addresses.newsletter.isValid() || m_addresses.newsletter.host().isEmpty() ||
        isPlaceholderHost(m_addresses.newsletter.host())) {
        finish();
        return;
    }
    // `news` is copied into the handler because the caller's NewsInfo is gone by the time the
    // download completes.
    fetch(m_addresses.newsletter, [this, announce, news](bool ok, const QByteArray& body) {
        const QString path = platform::resolvePath(m_folder, QStringLiteral("news.rtf"));
        // The newsletter is shown only once it is stored as news.rtf. The HTML is built from the
        // downloaded bytes, and nothing is said on failure.
        if (ok && looksLikeRtf(body) && platform::writeFileAtomic(path, body).isEmpty()) {
            emit newsletterReady(RtfToHtml(body));
            if (announce)
                emit balloon(BalloonTitle(news), BalloonText(news));
        }
        finish();
    });
}

void NewsCheck::finish()
{
    // m_busy is cleared before finished() is emitted, so a handler of finished() can start another
    // check.
    m_busy = false;
    emit finished();
}

} // namespace app
